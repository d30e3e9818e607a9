/*
 * Keeps the object graph of project databases as pointer tables: a registry by exact class and
 * identifier, and relation tables from parents to their children. Objects come in through
 * RegisterObject and the AddChild overloads, which often write several tables for one relation;
 * look-ups then read one table each. The removal methods undo those entries, and they find the
 * keys by asking the objects for their step, phase, mesh entity or identifier. An object and the
 * parents it refers to must therefore still be alive while it is removed. The cache deletes no
 * object, it only forgets pointers.
 */
#include "projectdb/FacadeManagedObjectsCache.h"

#include <type_traits>

namespace qvx {

namespace facade_managed_objects_cache {

using namespace TProjectDB;

// A null step gives the null phase, so results without a step are filed under the null key. Adding
// and removing both go through this function and so agree on the key.
TFMOPhase* PhaseOf(const TFMOStep* AStep) { return AStep ? AStep->Phase() : nullptr; }

// Whether a plain dictionary still names the object, as key part or as value.
template <class Map>
bool MapMentions(const Map& AMap, const void* AObject) {
  // A plain walk over the entries, since a dictionary cannot be asked for a value or for one part
  // of a key.
  for (const auto& entry : AMap) {
    if (KeyMentions(entry.Key, AObject)) return true;
    // Decided at compile time: a dictionary whose values are not pointers, such as the last step
    // numbers, is searched by key only.
    if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(entry.Value)>>)
      if (static_cast<const void*>(entry.Value) == AObject) return true;
  }
  return false;
}

// Removes the key when it still holds the object (a key may have been taken by
// another object whose registration raised).
template <class Map, class K, class V>
void RemoveIfHolds(Map& AMap, const K& AKey, const V* AObject) {
  // An absent key and a key held by another object are both left alone, so a repeated call changes
  // nothing.
  if (const auto* value = AMap.Find(AKey); value && *value == AObject) AMap.Remove(AKey);
}

}  // namespace facade_managed_objects_cache

using namespace facade_managed_objects_cache;

// ---- registry ------------------------------------------------------------------------------------

TFacadeManagedObjectsCache::TRegistryShard& TFacadeManagedObjectsCache::registryShard(
    TDBFacadeManagedObjectClass AType) {
  // Objects come in runs of one class: the shard of the last one is kept at hand.
  if (AType == FLastShardType) return *FLastShard;
  // The class reference is compared by address, which works because each class has a single static
  // ClassInfo.
  TRegistryShard* shard = FManagedObjectsByKey.Find(AType);
  if (!shard) shard = &FManagedObjectsByKey.Add(AType, {});
  // The kept pair is renewed after every Add, so an insertion that moves the shards cannot leave
  // FLastShard pointing at an old place. Shards are added nowhere else; Clear is the other place
  // that must reset the pair.
  FLastShardType = AType;
  FLastShard = shard;
  return *shard;
}

// Files the object under its run-time class, not a base class: one made as a ...WithID subclass is
// found with that subclass's reference only. AID must be the object's own identifier, because
// deregisterObject looks the entry up by the identifier it reads from the object.
void TFacadeManagedObjectsCache::RegisterObject(TDBId AID, TDBFacadeManagedObject* AFMOObject) {
  const TDBFacadeManagedObjectClass type = &AFMOObject->ClassType();
  registryShard(type).Add(AID, AFMOObject);
  // Inheritance is tested rather than equality, so that subclasses of TFMOProject also become
  // known by GUID; the test is also what makes the static_cast below valid.
  if (type->InheritsFrom(TFMOProject::StaticClassType())) {
    auto* project = static_cast<TFMOProject*>(AFMOObject);
    FManagedProjectsByGuid.Add(project->Identification(), project);
  }
}

// Goes to the table directly instead of through registryShard, which would create an empty shard
// for a class not met before. The result is null both for an unknown class and for an unknown
// identifier.
TDBFacadeManagedObject* TFacadeManagedObjectsCache::GetRegisteredObject(TDBFacadeManagedObjectClass AType,
                                                                        TDBId AID) const {
  const TRegistryShard* shard = FManagedObjectsByKey.Find(AType);
  if (!shard) return nullptr;
  const auto* object = shard->Find(AID);
  return object ? *object : nullptr;
}

// Accepts null, and leaves the entry alone when another object holds the identifier. The class and
// the identifier are read from the object itself, so this has to run before the object is
// destroyed. Relation tables are not touched: the callers clear those.
template <class T>
void TFacadeManagedObjectsCache::deregisterObject(T* AObject) {
  if (!AObject) return;
  // Uses the run-time class again, the same shard key as in RegisterObject.
  if (TRegistryShard* shard = FManagedObjectsByKey.Find(&AObject->ClassType()))
    RemoveIfHolds(*shard, FMOIdOf(AObject), static_cast<TDBFacadeManagedObject*>(AObject));
}

// ---- relations -----------------------------------------------------------------------------------

void TFacadeManagedObjectsCache::AddChild(TFMOPhase* AFMOParent, TFMOStep* AFMOChild) {
  // The parent may be null: the step is then listed under the null key and gets no number entry.
  FStepsPerPhase.Add(AFMOParent, AFMOChild);
  // This list mixes everything that belongs to a phase: steps, phase states, parameters and
  // results. Whatever is filed here must also leave through forgetManagedObjects, or with the
  // whole list in RemovePhaseCache.
  FManagedObjectsOfPhase.Add(AFMOParent, AFMOChild);
  // Only steps of main phases can be found by number; RemovePhaseCache repeats this test when it
  // takes the numbers back.
  if (AFMOParent && AFMOParent->PhaseType() == phtMain) {
    FStepPerNumber.Add({AFMOParent->Project(), AFMOChild->GlobalNumber()}, AFMOChild);
    // Holds the number added last, not the highest: adding steps 5 and then 3 leaves 3. Steps of a
    // project should therefore be added in ascending order. Setting also replaces the -1 that
    // GetLastStepNumber may have stored.
    FLastStepNumber.AddOrSetValue(AFMOParent->Project(), AFMOChild->GlobalNumber());
  }
}
void TFacadeManagedObjectsCache::AddChild(TFMOPhase* AFMOParent, TFMOPhase* AFMOChild) {
  FSubphasesPerPhase.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOProject* AFMOParent, TFMOMesh* AFMOChild) {
  FMeshesPerProject.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOProject* AFMOParent, TFMOPhase* AFMOChild) {
  FPhasesPerProject.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOProject* AFMOParent, TFMOMaterial* AFMOChild) {
  FMaterialsPerProject.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(const TGUID& AFMOParent, TFMOMaterial* AFMOChild) {
  // A dictionary, not a list: a GUID leads to one material, while the materials of a project are
  // listed separately.
  FMaterialByGUID.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOMaterial* AFMOParent, TFMOMaterialParameter* AFMOChild) {
  FMaterialParameters.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOMesh* AFMOParent, TFMOMeshEntity* AFMOChild) {
  FMeshEntitiesPerMesh.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(const TGUID& AGUID, TFMOStagedUserFeature* AFMOChild) {
  FStagedUserFeaturesPerGUID.Add(AGUID, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOMesh* AMesh, TFMOStagedUserFeature* AFMOChild) {
  FStagedUserFeaturesPerMesh.Add(AMesh, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOMeshEntity* AFMOParent, TFMOStagedUserFeature* AFMOChild) {
  FStagedUserFeaturesPerMeshEntity.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOStagedUserFeature* AFMOParent,
                                          TFMOStagedUserFeaturePhaseState* AFMOChild) {
  FStagedUserFeaturePhaseStatePerStagedUserFeature.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOPhase* AFMOParent, TFMOStagedUserFeaturePhaseState* AFMOChild) {
  // This lists the state for its phase, the overload above lists it for its feature, and a third
  // one files it under the pair. A complete registration takes all three calls.
  FStagedUserFeaturePhaseStatePerPhase.Add(AFMOParent, AFMOChild);
  FManagedObjectsOfPhase.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOPhase* AFMOPhase, TFMOPhaseParameter* AFMOPhaseParameter) {
  FPhaseParametersOfPhase.Add(AFMOPhase, AFMOPhaseParameter);
  FManagedObjectsOfPhase.Add(AFMOPhase, AFMOPhaseParameter);
}
void TFacadeManagedObjectsCache::AddChild(TFMOStagedUserFeature* AFMOParentStagedUserFeature,
                                          TFMOPhase* AFMOParentPhase, TFMOStagedUserFeaturePhaseState* AFMOChild) {
  // The key has the phase first and the feature second, the reverse of the parameter order; the
  // look-up and both removals build it the same way.
  FPhaseStatePerStagedUserFeatureAndPhase.Add({AFMOParentPhase, AFMOParentStagedUserFeature}, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOMeshEntity* AFMOParent, TFMOMeshEntityResult* AFMOChild) {
  FMeshEntityResultPerMeshEntity.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOStep* AFMOParent, TFMOMeshEntityResult* AFMOChild) {
  FMeshEntityResultPerStep.Add(AFMOParent, AFMOChild);
  // A result reaches the phase's list through its step, so the step must already know its phase
  // when this is called.
  FManagedObjectsOfPhase.Add(PhaseOf(AFMOParent), AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOMeshEntity* AFMOParentMeshEntity, TFMOStep* AFMOParentStep,
                                          TFMOMeshEntityResult* AFMOChild) {
  // Three cases follow. With no list for the variable and a new result, nothing more is done, as
  // the list can be built when asked for. With a list present, the result is appended to keep it
  // complete. With no list and a repeated result, the list is built first and the result then
  // appended once more.
  const bool listedAnew = FMeshEntityResultsPerMeshEntityAndStep.Add(AFMOParentStep, AFMOParentMeshEntity, AFMOChild);
  // A list per variable is kept once asked for; one not asked for yet is made
  // now when the result is added a second time (it is then listed twice).
  const TResultVariable variable = AFMOChild->ResultVariable();
  if (!FMeshEntityResultOfStepWithVariable.ContainsKey(AFMOParentStep, AFMOParentMeshEntity, variable)) {
    if (listedAnew) return;
    listResultsOfVariable(AFMOParentStep, AFMOParentMeshEntity, variable);
  }
  // Reached with the list in place, either from an earlier question or made just above.
  FMeshEntityResultOfStepWithVariable.Add(AFMOParentStep, AFMOParentMeshEntity, variable, AFMOChild);
}

// Builds the list for one variable by filtering the results of the mesh entity in the step. Call
// it only while that list is missing, as both callers check: on an existing list it would append
// the same results again.
const TFMOChildList<TFMOMeshEntityResult>& TFacadeManagedObjectsCache::listResultsOfVariable(
    TFMOStep* AStep, TFMOMeshEntity* AMeshEntity, TResultVariable AVariable) {
  // The key is made before the search, so a variable without results also gets a list, an empty
  // one, and the next question needs no search.
  const auto& list = FMeshEntityResultOfStepWithVariable.EnsureKeyExists(AStep, AMeshEntity, AVariable);
  for (TFMOMeshEntityResult* result : FMeshEntityResultsPerMeshEntityAndStep.Children(AStep, AMeshEntity))
    if (result->ResultVariable() == AVariable)
      FMeshEntityResultOfStepWithVariable.Add(AStep, AMeshEntity, AVariable, result);
  // The reference was taken before the results were added, so this relies on a list keeping its
  // place while it grows.
  return list;
}
void TFacadeManagedObjectsCache::AddChild(TFMOStep* AFMOParent, TFMOMeshlessResult* AFMOChild) {
  FMeshlessResultPerStep.Add(AFMOParent, AFMOChild);
  // A step has one meshless result per variable here, in contrast to the mesh entity results,
  // which are kept in a list per variable.
  FMeshlessResultOfStepWithVariableId.Add({AFMOParent, AFMOChild->ResultVariable()}, AFMOChild);
  FManagedObjectsOfPhase.Add(PhaseOf(AFMOParent), AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOStep* AFMOParentStep, const TStepResultIndexer& AFMOParentIndexer,
                                          TFMOMeshEntityResult* AFMOChild) {
  // The indexer comes from the caller and is not read back from the result later, which is why
  // forgetMeshEntityResults has to search the step's keys.
  FMeshEntityResultsOfStepWithResultIndexer.Add(AFMOParentStep, AFMOParentIndexer, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOStagedUserFeature* AFMOParent,
                                          TFMOStagedUserFeatureGlobalParameter* AFMOChild) {
  FStagedUserFeatureGlobalParameters.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOStagedUserFeaturePhaseState* AFMOParent,
                                          TFMOStagedUserFeaturePhaseParameter* AFMOChild) {
  FStagedUserFeaturePhaseParameters.Add(AFMOParent, AFMOChild);
  // A parameter without a phase state goes under the null phase.
  FManagedObjectsOfPhase.Add(AFMOParent ? AFMOParent->Phase() : nullptr, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOMeshEntity* AFMOParent, TFMOMeshEntity* AFMOChild,
                                          TInterconnectivityType AConnectionType) {
  // Each connection is stored in both directions. Connecting A to B lists B under A in the source
  // table and A under B in the target table, so either end can be asked for the other.
  FSourceMeshEntityConnectivity.Add(AFMOParent, AConnectionType, AFMOChild);
  FTargetMeshEntityConnectivity.Add(AFMOChild, AConnectionType, AFMOParent);
}
void TFacadeManagedObjectsCache::AddChild(TFMOProject* AFMOParent, TFMOProjectProperties* AFMOChild) {
  FProjectPropertiesPerProject.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOMeshEntity* AFMOParent, TGenerator* AFMOChild) {
  // Generators are filed in three tables by three overloads: by mesh entity, by step and by both.
  // RemoveMeshEntityResultGenerators clears the same three.
  FMeshEntityResultGeneratorsPerMeshEntity.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOStep* AFMOParent, TGenerator* AFMOChild) {
  FMeshEntityResultGeneratorsPerStep.Add(AFMOParent, AFMOChild);
}
void TFacadeManagedObjectsCache::AddChild(TFMOMeshEntity* AFMOParentMeshEntity, TFMOStep* AFMOParentStep,
                                          TGenerator* AFMOChild) {
  FMeshEntityResultGeneratorsPerMeshEntityAndStep.Add(AFMOParentStep, AFMOParentMeshEntity, AFMOChild);
}

// ---- removal -------------------------------------------------------------------------------------

void TFacadeManagedObjectsCache::forgetManagedObjects(TFMOPhase* APhase, const TPointerSet& AObjects) {
  // An empty set would still cost a pass over the phase's list, which can be long.
  if (!AObjects.empty()) FManagedObjectsOfPhase.RemoveChildren(APhase, AObjects);
}

// Clears the results from the tables of their steps and phases and from the registry. The tables
// that have the mesh entity in their key are left as they are, because DeregisterMeshEntity drops
// those entries whole.
void TFacadeManagedObjectsCache::forgetMeshEntityResults(const std::vector<TFMOMeshEntityResult*>& AResults) {
  if (AResults.empty()) return;
  TPointerSet results;
  results.Reserve(AResults.size());
  // Collects the distinct steps and phases, so that each list is gone through once. For 100
  // results in 4 steps of one phase that makes 4 passes over step lists and one over the phase's
  // list, instead of 100 of each.
  TFlatHashMap<TFMOStep*, TNoValue> steps;
  TFlatHashMap<TFMOPhase*, TNoValue> phases;
  for (TFMOMeshEntityResult* result : AResults) {
    results.Insert(result);
    steps.Insert(result->Step());
    phases.Insert(PhaseOf(result->Step()));
  }
  for (const auto& step : steps) FMeshEntityResultPerStep.RemoveChildren(step.Key, results);
  for (const auto& phase : phases) forgetManagedObjects(phase.Key, results);
  // Whatever indexer a result was filed under: only the keys of its step are searched.
  for (const auto& step : steps)
    for (const auto& key : FMeshEntityResultsOfStepWithResultIndexer.KeysOf(step.Key))
      FMeshEntityResultsOfStepWithResultIndexer.RemoveChildren(key, results);
  for (TFMOMeshEntityResult* result : AResults) deregisterObject(result);
}

// Removes a feature with its global parameters, its phase states and their parameters. The mesh
// entity's own list of features is not changed here; the caller drops it after the last feature.
void TFacadeManagedObjectsCache::forgetStagedUserFeature(TFMOStagedUserFeature* AStagedUserFeature) {
  TFMOStagedUserFeature* feature = AStagedUserFeature;
  FStagedUserFeaturesPerGUID.RemoveChild(feature->Identification(), feature);
  // The mesh is reached through the mesh entity; a feature without one is looked for under the
  // null mesh.
  FStagedUserFeaturesPerMesh.RemoveChild(feature->MeshEntity() ? feature->MeshEntity()->Mesh() : nullptr, feature);
  for (TFMOStagedUserFeatureGlobalParameter* parameter : FStagedUserFeatureGlobalParameters.Children(feature))
    deregisterObject(parameter);
  // The list goes only after the loop above has read the parameters from it.
  FStagedUserFeatureGlobalParameters.RemoveParent(feature);

  // Gathers per phase what has to leave its managed objects. A state with two parameters gives its
  // phase one set of three, removed in a single call after the loop.
  TFlatHashMap<TFMOPhase*, TPointerSet> phaseObjects;
  {
    for (TFMOStagedUserFeaturePhaseState* state : FStagedUserFeaturePhaseStatePerStagedUserFeature.Children(feature)) {
      TFMOPhase* phase = state->Phase();
      TPointerSet* objects = phaseObjects.Find(phase);
      if (!objects) objects = &phaseObjects.Add(phase, {});
      // Stored as a base pointer, the type under which the phase's list holds its objects.
      objects->Insert(static_cast<TDBFacadeManagedObject*>(state));
      RemoveIfHolds(FPhaseStatePerStagedUserFeatureAndPhase,
                    TFMOKeyPair<TFMOPhase*, TFMOStagedUserFeature*>(phase, feature), state);
      FStagedUserFeaturePhaseStatePerPhase.RemoveChild(phase, state);
      // The parameters are found through their state, so they are dealt with before the state's
      // list and the state itself go.
      for (TFMOStagedUserFeaturePhaseParameter* parameter : FStagedUserFeaturePhaseParameters.Children(state)) {
        objects->Insert(static_cast<TDBFacadeManagedObject*>(parameter));
        deregisterObject(parameter);
      }
      FStagedUserFeaturePhaseParameters.RemoveParent(state);
      deregisterObject(state);
    }
  }
  for (const auto& entry : phaseObjects) forgetManagedObjects(entry.Key, entry.Value);
  // Dropped after the loop, which runs over this very list.
  FStagedUserFeaturePhaseStatePerStagedUserFeature.RemoveParent(feature);
  deregisterObject(feature);
}

// Removes a mesh entity with all that hangs from it; it must not be null. Results and features
// come first, because they are found through the per-entity lists that are dropped further down.
void TFacadeManagedObjectsCache::DeregisterMeshEntity(TFMOMeshEntity* AFMOMeshEntity) {
  TFMOMeshEntity* entity = AFMOMeshEntity;
  // Works on a copy of the list, as the next loop does, so the removal does not depend on the
  // table it was read from.
  forgetMeshEntityResults(FMeshEntityResultPerMeshEntity.Children(entity).ToVector());
  for (TFMOStagedUserFeature* feature : FStagedUserFeaturesPerMeshEntity.Children(entity).ToVector())
    forgetStagedUserFeature(feature);

  FMeshEntitiesPerMesh.RemoveChild(entity->Mesh(), entity);
  FStagedUserFeaturesPerMeshEntity.RemoveParent(entity);
  // The entity can be at either end of a connection. In both tables it is therefore removed as a
  // child of others and as a parent, the latter for every connection type.
  FSourceMeshEntityConnectivity.RemoveChild(entity);
  FSourceMeshEntityConnectivity.RemoveParent1(entity);
  FTargetMeshEntityConnectivity.RemoveChild(entity);
  FTargetMeshEntityConnectivity.RemoveParent1(entity);
  FMeshEntityResultPerMeshEntity.RemoveParent(entity);
  // The entity is the second part of this key, after the step, hence RemoveParent2.
  FMeshEntityResultsPerMeshEntityAndStep.RemoveParent2(entity);
  FMeshEntityResultGeneratorsPerMeshEntity.RemoveParent(entity);
  // The lists per step do not have the entity in their key, so each generator is asked for its
  // entity. The generators must still exist at this point.
  const auto ofEntity = [entity](TGenerator* generator) { return generator->MeshEntity() == entity; };
  FMeshEntityResultGeneratorsPerStep.RemoveChild([&](TFMOStep* const&, TGenerator* g) { return ofEntity(g); });
  FMeshEntityResultGeneratorsPerMeshEntityAndStep.RemoveChild(
      [&](TFMOStep* const&, TFMOMeshEntity* const&, TGenerator* g) { return ofEntity(g); });
  FMeshEntityResultGeneratorsPerMeshEntityAndStep.RemoveParent2(entity);
  FMeshEntityResultOfStepWithVariable.RemoveParent2(entity);
  // Comes last, when the relation tables no longer need the entity as a key.
  deregisterObject(entity);
}

void TFacadeManagedObjectsCache::RemoveMeshEntityResultGenerator(TGenerator* AGenerator) {
  RemoveMeshEntityResultGenerators({AGenerator});
}

// Takes the generators out of their three tables without deleting them. Each must still exist,
// since its mesh entity and step are read from it. An empty vector changes nothing.
void TFacadeManagedObjectsCache::RemoveMeshEntityResultGenerators(const std::vector<TGenerator*>& AGenerators) {
  TPointerSet generators;
  TFlatHashMap<TFMOMeshEntity*, TNoValue> entities;
  TFlatHashMap<TFMOStep*, TNoValue> steps;
  for (TGenerator* generator : AGenerators) {
    generators.Insert(generator);
    entities.Insert(generator->MeshEntity());
    steps.Insert(generator->Step());
  }
  // Generators are listed under their own mesh entity and step only.
  for (const auto& entity : entities) FMeshEntityResultGeneratorsPerMeshEntity.RemoveChildren(entity.Key, generators);
  for (const auto& step : steps) FMeshEntityResultGeneratorsPerStep.RemoveChildren(step.Key, generators);
  // Step and entity together lead straight to one list, so these are removed singly rather than as
  // a set.
  for (TGenerator* generator : AGenerators)
    FMeshEntityResultGeneratorsPerMeshEntityAndStep.RemoveChild(generator->Step(), generator->MeshEntity(), generator);
}

// Removes the results and pending generators of the steps, but not the steps: they stay
// registered, numbered and listed in their phase. AKeepPhaseObjects is true when the caller drops
// the phase's whole list itself, which makes taking single results out of it wasted work.
void TFacadeManagedObjectsCache::forgetSteps(const std::vector<TFMOStep*>& ASteps, bool AKeepPhaseObjects) {
  if (ASteps.empty()) return;
  // The results also leave the managed objects of their phases, unless the
  // caller drops those lists whole.
  TFlatHashMap<TFMOPhase*, TPointerSet> phaseObjects;
  // Groups the results by phase, as the steps given may belong to different phases.
  const auto forgetInPhase = [&](TFMOStep* AStep, TDBFacadeManagedObject* AObject) {
    if (AKeepPhaseObjects) return;
    TPointerSet* objects = phaseObjects.Find(PhaseOf(AStep));
    if (!objects) objects = &phaseObjects.Add(PhaseOf(AStep), {});
    objects->Insert(AObject);
  };
  // The steps' results leave the lists of their mesh entities: one pass per entity.
  TFlatHashMap<TFMOMeshEntity*, TPointerSet> byEntity;
  // In each step the lists are read before they are dropped, because they are the only way from
  // the step to its results and generators.
  for (TFMOStep* step : ASteps) {
    for (TFMOMeshEntityResult* result : FMeshEntityResultPerStep.Children(step)) {
      deregisterObject(result);
      forgetInPhase(step, result);
      // Groups by mesh entity across all steps. With 10 steps and 50 entities, 500 results then
      // need 50 passes over entity lists instead of 500.
      TPointerSet* ofEntity = byEntity.Find(result->MeshEntity());
      if (!ofEntity) ofEntity = &byEntity.Add(result->MeshEntity(), {});
      ofEntity->Insert(result);
    }
    FMeshEntityResultPerStep.RemoveParent(step);
    for (TFMOMeshlessResult* result : FMeshlessResultPerStep.Children(step)) {
      deregisterObject(result);
      forgetInPhase(step, result);
    }
    FMeshlessResultPerStep.RemoveParent(step);
    // Pending generators of the step leave the lists of their mesh entities;
    // the entities' generators of other steps stay pending.
    for (TGenerator* generator : FMeshEntityResultGeneratorsPerStep.Children(step))
      FMeshEntityResultGeneratorsPerMeshEntity.RemoveChild(generator->MeshEntity(), generator);
    FMeshEntityResultGeneratorsPerStep.RemoveParent(step);
    // In these four tables the step is the first part of the key, so whole entries go without a
    // look at the results in them.
    FMeshEntityResultsPerMeshEntityAndStep.RemoveParent1(step);
    FMeshEntityResultsOfStepWithResultIndexer.RemoveParent1(step);
    FMeshEntityResultOfStepWithVariable.RemoveParent1(step);
    FMeshEntityResultGeneratorsPerMeshEntityAndStep.RemoveParent1(step);
  }
  // Waits until every step has been read, so that an entity's set is complete and its list is gone
  // through once.
  for (const auto& entry : byEntity) FMeshEntityResultPerMeshEntity.RemoveChildren(entry.Key, entry.Value);
  // The meshless results by variable have no index by step. The dictionary is searched once for
  // all steps together, and the matching keys are collected before the first is removed.
  TFlatHashMap<TFMOStep*, TNoValue> steps;
  for (TFMOStep* step : ASteps) steps.Insert(step);
  for (const auto& key :
       FMeshlessResultOfStepWithVariableId.KeysWhere([&](const auto& k, const auto&) { return steps.Contains(k.F1); }))
    FMeshlessResultOfStepWithVariableId.Remove(key);
  // Does nothing when AKeepPhaseObjects is set, as no object was gathered then.
  for (const auto& entry : phaseObjects) forgetManagedObjects(entry.Key, entry.Value);
}

// The step itself stays known, so new results can be added to it afterwards.
void TFacadeManagedObjectsCache::RemoveStepCache(TFMOStep* AStep) { forgetSteps({AStep}, false); }

// Empties a phase of its steps, results, parameters and phase states, while the phase stays
// registered and listed in its project. RemovePhase goes on from here to remove the phase as well.
void TFacadeManagedObjectsCache::RemovePhaseCache(TFMOPhase* APhase) {
  {
    // A copy, since the steps are needed again after their results are gone.
    const std::vector<TFMOStep*> steps = FStepsPerPhase.Children(APhase).ToVector();
    // The phase's managed objects go as a whole below.
    forgetSteps(steps, true);
    for (TFMOStep* step : steps) {
      deregisterObject(step);
      // The same condition as in AddChild, with the null test first. The number is given back only
      // if this step holds it, so another step registered under it remains.
      if (APhase && APhase->PhaseType() == phtMain)
        RemoveIfHolds(FStepPerNumber, TFMOKeyPair<TFMOProject*, std::int32_t>(APhase->Project(), step->GlobalNumber()),
                      step);
    }
  }
  FStepsPerPhase.RemoveParent(APhase);
  for (TFMOPhaseParameter* parameter : FPhaseParametersOfPhase.Children(APhase)) deregisterObject(parameter);
  FPhaseParametersOfPhase.RemoveParent(APhase);
  {
    // The states belong to a feature too, and the feature outlives the phase. Each state must
    // therefore also leave the pair dictionary and the feature's list.
    for (TFMOStagedUserFeaturePhaseState* state : FStagedUserFeaturePhaseStatePerPhase.Children(APhase)) {
      RemoveIfHolds(FPhaseStatePerStagedUserFeatureAndPhase,
                    TFMOKeyPair<TFMOPhase*, TFMOStagedUserFeature*>(APhase, state->StagedUserFeature()), state);
      // Only the registry entries need clearing here: the parameters' places among the phase's
      // managed objects go with the whole list below.
      for (TFMOStagedUserFeaturePhaseParameter* parameter : FStagedUserFeaturePhaseParameters.Children(state))
        deregisterObject(parameter);
      FStagedUserFeaturePhaseParameters.RemoveParent(state);
      deregisterObject(state);
      FStagedUserFeaturePhaseStatePerStagedUserFeature.RemoveChild(state->StagedUserFeature(), state);
    }
  }
  FStagedUserFeaturePhaseStatePerPhase.RemoveParent(APhase);
  // Covers in one step what was filed by the overloads for steps, results, states and parameters,
  // and is the reason forgetSteps was told to leave this list alone.
  FManagedObjectsOfPhase.RemoveParent(APhase);
}

// Sub-phases are not followed: the list that names them goes, but they stay registered until they
// are removed by a call of their own.
void TFacadeManagedObjectsCache::RemovePhase(TFMOPhase* APhase) {
  RemovePhaseCache(APhase);
  // No project is given, so the phase is looked for in the lists of all projects.
  FPhasesPerProject.RemoveChild(APhase);
  // An auxiliary phase has no sub-phases, but a question about them leaves an
  // empty list under its key.
  FSubphasesPerPhase.RemoveParent(APhase);
  // The phase may itself be a sub-phase, so it is also removed as a child.
  FSubphasesPerPhase.RemoveChild(APhase);
  deregisterObject(APhase);
}

// ---- look-ups ------------------------------------------------------------------------------------

TFMOProject* TFacadeManagedObjectsCache::GetProjectByGuid(const TGUID& AGuid) const {
  const auto* project = FManagedProjectsByGuid.Find(AGuid);
  return project ? *project : nullptr;
}
TFMOStep* TFacadeManagedObjectsCache::GetStepByNumber(TFMOProject* AProject, std::int32_t AStepNumber) const {
  // Finds steps of main phases only, as no others are entered by number. Null means there is no
  // such step.
  const auto* step = FStepPerNumber.Find({AProject, AStepNumber});
  return step ? *step : nullptr;
}
// Gives -1 for a project without a numbered step and stores it, so this look-up can change the
// table. Once step 0 is added to a main phase, the answer is 0.
std::int32_t TFacadeManagedObjectsCache::GetLastStepNumber(TFMOProject* AProject) {
  if (const auto* number = FLastStepNumber.Find(AProject)) return *number;
  FLastStepNumber.Add(AProject, -1);
  return -1;
}
TFMOMaterial* TFacadeManagedObjectsCache::GetMaterialByGUID(const TGUID& AGUID) const {
  const auto* material = FMaterialByGUID.Find(AGUID);
  return material ? *material : nullptr;
}
TFMOStagedUserFeaturePhaseState* TFacadeManagedObjectsCache::GetPhaseStateForStagedUserFeatureInPhase(
    TFMOStagedUserFeature* AStagedUserFeature, TFMOPhase* APhase) const {
  const auto* state = FPhaseStatePerStagedUserFeatureAndPhase.Find({APhase, AStagedUserFeature});
  return state ? *state : nullptr;
}
TFMOMeshlessResult* TFacadeManagedObjectsCache::GetMeshlessResultOfStepWithVariableId(
    TFMOStep* AStep, TResultVariable AVariableId) const {
  const auto* result = FMeshlessResultOfStepWithVariableId.Find({AStep, AVariableId});
  return result ? *result : nullptr;
}

// This look-up and those below that use EnsureKeyExists return the stored list itself and create
// an empty one for an unknown parent. They can thus return a reference in every case, but are not
// const, and asking about a removed object puts its key back into the table.
const TFMOChildList<TFMOPhase>& TFacadeManagedObjectsCache::GetPhasesOfProject(TFMOProject* AProject) {
  return FPhasesPerProject.EnsureKeyExists(AProject);
}
const TFMOChildList<TFMOPhase>& TFacadeManagedObjectsCache::GetSubPhasesOfPhase(TFMOPhase* APhase) {
  return FSubphasesPerPhase.EnsureKeyExists(APhase);
}
const TFMOChildList<TFMOStep>& TFacadeManagedObjectsCache::GetStepsOfPhase(TFMOPhase* APhase) {
  return FStepsPerPhase.EnsureKeyExists(APhase);
}
// The objects are of mixed classes, so a caller has to check the class before using one as a step
// or a result.
const TFMOChildList<TDBFacadeManagedObject>& TFacadeManagedObjectsCache::GetManagedObjectsOfPhase(TFMOPhase* APhase) {
  return FManagedObjectsOfPhase.EnsureKeyExists(APhase);
}
const TFMOChildList<TFMOPhaseParameter>& TFacadeManagedObjectsCache::GetPhaseParametersOfPhase(TFMOPhase* APhase) {
  return FPhaseParametersOfPhase.EnsureKeyExists(APhase);
}
const TFMOChildList<TFMOMesh>& TFacadeManagedObjectsCache::GetMeshesOfProject(TFMOProject* AProject) {
  return FMeshesPerProject.EnsureKeyExists(AProject);
}
const TFMOChildList<TFMOMaterial>& TFacadeManagedObjectsCache::GetMaterialsOfProject(TFMOProject* AProject) {
  return FMaterialsPerProject.EnsureKeyExists(AProject);
}
const TFMOChildList<TFMOMaterialParameter>& TFacadeManagedObjectsCache::GetMaterialParameters(TFMOMaterial* AMaterial) {
  return FMaterialParameters.EnsureKeyExists(AMaterial);
}
const TFMOChildList<TFMOMeshEntity>& TFacadeManagedObjectsCache::GetMeshEntitiesOfMesh(TFMOMesh* AMesh) {
  return FMeshEntitiesPerMesh.EnsureKeyExists(AMesh);
}
const TFMOChildList<TFMOStagedUserFeature>& TFacadeManagedObjectsCache::GetStagedUserFeatures(const TGUID& AGUID) {
  return FStagedUserFeaturesPerGUID.EnsureKeyExists(AGUID);
}
const TFMOChildList<TFMOStagedUserFeature>& TFacadeManagedObjectsCache::GetStagedUserFeaturesOfMesh(TFMOMesh* AMesh) {
  return FStagedUserFeaturesPerMesh.EnsureKeyExists(AMesh);
}
const TFMOChildList<TFMOStagedUserFeature>& TFacadeManagedObjectsCache::GetStagedUserFeaturesOfMeshEntity(
    TFMOMeshEntity* AMeshEntity) {
  return FStagedUserFeaturesPerMeshEntity.EnsureKeyExists(AMeshEntity);
}
const TFMOChildList<TFMOStagedUserFeaturePhaseState>&
TFacadeManagedObjectsCache::GetStagedUserFeaturePhaseStatesOfStagedUserFeature(
    TFMOStagedUserFeature* AStagedUserFeature) {
  return FStagedUserFeaturePhaseStatePerStagedUserFeature.EnsureKeyExists(AStagedUserFeature);
}
const TFMOChildList<TFMOStagedUserFeaturePhaseState>&
TFacadeManagedObjectsCache::GetStagedUserFeaturePhaseStatesOfPhase(TFMOPhase* APhase) {
  return FStagedUserFeaturePhaseStatePerPhase.EnsureKeyExists(APhase);
}
const TFMOChildList<TFMOMeshlessResult>& TFacadeManagedObjectsCache::GetMeshlessResultsOfStep(TFMOStep* AStep) {
  return FMeshlessResultPerStep.EnsureKeyExists(AStep);
}
const TFMOChildList<TFMOMeshEntityResult>& TFacadeManagedObjectsCache::GetMeshEntityResultsInStep(TFMOStep* AStep) {
  return FMeshEntityResultPerStep.EnsureKeyExists(AStep);
}
const TFMOChildList<TFMOMeshEntityResult>& TFacadeManagedObjectsCache::GetMeshEntityResultsOfMeshEntity(
    TFMOMeshEntity* AMeshEntity) {
  return FMeshEntityResultPerMeshEntity.EnsureKeyExists(AMeshEntity);
}
const TFMOChildList<TFMOMeshEntityResult>& TFacadeManagedObjectsCache::GetMeshEntityResultsOfMeshEntityInStep(
    TFMOStep* AStep, TFMOMeshEntity* AMeshEntity) {
  // The step comes first in the key, then the mesh entity; RemoveParent1 and RemoveParent2 in the
  // removal methods depend on this order.
  return FMeshEntityResultsPerMeshEntityAndStep.EnsureKeyExists(AStep, AMeshEntity);
}
const TFMOChildList<TFMOMeshEntityResult>& TFacadeManagedObjectsCache::GetMeshEntityResultsOfStepWithResultIndexer(
    TFMOStep* AStep, const TStepResultIndexer& AIndexer) {
  return FMeshEntityResultsOfStepWithResultIndexer.EnsureKeyExists(AStep, AIndexer);
}
const TFMOChildList<TFMOMeshEntityResult>& TFacadeManagedObjectsCache::GetMeshEntityResultOfStepWithVariable(
    TFMOStep* AStep, TFMOMeshEntity* AMeshEntity, TResultVariable AVariable) {
  // The existing list is tried first, because listResultsOfVariable appends and must not run twice
  // for one key. AddChild keeps the list up to date from then on.
  if (const auto* list = FMeshEntityResultOfStepWithVariable.FindList(AStep, AMeshEntity, AVariable)) return *list;
  return listResultsOfVariable(AStep, AMeshEntity, AVariable);
}
const TFMOChildList<TMeshEntityResultGenerator>& TFacadeManagedObjectsCache::GetMeshEntityResultGeneratorsInStep(
    TFMOStep* AStep) {
  return FMeshEntityResultGeneratorsPerStep.EnsureKeyExists(AStep);
}
const TFMOChildList<TMeshEntityResultGenerator>& TFacadeManagedObjectsCache::GetMeshEntityResultGeneratorsOfMeshEntity(
    TFMOMeshEntity* AMeshEntity) {
  return FMeshEntityResultGeneratorsPerMeshEntity.EnsureKeyExists(AMeshEntity);
}
const TFMOChildList<TMeshEntityResultGenerator>&
TFacadeManagedObjectsCache::GetMeshEntityResultGeneratorsOfMeshEntityInStep(TFMOStep* AStep,
                                                                            TFMOMeshEntity* AMeshEntity) {
  return FMeshEntityResultGeneratorsPerMeshEntityAndStep.EnsureKeyExists(AStep, AMeshEntity);
}
const TFMOChildList<TFMOStagedUserFeatureGlobalParameter>& TFacadeManagedObjectsCache::GetSUFGlobalParameters(
    TFMOStagedUserFeature* AStagedUserFeature) {
  return FStagedUserFeatureGlobalParameters.EnsureKeyExists(AStagedUserFeature);
}
const TFMOChildList<TFMOStagedUserFeaturePhaseParameter>& TFacadeManagedObjectsCache::GetSUFPhaseParameters(
    TFMOStagedUserFeaturePhaseState* ASufPhaseState) {
  return FStagedUserFeaturePhaseParameters.EnsureKeyExists(ASufPhaseState);
}
const TFMOChildList<TFMOProjectProperties>& TFacadeManagedObjectsCache::GetProjectPropertiesOfProject(
    TFMOProject* AProject) {
  return FProjectPropertiesPerProject.EnsureKeyExists(AProject);
}
const TFMOChildList<TFMOMeshEntity>& TFacadeManagedObjectsCache::GetConnectedMeshEntitiesofSource(
    TFMOMeshEntity* AMeshEntity, TInterconnectivityType AConnectionType) {
  // Gives the entities that this one is the source of; the next method answers the opposite
  // question from the mirrored table.
  return FSourceMeshEntityConnectivity.EnsureKeyExists(AMeshEntity, AConnectionType);
}
const TFMOChildList<TFMOMeshEntity>& TFacadeManagedObjectsCache::GetConnectedMeshEntitiesOfTarget(
    TFMOMeshEntity* AMeshEntity, TInterconnectivityType AConnectionType) {
  return FTargetMeshEntityConnectivity.EnsureKeyExists(AMeshEntity, AConnectionType);
}

// The Find variants are const and create no key, in contrast to the Get methods for the same
// tables. Use them where a question must not leave an empty list behind.
TChildSpan<TMeshEntityResultGenerator> TFacadeManagedObjectsCache::FindMeshEntityResultGeneratorsInStep(
    TFMOStep* AStep) const {
  return FMeshEntityResultGeneratorsPerStep.Children(AStep);
}
TChildSpan<TMeshEntityResultGenerator> TFacadeManagedObjectsCache::FindMeshEntityResultGeneratorsOfMeshEntity(
    TFMOMeshEntity* AMeshEntity) const {
  return FMeshEntityResultGeneratorsPerMeshEntity.Children(AMeshEntity);
}
TChildSpan<TMeshEntityResultGenerator> TFacadeManagedObjectsCache::FindMeshEntityResultGeneratorsOfMeshEntityInStep(
    TFMOStep* AStep, TFMOMeshEntity* AMeshEntity) const {
  return FMeshEntityResultGeneratorsPerMeshEntityAndStep.Children(AStep, AMeshEntity);
}

// ---- the whole cache -----------------------------------------------------------------------------

template <class Self, class F, class G>
void TFacadeManagedObjectsCache::forEachTable(Self& c, F&& f, G&& g) {
  // The one list of tables behind Clear, Mentions and AllocatedBytes: a table left out here would
  // be skipped by all three. The first function receives the plain dictionaries, the second the
  // tables of child lists. Self is const or not, as the caller is. The registry is not included,
  // because its shards form a second level that each caller handles itself.
  f(c.FManagedProjectsByGuid);
  f(c.FStepPerNumber);
  f(c.FMaterialByGUID);
  f(c.FLastStepNumber);
  f(c.FMeshlessResultOfStepWithVariableId);
  f(c.FPhaseStatePerStagedUserFeatureAndPhase);
  g(c.FStepsPerPhase);
  g(c.FSubphasesPerPhase);
  g(c.FPhaseParametersOfPhase);
  g(c.FManagedObjectsOfPhase);
  g(c.FMeshesPerProject);
  g(c.FPhasesPerProject);
  g(c.FMaterialsPerProject);
  g(c.FMaterialParameters);
  g(c.FMeshEntitiesPerMesh);
  g(c.FStagedUserFeaturesPerMeshEntity);
  g(c.FStagedUserFeaturesPerGUID);
  g(c.FStagedUserFeaturesPerMesh);
  g(c.FProjectPropertiesPerProject);
  g(c.FStagedUserFeaturePhaseStatePerStagedUserFeature);
  g(c.FStagedUserFeaturePhaseStatePerPhase);
  g(c.FStagedUserFeatureGlobalParameters);
  g(c.FStagedUserFeaturePhaseParameters);
  g(c.FSourceMeshEntityConnectivity);
  g(c.FTargetMeshEntityConnectivity);
  g(c.FMeshEntityResultPerMeshEntity);
  g(c.FMeshEntityResultPerStep);
  g(c.FMeshlessResultPerStep);
  g(c.FMeshEntityResultsPerMeshEntityAndStep);
  g(c.FMeshEntityResultsOfStepWithResultIndexer);
  g(c.FMeshEntityResultOfStepWithVariable);
  g(c.FMeshEntityResultGeneratorsPerMeshEntity);
  g(c.FMeshEntityResultGeneratorsPerStep);
  g(c.FMeshEntityResultGeneratorsPerMeshEntityAndStep);
}

// Forgets everything at once, without visiting single objects, so it does not matter whether they
// still exist.
void TFacadeManagedObjectsCache::Clear() {
  FManagedObjectsByKey.Clear();
  // FLastShard points into the registry just emptied. If it were kept, the next object of the same
  // class would be added to a shard that is gone.
  FLastShardType = nullptr;
  FLastShard = nullptr;
  forEachTable(
      *this, [](auto& map) { map.Clear(); }, [](auto& lookup) { lookup.Clear(); });
}

// Tells whether any table still holds the address, for instance after a removal that should have
// left none. It can go through the whole cache, so the cost grows with the number of entries.
bool TFacadeManagedObjectsCache::Mentions(const void* AObject) const {
  bool found = false;
  // Once found is set, the || skips the remaining comparisons and table searches, although the
  // loops themselves run on.
  for (const auto& shard : FManagedObjectsByKey)
    for (const TDBFacadeManagedObject* object : shard.Value) found = found || object == AObject;
  forEachTable(
      *this, [&](const auto& map) { found = found || MapMentions(map, AObject); },
      [&](const auto& lookup) { found = found || lookup.Mentions(AObject); });
  return found;
}

// Adds up the memory of the tables; the objects they point to are not counted.
std::size_t TFacadeManagedObjectsCache::AllocatedBytes() const {
  // The outer table does not account for what its shards allocate, so each shard is added
  // separately.
  std::size_t bytes = FManagedObjectsByKey.AllocatedBytes();
  for (const auto& shard : FManagedObjectsByKey) bytes += shard.Value.AllocatedBytes();
  forEachTable(
      *this, [&](const auto& map) { bytes += map.AllocatedBytes(); },
      [&](const auto& lookup) { bytes += lookup.AllocatedBytes(); });
  return bytes;
}

}  // namespace qvx
