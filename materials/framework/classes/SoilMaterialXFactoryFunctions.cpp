/*
 * Builds the three top-level soil collection trees by handing the static class of each root,
 * together with the unchanged AParent, to the inherited CreatePropertyCollectionRecursively. The
 * class passed is the sole difference between the methods, so a mix-up here would still compile
 * and yield a tree of the wrong kind.
 */
#include "materials/framework/classes/SoilMaterialXFactoryFunctions.h"

#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"

namespace qvx {

TMXPropertyCollection* TSoilMaterialXFactoryFunctions::CreateUserMXPropertyCollection(
    TQvxObservableObject* AParent) const {
  return CreatePropertyCollectionRecursively(AParent, &TMXPropertyCollection_Soil_User::StaticClassType());
}

TMXPropertyCollection* TSoilMaterialXFactoryFunctions::CreateInternalMXPropertyCollection(
    TQvxObservableObject* AParent) const {
  return CreatePropertyCollectionRecursively(AParent, &TMXPropertyCollection_Soil_Internal::StaticClassType());
}

TMXPropertyCollection* TSoilMaterialXFactoryFunctions::CreateGlobalMXPropertyCollection(
    TQvxObservableObject* AParent) const {
  return CreatePropertyCollectionRecursively(AParent, &TMXPropertyCollection_Soil_Global::StaticClassType());
}

}  // namespace qvx
