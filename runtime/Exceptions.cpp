/*
 * Fills an exception's call stack at construction, if its thread records and a process-wide
 * capture routine is installed, and turns errno codes and exception_ptr values into exceptions or
 * text.
 */
#include "runtime/Exceptions.h"

#include <cerrno>
#include <cstring>

#include <atomic>

namespace qvx {

namespace exceptions_detail {
std::atomic<TExceptionCallStacks::TCapture> capture{nullptr};
thread_local bool recording = false;
}  // namespace exceptions_detail

void Exception::CaptureCallStack() {
  // Testing the thread's own flag first spares non-recording threads the shared atomic load.
  if (!exceptions_detail::recording) return;
  const auto capture = exceptions_detail::capture.load(std::memory_order_acquire);
  if (!capture) return;
  // A failing capture must not turn one exception into another.
  try {
    FCallStack = capture();
  } catch (...) {}
}

void TExceptionCallStacks::SetCapture(TCapture capture) noexcept {
  exceptions_detail::capture.store(capture, std::memory_order_release);
}

bool TExceptionCallStacks::SetRecordingOnThisThread(bool on) noexcept {
  const bool previous = exceptions_detail::recording;
  exceptions_detail::recording = on;
  return previous;
}

bool TExceptionCallStacks::RecordingOnThisThread() noexcept { return exceptions_detail::recording; }

std::string TExceptionCallStacks::Of(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    // An exception_ptr gives no direct access to its object, so it is rethrown and caught; the
    // text is copied out before the handler ends.
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.CallStack();
  } catch (...) {
    return {};
  }
}

void RaiseLastOSError(int code) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not live in the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  throw EOSError("System Error.  Code: " + std::to_string(code) + ".\n" + text);
}

// Call this straight after the failing call, since later library calls may overwrite errno.
void RaiseLastOSError() { RaiseLastOSError(errno); }

std::string ExceptionMessage(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    // Reached for thrown objects outside std::exception, such as an int.
    return "Unknown exception";
  }
}

}  // namespace qvx
