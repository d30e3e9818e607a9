// Damaged project databases: rows that break the schema and files mutated at
// random give a failure naming file and table, never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "projectdb/SQLiteApiInternal.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/DamagedDatabases.h"
#include "tests/support/ProjectDatabaseReader.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/SQLiteApiTesting.h"
#include "tests/support/TabulonReader.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace tabulon_corruption_test {

// Shortens the WHERE clauses below, which are put together from row ids of the canonical project.
std::string Id(std::uint64_t AId) { return std::to_string(AId); }

// Reads a file whole three ways: through the library's C interface (as its
// fuzz target does), through the gateway, and through the facade with the
// values of every result. Every way ends, at worst, in an error of the
// program's own; a failure of the library names the file.
void ReadEveryWay(const std::string& AFile) {
  const TTabulonEntryPoints& library = TSQLiteApi_Internal::EntryPoints();
  std::uint64_t db = 0;
  // The handle is read and closed only after a successful open. A refusal is an acceptable end for
  // a damaged file, so no status is asserted.
  if (library.openDatabase(&db, AFile.c_str(), 1) == TABULON_OK) {
    ReadWholeTabulonDatabase(library, db);
    library.closeDatabase(db);
  }
  try {
    TSQLiteApi api;
    if (api.OpenDatabase(AFile, true) == 0) ReadWholeProjectDatabase(api);
  } catch (const ESQLiteApi& e) {
    // Only a failure of the library has to carry the file's path. The handler after this one
    // accepts the program's other exceptions silently, while an exception of a type that neither
    // handler takes leaves the function and fails the test.
    EXPECT_NE(e.Detail().find(AFile), std::string::npos) << e.Detail();
  } catch (const Exception&) {}
  try {
    TProjectDBFacade facade;
    if (facade.Connect(AFile, true) != TDBFacade::dbsConnected) return;
    TFMOProject* project = facade.GetProject();
    // The steps of all phases are gathered first, because the loops below pair every mesh entity
    // with every step, whichever phase the step belongs to.
    std::vector<TFMOStep*> steps;
    for (TFMOPhase* phase : facade.EnumeratePhasesOfProject(project))
      for (TFMOStep* step : facade.EnumerateStepsOfPhase(phase)) steps.push_back(step);
    for (TFMOMesh* mesh : facade.EnumerateMeshesOfProject(project)) {
      // The returned coordinates are dropped, as are the values made below: the calls are there to
      // force the stored bytes through the facade's checks, not to compare what comes out.
      facade.CreateNodeCoordinates(mesh);
      for (TFMOMeshEntity* entity : facade.EnumerateMeshEntitiesOfMesh(mesh))
        for (TFMOStep* step : steps)
          for (TFMOMeshEntityResult* result : facade.EnumerateMeshEntityResultsOfMeshEntityInStep(step, entity)) {
            facade.CreateMeshEntityResultData(result);
            // Beyond reading the stored values, this derives smoothed nodal values for the same
            // variable, so damaged data also reaches the code that computes with it.
            facade.CreateCustomDerivedResult(result->ResultVariable(), entity, step, dlSmoothNodalIgnoreTransitions,
                                             true);
          }
    }
  } catch (const ESQLiteApi& e) {
    EXPECT_NE(e.Detail().find(AFile), std::string::npos) << e.Detail();
  } catch (const Exception&) {}
}

}  // namespace tabulon_corruption_test

using tabulon_corruption_test::Id;
using tabulon_corruption_test::ReadEveryWay;

// Each case damages a fresh copy with one SQL statement, then makes the gateway call that has to
// meet the damage. Opening must still succeed, so these are errors found on reading. The ids come
// from the undamaged project and stay valid in the copy, because no statement here changes an id.
TEST(TabulonCorruption, RowsBreakingTheSchemaAreReportedWithFileTableAndRow) {
  // A reference to the shared canonical project. The lambdas in the table capture p by reference
  // and use it when they are run in the loop below.
  const TWrittenProject& p = TriangleStripDatabase().Project;
  struct TCase {
    const char* Name;
    std::string Sql;
    std::function<void(TSQLiteApi&)> Read;
    int Status;
    std::string Detail;
  };
  // Detail is a fragment, not the full message. The damages are kept narrow so that the intended
  // check is the one that answers: zeroing an entity's data keeps its length, which leaves node
  // number 0 as the complaint and not the size. The step number 5000000000 is a valid SQLite
  // integer but lies above 2147483647, the largest value the int32_t of the callback can hold.
  const TCase cases[] = {
      {"text for a dimension", "UPDATE mesh SET dimension = 'two'",
       [&](TSQLiteApi& api) { api.EnumerateMeshes(p.Project, [](TDBId, std::int32_t, std::int32_t) {}); },
       TABULON_CORRUPT_ROW, "table mesh: row 1: column dimension"},
      {"a dimension of 5", "UPDATE mesh SET dimension = 5",
       [&](TSQLiteApi& api) { api.CreateNodeCoordinatesBLOB(p.MeshId); }, TABULON_CORRUPT_ROW, "column dimension"},
      {"coordinates of another size", "UPDATE mesh SET coordinates = zeroblob(24)",
       [&](TSQLiteApi& api) { api.CreateNodeCoordinatesBLOB(p.MeshId); }, TABULON_CORRUPT_ROW, "table mesh"},
      {"node number 0", "UPDATE mesh_entity SET data = zeroblob(length(data)) WHERE id = " + Id(p.SoilEntities[0]),
       [&](TSQLiteApi& api) { api.CreateMeshEntityComponentBLOB(p.SoilEntities[0]); }, TABULON_CORRUPT_ROW,
       "node number 0"},
      {"component data of another count",
       "UPDATE mesh_entity SET component_count = 3 WHERE id = " + Id(p.SoilEntities[0]),
       [&](TSQLiteApi& api) { api.GetUniqueNodesOfMeshEntity(p.SoilEntities[0]); }, TABULON_CORRUPT_ROW,
       "table mesh_entity"},
      {"a result cut short", "UPDATE result SET data = substr(data, 1, 8) WHERE variable_id = 43",
       [&](TSQLiteApi& api) {
         // The result ids are not in the project record used here, so they are collected by
         // walking the first step. The read inside the callback throws on the first result of
         // variable 43, whose data was cut to 8 bytes, and the exception ends the walk.
         api.EnumerateStepMeshEntityResults(p.Steps[0], [&](TDBId AId, std::uint64_t, TDBId, TDBId, TDBId, TDBId,
                                                            TDBId) { api.CreateMeshEntityResultBLOB(AId); });
       },
       TABULON_CORRUPT_ROW, "table result"},
      {"a step number past 32 bits", "UPDATE step SET number = 5000000000 WHERE id = " + Id(p.Steps[0]),
       [&](TSQLiteApi& api) { api.EnumerateSteps(p.RootPhase, [](TDBId, std::int32_t) {}); }, TABULON_CORRUPT_ROW,
       "32-bit"},
      {"bytes for a name", "UPDATE phase SET name = x'00ff'",
       [&](TSQLiteApi& api) {
         // The callback ignores what it is given. The failure has to come from the library reading
         // the name column during the walk.
         api.EnumeratePhases(p.Project, [](TDBId, std::int32_t, const std::string&, TDBId, TDBId) {});
       },
       TABULON_CORRUPT_ROW, "column name holds no text"},
      {"bytes for a GUID", "UPDATE material SET guid = x'01' WHERE id = " + Id(p.Materials[1]),
       [&](TSQLiteApi& api) {
         api.EnumerateMaterials(static_cast<std::int64_t>(p.Project),
                                [](TDBId, const std::string&, const TGUID&, std::uint64_t, TDBId) {});
       },
       TABULON_CORRUPT_ROW, "table material: row " + Id(p.Materials[1])},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    // The canonical file is shared with the other tests, so the damage goes into a copy. A new
    // folder for each case keeps one damage from adding to the next.
    const std::string file = CopyOf(TriangleStripDatabase().File, folder, "damaged.db");
    ExecuteRawSql(file, c.Sql);
    TSQLiteApi api;
    // An assertion that stops the test, because reading through a gateway that failed to open
    // would say nothing about the damaged row.
    ASSERT_EQ(api.OpenDatabase(file, true), 0) << TSQLiteApi::LastErrorMessage();
    std::string detail;
    // The call fills detail before the message after << is put together, so a failing check prints
    // the detail of this very case.
    EXPECT_EQ(LibraryStatusOf([&] { c.Read(api); }, &detail), c.Status) << detail;
    EXPECT_NE(detail.find(file), std::string::npos) << detail;
    EXPECT_NE(detail.find(c.Detail), std::string::npos) << detail;
  }
}

TEST(TabulonCorruption, MutatedFilesFailCleanly) {
  // Truncations and byte flips of the canonical 2D database, from a fixed seed;
  // each mutant is opened read-only and read whole. Run under the address
  // sanitizer in CI.
  const std::string original = ScopedTempFolder::ReadPath(TriangleStripDatabase().File);
  // The header flips below index up to byte 96 and the truncations need prefixes of a useful
  // length, so a tiny or unreadable original stops the test here.
  ASSERT_GT(original.size(), 16384u);
  // The engine's sequence is fixed by the standard, but the distributions below are left to the
  // implementation. The mutants therefore repeat from run to run with one standard library and may
  // differ with another.
  std::mt19937_64 random(0x7AB01A7Eu);
  ScopedTempFolder folder;
  int opened = 0, failed = 0, whole = 0;
  // Every mutant is written to the same name. The gateway is local to the call, so it is destroyed
  // before the next mutant overwrites the file. Each call raises exactly one of failed and opened,
  // and whole counts those opened files that were read to the end without an exception.
  auto check = [&](const std::string& ABytes) {
    const std::string file = folder.WriteFile("mutant.db", ABytes);
    TSQLiteApi api;
    if (api.OpenDatabase(file, true) != 0) {
      ++failed;
      // A refused open reports by return value and not by exception, so the file's name is looked
      // for in the last error message.
      EXPECT_NE(TSQLiteApi::LastErrorMessage().find(file), std::string::npos);
      return;
    }
    ++opened;
    try {
      ReadWholeProjectDatabase(api);
      ++whole;
    } catch (const ESQLiteApi& e) {
      EXPECT_NE(e.Detail().find(file), std::string::npos) << e.Detail();
    } catch (const Exception&) {
      // A value read as its own kind raises in the program's readers; no crash.
    }
  };
  // Prefixes of 1/25 to 24/25 of the file, so neither an empty nor a complete one. For 25000 bytes
  // they would be 1000, 2000 and so on up to 24000. Multiplying before dividing keeps the cuts
  // evenly spread.
  for (int k = 1; k <= 24; ++k) check(original.substr(0, original.size() * static_cast<std::size_t>(k) / 25));
  // Both bounds of the distribution are inclusive, hence the − 1: without it a draw could index
  // one past the last byte.
  std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
  // The bits start at 1 because XOR with 0 would leave the byte as it was. Two flips may still hit
  // the same position and cancel each other.
  std::uniform_int_distribution<int> flips(1, 8), bits(1, 255);
  for (int k = 0; k < 200; ++k) {
    std::string mutant = original;
    // The number of flips is drawn once, in the loop's initialiser. Since C++17 the right side of
    // ^= is evaluated first, so the bits are drawn before the position and the order of the draws
    // is fixed.
    for (int f = flips(random); f > 0; --f) mutant[position(random)] ^= static_cast<char>(bits(random));
    check(mutant);
  }
  // Header flips keep some files from opening at all.
  for (std::size_t offset : {0u, 16u, 18u, 24u, 28u, 44u, 60u, 68u, 96u}) {
    std::string mutant = original;
    // The nine offsets all lie in SQLite's 100-byte file header, which random positions over the
    // whole file would seldom hit.
    mutant[offset] ^= 0x5A;
    check(mutant);
  }
  // These guard the test itself: if every mutant were refused at open, or none, the checks above
  // would pass without having seen the other outcomes.
  EXPECT_GT(failed, 0);
  EXPECT_GT(opened, 0);
  EXPECT_GT(whole, 0);
}

// No outcome is listed per damage; the assertions are those of ReadEveryWay, and reading to the
// end is allowed too. Several damages target silent narrowing: variable_id + 65536 has the same
// low 16 bits as before, and data_layout + 256 the same low 8, so a plain cast would bring back
// the old value and hide the damage. Others target endless work: the recursive view over phase has
// no last row, and a phase that is its own parent has no root.
TEST(TabulonCorruption, DamagesOfEveryKindFailCleanly) {
  // Damages made with SQL on both canonical projects, read whole every way
  // (run under the address and undefined-behaviour sanitizers in CI): the
  // kinds the library refuses at open, in its walks and reads, or when values
  // are made, and kinds that read as what they are.
  const char* const damages[] = {
      // The schema: redefined tables and indexes, views and triggers, objects of another program.
      "UPDATE sqlite_schema SET sql = replace(sql, 'id INTEGER PRIMARY KEY', 'id INTEGER') WHERE name = 'mesh'",
      "UPDATE sqlite_schema SET sql = replace(sql, 'id INTEGER PRIMARY KEY', 'id INTEGER') WHERE name = 'result'",
      "DROP TABLE phase; CREATE VIEW phase(id, project_id, phase_type, number, name, parent_id) AS WITH RECURSIVE "
      "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i, 1, 1, i, 'x', NULL FROM n",
      "CREATE TRIGGER keep BEFORE DELETE ON material BEGIN SELECT RAISE(ABORT, 'kept'); END",
      "CREATE TABLE sqlite_stat1(tbl, idx, stat); INSERT INTO sqlite_stat1 VALUES('result', 'result_by_step', '1 1')",
      "UPDATE sqlite_schema SET sql = replace(sql, 'UNIQUE(phase_id, number)', '') WHERE name = 'step'",
      "CREATE INDEX step_by_number ON step(number)",
      "PRAGMA user_version = 2",
      "PRAGMA application_id = 7",
      "PRAGMA journal_mode = WAL",
      // Ids: 0, negative, far out, and references to rows that are not there.
      "UPDATE step SET id = 0 WHERE id = (SELECT min(id) FROM step)",
      "UPDATE mesh_entity SET id = -3 WHERE id = (SELECT max(id) FROM mesh_entity)",
      "UPDATE result SET id = 4611686018427387904 WHERE id = (SELECT min(id) FROM result)",
      "UPDATE result SET mesh_entity_id = 999",
      "UPDATE suf SET mesh_entity_id = 0",
      "UPDATE mesh_entity_link SET target_id = 999 WHERE id = (SELECT min(id) FROM mesh_entity_link)",
      "UPDATE mesh_entity_link SET target_id = source_id WHERE id = (SELECT min(id) FROM mesh_entity_link)",
      "UPDATE suf_phase_state SET material_id = 999",
      "UPDATE phase SET parent_id = id",
      "UPDATE phase SET parent_id = (SELECT max(id) FROM phase) WHERE parent_id IS NULL",
      "UPDATE material SET parent_id = id WHERE parent_id IS NOT NULL",
      // Values wider than the program keeps them, or of no kind.
      "UPDATE result SET variable_id = variable_id + 65536",
      "UPDATE result SET data_layout = data_layout + 256",
      "UPDATE result SET data_interpretation = 200",
      "UPDATE result SET creator = 300",
      "UPDATE mesh_entity SET application = 9",
      "UPDATE mesh_component_type SET element_type = 99",
      "UPDATE mesh_component_type SET integration_method = 300",
      "UPDATE suf SET structure_type = 256",
      "UPDATE result SET data_layout = 0",
      "UPDATE result SET data_layout = 8",
      "UPDATE step SET number = 2147483647 WHERE id = (SELECT max(id) FROM step)",
      "UPDATE step SET number = 1.5 WHERE id = (SELECT min(id) FROM step)",
      "UPDATE phase SET number = 'one'",
      // Counts and sizes that do not fit their data.
      "UPDATE mesh SET node_count = 2147483647",
      "UPDATE mesh SET node_count = 3",
      "UPDATE mesh_entity SET component_count = 134217728",
      "UPDATE mesh_entity SET component_count = 0",
      "UPDATE result SET component_size = 1099511627776",
      "UPDATE result SET component_size = 0",
      "UPDATE global_result SET component_size = 2147483647",
      "UPDATE suf_global_parameter SET component_size = 65536",
      "UPDATE mesh_entity SET component_count = 0, data = x''",
      "UPDATE result SET data = zeroblob(length(data) + 8)",
      "UPDATE mesh SET coordinates = zeroblob(8)",
      "UPDATE mesh_entity SET data = zeroblob(length(data))",
      // Several rows of one key, rows of one kind in another's place.
      "INSERT INTO result(step_id, variable_id, creator, mesh_entity_id, data_layout, component_size, "
      "data_interpretation, data) SELECT step_id, variable_id, creator, mesh_entity_id, data_layout, component_size, "
      "data_interpretation, data FROM result",
      "UPDATE material SET guid = (SELECT guid FROM material WHERE is_null = 0 LIMIT 1) WHERE is_null = 0",
      "UPDATE material SET guid = NULL",
      "UPDATE material SET is_null = 1",
      "INSERT INTO project(guid) SELECT lower(guid) FROM project",
      "UPDATE project SET guid = 'no GUID'",
      "UPDATE phase SET phase_type = 3",
      "UPDATE phase SET phase_type = 2 WHERE parent_id IS NULL",
      "UPDATE suf_phase_state SET enabled = 'yes'",
      "UPDATE suf_phase_state SET phase_id = 999 WHERE id = (SELECT min(id) FROM suf_phase_state)",
      "UPDATE global_result SET variable_id = 0 WHERE id = (SELECT min(id) FROM global_result)",
      // Texts: none, not text, not UTF-8, with a NUL, long.
      "UPDATE material SET name = NULL",
      "UPDATE mesh_entity SET name = NULL",
      "UPDATE suf SET name = NULL",
      "UPDATE phase SET name = x'ff00fe'",
      "UPDATE mesh_entity SET name = CAST(x'c328e2829f' AS TEXT)",
      "UPDATE suf SET name = CAST(x'4100' AS TEXT) || 'B'",
      "UPDATE mesh_entity SET name = printf('%.*c', 100000, 'x')",
      // Values: not numbers, nodes past the mesh, coordinates of no place.
      "UPDATE result SET data = CAST(zeroblob(length(data)) AS TEXT)",
      "UPDATE mesh SET coordinates = CAST(coordinates AS TEXT)",
      "UPDATE mesh_entity SET data = CAST(x'FFFFFFFFFFFFFFFF' || substr(data, 9) AS BLOB) WHERE length(data) >= 8",
      "UPDATE mesh SET coordinates = CAST(replace(coordinates, x'00', x'ff') AS BLOB)",
      // Deleted rows.
      "DELETE FROM mesh_component_type",
      "DELETE FROM step WHERE id = (SELECT min(id) FROM step)",
      "DELETE FROM mesh_entity WHERE id = (SELECT min(id) FROM mesh_entity)",
      "DELETE FROM mesh_entity_link",
      "DELETE FROM material WHERE is_null = 1",
      "DELETE FROM variable",
  };
  for (const TCanonicalDatabase* database : {&TriangleStripDatabase(), &TwoTetrahedraDatabase()})
    for (const char* damage : damages) {
      // ReadEveryWay knows only the file, so the trace is what tells which statement was behind a
      // failure.
      SCOPED_TRACE(damage);
      ScopedTempFolder folder;
      ReadEveryWay(DamagedCopy(database->File, folder, damage));
    }
  // Empty values where the schema has none: written while the table allowed them.
  for (const char* table : {"result", "mesh_entity", "mesh"}) {
    SCOPED_TRACE(table);
    // The three tables differ in the name of their blob column, and the statements below are built
    // from it.
    const std::string column = std::string(table) == "mesh" ? "coordinates" : "data";
    const std::string where = " WHERE name = '" + std::string(table) + "'";
    ScopedTempFolder folder;
    // The order of the three statements matters. The first takes NOT NULL out of the stored
    // definition, the second can then set the value of the row with the highest id to NULL, and
    // the third restores the definition. The file ends up declaring a column that cannot be NULL
    // while one row holds NULL, so a reader cannot rely on the schema alone.
    ReadEveryWay(DamagedCopy(
        TriangleStripDatabase().File, folder,
        {"UPDATE sqlite_schema SET sql = replace(sql, '" + column + " BLOB NOT NULL', '" + column + " BLOB')" + where,
         "UPDATE " + std::string(table) + " SET " + column + " = NULL WHERE id = (SELECT max(id) FROM " + table + ")",
         "UPDATE sqlite_schema SET sql = replace(sql, '" + column + " BLOB', '" + column + " BLOB NOT NULL')" +
             where}));
  }
  // Indexes that list rows under keys they no longer hold, and a write that stopped half-way.
  const std::pair<const char*, const char*> stale[] = {
      {"result_by_step", "UPDATE result SET step_id = (SELECT max(id) FROM step) - step_id + 1"},
      {"result_by_mesh_entity", "UPDATE result SET variable_id = 113 WHERE variable_id = 43"},
      {"phase_by_parent", "UPDATE phase SET parent_id = NULL"},
      {"material_by_guid", "UPDATE material SET guid = upper(guid) || 'x'"},
      {"mesh_entity_link_by_target", "UPDATE mesh_entity_link SET target_id = source_id"},
      {"suf_phase_state_by_material", "UPDATE suf_phase_state SET material_id = NULL"},
  };
  // Each statement changes the column its index is keyed on while the index keeps the old keys.
  // For step ids 1, 2 and 3 the first one turns them into 3, 2 and 1, so a lookup of step 1
  // through the index reaches rows that now say step 3. Readers may report this or read on, but
  // must end.
  for (const auto& [index, sql] : stale) {
    SCOPED_TRACE(index);
    ScopedTempFolder folder;
    ReadEveryWay(CopyWithStaleIndex(TriangleStripDatabase().File, folder, index, sql));
  }
  ScopedTempFolder folder;
  // ReadEveryWay does not compare contents, so this asks only that each way finishes or fails with
  // an error naming the file, not that the results and steps are still there.
  ReadEveryWay(CopyWithUnfinishedWrite(TriangleStripDatabase().File, folder, "DELETE FROM result; DELETE FROM step"));
}
