// TryFinally(body, final): runs `final` after `body`, also when `body` raises.
// An exception from `final` reaches the caller when `body` succeeded; when `body`
// raised, its exception wins and one from `final` is dropped (a C++ program
// cannot carry two at once).
#pragma once

#include <utility>

namespace qvx {

template <class Body, class Final>
void TryFinally(Body&& body, Final&& final) {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    try {
      final();
    } catch (...) {}
    throw;
  }
  final();
}

}  // namespace qvx
