// The structural property collections: the family of collection classes
// that gives the materials of structural elements (anchors, beams, cables,
// discontinuities, embedded beams, geogrids, plates) their trees, the
// persistent one under "Internal" and the derived ones under "User" and
// "Global". Every structural collection names TQvxStructuralMaterialX as its
// material class, so its object type name begins with "Structural" whatever
// the structural kind ("Structural_Persistent_Stiffness").
#pragma once

#include <vector>

#include "materials/framework/core/QvxMaterialXPropertyCollection.h"

namespace qvx {

class TMXPropertyCollection_Structural : public TMXPropertyCollection {
  QVX_METACLASS(TMXPropertyCollection_Structural, TMXPropertyCollection)

public:
  static const TQvxMaterialXClass* DoGetMaterialXClass(const TMXPropertyCollectionClass&);
};

// Registers every structural collection class with the material registries in
// table order: the derived trees, then the persistent one.
void RegisterStructuralMXPropertyCollections();
// Every structural collection class, in registration order.
const std::vector<const TMXPropertyCollectionClass*>& StructuralMXPropertyCollectionClasses();

}  // namespace qvx
