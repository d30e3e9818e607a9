#include "core/runtime/Exceptions.h"

#include <cerrno>
#include <cstring>

namespace qvx {

void RaiseLastOSError(int code) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not live in the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  throw EOSError("System Error.  Code: " + std::to_string(code) + ".\n" + text);
}

void RaiseLastOSError() { RaiseLastOSError(errno); }

std::string ExceptionMessage(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace qvx
