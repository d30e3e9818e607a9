/*
 * Reads folders and single entries through POSIX calls and turns what they report into attribute
 * bits, sizes and local times. A listing runs from ForEachDirectoryName through statEntry and
 * fillEntry into a sorted vector; a single entry takes the same last two steps, so both report
 * alike. Mask matching and path resolution stand apart from this. System call failures come back
 * as false or an empty string.
 */
#include "platform/os/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "runtime/AsciiText.h"
#include "runtime/Utf.h"

namespace qvx {

namespace file_system {

// The byte after the character at `pos` ("?" stands for one whole character).
std::size_t nextChar(std::string_view s, std::size_t pos) {
  DecodeUtf8At(s, pos);
  return pos;
}

struct TDirCloser {
  void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};

// Only the last star needs remembering, since it can absorb whatever an earlier one could. With
// name "abcbc" and mask "a*bc" the star first takes nothing and "bc" matches, but the mask ends
// with two characters left; the star then grows to "b" and to "bc", after which the final "bc"
// matches.
bool matchFrom(std::string_view name, std::size_t n, std::string_view mask, std::size_t m) {
  // Iterative wildcard matching with back-tracking to the last "*".
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, so that a star in the mask stays a wildcard even where
    // the name holds a star.
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && mask[m] == '?') {
      ++m;
      n = nextChar(name, n);
    } else if (m < mask.size() && AsciiLowerChar(mask[m]) == AsciiLowerChar(name[n])) {
      ++m;
      ++n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      starName = nextChar(name, starName);
      n = starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// The entry's Name must be set beforehand, because the hidden bit is read from it. Given a target,
// a link takes size, time and write permission from it; otherwise it describes itself.
void fillEntry(const struct stat& link, const struct stat* target, TDirectoryEntry& entry) {
  const bool isLink = S_ISLNK(link.st_mode);
  const struct stat& st = (isLink && target) ? *target : link;
  entry.Attr = 0;
  if (isLink) entry.Attr |= faSymLink;
  if (S_ISDIR(st.st_mode) && !isLink) entry.Attr |= faDirectory;
  else if (S_ISREG(st.st_mode)) entry.Attr |= faArchive;
  else if (!S_ISDIR(st.st_mode) && !isLink) entry.Attr |= faSysFile;
  if ((st.st_mode & S_IWUSR) == 0) entry.Attr |= faReadOnly;
  if (!entry.Name.empty() && entry.Name[0] == '.') entry.Attr |= faHidden;
  entry.Size = (entry.Attr & faDirectory) ? 0 : static_cast<std::int64_t>(st.st_size);
  entry.Time = UnixTimeToLocalDateTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

bool statEntry(const std::string& path, TDirectoryEntry& entry) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) return false;
  struct stat target {};
  // A target that cannot be reached does not fail the entry: a dangling link is still reported,
  // with its own data.
  const bool hasTarget = S_ISLNK(link.st_mode) && ::stat(path.c_str(), &target) == 0;
  fillEntry(link, hasTarget ? &target : nullptr, entry);
  return true;
}

}  // namespace file_system

TDateTime UnixTimeToLocalDateTime(std::int64_t seconds, std::int64_t nanoseconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm local {};
  std::int64_t offset = 0;
  // If the conversion fails, the offset stays 0 and the result is in UTC.
  if (::localtime_r(&t, &local)) offset = local.tm_gmtoff;
  const std::int64_t localSeconds = seconds + offset;
  // Integer division rounds toward zero, so times before 1970 are rounded down by hand to keep
  // secondOfDay within 0 to 86399: -1 gives day -1 and second 86399.
  const std::int64_t days = localSeconds >= 0 ? localSeconds / 86400 : -((-localSeconds + 86399) / 86400);
  const std::int64_t secondOfDay = localSeconds - days * 86400;
  const std::int64_t milliseconds = secondOfDay * 1000 + nanoseconds / 1000000;
  return UnixDateDelta + static_cast<double>(days) + static_cast<double>(milliseconds) / MSecsPerDay;
}

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  // Matched literally, "*.*" would demand a point and miss a name such as "Makefile".
  if (mask == "*.*" || mask == "*") return true;
  return file_system::matchFrom(name, 0, mask, 0);
}

bool ForEachDirectoryName(const std::string& folder, const std::function<void(std::string_view)>& AOnName) {
  const std::unique_ptr<DIR, file_system::TDirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return false;
  while (const dirent* d = ::readdir(dir.get())) {
    // The view points into storage that the next readdir may overwrite, so a callback that keeps a
    // name must copy it.
    const std::string_view name = d->d_name;
    if (name != "." && name != "..") AOnName(name);
  }
  return true;
}

bool ReadDirectoryEntries(const std::string& folder, std::vector<TDirectoryEntry>& entries) {
  entries.clear();
  // An empty folder leaves the prefix empty, so names resolve against the current directory, the
  // same one opened as ".".
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  const bool read = ForEachDirectoryName(folder, [&](std::string_view name) {
    TDirectoryEntry entry;
    entry.Name = std::string(name);
    if (file_system::statEntry(prefix + entry.Name, entry))
      entries.push_back(std::move(entry));  // else vanished meanwhile
  });
  if (!read) return false;
  std::sort(entries.begin(), entries.end(), [](const TDirectoryEntry& a, const TDirectoryEntry& b) {
    const int c = CompareTextAscii(a.Name, b.Name);
    // The exact comparison orders names that differ only in letter case, so the result does not
    // depend on the listing order.
    return c != 0 ? c < 0 : a.Name < b.Name;
  });
  return true;
}

bool GetDirectoryEntry(const std::string& path, TDirectoryEntry& entry) {
  // With a trailing slash lstat would follow a link to a folder, and Name would come out empty.
  // The root keeps its slash and does get an empty Name.
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const auto slash = trimmed.rfind('/');
  entry.Name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  return file_system::statEntry(trimmed, entry);
}

bool ReadFileLastWriteTime(const std::string& fileName, TDateTime& time) {
  struct stat st {};
  if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0) return false;
  time = UnixTimeToLocalDateTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return true;
}

std::string CanonicalPathOfExisting(const std::string& path) {
  if (path.empty()) return {};
  // The kernel keeps the resolved path of an open file: a path-only descriptor
  // and one readlink of it replace resolving each component on its own.
  const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string result(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), result.data(), result.size());
    if (n < 0) {
      result.clear();
      break;
    }
    // readlink cuts a long path without an error, so a result that fills the buffer may be
    // incomplete; it is read again into one twice the size.
    if (static_cast<std::size_t>(n) < result.size()) {
      result.resize(static_cast<std::size_t>(n));
      break;
    }
    result.resize(result.size() * 2);
  }
  ::close(fd);
  // A path outside the process's root, or of an entry removed meanwhile, is no path to use.
  static constexpr std::string_view kDeleted = " (deleted)";
  if (result.empty() || result.front() != '/' ||
      (result.size() >= kDeleted.size() &&
       result.compare(result.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0))
    return {};
  return result;
}

}  // namespace qvx
