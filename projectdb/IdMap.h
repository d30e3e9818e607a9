// A map from identifiers to values, for identifiers that mostly come in runs
// (database row ids, ids generated one after the other): the ids are grouped
// by 64 neighbours, each group a bit mask and the values of its present ids in
// id order, the groups found through a small hash table. Adding or finding ids
// in order stays within one group at a time (no hash look-up per id, no jump
// in memory), a run costs little more than its values, and scattered ids cost
// a group each (a few dozen bytes): never the blow-up of a table indexed by id.
//
// Values move when their group changes (an id added or removed in it):
// pointers to values do not survive a change of the map. Iteration goes group
// by group (in the table's own order), ids in order within a group.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "projectdb/FlatHashMap.h"
#include "projectdb/ObjectStoreMemory.h"

namespace qvx {

template <class V>
class TIdMap {
  static constexpr unsigned kGroupBits = 6;
  static constexpr std::uint64_t kGroupMask = (std::uint64_t{1} << kGroupBits) - 1;

  // The ids of one group present in Mask, their values in Values (Capacity room).
  struct TGroup {
    std::uint64_t Mask = 0;
    V* Values = nullptr;
    std::uint32_t Capacity = 0;
    bool operator==(const TGroup&) const = default;
  };
  using TGroups = TFlatHashMap<std::uint64_t, TGroup, TStoreKeyHash, std::equal_to<std::uint64_t>, TValueMarkedSlots>;

public:
  template <bool Const>
  class Iterator {
    using GroupIterator = std::conditional_t<Const, typename TGroups::const_iterator, typename TGroups::iterator>;
    using Value = std::conditional_t<Const, const V, V>;

  public:
    using iterator_category = std::forward_iterator_tag;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    std::uint64_t Key() const noexcept {
      return (FGroup->Key << kGroupBits) | static_cast<std::uint64_t>(std::countr_zero(FRest));
    }
    Value& operator*() const noexcept { return FGroup->Value.Values[FIndex]; }
    Iterator& operator++() {
      FRest &= FRest - 1;
      ++FIndex;
      if (FRest == 0) {
        ++FGroup;
        start();
      }
      return *this;
    }
    bool operator==(const Iterator& other) const { return FGroup == other.FGroup && FIndex == other.FIndex; }

  private:
    friend class TIdMap;
    Iterator(GroupIterator group, GroupIterator end) : FGroup(group), FEnd(end) { start(); }
    void start() {
      FIndex = 0;
      FRest = FGroup != FEnd ? FGroup->Value.Mask : 0;
    }
    GroupIterator FGroup{};
    GroupIterator FEnd{};
    std::uint64_t FRest = 0;
    std::size_t FIndex = 0;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  TIdMap() = default;
  TIdMap(const TIdMap&) = delete;
  TIdMap& operator=(const TIdMap&) = delete;
  TIdMap(TIdMap&& other) noexcept : FGroups(std::move(other.FGroups)), FCount(std::exchange(other.FCount, 0)) {
    other.FLastGroup = nullptr;
  }
  TIdMap& operator=(TIdMap&& other) noexcept {
    if (this != &other) {
      Clear();
      FGroups = std::move(other.FGroups);
      FCount = std::exchange(other.FCount, 0);
      other.FLastGroup = nullptr;
    }
    return *this;
  }
  ~TIdMap() { Clear(); }

  int Count() const noexcept { return static_cast<int>(FCount); }
  std::size_t size() const noexcept { return FCount; }
  bool empty() const noexcept { return FCount == 0; }

  V* Find(std::uint64_t id) noexcept {
    if (FCount == 0) return nullptr;
    TGroup* group = groupOf(id);
    return group && has(*group, id) ? &group->Values[indexOf(*group, id)] : nullptr;
  }
  const V* Find(std::uint64_t id) const noexcept {
    if (FCount == 0) return nullptr;
    const TGroup* group = const_cast<TIdMap*>(this)->groupOf(id);
    return group && has(*group, id) ? &group->Values[indexOf(*group, id)] : nullptr;
  }
  bool Contains(std::uint64_t id) const noexcept { return Find(id) != nullptr; }

  // Adds the pair when the id is absent: the value and true. Otherwise the
  // present value and false, and `value` is left as it was (also when making
  // room fails).
  std::pair<V*, bool> TryAdd(std::uint64_t id, V&& value) {
    TGroup* group = groupOf(id);
    if (!group) {
      TGroup made;
      made.Capacity = 4;
      made.Values = allocate(made.Capacity);
      try {
        group = &FGroups.Add(id >> kGroupBits, made);
      } catch (...) {
        release(made.Values, made.Capacity);
        throw;
      }
      FLastGroupKey = id >> kGroupBits;
      FLastGroup = group;
    }
    const std::size_t index = indexOf(*group, id);
    if (has(*group, id)) return {&group->Values[index], false};
    const std::size_t count = static_cast<std::size_t>(std::popcount(group->Mask));
    if (count == group->Capacity) {
      const std::uint32_t capacity = group->Capacity * 2;
      V* values = allocate(capacity);
      std::uninitialized_move(group->Values, group->Values + index, values);
      std::uninitialized_move(group->Values + index, group->Values + count, values + index + 1);
      std::destroy_n(group->Values, count);
      release(group->Values, group->Capacity);
      group->Values = values;
      group->Capacity = capacity;
    } else if (index < count) {
      std::construct_at(group->Values + count, std::move(group->Values[count - 1]));
      std::move_backward(group->Values + index, group->Values + count - 1, group->Values + count);
      std::destroy_at(group->Values + index);
    }
    std::construct_at(group->Values + index, std::move(value));
    group->Mask |= bitOf(id);
    ++FCount;
    return {&group->Values[index], true};
  }

  // Adds the pair; raises EListError "Duplicates not allowed" when the id is
  // present, leaving the map unchanged.
  V& Add(std::uint64_t id, V value) {
    auto [slot, added] = TryAdd(id, std::move(value));
    if (!added) dictionary_detail::RaiseDuplicate();
    return *slot;
  }

  // Removes the id and destroys its value; false when it was absent.
  bool Remove(std::uint64_t id) {
    TGroup* group = groupOf(id);
    if (!group || !has(*group, id)) return false;
    const std::size_t index = indexOf(*group, id);
    const std::size_t count = static_cast<std::size_t>(std::popcount(group->Mask));
    std::move(group->Values + index + 1, group->Values + count, group->Values + index);
    std::destroy_at(group->Values + count - 1);
    group->Mask &= ~bitOf(id);
    --FCount;
    if (group->Mask == 0) {
      release(group->Values, group->Capacity);
      FLastGroup = nullptr;
      FGroups.Remove(id >> kGroupBits);
    }
    return true;
  }

  void Clear() noexcept {
    for (auto& entry : FGroups) {
      std::destroy_n(entry.Value.Values, static_cast<std::size_t>(std::popcount(entry.Value.Mask)));
      release(entry.Value.Values, entry.Value.Capacity);
    }
    FGroups.Clear();
    FLastGroup = nullptr;
    FCount = 0;
  }

  // The ids for which pred(id, value) is true (collected first, so that the
  // caller may remove them afterwards).
  template <class P>
  std::vector<std::uint64_t> KeysWhere(P&& pred) const {
    std::vector<std::uint64_t> ids;
    for (auto it = begin(); it != end(); ++it)
      if (pred(it.Key(), *it)) ids.push_back(it.Key());
    return ids;
  }

  std::size_t AllocatedBytes() const noexcept {
    std::size_t bytes = FGroups.AllocatedBytes();
    for (const auto& entry : FGroups) bytes += entry.Value.Capacity * sizeof(V);
    return bytes;
  }

  iterator begin() noexcept { return iterator(FGroups.begin(), FGroups.end()); }
  iterator end() noexcept { return iterator(FGroups.end(), FGroups.end()); }
  const_iterator begin() const noexcept { return const_iterator(FGroups.begin(), FGroups.end()); }
  const_iterator end() const noexcept { return const_iterator(FGroups.end(), FGroups.end()); }

private:
  static std::uint64_t bitOf(std::uint64_t id) noexcept { return std::uint64_t{1} << (id & kGroupMask); }
  static bool has(const TGroup& AGroup, std::uint64_t id) noexcept { return AGroup.Mask & bitOf(id); }
  static std::size_t indexOf(const TGroup& AGroup, std::uint64_t id) noexcept {
    return static_cast<std::size_t>(std::popcount(AGroup.Mask & (bitOf(id) - 1)));
  }
  static V* allocate(std::uint32_t ACapacity) {
    return static_cast<V*>(object_store_memory::AllocateBlock(ACapacity * sizeof(V)));
  }
  static void release(V* AValues, std::uint32_t ACapacity) noexcept {
    object_store_memory::FreeBlock(AValues, ACapacity * sizeof(V));
  }
  // Ids come in runs: the group of the last one asked for is kept at hand
  // (until the table of groups changes).
  TGroup* groupOf(std::uint64_t id) noexcept {
    const std::uint64_t key = id >> kGroupBits;
    if (FLastGroup && key == FLastGroupKey) return FLastGroup;
    TGroup* group = FGroups.Find(key);
    if (group) {
      FLastGroupKey = key;
      FLastGroup = group;
    }
    return group;
  }

  TGroups FGroups;
  std::size_t FCount = 0;
  // A cache of look-ups, also filled by the reading ones.
  mutable std::uint64_t FLastGroupKey = 0;
  mutable TGroup* FLastGroup = nullptr;
};

}  // namespace qvx
