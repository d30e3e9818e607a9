// The gateway to a project database: every read and write of the facade goes
// through one object of this interface. The public operations are not virtual;
// each forwards to a protected virtual operation named Do... that the concrete
// gateway (TSQLiteApi, over the project-database library) carries out.
//
// Ids are unsigned 64-bit database ids (NullDBId: none); ids of enumerations
// map onto them by plain casts. Failures reported by the database become
// ESQLiteApi unless an operation says otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Optional.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "platform/os/Guid.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

// A failure of the project-database library: the message is "Unexpected failure
// in function: %d" with the library's status; Detail() holds the library's own
// description (file and table), when it gave one, and Status() the status.
class ESQLiteApi : public Exception {
public:
  using Exception::Exception;
  // Both texts are taken by value and moved into place. Without a third argument the status stays
  // 0; with 11 or 26, SQLite's codes for a damaged file, IsDamage() answers true.
  ESQLiteApi(std::string AMessage, std::string ADetail, std::int32_t AStatus = 0)
      : Exception(std::move(AMessage)), FDetail(std::move(ADetail)), FStatus(AStatus) {}
  // Returns a literal, so the pointer stays valid after the exception is gone.
  const char* ClassName() const noexcept override { return "ESQLiteApi"; }
  // The reference lives no longer than the exception: copy the text when it is needed after the
  // catch block.
  const std::string& Detail() const noexcept { return FDetail; }
  // A status of 0 means that the error was raised without one, for instance through a constructor
  // inherited from Exception.
  std::int32_t Status() const noexcept { return FStatus; }
  // Whether the file is damaged where it was read: its pages do not hold together (SQLite's SQLITE_CORRUPT and
  // SQLITE_NOTADB) or a row breaks the schema (TABULON_CORRUPT_ROW). Detail() then names the file and the place.
  bool IsDamage() const noexcept;

private:
  // Kept apart from the message, so code that shows or compares the message is not affected by the
  // library's wording.
  std::string FDetail;
  std::int32_t FStatus = 0;
};

// Each operation exists twice here, as a public forwarder and as a protected virtual one. A new
// operation needs both, and an override in every concrete gateway, because a gateway that lacks
// one pure virtual operation cannot be constructed. Two operations have a default body: the
// description of a result variable and the lookup of a material by name.
class TSQLiteApi_Abstract : public TObject {
public:
  // Row callbacks of the walks; the arguments in the order the walks give them.
  using TEnumProjectsProcRef = std::function<void(TDBId AProjectID, const TGUID& AIdentification)>;
  using TEnumMeshesProcRef = std::function<void(TDBId AMeshID, std::int32_t ADimension, std::int32_t ANodeCount)>;
  using TEnumMeshEntitiesProcRef =
      std::function<void(TDBId AMeshEntityID, const std::string& AName, TDBId ACreatorID, TDBId AMeshComponentTypeID,
                         TDBId AApplicationID, std::uint64_t AComponentCount)>;
  // AParentPhaseID: 0 when the phase has none.
  using TEnumPhasesProcRef = std::function<void(TDBId APhaseID, std::int32_t APhaseNumber, const std::string& AName,
                                                TDBId AParentPhaseID, TDBId APhaseTypeID)>;
  using TEnumStagedUserFeaturesProcRef =
      std::function<void(TDBId AFeatureID, const std::string& AName, const TGUID& AIdentification, TDBId AMeshEntityID,
                         TDBId AStructureTypeID)>;
  using TEnumStepsProcRef = std::function<void(TDBId AStepID, std::int32_t AStepNumber)>;
  using TEnumStepMeshEntityResultsProcRef =
      std::function<void(TDBId AResultID, std::uint64_t AComponentSize, TDBId ACreatorID, TDBId AMeshEntityID,
                         TDBId AVariableID, TDBId ADataLayoutID, TDBId ADataInterpretationID)>;
  using TEnumStepMeshlessResultsProcRef = std::function<void(
      TDBId AResultID, std::uint64_t AComponentSize, TDBId ACreatorID, TDBId AVariableID, TDBId ADataInterpretationID)>;
  using TEnumSUFParametersProcRef =
      std::function<void(TDBId AParameterDataID, TDBId AParameterTypeID, TDBId ACreatorID, std::uint64_t AComponentSize,
                         TDBId ADataLayoutID, TDBId ADataInterpretationID, TDBId AParentParameterDataID)>;
  using TEnumConnectedMeshEntities = std::function<void(TDBId AMeshEntityID)>;
  using TEnumProjectPropertiesProcRef = std::function<void(TDBId APropertiesDataID, std::uint64_t ASecondValue,
                                                           TDBId APropertyTypeID, TDBId ADataInterpretationID)>;
  // AParentParameterDataID and ADataInterpretationID: NullDBId when none.
  using TEnumPhaseParameterProcRef =
      std::function<void(TDBId AParameterDataID, TDBId ACreatorID, TDBId AParameterTypeID, TDBId AParentParameterDataID,
                         std::uint64_t AFifthValue, TDBId ADataInterpretationID)>;
  // AParentMaterialID: NullDBId when none.
  using TEnumMaterialsProcRef =
      std::function<void(TDBId AMaterialID, const std::string& AName, const TGUID& AIdentification,
                         std::uint64_t AFourthValue, TDBId AParentMaterialID)>;
  using TEnumMaterialParametersProcRef = std::function<void(std::uint64_t AFirstValue, TDBId AParameterTypeID,
                                                            TDBId ADataInterpretationID, TDBId AParameterDataID)>;

  using TStrategy = std::unique_ptr<TDataOwningStrategy>;
  using TVariables = std::vector<TProjectDB::TResultVariable>;

  // A concrete gateway overrides this with its own name, so the text names the actual class also
  // through a reference to the base.
  std::string ClassName() const override { return "TSQLiteApi_Abstract"; }

  // Connection. OpenDatabase returns the library's status and never raises.
  std::int32_t OpenDatabase(const std::string& AFileName, bool AReadOnly) {
    // The status has to be checked by the caller, since no exception will stop the code that
    // follows.
    return DoOpenDatabase(AFileName, AReadOnly);
  }
  void CloseDatabase() { DoCloseDatabase(); }

  // Single reads. GetMeshComponentType: false with empty outs when the database
  // has no such type; a type row that cannot be read raises (its cause kept).
  bool GetMeshComponentType(TDBId AMeshComponentTypeID, std::string& ADescription, TDBId& AMeshElementTypeID,
                            TDBId& AIntegrationMethodTypeID) {
    // The three outs are references, so the caller's variables are overwritten even when the
    // result is false.
    return DoGetMeshComponentType(AMeshComponentTypeID, ADescription, AMeshElementTypeID, AIntegrationMethodTypeID);
  }
  std::string GetResultVariableDescription(TProjectDB::TResultVariable AVariable) {
    // Takes a value of the enumeration; for a variable known only by its database id there is
    // GetVariableInfo.
    return DoGetResultVariableDescription(AVariable);
  }
  void GetStagedUserFeaturePhaseState(TDBId APhaseID, TDBId AStagedUserFeatureID, TGUID& AMaterialGUID,
                                      bool& AIsEnabled) {
    // The material comes as a GUID, not as an id. GetMaterialId with that GUID gives the id that
    // the other material operations want.
    DoGetStagedUserFeaturePhaseState(APhaseID, AStagedUserFeatureID, AMaterialGUID, AIsEnabled);
  }
  void GetStagedUserFeaturePhaseStateID(TDBId APhaseID, TDBId AStagedUserFeatureID, TDBId& ASUFPhaseStateId) {
    // First half of reading phase parameters: the id found here goes to
    // EnumerateSUFPhaseParameters. With phase 5 and feature 2, the call is made with 5 and 2, and
    // the walk with the id it put out.
    DoGetStagedUserFeaturePhaseStateID(APhaseID, AStagedUserFeatureID, ASUFPhaseStateId);
  }
  // Global and phase data have separate lookups, but both take a plain TDBId. The compiler cannot
  // tell one kind of id from the other, so the caller has to remember which walk or insert an id
  // came from.
  TDBId GetParameterIdOfGlobalSUFData(TDBId AId) { return DoGetParameterIdOfGlobalSUFData(AId); }
  TDBId GetCreatorIdOfGlobalSUFData(TDBId AId) { return DoGetCreatorIdOfGlobalSUFData(AId); }
  TDBId GetParameterIdOfPhaseSUFData(TDBId AId) { return DoGetParameterIdOfPhaseSUFData(AId); }
  TDBId GetCreatorIdOfPhaseSUFData(TDBId AId) { return DoGetCreatorIdOfPhaseSUFData(AId); }
  // A phase number is asked for together with its project, so the number alone does not name a
  // phase; the id returned does.
  TDBId GetPhaseID(std::int32_t APhaseNumber, TDBId AProjectId) { return DoGetPhaseID(APhaseNumber, AProjectId); }
  TDBId GetVariableIdByNameAndOrigin(const std::string& AVariableName, const std::string& AVariableOrigin) {
    // Name and origin together pick the variable, in the same order as InsertVariable takes them.
    return DoGetVariableIdByNameAndOrigin(AVariableName, AVariableOrigin);
  }
  // No origin is given here, so when two origins use one name, the arguments do not say which
  // variable is meant. GetVariableIdByNameAndOrigin does.
  TDBId GetVariableIdByName(const std::string& AVariableName) { return DoGetVariableIdByName(AVariableName); }
  // AMinId: the first id of custom variables; the result: the highest id in use.
  TDBId GetCustomVariableIds(TDBId& AMinId) { return DoGetCustomVariableIds(AMinId); }
  std::string GetVariableInfo(TDBId AVariableId, std::string& AOrigin, TDBId& AQuantityId) {
    // One read gives three things: the text as the result, the origin and the quantity through the
    // references.
    return DoGetVariableInfo(AVariableId, AOrigin, AQuantityId);
  }
  // Turns the GUID into the id that the walks over meshes, phases and materials start from.
  TDBId GetProjectIDFromGUID(const TGUID& AProjectGUID) { return DoGetProjectIDFromGUID(AProjectGUID); }

  // Walks: the callback runs once per row, in the library's order, and may start
  // other operations (other walks among them); a callback that raises ends the
  // walk, and the exception goes on to the caller.
  void EnumerateProjects(const TEnumProjectsProcRef& AEnumProjectsProc) { DoEnumerateProjects(AEnumProjectsProc); }
  void EnumerateMeshes(TDBId AProjectID, const TEnumMeshesProcRef& AEnumMeshesProc) {
    // The callback gets only the dimension and the number of nodes; the coordinates are read
    // separately with CreateNodeCoordinatesBLOB and the mesh id.
    DoEnumerateMeshes(AProjectID, AEnumMeshesProc);
  }
  void EnumeratePhases(TDBId AProjectID, const TEnumPhasesProcRef& AEnumPhasesProc) {
    // Each row names its parent by id. As the order is the library's, code that needs a parent
    // before its children should gather the rows first and link them afterwards.
    DoEnumeratePhases(AProjectID, AEnumPhasesProc);
  }
  void EnumerateAuxiliaryPhases(TDBId AMainPhaseID, TDBId APhaseTypeID, const TEnumPhasesProcRef& AEnumPhasesProc) {
    // Shares the callback type of EnumeratePhases, so the same callback can take main and
    // auxiliary phases and tell them apart by APhaseTypeID.
    DoEnumerateAuxiliaryPhases(AMainPhaseID, APhaseTypeID, AEnumPhasesProc);
  }
  void EnumerateStagedUserFeaturesOfMeshEntity(TDBId AProjectID, TDBId AMeshEntityID,
                                               const TEnumStagedUserFeaturesProcRef& AProc) {
    // Needs the project as well as the mesh entity, whereas the walk by mesh gets by with the mesh
    // id alone.
    DoEnumerateStagedUserFeaturesOfMeshEntity(AProjectID, AMeshEntityID, AProc);
  }
  void EnumerateStagedUserFeaturesOfPhase(TDBId AProjectID, TDBId APhaseID,
                                          const TEnumStagedUserFeaturesProcRef& AProc) {
    // The features of a phase come without their state there; GetStagedUserFeaturePhaseState gives
    // material and enabled flag for each pair of phase and feature.
    DoEnumerateStagedUserFeaturesOfPhase(AProjectID, APhaseID, AProc);
  }
  void EnumerateStagedUserFeaturesOfMesh(TDBId AMeshID, const TEnumStagedUserFeaturesProcRef& AProc) {
    DoEnumerateStagedUserFeaturesOfMesh(AMeshID, AProc);
  }
  void EnumerateSUFGlobalParameters(TDBId AStagedUserFeatureId, const TEnumSUFParametersProcRef& AProc) {
    // Rows carry AParentParameterDataID beside their own id, so nested parameters can be put
    // together as a tree from a single walk.
    DoEnumerateSUFGlobalParameters(AStagedUserFeatureId, AProc);
  }
  void EnumerateSUFPhaseParameters(TDBId AStagedUserFeaturePhaseStateId, const TEnumSUFParametersProcRef& AProc) {
    // Wants a phase state id. A feature id is also a TDBId and would compile here, but it would
    // name a different kind of row.
    DoEnumerateSUFPhaseParameters(AStagedUserFeaturePhaseStateId, AProc);
  }
  void EnumerateSteps(TDBId APhaseID, const TEnumStepsProcRef& AEnumStepsProc) {
    // The step ids given here are the keys for the two result walks,
    // EnumerateStepMeshEntityResults and EnumerateStepMeshlessResults.
    DoEnumerateSteps(APhaseID, AEnumStepsProc);
  }
  void EnumerateMeshEntities(TDBId AMeshID, const TEnumMeshEntitiesProcRef& AEnumMeshEntitiesProc) {
    // Gives the description of each entity, with the number of its components but not the
    // components; those come from CreateMeshEntityComponentBLOB.
    DoEnumerateMeshEntities(AMeshID, AEnumMeshEntitiesProc);
  }
  void EnumerateStepMeshEntityResults(TDBId AStepID, const TEnumStepMeshEntityResultsProcRef& AProc) {
    // The rows hold ids, sizes and layouts only. The values of a row are fetched with
    // CreateMeshEntityResultBLOB and its AResultID, so a caller can pass over results it does not
    // want without reading them.
    DoEnumerateStepMeshEntityResults(AStepID, AProc);
  }
  void EnumerateStepMeshlessResults(TDBId AStepID, const TEnumStepMeshlessResultsProcRef& AProc) {
    // A row has neither mesh entity nor data layout, and its values come from
    // CreateMeshlessResultBLOB. A result id from the other walk does not belong there.
    DoEnumerateStepMeshlessResults(AStepID, AProc);
  }
  void EnumerateConnectedMeshEntities(TDBId AMeshEntityId, TDBId AConnectionTypeId,
                                      const TEnumConnectedMeshEntities& AProc) {
    // The callback receives just the id of the connected entity; the kind of connection is the one
    // the caller asked for.
    DoEnumerateConnectedMeshEntities(AMeshEntityId, AConnectionTypeId, AProc);
  }
  void EnumerateProjectProperties(TDBId AProjectId, const TEnumProjectPropertiesProcRef& AProc) {
    // APropertiesDataID of a row is what CreateProjectPropertiesDataBLOB takes, and
    // ADataInterpretationID says how its bytes are to be read.
    DoEnumerateProjectProperties(AProjectId, AProc);
  }
  void EnumeratePhaseParameters(TDBId APhaseId, const TEnumPhaseParameterProcRef& AProc) {
    // A row whose ADataInterpretationID is NullDBId has no data to read, which follows from the
    // rule for InsertPhaseParameter. For the others CreatePhaseParameterDataBLOB takes the
    // AParameterDataID.
    DoEnumeratePhaseParameters(APhaseId, AProc);
  }

  // BLOBs, wrapped without copying; null for an empty BLOB (except material
  // parameters, which always give a block, maybe of size 0).
  TStrategy CreateNodeCoordinatesBLOB(TDBId AMeshID) { return DoCreateNodeCoordinatesBLOB(AMeshID); }
  TStrategy CreateMeshEntityComponentBLOB(TDBId AMeshEntityID) {
    // The components went in as unsigned 64-bit numbers through InsertMeshEntity, but the block
    // says nothing of that by its type.
    return DoCreateMeshEntityComponentBLOB(AMeshEntityID);
  }
  TStrategy CreateMeshEntityResultBLOB(TDBId AMeshEntityResultID) {
    // Test the pointer before using it: an empty result is a null pointer here and not a block of
    // size 0.
    return DoCreateMeshEntityResultBLOB(AMeshEntityResultID);
  }
  // The counterpart of CreateMeshEntityResultBLOB for results without a mesh entity, with the same
  // null for an empty one.
  TStrategy CreateMeshlessResultBLOB(TDBId AMeshlessResultID) { return DoCreateMeshlessResultBLOB(AMeshlessResultID); }
  TStrategy CreateSUFGlobalParameterDataBLOB(TDBId ASufParameterId) {
    // Takes the id of a data row, as a walk gives it first, and not the id of the parameter's
    // type, which comes second in the same callback.
    return DoCreateSUFGlobalParameterDataBLOB(ASufParameterId);
  }
  TStrategy CreateSUFPhaseParameterDataBLOB(TDBId ASufParameterId) {
    return DoCreateSUFPhaseParameterDataBLOB(ASufParameterId);
  }
  TStrategy CreateProjectPropertiesDataBLOB(TDBId AProjectPropertiesDataId) {
    // Wants the first value of the walk over project properties, the data row, and neither the
    // project nor the property type.
    return DoCreateProjectPropertiesDataBLOB(AProjectPropertiesDataId);
  }
  TStrategy CreatePhaseParameterDataBLOB(TDBId APhaseParameterId) {
    return DoCreatePhaseParameterDataBLOB(APhaseParameterId);
  }
  TStrategy CreateMaterialParameterDataBLOB(TDBId AParameterId) {
    // A test for null does not tell whether there is data here; the size of the block does.
    return DoCreateMaterialParameterDataBLOB(AParameterId);
  }

  // Inserts: the new row's id.
  TDBId InsertPhase(std::int32_t APhaseNumber, const std::string& APhaseName, TDBId AProjectID, TDBId AParentPhaseID) {
    // The number is what GetPhaseID later looks for; the id returned is what steps, parameters and
    // states of the phase refer to.
    return DoInsertPhase(APhaseNumber, APhaseName, AProjectID, AParentPhaseID);
  }
  TDBId InsertAuxiliaryPhase(TDBId AMainPhaseId, TDBId APhaseTypeID) {
    // No number, name or project is passed: an auxiliary phase is described by its main phase and
    // its type alone.
    return DoInsertAuxiliaryPhase(AMainPhaseId, APhaseTypeID);
  }
  // ERangeError for a step number outside the 32-bit range.
  TDBId InsertStep(TDBId APhaseId, std::int64_t AStepNumber) { return DoInsertStep(APhaseId, AStepNumber); }
  // Text that is no GUID is accepted by the type, and EnumerateProjects then reports a derived
  // GUID in its place.
  TDBId InsertProject(const std::string& AIdentification) { return DoInsertProject(AIdentification); }
  TDBId InsertMesh(std::int32_t ADimension, std::uint64_t ANodeCount, TDBId AProjectId,
                   std::span<const double> ANodeCoordinates) {
    // The span only points at the caller's numbers, so the buffer has to stay alive and unchanged
    // until the call returns.
    return DoInsertMesh(ADimension, ANodeCount, AProjectId, ANodeCoordinates);
  }
  TDBId InsertMeshComponentType(const std::string& ADescription, TDBId AMeshElementTypeId,
                                TDBId AIntegrationMethodTypeId) {
    // Has the same three values that GetMeshComponentType reads back for the id returned.
    return DoInsertMeshComponentType(ADescription, AMeshElementTypeId, AIntegrationMethodTypeId);
  }
  TDBId InsertVariable(const std::string& AVariableName, const std::string& AVariableOrigin, TDBId AQuantityID) {
    return DoInsertVariable(AVariableName, AVariableOrigin, AQuantityID);
  }
  TDBId InsertMeshEntity(const std::string& AName, TDBId ACreatorId, TDBId AMeshId, TDBId AMeshComponentTypeId,
                         std::uint64_t ANrComponents, TDBId AMeshEntityApplicationId,
                         std::span<const std::uint64_t> AEntityData) {
    // Mesh and component type must have ids already, so both are inserted before their entities.
    // AEntityData holds whole numbers, unlike the node coordinates of InsertMesh, which are
    // doubles.
    return DoInsertMeshEntity(AName, ACreatorId, AMeshId, AMeshComponentTypeId, ANrComponents, AMeshEntityApplicationId,
                              AEntityData);
  }
  TDBId InsertMeshEntityResult(TDBId AStepId, TDBId AVariableId, TDBId ACreatorId, TDBId AMeshEntityId,
                               TDBId ADataLayoutId, std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                               std::span<const std::uint8_t> AData) {
    // The data goes in as raw bytes. The layout, the component size and the interpretation are the
    // only record of what they mean, so a wrong id does not fail here but shows later, when the
    // values are read.
    return DoInsertMeshEntityResult(AStepId, AVariableId, ACreatorId, AMeshEntityId, ADataLayoutId, AComponentSize,
                                    ADataInterpretationId, AData);
  }
  TDBId InsertMeshlessResult(std::uint64_t AComponentSize, TDBId ACreatorId, TDBId AStepId, TDBId AResultVariableId,
                             TDBId ADataInterpretationId, std::span<const std::uint8_t> AData) {
    // Mind the order: component size, creator, step, variable. InsertMeshEntityResult has step,
    // variable, creator, and a call rewritten from one to the other compiles also with the old
    // order.
    return DoInsertMeshlessResult(AComponentSize, ACreatorId, AStepId, AResultVariableId, ADataInterpretationId, AData);
  }
  TDBId InsertStagedUserFeature(const std::string& AName, const TGUID& AIdentification, TDBId AMeshEntityId,
                                TDBId AStructureTypeId) {
    // The GUID is handed over by the caller, so it is also the caller who keeps it the same across
    // databases that are to be compared.
    return DoInsertStagedUserFeature(AName, AIdentification, AMeshEntityId, AStructureTypeId);
  }
  // Exception "Unable to find material with uid %s" for a GUID no material has.
  TDBId InsertStagedUserFeaturePhaseState(TDBId APhaseId, TDBId AStagedUserFeatureId, bool AIsEnabled,
                                          const TGUID& AMaterialIdentification) {
    // Needs three things to exist first: the phase, the feature and the material with this GUID.
    return DoInsertStagedUserFeaturePhaseState(APhaseId, AStagedUserFeatureId, AIsEnabled, AMaterialIdentification);
  }
  TDBId InsertSUFGlobalParameter(TDBId AStagedUserFeatureParameterId, TDBId ACreatorId, TDBId AStagedUserFeatureId,
                                 TDBId ADataLayoutId, std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                                 std::span<const std::uint8_t> AData, TDBId AParentParameterDataId) {
    // The parent comes last, after the data. It is the id of another data row, so a parent is
    // inserted before its children.
    return DoInsertSUFGlobalParameter(AStagedUserFeatureParameterId, ACreatorId, AStagedUserFeatureId, ADataLayoutId,
                                      AComponentSize, ADataInterpretationId, AData, AParentParameterDataId);
  }
  TDBId InsertSUFPhaseParameter(TDBId AStagedUserFeatureParameterId, TDBId ACreatorId,
                                TDBId AStagedUserFeaturePhaseStateId, TDBId ADataLayoutId, std::uint64_t AComponentSize,
                                TDBId ADataInterpretationId, std::span<const std::uint8_t> AData,
                                TDBId AParentParameterDataId) {
    // The third argument is the phase state from InsertStagedUserFeaturePhaseState or
    // GetStagedUserFeaturePhaseStateID.
    return DoInsertSUFPhaseParameter(AStagedUserFeatureParameterId, ACreatorId, AStagedUserFeaturePhaseStateId,
                                     ADataLayoutId, AComponentSize, ADataInterpretationId, AData,
                                     AParentParameterDataId);
  }
  TDBId InsertMeshEntityInterconnectivity(TDBId ASourceMeshEntityId, TDBId ATargetMeshEntityId,
                                          TDBId AInterconnectivityTypeId) {
    // The link has a direction: source first, target second. Swapping the two compiles and records
    // another link.
    return DoInsertMeshEntityInterconnectivity(ASourceMeshEntityId, ATargetMeshEntityId, AInterconnectivityTypeId);
  }
  TDBId InsertProjectProperties(TDBId AProjectId, TDBId AProjectPropertiesId, TDBId ADataInterpretationId,
                                std::span<const std::uint8_t> AData) {
    // AProjectPropertiesId says which property is meant, while the id returned is that of the new
    // data row.
    return DoInsertProjectProperties(AProjectId, AProjectPropertiesId, ADataInterpretationId, AData);
  }
  // A parameter of a phase (AParentParameterDataId and ADataInterpretationId:
  // NullDBId for none; no data without an interpretation).
  TDBId InsertPhaseParameter(TDBId APhaseId, TDBId AParameterTypeId, TDBId ACreatorId, TDBId AParentParameterDataId,
                             TDBId ADataInterpretationId, std::span<const std::uint8_t> AData) {
    // An empty span with NullDBId as the interpretation inserts a parameter without data, for
    // instance one that serves only as the parent of others.
    return DoInsertPhaseParameter(APhaseId, AParameterTypeId, ACreatorId, AParentParameterDataId, ADataInterpretationId,
                                  AData);
  }

  // Nested transactions: the outermost pair starts and commits one.
  void BeginTransaction() { DoBeginTransaction(); }
  // A read transaction (ended by EndTransaction): the reads until the matching
  // end see one state of the file, which is locked once for all of them.
  void BeginReadTransaction() { DoBeginReadTransaction(); }
  // Takes no argument to say which begin it closes, so begins and ends have to be paired by the
  // caller, also on the path of an exception. After begin, begin, end the outer transaction is
  // still open and nothing has been committed.
  void EndTransaction() { DoEndTransaction(); }

  // Curve points.
  TDBId CreateCurvePoint(const std::string& AName, TDBId ALocalNodeId, TDBId ALocalElementId, TDBId ADataLayoutId,
                         TDBId AParentMeshEntityId, TDBId ACreatorId) {
    // Node and element are given as local ids, ahead of the layout and the parent mesh entity. The
    // id returned is needed later to delete the point.
    return DoCreateCurvePoint(AName, ALocalNodeId, ALocalElementId, ADataLayoutId, AParentMeshEntityId, ACreatorId);
  }
  // Works on the id of the point itself and not on that of its parent mesh entity.
  void DeleteCurvePointById(TDBId ACurvePointEntityId) { DoDeleteCurvePoint(ACurvePointEntityId); }

  // Materials.
  TDBId InsertMaterial(TDBId AProjectID, const std::string& AName, const TGUID& AIdentification) {
    // Top-level materials hang on a project, child materials on another material; hence the
    // project id here and the parent id in InsertChildMaterial.
    return DoInsertMaterial(AProjectID, AName, AIdentification);
  }
  TDBId InsertChildMaterial(const std::string& AName, const TGUID& AIdentification, TDBId AParentMaterialID) {
    // No project is asked for, since the parent material already stands for it. The parent has to
    // be inserted first.
    return DoInsertChildMaterial(AName, AIdentification, AParentMaterialID);
  }
  TDBId InsertOrReplaceMaterialParameterData(TDBId AMaterialID, TDBId AParameterID, TDBId ADataInterpretationID,
                                             const TDataOwningStrategy* AParameterData) {
    // A material has one value per parameter type: a second call for the same pair takes the place
    // of the first and does not add a row. The data pointer is lent for the call.
    return DoInsertOrReplaceMaterialParameterData(AMaterialID, AParameterID, ADataInterpretationID, AParameterData);
  }
  void DeleteMaterial(TDBId AMaterialID) { DoDeleteMaterial(AMaterialID); }
  void DeleteMaterialParameterData(TDBId AMaterialID, TDBId AMaterialParameterID) {
    // Names the value by material and parameter type, not by the data id that
    // GetMaterialParameterDataId returns.
    DoDeleteMaterialParameterData(AMaterialID, AMaterialParameterID);
  }
  // Goes by project and gives no list of what it removed, so material ids kept from before should
  // be looked up again by GUID.
  void DeleteUnusedMaterials(TDBId AProjectID) { DoDeleteUnusedMaterials(AProjectID); }
  TDBId GetNullMaterialId(TDBId AProjectID) { return DoGetNullMaterialId(AProjectID); }
  // A std::string picks this overload even when it holds the text of a GUID, and the default body
  // then raises EAbstractError. Convert the text to a TGUID to get the other one.
  TDBId GetMaterialId(const std::string& AName) { return DoGetMaterialId(AName); }
  // NullDBId when no material has the GUID.
  TDBId GetMaterialId(const TGUID& AIdentification) { return DoGetMaterialId(AIdentification); }
  void GetMaterialInfo(TDBId AMaterialID, std::string& AMaterialName, TGUID& AMaterialIdentification) {
    // Name and GUID come back together, both through references, so one call is enough to label a
    // material.
    DoGetMaterialInfo(AMaterialID, AMaterialName, AMaterialIdentification);
  }
  // ERangeError for a negative id.
  void EnumerateMaterials(std::int64_t AProjectID, const TEnumMaterialsProcRef& AProc) {
    // The id is a signed number here, while project ids elsewhere are TDBId, so a conversion takes
    // place at the call.
    DoEnumerateMaterials(AProjectID, AProc);
  }
  void EnumerateChildMaterials(std::int64_t AParentMaterialID, const TEnumMaterialsProcRef& AProc) {
    // Goes down from the given material; to list a whole tree, the callback can start this walk
    // again with each AMaterialID it receives.
    DoEnumerateChildMaterials(AParentMaterialID, AProc);
  }
  void EnumerateMaterialParameters(TDBId AMaterialID, const TEnumMaterialParametersProcRef& AProc) {
    // AParameterDataID is the last value of the callback, after type and interpretation; in the
    // walks over phase and staged feature parameters it is the first.
    DoEnumerateMaterialParameters(AMaterialID, AProc);
  }
  // ERangeError when the material has no parameter of that type.
  TDBId GetMaterialParameterDataId(TDBId AMaterialID, TDBId AMaterialParameterID) {
    // Unlike GetMaterialId, which answers NullDBId, a missing parameter raises here. Code that
    // only wants to know whether one exists can walk EnumerateMaterialParameters instead.
    return DoGetMaterialParameterDataId(AMaterialID, AMaterialParameterID);
  }
  TStrategy GetMaterialParameterData(TDBId AMaterialParameterDataID, TDBId& ADataInterpretationID) {
    // Takes the id of the data row, so reading one value is two steps: GetMaterialParameterDataId
    // for material and type, then this call with its result.
    return DoGetMaterialParameterData(AMaterialParameterDataID, ADataInterpretationID);
  }

  // Results on request: empty when the library cannot give them (nothing stored
  // to derive them from, a layout it does not convert to). A file damaged where
  // the library read it, or that could not be read, raises ESQLiteApi instead: it
  // is said, never taken for a result that is not there. The block of a result
  // is the caller's; AFreeApiBlobOnDestruction is kept for callers that pass it,
  // the block is handed back to the library either way.
  TOptional<TBlobValue> CreateDerivedResult(TDBId AVariableID, TDBId AMeshEntityID, TDBId AStepID, TDBId ADataLayoutID,
                                            std::uint64_t ACalculationDataLayout, bool AReturnBlob,
                                            bool AStoreInDatabase, bool AAsyncStorage, bool AFreeApiBlobOnDestruction,
                                            TDBId& AResultID) {
    // Two booleans steer what becomes of the result, one for returning the block and one for
    // storing it. An empty optional after a call with AReturnBlob set means that the result could
    // not be given, not that reading failed.
    return DoCreateDerivedResult(AVariableID, AMeshEntityID, AStepID, ADataLayoutID, ACalculationDataLayout,
                                 AReturnBlob, AStoreInDatabase, AAsyncStorage, AFreeApiBlobOnDestruction, AResultID);
  }
  TOptional<TBlobValue> ComputeSingleCurveResult(TDBId ACurvePointMeshEntityID, TDBId AVariableID, TDBId AStepID,
                                                 bool AStoreInDatabase) {
    // The curve point alone says where, so no mesh entity or layout is passed. The same rule holds
    // as for CreateDerivedResult: empty for no result, an exception for a damaged file.
    return DoComputeSingleCurveResult(ACurvePointMeshEntityID, AVariableID, AStepID, AStoreInDatabase);
  }
  TVariables GetStoredVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) {
    // For a mesh entity at one step. The list can be handed on to GetPossibleVariablesOnMeshEntity
    // as its AStoredVariables.
    return DoGetStoredVariablesOnMeshEntity(AMeshEntityID, AStepID);
  }
  // Empty when the library fails.
  TVariables GetPossibleVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId APhaseID, const TVariables& AStoredVariables) {
    // An empty list does not prove that nothing is possible, since a failure looks the same to the
    // caller.
    return DoGetPossibleVariablesOnMeshEntity(AMeshEntityID, APhaseID, AStoredVariables);
  }
  TVariables GetAvailableVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) {
    // Asks by step like the stored variables, so the caller need not bring a list as for the
    // possible ones.
    return DoGetAvailableVariablesOnMeshEntity(AMeshEntityID, AStepID);
  }
  // Cut blocks (the input stays the caller's).
  TStrategy ExtractComponentFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                     std::uint64_t AComponentCount, std::uint64_t AComponentIndex) {
    // The count says how many components belong to one entry, the index which of them is wanted.
    // Both are unsigned and of one type, so their order in the call is easily mistaken: the count
    // comes first.
    return DoExtractComponentFromBlob(ABlob, ADataInterpretationId, AComponentCount, AComponentIndex);
  }
  TStrategy ExtractSliceFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                 std::uint64_t AComponentCount, std::uint64_t AOffset, std::uint64_t ALength) {
    // Offset and length follow the component count. All three are unsigned 64-bit numbers, so a
    // negative offset computed by the caller arrives as a huge one.
    return DoExtractSliceFromBlob(ABlob, ADataInterpretationId, AComponentCount, AOffset, ALength);
  }
  TStrategy ComputeVectorLengthFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                        std::uint64_t AComponentCount) {
    // Needs the interpretation and the component count because the block itself does not tell
    // where one vector ends and the next begins.
    return DoComputeVectorLengthFromBlob(ABlob, ADataInterpretationId, AComponentCount);
  }
  // The three checks answer with a bool, so an id kept from earlier can be tested without catching
  // an exception for a missing row.
  bool PhaseExists(TDBId APhaseId) { return DoPhaseExists(APhaseId); }
  bool StepExists(TDBId AStepId) { return DoStepExists(AStepId); }
  bool MeshExists(TDBId AMeshId) { return DoMeshExists(AMeshId); }
  // Hands over a block like the BLOB reads, owned by the caller through the unique_ptr.
  TStrategy GetUniqueNodesOfMeshEntity(TDBId AMeshEntityId) { return DoGetUniqueNodesOfMeshEntity(AMeshEntityId); }
  void ClearCachedResultByMeshEntity(TDBId AMeshEntityId) { DoClearCachedResultByMeshEntity(AMeshEntityId); }

protected:
  // An implementation has to turn its failures into the returned status, because the public
  // operation passes the call straight on and catches nothing.
  virtual std::int32_t DoOpenDatabase(const std::string& AFileName, bool AReadOnly) = 0;
  virtual void DoCloseDatabase() = 0;
  // An implementation has to keep two cases apart: no such type gives false, a type that is there
  // but cannot be read raises.
  virtual bool DoGetMeshComponentType(TDBId AMeshComponentTypeID, std::string& ADescription, TDBId& AMeshElementTypeID,
                                      TDBId& AIntegrationMethodTypeID) = 0;
  // The variable's display text (of the vocabulary) unless a gateway knows better.
  virtual std::string DoGetResultVariableDescription(TProjectDB::TResultVariable AVariable);
  virtual void DoGetStagedUserFeaturePhaseState(TDBId APhaseID, TDBId AStagedUserFeatureID, TGUID& AMaterialGUID,
                                                bool& AIsEnabled) = 0;
  virtual void DoGetStagedUserFeaturePhaseStateID(TDBId APhaseID, TDBId AStagedUserFeatureID,
                                                  TDBId& ASUFPhaseStateId) = 0;
  // The four lookups below have no way to say "not found" but their result or an exception, as
  // there is no separate flag.
  virtual TDBId DoGetParameterIdOfGlobalSUFData(TDBId AId) = 0;
  virtual TDBId DoGetCreatorIdOfGlobalSUFData(TDBId AId) = 0;
  virtual TDBId DoGetParameterIdOfPhaseSUFData(TDBId AId) = 0;
  virtual TDBId DoGetCreatorIdOfPhaseSUFData(TDBId AId) = 0;
  virtual TDBId DoGetPhaseID(std::int32_t APhaseNumber, TDBId AProjectId) = 0;
  virtual TDBId DoGetVariableIdByNameAndOrigin(const std::string& AVariableName,
                                               const std::string& AVariableOrigin) = 0;
  virtual TDBId DoGetVariableIdByName(const std::string& AVariableName) = 0;
  // Result and reference must both be set: the caller needs the two numbers together to know the
  // range.
  virtual TDBId DoGetCustomVariableIds(TDBId& AMinId) = 0;
  virtual std::string DoGetVariableInfo(TDBId AVariableId, std::string& AOrigin, TDBId& AQuantityId) = 0;
  virtual TDBId DoGetProjectIDFromGUID(const TGUID& AProjectGUID) = 0;
  // For every walk an implementation has to release what it holds when the callback raises, and
  // keep no state that a second walk started from the callback would overwrite.
  virtual void DoEnumerateProjects(const TEnumProjectsProcRef& AProc) = 0;
  virtual void DoEnumerateMeshes(TDBId AProjectID, const TEnumMeshesProcRef& AProc) = 0;
  virtual void DoEnumeratePhases(TDBId AProjectID, const TEnumPhasesProcRef& AProc) = 0;
  virtual void DoEnumerateAuxiliaryPhases(TDBId AMainPhaseID, TDBId APhaseTypeID, const TEnumPhasesProcRef& AProc) = 0;
  virtual void DoEnumerateStagedUserFeaturesOfMeshEntity(TDBId AProjectID, TDBId AMeshEntityID,
                                                         const TEnumStagedUserFeaturesProcRef& AProc) = 0;
  virtual void DoEnumerateStagedUserFeaturesOfPhase(TDBId AProjectID, TDBId APhaseID,
                                                    const TEnumStagedUserFeaturesProcRef& AProc) = 0;
  virtual void DoEnumerateStagedUserFeaturesOfMesh(TDBId AMeshID, const TEnumStagedUserFeaturesProcRef& AProc) = 0;
  virtual void DoEnumerateSUFGlobalParameters(TDBId AStagedUserFeatureId, const TEnumSUFParametersProcRef& AProc) = 0;
  virtual void DoEnumerateSUFPhaseParameters(TDBId AStagedUserFeaturePhaseStateId,
                                             const TEnumSUFParametersProcRef& AProc) = 0;
  virtual void DoEnumerateSteps(TDBId APhaseID, const TEnumStepsProcRef& AProc) = 0;
  virtual void DoEnumerateMeshEntities(TDBId AMeshID, const TEnumMeshEntitiesProcRef& AProc) = 0;
  virtual void DoEnumerateStepMeshEntityResults(TDBId AStepID, const TEnumStepMeshEntityResultsProcRef& AProc) = 0;
  virtual void DoEnumerateStepMeshlessResults(TDBId AStepID, const TEnumStepMeshlessResultsProcRef& AProc) = 0;
  virtual void DoEnumerateConnectedMeshEntities(TDBId AMeshEntityId, TDBId AConnectionTypeId,
                                                const TEnumConnectedMeshEntities& AProc) = 0;
  virtual void DoEnumerateProjectProperties(TDBId AProjectId, const TEnumProjectPropertiesProcRef& AProc) = 0;
  virtual void DoEnumeratePhaseParameters(TDBId APhaseId, const TEnumPhaseParameterProcRef& AProc) = 0;
  // For the BLOB reads an implementation returns null for an empty BLOB, so callers may take a
  // non-null pointer as data that is there.
  virtual TStrategy DoCreateNodeCoordinatesBLOB(TDBId AMeshID) = 0;
  virtual TStrategy DoCreateMeshEntityComponentBLOB(TDBId AMeshEntityID) = 0;
  virtual TStrategy DoCreateMeshEntityResultBLOB(TDBId AMeshEntityResultID) = 0;
  virtual TStrategy DoCreateMeshlessResultBLOB(TDBId AMeshlessResultID) = 0;
  virtual TStrategy DoCreateSUFGlobalParameterDataBLOB(TDBId ASufParameterId) = 0;
  virtual TStrategy DoCreateSUFPhaseParameterDataBLOB(TDBId ASufParameterId) = 0;
  virtual TStrategy DoCreateProjectPropertiesDataBLOB(TDBId AProjectPropertiesDataId) = 0;
  virtual TStrategy DoCreatePhaseParameterDataBLOB(TDBId APhaseParameterId) = 0;
  // The exception among the BLOB reads: an implementation returns an object here even for size 0.
  virtual TStrategy DoCreateMaterialParameterDataBLOB(TDBId AParameterId) = 0;
  virtual TDBId DoInsertPhase(std::int32_t APhaseNumber, const std::string& APhaseName, TDBId AProjectID,
                              TDBId AParentPhaseID) = 0;
  virtual TDBId DoInsertAuxiliaryPhase(TDBId AMainPhaseId, TDBId APhaseTypeID) = 0;
  // The range has to be checked before the number is narrowed to 32 bits. After a cast, 4294967297
  // would be 1 and pass for a valid step.
  virtual TDBId DoInsertStep(TDBId APhaseId, std::int64_t AStepNumber) = 0;
  virtual TDBId DoInsertProject(const std::string& AIdentification) = 0;
  virtual TDBId DoInsertMesh(std::int32_t ADimension, std::uint64_t ANodeCount, TDBId AProjectId,
                             std::span<const double> ANodeCoordinates) = 0;
  virtual TDBId DoInsertMeshComponentType(const std::string& ADescription, TDBId AMeshElementTypeId,
                                          TDBId AIntegrationMethodTypeId) = 0;
  virtual TDBId DoInsertVariable(const std::string& AVariableName, const std::string& AVariableOrigin,
                                 TDBId AQuantityID) = 0;
  // Name and span are references to the caller's data, so an implementation that wants to keep
  // them beyond the call has to copy them.
  virtual TDBId DoInsertMeshEntity(const std::string& AName, TDBId ACreatorId, TDBId AMeshId,
                                   TDBId AMeshComponentTypeId, std::uint64_t ANrComponents,
                                   TDBId AMeshEntityApplicationId, std::span<const std::uint64_t> AEntityData) = 0;
  virtual TDBId DoInsertMeshEntityResult(TDBId AStepId, TDBId AVariableId, TDBId ACreatorId, TDBId AMeshEntityId,
                                         TDBId ADataLayoutId, std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                                         std::span<const std::uint8_t> AData) = 0;
  virtual TDBId DoInsertMeshlessResult(std::uint64_t AComponentSize, TDBId ACreatorId, TDBId AStepId,
                                       TDBId AResultVariableId, TDBId ADataInterpretationId,
                                       std::span<const std::uint8_t> AData) = 0;
  virtual TDBId DoInsertStagedUserFeature(const std::string& AName, const TGUID& AIdentification, TDBId AMeshEntityId,
                                          TDBId AStructureTypeId) = 0;
  virtual TDBId DoInsertStagedUserFeaturePhaseState(TDBId APhaseId, TDBId AStagedUserFeatureId, bool AIsEnabled,
                                                    const TGUID& AMaterialIdentification) = 0;
  virtual TDBId DoInsertSUFGlobalParameter(TDBId AStagedUserFeatureParameterId, TDBId ACreatorId,
                                           TDBId AStagedUserFeatureId, TDBId ADataLayoutId,
                                           std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                                           std::span<const std::uint8_t> AData, TDBId AParentParameterDataId) = 0;
  virtual TDBId DoInsertSUFPhaseParameter(TDBId AStagedUserFeatureParameterId, TDBId ACreatorId,
                                          TDBId AStagedUserFeaturePhaseStateId, TDBId ADataLayoutId,
                                          std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                                          std::span<const std::uint8_t> AData, TDBId AParentParameterDataId) = 0;
  virtual TDBId DoInsertMeshEntityInterconnectivity(TDBId ASourceMeshEntityId, TDBId ATargetMeshEntityId,
                                                    TDBId AInterconnectivityTypeId) = 0;
  virtual TDBId DoInsertProjectProperties(TDBId AProjectId, TDBId AProjectPropertiesId, TDBId ADataInterpretationId,
                                          std::span<const std::uint8_t> AData) = 0;
  virtual TDBId DoInsertPhaseParameter(TDBId APhaseId, TDBId AParameterTypeId, TDBId ACreatorId,
                                       TDBId AParentParameterDataId, TDBId ADataInterpretationId,
                                       std::span<const std::uint8_t> AData) = 0;
  // An implementation has to count the nesting itself, as the forwarders keep no state. Only the
  // first begin may start a transaction, and only the last end may commit it.
  virtual void DoBeginTransaction() = 0;
  virtual void DoBeginReadTransaction() = 0;
  // Serves both kinds of begin, so an implementation has to remember which kind the outermost one
  // was.
  virtual void DoEndTransaction() = 0;
  virtual TDBId DoCreateCurvePoint(const std::string& AName, TDBId ALocalNodeId, TDBId ALocalElementId,
                                   TDBId ADataLayoutId, TDBId AParentMeshEntityId, TDBId ACreatorId) = 0;
  virtual void DoDeleteCurvePoint(TDBId ACurvePointEntityId) = 0;
  virtual TDBId DoInsertMaterial(TDBId AProjectID, const std::string& AName, const TGUID& AIdentification) = 0;
  virtual TDBId DoInsertChildMaterial(const std::string& AName, const TGUID& AIdentification,
                                      TDBId AParentMaterialID) = 0;
  // AParameterData is a raw pointer to const: an implementation reads it and must not delete it.
  virtual TDBId DoInsertOrReplaceMaterialParameterData(TDBId AMaterialID, TDBId AParameterID,
                                                       TDBId ADataInterpretationID,
                                                       const TDataOwningStrategy* AParameterData) = 0;
  virtual void DoDeleteMaterial(TDBId AMaterialID) = 0;
  virtual void DoDeleteMaterialParameterData(TDBId AMaterialID, TDBId AMaterialParameterID) = 0;
  virtual void DoDeleteUnusedMaterials(TDBId AProjectID) = 0;
  virtual TDBId DoGetNullMaterialId(TDBId AProjectID) = 0;
  // Looking a material up by name is not offered: raises EAbstractError.
  virtual TDBId DoGetMaterialId(const std::string& AName);
  // Shares its name with the form above. Overriding only this one hides the other inside the
  // derived class, but calls through the public GetMaterialId still reach both.
  virtual TDBId DoGetMaterialId(const TGUID& AIdentification) = 0;
  virtual void DoGetMaterialInfo(TDBId AMaterialID, std::string& AMaterialName, TGUID& AMaterialIdentification) = 0;
  // An implementation has to refuse a negative id before converting it to TDBId, where -1 would
  // become 18446744073709551615 and look like any other id.
  virtual void DoEnumerateMaterials(std::int64_t AProjectID, const TEnumMaterialsProcRef& AProc) = 0;
  virtual void DoEnumerateChildMaterials(std::int64_t AParentMaterialID, const TEnumMaterialsProcRef& AProc) = 0;
  virtual void DoEnumerateMaterialParameters(TDBId AMaterialID, const TEnumMaterialParametersProcRef& AProc) = 0;
  // Has to raise ERangeError when the pair is not there, so a caller may use the result without
  // testing it.
  virtual TDBId DoGetMaterialParameterDataId(TDBId AMaterialID, TDBId AMaterialParameterID) = 0;
  virtual TStrategy DoGetMaterialParameterData(TDBId AMaterialParameterDataID, TDBId& ADataInterpretationID) = 0;
  // An implementation has to sort the library's failures into two groups: those that mean there is
  // no result give an empty optional, those that mean a damaged or unreadable file raise.
  virtual TOptional<TBlobValue> DoCreateDerivedResult(TDBId AVariableID, TDBId AMeshEntityID, TDBId AStepID,
                                                      TDBId ADataLayoutID, std::uint64_t ACalculationDataLayout,
                                                      bool AReturnBlob, bool AStoreInDatabase, bool AAsyncStorage,
                                                      bool AFreeApiBlobOnDestruction, TDBId& AResultID) = 0;
  virtual TOptional<TBlobValue> DoComputeSingleCurveResult(TDBId ACurvePointMeshEntityID, TDBId AVariableID,
                                                           TDBId AStepID, bool AStoreInDatabase) = 0;
  virtual TVariables DoGetStoredVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) = 0;
  // Failures end in an empty list here, so an implementation does not let the library's status
  // through as an exception.
  virtual TVariables DoGetPossibleVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId APhaseID,
                                                        const TVariables& AStoredVariables) = 0;
  virtual TVariables DoGetAvailableVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) = 0;
  // The input blocks of the three operations below are only lent, and the result needs an owner of
  // its own, so returning a wrapper around the input's memory without ownership would break both
  // rules.
  virtual TStrategy DoExtractComponentFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                               std::uint64_t AComponentCount, std::uint64_t AComponentIndex) = 0;
  virtual TStrategy DoExtractSliceFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                           std::uint64_t AComponentCount, std::uint64_t AOffset,
                                           std::uint64_t ALength) = 0;
  virtual TStrategy DoComputeVectorLengthFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                                  std::uint64_t AComponentCount) = 0;
  virtual bool DoPhaseExists(TDBId APhaseId) = 0;
  virtual bool DoStepExists(TDBId AStepId) = 0;
  virtual bool DoMeshExists(TDBId AMeshId) = 0;
  virtual TStrategy DoGetUniqueNodesOfMeshEntity(TDBId AMeshEntityId) = 0;
  // Concerns one mesh entity and returns nothing; results kept for other entities are not named by
  // the call.
  virtual void DoClearCachedResultByMeshEntity(TDBId AMeshEntityId) = 0;
};

}  // namespace qvx
