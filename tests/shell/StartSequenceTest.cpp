#include "ui/shell/StartSequence.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/ChooseLanguage.h"
#include "core/VersionInfo.h"
#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "tests/shell/StartScope.h"
#include "tests/support/RecordingStartSteps.h"
#include "ui/shell/ShellBuildSettings.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {
namespace {

using test::RecordingStartSteps;
using test::StartScope;

TEST(StartSequence, RunsTheBodyInItsOrderAroundTheHandler) {
  StartScope scope;
  RecordingStartSteps steps;
  steps.ExitCode = 3;
  TProgramStartState state;
  TStartSequence sequence = ProgramBodySequence(state, steps.Parts());
  // What the handler left is there when the registry settings are made, and gone after the shut-down.
  std::optional<TMainProductType> productWhenForms;
  bool infoWhenForms = false;
  sequence.Replace("CreateForms", [&] {
    steps.Record("CreateForms");
    productWhenForms = TAppStartHandler::GetProductType();
    infoWhenForms = ProgramInfo() != nullptr;
    return true;
  });

  EXPECT_TRUE(sequence.Run());

  const std::vector<std::string> expected = {"InitializeUnits",
                                             "CheckReportCatalogue",
                                             "StoreProductPackageAndMode",
                                             "RegisterSelfTestSuites",
                                             "CreateApplication",
                                             "SetFloatingPointControl",
                                             "InitializeRegistrySettings",
                                             "InitializeApplicationObject",
                                             "GlobalDataModelTexts",
                                             "ReportCatalogue",
                                             "CreateMaterialClient",
                                             "CreateForms",
                                             "RunMessageLoop",
                                             "FinalizeUnits"};
  EXPECT_EQ(steps.Ran(), expected);
  EXPECT_EQ(state.ExitCode, 3);
  EXPECT_EQ(steps.ControlWord, 0x133Fu);
  EXPECT_EQ(productWhenForms, pt3DVistarViewer);
  EXPECT_TRUE(infoWhenForms);
  EXPECT_EQ(ProgramInfo(), nullptr);
  EXPECT_FALSE(TAppStartHandler::IsGuardHeld());
}

TEST(StartSequence, AFailedCatalogueCheckEndsTheStartBeforeAnyWindow) {
  StartScope scope;
  RecordingStartSteps steps;
  steps.FailAt = "CheckReportCatalogue";
  TProgramStartState state;
  TStartSequence sequence = ProgramBodySequence(state, steps.Parts());
  EXPECT_THROW(
      {
        try {
          sequence.Run();
        } catch (const Exception& E) {
          EXPECT_STREQ(E.what(), "CheckReportCatalogue failed");
          throw;
        }
      },
      Exception);
  EXPECT_EQ(steps.Ran(), std::vector<std::string>{"InitializeUnits"});
  EXPECT_FALSE(TAppStartHandler::IsGuardHeld());
}

TEST(StartSequence, AWrittenCatalogueEndsTheStartQuietlyWithoutForms) {
  StartScope scope({"--savecommands=commands.txt"});
  std::vector<std::string> written;
  SetCatalogueWriters({[&](const std::string& AFile) { written.push_back(AFile); }, {}});
  RecordingStartSteps steps;
  TProgramStartState state;
  TStartSequence sequence = ProgramBodySequence(state, steps.Parts());

  EXPECT_FALSE(sequence.Run());

  EXPECT_EQ(sequence.StoppedAt(), "InitializeApp");
  EXPECT_EQ(written, std::vector<std::string>{"commands.txt"});
  const std::vector<std::string> expected = {
      "InitializeUnits",        "CheckReportCatalogue", "StoreProductPackageAndMode",
      "RegisterSelfTestSuites", "CreateApplication",    "FinalizeUnits"};
  EXPECT_EQ(steps.Ran(), expected);
}

TEST(StartSequence, ReplacingAStepThatDoesNotExistRaises) {
  TStartSequence sequence;
  sequence.Add("One", [] { return true; });
  EXPECT_THROW(sequence.Replace("Two", [] { return true; }), Exception);
}

// What the body hands the handler, for a command line and an executable's name.
struct TBodyCase {
  const char* Name;
  std::vector<std::string> Words;
  std::string Exe;
  bool InputProgram;
  std::string ForcedLanguage;
  bool Splash;
  TMainProductType Product;
  std::string ApplicationSuffix;
};

class StartSequenceBody : public testing::TestWithParam<TBodyCase> {};

TEST_P(StartSequenceBody, FillsTheConfigurationFromTheCommandLine) {
  const TBodyCase& c = GetParam();
  StartScope scope(c.Words, c.Exe);
  RecordingStartSteps steps;
  TProgramStartState state;
  TStartSequence sequence = ProgramBodySequence(state, steps.Parts());
  TProgramStartState handed;
  sequence.Replace("InitializeApp", [&] {
    handed = state;
    return false;
  });
  sequence.Run();

  EXPECT_EQ(handed.StartedByInputProgram, c.InputProgram);
  EXPECT_EQ(handed.Configuration.ForceLanguage, c.ForcedLanguage);
  EXPECT_EQ(handed.Configuration.ShowSplash, c.Splash);
  EXPECT_TRUE(handed.Configuration.AllowMultipleInstances);
  EXPECT_TRUE(handed.Configuration.ShowDisclaimer);
  EXPECT_EQ(handed.MainProductInfo.ProductType, c.Product);
  EXPECT_EQ(handed.MainProductInfo.ProductVersion, VersionInfoOfApplication().AsText());
  EXPECT_EQ(handed.EnglishApplicationName, std::string(kProductFamilyDisplayName) + c.ApplicationSuffix);
  EXPECT_TRUE(static_cast<bool>(handed.PositionLoader));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartSequenceBody,
    testing::Values(
        TBodyCase{"PlainStart", {}, "/opt/viewer/ResultViewer3D", false, "", true, pt3DVistarViewer, " 3D"},
        TBodyCase{"InputProgramWithoutLanguage",
                  {"@"},
                  "/opt/viewer/ResultViewer3D",
                  true,
                  "en",
                  true,
                  pt3DVistarViewer,
                  " 3D"},
        TBodyCase{"InputProgramWithJapanese",
                  {"@", "--language=ja"},
                  "/opt/viewer/ResultViewer3D",
                  true,
                  "",
                  true,
                  pt3DVistarViewer,
                  " 3D"},
        TBodyCase{
            "HyphenNoSplash", {"-nosplash"}, "/opt/viewer/ResultViewer3D", false, "", false, pt3DVistarViewer, " 3D"},
        TBodyCase{"SlashNoSplashInCapitals",
                  {"/NOSPLASH"},
                  "/opt/viewer/ResultViewer3D",
                  false,
                  "",
                  false,
                  pt3DVistarViewer,
                  " 3D"},
        TBodyCase{"TwoHyphensKeepTheSplash",
                  {"--nosplash"},
                  "/opt/viewer/ResultViewer3D",
                  false,
                  "",
                  true,
                  pt3DVistarViewer,
                  " 3D"},
        TBodyCase{"TwoDimensionalExecutable", {}, "/opt/viewer/Viewer2D", false, "", true, pt2DVistarViewer, " 2D"},
        TBodyCase{"NeitherEditionNamed", {}, "/opt/viewer/viewer", false, "", true, pt3DVistarViewer, " 3D"}),
    [](const testing::TestParamInfo<TBodyCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST(StartSequence, AnInputProgramStartWithAStoredLanguageForcesNone) {
  StartScope scope({"@"});
  TFrmChooseLanguage::SaveLanguage("de");
  EXPECT_EQ(ForcedLanguageOfStart(true), "");
  EXPECT_EQ(ForcedLanguageOfStart(false), "");
}

TEST(StartSequence, AnInputProgramStartStoresEnglishWithoutTheLanguageWindow) {
  StartScope scope({"@"}, "/opt/viewer/ResultViewer3D", false);
  int windows = 0;
  const TChooseLanguageDialog previous = SetChooseLanguageDialog([&](TFrmChooseLanguage&) { ++windows; });
  RecordingStartSteps steps;
  TProgramStartState state;
  TStartSequence sequence = ProgramBodySequence(state, steps.Parts());
  SetAppStartServices({});
  sequence.Run();
  SetChooseLanguageDialog(previous);

  EXPECT_EQ(windows, 0);
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(false, false), "en");
}

TEST(StartSequence, TheMainWindowsPlaceIsReadFromItsKeyOrIsZero) {
  StartScope scope;
  EXPECT_EQ(LoadMainFormPosition().Right, 0);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\" + TGlobalGUIDefinitionsRegistry::GetFormPosKey() + "TZirVstMainForm", true));
    registry.WriteInteger("Left", 10);
    registry.WriteInteger("Top", 20);
    registry.WriteInteger("Right", 810);
    registry.WriteInteger("Bottom", 620);
    registry.WriteBool("Maximized", true);
  }
  const TFormPosition position = LoadMainFormPosition();
  EXPECT_EQ(position.Left, 10);
  EXPECT_EQ(position.Top, 20);
  EXPECT_EQ(position.Right, 810);
  EXPECT_EQ(position.Bottom, 620);
  EXPECT_TRUE(position.Maximized);
}

TEST(StartSequence, TheControlWordMasksTheX87AndLeavesTheSseAlone) {
#if defined(__x86_64__)
  const unsigned saved = GetX87ControlWord();
  unsigned mxcsr = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  SetX87ControlWord(kProgramX87ControlWord);
  unsigned after = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(after));
  EXPECT_EQ(GetX87ControlWord() & ~0x40u, 0x133Fu);  // bit 6 is reserved and reads as set
  EXPECT_EQ(after, mxcsr);
  SetX87ControlWord(saved);
#else
  GTEST_SKIP() << "no x87 unit";
#endif
}

}  // namespace
}  // namespace qvx
