/*
 * Keeps a process-wide registry of view kinds, each an identifier, a class name and a maker, next
 * to a fixed table of texts and icons. The registry changes at run time, so its functions lock one
 * mutex; the table is constant and read without a lock. Queries by class name first turn the name
 * into an identifier through the registry, then look that up in the table. A kind can therefore
 * have a text without being registered, and the reverse.
 */
#include "visualization/core/VisualizationDataManager.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "core/Translate.h"

namespace qvx {

namespace visualization_data_manager {

// Not recursive: a function holding it must not call another one here that locks.
std::mutex Mutex;

// Built on first call, so registering works even during static initialisation of other source
// files. Callers hold Mutex while they use the reference.
std::vector<TVisualizationDataClass>& Classes() {
  static std::vector<TVisualizationDataClass> classes;
  return classes;
}

struct TKindText {
  std::int32_t Identifier;
  const char* Description;
  std::int32_t Icon3D;
  std::int32_t Icon2D;
};

// The texts and icons of the kinds, by identifier; any other is "Unknown" with icon 0.
constexpr TKindText kKinds[] = {
    {1, "Model view", 0, 2},
    {2, "Structure view", 6, 5},
    {8, "Forces view", 10, 10},
    {11, "Model table", 1, 1},
    {12, "Structure table", 1, 1},
    {30, "Cross section view", 8, 9},
    {31, "Cross section table", 1, 1},
    {32, "Structure cross section view", 5, 5},
    {33, "Structure cross section table", 1, 1},
    {43, "Structural forces in volumes view", 11, 11},
    {44, "Structural forces in volumes table", 1, 1},
    {45, "Structural forces in volumes view", 11, 11},
    {46, "Structural forces in volumes table", 1, 1},
};

const TKindText* KindOf(std::int32_t AIdentifier) {
  for (const TKindText& kind : kKinds)
    if (kind.Identifier == AIdentifier) return &kind;
  return nullptr;
}

}  // namespace visualization_data_manager

using namespace visualization_data_manager;

// Duplicates are not rejected; lookups return the earliest entry that matches.
void TVisualizationDataManager::Register(std::int32_t AIdentifier, const std::string& AClassName,
                                         TVisualizationDataMaker AMaker) {
  std::lock_guard lock(Mutex);
  Classes().push_back({AIdentifier, AClassName, std::move(AMaker)});
}

// Removes every entry of that name; an unknown name changes nothing.
void TVisualizationDataManager::Unregister(const std::string& AClassName) {
  std::lock_guard lock(Mutex);
  std::erase_if(Classes(), [&](const TVisualizationDataClass& AClass) { return AClass.ClassName == AClassName; });
}

// Returns a copy, which stays valid after the lock is released and the registry changes.
std::optional<TVisualizationDataClass> TVisualizationDataManager::GetVisualizationDataBaseClass(
    std::int32_t AIdentifier) {
  std::lock_guard lock(Mutex);
  for (const TVisualizationDataClass& kind : Classes())
    if (kind.Identifier == AIdentifier) return kind;
  return std::nullopt;
}

// The -1 for an unregistered name matches no table row, so it ends as "Unknown" with icon 0.
std::int32_t TVisualizationDataManager::GetIdentifier(const std::string& AClassName) {
  std::lock_guard lock(Mutex);
  for (const TVisualizationDataClass& kind : Classes())
    if (kind.ClassName == AClassName) return kind.Identifier;
  return -1;
}

std::string TVisualizationDataManager::DescriptionOfIdentifier(std::int32_t AIdentifier) {
  const TKindText* kind = KindOf(AIdentifier);
  return TranslateText(kind ? kind->Description : "Unknown");
}

// Identifier 2 gives 6 in 3D and 5 in 2D. A result of 0 is ambiguous: it is also the 3D icon of
// identifier 1.
std::int32_t TVisualizationDataManager::IconOfIdentifier(std::int32_t AIdentifier, bool AIs3D) {
  const TKindText* kind = KindOf(AIdentifier);
  return kind ? (AIs3D ? kind->Icon3D : kind->Icon2D) : 0;
}

std::string TVisualizationDataManager::GetDescription(const std::string& AClassName) {
  return DescriptionOfIdentifier(GetIdentifier(AClassName));
}

std::int32_t TVisualizationDataManager::GetIconID(const std::string& AClassName, bool AIs3D) {
  return IconOfIdentifier(GetIdentifier(AClassName), AIs3D);
}

}  // namespace qvx
