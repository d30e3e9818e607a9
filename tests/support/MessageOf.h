// The message of the exception an action raises, for tests that check texts.
#pragma once

#include <string>

#include "runtime/Exceptions.h"

namespace qvx::test {

// The message of the Exception that AAction raises; empty when it raises none.
template <class F>
std::string MessageOf(F&& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

}  // namespace qvx::test
