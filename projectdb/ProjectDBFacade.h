// The working facade over the project-database library: reads a whole project
// into the object store in one pass (project, properties, meshes with entities
// and their connections, materials, phases with steps, parameters and
// auxiliary phases, staged user features with their phase states and
// parameters, the results of every step and a generator per mesh entity and
// step for the results the library can derive), makes BLOB-backed data,
// derived and curve results on request, inserts rows, reloads a phase.
//
// Reading
// - Sibling phases come in the order of their numbers, equal numbers by id.
// - A project must have exactly one root phase: EProjectDBFacade "Phase reading
//   failed: Number of root nodes is not 1".
// - A mesh entity whose component type the library does not know, and a staged
//   user feature on a mesh entity that was not read (one without components),
//   raise EProjectDBFacade naming them.
// - A parameter is made after its parent also when the parent's row comes
//   later in the walk; a parent no row of the walk has gets a placeholder (the
//   child's type and creator, no data interpretation, no parent of its own).
// - What was read before a failure stays in the store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

class TSQLiteApi_Abstract;

class TProjectDBFacade : public TProjectDBFacade_Abstract {
public:
  TProjectDBFacade();
  ~TProjectDBFacade() override;
  std::string ClassName() const override { return "TProjectDBFacade"; }

protected:
  TDBFacade::TDBConnectionState DoConnect(const std::string& ADatabaseFileName, bool AReadOnly) override;
  void DoDisconnect() override;
  void DoReadAllProjects() override;
  TFMOProject* DoReadProject() override;
  TFMOProject* DoReadProjectByGUID(const TGUID& AIdentification) override;
  TFMOProject* DoReadProjectForStatusCheck() override;
  std::shared_ptr<TFMDNodeCoordinates> DoCreateNodeCoordinates(TFMOMesh* AMesh) override;
  std::shared_ptr<TFMDMeshEntityComponentData> DoCreateMeshEntityComponentData(TFMOMeshEntity* AMeshEntity) override;
  std::shared_ptr<TFMDMeshEntityResultData> DoCreateMeshEntityResultData(
      TFMOMeshEntityResult* AMeshEntityResult) override;
  std::shared_ptr<TFMDMeshlessResultData> DoCreateMeshlessResultData(TFMOMeshlessResult* AMeshlessResult) override;
  std::shared_ptr<TFMDSUFGlobalParameterData> DoCreateSUFParameterData(
      TFMOStagedUserFeatureGlobalParameter* AParameter) override;
  std::shared_ptr<TFMDSUFPhaseParameterData> DoCreateSUFParameterData(
      TFMOStagedUserFeaturePhaseParameter* AParameter) override;
  std::shared_ptr<TFMDPhaseParameterData> DoCreatePhaseParameterData(TFMOPhaseParameter* AParameter) override;
  std::shared_ptr<TFMDMaterialParameterData> DoCreateMaterialParameterData(TFMOMaterialParameter* AParameter) override;
  std::shared_ptr<TFMDProjectPropertiesData> DoCreateProjectPropertiesData(TFMOProjectProperties* AParameter) override;
  std::string DoGetResultVariableDescription(TProjectDB::TResultVariable AResultVariable) override;
  TFMOPhase* DoInsertPhase(TFMOProject* AProject, std::int32_t APhaseNumber, const std::string& APhaseName,
                           TFMOPhase* AParentPhase) override;
  TFMOPhase* DoInsertAuxiliaryPhase(TFMOPhase* AMainPhase, TProjectDB::TPhaseType APhaseType) override;
  TFMOStep* DoInsertStep(std::int32_t AStepNumber, TFMOPhase* APhase) override;
  TFMOMesh* DoInsertMesh(TFMOProject* AProject, std::uint64_t ADimension, std::uint64_t ANodeCount,
                         std::span<const double> ANodeCoordinates) override;
  TFMOMeshComponentType* DoInsertMeshComponentType(const std::string& ADescription,
                                                   TProjectDB::TMeshElementType AMeshElementType,
                                                   TProjectDB::TIntegrationMethodType AIntegrationMethodType) override;
  TFMOMaterial* DoInsertMaterial(TFMOProject* AProject, const std::string& AName, const TGUID& AGUID,
                                 TFMOMaterial* AParentMaterial) override;
  TFMOMeshEntity* DoInsertMeshEntity(TFMOMesh* AMesh, TFMOMeshComponentType* AMeshComponentType,
                                     const std::string& AMeshEntityName, TProjectDB::TCreator ACreator,
                                     TProjectDB::TApplication AApplication, std::uint64_t AComponentCount,
                                     std::span<const std::uint64_t> AEntityData) override;
  TFMOMeshEntityResult* DoInsertMeshEntityResult(std::uint64_t AComponentSize, TProjectDB::TCreator ACreator,
                                                 TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                                                 TProjectDB::TResultVariable AResultVariable,
                                                 TProjectDB::TDataLayout ADataLayout,
                                                 TProjectDB::TDataInterpretation ADataInterpretation,
                                                 std::span<const std::uint8_t> AData) override;
  TFMOMeshlessResult* DoInsertMeshlessResult(std::uint64_t AComponentSize, TProjectDB::TCreator ACreator,
                                             TFMOStep* AStep, TProjectDB::TResultVariable AResultVariable,
                                             TProjectDB::TDataInterpretation ADataInterpretation,
                                             std::span<const std::uint8_t> AData) override;
  TFMOStagedUserFeature* DoInsertStagedUserFeature(const std::string& AName, const TGUID& AIdentification,
                                                   TFMOMeshEntity* AMeshEntity,
                                                   std::uint64_t AStructureTypeId) override;
  TFMOStagedUserFeaturePhaseState* DoInsertStagedUserFeaturePhaseState(TFMOPhase* APhase,
                                                                       TFMOStagedUserFeature* AStagedUserFeature,
                                                                       bool AIsEnabled,
                                                                       const TGUID& AMaterialGUID) override;
  TFMOStagedUserFeatureGlobalParameter* DoInsertSUFGlobalParameter(
      TProjectDB::TSUFParameterType AParameterType, TProjectDB::TCreator ACreator,
      TFMOStagedUserFeature* AStagedUserFeature, TProjectDB::TDataLayout ADataLayout, std::uint64_t AComponentSize,
      TProjectDB::TDataInterpretation ADataInterpretation, std::span<const std::uint8_t> AData,
      TFMOStagedUserFeatureGlobalParameter* AParentParameterData) override;
  TFMOStagedUserFeaturePhaseParameter* DoInsertSUFPhaseParameter(
      TProjectDB::TSUFParameterType AParameterType, TProjectDB::TCreator ACreator,
      TFMOStagedUserFeaturePhaseState* ASUFPhaseState, TProjectDB::TDataLayout ADataLayout,
      std::uint64_t AComponentSize, TProjectDB::TDataInterpretation ADataInterpretation,
      std::span<const std::uint8_t> AData, TFMOStagedUserFeaturePhaseParameter* AParentParameterData) override;
  void DoInsertMeshEntityInterconnectivity(TFMOMeshEntity* ASourceMeshEntity, TFMOMeshEntity* ATargetMeshEntity,
                                           TProjectDB::TInterconnectivityType AInterconnectivityType) override;
  TFMOProject* DoInsertProject(const TGUID& AIdentification) override;
  void DoBeginTransaction() override;
  void DoBeginReadTransaction() override;
  void DoEndReadTransaction() override;
  void DoEndTransaction() override;
  TFMOMeshEntity* DoCreateCurvePoint(const std::string& AName, std::uint64_t ALocalNodeNumber,
                                     std::uint64_t ALocalElementNumber, TProjectDB::TApplication AApplicationType,
                                     TFMOMeshEntity* AParentMeshEntity, TProjectDB::TCreator ACreator) override;
  void DoDeleteCurvePoint(TFMOMeshEntity* ACurvePointEntity) override;
  // The calculation layout is 0 with the hidden setting EXTRAPOLATE_NATIVE, else 1.
  TOptional<TBlobValue> DoCreateCustomDerivedResult(TProjectDB::TResultVariable AResultVariable,
                                                    TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                                                    TProjectDB::TDataLayout ADataLayout,
                                                    bool AFreeApiBlobOnDestruction) override;
  TOptional<TBlobValue> DoComputeSingleCurveResult(TFMOMeshEntity* ACurvePointMeshEntity,
                                                   TProjectDB::TResultVariable AResultVariable, TFMOStep* AStep,
                                                   bool AStoreInDatabase) override;
  std::unique_ptr<TDataOwningStrategy> DoExtractComponentFromBlob(const TDataOwningStrategy* ABlob,
                                                                  std::uint64_t ADataInterpretationId,
                                                                  std::uint64_t AComponentCount,
                                                                  std::uint64_t AComponentIndex) override;
  std::unique_ptr<TDataOwningStrategy> DoExtractSliceFromBlob(const TDataOwningStrategy* ABlob,
                                                              std::uint64_t ADataInterpretationId,
                                                              std::uint64_t AComponentCount, std::uint64_t AOffset,
                                                              std::uint64_t ALength) override;
  std::unique_ptr<TDataOwningStrategy> DoComputeVectorLengthFromBlob(const TDataOwningStrategy* ABlob,
                                                                     std::uint64_t ADataInterpretationId,
                                                                     std::uint64_t AComponentCount) override;
  std::unique_ptr<TDataOwningStrategy> DoGetUniqueNodesOfMeshEntity(TFMOMeshEntity* AMeshEntity) override;
  TVariables DoGetAvailableVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) override;
  void DoClearCachedResultByMeshEntity(TFMOMeshEntity* AMeshEntity) override;
  // Phases, steps and meshes; EProjectDBFacade "ValidateManagedObject:
  // Unsupported managed object type." for other objects.
  bool ValidateManagedObject(TDBFacadeManagedObject* AObject) override;
  // The same number of steps in the database as in the store, and the first
  // stored step still there.
  bool DoIsPhaseValid(TFMOPhase* APhase) override;
  // Detaches the live data of the phase's objects, forgets its dependents and
  // auxiliary phases, and reads them again.
  void DoReload(TFMOPhase* APhase) override;

private:
  struct TPhaseDescription {
    TDBId ParentPhaseID = 0;
    std::int32_t Number = 0;
    TDBId PhaseID = NullDBId;
    std::string Name;
    TDBId PhaseTypeID = 0;
  };

  // The binding; EProjectDBFacade "The project database is not connected." while disconnected.
  TSQLiteApi_Abstract& Api();

  TFMOProject* ReadProject(TDBId AProjectID, const TGUID& AIdentification);
  void ReadProjectPropertiesOfProject(TFMOProject* AProject);
  void ReadMeshesOfProject(TFMOProject* AProject);
  TFMOMesh* ReadMesh(TFMOProject* AProject, TDBId AMeshID, std::int32_t ADimension, std::int32_t ANodeCount);
  void ReadMeshEntitiesOfMesh(TFMOMesh* AMesh);
  // The entity's connections of every type to entities in the store.
  void ReadConnectionsOfMeshEntity(TFMOMeshEntity* AMeshEntity);
  TFMOMeshComponentType* ReadMeshComponentType(TDBId AMeshComponentTypeID);
  void ReadMaterialsOfProject(TFMOProject* AProject);
  TFMOMaterial* ReadMaterial(TFMOProject* AProject, TDBId AMaterialID, const std::string& AName, const TGUID& AGUID,
                             TFMOMaterial* AParentMaterial);
  void ReadMaterialParameters(TFMOMaterial* AMaterial);
  void ReadPhasesOfProject(TFMOProject* AProject);
  TFMOPhase* ReadPhase(const TPhaseDescription& ADescription, TFMOPhase* AParentPhase, TFMOProject* AProject);
  void ReadStepsOfPhase(TFMOPhase* APhase);
  void ReadPhaseParameters(TFMOPhase* APhase);
  void ReadAuxiliaryPhases(TFMOPhase* AMainPhase);
  void ReadAuxiliaryPhasesOfPhaseType(TFMOPhase* AMainPhase, TProjectDB::TPhaseType APhaseType);
  void ReadStagedUserFeatures(TFMOProject* AProject);
  TFMOStagedUserFeature* ReadStagedUserFeature(TDBId AFeatureID, const std::string& AName, const TGUID& AIdentification,
                                               TFMOMeshEntity* AMeshEntity, TDBId AStructureTypeID);
  void ReadSUFGlobalParameters(TFMOStagedUserFeature* AStagedUserFeature);
  void ReadSUFPhaseParameters(TFMOStagedUserFeaturePhaseState* APhaseState);
  TFMOStagedUserFeaturePhaseState* ReadStagedUserFeaturePhaseState(TFMOPhase* APhase,
                                                                   TFMOStagedUserFeature* AStagedUserFeature);
  TFMOStagedUserFeaturePhaseState* BuildStagedUserFeaturePhaseState(TFMOPhase* APhase,
                                                                    TFMOStagedUserFeature* AStagedUserFeature,
                                                                    bool AIsEnabled, const TGUID& AMaterialGUID);
  void ReadMeshEntityResultsOnPhase(TFMOPhase* APhase);
  void ReadMeshlessResultsOnPhase(TFMOPhase* APhase);
  // The phase, then its preview and initial-condition phases where it has them.
  static std::vector<TFMOPhase*> WithAuxiliaryPhases(TFMOPhase* APhase);
  void ReleasePhaseData(TFMOPhase* APhase);

  std::unique_ptr<TSQLiteApi_Abstract> FSQLiteApi;
  // The mesh entities of the database that hold no components: none is read,
  // and what lies on one of them (a feature or a result) lies on nothing.
  std::unordered_set<TDBId> FEmptyMeshEntities;
  // Read transactions begun on the connection and not yet ended.
  std::int32_t FReadTransactions = 0;
};

}  // namespace qvx
