// Shared libraries loaded at run time (dlopen/dlsym), with the load errors the
// program expects from libraries it binds late:
//   ELoadLibrary     "Could not load <library>"
//   EGetProcAddress  "Could not load <function> from <library>"
//                    ("Could not load index <n> from <library>" for a numbered entry)
// both derived from EDelayedLoadingException.
//
// Before raising, a failure is offered to the installed failure hook, which may
// raise its own exception, supply a replacement, or return nothing to let the
// default error be raised. A hook that wants to add to an earlier one keeps the
// previous hook that SetLoadFailureHook returns and passes on what it does not handle.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EDelayedLoadingException, Exception);
QVX_DECLARE_EXCEPTION(ELoadLibrary, EDelayedLoadingException);
QVX_DECLARE_EXCEPTION(EGetProcAddress, EDelayedLoadingException);

// The kinds of failure, with the numbers of the late-binding notifications.
inline constexpr int dliFailLoadLib = 3;
inline constexpr int dliFailGetProc = 4;

struct TLoadFailureInfo {
  std::string LibraryName;
  std::string ProcName;      // empty for a library failure or a numbered entry
  bool ImportByName = true;  // false: the entry is numbered (Ordinal)
  std::uint32_t Ordinal = 0;
  std::string SystemReason;  // the loader's own explanation (dlerror), for logs
};

// Returns a replacement (a library handle for dliFailLoadLib, a function address
// for dliFailGetProc) or nullptr to let the default error be raised.
using TLoadFailureHook = void* (*)(int notification, const TLoadFailureInfo& info);

// Installs `hook` (nullptr: none) and returns the hook installed before.
TLoadFailureHook SetLoadFailureHook(TLoadFailureHook hook);
TLoadFailureHook GetLoadFailureHook();

// The default errors for a failure (what the program's own hook raises).
[[noreturn]] void RaiseLoadFailure(int notification, const TLoadFailureInfo& info);

// One loaded library. Move-only; unloads on destruction.
class TDynamicLibrary {
public:
  TDynamicLibrary() = default;
  // Loads the library (dlopen, RTLD_NOW | RTLD_LOCAL); raises as described above.
  explicit TDynamicLibrary(const std::string& libraryName);
  // Loads without raising and without the failure hook: an unloaded object when
  // the library cannot be loaded, with the loader's explanation in `reason`.
  // With `onlyIfLoaded` the library is taken only when the process has loaded it
  // already (a new reference to it, released as any other).
  static TDynamicLibrary TryLoad(const std::string& libraryName, bool onlyIfLoaded = false,
                                 std::string* reason = nullptr);
  TDynamicLibrary(TDynamicLibrary&& other) noexcept;
  TDynamicLibrary& operator=(TDynamicLibrary&& other) noexcept;
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;
  ~TDynamicLibrary();

  bool Loaded() const noexcept { return FHandle != nullptr; }
  const std::string& LibraryName() const noexcept { return FLibraryName; }

  // The address of a function; raises as described above.
  void* GetProcAddress(const std::string& procName) const;
  // The address, or nullptr when the library lacks it (no hook, no error).
  void* TryGetProcAddress(const std::string& procName) const;

  template <class F>
  F GetProc(const std::string& procName) const {
    return reinterpret_cast<F>(GetProcAddress(procName));
  }

  void Unload() noexcept;

private:
  void* FHandle = nullptr;
  bool FOwnsHandle = true;
  std::string FLibraryName;
};

}  // namespace qvx
