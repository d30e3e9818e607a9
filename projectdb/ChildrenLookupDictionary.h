// Parent-to-children lookups of the object cache: dictionaries from a parent
// (or a pair or triple of parents) to the ordered list of its children.
//
// - Lists are references only: they never own their children, and compare them
//   by identity.
// - A list handed out (EnsureKeyExists) is the lookup's own list, never a copy
//   and never null; it keeps its address until its key is removed or the
//   lookup is cleared or destroyed, however the lookup grows meanwhile (lists
//   live in a pool of fixed chunks).
// - Arity 1 and 3 append without a membership test (a child added twice is
//   listed twice); arity 2 lists each child once, with a filter that keeps the
//   test constant-time on long lists.
// - Removal by child, by key part or by predicate finds every match over the
//   whole lookup first and removes afterwards, so that removing never makes the
//   walk miss a match.
//
// Most keys of the large lookups have one child (a result of one variable of
// one entity in one step): such a child is kept in the dictionary's slot itself
// and gets a list object only once the list is handed out or grows.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "projectdb/FlatHashMap.h"
#include "projectdb/ObjectStoreMemory.h"

namespace qvx {

// A view of the children of a key, valid until the lookup changes.
template <class T>
struct TChildSpan {
  T* const* Data = nullptr;
  std::size_t Size = 0;

  T* const* begin() const noexcept { return Data; }
  T* const* end() const noexcept { return Data + Size; }
  std::size_t size() const noexcept { return Size; }
  bool empty() const noexcept { return Size == 0; }
  T* operator[](std::size_t index) const noexcept { return Data[index]; }
  std::vector<T*> ToVector() const { return std::vector<T*>(begin(), end()); }
};

// An ordered list of references, as the cache hands it out.
template <class T>
class TFMOChildList {
public:
  using value_type = T*;
  using const_iterator = T* const*;
  using iterator = const_iterator;

  TFMOChildList() noexcept : FOne(nullptr) {}
  ~TFMOChildList() { release(); }
  TFMOChildList(const TFMOChildList&) = delete;
  TFMOChildList& operator=(const TFMOChildList&) = delete;

  int Count() const noexcept { return static_cast<int>(FCount); }
  std::size_t size() const noexcept { return FCount; }
  bool empty() const noexcept { return FCount == 0; }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + FCount; }
  T* operator[](std::size_t index) const noexcept { return data()[index]; }
  TChildSpan<T> Span() const noexcept { return {data(), FCount}; }

  // Position of the first occurrence, or -1.
  int IndexOf(const T* AChild) const noexcept {
    const auto it = std::find(begin(), end(), AChild);
    return it == end() ? -1 : static_cast<int>(it - begin());
  }
  bool Contains(const T* AChild) const noexcept { return IndexOf(AChild) >= 0; }

  // The cache's own changes (the lists it hands out are const).
  void Append(T* AChild) {
    if (FCount == FCapacity) grow();
    data()[FCount++] = AChild;
  }
  // Removes the first occurrence; false when absent.
  bool RemoveFirst(const T* AChild) noexcept {
    const int index = IndexOf(AChild);
    if (index < 0) return false;
    T** items = data();
    std::memmove(items + index, items + index + 1, (FCount - static_cast<std::size_t>(index) - 1) * sizeof(T*));
    --FCount;
    return true;
  }
  // Removes every child for which `pred` is true, keeping the order of the rest;
  // returns how many went.
  template <class P>
  std::size_t RemoveWhere(P&& pred) {
    T** items = data();
    T** last = std::remove_if(items, items + FCount, std::forward<P>(pred));
    const std::size_t removed = static_cast<std::size_t>(items + FCount - last);
    FCount -= static_cast<std::uint32_t>(removed);
    return removed;
  }
  void Clear() noexcept {
    release();
    FOne = nullptr;
    FCount = 0;
    FCapacity = 1;
  }

  // Bytes this list holds outside itself.
  std::size_t AllocatedBytes() const noexcept { return FCapacity > 1 ? FCapacity * sizeof(T*) : 0; }

private:
  T** data() noexcept { return FCapacity > 1 ? FMany : &FOne; }
  T* const* data() const noexcept { return FCapacity > 1 ? FMany : &FOne; }

  void grow() {
    if (FCapacity > 0x7FFFFFFFu) object_store_detail::RaiseIntOverflow();
    const std::uint32_t capacity = FCapacity < 4 ? 4 : FCapacity * 2;
    auto* items = static_cast<T**>(object_store_memory::AllocateBlock(capacity * sizeof(T*)));
    std::memcpy(items, data(), FCount * sizeof(T*));
    release();
    FMany = items;
    FCapacity = capacity;
  }
  void release() noexcept {
    if (FCapacity > 1) object_store_memory::FreeBlock(FMany, FCapacity * sizeof(T*));
  }

  // A list of one child keeps it in place of the array pointer.
  union {
    T* FOne;
    T** FMany;
  };
  std::uint32_t FCount = 0;
  std::uint32_t FCapacity = 1;
};

// Walks a list of the cache by position, as the manager's enumerators do: a
// child appended while the walk runs is walked too, and nothing is read past the
// list's current end (the list may grow and move its storage meanwhile).
template <class T>
class TFMOChildEnumerator {
public:
  struct sentinel {};
  class iterator {
  public:
    T* operator*() const { return (*FList)[FIndex]; }
    iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator==(sentinel) const { return FIndex >= FList->size(); }

  private:
    friend class TFMOChildEnumerator;
    explicit iterator(const TFMOChildList<T>* AList) : FList(AList) {}
    const TFMOChildList<T>* FList;
    std::size_t FIndex = 0;
  };

  explicit TFMOChildEnumerator(const TFMOChildList<T>& AList) : FList(&AList) {}

  int Count() const noexcept { return FList->Count(); }
  iterator begin() const { return iterator(FList); }
  sentinel end() const { return {}; }

private:
  const TFMOChildList<T>* FList;
};

// A list that holds each child once. Long lists keep a Bloom filter of their
// children (two bits per child in sixteen): a child it does not know is
// certainly absent, so adding a new child costs no search.
template <class T>
class TFMOUniqueChildList : public TFMOChildList<T> {
  using inherited = TFMOChildList<T>;

public:
  TFMOUniqueChildList() = default;
  ~TFMOUniqueChildList() { releaseFilter(); }

  bool Contains(const T* AChild) const noexcept {
    if (FFilter && !filterMayHold(AChild)) return false;
    return inherited::Contains(AChild);
  }
  // Appends the child when it is not listed yet; false when it was.
  bool AppendUnique(T* AChild) {
    if (Contains(AChild)) return false;
    inherited::Append(AChild);
    if (FFilter && this->size() <= FFilterFor) filterAdd(AChild);
    else if (this->size() > kFilterFrom) rebuildFilter();
    return true;
  }
  bool RemoveFirst(const T* AChild) {
    if (!inherited::RemoveFirst(AChild)) return false;
    noteRemoved(1);
    return true;
  }
  template <class P>
  std::size_t RemoveWhere(P&& pred) {
    const std::size_t removed = inherited::RemoveWhere(std::forward<P>(pred));
    noteRemoved(removed);
    return removed;
  }
  void Clear() noexcept {
    inherited::Clear();
    releaseFilter();
    FRemoved = 0;
  }
  std::size_t AllocatedBytes() const noexcept { return inherited::AllocatedBytes() + FFilterBits / 8; }

private:
  // Short lists are searched in turn.
  static constexpr std::size_t kFilterFrom = 16;

  static std::uint64_t hashOf(const T* AChild) noexcept {
    return flat_hash_detail::Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(AChild)));
  }
  bool filterMayHold(const T* AChild) const noexcept {
    const std::uint64_t h = hashOf(AChild);
    const std::uint64_t mask = FFilterBits - 1;
    const std::uint64_t a = h & mask;
    const std::uint64_t b = (h >> 32) & mask;
    return ((FFilter[a >> 6] >> (a & 63)) & 1) && ((FFilter[b >> 6] >> (b & 63)) & 1);
  }
  void filterAdd(const T* AChild) noexcept {
    const std::uint64_t h = hashOf(AChild);
    const std::uint64_t mask = FFilterBits - 1;
    const std::uint64_t a = h & mask;
    const std::uint64_t b = (h >> 32) & mask;
    FFilter[a >> 6] |= std::uint64_t{1} << (a & 63);
    FFilter[b >> 6] |= std::uint64_t{1} << (b & 63);
  }
  // A filter for twice the current length (filters cannot forget, so removals
  // and growth rebuild it).
  void rebuildFilter() {
    FRemoved = 0;
    releaseFilter();
    if (this->size() <= kFilterFrom) return;
    const auto count = static_cast<std::uint32_t>(this->size() * 2);
    const auto bits = static_cast<std::uint32_t>(std::bit_ceil(std::uint64_t{count} * 16));
    FFilter = static_cast<std::uint64_t*>(object_store_memory::AllocateBlock(bits / 8));
    std::memset(FFilter, 0, bits / 8);
    FFilterFor = count;
    FFilterBits = bits;
    for (T* child : *this) filterAdd(child);
  }
  void noteRemoved(std::size_t ACount) {
    if (!FFilter || ACount == 0) return;
    FRemoved += static_cast<std::uint32_t>(ACount);
    if (FRemoved > this->size()) rebuildFilter();
  }

  void releaseFilter() noexcept {
    if (FFilter) object_store_memory::FreeBlock(FFilter, FFilterBits / 8);
    FFilter = nullptr;
    FFilterBits = FFilterFor = 0;
  }

  std::uint64_t* FFilter = nullptr;
  std::uint32_t FFilterBits = 0;
  std::uint32_t FFilterFor = 0;
  std::uint32_t FRemoved = 0;
};

// Lists at fixed addresses, numbered: chunk c holds 16 * 2^c lists, so small
// lookups stay small and large ones allocate rarely. Released lists are reused.
template <class L>
class TChildListPool {
public:
  TChildListPool() = default;
  TChildListPool(const TChildListPool&) = delete;
  TChildListPool& operator=(const TChildListPool&) = delete;
  ~TChildListPool() {
    for (std::size_t c = 0; c < FChunks.size(); ++c) {
      std::destroy_n(FChunks[c], chunkSize(c));
      object_store_memory::FreeBlock(FChunks[c], chunkSize(c) * sizeof(L));
    }
  }

  std::uint32_t Acquire() {
    if (!FFree.empty()) {
      const std::uint32_t index = FFree.back();
      FFree.pop_back();
      return index;
    }
    if (FUsed == 0x7FFFFFFFu) object_store_detail::RaiseIntOverflow();
    const Position at = positionOf(FUsed);
    if (at.Chunk == FChunks.size()) {
      FChunks.reserve(FChunks.size() + 1);
      const std::size_t size = chunkSize(at.Chunk);
      L* chunk = static_cast<L*>(object_store_memory::AllocateBlock(size * sizeof(L)));
      std::uninitialized_value_construct_n(chunk, size);
      FChunks.push_back(chunk);
    }
    return FUsed++;
  }
  void Release(std::uint32_t index) {
    (*this)[index].Clear();
    FFree.push_back(index);
  }
  L& operator[](std::uint32_t index) noexcept {
    const Position at = positionOf(index);
    return FChunks[at.Chunk][at.Offset];
  }
  const L& operator[](std::uint32_t index) const noexcept { return const_cast<TChildListPool&>(*this)[index]; }

  std::size_t AllocatedBytes() const noexcept {
    std::size_t bytes = FFree.capacity() * sizeof(std::uint32_t);
    for (std::size_t c = 0; c < FChunks.size(); ++c) bytes += chunkSize(c) * sizeof(L);
    return bytes;
  }

private:
  static constexpr std::size_t kFirstChunk = 16;
  struct Position {
    std::size_t Chunk;
    std::size_t Offset;
  };
  static std::size_t chunkSize(std::size_t chunk) noexcept { return kFirstChunk << chunk; }
  // Chunk c starts at 16 * (2^c - 1).
  static Position positionOf(std::uint32_t index) noexcept {
    const std::uint64_t scaled = std::uint64_t{index} / kFirstChunk + 1;
    const std::size_t chunk = static_cast<std::size_t>(std::bit_width(scaled) - 1);
    return {chunk, static_cast<std::size_t>(index - kFirstChunk * ((std::uint64_t{1} << chunk) - 1))};
  }

  std::vector<L*> FChunks;
  std::uint32_t FUsed = 0;
  std::vector<std::uint32_t> FFree;
};

// Keys of two and three parts. Object parts compare by identity, value parts by
// value; the hash covers every part. Contains(part) tests the part of that type.
template <class A, class B>
struct TFMOKeyPair {
  A F1{};
  B F2{};

  TFMOKeyPair() = default;
  TFMOKeyPair(A A1, B A2) : F1(A1), F2(A2) {}
  bool Contains(const A& A1) const { return F1 == A1; }
  bool Contains(const B& A2) const
    requires(!std::is_same_v<A, B>)
  {
    return F2 == A2;
  }
  bool operator==(const TFMOKeyPair&) const = default;
};

template <class A, class B, class C>
struct TFMOKeyTuple {
  A F1{};
  B F2{};
  C F3{};

  TFMOKeyTuple() = default;
  TFMOKeyTuple(A A1, B A2, C A3) : F1(A1), F2(A2), F3(A3) {}
  // One per part type; parts of one type are told apart by their fields.
  bool Contains(const A& A1) const { return F1 == A1; }
  bool Contains(const B& A2) const
    requires(!std::is_same_v<A, B>)
  {
    return F2 == A2;
  }
  bool Contains(const C& A3) const
    requires(!std::is_same_v<A, C> && !std::is_same_v<B, C>)
  {
    return F3 == A3;
  }
  bool operator==(const TFMOKeyTuple&) const = default;
};

template <class A, class B>
std::uint64_t StoreHash(const TFMOKeyPair<A, B>& key) noexcept {
  const TStoreKeyHash hash;
  return StoreHashCombine(hash(key.F1), hash(key.F2));
}

template <class A, class B, class C>
std::uint64_t StoreHash(const TFMOKeyTuple<A, B, C>& key) noexcept {
  const TStoreKeyHash hash;
  return StoreHashCombine(StoreHashCombine(hash(key.F1), hash(key.F2)), hash(key.F3));
}

// Whether a key names an object (for the checks that removed objects left no trace).
template <class K>
bool KeyMentions(const K& key, const void* AObject) noexcept {
  if constexpr (std::is_pointer_v<K>) return static_cast<const void*>(key) == AObject;
  else return false;
}
template <class A, class B>
bool KeyMentions(const TFMOKeyPair<A, B>& key, const void* AObject) noexcept {
  return KeyMentions(key.F1, AObject) || KeyMentions(key.F2, AObject);
}
template <class A, class B, class C>
bool KeyMentions(const TFMOKeyTuple<A, B, C>& key, const void* AObject) noexcept {
  return KeyMentions(key.F1, AObject) || KeyMentions(key.F2, AObject) || KeyMentions(key.F3, AObject);
}

// Where a lookup keeps its slots (key -> the only child, or the number of the
// key's list): one table over whole keys.
template <class K, class T>
class TFlatSlots {
  using TTable = TFlatHashMap<K, T*, TStoreKeyHash, std::equal_to<K>, TValueMarkedSlots>;

public:
  int Count() const noexcept { return FTable.Count(); }
  T** Find(const K& AKey) noexcept { return FTable.Find(AKey); }
  T* const* Find(const K& AKey) const noexcept { return FTable.Find(AKey); }
  std::pair<T**, bool> TryAdd(const K& AKey, T*&& AValue) { return FTable.TryAdd(AKey, std::move(AValue)); }
  bool Remove(const K& AKey) { return FTable.Remove(AKey); }
  // f(key, value) for every slot; the value may be changed in place.
  template <class F>
  void ForEach(F&& f) {
    for (auto& entry : FTable) f(static_cast<const K&>(entry.Key), entry.Value);
  }
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& entry : FTable) f(entry.Key, entry.Value);
  }
  template <class P>
  std::vector<K> KeysWhere(P&& pred) const {
    return FTable.KeysWhere([&](const K& key, T*) { return pred(key); });
  }
  void Clear() noexcept { FTable.Clear(); }
  std::size_t AllocatedBytes() const noexcept { return FTable.AllocatedBytes(); }

private:
  TTable FTable;
};

// The slots of keys of two or three parts, by first part and then by the rest:
// the keys of one first part (the results of a step) lie together, so that
// filling them in turn stays in one small table, and they go together.
template <class K, class T>
class TNestedSlots;

// The key after its first part: the second part, or the pair of the second and third.
template <class... Rest>
struct TRestOfKey {
  using type = TFMOKeyPair<Rest...>;
};
template <class R>
struct TRestOfKey<R> {
  using type = R;
};

template <template <class...> class Key, class P1, class... Rest, class T>
class TNestedSlots<Key<P1, Rest...>, T> {
  using K = Key<P1, Rest...>;
  using R = typename TRestOfKey<Rest...>::type;
  using TInner = TFlatHashMap<R, T*, TStoreKeyHash, std::equal_to<R>, TValueMarkedSlots>;

  static const P1& headOf(const K& AKey) noexcept { return AKey.F1; }
  static R restOf(const K& AKey) {
    if constexpr (sizeof...(Rest) == 1) return AKey.F2;
    else return R(AKey.F2, AKey.F3);
  }
  static K join(const P1& AHead, const R& ARest) {
    if constexpr (sizeof...(Rest) == 1) return K(AHead, ARest);
    else return K(AHead, ARest.F1, ARest.F2);
  }

public:
  TNestedSlots() = default;
  TNestedSlots(const TNestedSlots&) = delete;
  TNestedSlots& operator=(const TNestedSlots&) = delete;

  int Count() const noexcept { return static_cast<int>(FCount); }
  T** Find(const K& AKey) noexcept {
    TInner* inner = innerOf(headOf(AKey));
    return inner ? inner->Find(restOf(AKey)) : nullptr;
  }
  T* const* Find(const K& AKey) const noexcept { return const_cast<TNestedSlots*>(this)->Find(AKey); }
  std::pair<T**, bool> TryAdd(const K& AKey, T*&& AValue) {
    TInner* inner = innerOf(headOf(AKey));
    if (!inner) {
      inner = &FOuter.Add(headOf(AKey), TInner{});
      FLastHead = headOf(AKey);
      FLast = inner;
    }
    const auto added = inner->TryAdd(restOf(AKey), std::move(AValue));
    if (added.second) ++FCount;
    return added;
  }
  bool Remove(const K& AKey) {
    TInner* inner = innerOf(headOf(AKey));
    if (!inner || !inner->Remove(restOf(AKey))) return false;
    --FCount;
    if (inner->empty()) removeHead(headOf(AKey));
    return true;
  }
  template <class F>
  void ForEach(F&& f) {
    for (auto& outer : FOuter)
      for (auto& entry : outer.Value) f(join(outer.Key, entry.Key), entry.Value);
  }
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& outer : FOuter)
      for (const auto& entry : outer.Value) f(join(outer.Key, entry.Key), entry.Value);
  }
  // f(key, value) for the keys of one first part.
  template <class F>
  void ForEachOf(const P1& AHead, F&& f) {
    if (TInner* inner = innerOf(AHead))
      for (auto& entry : *inner) f(join(AHead, entry.Key), entry.Value);
  }
  template <class P>
  std::vector<K> KeysWhere(P&& pred) const {
    std::vector<K> keys;
    ForEach([&](const K& key, T* const&) {
      if (pred(key)) keys.push_back(key);
    });
    return keys;
  }
  // Drops the keys of one first part (their lists are the caller's to release).
  void RemoveHead(const P1& AHead) {
    TInner* inner = innerOf(AHead);
    if (!inner) return;
    FCount -= inner->size();
    removeHead(AHead);
  }
  void Clear() noexcept {
    FOuter.Clear();
    FCount = 0;
    FLast = nullptr;
  }
  std::size_t AllocatedBytes() const noexcept {
    std::size_t bytes = FOuter.AllocatedBytes();
    for (const auto& outer : FOuter) bytes += outer.Value.AllocatedBytes();
    return bytes;
  }

private:
  // Keys come in runs of one first part: its table is kept at hand (until the
  // outer table changes).
  TInner* innerOf(const P1& AHead) const noexcept {
    if (FLast && FLastHead == AHead) return FLast;
    TInner* inner = const_cast<TInner*>(FOuter.Find(AHead));
    if (inner) {
      FLastHead = AHead;
      FLast = inner;
    }
    return inner;
  }
  void removeHead(const P1& AHead) {
    FLast = nullptr;
    FOuter.Remove(AHead);
  }

  TFlatHashMap<P1, TInner> FOuter;
  std::size_t FCount = 0;
  mutable P1 FLastHead{};
  mutable TInner* FLast = nullptr;
};

// What the three arities share: a dictionary from key to children that owns its
// lists. A slot holds either its only child itself (an even address) or the
// number of its list in the pool (odd: number * 2 + 1).
template <class K, class T, bool Unique, class Slots = TFlatSlots<K, T>>
class TChildrenLookupBase {
public:
  using TKey = K;
  using TList = std::conditional_t<Unique, TFMOUniqueChildList<T>, TFMOChildList<T>>;

  TChildrenLookupBase() = default;
  TChildrenLookupBase(const TChildrenLookupBase&) = delete;
  TChildrenLookupBase& operator=(const TChildrenLookupBase&) = delete;

  // Number of keys.
  int Count() const noexcept { return FSlots.Count(); }
  bool ContainsKey(const K& AKey) const noexcept { return FSlots.Find(AKey) != nullptr; }
  // The children of a key (none for an absent key, which is not inserted);
  // valid until the lookup changes.
  TChildSpan<T> Children(const K& AKey) const noexcept {
    const auto* value = FSlots.Find(AKey);
    return value ? spanOf(*value) : TChildSpan<T>{};
  }
  // The list of a key; a new empty one is inserted under an absent key first.
  const TFMOChildList<T>& EnsureKeyExists(const K& AKey) { return listOf(AKey); }
  // The list of a present key; null (and nothing inserted) for an absent one.
  const TFMOChildList<T>* FindList(const K& AKey) {
    T** value = FSlots.Find(AKey);
    if (!value) return nullptr;
    return isList(*value) ? &listAt(*value) : &promote(value);
  }

  // From every list that holds the child, removes its first occurrence.
  void RemoveChild(const T* AChild) {
    RemoveChildWhereOnce([&](const K&, T* child) { return child == AChild; });
  }
  // Removes every child of every list for which pred(key, child) is true.
  template <class P>
  void RemoveChildWhere(P&& pred) {
    FSlots.ForEach([&](const K& key, T*& value) {
      if (isList(value)) listAt(value).RemoveWhere([&](T* child) { return pred(key, child); });
      else if (pred(key, value)) value = emptyList();
    });
  }
  // Removes from the key's list every child of the set (one pass over the list).
  void RemoveChildren(const K& AKey, const TPointerSet& AChildren) {
    T** value = FSlots.Find(AKey);
    if (!value) return;
    if (isList(*value)) listAt(*value).RemoveWhere([&](T* child) { return AChildren.Contains(child); });
    else if (AChildren.Contains(*value)) *value = emptyList();
  }
  // Removes the key and frees its list.
  void RemoveParent(const K& AKey) {
    T** value = FSlots.Find(AKey);
    if (!value) return;
    T* bits = *value;
    FSlots.Remove(AKey);
    if (isList(bits)) FPool.Release(indexOf(bits));
  }
  // Removes every key for which pred(key) is true.
  template <class P>
  void RemoveKeysWhere(P&& pred) {
    for (const K& key : FSlots.KeysWhere(pred)) RemoveParent(key);
  }
  void Clear() {
    FSlots.ForEach([&](const K&, T*& value) {
      if (isList(value)) FPool.Release(indexOf(value));
    });
    FSlots.Clear();
  }

  // Calls f(key, children) for every key.
  template <class F>
  void ForEach(F&& f) const {
    FSlots.ForEach([&](const K& key, T* const& value) { f(key, spanOf(value)); });
  }

  // Whether any key or listed child is the object.
  bool Mentions(const void* AObject) const noexcept {
    bool found = false;
    FSlots.ForEach([&](const K& key, T* const& value) {
      if (found) return;
      found = KeyMentions(key, AObject);
      for (T* child : spanOf(value)) found = found || static_cast<const void*>(child) == AObject;
    });
    return found;
  }

  std::size_t AllocatedBytes() const noexcept {
    std::size_t bytes = FSlots.AllocatedBytes() + FPool.AllocatedBytes();
    FSlots.ForEach([&](const K&, T* const& value) {
      if (isList(value)) bytes += listAt(value).AllocatedBytes();
    });
    return bytes;
  }

protected:
  // The key's list in the pool, made (from the slot's child, if any) when the
  // key has none yet.
  TList& listOf(const K& AKey) {
    T** value = FSlots.Find(AKey);
    if (value) return isList(*value) ? listAt(*value) : promote(value);
    const std::uint32_t index = FPool.Acquire();
    try {
      FSlots.TryAdd(AKey, listBits(index));
    } catch (...) {
      FPool.Release(index);
      throw;
    }
    return FPool[index];
  }
  Slots& slots() noexcept { return FSlots; }
  // Removes the keys of one first part at once (nested slots only).
  template <class P1>
  void removeKeysWithHead(const P1& AHead) {
    FSlots.ForEachOf(AHead, [&](const K&, T*& value) {
      if (isList(value)) FPool.Release(indexOf(value));
    });
    FSlots.RemoveHead(AHead);
  }
  // Moves the slot's only child into a list of the pool.
  TList& promote(T** AValue) {
    const std::uint32_t index = FPool.Acquire();
    TList& list = FPool[index];
    try {
      list.Append(*AValue);
    } catch (...) {
      FPool.Release(index);
      throw;
    }
    *AValue = listBits(index);
    return list;
  }
  // Appends; `AUnique`: unless the key lists the child already. False when
  // nothing was appended.
  bool append(const K& AKey, T* AChild, bool AUnique) {
    if (!canStayInSlot(AChild)) return appendTo(listOf(AKey), AChild, AUnique);
    T* child = AChild;
    const auto [value, added] = FSlots.TryAdd(AKey, std::move(child));
    if (added) return true;
    if (isList(*value)) return appendTo(listAt(*value), AChild, AUnique);
    if (AUnique && *value == AChild) return false;
    return appendTo(promote(value), AChild, AUnique);
  }
  // Removes the first occurrence of the child under the key, if any.
  void removeFirst(const K& AKey, const T* AChild) {
    T** value = FSlots.Find(AKey);
    if (!value) return;
    if (isList(*value)) listAt(*value).RemoveFirst(AChild);
    else if (*value == AChild) *value = emptyList();
  }

private:
  static std::uintptr_t bitsOf(const T* AValue) noexcept { return reinterpret_cast<std::uintptr_t>(AValue); }
  static bool isList(const T* AValue) noexcept { return bitsOf(AValue) & 1; }
  static std::uint32_t indexOf(const T* AValue) noexcept { return static_cast<std::uint32_t>(bitsOf(AValue) >> 1); }
  static T* listBits(std::uint32_t AIndex) noexcept {
    return reinterpret_cast<T*>((static_cast<std::uintptr_t>(AIndex) << 1) | 1);
  }
  // A slot holds a child of an even, non-null address only.
  static bool canStayInSlot(const T* AChild) noexcept { return AChild && !(bitsOf(AChild) & 1); }
  static bool appendTo(TList& AList, T* AChild, bool AUnique) {
    if constexpr (Unique) {
      if (AUnique) return AList.AppendUnique(AChild);
    }
    AList.Append(AChild);
    return true;
  }
  TList& listAt(const T* AValue) noexcept { return FPool[indexOf(AValue)]; }
  const TList& listAt(const T* AValue) const noexcept { return FPool[indexOf(AValue)]; }
  TChildSpan<T> spanOf(T* const& AValue) const noexcept {
    if (isList(AValue)) return listAt(AValue).Span();
    return {&AValue, 1};
  }
  T* emptyList() { return listBits(FPool.Acquire()); }
  // Removes from each list the first child for which pred is true.
  template <class P>
  void RemoveChildWhereOnce(P&& pred) {
    FSlots.ForEach([&](const K& key, T*& value) {
      if (isList(value)) {
        TList& list = listAt(value);
        for (T* child : list)
          if (pred(key, child)) {
            list.RemoveFirst(child);
            break;
          }
      } else if (pred(key, value)) {
        value = emptyList();
      }
    });
  }

  Slots FSlots;
  TChildListPool<TList> FPool;
};

// TChildrenLookupDictionary<Parent, Child>, <Parent1, Parent2, Child> and
// <Parent1, Parent2, Parent3, Child>: parents are object pointers or values
// (GUIDs, enumerations, result indexers); children are objects, listed by pointer.
template <class... Ts>
class TChildrenLookupDictionary;

template <class P, class T>
class TChildrenLookupDictionary<P, T> : public TChildrenLookupBase<P, T, false> {
  using inherited = TChildrenLookupBase<P, T, false>;

public:
  using TParentChildPredicate = std::function<bool(const P& AParent, T* AChild)>;
  using inherited::RemoveChild;

  // Appends the child, also when it is listed already.
  void Add(const P& AParent, T* AChild) { this->append(AParent, AChild, false); }
  // Removes the first occurrence of the child from the parent's list; an emptied
  // list stays under its key.
  void RemoveChild(const P& AParent, const T* AChild) { this->removeFirst(AParent, AChild); }
  void RemoveChild(const TParentChildPredicate& APredicate) { this->RemoveChildWhere(APredicate); }
};

template <class P1, class P2, class T>
class TChildrenLookupDictionary<P1, P2, T>
    : public TChildrenLookupBase<TFMOKeyPair<P1, P2>, T, true, TNestedSlots<TFMOKeyPair<P1, P2>, T>> {
  using inherited = TChildrenLookupBase<TFMOKeyPair<P1, P2>, T, true, TNestedSlots<TFMOKeyPair<P1, P2>, T>>;
  using TKeyPair = TFMOKeyPair<P1, P2>;

public:
  using TParentChildPredicate = std::function<bool(const P1& AParent1, const P2& AParent2, T* AChild)>;
  using inherited::Children;
  using inherited::EnsureKeyExists;
  using inherited::RemoveChild;

  const TFMOChildList<T>& EnsureKeyExists(const P1& AParent1, const P2& AParent2) {
    return this->listOf({AParent1, AParent2});
  }
  TChildSpan<T> Children(const P1& AParent1, const P2& AParent2) const { return this->Children({AParent1, AParent2}); }
  // Appends the child unless the list holds it already; false then.
  bool Add(const P1& AParent1, const P2& AParent2, T* AChild) {
    return this->append({AParent1, AParent2}, AChild, true);
  }
  // Removes the first occurrence of the child; the key exists afterwards, with
  // an empty list if need be.
  void RemoveChild(const P1& AParent1, const P2& AParent2, const T* AChild) {
    this->listOf({AParent1, AParent2});
    this->removeFirst({AParent1, AParent2}, AChild);
  }
  void RemoveChild(const TParentChildPredicate& APredicate) {
    this->RemoveChildWhere([&](const TKeyPair& key, T* child) { return APredicate(key.F1, key.F2, child); });
  }
  void RemoveParent1(const P1& AParent) { this->removeKeysWithHead(AParent); }
  void RemoveParent2(const P2& AParent) {
    this->RemoveKeysWhere([&](const TKeyPair& key) { return key.F2 == AParent; });
  }
  void RemoveParents(const P1& AParent1, const P2& AParent2) { this->RemoveParent({AParent1, AParent2}); }
  // The keys whose first part is the parent.
  std::vector<TKeyPair> KeysOf(const P1& AParent) {
    std::vector<TKeyPair> keys;
    this->slots().ForEachOf(AParent, [&](const TKeyPair& key, T*&) { keys.push_back(key); });
    return keys;
  }
};

template <class P1, class P2, class P3, class T>
class TChildrenLookupDictionary<P1, P2, P3, T>
    : public TChildrenLookupBase<TFMOKeyTuple<P1, P2, P3>, T, false, TNestedSlots<TFMOKeyTuple<P1, P2, P3>, T>> {
  using inherited = TChildrenLookupBase<TFMOKeyTuple<P1, P2, P3>, T, false, TNestedSlots<TFMOKeyTuple<P1, P2, P3>, T>>;
  using TKeyTuple = TFMOKeyTuple<P1, P2, P3>;

public:
  using inherited::ContainsKey;
  using inherited::EnsureKeyExists;
  using inherited::FindList;

  const TFMOChildList<T>& EnsureKeyExists(const P1& AParent1, const P2& AParent2, const P3& AParent3) {
    return this->listOf({AParent1, AParent2, AParent3});
  }
  const TFMOChildList<T>* FindList(const P1& AParent1, const P2& AParent2, const P3& AParent3) {
    return this->FindList({AParent1, AParent2, AParent3});
  }
  bool ContainsKey(const P1& AParent1, const P2& AParent2, const P3& AParent3) const {
    return this->ContainsKey({AParent1, AParent2, AParent3});
  }
  // Appends the child, also when it is listed already.
  void Add(const P1& AParent1, const P2& AParent2, const P3& AParent3, T* AChild) {
    this->append({AParent1, AParent2, AParent3}, AChild, false);
  }
  void RemoveParent1(const P1& AParent) { this->removeKeysWithHead(AParent); }
  void RemoveParent2(const P2& AParent) {
    this->RemoveKeysWhere([&](const TKeyTuple& key) { return key.F2 == AParent; });
  }
  void RemoveParent3(const P3& AParent) {
    this->RemoveKeysWhere([&](const TKeyTuple& key) { return key.F3 == AParent; });
  }
};

}  // namespace qvx
