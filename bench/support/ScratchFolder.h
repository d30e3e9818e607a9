// A fresh temporary folder for a benchmark's files, removed with its content
// when the guard goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace qvx::bench {

class TScratchFolder {
public:
  explicit TScratchFolder(const std::string& APrefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (APrefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) FPath = pattern + "/";
  }
  ~TScratchFolder() {
    std::error_code ec;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ec);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  // The folder with a trailing "/" (empty when it could not be made).
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

}  // namespace qvx::bench
