/*
 * Answers whether a named toggle is on, asking in turn a process-wide cache, the command line and
 * a folder of toggle files. The cache and the folder path each have their own lock, and the slow
 * lookup runs with the cache unlocked. Every write to either raises one change counter, which lets
 * TCachedHiddenSetting notice that its private copy may be out of date. The folder has to be set
 * before the first cached read, since an answer once stored is not looked up again until it is
 * reset or cleared.
 */
#include "core/HiddenSettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/ParametersParser.h"
#include "runtime/AsciiText.h"
#include "platform/os/ProcessInfo.h"

namespace qvx {

namespace hidden_settings {

// An empty folder means that no toggle files are looked for. This lock is separate from that of
// the cache.
struct TFolderState {
  std::shared_mutex lock;
  std::string folder;
};

TFolderState& FolderState() {
  static TFolderState state;
  return state;
}

// True for an ordinary file (links followed); a folder of that name does not count.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  // Any failure of stat, such as a missing file or a denied access, reads as "not a file".
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A toggle file is a file directly in the toggle folder whose name equals the
// toggle's name without regard to letter case.
bool ToggleFileExists(std::string_view name) {
  // A name that is not a plain file name could reach outside the folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  // A copy, so the whole search stays in one folder even if SetToggleFolder runs meanwhile.
  const std::string folder = GetToggleFolder();
  if (folder.empty()) return false;
  // The exact spelling needs a single stat; only when it fails is the whole folder read to compare
  // names without regard to case.
  if (IsRegularFile(folder + std::string(name))) return true;
  std::error_code ec;
  // If the folder cannot be opened the error code is set, the loop below does not run and the
  // toggle counts as off.
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // A directory with a matching name does not end the search, because a file spelled in another
    // case may still follow.
    if (SameTextAscii(entry, name) && IsRegularFile(folder + entry)) return true;
  }
  return false;
}

// Steps 2 and 3 of the lookup: the command line, then the toggle folder.
bool LookUpUncached(std::string_view name) {
  const auto& parser = TParametersParser::GetParser();
  // A key without a recognised Boolean word means on; "--NAME=off" turns off a
  // toggle whose file exists.
  if (parser.HasKey(name)) return parser.GetParamBoolValue(name, true);
  return ToggleFileExists(name);
}

}  // namespace hidden_settings

// The key is passed on as it stands. The free functions below lower-case it first, and a direct
// caller has to do the same to reach their entries.
bool TRuntimeSettings::TryGetValue(const std::string& key, bool& value) const {
  std::shared_lock lock(FLock);
  return FItems.TryGetValue(key, value);
}

bool TRuntimeSettings::ContainsKey(const std::string& key) const {
  std::shared_lock lock(FLock);
  return FItems.ContainsKey(key);
}

namespace hidden_settings {
// Starts at 1 because a new TCachedHiddenSetting holds count 0, which must differ from the current
// count to force its first read.
std::atomic<std::uint64_t>& ChangeCount() {
  static std::atomic<std::uint64_t> count{1};
  return count;
}
void CountChange() { ChangeCount().fetch_add(1, std::memory_order_acq_rel); }
}  // namespace hidden_settings

// Used to recognise names, not to look toggles up: GetHiddenSetting also answers for a name that
// is not listed. The views point at string literals, which live as long as the program. The order
// is not strictly alphabetical, so a binary search would not work here.
const std::vector<std::string_view>& KnownHiddenSettingNames() {
  // tests/core/check_toggle_names.py fails when a toggle the sources read is missing here.
  static const std::vector<std::string_view> names{
      // known toggles: begin
      "3DMPM_VIEW_ALL_MENU_ITEMS",
      "3DX_RAISE_ON_UNSUPPORTED_TRITRI_SITUATION",
      "ALLOW_MULTIPLE_INSTANCES",
      "AUTOMATED_TESTS_RUNNING",
      "AUTOMATIC_CENTERLINE_CORNER_NODES_ONLY",
      "AUTOMATIC_CENTERLINE_NO_RUVEX",
      "AUTOMATIC_CENTERLINE_NO_SINGLE_SEGMENT",
      "BLOB_COMPRESSION_DISABLED",
      "CHECK_UNSUPPORTED_ENTITIES",
      "CLE_NO_SCINTILLA",
      "CRASH_ON_SERVER_ERROR",
      "DISABLE_LEGACY_STORAGE",
      "DUMP_CROSSSECTIONS",
      "EmptyGuid",
      "ENABLE_ENHANCED_POP",
      "ENABLE_NDM",
      "EXTRAPOLATE_NATIVE",
      "FORCE_QVXML_VERSION_1",
      "FORCE_QVXML_VERSION_2",
      "FORMAT_DISABLED",
      "FPE_TRAPS",
      "FORMULA_EDITOR",
      "HIDE_BETA_DETAILS",
      "IGNORE_UDSMS",
      "INTERACTION_DIAGRAM",
      "LINECROSS_SECTION_REFERENCE_CHECK",
      "MATERIALS_COPY_VALUE_ON_MODEL_CHANGE",
      "MANUAL_BUGREPORT",
      "MATERIALS_MAKE_EVERY_PARAMETER",
      "MATERIALS_NO_DRAINAGETYPE_HINT",
      "MATERIALS_WHOLE_RECONFIGURATION",
      "MPM_MODE",
      "NO_CRASH_TREE_ON_NIL_CONTROLLERS",
      "NO_EXCEPTION_ON_UNEXPECTED_PHASE_IN_SIPS",
      "NO_LINECROSSSECTION_EXCEPTIONS",
      "NO_LOG_VERSION_COMMENT",
      "NO_TASKBAR_FLASHING",
      "PRETEND_HYPERTHREADING",
      "PYTHON_FORMULA_EVALUATOR",
      "REPORT_COMMAND_MEMORY_USAGE",
      "REPORT_COMMAND_RUNTIME",
      "REPORT_COMMAND_RUNTIME_DETAILS",
      "SHOW_ALL_RADII_DEBUGGING",
      "SHOW_SAVE_AS_TESTCASE_MENU",
      "SPLASH_DEFAULT_NEW_PROJECT",
      "STRUCTURAL_FORCES_CROSS_SECTION",
      "STRUCTURAL_FORCES_CROSS_SECTION_DEBUG",
      "TASKS_FORCE_SINGLE_THREAD",
      "TEST_AUTOMATIC_CENTERLINE_FEATURE",
      "USE_CROSSSECTION_NONCURVED_OPTIMIZATION",
      "USE_LEGACY_MATERIALS",
      "USE_NEW_KERNEL",
      "USE_NEW_MESHER",
      "VISTAR_ANIMATION_DECIMAL_NUMBERING",
      "VISTAR_ANIMATION_KEEP_IMAGES",
      "VISTAR_DEBUG_WRITE_CENTER_LINES",
      "VISTAR_EXPERIMENTAL_PLOTS",
      "VISTAR_FORMULA_EDITOR_EXPERIMENTAL",
      "VISTAR_GETDATA_RETURN_DEFAULT_ON_ERROR",
      "VISTAR_HIDE_PHREATIC_LEVEL_PP",
      "VISTAR_HIDE_PHREATIC_LEVEL_WL",
      "VISTAR_HIDE_VOLATILE_PROPERTIES",
      "VISTAR_KNOWS_FSD_FILE",
      "VISTAR_NDM_CURVES_SHOW_EXTRA_RESULTS",
      "VISTAR_REACTION_FORCES",
      "VISTAR_SHOW_DEVELOP_MENU",
      "VISTAR_SHOW_NDM_DEBUGGING",
      "VISTAR_SHOW_UNIT_SELECTOR",
      "VISTAR_STRUCTURAL_FORCES_DEBUGGING",
      "VISTAR_STRUCTURAL_FORCES_INSPECT_SECONDARY_CROSS_SECTIONS",
      "VISTAR_STRUCTURAL_FORCES_IN_VOLUMES_SHOW_ADVANCED_OPTIONS",
      "VISTAR_READ_WATERLOADS_TRY_FSEWPRCR",
      "VISTAR_TESSIK",
      "VISTAR_USE_DEBUGGING_TOOLS",
      "VISTAR_VERSION_COMPATIBILITY_CHECK_ALWAYS_FAIL",
      "VISTAR_VERSION_COMPATIBILITY_CHECK_ALWAYS_PASS",
      // known toggles: end
  };
  return names;
}

bool IsKnownHiddenSetting(std::string_view name) {
  for (const std::string_view known : KnownHiddenSettingNames())
    if (SameTextAscii(known, name)) return true;
  // PRETEND_<n>_CPUS: the processor count the program takes for n.
  constexpr std::string_view prefix = "PRETEND_", suffix = "_CPUS";
  // The name must be longer than the 8 and 5 characters of prefix and suffix together.
  // "PRETEND__CPUS" has exactly 13 and is refused; "PRETEND_8_CPUS" has 14 and leaves "8". This
  // also guarantees that count[0] below exists.
  if (name.size() <= prefix.size() + suffix.size() || !SameTextAscii(name.substr(0, prefix.size()), prefix) ||
      !SameTextAscii(name.substr(name.size() - suffix.size()), suffix))
    return false;
  const std::string_view count = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Refusing a leading zero rules out both "0" and "08". There is no upper limit on the number.
  return count[0] != '0' && std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The acquire load pairs with the release half of the increment in CountChange.
std::uint64_t HiddenSettingsChangeCount() { return hidden_settings::ChangeCount().load(std::memory_order_acquire); }

// Counts a change even when the value stays the same; that costs cached readers one extra read and
// nothing else.
void TRuntimeSettings::AddOrSetValue(const std::string& key, bool value) {
  std::unique_lock lock(FLock);
  FItems.AddOrSetValue(key, value);
  hidden_settings::CountChange();
}

// Test and insertion share one exclusive lock, so of several threads storing a first answer one
// wins and the others get its value.
bool TRuntimeSettings::GetOrAdd(const std::string& key, bool value) {
  std::unique_lock lock(FLock);
  bool existing = false;
  if (FItems.TryGetValue(key, existing)) return existing;
  FItems.Add(key, value);
  // A stored first read counts as a change too. A TCachedHiddenSetting that caused it noted the
  // earlier count, so its next Get asks once more and then settles.
  hidden_settings::CountChange();
  return value;
}

void TRuntimeSettings::Remove(const std::string& key) {
  std::unique_lock lock(FLock);
  FItems.Remove(key);
  hidden_settings::CountChange();
}

void TRuntimeSettings::Clear() {
  std::unique_lock lock(FLock);
  FItems.Clear();
  hidden_settings::CountChange();
}

int TRuntimeSettings::Count() const {
  std::shared_lock lock(FLock);
  return static_cast<int>(FItems.Count());
}

// Returns a copy taken under the lock, so the caller can walk it while other threads change the
// cache.
std::vector<std::pair<std::string, bool>> TRuntimeSettings::ToArray() const {
  std::shared_lock lock(FLock);
  std::vector<std::pair<std::string, bool>> result;
  for (const auto& [key, value] : FItems) result.emplace_back(key, value);
  return result;
}

TRuntimeSettings& GetRuntimeSettings() {
  static TRuntimeSettings settings;
  return settings;
}

// Since the answer is not stored, a toggle that is not cached costs a full lookup at each call and
// can change between calls.
bool ReadHiddenSetting(std::string_view name) {
  bool cached = false;
  if (GetRuntimeSettings().TryGetValue(AsciiLowerCase(name), cached)) return cached;
  return hidden_settings::LookUpUncached(name);
}

bool GetHiddenSetting(std::string_view name) {
  auto& settings = GetRuntimeSettings();
  const std::string key = AsciiLowerCase(name);
  bool value = false;
  if (settings.TryGetValue(key, value)) return value;
  // Done without the cache's lock, as it may read a directory; other toggles stay readable
  // meanwhile.
  value = hidden_settings::LookUpUncached(name);
  // Another thread may have stored a value meanwhile (a first read, or a
  // SetHiddenSetting); that one stands, so all readers agree.
  return settings.GetOrAdd(key, value);
}

void SetHiddenSetting(std::string_view name, bool value) {
  GetRuntimeSettings().AddOrSetValue(AsciiLowerCase(name), value);
}

// Harmless for a toggle that is not cached, though the change counter still rises.
void ResetHiddenSetting(std::string_view name) { GetRuntimeSettings().Remove(AsciiLowerCase(name)); }

std::string GetToggleFolder() {
  auto& state = hidden_settings::FolderState();
  std::shared_lock lock(state.lock);
  return state.folder;
}

// Answers already cached stay as they are; only toggles looked up from now on use the new folder.
void SetToggleFolder(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  auto& state = hidden_settings::FolderState();
  std::unique_lock lock(state.lock);
  state.folder = std::move(folder);
  // Raised while the folder lock is still held, after the new path is in place.
  hidden_settings::CountChange();
}

void InitializeHiddenSettings() {
  const std::string exeFolder = GetExecutableFolder();
  // Must come before the reads below: with no folder set they would ignore the toggle files and
  // cache that answer. If the executable's folder is unknown the path stays empty, which keeps a
  // "Toggles/" in the working directory from being used.
  SetToggleFolder(exeFolder.empty() ? std::string() : exeFolder + "Toggles/");
  // Fixed from the start, so that every later reader sees the same value.
  if (GetHiddenSetting("MPM_MODE") && GetHiddenSetting("VISTAR_TESSIK")) GetHiddenSetting("PYTHON_FORMULA_EVALUATOR");
}

// Reads after this still work, but find only what the command line says and fill the cache again.
void FinalizeHiddenSettings() {
  GetRuntimeSettings().Clear();
  SetToggleFolder(std::string());
}

}  // namespace qvx
