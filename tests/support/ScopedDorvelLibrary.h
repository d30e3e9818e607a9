// Binds the VTK writer library for the length of a scope: the built-in writer
// (no path) or a shared library; whatever was bound before is released on
// entry and on exit.
#pragma once

#include <optional>
#include <string>

#include "features/export/DorvelDllLoader.h"

namespace qvx::test {

class ScopedDorvelLibrary {
public:
  explicit ScopedDorvelLibrary(const std::optional<std::string>& APath = std::nullopt) {
    TDorvelDllLoader::UnloadDll();
    TDorvelDllLoader::LoadDLL(APath);
  }
  ~ScopedDorvelLibrary() { TDorvelDllLoader::UnloadDll(); }
  ScopedDorvelLibrary(const ScopedDorvelLibrary&) = delete;
  ScopedDorvelLibrary& operator=(const ScopedDorvelLibrary&) = delete;
};

}  // namespace qvx::test
