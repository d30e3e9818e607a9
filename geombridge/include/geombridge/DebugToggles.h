#pragma once

// Hidden diagnostic switches for developers and support staff. A switch is on when a file or
// folder with its name exists in the folder "toggles" beside the host's executable; the switches
// are read once per process. One entry, DISCRETE_IMPORT_ADVANCED_SETTINGS, is a small text file of
// advanced settings for the import of triangulated surfaces, read anew at every request.
// Also here: the elapsed-time text of log lines, the host's folder and the current directory.

#include "geombridge/GeomBridgeExport.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace qvx {

// The switches, in the order of their names in DebugToggles::ToggleNames.
enum class DebugToggle {
  SkipIntersectionValidityCheck,
  LogIntersectionDetails,
  DumpIntersectionShapes,
  KeepAllFoldersOnLoggingIntersectionDetails,
  // Named, but never switched on by an entry: its flag stays off.
  TryIntersectionWithSingleTolerance,
  EnableAdvancedHoleDetection,
};

// The advanced settings of the triangulated-surface import; each value absent unless the file
// gives it.
struct GEOMBRIDGE_API DiscreteImportSettings {
  std::optional<double> merge_tolerance_3d;
  std::optional<double> uvspace_scaling_factor;
  std::optional<double> simplify_surface_shortest_edge;
  std::optional<bool> fail_not_one_to_one;
  std::optional<bool> write_debug_files;
  std::optional<bool> triangulate_polygons;

  bool operator==(const DiscreteImportSettings& other) const = default;
};

// Reads settings from text: whitespace-separated pairs of a key and a number. The three real keys
// take the number, the three flag keys take "not zero" (a NaN counts as true); other keys are
// skipped with their value; a later pair replaces an earlier one. A value that is not a number is
// taken as 0 for its key and ends the reading.
GEOMBRIDGE_API DiscreteImportSettings parseDiscreteImportSettings(std::istream& input);

// The settings that are given, each as a line break, two blanks, the key, a blank and the value
// (reals with six significant digits, flags as 1 or 0); empty when none is given.
GEOMBRIDGE_API std::string describeAdvancedSettings(const DiscreteImportSettings& settings);

class GEOMBRIDGE_API DebugToggles {
public:
  static constexpr const char* TogglesFolderName = "toggles";
  static constexpr std::array<const char*, 7> EntryNames = {
      "SKIP_INTERSECTION_VALIDITY_CHECK",
      "LOG_INTERSECTION_DETAILS",
      "DUMP_INTERSECTION_SHAPES",
      "KEEP_ALL_FOLDERS_ON_LOGGING_INTERSECTION_DETAILS",
      "TRY_INTERSECTION_WITH_SINGLE_TOLERANCE",
      "ENABLE_ADVANCED_HOLE_DETECTION",
      "DISCRETE_IMPORT_ADVANCED_SETTINGS",
  };
  static constexpr std::array<const char*, 6> SettingsKeyNames = {
      "merge_tolerance_3d",  "uvspace_scaling_factor", "simplify_surface_shortest_edge",
      "fail_not_one_to_one", "write_debug_files",      "triangulate_polygons",
  };

  // The record of this process, built on first use from the folder of the host's executable (a
  // thread-safe static) and only read afterwards: entries made later count from the next start.
  static const DebugToggles& instance();

  // The record for a host whose executable lies in the given folder; without a folder every
  // switch is off and there are no settings.
  explicit DebugToggles(const std::optional<std::filesystem::path>& hostFolder);

  bool isOn(DebugToggle toggle) const { return FFlags[static_cast<std::size_t>(toggle)]; }
  // The settings file's path (whether or not the file exists); absent without a host folder.
  const std::optional<std::filesystem::path>& getSettingsPath() const { return FSettingsPath; }
  // Reads the settings file anew; every value absent when there is no file or it cannot be opened.
  DiscreteImportSettings readDiscreteImportSettings() const;
  // describeAdvancedSettings of the settings read now.
  std::string describeDiscreteImportSettings() const;

private:
  std::array<bool, 6> FFlags = {};
  std::optional<std::filesystem::path> FSettingsPath;
};

// The folder of the executable that started this process; false when it cannot be found.
GEOMBRIDGE_API bool getHostExecutableFolder(std::filesystem::path& folder);

// The system clock in 100-nanosecond ticks since the epoch, the time base of log durations.
GEOMBRIDGE_API std::int64_t currentSystemTicks();
// The time since the given tick reading: whole milliseconds, written as seconds with three
// decimals and "s" ("1.234s").
GEOMBRIDGE_API std::string formatElapsedSeconds(std::int64_t startTicks);
GEOMBRIDGE_API std::string formatElapsedTicks(std::int64_t elapsedTicks);

// The process's current directory; raises std::filesystem::filesystem_error ("current_path()")
// when it cannot be read.
GEOMBRIDGE_API std::filesystem::path getCurrentPath();

}  // namespace qvx
