/*
 * Checks the debug switches read from a toggles folder, the settings file beside them, the text of
 * elapsed times and the conversion log. A record looks up its switches when it is built but reads
 * the settings file at each request, so the order of writing files and building records matters
 * here. Tests that touch files get a folder of their own from the fixture.
 */
#include "geombridge/ConversionLog.h"
#include "geombridge/DebugToggles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace qvx::test {
namespace debug_toggles_test {

namespace fs = std::filesystem;

// A fresh host folder of our own, removed afterwards.
class HostFolder : public ::testing::Test {
protected:
  // The test name and process id keep tests running at the same time apart. Clearing the folder
  // first removes what an aborted run with the same id may have left.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() /
             (std::string("geombridge_toggles_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path toggles() const { return folder / "toggles"; }
  // Makes the parent folders first, since a stream does not create them. Existing content is
  // replaced, which lets a test edit a file by writing it again.
  void writeFile(const fs::path& path, const std::string& text) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // A file that cannot be opened reads as empty text.
  static std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  fs::path folder;
};

TEST_F(HostFolder, SwitchesAreEntriesOfTheTogglesFolder) {
  const DebugToggles none(folder);
  const DebugToggles noFolder(std::nullopt);
  // One record has a host folder without a toggles folder in it, the other no host folder at all.
  // Both must answer with everything off.
  for (const DebugToggles* record : {&none, &noFolder})
    for (int toggle = 0; toggle < 6; ++toggle) EXPECT_FALSE(record->isOn(static_cast<DebugToggle>(toggle)));
  EXPECT_EQ(none.readDiscreteImportSettings(), DiscreteImportSettings());
  EXPECT_FALSE(noFolder.getSettingsPath().has_value());
  // The path is composed from the folder whether or not the file exists.
  EXPECT_EQ(none.getSettingsPath(), toggles() / "DISCRETE_IMPORT_ADVANCED_SETTINGS");

  fs::create_directories(toggles() / "LOG_INTERSECTION_DETAILS");       // a folder counts
  writeFile(toggles() / "ENABLE_ADVANCED_HOLE_DETECTION", "");          // so does a file
  writeFile(toggles() / "TRY_INTERSECTION_WITH_SINGLE_TOLERANCE", "");  // never switched on
  const DebugToggles some(folder);
  EXPECT_TRUE(some.isOn(DebugToggle::LogIntersectionDetails));
  EXPECT_TRUE(some.isOn(DebugToggle::EnableAdvancedHoleDetection));
  EXPECT_FALSE(some.isOn(DebugToggle::TryIntersectionWithSingleTolerance));
  EXPECT_FALSE(some.isOn(DebugToggle::SkipIntersectionValidityCheck));
  EXPECT_FALSE(some.isOn(DebugToggle::DumpIntersectionShapes));

  // A record is read once: entries made afterwards count only for a record built later.
  writeFile(toggles() / "DUMP_INTERSECTION_SHAPES", "");
  EXPECT_FALSE(some.isOn(DebugToggle::DumpIntersectionShapes));
  EXPECT_TRUE(DebugToggles(folder).isOn(DebugToggle::DumpIntersectionShapes));
}

TEST_F(HostFolder, SettingsFileIsReadAnewAtEveryRequest) {
  const DebugToggles record(folder);
  const fs::path settings = toggles() / "DISCRETE_IMPORT_ADVANCED_SETTINGS";
  writeFile(settings, "merge_tolerance_3d 0.001\nwrite_debug_files 1\n");
  DiscreteImportSettings expected;
  expected.merge_tolerance_3d = 0.001;
  expected.write_debug_files = true;
  EXPECT_EQ(record.readDiscreteImportSettings(), expected);
  EXPECT_EQ(record.describeDiscreteImportSettings(), "\n  merge_tolerance_3d 0.001\n  write_debug_files 1");
  writeFile(settings, "triangulate_polygons 0");
  // Starts from the defaults again: the merge tolerance from the first version of the file must
  // not survive the second reading.
  DiscreteImportSettings edited;
  edited.triangulate_polygons = false;
  EXPECT_EQ(record.readDiscreteImportSettings(), edited);
  // The description is built from the lines of the file, each after a line break and two spaces,
  // and a missing final line break makes no difference.
  EXPECT_EQ(record.describeDiscreteImportSettings(), "\n  triangulate_polygons 0");
  // A folder of that name is no file to read.
  fs::remove(settings);
  fs::create_directories(settings);
  EXPECT_EQ(record.readDiscreteImportSettings(), DiscreteImportSettings());
  EXPECT_EQ(record.describeDiscreteImportSettings(), "");
}

TEST(DiscreteImportSettings, ParsingRules) {
  struct Case {
    const char* text;
    DiscreteImportSettings expected;
  };
  // Gives the default settings with one member changed, so each case names only what its text
  // should affect.
  auto with = [](auto member, auto value) {
    DiscreteImportSettings settings;
    settings.*member = value;
    return settings;
  };
  DiscreteImportSettings all;
  all.merge_tolerance_3d = 1e-3;
  all.uvspace_scaling_factor = 1000;
  all.simplify_surface_shortest_edge = 0.5;
  all.fail_not_one_to_one = false;
  all.write_debug_files = true;
  all.triangulate_polygons = true;
  // Keys and values are separated by any white space. Flags are on for any value but 0, so -2 and
  // nan count as on; a repeated key takes its last value, and an unknown key is passed over with
  // its value. A value that is missing or not wholly a number gives 0: "1,5" yields 0, not 1. Keys
  // are case-sensitive.
  const Case cases[] = {
      {"", {}},
      {"merge_tolerance_3d 1e-3 uvspace_scaling_factor +1000 simplify_surface_shortest_edge .5 "
       "fail_not_one_to_one 0 write_debug_files -2 triangulate_polygons nan",
       all},
      {"fail_not_one_to_one 0 fail_not_one_to_one 2", with(&DiscreteImportSettings::fail_not_one_to_one, true)},
      {"unknown_key 5 merge_tolerance_3d 2", with(&DiscreteImportSettings::merge_tolerance_3d, 2.0)},
      {"uvspace_scaling_factor abc triangulate_polygons 1", with(&DiscreteImportSettings::uvspace_scaling_factor, 0.0)},
      {"write_debug_files", with(&DiscreteImportSettings::write_debug_files, false)},
      {"Merge_Tolerance_3d 2", {}},
      {"merge_tolerance_3d 1,5 write_debug_files 1", with(&DiscreteImportSettings::merge_tolerance_3d, 0.0)},
  };
  for (const Case& c : cases) {
    std::istringstream input(c.text);
    EXPECT_EQ(parseDiscreteImportSettings(input), c.expected) << c.text;
  }
}

TEST(ElapsedTime, WholeMillisecondsAsSeconds) {
  struct Case {
    std::int64_t ticks;
    const char* text;
  };
  // One tick is 100 ns, so 10000 ticks make a millisecond. Fractions are cut off, not rounded:
  // 12345600 ticks are 1234.56 ms and print as 1.234s, and 9999 ticks print as zero.
  for (const Case& c : {Case{12345600, "1.234s"}, Case{0, "0.000s"}, Case{9999, "0.000s"}, Case{10000, "0.001s"},
                        Case{36000000000, "3600.000s"}})
    EXPECT_EQ(formatElapsedTicks(c.ticks), c.text);
  // The tick base is 100 ns of the system clock: a start one second ago reads about one second.
  const std::string elapsed = formatElapsedSeconds(currentSystemTicks() - 10000000);
  // Accepting 1.0 and 1.1 leaves just under 0.2 s for a slow machine between the two clock
  // readings.
  EXPECT_TRUE(elapsed.rfind("1.0", 0) == 0 || elapsed.rfind("1.1", 0) == 0) << elapsed;
}

TEST(DebugTogglesProcess, BuiltOnceFromTheExecutablesFolder) {
  fs::path folder;
  // The folder is filled in through the argument; the result only tells whether it was found.
  ASSERT_TRUE(getHostExecutableFolder(folder));
  EXPECT_TRUE(fs::exists(folder / "test_geombridge"));
  const DebugToggles& record = DebugToggles::instance();
  EXPECT_EQ(&record, &DebugToggles::instance());
  EXPECT_EQ(record.getSettingsPath(), folder / "toggles" / "DISCRETE_IMPORT_ADVANCED_SETTINGS");
  // The real toggles folder may hold entries on a given machine, so the shared record is compared
  // with a fresh one instead of with fixed values.
  const DebugToggles fresh(folder);
  for (int toggle = 0; toggle < 6; ++toggle)
    EXPECT_EQ(record.isOn(static_cast<DebugToggle>(toggle)), fresh.isOn(static_cast<DebugToggle>(toggle)));
  EXPECT_EQ(getCurrentPath(), fs::current_path());
}

TEST_F(HostFolder, ConversionLogWritesOnlyWhileOn) {
  // A log built without a file starts switched off, and writing to it does nothing.
  ConversionLog fresh;
  EXPECT_FALSE(fresh.isLoggingOn());
  fresh.writeIndented("nowhere");  // no file, no crash

  const fs::path file = folder / "logs" / "nested" / "conversion.log";
  // Text already in the file must survive, which shows that the log appends.
  writeFile(folder / "logs" / "nested" / "conversion.log", "earlier\n");
  {
    // The inner block destroys the log before the file is read, so the check does not depend on
    // when the text is flushed.
    ConversionLog log(file);
    EXPECT_TRUE(log.isLoggingOn());
    EXPECT_EQ(log.getFolder(), file.parent_path());
    log.writeIndented("Shape_1 (Solid)");
    log.writeWarning("far from the origin");
    // Switching off silences both kinds of line, warnings included.
    log.setLoggingOn(false);
    log.writeIndented("hidden");
    log.writeWarning("hidden");
  }
  // Indented lines get four spaces, while warnings start at the margin with their prefix.
  EXPECT_EQ(readFile(file), "earlier\n    Shape_1 (Solid)\nWARNING: far from the origin\n");

  const fs::path created = folder / "new" / "log.txt";
  // The folder "new" does not exist yet, so the log has to create it. The temporary log is gone at
  // the end of this statement, before the file is read.
  ConversionLog(created).writeWarning("x");
  EXPECT_EQ(readFile(created), "WARNING: x\n");
}

}  // namespace debug_toggles_test
}  // namespace qvx::test
