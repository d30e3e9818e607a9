/*
 * Routes a text to the installed sink or, without one, to standard error while a tracer is
 * attached. The sink is shared state behind a mutex.
 */
#include "platform/os/DebugOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/os/ProcessInfo.h"

namespace qvx {

namespace debug_output {

std::mutex lock;
TDebugOutputSink& sink() {
  static TDebugOutputSink installed;
  return installed;
}

}  // namespace debug_output

bool IsDebuggerAttached() {
  const std::string text = ReadSystemFile("/proc/self/status");
  const auto pos = text.find("TracerPid:");
  if (pos == std::string::npos) return false;
  // Starts after the 10 characters of "TracerPid:"; a digit from 1 to 9 before the line ends means
  // a nonzero pid, so 0 gives false and 1203 gives true.
  for (std::size_t i = pos + 10; i < text.size() && text[i] != '\n'; ++i)
    if (text[i] >= '1' && text[i] <= '9') return true;
  return false;
}

void WriteDebugOutput(std::string_view text) {
  TDebugOutputSink sink;
  {
    std::lock_guard guard(debug_output::lock);
    // Copied so that the call below runs unlocked; a sink may then install another one without
    // deadlock.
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
