// The start-up registration of the structural materials: the root group of
// every (material class, material type) and the companions of every
// structural group.
#pragma once

#include <vector>

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXRegistries.h"

namespace qvx {

class TQvxMaterialXClass;

struct TStructuralRootBinding {
  const TQvxMaterialXClass* MaterialClass;
  TMXStructural_MaterialType MaterialType;
  TMXAPGClassRef Root;
};

// Every binding in registration order: anchors, beams, embedded beams, cables,
// geogrids, plates, discontinuities; within a class as the types are listed.
// The plate Elastoplastic (M-kappa) row is present only when the material
// client reports a 2D model (and there is a client).
std::vector<TStructuralRootBinding> StructuralRootGroupBindings();

// Binds every root of StructuralRootGroupBindings and maps the older cable
// root type names ("CableBoltMX_RootAPG_...") to the current ones.
void RegisterStructuralRootGroups();

// The older cable root type names ("CableBoltMX_RootAPG_...") load as the
// current ones; registered whether or not the framework is in use.
void RegisterLegacyCableRootNames();

// Every structural registration function (33), once, before any material
// exists, in the start's fixed order.
void RegisterStructuralParameterGroups();

}  // namespace qvx
