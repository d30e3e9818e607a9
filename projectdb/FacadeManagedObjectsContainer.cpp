/*
 * Keeps the facade-managed objects of a project database in owning lists by identifier and decides
 * the order in which they are freed. Objects come in as unique pointers and the caller gets back a
 * plain pointer, which is good until the object is removed. Pending result generators are kept
 * apart, in one list per mesh entity and without an identifier. Removal starts from an object's
 * pointer, finds dependents by walking the lists and comparing pointers, and takes them out before
 * the object they refer to. The cache has to forget the same objects beforehand, while they still
 * exist.
 */
#include "projectdb/FacadeManagedObjectsContainer.h"

#include "runtime/Format.h"

namespace qvx {

namespace fmo_list_detail {

void RaiseNullId(const TDBFacadeManagedObject& AObject) {
  throw EFacadeManagedObjectsContainer(Format("Object of type \"%s\" with has a NULL id", {AObject.ClassName()}));
}

// Identifiers need to be unique within one list only. Preview and initial-condition phases have
// lists of their own, so a preview phase 7 does not clash with a main phase 7.
void RaiseDuplicateId(const TDBFacadeManagedObject& AObject, TDBId AID) {
  throw EFacadeManagedObjectsContainer(
      Format("Object of type \"%s\" with ID %d already exists", {AObject.ClassName(), AID}));
}

}  // namespace fmo_list_detail

namespace facade_managed_objects_container {

template <class T, class U>
T* AddTo(TWritableFMOList<T>& AList, std::unique_ptr<U>&& AObject) {
  // The identifier is read in a statement of its own: within the call below, the order of reading
  // it and moving the object would not be guaranteed.
  const TDBId id = FMOIdOf(static_cast<const U*>(AObject.get()));
  return AList.Add(id, std::move(AObject));
}

// Reads the identifier from the object itself, so the object must still be alive when this is
// called.
template <class T>
void RemoveFrom(TWritableFMOList<T>& AList, const T* AObject) {
  AList.RemoveObject(FMOIdOf(AObject), AObject);
}

// Takes identifiers gathered beforehand, so that no list is changed while it is being searched.
template <class T>
void RemoveIds(TWritableFMOList<T>& AList, const std::vector<TDBId>& AIds) {
  for (const TDBId id : AIds) AList.Remove(id);
}

}  // namespace facade_managed_objects_container

using facade_managed_objects_container::AddTo;
using facade_managed_objects_container::RemoveFrom;
using facade_managed_objects_container::RemoveIds;

// Empties the lists explicitly, so the order does not hang on how the members are declared.
// Generators, parameters and results go before the mesh entities, steps and phases they refer to.
// Material parameters and project properties outlast materials and projects here, so their
// destruction must not reach for those.
TFacadeManagedObjectsContainer::~TFacadeManagedObjectsContainer() {
  FMeshEntityResultGenerators.Clear();
  FSUFPhaseParameters.Clear();
  FSUFGlobalParameters.Clear();
  FFMOMeshlessResults.Clear();
  FFMOMeshEntityResults.Clear();
  FFMOStagedUserFeaturePhaseStates.Clear();
  FFMOMeshEntities.Clear();
  FFMOStagedUserFeatures.Clear();
  FFMOMeshComponentTypes.Clear();
  FFMOMaterials.Clear();
  FFMOMeshes.Clear();
  FFMOSteps.Clear();
  FFMOPhaseParameters.Clear();
  FFMOPhases.Clear();
  FFMOPreviewPhases.Clear();
  FFMOInitialConditionPhases.Clear();
  FFMOProjects.Clear();
  FMaterialParameters.Clear();
  FProjectProperties.Clear();
}

// Null means that the type has no auxiliary list; both callers that add or remove phases test for
// it.
TWritableFMOList<TFMOPhase>* TFacadeManagedObjectsContainer::auxiliaryListOf(TProjectDB::TPhaseType APhaseType) {
  switch (APhaseType) {
    case TProjectDB::phtPreview: return &FFMOPreviewPhases;
    case TProjectDB::phtInitialCondition: return &FFMOInitialConditionPhases;
    default: return nullptr;
  }
}

const TFMOList<TFMOPhase>* TFacadeManagedObjectsContainer::AuxiliaryPhases(TProjectDB::TPhaseType APhaseType) const {
  // The cast only lets the const getter share the switch; the list is handed out as const again.
  return const_cast<TFacadeManagedObjectsContainer*>(this)->auxiliaryListOf(APhaseType);
}

// Null for an entity without an entry, so callers must test before walking the list.
const TFacadeManagedObjectsContainer::TGeneratorList* TFacadeManagedObjectsContainer::MeshEntityResultGenerators(
    const TFMOMeshEntity* AMeshEntity) const {
  return FMeshEntityResultGenerators.Find(AMeshEntity);
}

TFMOProject* TFacadeManagedObjectsContainer::AddProject(std::unique_ptr<TFMOProject>&& AProject) {
  return Add(std::move(AProject));
}
TFMOPhase* TFacadeManagedObjectsContainer::AddPhase(std::unique_ptr<TFMOPhase>&& APhase) {
  return Add(std::move(APhase));
}
// For a type without an auxiliary list the result is null and the pointer is not moved from, so
// the caller still owns the phase.
TFMOPhase* TFacadeManagedObjectsContainer::AddAuxiliaryPhase(std::unique_ptr<TFMOPhase>&& APhase) {
  TWritableFMOList<TFMOPhase>* list = auxiliaryListOf(APhase->PhaseType());
  return list ? AddTo(*list, std::move(APhase)) : nullptr;
}
TFMOPhaseParameter* TFacadeManagedObjectsContainer::AddPhaseParameter(
    std::unique_ptr<TFMOPhaseParameter>&& APhaseParameter) {
  return Add(std::move(APhaseParameter));
}
TFMOStep* TFacadeManagedObjectsContainer::AddStep(std::unique_ptr<TFMOStep>&& AStep) { return Add(std::move(AStep)); }
TFMOMesh* TFacadeManagedObjectsContainer::AddMesh(std::unique_ptr<TFMOMesh>&& AMesh) { return Add(std::move(AMesh)); }
TFMOMaterial* TFacadeManagedObjectsContainer::AddMaterial(std::unique_ptr<TFMOMaterial>&& AMaterial) {
  return Add(std::move(AMaterial));
}
TFMOMeshComponentType* TFacadeManagedObjectsContainer::AddMeshComponentType(
    std::unique_ptr<TFMOMeshComponentType>&& AMeshComponentType) {
  return Add(std::move(AMeshComponentType));
}
TFMOMeshEntity* TFacadeManagedObjectsContainer::AddMeshEntity(std::unique_ptr<TFMOMeshEntity>&& AMeshEntity) {
  return Add(std::move(AMeshEntity));
}
TFMOStagedUserFeature* TFacadeManagedObjectsContainer::AddStagedUserFeature(
    std::unique_ptr<TFMOStagedUserFeature>&& AStagedUserFeature) {
  return Add(std::move(AStagedUserFeature));
}
TFMOStagedUserFeaturePhaseState* TFacadeManagedObjectsContainer::AddStagedUserFeaturePhaseState(
    std::unique_ptr<TFMOStagedUserFeaturePhaseState>&& AStagedUserFeaturePhaseState) {
  return Add(std::move(AStagedUserFeaturePhaseState));
}
TFMOMeshEntityResult* TFacadeManagedObjectsContainer::AddMeshEntityResult(
    std::unique_ptr<TFMOMeshEntityResult>&& AMeshEntityResult) {
  return Add(std::move(AMeshEntityResult));
}
TFMOMeshlessResult* TFacadeManagedObjectsContainer::AddMeshlessResult(
    std::unique_ptr<TFMOMeshlessResult>&& AMeshlessResult) {
  return Add(std::move(AMeshlessResult));
}
TFMOStagedUserFeatureGlobalParameter* TFacadeManagedObjectsContainer::AddSUFGlobalParameter(
    std::unique_ptr<TFMOStagedUserFeatureGlobalParameter>&& ASUFParameter) {
  return Add(std::move(ASUFParameter));
}
TFMOStagedUserFeaturePhaseParameter* TFacadeManagedObjectsContainer::AddSUFPhaseParameter(
    std::unique_ptr<TFMOStagedUserFeaturePhaseParameter>&& ASUFParameter) {
  return Add(std::move(ASUFParameter));
}
TFMOMaterialParameter* TFacadeManagedObjectsContainer::AddMaterialParameter(
    std::unique_ptr<TFMOMaterialParameter>&& AMaterialParameter) {
  return Add(std::move(AMaterialParameter));
}
TFMOProjectProperties* TFacadeManagedObjectsContainer::AddProjectProperties(
    std::unique_ptr<TFMOProjectProperties>&& AProjectProperties) {
  return Add(std::move(AProjectProperties));
}

// Creates the entity's list with its first generator and appends later ones without looking for
// duplicates. The entity is read before the generator is moved away.
TMeshEntityResultGenerator* TFacadeManagedObjectsContainer::AddMeshEntityResultGenerator(
    std::unique_ptr<TMeshEntityResultGenerator>&& AMeshEntityResultGenerator) {
  TGeneratorList* list = FMeshEntityResultGenerators.Find(AMeshEntityResultGenerator->MeshEntity());
  if (!list) list = &FMeshEntityResultGenerators.Add(AMeshEntityResultGenerator->MeshEntity(), {});
  list->push_back(std::move(AMeshEntityResultGenerator));
  // Points at the generator, not at its slot in the vector, so it stays good when the vector
  // grows.
  return list->back().get();
}

TFMOMeshComponentType* TFacadeManagedObjectsContainer::GetMeshComponentTypeByID(TDBId AID) const {
  return FFMOMeshComponentTypes.GetByID(AID);
}
TFMOMeshEntity* TFacadeManagedObjectsContainer::GetMeshEntityByID(TDBId AID) const {
  return FFMOMeshEntities.GetByID(AID);
}
TFMOStagedUserFeature* TFacadeManagedObjectsContainer::GetStagedUserFeatureByID(TDBId AID) const {
  return FFMOStagedUserFeatures.GetByID(AID);
}

// Drops the pending generators first, as their entry is keyed by the entity's address. Results and
// staged user features of the entity are not touched here; they have removal methods of their own.
void TFacadeManagedObjectsContainer::RemoveMeshEntity(TFMOMeshEntity* AMeshEntity) {
  FMeshEntityResultGenerators.Remove(AMeshEntity);
  RemoveFrom(FFMOMeshEntities, AMeshEntity);
}

void TFacadeManagedObjectsContainer::RemoveMeshEntityResult(TFMOMeshEntityResult* AMeshEntityResult) {
  RemoveFrom(FFMOMeshEntityResults, AMeshEntityResult);
}

void TFacadeManagedObjectsContainer::RemoveStagedUserFeature(TFMOStagedUserFeature* AStagedUserFeature) {
  if (!AStagedUserFeature) return;
  RemoveIds(FSUFGlobalParameters, FSUFGlobalParameters.IdsWhere([&](const TFMOStagedUserFeatureGlobalParameter* p) {
    return p->StagedUserFeature() == AStagedUserFeature;
  }));
  // Gathered before anything is removed, because removePhaseStates takes entries out of the very
  // list walked here.
  TPointerSet states;
  for (TFMOStagedUserFeaturePhaseState* state : FFMOStagedUserFeaturePhaseStates)
    if (state->StagedUserFeature() == AStagedUserFeature) states.Insert(state);
  removePhaseStates(states);
  // The feature goes last, so no parameter or phase state outlives the feature it points to.
  RemoveFrom(FFMOStagedUserFeatures, AStagedUserFeature);
}

void TFacadeManagedObjectsContainer::removeSteps(const TPointerSet& ASteps) {
  // Spares a phase without steps the walk over all results.
  if (ASteps.empty()) return;
  // One walk over the results for all the steps: a phase has many steps, and the
  // project millions of results.
  RemoveIds(FFMOMeshEntityResults, FFMOMeshEntityResults.IdsWhere([&](const TFMOMeshEntityResult* result) {
    return ASteps.Contains(result->Step());
  }));
  RemoveIds(FFMOMeshlessResults, FFMOMeshlessResults.IdsWhere([&](const TFMOMeshlessResult* result) {
    return ASteps.Contains(result->Step());
  }));
  // Generators of the steps can no longer run: they go with them.
  std::vector<const TFMOMeshEntity*> emptied;
  // An entity with generators for steps 5 and 6 keeps its entry when only step 5 goes; if step 5
  // was its only one, the entry is dropped too. Emptied keys are collected and removed after the
  // loop, since the map must not change while it is iterated.
  for (auto& entry : FMeshEntityResultGenerators) {
    std::erase_if(entry.Value, [&](const std::unique_ptr<TMeshEntityResultGenerator>& generator) {
      return ASteps.Contains(generator->Step());
    });
    if (entry.Value.empty()) emptied.push_back(entry.Key);
  }
  for (const TFMOMeshEntity* entity : emptied) FMeshEntityResultGenerators.Remove(entity);
  // Steps go after everything that names them. From here on the pointers in the set are stale and
  // must not be followed.
  RemoveIds(FFMOSteps, FFMOSteps.IdsWhere([&](const TFMOStep* step) { return ASteps.Contains(step); }));
}

// Parameters are matched through their phase state, so they go before the states. Taking a whole
// set means one search per list, however many states there are.
void TFacadeManagedObjectsContainer::removePhaseStates(const TPointerSet& AStates) {
  if (AStates.empty()) return;
  RemoveIds(FSUFPhaseParameters, FSUFPhaseParameters.IdsWhere([&](const TFMOStagedUserFeaturePhaseParameter* p) {
    return AStates.Contains(p->SUFPhaseState());
  }));
  RemoveIds(FFMOStagedUserFeaturePhaseStates,
            FFMOStagedUserFeaturePhaseStates.IdsWhere(
                [&](const TFMOStagedUserFeaturePhaseState* state) { return AStates.Contains(state); }));
}

// Empties a phase but leaves the phase itself in place. Ownership is matched by pointer, so a main
// and an auxiliary phase with the same identifier do not lose each other's objects.
void TFacadeManagedObjectsContainer::RemovePhaseObjects(TFMOPhase* APhase) {
  TPointerSet steps;
  for (TFMOStep* step : FFMOSteps)
    if (step->Phase() == APhase) steps.Insert(step);
  removeSteps(steps);
  RemoveIds(FFMOPhaseParameters, FFMOPhaseParameters.IdsWhere([&](const TFMOPhaseParameter* parameter) {
    return parameter->Phase() == APhase;
  }));
  TPointerSet states;
  for (TFMOStagedUserFeaturePhaseState* state : FFMOStagedUserFeaturePhaseStates)
    if (state->Phase() == APhase) states.Insert(state);
  removePhaseStates(states);
}

// The phase goes last because its identifier is still read from it after its contents are gone.
void TFacadeManagedObjectsContainer::RemovePhase(TFMOPhase* APhase) {
  RemovePhaseObjects(APhase);
  RemoveFrom(FFMOPhases, APhase);
}

void TFacadeManagedObjectsContainer::RemoveAuxiliaryPhase(TFMOPhase* APhase) {
  // Identifier and list are fetched up front: the phase may be freed by the first of the two
  // removals at the end, after which neither its identifier nor its type could be read.
  const TDBId id = FMOIdOf(APhase);
  TWritableFMOList<TFMOPhase>* list = auxiliaryListOf(APhase->PhaseType());
  RemovePhaseObjects(APhase);
  // Only this very object: a main phase may carry the same identifier.
  FFMOPhases.RemoveObject(id, APhase);
  // No list for the type means the phase was looked for among the main phases only.
  if (list) list->RemoveObject(id, APhase);
}

}  // namespace qvx
