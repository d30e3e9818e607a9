#include "projectdb/FacadeManagedObjectsFactory.h"

#include <limits>
#include <utility>

namespace qvx {

using namespace TProjectDB;

namespace facade_managed_objects_factory {

// The kind's identifier-publishing class, typed as the kind.
template <class T, class... Args>
std::unique_ptr<T> Make(Args&&... AArgs) {
  return std::make_unique<typename TWithIDOf<T>::type>(std::forward<Args>(AArgs)...);
}

}  // namespace facade_managed_objects_factory

using facade_managed_objects_factory::Make;

TFMOProject* TFacadeManagedObjectsFactory::CreateProject(TDBId AID, const TGUID& AIdentification) {
  auto& container = *FFacadeManagedObjectsContainer;
  const TDBId id = container.FMOProjects().SelectOrCreateUnusedID(AID);
  TFMOProject* project = container.AddProject(Make<TFMOProject>(id, AIdentification));
  FFacadeManagedObjectsCache->RegisterObject(id, project);
  return project;
}

TFMOPhase* TFacadeManagedObjectsFactory::CreatePhase(TDBId AID, TFMOProject* AProject, TFMOPhase* AParentPhase,
                                                     std::int32_t ANumber, std::string APhaseName) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOPhases().SelectOrCreateUnusedID(AID);
  TFMOPhase* phase =
      container.AddPhase(Make<TFMOPhase>(id, AProject, AParentPhase, ANumber, std::move(APhaseName), phtMain));
  cache.RegisterObject(id, phase);
  cache.AddChild(AProject, phase);
  cache.AddChild(AParentPhase, phase);
  return phase;
}

TFMOPhase* TFacadeManagedObjectsFactory::CreateAuxiliaryPhase(TDBId AID, TFMOPhase* AMainPhase,
                                                              TPhaseType APhaseType) {
  auto& container = *FFacadeManagedObjectsContainer;
  if (!container.AuxiliaryPhases(APhaseType)) return nullptr;
  const TDBId id = container.FMOPhases().SelectOrCreateUnusedID(AID);
  TFMOPhase* phase = container.AddAuxiliaryPhase(Make<TFMOPhase>(id, AMainPhase->Project(), AMainPhase,
                                                                 AMainPhase->Number(), AMainPhase->Name(), APhaseType));
  FFacadeManagedObjectsCache->RegisterObject(id, phase);
  return phase;
}

TFMOPhaseParameter* TFacadeManagedObjectsFactory::CreatePhaseParameter(TDBId AID, TFMOPhase* APhase,
                                                                       TPhaseParameterType AParameterType,
                                                                       TCreator ACreator,
                                                                       TDataInterpretation ADataInterpretation,
                                                                       TFMOPhaseParameter* AParentParameter) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOPhaseParameters().SelectOrCreateUnusedID(AID);
  TFMOPhaseParameter* parameter = container.AddPhaseParameter(
      Make<TFMOPhaseParameter>(id, APhase, AParameterType, ACreator, ADataInterpretation, AParentParameter));
  cache.RegisterObject(id, parameter);
  cache.AddChild(APhase, parameter);
  return parameter;
}

TFMOStep* TFacadeManagedObjectsFactory::CreateStep(TDBId AID, TFMOPhase* APhase, std::int32_t AStepNumber) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  std::int32_t globalNumber = -1;
  if (APhase->PhaseType() == phtMain) {
    const std::int32_t last = cache.GetLastStepNumber(APhase->Project());
    if (last == std::numeric_limits<std::int32_t>::max()) object_store_detail::RaiseIntOverflow();
    globalNumber = last + 1;
  }
  const TDBId id = container.FMOSteps().SelectOrCreateUnusedID(AID);
  TFMOStep* step = container.AddStep(Make<TFMOStep>(id, APhase, AStepNumber, globalNumber));
  cache.RegisterObject(id, step);
  cache.AddChild(APhase, step);
  return step;
}

TFMOMesh* TFacadeManagedObjectsFactory::CreateMesh(TDBId AID, TFMOProject* AProject, std::int32_t ADimension,
                                                   std::uint64_t ANodeCount) {
  if (ANodeCount > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    object_store_detail::RaiseIntOverflow();
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOMeshes().SelectOrCreateUnusedID(AID);
  TFMOMesh* mesh =
      container.AddMesh(Make<TFMOMesh>(id, AProject, ADimension, static_cast<std::int32_t>(ANodeCount)));
  cache.RegisterObject(id, mesh);
  cache.AddChild(AProject, mesh);
  return mesh;
}

TFMOMaterial* TFacadeManagedObjectsFactory::CreateMaterial(TDBId AID, TFMOProject* AProject, std::string AName,
                                                           const TGUID& AGUID, TFMOMaterial* AParentMaterial) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOMaterials().SelectOrCreateUnusedID(AID);
  std::unique_ptr<TFMOMaterial> made;
  if (AGUID == TGUID{})
    made = Make<TFMONullMaterial>(id, AProject);
  else
    made = Make<TFMOMaterial>(id, AProject, std::move(AName), AGUID, AParentMaterial);
  TFMOMaterial* material = container.AddMaterial(std::move(made));
  cache.RegisterObject(id, material);
  cache.AddChild(AProject, material);
  cache.AddChild(AGUID, material);
  return material;
}

TFMOMaterialParameter* TFacadeManagedObjectsFactory::CreateMaterialParameter(TDBId AID, TFMOMaterial* AMaterial,
                                                                             TMaterialParameterType AParameterType,
                                                                             TDataInterpretation ADataInterpretation) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.MaterialParameters().SelectOrCreateUnusedID(AID);
  TFMOMaterialParameter* parameter = container.AddMaterialParameter(
      Make<TFMOMaterialParameter>(id, AMaterial, AParameterType, ADataInterpretation));
  cache.RegisterObject(id, parameter);
  cache.AddChild(AMaterial, parameter);
  return parameter;
}

TFMOMeshComponentType* TFacadeManagedObjectsFactory::CreateMeshComponentType(
    TDBId AID, std::string ADescription, TMeshElementType AMeshElementType,
    TIntegrationMethodType AIntegrationMethodType) {
  auto& container = *FFacadeManagedObjectsContainer;
  if (TFMOMeshComponentType* existing = container.GetMeshComponentTypeByID(AID)) return existing;
  const TDBId id = container.FMOMeshComponentTypes().SelectOrCreateUnusedID(AID);
  TFMOMeshComponentType* type = container.AddMeshComponentType(
      Make<TFMOMeshComponentType>(id, std::move(ADescription), AMeshElementType, AIntegrationMethodType));
  FFacadeManagedObjectsCache->RegisterObject(id, type);
  return type;
}

TFMOMeshEntity* TFacadeManagedObjectsFactory::CreateMeshEntity(TDBId AID, TFMOMesh* AMesh,
                                                               TFMOMeshComponentType* AMeshComponentType,
                                                               std::string AMeshEntityName,
                                                               std::uint64_t AComponentCount, TCreator ACreator,
                                                               TApplication AApplication) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOMeshEntities().SelectOrCreateUnusedID(AID);
  TFMOMeshEntity* entity = container.AddMeshEntity(Make<TFMOMeshEntity>(
      id, AMesh, AMeshComponentType, std::move(AMeshEntityName), AComponentCount, ACreator, AApplication));
  cache.RegisterObject(id, entity);
  cache.AddChild(AMesh, entity);
  return entity;
}

TFMOStagedUserFeature* TFacadeManagedObjectsFactory::CreateStagedUserFeature(TDBId AID, std::string AName,
                                                                             const TGUID& AIdentification,
                                                                             TFMOMeshEntity* AMeshEntity,
                                                                             std::uint64_t AStructureTypeId) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOStagedUserFeatures().SelectOrCreateUnusedID(AID);
  TFMOStagedUserFeature* feature = container.AddStagedUserFeature(Make<TFMOStagedUserFeature>(
      id, std::move(AName), AIdentification, AMeshEntity, FromDatabaseId<TMeshStructureType>(AStructureTypeId)));
  cache.RegisterObject(id, feature);
  cache.AddChild(AIdentification, feature);
  cache.AddChild(AMeshEntity, feature);
  cache.AddChild(AMeshEntity ? AMeshEntity->Mesh() : nullptr, feature);
  return feature;
}

TFMOStagedUserFeaturePhaseState* TFacadeManagedObjectsFactory::CreateStagedUserFeaturePhaseState(
    TDBId AID, TFMOPhase* APhase, TFMOStagedUserFeature* AStagedUserFeature, bool AIsEnabled,
    TFMOMaterial* AMaterial) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOStagedUserFeaturePhaseStates().SelectOrCreateUnusedID(AID);
  TFMOStagedUserFeaturePhaseState* state = container.AddStagedUserFeaturePhaseState(
      Make<TFMOStagedUserFeaturePhaseState>(id, APhase, AStagedUserFeature, AIsEnabled, AMaterial));
  cache.RegisterObject(id, state);
  cache.AddChild(APhase, state);
  cache.AddChild(AStagedUserFeature, state);
  cache.AddChild(AStagedUserFeature, APhase, state);
  return state;
}

TFMOStagedUserFeatureGlobalParameter* TFacadeManagedObjectsFactory::CreateStagedUserFeatureGlobalParameter(
    TDBId AID, TFMOStagedUserFeature* AStagedUserFeature, TSUFParameterType AParameterType, TCreator ACreator,
    TDataLayout ADataLayout, std::uint64_t AComponentSize, TDataInterpretation ADataInterpretation,
    TFMOStagedUserFeatureGlobalParameter* AParentParameter) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.SUFGlobalParameters().SelectOrCreateUnusedID(AID);
  TFMOStagedUserFeatureGlobalParameter* parameter =
      container.AddSUFGlobalParameter(Make<TFMOStagedUserFeatureGlobalParameter>(
          id, AStagedUserFeature, AParameterType, ACreator, ADataLayout, AComponentSize, ADataInterpretation,
          AParentParameter));
  cache.RegisterObject(id, parameter);
  cache.AddChild(AStagedUserFeature, parameter);
  return parameter;
}

TFMOStagedUserFeaturePhaseParameter* TFacadeManagedObjectsFactory::CreateStagedUserFeaturePhaseParameter(
    TDBId AID, TFMOStagedUserFeaturePhaseState* ASUFPhaseState, TSUFParameterType AParameterType, TCreator ACreator,
    TDataLayout ADataLayout, std::uint64_t AComponentSize, TDataInterpretation ADataInterpretation,
    TFMOStagedUserFeaturePhaseParameter* AParentParameter) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.SUFPhaseParameters().SelectOrCreateUnusedID(AID);
  TFMOStagedUserFeaturePhaseParameter* parameter =
      container.AddSUFPhaseParameter(Make<TFMOStagedUserFeaturePhaseParameter>(
          id, ASUFPhaseState, AParameterType, ACreator, ADataLayout, AComponentSize, ADataInterpretation,
          AParentParameter));
  cache.RegisterObject(id, parameter);
  cache.AddChild(ASUFPhaseState, parameter);
  return parameter;
}

TFMOMeshlessResult* TFacadeManagedObjectsFactory::CreateMeshlessResult(TDBId AID, TFMOStep* AStep,
                                                                       std::int32_t AComponentSize, TCreator ACreator,
                                                                       TResultVariable AResultVariable,
                                                                       TDataInterpretation ADataInterpretation) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOMeshlessResults().SelectOrCreateUnusedID(AID);
  TFMOMeshlessResult* result = container.AddMeshlessResult(
      Make<TFMOMeshlessResult>(id, AStep, AComponentSize, ACreator, AResultVariable, ADataInterpretation));
  cache.RegisterObject(id, result);
  cache.AddChild(AStep, result);
  return result;
}

TFMOProjectProperties* TFacadeManagedObjectsFactory::CreateProjectProperties(TDBId AID, TFMOProject* AProject,
                                                                             TProjectProperties AParameterType,
                                                                             TDataInterpretation ADataInterpretation) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  const TDBId id = container.FMOProjectProperties().SelectOrCreateUnusedID(AID);
  TFMOProjectProperties* properties = container.AddProjectProperties(
      Make<TFMOProjectProperties>(id, AProject, AParameterType, ADataInterpretation));
  cache.RegisterObject(id, properties);
  cache.AddChild(AProject, properties);
  return properties;
}

std::unique_ptr<TFMOMeshEntityResult> TFacadeManagedObjectsFactory::CreateUnregisteredMeshEntityResult(
    TDBId AID, TFMOMeshEntity* AMeshEntity, TFMOStep* AStep, std::uint64_t AComponentSize, TCreator ACreator,
    TResultVariable AResultVariable, TDataLayout ADataLayout, TDataInterpretation ADataInterpretation) {
  const TDBId id = FFacadeManagedObjectsContainer->FMOMeshEntityResults().SelectOrCreateUnusedID(AID);
  return Make<TFMOMeshEntityResult>(id, AMeshEntity, AStep, AComponentSize, ACreator, AResultVariable, ADataLayout,
                                    ADataInterpretation);
}

TFMOMeshEntityResult* TFacadeManagedObjectsFactory::CreateMeshEntityResult(
    TDBId AID, TFMOMeshEntity* AMeshEntity, TFMOStep* AStep, std::uint64_t AComponentSize, TCreator ACreator,
    TResultVariable AResultVariable, TDataLayout ADataLayout, TDataInterpretation ADataInterpretation) {
  return AddAndOwnMeshEntityResult(CreateUnregisteredMeshEntityResult(
      AID, AMeshEntity, AStep, AComponentSize, ACreator, AResultVariable, ADataLayout, ADataInterpretation));
}

TFMOMeshEntityResult* TFacadeManagedObjectsFactory::AddAndOwnMeshEntityResult(
    std::unique_ptr<TFMOMeshEntityResult>&& AMeshEntityResult) {
  if (!AMeshEntityResult) return nullptr;
  auto& cache = *FFacadeManagedObjectsCache;
  TFMOMeshEntityResult* result = FFacadeManagedObjectsContainer->AddMeshEntityResult(std::move(AMeshEntityResult));
  cache.RegisterObject(FMOIdOf(result), result);
  cache.AddChild(result->MeshEntity(), result);
  cache.AddChild(result->Step(), result);
  cache.AddChild(result->MeshEntity(), result->Step(), result);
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
    return TFacadeManagedObjectsFactory(*container, *cache)
        .CreateUnregisteredMeshEntityResult(AID, AEntity, AAtStep, AComponentSize, ACreator, AResultVariable,
                                            ADataLayout, ADataInterpretation);
  };
  auto& cache = *FFacadeManagedObjectsCache;
  TMeshEntityResultGenerator* generator =
      FFacadeManagedObjectsContainer->AddMeshEntityResultGenerator(std::make_unique<TMeshEntityResultGenerator>(
          std::move(constructor), AMeshEntity, AStep, AExistingResults, std::move(AResultVariablesToGenerate)));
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
  const std::vector<TFMOMeshEntityResult*> results(resultList.begin(), resultList.end());
  const auto& featureList = cache.GetStagedUserFeaturesOfMeshEntity(AMeshEntity);
  const std::vector<TFMOStagedUserFeature*> features(featureList.begin(), featureList.end());

  cache.DeregisterMeshEntity(AMeshEntity);
  for (TFMOMeshEntityResult* result : results) container.RemoveMeshEntityResult(result);
  for (TFMOStagedUserFeature* feature : features) container.RemoveStagedUserFeature(feature);
  container.RemoveMeshEntity(AMeshEntity);
}

void TFacadeManagedObjectsFactory::RemovePhaseDependents(TFMOPhase* MAPhase) {
  auto& container = *FFacadeManagedObjectsContainer;
  auto& cache = *FFacadeManagedObjectsCache;
  for (const TPhaseType type : {phtPreview, phtInitialCondition}) {
    if (TFMOPhase* auxiliary = MAPhase->GetAuxiliaryPhase(type)) {
      cache.RemovePhase(auxiliary);
      container.RemoveAuxiliaryPhase(auxiliary);
      MAPhase->SetAuxiliaryPhase(type, nullptr);
    }
  }
  cache.RemovePhaseCache(MAPhase);
  container.RemovePhaseObjects(MAPhase);
}

}  // namespace qvx
