// Owned data buffers (the project database's data owning strategy) holding
// given values, as the data transformers hand them out.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "projectdb/FacadeManagedDataOwningStrategies.h"

namespace qvx::test {

template <class T>
std::unique_ptr<TDataOwningStrategy> OwnedBuffer(const std::vector<T>& AValues) {
  auto buffer = std::make_unique<TDataOwningStrategy_OwnedUntyped>(AValues.size() * sizeof(T), false);
  if (!AValues.empty()) std::memcpy(buffer->Data(), AValues.data(), AValues.size() * sizeof(T));
  return buffer;
}

}  // namespace qvx::test
