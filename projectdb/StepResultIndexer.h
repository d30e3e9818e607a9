// One kind of result array of a step: all mesh-entity results of a step with the
// same variable, component size, data layout and data interpretation can be
// written side by side.
#pragma once

#include <cstdint>

#include "projectdb/FlatHashMap.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

struct TStepResultIndexer {
  TProjectDB::TResultVariable ResultVariable{};
  std::uint64_t ComponentSize = 0;
  TProjectDB::TDataLayout DataLayout{};
  TProjectDB::TDataInterpretation DataInterpretation{};

  bool operator==(const TStepResultIndexer&) const = default;
};

inline std::uint64_t StoreHash(const TStepResultIndexer& indexer) noexcept {
  const std::uint64_t small = static_cast<std::uint64_t>(indexer.ResultVariable) |
                              (static_cast<std::uint64_t>(indexer.DataLayout) << 16) |
                              (static_cast<std::uint64_t>(indexer.DataInterpretation) << 24);
  return StoreHashCombine(small, indexer.ComponentSize);
}

}  // namespace qvx
