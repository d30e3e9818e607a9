// Puts another element-topology library in place for the length of a scope:
// the loaded library and the cached interpolation tables are dropped on entry
// and on exit, so the default library is loaded afresh afterwards.
#pragma once

#include <string>

#include "projectdb/FEToolboxWrapper.h"
#include "projectdb/StressPointTransform.h"

namespace qvx::test {

class ScopedFEToolboxLibrary {
public:
  // AName: the library to load on the next use (empty: the default library).
  explicit ScopedFEToolboxLibrary(const std::string& AName = "") {
    Reset();
    TFEToolboxWrapper wrapper(AName);
  }
  ~ScopedFEToolboxLibrary() { Reset(); }
  ScopedFEToolboxLibrary(const ScopedFEToolboxLibrary&) = delete;
  ScopedFEToolboxLibrary& operator=(const ScopedFEToolboxLibrary&) = delete;

private:
  static void Reset() {
    ClearInterpolationFactorsCache();
    UnloadFEToolboxLibrary();
  }
};

}  // namespace qvx::test
