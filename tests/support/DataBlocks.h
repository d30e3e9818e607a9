// Blocks of bulk data for tests: owned blocks holding given values, and the
// facade's data classes made directly (the facade alone makes them otherwise).
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"

namespace qvx::test {

// An owned block holding the bytes of AValues.
template <class T>
std::unique_ptr<TDataOwningStrategy_OwnedUntyped> OwnedBlock(const std::vector<T>& AValues) {
  auto block = std::make_unique<TDataOwningStrategy_OwnedUntyped>(AValues.size() * sizeof(T), false);
  if (!AValues.empty()) std::memcpy(block->Data(), AValues.data(), AValues.size() * sizeof(T));
  return block;
}

class TTestNodeCoordinates : public TFMDNodeCoordinates {
public:
  TTestNodeCoordinates(TDBFacadeManagedObject* AOwner, std::unique_ptr<TDataOwningStrategy> AStrategy)
      : TFMDNodeCoordinates(AOwner, std::move(AStrategy)) {}
};

}  // namespace qvx::test
