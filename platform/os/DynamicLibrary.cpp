/*
 * Loads shared libraries and looks up their symbols, turning a failure into an exception unless a
 * process-wide hook supplies a replacement. The constructor and GetProcAddress consult that hook;
 * TryLoad and TryGetProcAddress bypass it and report a miss as an object without a handle or as
 * null. The hook is called after the loader lock is released, so it may itself load libraries
 * through this class.
 */
#include "platform/os/DynamicLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace qvx {

namespace dynamic_library {

std::atomic<TLoadFailureHook> hook{nullptr};

// dlerror's text is per thread, but dlopen/dlsym and dlerror must still be read
// as one step: keep them under one lock.
std::mutex loaderLock;

std::string lastLoaderError() {
  const char* text = ::dlerror();
  return text ? std::string(text) : std::string();
}

}  // namespace dynamic_library

TLoadFailureHook SetLoadFailureHook(TLoadFailureHook hook) { return dynamic_library::hook.exchange(hook); }

TLoadFailureHook GetLoadFailureHook() { return dynamic_library::hook.load(); }

// Every path throws, and GetProcAddress relies on that: it has no return after calling this.
void RaiseLoadFailure(int notification, const TLoadFailureInfo& info) {
  if (notification == dliFailGetProc) {
    if (info.ImportByName) throw EGetProcAddress("Could not load " + info.ProcName + " from " + info.LibraryName);
    throw EGetProcAddress("Could not load index " + std::to_string(info.Ordinal) + " from " + info.LibraryName);
  }
  throw ELoadLibrary("Could not load " + info.LibraryName);
}

TDynamicLibrary::TDynamicLibrary(const std::string& libraryName) : FLibraryName(libraryName) {
  TLoadFailureInfo info;
  {
    std::lock_guard lock(dynamic_library::loaderLock);
    // An empty name counts as a failure without reaching dlopen. RTLD_NOW makes unresolved symbols
    // fail the load here instead of at a later call.
    FHandle = libraryName.empty() ? nullptr : ::dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) info.SystemReason = dynamic_library::lastLoaderError();
  }
  if (FHandle) return;
  info.LibraryName = libraryName;
  if (const auto hook = GetLoadFailureHook()) {
    if (void* replacement = hook(dliFailLoadLib, info)) {
      FHandle = replacement;
      // A handle from the hook serves lookups but is not ours to close; Unload just forgets it.
      FOwnsHandle = false;
      return;
    }
  }
  RaiseLoadFailure(dliFailLoadLib, info);
}

TDynamicLibrary TDynamicLibrary::TryLoad(const std::string& libraryName, bool onlyIfLoaded, std::string* reason) {
  TDynamicLibrary library;
  library.FLibraryName = libraryName;
  if (libraryName.empty()) return library;
  std::lock_guard lock(dynamic_library::loaderLock);
  // With RTLD_NOLOAD a handle comes back only if the library is already resident; it still counts
  // as a reference, which Unload gives back through dlclose.
  library.FHandle = ::dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL | (onlyIfLoaded ? RTLD_NOLOAD : 0));
  if (!library.FHandle && reason) *reason = dynamic_library::lastLoaderError();
  return library;
}

TDynamicLibrary::TDynamicLibrary(TDynamicLibrary&& other) noexcept
    : FHandle(other.FHandle), FOwnsHandle(other.FOwnsHandle), FLibraryName(std::move(other.FLibraryName)) {
  // Clearing the source keeps its destructor from closing the handle that now belongs here.
  other.FHandle = nullptr;
}

TDynamicLibrary& TDynamicLibrary::operator=(TDynamicLibrary&& other) noexcept {
  if (this != &other) {
    Unload();
    FHandle = other.FHandle;
    FOwnsHandle = other.FOwnsHandle;
    FLibraryName = std::move(other.FLibraryName);
    other.FHandle = nullptr;
  }
  return *this;
}

TDynamicLibrary::~TDynamicLibrary() { Unload(); }

void TDynamicLibrary::Unload() noexcept {
  if (FHandle && FOwnsHandle) ::dlclose(FHandle);
  FHandle = nullptr;
  FOwnsHandle = true;
}

void* TDynamicLibrary::TryGetProcAddress(const std::string& procName) const {
  if (!FHandle || procName.empty()) return nullptr;
  std::lock_guard lock(dynamic_library::loaderLock);
  ::dlerror();
  return ::dlsym(FHandle, procName.c_str());
}

void* TDynamicLibrary::GetProcAddress(const std::string& procName) const {
  if (void* address = TryGetProcAddress(procName)) return address;
  TLoadFailureInfo info;
  info.LibraryName = FLibraryName;
  info.ProcName = procName;
  info.SystemReason = FHandle ? "symbol not found" : "library not loaded";
  // The hook's address is returned without being stored, so each failing lookup asks again.
  if (const auto hook = GetLoadFailureHook())
    if (void* replacement = hook(dliFailGetProc, info)) return replacement;
  RaiseLoadFailure(dliFailGetProc, info);
}

}  // namespace qvx
