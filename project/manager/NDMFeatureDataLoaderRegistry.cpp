/*
 * Keeps one program-wide list of loader classes and picks from it by structure type. Registration
 * fills the list, the lookup asks the classes in that order whether they support the type, and the
 * factory has the class it finds construct the loader.
 */
#include "project/manager/NDMFeatureDataLoaderRegistry.h"

#include <algorithm>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "project/manager/NDMBoundaryDataLoaders.h"
#include "project/manager/NDMConnectionLoader.h"
#include "project/manager/NDMFeatureDataLoaders.h"
#include "project/manager/NDMRigidBodyLoaders.h"

namespace qvx {

namespace ndm_feature_data_loader_registry {

// A static inside the function is constructed on the first call, so registration works even during
// the initialisation of another file's globals.
std::vector<TNDMFeatureDataLoaderClassRef>& FeatureLoaderClasses() {
  static std::vector<TNDMFeatureDataLoaderClassRef> classes;
  return classes;
}

}  // namespace ndm_feature_data_loader_registry

using ndm_feature_data_loader_registry::FeatureLoaderClasses;

void TNDMFeatureDataLoaderRegistry::RegisterFeatureLoaderClass(TNDMFeatureDataLoaderClassRef AFeatureLoaderClass) {
  std::vector<TNDMFeatureDataLoaderClassRef>& classes = FeatureLoaderClasses();
  // Classes are compared by address, which works because StaticClassType returns the same object
  // on each call.
  if (std::find(classes.begin(), classes.end(), AFeatureLoaderClass) != classes.end())
    throw Exception(
        Format("Could not register the same NDM feature loader class twice: %s", {AFeatureLoaderClass->ClassName()}));
  classes.push_back(AFeatureLoaderClass);
}

TNDMFeatureDataLoaderClassRef TNDMFeatureDataLoaderRegistry::GetFeatureLoaderClass(TStructureType AStructureType) {
  // The first registered class that supports the type wins, so registration order decides between
  // classes that overlap.
  for (const TNDMFeatureDataLoaderClassRef loaderClass : FeatureLoaderClasses())
    if (loaderClass->Supports(AStructureType)) return loaderClass;
  return nullptr;
}

std::vector<TNDMFeatureDataLoaderClassRef> TNDMFeatureDataLoaderRegistry::RegisteredClasses() {
  // The caller gets a copy, so later registrations do not show in it.
  return FeatureLoaderClasses();
}

void TNDMFeatureDataLoaderRegistry::Clear() { FeatureLoaderClasses().clear(); }

std::unique_ptr<TNDMFeatureDataLoader> TNDMFeatureDataLoaderFactory::CreateFeatureLoader(
    TStructureType AStructureType, TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade,
    TPhaseParameterReader* APhaseParameterReader) {
  const TNDMFeatureDataLoaderClassRef loaderClass =
      TNDMFeatureDataLoaderRegistry::GetFeatureLoaderClass(AStructureType);
  // A type that no class supports is not an error here; the caller must check for null.
  if (!loaderClass) return nullptr;
  return loaderClass->Create(APhaseData, AFacade, APhaseParameterReader, AStructureType);
}

// Meant for an empty registry: a second call without Clear in between throws at the first class
// already registered.
void RegisterNDMFeatureLoaderClasses() {
  for (const TNDMFeatureDataLoaderClassRef loaderClass : {
           &TWellDataLoader::StaticClassType(),
           &TDrainDataLoader::StaticClassType(),
           &TAddedMassDataLoader::StaticClassType(),
           &TNodeToNodeAnchorDataLoader::StaticClassType(),
           &TLoadsLoader::StaticClassType(),
           &TFixedEndAnchorDataLoader::StaticClassType(),
           &TPrescribedDisplacementLoader::StaticClassType(),
           &TRigidBodyDataLoader::StaticClassType(),
           &TConnectionLoader::StaticClassType(),
           &TSoilDataLoader::StaticClassType(),
           &TFlowBoundaryConditionDataLoader::StaticClassType(),
       })
    TNDMFeatureDataLoaderRegistry::RegisterFeatureLoaderClass(loaderClass);
}

}  // namespace qvx
