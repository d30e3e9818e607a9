/*
 * Runs a program start as an ordered list of named steps and supplies the decisions those steps
 * take. ProgramBodySequence builds the list: each step either calls a part the program handed in
 * or writes a result into the shared TProgramStartState, where later steps read it. The
 * executable's name gives the product type, which gives the application name and product info; the
 * parameters give the forced language and the splash choice; InitializeApp then receives all of
 * it. Moving a step ahead of one whose result it reads would hand it default values.
 */
#include "ui/shell/StartSequence.h"

#include <fenv.h>
#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/ChooseLanguage.h"
#include "core/HiddenSettings.h"
#include "core/ParametersParser.h"
#include "core/VersionInfo.h"
#include "platform/os/Registry.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

void TStartSequence::Add(std::string AName, std::function<bool()> ARun, bool AAlwaysRuns) {
  FSteps.push_back({std::move(AName), std::move(ARun), AAlwaysRuns});
}

// Only the work changes: the step keeps its place, its name and its AlwaysRuns flag. With
// duplicate names the first one is replaced.
void TStartSequence::Replace(std::string_view AName, std::function<bool()> ARun) {
  const auto step = std::find_if(FSteps.begin(), FSteps.end(), [&](const TStep& s) { return s.Name == AName; });
  if (step == FSteps.end()) throw Exception(Format("No start step named %s", {std::string(AName)}));
  step->Run = std::move(ARun);
}

bool TStartSequence::Run() {
  // Cleared so that a sequence can be run again. An empty FStoppedAt also means that no step has
  // ended the start, so step names must not be empty.
  FStoppedAt.clear();
  for (const TStep& step : FSteps) {
    if (!FStoppedAt.empty() && !step.AlwaysRuns) continue;
    // A step without a function counts as done and lets the start go on.
    const bool goOn = !step.Run || step.Run();
    // Only the first refusal is recorded; a step that always runs and answers false later does not
    // overwrite it.
    if (!goOn && FStoppedAt.empty()) FStoppedAt = step.Name;
  }
  return FStoppedAt.empty();
}

namespace start_sequence {

// A step that runs a part when there is one and goes on.
std::function<bool()> PartStep(std::function<void()> APart) {
  return [part = std::move(APart)] {
    if (part) part();
    return true;
  };
}

}  // namespace start_sequence

using start_sequence::PartStep;

TStartSequence ProgramBodySequence(TProgramStartState& AState, TProgramBodyParts AParts) {
  TStartSequence sequence;
  // Shared because std::function needs copyable closures and several steps read the parts only
  // when they run. PartStep takes its own copy of a part while the list is being built.
  const auto parts = std::make_shared<TProgramBodyParts>(std::move(AParts));
  // The steps keep this plain pointer, so AState must outlive the returned sequence and every copy
  // of it.
  TProgramStartState* state = &AState;
  sequence.Add("InitializeUnits", PartStep(parts->InitializeUnits));
  sequence.Add("CreatePositionLoader", [state] {
    // Only the loader is stored here; the registry is read when someone calls it.
    state->PositionLoader = [] { return LoadMainFormPosition(); };
    return true;
  });
  sequence.Add("CheckReportCatalogue", PartStep(parts->CheckReportCatalogue));
  sequence.Add("DetermineExecutableProductType", [state] {
    state->ExecutableProductType = ExecutableProductTypeOfName(TParametersParser::GetParser().ExeName());
    return true;
  });
  sequence.Add("DetermineApplicationName", [state] {
    state->EnglishApplicationName = TAppStartHandler::DetermineApplicationName(state->ExecutableProductType);
    return true;
  });
  sequence.Add("StoreProductPackageAndMode", PartStep(parts->StoreProductPackageAndMode));
  sequence.Add("RequireDisclaimer", [state] {
    state->Configuration.ShowDisclaimer = true;
    return true;
  });
  sequence.Add("DetectInputProgram", [state] {
    state->StartedByInputProgram = IsStartedByInputProgram(TParametersParser::GetParser());
    return true;
  });
  // Reads what DetectInputProgram stored, and FillConfiguration copies the outcome, so it has to
  // stay between the two.
  sequence.Add("ApplyLanguageRule", [state] {
    state->ForcedLanguage = ForcedLanguageOfStart(state->StartedByInputProgram);
    return true;
  });
  sequence.Add("CreateMainProductInfo", [state] {
    state->MainProductInfo = CreateMainProductInfo(state->ExecutableProductType, VersionInfoOfApplication().AsText());
    return true;
  });
  sequence.Add("FillConfiguration", [state] {
    TApplicationConfigurationRec& configuration = state->Configuration;
    configuration.AllowMultipleInstances = true;
    configuration.ShowDisclaimer = true;
    configuration.ShowSplash = !HasNoSplashSwitch(TParametersParser::GetParser());
    configuration.ForceLanguage = state->ForcedLanguage;
    configuration.OnGetFilesForBugReport = nullptr;
    return true;
  });
  sequence.Add("RegisterSelfTestSuites", PartStep(parts->RegisterSelfTestSuites));
  sequence.Add("CreateApplication", PartStep(parts->CreateApplication));
  // The one step built here that can answer false. The steps up to RunMessageLoop are then
  // skipped, ExitCode keeps its value, and FinalizeApp and FinalizeUnits still run.
  sequence.Add("InitializeApp", [state] {
    return TAppStartHandler::InitializeApp(state->EnglishApplicationName, "Vistar", state->PositionLoader,
                                           state->MainProductInfo, state->Configuration);
  });
  sequence.Add("SetFloatingPointControl", [parts] {
    // The word is set before the traps are enabled: loading a word that masks every exception
    // afterwards would switch the x87 traps off again.
    if (parts->SetFloatingPointControl) parts->SetFloatingPointControl(kProgramX87ControlWord);
    else SetX87ControlWord(kProgramX87ControlWord);
    // Test runs may trap what the masked word lets pass, to find code that relies on it.
    if (GetHiddenSetting("FPE_TRAPS")) ::feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return true;
  });
  sequence.Add("InitializeRegistrySettings", PartStep(parts->InitializeRegistrySettings));
  sequence.Add("InitializeApplicationObject", PartStep(parts->InitializeApplicationObject));
  sequence.Add("FillTextTables", [parts] {
    for (const std::function<void()>& initializer : parts->TextInitializers)
      if (initializer) initializer();
    return true;
  });
  sequence.Add("CreateMaterialClient", PartStep(parts->CreateMaterialClient));
  sequence.Add("CreateForms", PartStep(parts->CreateForms));
  sequence.Add("RunMessageLoop", [parts, state] {
    if (parts->RunMessageLoop) state->ExitCode = parts->RunMessageLoop();
    return true;
  });
  // Runs even when InitializeApp answered false, and before the units it may rely on are
  // finalised.
  sequence.Add(
      "FinalizeApp",
      [] {
        TAppStartHandler::FinalizeApp();
        return true;
      },
      true);
  sequence.Add("FinalizeUnits", PartStep(parts->FinalizeUnits), true);
  return sequence;
}

bool IsStartedByInputProgram(const TParametersParser& AParser) {
  for (int i = 0; i < AParser.SourceParametersCount(); ++i)
    if (AParser.GetSourceParameter(i) == "@") return true;
  return false;
}

std::string ForcedLanguageOfStart(bool AStartedByInputProgram) {
  // A start by anyone else forces nothing, and the stored language is not even asked for.
  if (!AStartedByInputProgram) return {};
  // Neither forcing a choice nor showing the window: the command line's, else the stored language.
  return TFrmChooseLanguage::GetLanguage(false, false).empty() ? "en" : std::string();
}

bool HasNoSplashSwitch(const TParametersParser& AParser) {
  for (int i = 0; i < AParser.SourceParametersCount(); ++i) {
    const std::string& word = AParser.GetSourceParameter(i);
    // The size test leaves out a lone "-" or "/". Only one leading character is dropped, so
    // "/NoSplash" matches but "--nosplash" does not.
    if (word.size() > 1 && (word[0] == '-' || word[0] == '/') && SameTextAscii(word.substr(1), "nosplash")) return true;
  }
  return false;
}

VersionCompatibility::TProductType ExecutableProductTypeOfName(std::string_view AExecutablePath) {
  // Only the file name counts, not its folders: "/opt/3D/Viewer2D" gives pt2DX. The search is
  // case-sensitive, and "2D" wins when both occur.
  const std::string name = std::filesystem::path(AExecutablePath).filename().string();
  if (name.find("2D") != std::string::npos) return pt2DX;
  if (name.find("3D") != std::string::npos) return pt3D;
  return ptUnsupported;
}

TMainProductInfo CreateMainProductInfo(VersionCompatibility::TProductType AExecutableProductType,
                                       std::string AVersionText) {
  TMainProductInfo info;
  info.ProductType = AExecutableProductType == pt2DX ? pt2DVistarViewer : pt3DVistarViewer;
  info.ProductVersion = std::move(AVersionText);
  return info;
}

TFormPosition LoadMainFormPosition() {
  TFormPosition position;
  // The fields are filled one by one, so a failure at Bottom would leave three of them set; the
  // handler therefore returns a fresh record instead of this one.
  try {
    TRegistry registry(true);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + TGlobalGUIDefinitionsRegistry::GetFormPosKey() + "TZirVstMainForm", false))
      return position;
    position.Left = registry.ReadInteger("Left");
    position.Top = registry.ReadInteger("Top");
    position.Right = registry.ReadInteger("Right");
    position.Bottom = registry.ReadInteger("Bottom");
    position.Maximized = registry.ReadBool("Maximized");
  } catch (const std::exception&) {
    // A damaged or half-written place counts as none: the splash goes to the primary monitor.
    return TFormPosition{};
  }
  return position;
}

#if defined(__i386__) || defined(__x86_64__)
void SetX87ControlWord(unsigned AWord) {
  // _FPU_SETCW loads the word from memory, so it needs a variable of the right type. The control
  // word belongs to the calling thread.
  fpu_control_t word = static_cast<fpu_control_t>(AWord);
  _FPU_SETCW(word);
}

unsigned GetX87ControlWord() {
  fpu_control_t word = 0;
  _FPU_GETCW(word);
  return static_cast<unsigned>(word) & 0xFFFFu;
}
#else
// No x87 unit: nothing to set.
void SetX87ControlWord(unsigned) {}
// Answers the program's word, so a comparison with kProgramX87ControlWord also holds on these
// processors.
unsigned GetX87ControlWord() { return kProgramX87ControlWord; }
#endif

}  // namespace qvx
