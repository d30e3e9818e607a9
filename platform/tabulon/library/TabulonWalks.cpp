// The walks: an opening call prepares the walk's statement and hands out a
// context; each next-call reads one row, checked against the schema; a failure
// ends the walk and is reported by closeContext.
#include <initializer_list>

#include "platform/tabulon/library/TabulonDatabase.h"

namespace tabulon {

namespace tabulon_walks {

using TKind = TContext::TKind;

template <class T>
void Put(T* AOut, T AValue) {
  if (AOut) *AOut = AValue;
}

std::int32_t Open(std::uint64_t ADb, std::uint64_t* ACtx, TKind AKind, const char* ASql, const char* ATable,
                  std::initializer_list<std::uint64_t> AParameters) {
  return Guard([&] {
    if (!ACtx) throw TError(TABULON_INVALID_ARGUMENT, "no place for the walk context");
    TDatabase& database = DatabaseOf(ADb);
    TStatement statement = database.Prepare(ASql, ATable);
    int index = 1;
    for (const std::uint64_t parameter : AParameters) statement.BindKey(index++, parameter);
    *ACtx = RegisterContext(database, std::make_unique<TContext>(database, AKind, std::move(statement)));
  });
}

// Reads the next row of a walk of kind AKind with AFill(row, context).
template <class F>
std::uint8_t Next(std::uint64_t ACtx, TKind AKind, F&& AFill) noexcept {
  TContext* context = ContextOf(ACtx);
  if (!context) {
    SetLastError(TABULON_INVALID_HANDLE, "unknown walk context " + std::to_string(ACtx));
    return 0;
  }
  if (context->Kind() != AKind) {
    context->Fail(TABULON_INVALID_HANDLE, "the walk context belongs to another kind of walk");
    return 0;
  }
  try {
    if (!context->Next()) return 0;
    const TRow row(context->Database(), context->Statement());
    AFill(row, *context);
    return 1;
  } catch (const TError& e) {
    context->Fail(e.Status(), e.Message());
  } catch (const std::bad_alloc&) {
    context->Fail(TABULON_OUT_OF_MEMORY, "out of memory");
  } catch (...) {
    context->Fail(TABULON_INTERNAL_ERROR, "internal error");
  }
  return 0;
}

constexpr const char* PhaseColumns = "SELECT id, number, name, parent_id, project_id, phase_type FROM phase ";
constexpr const char* MeshEntityColumns =
    "SELECT e.id, e.name, e.component_count, e.mesh_id, e.creator, length(e.data), e.component_type_id, "
    "e.application FROM mesh_entity e ";
constexpr const char* FeatureColumns = "SELECT s.id, s.name, s.guid, s.mesh_entity_id, s.structure_type FROM suf s ";
constexpr const char* MaterialColumns = "SELECT id, name, guid, project_id, parent_id FROM material ";

std::string Sql(const char* AColumns, const char* ARest) { return std::string(AColumns) + ARest; }

std::uint8_t NextSUFParameter(std::uint64_t ACtx, TKind AKind, std::uint64_t* AId, std::uint64_t* AComponentSize,
                              std::uint64_t* ACreatorId, std::uint64_t* AOwnerId, std::uint64_t* AParameterTypeId,
                              std::uint64_t* ADataLayoutId, std::uint64_t* ADataInterpretationId,
                              std::uint64_t* AParentId) {
  return Next(ACtx, AKind, [&](const TRow& row, TContext&) {
    Put(AId, row.Unsigned(0));
    Put(AComponentSize, row.Unsigned(1));
    Put(ACreatorId, row.Unsigned(2));
    Put(AOwnerId, row.Unsigned(3));
    Put(AParameterTypeId, row.Unsigned(4));
    Put(ADataLayoutId, row.Unsigned(5));
    Put(ADataInterpretationId, row.Unsigned(6));
    Put(AParentId, row.OptionalUnsigned(7));
  });
}


}  // namespace tabulon_walks

}  // namespace tabulon

using namespace tabulon;
using namespace tabulon::tabulon_walks;

extern "C" {

TABULON_EXPORT int32_t getProjects(uint64_t db, uint64_t* ctx) {
  return Open(db, ctx, TKind::Projects, "SELECT id, guid FROM project ORDER BY id", "project", {});
}

TABULON_EXPORT int32_t getMeshes(uint64_t db, uint64_t projectId, uint64_t* ctx) {
  return Open(db, ctx, TKind::Meshes,
              "SELECT id, dimension, node_count, project_id FROM mesh WHERE project_id = ? ORDER BY id", "mesh",
              {projectId});
}

TABULON_EXPORT int32_t getPhases(uint64_t db, uint64_t projectId, uint64_t* ctx) {
  static const std::string sql = Sql(PhaseColumns, "WHERE project_id = ? AND phase_type = 1 ORDER BY id");
  return Open(db, ctx, TKind::Phases, sql.c_str(), "phase", {projectId});
}

TABULON_EXPORT int32_t getAuxiliaryPhases(uint64_t db, uint64_t mainPhaseId, uint64_t phaseTypeId, uint64_t* ctx) {
  static const std::string sql =
      Sql(PhaseColumns, "WHERE parent_id = ? AND phase_type = ? AND phase_type <> 1 ORDER BY id");
  return Open(db, ctx, TKind::Phases, sql.c_str(), "phase", {mainPhaseId, phaseTypeId});
}

TABULON_EXPORT int32_t getSteps(uint64_t db, uint64_t phaseId, uint64_t* ctx) {
  return Open(db, ctx, TKind::Steps, "SELECT id, number, phase_id FROM step WHERE phase_id = ? ORDER BY number, id",
              "step", {phaseId});
}

TABULON_EXPORT int32_t getMeshEntities(uint64_t db, uint64_t meshId, uint64_t* ctx) {
  static const std::string sql = Sql(MeshEntityColumns, "WHERE e.mesh_id = ? ORDER BY e.id");
  return Open(db, ctx, TKind::MeshEntities, sql.c_str(), "mesh_entity", {meshId});
}

TABULON_EXPORT int32_t getConnectedMeshEntities(uint64_t db, uint64_t meshEntityId, uint64_t interconnectivityTypeId,
                                                uint64_t* ctx) {
  static const std::string sql = Sql(MeshEntityColumns,
                                     "JOIN mesh_entity_link l ON l.target_id = e.id WHERE l.source_id = ? AND "
                                     "l.link_type = ? ORDER BY l.id");
  return Open(db, ctx, TKind::MeshEntities, sql.c_str(), "mesh_entity_link", {meshEntityId, interconnectivityTypeId});
}

TABULON_EXPORT int32_t getStagedUserFeaturesOfMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t* ctx) {
  static const std::string sql = Sql(FeatureColumns, "WHERE s.mesh_entity_id = ? ORDER BY s.id");
  return Open(db, ctx, TKind::Features, sql.c_str(), "suf", {meshEntityId});
}

TABULON_EXPORT int32_t getStagedUserFeaturesOfPhase(uint64_t db, uint64_t phaseId, uint64_t* ctx) {
  static const std::string sql =
      Sql(FeatureColumns, "JOIN suf_phase_state p ON p.suf_id = s.id WHERE p.phase_id = ? ORDER BY s.id");
  return Open(db, ctx, TKind::Features, sql.c_str(), "suf", {phaseId});
}

TABULON_EXPORT int32_t getStagedUserFeaturesOfMesh(uint64_t db, uint64_t meshId, uint64_t* ctx) {
  static const std::string sql =
      Sql(FeatureColumns, "JOIN mesh_entity e ON e.id = s.mesh_entity_id WHERE e.mesh_id = ? ORDER BY s.id");
  return Open(db, ctx, TKind::Features, sql.c_str(), "suf", {meshId});
}

TABULON_EXPORT int32_t getSUFGlobalParameters(uint64_t db, uint64_t featureId, uint64_t* ctx) {
  return Open(db, ctx, TKind::SUFGlobalParameters,
              "SELECT id, component_size, creator, suf_id, parameter_type, data_layout, data_interpretation, "
              "parent_id FROM suf_global_parameter WHERE suf_id = ? ORDER BY id",
              "suf_global_parameter", {featureId});
}

TABULON_EXPORT int32_t getSUFPhaseParameters(uint64_t db, uint64_t phaseStateId, uint64_t* ctx) {
  return Open(db, ctx, TKind::SUFPhaseParameters,
              "SELECT id, component_size, creator, phase_state_id, parameter_type, data_layout, data_interpretation, "
              "parent_id FROM suf_phase_parameter WHERE phase_state_id = ? ORDER BY id",
              "suf_phase_parameter", {phaseStateId});
}

TABULON_EXPORT int32_t getResultsAtStep(uint64_t db, uint64_t stepId, uint64_t* ctx) {
  return Open(db, ctx, TKind::Results,
              "SELECT id, component_size, creator, mesh_entity_id, length(data), variable_id, data_layout, "
              "data_interpretation FROM result WHERE step_id = ? ORDER BY id",
              "result", {stepId});
}

TABULON_EXPORT int32_t getGlobalResultsAtStep(uint64_t db, uint64_t stepId, uint64_t* ctx) {
  return Open(db, ctx, TKind::GlobalResults,
              "SELECT id, component_size, creator, length(data), variable_id, data_interpretation FROM global_result "
              "WHERE step_id = ? ORDER BY id",
              "global_result", {stepId});
}

TABULON_EXPORT int32_t getProjectProperties(uint64_t db, uint64_t projectId, uint64_t* ctx) {
  return Open(db, ctx, TKind::ProjectProperties,
              "SELECT id, length(data), property_type, data_interpretation FROM project_property WHERE project_id = ? "
              "ORDER BY id",
              "project_property", {projectId});
}

TABULON_EXPORT int32_t getPhaseParameters(uint64_t db, uint64_t phaseId, uint64_t* ctx) {
  return Open(db, ctx, TKind::PhaseParameters,
              "SELECT id, creator, parameter_type, parent_id, length(data), data_interpretation FROM phase_parameter "
              "WHERE phase_id = ? ORDER BY id",
              "phase_parameter", {phaseId});
}

TABULON_EXPORT int32_t getMaterials(uint64_t db, uint64_t projectId, uint64_t* ctx) {
  static const std::string sql = Sql(MaterialColumns, "WHERE project_id = ? AND parent_id IS NULL ORDER BY id");
  return Open(db, ctx, TKind::Materials, sql.c_str(), "material", {projectId});
}

TABULON_EXPORT int32_t getChildrenMaterials(uint64_t db, uint64_t parentMaterialId, uint64_t* ctx) {
  static const std::string sql = Sql(MaterialColumns, "WHERE parent_id = ? ORDER BY id");
  return Open(db, ctx, TKind::Materials, sql.c_str(), "material", {parentMaterialId});
}

TABULON_EXPORT int32_t getMaterialParameters(uint64_t db, uint64_t materialId, uint64_t* ctx) {
  return Open(db, ctx, TKind::MaterialParameters,
              "SELECT id, material_id, parameter_type, data_interpretation FROM material_parameter "
              "WHERE material_id = ? ORDER BY id",
              "material_parameter", {materialId});
}

TABULON_EXPORT uint8_t nextProject(uint64_t ctx, uint64_t* id, const char** guid) {
  return Next(ctx, TKind::Projects, [&](const TRow& row, TContext& context) {
    Put(id, row.Unsigned(0));
    Put(guid, context.Keep(0, row.Text(1)));
  });
}

TABULON_EXPORT uint8_t nextMesh(uint64_t ctx, uint64_t* id, int32_t* dimension, int32_t* nodeCount,
                                uint64_t* projectId) {
  return Next(ctx, TKind::Meshes, [&](const TRow& row, TContext&) {
    const std::int32_t d = row.Int32(1);
    if (d != 2 && d != 3) row.Corrupt(1, "is no dimension (2 or 3)");
    const std::int32_t n = row.Int32(2);
    if (n < 0) row.Corrupt(2, "is negative");
    Put(id, row.Unsigned(0));
    Put(dimension, d);
    Put(nodeCount, n);
    Put(projectId, row.Unsigned(3));
  });
}

TABULON_EXPORT uint8_t nextPhase(uint64_t ctx, uint64_t* id, int32_t* number, const char** name, uint64_t* parentId,
                                 uint64_t* projectId, uint64_t* phaseTypeId) {
  return Next(ctx, TKind::Phases, [&](const TRow& row, TContext& context) {
    Put(id, row.Unsigned(0));
    Put(number, row.OptionalInt32(1));
    Put(name, context.Keep(0, row.Text(2)));
    Put(parentId, row.OptionalUnsigned(3));
    Put(projectId, row.Unsigned(4));
    Put(phaseTypeId, row.Unsigned(5));
  });
}

TABULON_EXPORT uint8_t nextStep(uint64_t ctx, uint64_t* id, int32_t* number, uint64_t* phaseId) {
  return Next(ctx, TKind::Steps, [&](const TRow& row, TContext&) {
    Put(id, row.Unsigned(0));
    Put(number, row.Int32(1));
    Put(phaseId, row.Unsigned(2));
  });
}

TABULON_EXPORT uint8_t nextMeshEntity(uint64_t ctx, uint64_t* id, const char** name, uint64_t* componentCount,
                                      uint64_t* meshId, uint64_t* creatorId, uint64_t* valueCount,
                                      uint64_t* componentTypeId, uint64_t* applicationId,
                                      uint64_t* valuesPerComponent) {
  return Next(ctx, TKind::MeshEntities, [&](const TRow& row, TContext& context) {
    const std::uint64_t components = row.Unsigned(2);
    const std::uint64_t bytes = row.Unsigned(5);
    if (bytes % 8 != 0 || (components == 0 && bytes != 0) || (components != 0 && bytes / 8 % components != 0))
      row.Corrupt(5, "does not fit the component count");
    Put(id, row.Unsigned(0));
    Put(name, context.Keep(0, row.Text(1)));
    Put(componentCount, components);
    Put(meshId, row.Unsigned(3));
    Put(creatorId, row.Unsigned(4));
    Put(valueCount, bytes / 8);
    Put(componentTypeId, row.Unsigned(6));
    Put(applicationId, row.Unsigned(7));
    Put(valuesPerComponent, components == 0 ? std::uint64_t{0} : bytes / 8 / components);
  });
}

TABULON_EXPORT uint8_t nextStagedUserFeature(uint64_t ctx, uint64_t* id, const char** name, const char** guid,
                                             uint64_t* meshEntityId, uint64_t* structureTypeId) {
  return Next(ctx, TKind::Features, [&](const TRow& row, TContext& context) {
    Put(id, row.Unsigned(0));
    Put(name, context.Keep(0, row.Text(1)));
    Put(guid, context.Keep(1, row.Text(2)));
    Put(meshEntityId, row.Unsigned(3));
    Put(structureTypeId, row.Unsigned(4));
  });
}


TABULON_EXPORT uint8_t nextStagedUserFeatureGlobalParameter(uint64_t ctx, uint64_t* id, uint64_t* componentSize,
                                                            uint64_t* creatorId, uint64_t* featureId,
                                                            uint64_t* parameterTypeId, uint64_t* dataLayoutId,
                                                            uint64_t* dataInterpretationId, uint64_t* parentId) {
  return NextSUFParameter(ctx, TKind::SUFGlobalParameters, id, componentSize, creatorId, featureId, parameterTypeId,
                          dataLayoutId, dataInterpretationId, parentId);
}

TABULON_EXPORT uint8_t nextStagedUserFeaturePhaseParameter(uint64_t ctx, uint64_t* id, uint64_t* componentSize,
                                                           uint64_t* creatorId, uint64_t* phaseStateId,
                                                           uint64_t* parameterTypeId, uint64_t* dataLayoutId,
                                                           uint64_t* dataInterpretationId, uint64_t* parentId) {
  return NextSUFParameter(ctx, TKind::SUFPhaseParameters, id, componentSize, creatorId, phaseStateId,
                          parameterTypeId, dataLayoutId, dataInterpretationId, parentId);
}

TABULON_EXPORT uint8_t nextResult(uint64_t ctx, uint64_t* id, uint64_t* componentSize, uint64_t* creatorId,
                                  uint64_t* meshEntityId, uint64_t* bytes, uint64_t* variableId,
                                  uint64_t* dataLayoutId, uint64_t* dataInterpretationId) {
  return Next(ctx, TKind::Results, [&](const TRow& row, TContext&) {
    Put(id, row.Unsigned(0));
    Put(componentSize, row.Unsigned(1));
    Put(creatorId, row.Unsigned(2));
    Put(meshEntityId, row.Unsigned(3));
    Put(bytes, row.Unsigned(4));
    Put(variableId, row.Unsigned(5));
    Put(dataLayoutId, row.Unsigned(6));
    Put(dataInterpretationId, row.Unsigned(7));
  });
}

TABULON_EXPORT uint8_t nextGlobalResult(uint64_t ctx, uint64_t* id, uint64_t* componentSize, uint64_t* creatorId,
                                        uint64_t* bytes, uint64_t* variableId, uint64_t* dataInterpretationId) {
  return Next(ctx, TKind::GlobalResults, [&](const TRow& row, TContext&) {
    const std::uint64_t size = row.Unsigned(1);
    if (size > 0x7FFFFFFFu) row.Corrupt(1, "is out of the 32-bit range");
    Put(id, row.Unsigned(0));
    Put(componentSize, size);
    Put(creatorId, row.Unsigned(2));
    Put(bytes, row.Unsigned(3));
    Put(variableId, row.Unsigned(4));
    Put(dataInterpretationId, row.Unsigned(5));
  });
}

TABULON_EXPORT uint8_t nextProjectProperties(uint64_t ctx, uint64_t* id, uint64_t* bytes, uint64_t* propertyTypeId,
                                             uint64_t* dataInterpretationId) {
  return Next(ctx, TKind::ProjectProperties, [&](const TRow& row, TContext&) {
    Put(id, row.Unsigned(0));
    Put(bytes, row.IsNull(1) ? std::uint64_t{0} : row.Unsigned(1));
    Put(propertyTypeId, row.Unsigned(2));
    Put(dataInterpretationId, row.Unsigned(3));
  });
}

TABULON_EXPORT uint8_t nextPhaseParameter(uint64_t ctx, uint64_t* id, uint64_t* creatorId, uint64_t* parameterTypeId,
                                          uint64_t* parentId, uint64_t* bytes, uint64_t* dataInterpretationId) {
  return Next(ctx, TKind::PhaseParameters, [&](const TRow& row, TContext&) {
    Put(id, row.Unsigned(0));
    Put(creatorId, row.Unsigned(1));
    Put(parameterTypeId, row.Unsigned(2));
    Put(parentId, row.OptionalUnsigned(3));
    Put(bytes, row.IsNull(4) ? std::uint64_t{0} : row.Unsigned(4));
    Put(dataInterpretationId, row.OptionalUnsigned(5));
  });
}

TABULON_EXPORT uint8_t nextMaterial(uint64_t ctx, uint64_t* id, const char** name, const char** guid,
                                    uint64_t* projectId, uint64_t* parentId) {
  return Next(ctx, TKind::Materials, [&](const TRow& row, TContext& context) {
    Put(id, row.Unsigned(0));
    Put(name, context.Keep(0, row.Text(1)));
    Put(guid, context.Keep(1, row.Text(2)));
    Put(projectId, row.Unsigned(3));
    Put(parentId, row.OptionalUnsigned(4));
  });
}

TABULON_EXPORT uint8_t nextMaterialParameter(uint64_t ctx, uint64_t* materialId, uint64_t* parameterTypeId,
                                             uint64_t* dataInterpretationId, uint64_t* id) {
  return Next(ctx, TKind::MaterialParameters, [&](const TRow& row, TContext&) {
    Put(id, row.Unsigned(0));
    Put(materialId, row.Unsigned(1));
    Put(parameterTypeId, row.Unsigned(2));
    Put(dataInterpretationId, row.Unsigned(3));
  });
}

}  // extern "C"
