// Small walks over an enumerable: the first element a predicate holds for, and
// the sum of an integer function over all elements.
//
// An enumerable is a range (anything a range-for walks) or an enumerator object
// of the run-time library's shape (MoveNext, Current).
#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "runtime/Exceptions.h"

namespace qvx {

namespace functional_detail {

template <class E>
concept Enumerator = requires(E& e) {
  { e.MoveNext() } -> std::convertible_to<bool>;
  e.Current();
};

template <class E>
struct ElementOf {
  using type = std::remove_cvref_t<decltype(*std::begin(std::declval<E&>()))>;
};
template <Enumerator E>
struct ElementOf<E> {
  using type = std::remove_cvref_t<decltype(std::declval<E&>().Current())>;
};

// Calls AVisit(element) for each element until it answers false.
template <class E, class Visit>
void Walk(E& AEnumerable, Visit&& AVisit) {
  if constexpr (Enumerator<E>) {
    while (AEnumerable.MoveNext())
      if (!AVisit(AEnumerable.Current())) return;
  } else {
    for (auto&& item : AEnumerable)
      if (!AVisit(item)) return;
  }
}

[[noreturn]] inline void RaiseSumOverflow() { throw EIntOverflow("Integer overflow"); }

}  // namespace functional_detail

class TFunctional {
public:
  TFunctional() = delete;

  // The first element, in enumeration order, for which APredicate holds; the
  // walk stops there. The element type's default (null) when none does.
  template <class E, class Predicate>
  static typename functional_detail::ElementOf<E>::type FindFirst(E&& AEnumerable, Predicate&& APredicate) {
    using T = typename functional_detail::ElementOf<E>::type;
    T result{};
    functional_detail::Walk(AEnumerable, [&](auto&& item) {
      if (!APredicate(item)) return true;
      result = item;
      return false;
    });
    return result;
  }

  // The sum of AFunction over all elements, 0 for none. A sum beyond the 32-bit
  // range raises EIntOverflow rather than wrapping around.
  template <class E, class Function>
  static std::int32_t Sum(E&& AEnumerable, Function&& AFunction) {
    std::int32_t result = 0;
    functional_detail::Walk(AEnumerable, [&](auto&& item) {
      if (__builtin_add_overflow(result, static_cast<std::int32_t>(AFunction(item)), &result))
        functional_detail::RaiseSumOverflow();
      return true;
    });
    return result;
  }
};

}  // namespace qvx
