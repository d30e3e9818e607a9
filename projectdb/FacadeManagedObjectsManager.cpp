/*
 * Answers questions about the stored objects from a container and a cache that it owns. Lookups by
 * identifier go to the container and questions about relations go to the cache. Mesh-entity
 * results may still be pending in generators, so the queries that count or list them first run the
 * generators in their scope and only then read the cache. Such a query can therefore add objects
 * to both stores, although it looks like a plain read.
 */
#include "projectdb/FacadeManagedObjectsManager.h"

#include <vector>

#include "projectdb/FacadeManagedObjectsFactory.h"

namespace qvx {

// Both stores start empty and live on the heap, so their addresses stay fixed for the factories
// and generators that keep plain pointers to them.
TFacadeManagedObjectsManager::TFacadeManagedObjectsManager()
    : FFacadeManagedObjectsContainer(std::make_unique<TFacadeManagedObjectsContainer>()),
      FFacadeManagedObjectsCache(std::make_unique<TFacadeManagedObjectsCache>()) {}

TFacadeManagedObjectsManager::~TFacadeManagedObjectsManager() {
  // The cache goes first because it points at objects the container owns. Resetting explicitly
  // makes the order independent of how the members are declared.
  FFacadeManagedObjectsCache.reset();
  FFacadeManagedObjectsContainer.reset();
}

// ---- projects ------------------------------------------------------------------------------------

std::int32_t TFacadeManagedObjectsManager::GetProjectCount() const {
  return FFacadeManagedObjectsContainer->FMOProjects().Count();
}

const TFMOList<TFMOProject>& TFacadeManagedObjectsManager::GetProjects() const {
  // This is the container's own list, not a copy, so it changes as projects are created.
  return FFacadeManagedObjectsContainer->FMOProjects();
}

// For callers that expect at most one project: none gives null, one gives that project, and two or
// more throw instead of picking one silently.
TFMOProject* TFacadeManagedObjectsManager::GetProject() const {
  const TFMOList<TFMOProject>& projects = GetProjects();
  if (projects.Count() == 0) return nullptr;
  if (projects.Count() > 1) throw EFacadeManagedObjectsManager("More than one project is available.");
  return *projects.begin();
}

TFMOProject* TFacadeManagedObjectsManager::GetProjectByGuid(const TGUID& AGuid) const {
  return FFacadeManagedObjectsCache->GetProjectByGuid(AGuid);
}

// ---- phases and steps ----------------------------------------------------------------------------

std::int32_t TFacadeManagedObjectsManager::GetPhaseCount(TFMOProject* AProject) {
  // Auxiliary phases are not counted, because the factory links only main phases under a project.
  return cache().GetPhasesOfProject(AProject).Count();
}
TFMOChildEnumerator<TFMOPhase> TFacadeManagedObjectsManager::GetPhasesEnumerator(TFMOProject* AProject) {
  return TEnumerator<TFMOPhase>(cache().GetPhasesOfProject(AProject));
}
std::int32_t TFacadeManagedObjectsManager::GetSubPhaseCount(TFMOPhase* APhase) {
  // Null is a meaningful argument here: root phases are filed under a null parent.
  return cache().GetSubPhasesOfPhase(APhase).Count();
}
TFMOChildEnumerator<TFMOPhase> TFacadeManagedObjectsManager::GetSubPhasesEnumerator(TFMOPhase* APhase) {
  return TEnumerator<TFMOPhase>(cache().GetSubPhasesOfPhase(APhase));
}
TFMOChildEnumerator<TDBFacadeManagedObject> TFacadeManagedObjectsManager::GetManagedObjectsOfPhase(TFMOPhase* APhase) {
  // The enumerator is typed by the common base class, so a caller must work out the concrete kind
  // of each object itself.
  return TEnumerator<TDBFacadeManagedObject>(cache().GetManagedObjectsOfPhase(APhase));
}
std::int32_t TFacadeManagedObjectsManager::GetStepCount(TFMOPhase* APhase) {
  return cache().GetStepsOfPhase(APhase).Count();
}
TFMOChildEnumerator<TFMOStep> TFacadeManagedObjectsManager::GetStepsEnumerator(TFMOPhase* APhase) {
  return TEnumerator<TFMOStep>(cache().GetStepsOfPhase(APhase));
}
TFMOStep* TFacadeManagedObjectsManager::GetStepByNumber(TFMOProject* AProject, std::int32_t APhaseNumber) const {
  // The project is part of the key because CreateStep numbers the main-phase steps of each project
  // separately, starting from 0.
  return FFacadeManagedObjectsCache->GetStepByNumber(AProject, APhaseNumber);
}

// ---- meshes and materials ------------------------------------------------------------------------

std::int32_t TFacadeManagedObjectsManager::GetMeshCount(TFMOProject* AProject) {
  return cache().GetMeshesOfProject(AProject).Count();
}
TFMOChildEnumerator<TFMOMesh> TFacadeManagedObjectsManager::GetMeshesEnumerator(TFMOProject* AProject) {
  return TEnumerator<TFMOMesh>(cache().GetMeshesOfProject(AProject));
}
std::int32_t TFacadeManagedObjectsManager::GetMeshEntityCount(TFMOMesh* AMesh) {
  return cache().GetMeshEntitiesOfMesh(AMesh).Count();
}
TFMOChildEnumerator<TFMOMeshEntity> TFacadeManagedObjectsManager::GetMeshEntitiesEnumerator(TFMOMesh* AMesh) {
  return TEnumerator<TFMOMeshEntity>(cache().GetMeshEntitiesOfMesh(AMesh));
}
TFMOMeshEntity* TFacadeManagedObjectsManager::GetMeshEntityByID(TDBId AMeshEntityID) const {
  // Identifier lookups use the container, where the identifiers are handed out, and run no
  // generators.
  return FFacadeManagedObjectsContainer->GetMeshEntityByID(AMeshEntityID);
}
TFMOMeshComponentType* TFacadeManagedObjectsManager::GetMeshComponentTypeByID(TDBId AMeshComponentTypeID) const {
  return FFacadeManagedObjectsContainer->GetMeshComponentTypeByID(AMeshComponentTypeID);
}
TFMOChildEnumerator<TFMOMaterial> TFacadeManagedObjectsManager::GetMaterialsEnumerator(TFMOProject* AProject) {
  return TEnumerator<TFMOMaterial>(cache().GetMaterialsOfProject(AProject));
}
TFMOMaterial* TFacadeManagedObjectsManager::GetMaterialByGUID(const TGUID& AGUID) const {
  return FFacadeManagedObjectsCache->GetMaterialByGUID(AGUID);
}

// ---- staged user features ------------------------------------------------------------------------

std::int32_t TFacadeManagedObjectsManager::GetStagedUserFeaturesCount(TFMOMeshEntity* AMeshEntity) {
  return cache().GetStagedUserFeaturesOfMeshEntity(AMeshEntity).Count();
}
TFMOChildEnumerator<TFMOStagedUserFeature> TFacadeManagedObjectsManager::GetStagedUserFeaturesEnumerator(
    TFMOMeshEntity* AMeshEntity) {
  return TEnumerator<TFMOStagedUserFeature>(cache().GetStagedUserFeaturesOfMeshEntity(AMeshEntity));
}
TFMOStagedUserFeature* TFacadeManagedObjectsManager::GetStagedUserFeatureByID(TDBId AStagedUserFeatureID) const {
  return FFacadeManagedObjectsContainer->GetStagedUserFeatureByID(AStagedUserFeatureID);
}
TFMOChildEnumerator<TFMOStagedUserFeature> TFacadeManagedObjectsManager::GetStagedUserFeaturesEnumeratorByGUID(
    const TGUID& AGUID) {
  // A GUID can belong to several features, hence an enumerator here where the material lookup
  // returns a single pointer.
  return TEnumerator<TFMOStagedUserFeature>(cache().GetStagedUserFeatures(AGUID));
}
TFMOChildEnumerator<TFMOStagedUserFeature> TFacadeManagedObjectsManager::GetStagedUserFeaturesEnumeratorByMesh(
    TFMOMesh* AMesh) {
  // Relies on the mesh link made when the feature was created, which was taken from the mesh of
  // its entity.
  return TEnumerator<TFMOStagedUserFeature>(cache().GetStagedUserFeaturesOfMesh(AMesh));
}
TFMOStagedUserFeaturePhaseState* TFacadeManagedObjectsManager::GetPhaseStateForStagedUserFeatureInPhase(
    TFMOStagedUserFeature* AStagedUserFeature, TFMOPhase* APhase) const {
  // Gives a single object, since there is one state for each pair of feature and phase. The
  // feature comes first, as in the link the factory makes.
  return FFacadeManagedObjectsCache->GetPhaseStateForStagedUserFeatureInPhase(AStagedUserFeature, APhase);
}
TFMOChildEnumerator<TFMOStagedUserFeaturePhaseState>
TFacadeManagedObjectsManager::GetStagedUserFeaturesPhaseStatesInPhase(TFMOPhase* APhase) {
  return TEnumerator<TFMOStagedUserFeaturePhaseState>(cache().GetStagedUserFeaturePhaseStatesOfPhase(APhase));
}
TFMOChildEnumerator<TFMOStagedUserFeaturePhaseState>
TFacadeManagedObjectsManager::GetStagedUserFeaturesPhaseStatesForStagedUserFeature(
    TFMOStagedUserFeature* AStagedUserFeature) {
  return TEnumerator<TFMOStagedUserFeaturePhaseState>(
      cache().GetStagedUserFeaturePhaseStatesOfStagedUserFeature(AStagedUserFeature));
}

TFMOChildEnumerator<TFMOProjectProperties> TFacadeManagedObjectsManager::GetProjectPropertiesEnumerator(
    TFMOProject* AProject) {
  return TEnumerator<TFMOProjectProperties>(cache().GetProjectPropertiesOfProject(AProject));
}

// ---- results -------------------------------------------------------------------------------------

std::int32_t TFacadeManagedObjectsManager::GetMeshlessResultCount(TFMOStep* AStep) {
  // Needs no generator run: generators produce mesh-entity results only.
  return cache().GetMeshlessResultsOfStep(AStep).Count();
}
TFMOChildEnumerator<TFMOMeshlessResult> TFacadeManagedObjectsManager::GetMeshlessResultsEnumerator(TFMOStep* AStep) {
  return TEnumerator<TFMOMeshlessResult>(cache().GetMeshlessResultsOfStep(AStep));
}
TFMOMeshlessResult* TFacadeManagedObjectsManager::GetMeshlessResultOfStepWithVariableId(
    TFMOStep* AStep, TProjectDB::TResultVariable AVariableId) const {
  return FFacadeManagedObjectsCache->GetMeshlessResultOfStepWithVariableId(AStep, AVariableId);
}

std::int32_t TFacadeManagedObjectsManager::GetMeshEntityResultsInStepCount(TFMOStep* AStep) {
  // Without this the count would leave out pending results. If two results are registered and a
  // generator of the step makes three more, the answer is 5, not 2.
  ExecuteGeneratorsOfStep(AStep);
  return cache().GetMeshEntityResultsInStep(AStep).Count();
}
TFMOChildEnumerator<TFMOMeshEntityResult> TFacadeManagedObjectsManager::GetMeshEntityResultsInStepEnumerator(
    TFMOStep* AStep) {
  // Has to happen before the enumerator is made, because registering results changes the very list
  // it is built from.
  ExecuteGeneratorsOfStep(AStep);
  return TEnumerator<TFMOMeshEntityResult>(cache().GetMeshEntityResultsInStep(AStep));
}
std::int32_t TFacadeManagedObjectsManager::GetMeshEntityResultsOfMeshEntityCount(TFMOMeshEntity* AMeshEntity) {
  // Runs the generators of this entity in all its steps. Those of other entities stay pending.
  ExecuteGeneratorsOfMeshEntity(AMeshEntity);
  return cache().GetMeshEntityResultsOfMeshEntity(AMeshEntity).Count();
}
TFMOChildEnumerator<TFMOMeshEntityResult> TFacadeManagedObjectsManager::GetMeshEntityResultsOfMeshEntityEnumerator(
    TFMOMeshEntity* AMeshEntity) {
  ExecuteGeneratorsOfMeshEntity(AMeshEntity);
  return TEnumerator<TFMOMeshEntityResult>(cache().GetMeshEntityResultsOfMeshEntity(AMeshEntity));
}
std::int32_t TFacadeManagedObjectsManager::GetMeshEntityResultsOfMeshEntityInStepCount(TFMOStep* AStep,
                                                                                       TFMOMeshEntity* AMeshEntity) {
  // The narrowest scope: only generators for this entity in this step run, which avoids making
  // results nobody asked for.
  ExecuteGeneratorsOfMeshEntityInStep(AStep, AMeshEntity);
  return cache().GetMeshEntityResultsOfMeshEntityInStep(AStep, AMeshEntity).Count();
}
TFMOChildEnumerator<TFMOMeshEntityResult>
TFacadeManagedObjectsManager::GetMeshEntityResultsOfMeshEntityInStepEnumerator(TFMOStep* AStep,
                                                                               TFMOMeshEntity* AMeshEntity) {
  ExecuteGeneratorsOfMeshEntityInStep(AStep, AMeshEntity);
  return TEnumerator<TFMOMeshEntityResult>(cache().GetMeshEntityResultsOfMeshEntityInStep(AStep, AMeshEntity));
}
TFMOChildEnumerator<TFMOMeshEntityResult> TFacadeManagedObjectsManager::GetMeshEntityResultsOfStepWithResultIndexer(
    TFMOStep* AStep, const TStepResultIndexer& AIndexer) {
  // An indexer names no mesh entity, so any generator of the step might yield a match and all of
  // them have to run.
  ExecuteGeneratorsOfStep(AStep);
  return TEnumerator<TFMOMeshEntityResult>(cache().GetMeshEntityResultsOfStepWithResultIndexer(AStep, AIndexer));
}
TFMOChildEnumerator<TFMOMeshEntityResult> TFacadeManagedObjectsManager::GetMeshEntityResultOfStepWithVariableEnumerator(
    TFMOStep* AStep, TFMOMeshEntity* AMeshEntity, TProjectDB::TResultVariable AVariable) {
  // Entity and step are both known, so the narrow scope is enough. The variable does not limit
  // which generators run; it only filters the results afterwards.
  ExecuteGeneratorsOfMeshEntityInStep(AStep, AMeshEntity);
  return TEnumerator<TFMOMeshEntityResult>(
      cache().GetMeshEntityResultOfStepWithVariable(AStep, AMeshEntity, AVariable));
}
bool TFacadeManagedObjectsManager::StepHasResult(TFMOStep* AStep) {
  // Looks at registered mesh-entity results only. It runs no generators and ignores meshless
  // results, so the answer for a step can change once another query has run its generators.
  return !cache().GetMeshEntityResultsInStep(AStep).empty();
}

// ---- lazy results --------------------------------------------------------------------------------

void TFacadeManagedObjectsManager::ExecuteGeneratorsOfStep(TFMOStep* AStep) {
  // This and the next two methods differ only in which cache list supplies the generators; the
  // work itself is shared in ExecuteGenerators.
  ExecuteGenerators(cache().FindMeshEntityResultGeneratorsInStep(AStep));
}
void TFacadeManagedObjectsManager::ExecuteGeneratorsOfMeshEntity(TFMOMeshEntity* AMeshEntity) {
  ExecuteGenerators(cache().FindMeshEntityResultGeneratorsOfMeshEntity(AMeshEntity));
}
void TFacadeManagedObjectsManager::ExecuteGeneratorsOfMeshEntityInStep(TFMOStep* AStep, TFMOMeshEntity* AMeshEntity) {
  ExecuteGenerators(cache().FindMeshEntityResultGeneratorsOfMeshEntityInStep(AStep, AMeshEntity));
}

// Turns pending generators into registered results in three stages: make all results, register
// them, retire the generators. AGenerators is a view of a cache list and must not be used after
// the copy is taken.
void TFacadeManagedObjectsManager::ExecuteGenerators(TChildSpan<TGenerator> AGenerators) {
  // The usual case once a scope has been queried, so repeated queries cost only the lookup.
  if (AGenerators.empty()) return;
  // Registering the results and retiring the generators change the cache's
  // lists, this one among them: walk a copy.
  const std::vector<TGenerator*> generators = AGenerators.ToVector();
  // Results are collected before any is registered. If a generator throws, the ones made so far
  // are destroyed with this vector, nothing has been added to the stores, and the generators are
  // still listed.
  std::vector<std::unique_ptr<TFMOMeshEntityResult>> results;
  for (TGenerator* generator : generators)
    for (auto& result : generator->CreateMeshEntityResults()) results.push_back(std::move(result));
  // A local factory is enough, since it holds nothing but pointers to the two stores.
  TFacadeManagedObjectsFactory factory(container(), cache());
  // Registration follows the order of the generators and, within each, the order in which it
  // returned its results.
  for (auto& result : results) factory.AddAndOwnMeshEntityResult(std::move(result));
  // Retiring them keeps the next query from making the same results again. It comes last, so the
  // generators stay listed until every result is registered.
  cache().RemoveMeshEntityResultGenerators(generators);
}

}  // namespace qvx
