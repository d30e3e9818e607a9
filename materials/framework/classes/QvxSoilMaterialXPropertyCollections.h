// The soil property collections: the family of collection classes that gives
// a soil material its two parallel trees, the persistent one under "Internal"
// (stored) and the derived one under "User" (plus the small "Global" tree),
// computed from the persistent values. Every soil collection names
// TQvxSoilMaterialX as its material class, so its object type name begins with
// "Soil" ("Soil_Persistent_Stiffness"). The concrete classes are in the
// derived and persistent units; the organizers of the soil parameter groups
// address a collection by its name.
#pragma once

#include <vector>

#include "materials/framework/core/QvxMaterialXPropertyCollection.h"

namespace qvx {

class TMXPropertyCollection_Soil : public TMXPropertyCollection {
  QVX_METACLASS(TMXPropertyCollection_Soil, TMXPropertyCollection)

public:
  static const TQvxMaterialXClass* DoGetMaterialXClass(const TMXPropertyCollectionClass&);
};

// Registers every soil collection class with the material registries, each
// tree in its table's order (which fixes the order of sub-collections): the
// persistent tree, then the derived one.
void RegisterSoilMXPropertyCollections();
// Every soil collection class, in registration order.
const std::vector<const TMXPropertyCollectionClass*>& SoilMXPropertyCollectionClasses();

}  // namespace qvx
