#include "platform/os/KnownFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace qvx {

namespace known_folders {

std::mutex commonLock;
std::string& commonFolder() {
  static std::string folder;
  return folder;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The variable's value when it is an absolute path, else empty.
std::string absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string xdgFolder(const char* variable, const char* fallbackBelowHome) {
  std::string folder = absoluteEnv(variable);
  if (folder.empty()) {
    const std::string home = GetHomeFolder();
    if (home.empty()) return {};
    folder = home + fallbackBelowHome;
  }
  return IncludeTrailingPathDelimiter(std::move(folder));
}

}  // namespace known_folders

std::string IncludeTrailingPathDelimiter(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string TemporaryFolderFrom(const char* tmpdir, const char* temp, const std::string& fallback) {
  for (const char* value : {tmpdir, temp})
    if (value && value[0] == '/') return IncludeTrailingPathDelimiter(value);
  if (known_folders::isFolder(fallback)) return IncludeTrailingPathDelimiter(fallback);
  return {};
}

std::string GetTemporaryFolder() { return TemporaryFolderFrom(std::getenv("TMPDIR"), std::getenv("TEMP"), "/tmp"); }

std::string GetHomeFolder() {
  std::string home = known_folders::absoluteEnv("HOME");
  if (home.empty()) {
    std::vector<char> buffer(16384);
    struct passwd pwd {};
    struct passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &pwd, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
      home = result->pw_dir;
  }
  return IncludeTrailingPathDelimiter(std::move(home));
}

std::string GetUserConfigFolder() { return known_folders::xdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string GetUserDataFolder() { return known_folders::xdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string GetCommonDataFolder() {
  {
    std::lock_guard lock(known_folders::commonLock);
    if (!known_folders::commonFolder().empty()) return known_folders::commonFolder();
  }
  const std::string data = GetUserDataFolder();
  return data.empty() ? std::string() : data + "all-users/";
}

void SetCommonDataFolder(std::string folder) {
  std::lock_guard lock(known_folders::commonLock);
  known_folders::commonFolder() = IncludeTrailingPathDelimiter(std::move(folder));
}

}  // namespace qvx
