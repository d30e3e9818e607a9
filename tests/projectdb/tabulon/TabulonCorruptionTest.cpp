// Damaged project databases: rows that break the schema and files mutated at
// random give a failure naming file and table, never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/ProjectDatabaseReader.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/SQLiteApiTesting.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace tabulon_corruption_test {

std::string Id(std::uint64_t AId) { return std::to_string(AId); }

}  // namespace tabulon_corruption_test

using tabulon_corruption_test::Id;

TEST(TabulonCorruption, RowsBreakingTheSchemaAreReportedWithFileTableAndRow) {
  const TWrittenProject& p = TriangleStripDatabase().Project;
  struct TCase {
    const char* Name;
    std::string Sql;
    std::function<void(TSQLiteApi&)> Read;
    int Status;
    std::string Detail;
  };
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
      {"component data of another count", "UPDATE mesh_entity SET component_count = 3 WHERE id = " + Id(p.SoilEntities[0]),
       [&](TSQLiteApi& api) { api.GetUniqueNodesOfMeshEntity(p.SoilEntities[0]); }, TABULON_CORRUPT_ROW,
       "table mesh_entity"},
      {"a result cut short", "UPDATE result SET data = substr(data, 1, 8) WHERE variable_id = 43",
       [&](TSQLiteApi& api) {
         api.EnumerateStepMeshEntityResults(p.Steps[0], [&](TDBId AId, std::uint64_t, TDBId, TDBId, TDBId, TDBId, TDBId) {
           api.CreateMeshEntityResultBLOB(AId);
         });
       },
       TABULON_CORRUPT_ROW, "table result"},
      {"a step number past 32 bits", "UPDATE step SET number = 5000000000 WHERE id = " + Id(p.Steps[0]),
       [&](TSQLiteApi& api) { api.EnumerateSteps(p.RootPhase, [](TDBId, std::int32_t) {}); }, TABULON_CORRUPT_ROW,
       "32-bit"},
      {"bytes for a name", "UPDATE phase SET name = x'00ff'",
       [&](TSQLiteApi& api) {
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
    const std::string file = CopyOf(TriangleStripDatabase().File, folder, "damaged.db");
    ExecuteRawSql(file, c.Sql);
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(file, true), 0) << TSQLiteApi::LastErrorMessage();
    std::string detail;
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
  ASSERT_GT(original.size(), 16384u);
  std::mt19937_64 random(0x7AB01A7Eu);
  ScopedTempFolder folder;
  int opened = 0, failed = 0, whole = 0;
  auto check = [&](const std::string& ABytes) {
    const std::string file = folder.WriteFile("mutant.db", ABytes);
    TSQLiteApi api;
    if (api.OpenDatabase(file, true) != 0) {
      ++failed;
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
  for (int k = 1; k <= 24; ++k) check(original.substr(0, original.size() * static_cast<std::size_t>(k) / 25));
  std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
  std::uniform_int_distribution<int> flips(1, 8), bits(1, 255);
  for (int k = 0; k < 200; ++k) {
    std::string mutant = original;
    for (int f = flips(random); f > 0; --f) mutant[position(random)] ^= static_cast<char>(bits(random));
    check(mutant);
  }
  // Header flips keep some files from opening at all.
  for (std::size_t offset : {0u, 16u, 18u, 24u, 28u, 44u, 60u, 68u, 96u}) {
    std::string mutant = original;
    mutant[offset] ^= 0x5A;
    check(mutant);
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(opened, 0);
  EXPECT_GT(whole, 0);
}
