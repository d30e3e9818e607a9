// Points the per-user settings folder (XDG_CONFIG_HOME) at a fresh temporary
// folder for the life of the guard, so that dialogs remembering their defaults
// start as for a new user and write nothing outside the test.
//
//   ScopedUserSettingsFolder settings;
//   TPrintCopyDialog dialog(...);              // reads and writes below settings.Folder()
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/ScopedTempFolder.h"

namespace qvx::test {

class ScopedUserSettingsFolder {
public:
  ScopedUserSettingsFolder() {
    if (const char* previous = std::getenv("XDG_CONFIG_HOME")) FPrevious = previous;
    ::setenv("XDG_CONFIG_HOME", FFolder.Folder().c_str(), 1);
  }
  ~ScopedUserSettingsFolder() {
    if (FPrevious) ::setenv("XDG_CONFIG_HOME", FPrevious->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  ScopedUserSettingsFolder(const ScopedUserSettingsFolder&) = delete;
  ScopedUserSettingsFolder& operator=(const ScopedUserSettingsFolder&) = delete;

  const std::string& Folder() const { return FFolder.Folder(); }

private:
  ScopedTempFolder FFolder;
  std::optional<std::string> FPrevious;
};

}  // namespace qvx::test
