/*
 * Binds a C logging library at run time and offers it in two layers: static wrapper functions, and
 * a singleton logger whose class-level calls reach the wrapper through virtual methods. A typical
 * wrapper call locks the one process-wide binding, converts its texts to UTF-16, loads the library
 * if needed, calls the function and then queries the library's error state. The lock covers both
 * the call and the query, so an error is matched to the wrapper call that caused it. The helpers
 * that work on the binding expect their caller to hold the lock, except LogAt, which takes it.
 */
#include "ui/shell/CorvaneLoggingWrapper.h"

#include <array>
#include <mutex>
#include <vector>

#include "core/ShellTools.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/os/ProcessInfo.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

namespace corvane_logging {

using THasErrorOccured = bool (*)();
using TGetLastErrorMessage = void (*)(const char** AMessage);
using TActivateProvider = void (*)(std::uint16_t AProvider);
using TDeactivateProvider = void (*)();
using TIsProviderActive = bool (*)();
using TSetLoggingOption = void (*)(const char16_t* AName, const char16_t* AValue);
using TGetLoggingOption = void (*)(const char16_t* AName, char16_t* ABuffer, std::int32_t ASize);
using TSetServerity = void (*)(const char16_t* AChannel, std::uint8_t ASeverity);
using TSetMaximumMessageSize = void (*)(std::uint32_t ASize);
using TLogMessage = void (*)(const char16_t* AChannel, std::uint8_t ASeverity, const char16_t* AMessage);
using TLogAtSeverity = void (*)(const char16_t* AChannel, const char16_t* AMessage);

// The bound names in binding order.
constexpr std::array<const char*, 16> kNames{"HasErrorOccured",
                                             "GetLastErrorMessage",
                                             "ActivateProvider",
                                             "DeactivateProvider",
                                             "IsProviderActive",
                                             "SetLoggingOption",
                                             "GetLoggingOption",
                                             "SetServerity",
                                             "SetMaximumMessageSize",
                                             "LogMessage",
                                             "LogFatal",
                                             "LogError",
                                             "LogWarning",
                                             "LogInformation",
                                             "LogDebug",
                                             "LogTrace"};
// Each enumerator is the index of its function in both kNames and TBinding::Functions, so the two
// lists must keep the same order: nLogMessage is 9, and kNames[9] is "LogMessage". An entry added
// to one list alone would bind calls to the wrong function.
enum TName : std::size_t {
  nHasErrorOccured,
  nGetLastErrorMessage,
  nActivateProvider,
  nDeactivateProvider,
  nIsProviderActive,
  nSetLoggingOption,
  nGetLoggingOption,
  nSetServerity,
  nSetMaximumMessageSize,
  nLogMessage,
  nLogFatal,
  nLogError,
  nLogWarning,
  nLogInformation,
  nLogDebug,
  nLogTrace
};

// Counted in UTF-16 units, not bytes, and passed to the library as the size of the buffer.
constexpr std::int32_t kOptionBufferSize = 10000;

// The state shared by all wrapper calls, guarded by Lock. Functions holds either 16 valid
// pointers, while Library is loaded, or only nulls; Bound and UnloadLocked change the two together
// to keep it so.
struct TBinding {
  std::recursive_mutex Lock;
  std::string Folder = GetExecutableFolder();
  TDynamicLibrary Library;
  std::array<void*, kNames.size()> Functions{};
};

// The function-local static is built at the first use, so the executable's folder is looked up
// then and not during static initialisation.
TBinding& Binding() {
  static TBinding binding;
  return binding;
}

// The caller holds the lock. The pointers are cleared along with the library because they point
// into its code and would dangle once it is unloaded.
void UnloadLocked(TBinding& ABinding) {
  ABinding.Functions.fill(nullptr);
  ABinding.Library.Unload();
}

// The library bound, or the Part's load errors.
TBinding& Bound() {
  // The caller holds the lock, and the returned reference is to be used only while it does.
  // Everything is gathered in local variables first, so a failed load leaves the binding unloaded
  // and the next call tries again from the start.
  TBinding& binding = Binding();
  if (binding.Library.Loaded()) return binding;
  if (binding.Folder.empty())
    throw ECorvaneLoggingWrapperException("Unable to load the library, the library location path is not set!");
  std::string folder = binding.Folder;
  // The file name is appended directly, so a folder set as "/opt/corvane/lib" is completed here;
  // the stored Folder keeps the text it was given.
  if (folder.back() != '/') folder += '/';
  TDynamicLibrary library = TDynamicLibrary::TryLoad(folder + kCorvaneLoggingLibrary);
  std::array<void*, kNames.size()> functions{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // A library file that can't be loaded takes the same path as a missing symbol: the first
    // lookup yields null, and the error then names "HasErrorOccured", the first entry of kNames.
    functions[i] = library.Loaded() ? library.TryGetProcAddress(kNames[i]) : nullptr;
    if (!functions[i]) {
      const TVarRec arguments[] = {std::string(kNames[i]), std::string(kCorvaneLoggingLibrary)};
      throw ECorvaneLoggingWrapperException(Format("Unable to load \"%s\" symbol from the library \"%s\"!", arguments));
    }
  }
  // Reached only when all 16 names were found, so a loaded binding has no null function and
  // callers needn't test for one.
  binding.Library = std::move(library);
  binding.Functions = functions;
  return binding;
}

// Nothing checks that F fits the function behind AName. The caller must pair them correctly, since
// calling through a wrong signature is undefined behaviour.
template <class F>
F Function(TBinding& ABinding, TName AName) {
  return reinterpret_cast<F>(ABinding.Functions[AName]);
}

// Needs a bound library. It calls the function directly instead of through CallChecked, which
// itself uses this helper to build its exception.
std::string LastErrorMessage(TBinding& ABinding) {
  const char* message = nullptr;
  Function<TGetLastErrorMessage>(ABinding, nGetLastErrorMessage)(&message);
  // The library's 8-bit text; this system's code page is UTF-8.
  return message ? std::string(message) : std::string();
}

// Calls the function, then raises the library's message when it reports a failure.
template <class F, class... A>
void CallChecked(TName AName, A... AArguments) {
  // The caller holds the lock and keeps any string behind a pointer argument alive until this
  // returns. F is named by the caller while the argument types are deduced, so the arguments
  // convert to the library's parameter types at the call below.
  TBinding& binding = Bound();
  Function<F>(binding, AName)(AArguments...);
  if (Function<THasErrorOccured>(binding, nHasErrorOccured)())
    throw ECorvaneLoggingWrapperException(LastErrorMessage(binding));
}

// The form for functions that return a value and take no arguments. The result is stored before
// the error query, and is dropped when that query reports a failure.
template <class R, class F>
R CallCheckedResult(TName AName) {
  TBinding& binding = Bound();
  const R result = Function<F>(binding, AName)();
  if (Function<THasErrorOccured>(binding, nHasErrorOccured)())
    throw ECorvaneLoggingWrapperException(LastErrorMessage(binding));
  return result;
}

// Shared by the six fixed-severity functions, which have the same signature and differ only in
// AName.
void LogAt(TName AName, const std::string& AChannelName, const std::string& AMessage) {
  const std::lock_guard<std::recursive_mutex> lock(Binding().Lock);
  // These strings own the memory that c_str() hands to the library, so they must be named
  // variables that outlive the call.
  const std::u16string channel = Utf8ToUtf16(AChannelName), message = Utf8ToUtf16(AMessage);
  CallChecked<TLogAtSeverity>(AName, channel.c_str(), message.c_str());
}

// The logger of the process, and whether the first logger set up the log file.
TCorvaneLogger_Abstract*& Instance() {
  static TCorvaneLogger_Abstract* instance = nullptr;
  return instance;
}
bool& LogFileSetUp() {
  static bool setUp = false;
  return setUp;
}

}  // namespace corvane_logging

namespace cl = corvane_logging;

// A value outside the four options gives an empty name rather than an exception, and the wrapper
// would pass that empty name on to the library.
const char* CorvaneLoggingOptionName(TCorvaneLoggingOption AOption) {
  switch (AOption) {
    case TCorvaneLoggingOption::cloDefaultSeverity: return "DEFAULT_SEVERITY";
    case TCorvaneLoggingOption::cloOutputFile: return "OUTPUT_FILE";
    case TCorvaneLoggingOption::cloConfigFile: return "CONFIG_FILE";
    case TCorvaneLoggingOption::cloConfigRefresh: return "CONFIG_REFRESH";
  }
  return "";
}

// Loads nothing itself; the next call that needs a function loads from the new folder. The
// comparison is by text, so "/opt/a" and "/opt/a/" count as different folders and changing between
// them unloads the library.
void TCorvaneLoggingWrapper::SetLibraryFolder(const std::string& AFolder) {
  cl::TBinding& binding = cl::Binding();
  const std::lock_guard<std::recursive_mutex> lock(binding.Lock);
  if (AFolder == binding.Folder) return;
  cl::UnloadLocked(binding);
  binding.Folder = AFolder;
}

std::string TCorvaneLoggingWrapper::LibraryFolder() {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  return cl::Binding().Folder;
}

// Unlike the two error queries below, this only looks at the binding and never causes a load.
bool TCorvaneLoggingWrapper::IsLoaded() {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  return cl::Binding().Library.Loaded();
}

// Not final: the next call that goes through Bound loads the library again from the current
// folder.
void TCorvaneLoggingWrapper::Unload() {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  cl::UnloadLocked(cl::Binding());
}

// Loads the library when needed, so it can raise the load errors. The text is copied into the
// result while the lock is still held.
std::string TCorvaneLoggingWrapper::GetLastErrorMessage() {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  return cl::LastErrorMessage(cl::Bound());
}

bool TCorvaneLoggingWrapper::HasErrorOccurred() {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  cl::TBinding& binding = cl::Bound();
  return cl::Function<cl::THasErrorOccured>(binding, cl::nHasErrorOccured)();
}

void TCorvaneLoggingWrapper::ActivateProvider(TCorvaneLoggingProvider AProvider) {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  cl::CallChecked<cl::TActivateProvider>(cl::nActivateProvider, AProvider);
}

void TCorvaneLoggingWrapper::DeactivateProvider() {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  cl::CallChecked<cl::TDeactivateProvider>(cl::nDeactivateProvider);
}

bool TCorvaneLoggingWrapper::IsProviderActive() {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  return cl::CallCheckedResult<bool, cl::TIsProviderActive>(cl::nIsProviderActive);
}

void TCorvaneLoggingWrapper::SetLoggingOption(TCorvaneLoggingOption AOption, const std::string& AValue) {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  const std::u16string name = Utf8ToUtf16(CorvaneLoggingOptionName(AOption)), value = Utf8ToUtf16(AValue);
  cl::CallChecked<cl::TSetLoggingOption>(cl::nSetLoggingOption, name.c_str(), value.c_str());
}

// The library function returns nothing and writes into the buffer, so a failure shows only in the
// error query; CallChecked then raises before the buffer is read.
std::string TCorvaneLoggingWrapper::GetLoggingOption(TCorvaneLoggingOption AOption) {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  const std::u16string name = Utf8ToUtf16(CorvaneLoggingOptionName(AOption));
  // One more character than the library is told of: the text always ends.
  std::vector<char16_t> buffer(cl::kOptionBufferSize + 1, u'\0');
  cl::CallChecked<cl::TGetLoggingOption>(cl::nGetLoggingOption, name.c_str(), buffer.data(), cl::kOptionBufferSize);
  buffer.back() = u'\0';
  // Building the view from a bare pointer stops it at the first NUL, so the zeros that fill the
  // rest of the buffer don't get into the result.
  return Utf16ToUtf8(std::u16string_view(buffer.data()));
}

void TCorvaneLoggingWrapper::SetSeverity(const std::string& AChannelName, TCorvaneLoggingSeverity ASeverity) {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  const std::u16string channel = Utf8ToUtf16(AChannelName);
  cl::CallChecked<cl::TSetServerity>(cl::nSetServerity, channel.c_str(), ASeverity);
}

// The check comes before the cast because -1 would otherwise reach the library as 4294967295. It
// also comes before the load, so a negative size raises ERangeError even when the library can't be
// loaded.
void TCorvaneLoggingWrapper::SetMaximumMessageSize(std::int32_t ASize) {
  if (ASize < 0) throw ERangeError("Range check error");
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  cl::CallChecked<cl::TSetMaximumMessageSize>(cl::nSetMaximumMessageSize, static_cast<std::uint32_t>(ASize));
}

// The severity is passed on as a plain number without a range check, whereas the functions below
// each call a library function of their own for one severity.
void TCorvaneLoggingWrapper::LogMessage(const std::string& AChannelName, TCorvaneLoggingSeverity ASeverity,
                                        const std::string& AMessage) {
  const std::lock_guard<std::recursive_mutex> lock(cl::Binding().Lock);
  const std::u16string channel = Utf8ToUtf16(AChannelName), message = Utf8ToUtf16(AMessage);
  cl::CallChecked<cl::TLogMessage>(cl::nLogMessage, channel.c_str(), ASeverity, message.c_str());
}

void TCorvaneLoggingWrapper::LogFatal(const std::string& AChannelName, const std::string& AMessage) {
  cl::LogAt(cl::nLogFatal, AChannelName, AMessage);
}
void TCorvaneLoggingWrapper::LogError(const std::string& AChannelName, const std::string& AMessage) {
  cl::LogAt(cl::nLogError, AChannelName, AMessage);
}
void TCorvaneLoggingWrapper::LogWarning(const std::string& AChannelName, const std::string& AMessage) {
  cl::LogAt(cl::nLogWarning, AChannelName, AMessage);
}
void TCorvaneLoggingWrapper::LogInformation(const std::string& AChannelName, const std::string& AMessage) {
  cl::LogAt(cl::nLogInformation, AChannelName, AMessage);
}
void TCorvaneLoggingWrapper::LogDebug(const std::string& AChannelName, const std::string& AMessage) {
  cl::LogAt(cl::nLogDebug, AChannelName, AMessage);
}
void TCorvaneLoggingWrapper::LogTrace(const std::string& AChannelName, const std::string& AMessage) {
  cl::LogAt(cl::nLogTrace, AChannelName, AMessage);
}

// --- the logger ------------------------------------------------------------------------------------

TCorvaneLogger_Abstract::TCorvaneLogger_Abstract(const std::string& AClassName) {
  // The test runs in the base constructor, so a second logger fails before the derived constructor
  // touches the library. The destructor of an object whose constructor threw doesn't run, and the
  // first logger stays registered.
  if (cl::Instance()) {
    const TVarRec name[] = {AClassName};
    throw ECorvaneLoggingException(Format("%s is a singleton class and is already instantiated before.", name));
  }
  // A plain pointer without ownership: whoever made the logger must also destroy it.
  cl::Instance() = this;
}

TCorvaneLogger_Abstract::~TCorvaneLogger_Abstract() {
  if (cl::Instance() == this) cl::Instance() = nullptr;
}

// Null while no logger exists; Existing is the variant that raises instead.
TCorvaneLogger_Abstract* TCorvaneLogger_Abstract::Instance() { return cl::Instance(); }

// The message names the abstract class whichever logger class was meant, because no object exists
// to ask.
TCorvaneLogger_Abstract& TCorvaneLogger_Abstract::Existing() {
  if (!cl::Instance()) {
    const TVarRec name[] = {std::string("TCorvaneLogger_Abstract")};
    throw ECorvaneLoggingException(Format("%s is not instantiated yet", name));
  }
  return *cl::Instance();
}

// This and the static calls below forward to the virtual Do method of the registered logger, so a
// different subclass can redirect all of them without a change at the callers.
void TCorvaneLogger_Abstract::SetSeverity(const std::string& AChannelName, TCorvaneLoggingSeverity ASeverity) {
  Existing().DoSetSeverity(AChannelName, ASeverity);
}
void TCorvaneLogger_Abstract::LogFatal(const std::string& AChannelName, const std::string& AMessage) {
  Existing().DoLogFatal(AChannelName, AMessage);
}
void TCorvaneLogger_Abstract::LogError(const std::string& AChannelName, const std::string& AMessage) {
  Existing().DoLogError(AChannelName, AMessage);
}
void TCorvaneLogger_Abstract::LogWarning(const std::string& AChannelName, const std::string& AMessage) {
  Existing().DoLogWarning(AChannelName, AMessage);
}
void TCorvaneLogger_Abstract::LogInformation(const std::string& AChannelName, const std::string& AMessage) {
  Existing().DoLogInformation(AChannelName, AMessage);
}
void TCorvaneLogger_Abstract::LogDebug(const std::string& AChannelName, const std::string& AMessage) {
  Existing().DoLogDebug(AChannelName, AMessage);
}
void TCorvaneLogger_Abstract::LogTrace(const std::string& AChannelName, const std::string& AMessage) {
  Existing().DoLogTrace(AChannelName, AMessage);
}

TCorvaneLogger::TCorvaneLogger(const std::string& AApplicationName) : TCorvaneLogger_Abstract("TCorvaneLogger") {
  if (cl::LogFileSetUp()) return;
  // A failure here ends the base too, which lets go of the instance.
  TCorvaneLoggingWrapper::SetLoggingOption(TCorvaneLoggingOption::cloOutputFile,
                                           GetTempDirectory() + AApplicationName + ".log");
  TCorvaneLoggingWrapper::ActivateProvider(kProvider);
  // Set last, so that when either call above raises, the flag stays false and the next logger
  // tries the whole set-up again.
  cl::LogFileSetUp() = true;
}

TCorvaneLogger::~TCorvaneLogger() {
  if (!cl::LogFileSetUp()) return;
  // Destructors are noexcept by default, so an exception that left this one would end the process.
  // The wrapper's exceptions derive from Exception and are caught here, including load errors if
  // the library was unloaded in the meantime.
  try {
    TCorvaneLoggingWrapper::DeactivateProvider();
  } catch (const Exception&) {
    // A destructor reports nothing: the library's failure to let go changes nothing here.
  }
}

// The Do methods add no handling of their own: a load or library failure reaches the code that
// logs as ECorvaneLoggingWrapperException.
void TCorvaneLogger::DoSetSeverity(const std::string& AChannelName, TCorvaneLoggingSeverity ASeverity) {
  TCorvaneLoggingWrapper::SetSeverity(AChannelName, ASeverity);
}
void TCorvaneLogger::DoLogFatal(const std::string& AChannelName, const std::string& AMessage) {
  TCorvaneLoggingWrapper::LogFatal(AChannelName, AMessage);
}
void TCorvaneLogger::DoLogError(const std::string& AChannelName, const std::string& AMessage) {
  TCorvaneLoggingWrapper::LogError(AChannelName, AMessage);
}
void TCorvaneLogger::DoLogWarning(const std::string& AChannelName, const std::string& AMessage) {
  TCorvaneLoggingWrapper::LogWarning(AChannelName, AMessage);
}
void TCorvaneLogger::DoLogInformation(const std::string& AChannelName, const std::string& AMessage) {
  TCorvaneLoggingWrapper::LogInformation(AChannelName, AMessage);
}
void TCorvaneLogger::DoLogDebug(const std::string& AChannelName, const std::string& AMessage) {
  TCorvaneLoggingWrapper::LogDebug(AChannelName, AMessage);
}
void TCorvaneLogger::DoLogTrace(const std::string& AChannelName, const std::string& AMessage) {
  TCorvaneLoggingWrapper::LogTrace(AChannelName, AMessage);
}

}  // namespace qvx
