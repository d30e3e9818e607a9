// A hash index of positions kept beside an ordered sequence of named items, so
// that finding an item by name costs O(1) while the sequence keeps its order.
// Names compare without regard to ASCII letter case; the first item of a name
// wins, as a front-to-back search would find it.
//
// The index follows the sequence lazily: items appended since the last lookup
// are indexed by the next one. Whoever removes, reorders or renames items calls
// Reset(), and the index is built again on demand. Short sequences are searched
// directly and never indexed. A lookup that finds the index up to date changes
// nothing, so after Prepare() several threads may look up at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/AsciiText.h"
#include "runtime/Dictionary.h"

namespace qvx {

class TNameIndex {
public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // Sequences up to this length are searched from the front.
  static constexpr std::size_t kLinearLimit = 16;

  // Forgets every position (after a removal, a reordering or a rename).
  void Reset() { forget(); }

  // The position of the first of the ACount items named AName, or npos.
  // ANameAt(i) gives the name of item i.
  template <class NameAt>
  std::size_t Find(std::string_view AName, std::size_t ACount, NameAt&& ANameAt) const {
    if (ACount <= kLinearLimit) {
      for (std::size_t i = 0; i < ACount; ++i)
        if (SameTextAscii(ANameAt(i), AName)) return i;
      return npos;
    }
    Prepare(ACount, ANameAt);
    const auto it = FPositions.find(AName);
    return it == FPositions.end() ? npos : it->second;
  }

  // Indexes the items appended since the last lookup.
  template <class NameAt>
  void Prepare(std::size_t ACount, NameAt&& ANameAt) const {
    if (ACount <= kLinearLimit) return;
    if (FIndexed > ACount) forget();  // the sequence shrank behind the index's back
    for (; FIndexed < ACount; ++FIndexed) FPositions.try_emplace(std::string(ANameAt(FIndexed)), FIndexed);
  }

private:
  void forget() const {
    FPositions.clear();
    FIndexed = 0;
  }

  mutable std::unordered_map<std::string, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual> FPositions;
  mutable std::size_t FIndexed = 0;
};

}  // namespace qvx
