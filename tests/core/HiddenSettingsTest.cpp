/*
 * Checks how a named on/off setting gets its answer: from a cache first, then from the command
 * line, and last from a file of that name in the toggle folder. Cache, folder and command line are
 * shared by the whole process, so tests change them through the guards ScopedToggles and
 * ScopedCommandLine. A first Get stores its answer, and only a reset, a clear or a set changes it
 * later, so the order of file changes, reads and resets decides what each check sees. The last
 * test puts the same cache under load from several threads.
 */
#include "core/HiddenSettings.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/os/ProcessInfo.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;
using qvx::test::ScopedCommandLine;
using qvx::test::ScopedToggles;

namespace hidden_settings_test {

// Googletest builds a new fixture object for each test, so each one starts with an empty cache and
// a toggle folder of its own.
class HiddenSettings : public ::testing::Test {
protected:
  ScopedToggles FToggles;
};

}  // namespace hidden_settings_test

using hidden_settings_test::HiddenSettings;

TEST_F(HiddenSettings, AToggleFileIsFoundWhateverTheCaseOfTheName) {
  // An empty command line leaves the toggle file as the only possible source of a true answer.
  ScopedCommandLine commandLine({});
  FToggles.CreateToggleFile("MPM_MODE");
  EXPECT_TRUE(GetHiddenSetting("MPM_MODE"));
  EXPECT_TRUE(GetHiddenSetting("mpm_mode"));
  EXPECT_TRUE(GetHiddenSetting("Mpm_Mode"));
  // The three spellings share one cache entry, kept under the lower-case name.
  EXPECT_EQ(GetRuntimeSettings().Count(), 1);
  EXPECT_TRUE(GetRuntimeSettings().ContainsKey("mpm_mode"));
  // The file name's case does not matter either.
  FToggles.CreateToggleFile("use_new_mesher");
  EXPECT_TRUE(GetHiddenSetting("USE_NEW_MESHER"));
}

TEST_F(HiddenSettings, TheCommandLineOverridesTheFolderBothWays) {
  FToggles.CreateToggleFile("MPM_MODE");
  struct Case {
    const char* word;
    bool expected;
  };
  // The words off, 0, FALSE and n switch the setting off although its file exists. The other words
  // leave it on, but as the file is there too, these cases don't tell whether the word or the file
  // gave the answer.
  const Case cases[] = {
      {"--MPM_MODE=off", false},  {"--mpm_mode=0", false}, {"--Mpm_Mode=FALSE", false}, {"--MPM_MODE=n", false},
      {"--mpm_mode=maybe", true}, {"--MPM_MODE", true},    {"--MPM_MODE=", true},       {"--other=0", true},
  };
  for (const auto& c : cases) {
    ScopedCommandLine commandLine({c.word});
    // Without the reset, the answer cached for the previous word would be returned and the new
    // command line would not be looked at.
    ResetHiddenSetting("MPM_MODE");
    EXPECT_EQ(GetHiddenSetting("MPM_MODE"), c.expected) << c.word;
  }
  ScopedCommandLine commandLine({"--USE_NEW_KERNEL"});
  EXPECT_TRUE(GetHiddenSetting("USE_NEW_KERNEL"));  // no file needed
}

TEST_F(HiddenSettings, TheFirstAnswerStaysUntilReset) {
  ScopedCommandLine commandLine({});
  // This miss is stored as false, which is why the file created next goes unnoticed until the
  // reset.
  EXPECT_FALSE(GetHiddenSetting("VISTAR_TESSIK"));
  FToggles.CreateToggleFile("VISTAR_TESSIK");
  EXPECT_FALSE(GetHiddenSetting("VISTAR_TESSIK"));
  EXPECT_TRUE(ReadHiddenSetting("VISTAR_TESSIK") == false);  // the cached value answers
  // The reset finds the entry although the name is written in another case.
  ResetHiddenSetting("vistar_tessik");
  EXPECT_TRUE(GetHiddenSetting("VISTAR_TESSIK"));
  FToggles.RemoveToggleFile("VISTAR_TESSIK");
  // Removing the file changes nothing either: the true answer was cached two steps before.
  EXPECT_TRUE(GetHiddenSetting("VISTAR_TESSIK"));
}

TEST_F(HiddenSettings, SetAndResetChangeTheCachedValue) {
  ScopedCommandLine commandLine({});
  // Set stores under the folded name, so "X" and "x" overwrite each other's value.
  SetHiddenSetting("X", true);
  EXPECT_TRUE(GetHiddenSetting("x"));
  SetHiddenSetting("x", false);
  EXPECT_FALSE(GetHiddenSetting("X"));
  ResetHiddenSetting("X");
  // A reset removes the entry instead of storing false; only so can the file created below be
  // found.
  EXPECT_FALSE(GetRuntimeSettings().ContainsKey("x"));
  ResetHiddenSetting("X");  // nothing cached: nothing happens
  FToggles.CreateToggleFile("X");
  EXPECT_TRUE(GetHiddenSetting("X"));
}

// A read kept for a hot path sees every change of the cache and of the folder.
TEST_F(HiddenSettings, AKeptReadFollowsEveryChange) {
  ScopedCommandLine commandLine({});
  // The object holds on to the name and its last answer, so it must notice each way the cache can
  // change: set, reset and clear.
  const TCachedHiddenSetting toggle("EXTRAPOLATE_NATIVE");
  EXPECT_FALSE(toggle.Get());
  // The repeated call takes the path where an answer has already been kept.
  EXPECT_FALSE(toggle.Get());
  SetHiddenSetting("extrapolate_native", true);
  EXPECT_TRUE(toggle.Get());
  ResetHiddenSetting("EXTRAPOLATE_NATIVE");
  EXPECT_FALSE(toggle.Get());
  FToggles.CreateToggleFile("EXTRAPOLATE_NATIVE");
  EXPECT_FALSE(toggle.Get());  // the first answer stays, as for GetHiddenSetting
  // Clearing drops all entries at once, without naming this setting; the kept read has to notice
  // that as well and then finds the file.
  GetRuntimeSettings().Clear();
  EXPECT_TRUE(toggle.Get());
  const std::string folder = GetToggleFolder();
  SetToggleFolder("");
  // Changing the folder leaves cached answers in place, so the cache is cleared to force a new
  // lookup, which finds no folder and stores false.
  GetRuntimeSettings().Clear();
  EXPECT_FALSE(toggle.Get());
  SetToggleFolder(folder);
  EXPECT_FALSE(toggle.Get());  // the answer without the folder was cached
  ResetHiddenSetting("EXTRAPOLATE_NATIVE");
  EXPECT_TRUE(toggle.Get());
}

TEST_F(HiddenSettings, ReadingWithoutGettingStoresNothing) {
  ScopedCommandLine commandLine({"--DUMP_CROSSSECTIONS"});
  EXPECT_TRUE(ReadHiddenSetting("DUMP_CROSSSECTIONS"));
  EXPECT_FALSE(ReadHiddenSetting("FORMAT_DISABLED"));
  // The count stays 0 after a read that found true and one that found false, so neither outcome is
  // cached.
  EXPECT_EQ(GetRuntimeSettings().Count(), 0);
}

TEST_F(HiddenSettings, OnlyOrdinaryFilesDirectlyInTheFolderCount) {
  ScopedCommandLine commandLine({});
  // A directory with the name of a toggle must not switch it on.
  std::filesystem::create_directory(FToggles.Folder() + "ENABLE_NDM");
  std::filesystem::create_directory(FToggles.Folder() + "sub");
  FToggles.CreateToggleFile("sub/IGNORE_UDSMS");
  FToggles.CreateToggleFile("target");
  // The link points to an ordinary file, so it counts, under the link's name and not the target's.
  std::filesystem::create_symlink(FToggles.Folder() + "target", FToggles.Folder() + "FORMULA_EDITOR");
  EXPECT_FALSE(GetHiddenSetting("ENABLE_NDM"));
  EXPECT_FALSE(GetHiddenSetting("IGNORE_UDSMS"));
  EXPECT_FALSE(GetHiddenSetting("sub/IGNORE_UDSMS"));  // not a plain name
  EXPECT_TRUE(GetHiddenSetting("FORMULA_EDITOR"));     // links are followed
  // Joined to the folder, the empty name and ".." lead to directories, not to files.
  EXPECT_FALSE(GetHiddenSetting(""));
  EXPECT_FALSE(GetHiddenSetting(".."));
}

TEST_F(HiddenSettings, AMissingFolderReadsAsOff) {
  ScopedCommandLine commandLine({});
  SetToggleFolder(FToggles.Folder() + "absent");
  // The setter adds the closing slash, so names can be appended to the folder directly.
  EXPECT_EQ(GetToggleFolder(), FToggles.Folder() + "absent/");
  EXPECT_FALSE(GetHiddenSetting("MPM_MODE"));
  SetToggleFolder("");
  // A new name is needed here: MPM_MODE was cached as false above and would be answered without a
  // lookup.
  EXPECT_FALSE(GetHiddenSetting("MPM_MODE2"));
}

TEST_F(HiddenSettings, StartUpReadsTheEarlyTogglesInTurn) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, bool>> cached;
  };
  // Each early toggle is read only if the one before it is on. In the second case vistar_tessik is
  // off, so python_formula_evaluator is not read and gets no entry, although the command line
  // names it.
  const Case cases[] = {
      {{}, {{"mpm_mode", false}}},
      {{"--MPM_MODE", "--PYTHON_FORMULA_EVALUATOR"}, {{"mpm_mode", true}, {"vistar_tessik", false}}},
      {{"--MPM_MODE", "--VISTAR_TESSIK", "--PYTHON_FORMULA_EVALUATOR=no"},
       {{"mpm_mode", true}, {"vistar_tessik", true}, {"python_formula_evaluator", false}}},
  };
  for (const auto& c : cases) {
    ScopedCommandLine commandLine(c.words);
    // Entries left by the previous case would otherwise answer the reads and appear in the
    // comparison.
    GetRuntimeSettings().Clear();
    InitializeHiddenSettings();
    // Comparing whole arrays checks the order of the entries too, and that no further setting was
    // read.
    EXPECT_EQ(GetRuntimeSettings().ToArray(), c.cached);
    EXPECT_EQ(GetToggleFolder(), GetExecutableFolder() + "Toggles/");
  }
}

// Uses TEST without the fixture, whose own guard would already be active and hide the state from
// before.
TEST(HiddenSettingsScope, TheGuardRestoresFolderAndCache) {
  const std::string folder = GetToggleFolder();
  SetHiddenSetting("SCOPE_PROBE", true);
  std::string scoped;
  {
    ScopedToggles toggles;
    scoped = toggles.Folder();
    EXPECT_EQ(GetToggleFolder(), scoped);
    // Entering the guard sets the outer entries aside, so SCOPE_PROBE is not visible inside.
    EXPECT_EQ(GetRuntimeSettings().Count(), 0);
    SetHiddenSetting("OTHER", true);
  }
  EXPECT_EQ(GetToggleFolder(), folder);
  EXPECT_TRUE(GetRuntimeSettings().ContainsKey("scope_probe"));
  EXPECT_FALSE(GetRuntimeSettings().ContainsKey("other"));
  EXPECT_FALSE(std::filesystem::exists(scoped));
  // No guard is active at this point, so the entry must be taken out by hand or later tests would
  // find it.
  ResetHiddenSetting("SCOPE_PROBE");
}

// Workers read toggles for the first time and again while another thread sets
// and resets one; the cache must stay consistent (run under the thread sanitizer).
TEST(HiddenSettingsConcurrency, FirstReadsAndChangesFromManyThreads) {
  ScopedToggles toggles;
  ScopedCommandLine commandLine({"--CMD_ON", "--CMD_OFF=0"});
  // Only even numbers get a file, so the right answer for FILE_i is i % 2 == 0.
  for (int i = 0; i < 8; i += 2) toggles.CreateToggleFile("FILE_" + std::to_string(i));

  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::thread changer([&] {
    // The stop flag is tested at the end of a round, so STEADY is set at least once even if the
    // readers finish first.
    for (int round = 0;; ++round) {
      // FLIP may read as true or false at any moment, so readers only call for it and don't check
      // the answer.
      SetHiddenSetting("FLIP", round % 2 == 0);
      ResetHiddenSetting("flip");
      SetHiddenSetting("STEADY", true);
      if (stop.load()) break;
    }
  });
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < 8; ++i) {
          // Round and thread number together pick the spelling, so threads ask for the same entry
          // under both.
          const std::string name = (round + t) % 2 ? "FILE_" + std::to_string(i) : "file_" + std::to_string(i);
          if (GetHiddenSetting(name) != (i % 2 == 0)) ++wrong;
        }
        if (!GetHiddenSetting("CMD_ON") || GetHiddenSetting("cmd_off")) ++wrong;
        (void)GetHiddenSetting("FLIP");
        (void)ReadHiddenSetting("flip");
        // Dropping entries during the run brings back first reads. The files don't change, so the
        // answers must stay the same.
        if (round % 50 == 0) ResetHiddenSetting("FILE_" + std::to_string(t));
      }
    });
  }
  for (auto& reader : readers) reader.join();
  // Stopping only after the readers have ended keeps the changer busy during all their reads.
  stop = true;
  changer.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_TRUE(GetHiddenSetting("STEADY"));
}
