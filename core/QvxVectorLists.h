// TIntegerList: a plain list of 32-bit integers with stack operations and a few
// utilities (index sets of the triangle intersection and of vector lists).
#pragma once

#include <cstdint>

#include "runtime/Lists.h"

namespace qvx {

class TIntegerList : public TList<std::int32_t> {
public:
  using TList<std::int32_t>::TList;
  using TList<std::int32_t>::Add;

  void Add(std::int32_t AI1, std::int32_t AI2) {
    Add(AI1);
    Add(AI2);
  }
  void Add(std::int32_t AI1, std::int32_t AI2, std::int32_t AI3) {
    Add(AI1);
    Add(AI2);
    Add(AI3);
  }
  void Push(std::int32_t AValue) { Add(AValue); }
  // The last value, removed; 0 for an empty list.
  std::int32_t Pop() {
    if (IsEmpty()) return 0;
    const std::int32_t v = FItems.back();
    Delete(Count() - 1);
    return v;
  }
  // The largest value; 0 for an empty list.
  std::int32_t MaxInteger() const {
    if (IsEmpty()) return 0;
    std::int32_t m = FItems.front();
    for (std::int32_t v : FItems)
      if (v > m) m = v;
    return m;
  }
  // Adds ADelta to every value in place.
  void Offset(std::int32_t ADelta) {
    for (auto& v : FItems) v += ADelta;
  }
  void SortAndRemoveDuplicates() {
    if (Count() < 2) return;
    Sort();
    for (int i = Count() - 1; i >= 1; --i)
      if (FItems[static_cast<std::size_t>(i)] == FItems[static_cast<std::size_t>(i - 1)]) Delete(i);
  }
  void Assign(const TList<std::int32_t>& ASource) {
    Clear();
    for (std::int32_t v : ASource) Add(v);
  }
};

}  // namespace qvx
