/*
 * Turns a library name into a path, loads that library and hands its entry points to the caller,
 * who ends up with every address bound or an exception.
 */
#include "projectdb/DatabaseTools.h"

#include <cassert>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "platform/os/ProcessInfo.h"

namespace qvx {

std::string DatabaseToolsFolder() { return GetExecutableFolder() + "tools/database/"; }

std::string DatabaseToolPath(const std::string& AName) {
  return AName.find('/') != std::string::npos ? AName : DatabaseToolsFolder() + AName;
}

void TDatabaseToolLibrary::Load(const std::string& AName, std::span<const char* const> AEntryPoints,
                                std::span<void*> AAddresses) {
  assert(AEntryPoints.size() == AAddresses.size() && "one address per entry point");
  FLibrary.Unload();
  const std::string path = DatabaseToolPath(AName);
  // A module of this path already in the process is preferred; the plain load runs only when that
  // attempt yields nothing.
  FLibrary = TDynamicLibrary::TryLoad(path, true);
  if (!FLibrary.Loaded()) FLibrary = TDynamicLibrary::TryLoad(path);
  if (!FLibrary.Loaded()) throw Exception(Format("Cannot load the library %s", {AName}));
  for (std::size_t i = 0; i < AEntryPoints.size(); ++i) {
    AAddresses[i] = FLibrary.TryGetProcAddress(AEntryPoints[i]);
    if (!AAddresses[i]) {
      FLibrary.Unload();
      // Addresses found before the missing name would point into the released library, so the
      // whole span is cleared.
      for (auto& address : AAddresses) address = nullptr;
      throw Exception(Format("Function \"%s\" was not found in the DLL \"%s\"", {AEntryPoints[i], AName}));
    }
  }
}

}  // namespace qvx
