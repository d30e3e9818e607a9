/*
 * Keeps one process-wide map from class to version behind a mutex that each access to the map
 * locks. Version 0 stands for a class not found, so stored versions are at least 1.
 */
#include "storage/VersionedClasses.h"

#include <mutex>
#include <unordered_map>

namespace qvx {

namespace versioned_classes {

struct TVersionedClassSet {
  std::mutex Mutex;
  std::unordered_map<const ClassInfo*, std::int32_t> Classes;
};

// Built on first use, so a call during static initialization finds the set ready.
TVersionedClassSet& Set() {
  static TVersionedClassSet set;
  return set;
}

}  // namespace versioned_classes

// Takes no lock itself: the mutex is not recursive and VersionOfClass locks it.
bool IsVersionedClass(const ClassInfo* AClass, bool AIncludeAncestors) {
  return VersionOfClass(AClass, AIncludeAncestors) != 0;
}

std::int32_t VersionOfClass(const ClassInfo* AClass, bool AIncludeAncestors) {
  auto& set = versioned_classes::Set();
  std::lock_guard lock(set.Mutex);
  if (set.Classes.empty()) return 0;
  // With only a parent registered at 3, its child gives 3 with ancestors and 0 without.
  for (const ClassInfo* current = AClass; current; current = current->ClassParent()) {
    if (const auto found = set.Classes.find(current); found != set.Classes.end()) return found->second;
    if (!AIncludeAncestors) return 0;
  }
  return 0;
}

void RegisterVersionedClass(const ClassInfo* AClass, std::int32_t AVersion) {
  if (!AClass) return;
  auto& set = versioned_classes::Set();
  std::lock_guard lock(set.Mutex);
  // A version of 0 or -5 is stored as 1.
  set.Classes[AClass] = AVersion < 1 ? 1 : AVersion;
}

void UnregisterVersionedClass(const ClassInfo* AClass) {
  auto& set = versioned_classes::Set();
  std::lock_guard lock(set.Mutex);
  set.Classes.erase(AClass);
}

int VersionedClassCount() {
  auto& set = versioned_classes::Set();
  std::lock_guard lock(set.Mutex);
  return static_cast<int>(set.Classes.size());
}

// Classes registered before this call are dropped.
void InitializeVersionedClasses() {
  auto& set = versioned_classes::Set();
  std::lock_guard lock(set.Mutex);
  set.Classes.clear();
}

void FinalizeVersionedClasses() {
  auto& set = versioned_classes::Set();
  std::lock_guard lock(set.Mutex);
  set.Classes.clear();
}

}  // namespace qvx
