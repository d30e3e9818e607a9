// Project packages (any bytes as a ".QVXZIP" file) unpacked beside themselves:
// either a refusal with the message "Error unpacking: <name>" and nothing
// beside the package, or an unpacked project whose files all lie inside the
// package's folder (no links, nothing outside), and the name of its project file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "ui/views/ProjectPackage.h"

namespace qvx::fuzz {
namespace project_package_fuzz {

namespace fs = std::filesystem;

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

}  // namespace project_package_fuzz
}  // namespace qvx::fuzz

QVX_FUZZ_TARGET(ProjectPackage, AData, ASize) {
  using namespace qvx;
  using namespace qvx::fuzz::project_package_fuzz;
  const fs::path root = fs::path(qvx::fuzz::TemporaryFolder()) / "package";
  const fs::path folder = root / "projects";
  fs::remove_all(root);
  fs::create_directories(folder);
  const std::string package = qvx::fuzz::WriteTemporaryFile("package/projects/p.QVXZIP", AData, ASize);

  TUnpackLimits limits;
  limits.MaxUnpackedBytes = 1 << 20;  // keeps each input fast
  std::string fileName = package, message;
  const bool unpacked = DecompressProjectPackage(
      fileName, [&](const std::string& AText) { message = AText; }, limits);
  if (!unpacked) {
    Check(fileName == package);
    Check(message.rfind("Error unpacking: " + package, 0) == 0);
    std::size_t items = 0;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      (void)item;
      ++items;
    }
    Check(items == 2);  // the folder and the package
  } else {
    Check(message.empty());
    Check(fileName == (folder / "p.qvx").string());
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      Check(!item.is_symlink());
      Check(item.is_regular_file() || item.is_directory());
      const std::string relative = fs::relative(item.path(), folder).generic_string();
      Check(!relative.empty() && relative.rfind("..", 0) != 0);
    }
  }
  fs::remove_all(root);
  return 0;
}
