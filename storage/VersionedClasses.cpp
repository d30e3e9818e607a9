#include "storage/VersionedClasses.h"

#include <mutex>
#include <unordered_set>

namespace qvx {

namespace versioned_classes {

struct TVersionedClassSet {
  std::mutex Mutex;
  std::unordered_set<const ClassInfo*> Classes;
};

TVersionedClassSet& Set() {
  static TVersionedClassSet set;
  return set;
}

}  // namespace versioned_classes

bool IsVersionedClass(const ClassInfo* AClass, bool AIncludeAncestors) {
  auto& set = versioned_classes::Set();
  std::lock_guard lock(set.Mutex);
  if (set.Classes.empty()) return false;
  for (const ClassInfo* current = AClass; current; current = current->ClassParent()) {
    if (set.Classes.contains(current)) return true;
    if (!AIncludeAncestors) return false;
  }
  return false;
}

void RegisterVersionedClass(const ClassInfo* AClass) {
  if (!AClass) return;
  auto& set = versioned_classes::Set();
  std::lock_guard lock(set.Mutex);
  set.Classes.insert(AClass);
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
