// The in-memory index over the facade-managed objects of one open project
// database. The container owns the objects and finds them by identifier; the
// cache answers every other question without going back to the database:
// - the children of a parent (phases, meshes, materials and properties of a
//   project; steps, sub-phases, parameters, phase states and all managed
//   objects of a phase; entities and features of a mesh; results, generators,
//   features and connected entities of a mesh entity; results and generators of
//   a step, also narrowed by mesh entity, variable or result indexer);
// - project and material by GUID, step of a project by its global number,
//   mesh-less result of a step by variable, phase state of a feature in a phase;
// - the last global step number handed out per project;
// - a registry of every object by exact class and identifier.
//
// The large lookups (results by step, entity, both, variable and indexer) are
// built for a project of millions of results: one hash look-up per question,
// and a result that is the only one under its key costs no list of its own.
//
// The cache holds references only and frees no object. Objects enter it right
// after the container has taken them and leave it before the container frees
// them, so no lookup ever holds a freed object: removing a step, a phase or a
// mesh entity takes out every key and every listed child that is going, and
// lists of what stays are never left under a key of what went.
//
// Every question is one hash look-up; list-valued look-ups hand out the cache's
// own list (never a copy, never null: an absent parent gets an empty list,
// which the cache keeps). A caller that removes objects while walking such a
// list walks a copy.
//
// Keys that must be unique (registry, GUIDs, step numbers, mesh-less result per
// variable, phase state per feature and phase) raise EListError "Duplicates not
// allowed" for a second entry; what the operation did before stays done.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/os/Guid.h"
#include "projectdb/ChildrenLookupDictionary.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/FlatHashMap.h"
#include "projectdb/IdMap.h"
#include "projectdb/MeshEntityResultGenerator.h"
#include "projectdb/StepResultIndexer.h"

namespace qvx {

class TFacadeManagedObjectsCache {
public:
  template <class... Ts>
  using TChildrenLookupDictionary = qvx::TChildrenLookupDictionary<Ts...>;
  template <class T>
  using TList = TFMOChildList<T>;
  using TGenerator = TMeshEntityResultGenerator;

  TFacadeManagedObjectsCache() = default;
  TFacadeManagedObjectsCache(const TFacadeManagedObjectsCache&) = delete;
  TFacadeManagedObjectsCache& operator=(const TFacadeManagedObjectsCache&) = delete;

  // Forgets everything: lookups, registry and step numbering start over.
  void Clear();

  // Registers the object under its exact class and the identifier (objects of
  // different classes may share one), and a project also under its GUID.
  void RegisterObject(TDBId AID, TDBFacadeManagedObject* AFMOObject);
  // The object registered under the class and identifier, or null.
  TDBFacadeManagedObject* GetRegisteredObject(TDBFacadeManagedObjectClass AType, TDBId AID) const;

  // One parent-child relation each. The step of a main phase is also numbered:
  // listed under (project, global number), which becomes the project's last
  // step number.
  void AddChild(TFMOPhase* AFMOParent, TFMOStep* AFMOChild);
  void AddChild(TFMOPhase* AFMOParent, TFMOPhase* AFMOChild);
  void AddChild(TFMOProject* AFMOParent, TFMOMesh* AFMOChild);
  void AddChild(TFMOProject* AFMOParent, TFMOPhase* AFMOChild);
  void AddChild(TFMOProject* AFMOParent, TFMOMaterial* AFMOChild);
  void AddChild(const TGUID& AFMOParent, TFMOMaterial* AFMOChild);
  void AddChild(TFMOMaterial* AFMOParent, TFMOMaterialParameter* AFMOChild);
  void AddChild(TFMOMesh* AFMOParent, TFMOMeshEntity* AFMOChild);
  void AddChild(const TGUID& AGUID, TFMOStagedUserFeature* AFMOChild);
  void AddChild(TFMOMesh* AMesh, TFMOStagedUserFeature* AFMOChild);
  void AddChild(TFMOMeshEntity* AFMOParent, TFMOStagedUserFeature* AFMOChild);
  void AddChild(TFMOStagedUserFeature* AFMOParent, TFMOStagedUserFeaturePhaseState* AFMOChild);
  void AddChild(TFMOPhase* AFMOParent, TFMOStagedUserFeaturePhaseState* AFMOChild);
  void AddChild(TFMOPhase* AFMOPhase, TFMOPhaseParameter* AFMOPhaseParameter);
  void AddChild(TFMOStagedUserFeature* AFMOParentStagedUserFeature, TFMOPhase* AFMOParentPhase,
                TFMOStagedUserFeaturePhaseState* AFMOChild);
  void AddChild(TFMOMeshEntity* AFMOParent, TFMOMeshEntityResult* AFMOChild);
  void AddChild(TFMOStep* AFMOParent, TFMOMeshEntityResult* AFMOChild);
  void AddChild(TFMOMeshEntity* AFMOParentMeshEntity, TFMOStep* AFMOParentStep, TFMOMeshEntityResult* AFMOChild);
  void AddChild(TFMOStep* AFMOParent, TFMOMeshlessResult* AFMOChild);
  void AddChild(TFMOStep* AFMOParentStep, const TStepResultIndexer& AFMOParentIndexer, TFMOMeshEntityResult* AFMOChild);
  void AddChild(TFMOStagedUserFeature* AFMOParent, TFMOStagedUserFeatureGlobalParameter* AFMOChild);
  void AddChild(TFMOStagedUserFeaturePhaseState* AFMOParent, TFMOStagedUserFeaturePhaseParameter* AFMOChild);
  void AddChild(TFMOMeshEntity* AFMOParent, TFMOMeshEntity* AFMOChild,
                TProjectDB::TInterconnectivityType AConnectionType);
  void AddChild(TFMOProject* AFMOParent, TFMOProjectProperties* AFMOChild);
  void AddChild(TFMOMeshEntity* AFMOParent, TGenerator* AFMOChild);
  void AddChild(TFMOStep* AFMOParent, TGenerator* AFMOChild);
  void AddChild(TFMOMeshEntity* AFMOParentMeshEntity, TFMOStep* AFMOParentStep, TGenerator* AFMOChild);

  // Forgets a mesh entity that is about to be freed, and with it everything
  // that refers to it: its results, pending generators and staged user features
  // (with their phase states and parameters), its connections both ways, and
  // the lists under it.
  void DeregisterMeshEntity(TFMOMeshEntity* AFMOMeshEntity);
  // Takes a generator that has made its results out of the generator lookups
  // (only this one: the entity's other generators stay pending).
  void RemoveMeshEntityResultGenerator(TGenerator* AGenerator);
  // The same for several generators, with one pass over each list they are in.
  void RemoveMeshEntityResultGenerators(const std::vector<TGenerator*>& AGenerators);
  // Forgets everything below a step: its results (with and without mesh, also
  // among the managed objects of its phase) and pending generators, and every
  // list under the step. The step itself stays.
  void RemoveStepCache(TFMOStep* AStep);
  // Forgets everything below a phase: its steps (with RemoveStepCache and their
  // global numbers), parameters, phase states with their parameters, and its
  // managed objects. The phase stays; the project's last step number too, so
  // that steps made again continue the numbering.
  void RemovePhaseCache(TFMOPhase* APhase);
  // Forgets an auxiliary phase that is about to be freed: RemovePhaseCache, then
  // the phase itself.
  void RemovePhase(TFMOPhase* APhase);

  // Single-object look-ups: null (or -1) when absent.
  TFMOProject* GetProjectByGuid(const TGUID& AGuid) const;
  TFMOStep* GetStepByNumber(TFMOProject* AProject, std::int32_t AStepNumber) const;
  // The global number of the main-phase step added last; -1 (then stored) for a
  // project without one.
  std::int32_t GetLastStepNumber(TFMOProject* AProject);
  TFMOMaterial* GetMaterialByGUID(const TGUID& AGUID) const;
  TFMOStagedUserFeaturePhaseState* GetPhaseStateForStagedUserFeatureInPhase(TFMOStagedUserFeature* AStagedUserFeature,
                                                                            TFMOPhase* APhase) const;
  TFMOMeshlessResult* GetMeshlessResultOfStepWithVariableId(TFMOStep* AStep,
                                                            TProjectDB::TResultVariable AVariableId) const;

  // List-valued look-ups: the cache's own list; an absent key gets an empty one.
  const TList<TFMOPhase>& GetPhasesOfProject(TFMOProject* AProject);
  // The root phases are the sub-phases of null.
  const TList<TFMOPhase>& GetSubPhasesOfPhase(TFMOPhase* APhase);
  const TList<TFMOStep>& GetStepsOfPhase(TFMOPhase* APhase);
  // Steps, phase parameters, phase states and their parameters, results with
  // and without mesh of the phase.
  const TList<TDBFacadeManagedObject>& GetManagedObjectsOfPhase(TFMOPhase* APhase);
  const TList<TFMOPhaseParameter>& GetPhaseParametersOfPhase(TFMOPhase* APhase);
  const TList<TFMOMesh>& GetMeshesOfProject(TFMOProject* AProject);
  const TList<TFMOMaterial>& GetMaterialsOfProject(TFMOProject* AProject);
  const TList<TFMOMaterialParameter>& GetMaterialParameters(TFMOMaterial* AMaterial);
  const TList<TFMOMeshEntity>& GetMeshEntitiesOfMesh(TFMOMesh* AMesh);
  const TList<TFMOStagedUserFeature>& GetStagedUserFeatures(const TGUID& AGUID);
  const TList<TFMOStagedUserFeature>& GetStagedUserFeaturesOfMesh(TFMOMesh* AMesh);
  const TList<TFMOStagedUserFeature>& GetStagedUserFeaturesOfMeshEntity(TFMOMeshEntity* AMeshEntity);
  const TList<TFMOStagedUserFeaturePhaseState>& GetStagedUserFeaturePhaseStatesOfStagedUserFeature(
      TFMOStagedUserFeature* AStagedUserFeature);
  const TList<TFMOStagedUserFeaturePhaseState>& GetStagedUserFeaturePhaseStatesOfPhase(TFMOPhase* APhase);
  const TList<TFMOMeshlessResult>& GetMeshlessResultsOfStep(TFMOStep* AStep);
  const TList<TFMOMeshEntityResult>& GetMeshEntityResultsInStep(TFMOStep* AStep);
  const TList<TFMOMeshEntityResult>& GetMeshEntityResultsOfMeshEntity(TFMOMeshEntity* AMeshEntity);
  const TList<TFMOMeshEntityResult>& GetMeshEntityResultsOfMeshEntityInStep(TFMOStep* AStep,
                                                                            TFMOMeshEntity* AMeshEntity);
  const TList<TFMOMeshEntityResult>& GetMeshEntityResultsOfStepWithResultIndexer(TFMOStep* AStep,
                                                                                 const TStepResultIndexer& AIndexer);
  // A list, as several results may share the variable (on different layouts).
  const TList<TFMOMeshEntityResult>& GetMeshEntityResultOfStepWithVariable(TFMOStep* AStep, TFMOMeshEntity* AMeshEntity,
                                                                           TProjectDB::TResultVariable AVariable);
  const TList<TGenerator>& GetMeshEntityResultGeneratorsInStep(TFMOStep* AStep);
  const TList<TGenerator>& GetMeshEntityResultGeneratorsOfMeshEntity(TFMOMeshEntity* AMeshEntity);
  const TList<TGenerator>& GetMeshEntityResultGeneratorsOfMeshEntityInStep(TFMOStep* AStep,
                                                                           TFMOMeshEntity* AMeshEntity);
  const TList<TFMOStagedUserFeatureGlobalParameter>& GetSUFGlobalParameters(TFMOStagedUserFeature* AStagedUserFeature);
  const TList<TFMOStagedUserFeaturePhaseParameter>& GetSUFPhaseParameters(
      TFMOStagedUserFeaturePhaseState* ASufPhaseState);
  const TList<TFMOProjectProperties>& GetProjectPropertiesOfProject(TFMOProject* AProject);
  // The entities added as children of the entity with that connection type.
  const TList<TFMOMeshEntity>& GetConnectedMeshEntitiesofSource(TFMOMeshEntity* AMeshEntity,
                                                                TProjectDB::TInterconnectivityType AConnectionType);
  // The entities the entity was added to as a child with that connection type.
  const TList<TFMOMeshEntity>& GetConnectedMeshEntitiesOfTarget(TFMOMeshEntity* AMeshEntity,
                                                                TProjectDB::TInterconnectivityType AConnectionType);

  // The pending generators of a scope, without inserting an empty list for a
  // scope that has none; valid until the cache changes.
  TChildSpan<TGenerator> FindMeshEntityResultGeneratorsInStep(TFMOStep* AStep) const;
  TChildSpan<TGenerator> FindMeshEntityResultGeneratorsOfMeshEntity(TFMOMeshEntity* AMeshEntity) const;
  TChildSpan<TGenerator> FindMeshEntityResultGeneratorsOfMeshEntityInStep(TFMOStep* AStep,
                                                                          TFMOMeshEntity* AMeshEntity) const;

  // Whether any lookup, key or registration still names the object.
  bool Mentions(const void* AObject) const;
  // Bytes the cache holds (tables, lists and their indexes).
  std::size_t AllocatedBytes() const;

private:
  // Calls f on each plain dictionary but the registry, and g on each lookup.
  template <class Self, class F, class G>
  static void forEachTable(Self& c, F&& f, G&& g);
  template <class T>
  void deregisterObject(T* AObject);
  // Forgets results: takes them out of the lists of their steps, their steps'
  // phases and their steps' result indexers, and deregisters them. The lists
  // keyed by their mesh entities are left to the caller.
  void forgetMeshEntityResults(const std::vector<TFMOMeshEntityResult*>& AResults);
  // Forgets a staged user feature with its global parameters and its phase
  // states with their parameters.
  void forgetStagedUserFeature(TFMOStagedUserFeature* AStagedUserFeature);
  // Takes the objects out of the managed-object lists of their phases (one pass per phase).
  void forgetManagedObjects(TFMOPhase* APhase, const TPointerSet& AObjects);
  // RemoveStepCache for several steps at once, walking each large lookup once.
  // `AKeepPhaseObjects`: the results stay in the managed objects of the steps'
  // phases (their lists are dropped whole by the caller).
  void forgetSteps(const std::vector<TFMOStep*>& ASteps, bool AKeepPhaseObjects);
  // Lists the results of the step and mesh entity with the variable under
  // their key of FMeshEntityResultOfStepWithVariable.
  const TList<TFMOMeshEntityResult>& listResultsOfVariable(TFMOStep* AStep, TFMOMeshEntity* AMeshEntity,
                                                           TProjectDB::TResultVariable AVariable);

  // The registry: per exact class, the objects by identifier.
  using TRegistryShard = TIdMap<TDBFacadeManagedObject*>;

  TRegistryShard& registryShard(TDBFacadeManagedObjectClass AType);

  // The plain dictionaries.
  TFlatHashMap<TDBFacadeManagedObjectClass, TRegistryShard> FManagedObjectsByKey;
  TDBFacadeManagedObjectClass FLastShardType = nullptr;
  TRegistryShard* FLastShard = nullptr;
  TFlatHashMap<TGUID, TFMOProject*> FManagedProjectsByGuid;
  TFlatHashMap<TFMOKeyPair<TFMOProject*, std::int32_t>, TFMOStep*> FStepPerNumber;
  TFlatHashMap<TGUID, TFMOMaterial*> FMaterialByGUID;
  TFlatHashMap<TFMOProject*, std::int32_t> FLastStepNumber;

  TChildrenLookupDictionary<TFMOPhase*, TFMOStep> FStepsPerPhase;
  TChildrenLookupDictionary<TFMOPhase*, TFMOPhase> FSubphasesPerPhase;
  TChildrenLookupDictionary<TFMOPhase*, TFMOPhaseParameter> FPhaseParametersOfPhase;
  TChildrenLookupDictionary<TFMOPhase*, TDBFacadeManagedObject> FManagedObjectsOfPhase;
  TChildrenLookupDictionary<TFMOProject*, TFMOMesh> FMeshesPerProject;
  TChildrenLookupDictionary<TFMOProject*, TFMOPhase> FPhasesPerProject;
  TChildrenLookupDictionary<TFMOProject*, TFMOMaterial> FMaterialsPerProject;
  TChildrenLookupDictionary<TFMOMaterial*, TFMOMaterialParameter> FMaterialParameters;
  TChildrenLookupDictionary<TFMOMesh*, TFMOMeshEntity> FMeshEntitiesPerMesh;
  TChildrenLookupDictionary<TFMOMeshEntity*, TFMOStagedUserFeature> FStagedUserFeaturesPerMeshEntity;
  TChildrenLookupDictionary<TGUID, TFMOStagedUserFeature> FStagedUserFeaturesPerGUID;
  TChildrenLookupDictionary<TFMOMesh*, TFMOStagedUserFeature> FStagedUserFeaturesPerMesh;
  TChildrenLookupDictionary<TFMOProject*, TFMOProjectProperties> FProjectPropertiesPerProject;
  TChildrenLookupDictionary<TFMOStagedUserFeature*, TFMOStagedUserFeaturePhaseState>
      FStagedUserFeaturePhaseStatePerStagedUserFeature;
  TChildrenLookupDictionary<TFMOPhase*, TFMOStagedUserFeaturePhaseState> FStagedUserFeaturePhaseStatePerPhase;
  TChildrenLookupDictionary<TFMOStagedUserFeature*, TFMOStagedUserFeatureGlobalParameter>
      FStagedUserFeatureGlobalParameters;
  TChildrenLookupDictionary<TFMOStagedUserFeaturePhaseState*, TFMOStagedUserFeaturePhaseParameter>
      FStagedUserFeaturePhaseParameters;
  TChildrenLookupDictionary<TFMOMeshEntity*, TProjectDB::TInterconnectivityType, TFMOMeshEntity>
      FSourceMeshEntityConnectivity;
  TChildrenLookupDictionary<TFMOMeshEntity*, TProjectDB::TInterconnectivityType, TFMOMeshEntity>
      FTargetMeshEntityConnectivity;
  TChildrenLookupDictionary<TFMOMeshEntity*, TFMOMeshEntityResult> FMeshEntityResultPerMeshEntity;
  TChildrenLookupDictionary<TFMOStep*, TFMOMeshEntityResult> FMeshEntityResultPerStep;
  TChildrenLookupDictionary<TFMOStep*, TFMOMeshlessResult> FMeshlessResultPerStep;
  TFlatHashMap<TFMOKeyPair<TFMOStep*, TProjectDB::TResultVariable>, TFMOMeshlessResult*>
      FMeshlessResultOfStepWithVariableId;
  TFlatHashMap<TFMOKeyPair<TFMOPhase*, TFMOStagedUserFeature*>, TFMOStagedUserFeaturePhaseState*>
      FPhaseStatePerStagedUserFeatureAndPhase;
  TChildrenLookupDictionary<TFMOStep*, TFMOMeshEntity*, TFMOMeshEntityResult> FMeshEntityResultsPerMeshEntityAndStep;
  TChildrenLookupDictionary<TFMOStep*, TStepResultIndexer, TFMOMeshEntityResult>
      FMeshEntityResultsOfStepWithResultIndexer;
  // Filled on demand: a key gets its list when it is first asked for, from the
  // step's and entity's list, and is kept up to date from then on. Every result
  // is listed under its step and entity; a list per variable, too, would double
  // the cache for questions that are asked for a few of them.
  TChildrenLookupDictionary<TFMOStep*, TFMOMeshEntity*, TProjectDB::TResultVariable, TFMOMeshEntityResult>
      FMeshEntityResultOfStepWithVariable;
  TChildrenLookupDictionary<TFMOMeshEntity*, TGenerator> FMeshEntityResultGeneratorsPerMeshEntity;
  TChildrenLookupDictionary<TFMOStep*, TGenerator> FMeshEntityResultGeneratorsPerStep;
  TChildrenLookupDictionary<TFMOStep*, TFMOMeshEntity*, TGenerator> FMeshEntityResultGeneratorsPerMeshEntityAndStep;
};

}  // namespace qvx
