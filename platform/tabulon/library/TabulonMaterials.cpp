// Materials: trees of materials per project (the null material among the
// roots), their parameters (one per type, replaced in place), and deletes that
// never take away a material a phase state uses.
#include "platform/tabulon/library/TabulonDatabase.h"
#include "platform/tabulon/library/TabulonSchema.h"

namespace tabulon {

namespace tabulon_materials {

// The project and the parent are taken as given: insertMaterial looks the project up and
// insertChildMaterial reads it from the parent's row before they come here. A parent of NullId
// makes a root. The id of the new row comes back.
std::uint64_t InsertMaterialRow(TDatabase& ADatabase, std::uint64_t AProjectId, const char* AName, const char* AGuid,
                                std::uint64_t AParentId) {
  // Materials are known by their GUIDs (phase states name them so): each has
  // one, and no two the same.
  std::string guid;
  // A null pointer and an empty text both count as no GUID, and this test has to come first, since
  // the next message appends AGuid to a string.
  if (!AGuid || !*AGuid) ADatabase.Raise(TABULON_INVALID_ARGUMENT, "material", "a material needs a GUID");
  // The lookup and the insert below both use the normalized text, because GUIDs are compared as
  // text: two spellings of one GUID must meet as the same value.
  if (!NormalizeGuid(AGuid, guid))
    ADatabase.Raise(TABULON_INVALID_ARGUMENT, "material", std::string("\"") + AGuid + "\" is no GUID");
  if (guid == NullGuidText)
    ADatabase.Raise(TABULON_INVALID_ARGUMENT, "material", "the null GUID belongs to the null material");
  // The search has no project in it, so a GUID taken in one project is refused in another as well.
  // Looking before the insert lets the message name the material that holds the GUID.
  TStatement existing = ADatabase.Prepare("SELECT id FROM material WHERE guid = ?", "material");
  existing.BindText(1, guid);
  if (existing.Step())
    ADatabase.Raise(TABULON_CONSTRAINT, "material",
                    "material " + std::to_string(TRow(ADatabase, existing).Unsigned(0)) + " has the GUID " + guid);
  TStatement statement =
      ADatabase.Prepare("INSERT INTO material(project_id, name, guid, parent_id) VALUES(?, ?, ?, ?)", "material");
  statement.Bind(1, AProjectId).BindText(2, AName ? AName : "").BindText(3, guid).BindOptionalId(4, AParentId);
  return statement.Insert();
}

// The material's project and whether it is a null material; TABULON_NOT_FOUND for none.
std::pair<std::uint64_t, bool> MaterialRow(TDatabase& ADatabase, std::uint64_t AMaterialId) {
  // One call answers two questions for the callers: whether the material is there, and whether it
  // is a null material, which takes no children and is not deleted.
  TStatement statement = ADatabase.Prepare("SELECT id, project_id, is_null FROM material WHERE id = ?", "material");
  statement.BindKey(1, AMaterialId);
  if (!statement.Step()) ADatabase.RaiseNotFound("material", "no material " + std::to_string(AMaterialId));
  const TRow row(ADatabase, statement);
  return {row.Unsigned(1), row.Unsigned(2) != 0};
}

// Put in front of a statement that then speaks of tree: the material bound to ?1 and its
// descendants. With 6 and 7 under 5, and 8 under 6, binding 5 gives 5, 6, 7 and 8. UNION drops ids
// already in the tree, so the recursion ends even where parents form a cycle; UNION ALL would not.
constexpr const char* MaterialTree =
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION SELECT m.id FROM material m JOIN tree t ON m.parent_id = t.id) ";

}  // namespace tabulon_materials

}  // namespace tabulon

using namespace tabulon;
using namespace tabulon::tabulon_materials;

extern "C" {

TABULON_EXPORT uint64_t insertMaterial(uint64_t db, uint64_t projectId, const char* name, const char* guid,
                                       int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("material");
    // Checked here because InsertMaterialRow does not look at the project; a missing one is
    // reported as TABULON_NOT_FOUND with its id.
    TStatement project = database.Prepare("SELECT 1 FROM project WHERE id = ?", "project");
    project.BindKey(1, projectId);
    if (!project.Step()) database.Raise(TABULON_NOT_FOUND, "project", "no project " + std::to_string(projectId));
    return InsertMaterialRow(database, projectId, name, guid, NullId);
  });
}

TABULON_EXPORT uint64_t insertChildMaterial(uint64_t db, const char* name, const char* guid, uint64_t parentMaterialId,
                                            int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("material");
    // The child takes its project from the parent, which keeps a tree within one project; the
    // caller has no way to name another. A missing parent raises TABULON_NOT_FOUND here.
    const auto [project, isNull] = MaterialRow(database, parentMaterialId);
    if (isNull) database.Raise(TABULON_INVALID_ARGUMENT, "material", "the null material has no children");
    return InsertMaterialRow(database, project, name, guid, parentMaterialId);
  });
}

TABULON_EXPORT uint64_t insertOrReplaceMaterialParameterData(uint64_t db, uint64_t materialId, uint64_t parameterTypeId,
                                                             uint64_t dataInterpretationId, uint64_t bytes,
                                                             const void* data, int32_t* status) {
  return InsertGuard(status, [&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("material_parameter");
    // The result is dropped: the call is made for the error it raises when there is no such
    // material. Null materials are let through, as their flag is not looked at.
    MaterialRow(database, materialId);
    if (bytes != 0 && !data) database.Raise(TABULON_INVALID_ARGUMENT, "material_parameter", "no data given");
    // The size must be a whole number of values: for a width of 8, 24 bytes pass and 20 do not, as
    // 4 are left over. A width of 0 admits no data but the empty, and is tested first so that
    // nothing is divided by zero.
    const std::uint64_t width = InterpretationWidth(dataInterpretationId);
    if (width == 0 ? bytes != 0 : bytes % width != 0)
      database.Raise(
          TABULON_SIZE_MISMATCH, "material_parameter",
          "data of " + std::to_string(bytes) + " bytes given for values of " + std::to_string(width) + " bytes");
    // A second write for the same material and type updates the row in place, so its id stays the
    // same and ids handed out earlier still name the parameter. This leans on a unique index over
    // the two columns of the conflict clause.
    TStatement statement = database.Prepare(
        "INSERT INTO material_parameter(material_id, parameter_type, data_interpretation, data) VALUES(?, ?, ?, ?) "
        "ON CONFLICT(material_id, parameter_type) DO UPDATE SET data_interpretation = excluded.data_interpretation, "
        "data = excluded.data",
        "material_parameter");
    statement.Bind(1, materialId)
        .BindEnumeration(2, parameterTypeId, "parameter type")
        .BindEnumeration(3, dataInterpretationId, "data interpretation")
        .BindBlob(4, data, bytes);
    statement.Execute();
    // The id is looked up rather than taken from the last insert, since SQLite does not set the
    // last insert id when the conflict clause turns the insert into an update.
    TStatement id = database.Prepare("SELECT id FROM material_parameter WHERE material_id = ? AND parameter_type = ?",
                                     "material_parameter");
    id.Bind(1, materialId).Bind(2, parameterTypeId);
    if (!id.Step()) database.Raise(TABULON_INTERNAL_ERROR, "material_parameter", "the parameter was not written");
    return TRow(database, id).Unsigned(0);
  });
}

TABULON_EXPORT int32_t deleteMaterial(uint64_t db, uint64_t materialId) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("material");
    const auto [project, isNull] = MaterialRow(database, materialId);
    if (isNull) database.Raise(TABULON_CONSTRAINT, "material", "the null material cannot be deleted");
    // Uses are counted over the whole tree, not for the material alone: with 6 under 5, a phase
    // state that names 6 also stops the delete of 5.
    TStatement used =
        database.Prepare(std::string(MaterialTree) + "SELECT count(*) FROM suf_phase_state WHERE material_id IN tree",
                         "suf_phase_state");
    used.Bind(1, materialId);
    if (used.Step() && TRow(database, used).Unsigned(0) != 0)
      database.Raise(TABULON_CONSTRAINT, "material",
                     "material " + std::to_string(materialId) + " is used by a staged user feature");
    // The material and its descendants go in one statement, so a failure part way leaves none of
    // them deleted.
    TStatement remove =
        database.Prepare(std::string(MaterialTree) + "DELETE FROM material WHERE id IN tree", "material");
    remove.Bind(1, materialId).Execute();
  });
}

TABULON_EXPORT int32_t deleteMaterialParameterData(uint64_t db, uint64_t materialId, uint64_t parameterTypeId) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("material_parameter");
    TStatement remove = database.Prepare("DELETE FROM material_parameter WHERE material_id = ? AND parameter_type = ?",
                                         "material_parameter");
    remove.BindKey(1, materialId).BindKey(2, parameterTypeId).Execute();
    // The material is not looked up first, so a missing material and a missing parameter give the
    // same error. The count is that of the latest finished change on the connection, so it must be
    // read before another statement writes.
    if (sqlite3_changes(database.Handle()) == 0)
      database.Raise(TABULON_NOT_FOUND, "material_parameter",
                     "no parameter " + std::to_string(parameterTypeId) + " of material " + std::to_string(materialId));
  });
}

// Works on one project, but a use by a phase state counts whatever project it belongs to. Both
// subqueries leave NULL out, and need to: NOT IN over a list that holds a NULL is never true, so a
// single root, whose parent is NULL, would keep the statement from deleting anything.
TABULON_EXPORT int32_t deleteUnusedMaterials(uint64_t db, uint64_t projectId) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    database.RequireWritable("material");
    // Holds the passes of the loop together as one change; Release is reached after the last pass
    // has succeeded.
    TSavepoint savepoint(database, "material");
    // Leaves first: a parent goes once its children are gone.
    TStatement remove = database.Prepare(
        "DELETE FROM material WHERE project_id = ? AND is_null = 0 "
        "AND id NOT IN (SELECT material_id FROM suf_phase_state WHERE material_id IS NOT NULL) "
        "AND id NOT IN (SELECT parent_id FROM material WHERE parent_id IS NOT NULL)",
        "material");
    // Each pass takes the unused materials without children. For an unused chain 1, 2, 3 with 3
    // the deepest, the passes delete 3, then 2, then 1, and a fourth changes nothing and ends the
    // loop. If a phase state uses 3, it stays, and so do 2 and 1 as its ancestors.
    do {
      remove.BindKey(1, projectId).Execute();
    } while (sqlite3_changes(database.Handle()) > 0);
    savepoint.Release();
  });
}

}  // extern "C"
