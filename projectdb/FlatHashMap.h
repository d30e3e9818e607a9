// An open-addressing hash map for the large indexes of the object store (the
// typed object lists and the cache): keys and values live side by side in one
// array of slots (linear probing, backward-shift removal), so a look-up touches
// one or two cache lines and an entry costs no allocation of its own. A project
// holds millions of results, each listed under several keys; node-based maps
// would spend an allocation and a cache miss on every one of them.
//
// Slots move when the table grows or an entry is removed: pointers and
// references to values do not survive a change of the map. The order of
// iteration is the order of the slots (neither insertion nor key order). Large
// tables live in huge pages (ObjectStoreMemory.h).
//
// Keys are hashed by TStoreKeyHash: integers, enumerations and pointers mixed,
// records through a StoreHash() function found next to them; identifiers by
// TDenseIdHash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Exceptions.h"
#include "platform/os/Guid.h"
#include "projectdb/ObjectStoreMemory.h"

namespace qvx {

namespace object_store_detail {
// EIntOverflow "Integer overflow": a count or identifier of the object store ran
// out of its range.
[[noreturn]] void RaiseIntOverflow();
}  // namespace object_store_detail

namespace flat_hash_detail {

// The finaliser of MurmurHash3: every input bit reaches every output bit.
constexpr std::uint64_t Mix(std::uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  return x;
}

}  // namespace flat_hash_detail

// Folds one more part into the hash of a record.
constexpr std::uint64_t StoreHashCombine(std::uint64_t seed, std::uint64_t part) noexcept {
  return flat_hash_detail::Mix(seed ^ (part + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2)));
}

inline std::uint64_t StoreHash(const TGUID& guid) noexcept {
  std::uint64_t low = guid.D1 | (std::uint64_t{guid.D2} << 32) | (std::uint64_t{guid.D3} << 48);
  std::uint64_t high = 0;
  for (const std::uint8_t byte : guid.D4) high = (high << 8) | byte;
  return StoreHashCombine(low, high);
}

// The hash of a key, with every input bit reaching every output bit.
struct TStoreKeyHash {
  template <class K>
  std::uint64_t operator()(const K& key) const noexcept {
    if constexpr (std::is_pointer_v<K>)
      return flat_hash_detail::Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)));
    else if constexpr (std::is_enum_v<K> || std::is_integral_v<K>)
      return flat_hash_detail::Mix(static_cast<std::uint64_t>(key));
    else return StoreHash(key);
  }
};

// The hash of identifiers that mostly come in runs (database row ids, ids
// generated one after the other): groups of four neighbours land side by side
// (one cache line of a table of 16-byte slots), each group at a place of its
// own. Adding or finding ids in order then touches a quarter of the lines,
// while groups stay small enough not to pile up into long probe runs.
struct TDenseIdHash {
  std::uint64_t operator()(std::uint64_t id) const noexcept { return (flat_hash_detail::Mix(id >> 2) << 2) | (id & 3); }
};

// The value of a map used as a set.
struct TNoValue {
  bool operator==(const TNoValue&) const = default;
};

// How a map tells an empty slot: by a tag next to the pair (any value may be
// stored), or by the value being V{} (such a value is never stored; the slot
// is the bare pair).
struct TTaggedSlots {};
struct TValueMarkedSlots {};

template <class K, class V, class Hash = TStoreKeyHash, class Eq = std::equal_to<K>, class Slots = TTaggedSlots>
class TFlatHashMap {
  static constexpr bool kTagged = std::is_same_v<Slots, TTaggedSlots>;
  struct TaggedEntry {
    K Key{};
    V Value{};
    std::uint32_t Tag = 0;
  };
  struct MarkedEntry {
    K Key{};
    V Value{};
  };

public:
  // A slot.
  using TEntry = std::conditional_t<kTagged, TaggedEntry, MarkedEntry>;

  static bool Occupied(const TEntry& entry) noexcept {
    if constexpr (kTagged) return entry.Tag != 0;
    else return !(entry.Value == V{});
  }

  template <bool Const>
  class Iterator {
    using Slot = std::conditional_t<Const, const TEntry, TEntry>;

  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = Slot*;
    using reference = Slot&;

    Iterator() = default;
    reference operator*() const { return *FCur; }
    pointer operator->() const { return FCur; }
    Iterator& operator++() {
      ++FCur;
      skip();
      return *this;
    }
    bool operator==(const Iterator& other) const { return FCur == other.FCur; }

  private:
    friend class TFlatHashMap;
    Iterator(Slot* cur, Slot* end) : FCur(cur), FEnd(end) { skip(); }
    void skip() {
      while (FCur != FEnd && !Occupied(*FCur)) ++FCur;
    }
    Slot* FCur = nullptr;
    Slot* FEnd = nullptr;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  TFlatHashMap() = default;
  TFlatHashMap(TFlatHashMap&&) noexcept = default;
  TFlatHashMap& operator=(TFlatHashMap&&) noexcept = default;
  TFlatHashMap(const TFlatHashMap&) = delete;
  TFlatHashMap& operator=(const TFlatHashMap&) = delete;

  int Count() const noexcept { return static_cast<int>(FCount); }
  std::size_t size() const noexcept { return FCount; }
  bool empty() const noexcept { return FCount == 0; }

  V* Find(const K& key) noexcept {
    if (FCount == 0) return nullptr;
    const std::size_t slot = find(key, hashOf(key));
    return slot == kNone ? nullptr : &FSlots[slot].Value;
  }
  const V* Find(const K& key) const noexcept { return const_cast<TFlatHashMap*>(this)->Find(key); }
  bool Contains(const K& key) const noexcept { return Find(key) != nullptr; }

  // Adds the pair; raises EListError "Duplicates not allowed" when the key is
  // present, leaving the map unchanged.
  V& Add(const K& key, V value) {
    auto [slot, added] = TryAdd(key, std::move(value));
    if (!added) dictionary_detail::RaiseDuplicate();
    return *slot;
  }
  // Adds the pair when the key is absent: the slot's value and true. Otherwise
  // the present value and false, and `value` is left as it was (also when
  // making room fails).
  std::pair<V*, bool> TryAdd(const K& key, V&& value) {
    if ((FCount + 1) * 4 > FSlots.size() * 3) rehash(capacityFor(FCount + 1));
    const std::uint64_t h = hashOf(key);
    std::size_t slot = homeOf(h);
    for (;; slot = (slot + 1) & FMask) {
      TEntry& entry = FSlots[slot];
      if (!Occupied(entry)) break;
      if constexpr (kTagged) {
        if (entry.Tag == tagOf(h) && FEq(entry.Key, key)) return {&entry.Value, false};
      } else {
        if (FEq(entry.Key, key)) return {&entry.Value, false};
      }
    }
    TEntry& entry = FSlots[slot];
    entry.Key = key;
    entry.Value = std::move(value);
    if constexpr (kTagged) entry.Tag = tagOf(h);
    ++FCount;
    return {&entry.Value, true};
  }
  // Adds the pair, or replaces the value of a present key.
  V& AddOrSetValue(const K& key, V value) {
    const std::uint64_t h = hashOf(key);
    const std::size_t slot = find(key, h);
    if (slot != kNone) return FSlots[slot].Value = std::move(value);
    return insertNew(key, std::move(value), h);
  }
  // Adds the key to a set; false when it was there already.
  bool Insert(const K& key) {
    static_assert(kTagged, "a set needs tagged slots");
    return TryAdd(key, V{}).second;
  }

  // Removes the key and destroys its value; false when it was absent.
  bool Remove(const K& key) {
    const std::size_t slot = find(key, hashOf(key));
    if (slot == kNone) return false;
    eraseSlot(slot);
    return true;
  }

  void Clear() noexcept {
    TSlots().swap(FSlots);
    FMask = 0;
    FCount = 0;
  }

  // Makes room for `count` entries, so that adding them does not grow the table.
  void Reserve(std::size_t count) {
    if (capacityFor(count) > FSlots.size()) rehash(capacityFor(count));
  }

  // The keys for which pred(key, value) is true (collected first, so that the
  // caller may remove them afterwards).
  template <class P>
  std::vector<K> KeysWhere(P&& pred) const {
    std::vector<K> keys;
    for (const TEntry& entry : *this)
      if (pred(entry.Key, entry.Value)) keys.push_back(entry.Key);
    return keys;
  }

  // Bytes held by the table itself (not by what its values own).
  std::size_t AllocatedBytes() const noexcept { return FSlots.capacity() * sizeof(TEntry); }

  iterator begin() noexcept { return iterator(FSlots.data(), FSlots.data() + FSlots.size()); }
  iterator end() noexcept { return iterator(FSlots.data() + FSlots.size(), FSlots.data() + FSlots.size()); }
  const_iterator begin() const noexcept { return const_iterator(FSlots.data(), FSlots.data() + FSlots.size()); }
  const_iterator end() const noexcept {
    return const_iterator(FSlots.data() + FSlots.size(), FSlots.data() + FSlots.size());
  }

private:
  using TSlots = std::vector<TEntry, TStoreAllocator<TEntry>>;
  static constexpr std::size_t kNone = ~std::size_t{0};
  static constexpr std::size_t kMinCapacity = 16;

  std::uint64_t hashOf(const K& key) const noexcept { return FHash(key); }
  // The low bits choose the home slot, the high bits make the tag, so that a
  // tag comparison tells apart keys that share a home.
  static std::uint32_t tagOf(std::uint64_t h) noexcept { return static_cast<std::uint32_t>(h >> 32) | 1u; }
  std::size_t homeOf(std::uint64_t h) const noexcept { return static_cast<std::size_t>(h) & FMask; }

  // At most 3/4 of the slots are used.
  static std::size_t capacityFor(std::size_t count) noexcept {
    std::size_t capacity = kMinCapacity;
    while (capacity * 3 < count * 4) capacity *= 2;
    return capacity;
  }

  std::size_t find(const K& key, std::uint64_t h) const noexcept {
    if (FCount == 0) return kNone;
    for (std::size_t slot = homeOf(h);; slot = (slot + 1) & FMask) {
      const TEntry& entry = FSlots[slot];
      if (!Occupied(entry)) return kNone;
      if constexpr (kTagged) {
        if (entry.Tag == tagOf(h) && FEq(entry.Key, key)) return slot;
      } else {
        if (FEq(entry.Key, key)) return slot;
      }
    }
  }

  V& insertNew(const K& key, V&& value, std::uint64_t h) {
    if ((FCount + 1) * 4 > FSlots.size() * 3) rehash(capacityFor(FCount + 1));
    std::size_t slot = homeOf(h);
    while (Occupied(FSlots[slot])) slot = (slot + 1) & FMask;
    TEntry& entry = FSlots[slot];
    entry.Key = key;
    entry.Value = std::move(value);
    if constexpr (kTagged) entry.Tag = tagOf(h);
    ++FCount;
    return entry.Value;
  }

  void rehash(std::size_t capacity) {
    TSlots old(capacity);
    old.swap(FSlots);
    FMask = capacity - 1;
    for (TEntry& entry : old) {
      if (!Occupied(entry)) continue;
      std::size_t slot = homeOf(hashOf(entry.Key));
      while (Occupied(FSlots[slot])) slot = (slot + 1) & FMask;
      FSlots[slot] = std::move(entry);
    }
  }

  // Empties the slot and moves later entries of its probe run back, so that no
  // run is ever broken by a hole.
  void eraseSlot(std::size_t hole) {
    FSlots[hole] = TEntry{};
    --FCount;
    for (std::size_t slot = (hole + 1) & FMask; Occupied(FSlots[slot]); slot = (slot + 1) & FMask) {
      const std::size_t home = homeOf(hashOf(FSlots[slot].Key));
      if (((slot - home) & FMask) >= ((slot - hole) & FMask)) {
        FSlots[hole] = std::move(FSlots[slot]);
        FSlots[slot] = TEntry{};
        hole = slot;
      }
    }
  }

  TSlots FSlots;
  std::size_t FMask = 0;
  std::size_t FCount = 0;
  [[no_unique_address]] Hash FHash;
  [[no_unique_address]] Eq FEq;
};

// A set of objects by identity.
using TPointerSet = TFlatHashMap<const void*, TNoValue>;

}  // namespace qvx
