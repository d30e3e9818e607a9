#include "platform/os/NamedMarkers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "runtime/Exceptions.h"

namespace qvx {

namespace named_markers_detail {

std::mutex folderMutex;
std::string folderOverride;  // guarded by folderMutex

constexpr std::size_t kMaxFileName = 200;

std::string defaultFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
    return std::string(runtime) + "/qvx-locks/";
  const char* tmp = std::getenv("TMPDIR");
  std::string base = (tmp && *tmp == '/') ? tmp : "/tmp";
  if (base.back() != '/') base += '/';
  return base + "qvx-locks-" + std::to_string(::getuid()) + "/";
}

// Creates the folder when missing; true when it is a real folder (no link) owned
// by the current user, so that nobody else can plant or remove lock files in it.
// The folder exists on every use but the first, so it is looked at before any
// attempt to make it: one call to the system per marker instead of two.
bool ensureFolder(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (::lstat(path.c_str(), &st) != 0) return false;
  }
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `path` still names the file open as `fd`: the lock file was not
// removed by its last holder, nor replaced, since `fd` was opened.
bool stillNamed(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(open, named);
}

}  // namespace named_markers_detail

TNamedMarker& TNamedMarker::operator=(TNamedMarker&& other) noexcept {
  if (this != &other) {
    Release();
    FHandle = other.FHandle;
    FPath = std::move(other.FPath);
    other.FHandle = -1;
  }
  return *this;
}

TNamedMarker::~TNamedMarker() { Release(); }

int TNamedMarker::Release() noexcept {
  if (FHandle < 0) return 0;
  const int fd = FHandle;
  FHandle = -1;  // the descriptor is gone even when close reports an error
  // Taking the lock exclusively succeeds only when no one else holds it; anyone
  // who opened the file and waits for it then finds it no longer named by the
  // path and opens the path anew. A shared holder whose upgrade fails loses its
  // lock between the two steps, which is harmless: it is letting go anyway.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && named_markers_detail::stillNamed(fd, FPath)) ::unlink(FPath.c_str());
  return ::close(fd);
}

TNamedMarker TNamedMarker::Open(std::string_view name, bool mustBeNew, bool* alreadyExists) {
  if (alreadyExists) *alreadyExists = false;
  const std::string folder = GetNamedMarkerFolder();
  if (!named_markers_detail::ensureFolder(folder)) return {};
  std::string path = folder + NamedMarkerFileName(name);
  // The file opened may be removed by its last holder before the lock is had;
  // the lock is then on a file nobody else will find, and the path is opened
  // again. Each retry follows a holder's release, so the loop ends; its bound
  // only guards against a folder that is emptied on purpose without end.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {};
    int rc;
    do {
      rc = ::flock(fd, (mustBeNew ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      if (alreadyExists && errno == EWOULDBLOCK) *alreadyExists = true;
      ::close(fd);
      return {};
    }
    if (named_markers_detail::stillNamed(fd, path)) return TNamedMarker(fd, std::move(path));
    ::close(fd);
  }
  return {};
}

void TNamedMarker::Close() {
  if (Release() != 0) RaiseLastOSError();
}

std::string GetNamedMarkerFolder() {
  std::lock_guard lock(named_markers_detail::folderMutex);
  if (!named_markers_detail::folderOverride.empty()) return named_markers_detail::folderOverride;
  return named_markers_detail::defaultFolder();
}

void SetNamedMarkerFolder(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::lock_guard lock(named_markers_detail::folderMutex);
  named_markers_detail::folderOverride = std::move(folder);
}

std::string NamedMarkerFileName(std::string_view name) { return SafeObjectName(name) + ".lock"; }

std::string SafeObjectName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size() + 8);
  for (unsigned char c : name) {
    const bool keep =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  // "." and ".." (and names starting with a dot) must not name the folder itself
  // or hide the file.
  if (out.empty() || out[0] == '.') out.insert(0, "%");
  if (out.size() > named_markers_detail::kMaxFileName) {
    const std::uint64_t h = named_markers_detail::fnv1a(name);
    std::string tail = "~";
    for (int i = 15; i >= 0; --i) tail += kHex[(h >> (4 * i)) & 15];
    out.resize(named_markers_detail::kMaxFileName - tail.size());
    out += tail;
  }
  return out;
}

}  // namespace qvx
