// The gateway over the project-database library: every operation of
// TSQLiteApi_Abstract carried out by one or a few calls of the library's entry
// points (SQLiteApiInternal.h), on the database this object opened.
//
// - A status other than 0 raises ESQLiteApi "Unexpected failure in function: %d"
//   (with the library's description as its detail; for a damaged file the
//   description follows in the message too), except where an operation says
//   otherwise.
// - Text the library hands out by a single call, id arrays and BLOBs are the
//   caller's: blocks are wrapped without copying and handed back to the library
//   when the block goes; texts and arrays are converted and released at once.
// - Walks close their context also when a callback raises.
// - Projects and staged user features whose identification is empty or no GUID
//   get a GUID derived from their row id (the same on every walk).
// - Nested transactions: the library sees one begin and one end per outermost pair.
#pragma once

#include <cstdint>
#include <string>

#include "projectdb/SQLiteApi_Abstract.h"

namespace qvx {

// Callers reach the overrides through the public non-virtual operations of the base, since the
// overrides are protected: InsertStep(7, 3) ends in DoInsertStep(7, 3) of this class. The open
// flag, the handle and the transaction state belong to one object and have no lock beside them, so
// the object itself does nothing to order calls from two threads.
class TSQLiteApi : public TSQLiteApi_Abstract {
public:
  // Loads the library when it is not loaded (see TSQLiteApi_Internal).
  TSQLiteApi();
  // The override compiles only because an ancestor's destructor is virtual, so deleting the
  // gateway through a pointer to TSQLiteApi_Abstract runs this destructor too.
  ~TSQLiteApi() override;
  // A copy would hold the same FHandle with a transaction counter of its own, and two objects
  // would then count and close for one database. Declaring the copy operations also keeps the
  // compiler from adding moves, so the gateway is passed by reference or pointer.
  TSQLiteApi(const TSQLiteApi&) = delete;
  TSQLiteApi& operator=(const TSQLiteApi&) = delete;
  std::string ClassName() const override { return "TSQLiteApi"; }

  // Reads the flag and does not ask the library, so it costs nothing and cannot raise.
  bool Opened() const noexcept { return FOpened; }
  // Nested begins count up here: after two begins and one end the depth is 1, and the transaction
  // is still running.
  std::int32_t TransactionDepth() const noexcept { return FTransactionCounter; }
  // The library's description of the last failure on this thread (empty when none).
  static std::string LastErrorMessage();

  // The GUID that stands in for a missing identification of row AId: kind 1 for
  // projects, 2 for staged user features.
  static TGUID GuidFromRowId(std::uint16_t AKind, TDBId AId);

protected:
  // A failure comes back as the result and not as ESQLiteApi, so a caller that drops the result
  // learns of it only by asking Opened().
  std::int32_t DoOpenDatabase(const std::string& AFileName, bool AReadOnly) override;
  void DoCloseDatabase() override;
  // The result has to be tested before the three outs are used, because a missing type is an
  // ordinary answer here and not an exception.
  bool DoGetMeshComponentType(TDBId AMeshComponentTypeID, std::string& ADescription, TDBId& AMeshElementTypeID,
                              TDBId& AIntegrationMethodTypeID) override;
  std::string DoGetResultVariableDescription(TProjectDB::TResultVariable AVariable) override;
  void DoGetStagedUserFeaturePhaseState(TDBId APhaseID, TDBId AStagedUserFeatureID, TGUID& AMaterialGUID,
                                        bool& AIsEnabled) override;
  // The id put in ASUFPhaseStateId is the one that DoEnumerateSUFPhaseParameters and
  // DoInsertSUFPhaseParameter ask for; neither of them takes the phase and the feature themselves.
  void DoGetStagedUserFeaturePhaseStateID(TDBId APhaseID, TDBId AStagedUserFeatureID, TDBId& ASUFPhaseStateId) override;
  TDBId DoGetParameterIdOfGlobalSUFData(TDBId AId) override;
  TDBId DoGetCreatorIdOfGlobalSUFData(TDBId AId) override;
  TDBId DoGetParameterIdOfPhaseSUFData(TDBId AId) override;
  TDBId DoGetCreatorIdOfPhaseSUFData(TDBId AId) override;
  // Both arguments are integers, so a call with the two swapped still compiles: the number comes
  // first, the project second.
  TDBId DoGetPhaseID(std::int32_t APhaseNumber, TDBId AProjectId) override;
  TDBId DoGetVariableIdByNameAndOrigin(const std::string& AVariableName, const std::string& AVariableOrigin) override;
  TDBId DoGetVariableIdByName(const std::string& AVariableName) override;
  // Gives both ends of the range of custom variables. A result lower than AMinId means that no
  // custom variable is in use yet.
  TDBId DoGetCustomVariableIds(TDBId& AMinId) override;
  std::string DoGetVariableInfo(TDBId AVariableId, std::string& AOrigin, TDBId& AQuantityId) override;
  TDBId DoGetProjectIDFromGUID(const TGUID& AProjectGUID) override;
  // Rows without a usable GUID get the one from GuidFromRowId with kind 1, so the callback gets a
  // TGUID for these rows as well.
  void DoEnumerateProjects(const TEnumProjectsProcRef& AProc) override;
  void DoEnumerateMeshes(TDBId AProjectID, const TEnumMeshesProcRef& AProc) override;
  void DoEnumeratePhases(TDBId AProjectID, const TEnumPhasesProcRef& AProc) override;
  void DoEnumerateAuxiliaryPhases(TDBId AMainPhaseID, TDBId APhaseTypeID, const TEnumPhasesProcRef& AProc) override;
  // This walk and the next two choose the features by mesh entity, by phase or by mesh. They share
  // one callback type, so a single callback can serve all three.
  void DoEnumerateStagedUserFeaturesOfMeshEntity(TDBId AProjectID, TDBId AMeshEntityID,
                                                 const TEnumStagedUserFeaturesProcRef& AProc) override;
  void DoEnumerateStagedUserFeaturesOfPhase(TDBId AProjectID, TDBId APhaseID,
                                            const TEnumStagedUserFeaturesProcRef& AProc) override;
  void DoEnumerateStagedUserFeaturesOfMesh(TDBId AMeshID, const TEnumStagedUserFeaturesProcRef& AProc) override;
  void DoEnumerateSUFGlobalParameters(TDBId AStagedUserFeatureId, const TEnumSUFParametersProcRef& AProc) override;
  // Takes the id of the phase state, not of the feature; DoEnumerateSUFGlobalParameters is the one
  // that takes the feature.
  void DoEnumerateSUFPhaseParameters(TDBId AStagedUserFeaturePhaseStateId,
                                     const TEnumSUFParametersProcRef& AProc) override;
  void DoEnumerateSteps(TDBId APhaseID, const TEnumStepsProcRef& AProc) override;
  void DoEnumerateMeshEntities(TDBId AMeshID, const TEnumMeshEntitiesProcRef& AProc) override;
  void DoEnumerateStepMeshEntityResults(TDBId AStepID, const TEnumStepMeshEntityResultsProcRef& AProc) override;
  void DoEnumerateStepMeshlessResults(TDBId AStepID, const TEnumStepMeshlessResultsProcRef& AProc) override;
  void DoEnumerateConnectedMeshEntities(TDBId AMeshEntityId, TDBId AConnectionTypeId,
                                        const TEnumConnectedMeshEntities& AProc) override;
  void DoEnumerateProjectProperties(TDBId AProjectId, const TEnumProjectPropertiesProcRef& AProc) override;
  void DoEnumeratePhaseParameters(TDBId APhaseId, const TEnumPhaseParameterProcRef& AProc) override;
  // The unique_ptr returned owns the wrapper, and the wrapper hands the library's block back when
  // it goes. A pointer into the data must therefore not outlive the returned object.
  TStrategy DoCreateNodeCoordinatesBLOB(TDBId AMeshID) override;
  TStrategy DoCreateMeshEntityComponentBLOB(TDBId AMeshEntityID) override;
  TStrategy DoCreateMeshEntityResultBLOB(TDBId AMeshEntityResultID) override;
  TStrategy DoCreateMeshlessResultBLOB(TDBId AMeshlessResultID) override;
  TStrategy DoCreateSUFGlobalParameterDataBLOB(TDBId ASufParameterId) override;
  TStrategy DoCreateSUFPhaseParameterDataBLOB(TDBId ASufParameterId) override;
  TStrategy DoCreateProjectPropertiesDataBLOB(TDBId AProjectPropertiesDataId) override;
  TStrategy DoCreatePhaseParameterDataBLOB(TDBId APhaseParameterId) override;
  TStrategy DoCreateMaterialParameterDataBLOB(TDBId AParameterId) override;
  TDBId DoInsertPhase(std::int32_t APhaseNumber, const std::string& APhaseName, TDBId AProjectID,
                      TDBId AParentPhaseID) override;
  TDBId DoInsertAuxiliaryPhase(TDBId AMainPhaseId, TDBId APhaseTypeID) override;
  // The number arrives with 64 bits so that one too large is noticed and not cut off: 2147483647
  // still fits, 2147483648 raises ERangeError.
  TDBId DoInsertStep(TDBId APhaseId, std::int64_t AStepNumber) override;
  // The identification is free text here, not a TGUID as for materials and staged user features,
  // which is why a walk over projects can meet text that is no GUID.
  TDBId DoInsertProject(const std::string& AIdentification) override;
  // The span has a length of its own beside ADimension and ANodeCount. The signature does not tie
  // the three together, so the caller keeps them in step.
  TDBId DoInsertMesh(std::int32_t ADimension, std::uint64_t ANodeCount, TDBId AProjectId,
                     std::span<const double> ANodeCoordinates) override;
  TDBId DoInsertMeshComponentType(const std::string& ADescription, TDBId AMeshElementTypeId,
                                  TDBId AIntegrationMethodTypeId) override;
  TDBId DoInsertVariable(const std::string& AVariableName, const std::string& AVariableOrigin,
                         TDBId AQuantityID) override;
  TDBId DoInsertMeshEntity(const std::string& AName, TDBId ACreatorId, TDBId AMeshId, TDBId AMeshComponentTypeId,
                           std::uint64_t ANrComponents, TDBId AMeshEntityApplicationId,
                           std::span<const std::uint64_t> AEntityData) override;
  // The step comes first here and the component size sixth, while DoInsertMeshlessResult starts
  // with the component size and has the step third. Ids and sizes are all integers, so arguments
  // in the wrong order compile without a word.
  TDBId DoInsertMeshEntityResult(TDBId AStepId, TDBId AVariableId, TDBId ACreatorId, TDBId AMeshEntityId,
                                 TDBId ADataLayoutId, std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                                 std::span<const std::uint8_t> AData) override;
  TDBId DoInsertMeshlessResult(std::uint64_t AComponentSize, TDBId ACreatorId, TDBId AStepId, TDBId AResultVariableId,
                               TDBId ADataInterpretationId, std::span<const std::uint8_t> AData) override;
  TDBId DoInsertStagedUserFeature(const std::string& AName, const TGUID& AIdentification, TDBId AMeshEntityId,
                                  TDBId AStructureTypeId) override;
  // The material is named by its GUID and looked up, so the material has to be inserted before the
  // state that uses it.
  TDBId DoInsertStagedUserFeaturePhaseState(TDBId APhaseId, TDBId AStagedUserFeatureId, bool AIsEnabled,
                                            const TGUID& AMaterialIdentification) override;
  // Same arguments as DoInsertSUFPhaseParameter but for the third: a feature here, a phase state
  // there.
  TDBId DoInsertSUFGlobalParameter(TDBId AStagedUserFeatureParameterId, TDBId ACreatorId, TDBId AStagedUserFeatureId,
                                   TDBId ADataLayoutId, std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                                   std::span<const std::uint8_t> AData, TDBId AParentParameterDataId) override;
  TDBId DoInsertSUFPhaseParameter(TDBId AStagedUserFeatureParameterId, TDBId ACreatorId,
                                  TDBId AStagedUserFeaturePhaseStateId, TDBId ADataLayoutId,
                                  std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                                  std::span<const std::uint8_t> AData, TDBId AParentParameterDataId) override;
  TDBId DoInsertMeshEntityInterconnectivity(TDBId ASourceMeshEntityId, TDBId ATargetMeshEntityId,
                                            TDBId AInterconnectivityTypeId) override;
  TDBId DoInsertProjectProperties(TDBId AProjectId, TDBId AProjectPropertiesId, TDBId ADataInterpretationId,
                                  std::span<const std::uint8_t> AData) override;
  TDBId DoInsertPhaseParameter(TDBId APhaseId, TDBId AParameterTypeId, TDBId ACreatorId, TDBId AParentParameterDataId,
                               TDBId ADataInterpretationId, std::span<const std::uint8_t> AData) override;
  void DoBeginTransaction() override;
  // Without the library's entry point for it the reads lock one by one, as without a transaction.
  void DoBeginReadTransaction() override;
  // Ends either kind of transaction; whether the library has to be told depends on
  // FLibraryTransaction, which is false after a read transaction it could not begin.
  void DoEndTransaction() override;
  TDBId DoCreateCurvePoint(const std::string& AName, TDBId ALocalNodeId, TDBId ALocalElementId, TDBId ADataLayoutId,
                           TDBId AParentMeshEntityId, TDBId ACreatorId) override;
  void DoDeleteCurvePoint(TDBId ACurvePointEntityId) override;
  TDBId DoInsertMaterial(TDBId AProjectID, const std::string& AName, const TGUID& AIdentification) override;
  TDBId DoInsertChildMaterial(const std::string& AName, const TGUID& AIdentification, TDBId AParentMaterialID) override;
  // The parameter data is lent as a pointer to const, so the block stays the caller's after the
  // call.
  TDBId DoInsertOrReplaceMaterialParameterData(TDBId AMaterialID, TDBId AParameterID, TDBId ADataInterpretationID,
                                               const TDataOwningStrategy* AParameterData) override;
  void DoDeleteMaterial(TDBId AMaterialID) override;
  void DoDeleteMaterialParameterData(TDBId AMaterialID, TDBId AMaterialParameterID) override;
  void DoDeleteUnusedMaterials(TDBId AProjectID) override;
  TDBId DoGetNullMaterialId(TDBId AProjectID) override;
  // Only the GUID form is overridden. The form by name keeps the body of the base, which raises
  // EAbstractError, and the base's GetMaterialId still finds both forms because it looks them up
  // in its own scope.
  TDBId DoGetMaterialId(const TGUID& AIdentification) override;
  void DoGetMaterialInfo(TDBId AMaterialID, std::string& AMaterialName, TGUID& AMaterialIdentification) override;
  // The id is signed, unlike TDBId. An unsigned id of 2^63 or more turns negative on the way in
  // and is refused with ERangeError.
  void DoEnumerateMaterials(std::int64_t AProjectID, const TEnumMaterialsProcRef& AProc) override;
  void DoEnumerateChildMaterials(std::int64_t AParentMaterialID, const TEnumMaterialsProcRef& AProc) override;
  void DoEnumerateMaterialParameters(TDBId AMaterialID, const TEnumMaterialParametersProcRef& AProc) override;
  TDBId DoGetMaterialParameterDataId(TDBId AMaterialID, TDBId AMaterialParameterID) override;
  // Gives two things at once: the block as the result and, in ADataInterpretationID, the id that
  // says how to read its bytes.
  TStrategy DoGetMaterialParameterData(TDBId AMaterialParameterDataID, TDBId& ADataInterpretationID) override;
  // The answer has two parts, the optional block and AResultID. An empty optional means there is
  // no such result, while a damaged or unreadable file raises.
  TOptional<TBlobValue> DoCreateDerivedResult(TDBId AVariableID, TDBId AMeshEntityID, TDBId AStepID,
                                              TDBId ADataLayoutID, std::uint64_t ACalculationDataLayout,
                                              bool AReturnBlob, bool AStoreInDatabase, bool AAsyncStorage,
                                              bool AFreeApiBlobOnDestruction, TDBId& AResultID) override;
  TOptional<TBlobValue> DoComputeSingleCurveResult(TDBId ACurvePointMeshEntityID, TDBId AVariableID, TDBId AStepID,
                                                   bool AStoreInDatabase) override;
  TVariables DoGetStoredVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) override;
  // Takes a phase where its two neighbours take a step, and leaves it to the caller to supply the
  // stored variables.
  TVariables DoGetPossibleVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId APhaseID,
                                                const TVariables& AStoredVariables) override;
  TVariables DoGetAvailableVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) override;
  // The three operations on blocks read ABlob through a pointer to const and give back a new
  // owner, so the input and the result are released separately.
  TStrategy DoExtractComponentFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                       std::uint64_t AComponentCount, std::uint64_t AComponentIndex) override;
  TStrategy DoExtractSliceFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                   std::uint64_t AComponentCount, std::uint64_t AOffset,
                                   std::uint64_t ALength) override;
  TStrategy DoComputeVectorLengthFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                          std::uint64_t AComponentCount) override;
  bool DoPhaseExists(TDBId APhaseId) override;
  bool DoStepExists(TDBId AStepId) override;
  bool DoMeshExists(TDBId AMeshId) override;
  TStrategy DoGetUniqueNodesOfMeshEntity(TDBId AMeshEntityId) override;
  void DoClearCachedResultByMeshEntity(TDBId AMeshEntityId) override;

private:
  // Starts false, so an object that was only constructed does not pass for one with a database.
  bool FOpened = false;
  // The library's number for the opened database; it means something only while FOpened is true.
  std::uint64_t FHandle = 0;
  // Open begins on this object. The library is told only on the way from 0 to 1 and back from 1 to
  // 0.
  std::int32_t FTransactionCounter = 0;
  // The library holds a transaction for the outermost begin (false for a read
  // transaction the library could not begin).
  bool FLibraryTransaction = false;
};

}  // namespace qvx
