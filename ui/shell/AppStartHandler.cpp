#include "ui/shell/AppStartHandler.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/ParametersParser.h"
#include "core/Translate.h"
#include "model/MPMMode.h"
#include "project/ProjectFiler.h"
#include "project/StartupFlags.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/shell/PreviousInstance.h"
#include "ui/shell/ShellBuildSettings.h"

namespace qvx {

namespace app_start_handler {

// The handler's state for the run; the start-up and shut-down run on the UI
// thread, the watcher only asks whether the guard is held.
struct TStartHandlerState {
  TApplicationConfigurationRec Configuration;
  std::string EnglishApplicationName;
  std::string ApplicationName;
  std::string ModuleName;
  TMainProductInfo MainProductInfo;
  std::unique_ptr<TJustOne> Guard;
  bool WatcherStarted = false;
  bool CrashHandlersInstalled = false;
};

TStartHandlerState& State() {
  static TStartHandlerState state;
  return state;
}

std::mutex& GuardLock() {
  static std::mutex lock;
  return lock;
}

std::mutex& ServicesLock() {
  static std::mutex lock;
  return lock;
}

TAppStartServices& Services() {
  static TAppStartServices services;
  return services;
}

TAppStartServices CurrentServices() {
  std::lock_guard lock(ServicesLock());
  return Services();
}

TCatalogueWriters& Writers() {
  static TCatalogueWriters writers;
  return writers;
}

// The file a catalogue key names: its value ("--savecommands=out.txt"), else the
// word after the key ("--savecommands out.txt") unless that is a key itself.
std::string CatalogueFileName(const TParametersParser& AParser, std::string_view AKey) {
  std::string value = AParser.GetParamValue(AKey, "");
  if (!value.empty()) return value;
  const std::string word = "--" + std::string(AKey);
  for (int i = 0; i + 1 < AParser.SourceParametersCount(); ++i)
    if (SameTextAscii(AParser.GetSourceParameter(i), word)) {
      const std::string& next = AParser.GetSourceParameter(i + 1);
      return next.rfind("-", 0) == 0 ? std::string() : next;
    }
  return std::string();
}

}  // namespace app_start_handler

namespace ash = app_start_handler;

TAppStartServices SetAppStartServices(TAppStartServices AServices) {
  std::lock_guard lock(ash::ServicesLock());
  return std::exchange(ash::Services(), std::move(AServices));
}

TCatalogueWriters SetCatalogueWriters(TCatalogueWriters AWriters) {
  return std::exchange(ash::Writers(), std::move(AWriters));
}

std::string ComputerNameForPassword() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof(name) - 1) != 0) RaiseLastOSError();
  std::string text(name);
  // The name as the system's 16-character buffer holds it.
  if (text.size() > 15) text.resize(15);
  return text;
}

bool TAppStartHandler::SaveCatalogueIfRequested() {
  const TParametersParser& parser = TParametersParser::GetParser();
  bool written = false;
  const struct {
    const char* Key;
    const std::function<void(const std::string&)>& Write;
  } catalogues[] = {{"savecommands", ash::Writers().SaveCommands}, {"saveobjects", ash::Writers().SaveObjects}};
  for (const auto& catalogue : catalogues) {
    if (!parser.HasKey(catalogue.Key)) continue;
    const std::string file = ash::CatalogueFileName(parser, catalogue.Key);
    // A key without a file name writes nothing; the start goes on.
    if (file.empty() || !catalogue.Write) continue;
    catalogue.Write(file);
    written = true;
  }
  return written;
}

bool TAppStartHandler::InitializeJustOne() {
  {
    std::lock_guard lock(ash::GuardLock());
    if (ash::State().Guard) throw Exception("Cannot initialize JustOne more than once!");
  }
  const std::string extra = JustOneExtraIdentifier(TProjectFiler::GetTempProjectDirName());
  auto guard = std::make_unique<TJustOne>(TParametersParser::GetParser().ExeName(), extra);
  const bool alone = !guard->AlreadyActive();
  std::lock_guard lock(ash::GuardLock());
  ash::State().Guard = std::move(guard);
  return alone;
}

bool TAppStartHandler::IsGuardHeld() {
  std::lock_guard lock(ash::GuardLock());
  return ash::State().Guard != nullptr;
}

bool TAppStartHandler::InitializeApp(const std::string& AEnglishApplicationName, const std::string& AEnglishModuleName,
                                     TPositionLoader ALoadMainFormPosition, const TMainProductInfo& AMainProductInfo,
                                     const TApplicationConfigurationRec& AConfiguration) {
  ash::TStartHandlerState& state = ash::State();
  const TAppStartServices services = ash::CurrentServices();
  // 1. The value seen at start is the one of the whole run.
  SetHiddenSetting("USE_LEGACY_MATERIALS", GetHiddenSetting("USE_LEGACY_MATERIALS"));
  // 2. The splash window goes when the start returns, however it returns.
  std::unique_ptr<IStartSplash> splash;
  // 4.
  state.Configuration = AConfiguration;
  state.EnglishApplicationName = AEnglishApplicationName;
  // 6. A written catalogue is all the run was asked for.
  if (SaveCatalogueIfRequested()) return false;
  // 7.
  InitializeTranslation(state.Configuration.ForceLanguage);
  // 8.
  state.ApplicationName = TranslateText(AEnglishApplicationName);
  state.ModuleName = TranslateText(AEnglishModuleName);
  // 9.
  if (services.InstallCrashReportHandlers) {
    services.InstallCrashReportHandlers(state.Configuration.OnGetFilesForBugReport);
    state.CrashHandlersInstalled = true;
  }
  // 10. Before the guard: its name depends on the folder of temporary copies.
  ReadAllowMultipleInstancesToggle();
  // 11.
  if (!InitializeJustOne() && !state.Configuration.AllowMultipleInstances) {
    const std::string text = Format(TranslateText("Cannot start %s, because there is an already running instance!"),
                                    {state.ApplicationName});
    if (services.ShowError) services.ShowError(TranslateText("Error"), text);
    else ShowErrorMessage(text, TranslateText("Error"));
    return false;
  }
  // 12.
  auto info = std::make_unique<TProgramInfo>(state.ApplicationName, state.ModuleName);
  info->Copyright = {kFirstCopyrightYear, kLastCopyrightYear};
  info->SetUserName(GetOSUserName());
  SetProgramInfo(std::move(info));
  // 13.
  if (state.Configuration.ShowDisclaimer && services.AcceptDisclaimer && !services.AcceptDisclaimer(*ProgramInfo()))
    return false;
  // 14.
  state.MainProductInfo = AMainProductInfo;
  // 15, 16.
  if (state.Configuration.ShowSplash && services.CreateSplash) {
    splash = services.CreateSplash(state.MainProductInfo, *ProgramInfo(), ALoadMainFormPosition);
    if (splash) splash->SetStatusText(TranslateText("Finalizing..."));
  }
  // 17.
  if (services.StartBugReportWatcher) {
    services.StartBugReportWatcher();
    state.WatcherStarted = true;
  }
  // 18.
  if (services.SetApplicationTitle) services.SetApplicationTitle(state.ApplicationName + " " + state.ModuleName);
  // 19. The splash window goes with `splash`.
  return true;
}

void TAppStartHandler::FinalizeApp() {
  ash::TStartHandlerState& state = ash::State();
  const TAppStartServices services = ash::CurrentServices();
  SetProgramInfo(nullptr);
  if (state.CrashHandlersInstalled) {
    state.CrashHandlersInstalled = false;
    if (services.RemoveCrashReportHandlers) services.RemoveCrashReportHandlers();
  }
  // The watcher stops before the guard it looks at goes.
  if (state.WatcherStarted) {
    state.WatcherStarted = false;
    if (services.StopBugReportWatcher) services.StopBugReportWatcher();
  }
  std::unique_ptr<TJustOne> guard;
  {
    std::lock_guard lock(ash::GuardLock());
    guard = std::move(state.Guard);
  }
  guard.reset();
}

void TAppStartHandler::ResetState() {
  FinalizeApp();
  ash::TStartHandlerState& state = ash::State();
  state.Configuration = {};
  state.EnglishApplicationName.clear();
  state.ApplicationName.clear();
  state.ModuleName.clear();
  state.MainProductInfo = {};
}

std::string TAppStartHandler::DetermineApplicationName(VersionCompatibility::TProductType AProductType) {
  const std::string family = kProductFamilyDisplayName;
  switch (AProductType) {
    case pt2D:
    case pt2DX: return family + " 2D";
    case ptUnsupported:
    case pt3D: break;
  }
  return family + (IsMPMMode() ? " MPM" : " 3D");
}

TMainProductType TAppStartHandler::GetProductType() { return ash::State().MainProductInfo.ProductType; }

const TProgramInfo& TAppStartHandler::GetProgramInfo() {
  const TProgramInfo* info = ProgramInfo();
  if (!info) throw Exception("Cannot use program info before it is initialized.");
  return *info;
}

std::string TAppStartHandler::GetQueltoRootKey() { return TQueltoRegistry::GetProductKey(GetProductType()); }

std::string TAppStartHandler::GetDefaultPassword() {
  const TAppStartServices services = ash::CurrentServices();
  if (!services.PasswordGen) throw Exception("No password generator is installed.");
  // The English name: a password that changed with the user's language could not be computed by clients.
  const std::string name = ash::State().EnglishApplicationName.empty() ? DetermineApplicationName(ptUnsupported)
                                                                       : ash::State().EnglishApplicationName;
  return services.PasswordGen(name, ComputerNameForPassword());
}

const std::string& TAppStartHandler::ApplicationName() { return ash::State().ApplicationName; }
const std::string& TAppStartHandler::ModuleName() { return ash::State().ModuleName; }
const std::string& TAppStartHandler::EnglishApplicationName() { return ash::State().EnglishApplicationName; }

}  // namespace qvx
