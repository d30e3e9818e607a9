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
//
// The index holds positions and hashes alone (TPositionTable): the names stay in
// the sequence, and a lookup compares the name asked for with the name at a
// position whose hash agrees, so that an index costs a few words per item, not
// a copy of every name.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/AsciiText.h"
#include "runtime/Dictionary.h"

namespace qvx {

// A hash table of the positions of named items in a sequence that holds the
// names (open addressing, at most three quarters full; each slot keeps its
// name's hash beside the position, so that a name is looked at only where the
// hashes agree and the table grows without the names). THash and TEqual take
// std::string_view; ANameAt(i) gives the name of item i. Adding a position
// whose name equals that of one already there keeps the one there.
template <class THash, class TEqual>
class TPositionTable {
public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Forgets every position and gives the table's room back.
  void Clear() {
    std::vector<TSlot>().swap(FSlots);
    FCount = 0;
  }

  // The position of the item named AName, or npos.
  template <class NameAt>
  std::size_t Find(std::string_view AName, NameAt&& ANameAt) const {
    if (FSlots.empty()) return npos;
    const std::size_t hash = THash()(AName);
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = home(hash);; slot = (slot + 1) & mask) {
      const TSlot& at = FSlots[slot];
      if (at.Position == npos) return npos;
      if (at.Hash == hash && TEqual()(ANameAt(at.Position), AName)) return at.Position;
    }
  }

  // Adds APosition under its name; returns the position already held under that
  // name, or npos when APosition was added.
  template <class NameAt>
  std::size_t Add(std::size_t APosition, NameAt&& ANameAt) {
    return AddHashed(APosition, THash()(ANameAt(APosition)), ANameAt);
  }

  // Add, for a name whose hash (THash of it) is known.
  template <class NameAt>
  std::size_t AddHashed(std::size_t APosition, std::size_t AHash, NameAt&& ANameAt) {
    if (4 * (FCount + 1) > 3 * FSlots.size()) grow();
    const std::string_view name = ANameAt(APosition);
    const std::size_t hash = AHash;
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = home(hash);; slot = (slot + 1) & mask) {
      TSlot& at = FSlots[slot];
      if (at.Position == npos) {
        at = {hash, APosition};
        ++FCount;
        return npos;
      }
      if (at.Hash == hash && TEqual()(ANameAt(at.Position), name)) return at.Position;
    }
  }

private:
  struct TSlot {
    std::size_t Hash = 0;
    std::size_t Position = npos;
  };

  // The first slot to try for a hash: the top bits of its product with the
  // golden ratio, which every bit of the hash decides (a hash whose low bits
  // alone differ little still spreads over the table).
  std::size_t home(std::size_t AHash) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(AHash) * 0x9E3779B97F4A7C15ull) >> FShift);
  }

  // Twice the room, the positions held placed again by their hashes.
  void grow() {
    std::vector<TSlot> old(std::max<std::size_t>(16, 2 * FSlots.size()));
    old.swap(FSlots);
    FShift = 64;
    for (std::size_t size = FSlots.size(); size > 1; size >>= 1) --FShift;
    const std::size_t mask = FSlots.size() - 1;
    for (const TSlot& at : old) {
      if (at.Position == npos) continue;
      std::size_t slot = home(at.Hash);
      while (FSlots[slot].Position != npos) slot = (slot + 1) & mask;
      FSlots[slot] = at;
    }
  }

  std::vector<TSlot> FSlots;  // a power of two of them
  std::size_t FCount = 0;
  int FShift = 64;  // 64 less the bits of the table's size
};

// The bytes of names this thread's name indexes have hashed or compared so far
// (and the lookups and copies of names that count theirs alike): what a test of
// their cost counts.
inline std::uint64_t& NameBytesRead() noexcept {
  thread_local std::uint64_t bytes = 0;
  return bytes;
}

// Hashes and equalities of names for the indexes and the containers of names that count what they read in
// NameBytesRead: without regard to ASCII case (CaseInsensitiveHash, CaseInsensitiveEqual) or byte for byte
// (KeyedHash and ==).
struct TCountedCaseInsensitiveHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view AText) const noexcept {
    NameBytesRead() += AText.size();
    return CaseInsensitiveHash()(AText);
  }
};
struct TCountedCaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view A, std::string_view B) const noexcept {
    if (A.size() != B.size()) return false;
    if (A.data() == B.data()) return true;  // one kept text, not read again
    NameBytesRead() += A.size();
    return SameTextAscii(A, B);
  }
};
struct TCountedExactHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view AText) const noexcept {
    NameBytesRead() += AText.size();
    return KeyedHash()(AText);
  }
};
struct TCountedExactEqual {
  using is_transparent = void;
  bool operator()(std::string_view A, std::string_view B) const noexcept {
    if (A.size() != B.size()) return false;
    if (A.data() == B.data()) return true;
    NameBytesRead() += A.size();
    return A == B;
  }
};

// The name of an item as a sequence may hand it to TNameIndex: its text and the
// text's CaseInsensitiveHash, for a sequence whose items share names by one kept
// text (a name that many items share is then hashed once, not once for each, and
// compared with itself by its address).
struct TIndexedName {
  std::string_view Name;
  std::size_t Hash = 0;
};

class TNameIndex {
public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // Sequences up to this length are searched from the front.
  static constexpr std::size_t kLinearLimit = 16;

  // Forgets every position (after a removal, a reordering or a rename).
  void Reset() { forget(); }

  // The position of the first of the ACount items named AName, or npos.
  // ANameAt(i) gives the name of item i (a text, or a TIndexedName).
  template <class NameAt>
  std::size_t Find(std::string_view AName, std::size_t ACount, NameAt&& ANameAt) const {
    if (ACount <= kLinearLimit) {
      for (std::size_t i = 0; i < ACount; ++i)
        if (TCountedCaseInsensitiveEqual()(textOf(ANameAt(i)), AName)) return i;
      return npos;
    }
    Prepare(ACount, ANameAt);
    return FPositions.Find(AName, [&](std::size_t i) -> std::string_view { return textOf(ANameAt(i)); });
  }

  // Indexes the items appended since the last lookup.
  template <class NameAt>
  void Prepare(std::size_t ACount, NameAt&& ANameAt) const {
    if (ACount <= kLinearLimit) return;
    if (FIndexed > ACount) forget();  // the sequence shrank behind the index's back
    const auto nameAt = [&](std::size_t i) -> std::string_view { return textOf(ANameAt(i)); };
    for (; FIndexed < ACount; ++FIndexed) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(ANameAt(FIndexed))>, TIndexedName>)
        FPositions.AddHashed(FIndexed, ANameAt(FIndexed).Hash, nameAt);
      else FPositions.Add(FIndexed, nameAt);
    }
  }

private:
  static std::string_view textOf(std::string_view AName) { return AName; }
  static std::string_view textOf(const TIndexedName& AName) { return AName.Name; }

  void forget() const {
    FPositions.Clear();
    FIndexed = 0;
  }

  mutable TPositionTable<TCountedCaseInsensitiveHash, TCountedCaseInsensitiveEqual> FPositions;
  mutable std::size_t FIndexed = 0;
};

}  // namespace qvx
