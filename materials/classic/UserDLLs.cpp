/*
 * Finds the user-defined soil-model libraries in a folder, has a separate describer process print
 * the models of each as JSON, and keeps the parsed result for lookup by name. InitializeUserDLLs
 * starts this: the TUserDLLs constructor collects the files, RunDescribers runs the processes side
 * by side and gathers their output through pipes, and ParseUserDLLDescription checks each text. A
 * describer that crashes, hangs or prints nonsense costs only its own library, which is logged and
 * left out. The scan settings are shared behind a mutex and read when the scan starts, so they
 * have to be set before it.
 */
#include "materials/classic/UserDLLs.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "core/HiddenSettings.h"
#include "core/PathWalker.h"
#include "core/QvxLogging.h"
#include "core/Translate.h"
#include "platform/os/JsonText.h"
#include "platform/os/ProcessInfo.h"
#include "platform/os/Processes.h"
#include "platform/os/Registry.h"
#include "runtime/AsciiText.h"
#include "runtime/CodePage.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"
#include "runtime/Utf.h"
#include "storage/QueltoRegistry.h"

namespace qvx {

namespace user_dlls_detail {

// The description is at most this deep: root, models, a model, its list, an entry.
constexpr int kMaxDescriptionDepth = 5;
// How much of a describer's own error text goes into a log line.
constexpr std::size_t kMaxReportedErrorLength = 255;
// How many describers run at once: one per processor, within these bounds.
constexpr std::size_t kMinParallelDescribers = 2;
constexpr std::size_t kMaxParallelDescribers = 8;

// A static local is created on first use, so the lock also works for callers that run during
// static initialisation.
std::mutex& SettingsLock() {
  static std::mutex lock;
  return lock;
}

// Hands out the shared object itself; hold SettingsLock while using the reference.
TUserDLLScanSettings& Settings() {
  static TUserDLLScanSettings settings;
  return settings;
}

// Owns the current list; null before InitializeUserDLLs and after FinalizeUserDLLs.
std::unique_ptr<TUserDLLs>& Instance() {
  static std::unique_ptr<TUserDLLs> instance;
  return instance;
}

[[noreturn]] void RaiseDescription(const std::string& ALibraryName, const std::string& AReason) {
  throw EUserDLLDescriptionError(
      Format("The user-defined soil-model library \"%s\" gave no usable description: %s", {ALibraryName, AReason}));
}

// Counts characters, not bytes: DecodeUtf8At moves pos past a whole character, so a two-byte
// letter counts once.
std::size_t CharacterCount(std::string_view AText) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < AText.size(); ++count) DecodeUtf8At(AText, pos);
  return count;
}

// A text member: the text, or AFallback for null or a missing member.
std::string TextMember(const TOrderedJson& AObject, const char* AMember, const std::string& AFallback,
                       const std::string& ALibraryName) {
  const auto it = AObject.find(AMember);
  if (it == AObject.end() || it->is_null()) return AFallback;
  if (!it->is_string()) RaiseDescription(ALibraryName, Format("\"%s\" is no text", {AMember}));
  const std::string& text = it->get_ref<const std::string&>();
  if (CharacterCount(text) > kMaxUserDLLTextLength)
    RaiseDescription(ALibraryName, Format("a text is longer than %d characters", {int(kMaxUserDLLTextLength)}));
  return text;
}

// A missing member is an error just like one of another type, so a model without state variables
// must still give an empty list. The reference points into AObject and lives no longer than it
// does.
const TOrderedJson& ListMember(const TOrderedJson& AObject, const char* AMember, const std::string& ALibraryName) {
  const auto it = AObject.find(AMember);
  if (it == AObject.end() || !it->is_array()) RaiseDescription(ALibraryName, Format("\"%s\" is no list", {AMember}));
  if (it->size() > static_cast<std::size_t>(kMaxUserDLLEntries))
    RaiseDescription(ALibraryName, Format("\"%s\" has more than %d entries", {AMember, kMaxUserDLLEntries}));
  return *it;
}

// AWord is the untranslated noun for entries without a name: the second unnamed entry with
// "Parameter" becomes "<Parameter 2>", counted from 1.
TUserParamArray ReadParams(const TOrderedJson& AModel, const char* AMember, const std::string& AWord,
                           const std::string& ALibraryName) {
  TUserParamArray result;
  const TOrderedJson& list = ListMember(AModel, AMember, ALibraryName);
  result.reserve(list.size());
  const std::string word = TranslateText(AWord);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const TOrderedJson& entry = list[k];
    if (!entry.is_object()) RaiseDescription(ALibraryName, Format("an entry of \"%s\" is no object", {AMember}));
    TUserParam param;
    param.Name = TextMember(entry, udsm_description::kName, Format("<%s %d>", {word, int(k + 1)}), ALibraryName);
    param.QuantityType = TextMember(entry, udsm_description::kUnit, "[ - ]", ALibraryName);
    result.push_back(std::move(param));
  }
  return result;
}

// The folder with a trailing "/".
std::string WithDelimiter(std::string AFolder) {
  if (!AFolder.empty() && AFolder.back() != '/') AFolder += '/';
  return AFolder;
}

// Either way the result ends in "/", so a file name can be appended directly.
std::string ScanFolder(const TUserDLLScanSettings& ASettings) {
  return ASettings.Folder.empty() ? GetExecutableFolder() + std::string(kUserDLLFolderName) + "/"
                                  : WithDelimiter(ASettings.Folder);
}

std::string DescriberProgram(const TUserDLLScanSettings& ASettings) {
  return ASettings.Describer.empty() ? GetExecutableFolder() + std::string(kUserDLLDescriberName) : ASettings.Describer;
}

// Closes a descriptor once.
struct TFd {
  int Fd = -1;
  TFd() = default;
  explicit TFd(int AFd) : Fd(AFd) {}
  // The source is left at -1, so its destructor does not close the descriptor that now belongs
  // here.
  TFd(TFd&& AOther) noexcept : Fd(std::exchange(AOther.Fd, -1)) {}
  TFd& operator=(TFd&& AOther) noexcept {
    // Without this test, a move onto itself would close the descriptor and lose it.
    if (this != &AOther) {
      Close();
      Fd = std::exchange(AOther.Fd, -1);
    }
    return *this;
  }
  ~TFd() { Close(); }
  void Close() {
    if (Fd >= 0) ::close(Fd);
    // Makes a second Close harmless; the system may by then have given the same number to another
    // file.
    Fd = -1;
  }
};

using TClock = std::chrono::steady_clock;

// One library being described: the describer's process and what it has printed
// so far, or why there is no description.
struct TDescriberJob {
  std::string LibraryName;
  std::string LibraryPath;
  TProcess Child;
  TFd Reader;
  // Set once the process has started; a job whose start failed is finished and never waits on it.
  TClock::time_point Deadline;
  std::string Output;
  // Empty means no failure so far. When it is set, the constructor of TUserDLLs reports it and
  // does not parse Output.
  std::string Failure;
  bool Finished = false;

  // Never negative, because poll takes a negative time-out as waiting without end.
  std::int64_t RemainingMs() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now()).count();
    return left > 0 ? left : 0;
  }

  void Start(const std::string& ADescriber, std::int64_t ATimeoutMs) {
    int fds[2];
    // O_CLOEXEC keeps describers started at the same time from inheriting this pipe. One that held
    // a copy of the write end would delay the end of output for this job.
    if (::pipe2(fds, O_CLOEXEC) != 0) return Fail(Format("no pipe to the describer (error %d)", {errno}));
    Reader = TFd(fds[0]);
    // Closes the parent's write end on return. While that stayed open, the reader would never see
    // the end of the output.
    TFd writer(fds[1]);
    TSpawnOptions options;
    options.StdOutput = writer.Fd;
    int error = 0;
    Child = TProcess::Start({ADescriber, "--code-page=" + AnsiCodePage(), LibraryPath}, options, &error);
    if (!Child.Valid())
      return Fail(Format("the describer \"%s\" could not be started (error %d)", {ADescriber, error}));
    Deadline = TClock::now() + std::chrono::milliseconds(ATimeoutMs);
    FTimeoutMs = ATimeoutMs;
  }

  // Reads what is there; at the end of the output waits for the describer.
  void Read() {
    char buffer[65536];
    // Called once poll has reported the descriptor, so it does not wait for data. It takes one
    // block per call, which lets the other jobs have their turn.
    const ssize_t n = ::read(Reader.Fd, buffer, sizeof buffer);
    // Nothing is lost here; the next round of poll comes back to this descriptor.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n > 0) {
      // Checked before appending, so Output never grows past the limit however much the describer
      // prints.
      if (Output.size() + static_cast<std::size_t>(n) > udsm_description::kMaxBytes)
        return Stop("its description is too large");
      Output.append(buffer, static_cast<std::size_t>(n));
      return;
    }
    // The describer closed its output.
    if (!Child.WaitFor(RemainingMs())) return Stop(TooLong());
    const int code = Child.ExitCode();
    // An exit code of 139 gives "signal 11". Codes up to 128 set no failure here.
    if (code > kSignalExitBase) Failure = Format("it crashed (signal %d)", {code - kSignalExitBase});
    Finish();  // a describer that ended with an error code says why in its output
  }

  // Catches describers that are silent as well as those that keep printing past their time.
  void CheckDeadline() {
    if (!Finished && TClock::now() >= Deadline) Stop(TooLong());
  }

  // Ends the describer; AReason is why there is no description.
  void Stop(std::string AReason) {
    // The process is ended first; Fail then closes the pipe and marks the job finished.
    Child.Terminate();
    Fail(std::move(AReason));
  }

private:
  // Exit codes above this stand for the signal that ended the process.
  static constexpr int kSignalExitBase = 128;

  std::string TooLong() const { return Format("it took longer than %d ms", {FTimeoutMs}); }
  void Fail(std::string AReason) {
    Failure = std::move(AReason);
    Finish();
  }
  // Every way a job ends passes through here, so a finished job holds no open pipe.
  void Finish() {
    Reader.Close();
    Finished = true;
  }

  std::int64_t FTimeoutMs = 0;
};

// Describes the libraries, several at a time, each within the time-out.
void RunDescribers(std::vector<TDescriberJob>& AJobs, const TUserDLLScanSettings& ASettings) {
  // hardware_concurrency may return 0 when the count is unknown, which gives 2 here; 16 processors
  // give 8.
  const std::size_t parallel =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), kMinParallelDescribers, kMaxParallelDescribers);
  const std::string describer = DescriberProgram(ASettings);
  std::size_t next = 0;
  // Points into AJobs, so that vector must not grow or shrink while the loop runs.
  std::vector<TDescriberJob*> running;
  while (next < AJobs.size() || !running.empty()) {
    // Refills the free places as jobs end, so one slow library does not hold up those still
    // waiting.
    while (next < AJobs.size() && running.size() < parallel) {
      TDescriberJob& job = AJobs[next++];
      job.Start(describer, ASettings.TimeoutMs);
      // A job that could not be started is finished already and has no descriptor to wait for.
      if (!job.Finished) running.push_back(&job);
    }
    // Every job just started has failed. Polling an empty list would only sleep out the time-out,
    // so go on with the next ones.
    if (running.empty()) continue;
    std::vector<pollfd> waits;
    std::int64_t waitMs = ASettings.TimeoutMs;
    for (TDescriberJob* job : running) {
      // waits[i] belongs to running[i]; the loop below relies on this, so finished jobs are
      // removed only after it.
      waits.push_back(pollfd{job->Reader.Fd, POLLIN, 0});
      // Sleeps no longer than the nearest deadline, so a time-out is noticed when it falls due.
      waitMs = std::min(waitMs, job->RemainingMs());
    }
    const int ready = ::poll(waits.data(), waits.size(), static_cast<int>(waitMs));
    // An interrupted wait is no failure: nothing is read in that round, but the deadlines are
    // still checked.
    if (ready < 0 && errno != EINTR) {
      const std::string reason = Format("the describer cannot be waited for (error %d)", {errno});
      for (TDescriberJob* job : running) job->Stop(reason);
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
      if (running[i]->Finished) continue;
      // Any event counts, not just POLLIN: a closed pipe may report POLLHUP alone, and the read is
      // what finds the end of the output.
      if (ready > 0 && waits[i].revents != 0) running[i]->Read();
      running[i]->CheckDeadline();
    }
    std::erase_if(running, [](const TDescriberJob* job) { return job->Finished; });
  }
}

}  // namespace user_dlls_detail

using namespace user_dlls_detail;

TUserDLLScanSettings GetUserDLLScanSettings() {
  std::lock_guard lock(SettingsLock());
  return Settings();
}

// Returns the previous settings, so a caller can put them back afterwards.
TUserDLLScanSettings SetUserDLLScanSettings(TUserDLLScanSettings ASettings) {
  std::lock_guard lock(SettingsLock());
  return std::exchange(Settings(), std::move(ASettings));
}

// Gives a complete library or throws EUserDLLDescriptionError; a single bad entry rejects the
// whole description. ALibraryName serves as the name of the result and in the error texts.
TUserDLL ParseUserDLLDescription(std::string_view AText, const std::string& ALibraryName) {
  if (AText.size() > udsm_description::kMaxBytes) RaiseDescription(ALibraryName, "it is too large");
  const TJsonReadResult parsed = ReadOrderedJson(AText, kMaxDescriptionDepth);
  if (parsed.TooDeep) RaiseDescription(ALibraryName, "it is nested too deeply");
  if (!parsed.Valid || !parsed.Value.is_object()) RaiseDescription(ALibraryName, "it is no description");
  const TOrderedJson& root = parsed.Value;

  // An error member takes precedence: any models beside it are ignored.
  if (const auto error = root.find(udsm_description::kError); error != root.end()) {
    if (!error->is_string()) RaiseDescription(ALibraryName, "it reports an error without a text");
    std::string text = error->get<std::string>();
    if (CharacterCount(text) > kMaxReportedErrorLength) {
      // Finds the byte position after the last character to keep, so the cut never splits a
      // multi-byte character.
      std::size_t pos = 0;
      for (std::size_t i = 0; i < kMaxReportedErrorLength; ++i) DecodeUtf8At(text, pos);
      text.resize(pos);
    }
    RaiseDescription(ALibraryName, text);
  }

  TUserDLL library;
  library.Name = ALibraryName;
  const TOrderedJson& models = ListMember(root, udsm_description::kModels, ALibraryName);
  library.Models.reserve(models.size());
  // Translated once before the loop; the first model without a name becomes "<Model 1>".
  const std::string modelName = TranslateText("<Model %d>");
  for (std::size_t n = 0; n < models.size(); ++n) {
    const TOrderedJson& entry = models[n];
    if (!entry.is_object()) RaiseDescription(ALibraryName, "a model is no object");
    TUserModel model;
    model.Name = TextMember(entry, udsm_description::kName, Format(modelName, {int(n + 1)}), ALibraryName);
    model.Parameters = ReadParams(entry, udsm_description::kParameters, "Parameter", ALibraryName);
    model.StateVariables = ReadParams(entry, udsm_description::kStateVariables, "State variable", ALibraryName);
    library.Models.push_back(std::move(model));
  }
  return library;
}

// Scans once, while being constructed. The hidden setting, or a folder without matching files,
// leaves the list empty and starts no process.
TUserDLLs::TUserDLLs() {
  if (GetHiddenSetting("IGNORE_UDSMS")) return;
  const TUserDLLScanSettings settings = GetUserDLLScanSettings();
  std::vector<TDescriberJob> jobs;
  TPathWalker walker(ScanFolder(settings), TPWOptions{pwoNonRecursive, pwoIgnoreDirs}, "*");
  while (walker.Next()) {
    const TPWResult& file = *walker.Current();
    // "soil64.so" is taken, "soil.so" is not.
    if (!EndsTextAscii("64.so", file.FileName())) continue;
    TDescriberJob& job = jobs.emplace_back();
    job.LibraryName = file.FileName();
    job.LibraryPath = file.Name();
  }
  if (jobs.empty()) return;
  RunDescribers(jobs, settings);
  // Goes through the jobs in the order the files were found, not the order in which the describers
  // ended.
  for (const TDescriberJob& job : jobs) {
    // The try block is inside the loop so that one bad library does not stop the rest.
    try {
      if (!job.Failure.empty()) RaiseDescription(job.LibraryName, job.Failure);
      FUserDLLs.push_back(ParseUserDLLDescription(job.Output, job.LibraryName));
    } catch (const EUserDLLDescriptionError& e) {
      LogInfoText(e.Message() + "; the library is left out.");
    } catch (const Exception& e) {
      LogInfoText(Format("The user-defined soil-model library \"%s\" is left out: %s", {job.LibraryName, e.Message()}));
    }
  }
}

// Raises a list index error for a bad index, unlike the lookups by name, which answer with null, 0
// or an empty text.
const std::string& TUserDLLs::GetUserDLLName(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
  return FUserDLLs[static_cast<std::size_t>(AIndex)].Name;
}

// The name is brought to the 64-bit form first and compared without regard to ASCII case, so
// "Soil.dll" finds "soil64.so". The pointer is valid as long as this list is.
const TUserDLL* TUserDLLs::FindUserDLL(std::string_view AName) const {
  const std::string name = To64BitDLLName(AName);
  for (const TUserDLL& library : FUserDLLs)
    if (SameTextAscii(library.Name, name)) return &library;
  return nullptr;
}

std::int32_t TUserDLLs::UserModelCount(std::string_view ADLLName) const {
  const TUserDLL* library = FindUserDLL(ADLLName);
  return library ? static_cast<std::int32_t>(library->Models.size()) : 0;
}

std::string TUserDLLs::UserModelCaption(std::string_view ADLLName, std::int32_t AModelIndex) const {
  const TUserDLL* library = FindUserDLL(ADLLName);
  if (!library || AModelIndex < 0 || AModelIndex >= static_cast<std::int32_t>(library->Models.size())) return {};
  return library->Models[static_cast<std::size_t>(AModelIndex)].Name;
}

PUserModel TUserDLLs::UserModel(std::string_view ADLLName, std::string_view AModelName) const {
  const TUserDLL* library = FindUserDLL(ADLLName);
  if (!library) return nullptr;
  for (const TUserModel& model : library->Models)
    if (SameTextAscii(model.Name, AModelName)) return &model;
  return nullptr;
}

// Resolves a shortened name with a tilde to the first library that starts with the part before it:
// "MYSOIL~1.DLL" is cut to "MYSOIL" and finds "mysoilmodel64.so". Without a match the converted
// name is returned.
std::string TUserDLLs::UnMangleFileName(std::string_view AFileName) const {
  const std::string name = To64BitDLLName(AFileName);
  const std::size_t tilde = name.find('~');
  if (tilde == std::string::npos) return name;
  const std::string_view prefix = std::string_view(name).substr(0, tilde);
  for (const TUserDLL& library : FUserDLLs)
    if (StartsTextAscii(prefix, library.Name)) return library.Name;
  return name;
}

const TUserDLLs& UserDLLs() {
  if (const auto& instance = Instance()) return *instance;
  // Callers get a usable empty list instead of a null when nothing has been scanned.
  static const TUserDLLs empty(std::vector<TUserDLL>{});
  return empty;
}

// Scans anew on each call; the old list is replaced once the new one is complete, and pointers
// into the old one then dangle.
void InitializeUserDLLs() { Instance() = std::make_unique<TUserDLLs>(); }

void FinalizeUserDLLs() { Instance().reset(); }

// "soil.dll", "soil.so" and "soil64.dll" all become "soil64.so"; other endings are returned
// unchanged. The "64.dll" test must come before ".dll", or "soil64.dll" would turn into
// "soil6464.so".
std::string To64BitDLLName(std::string_view AName) {
  std::string_view stem;
  if (EndsTextAscii("64.so", AName)) return std::string(AName);
  if (EndsTextAscii("64.dll", AName)) stem = AName.substr(0, AName.size() - 6);
  else if (EndsTextAscii(".dll", AName)) stem = AName.substr(0, AName.size() - 4);
  else if (EndsTextAscii(".so", AName)) stem = AName.substr(0, AName.size() - 3);
  else return std::string(AName);
  return std::string(stem) + "64.so";
}

std::string UDSMPublisherName() {
  constexpr const char* kValueName = "UDSMPublisherName";
  try {
    const std::string key = TQueltoRegistry::GetProductKey(pt3DVistarViewer);
    // The current user's value wins over the one for the whole machine.
    for (TRegistryRoot root : {TRegistryRoot::HKEY_CURRENT_USER, TRegistryRoot::HKEY_LOCAL_MACHINE}) {
      TRegistry registry(true);
      registry.SetRootKey(root);
      if (registry.OpenKeyReadOnly(key) && registry.ValueExists(kValueName)) return registry.ReadString(kValueName);
    }
  } catch (const Exception&) {
    // No version to name the product key by, or a value of another type: the default.
  }
  return std::string(kDefaultUDSMPublisherName);
}

}  // namespace qvx

namespace qvx {

// Reads the settings afresh on each call, so it may differ from the folder of the last scan if
// they were changed since.
std::string UserDLLFolder() { return user_dlls_detail::ScanFolder(GetUserDLLScanSettings()); }

}  // namespace qvx
