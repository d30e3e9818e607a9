// Points the hidden-toggle folder at a fresh temporary folder and empties the
// toggle cache for the life of the guard; afterwards the folder, the cached
// values and the command line are as they were, and the temporary folder is gone.
//
//   ScopedToggles toggles;
//   toggles.CreateToggleFile("MPM_MODE");
//   GetHiddenSetting("mpm_mode");   // true
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/HiddenSettings.h"

namespace qvx::test {

class ScopedToggles {
public:
  ScopedToggles() : FSavedFolder(GetToggleFolder()), FSavedValues(GetRuntimeSettings().ToArray()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvx-toggles-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary toggle folder");
    FFolder = pattern + "/";
    GetRuntimeSettings().Clear();
    SetToggleFolder(FFolder);
  }

  ~ScopedToggles() {
    SetToggleFolder(FSavedFolder);
    auto& settings = GetRuntimeSettings();
    settings.Clear();
    for (const auto& [name, value] : FSavedValues) settings.AddOrSetValue(name, value);
    std::error_code ec;
    std::filesystem::remove_all(FFolder, ec);
  }

  ScopedToggles(const ScopedToggles&) = delete;
  ScopedToggles& operator=(const ScopedToggles&) = delete;

  // The toggle folder, with its trailing "/".
  const std::string& Folder() const { return FFolder; }

  // Creates the toggle file `name` (an empty file) in the toggle folder.
  void CreateToggleFile(const std::string& name) const { std::ofstream(FFolder + name).close(); }
  void RemoveToggleFile(const std::string& name) const { std::filesystem::remove(FFolder + name); }

private:
  std::string FSavedFolder;
  std::vector<std::pair<std::string, bool>> FSavedValues;
  std::string FFolder;
};

}  // namespace qvx::test
