// Lists with the run-time library's operations, errors and notifications.
//
// TList<T> and TObjectList<T> follow the generic collections: a bad index raises
// EArgumentOutOfRangeException "Argument out of range", and the virtual Notify
// hears cnAdded, cnRemoved and cnExtracted.
//
// TClassicList<T> and TClassicObjectList<T> follow the older pointer list: a bad
// index raises EListError "List index out of bounds (%d)", Notify hears lnAdded,
// lnExtracted and lnDeleted, null pointers are never notified, and Clear deletes
// from the last item to the first.
//
// In both families an item is notified after it has left the list (added items
// after they have entered it), and an owning list frees a removed item only after
// Notify has returned (also when Notify raises), so an override always sees it
// alive. Extract never frees. Moving, exchanging, sorting and packing notify
// nothing.
//
// Destruction releases the remaining items (an owning list frees them) without
// notifying: a derived list whose Notify must hear those removals calls Clear()
// in its own destructor, since a base destructor cannot reach an override.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Enum.h"

namespace qvx {

#define QVX_COLLECTION_NOTIFICATION(X) X(cnAdded) X(cnRemoved) X(cnExtracted)
QVX_ENUM(TCollectionNotification, std::uint8_t, QVX_COLLECTION_NOTIFICATION)
#undef QVX_COLLECTION_NOTIFICATION
using enum TCollectionNotification;

#define QVX_LIST_NOTIFICATION(X) X(lnAdded) X(lnExtracted) X(lnDeleted)
QVX_ENUM(TListNotification, std::uint8_t, QVX_LIST_NOTIFICATION)
#undef QVX_LIST_NOTIFICATION
using enum TListNotification;

template <class T>
using TCollectionNotifyEvent = std::function<void(const T& item, TCollectionNotification action)>;

namespace lists_detail {

// EArgumentOutOfRangeException "Argument out of range".
[[noreturn]] void RaiseArgumentOutOfRange();
// EListError "List index out of bounds (%d)".
[[noreturn]] void RaiseListIndexError(int index);
// EListError "List capacity out of bounds (%d)".
[[noreturn]] void RaiseListCapacityError(int capacity);
// EListError "List count out of bounds (%d)".
[[noreturn]] void RaiseListCountError(int count);

// Frees an owned object: through its Free() when it has one (objects of the
// object model release themselves that way), else with delete.
template <class T>
struct DefaultFree {
  void operator()(T* object) const {
    if constexpr (requires(T* p) { p->Free(); }) object->Free();
    else delete object;
  }
};

// A comparer in the run-time library's form (negative, zero, positive) or a
// less-than predicate, as a less-than predicate.
template <class T, class C>
auto lessFrom(C& comparer) {
  return [&comparer](const T& a, const T& b) -> bool {
    if constexpr (std::is_same_v<std::invoke_result_t<C&, const T&, const T&>, bool>) return comparer(a, b);
    else return comparer(a, b) < 0;
  };
}

// Runs f(item) for each item even when one raises; raises the first error at the end.
template <class Items, class F>
void forEachThenRethrow(Items& items, F&& f) {
  std::exception_ptr first;
  for (auto& item : items) {
    try {
      f(item);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

template <class T>
bool sameItem(const T& a, const T& b) {
  if constexpr (std::equality_comparable<T>) return a == b;
  else return false;
}

}  // namespace lists_detail

// ---------------------------------------------------------------------------

template <class T>
class TList {
  static_assert(!std::is_same_v<T, bool>, "std::vector<bool> hands out no references: use std::uint8_t");

public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  TList() = default;
  TList(std::initializer_list<T> items) : FItems(items) {}
  TList(const TList&) = default;
  TList& operator=(const TList&) = default;
  virtual ~TList() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  void SetCapacity(int capacity) {
    if (capacity < Count()) lists_detail::RaiseArgumentOutOfRange();
    if (capacity > Capacity()) FItems.reserve(static_cast<std::size_t>(capacity));
  }
  void TrimExcess() { FItems.shrink_to_fit(); }

  const T& Items(int index) const {
    checkIndex(index);
    return FItems[static_cast<std::size_t>(index)];
  }
  const T& operator[](int index) const { return Items(index); }
  // Replaces an item: the old one is notified removed (and freed by an owning
  // list unless it is the same item), then the new one added.
  void SetItem(int index, T value) {
    checkIndex(index);
    T& slot = FItems[static_cast<std::size_t>(index)];
    T old = std::exchange(slot, std::move(value));
    const bool same = lists_detail::sameItem(old, slot);
    try {
      Notify(old, cnRemoved);
    } catch (...) {
      if (!same) DisposeRemoved(old);
      throw;
    }
    if (!same) DisposeRemoved(old);
    notifyAdded(index);
  }
  const T& First() const { return Items(0); }
  const T& Last() const { return Items(Count() - 1); }

  int Add(T value) {
    FItems.push_back(std::move(value));
    notifyAdded(Count() - 1);
    return Count() - 1;
  }
  template <class Range>
  void AddRange(const Range& values) {
    for (const auto& v : values) Add(v);
  }
  void AddRange(std::initializer_list<T> values) {
    for (const auto& v : values) Add(v);
  }
  void Insert(int index, T value) {
    if (index < 0 || index > Count()) lists_detail::RaiseArgumentOutOfRange();
    FItems.insert(FItems.begin() + index, std::move(value));
    notifyAdded(index);
  }
  template <class Range>
  void InsertRange(int index, const Range& values) {
    if (index < 0 || index > Count()) lists_detail::RaiseArgumentOutOfRange();
    for (const auto& v : values) Insert(index++, v);
  }

  void Delete(int index) {
    checkIndex(index);
    T item = std::move(FItems[static_cast<std::size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    removed(item);
  }
  // Removes `count` items from `index`, then notifies each in order.
  void DeleteRange(int index, int count) {
    if (index < 0 || count < 0 || index > Count() - count) lists_detail::RaiseArgumentOutOfRange();
    if (count == 0) return;
    std::vector<T> gone(std::make_move_iterator(FItems.begin() + index),
                        std::make_move_iterator(FItems.begin() + index + count));
    FItems.erase(FItems.begin() + index, FItems.begin() + index + count);
    lists_detail::forEachThenRethrow(gone, [this](T& item) { removed(item); });
  }
  void Clear() { DeleteRange(0, Count()); }

  // Removes the first item equal to `value`; returns its former index or -1.
  int Remove(const T& value) {
    const int index = IndexOf(value);
    if (index >= 0) Delete(index);
    return index;
  }
  // Takes the first item equal to `value` out of the list without freeing it;
  // returns it, or T{} when there is none.
  T Extract(const T& value) {
    const int index = IndexOf(value);
    if (index < 0) return T{};
    return ExtractAt(index);
  }
  T ExtractAt(int index) {
    checkIndex(index);
    T item = std::move(FItems[static_cast<std::size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    Notify(item, cnExtracted);
    return item;
  }

  int IndexOf(const T& value) const {
    const auto it = std::find(FItems.begin(), FItems.end(), value);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
  }
  int LastIndexOf(const T& value) const {
    for (int i = Count() - 1; i >= 0; --i)
      if (FItems[static_cast<std::size_t>(i)] == value) return i;
    return -1;
  }
  bool Contains(const T& value) const { return IndexOf(value) >= 0; }

  void Exchange(int index1, int index2) {
    checkIndex(index1);
    checkIndex(index2);
    std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
  }
  void Move(int curIndex, int newIndex) {
    checkIndex(curIndex);
    checkIndex(newIndex);
    const auto cur = FItems.begin() + curIndex, dest = FItems.begin() + newIndex;
    if (curIndex < newIndex) std::rotate(cur, cur + 1, dest + 1);
    else if (curIndex > newIndex) std::rotate(dest, cur, cur + 1);
  }
  void Reverse() { std::reverse(FItems.begin(), FItems.end()); }

  // Stable, so a comparer with tolerances cannot break the sort.
  void Sort() { std::stable_sort(FItems.begin(), FItems.end()); }
  template <class Comparer>
  void Sort(Comparer comparer) {
    std::stable_sort(FItems.begin(), FItems.end(), lists_detail::lessFrom<T>(comparer));
  }
  // On a sorted list: true when an item equal to `item` exists; `index` is the
  // first such item, or the position where `item` would be inserted.
  bool BinarySearch(const T& item, int& index) const { return BinarySearch(item, index, std::less<T>{}); }
  template <class Comparer>
  bool BinarySearch(const T& item, int& index, Comparer comparer) const {
    auto less = lists_detail::lessFrom<T>(comparer);
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), item, less);
    index = static_cast<int>(it - FItems.begin());
    return it != FItems.end() && !less(item, *it);
  }

  // Removes the empty items (T{}), without notifying.
  void Pack() { FItems.erase(std::remove(FItems.begin(), FItems.end(), T{}), FItems.end()); }

  std::vector<T> ToArray() const { return FItems; }
  const std::vector<T>& List() const { return FItems; }
  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

  // Heard by the default Notify.
  TCollectionNotifyEvent<T> OnNotify;

protected:
  virtual void Notify(const T& item, TCollectionNotification action) {
    if (OnNotify) OnNotify(item, action);
  }
  // Called for a removed item once Notify(cnRemoved) is done; owning lists free it here.
  virtual void DisposeRemoved(T& item) {}

  std::vector<T> FItems;

private:
  void checkIndex(int index) const {
    if (index < 0 || index >= Count()) lists_detail::RaiseArgumentOutOfRange();
  }
  void notifyAdded(int index) {
    // A copy of a small item, so that a handler changing the list cannot leave it dangling.
    if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= 16) {
      const T item = FItems[static_cast<std::size_t>(index)];
      Notify(item, cnAdded);
    } else {
      Notify(FItems[static_cast<std::size_t>(index)], cnAdded);
    }
  }
  void removed(T& item) {
    try {
      Notify(item, cnRemoved);
    } catch (...) {
      DisposeRemoved(item);
      throw;
    }
    DisposeRemoved(item);
  }
};

namespace lists_detail {

// What both owning lists add to their base list: the ownership flag, freeing the
// items removed (once Notify is done) and those left at the end, and taking items
// over as unique_ptr.
template <class Base, class T, class Deleter>
class TOwningList : public Base {
public:
  explicit TOwningList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
  TOwningList(const TOwningList&) = delete;
  TOwningList& operator=(const TOwningList&) = delete;
  ~TOwningList() override {
    if (!FOwnsObjects) return;
    for (T* item : this->List())
      if (item) Deleter{}(item);
  }

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  using Base::Add;
  // Hands an item over to the (owning) list: once in, it is the list's, also
  // when Notify raises; were there no room for it, it is freed on the way out.
  template <class U, class D>
    requires std::convertible_to<U*, T*>
  int Add(std::unique_ptr<U, D> item) {
    if (this->Count() == this->Capacity()) this->SetCapacity(this->Count() < 4 ? 4 : this->Count() * 2);
    return Base::Add(static_cast<T*>(item.release()));
  }

protected:
  void DisposeRemoved(T*& item) override {
    if (FOwnsObjects && item) Deleter{}(item);
    item = nullptr;
  }

private:
  bool FOwnsObjects = true;
};

}  // namespace lists_detail

// A list of objects that, while OwnsObjects is set (the default), frees the items
// it deletes, removes, replaces or clears, and those left at its destruction.
template <class T, class Deleter = lists_detail::DefaultFree<T>>
class TObjectList : public lists_detail::TOwningList<TList<T*>, T, Deleter> {
public:
  explicit TObjectList(bool ownsObjects = true) : lists_detail::TOwningList<TList<T*>, T, Deleter>(ownsObjects) {}
};

// ---------------------------------------------------------------------------

template <class T>
class TClassicList {
  static_assert(!std::is_same_v<T, bool>, "std::vector<bool> hands out no references: use std::uint8_t");

public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  TClassicList() = default;
  TClassicList(const TClassicList&) = default;
  TClassicList& operator=(const TClassicList&) = default;
  virtual ~TClassicList() = default;

  int Count() const { return static_cast<int>(FList.size()); }
  // Growing appends empty items without notifying; shrinking deletes from the end.
  void SetCount(int count) {
    if (count < 0) lists_detail::RaiseListCountError(count);
    if (count > Count()) FList.resize(static_cast<std::size_t>(count));
    while (Count() > count) Delete(Count() - 1);
  }
  int Capacity() const { return static_cast<int>(FList.capacity()); }
  void SetCapacity(int capacity) {
    if (capacity < Count()) lists_detail::RaiseListCapacityError(capacity);
    if (capacity > Capacity()) FList.reserve(static_cast<std::size_t>(capacity));
  }
  TClassicList& Expand() {
    if (FList.size() == FList.capacity()) FList.reserve(FList.capacity() < 4 ? 4 : FList.capacity() * 2);
    return *this;
  }

  const T& Items(int index) const {
    checkIndex(index);
    return FList[static_cast<std::size_t>(index)];
  }
  const T& operator[](int index) const { return Items(index); }
  // Replaces an item unless it is the same: the old one is notified deleted (and
  // freed by an owning list), then the new one added.
  void SetItem(int index, T item) {
    checkIndex(index);
    T& slot = FList[static_cast<std::size_t>(index)];
    if (lists_detail::sameItem(slot, item)) return;
    T old = std::exchange(slot, std::move(item));
    deleted(old);
    notify(FList[static_cast<std::size_t>(index)], lnAdded);
  }
  const T& First() const { return Items(0); }
  const T& Last() const { return Items(Count() - 1); }

  int Add(T item) {
    FList.push_back(std::move(item));
    notify(FList.back(), lnAdded);
    return Count() - 1;
  }
  void Insert(int index, T item) {
    if (index < 0 || index > Count()) lists_detail::RaiseListIndexError(index);
    FList.insert(FList.begin() + index, std::move(item));
    notify(FList[static_cast<std::size_t>(index)], lnAdded);
  }
  void Delete(int index) {
    checkIndex(index);
    T item = std::move(FList[static_cast<std::size_t>(index)]);
    FList.erase(FList.begin() + index);
    deleted(item);
  }
  // Deletes every item, from the last to the first.
  void Clear() {
    while (!FList.empty()) Delete(Count() - 1);
    FList.shrink_to_fit();
  }
  int Remove(const T& item) {
    const int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
  }
  // Takes the item out without freeing it; returns it, or T{} when absent.
  T Extract(const T& item) {
    const int index = IndexOf(item);
    if (index < 0) return T{};
    T result = std::move(FList[static_cast<std::size_t>(index)]);
    FList.erase(FList.begin() + index);
    notify(result, lnExtracted);
    return result;
  }
  int IndexOf(const T& item) const {
    const auto it = std::find(FList.begin(), FList.end(), item);
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
  }

  void Exchange(int index1, int index2) {
    checkIndex(index1);
    checkIndex(index2);
    std::swap(FList[static_cast<std::size_t>(index1)], FList[static_cast<std::size_t>(index2)]);
  }
  void Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    if (newIndex < 0 || newIndex >= Count()) lists_detail::RaiseListIndexError(newIndex);
    checkIndex(curIndex);
    const auto cur = FList.begin() + curIndex, dest = FList.begin() + newIndex;
    if (curIndex < newIndex) std::rotate(cur, cur + 1, dest + 1);
    else std::rotate(dest, cur, cur + 1);
  }
  // Removes the empty (null) items, without notifying.
  void Pack() { FList.erase(std::remove(FList.begin(), FList.end(), T{}), FList.end()); }
  // Stable, so a comparer with tolerances cannot break the sort.
  template <class Comparer>
  void Sort(Comparer comparer) {
    std::stable_sort(FList.begin(), FList.end(), lists_detail::lessFrom<T>(comparer));
  }

  const std::vector<T>& List() const { return FList; }
  const_iterator begin() const { return FList.begin(); }
  const_iterator end() const { return FList.end(); }

protected:
  virtual void Notify(const T& item, TListNotification action) {}
  virtual void DisposeRemoved(T& item) {}

  std::vector<T> FList;

private:
  void checkIndex(int index) const {
    if (index < 0 || index >= Count()) lists_detail::RaiseListIndexError(index);
  }
  static bool isNull(const T& item) {
    if constexpr (std::is_pointer_v<T>) return item == nullptr;
    else return false;
  }
  void notify(const T& item, TListNotification action) {
    if (isNull(item)) return;
    if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= 16) {
      const T copy = item;
      Notify(copy, action);
    } else {
      Notify(item, action);
    }
  }
  void deleted(T& item) {
    if (isNull(item)) return;
    try {
      Notify(item, lnDeleted);
    } catch (...) {
      DisposeRemoved(item);
      throw;
    }
    DisposeRemoved(item);
  }
};

// The older owning object list: frees deleted items while OwnsObjects is set.
template <class T, class Deleter = lists_detail::DefaultFree<T>>
class TClassicObjectList : public lists_detail::TOwningList<TClassicList<T*>, T, Deleter> {
public:
  explicit TClassicObjectList(bool ownsObjects = true)
      : lists_detail::TOwningList<TClassicList<T*>, T, Deleter>(ownsObjects) {}
};

}  // namespace qvx
