// The scripting server's password file (any bytes, its owner's alone): read
// as the password without its trailing line ends, written and read again the
// same; the same file readable by others is refused with its reason.
#include <sys/stat.h>

#include <optional>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "scripting/ScriptingSettings.h"

QVX_FUZZ_TARGET(ScriptingPasswordFile, AData, ASize) {
  using namespace qvx;
  const std::string file = fuzz::WriteTemporaryFile("scripting/remote-scripting.secret", AData, ASize);
  ::chmod(file.c_str(), 0600);
  std::string error;
  const std::optional<std::string> password = ReadScriptingPassword(error, file);
  if (!password || !error.empty()) __builtin_trap();
  std::string expected(reinterpret_cast<const char*>(AData), ASize);
  while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
  if (*password != expected) __builtin_trap();
  if (!WriteScriptingPassword(*password, error, file)) __builtin_trap();
  if (ReadScriptingPassword(error, file) != password) __builtin_trap();
  ::chmod(file.c_str(), 0644);
  if (ReadScriptingPassword(error, file) || error.empty()) __builtin_trap();
  return 0;
}
