// Dictionaries whose keys compare with a tolerance: two keys are the same when every
// component pair differs by at most Epsilon (SameVector4d for planes, Equal of
// TQvxPointRec for points). No hash can agree with such an equality (a chain of
// near keys would force one hash on all of them), so a key is looked up in the grid
// cell it falls into and in the neighbouring cells its tolerance reaches; keys in
// those cells are compared with the tolerance. The first key added wins: a later
// key within the tolerance of it finds it. Entries keep their order of insertion.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/QvxPoint.h"
#include "core/QvxVectorTypes.h"
#include "runtime/Exceptions.h"

namespace qvx {

template <std::size_t N, class V>
class TToleranceDictionary {
public:
  using TKey = std::array<double, N>;

  // Epsilon 0 compares exactly (with −0 equal to +0); a negative Epsilon never matches.
  explicit TToleranceDictionary(double AEpsilon) : FEpsilon(AEpsilon), FCellSize(2 * AEpsilon) {}

  double Epsilon() const { return FEpsilon; }
  int Count() const { return static_cast<int>(FEntries.size()); }
  const TKey& Key(int Index) const { return FEntries[static_cast<std::size_t>(Index)].first; }
  const V& Value(int Index) const { return FEntries[static_cast<std::size_t>(Index)].second; }
  V& Value(int Index) { return FEntries[static_cast<std::size_t>(Index)].second; }
  const std::vector<std::pair<TKey, V>>& Entries() const { return FEntries; }

  // The entry whose key is the same as AKey (the first added among several), or -1.
  int IndexOf(const TKey& AKey) const {
    int found = -1;
    forEachCandidate(AKey, [&](int index) {
      if ((found < 0 || index < found) && same(FEntries[static_cast<std::size_t>(index)].first, AKey)) found = index;
    });
    return found;
  }
  bool ContainsKey(const TKey& AKey) const { return IndexOf(AKey) >= 0; }
  bool TryGetValue(const TKey& AKey, V& AValue) const {
    const int i = IndexOf(AKey);
    if (i < 0) return false;
    AValue = FEntries[static_cast<std::size_t>(i)].second;
    return true;
  }
  // Raises EListError "Duplicates not allowed" when the same key is already there.
  void Add(const TKey& AKey, V AValue) {
    if (IndexOf(AKey) >= 0) throw EListError("Duplicates not allowed");
    append(AKey, std::move(AValue));
  }
  void AddOrSetValue(const TKey& AKey, V AValue) {
    const int i = IndexOf(AKey);
    if (i >= 0) FEntries[static_cast<std::size_t>(i)].second = std::move(AValue);
    else append(AKey, std::move(AValue));
  }
  // The index of the entry with the same key; a new entry (AAdded true) when none.
  int FindOrAdd(const TKey& AKey, V AValue, bool& AAdded) {
    const int i = IndexOf(AKey);
    AAdded = i < 0;
    if (!AAdded) return i;
    append(AKey, std::move(AValue));
    return Count() - 1;
  }
  void Clear() {
    FEntries.clear();
    FCells.clear();
  }

private:
  using TCell = std::array<std::int64_t, N>;
  struct TCellHash {
    std::size_t operator()(const TCell& c) const noexcept {
      std::uint64_t h = 0x9E3779B97F4A7C15ull;
      for (std::int64_t v : c) {
        h ^= static_cast<std::uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
      }
      return static_cast<std::size_t>(h ^ (h >> 31));
    }
  };
  // Cells of keys with a component that is not finite: such keys equal nothing.
  static constexpr std::int64_t kNotFinite = std::numeric_limits<std::int64_t>::min();

  bool same(const TKey& a, const TKey& b) const {
    for (std::size_t i = 0; i < N; ++i) {
      const double d = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
      if (!(d <= FEpsilon)) return false;
    }
    return true;
  }
  std::int64_t cellOf(double c) const {
    if (!std::isfinite(c)) return kNotFinite;
    if (FEpsilon == 0.0) {
      const double v = c + 0.0;  // −0 and +0 share a cell
      std::int64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      return bits;
    }
    const double q = std::floor(c / FCellSize);
    constexpr double limit = 9.0e18;  // huge values share the outermost cells
    return static_cast<std::int64_t>(q < -limit ? -limit : (q > limit ? limit : q));
  }
  void append(const TKey& AKey, V AValue) {
    TCell cell;
    for (std::size_t i = 0; i < N; ++i) cell[i] = cellOf(AKey[i]);
    FEntries.emplace_back(AKey, std::move(AValue));
    FCells[cell].push_back(Count() - 1);
  }
  // Calls f(index) for every entry in the cells within the tolerance of AKey.
  template <class F>
  void forEachCandidate(const TKey& AKey, F&& f) const {
    if (FEpsilon < 0.0 || FEntries.empty()) return;
    TCell lo, hi;
    for (std::size_t i = 0; i < N; ++i) {
      const double c = AKey[i];
      if (!std::isfinite(c)) return;
      if (FEpsilon == 0.0) {
        lo[i] = hi[i] = cellOf(c);
      } else {
        // A little wider than the tolerance, so that rounding cannot hide a neighbour.
        const double reach = FEpsilon * (1 + 1e-9) + std::fabs(c) * 1e-15;
        lo[i] = cellOf(c - reach);
        hi[i] = cellOf(c + reach);
      }
    }
    TCell cell = lo;
    for (;;) {
      const auto it = FCells.find(cell);
      if (it != FCells.end())
        for (int index : it->second) f(index);
      std::size_t d = 0;
      while (d < N && cell[d] == hi[d]) cell[d] = lo[d], ++d;
      if (d == N) break;
      ++cell[d];
    }
  }

  double FEpsilon;
  double FCellSize;
  std::vector<std::pair<TKey, V>> FEntries;
  std::unordered_map<TCell, std::vector<int>, TCellHash> FCells;
};

// Planes (n, w) as keys, the same when SameVector4d with the dictionary's Epsilon.
template <class V>
using TPlaneDictionary = TToleranceDictionary<4, V>;

// Points as keys, the same when Equal within the dictionary's tolerance (which must
// not be 0 here: the default relative tolerance of Equal has no cell size).
template <class V>
class TPointDictionary : public TToleranceDictionary<3, V> {
  using Base = TToleranceDictionary<3, V>;

public:
  explicit TPointDictionary(double ATolerance) : Base(ATolerance) {}
  using Base::Add;
  using Base::AddOrSetValue;
  using Base::ContainsKey;
  using Base::FindOrAdd;
  using Base::IndexOf;
  using Base::TryGetValue;
  static typename Base::TKey KeyOf(const TQvxPointRec& P) { return {P.X, P.Y, P.Z}; }
  int IndexOf(const TQvxPointRec& P) const { return Base::IndexOf(KeyOf(P)); }
  bool ContainsKey(const TQvxPointRec& P) const { return Base::ContainsKey(KeyOf(P)); }
  bool TryGetValue(const TQvxPointRec& P, V& AValue) const { return Base::TryGetValue(KeyOf(P), AValue); }
  void Add(const TQvxPointRec& P, V AValue) { Base::Add(KeyOf(P), std::move(AValue)); }
  void AddOrSetValue(const TQvxPointRec& P, V AValue) { Base::AddOrSetValue(KeyOf(P), std::move(AValue)); }
  int FindOrAdd(const TQvxPointRec& P, V AValue, bool& AAdded) {
    return Base::FindOrAdd(KeyOf(P), std::move(AValue), AAdded);
  }
  TQvxPointRec PointKey(int Index) const {
    const auto& k = Base::Key(Index);
    return {k[0], k[1], k[2]};
  }
};

}  // namespace qvx
