/*
 * Two function-local statics, each made on first use, carry the state here: the table of targets,
 * filled during static initialization and read by lookups afterwards, and the temporary folder
 * that input files are written under.
 */
#include "fuzz/support/FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

namespace qvx::fuzz {

namespace fuzz_support_detail {

struct TFolder {
  std::string Path;
  TFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvx-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder for fuzzing");
    Path = pattern + "/";
  }
  ~TFolder() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(Path, ec);
  }
};

std::map<std::string, TTargetEntry, std::less<>>& Targets() {
  // Other files' static initializers register in no fixed order, so the first call must build the
  // map; std::less<> lets find take a string_view directly.
  static std::map<std::string, TTargetEntry, std::less<>> targets;
  return targets;
}

}  // namespace fuzz_support_detail

bool RegisterTarget(const char* AName, TTargetEntry AEntry) {
  if (!fuzz_support_detail::Targets().emplace(AName, AEntry).second) {
    std::fprintf(stderr, "fuzz: two targets are named \"%s\"\n", AName);
    std::abort();
  }
  return true;
}

TTargetEntry FindTarget(std::string_view AName) {
  const auto& targets = fuzz_support_detail::Targets();
  const auto found = targets.find(AName);
  return found == targets.end() ? nullptr : found->second;
}

std::string TargetNames() {
  std::string names;
  for (const auto& [name, entry] : fuzz_support_detail::Targets()) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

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
  // Closing comes first, so a short write still releases the file; fclose also flushes, so its
  // failure can mean lost bytes.
  if (std::fclose(file) != 0 || !ok) throw std::runtime_error("cannot write " + path);
  return path;
}

}  // namespace qvx::fuzz
