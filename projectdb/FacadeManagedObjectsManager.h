// The single owner of the facade-managed objects of one connected project
// database: it owns the container (which owns the objects) and the cache (which
// finds them by parent, GUID or number), and answers the facade's questions from
// memory. Its operations only read; objects are made and removed by the factory
// over the same two stores (reached through TFacadeManagedObjectsManager_WriteAccess).
//
// Derived results appear lazily: before a question about the mesh-entity
// results of a step, of a mesh entity or of both is answered, the result
// generators pending for that scope run, once each, so that their announced
// results are in the answer as if they had been read.
//
// Counts and enumerators are answered from the cache's lists; a parent without
// children gets an empty list (which the cache keeps). Enumerators walk the
// live lists by position.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Exceptions.h"
#include "projectdb/FacadeManagedObjectsCache.h"
#include "projectdb/FacadeManagedObjectsContainer.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EFacadeManagedObjectsManager, Exception);

class TFacadeManagedObjectsManager {
public:
  template <class T>
  using TEnumerator = TFMOChildEnumerator<T>;

  TFacadeManagedObjectsManager();
  // Frees the cache, then the container with every object and generator.
  ~TFacadeManagedObjectsManager();
  TFacadeManagedObjectsManager(const TFacadeManagedObjectsManager&) = delete;
  TFacadeManagedObjectsManager& operator=(const TFacadeManagedObjectsManager&) = delete;

  // Projects.
  std::int32_t GetProjectCount() const;
  const TFMOList<TFMOProject>& GetProjects() const;
  // The only project; null when there is none. Raises EFacadeManagedObjectsManager
  // "More than one project is available." when there are several.
  TFMOProject* GetProject() const;
  TFMOProject* GetProjectByGuid(const TGUID& AGuid) const;

  // Phases.
  std::int32_t GetPhaseCount(TFMOProject* AProject);
  TEnumerator<TFMOPhase> GetPhasesEnumerator(TFMOProject* AProject);
  std::int32_t GetSubPhaseCount(TFMOPhase* APhase);
  TEnumerator<TFMOPhase> GetSubPhasesEnumerator(TFMOPhase* APhase);
  TEnumerator<TDBFacadeManagedObject> GetManagedObjectsOfPhase(TFMOPhase* APhase);

  // Steps; the number is the project-wide step number.
  std::int32_t GetStepCount(TFMOPhase* APhase);
  TEnumerator<TFMOStep> GetStepsEnumerator(TFMOPhase* APhase);
  TFMOStep* GetStepByNumber(TFMOProject* AProject, std::int32_t APhaseNumber) const;

  // Meshes.
  std::int32_t GetMeshCount(TFMOProject* AProject);
  TEnumerator<TFMOMesh> GetMeshesEnumerator(TFMOProject* AProject);
  std::int32_t GetMeshEntityCount(TFMOMesh* AMesh);
  TEnumerator<TFMOMeshEntity> GetMeshEntitiesEnumerator(TFMOMesh* AMesh);
  TFMOMeshEntity* GetMeshEntityByID(TDBId AMeshEntityID) const;
  TFMOMeshComponentType* GetMeshComponentTypeByID(TDBId AMeshComponentTypeID) const;

  // Materials.
  TEnumerator<TFMOMaterial> GetMaterialsEnumerator(TFMOProject* AProject);
  TFMOMaterial* GetMaterialByGUID(const TGUID& AGUID) const;

  // Staged user features.
  std::int32_t GetStagedUserFeaturesCount(TFMOMeshEntity* AMeshEntity);
  TEnumerator<TFMOStagedUserFeature> GetStagedUserFeaturesEnumerator(TFMOMeshEntity* AMeshEntity);
  TFMOStagedUserFeature* GetStagedUserFeatureByID(TDBId AStagedUserFeatureID) const;
  TEnumerator<TFMOStagedUserFeature> GetStagedUserFeaturesEnumeratorByGUID(const TGUID& AGUID);
  TEnumerator<TFMOStagedUserFeature> GetStagedUserFeaturesEnumeratorByMesh(TFMOMesh* AMesh);
  TFMOStagedUserFeaturePhaseState* GetPhaseStateForStagedUserFeatureInPhase(TFMOStagedUserFeature* AStagedUserFeature,
                                                                            TFMOPhase* APhase) const;
  TEnumerator<TFMOStagedUserFeaturePhaseState> GetStagedUserFeaturesPhaseStatesInPhase(TFMOPhase* APhase);
  TEnumerator<TFMOStagedUserFeaturePhaseState> GetStagedUserFeaturesPhaseStatesForStagedUserFeature(
      TFMOStagedUserFeature* AStagedUserFeature);

  // Project properties.
  TEnumerator<TFMOProjectProperties> GetProjectPropertiesEnumerator(TFMOProject* AProject);

  // Results without mesh.
  std::int32_t GetMeshlessResultCount(TFMOStep* AStep);
  TEnumerator<TFMOMeshlessResult> GetMeshlessResultsEnumerator(TFMOStep* AStep);
  TFMOMeshlessResult* GetMeshlessResultOfStepWithVariableId(TFMOStep* AStep,
                                                            TProjectDB::TResultVariable AVariableId) const;

  // Results on mesh entities, after the scope's pending generators have run.
  std::int32_t GetMeshEntityResultsInStepCount(TFMOStep* AStep);
  TEnumerator<TFMOMeshEntityResult> GetMeshEntityResultsInStepEnumerator(TFMOStep* AStep);
  std::int32_t GetMeshEntityResultsOfMeshEntityCount(TFMOMeshEntity* AMeshEntity);
  TEnumerator<TFMOMeshEntityResult> GetMeshEntityResultsOfMeshEntityEnumerator(TFMOMeshEntity* AMeshEntity);
  std::int32_t GetMeshEntityResultsOfMeshEntityInStepCount(TFMOStep* AStep, TFMOMeshEntity* AMeshEntity);
  TEnumerator<TFMOMeshEntityResult> GetMeshEntityResultsOfMeshEntityInStepEnumerator(TFMOStep* AStep,
                                                                                     TFMOMeshEntity* AMeshEntity);
  TEnumerator<TFMOMeshEntityResult> GetMeshEntityResultsOfStepWithResultIndexer(TFMOStep* AStep,
                                                                                const TStepResultIndexer& AIndexer);
  TEnumerator<TFMOMeshEntityResult> GetMeshEntityResultOfStepWithVariableEnumerator(
      TFMOStep* AStep, TFMOMeshEntity* AMeshEntity, TProjectDB::TResultVariable AVariable);
  // Whether the step has results already made; runs no generator.
  bool StepHasResult(TFMOStep* AStep);

protected:
  TFacadeManagedObjectsContainer& container() { return *FFacadeManagedObjectsContainer; }
  TFacadeManagedObjectsCache& cache() { return *FFacadeManagedObjectsCache; }

private:
  using TGenerator = TMeshEntityResultGenerator;

  void ExecuteGeneratorsOfStep(TFMOStep* AStep);
  void ExecuteGeneratorsOfMeshEntity(TFMOMeshEntity* AMeshEntity);
  void ExecuteGeneratorsOfMeshEntityInStep(TFMOStep* AStep, TFMOMeshEntity* AMeshEntity);
  // Runs the generators (none: nothing), registers their results in
  // order and takes the generators out of the cache. An exception leaves the
  // results registered so far and the generators still pending.
  void ExecuteGenerators(TChildSpan<TGenerator> AGenerators);

  // The container is freed after the cache.
  std::unique_ptr<TFacadeManagedObjectsContainer> FFacadeManagedObjectsContainer;
  std::unique_ptr<TFacadeManagedObjectsCache> FFacadeManagedObjectsCache;
};

// The manager with its two stores in reach, for the facade that fills them.
class TFacadeManagedObjectsManager_WriteAccess : public TFacadeManagedObjectsManager {
public:
  TFacadeManagedObjectsContainer& FacadeManagedObjectsContainer() { return container(); }
  TFacadeManagedObjectsCache& FacadeManagedObjectsCache() { return cache(); }
};

}  // namespace qvx
