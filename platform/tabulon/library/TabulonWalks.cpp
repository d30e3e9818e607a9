// The walks: an opening call prepares the walk's statement and hands out a
// context; each next-call reads one row, checked against the schema and
// against the key it was found by; a failure ends the walk and is reported by
// closeContext.
#include <initializer_list>

#include "platform/tabulon/library/TabulonDatabase.h"

namespace tabulon {

namespace tabulon_walks {

using TKind = TContext::TKind;

// A null AOut means that the caller does not want the value. The argument is evaluated before the
// call, so a column is still read and checked when its pointer is null. T is deduced from both
// parameters, which must agree exactly; hence the std::uint64_t{0} in the conditional values
// below.
template <class T>
void Put(T* AOut, T AValue) {
  if (AOut) *AOut = AValue;
}

// Opens a walk: ASql selects the rows whose key columns hold AParameters (bound
// as ?1, ?2, ...) and ends with those columns, read from the rows themselves
// (see TContext).
// AThroughIndex: the rows are found through an index (or through other rows) and joined by LEFT JOIN to their own,
// whose id column 0 holds (see TStatement::RowsFoundThroughIndex).
std::int32_t Open(std::uint64_t ADb, std::uint64_t* ACtx, TKind AKind, const char* ASql, const char* ATable,
                  std::initializer_list<std::uint64_t> AParameters, bool AThroughIndex = true) {
  // ACtx is written as the last step, after the context is registered, so a failed opening leaves
  // the caller's value as it was.
  return Guard([&] {
    // Tested before anything is prepared: a context registered without a place for its number
    // could not be closed by the caller.
    if (!ACtx) throw TError(TABULON_INVALID_ARGUMENT, "no place for the walk context");
    TDatabase& database = DatabaseOf(ADb);
    TStatement statement = database.Prepare(ASql, ATable);
    // The LEFT JOIN keeps an index entry whose row is absent from the table and gives it a NULL
    // id. Column 0 of such a statement must therefore be the id of the joined row, not the id the
    // index supplied.
    if (AThroughIndex) statement.RowsFoundThroughIndex(0);
    int index = 1;
    // SQLite numbers parameters from 1. For {mainPhaseId, phaseTypeId}, ?1 is the main phase and
    // ?2 the type, and the trailing key columns of the statement must stand in that same order.
    // The context gets its own copy of the values, since the initializer list does not outlive the
    // call.
    for (const std::uint64_t parameter : AParameters) statement.BindKey(index++, parameter);
    *ACtx = RegisterContext(database, std::make_unique<TContext>(database, AKind, std::move(statement),
                                                                 std::vector<std::uint64_t>(AParameters)));
  });
}

// Reads the next row of a walk of kind AKind with AFill(row, context).
template <class F>
std::uint8_t Next(std::uint64_t ACtx, TKind AKind, F&& AFill) noexcept {
  // A return of 1 means a row was read; 0 means either the end of the walk or a failure, which the
  // caller tells apart through closeContext. Outputs count only after a 1, because a failure in
  // the middle of AFill can leave some of them already written.
  TContext* context = ContextOf(ACtx);
  if (!context) {
    // There is no context to hold this failure, so it goes to the last error instead.
    SetLastError(TABULON_INVALID_HANDLE, "unknown walk context " + std::to_string(ACtx));
    return 0;
  }
  // The fill functions read columns by position, and positions differ between kinds. Without this
  // test nextMesh on a walk of results would take the component size in column 1 for a dimension.
  // Walks that share a kind, such as getPhases and getAuxiliaryPhases, must select the same
  // leading columns.
  if (context->Kind() != AKind) {
    context->Fail(TABULON_INVALID_HANDLE, "the walk context belongs to another kind of walk");
    return 0;
  }
  // The function is noexcept, so an exception leaving this block would terminate the process. The
  // handlers turn it into a failure kept by the context, and the specific ones must stand before
  // the catch of everything else.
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
  // Reached from the handlers above; a row that was read has already returned 1.
  return 0;
}

// The walks find their rows through an index (the table under the name s or
// k) and read them from the table itself (under the name t or the like). The
// walks of materials name their indexes: the reads of a phase state's material
// check that the material is listed where these walks look (TabulonReads.cpp).
constexpr const char* PhaseColumns = "SELECT t.id, t.number, t.name, t.parent_id, t.project_id, t.phase_type";
// With the element type of the component type, for the check of the count
// (NULL: left to the reader of the entity).
constexpr const char* MeshEntityColumns =
    "SELECT e.id, e.name, e.component_count, e.mesh_id, e.creator, length(e.data) AS data, e.component_type_id, "
    "e.application";
// Here the row itself goes under s, so statements built on these columns must name the index side
// k, the reverse of the walks that read from t. nextStagedUserFeature reads columns 0 to 4 in this
// order, and key columns follow from 5.
constexpr const char* FeatureColumns = "SELECT s.id, s.name, s.guid, s.mesh_entity_id, s.structure_type";
// nextMaterial reads these five by position. A column added here shifts the key columns behind
// them, so it needs a matching change in the reader.
constexpr const char* MaterialColumns = "SELECT t.id, t.name, t.guid, t.project_id, t.parent_id";
// ARest has to begin with a comma, as it continues the column list. The callers keep the result in
// a function-local static: it is built once, and its c_str() stays valid for later calls.
std::string Sql(const char* AColumns, const std::string& ARest) { return AColumns + ARest; }

// Serves both tables of feature parameters, whose walks select the same columns in the same order.
// Column 3 is the owner: the feature for global parameters, the phase state for phase parameters.
// AKind keeps a context of one from being read as the other.
std::uint8_t NextSUFParameter(std::uint64_t ACtx, TKind AKind, std::uint64_t* AId, std::uint64_t* AComponentSize,
                              std::uint64_t* ACreatorId, std::uint64_t* AOwnerId, std::uint64_t* AParameterTypeId,
                              std::uint64_t* ADataLayoutId, std::uint64_t* ADataInterpretationId,
                              std::uint64_t* AParentId) {
  return Next(ACtx, AKind, [&](const TRow& row, TContext&) {
    Put(AId, row.Id(0));
    Put(AComponentSize, row.Unsigned(1));
    Put(ACreatorId, row.Enumeration(2));
    Put(AOwnerId, row.Id(3));
    Put(AParameterTypeId, row.Enumeration(4));
    Put(ADataLayoutId, row.Enumeration(5));
    Put(ADataInterpretationId, row.Enumeration(6));
    // The parent is the one column of the eight that the schema lets be NULL.
    Put(AParentId, row.OptionalId(7));
  });
}

}  // namespace tabulon_walks

}  // namespace tabulon

using namespace tabulon;
using namespace tabulon::tabulon_walks;

extern "C" {

// The one walk without a key: it reads the table directly, so there are neither parameters nor
// trailing key columns, and the check for rows found through an index is switched off.
TABULON_EXPORT int32_t getProjects(uint64_t db, uint64_t* ctx) {
  return Open(db, ctx, TKind::Projects, "SELECT id, guid FROM project ORDER BY id", "project", {}, false);
}

// t.project_id is selected twice: column 3 is handed out, and the last column is compared with the
// key. The type and length of the coordinates are selected instead of the coordinates, which is
// enough for the size check in nextMesh.
TABULON_EXPORT int32_t getMeshes(uint64_t db, uint64_t projectId, uint64_t* ctx) {
  return Open(db, ctx, TKind::Meshes,
              "SELECT t.id, t.dimension, t.node_count, t.project_id, typeof(t.coordinates), length(t.coordinates) AS "
              "coordinates, "
              "t.project_id FROM mesh s LEFT JOIN mesh t ON t.id = s.id WHERE s.project_id = ?1 ORDER BY s.id",
              "mesh", {projectId});
}

// Lists the phases of type 1; the others are reached from their main phase through
// getAuxiliaryPhases. The CASE lets the one key column also vouch for the type. If the index lists
// a phase under project 3 and type 1 but its row says type 2, the column is NULL and does not
// match the key 3.
TABULON_EXPORT int32_t getPhases(uint64_t db, uint64_t projectId, uint64_t* ctx) {
  static const std::string sql =
      Sql(PhaseColumns,
          ", CASE WHEN t.phase_type = 1 THEN t.project_id END AS project_id FROM phase s "
          "LEFT JOIN phase t ON t.id = s.id WHERE s.project_id = ?1 AND s.phase_type = 1 ORDER BY s.id");
  return Open(db, ctx, TKind::Phases, sql.c_str(), "phase", {projectId});
}

// Two key columns, the parent and the type, follow the order of the parameters. Type 1 is excluded
// both in the search and in the CASE, so asking for phaseTypeId 1 yields an empty walk rather than
// main phases that have a parent.
TABULON_EXPORT int32_t getAuxiliaryPhases(uint64_t db, uint64_t mainPhaseId, uint64_t phaseTypeId, uint64_t* ctx) {
  static const std::string sql = Sql(PhaseColumns,
                                     ", t.parent_id, CASE WHEN t.phase_type <> 1 THEN t.phase_type END AS phase_type "
                                     "FROM phase s LEFT JOIN phase t ON t.id = s.id WHERE s.parent_id = ?1 AND "
                                     "s.phase_type = ?2 AND s.phase_type <> 1 ORDER BY s.id");
  return Open(db, ctx, TKind::Phases, sql.c_str(), "phase", {mainPhaseId, phaseTypeId});
}

// Steps come by number, not by id: a step with id 12 and number 1 precedes one with id 7 and
// number 2. The UNIQUE(phase_id, number) index serves both the search and this order.
TABULON_EXPORT int32_t getSteps(uint64_t db, uint64_t phaseId, uint64_t* ctx) {
  return Open(db, ctx, TKind::Steps,
              "SELECT t.id, t.number, t.phase_id, t.phase_id FROM step s LEFT JOIN step t ON t.id = s.id "
              "WHERE s.phase_id = ?1 ORDER BY s.number, s.id",
              "step", {phaseId});
}

// k finds the entity, e is its row, and c adds the element type as column 8. Because c is joined
// by LEFT JOIN, an entity whose component type is absent still appears, with NULL there, and
// nextMeshEntity then leaves out the check that needs the element type.
TABULON_EXPORT int32_t getMeshEntities(uint64_t db, uint64_t meshId, uint64_t* ctx) {
  static const std::string sql =
      Sql(MeshEntityColumns,
          ", c.element_type, e.mesh_id FROM mesh_entity k LEFT JOIN mesh_entity e ON e.id = k.id "
          "LEFT JOIN mesh_component_type c ON c.id = e.component_type_id WHERE k.mesh_id = ?1 "
          "ORDER BY k.id");
  return Open(db, ctx, TKind::MeshEntities, sql.c_str(), "mesh_entity", {meshId});
}

// Follows links from source to target: a link from 5 to 9 gives entity 9 when asked for 5, and
// nothing when asked for 9. s finds the link, l is its row, and e is the target entity. Column 8
// is a constant NULL to keep the positions of getMeshEntities, so nextMeshEntity checks these
// entities without the element type. A target that is absent leaves column 0 NULL.
TABULON_EXPORT int32_t getConnectedMeshEntities(uint64_t db, uint64_t meshEntityId, uint64_t interconnectivityTypeId,
                                                uint64_t* ctx) {
  static const std::string sql =
      Sql(MeshEntityColumns,
          ", NULL AS element_type, CASE WHEN l.target_id = e.id THEN l.source_id END AS source_id, l.link_type "
          "FROM mesh_entity_link s LEFT JOIN mesh_entity_link l ON l.id = s.id "
          "LEFT JOIN mesh_entity e ON e.id = l.target_id WHERE s.source_id = ?1 AND s.link_type = ?2 ORDER BY s.id");
  return Open(db, ctx, TKind::MeshEntities, sql.c_str(), "mesh_entity_link", {meshEntityId, interconnectivityTypeId});
}

// Found by the index on mesh_entity_id; the last column repeats that id from the feature's own row
// for the check against the key.
TABULON_EXPORT int32_t getStagedUserFeaturesOfMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t* ctx) {
  static const std::string sql = Sql(FeatureColumns,
                                     ", s.mesh_entity_id FROM suf k LEFT JOIN suf s ON s.id = k.id "
                                     "WHERE k.mesh_entity_id = ?1 ORDER BY k.id");
  return Open(db, ctx, TKind::Features, sql.c_str(), "suf", {meshEntityId});
}

// Goes through the phase states, whose UNIQUE(phase_id, suf_id) lists a feature at most once per
// phase. The enabled flag is not looked at, so features disabled in the phase are listed as well.
// SQLite sorts NULL first, so a state whose feature is absent comes before the readable rows.
TABULON_EXPORT int32_t getStagedUserFeaturesOfPhase(uint64_t db, uint64_t phaseId, uint64_t* ctx) {
  static const std::string sql = Sql(FeatureColumns,
                                     ", p.phase_id FROM suf_phase_state k LEFT JOIN suf_phase_state p ON p.id = k.id "
                                     "LEFT JOIN suf s ON s.id = p.suf_id WHERE k.phase_id = ?1 ORDER BY s.id");
  return Open(db, ctx, TKind::Features, sql.c_str(), "suf", {phaseId});
}

// An entity without features has e.id set and j.id NULL, and the WHERE drops it. An absent entity
// has e.id NULL and is kept, and the CASE empties its id. A feature that the index lists but the
// table lacks is kept too, with s.id NULL. The mesh is given as key only if the feature's own row
// names that entity, so an index entry that disagrees with the row is noticed.
TABULON_EXPORT int32_t getStagedUserFeaturesOfMesh(uint64_t db, uint64_t meshId, uint64_t* ctx) {
  // The mesh's entities through the index of their mesh, each read from its table: an entity the index lists and the
  // table does not hold ends the walk as damage (its id column empty), not as an entity without features.
  static const std::string sql =
      "SELECT CASE WHEN e.id IS NOT NULL THEN s.id END AS id, s.name, s.guid, s.mesh_entity_id, s.structure_type, "
      "CASE WHEN s.mesh_entity_id = e.id THEN e.mesh_id END AS mesh_id FROM mesh_entity k "
      "LEFT JOIN mesh_entity e ON e.id = k.id LEFT JOIN suf j ON j.mesh_entity_id = k.id "
      "LEFT JOIN suf s ON s.id = j.id WHERE k.mesh_id = ?1 AND (e.id IS NULL OR j.id IS NOT NULL) ORDER BY s.id";
  return Open(db, ctx, TKind::Features, sql.c_str(), "suf", {meshId});
}

// The column order must stay equal to that of getSUFPhaseParameters, since NextSUFParameter reads
// both. suf_id appears as owner in column 3 and as key at the end.
TABULON_EXPORT int32_t getSUFGlobalParameters(uint64_t db, uint64_t featureId, uint64_t* ctx) {
  return Open(db, ctx, TKind::SUFGlobalParameters,
              "SELECT t.id, t.component_size, t.creator, t.suf_id, t.parameter_type, t.data_layout, "
              "t.data_interpretation, t.parent_id, t.suf_id FROM suf_global_parameter s "
              "LEFT JOIN suf_global_parameter t ON t.id = s.id WHERE s.suf_id = ?1 ORDER BY s.id",
              "suf_global_parameter", {featureId});
}

// The key is the id of a suf_phase_state row, which stands for one feature in one phase, not the
// id of the phase or of the feature.
TABULON_EXPORT int32_t getSUFPhaseParameters(uint64_t db, uint64_t phaseStateId, uint64_t* ctx) {
  return Open(db, ctx, TKind::SUFPhaseParameters,
              "SELECT t.id, t.component_size, t.creator, t.phase_state_id, t.parameter_type, t.data_layout, "
              "t.data_interpretation, t.parent_id, t.phase_state_id FROM suf_phase_parameter s "
              "LEFT JOIN suf_phase_parameter t ON t.id = s.id WHERE s.phase_state_id = ?1 ORDER BY s.id",
              "suf_phase_parameter", {phaseStateId});
}

// The data are represented by their length, so walking a step hands out sizes and not the values
// themselves. Nothing in the schema keeps one step from holding several results for the same
// variable and entity.
TABULON_EXPORT int32_t getResultsAtStep(uint64_t db, uint64_t stepId, uint64_t* ctx) {
  return Open(db, ctx, TKind::Results,
              "SELECT t.id, t.component_size, t.creator, t.mesh_entity_id, length(t.data) AS data, t.variable_id, "
              "t.data_layout, t.data_interpretation, t.step_id FROM result s LEFT JOIN result t ON t.id = s.id "
              "WHERE s.step_id = ?1 ORDER BY s.id",
              "result", {stepId});
}

// With no mesh entity and no layout, the columns stand closer than in getResultsAtStep: the length
// is column 3 and the variable column 4. UNIQUE(step_id, variable_id) allows one row per variable
// in a step.
TABULON_EXPORT int32_t getGlobalResultsAtStep(uint64_t db, uint64_t stepId, uint64_t* ctx) {
  return Open(db, ctx, TKind::GlobalResults,
              "SELECT t.id, t.component_size, t.creator, length(t.data) AS data, t.variable_id, t.data_interpretation, "
              "t.step_id FROM global_result s LEFT JOIN global_result t ON t.id = s.id WHERE s.step_id = ?1 "
              "ORDER BY s.id",
              "global_result", {stepId});
}

// The data column may be NULL here, and length(NULL) is NULL, which nextProjectProperties has to
// expect.
TABULON_EXPORT int32_t getProjectProperties(uint64_t db, uint64_t projectId, uint64_t* ctx) {
  return Open(db, ctx, TKind::ProjectProperties,
              "SELECT t.id, length(t.data) AS data, t.property_type, t.data_interpretation, t.project_id "
              "FROM project_property s LEFT JOIN project_property t ON t.id = s.id WHERE s.project_id = ?1 "
              "ORDER BY s.id",
              "project_property", {projectId});
}

// Unlike the other parameter tables, this one also lets data_interpretation be NULL, so its reader
// treats parent, data and interpretation as optional.
TABULON_EXPORT int32_t getPhaseParameters(uint64_t db, uint64_t phaseId, uint64_t* ctx) {
  return Open(db, ctx, TKind::PhaseParameters,
              "SELECT t.id, t.creator, t.parameter_type, t.parent_id, length(t.data) AS data, t.data_interpretation, "
              "t.phase_id FROM phase_parameter s LEFT JOIN phase_parameter t ON t.id = s.id "
              "WHERE s.phase_id = ?1 ORDER BY s.id",
              "phase_parameter", {phaseId});
}

// Lists the materials without a parent; the rest are reached through getChildrenMaterials. INDEXED
// BY makes SQLite refuse the statement if that index cannot be used, instead of choosing another
// way. The CASE empties the key column when the row has a parent although the index lists it
// without one.
TABULON_EXPORT int32_t getMaterials(uint64_t db, uint64_t projectId, uint64_t* ctx) {
  static const std::string sql =
      Sql(MaterialColumns,
          ", CASE WHEN t.parent_id IS NULL THEN t.project_id END AS project_id FROM material s "
          "INDEXED BY material_by_project LEFT JOIN material t ON t.id = s.id WHERE s.project_id = ?1 "
          "AND s.parent_id IS NULL ORDER BY s.id");
  return Open(db, ctx, TKind::Materials, sql.c_str(), "material", {projectId});
}

// Gives direct children, so going through a whole tree takes one walk per level. The project is
// not part of the key here; nextMaterial hands it out for each child.
TABULON_EXPORT int32_t getChildrenMaterials(uint64_t db, uint64_t parentMaterialId, uint64_t* ctx) {
  static const std::string sql = Sql(MaterialColumns,
                                     ", t.parent_id FROM material s INDEXED BY material_by_parent "
                                     "LEFT JOIN material t ON t.id = s.id WHERE s.parent_id = ?1 ORDER BY s.id");
  return Open(db, ctx, TKind::Materials, sql.c_str(), "material", {parentMaterialId});
}

// Uses the index of UNIQUE(material_id, parameter_type), so a type occurs once per material at
// most. No length is selected, and nextMaterialParameter accordingly reports no size.
TABULON_EXPORT int32_t getMaterialParameters(uint64_t db, uint64_t materialId, uint64_t* ctx) {
  return Open(db, ctx, TKind::MaterialParameters,
              "SELECT t.id, t.material_id, t.parameter_type, t.data_interpretation, t.material_id "
              "FROM material_parameter s LEFT JOIN material_parameter t ON t.id = s.id "
              "WHERE s.material_id = ?1 ORDER BY s.id",
              "material_parameter", {materialId});
}

TABULON_EXPORT uint8_t nextProject(uint64_t ctx, uint64_t* id, const char** guid) {
  return Next(ctx, TKind::Projects, [&](const TRow& row, TContext& context) {
    Put(id, row.Id(0));
    // The GUID is passed on as stored, without the normalization that nextMaterial applies.
    Put(guid, context.Keep(0, row.Text(1)));
  });
}

TABULON_EXPORT uint8_t nextMesh(uint64_t ctx, uint64_t* id, int32_t* dimension, int32_t* nodeCount,
                                uint64_t* projectId) {
  return Next(ctx, TKind::Meshes, [&](const TRow& row, TContext&) {
    const std::int32_t d = row.Int32(1);
    if (d != 2 && d != 3) row.Corrupt(1, "is no dimension (2 or 3)");
    const std::int32_t n = row.Int32(2);
    // This must precede the size comparison: cast to 64 bits unsigned, a count of -1 would become
    // a huge number. The casts there widen before multiplying, as large counts exceed 32 bits. For
    // example, 100 nodes in 3 dimensions need 100 * 3 * 8 = 2400 bytes.
    if (n < 0) row.Corrupt(2, "is negative");
    // The node count sizes what is made of the mesh: it must be the count its coordinates hold.
    if (row.Text(4) != "blob" ||
        row.Unsigned(5) != static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(d) * sizeof(double))
      row.Corrupt(2, "does not fit the coordinates the row holds");
    Put(id, row.Id(0));
    Put(dimension, d);
    Put(nodeCount, n);
    Put(projectId, row.Id(3));
  });
}

// Reads the rows of both getPhases and getAuxiliaryPhases. Number and parent may be NULL in the
// schema and go through the optional readers; a NULL project or type does not.
TABULON_EXPORT uint8_t nextPhase(uint64_t ctx, uint64_t* id, int32_t* number, const char** name, uint64_t* parentId,
                                 uint64_t* projectId, uint64_t* phaseTypeId) {
  return Next(ctx, TKind::Phases, [&](const TRow& row, TContext& context) {
    Put(id, row.Id(0));
    Put(number, row.OptionalInt32(1));
    Put(name, context.Keep(0, row.Text(2)));
    Put(parentId, row.OptionalId(3));
    Put(projectId, row.Id(4));
    Put(phaseTypeId, row.Enumeration(5));
  });
}

TABULON_EXPORT uint8_t nextStep(uint64_t ctx, uint64_t* id, int32_t* number, uint64_t* phaseId) {
  return Next(ctx, TKind::Steps, [&](const TRow& row, TContext&) {
    Put(id, row.Id(0));
    // A step's number is NOT NULL, so it is read as required, while nextPhase reads the number of
    // a phase as optional.
    Put(number, row.Int32(1));
    Put(phaseId, row.Id(2));
  });
}

TABULON_EXPORT uint8_t nextMeshEntity(uint64_t ctx, uint64_t* id, const char** name, uint64_t* componentCount,
                                      uint64_t* meshId, uint64_t* creatorId, uint64_t* valueCount,
                                      uint64_t* componentTypeId, uint64_t* applicationId,
                                      uint64_t* valuesPerComponent) {
  return Next(ctx, TKind::MeshEntities, [&](const TRow& row, TContext& context) {
    // The data are counted in values of 8 bytes. With 4 components and 96 bytes there are 12
    // values, 3 per component. 100 bytes fail because they are no multiple of 8, and 5 components
    // fail because 12 leaves a remainder of 2. Zero components fit only zero bytes; testing for
    // zero first also keeps the remainder from dividing by zero.
    const std::uint64_t components = row.Unsigned(2);
    const std::uint64_t bytes = row.Unsigned(5);
    const std::uint64_t application = row.Enumeration(7);
    // The component count sizes what is made of the entity: it must be the
    // count its data hold (left to the reader when the component type is unknown).
    if (bytes % 8 != 0 || (components == 0 && bytes != 0) || (components != 0 && bytes / 8 % components != 0) ||
        (!row.IsNull(8) && !ComponentDataFits(bytes, components, application, row.Unsigned(8))))
      row.Corrupt(2, "does not fit the " + std::to_string(bytes) + " bytes of component data");
    Put(id, row.Id(0));
    Put(name, context.Keep(0, row.Text(1)));
    Put(componentCount, components);
    Put(meshId, row.Id(3));
    Put(creatorId, row.Enumeration(4));
    Put(valueCount, bytes / 8);
    Put(componentTypeId, row.Id(6));
    Put(applicationId, application);
    // An entity with no components reports 0 here, which avoids a division by zero. Otherwise the
    // division is exact, as the check above refused remainders.
    Put(valuesPerComponent, components == 0 ? std::uint64_t{0} : bytes / 8 / components);
  });
}

// Serves the walks of features by mesh entity, by phase and by mesh, which agree in columns 0 to 4
// and differ in the key behind them.
TABULON_EXPORT uint8_t nextStagedUserFeature(uint64_t ctx, uint64_t* id, const char** name, const char** guid,
                                             uint64_t* meshEntityId, uint64_t* structureTypeId) {
  return Next(ctx, TKind::Features, [&](const TRow& row, TContext& context) {
    Put(id, row.Id(0));
    Put(name, context.Keep(0, row.Text(1)));
    // Name and GUID of one row are kept under separate slots, 0 and 1.
    Put(guid, context.Keep(1, row.Text(2)));
    Put(meshEntityId, row.Id(3));
    Put(structureTypeId, row.Enumeration(4));
  });
}

// The owner handed out in featureId is suf_id, the same feature that the walk was opened for.
TABULON_EXPORT uint8_t nextStagedUserFeatureGlobalParameter(uint64_t ctx, uint64_t* id, uint64_t* componentSize,
                                                            uint64_t* creatorId, uint64_t* featureId,
                                                            uint64_t* parameterTypeId, uint64_t* dataLayoutId,
                                                            uint64_t* dataInterpretationId, uint64_t* parentId) {
  return NextSUFParameter(ctx, TKind::SUFGlobalParameters, id, componentSize, creatorId, featureId, parameterTypeId,
                          dataLayoutId, dataInterpretationId, parentId);
}

// The owner handed out here is the phase state, so a caller who needs the phase or the feature has
// to look it up from that state.
TABULON_EXPORT uint8_t nextStagedUserFeaturePhaseParameter(uint64_t ctx, uint64_t* id, uint64_t* componentSize,
                                                           uint64_t* creatorId, uint64_t* phaseStateId,
                                                           uint64_t* parameterTypeId, uint64_t* dataLayoutId,
                                                           uint64_t* dataInterpretationId, uint64_t* parentId) {
  return NextSUFParameter(ctx, TKind::SUFPhaseParameters, id, componentSize, creatorId, phaseStateId, parameterTypeId,
                          dataLayoutId, dataInterpretationId, parentId);
}

TABULON_EXPORT uint8_t nextResult(uint64_t ctx, uint64_t* id, uint64_t* componentSize, uint64_t* creatorId,
                                  uint64_t* meshEntityId, uint64_t* bytes, uint64_t* variableId, uint64_t* dataLayoutId,
                                  uint64_t* dataInterpretationId) {
  return Next(ctx, TKind::Results, [&](const TRow& row, TContext&) {
    Put(id, row.Id(0));
    Put(componentSize, row.Unsigned(1));
    Put(creatorId, row.Enumeration(2));
    Put(meshEntityId, row.Id(3));
    Put(bytes, row.Unsigned(4));
    // Variables have a reader of their own because their ids do not fit the 8 bits of the other
    // enumerations: custom ones already begin at 411, beyond 0xFF.
    Put(variableId, row.Variable(5));
    Put(dataLayoutId, row.Enumeration(6));
    Put(dataInterpretationId, row.Enumeration(7));
  });
}

TABULON_EXPORT uint8_t nextGlobalResult(uint64_t ctx, uint64_t* id, uint64_t* componentSize, uint64_t* creatorId,
                                        uint64_t* bytes, uint64_t* variableId, uint64_t* dataInterpretationId) {
  return Next(ctx, TKind::GlobalResults, [&](const TRow& row, TContext&) {
    const std::uint64_t size = row.Unsigned(1);
    // The largest size accepted is 2147483647, the greatest signed 32-bit value; 2147483648 is
    // refused. nextResult makes no such comparison.
    if (size > 0x7FFFFFFFu) row.Corrupt(1, "is out of the 32-bit range");
    Put(id, row.Id(0));
    Put(componentSize, size);
    Put(creatorId, row.Enumeration(2));
    Put(bytes, row.Unsigned(3));
    Put(variableId, row.Variable(4));
    Put(dataInterpretationId, row.Enumeration(5));
  });
}

TABULON_EXPORT uint8_t nextProjectProperties(uint64_t ctx, uint64_t* id, uint64_t* bytes, uint64_t* propertyTypeId,
                                             uint64_t* dataInterpretationId) {
  return Next(ctx, TKind::ProjectProperties, [&](const TRow& row, TContext&) {
    Put(id, row.Id(0));
    // Absent data are reported as 0 bytes, the same as an empty BLOB, so the caller cannot tell
    // the two apart from this count.
    Put(bytes, row.IsNull(1) ? std::uint64_t{0} : row.Unsigned(1));
    Put(propertyTypeId, row.Enumeration(2));
    Put(dataInterpretationId, row.Enumeration(3));
  });
}

TABULON_EXPORT uint8_t nextPhaseParameter(uint64_t ctx, uint64_t* id, uint64_t* creatorId, uint64_t* parameterTypeId,
                                          uint64_t* parentId, uint64_t* bytes, uint64_t* dataInterpretationId) {
  return Next(ctx, TKind::PhaseParameters, [&](const TRow& row, TContext&) {
    Put(id, row.Id(0));
    Put(creatorId, row.Enumeration(1));
    Put(parameterTypeId, row.Enumeration(2));
    Put(parentId, row.OptionalId(3));
    // NULL has to be tested first, as in nextProjectProperties, since the length of absent data is
    // NULL and not 0.
    Put(bytes, row.IsNull(4) ? std::uint64_t{0} : row.Unsigned(4));
    Put(dataInterpretationId, row.OptionalEnumeration(5));
  });
}

TABULON_EXPORT uint8_t nextMaterial(uint64_t ctx, uint64_t* id, const char** name, const char** guid,
                                    uint64_t* projectId, uint64_t* parentId) {
  return Next(ctx, TKind::Materials, [&](const TRow& row, TContext& context) {
    // A material is known by its GUID: one that is none cannot be told apart.
    std::string normalized;
    // Checked before the first output is written. The schema lets the GUID be NULL or any text, so
    // this is where its form is enforced for walks.
    if (!NormalizeGuid(row.Text(2), normalized)) row.Corrupt(2, "holds no GUID");
    Put(id, row.Id(0));
    Put(name, context.Keep(0, row.Text(1)));
    // The normalized form is handed out, which can differ from the stored text. It sits in a local
    // string that ends with this function, so the caller's pointer must come from the context's
    // copy.
    Put(guid, context.Keep(1, normalized));
    Put(projectId, row.Id(3));
    Put(parentId, row.OptionalId(4));
  });
}

// The parameter's own id is the last output although it is column 0 of the row; materialId comes
// first. Both are 64-bit pointers, so swapping them compiles without complaint.
TABULON_EXPORT uint8_t nextMaterialParameter(uint64_t ctx, uint64_t* materialId, uint64_t* parameterTypeId,
                                             uint64_t* dataInterpretationId, uint64_t* id) {
  return Next(ctx, TKind::MaterialParameters, [&](const TRow& row, TContext&) {
    Put(id, row.Id(0));
    Put(materialId, row.Id(1));
    Put(parameterTypeId, row.Enumeration(2));
    Put(dataInterpretationId, row.Enumeration(3));
  });
}

}  // extern "C"
