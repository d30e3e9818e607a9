// The libraries the program reads project databases with (the database library
// and the element-topology library) lie in "tools/database" beside the
// program's executable and are loaded at run time and bound by name.
#pragma once

#include <span>
#include <string>

#include "platform/os/DynamicLibrary.h"

namespace qvx {

// "<folder of the executable>/tools/database/".
std::string DatabaseToolsFolder();

// The file a library name stands for: the name itself when it holds a "/",
// else that name in DatabaseToolsFolder().
std::string DatabaseToolPath(const std::string& AName);

// One loaded library of the database tools.
class TDatabaseToolLibrary {
public:
  // Loads the library AName stands for (taking the process's module of that
  // path when it has one) and binds AEntryPoints, in order, into AAddresses
  // (as many). Raises Exception "Cannot load the library %s" with AName when
  // it cannot be loaded, and "Function "%s" was not found in the DLL "%s"" with
  // the entry point and AName for a missing name, the library then released.
  void Load(const std::string& AName, std::span<const char* const> AEntryPoints, std::span<void*> AAddresses);

  bool Loaded() const noexcept { return FLibrary.Loaded(); }
  // The address of an entry point beyond the bound ones; null when the library lacks it.
  void* TryGetProcAddress(const char* AName) const {
    return FLibrary.Loaded() ? FLibrary.TryGetProcAddress(AName) : nullptr;
  }
  void Unload() noexcept { FLibrary.Unload(); }

private:
  TDynamicLibrary FLibrary;
};

}  // namespace qvx
