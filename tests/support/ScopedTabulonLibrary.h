// Puts another project-database library in place for the length of a scope:
// the loaded library is released on entry and on exit, so that the default
// library is loaded afresh afterwards. Gateways and blocks of the library must
// not outlive the scope.
#pragma once

#include <string>

#include "projectdb/SQLiteApiInternal.h"

namespace qvx::test {

class ScopedTabulonLibrary {
public:
  // AName: the library to load on the next use (empty: the default library).
  explicit ScopedTabulonLibrary(const std::string& AName = "") { TSQLiteApi_Internal::UnloadLibrary(AName); }
  ~ScopedTabulonLibrary() { TSQLiteApi_Internal::UnloadLibrary(); }
  ScopedTabulonLibrary(const ScopedTabulonLibrary&) = delete;
  ScopedTabulonLibrary& operator=(const ScopedTabulonLibrary&) = delete;
};

}  // namespace qvx::test
