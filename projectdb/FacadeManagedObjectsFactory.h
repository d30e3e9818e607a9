// The only code that makes and removes facade-managed objects. Every create
// operation chooses the identifier in the list of its kind (the database
// identifier when it is free, a generated one for NullDBId, otherwise the
// list's largest plus one), constructs the object as its identifier-publishing
// class, hands it to the container (which owns it from then on), registers it
// in the cache and links it under each of its parents there.
//
// The factory keeps no state of its own: two factories over the same stores are
// interchangeable. It checks nothing itself; failures come from the stores
// (a taken identifier, a second registration, a second entry of a unique key),
// and what was done before a failure stays done.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "projectdb/FacadeManagedObjectsCache.h"
#include "projectdb/FacadeManagedObjectsContainer.h"

namespace qvx {

class TFacadeManagedObjectsFactory {
public:
  // Neither store is owned; both must outlive the factory.
  TFacadeManagedObjectsFactory(TFacadeManagedObjectsContainer& AFacadeManagedObjectsContainer,
                               TFacadeManagedObjectsCache& AFacadeManagedObjectsCache)
      : FFacadeManagedObjectsContainer(&AFacadeManagedObjectsContainer),
        FFacadeManagedObjectsCache(&AFacadeManagedObjectsCache) {}

  TFMOProject* CreateProject(TDBId AID, const TGUID& AIdentification);
  // A main phase, listed under its project and under its parent phase (the root
  // phases under null).
  TFMOPhase* CreatePhase(TDBId AID, TFMOProject* AProject, TFMOPhase* AParentPhase, std::int32_t ANumber,
                         std::string APhaseName);
  // An auxiliary phase of a main phase, with its project, number and name. The
  // identifier comes from the main phases' list; the phase is filed in the list
  // of its type and linked nowhere (the facade enters it in the main phase).
  // Only preview and initial-condition phases are kept: for another type
  // nothing is made and the result is null.
  TFMOPhase* CreateAuxiliaryPhase(TDBId AID, TFMOPhase* AMainPhase, TProjectDB::TPhaseType APhaseType);
  TFMOPhaseParameter* CreatePhaseParameter(TDBId AID, TFMOPhase* APhase, TProjectDB::TPhaseParameterType AParameterType,
                                           TProjectDB::TCreator ACreator,
                                           TProjectDB::TDataInterpretation ADataInterpretation,
                                           TFMOPhaseParameter* AParentParameter);
  // A step of a main phase gets the next global number of its project (the
  // first 0); a step of another phase gets -1 and leaves the numbering alone.
  TFMOStep* CreateStep(TDBId AID, TFMOPhase* APhase, std::int32_t AStepNumber);
  // Raises EIntOverflow for a node count beyond 32 bits.
  TFMOMesh* CreateMesh(TDBId AID, TFMOProject* AProject, std::int32_t ADimension, std::uint64_t ANodeCount);
  // The all-zero GUID makes the project's null material ("NULL_MATERIAL", no
  // parent, whatever name and parent were passed). Listed under the project and
  // the GUID.
  TFMOMaterial* CreateMaterial(TDBId AID, TFMOProject* AProject, std::string AName, const TGUID& AGUID,
                               TFMOMaterial* AParentMaterial);
  TFMOMaterialParameter* CreateMaterialParameter(TDBId AID, TFMOMaterial* AMaterial,
                                                 TProjectDB::TMaterialParameterType AParameterType,
                                                 TProjectDB::TDataInterpretation ADataInterpretation);
  // An existing component type with that identifier is returned unchanged.
  TFMOMeshComponentType* CreateMeshComponentType(TDBId AID, std::string ADescription,
                                                 TProjectDB::TMeshElementType AMeshElementType,
                                                 TProjectDB::TIntegrationMethodType AIntegrationMethodType);
  TFMOMeshEntity* CreateMeshEntity(TDBId AID, TFMOMesh* AMesh, TFMOMeshComponentType* AMeshComponentType,
                                   std::string AMeshEntityName, std::uint64_t AComponentCount,
                                   TProjectDB::TCreator ACreator, TProjectDB::TApplication AApplication);
  // Listed under its GUID, its mesh entity and the entity's mesh.
  TFMOStagedUserFeature* CreateStagedUserFeature(TDBId AID, std::string AName, const TGUID& AIdentification,
                                                 TFMOMeshEntity* AMeshEntity, std::uint64_t AStructureTypeId);
  // Listed under the phase, the feature, and the pair (one state per pair).
  TFMOStagedUserFeaturePhaseState* CreateStagedUserFeaturePhaseState(TDBId AID, TFMOPhase* APhase,
                                                                     TFMOStagedUserFeature* AStagedUserFeature,
                                                                     bool AIsEnabled, TFMOMaterial* AMaterial);
  TFMOStagedUserFeatureGlobalParameter* CreateStagedUserFeatureGlobalParameter(
      TDBId AID, TFMOStagedUserFeature* AStagedUserFeature, TProjectDB::TSUFParameterType AParameterType,
      TProjectDB::TCreator ACreator, TProjectDB::TDataLayout ADataLayout, std::uint64_t AComponentSize,
      TProjectDB::TDataInterpretation ADataInterpretation, TFMOStagedUserFeatureGlobalParameter* AParentParameter);
  TFMOStagedUserFeaturePhaseParameter* CreateStagedUserFeaturePhaseParameter(
      TDBId AID, TFMOStagedUserFeaturePhaseState* ASUFPhaseState, TProjectDB::TSUFParameterType AParameterType,
      TProjectDB::TCreator ACreator, TProjectDB::TDataLayout ADataLayout, std::uint64_t AComponentSize,
      TProjectDB::TDataInterpretation ADataInterpretation, TFMOStagedUserFeaturePhaseParameter* AParentParameter);
  // One per variable and step.
  TFMOMeshlessResult* CreateMeshlessResult(TDBId AID, TFMOStep* AStep, std::int32_t AComponentSize,
                                           TProjectDB::TCreator ACreator, TProjectDB::TResultVariable AResultVariable,
                                           TProjectDB::TDataInterpretation ADataInterpretation);
  TFMOProjectProperties* CreateProjectProperties(TDBId AID, TFMOProject* AProject,
                                                 TProjectDB::TProjectProperties AParameterType,
                                                 TProjectDB::TDataInterpretation ADataInterpretation);

  // A mesh-entity result, registered as AddAndOwnMeshEntityResult does.
  TFMOMeshEntityResult* CreateMeshEntityResult(TDBId AID, TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                                               std::uint64_t AComponentSize, TProjectDB::TCreator ACreator,
                                               TProjectDB::TResultVariable AResultVariable,
                                               TProjectDB::TDataLayout ADataLayout,
                                               TProjectDB::TDataInterpretation ADataInterpretation);
  // A mesh-entity result with an identifier chosen in the results' list, but
  // registered nowhere: the caller owns it until AddAndOwnMeshEntityResult.
  std::unique_ptr<TFMOMeshEntityResult> CreateUnregisteredMeshEntityResult(
      TDBId AID, TFMOMeshEntity* AMeshEntity, TFMOStep* AStep, std::uint64_t AComponentSize,
      TProjectDB::TCreator ACreator, TProjectDB::TResultVariable AResultVariable, TProjectDB::TDataLayout ADataLayout,
      TProjectDB::TDataInterpretation ADataInterpretation);
  // Registers a result made unregistered: the container takes it over, and the
  // cache lists it under its mesh entity, its step, both, its variable and, once
  // its component size is known (not 0), its step result indexer. Null: nothing.
  TFMOMeshEntityResult* AddAndOwnMeshEntityResult(std::unique_ptr<TFMOMeshEntityResult>&& AMeshEntityResult);

  // A pending result generator for the mesh entity in the step, owned by the
  // container and listed under the entity, the step and both. Its results are
  // made in these stores.
  TMeshEntityResultGenerator* CreateMeshEntityResultGenerator(
      TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
      const std::vector<TMeshEntityResultGenerator::TResultDescriptor>& AExistingResults,
      std::vector<TProjectDB::TResultVariable> AResultVariablesToGenerate);

  // Removes a mesh entity, and with it its results, its result generators and
  // its staged user features (with their phase states and parameters), from
  // the cache first and then from the container: nothing can reach the entity
  // afterwards.
  void RemoveMeshEntity(TFMOMeshEntity* AMeshEntity);
  // Frees the auxiliary phases of a main phase (preview, then initial
  // condition) with what depends on them, and clears them in the phase; then
  // frees the main phase's steps with their results, its parameters and its
  // staged-user-feature phase states with their parameters. The main phase stays.
  void RemovePhaseDependents(TFMOPhase* MAPhase);

private:
  // Chooses the identifier in the list of kind T, makes the object with the
  // identifier and the arguments, files it in the container and registers it.
  template <class T, class... Args>
  T* createRegistered(TDBId AID, Args&&... AArgs);

  TFacadeManagedObjectsContainer* FFacadeManagedObjectsContainer;
  TFacadeManagedObjectsCache* FFacadeManagedObjectsCache;
};

}  // namespace qvx
