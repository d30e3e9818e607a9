// A dictionary that keeps insertion order, with the run-time library's
// operations and errors.
//
// Items live in a vector in the order they were added; removing one keeps the
// order of the rest. A hash index of positions (open addressing, linear probing)
// finds keys without storing them twice. Removal leaves a hole that iteration
// skips; holes are squeezed out once they outnumber the items, which moves
// items in memory (pointers and iterators into the dictionary do not survive a
// change of it).
//
// The notify events hear each change after it is made; they must not change the
// dictionary themselves.
//
// Errors: Add of a present key raises EListError "Duplicates not allowed"; Items
// and SetItem of a missing key raise EListError "Item not found".
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Lists.h"

namespace qvx {

template <class K, class V>
struct TPair {
  K Key;
  V Value;
};

// Hashes of texts keyed with a secret the process draws at random when it first
// hashes (SipHash-1-3): names read from a file cannot be chosen to share a hash,
// and so a slot of a table, as they could with a hash anyone can compute (names
// crafted to collide made every lookup walk all those before it). A hash differs
// from run to run: never store one, nor rely on the order of a table it places.
std::uint64_t KeyedTextHash(std::string_view text, bool AFoldCase) noexcept;

// ASCII-case-insensitive hash and equality of texts: they fold A-Z only, so that
// equal texts always hash alike. Both accept any text type (transparent lookup).
struct CaseInsensitiveHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept;
};
// The keyed hash of the text's bytes as they are.
struct KeyedHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return static_cast<std::size_t>(KeyedTextHash(text, false));
  }
};
struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

namespace dictionary_detail {
// EListError "Duplicates not allowed".
[[noreturn]] void RaiseDuplicate();
// EListError "Item not found".
[[noreturn]] void RaiseNotFound();

// Spreads the bits of a hash, so that identity hashes of integers probe well.
inline std::size_t mix(std::size_t h) noexcept {
  std::uint64_t x = h;
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  return static_cast<std::size_t>(x);
}
}  // namespace dictionary_detail

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class TDictionary {
  struct Entry {
    std::optional<TPair<K, V>> pair;  // empty after removal
    std::size_t hash = 0;
  };

  // Lookup by another type than K, when Hash and Eq are transparent.
  template <class Q>
  static constexpr bool kTransparent = !std::is_same_v<std::remove_cvref_t<Q>, K> && requires {
    typename Hash::is_transparent;
    typename Eq::is_transparent;
  } && std::is_invocable_v<const Hash&, const Q&>;

public:
  using TKeyValuePair = TPair<K, V>;
  using TKeyNotifyEvent = std::function<void(const K& key, TCollectionNotification action)>;
  using TValueNotifyEvent = std::function<void(const V& value, TCollectionNotification action)>;

  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TPair<K, V>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return *FCur->pair; }
    pointer operator->() const { return &*FCur->pair; }
    const_iterator& operator++() {
      ++FCur;
      skip();
      return *this;
    }
    const_iterator operator++(int) {
      auto old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator& o) const { return FCur == o.FCur; }

  private:
    friend class TDictionary;
    using Inner = typename std::vector<Entry>::const_iterator;
    const_iterator(Inner cur, Inner end) : FCur(cur), FEnd(end) { skip(); }
    void skip() {
      while (FCur != FEnd && !FCur->pair) ++FCur;
    }
    Inner FCur{}, FEnd{};
  };

  TDictionary() = default;
  explicit TDictionary(int capacity) {
    if (capacity > 0) {
      FEntries.reserve(static_cast<std::size_t>(capacity));
      rehash(indexSizeFor(static_cast<std::size_t>(capacity)));
    }
  }
  TDictionary(Hash hash, Eq eq) : FHash(std::move(hash)), FEq(std::move(eq)) {}

  int Count() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }

  // Raises EListError "Duplicates not allowed" when the key is present.
  void Add(K key, V value) {
    const std::size_t h = hashOf(key);
    const auto found = find(key, h);
    if (found.entry >= 0) dictionary_detail::RaiseDuplicate();
    const TPair<K, V>& pair = insertNew(std::move(key), std::move(value), h);
    notifyKey(pair.Key, cnAdded);
    notifyValue(pair.Value, cnAdded);
  }
  // Adds the pair, or replaces the value of a present key (the old value is
  // notified removed, the new one added; the stored key stays as it was).
  void AddOrSetValue(K key, V value) {
    const std::size_t h = hashOf(key);
    const auto found = find(key, h);
    if (found.entry < 0) {
      const TPair<K, V>& pair = insertNew(std::move(key), std::move(value), h);
      notifyKey(pair.Key, cnAdded);
      notifyValue(pair.Value, cnAdded);
    } else {
      replaceValue(found.entry, std::move(value));
    }
  }
  // Replaces the value of a present key; raises EListError "Item not found" otherwise.
  void SetItem(const K& key, V value) {
    const auto found = find(key, hashOf(key));
    if (found.entry < 0) dictionary_detail::RaiseNotFound();
    replaceValue(found.entry, std::move(value));
  }

  // Removes the key and its value, if present; returns whether it was.
  bool Remove(const K& key) { return removeKey(key); }
  template <class Q>
    requires kTransparent<Q>
  bool Remove(const Q& key) {
    return removeKey(key);
  }
  // Takes the pair out (notified cnExtracted); the key with V{} when absent.
  TPair<K, V> ExtractPair(const K& key) {
    const auto found = find(key, hashOf(key));
    if (found.entry < 0) return TPair<K, V>{key, V{}};
    TPair<K, V> pair = takeOut(found);
    notifyKey(pair.Key, cnExtracted);
    notifyValue(pair.Value, cnExtracted);
    return pair;
  }
  // Removes everything; each pair is notified removed, in order.
  void Clear() {
    std::vector<Entry> old = std::move(FEntries);
    FEntries.clear();
    FIndex.clear();
    FCount = 0;
    FHoles = 0;
    if (!OnKeyNotify && !OnValueNotify) return;
    lists_detail::forEachThenRethrow(old, [this](Entry& e) {
      if (!e.pair) return;
      notifyKey(e.pair->Key, cnRemoved);
      notifyValue(e.pair->Value, cnRemoved);
    });
  }

  // True and the value when present; false and V{} otherwise.
  bool TryGetValue(const K& key, V& value) const { return tryGet(key, value); }
  template <class Q>
    requires kTransparent<Q>
  bool TryGetValue(const Q& key, V& value) const {
    return tryGet(key, value);
  }
  // The value of a key, or null when absent.
  const V* Find(const K& key) const { return valuePtr(key); }
  V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).valuePtr(key)); }
  template <class Q>
    requires kTransparent<Q>
  const V* Find(const Q& key) const {
    return valuePtr(key);
  }
  template <class Q>
    requires kTransparent<Q>
  V* Find(const Q& key) {
    return const_cast<V*>(std::as_const(*this).valuePtr(key));
  }
  bool ContainsKey(const K& key) const { return valuePtr(key) != nullptr; }
  template <class Q>
    requires kTransparent<Q>
  bool ContainsKey(const Q& key) const {
    return valuePtr(key) != nullptr;
  }
  bool ContainsValue(const V& value) const {
    for (const auto& e : FEntries)
      if (e.pair && e.pair->Value == value) return true;
    return false;
  }
  // The value of a key; raises EListError "Item not found" when absent. Changing
  // the value through the reference notifies nothing.
  const V& Items(const K& key) const { return itemOf(key); }
  V& Items(const K& key) { return const_cast<V&>(std::as_const(*this).itemOf(key)); }
  template <class Q>
    requires kTransparent<Q>
  const V& Items(const Q& key) const {
    return itemOf(key);
  }
  template <class Q>
    requires kTransparent<Q>
  V& Items(const Q& key) {
    return const_cast<V&>(std::as_const(*this).itemOf(key));
  }

  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(static_cast<std::size_t>(FCount));
    for (const auto& pair : *this) keys.push_back(pair.Key);
    return keys;
  }
  std::vector<V> Values() const {
    std::vector<V> values;
    values.reserve(static_cast<std::size_t>(FCount));
    for (const auto& pair : *this) values.push_back(pair.Value);
    return values;
  }
  std::vector<TPair<K, V>> ToArray() const {
    std::vector<TPair<K, V>> pairs;
    pairs.reserve(static_cast<std::size_t>(FCount));
    for (const auto& pair : *this) pairs.push_back(pair);
    return pairs;
  }

  const_iterator begin() const { return const_iterator(FEntries.begin(), FEntries.end()); }
  const_iterator end() const { return const_iterator(FEntries.end(), FEntries.end()); }

  // Told of every key and value added, removed or extracted, after the change.
  TKeyNotifyEvent OnKeyNotify;
  TValueNotifyEvent OnValueNotify;

private:
  static constexpr std::int32_t kEmpty = -1;

  struct Found {
    std::int32_t entry = kEmpty;  // position in FEntries, or kEmpty
    std::size_t slot = 0;         // slot in FIndex holding it, or the free slot that ends the probe
  };

  template <class Q>
  std::size_t hashOf(const Q& key) const {
    return dictionary_detail::mix(FHash(key));
  }

  template <class Q>
  Found find(const Q& key, std::size_t h) const {
    if (FIndex.empty()) return {};
    const std::size_t mask = FIndex.size() - 1;
    for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
      const std::int32_t e = FIndex[slot];
      if (e == kEmpty) return {kEmpty, slot};
      const Entry& entry = FEntries[static_cast<std::size_t>(e)];
      if (entry.hash == h && FEq(entry.pair->Key, key)) return {e, slot};
    }
  }

  static std::size_t indexSizeFor(std::size_t count) {
    std::size_t size = 16;
    while (size * 3 < count * 4 + 4) size *= 2;  // load at most 3/4
    return size;
  }

  // Squeezes out the holes and rebuilds the index with `size` slots.
  void rehash(std::size_t size) {
    if (FHoles > 0) {
      std::size_t out = 0;
      for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].pair) {
          if (out != i) FEntries[out] = std::move(FEntries[i]);
          ++out;
        }
      FEntries.resize(out);
      FHoles = 0;
    }
    FIndex.assign(size, kEmpty);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
      std::size_t slot = FEntries[i].hash & mask;
      while (FIndex[slot] != kEmpty) slot = (slot + 1) & mask;
      FIndex[slot] = static_cast<std::int32_t>(i);
    }
  }

  const TPair<K, V>& insertNew(K&& key, V&& value, std::size_t h) {
    if (FIndex.empty() || (static_cast<std::size_t>(FCount) + 1) * 4 > FIndex.size() * 3)
      rehash(indexSizeFor(static_cast<std::size_t>(FCount) + 1));
    else if (FHoles > 0 && FEntries.size() == FEntries.capacity())
      rehash(FIndex.size());  // reuse the holes' room instead of growing
    Entry& entry = FEntries.emplace_back();
    entry.pair.emplace(TPair<K, V>{std::move(key), std::move(value)});
    entry.hash = h;
    const std::size_t mask = FIndex.size() - 1;
    std::size_t slot = h & mask;
    while (FIndex[slot] != kEmpty) slot = (slot + 1) & mask;
    FIndex[slot] = static_cast<std::int32_t>(FEntries.size() - 1);
    ++FCount;
    return *entry.pair;
  }

  void replaceValue(std::int32_t e, V&& value) {
    TPair<K, V>& pair = *FEntries[static_cast<std::size_t>(e)].pair;
    V old = std::exchange(pair.Value, std::move(value));
    notifyValue(old, cnRemoved);
    notifyValue(FEntries[static_cast<std::size_t>(e)].pair->Value, cnAdded);
  }

  // Unlinks the entry from the index (backward-shift deletion, so no tombstones)
  // and moves its pair out.
  TPair<K, V> takeOut(const Found& found) {
    const std::size_t mask = FIndex.size() - 1;
    std::size_t hole = found.slot;
    for (std::size_t k = (hole + 1) & mask; FIndex[k] != kEmpty; k = (k + 1) & mask) {
      const std::size_t home = FEntries[static_cast<std::size_t>(FIndex[k])].hash & mask;
      if (((k - home) & mask) >= ((k - hole) & mask)) {
        FIndex[hole] = FIndex[k];
        hole = k;
      }
    }
    FIndex[hole] = kEmpty;

    Entry& entry = FEntries[static_cast<std::size_t>(found.entry)];
    TPair<K, V> pair = std::move(*entry.pair);
    entry.pair.reset();
    --FCount;
    ++FHoles;
    while (!FEntries.empty() && !FEntries.back().pair) {
      FEntries.pop_back();
      --FHoles;
    }
    if (FHoles > 16 && FHoles > static_cast<std::size_t>(FCount)) rehash(FIndex.size());
    return pair;
  }

  template <class Q>
  bool removeKey(const Q& key) {
    const auto found = find(key, hashOf(key));
    if (found.entry < 0) return false;
    TPair<K, V> pair = takeOut(found);
    notifyKey(pair.Key, cnRemoved);
    notifyValue(pair.Value, cnRemoved);
    return true;
  }

  template <class Q>
  const V* valuePtr(const Q& key) const {
    const auto found = find(key, hashOf(key));
    return found.entry < 0 ? nullptr : &FEntries[static_cast<std::size_t>(found.entry)].pair->Value;
  }
  template <class Q>
  bool tryGet(const Q& key, V& value) const {
    if (const V* p = valuePtr(key)) {
      value = *p;
      return true;
    }
    value = V{};
    return false;
  }
  template <class Q>
  const V& itemOf(const Q& key) const {
    const V* p = valuePtr(key);
    if (!p) dictionary_detail::RaiseNotFound();
    return *p;
  }

  void notifyKey(const K& key, TCollectionNotification action) {
    if (OnKeyNotify) OnKeyNotify(key, action);
  }
  void notifyValue(const V& value, TCollectionNotification action) {
    if (OnValueNotify) OnValueNotify(value, action);
  }

  std::vector<Entry> FEntries;
  std::vector<std::int32_t> FIndex;  // size 0 or a power of two
  int FCount = 0;
  std::size_t FHoles = 0;
  [[no_unique_address]] Hash FHash;
  [[no_unique_address]] Eq FEq;
};

template <class V>
using TCaseInsensitiveDictionary = TDictionary<std::string, V, CaseInsensitiveHash, CaseInsensitiveEqual>;

}  // namespace qvx
