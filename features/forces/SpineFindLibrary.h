// The centre-line library (libspinefind, beside the program) bound by name at
// its first use. A library or function that cannot be bound raises the
// delayed-loading errors of TDynamicLibrary ("Could not load ..."); a call
// that fails raises "libspinefind: <function> failed with status <n>".
// Tests may put functions of their own in the library's place.
#pragma once

#include <cstdint>
#include <string>

#include "platform/spinefind/SpineFind.h"

namespace qvx {

struct TSpineFindFunctions {
  decltype(&::generateCenterLines) Generate = nullptr;
  decltype(&::deleteAndNil) DeleteAndNil = nullptr;
  decltype(&::spinefind_vector_count) VectorCount = nullptr;
  decltype(&::spinefind_vector_item) VectorItem = nullptr;
  decltype(&::spinefind_line_point_count) PointCount = nullptr;
  decltype(&::spinefind_line_point) Point = nullptr;
  decltype(&::spinefind_line_branch_count) BranchCount = nullptr;
  decltype(&::spinefind_line_branch) Branch = nullptr;
};

class TSpineFindLibrary {
public:
  TSpineFindLibrary() = delete;

  // The functions: the replacement when one is set, else the library's,
  // loaded and bound on the first call (thread-safe).
  static const TSpineFindFunctions& Functions();
  // The library's file: beside the program unless set (empty: beside the program again).
  static void SetLibraryFile(const std::string& AFileName);
  static std::string LibraryFile();
  // Functions to use in the library's place (null: the library again).
  static void SetReplacement(const TSpineFindFunctions* AFunctions);

  // Raises "libspinefind: <AFunction> failed with status <n>" for a failure status.
  static void Check(spinefind_status AStatus, const char* AFunction);
};

}  // namespace qvx
