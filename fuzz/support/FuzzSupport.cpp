#include "fuzz/support/FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace qvx::fuzz {

namespace fuzz_support_detail {

struct TFolder {
  std::string Path;
  TFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvx-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder for fuzzing");
    Path = pattern + "/";
  }
  ~TFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
};

}  // namespace fuzz_support_detail

const std::string& TemporaryFolder() {
  static const fuzz_support_detail::TFolder folder;
  return folder.Path;
}

std::string WriteTemporaryFile(std::string_view AName, const std::uint8_t* AData, std::size_t ASize) {
  const std::string path = TemporaryFolder() + std::string(AName);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  const bool ok = ASize == 0 || std::fwrite(AData, 1, ASize, file) == ASize;
  if (std::fclose(file) != 0 || !ok) throw std::runtime_error("cannot write " + path);
  return path;
}

}  // namespace qvx::fuzz
