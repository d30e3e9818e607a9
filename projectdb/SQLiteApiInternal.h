// The binding of the project-database library (libtabulon.so in "tools/database"
// beside the executable): loaded once per process by the first gateway that
// needs it, every entry point bound by name, and kept until the end of the
// program. The entry points beyond the bound set are looked up when first used.
#pragma once

#include <string>

#include "platform/tabulon/TabulonApi.h"
#include "platform/tabulon/TabulonEntryPoints.h"

namespace qvx {

// The library's file name when none is set.
inline constexpr const char* DefaultTabulonLibraryName = "libtabulon.so";

// The addresses of the library's entry points, typed as the library declares them.
struct TTabulonEntryPoints {
#define QVX_TABULON_ENTRY(name) decltype(&::name) name = nullptr;
  TABULON_ENTRY_POINTS(QVX_TABULON_ENTRY)
  // Beyond the bound set: null when the library lacks them.
  TABULON_EXTRA_ENTRY_POINTS(QVX_TABULON_ENTRY)
#undef QVX_TABULON_ENTRY
};

class TSQLiteApi_Internal {
public:
  // Loads and binds the library when it is not loaded. Raises Exception "Cannot
  // load the library %s", or "Function "%s" was not found in the DLL "%s"" for
  // a missing name (the library is then released, so that the next call starts
  // again).
  static void EnsureLibraryLoaded();
  // The bound entry points (EnsureLibraryLoaded first).
  static const TTabulonEntryPoints& EntryPoints();
  static bool IsLibraryLoaded();
  // The name the library is loaded by (DefaultTabulonLibraryName, or a path).
  static std::string LibraryName();
  // Releases the library; the next load takes ALibraryName (empty: the default).
  // Gateways and blocks of the released library must be gone.
  static void UnloadLibrary(const std::string& ALibraryName = "") noexcept;
};

}  // namespace qvx
