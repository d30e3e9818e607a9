// Small checks that the tests of many targets share.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx::test {

// The message of the E that `action` raises, or nothing when it raises none. An
// exception of another class passes on, so the test reports it as unexpected.
template <class E = Exception, class F>
std::optional<std::string> RaisedMessage(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  return std::nullopt;
}

// The same as a text: "(nothing raised)" when `action` raises nothing.
template <class E = Exception, class F>
std::string MessageRaisedBy(F&& action) {
  return RaisedMessage<E>(std::forward<F>(action)).value_or("(nothing raised)");
}

// Whether a three-way comparison (negative, zero, positive) is a strict weak
// ordering on `values`, as sorting requires: antisymmetric, with "less" and
// "equal" both transitive.
template <class T, class Compare>
bool IsStrictWeakOrdering(const std::vector<T>& values, Compare compare) {
  const auto sign = [](auto v) { return (v > 0) - (v < 0); };
  for (const auto& a : values)
    for (const auto& b : values) {
      if (sign(compare(a, b)) != -sign(compare(b, a))) return false;
      for (const auto& c : values) {
        if (compare(a, b) < 0 && compare(b, c) < 0 && !(compare(a, c) < 0)) return false;
        if (compare(a, b) == 0 && compare(b, c) == 0 && compare(a, c) != 0) return false;
      }
    }
  return true;
}

}  // namespace qvx::test
