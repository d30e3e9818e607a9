// Sets an environment variable for the life of the guard, then restores it.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace qvx::test {

class ScopedEnv {
public:
  ScopedEnv(const char* AName, const std::string& AValue) : FName(AName) {
    if (const char* old = std::getenv(AName)) FOld = old;
    ::setenv(AName, AValue.c_str(), 1);
  }
  ~ScopedEnv() {
    if (FOld) ::setenv(FName, FOld->c_str(), 1);
    else ::unsetenv(FName);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* FName;
  std::optional<std::string> FOld;
};

}  // namespace qvx::test
