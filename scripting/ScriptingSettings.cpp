/*
 * Supplies the scripting server's settings from two places: the password from a private file
 * beside the registry folders, the port and the debug switch from the current user's registry. The
 * two registry readers turn any exception into a fixed fallback. The password reader instead gives
 * no value and a reason when it refuses the file, so a refused file is never mistaken for an
 * absent one.
 */
#include "scripting/ScriptingSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "platform/os/Registry.h"
#include "storage/QueltoRegistry.h"
#include "scripting/AppServer.h"
#include "scripting/ServerEncryption.h"

namespace qvx {

std::filesystem::path ScriptingPasswordFile() {
  std::filesystem::path userRoot =
      TFileRegistryStore::DefaultRootFolders()[static_cast<std::size_t>(TRegistryRoot::HKEY_CURRENT_USER)];
  // A root written as /a/b/ has an empty file name; dropping that first gives /a/b, so the next
  // step reaches /a and not /a/b again.
  if (userRoot.filename().empty()) userRoot = userRoot.parent_path();
  return userRoot.parent_path() / "remote-scripting.secret";
}

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof(name) - 1) != 0) return {};
  return name;
}

std::string DefaultScriptingPassword() { return PasswordGen("ResultViewer3D", HostName()); }

std::optional<std::string> ReadScriptingPassword(std::string& AError, const std::filesystem::path& AFile) {
  AError.clear();
  struct stat info {};
  // lstat does not follow a symbolic link, so a link fails the plain file test below even when its
  // target is a plain file.
  if (lstat(AFile.c_str(), &info) != 0) return DefaultScriptingPassword();
  if (!S_ISREG(info.st_mode)) {
    AError = AFile.string() + " is not a plain file.";
    return std::nullopt;
  }
  // A mode of 0600 or 0400 passes; 0640 is refused for its group bit.
  if (info.st_uid != geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    AError = AFile.string() + " may be read by others than its owner (it must have the mode 600).";
    return std::nullopt;
  }
  std::ifstream file(AFile, std::ios::binary);
  if (!file) {
    AError = AFile.string() + " cannot be read.";
    return std::nullopt;
  }
  std::string password((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
  return password;
}

bool WriteScriptingPassword(const std::string& APassword, std::string& AError, const std::filesystem::path& AFile) {
  std::error_code ignored;
  std::filesystem::create_directories(AFile.parent_path(), ignored);
  const int fd = open(AFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  // The mode given to open applies only to a file it creates, and fchmod narrows one that already
  // existed.
  if (fd < 0 || fchmod(fd, 0600) != 0) {
    if (fd >= 0) close(fd);
    AError = AFile.string() + " cannot be written.";
    return false;
  }
  // An empty password writes 0 of 0 bytes and counts as success; the empty file left behind is
  // read back as an empty password.
  const bool written = write(fd, APassword.data(), APassword.size()) == static_cast<ssize_t>(APassword.size());
  close(fd);
  if (!written) AError = AFile.string() + " cannot be written.";
  return written;
}

bool ScriptingDebugCommandsAllowed() {
  try {
    return TQueltoRegistry::GetBooleanSetting("RemoteScriptingDebugCommands", pt3DVistarViewer, false);
  } catch (...) {
    // A program without a version, or a value of another type: not allowed.
    return false;
  }
}

int ScriptingPortSetting() {
  try {
    TRegistry registry(true);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(TQueltoRegistry::GetProductKey(pt3DVistarViewer)) ||
        !registry.ValueExists("RemoteScriptingPort"))
      return kDefaultServerPort;
    const std::int32_t port = registry.ReadInteger("RemoteScriptingPort");
    // The range is checked here on reading, because SetScriptingPortSetting stores the number as
    // given.
    return port >= kMinServerPort && port <= 65535 ? port : kDefaultServerPort;
  } catch (...) {
    // A program without a version, or a value of another type: the default port.
    return kDefaultServerPort;
  }
}

void SetScriptingPortSetting(int APort) {
  TRegistry registry(false);
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  if (registry.OpenKey(TQueltoRegistry::GetProductKey(pt3DVistarViewer), true))
    registry.WriteInteger("RemoteScriptingPort", APort);
}

}  // namespace qvx
