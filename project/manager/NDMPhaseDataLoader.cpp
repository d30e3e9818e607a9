/*
 * The constructor settles which feature loaders exist, and Load then drives them and the remaining
 * loaders over one shared TPhaseLoaderData, so a later stage works on what the earlier ones wrote
 * there. The parameter reader made at construction serves both the feature loaders and the global
 * water level. No exception is caught here, so a failing stage ends the load and the stages after
 * it do not run.
 */
#include "project/manager/NDMPhaseDataLoader.h"

#include "runtime/Exceptions.h"
#include "loaders/PhaseLoaderData.h"
#include "model/Nodes.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "project/manager/NDMBoundaryDataLoaders.h"
#include "project/manager/NDMCalculationInfoLoader.h"
#include "project/manager/NDMFeatureDataLoaderRegistry.h"
#include "project/manager/NDMFeatureDataLoaders.h"
#include "project/manager/NDMRigidBodyLoaders.h"
#include "project/manager/PhaseParameterReader.h"

namespace qvx {

using namespace TProjectDB;

TNDMPhaseDataLoader::TNDMPhaseDataLoader(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade)
    : FPhaseData(APhaseData), FFacade(AFacade) {
  if (!FPhaseData.FPhase) throw Exception("The phase to load is not in the project database");
  FPhaseParameterReader = std::make_unique<TPhaseParameterReader>(FFacade, FPhaseData.FPhase);
  // The table order fixes the order of FFeatureLoaders. A type for which the factory returns null
  // simply gets no loader.
  for (const TStructureType type : NDMStructureTableOrder) {
    if (!FPhaseData.FStructures.ContainsKey(type)) continue;
    if (std::unique_ptr<TNDMFeatureDataLoader> loader =
            TNDMFeatureDataLoaderFactory::CreateFeatureLoader(type, FPhaseData, FFacade, FPhaseParameterReader.get()))
      FFeatureLoaders.push_back(std::move(loader));
  }
}

TNDMPhaseDataLoader::~TNDMPhaseDataLoader() {
  // The loaders refer to the parameter reader: they go first.
  FFeatureLoaders.clear();
}

void TNDMPhaseDataLoader::Load() {
  // The node lists of the flow boundaries are filled anew by each phase load,
  // also when no feature loader runs.
  TFlowBoundaryConditionDataLoader::ClearBoundaryNodes(FPhaseData);
  const auto states = FFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(FPhaseData.FPhase).GetEnumerator();
  // One state is enough to run all the loaders; a null enumerator counts as no state.
  if (states && states->MoveNext())
    for (const std::unique_ptr<TNDMFeatureDataLoader>& loader : FFeatureLoaders) loader->Load();
  TMaterialSetDataLoader::Load(FPhaseData, FFacade);
  TSafetyDataLoader::Load(FPhaseData, FFacade);
  TRotationFixityDataLoader::Load(FPhaseData, FFacade);
  LoadGlobalWaterLevel();
  TExternalWaterLoadBoundaryLoader::Load(FPhaseData, FFacade);
  TNDMCalculationInfoLoader(FPhaseData, FFacade).Load();
  // Selects elements by Enabled(), a flag the material set loader also sets on structures, so this
  // has to come after it.
  TEmbeddedPileFootDataLoader::Load(FPhaseData);
}

void TNDMPhaseDataLoader::LoadGlobalWaterLevel() {
  if (FPhaseData.FIs3D || !FPhaseData.FPhreaticLines) return;
  TNodeList& line = *FPhaseData.FPhreaticLines;
  // Cleared before the lookups, so a phase without water level points ends with an empty line
  // instead of keeping earlier points.
  line.Clear();
  const TOptional<TParentParameterKey> parent = FPhaseParameterReader->GetParentParameter(ppGlobalWaterLevelData);
  if (!parent.HasValue()) return;
  const TBlobIterator* points = nullptr;
  if (!FPhaseParameterReader->TryGetIterator(TPhaseParameterKey{ppWaterLevelPoints, crInput, parent.GetValue().Id},
                                             points))
    return;
  // With 7 values, i = 0 and i = 3 each add a point, and i = 6 stops the loop because 8 < 7 fails.
  for (std::int32_t i = 0; i + 2 < points->Count(); i += 3)
    line.Add(points->ToDouble(i), points->ToDouble(i + 1), points->ToDouble(i + 2));
}

}  // namespace qvx
