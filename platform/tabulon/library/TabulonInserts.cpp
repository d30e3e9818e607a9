// Inserts. Every row is checked before it is written: the rows it refers to
// exist, and its data fits its metadata exactly, so that readers never meet a
// row of another shape than its columns announce.
#include <limits>
#include <string>

#include "platform/quadrix/ElementTopology.h"
#include "platform/tabulon/ProjectDBVocabulary.h"
#include "platform/tabulon/library/TabulonDatabase.h"
#include "platform/tabulon/library/TabulonSchema.h"

namespace tabulon {

namespace tabulon_inserts {

using namespace qvx::TProjectDB;

// Raises TABULON_NOT_FOUND "no <what> <id>" unless the table has a row of that id.
void RequireRow(TDatabase& ADatabase, const char* ATable, const char* AWhat, std::uint64_t AId) {
  bool found = false;
  if (AId != NullId && AId <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    TStatement statement = ADatabase.Prepare(std::string("SELECT 1 FROM ") + ATable + " WHERE id = ?", ATable);
    statement.Bind(1, AId);
    found = statement.Step();
  }
  if (!found) ADatabase.Raise(TABULON_NOT_FOUND, ATable, std::string("no ") + AWhat + " " + std::to_string(AId));
}

void RequireData(TDatabase& ADatabase, const char* ATable, const void* AData, std::uint64_t ABytes) {
  if (ABytes != 0 && !AData) ADatabase.Raise(TABULON_INVALID_ARGUMENT, ATable, "no data given");
}

[[noreturn]] void SizeMismatch(TDatabase& ADatabase, const char* ATable, std::uint64_t ABytes,
                               const std::string& AExpected) {
  ADatabase.Raise(TABULON_SIZE_MISMATCH, ATable,
                  "data of " + std::to_string(ABytes) + " bytes given where " + AExpected + " belong");
}

// The width of an interpretation that holds values; TABULON_INVALID_ARGUMENT otherwise.
std::uint64_t ValueWidth(TDatabase& ADatabase, const char* ATable, std::uint64_t AInterpretation) {
  const std::uint64_t width = InterpretationWidth(AInterpretation);
  if (width == 0)
    ADatabase.Raise(TABULON_INVALID_ARGUMENT, ATable,
                    "data interpretation " + std::to_string(AInterpretation) + " holds no values");
  return width;
}

// Data of whole values (and whole tuples of AComponentSize values where given;
// NullId: no tuples); none for the interpretation diNone.
void CheckValues(TDatabase& ADatabase, const char* ATable, std::uint64_t AInterpretation, std::uint64_t AComponentSize,
                 std::uint64_t ABytes) {
  if (AInterpretation == static_cast<std::uint64_t>(diNone) || AInterpretation == NullId) {
    if (ABytes != 0) SizeMismatch(ADatabase, ATable, ABytes, "no values");
    return;
  }
  const std::uint64_t width = ValueWidth(ADatabase, ATable, AInterpretation);
  const std::uint64_t tuple = AComponentSize == NullId ? width : Multiply(width, AComponentSize);
  if (tuple == 0 ? ABytes != 0 : ABytes % tuple != 0)
    SizeMismatch(ADatabase, ATable, ABytes, "whole tuples of " + std::to_string(tuple) + " bytes");
}

std::string GuidOrEmpty(TDatabase& ADatabase, const char* ATable, const char* AGuid) {
  std::string guid;
  if (!AGuid || !*AGuid) return guid;
  if (!NormalizeGuid(AGuid, guid))
    ADatabase.Raise(TABULON_INVALID_ARGUMENT, ATable, std::string("\"") + AGuid + "\" is no GUID");
  return guid;
}

std::string_view Text(const char* AText) { return AText ? std::string_view(AText) : std::string_view(); }

std::uint64_t ProjectOfPhase(TDatabase& ADatabase, std::uint64_t APhaseId, bool AMainOnly) {
  TStatement statement = ADatabase.Prepare("SELECT id, project_id, phase_type FROM phase WHERE id = ?", "phase");
  statement.BindKey(1, APhaseId);
  if (!statement.Step()) ADatabase.Raise(TABULON_NOT_FOUND, "phase", "no phase " + std::to_string(APhaseId));
  const TRow row(ADatabase, statement);
  if (AMainOnly && row.Unsigned(2) != static_cast<std::uint64_t>(phtMain))
    ADatabase.Raise(TABULON_INVALID_ARGUMENT, "phase", "phase " + std::to_string(APhaseId) + " is no main phase");
  return row.Unsigned(1);
}

std::uint64_t InsertSUFParameter(std::uint64_t ADb, const char* ATable, const char* AOwnerTable, const char* AOwnerWhat,
                                 std::uint64_t AParameterTypeId, std::uint64_t ACreatorId, std::uint64_t AOwnerId,
                                 std::uint64_t ADataLayoutId, std::uint64_t AComponentSize,
                                 std::uint64_t ADataInterpretationId, const void* AData, std::uint64_t ABytes,
                                 std::uint64_t AParentId, std::int32_t* AStatus) {
  return InsertGuard(AStatus, [&] {
    TDatabase& database = DatabaseOf(ADb);
    database.RequireWritable(ATable);
    RequireRow(database, AOwnerTable, AOwnerWhat, AOwnerId);
    RequireData(database, ATable, AData, ABytes);
    CheckValues(database, ATable, ADataInterpretationId, AComponentSize, ABytes);
    const std::string owner = std::string(ATable) == "suf_global_parameter" ? "suf_id" : "phase_state_id";
    TStatement statement =
        database.Prepare(std::string("INSERT INTO ") + ATable + "(" + owner +
                             ", parameter_type, creator, data_layout, component_size, data_interpretation, "
                             "parent_id, data) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                         ATable);
    statement.Bind(1, AOwnerId)
        .BindEnumeration(2, AParameterTypeId, "parameter type")
        .BindEnumeration(3, ACreatorId, "creator")
        .BindEnumeration(4, ADataLayoutId, "data layout")
        .Bind(5, AComponentSize)
        .Bind(6, ADataInterpretationId)
        .BindOptionalId(7, AParentId)
        .BindBlob(8, AData, ABytes, "data");
    return statement.Insert();
  });
}

}  // namespace tabulon_inserts

}  // namespace tabulon

using namespace tabulon;
using namespace tabulon::tabulon_inserts;

extern "C" {

TABULON_EXPORT uint64_t insertProject(uint64_t db, const char* guid, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("project");
    const std::string identification = GuidOrEmpty(database, "project", guid);
    TSavepoint savepoint(database, "project");
    TStatement project = database.Prepare("INSERT INTO project(guid) VALUES(?)", "project");
    project.BindOptionalText(1, identification);
    const std::uint64_t id = project.Insert();
    TStatement material =
        database.Prepare("INSERT INTO material(project_id, name, guid, is_null) VALUES(?, ?, ?, 1)", "material");
    material.Bind(1, id).BindText(2, NullMaterialName).BindText(3, NullGuidText);
    material.Execute();
    savepoint.Release();
    return id;
  });
}

TABULON_EXPORT uint64_t insertPhase(uint64_t db, int32_t phaseNumber, const char* name, uint64_t projectId,
                                    uint64_t parentPhaseId, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("phase");
    RequireRow(database, "project", "project", projectId);
    if (parentPhaseId == NullId) {
      TStatement root = database.Prepare(
          "SELECT id FROM phase WHERE project_id = ? AND phase_type = 1 AND parent_id IS NULL", "phase");
      root.Bind(1, projectId);
      if (root.Step())
        database.Raise(TABULON_CONSTRAINT, "phase", "project " + std::to_string(projectId) + " has a root phase");
    } else if (ProjectOfPhase(database, parentPhaseId, true) != projectId) {
      database.Raise(TABULON_INVALID_ARGUMENT, "phase",
                     "phase " + std::to_string(parentPhaseId) + " belongs to another project");
    }
    TStatement statement = database.Prepare(
        "INSERT INTO phase(project_id, phase_type, number, name, parent_id) VALUES(?, 1, ?, ?, ?)", "phase");
    statement.Bind(1, projectId).Bind(2, phaseNumber).BindText(3, Text(name)).BindOptionalId(4, parentPhaseId);
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertAuxiliaryPhase(uint64_t db, uint64_t mainPhaseId, uint64_t phaseTypeId, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("phase");
    if (phaseTypeId != static_cast<std::uint64_t>(phtPreview) &&
        phaseTypeId != static_cast<std::uint64_t>(phtTemporary) &&
        phaseTypeId != static_cast<std::uint64_t>(phtInitialCondition))
      database.Raise(TABULON_INVALID_ARGUMENT, "phase",
                     "phase type " + std::to_string(phaseTypeId) + " is no auxiliary phase type");
    const std::uint64_t project = ProjectOfPhase(database, mainPhaseId, true);
    TStatement statement =
        database.Prepare("INSERT INTO phase(project_id, phase_type, parent_id) VALUES(?, ?, ?)", "phase");
    statement.Bind(1, project).Bind(2, phaseTypeId).Bind(3, mainPhaseId);
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertStep(uint64_t db, uint64_t phaseId, int32_t stepNumber, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("step");
    RequireRow(database, "phase", "phase", phaseId);
    TStatement statement = database.Prepare("INSERT INTO step(phase_id, number) VALUES(?, ?)", "step");
    statement.Bind(1, phaseId).Bind(2, stepNumber);
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertMesh(uint64_t db, int32_t dimension, uint64_t nodeCount, const double* coordinates,
                                   uint64_t projectId, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("mesh");
    if (dimension != 2 && dimension != 3)
      database.Raise(TABULON_INVALID_ARGUMENT, "mesh", "dimension " + std::to_string(dimension) + " is not 2 or 3");
    if (nodeCount > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      database.Raise(TABULON_INVALID_ARGUMENT, "mesh", "node count " + std::to_string(nodeCount) + " out of range");
    RequireRow(database, "project", "project", projectId);
    const std::uint64_t bytes = nodeCount * static_cast<std::uint64_t>(dimension) * sizeof(double);
    RequireData(database, "mesh", coordinates, bytes);
    TStatement statement =
        database.Prepare("INSERT INTO mesh(project_id, dimension, node_count, coordinates) VALUES(?, ?, ?, ?)", "mesh");
    statement.Bind(1, projectId).Bind(2, dimension).Bind(3, nodeCount).BindBlob(4, coordinates, bytes, "coordinates");
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertMeshComponentType(uint64_t db, const char* description, uint64_t meshElementTypeId,
                                                uint64_t integrationMethodTypeId, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("mesh_component_type");
    if (meshElementTypeId > 255 || integrationMethodTypeId > 255)
      database.Raise(TABULON_INVALID_ARGUMENT, "mesh_component_type", "element type or method out of range");
    TStatement statement = database.Prepare(
        "INSERT INTO mesh_component_type(description, element_type, integration_method) VALUES(?, ?, ?)",
        "mesh_component_type");
    statement.BindText(1, Text(description)).Bind(2, meshElementTypeId).Bind(3, integrationMethodTypeId);
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertVariable(uint64_t db, const char* name, const char* origin, uint64_t quantityId,
                                       int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("variable");
    if (Text(name).empty()) database.Raise(TABULON_INVALID_ARGUMENT, "variable", "a variable needs a name");
    TStatement existing = database.Prepare("SELECT id FROM variable WHERE name = ? AND origin = ?", "variable");
    existing.BindText(1, Text(name)).BindText(2, Text(origin));
    if (existing.Step())
      database.Raise(TABULON_CONSTRAINT, "variable", "a variable \"" + std::string(Text(name)) + "\" exists");
    TStatement last = database.Prepare("SELECT max(id) FROM variable", "variable");
    std::uint64_t id = FirstCustomVariableId;
    if (last.Step() && !TRow(database, last).IsNull(0)) id = std::max(id, TRow(database, last).Unsigned(0) + 1);
    if (id > LastVariableId) database.Raise(TABULON_CONSTRAINT, "variable", "no variable id left");
    TStatement statement =
        database.Prepare("INSERT INTO variable(id, name, origin, quantity_id) VALUES(?, ?, ?, ?)", "variable");
    statement.Bind(1, id).BindText(2, Text(name)).BindText(3, Text(origin)).Bind(4, quantityId);
    statement.Execute();
    return id;
  });
}

TABULON_EXPORT uint64_t insertMeshEntity(uint64_t db, const char* name, uint64_t creatorId, uint64_t meshId,
                                         uint64_t componentTypeId, uint64_t componentCount, uint64_t applicationId,
                                         const uint64_t* data, uint64_t valueCount, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("mesh_entity");
    TStatement mesh = database.Prepare("SELECT id, node_count FROM mesh WHERE id = ?", "mesh");
    mesh.BindKey(1, meshId);
    if (!mesh.Step()) database.Raise(TABULON_NOT_FOUND, "mesh", "no mesh " + std::to_string(meshId));
    const std::uint64_t nodeCount = TRow(database, mesh).Unsigned(1);
    TStatement type =
        database.Prepare("SELECT id, element_type FROM mesh_component_type WHERE id = ?", "mesh_component_type");
    type.BindKey(1, componentTypeId);
    if (!type.Step())
      database.Raise(TABULON_NOT_FOUND, "mesh_component_type",
                     "no mesh component type " + std::to_string(componentTypeId));
    const std::uint64_t elementType = TRow(database, type).Unsigned(1);
    if (applicationId > static_cast<std::uint64_t>(appAuxiliaryElement))
      database.Raise(TABULON_INVALID_ARGUMENT, "mesh_entity",
                     "application " + std::to_string(applicationId) + " is unknown");
    const std::uint64_t perComponent = ValuesPerComponent(applicationId, elementType);
    if (applicationId == static_cast<std::uint64_t>(appFullElement) && perComponent == 0)
      database.Raise(TABULON_INVALID_ARGUMENT, "mesh_entity",
                     "element type " + std::to_string(elementType) + " has no nodes");
    const std::uint64_t expected = perComponent == 0 ? 0 : Multiply(componentCount, perComponent);
    if (valueCount != expected || (perComponent == 0 && componentCount != 0))
      SizeMismatch(database, "mesh_entity", valueCount * 8,
                   std::to_string(componentCount) + " components of " + std::to_string(perComponent) + " values");
    RequireData(database, "mesh_entity", data, valueCount);
    if (applicationId == static_cast<std::uint64_t>(appFullElement))
      for (std::uint64_t i = 0; i < valueCount; ++i)
        if (data[i] == 0 || data[i] > nodeCount)
          database.Raise(TABULON_INVALID_ARGUMENT, "mesh_entity",
                         "node number " + std::to_string(data[i]) + " outside 1 to " + std::to_string(nodeCount));
    TStatement statement = database.Prepare(
        "INSERT INTO mesh_entity(mesh_id, name, creator, component_type_id, component_count, application, data) "
        "VALUES(?, ?, ?, ?, ?, ?, ?)",
        "mesh_entity");
    statement.Bind(1, meshId)
        .BindText(2, Text(name))
        .BindEnumeration(3, creatorId, "creator")
        .Bind(4, componentTypeId)
        .Bind(5, componentCount)
        .Bind(6, applicationId)
        .BindBlob(7, data, Multiply(valueCount, sizeof(std::uint64_t)), "data");
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertStagedUserFeature(uint64_t db, const char* name, const char* guid, uint64_t meshEntityId,
                                                uint64_t structureTypeId, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("suf");
    const std::string identification = GuidOrEmpty(database, "suf", guid);
    RequireRow(database, "mesh_entity", "mesh entity", meshEntityId);
    TStatement statement =
        database.Prepare("INSERT INTO suf(name, guid, mesh_entity_id, structure_type) VALUES(?, ?, ?, ?)", "suf");
    statement.BindText(1, Text(name))
        .BindOptionalText(2, identification)
        .Bind(3, meshEntityId)
        .BindEnumeration(4, structureTypeId, "structure type");
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertStagedUserFeaturePhasesState(uint64_t db, uint64_t phaseId, uint64_t featureId,
                                                           uint8_t enabled, uint64_t materialId, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("suf_phase_state");
    RequireRow(database, "phase", "phase", phaseId);
    RequireRow(database, "suf", "staged user feature", featureId);
    if (materialId != NullId) RequireRow(database, "material", "material", materialId);
    TStatement statement = database.Prepare(
        "INSERT INTO suf_phase_state(phase_id, suf_id, enabled, material_id) VALUES(?, ?, ?, ?)", "suf_phase_state");
    statement.Bind(1, phaseId).Bind(2, featureId).Bind(3, std::int32_t{enabled != 0}).BindOptionalId(4, materialId);
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertSUFGlobalParameterData(uint64_t db, uint64_t parameterTypeId, uint64_t creatorId,
                                                     uint64_t featureId, uint64_t dataLayoutId, uint64_t componentSize,
                                                     uint64_t dataInterpretationId, const void* data, uint64_t bytes,
                                                     uint64_t parentId, int32_t* status) {
  return InsertSUFParameter(db, "suf_global_parameter", "suf", "staged user feature", parameterTypeId, creatorId,
                            featureId, dataLayoutId, componentSize, dataInterpretationId, data, bytes, parentId,
                            status);
}

TABULON_EXPORT uint64_t insertSUFPhaseParameterData(uint64_t db, uint64_t parameterTypeId, uint64_t creatorId,
                                                    uint64_t phaseStateId, uint64_t dataLayoutId,
                                                    uint64_t componentSize, uint64_t dataInterpretationId,
                                                    const void* data, uint64_t bytes, uint64_t parentId,
                                                    int32_t* status) {
  return InsertSUFParameter(db, "suf_phase_parameter", "suf_phase_state", "phase state", parameterTypeId, creatorId,
                            phaseStateId, dataLayoutId, componentSize, dataInterpretationId, data, bytes, parentId,
                            status);
}

TABULON_EXPORT uint64_t insertResult(uint64_t db, uint64_t stepId, uint64_t variableId, uint64_t creatorId,
                                     uint64_t meshEntityId, uint64_t dataLayoutId, uint64_t componentSize,
                                     uint64_t dataInterpretationId, const void* data, uint64_t bytes, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("result");
    RequireRow(database, "step", "step", stepId);
    RequireRow(database, "variable", "variable", variableId);
    const TComponentShape shape = ShapeOfMeshEntity(database, meshEntityId);
    if (componentSize == 0) database.Raise(TABULON_INVALID_ARGUMENT, "result", "component size 0");
    const std::uint64_t width = ValueWidth(database, "result", dataInterpretationId);
    const std::uint64_t tuples = TupleCount(database, meshEntityId, shape, dataLayoutId);
    const std::uint64_t expected = Multiply(Multiply(tuples, componentSize), width);
    if (bytes != expected)
      SizeMismatch(database, "result", bytes,
                   std::to_string(tuples) + " tuples of " + std::to_string(componentSize) + " values (" +
                       std::to_string(expected) + " bytes)");
    RequireData(database, "result", data, bytes);
    // A result is asked for by these four: a second one would never be read.
    TStatement existing = database.Prepare(
        "SELECT id FROM result WHERE mesh_entity_id = ? AND step_id = ? AND variable_id = ? AND data_layout = ?",
        "result");
    existing.Bind(1, meshEntityId).Bind(2, stepId).Bind(3, variableId).Bind(4, dataLayoutId);
    if (existing.Step())
      database.Raise(TABULON_CONSTRAINT, "result",
                     "row " + std::to_string(TRow(database, existing).Unsigned(0)) + " holds variable " +
                         std::to_string(variableId) + " on mesh entity " + std::to_string(meshEntityId) + " at step " +
                         std::to_string(stepId) + " in data layout " + std::to_string(dataLayoutId));
    TStatement statement = database.Prepare(
        "INSERT INTO result(step_id, variable_id, creator, mesh_entity_id, data_layout, component_size, "
        "data_interpretation, data) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
        "result");
    statement.Bind(1, stepId)
        .Bind(2, variableId)
        .BindEnumeration(3, creatorId, "creator")
        .Bind(4, meshEntityId)
        .Bind(5, dataLayoutId)
        .Bind(6, componentSize)
        .Bind(7, dataInterpretationId)
        .BindBlob(8, data, bytes, "data");
    const std::uint64_t id = statement.Insert();
    // Results derived at the step may draw on this one (smoothing over entities).
    database.ResultCache().DropStep(stepId);
    return id;
  });
}

TABULON_EXPORT uint64_t insertGlobalResult(uint64_t db, uint64_t stepId, uint64_t variableId, uint64_t creatorId,
                                           uint64_t componentSize, uint64_t dataInterpretationId, const void* data,
                                           uint64_t bytes, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("global_result");
    RequireRow(database, "step", "step", stepId);
    RequireRow(database, "variable", "variable", variableId);
    if (componentSize == 0 || componentSize > 0x7FFFFFFFu)
      database.Raise(TABULON_INVALID_ARGUMENT, "global_result",
                     "component size " + std::to_string(componentSize) + " out of range");
    ValueWidth(database, "global_result", dataInterpretationId);
    CheckValues(database, "global_result", dataInterpretationId, componentSize, bytes);
    RequireData(database, "global_result", data, bytes);
    TStatement statement = database.Prepare(
        "INSERT INTO global_result(step_id, variable_id, creator, component_size, data_interpretation, data) "
        "VALUES(?, ?, ?, ?, ?, ?)",
        "global_result");
    statement.Bind(1, stepId)
        .Bind(2, variableId)
        .BindEnumeration(3, creatorId, "creator")
        .Bind(4, componentSize)
        .Bind(5, dataInterpretationId)
        .BindBlob(6, data, bytes, "data");
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertMeshEntityInterconnectivity(uint64_t db, uint64_t sourceId, uint64_t targetId,
                                                          uint64_t interconnectivityTypeId, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("mesh_entity_link");
    RequireRow(database, "mesh_entity", "mesh entity", sourceId);
    RequireRow(database, "mesh_entity", "mesh entity", targetId);
    TStatement statement = database.Prepare(
        "INSERT INTO mesh_entity_link(source_id, target_id, link_type) VALUES(?, ?, ?)", "mesh_entity_link");
    statement.Bind(1, sourceId).Bind(2, targetId).Bind(3, interconnectivityTypeId);
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertProjectPropertiesData(uint64_t db, uint64_t projectId, uint64_t propertyTypeId,
                                                    uint64_t dataInterpretationId, const void* data, uint64_t bytes,
                                                    int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("project_property");
    RequireRow(database, "project", "project", projectId);
    RequireData(database, "project_property", data, bytes);
    CheckValues(database, "project_property", dataInterpretationId, NullId, bytes);
    TStatement statement = database.Prepare(
        "INSERT INTO project_property(project_id, property_type, data_interpretation, data) VALUES(?, ?, ?, ?)",
        "project_property");
    statement.Bind(1, projectId)
        .BindEnumeration(2, propertyTypeId, "property type")
        .Bind(3, dataInterpretationId)
        .BindBlob(4, data, bytes, "data");
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t insertPhaseParameterData(uint64_t db, uint64_t phaseId, uint64_t parameterTypeId,
                                                 uint64_t creatorId, uint64_t parentId, uint64_t dataInterpretationId,
                                                 const void* data, uint64_t bytes, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("phase_parameter");
    RequireRow(database, "phase", "phase", phaseId);
    RequireData(database, "phase_parameter", data, bytes);
    CheckValues(database, "phase_parameter", dataInterpretationId, NullId, bytes);
    TStatement statement = database.Prepare(
        "INSERT INTO phase_parameter(phase_id, parameter_type, creator, parent_id, data_interpretation, data) "
        "VALUES(?, ?, ?, ?, ?, ?)",
        "phase_parameter");
    statement.Bind(1, phaseId)
        .BindEnumeration(2, parameterTypeId, "parameter type")
        .BindEnumeration(3, creatorId, "creator")
        .BindOptionalId(4, parentId);
    statement.BindOptionalId(5, dataInterpretationId);
    if (dataInterpretationId == NullId) statement.BindNull(6);
    else statement.BindBlob(6, data, bytes, "data");
    return statement.Insert();
  });
}

TABULON_EXPORT uint64_t createCurvePoint(uint64_t db, const char* name, uint64_t localNodeId, uint64_t localElementId,
                                         uint64_t applicationId, uint64_t parentMeshEntityId, uint64_t creatorId) {
  return createCurvePointWithStatus(db, name, localNodeId, localElementId, applicationId, parentMeshEntityId, creatorId,
                                    nullptr);
}

TABULON_EXPORT uint64_t createCurvePointWithStatus(uint64_t db, const char* name, uint64_t localNodeId,
                                                   uint64_t localElementId, uint64_t applicationId,
                                                   uint64_t parentMeshEntityId, uint64_t creatorId, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("mesh_entity");
    if (applicationId != static_cast<std::uint64_t>(appPartialNodal) &&
        applicationId != static_cast<std::uint64_t>(appPartialIntegrationPoint))
      database.Raise(TABULON_INVALID_ARGUMENT, "mesh_entity",
                     "application " + std::to_string(applicationId) + " is no curve point's");
    TStatement parent =
        database.Prepare("SELECT id, mesh_id, component_type_id FROM mesh_entity WHERE id = ?", "mesh_entity");
    parent.BindKey(1, parentMeshEntityId);
    if (!parent.Step())
      database.Raise(TABULON_NOT_FOUND, "mesh_entity", "no mesh entity " + std::to_string(parentMeshEntityId));
    const TRow row(database, parent);
    const std::uint64_t mesh = row.Unsigned(1), type = row.Unsigned(2);
    const std::uint64_t data[2] = {localNodeId, localElementId};
    TSavepoint savepoint(database, "mesh_entity");
    TStatement entity = database.Prepare(
        "INSERT INTO mesh_entity(mesh_id, name, creator, component_type_id, component_count, application, data) "
        "VALUES(?, ?, ?, ?, 1, ?, ?)",
        "mesh_entity");
    entity.Bind(1, mesh)
        .BindText(2, Text(name))
        .BindEnumeration(3, creatorId, "creator")
        .Bind(4, type)
        .Bind(5, applicationId);
    entity.BindBlob(6, data, sizeof(data));
    const std::uint64_t id = entity.Insert();
    TStatement link = database.Prepare("INSERT INTO mesh_entity_link(source_id, target_id, link_type) VALUES(?, ?, ?)",
                                       "mesh_entity_link");
    link.Bind(1, id).Bind(2, parentMeshEntityId).Bind(3, static_cast<std::uint64_t>(icIsPartOf));
    link.Execute();
    savepoint.Release();
    return id;
  });
}

TABULON_EXPORT int32_t deleteCurvePointById(uint64_t db, uint64_t curvePointId) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("mesh_entity");
    TStatement entity = database.Prepare("SELECT id, application FROM mesh_entity WHERE id = ?", "mesh_entity");
    entity.BindKey(1, curvePointId);
    if (!entity.Step())
      database.Raise(TABULON_NOT_FOUND, "mesh_entity", "no curve point " + std::to_string(curvePointId));
    const std::uint64_t application = TRow(database, entity).Unsigned(1);
    if (application != static_cast<std::uint64_t>(appPartialNodal) &&
        application != static_cast<std::uint64_t>(appPartialIntegrationPoint))
      database.Raise(TABULON_CONSTRAINT, "mesh_entity",
                     "mesh entity " + std::to_string(curvePointId) + " is no curve point");
    TSavepoint savepoint(database, "mesh_entity");
    TStatement results = database.Prepare("DELETE FROM result WHERE mesh_entity_id = ?", "result");
    results.Bind(1, curvePointId).Execute();
    TStatement links =
        database.Prepare("DELETE FROM mesh_entity_link WHERE source_id = ? OR target_id = ?", "mesh_entity_link");
    links.Bind(1, curvePointId).Bind(2, curvePointId).Execute();
    TStatement remove = database.Prepare("DELETE FROM mesh_entity WHERE id = ?", "mesh_entity");
    remove.Bind(1, curvePointId).Execute();
    savepoint.Release();
    database.ForgetMeshEntity(curvePointId);
  });
}

}  // extern "C"
