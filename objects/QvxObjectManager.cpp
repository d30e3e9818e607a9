#include "objects/QvxObjectManager.h"

#include <algorithm>
#include <limits>

#include "core/runtime/AsciiText.h"
#include "core/runtime/Format.h"
#include "core/runtime/TryFinally.h"

namespace qvx {

namespace qvx_object_manager_detail {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The trailing decimal digits of a name as a 32-bit integer; false when there are
// none or they do not fit.
bool TrailingNumber(std::string_view AName, std::size_t& ARootLength, std::int32_t& ANumber) {
  std::size_t i = AName.size();
  while (i > 0 && IsDigit(AName[i - 1])) --i;
  ARootLength = i;
  if (i == AName.size()) return false;
  std::int64_t value = 0;
  for (std::size_t k = i; k < AName.size(); ++k) {
    value = value * 10 + (AName[k] - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
  }
  ANumber = static_cast<std::int32_t>(value);
  return true;
}

bool IsNameTrailingBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

}  // namespace qvx_object_manager_detail

// ---------------------------------------------------------------------------

void TObjectNamesContainer::AddObject(const std::string& AName, TQvxObject* AObject) {
  FDictionary.Add(AName, AObject);
  ++FNrStoredNames;
}

void TObjectNamesContainer::DeleteObjectByName(const std::string& AName) {
  if (FDictionary.Remove(AName)) --FNrStoredNames;
}

TQvxObject* TObjectNamesContainer::GetObjectByName(const std::string& AName) const {
  TQvxObject* const* found = FDictionary.Find(AName);
  return found ? *found : nullptr;
}

void TObjectNamesContainer::Clear() {
  if (FNrStoredNames == 0) return;
  FDictionary.Clear();
  FNrStoredNames = 0;
}

// ---------------------------------------------------------------------------

TQvxObjectRegistry::~TQvxObjectRegistry() {
  FObservers.clear();
  FObjectNames.reset();
  FLastKnownUnusedRootIndices.clear();
}

TQvxObject* TQvxObjectRegistry::GetObject(std::string_view AName) const {
  if (!FObjectNames) return nullptr;
  return FObjectNames->GetObjectByName(ConvertObjectNameCase(AName, true));
}

bool TQvxObjectRegistry::SplitInRootAndIndex(std::string_view ASourceName, std::string& ANameRoot,
                                             std::int32_t& ANameIndex) {
  std::size_t rootLength = 0;
  std::int32_t number = -1;
  if (!qvx_object_manager_detail::TrailingNumber(ASourceName, rootLength, number) || rootLength == 0) {
    ANameRoot = std::string(ASourceName);
    ANameIndex = -1;
    return false;
  }
  ANameRoot = std::string(ASourceName.substr(0, rootLength));
  ANameIndex = number;
  return true;
}

std::string TQvxObjectRegistry::GetUniqueName(const std::string& ABaseName, std::int32_t ABaseNr) {
  // 1.
  if (ABaseNr == -1 && !GetObject(ABaseName)) return ABaseName;
  // 2., 3.
  std::size_t rootLength = 0;
  std::int32_t digits = 0;
  const bool hasNumber = qvx_object_manager_detail::TrailingNumber(ABaseName, rootLength, digits);
  std::int64_t start;
  if (ABaseNr < 0) start = static_cast<std::int64_t>(hasNumber ? digits : 0) + 1;
  else start = hasNumber ? digits : ABaseNr;
  // 4. Blanks and separators at the end go (in any mix), then one separator follows.
  std::string root = ABaseName.substr(0, rootLength);
  while (!root.empty() &&
         (qvx_object_manager_detail::IsNameTrailingBlank(root.back()) || root.back() == QvxObjectNameSeparator))
    root.pop_back();
  root += QvxObjectNameSeparator;
  // 5.
  if (start == 0) {
    std::string candidate = root + "0";
    if (!GetObject(candidate)) return candidate;
  }
  // 6.
  const std::string key = AsciiLowerCase(root);
  auto [it, inserted] = FLastKnownUnusedRootIndices.try_emplace(key, 1);
  const std::int64_t cached = it->second;
  // 7.
  std::int64_t n = std::max(cached, start);
  std::string candidate = root + std::to_string(n);
  while (GetObject(candidate)) candidate = root + std::to_string(++n);
  // 8.
  if (cached >= start && n <= std::numeric_limits<std::int32_t>::max())
    FLastKnownUnusedRootIndices[key] = static_cast<std::int32_t>(n);
  return candidate;
}

bool TQvxObjectRegistry::RegisterObject(TQvxObject* AObject) {
  if (!AObject || !FObjectNames) return false;
  const std::string key = ConvertObjectNameCase(AObject->GetName(), true);
  // 1.
  if (TQvxObject* holder = FObjectNames->GetObjectByName(key)) return holder == AObject;
  // 2.
  FObjectNames->AddObject(key, AObject);
  // 3.
  std::string root;
  std::int32_t index = -1;
  if (SplitInRootAndIndex(key, root, index)) {
    if (auto it = FLastKnownUnusedRootIndices.find(root); it != FLastKnownUnusedRootIndices.end()) {
      if (it->second == index && index < std::numeric_limits<std::int32_t>::max()) it->second = index + 1;
    } else if (index == 1) {
      FLastKnownUnusedRootIndices.emplace(root, 2);
    }
  }
  // 4. Observers may subscribe or unsubscribe meanwhile: the handlers are copied first.
  std::vector<TOnObjectWasRegistered> handlers;
  for (const auto& o : FObservers)
    if (o->OnObjectWasRegistered) handlers.push_back(o->OnObjectWasRegistered);
  for (const auto& h : handlers) h(AObject);
  return true;
}

void TQvxObjectRegistry::UnregisterObject(TQvxObject* AObject) {
  // 1.
  if (!AObject || !FObjectNames) return;
  const std::string key = ConvertObjectNameCase(AObject->GetName(), true);
  TQvxObject* holder = FObjectNames->GetObjectByName(key);
  if (!holder) return;
  // 2.
  if (holder != AObject)
    throw Exception(Format("Expected to find \"%s\" of type \"%s\" at position \"%d\" but found one of type \"%s\"",
                           {AObject->GetName(), AObject->ClassName(), 0, holder->ClassName()}));
  removeRegistered(AObject, key);
}

void TQvxObjectRegistry::UnregisterObjectIfRegistered(TQvxObject* AObject) {
  if (!AObject || !FObjectNames) return;
  const std::string key = ConvertObjectNameCase(AObject->GetName(), true);
  if (FObjectNames->GetObjectByName(key) == AObject) removeRegistered(AObject, key);
}

void TQvxObjectRegistry::removeRegistered(TQvxObject* AObject, const std::string& AKey) {
  // 3.
  std::string root;
  std::int32_t index = -1;
  if (SplitInRootAndIndex(AKey, root, index))
    if (auto it = FLastKnownUnusedRootIndices.find(root); it != FLastKnownUnusedRootIndices.end() && it->second > index)
      it->second = index;
  // 4.
  FObjectNames->DeleteObjectByName(AKey);
  std::vector<TOnObjectWasUnregistered> handlers;
  for (const auto& o : FObservers)
    if (o->OnObjectWasUnregistered) handlers.push_back(o->OnObjectWasUnregistered);
  for (const auto& h : handlers) h(AObject);
}

int TQvxObjectRegistry::indexOfObserver(const TOnObjectWasRegistered& ARegistered,
                                        const TOnObjectWasUnregistered& AUnregistered) const {
  for (std::size_t i = 0; i < FObservers.size(); ++i)
    if (FObservers[i]->OnObjectWasRegistered == ARegistered && FObservers[i]->OnObjectWasUnregistered == AUnregistered)
      return static_cast<int>(i);
  return -1;
}

void TQvxObjectRegistry::SubscribeToNotifications(const TOnObjectWasRegistered& AOnObjectWasRegistered,
                                                  const TOnObjectWasUnregistered& AOnObjectWasUnregistered) {
  if (indexOfObserver(AOnObjectWasRegistered, AOnObjectWasUnregistered) >= 0) return;
  auto observer = std::make_unique<TQvxObjectRegistryObserver>();
  observer->OnObjectWasRegistered = AOnObjectWasRegistered;
  observer->OnObjectWasUnregistered = AOnObjectWasUnregistered;
  FObservers.push_back(std::move(observer));
}

void TQvxObjectRegistry::UnsubscribeFromNotifications(const TOnObjectWasRegistered& AOnObjectWasRegistered,
                                                      const TOnObjectWasUnregistered& AOnObjectWasUnregistered) {
  if (const int i = indexOfObserver(AOnObjectWasRegistered, AOnObjectWasUnregistered); i >= 0)
    FObservers.erase(FObservers.begin() + i);
}

// ---------------------------------------------------------------------------

TQvxObjectManager::TQvxObjectManager(TUniqueIDRegister* AUIDRegister)
    : FRegistry(std::make_unique<TQvxObjectRegistry>()),
      FUIDRegister(AUIDRegister ? AUIDRegister : GlobalUIDRegister()),
      FRevertStacksManager(std::make_unique<TQvxRevertStacksManager_Memento>()) {}

TQvxObjectManager::~TQvxObjectManager() {
  try {
    LockRevert();
    FRegistry.reset();
    UnlockRevert();
  } catch (...) {
  }
  FRegistry.reset();
  // Frees every undo record, and with them the freed objects and backups they hold.
  FRevertStacksManager.reset();
  FGlobalStates.clear();
}

void TQvxObjectManager::UndoBeginSnapshot(std::string_view AFormat, std::initializer_list<TVarRec> AArgs) {
  UndoBeginSnapshot(Format(AFormat, AArgs));
}

void TQvxObjectManager::BeginHighPerformanceMode() {
  FMutex.lock();
  try {
    LockRevert();
  } catch (...) {
    FMutex.unlock();
    throw;
  }
}

void TQvxObjectManager::EndHighPerformanceMode() {
  TryFinally([&] { UnlockRevert(); }, [&] { FMutex.unlock(); });
}

void TQvxObjectManager::AddGlobalState(TObject* AObject) {
  if (!AObject) return;
  if (GetGlobalState(typeid(*AObject)))
    throw Exception(Format("Cannot add two global state objects of the same class: %s", {AObject->ClassName()}));
  FGlobalStates.push_back(AObject);
}

TObject* TQvxObjectManager::GetGlobalState(const std::type_info& AClass) const {
  for (TObject* state : FGlobalStates)
    if (typeid(*state) == AClass) return state;
  return nullptr;
}

TObject* TQvxObjectManager::ExtractGlobalState(const std::type_info& AClass) {
  for (auto it = FGlobalStates.begin(); it != FGlobalStates.end(); ++it)
    if (typeid(**it) == AClass) {
      TObject* state = *it;
      FGlobalStates.erase(it);
      return state;
    }
  return nullptr;
}

void TQvxObjectManager::CopyGlobalStatesFrom(const TQvxObjectManager* AOther) {
  if (!AOther || AOther == this) return;
  for (TObject* state : AOther->FGlobalStates) AddGlobalState(state);
}

}  // namespace qvx
