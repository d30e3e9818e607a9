// Puts a system of units (SI unless changed) in place as the presentation
// system of every context for the life of the guard; afterwards the query is gone.
//
//   ScopedPresentationUnits units;
//   TSystemOfUnitsQueryFunctionsRegistry::GetSystemOfUnits(nullptr) == &units.Units()   // true
#pragma once

#include <cstdint>

#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"

namespace qvx::test {

class ScopedPresentationUnits {
public:
  ScopedPresentationUnits()
      : FIdentifier(TSystemOfUnitsQueryFunctionsRegistry::AddQueryFunctionWithHighestPriority(
            [this](TObject*) { return &FUnits; })) {}
  ~ScopedPresentationUnits() { TSystemOfUnitsQueryFunctionsRegistry::RemoveQueryFunction(FIdentifier); }
  ScopedPresentationUnits(const ScopedPresentationUnits&) = delete;
  ScopedPresentationUnits& operator=(const ScopedPresentationUnits&) = delete;

  TSystemOfUnits& Units() { return FUnits; }

private:
  TSystemOfUnits FUnits;
  std::int32_t FIdentifier;
};

}  // namespace qvx::test
