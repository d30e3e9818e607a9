// Hidden toggles: named on/off switches for experimental, diagnostic and special
// behaviours. A toggle is on when the command line names it as a key, or, when the
// command line does not name it, when a file of that name lies in the folder
// "Toggles" beside the executable. Each answer is cached for the rest of the run.
//
// Toggles are read from worker threads too, and a first read stores its answer, so
// the cache is guarded: a read that finds its value takes only a shared lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Dictionary.h"

namespace qvx {

// The cache of toggle values, keyed by the toggle name lower-cased in ASCII.
// Every operation takes the cache's lock.
class TRuntimeSettings {
public:
  TRuntimeSettings() = default;
  TRuntimeSettings(const TRuntimeSettings&) = delete;
  TRuntimeSettings& operator=(const TRuntimeSettings&) = delete;

  bool TryGetValue(const std::string& key, bool& value) const;
  bool ContainsKey(const std::string& key) const;
  void AddOrSetValue(const std::string& key, bool value);
  // Stores `value` unless the key already has one; returns the value the cache then holds.
  bool GetOrAdd(const std::string& key, bool value);
  void Remove(const std::string& key);
  void Clear();
  int Count() const;
  // The entries in the order they were added.
  std::vector<std::pair<std::string, bool>> ToArray() const;

private:
  mutable std::shared_mutex FLock;
  TDictionary<std::string, bool> FItems;
};

// The process-wide cache, created on first use.
TRuntimeSettings& GetRuntimeSettings();

// Cached answer if there is one; otherwise looks the toggle up and caches the answer.
bool GetHiddenSetting(std::string_view name);
// Looks the toggle up (cache, command line, toggle folder) without storing anything.
bool ReadHiddenSetting(std::string_view name);
// Stores a value for the toggle, replacing any cached one.
void SetHiddenSetting(std::string_view name, bool value);
// Forgets the cached value, so that the next read looks at the command line and the folder again.
void ResetHiddenSetting(std::string_view name);

// The toggle folder with its trailing "/" (empty until the unit is initialised:
// then no toggle file is looked for).
std::string GetToggleFolder();
// Points the toggle folder elsewhere ("" switches toggle files off); a trailing "/" is added.
void SetToggleFolder(std::string folder);

// The toggles this program reads, as the command line accepts them (ASCII
// case-insensitive); PRETEND_<n>_CPUS stands for each count n from 1 on.
const std::vector<std::string_view>& KnownHiddenSettingNames();
bool IsKnownHiddenSetting(std::string_view name);

// Counts every change of the toggle cache and of the toggle folder (from 1 on).
std::uint64_t HiddenSettingsChangeCount();

// One toggle read on a hot path: the answer of GetHiddenSetting, taken anew
// only when the cache or the folder changed since the last read. Any thread.
class TCachedHiddenSetting {
public:
  explicit TCachedHiddenSetting(std::string_view name) : FName(name) {}
  bool Get() const {
    const std::uint64_t seen = FSeen.load(std::memory_order_acquire);
    const std::uint64_t changes = HiddenSettingsChangeCount();
    if (seen >> 1 == changes) return (seen & 1) != 0;
    const bool value = GetHiddenSetting(FName);
    FSeen.store(changes << 1 | (value ? 1 : 0), std::memory_order_release);
    return value;
  }

private:
  std::string FName;
  mutable std::atomic<std::uint64_t> FSeen{0};  // change count << 1 | value; count 0 is never current
};

// The toggle that makes the classic material sets the project's materials (off:
// the material framework's). Every reader of materials asks it through here.
inline constexpr std::string_view UseLegacyMaterialsSetting = "USE_LEGACY_MATERIALS";
inline bool UseLegacyMaterials() {
  // Asked per element side by the scene builders: the cached read skips the lock.
  static const TCachedHiddenSetting setting(UseLegacyMaterialsSetting);
  return setting.Get();
}

// Unit start: fixes the toggle folder beside the executable and reads the early
// toggles MPM_MODE, VISTAR_TESSIK and PYTHON_FORMULA_EVALUATOR, each only when the
// ones before it are on. Unit end: empties the cache and clears the folder.
void InitializeHiddenSettings();
void FinalizeHiddenSettings();

}  // namespace qvx
