/*
 * Creates and removes objects across two stores that have to agree: the container, which owns
 * them, and the cache, which finds them through their parents. Most create methods hand the common
 * part to createRegistered and add only their own parent links. Auxiliary phases, materials and
 * mesh-entity results spell the steps out, because the list, the class or the moment of
 * registration differs. Removal runs the other way: the cache forgets an object before the
 * container frees it, so no lookup can return a freed pointer.
 */
#include "projectdb/FacadeManagedObjectsFactory.h"

#include <limits>
#include <utility>

namespace qvx {

using namespace TProjectDB;

namespace facade_managed_objects_factory {

// The kind's identifier-publishing class, typed as the kind.
template <class T, class... Args>
std::unique_ptr<T> Make(Args&&... AArgs) {
  // The result converts to a pointer to T, so this compiles only if a pointer to the mapped class
  // converts to T*. From here on the object is destroyed through T.
  return std::make_unique<typename TWithIDOf<T>::type>(std::forward<Args>(AArgs)...);
}

}  // namespace facade_managed_objects_factory

using facade_managed_objects_factory::Make;

// The shared first half of most create methods. It makes no parent links, so a caller that needs
// the object found through a parent must call AddChild itself afterwards.
template <class T, class... Args>
T* TFacadeManagedObjectsFactory::createRegistered(TDBId AID, Args&&... AArgs) {
  auto& container = *FFacadeManagedObjectsContainer;
  // The identifier is settled before construction because the constructor takes it as its first
  // argument. It may differ from AID: with 1, 2 and 5 in the list, asking for 3 gives 3, while
  // asking for 2 gives 6. Everything below must therefore use id.
  const TDBId id = container.ListOf<T>().SelectOrCreateUnusedID(AID);
  // Ownership moves to the container here. The raw pointer that comes back is what the cache and
  // the callers use, and it is valid only as long as the container keeps the object.
  T* object = container.Add<T>(Make<T>(id, std::forward<Args>(AArgs)...));
  FFacadeManagedObjectsCache->RegisterObject(id, object);
  return object;
}

TFMOProject* TFacadeManagedObjectsFactory::CreateProject(TDBId AID, const TGUID& AIdentification) {
  return createRegistered<TFMOProject>(AID, AIdentification);
}

TFMOPhase* TFacadeManagedObjectsFactory::CreatePhase(TDBId AID, TFMOProject* AProject, TFMOPhase* AParentPhase,
                                                     std::int32_t ANumber, std::string APhaseName) {
  // The type is fixed to phtMain; other types are made by CreateAuxiliaryPhase. APhaseName is
  // moved from and must not be read after this call.
  TFMOPhase* phase = createRegistered<TFMOPhase>(AID, AProject, AParentPhase, ANumber, std::move(APhaseName), phtMain);
  FFacadeManagedObjectsCache->AddChild(AProject, phase);
  // A null parent is passed on as a key instead of being skipped. That is what lets root phases be
  // found by asking for the sub-phases of null.
  FFacadeManagedObjectsCache->AddChild(AParentPhase, phase);
  return phase;
}

TFMOPhase* TFacadeManagedObjectsFactory::CreateAuxiliaryPhase(TDBId AID, TFMOPhase* AMainPhase, TPhaseType APhaseType) {
  auto& container = *FFacadeManagedObjectsContainer;
  // Tested before an identifier is chosen or anything is built, so a type without a list leaves
  // both stores as they were. Callers have to expect null.
  if (!container.AuxiliaryPhases(APhaseType)) return nullptr;
  const TDBId id = container.FMOPhases().SelectOrCreateUnusedID(AID);
  // The main phase is passed as the parent and also supplies project, number and name, so
  // AMainPhase must not be null.
  TFMOPhase* phase = container.AddAuxiliaryPhase(
      Make<TFMOPhase>(id, AMainPhase->Project(), AMainPhase, AMainPhase->Number(), AMainPhase->Name(), APhaseType));
  // Registration is not followed by AddChild, so the new phase does not turn up among the phases
  // of the project or the sub-phases of the main phase.
  FFacadeManagedObjectsCache->RegisterObject(id, phase);
  return phase;
}

TFMOPhaseParameter* TFacadeManagedObjectsFactory::CreatePhaseParameter(TDBId AID, TFMOPhase* APhase,
                                                                       TPhaseParameterType AParameterType,
                                                                       TCreator ACreator,
                                                                       TDataInterpretation ADataInterpretation,
                                                                       TFMOPhaseParameter* AParentParameter) {
  // AParentParameter goes only into the object. The cache link below is to the phase, so nested
  // parameters are listed under the phase next to their parents.
  TFMOPhaseParameter* parameter = createRegistered<TFMOPhaseParameter>(AID, APhase, AParameterType, ACreator,
                                                                       ADataInterpretation, AParentParameter);
  FFacadeManagedObjectsCache->AddChild(APhase, parameter);
  return parameter;
}

TFMOStep* TFacadeManagedObjectsFactory::CreateStep(TDBId AID, TFMOPhase* APhase, std::int32_t AStepNumber) {
  auto& cache = *FFacadeManagedObjectsCache;
  // Stays -1 unless the phase is a main phase, which keeps steps of preview and initial-condition
  // phases out of the numbering of the project.
  std::int32_t globalNumber = -1;
  if (APhase->PhaseType() == phtMain) {
    const std::int32_t last = cache.GetLastStepNumber(APhase->Project());
    // Checked before the addition because overflowing a signed integer is undefined behaviour.
    // With a last number of 4 the new step gets 5; at 2147483647 the call raises and no step is
    // made.
    if (last == std::numeric_limits<std::int32_t>::max()) object_store_detail::RaiseIntOverflow();
    globalNumber = last + 1;
  }
  // The step carries two numbers: AStepNumber as the caller gave it, and the project-wide one
  // worked out above.
  TFMOStep* step = createRegistered<TFMOStep>(AID, APhase, AStepNumber, globalNumber);
  cache.AddChild(APhase, step);
  return step;
}

TFMOMesh* TFacadeManagedObjectsFactory::CreateMesh(TDBId AID, TFMOProject* AProject, std::int32_t ADimension,
                                                   std::uint64_t ANodeCount) {
  // The comparison is made in 64 unsigned bits, before the narrowing cast, so a large count cannot
  // wrap to a small or negative one. 2147483647 passes and 2147483648 raises. Nothing has been
  // created at that point.
  if (ANodeCount > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    object_store_detail::RaiseIntOverflow();
  TFMOMesh* mesh = createRegistered<TFMOMesh>(AID, AProject, ADimension, static_cast<std::int32_t>(ANodeCount));
  FFacadeManagedObjectsCache->AddChild(AProject, mesh);
  return mesh;
}

// Does the work of createRegistered by hand, because the class to construct depends on the GUID
// while the identifier comes from the one materials list in both cases.
TFMOMaterial* TFacadeManagedObjectsFactory::CreateMaterial(TDBId AID, TFMOProject* AProject, std::string AName,
                                                           const TGUID& AGUID, TFMOMaterial* AParentMaterial) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOMaterials().SelectOrCreateUnusedID(AID);
  std::unique_ptr<TFMOMaterial> made;
  // The null material takes only its identifier and project; AName and AParentMaterial are ignored
  // on this branch. Both branches end in the same pointer type, so the registration below need not
  // know which was taken.
  if (AGUID == TGUID{}) made = Make<TFMONullMaterial>(id, AProject);
  else made = Make<TFMOMaterial>(id, AProject, std::move(AName), AGUID, AParentMaterial);
  TFMOMaterial* material = container.AddMaterial(std::move(made));
  cache.RegisterObject(id, material);
  cache.AddChild(AProject, material);
  // This link serves the lookup by GUID. The null material gets it too, under the GUID that was
  // passed in.
  cache.AddChild(AGUID, material);
  return material;
}

TFMOMaterialParameter* TFacadeManagedObjectsFactory::CreateMaterialParameter(TDBId AID, TFMOMaterial* AMaterial,
                                                                             TMaterialParameterType AParameterType,
                                                                             TDataInterpretation ADataInterpretation) {
  TFMOMaterialParameter* parameter =
      createRegistered<TFMOMaterialParameter>(AID, AMaterial, AParameterType, ADataInterpretation);
  FFacadeManagedObjectsCache->AddChild(AMaterial, parameter);
  return parameter;
}

TFMOMeshComponentType* TFacadeManagedObjectsFactory::CreateMeshComponentType(
    TDBId AID, std::string ADescription, TMeshElementType AMeshElementType,
    TIntegrationMethodType AIntegrationMethodType) {
  // The lookup has to come first. createRegistered would answer a taken identifier with a new one
  // and so add a second component type. When one is found, the description and the two type
  // arguments are ignored, not compared.
  if (TFMOMeshComponentType* existing = FFacadeManagedObjectsContainer->GetMeshComponentTypeByID(AID)) return existing;
  return createRegistered<TFMOMeshComponentType>(AID, std::move(ADescription), AMeshElementType,
                                                 AIntegrationMethodType);
}

TFMOMeshEntity* TFacadeManagedObjectsFactory::CreateMeshEntity(TDBId AID, TFMOMesh* AMesh,
                                                               TFMOMeshComponentType* AMeshComponentType,
                                                               std::string AMeshEntityName,
                                                               std::uint64_t AComponentCount, TCreator ACreator,
                                                               TApplication AApplication) {
  // The component count stays at 64 bits here, unlike the node count of a mesh. The entity is
  // linked under its mesh only; the component type is just passed to the constructor.
  TFMOMeshEntity* entity = createRegistered<TFMOMeshEntity>(AID, AMesh, AMeshComponentType, std::move(AMeshEntityName),
                                                            AComponentCount, ACreator, AApplication);
  FFacadeManagedObjectsCache->AddChild(AMesh, entity);
  return entity;
}

TFMOStagedUserFeature* TFacadeManagedObjectsFactory::CreateStagedUserFeature(TDBId AID, std::string AName,
                                                                             const TGUID& AIdentification,
                                                                             TFMOMeshEntity* AMeshEntity,
                                                                             std::uint64_t AStructureTypeId) {
  auto& cache = *FFacadeManagedObjectsCache;
  // The structure type is converted while the arguments are evaluated, before createRegistered
  // starts, so a failed conversion would leave no half-made feature behind.
  TFMOStagedUserFeature* feature = createRegistered<TFMOStagedUserFeature>(
      AID, std::move(AName), AIdentification, AMeshEntity, FromDatabaseId<TMeshStructureType>(AStructureTypeId));
  cache.AddChild(AIdentification, feature);
  cache.AddChild(AMeshEntity, feature);
  // The mesh is reached through the entity, so a null entity must be caught before the call to
  // Mesh(). The conditional still has the mesh pointer type, which selects the AddChild for meshes
  // even when the value is null.
  cache.AddChild(AMeshEntity ? AMeshEntity->Mesh() : nullptr, feature);
  return feature;
}

TFMOStagedUserFeaturePhaseState* TFacadeManagedObjectsFactory::CreateStagedUserFeaturePhaseState(
    TDBId AID, TFMOPhase* APhase, TFMOStagedUserFeature* AStagedUserFeature, bool AIsEnabled, TFMOMaterial* AMaterial) {
  auto& cache = *FFacadeManagedObjectsCache;
  TFMOStagedUserFeaturePhaseState* state =
      createRegistered<TFMOStagedUserFeaturePhaseState>(AID, APhase, AStagedUserFeature, AIsEnabled, AMaterial);
  // Three links for three questions: the states of a phase, the states of a feature, and the
  // single state of a feature in a phase. The pair is keyed feature first, then phase. The
  // material gets no link.
  cache.AddChild(APhase, state);
  cache.AddChild(AStagedUserFeature, state);
  cache.AddChild(AStagedUserFeature, APhase, state);
  return state;
}

TFMOStagedUserFeatureGlobalParameter* TFacadeManagedObjectsFactory::CreateStagedUserFeatureGlobalParameter(
    TDBId AID, TFMOStagedUserFeature* AStagedUserFeature, TSUFParameterType AParameterType, TCreator ACreator,
    TDataLayout ADataLayout, std::uint64_t AComponentSize, TDataInterpretation ADataInterpretation,
    TFMOStagedUserFeatureGlobalParameter* AParentParameter) {
  TFMOStagedUserFeatureGlobalParameter* parameter = createRegistered<TFMOStagedUserFeatureGlobalParameter>(
      AID, AStagedUserFeature, AParameterType, ACreator, ADataLayout, AComponentSize, ADataInterpretation,
      AParentParameter);
  FFacadeManagedObjectsCache->AddChild(AStagedUserFeature, parameter);
  return parameter;
}

TFMOStagedUserFeaturePhaseParameter* TFacadeManagedObjectsFactory::CreateStagedUserFeaturePhaseParameter(
    TDBId AID, TFMOStagedUserFeaturePhaseState* ASUFPhaseState, TSUFParameterType AParameterType, TCreator ACreator,
    TDataLayout ADataLayout, std::uint64_t AComponentSize, TDataInterpretation ADataInterpretation,
    TFMOStagedUserFeaturePhaseParameter* AParentParameter) {
  TFMOStagedUserFeaturePhaseParameter* parameter =
      createRegistered<TFMOStagedUserFeaturePhaseParameter>(AID, ASUFPhaseState, AParameterType, ACreator, ADataLayout,
                                                            AComponentSize, ADataInterpretation, AParentParameter);
  // The parameter hangs under the phase state, not under the feature or the phase, so reaching it
  // means finding the state first.
  FFacadeManagedObjectsCache->AddChild(ASUFPhaseState, parameter);
  return parameter;
}

TFMOMeshlessResult* TFacadeManagedObjectsFactory::CreateMeshlessResult(TDBId AID, TFMOStep* AStep,
                                                                       std::int32_t AComponentSize, TCreator ACreator,
                                                                       TResultVariable AResultVariable,
                                                                       TDataInterpretation ADataInterpretation) {
  TFMOMeshlessResult* result =
      createRegistered<TFMOMeshlessResult>(AID, AStep, AComponentSize, ACreator, AResultVariable, ADataInterpretation);
  FFacadeManagedObjectsCache->AddChild(AStep, result);
  return result;
}

TFMOProjectProperties* TFacadeManagedObjectsFactory::CreateProjectProperties(TDBId AID, TFMOProject* AProject,
                                                                             TProjectProperties AParameterType,
                                                                             TDataInterpretation ADataInterpretation) {
  TFMOProjectProperties* properties =
      createRegistered<TFMOProjectProperties>(AID, AProject, AParameterType, ADataInterpretation);
  FFacadeManagedObjectsCache->AddChild(AProject, properties);
  return properties;
}

std::unique_ptr<TFMOMeshEntityResult> TFacadeManagedObjectsFactory::CreateUnregisteredMeshEntityResult(
    TDBId AID, TFMOMeshEntity* AMeshEntity, TFMOStep* AStep, std::uint64_t AComponentSize, TCreator ACreator,
    TResultVariable AResultVariable, TDataLayout ADataLayout, TDataInterpretation ADataInterpretation) {
  // The identifier is chosen now although the result is not filed yet, since it is fixed at
  // construction. Neither store holds the object, so dropping the returned pointer destroys it.
  const TDBId id = FFacadeManagedObjectsContainer->FMOMeshEntityResults().SelectOrCreateUnusedID(AID);
  return Make<TFMOMeshEntityResult>(id, AMeshEntity, AStep, AComponentSize, ACreator, AResultVariable, ADataLayout,
                                    ADataInterpretation);
}

TFMOMeshEntityResult* TFacadeManagedObjectsFactory::CreateMeshEntityResult(
    TDBId AID, TFMOMeshEntity* AMeshEntity, TFMOStep* AStep, std::uint64_t AComponentSize, TCreator ACreator,
    TResultVariable AResultVariable, TDataLayout ADataLayout, TDataInterpretation ADataInterpretation) {
  // Joins the two halves that lazy generation uses separately, so results made directly and
  // results made by a generator are registered by the same code.
  return AddAndOwnMeshEntityResult(CreateUnregisteredMeshEntityResult(
      AID, AMeshEntity, AStep, AComponentSize, ACreator, AResultVariable, ADataLayout, ADataInterpretation));
}

TFMOMeshEntityResult* TFacadeManagedObjectsFactory::AddAndOwnMeshEntityResult(
    std::unique_ptr<TFMOMeshEntityResult>&& AMeshEntityResult) {
  // A null result is passed through, so the lines below may dereference freely.
  if (!AMeshEntityResult) return nullptr;
  auto& cache = *FFacadeManagedObjectsCache;
  TFMOMeshEntityResult* result = FFacadeManagedObjectsContainer->AddMeshEntityResult(std::move(AMeshEntityResult));
  // The caller passes only the result, so its identifier, mesh entity and step are read back from
  // the object. They must be final by now, because the cache files the result under them.
  cache.RegisterObject(FMOIdOf(result), result);
  cache.AddChild(result->MeshEntity(), result);
  cache.AddChild(result->Step(), result);
  cache.AddChild(result->MeshEntity(), result->Step(), result);
  // The indexer is used as a key only when the component size is set. A result of size 0 is still
  // found through its step and entity, but this call makes no entry for a search by indexer.
  if (result->ComponentSize() != 0) cache.AddChild(result->Step(), result->StepResultIndexer(), result);
  return result;
}

TMeshEntityResultGenerator* TFacadeManagedObjectsFactory::CreateMeshEntityResultGenerator(
    TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
    const std::vector<TMeshEntityResultGenerator::TResultDescriptor>& AExistingResults,
    std::vector<TResultVariable> AResultVariablesToGenerate) {
  // The factory has no state of its own: the generator binds the stores, which
  // own it and so outlive it, not this factory.
  auto constructor = [container = FFacadeManagedObjectsContainer, cache = FFacadeManagedObjectsCache](
                         TDBId AID, TFMOMeshEntity* AEntity, TFMOStep* AAtStep, std::uint64_t AComponentSize,
                         TCreator ACreator, TResultVariable AResultVariable, TDataLayout ADataLayout,
                         TDataInterpretation ADataInterpretation) {
    // Building a factory for each call costs two pointers. The unregistered variant matters: a
    // running generator returns results without changing the lists it was found through.
    return TFacadeManagedObjectsFactory(*container, *cache)
        .CreateUnregisteredMeshEntityResult(AID, AEntity, AAtStep, AComponentSize, ACreator, AResultVariable,
                                            ADataLayout, ADataInterpretation);
  };
  auto& cache = *FFacadeManagedObjectsCache;
  TMeshEntityResultGenerator* generator =
      FFacadeManagedObjectsContainer->AddMeshEntityResultGenerator(std::make_unique<TMeshEntityResultGenerator>(
          std::move(constructor), AMeshEntity, AStep, AExistingResults, std::move(AResultVariablesToGenerate)));
  // These three links match the three ways the manager looks for pending generators: by entity, by
  // step, and by both. Without one of them, that kind of query would not see the pending results.
  cache.AddChild(AMeshEntity, generator);
  cache.AddChild(AStep, generator);
  cache.AddChild(AMeshEntity, AStep, generator);
  return generator;
}

void TFacadeManagedObjectsFactory::RemoveMeshEntity(TFMOMeshEntity* AMeshEntity) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  // What refers to the entity, taken before the cache forgets it.
  const auto& resultList = cache.GetMeshEntityResultsOfMeshEntity(AMeshEntity);
  // Copied into vectors because deregistering the entity changes the cache lists, while the
  // pointers are still needed for the container calls below.
  const std::vector<TFMOMeshEntityResult*> results(resultList.begin(), resultList.end());
  const auto& featureList = cache.GetStagedUserFeaturesOfMeshEntity(AMeshEntity);
  const std::vector<TFMOStagedUserFeature*> features(featureList.begin(), featureList.end());

  // The cache lets go while every object is still alive. Freeing first would leave it holding
  // dangling pointers.
  cache.DeregisterMeshEntity(AMeshEntity);
  // Results and features refer to the entity, so they are freed before it.
  for (TFMOMeshEntityResult* result : results) container.RemoveMeshEntityResult(result);
  for (TFMOStagedUserFeature* feature : features) container.RemoveStagedUserFeature(feature);
  container.RemoveMeshEntity(AMeshEntity);
}

void TFacadeManagedObjectsFactory::RemovePhaseDependents(TFMOPhase* MAPhase) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  // These are the two auxiliary types the container keeps; a further type would have to be added
  // here as well.
  for (const TPhaseType type : {phtPreview, phtInitialCondition}) {
    if (TFMOPhase* auxiliary = MAPhase->GetAuxiliaryPhase(type)) {
      cache.RemovePhase(auxiliary);
      container.RemoveAuxiliaryPhase(auxiliary);
      // Clears the pointer to the phase that was just freed. A second call then finds null for
      // this type and skips it.
      MAPhase->SetAuxiliaryPhase(type, nullptr);
    }
  }
  // Unlike the auxiliary phases, the main phase itself survives, so only what hangs under it is
  // dropped, again from the cache before the container.
  cache.RemovePhaseCache(MAPhase);
  container.RemovePhaseObjects(MAPhase);
}

}  // namespace qvx
