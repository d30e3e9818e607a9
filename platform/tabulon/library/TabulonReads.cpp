// Single-row reads and BLOB reads. A BLOB is read with one copy into memory the
// caller releases; its size is checked against the row's metadata first.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <unordered_set>

#include "platform/tabulon/ProjectDBVocabulary.h"
#include "platform/tabulon/library/TabulonDatabase.h"
#include "platform/tabulon/library/TabulonSchema.h"

namespace tabulon {

namespace tabulon_reads {

// A null out pointer means that the caller does not want the value, so outputs written through
// here are optional.
template <class T>
void Put(T* AOut, T AValue) {
  if (AOut) *AOut = AValue;
}

// Runs the query of one row; AFill reads it. No row raises TABULON_NOT_FOUND
// "no <AWhat> <first parameter>".
// AThroughIndex: the row is found through an index and joined by LEFT JOIN to its own, whose id column 0 holds
// (see TStatement::RowsFoundThroughIndex).
template <class F>
void ReadRow(TDatabase& ADatabase, const char* ASql, const char* ATable, const char* AWhat,
             std::initializer_list<std::uint64_t> AParameters, F&& AFill, bool AThroughIndex = false) {
  // The statement lives as long as this call. Text that AFill takes from the row must be copied
  // inside AFill, since SQLite's memory for it goes with the statement.
  TStatement statement = ADatabase.Prepare(ASql, ATable);
  if (AThroughIndex) statement.RowsFoundThroughIndex(0);
  int index = 1;
  // Parameters are numbered from 1 in the order of the list, so {APhaseId, AFeatureId} become ?1
  // and ?2. The order in the list must match the SQL.
  for (const std::uint64_t parameter : AParameters) statement.BindKey(index++, parameter);
  // The message names the first parameter alone: for phase 7 and feature 9 it reads "no phase
  // state in phase 7". Callers word AWhat to suit this.
  if (!statement.Step())
    ADatabase.RaiseNotFound(
        ATable, std::string("no ") + AWhat + " " + std::to_string(AParameters.size() ? *AParameters.begin() : 0));
  const TRow row(ADatabase, statement);
  AFill(row);
}

// One unsigned column of the row with that id.
std::int32_t ReadUnsigned(std::uint64_t ADb, const char* ASql, const char* ATable, const char* AWhat, std::uint64_t AId,
                          std::uint64_t* AValue) {
  // The SQL must select the id as column 0 and the wanted value as column 1. The value is written
  // once it has been read, so a missing row leaves the caller's variable as it was.
  return Guard([&] {
    ReadRow(DatabaseOf(ADb), ASql, ATable, AWhat, {AId}, [&](const TRow& row) { Put(AValue, row.Unsigned(1)); });
  });
}

// A row that a lookup finds none of: none, unless the pages of ATable are damaged (a page of zeros reads as no
// rows): then the damage, which says AWhat it was looking for.
void RequireNoneMissing(const TDatabase& ADatabase, const char* ATable, const std::string& AWhat) {
  // Called after a lookup came back empty and before "none" is given as the answer. For an
  // undamaged table it returns and does nothing.
  if (ADatabase.DamageOf(ATable)) ADatabase.RaiseDamage(SQLITE_CORRUPT, ATable, AWhat);
}

// Whether a query of one parameter finds a row (its status: a failure to read, no row in a damaged table among them).
std::int32_t Exists(std::uint64_t ADb, const char* ASql, const char* ATable, std::uint64_t AId, std::uint8_t* AExists) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(ADb);
    bool found = false;
    // SQLite row ids are signed 64-bit numbers, so an id above 9223372036854775807 can name no
    // row. It is answered with 0 and no query, not with an error.
    if (AId <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      TStatement statement = database.Prepare(ASql, ATable);
      statement.Bind(1, AId);
      found = statement.Step();
      // An empty result is believed only once the table is known to have no damage; otherwise the
      // call fails instead of answering 0.
      if (!found) RequireNoneMissing(database, ATable, std::string("no row ") + std::to_string(AId));
    }
    Put(AExists, static_cast<std::uint8_t>(found ? 1 : 0));
  });
}

// The answer of a call that gives no status: its out value, what it holds when the call fails (none).
template <class T, class F>
T AnswerWithoutStatus(T ANone, F&& ACall) {
  // ANone is returned on failure even if ACall has already written to value. A caller therefore
  // cannot tell "none" from "could not be read", and has to use the call with a status where that
  // matters.
  T value = ANone;
  if (ACall(&value) != TABULON_OK) return ANone;
  return value;
}

// The BLOB of a row: AColumn's type (from typeof) must be "blob", or "null" where
// ANullable; its size a whole number of values of the interpretation (when
// known) and of tuples of AComponentSize of them (NullId: no tuples).
void CheckBlob(const TRow& ARow, int ATypeColumn, int ALengthColumn, bool ANullable, std::uint64_t AInterpretation,
               std::uint64_t AComponentSize, std::uint64_t& ABytes) {
  // The checks work on typeof and length, so a row that does not fit is refused before memory is
  // taken for its data. ABytes is the size the callers then read with.
  const std::string_view type = ARow.Text(ATypeColumn);
  // A NULL that is allowed counts as zero bytes and returns at once: neither the interpretation
  // nor the component size is held against it.
  if (type == "null") {
    if (!ANullable) ARow.Corrupt(ALengthColumn, "is empty");
    ABytes = 0;
    return;
  }
  if (type != "blob") ARow.Corrupt(ALengthColumn, "holds no BLOB");
  ABytes = ARow.Unsigned(ALengthColumn);
  // A width of 0 means the size of a value is not known; the checks that divide by it are then
  // left out.
  const std::uint64_t width = InterpretationWidth(AInterpretation);
  if (width != 0 && ABytes % width != 0) ARow.Corrupt(ALengthColumn, "is no whole number of values");
  // NullId and 0 are different cases: NullId says the row has no tuples and ends the checks, while
  // 0 is a stored component size, which fits empty data alone.
  if (AComponentSize == NullId) return;
  if (AComponentSize == 0) {
    if (ABytes != 0) ARow.Corrupt(ALengthColumn, "holds values of no components");
  } else if (width != 0 && ABytes / width % AComponentSize != 0) {
    // With 8-byte values and 3 components, 48 bytes are 6 values or 2 tuples and pass, while 40
    // bytes are 5 values, leave 2 over and end up here.
    ARow.Corrupt(ALengthColumn, "is no whole number of tuples");
  }
}

// Reads the BLOB of a result-like row: id, component size, interpretation, typeof(data), length(data).
std::int32_t ReadTupleBlob(std::uint64_t ADb, const char* ASql, const char* ATable, const char* AWhat,
                           std::uint64_t AId, void** AData, std::uint64_t* AComponentSize, std::uint64_t* ABytes) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(ADb);
    // The row is read into locals and the caller's variables are written at the end, so a call
    // that fails on the way leaves them untouched.
    std::uint64_t bytes = 0, componentSize = 0, interpretation = 0;
    // The SQL of the callers must keep this column order; CheckBlob gets the places of typeof (3)
    // and length (4) by number. NULL data is refused here, unlike in the parameter reads below.
    ReadRow(database, ASql, ATable, AWhat, {AId}, [&](const TRow& row) {
      componentSize = row.Unsigned(1);
      interpretation = row.Unsigned(2);
      CheckBlob(row, 3, 4, false, interpretation, componentSize, bytes);
    });
    // The size passed on is the one CheckBlob has accepted. From here on the memory belongs to
    // this function until it is handed to the caller.
    void* data = ReadBlobForCaller(database, ATable, "data", AId, bytes);
    // The buffer is a plain pointer that nothing frees by itself, so it has to be released here
    // before the error travels on to Guard.
    try {
      CheckStoredValues(database, ATable, AId, interpretation, data, bytes);
    } catch (...) {
      std::free(data);
      throw;
    }
    Put(AData, data);
    // Without AData nobody takes the buffer over, so it is freed. The data has still been read and
    // checked, and the sizes still go out.
    if (!AData) std::free(data);
    Put(AComponentSize, componentSize);
    Put(ABytes, bytes);
  });
}

// Reads the BLOB of a parameter-like row: id, interpretation (or NULL), typeof(data), length(data).
std::int32_t ReadParameterBlob(std::uint64_t ADb, const char* ASql, const char* ATable, const char* AWhat,
                               std::uint64_t AId, std::uint64_t* AInterpretation, void** AData, std::uint64_t* ABytes) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(ADb);
    std::uint64_t bytes = 0, interpretation = 0;
    ReadRow(database, ASql, ATable, AWhat, {AId}, [&](const TRow& row) {
      // The interpretation may be NULL in these tables, hence the optional read; the tuple reads
      // above demand one.
      interpretation = row.OptionalUnsigned(1);
      // NullId as the component size switches the tuple check off, since these rows have no such
      // column. NULL data is accepted and gives 0 bytes.
      CheckBlob(row, 2, 3, true, interpretation, NullId, bytes);
    });
    // The size alone has been held against the interpretation; the values go out as they are
    // stored, without the CheckStoredValues of ReadTupleBlob.
    void* data = ReadBlobForCaller(database, ATable, "data", AId, bytes);
    Put(AData, data);
    if (!AData) std::free(data);
    Put(AInterpretation, interpretation);
    Put(ABytes, bytes);
  });
}

// Serves the global and the phase parameters of staged user features, whose queries differ in the
// table alone. Columns are id, parameter type, data layout, component size, interpretation,
// typeof(data) and length(data), in this order.
std::int32_t ReadSUFParameterBlob(std::uint64_t ADb, const char* ASql, const char* ATable, std::uint64_t AId,
                                  std::uint64_t* AParameterTypeId, std::uint64_t* ADataLayoutId,
                                  std::uint64_t* AComponentSize, std::uint64_t* ADataInterpretationId, void** AData,
                                  std::uint64_t* ABytes) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(ADb);
    std::uint64_t bytes = 0, type = 0, layout = 0, componentSize = 0, interpretation = 0;
    ReadRow(database, ASql, ATable, "parameter", {AId}, [&](const TRow& row) {
      type = row.Unsigned(1);
      layout = row.Unsigned(2);
      componentSize = row.Unsigned(3);
      interpretation = row.Unsigned(4);
      // Combines the two cases above: the data may be NULL, as for parameters, but data that is
      // there must be whole tuples, as for results.
      CheckBlob(row, 5, 6, true, interpretation, componentSize, bytes);
    });
    void* data = ReadBlobForCaller(database, ATable, "data", AId, bytes);
    Put(AData, data);
    // As in the reads above, the buffer is the caller's once AData has taken it; with no AData it
    // is released here.
    if (!AData) std::free(data);
    Put(AParameterTypeId, type);
    Put(ADataLayoutId, layout);
    Put(AComponentSize, componentSize);
    Put(ADataInterpretationId, interpretation);
    Put(ABytes, bytes);
  });
}

// The phase state of a feature in a phase, found through the index of the two
// and read from its own row (see TContext); no row raises TABULON_NOT_FOUND.
// AFill reads columns 0 (id), 1 (material_id) and 2 (enabled) of the row.
template <class F>
void ReadPhaseState(TDatabase& ADatabase, std::uint64_t APhaseId, std::uint64_t AFeatureId, F&& AFill) {
  // The table is joined to itself: s is found by phase and feature, t is the row of that id. An
  // index entry whose row is gone then gives a row of NULLs, which can be told from a feature that
  // simply has no state; a plain lookup could not show the difference.
  ReadRow(
      ADatabase,
      "SELECT t.id, t.material_id, t.enabled, t.phase_id, t.suf_id FROM suf_phase_state s "
      "LEFT JOIN suf_phase_state t ON t.id = s.id WHERE s.phase_id = ?1 AND s.suf_id = ?2",
      "suf_phase_state", "phase state in phase", {APhaseId, AFeatureId},
      [&](const TRow& row) {
        // The keys are read from the row itself and compared with those asked for, so an index
        // entry that points at another feature's state is not taken for an answer.
        row.RequireKey(3, APhaseId);
        row.RequireKey(4, AFeatureId);
        AFill(row);
      },
      true);
}

// The material a phase state names must be one the material walks reach: its
// parents lead to a root (a material without parent) of a project, and each
// link is listed by the index the walks find it through (the roots of a
// project, the children of a material). Otherwise a reader of the walks would
// take the state for one without material. A material of no row, parents that
// lead to no row or back to a material met before, a link the index does not
// list and a root of no project raise TABULON_CORRUPT_ROW naming the row that
// breaks the chain.
void CheckMaterialOfPhaseState(TDatabase& ADatabase, const TRow& AState, std::uint64_t AMaterialId) {
  // Holds the materials walked so far. Each step adds one, so the walk ends at a root, at a break
  // in the chain or at the first material met twice.
  std::unordered_set<std::uint64_t> met;
  // The material whose parent_id led to the current one; NullId while the walk is still at the
  // material the state names.
  std::uint64_t child = NullId;
  for (std::uint64_t current = AMaterialId;;) {
    met.insert(current);
    TStatement material = ADatabase.Prepare("SELECT id, parent_id, project_id FROM material WHERE id = ?", "material");
    material.BindKey(1, current);
    if (!material.Step()) {
      // The blame goes to the row that holds the bad link. If the state names 9 and there is no 9,
      // the state's row is named; if 9 is there and its parent 4 is not, the message names row 9.
      if (child == NullId) AState.Corrupt(1, "names no material");
      ADatabase.Raise(TABULON_CORRUPT_ROW, "material",
                      "row " + std::to_string(child) + ": column parent_id names no material");
    }
    const TRow row(ADatabase, material);
    const std::uint64_t parent = row.OptionalId(1);
    const bool root = parent == NullId;
    // INDEXED BY makes SQLite use the named index or refuse the statement. Without it the id alone
    // would find the row in the table, and a link missing from the index would go unnoticed.
    TStatement listed =
        root ? ADatabase.Prepare(
                   "SELECT 1 FROM material INDEXED BY material_by_project WHERE project_id = ?1 "
                   "AND parent_id IS NULL AND id = ?2",
                   "material")
             : ADatabase.Prepare(
                   "SELECT 1 FROM material INDEXED BY material_by_parent WHERE parent_id = ?1 AND id = ?2", "material");
    // The first parameter depends on the query chosen above: the project for a root, the parent
    // otherwise. The second is the current material in both.
    listed.Bind(1, root ? row.Id(2) : parent).Bind(2, current);
    if (!listed.Step())
      row.Corrupt(root ? 2 : 1, std::string("is not listed by the index ") +
                                    (root ? "material_by_project" : "material_by_parent") +
                                    " the material is found through: an index of the table is damaged");
    // The walk succeeds in this branch alone: a root was reached, it is listed, and its project
    // has a row.
    if (root) {
      TStatement project = ADatabase.Prepare("SELECT 1 FROM project WHERE id = ?", "project");
      project.BindKey(1, row.Id(2));
      if (!project.Step()) row.Corrupt(2, "names no project");
      return;
    }
    // If 3 has the parent 5 and 5 has the parent 3, a walk from 3 stops at 5, whose parent was
    // already met, and names row 5. A material that is its own parent is caught in the first
    // round, since current is added before this test.
    if (met.contains(parent))
      row.Corrupt(1, "leads back to material " + std::to_string(parent) + ": the parents form a cycle");
    child = current;
    current = parent;
  }
}

// An empty result stands for a null pointer as well as for text that is no GUID. The lookups treat
// it as a GUID nobody has, where InsertMaterialRow raises an error for the same input.
std::string NormalizedOrEmpty(const char* AGuid) {
  std::string guid;
  if (!AGuid || !NormalizeGuid(AGuid, guid)) return {};
  return guid;
}

}  // namespace tabulon_reads

}  // namespace tabulon

using namespace tabulon;
using namespace tabulon::tabulon_reads;

extern "C" {

TABULON_EXPORT int32_t getMeshComponentTypeInfo(uint64_t db, uint64_t id, char** description,
                                                uint64_t* meshElementTypeId, uint64_t* integrationMethodTypeId) {
  return Guard([&] {
    ReadRow(DatabaseOf(db),
            "SELECT id, description, element_type, integration_method FROM mesh_component_type "
            "WHERE id = ?",
            "mesh_component_type", "mesh component type", {id}, [&](const TRow& row) {
              // The enumerations are read before the text is copied, so that an error in them
              // cannot strand a copy the caller never receives. After the copy nothing is left but
              // plain writes.
              const std::uint64_t type = row.Enumeration(2), method = row.Enumeration(3);
              if (description) *description = CopyTextForCaller(row.Text(1));
              Put(meshElementTypeId, type);
              Put(integrationMethodTypeId, method);
            });
  });
}

TABULON_EXPORT int32_t getVariable(uint64_t db, uint64_t id, char** name, char** origin, uint64_t* quantityId) {
  return Guard([&] {
    ReadRow(DatabaseOf(db), "SELECT id, name, origin, quantity_id FROM variable WHERE id = ?", "variable", "variable",
            {id}, [&](const TRow& row) {
              // The number is read first and both texts are held by buffers that own them. If the
              // second copy fails, the first is freed with its buffer, and neither output has been
              // written.
              const std::uint64_t quantity = row.Unsigned(3);
              TCallerBuffer<char> nameText(CopyTextForCaller(row.Text(1)));
              TCallerBuffer<char> originText(CopyTextForCaller(row.Text(2)));
              // Ownership passes to the caller here, after the last step that can fail. A copy the
              // caller did not ask for stays in its buffer and is freed with it.
              if (name) *name = nameText.release();
              if (origin) *origin = originText.release();
              Put(quantityId, quantity);
            });
  });
}

TABULON_EXPORT int32_t getVariableIdByName(uint64_t db, const char* name, uint64_t* id) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    // A name may be shared by variables of different origins; the lowest id is the answer. An
    // aggregate gives one row even when nothing matches, so "none" shows as a NULL in column 0,
    // which is why IsNull is tested as well as Step.
    TStatement statement = database.Prepare("SELECT min(id) FROM variable WHERE name = ?", "variable");
    statement.BindText(1, name ? name : "");
    if (!statement.Step() || TRow(database, statement).IsNull(0))
      database.RaiseNotFound("variable", std::string("no variable named \"") + (name ? name : "") + "\"");
    Put(id, TRow(database, statement).Unsigned(0));
  });
}

TABULON_EXPORT int32_t getVariableIdByNameAndOrigin(uint64_t db, const char* name, const char* origin, uint64_t* id) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    TStatement statement = database.Prepare("SELECT min(id) FROM variable WHERE name = ? AND origin = ?", "variable");
    // A null origin is searched for as the empty text. It finds variables stored with an empty
    // origin and does not mean "of any origin".
    statement.BindText(1, name ? name : "").BindText(2, origin ? origin : "");
    if (!statement.Step() || TRow(database, statement).IsNull(0))
      database.Raise(
          TABULON_NOT_FOUND, "variable",
          std::string("no variable named \"") + (name ? name : "") + "\" of origin \"" + (origin ? origin : "") + "\"");
    Put(id, TRow(database, statement).Unsigned(0));
  });
}

// Gives the custom variable ids as a range with both ends included. Ids inside it need not all be
// in use, since only the highest id in the table is looked up.
TABULON_EXPORT int32_t getCustomVariableIds(uint64_t db, uint64_t* first, uint64_t* second) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    TStatement statement = database.Prepare("SELECT max(id) FROM variable", "variable");
    // Starting one below the first custom id makes the range empty when there are no custom
    // variables: second is then first - 1. If the highest id is first + 4, the range spans five
    // ids.
    std::uint64_t last = FirstCustomVariableId - 1;
    if (statement.Step() && !TRow(database, statement).IsNull(0))
      last = std::max(last, TRow(database, statement).Unsigned(0));
    Put(first, std::uint64_t{FirstCustomVariableId});
    Put(second, last);
  });
}

TABULON_EXPORT int32_t getProjectIdFromIdentificationGUID(uint64_t db, const char* guid, uint64_t* id) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    const std::string normalized = NormalizedOrEmpty(guid);
    TStatement statement = database.Prepare("SELECT id FROM project WHERE guid = ?", "project");
    statement.BindText(1, normalized);
    // The empty text is tested before the statement runs, so input that is no GUID never reaches
    // the table. It raises TABULON_NOT_FOUND like an unknown GUID, with the text as the caller
    // wrote it.
    if (normalized.empty() || !statement.Step())
      database.RaiseNotFound("project", std::string("no project ") + (guid ? guid : ""));
    Put(id, TRow(database, statement).Unsigned(0));
  });
}

TABULON_EXPORT int32_t getPhaseId(uint64_t db, int32_t phaseNumber, uint64_t* id, uint64_t projectId) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    // Phases of type 1 alone are searched, and the lowest id wins if several share the number. The
    // type and number are tested again on t, the row itself: where they differ from what s was
    // found by, the CASE gives NULL in place of the project.
    TStatement statement = database.Prepare(
        "SELECT t.id, CASE WHEN t.phase_type = 1 AND t.number = ?2 THEN t.project_id END AS project_id FROM phase s "
        "LEFT JOIN phase t ON t.id = s.id WHERE s.project_id = ?1 AND s.phase_type = 1 AND s.number = ?2 "
        "ORDER BY s.id LIMIT 1",
        "phase");
    statement.RowsFoundThroughIndex().BindKey(1, projectId).Bind(2, phaseNumber);
    if (!statement.Step())
      database.RaiseNotFound(
          "phase", "no phase numbered " + std::to_string(phaseNumber) + " in project " + std::to_string(projectId));
    const TRow row(database, statement);
    // One comparison covers three columns: a wrong type or number has turned project_id into NULL,
    // which is not the key asked for either.
    row.RequireKey(1, projectId);
    Put(id, row.Id(0));
  });
}

TABULON_EXPORT int32_t getStagedUserFeaturePhaseStateId(uint64_t db, uint64_t phaseId, uint64_t featureId,
                                                        uint64_t* id) {
  return Guard([&] {
    std::uint64_t state = NullId;
    // A feature without a state in the phase is an ordinary answer here: the id stays NullId and
    // the call succeeds. Other errors, damage among them, are passed on.
    try {
      ReadPhaseState(DatabaseOf(db), phaseId, featureId, [&](const TRow& row) { state = row.Id(0); });
    } catch (const TError& e) {
      if (e.Status() != TABULON_NOT_FOUND) throw;
    }
    Put(id, state);
  });
}

TABULON_EXPORT int32_t getMaterialIdOfStagedUserFeature(uint64_t db, uint64_t phaseId, uint64_t featureId,
                                                        uint64_t* materialId) {
  return Guard([&] {
    // Written before the lookup, so that the caller holds NullId if the call fails. A missing
    // state is an error here, unlike in the two calls beside it: NullId with TABULON_OK means a
    // state without material, NullId with TABULON_NOT_FOUND means no state.
    Put(materialId, NullId);
    // The whole row is checked: the state's material and whether it is enabled are read together.
    TDatabase& database = DatabaseOf(db);
    ReadPhaseState(database, phaseId, featureId, [&](const TRow& row) {
      const std::uint64_t material = row.OptionalId(1);
      row.Unsigned(2);
      // The chain of parents is checked before the material is given out; if it is broken, the
      // caller is left with the NullId written above.
      if (material != NullId) CheckMaterialOfPhaseState(database, row, material);
      Put(materialId, material);
    });
  });
}

TABULON_EXPORT int32_t isStagedUserFeatureActiveWithStatus(uint64_t db, uint64_t phaseId, uint64_t featureId,
                                                           uint8_t* active) {
  return Guard([&] {
    std::uint8_t enabled = 0;
    try {
      ReadPhaseState(DatabaseOf(db), phaseId, featureId,
                     [&](const TRow& row) { enabled = row.Unsigned(2) != 0 ? 1 : 0; });
    } catch (const TError& e) {
      // No state in the phase counts as not active, so enabled keeps its 0 and the call succeeds.
      if (e.Status() != TABULON_NOT_FOUND) throw;
    }
    Put(active, enabled);
  });
}

// The answer 0 covers an inactive feature, one without a state and a failed read; the call with a
// status tells the failure apart.
TABULON_EXPORT uint8_t isStagedUserFeatureActive(uint64_t db, uint64_t phaseId, uint64_t featureId) {
  return AnswerWithoutStatus<std::uint8_t>(
      0, [&](std::uint8_t* AActive) { return isStagedUserFeatureActiveWithStatus(db, phaseId, featureId, AActive); });
}

// What goes out is the parameter_type column. The id of the row is what the caller passes in.
TABULON_EXPORT int32_t getParameterIdOfGlobalSUFData(uint64_t db, uint64_t id, uint64_t* value) {
  return ReadUnsigned(db, "SELECT id, parameter_type FROM suf_global_parameter WHERE id = ?", "suf_global_parameter",
                      "parameter", id, value);
}

TABULON_EXPORT int32_t getCreatorIdOfGlobalSUFData(uint64_t db, uint64_t id, uint64_t* value) {
  return ReadUnsigned(db, "SELECT id, creator FROM suf_global_parameter WHERE id = ?", "suf_global_parameter",
                      "parameter", id, value);
}

// The id is one of suf_phase_parameter. The global parameters are another table with ids of its
// own, so the same number names a different parameter there.
TABULON_EXPORT int32_t getParameterIdOfPhaseSUFData(uint64_t db, uint64_t id, uint64_t* value) {
  return ReadUnsigned(db, "SELECT id, parameter_type FROM suf_phase_parameter WHERE id = ?", "suf_phase_parameter",
                      "parameter", id, value);
}

TABULON_EXPORT int32_t getCreatorIdOfPhaseSUFData(uint64_t db, uint64_t id, uint64_t* value) {
  return ReadUnsigned(db, "SELECT id, creator FROM suf_phase_parameter WHERE id = ?", "suf_phase_parameter",
                      "parameter", id, value);
}

TABULON_EXPORT int32_t getMaterialInfo(uint64_t db, uint64_t id, char** name, char** guid) {
  return Guard([&] {
    ReadRow(DatabaseOf(db), "SELECT id, name, guid FROM material WHERE id = ?", "material", "material", {id},
            [&](const TRow& row) {
              // Both copies are made before either output is written, as in getVariable: a failure
              // of the second frees the first and leaves the caller with no half of the answer.
              TCallerBuffer<char> nameText(CopyTextForCaller(row.Text(1)));
              TCallerBuffer<char> guidText(CopyTextForCaller(row.Text(2)));
              if (name) *name = nameText.release();
              if (guid) *guid = guidText.release();
            });
  });
}

// Text that is no GUID and a GUID without a material both give NullId and TABULON_OK, where
// getProjectIdFromIdentificationGUID raises TABULON_NOT_FOUND.
TABULON_EXPORT int32_t getMaterialIdWithStatus(uint64_t db, const char* guid, uint64_t* materialId) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    std::uint64_t id = NullId;
    const std::string normalized = NormalizedOrEmpty(guid);
    if (!normalized.empty()) {
      TStatement statement = database.Prepare(
          "SELECT t.id, t.guid FROM material s LEFT JOIN material t ON t.id = s.id WHERE s.guid = ?1 "
          "ORDER BY s.id LIMIT 1",
          "material");
      statement.RowsFoundThroughIndex().BindText(1, normalized);
      if (statement.Step()) {
        const TRow row(database, statement);
        // The material was found by the GUID in s; t.guid is what the row itself holds. A
        // difference means the index led to the wrong row, and its id must not go out as the
        // answer.
        if (row.Text(1) != normalized)
          row.Corrupt(1, "is not the GUID it was found by: an index of the table is damaged");
        id = row.Id(0);
      } else {
        // "No such material" is given as an answer only if the table has no known damage.
        RequireNoneMissing(database, "material", "no material " + normalized);
      }
    }
    Put(materialId, id);
  });
}

// NullId is returned for an unknown GUID and also for a failed read.
TABULON_EXPORT uint64_t getMaterialId(uint64_t db, const char* guid) {
  return AnswerWithoutStatus(NullId, [&](std::uint64_t* AId) { return getMaterialIdWithStatus(db, guid, AId); });
}

TABULON_EXPORT int32_t getNullMaterialIDWithStatus(uint64_t db, uint64_t projectId, uint64_t* materialId) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    std::uint64_t id = NullId;
    // Found through the index of the project's materials: a row it lists and the table does not hold is damage.
    TStatement statement = database.Prepare(
        "SELECT t.id, CASE WHEN t.is_null <> 0 THEN t.project_id END AS project_id FROM material s "
        "LEFT JOIN material t ON t.id = s.id WHERE s.project_id = ?1 AND (t.id IS NULL OR t.is_null <> 0) "
        "ORDER BY s.id LIMIT 1",
        "material");
    // The query keeps rows where t.id is NULL on purpose: dropping them in the WHERE clause would
    // make an index entry without its row look like a project without a null material. The one row
    // looked at is the lowest id among the null materials and such entries.
    statement.RowsFoundThroughIndex().BindKey(1, projectId);
    if (statement.Step()) {
      const TRow row(database, statement);
      // The CASE yields the project only if the row is a null material, so this tests the project
      // and the flag together.
      row.RequireKey(1, projectId);
      id = row.Id(0);
    } else {
      // A project without a null material, or no such project, gives NullId with success, provided
      // the table is not damaged.
      RequireNoneMissing(database, "material", "no null material of project " + std::to_string(projectId));
    }
    Put(materialId, id);
  });
}

TABULON_EXPORT uint64_t getNullMaterialID(uint64_t db, uint64_t projectId) {
  return AnswerWithoutStatus(NullId,
                             [&](std::uint64_t* AId) { return getNullMaterialIDWithStatus(db, projectId, AId); });
}

TABULON_EXPORT int32_t getMaterialParameterDataIdWithStatus(uint64_t db, uint64_t materialId, uint64_t parameterTypeId,
                                                            uint64_t* id) {
  return Guard([&] {
    std::uint64_t found = NullId;
    // A parameter that is not set is reported as NullId with TABULON_OK; only TABULON_NOT_FOUND is
    // turned into that answer, and other errors are thrown again.
    try {
      ReadRow(
          DatabaseOf(db),
          "SELECT t.id, t.material_id, t.parameter_type FROM material_parameter s "
          "LEFT JOIN material_parameter t ON t.id = s.id WHERE s.material_id = ?1 AND s.parameter_type = ?2",
          "material_parameter", "parameter of material", {materialId, parameterTypeId},
          [&](const TRow& row) {
            // Both keys are compared with the row itself before its id is taken, as the index
            // alone decided which row was read.
            row.RequireKey(1, materialId);
            row.RequireKey(2, parameterTypeId);
            found = row.Id(0);
          },
          true);
    } catch (const TError& e) {
      if (e.Status() != TABULON_NOT_FOUND) throw;
    }
    Put(id, found);
  });
}

// The result is signed, unlike that of getMaterialId: NullId becomes -1. As there, a parameter
// that is not set and a failed read look the same.
TABULON_EXPORT int64_t getMaterialParameterDataId(uint64_t db, uint64_t materialId, uint64_t parameterTypeId) {
  const std::uint64_t id = AnswerWithoutStatus(NullId, [&](std::uint64_t* AId) {
    return getMaterialParameterDataIdWithStatus(db, materialId, parameterTypeId, AId);
  });
  return id == NullId ? -1 : static_cast<std::int64_t>(id);
}

// Finds a phase of whatever type, while getPhaseId finds those of type 1 alone; an id can exist
// here and still not be reachable by number.
TABULON_EXPORT int32_t phaseExistsWithStatus(uint64_t db, uint64_t id, uint8_t* exists) {
  return Exists(db, "SELECT 1 FROM phase WHERE id = ?", "phase", id, exists);
}

TABULON_EXPORT int32_t stepExistsWithStatus(uint64_t db, uint64_t id, uint8_t* exists) {
  return Exists(db, "SELECT 1 FROM step WHERE id = ?", "step", id, exists);
}

TABULON_EXPORT int32_t meshExistsWithStatus(uint64_t db, uint64_t id, uint8_t* exists) {
  return Exists(db, "SELECT 1 FROM mesh WHERE id = ?", "mesh", id, exists);
}

// Answers 0 for a phase that is missing and for one that could not be looked up, such as in a
// damaged table. stepExists and meshExists do the same.
TABULON_EXPORT uint8_t phaseExists(uint64_t db, uint64_t id) {
  return AnswerWithoutStatus<std::uint8_t>(
      0, [&](std::uint8_t* AExists) { return phaseExistsWithStatus(db, id, AExists); });
}

TABULON_EXPORT uint8_t stepExists(uint64_t db, uint64_t id) {
  return AnswerWithoutStatus<std::uint8_t>(
      0, [&](std::uint8_t* AExists) { return stepExistsWithStatus(db, id, AExists); });
}

TABULON_EXPORT uint8_t meshExists(uint64_t db, uint64_t id) {
  return AnswerWithoutStatus<std::uint8_t>(
      0, [&](std::uint8_t* AExists) { return meshExistsWithStatus(db, id, AExists); });
}

TABULON_EXPORT int32_t getMeshDimension(uint64_t db, uint64_t meshId, uint64_t* dimension) {
  return ReadUnsigned(db, "SELECT id, dimension FROM mesh WHERE id = ?", "mesh", "mesh", meshId, dimension);
}

TABULON_EXPORT int32_t getStepNumber(uint64_t db, uint64_t stepId, uint64_t* number) {
  // Step numbers are signed 32-bit values (insertStep and the step walk take
  // them so); the number goes out sign-extended, so that its low 32 bits are it.
  return Guard([&] {
    // The number -1 goes out as 18446744073709551615, whose low 32 bits are again -1 when read as
    // a signed value; 5 goes out as 5.
    ReadRow(DatabaseOf(db), "SELECT id, number FROM step WHERE id = ?", "step", "step", {stepId},
            [&](const TRow& row) { Put(number, static_cast<std::uint64_t>(std::int64_t{row.Int32(1)})); });
  });
}

TABULON_EXPORT int32_t getMeshEntityName(uint64_t db, uint64_t meshEntityId, char** name) {
  return Guard([&] {
    ReadRow(DatabaseOf(db), "SELECT id, name FROM mesh_entity WHERE id = ?", "mesh_entity", "mesh entity",
            {meshEntityId}, [&](const TRow& row) {
              // The text is copied only if the caller asks for it. With a null name the call still
              // tells, by its status, whether the entity exists.
              if (name) *name = CopyTextForCaller(row.Text(1));
            });
  });
}

TABULON_EXPORT int32_t getMeshEntityComponentInfo(uint64_t db, uint64_t meshEntityId, uint64_t* componentTypeId,
                                                  uint64_t* componentCount) {
  return Guard([&] {
    ReadRow(DatabaseOf(db), "SELECT id, component_type_id, component_count FROM mesh_entity WHERE id = ?",
            "mesh_entity", "mesh entity", {meshEntityId}, [&](const TRow& row) {
              // Both columns are read before either is written, so a bad count does not leave the
              // caller with a type alone.
              const std::uint64_t type = row.Unsigned(1), count = row.Unsigned(2);
              Put(componentTypeId, type);
              Put(componentCount, count);
            });
  });
}

TABULON_EXPORT int32_t getMeshEntityCreator(uint64_t db, uint64_t meshEntityId, uint64_t* creatorId) {
  return ReadUnsigned(db, "SELECT id, creator FROM mesh_entity WHERE id = ?", "mesh_entity", "mesh entity",
                      meshEntityId, creatorId);
}

TABULON_EXPORT int32_t getMeshEntityApplicationId(uint64_t db, uint64_t meshEntityId, uint64_t* applicationId) {
  return ReadUnsigned(db, "SELECT id, application FROM mesh_entity WHERE id = ?", "mesh_entity", "mesh entity",
                      meshEntityId, applicationId);
}

TABULON_EXPORT int32_t getStagedUserFeatureInfo(uint64_t db, uint64_t featureId, char** name, char** guid,
                                                uint64_t* meshEntityId, uint64_t* structureTypeId) {
  return Guard([&] {
    ReadRow(DatabaseOf(db), "SELECT id, name, guid, mesh_entity_id, structure_type FROM suf WHERE id = ?", "suf",
            "staged user feature", {featureId}, [&](const TRow& row) {
              // The numbers are read before the texts are copied and the copies are held by their
              // buffers; the outputs are written when nothing can fail any more.
              const std::uint64_t entity = row.Unsigned(3), type = row.Unsigned(4);
              TCallerBuffer<char> nameText(CopyTextForCaller(row.Text(1)));
              TCallerBuffer<char> guidText(CopyTextForCaller(row.Text(2)));
              if (name) *name = nameText.release();
              if (guid) *guid = guidText.release();
              Put(meshEntityId, entity);
              Put(structureTypeId, type);
            });
  });
}

// Column, Table and What must be string literals, since the SQL is put together by joining
// adjacent literals while compiling. Each use defines one exported function that reads a single
// column by id through ReadUnsigned.
#define TABULON_COLUMN_GETTER(Function, Column, Table, What)                                              \
  TABULON_EXPORT int32_t Function(uint64_t db, uint64_t id, uint64_t* value) {                            \
    return ReadUnsigned(db, "SELECT id, " Column " FROM " Table " WHERE id = ?", Table, What, id, value); \
  }
TABULON_COLUMN_GETTER(getResultComponentSize, "component_size", "result", "result")
TABULON_COLUMN_GETTER(getResultCreatorId, "creator", "result", "result")
TABULON_COLUMN_GETTER(getResultMeshEntityId, "mesh_entity_id", "result", "result")
TABULON_COLUMN_GETTER(getDataLayoutId, "data_layout", "result", "result")
TABULON_COLUMN_GETTER(getResultVariableId, "variable_id", "result", "result")
TABULON_COLUMN_GETTER(getResultDataInterpretationId, "data_interpretation", "result", "result")
TABULON_COLUMN_GETTER(getGlobalResultComponentSize, "component_size", "global_result", "global result")
TABULON_COLUMN_GETTER(getGlobalResultCreatorId, "creator", "global_result", "global result")
TABULON_COLUMN_GETTER(getGlobalResultVariableId, "variable_id", "global_result", "global result")
TABULON_COLUMN_GETTER(getGlobalResultDataInterpretationId, "data_interpretation", "global_result", "global result")
#undef TABULON_COLUMN_GETTER

TABULON_EXPORT int32_t getMesh(uint64_t db, uint64_t meshId, uint64_t* nodeCount, void** data, uint64_t* bytes) {
  return Guard([&] {
    // The coordinates stay with mesh until data takes them over. A caller that passes no data
    // still gets the node count and the size, and the values are freed with mesh.
    TMeshCoordinates mesh = ReadMeshCoordinates(DatabaseOf(db), meshId);
    Put(nodeCount, mesh.NodeCount);
    Put(bytes, mesh.Bytes);
    if (data) *data = mesh.Values.release();
  });
}

TABULON_EXPORT int32_t getMeshEntityData(uint64_t db, uint64_t meshEntityId, uint64_t** data, uint64_t* count) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    std::uint64_t values = 0;
    // The shape of the entity is read first, since ReadComponentData needs it to read the
    // elements. The values are read even if data is null, and the count then goes out alone.
    TCallerBuffer<std::uint64_t> buffer =
        ReadComponentData(database, meshEntityId, ShapeOfMeshEntity(database, meshEntityId), values);
    // The program reads an entity's elements once, to build its mesh, and holds
    // them from then on: the pages they filled the page cache with are given
    // back rather than kept for the connection's life.
    sqlite3_db_release_memory(database.Handle());
    if (data) *data = buffer.release();
    Put(count, values);
  });
}

TABULON_EXPORT int32_t getUniqueNodesOfMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t** data,
                                                  uint64_t* count) {
  return Guard([&] {
    TDatabase& database = DatabaseOf(db);
    const TComponentShape shape = ShapeOfMeshEntity(database, meshEntityId);
    // The application is tested before the nodes are collected: entities of another kind are
    // refused as a wrong argument, not answered with an empty list.
    if (shape.Application != static_cast<std::uint64_t>(qvx::TProjectDB::appFullElement))
      database.Raise(TABULON_INVALID_ARGUMENT, "mesh_entity",
                     "mesh entity " + std::to_string(meshEntityId) + " is made of no full elements");
    std::uint64_t nodes = 0;
    // The buffer owns the nodes until the caller takes them; nodes is the number that goes out as
    // count.
    TCallerBuffer<std::uint64_t> out = ReadUniqueNodes(database, meshEntityId, shape, nodes);
    if (data) *data = out.release();
    Put(count, nodes);
  });
}

// The columns are in the order ReadTupleBlob reads them by number. The data must be there and be
// whole tuples, and its values are checked before they go out; the caller releases the memory.
TABULON_EXPORT int32_t getResult(uint64_t db, uint64_t resultId, void** data, uint64_t* componentSize,
                                 uint64_t* bytes) {
  return ReadTupleBlob(db,
                       "SELECT id, component_size, data_interpretation, typeof(data), length(data) FROM result "
                       "WHERE id = ?",
                       "result", "result", resultId, data, componentSize, bytes);
}

// Differs from getResult in the table alone, so the same checks hold; the ids are those of
// global_result.
TABULON_EXPORT int32_t getGlobalResult(uint64_t db, uint64_t resultId, void** data, uint64_t* componentSize,
                                       uint64_t* bytes) {
  return ReadTupleBlob(db,
                       "SELECT id, component_size, data_interpretation, typeof(data), length(data) FROM global_result "
                       "WHERE id = ?",
                       "global_result", "global result", resultId, data, componentSize, bytes);
}

// The seven columns stand in the order ReadSUFParameterBlob expects. A parameter stored with NULL
// data succeeds with 0 bytes.
TABULON_EXPORT int32_t getSUFGlobalParameterData(uint64_t db, uint64_t id, uint64_t* parameterTypeId,
                                                 uint64_t* dataLayoutId, uint64_t* componentSize,
                                                 uint64_t* dataInterpretationId, void** data, uint64_t* bytes) {
  return ReadSUFParameterBlob(db,
                              "SELECT id, parameter_type, data_layout, component_size, data_interpretation, "
                              "typeof(data), length(data) FROM suf_global_parameter WHERE id = ?",
                              "suf_global_parameter", id, parameterTypeId, dataLayoutId, componentSize,
                              dataInterpretationId, data, bytes);
}

TABULON_EXPORT int32_t getSUFPhaseParameterData(uint64_t db, uint64_t id, uint64_t* parameterTypeId,
                                                uint64_t* dataLayoutId, uint64_t* componentSize,
                                                uint64_t* dataInterpretationId, void** data, uint64_t* bytes) {
  return ReadSUFParameterBlob(db,
                              "SELECT id, parameter_type, data_layout, component_size, data_interpretation, "
                              "typeof(data), length(data) FROM suf_phase_parameter WHERE id = ?",
                              "suf_phase_parameter", id, parameterTypeId, dataLayoutId, componentSize,
                              dataInterpretationId, data, bytes);
}

// No component size is selected, as these rows hold no tuples; ReadParameterBlob counts on exactly
// these four columns. NULL data is a valid property and gives 0 bytes.
TABULON_EXPORT int32_t getProjectPropertiesData(uint64_t db, uint64_t id, uint64_t* dataInterpretationId, void** data,
                                                uint64_t* bytes) {
  return ReadParameterBlob(db,
                           "SELECT id, data_interpretation, typeof(data), length(data) FROM project_property "
                           "WHERE id = ?",
                           "project_property", "project property", id, dataInterpretationId, data, bytes);
}

TABULON_EXPORT int32_t getPhaseParameterData(uint64_t db, uint64_t id, uint64_t* dataInterpretationId, void** data,
                                             uint64_t* bytes) {
  return ReadParameterBlob(db,
                           "SELECT id, data_interpretation, typeof(data), length(data) FROM phase_parameter "
                           "WHERE id = ?",
                           "phase_parameter", "phase parameter", id, dataInterpretationId, data, bytes);
}

// Here bytes stands before data, the other way round from getPhaseParameterData and
// getProjectPropertiesData; the call below puts them back in the order ReadParameterBlob takes.
// The id is that of the parameter's row, as getMaterialParameterDataId returns it, not the
// material's.
TABULON_EXPORT int32_t getMaterialParameterData(uint64_t db, uint64_t id, uint64_t* dataInterpretationId,
                                                uint64_t* bytes, void** data) {
  return ReadParameterBlob(db,
                           "SELECT id, data_interpretation, typeof(data), length(data) FROM material_parameter "
                           "WHERE id = ?",
                           "material_parameter", "material parameter", id, dataInterpretationId, data, bytes);
}

}  // extern "C"
