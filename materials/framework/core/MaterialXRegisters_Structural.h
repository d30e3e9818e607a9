// What structural materials bring to the material registries: the factory
// functions of the seven structural material classes, the structural
// collection classes and, per class and material type, the root parameter
// group. The register remembers the registered material types per class.
// Class methods only; filled once while the program starts, read afterwards.
#pragma once

#include <bitset>
#include <map>

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXRegistries.h"

namespace qvx {

class TMaterialXRegisters_Structural {
public:
  TMaterialXRegisters_Structural() = delete;

  // The structural factory functions for anchors, beams, embedded beams,
  // cables, geogrids, plates and discontinuities, in this order; the
  // registries' EListError "Duplicates not allowed" for a class that has some.
  static void RegisterMaterialXFactoryFunctions();
  // The structural collection classes, in their fixed order (again: no change).
  static void RegisterMXPropertyCollections();
  // ARootAPG as the root of exactly AMaterialXClass with the material type
  // AMaterialTypeEnum, and the type among the class's enabled ones. The
  // registration reads the sub-identifier as an integer: a lookup with a value
  // of another kind raises.
  static void RegisterMaterialToList(const TQvxMaterialXClass* AMaterialXClass, TMXAPGClassRef ARootAPG,
                                     TMXStructural_MaterialType AMaterialTypeEnum);
  // False for a class without any registered type.
  static bool IsMaterialModelEnabled(const TQvxMaterialXClass* AMaterialXClass,
                                     TMXStructural_MaterialType AMaterialTypeEnum);

  // The state of the program's start: no class has enabled types.
  static void ResetEnabledMaterialTypes();

  // The enabled types of every class, taken out (none are left) and put back.
  using TEnabledMaterialTypes = std::map<const TQvxMaterialXClass*, std::bitset<64>>;
  static TEnabledMaterialTypes TakeEnabledMaterialTypes();
  static void RestoreEnabledMaterialTypes(TEnabledMaterialTypes ATypes);
};

}  // namespace qvx
