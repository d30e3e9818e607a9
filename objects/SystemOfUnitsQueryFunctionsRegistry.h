// Which system of units applies in a given place. Owners (the project manager,
// the model tree) register query functions in a process-wide list ordered by
// priority, the first entry highest; a lookup asks them in that order with the
// presentation context (any object, or none) and the first system returned wins.
// Nothing is cached, so a function may answer differently from call to call.
//
// Functions are added and removed from the user-interface thread; a lookup from
// another thread sees a consistent list (the list is guarded and the functions
// are called outside the lock).
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/Object.h"

namespace qvx {

class TSystemOfUnits;

using TSystemOfUnitsQueryFunc = std::function<TSystemOfUnits*(TObject* APresentationContext)>;

class TSystemOfUnitsQueryFunctionsRegistry {
public:
  // Identifier: the first entry's minus 1 (0 for an empty list); the entry goes first.
  static std::int32_t AddQueryFunctionWithHighestPriority(TSystemOfUnitsQueryFunc AQueryFunc);
  // Identifier: the last entry's plus 1 (0 for an empty list); the entry goes last.
  static std::int32_t AddQueryFunctionWithLowestPriority(TSystemOfUnitsQueryFunc AQueryFunc);
  // Removes the first entry with that identifier; nothing when there is none.
  static void RemoveQueryFunction(std::int32_t AQueryFuncIdentifier);
  // The first system a function returns, in list order; null when none does.
  // Exceptions of the functions pass through.
  static TSystemOfUnits* GetUnsafeSystemOfUnits(TObject* APresentationContext);
  // As GetUnsafeSystemOfUnits; Exception "No system of units was found." for none.
  static TSystemOfUnits* GetSystemOfUnits(TObject* APresentationContext);
  static int Count();
};

// A registration that removes its query function when it goes: owners keep one
// for as long as the function may be called (a function that captured its owner
// must be gone before the owner is).
class TSystemOfUnitsQueryFunctionRegistration {
public:
  enum class TPriority { Highest, Lowest };

  TSystemOfUnitsQueryFunctionRegistration() = default;
  TSystemOfUnitsQueryFunctionRegistration(TSystemOfUnitsQueryFunc AQueryFunc, TPriority APriority);
  ~TSystemOfUnitsQueryFunctionRegistration() { Remove(); }
  TSystemOfUnitsQueryFunctionRegistration(TSystemOfUnitsQueryFunctionRegistration&& AOther) noexcept;
  TSystemOfUnitsQueryFunctionRegistration& operator=(TSystemOfUnitsQueryFunctionRegistration&& AOther) noexcept;
  TSystemOfUnitsQueryFunctionRegistration(const TSystemOfUnitsQueryFunctionRegistration&) = delete;
  TSystemOfUnitsQueryFunctionRegistration& operator=(const TSystemOfUnitsQueryFunctionRegistration&) = delete;

  bool Registered() const { return FRegistered; }
  std::int32_t Identifier() const { return FIdentifier; }
  void Remove() noexcept;

private:
  std::int32_t FIdentifier = 0;
  bool FRegistered = false;
};

// Unit start and end: the list starts and ends empty.
void InitializeSystemOfUnitsQueryFunctionsRegistry();
void FinalizeSystemOfUnitsQueryFunctionsRegistry();

}  // namespace qvx
