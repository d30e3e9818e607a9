#include "platform/os/DebugOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

namespace qvx {

namespace debug_output {

std::mutex lock;
TDebugOutputSink& sink() {
  static TDebugOutputSink installed;
  return installed;
}

}  // namespace debug_output

bool IsDebuggerAttached() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  char chunk[2048];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  const auto pos = text.find("TracerPid:");
  if (pos == std::string::npos) return false;
  for (std::size_t i = pos + 10; i < text.size() && text[i] != '\n'; ++i)
    if (text[i] >= '1' && text[i] <= '9') return true;
  return false;
}

void WriteDebugOutput(std::string_view text) {
  TDebugOutputSink sink;
  {
    std::lock_guard guard(debug_output::lock);
    sink = debug_output::sink();
  }
  if (sink) {
    sink(text);
    return;
  }
  if (!IsDebuggerAttached()) return;
  std::string line(text);
  if (line.empty() || line.back() != '\n') line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

TDebugOutputSink SetDebugOutputSink(TDebugOutputSink sink) {
  std::lock_guard guard(debug_output::lock);
  std::swap(debug_output::sink(), sink);
  return sink;
}

}  // namespace qvx
