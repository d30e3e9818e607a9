// The program body's start: a fixed order of named steps, from the units'
// initialisation through the start-up handler, the text tables, the forms and
// the event loop to the shut-down. Later steps rely on what earlier ones leave
// (the language is chosen before any translated text table is filled; the
// product type is known before the images are picked; the main window is the
// first form made), so the order is the sequence's, and the program only fills
// in what each step does above the shell (TProgramBodyParts).
//
// A step answers false to end the start quietly: the steps that always run
// (the handler's and the units' finalisation) still run. An exception leaves
// the sequence at once, for the program's handler to report.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/shell/AppStartHandler.h"

namespace qvx {

class TParametersParser;

class TStartSequence {
public:
  struct TStep {
    std::string Name;
    std::function<bool()> Run;
    // Runs also after an earlier step ended the start.
    bool AlwaysRuns = false;
  };

  void Add(std::string AName, std::function<bool()> ARun, bool AAlwaysRuns = false);
  // Replaces what the named step does; raises Exception "No start step named %s" for an unknown name.
  void Replace(std::string_view AName, std::function<bool()> ARun);
  const std::vector<TStep>& Steps() const { return FSteps; }
  // Runs the steps in order; false when a step ended the start.
  bool Run();
  // The step that ended the start (empty when none did).
  const std::string& StoppedAt() const { return FStoppedAt; }

private:
  std::vector<TStep> FSteps;
  std::string FStoppedAt;
};

// What the body finds out before the handler runs.
struct TProgramStartState {
  VersionCompatibility::TProductType ExecutableProductType = ptUnsupported;
  std::string EnglishApplicationName;
  bool StartedByInputProgram = false;
  std::string ForcedLanguage;
  TMainProductInfo MainProductInfo;
  TApplicationConfigurationRec Configuration;
  TPositionLoader PositionLoader;
  // What the event loop ended with.
  int ExitCode = 0;
};

// The steps' work above the shell; an empty part is skipped.
struct TProgramBodyParts {
  std::function<void()> InitializeUnits;
  std::function<void()> CheckReportCatalogue;
  // Stores the product package and mode in the main window's unit.
  std::function<void()> StoreProductPackageAndMode;
  std::function<void()> RegisterSelfTestSuites;
  // Makes the application object before the handler (which may show boxes).
  std::function<void()> CreateApplication;
  std::function<void()> InitializeRegistrySettings;
  std::function<void()> InitializeApplicationObject;
  // The translated text tables and registries, in order.
  std::vector<std::function<void()>> TextInitializers;
  std::function<void()> CreateMaterialClient;
  std::function<void()> CreateForms;
  // Runs the event loop until the main window closes; its exit code.
  std::function<int()> RunMessageLoop;
  std::function<void()> FinalizeUnits;
  // The x87 control word (default: SetX87ControlWord).
  std::function<void(unsigned)> SetFloatingPointControl;
};

// The body's sequence over AState: the steps of the start in their order.
TStartSequence ProgramBodySequence(TProgramStartState& AState, TProgramBodyParts AParts);

// --- The body's decisions --------------------------------------------------------------------------

// True when a parameter is exactly "@" (the input program started us).
bool IsStartedByInputProgram(const TParametersParser& AParser);
// The language the start forces: "en" when the input program started us and
// no language is given on the command line or stored; else empty.
std::string ForcedLanguageOfStart(bool AStartedByInputProgram);
// True when a parameter is "-" or "/" followed by "nosplash" in any case.
bool HasNoSplashSwitch(const TParametersParser& AParser);
// The edition an executable's file name names: "2D" gives pt2DX, else "3D" pt3D, else ptUnsupported.
VersionCompatibility::TProductType ExecutableProductTypeOfName(std::string_view AExecutablePath);
// pt2DVistarViewer for pt2DX, pt3DVistarViewer for every other edition, with the version text.
TMainProductInfo CreateMainProductInfo(VersionCompatibility::TProductType AExecutableProductType,
                                       std::string AVersionText);
// The main window's stored place: "<form position key>TZirVstMainForm" of the
// current user, read without creating it; all zero when it is not there.
TFormPosition LoadMainFormPosition();
// The x87 word of the run: every exception masked, 64-bit precision, rounding
// to nearest; the SSE control is left alone.
inline constexpr unsigned kProgramX87ControlWord = 0x133F;
void SetX87ControlWord(unsigned AWord);
unsigned GetX87ControlWord();

}  // namespace qvx
