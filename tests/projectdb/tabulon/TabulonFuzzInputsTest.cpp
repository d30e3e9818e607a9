// The inputs of the project-database fuzz target: its seeds (written by the
// canonical writers) read whole, and every input the fuzzer found read without
// a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "projectdb/SQLiteApi.h"
#include "tests/support/ProjectDatabaseReader.h"
#include "tests/support/ScopedTempFolder.h"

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
    } catch (const Exception&) {
    }
  }
}
