// Search and scan operations over arrays: TArrayTools works on std::vector, and
// TArray2<T> wraps an array and forwards to it, so that calls chain:
//
//   TArray2<int> a = std::vector<int>{1, 3, 3, 5};
//   auto big = a.Filter([](int v) { return v > 2; }).Map([](int v) { return v * 10; });
//   auto first = a.LowerBoundIndex(3);   // TOptional<int> holding 1
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Optional.h"
#include "runtime/Exceptions.h"

namespace qvx {

// A three-way comparer: below 0 when a < b, 0 when equal, above 0 when a > b.
template <class T>
using TComparison = std::function<int(const T&, const T&)>;

class TArrayTools {
public:
  TArrayTools() = delete;

  // The natural order of T as a three-way comparer.
  template <class T>
  static int DefaultCompare(const T& a, const T& b) {
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
  }

  template <class T, class P>
  static std::vector<T> Filter(const std::vector<T>& items, P&& predicate) {
    std::vector<T> result;
    for (const auto& item : items)
      if (predicate(item)) result.push_back(item);
    return result;
  }

  template <class T, class P>
    requires std::is_invocable_r_v<bool, P, const T&>
  static TOptional<T> Find(const std::vector<T>& items, P&& predicate) {
    for (const auto& item : items)
      if (predicate(item)) return item;
    return TEmpty{};
  }

  // The first element equal to `value`.
  template <class T>
  static TOptional<T> Find(const std::vector<T>& items, const T& value) {
    for (const auto& item : items)
      if (item == value) return item;
    return TEmpty{};
  }

  template <class T, class P>
  static TOptional<int> FindIndex(const std::vector<T>& items, P&& predicate) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (predicate(items[i])) return static_cast<int>(i);
    return TEmpty{};
  }

  template <class T, class P>
  static int CountIf(const std::vector<T>& items, P&& predicate) {
    int count = 0;
    for (const auto& item : items)
      if (predicate(item)) ++count;
    return count;
  }

  // Stops at the first element for which the predicate holds.
  template <class T, class P>
  static bool AnyOf(const std::vector<T>& items, P&& predicate) {
    for (const auto& item : items)
      if (predicate(item)) return true;
    return false;
  }

  template <class T>
  static TOptional<T> Front(const std::vector<T>& items) {
    if (items.empty()) return TEmpty{};
    return items.front();
  }

  template <class T>
  static TOptional<T> Back(const std::vector<T>& items) {
    if (items.empty()) return TEmpty{};
    return items.back();
  }

  // r[0] = a[0], r[i] = f(r[i-1], a[i]); an empty array gives an empty array.
  template <class T, class F>
  static std::vector<T> InclusiveScan(const std::vector<T>& items, F&& f) {
    std::vector<T> result;
    result.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
      result.push_back(i == 0 ? items[0] : static_cast<T>(f(result[i - 1], items[i])));
    return result;
  }

  // Over an array sorted by `comparer`: index of the first element not less than
  // `boundary`; empty when every element is less.
  template <class T, class C>
  static TOptional<int> LowerBoundIndex(const std::vector<T>& items, const T& boundary, C&& comparer) {
    return FirstFailing(items, [&](const T& item) { return comparer(item, boundary) < 0; });
  }
  template <class T>
  static TOptional<int> LowerBoundIndex(const std::vector<T>& items, const T& boundary) {
    return LowerBoundIndex(items, boundary, DefaultCompare<T>);
  }

  // Over an array sorted by `comparer`: index of the first element greater than
  // `boundary`; empty when none is.
  template <class T, class C>
  static TOptional<int> UpperBoundIndex(const std::vector<T>& items, const T& boundary, C&& comparer) {
    return FirstFailing(items, [&](const T& item) { return !(comparer(boundary, item) < 0); });
  }
  template <class T>
  static TOptional<int> UpperBoundIndex(const std::vector<T>& items, const T& boundary) {
    return UpperBoundIndex(items, boundary, DefaultCompare<T>);
  }

  template <class T, class F>
  static auto Map(const std::vector<T>& items, F&& f) -> std::vector<std::decay_t<std::invoke_result_t<F, const T&>>> {
    std::vector<std::decay_t<std::invoke_result_t<F, const T&>>> result;
    result.reserve(items.size());
    for (const auto& item : items) result.push_back(f(item));
    return result;
  }

private:
  // Binary search for the first index at which `test` fails, over an array
  // partitioned so that the test holds for a prefix.
  template <class T, class Test>
  static TOptional<int> FirstFailing(const std::vector<T>& items, Test&& test) {
    const std::size_t n = items.size();
    std::size_t first = 0, count = n;
    while (count > 0) {
      const std::size_t step = count / 2;
      const std::size_t i = first + step;
      if (test(items[i])) {
        first = i + 1;
        count -= step + 1;
      } else {
        count = step;
      }
    }
    if (first < n) return static_cast<int>(first);
    return TEmpty{};
  }
};

// An array with TArrayTools' operations as members. It holds its elements by value
// and converts to and from std::vector.
template <class T>
class TArray2 {
public:
  TArray2() = default;
  TArray2(const std::vector<T>& items) : FItems(items) {}
  TArray2(std::vector<T>&& items) : FItems(std::move(items)) {}
  TArray2(std::initializer_list<T> items) : FItems(items) {}

  static TArray2 From(std::vector<T> items) { return TArray2(std::move(items)); }

  operator const std::vector<T>&() const& noexcept { return FItems; }
  operator std::vector<T>() && noexcept { return std::move(FItems); }
  const std::vector<T>& Items() const noexcept { return FItems; }

  int Length() const noexcept { return static_cast<int>(FItems.size()); }
  auto begin() const noexcept { return FItems.begin(); }
  auto end() const noexcept { return FItems.end(); }

  // The element at `index`; raises ERangeError outside 0 to Length()-1.
  const T& operator[](int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FItems.size()) throw ERangeError("Range check error");
    return FItems[static_cast<std::size_t>(index)];
  }

  template <class P>
  TArray2 Filter(P&& predicate) const {
    return TArrayTools::Filter(FItems, std::forward<P>(predicate));
  }
  template <class P>
    requires std::is_invocable_r_v<bool, P, const T&>
  TOptional<T> Find(P&& predicate) const {
    return TArrayTools::Find(FItems, std::forward<P>(predicate));
  }
  TOptional<T> Find(const T& value) const { return TArrayTools::Find(FItems, value); }
  template <class P>
  TOptional<int> FindIndex(P&& predicate) const {
    return TArrayTools::FindIndex(FItems, std::forward<P>(predicate));
  }
  template <class P>
  int CountIf(P&& predicate) const {
    return TArrayTools::CountIf(FItems, std::forward<P>(predicate));
  }
  template <class P>
  bool AnyOf(P&& predicate) const {
    return TArrayTools::AnyOf(FItems, std::forward<P>(predicate));
  }
  TOptional<T> Front() const { return TArrayTools::Front(FItems); }
  TOptional<T> Back() const { return TArrayTools::Back(FItems); }
  template <class F>
  TArray2 InclusiveScan(F&& f) const {
    return TArrayTools::InclusiveScan(FItems, std::forward<F>(f));
  }
  TOptional<int> LowerBoundIndex(const T& boundary) const { return TArrayTools::LowerBoundIndex(FItems, boundary); }
  template <class C>
  TOptional<int> LowerBoundIndex(const T& boundary, C&& comparer) const {
    return TArrayTools::LowerBoundIndex(FItems, boundary, std::forward<C>(comparer));
  }
  TOptional<int> UpperBoundIndex(const T& boundary) const { return TArrayTools::UpperBoundIndex(FItems, boundary); }
  template <class C>
  TOptional<int> UpperBoundIndex(const T& boundary, C&& comparer) const {
    return TArrayTools::UpperBoundIndex(FItems, boundary, std::forward<C>(comparer));
  }
  template <class F>
  auto Map(F&& f) const {
    using U = std::decay_t<std::invoke_result_t<F, const T&>>;
    return TArray2<U>(TArrayTools::Map(FItems, std::forward<F>(f)));
  }

private:
  std::vector<T> FItems;
};

}  // namespace qvx
