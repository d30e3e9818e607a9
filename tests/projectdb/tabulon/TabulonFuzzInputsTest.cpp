// The inputs of the project-database fuzz target: its seeds (written by the
// canonical writers) read whole, and every input the fuzzer found read without
// a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "projectdb/SQLiteApi.h"
#include "projectdb/SQLiteApiInternal.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/ProjectDatabaseReader.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TabulonReader.h"

using namespace qvx;
using namespace qvx::test;

namespace tabulon_fuzz_inputs_test {

// The files of one folder of the fuzz target's inputs (none when it does not exist).
std::vector<std::string> Inputs(const char* AKind) {
  std::vector<std::string> files;
  const std::filesystem::path folder = std::filesystem::path(QVX_FUZZ_DIR) / AKind / "ProjectDatabase";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  return files;
}

}  // namespace tabulon_fuzz_inputs_test

using tabulon_fuzz_inputs_test::Inputs;

TEST(TabulonFuzzInputs, SeedsAreWholeProjectDatabases) {
  const auto seeds = Inputs("seeds");
  ASSERT_FALSE(seeds.empty());
  for (const std::string& seed : seeds) {
    SCOPED_TRACE(seed);
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(seed, true), 0) << TSQLiteApi::LastErrorMessage();
    EXPECT_GT(ReadWholeProjectDatabase(api), 50u);
  }
}

TEST(TabulonFuzzInputs, FoundInputsFailCleanly) {
  ScopedTempFolder folder;
  for (const std::string& input : Inputs("regressions")) {
    SCOPED_TRACE(input);
    // Read from a copy: a read-only open never writes, but the file is the source tree's.
    const std::string file = folder.WriteFile("input.db", ScopedTempFolder::ReadPath(input));
    TSQLiteApi api;
    if (api.OpenDatabase(file, true) != 0) continue;
    try {
      ReadWholeProjectDatabase(api);
    } catch (const Exception&) {}
  }
}

TEST(TabulonFuzzInputs, TheFuzzTargetsReadingReachesEveryRowOfItsSeeds) {
  // The reading of the fuzz target, through the program's binding: it must get
  // past the projects to every phase, step, entity and result, and make the
  // results in their own layout at least, whatever the compiler's order of
  // evaluation (its walks once used their contexts before they were set).
  TSQLiteApi binding;  // loads the library
  const TTabulonEntryPoints& entries = TSQLiteApi_Internal::EntryPoints();
  auto seeds = Inputs("seeds");
  seeds.push_back(TriangleStripDatabase().File);
  for (const std::string& seed : seeds) {
    SCOPED_TRACE(seed);
    std::uint64_t db = 0;
    ASSERT_EQ(entries.openDatabase(&db, seed.c_str(), 1), TABULON_OK) << TSQLiteApi::LastErrorMessage();
    const TTabulonReadCounts counts = ReadWholeTabulonDatabase(entries, db);
    entries.closeDatabase(db);
    EXPECT_EQ(counts.Projects, 1u);
    EXPECT_EQ(counts.Phases, static_cast<std::uint64_t>(QueryRawInteger(seed, "SELECT count(*) FROM phase")));
    EXPECT_EQ(counts.Steps, static_cast<std::uint64_t>(QueryRawInteger(seed, "SELECT count(*) FROM step")));
    EXPECT_EQ(counts.Results, static_cast<std::uint64_t>(QueryRawInteger(seed, "SELECT count(*) FROM result")));
    EXPECT_GT(counts.Results, 0u);
    EXPECT_GT(counts.DerivedResults, counts.Results);
    EXPECT_EQ(counts.Disagreements, 0u);
  }
}
