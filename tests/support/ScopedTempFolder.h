// A fresh temporary folder for the life of the guard, removed with everything in
// it afterwards (write permission is given back first, so that folders a test
// made read-only go too).
//
//   ScopedTempFolder dir;
//   dir.WriteFile("a.txt", "bytes");
//   TQvxTextFile file(dir.Path("a.txt"));
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qvx::test {

class ScopedTempFolder {
public:
  ScopedTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvx-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    FFolder = pattern + "/";
  }
  ~ScopedTempFolder() {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(FFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
    std::filesystem::remove_all(FFolder, ec);
  }
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  // The folder, with a trailing "/".
  const std::string& Folder() const { return FFolder; }
  std::string Path(std::string_view name) const { return FFolder + std::string(name); }

  // Creates (or replaces) the file with exactly these bytes; missing folders are created.
  std::string WriteFile(std::string_view name, std::string_view bytes) const {
    const std::string path = Path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string MakeFolder(std::string_view name) const {
    const std::string path = Path(name);
    std::filesystem::create_directories(path);
    return path;
  }
  // The file's bytes (empty when it cannot be read).
  std::string ReadFile(std::string_view name) const { return ReadPath(Path(name)); }
  static std::string ReadPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  std::string FFolder;
};

}  // namespace qvx::test
