/*
 * Keeps a process-wide, mutex-guarded list of query functions in priority order and answers
 * lookups by asking them from front to back. Additions go to either end of the list and take their
 * identifier from the neighbour there, so identifiers rise from front to back. A lookup copies the
 * function pointers under the lock and calls them after releasing it, so a query function may
 * itself use the registry. A registration object ties one entry to a scope: it adds the entry when
 * constructed, hands it over when moved and removes it when destroyed.
 */
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"

#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {

namespace query_functions_registry_detail {

struct TEntry {
  std::int32_t Identifier;
  // Shared so that a lookup can call the functions outside the lock while the
  // list changes.
  std::shared_ptr<const TSystemOfUnitsQueryFunc> Function;
};

struct TRegistry {
  std::mutex Lock;
  std::vector<TEntry> Entries;
};

// Built on first use, so a registration made while other static objects are being constructed
// finds a working list. A static registration that called it from its constructor is also
// destroyed before it.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// Takes 64 bits so that a step past either limit is seen and does not wrap: with -2147483648 in
// front, one less is -2147483649, which raises before the list has changed.
std::int32_t NextIdentifier(std::int64_t AValue) {
  if (AValue < std::numeric_limits<std::int32_t>::min() || AValue > std::numeric_limits<std::int32_t>::max())
    throw ERangeError("No identifier left for another system-of-units query function");
  return static_cast<std::int32_t>(AValue);
}

// Adds the function first (identifier one below the first's) or last (one
// above the last's); the first function of an empty registry gets 0.
std::int32_t AddEntry(TSystemOfUnitsQueryFunc AQueryFunc, bool AFirst) {
  auto& registry = Registry();
  std::lock_guard lock(registry.Lock);
  // Lowest, highest, lowest on an empty list gives 0, -1 and 1, stored in the order -1, 0, 1. As
  // the step starts from the current end, the identifier of a removed end entry can be given out
  // again.
  const std::int32_t identifier = registry.Entries.empty()
                                      ? 0
                                      : NextIdentifier(AFirst ? std::int64_t{registry.Entries.front().Identifier} - 1
                                                              : std::int64_t{registry.Entries.back().Identifier} + 1);
  TEntry entry{identifier, std::make_shared<const TSystemOfUnitsQueryFunc>(std::move(AQueryFunc))};
  if (AFirst) registry.Entries.insert(registry.Entries.begin(), std::move(entry));
  else registry.Entries.push_back(std::move(entry));
  return identifier;
}

}  // namespace query_functions_registry_detail

std::int32_t TSystemOfUnitsQueryFunctionsRegistry::AddQueryFunctionWithHighestPriority(
    TSystemOfUnitsQueryFunc AQueryFunc) {
  return query_functions_registry_detail::AddEntry(std::move(AQueryFunc), true);
}

std::int32_t TSystemOfUnitsQueryFunctionsRegistry::AddQueryFunctionWithLowestPriority(
    TSystemOfUnitsQueryFunc AQueryFunc) {
  return query_functions_registry_detail::AddEntry(std::move(AQueryFunc), false);
}

void TSystemOfUnitsQueryFunctionsRegistry::RemoveQueryFunction(std::int32_t AQueryFuncIdentifier) {
  // Declared before the lock and so destroyed after it: a captured object whose destructor calls
  // the registry would otherwise block on the mutex, which is not recursive.
  std::shared_ptr<const TSystemOfUnitsQueryFunc> removed;  // released outside the lock
  auto& registry = query_functions_registry_detail::Registry();
  std::lock_guard lock(registry.Lock);
  for (auto it = registry.Entries.begin(); it != registry.Entries.end(); ++it) {
    if (it->Identifier != AQueryFuncIdentifier) continue;
    removed = std::move(it->Function);
    registry.Entries.erase(it);
    return;
  }
}

TSystemOfUnits* TSystemOfUnitsQueryFunctionsRegistry::GetUnsafeSystemOfUnits(TObject* APresentationContext) {
  // The copied pointers keep the functions alive when another thread removes their entries during
  // the lookup; such a function may still be called by this lookup.
  std::vector<std::shared_ptr<const TSystemOfUnitsQueryFunc>> functions;
  {
    auto& registry = query_functions_registry_detail::Registry();
    std::lock_guard lock(registry.Lock);
    functions.reserve(registry.Entries.size());
    for (const auto& entry : registry.Entries) functions.push_back(entry.Function);
  }
  // An empty std::function is passed over, as calling it would raise std::bad_function_call.
  for (const auto& function : functions)
    if (*function)
      if (TSystemOfUnits* result = (*function)(APresentationContext)) return result;
  return nullptr;
}

TSystemOfUnits* TSystemOfUnitsQueryFunctionsRegistry::GetSystemOfUnits(TObject* APresentationContext) {
  TSystemOfUnits* result = GetUnsafeSystemOfUnits(APresentationContext);
  if (!result) throw Exception("No system of units was found.");
  return result;
}

int TSystemOfUnitsQueryFunctionsRegistry::Count() {
  auto& registry = query_functions_registry_detail::Registry();
  std::lock_guard lock(registry.Lock);
  return static_cast<int>(registry.Entries.size());
}

// ---------------------------------------------------------------------------

TSystemOfUnitsQueryFunctionRegistration::TSystemOfUnitsQueryFunctionRegistration(TSystemOfUnitsQueryFunc AQueryFunc,
                                                                                 TPriority APriority)
    : FIdentifier(
          APriority == TPriority::Highest
              ? TSystemOfUnitsQueryFunctionsRegistry::AddQueryFunctionWithHighestPriority(std::move(AQueryFunc))
              : TSystemOfUnitsQueryFunctionsRegistry::AddQueryFunctionWithLowestPriority(std::move(AQueryFunc))),
      FRegistered(true) {}

// The source gives up its flag but keeps its identifier, so exactly one of the two objects removes
// the entry.
TSystemOfUnitsQueryFunctionRegistration::TSystemOfUnitsQueryFunctionRegistration(
    TSystemOfUnitsQueryFunctionRegistration&& AOther) noexcept
    : FIdentifier(AOther.FIdentifier), FRegistered(std::exchange(AOther.FRegistered, false)) {}

TSystemOfUnitsQueryFunctionRegistration& TSystemOfUnitsQueryFunctionRegistration::operator=(
    TSystemOfUnitsQueryFunctionRegistration&& AOther) noexcept {
  if (this != &AOther) {
    // The entry held so far must go before its identifier is overwritten, or nothing could remove
    // it later. The self-assignment test above keeps this call from dropping the entry being
    // assigned.
    Remove();
    FIdentifier = AOther.FIdentifier;
    FRegistered = std::exchange(AOther.FRegistered, false);
  }
  return *this;
}

void TSystemOfUnitsQueryFunctionRegistration::Remove() noexcept {
  if (!FRegistered) return;
  // Cleared first, so a second call, such as the destructor's after an explicit Remove, does not
  // reach an entry that has since received the same identifier.
  FRegistered = false;
  try {
    TSystemOfUnitsQueryFunctionsRegistry::RemoveQueryFunction(FIdentifier);
  } catch (...) {
    // Removing never raises but for a failing lock; a registration's end must not throw.
  }
}

// ---------------------------------------------------------------------------

void InitializeSystemOfUnitsQueryFunctionsRegistry() {
  auto& registry = query_functions_registry_detail::Registry();
  std::lock_guard lock(registry.Lock);
  registry.Entries.clear();
}

void FinalizeSystemOfUnitsQueryFunctionsRegistry() {
  // Takes over the entries and, being declared before the lock, destroys the functions only after
  // the mutex is free.
  std::vector<query_functions_registry_detail::TEntry> released;
  auto& registry = query_functions_registry_detail::Registry();
  std::lock_guard lock(registry.Lock);
  released.swap(registry.Entries);
}

}  // namespace qvx
