/*
 * Ties the structural family to the inherited tree builder: each override hands its parent and the
 * class descriptor of one top-level collection (user, internal or global) to
 * CreatePropertyCollectionRecursively and returns the result unchanged. The descriptor passed is
 * the sole difference between the three, so swapping two would still compile but build the wrong
 * tree.
 */
#include "materials/framework/classes/StructuralMaterialXFactoryFunctions.h"

#include "materials/framework/classes/QvxStructuralMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXPersistentPropertyCollections.h"

namespace qvx {

TMXPropertyCollection* TStructuralMaterialXFactoryFunctions::CreateUserMXPropertyCollection(
    TQvxObservableObject* AParent) const {
  return CreatePropertyCollectionRecursively(AParent, &TMXPropertyCollection_Structural_User::StaticClassType());
}

TMXPropertyCollection* TStructuralMaterialXFactoryFunctions::CreateInternalMXPropertyCollection(
    TQvxObservableObject* AParent) const {
  return CreatePropertyCollectionRecursively(AParent, &TMXPropertyCollection_Structural_Internal::StaticClassType());
}

TMXPropertyCollection* TStructuralMaterialXFactoryFunctions::CreateGlobalMXPropertyCollection(
    TQvxObservableObject* AParent) const {
  return CreatePropertyCollectionRecursively(AParent, &TMXPropertyCollection_Structural_Global::StaticClassType());
}

}  // namespace qvx
