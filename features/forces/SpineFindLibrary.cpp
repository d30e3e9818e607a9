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
const TSpineFindFunctions* Replacement = nullptr;
std::unique_ptr<TDynamicLibrary> Library;
TSpineFindFunctions Bound;

std::string BesideTheProgram() {
  std::error_code ignored;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  if (program.empty()) return "libspinefind.so";
  return (program.parent_path() / "libspinefind.so").string();
}

template <class F>
void Bind(const TDynamicLibrary& ALibrary, const char* AName, F& AFunction) {
  AFunction = ALibrary.GetProc<F>(AName);
}

}  // namespace spinefind_library

using namespace spinefind_library;

const TSpineFindFunctions& TSpineFindLibrary::Functions() {
  std::lock_guard guard(Lock);
  if (Replacement) return *Replacement;
  if (!Library) {
    auto library = std::make_unique<TDynamicLibrary>(File.empty() ? BesideTheProgram() : File);
    TSpineFindFunctions bound;
    Bind(*library, "generateCenterLines", bound.Generate);
    Bind(*library, "deleteAndNil", bound.DeleteAndNil);
    Bind(*library, "spinefind_vector_count", bound.VectorCount);
    Bind(*library, "spinefind_vector_item", bound.VectorItem);
    Bind(*library, "spinefind_line_point_count", bound.PointCount);
    Bind(*library, "spinefind_line_point", bound.Point);
    Bind(*library, "spinefind_line_branch_count", bound.BranchCount);
    Bind(*library, "spinefind_line_branch", bound.Branch);
    Bound = bound;
    Library = std::move(library);
  }
  return Bound;
}

void TSpineFindLibrary::SetLibraryFile(const std::string& AFileName) {
  std::lock_guard guard(Lock);
  if (AFileName == File) return;
  File = AFileName;
  // The next call binds the new file.
  Library.reset();
  Bound = {};
}

std::string TSpineFindLibrary::LibraryFile() {
  std::lock_guard guard(Lock);
  return File.empty() ? BesideTheProgram() : File;
}

void TSpineFindLibrary::SetReplacement(const TSpineFindFunctions* AFunctions) {
  std::lock_guard guard(Lock);
  Replacement = AFunctions;
}

void TSpineFindLibrary::Check(spinefind_status AStatus, const char* AFunction) {
  if (AStatus < 0) throw Exception(Format("libspinefind: %s failed with status %d", {std::string(AFunction), AStatus}));
}

}  // namespace qvx
