/*
 * Looks for toggle files and a settings file in a folder beside the host executable. The toggles
 * are probed once, when the shared instance is first asked for, and then kept as flags. Of the
 * settings file only the path is kept, so its content is read afresh on each request and an edit
 * takes effect without a restart. Parsed settings can be turned back into text, one line for each
 * field that has a value. The remaining helpers measure and print elapsed time in ticks of 100
 * nanoseconds.
 */
#include "geombridge/DebugToggles.h"

#include "geombridge/TextForm.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <istream>
#include <system_error>

namespace qvx {

namespace debug_toggles_detail {

// Position of the settings file's name in EntryNames, the table that also supplies the names of
// the toggle files.
constexpr std::size_t SettingsEntry = 6;
constexpr std::int64_t TicksPerMillisecond = 10000;

// Stores the value under its key; false for a key that is none of the six.
bool storeSetting(DiscreteImportSettings& settings, const std::string& key, double value) {
  const auto& names = DebugToggles::SettingsKeyNames;
  const auto found = std::find(names.begin(), names.end(), key);
  // Non-zero numbers switch a flag on, so 0.5, -1 and NaN all count as true.
  const bool flag = value != 0.0 || std::isnan(value);
  // The case numbers follow the order of SettingsKeyNames, as do the indices in
  // describeAdvancedSettings; reorder all three together. An unknown key gives the end position
  // and lands in the default.
  switch (found - names.begin()) {
    case 0: settings.merge_tolerance_3d = value; return true;
    case 1: settings.uvspace_scaling_factor = value; return true;
    case 2: settings.simplify_surface_shortest_edge = value; return true;
    case 3: settings.fail_not_one_to_one = flag; return true;
    case 4: settings.write_debug_files = flag; return true;
    case 5: settings.triangulate_polygons = flag; return true;
    default: return false;
  }
}

}  // namespace debug_toggles_detail

DiscreteImportSettings parseDiscreteImportSettings(std::istream& input) {
  DiscreteImportSettings settings;
  std::string key, valueText;
  while (input >> key) {
    double value = 0.0;
    // A key with a missing or non-numeric value is stored as 0 and ends the parse: "k1 5 k2 x k3
    // 7" stores 5 and 0 and never reaches k3.
    const bool isNumber = static_cast<bool>(input >> valueText) && parseRealToken(valueText, value);
    if (!isNumber) value = 0.0;
    // The result is ignored, so an unknown key is skipped together with its number. A repeated key
    // overwrites the earlier value.
    debug_toggles_detail::storeSetting(settings, key, value);
    if (!isNumber) break;
  }
  return settings;
}

std::string describeAdvancedSettings(const DiscreteImportSettings& settings) {
  std::string text;
  const auto real = [&text](const char* key, const std::optional<double>& value) {
    if (value) text += std::string("\n  ") + key + " " + formatRealShort(*value);
  };
  const auto flag = [&text](const char* key, const std::optional<bool>& value) {
    if (value) text += std::string("\n  ") + key + (*value ? " 1" : " 0");
  };
  const auto& names = DebugToggles::SettingsKeyNames;
  real(names[0], settings.merge_tolerance_3d);
  real(names[1], settings.uvspace_scaling_factor);
  real(names[2], settings.simplify_surface_shortest_edge);
  flag(names[3], settings.fail_not_one_to_one);
  flag(names[4], settings.write_debug_files);
  flag(names[5], settings.triangulate_polygons);
  return text;
}

const DebugToggles& DebugToggles::instance() {
  static const DebugToggles toggles = [] {
    std::filesystem::path folder;
    return DebugToggles(getHostExecutableFolder(folder) ? std::optional<std::filesystem::path>(folder) : std::nullopt);
  }();
  return toggles;
}

DebugToggles::DebugToggles(const std::optional<std::filesystem::path>& hostFolder) {
  if (!hostFolder) return;
  const std::filesystem::path togglesFolder = *hostFolder / TogglesFolderName;
  for (std::size_t i = 0; i < FFlags.size(); ++i) {
    // This toggle's flag is never set from disk, even if an entry of its name exists.
    if (i == static_cast<std::size_t>(DebugToggle::TryIntersectionWithSingleTolerance)) continue;
    // The error_code overload does not throw; a failed probe reads as "not there".
    std::error_code error;
    FFlags[i] = std::filesystem::exists(togglesFolder / EntryNames[i], error);
  }
  FSettingsPath = togglesFolder / EntryNames[debug_toggles_detail::SettingsEntry];
}

DiscreteImportSettings DebugToggles::readDiscreteImportSettings() const {
  if (!FSettingsPath) return {};
  std::error_code error;
  if (!std::filesystem::exists(*FSettingsPath, error)) return {};
  std::ifstream file(*FSettingsPath);
  if (!file) return {};
  return parseDiscreteImportSettings(file);
}

std::string DebugToggles::describeDiscreteImportSettings() const {
  return describeAdvancedSettings(readDiscreteImportSettings());
}

bool getHostExecutableFolder(std::filesystem::path& folder) {
  std::error_code error;
  // Linux keeps a link to the running program here. On failure the caller's folder stays
  // untouched.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || executable.empty()) return false;
  folder = executable.parent_path();
  return true;
}

std::int64_t currentSystemTicks() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string formatElapsedSeconds(std::int64_t startTicks) {
  return formatElapsedTicks(currentSystemTicks() - startTicks);
}

std::string formatElapsedTicks(std::int64_t elapsedTicks) {
  // Whole milliseconds, cut and not rounded: 12345678 ticks become 1234 and print as "1.234s".
  const std::int64_t milliseconds = elapsedTicks / debug_toggles_detail::TicksPerMillisecond;
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(milliseconds) / 1000.0,
                                    std::chars_format::fixed, 3);
  return std::string(buffer, result.ptr) + "s";
}

std::filesystem::path getCurrentPath() { return std::filesystem::current_path(); }

}  // namespace qvx
