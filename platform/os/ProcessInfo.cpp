/*
 * Answers where the running program lies and how it was started, by reading Linux's /proc. The
 * executable path is resolved once and kept, while the command line is read again at each call
 * through ReadSystemFile. ParamCount and ParamStr both work on the split words, except that index
 * 0 gives the resolved path instead of word 0.
 */
#include "platform/os/ProcessInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace qvx {

namespace process_info {

std::string ReadExecutableLink() {
  std::string buffer(PATH_MAX, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long path silently, so only a result shorter than the buffer is surely
    // whole.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // the path may have been cut: try a larger buffer
  }
}

}  // namespace process_info

std::string GetExecutableFileName() {
  // The executable does not move while the process runs; resolve it once.
  static const std::string name = process_info::ReadExecutableLink();
  return name;
}

std::string GetExecutableFolder() {
  const std::string name = GetExecutableFileName();
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return {};
  // The slash is kept: "/opt/app/tool" gives "/opt/app/".
  return name.substr(0, slash + 1);
}

std::string ReadSystemFile(const char* path) {
  std::string content;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return content;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // Zero marks the end of the file; a failing read ends the loop too and keeps what came before.
    if (n <= 0) break;
    content.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

std::vector<std::string> GetProcessCommandLineWords() {
  // /proc/self/cmdline holds the words, each ended by a NUL byte.
  const std::string raw = ReadSystemFile("/proc/self/cmdline");
  std::vector<std::string> words;
  std::size_t start = 0;
  // The bytes "a", NUL, NUL, "b", NUL give "a", "" and "b"; the last NUL adds no word, since start
  // then equals the size.
  while (start < raw.size()) {
    auto end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    words.emplace_back(raw, start, end - start);
    start = end + 1;
  }
  return words;
}

int ParamCount() {
  const auto words = GetProcessCommandLineWords();
  return words.empty() ? 0 : static_cast<int>(words.size() - 1);
}

std::string ParamStr(int index) {
  if (index == 0) return GetExecutableFileName();
  const auto words = GetProcessCommandLineWords();
  if (index < 0 || static_cast<std::size_t>(index) >= words.size()) return {};
  return words[static_cast<std::size_t>(index)];
}

}  // namespace qvx
