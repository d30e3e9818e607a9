/*
 * Creates project, results and mesh objects through an exchangeable library and turns failures
 * into exceptions. Each creation function picks the installed or the shared library, converts its
 * texts to UTF-16, sets the search folder for the call and lets Adopt check the status and take
 * over the reference. The shared library loads inside that call, so it sees the folder just set.
 * FLock guards its members and stateLock the variables of the namespace; where both are held,
 * FLock is taken first.
 */
#include "model/VistarXWrapper.h"

#include <filesystem>
#include <mutex>

#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "platform/os/ProcessInfo.h"

namespace qvx {

namespace vistarx_wrapper {

// Guards the three variables below. It is not recursive, so code holding it must not call
// GetDllDirectory, SetDllDirectory or CurrentLibrary.
std::mutex stateLock;
std::string dllDirectory;
std::shared_ptr<IVistarLibrary> installedLibrary;
TLoadFailureHook previousHook = nullptr;

// The library itself: loaded by the first call that needs it, from the search
// folder in effect at that moment (the library finds its own dependencies
// through its run path); each function is looked up on its first use. A failed
// load is tried again by the next call.
class TVistarSharedLibrary final : public IVistarLibrary {
public:
  TVistarStatus CreateProject(const char16_t* AFileName, std::int32_t AProjectType, IProject** AResult) override {
    return Resolve(FCreateProject, "CreateProject")(AFileName, AProjectType, AResult);
  }
  TVistarStatus CreateResults(const char16_t* AFileName, const char16_t* AText, std::uint64_t AIndex,
                              std::int32_t AProjectType, IResults** AResult) override {
    return Resolve(FCreateResults, "CreateResults")(AFileName, AText, AIndex, AProjectType, AResult);
  }
  TVistarStatus CreateMesh(const char16_t* AFileName, const char16_t* AText, std::int32_t AValue,
                           IMesh** AResult) override {
    return Resolve(FCreateMesh, "CreateMesh")(AFileName, AText, AValue, AResult);
  }

  bool Loaded() {
    std::lock_guard lock(FLock);
    return FLibrary.Loaded();
  }

  void Unload() {
    std::lock_guard lock(FLock);
    // The slots point into the library and Resolve looks up only null ones, so they are cleared
    // together with it.
    FCreateProject = nullptr;
    FCreateResults = nullptr;
    FCreateMesh = nullptr;
    FLibrary.Unload();
  }

private:
  template <class F>
  F Resolve(F& ASlot, const char* AName) {
    std::lock_guard lock(FLock);
    if (!FLibrary.Loaded()) {
      // GetDllDirectory takes stateLock while FLock is held, so code that holds stateLock must not
      // call into this class.
      const std::string folder = GetDllDirectory();
      // With the folder "/opt/app/python" the path is "/opt/app/python/libvistar.so"; with no
      // folder it is the bare file name, left to the system's search.
      const std::string path = folder.empty() ? std::string(VistarLibraryName)
                                              : (std::filesystem::path(folder) / VistarLibraryName).string();
      FLibrary = TDynamicLibrary(path);
    }
    // A lookup that raises leaves the slot null, so the next call tries the name again.
    if (!ASlot) ASlot = FLibrary.GetProc<F>(AName);
    return ASlot;
  }

  std::mutex FLock;
  TDynamicLibrary FLibrary;
  TVistarCreateProject FCreateProject = nullptr;
  TVistarCreateResults FCreateResults = nullptr;
  TVistarCreateMesh FCreateMesh = nullptr;
};

TVistarSharedLibrary& SharedLibrary() {
  static TVistarSharedLibrary library;
  return library;
}

// The installed library, or the shared library (not owned) when none is.
std::shared_ptr<IVistarLibrary> CurrentLibrary() {
  {
    std::lock_guard lock(stateLock);
    // The returned copy keeps the installed library alive through the call, even if
    // SetVistarLibrary replaces it meanwhile.
    if (installedLibrary) return installedLibrary;
  }
  // Aliasing an empty owner gives a non-null pointer without a reference count, so the static
  // object is never deleted through it.
  return std::shared_ptr<IVistarLibrary>(std::shared_ptr<IVistarLibrary>(), &SharedLibrary());
}

// Puts the search folder back to the system default when the call ends, also
// when it raises.
class TSearchFolderScope {
public:
  TSearchFolderScope() { SetDllDirectoryToSubfolder("python"); }
  ~TSearchFolderScope() {
    try {
      // This may run while an exception unwinds the call; a second one leaving the destructor
      // would end the program.
      SetDllDirectory(std::string());
    } catch (...) {}
  }
  TSearchFolderScope(const TSearchFolderScope&) = delete;
  TSearchFolderScope& operator=(const TSearchFolderScope&) = delete;
};

template <class T>
std::shared_ptr<T> Adopt(TVistarStatus AStatus, T* AObject) {
  // A failed call may still have handed out an object, whose reference is dropped before raising.
  // A success status with a null object gives an empty pointer and no error.
  if (!VistarSucceeded(AStatus)) {
    if (AObject) AObject->Release();
    throw ESafecallException(AStatus);
  }
  return AdoptVistarObject(AObject);
}

bool IsVistarLibrary(const std::string& ALibraryName) {
  // Only the last path component counts: "/opt/app/python/libvistar.so" matches, "libvistar.so.1"
  // does not.
  return std::filesystem::path(ALibraryName).filename() == VistarLibraryName;
}

}  // namespace vistarx_wrapper

std::shared_ptr<IVistarLibrary> SetVistarLibrary(std::shared_ptr<IVistarLibrary> ALibrary) {
  std::lock_guard lock(vistarx_wrapper::stateLock);
  // The replaced library leaves through the parameter, so if the caller drops it, its destructor
  // runs after stateLock is released.
  std::swap(vistarx_wrapper::installedLibrary, ALibrary);
  return ALibrary;
}

bool IsVistarLibraryLoaded() { return vistarx_wrapper::SharedLibrary().Loaded(); }

void UnloadVistarLibrary() { vistarx_wrapper::SharedLibrary().Unload(); }

std::shared_ptr<IProject> CreateVistarProject(const std::string& AFileName, std::int32_t AProjectType) {
  const auto library = vistarx_wrapper::CurrentLibrary();
  const std::u16string fileName = Utf8ToUtf16(AFileName);
  // Declared after the conversion, so that a conversion that raises leaves the search folder
  // alone.
  vistarx_wrapper::TSearchFolderScope scope;
  IProject* result = nullptr;
  const TVistarStatus status = library->CreateProject(fileName.c_str(), AProjectType, &result);
  return vistarx_wrapper::Adopt(status, result);
}

std::shared_ptr<IResults> CreateVistarResults(const std::string& AFileName, const std::string& AText,
                                              std::uint64_t AIndex, std::int32_t AProjectType) {
  const auto library = vistarx_wrapper::CurrentLibrary();
  const std::u16string fileName = Utf8ToUtf16(AFileName), text = Utf8ToUtf16(AText);
  vistarx_wrapper::TSearchFolderScope scope;
  IResults* result = nullptr;
  const TVistarStatus status = library->CreateResults(fileName.c_str(), text.c_str(), AIndex, AProjectType, &result);
  return vistarx_wrapper::Adopt(status, result);
}

std::shared_ptr<IMesh> CreateVistarMesh(const std::string& AFileName, const std::string& AText, std::int32_t AValue) {
  const auto library = vistarx_wrapper::CurrentLibrary();
  const std::u16string fileName = Utf8ToUtf16(AFileName), text = Utf8ToUtf16(AText);
  vistarx_wrapper::TSearchFolderScope scope;
  IMesh* result = nullptr;
  const TVistarStatus status = library->CreateMesh(fileName.c_str(), text.c_str(), AValue, &result);
  return vistarx_wrapper::Adopt(status, result);
}

// The executable folder ends with "/", so "/opt/app/" and "python" give "/opt/app/python".
void SetDllDirectoryToSubfolder(const std::string& ASubfolder) { SetDllDirectory(GetExecutableFolder() + ASubfolder); }

void SetDllDirectory(const std::string& AFolder) {
  std::lock_guard lock(vistarx_wrapper::stateLock);
  vistarx_wrapper::dllDirectory = AFolder;
}

std::string GetDllDirectory() {
  std::lock_guard lock(vistarx_wrapper::stateLock);
  return vistarx_wrapper::dllDirectory;
}

void* VistarDelayLoadFailureHook(int ANotification, const TLoadFailureInfo& AInfo) {
  if (vistarx_wrapper::IsVistarLibrary(AInfo.LibraryName)) {
    const std::string library = VistarLibraryName;
    if (ANotification == dliFailLoadLib) throw ELoadLibrary(Format("Could not load %s.", {library}));
    if (ANotification == dliFailGetProc) {
      if (AInfo.ImportByName) throw EGetProcAddress(Format("Could not load %s from %s.", {AInfo.ProcName, library}));
      // An import by number has no name to show: ordinal 7 gives "Could not load index 7 from
      // libvistar.so."
      throw EGetProcAddress(Format("Could not load index %d from %s.", {static_cast<int>(AInfo.Ordinal), library}));
    }
  }
  TLoadFailureHook previous;
  {
    // Copied out so that the earlier hook runs without stateLock and may itself call functions
    // that take it.
    std::lock_guard lock(vistarx_wrapper::stateLock);
    previous = vistarx_wrapper::previousHook;
  }
  return previous ? previous(ANotification, AInfo) : nullptr;
}

void InitializeVistarXWrapper() {
  const TLoadFailureHook previous = SetLoadFailureHook(&VistarDelayLoadFailureHook);
  std::lock_guard lock(vistarx_wrapper::stateLock);
  // Installed twice, the hook must not become its own predecessor.
  if (previous != &VistarDelayLoadFailureHook) vistarx_wrapper::previousHook = previous;
}

void FinalizeVistarXWrapper() {
  TLoadFailureHook previous;
  {
    std::lock_guard lock(vistarx_wrapper::stateLock);
    previous = vistarx_wrapper::previousHook;
    vistarx_wrapper::previousHook = nullptr;
  }
  // Only our own hook is put back; one installed after it stays.
  if (GetLoadFailureHook() == &VistarDelayLoadFailureHook) SetLoadFailureHook(previous);
}

}  // namespace qvx
