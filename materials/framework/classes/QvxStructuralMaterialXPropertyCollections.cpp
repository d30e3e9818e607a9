#include "materials/framework/classes/QvxStructuralMaterialXPropertyCollections.h"

#include "materials/framework/classes/QvxStructuralMaterialX.h"
#include "materials/framework/classes/QvxStructuralMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXPersistentPropertyCollections.h"
#include "materials/framework/core/MaterialXRegistries.h"

namespace qvx {

const TQvxMaterialXClass* TMXPropertyCollection_Structural::DoGetMaterialXClass(const TMXPropertyCollectionClass&) {
  return &TQvxStructuralMaterialX::StaticClassType();
}

// The derived trees, then the persistent tree.
const std::vector<const TMXPropertyCollectionClass*>& StructuralMXPropertyCollectionClasses() {
#define QVX_MX_CLASS_ENTRY(Suffix, Parent, Name, Caption) &TMXPropertyCollection_Structural_##Suffix::StaticClassType(),
  static const std::vector<const TMXPropertyCollectionClass*> classes{
      &TMXPropertyCollection_Structural_User::StaticClassType(),
      &TMXPropertyCollection_Structural_Global::StaticClassType(),
      QVX_MX_STRUCTURAL_DERIVED_COLLECTIONS(QVX_MX_CLASS_ENTRY) &
          TMXPropertyCollection_Structural_Internal::StaticClassType(),
      QVX_MX_STRUCTURAL_PERSISTENT_COLLECTIONS(QVX_MX_CLASS_ENTRY)};
#undef QVX_MX_CLASS_ENTRY
  return classes;
}

void RegisterStructuralMXPropertyCollections() {
  for (const TMXPropertyCollectionClass* collectionClass : StructuralMXPropertyCollectionClasses())
    TMaterialXRegistries::RegisterMXPropertyCollection(collectionClass);
}

}  // namespace qvx
