/*
 * Supplies the centre-line functions as a table of pointers, from a replacement or from a library
 * loaded on demand. One lock guards the file name, the replacement, the loaded library and its
 * table. Changing the file drops the library, and the next Functions() call loads again.
 */
#include "features/forces/SpineFindLibrary.h"

#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/os/DynamicLibrary.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace spinefind_library {

std::mutex Lock;
std::string File;
// Not owned: the table must stay alive for as long as it is set here.
const TSpineFindFunctions* Replacement = nullptr;
std::unique_ptr<TDynamicLibrary> Library;
TSpineFindFunctions Bound;

std::string BesideTheProgram() {
  std::error_code ignored;
  // With an error code given, a failed read yields an empty path and no exception; the bare file
  // name is then left to the loader's search.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  if (program.empty()) return "libspinefind.so";
  return (program.parent_path() / "libspinefind.so").string();
}

template <class F>
void Bind(const TDynamicLibrary& ALibrary, const char* AName, F& AFunction) {
  AFunction = ALibrary.GetProc<F>(AName);
}

}  // namespace spinefind_library

const TSpineFindFunctions& TSpineFindLibrary::Functions() {
  std::lock_guard guard(spinefind_library::Lock);
  if (spinefind_library::Replacement) return *spinefind_library::Replacement;
  if (!spinefind_library::Library) {
    auto library = std::make_unique<TDynamicLibrary>(
        spinefind_library::File.empty() ? spinefind_library::BesideTheProgram() : spinefind_library::File);
    // Library and table stay local until each name is bound. If one is missing, the exception
    // leaves the shared state empty and the next call tries again.
    TSpineFindFunctions bound;
    spinefind_library::Bind(*library, "generateCenterLines", bound.Generate);
    spinefind_library::Bind(*library, "deleteAndNil", bound.DeleteAndNil);
    spinefind_library::Bind(*library, "spinefind_vector_count", bound.VectorCount);
    spinefind_library::Bind(*library, "spinefind_vector_item", bound.VectorItem);
    spinefind_library::Bind(*library, "spinefind_line_point_count", bound.PointCount);
    spinefind_library::Bind(*library, "spinefind_line_point", bound.Point);
    spinefind_library::Bind(*library, "spinefind_line_branch_count", bound.BranchCount);
    spinefind_library::Bind(*library, "spinefind_line_branch", bound.Branch);
    spinefind_library::Bound = bound;
    spinefind_library::Library = std::move(library);
  }
  return spinefind_library::Bound;
}

void TSpineFindLibrary::SetLibraryFile(const std::string& AFileName) {
  std::lock_guard guard(spinefind_library::Lock);
  // Setting the same name again keeps the loaded library and the pointers already handed out.
  if (AFileName == spinefind_library::File) return;
  spinefind_library::File = AFileName;
  // The next call binds the new file.
  spinefind_library::Library.reset();
  spinefind_library::Bound = {};
}

std::string TSpineFindLibrary::LibraryFile() {
  std::lock_guard guard(spinefind_library::Lock);
  return spinefind_library::File.empty() ? spinefind_library::BesideTheProgram() : spinefind_library::File;
}

void TSpineFindLibrary::SetReplacement(const TSpineFindFunctions* AFunctions) {
  std::lock_guard guard(spinefind_library::Lock);
  spinefind_library::Replacement = AFunctions;
}

void TSpineFindLibrary::Check(spinefind_status AStatus, const char* AFunction) {
  // Zero and positive statuses pass; only negative ones raise.
  if (AStatus < 0) throw Exception(Format("libspinefind: %s failed with status %d", {std::string(AFunction), AStatus}));
}

}  // namespace qvx
