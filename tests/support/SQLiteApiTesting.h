// Helpers of the tests of the project-database gateway: the library status an
// action fails with (the TABULON_ statuses or SQLite's), and the library's
// description of that failure.
#pragma once

#include <limits>
#include <string>

#include "runtime/Exceptions.h"
#include "platform/tabulon/TabulonApi.h"
#include "projectdb/SQLiteApi_Abstract.h"

namespace qvx::test {

// Marks an action that raised no ESQLiteApi.
inline constexpr int NoLibraryFailure = std::numeric_limits<int>::min();

// The status of the ESQLiteApi AAction raises (its message begins "Unexpected
// failure in function: %d" with it); NoLibraryFailure when it raises none.
// ADetail receives the library's description.
template <class F>
int LibraryStatusOf(F&& AAction, std::string* ADetail = nullptr) {
  try {
    AAction();
  } catch (const ESQLiteApi& e) {
    if (ADetail) *ADetail = e.Detail();
    const std::string prefix = "Unexpected failure in function: " + std::to_string(e.Status());
    if (e.Message().rfind(prefix, 0) != 0) return NoLibraryFailure;
    return e.Status();
  }
  return NoLibraryFailure;
}

}  // namespace qvx::test
