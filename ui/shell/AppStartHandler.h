// The start-up handler: prepares the process before the main window exists and
// tidies up after the event loop. It fixes switches for the run, writes the
// command and object catalogues on request, selects the user-interface language,
// installs the crash reports, guards against a second instance, makes the
// program information, asks for the disclaimer, shows the splash window and
// names the application. For the rest of the run it answers the product type,
// the program information, the registry root key and the default password of
// the scripting server.
//
// TAppStartHandler has class-level operations only. Its windows and the parts
// that live in higher layers (the splash, the disclaimer window, the crash
// reports, the bug-report watcher, the password generator, the application's
// title) are services the program installs (SetAppStartServices); a service
// left empty is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/VersionInfo.h"
#include "loaders/resultfiles/VersionCompatibility.h"
#include "storage/QueltoRegistry.h"

namespace qvx {

class TJustOne;

// The product the program presents itself as: ptNone, pt2DQuelto, pt3DQuelto,
// ptPylora, pt2DVistarViewer, pt3DVistarViewer (the values 1 and 4 mark a 2D
// product, 2 and 5 a 3D product wherever pictures are chosen).
using TMainProductType = TProductType;

struct TMainProductInfo {
  TMainProductType ProductType = ptNone;
  // "major.minor.release.build".
  std::string ProductVersion;
};

// The stored place of a window on the screen.
struct TFormPosition {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  bool Maximized = false;
};
using TPositionLoader = std::function<TFormPosition()>;

// Fills the list with the project files a crash report attaches.
using TOnGetFilesForBugReport = std::function<void(std::vector<std::string>& ATargetList)>;

// What the program body asks of the start.
struct TApplicationConfigurationRec {
  // A start goes on although another instance holds the single-instance guard.
  bool AllowMultipleInstances = false;
  // The disclaimer must have been accepted before the start goes on.
  bool ShowDisclaimer = false;
  bool ShowSplash = false;
  // The language to use and store; empty: the stored one, else the user's choice.
  std::string ForceLanguage;
  TOnGetFilesForBugReport OnGetFilesForBugReport;
};

// The splash window while the start runs; freed when InitializeApp returns.
class IStartSplash {
public:
  virtual ~IStartSplash() = default;
  virtual void SetStatusText(const std::string& AText) = 0;
};

// The handler's windows and the parts of higher layers; each may be empty.
struct TAppStartServices {
  // Installs and removes the crash-report handlers (with the configuration's project files).
  std::function<void(const TOnGetFilesForBugReport&)> InstallCrashReportHandlers;
  std::function<void()> RemoveCrashReportHandlers;
  // Starts and stops the manual bug-report watcher.
  std::function<void()> StartBugReportWatcher;
  std::function<void()> StopBugReportWatcher;
  // Asks for the disclaimer; true when accepted. Empty: accepted.
  std::function<bool(const TProgramInfo&)> AcceptDisclaimer;
  // Makes and shows the splash window (centred on the monitor of the stored main window).
  std::function<std::unique_ptr<IStartSplash>(const TMainProductInfo&, const TProgramInfo&, const TPositionLoader&)>
      CreateSplash;
  // Shows an error box (caption, text). Empty: the prompt service's error box.
  std::function<void(const std::string& ACaption, const std::string& AText)> ShowError;
  std::function<void(const std::string& ATitle)> SetApplicationTitle;
  // The password of the scripting server for a program name and a computer name.
  std::function<std::string(const std::string& AApplicationName, const std::string& AComputerName)> PasswordGen;
};
// Installs the services and returns the ones before.
TAppStartServices SetAppStartServices(TAppStartServices AServices);

class TAppStartHandler {
public:
  TAppStartHandler() = delete;

  // True: the start may go on. False: the program must end (the reason has been
  // shown where there is one). Raises what a step raises.
  static bool InitializeApp(const std::string& AEnglishApplicationName, const std::string& AEnglishModuleName,
                            TPositionLoader ALoadMainFormPosition, const TMainProductInfo& AMainProductInfo,
                            const TApplicationConfigurationRec& AConfiguration);
  // Releases what InitializeApp made; safe after any InitializeApp, and twice.
  static void FinalizeApp();
  // Unit end: forgets the names, the configuration and the product information.
  static void ResetState();

  // The application's English name for the executable's edition: the product
  // family's name and " 3D" (" MPM" in material-point mode) for ptUnsupported and pt3D,
  // " 2D" for pt2D and pt2DX.
  static std::string DetermineApplicationName(VersionCompatibility::TProductType AProductType);
  // ptNone until InitializeApp has copied the main product information.
  static TMainProductType GetProductType();
  // Raises "Cannot use program info before it is initialized." before InitializeApp made it.
  static const TProgramInfo& GetProgramInfo();
  // The registry key of this product version (current user).
  static std::string GetQueltoRootKey();
  // The default password of the scripting server: the installed generator over
  // the English application name and this computer's name (at most 15 bytes).
  // Raises when the computer's name cannot be read or no generator is installed.
  static std::string GetDefaultPassword();
  // The translated application and module names (empty before InitializeApp).
  static const std::string& ApplicationName();
  static const std::string& ModuleName();
  static const std::string& EnglishApplicationName();
  // Whether the single-instance guard is held (the watcher runs only then).
  static bool IsGuardHeld();
  // Writes the catalogues the command line asks for ("savecommands",
  // "saveobjects" with non-empty values); true when a file was written.
  static bool SaveCatalogueIfRequested();
  // Makes the process's single-instance guard; true when no other instance holds it.
  // Raises "Cannot initialize JustOne more than once!" when a guard is held already.
  static bool InitializeJustOne();

  static constexpr int kFirstCopyrightYear = 2006;
  static constexpr int kLastCopyrightYear = 2023;
};

// The catalogue writers (the program installs them: their code lives in higher layers).
struct TCatalogueWriters {
  std::function<void(const std::string& AFileName)> SaveCommands;
  std::function<void(const std::string& AFileName)> SaveObjects;
};
TCatalogueWriters SetCatalogueWriters(TCatalogueWriters AWriters);

// This computer's name cut to 15 bytes; raises EOSError when it cannot be read.
std::string ComputerNameForPassword();

}  // namespace qvx
