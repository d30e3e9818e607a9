#include "materials/framework/classes/QvxSoilMaterialXPropertyCollections.h"

#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "materials/framework/core/MaterialXRegistries.h"

namespace qvx {

const TQvxMaterialXClass* TMXPropertyCollection_Soil::DoGetMaterialXClass(const TMXPropertyCollectionClass&) {
  return &TQvxSoilMaterialX::StaticClassType();
}

// The persistent tree, then the derived trees.
const std::vector<const TMXPropertyCollectionClass*>& SoilMXPropertyCollectionClasses() {
#define QVX_MX_CLASS_ENTRY(Suffix, Parent, Name, Caption) &TMXPropertyCollection_Soil_##Suffix::StaticClassType(),
  static const std::vector<const TMXPropertyCollectionClass*> classes{
      &TMXPropertyCollection_Soil_Internal::StaticClassType(),
      QVX_MX_SOIL_PERSISTENT_COLLECTIONS(QVX_MX_CLASS_ENTRY) & TMXPropertyCollection_Soil_User::StaticClassType(),
      &TMXPropertyCollection_Soil_Global::StaticClassType(), QVX_MX_SOIL_DERIVED_COLLECTIONS(QVX_MX_CLASS_ENTRY)};
#undef QVX_MX_CLASS_ENTRY
  return classes;
}

void RegisterSoilMXPropertyCollections() {
  for (const TMXPropertyCollectionClass* collectionClass : SoilMXPropertyCollectionClasses())
    TMaterialXRegistries::RegisterMXPropertyCollection(collectionClass);
}

}  // namespace qvx
