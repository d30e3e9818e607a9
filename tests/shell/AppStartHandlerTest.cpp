#include "ui/shell/AppStartHandler.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/ChooseLanguage.h"
#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "project/ProjectFiler.h"
#include "runtime/Exceptions.h"
#include "tests/shell/StartScope.h"
#include "tests/support/ScopedMPMMode.h"
#include "tests/support/ScopedPrompts.h"
#include "ui/shell/PreviousInstance.h"
#include "ui/shell/ShellBuildSettings.h"

namespace qvx {
namespace {

using test::StartScope;

const std::string kApplication = std::string(kProductFamilyDisplayName) + " 3D";

bool StartApp(const TApplicationConfigurationRec& AConfiguration = {}) {
  return TAppStartHandler::InitializeApp(
      kApplication, "Vistar", [] { return TFormPosition{}; }, {pt3DVistarViewer, "2023.2.0.1234"}, AConfiguration);
}

TEST(AppStartHandler, ProgramInfoAndProductTypeBeforeTheStart) {
  StartScope scope;
  EXPECT_EQ(TAppStartHandler::GetProductType(), ptNone);
  try {
    TAppStartHandler::GetProgramInfo();
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Cannot use program info before it is initialized.");
  }
}

TEST(AppStartHandler, AStartMakesTheProgramInfoAndTheGuardAndTheShutDownFreesThem) {
  StartScope scope;
  ASSERT_TRUE(StartApp());
  const TProgramInfo& info = TAppStartHandler::GetProgramInfo();
  EXPECT_EQ(info.ApplicationName(), kApplication);
  EXPECT_EQ(info.ModuleName(), "Vistar");
  EXPECT_EQ(info.Copyright.First, 2006);
  EXPECT_EQ(info.Copyright.Last, 2023);
  EXPECT_EQ(info.UserName(), GetOSUserName());
  EXPECT_EQ(TAppStartHandler::GetProductType(), pt3DVistarViewer);
  EXPECT_TRUE(TAppStartHandler::IsGuardHeld());
  EXPECT_NE(TAppStartHandler::GetQueltoRootKey().find("ResultViewer3D"), std::string::npos);

  TAppStartHandler::FinalizeApp();
  EXPECT_FALSE(TAppStartHandler::IsGuardHeld());
  EXPECT_THROW(TAppStartHandler::GetProgramInfo(), Exception);
  TAppStartHandler::FinalizeApp();  // twice is harmless
}

TEST(AppStartHandler, RunsItsServicesInOrderAndStopsTheWatcherBeforeTheGuard) {
  StartScope scope;
  std::vector<std::string> ran;
  bool guardWhenWatcherStopped = false;
  struct TRecordingSplash : IStartSplash {
    std::vector<std::string>* Ran;
    void SetStatusText(const std::string& AText) override { Ran->push_back("status " + AText); }
    ~TRecordingSplash() override { Ran->push_back("splash freed"); }
  };
  TAppStartServices services;
  services.InstallCrashReportHandlers = [&](const TOnGetFilesForBugReport&) { ran.push_back("crash handlers"); };
  services.RemoveCrashReportHandlers = [&] { ran.push_back("crash handlers removed"); };
  services.AcceptDisclaimer = [&](const TProgramInfo&) {
    ran.push_back("disclaimer");
    return true;
  };
  services.CreateSplash = [&](const TMainProductInfo& AProduct, const TProgramInfo&, const TPositionLoader&) {
    ran.push_back("splash " + AProduct.ProductVersion);
    auto splash = std::make_unique<TRecordingSplash>();
    splash->Ran = &ran;
    return std::unique_ptr<IStartSplash>(std::move(splash));
  };
  services.StartBugReportWatcher = [&] { ran.push_back("watcher"); };
  services.StopBugReportWatcher = [&] {
    ran.push_back("watcher stopped");
    guardWhenWatcherStopped = TAppStartHandler::IsGuardHeld();
  };
  services.SetApplicationTitle = [&](const std::string& ATitle) { ran.push_back("title " + ATitle); };
  SetAppStartServices(services);
  TApplicationConfigurationRec configuration;
  configuration.ShowDisclaimer = true;
  configuration.ShowSplash = true;

  ASSERT_TRUE(StartApp(configuration));
  TAppStartHandler::FinalizeApp();

  const std::vector<std::string> expected = {"crash handlers",
                                             "disclaimer",
                                             "splash 2023.2.0.1234",
                                             "status Finalizing...",
                                             "watcher",
                                             "title " + kApplication + " Vistar",
                                             "splash freed",
                                             "crash handlers removed",
                                             "watcher stopped"};
  EXPECT_EQ(ran, expected);
  EXPECT_TRUE(guardWhenWatcherStopped);
}

TEST(AppStartHandler, ADeclinedDisclaimerEndsTheStartWithoutASplash) {
  StartScope scope;
  bool splash = false;
  TAppStartServices services;
  services.AcceptDisclaimer = [](const TProgramInfo&) { return false; };
  services.CreateSplash = [&](const TMainProductInfo&, const TProgramInfo&, const TPositionLoader&) {
    splash = true;
    return std::unique_ptr<IStartSplash>();
  };
  SetAppStartServices(services);
  TApplicationConfigurationRec configuration;
  configuration.ShowDisclaimer = true;
  configuration.ShowSplash = true;
  EXPECT_FALSE(StartApp(configuration));
  EXPECT_FALSE(splash);
  EXPECT_EQ(TAppStartHandler::GetProductType(), ptNone);
}

struct TCatalogueCase {
  const char* Name;
  std::vector<std::string> Words;
  std::vector<std::string> Commands;
  std::vector<std::string> Objects;
  bool StartGoesOn;
};

class AppStartHandlerCatalogues : public testing::TestWithParam<TCatalogueCase> {};

TEST_P(AppStartHandlerCatalogues, WriteWhatTheKeysNameAndEndTheStart) {
  const TCatalogueCase& c = GetParam();
  StartScope scope(c.Words);
  std::vector<std::string> commands, objects;
  SetCatalogueWriters({[&](const std::string& AFile) { commands.push_back(AFile); },
                       [&](const std::string& AFile) { objects.push_back(AFile); }});
  EXPECT_EQ(StartApp(), c.StartGoesOn);
  EXPECT_EQ(commands, c.Commands);
  EXPECT_EQ(objects, c.Objects);
  // A written catalogue ends the start before the guard is taken.
  EXPECT_EQ(TAppStartHandler::IsGuardHeld(), c.StartGoesOn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppStartHandlerCatalogues,
    testing::Values(TCatalogueCase{"EmptyCommandsAlone", {"--savecommands="}, {}, {}, true},
                    TCatalogueCase{
                        "Both", {"--savecommands=c.txt", "--saveobjects=o.txt"}, {"c.txt"}, {"o.txt"}, false},
                    TCatalogueCase{"FileAsTheNextWord", {"--SAVEOBJECTS", "o.txt"}, {}, {"o.txt"}, false},
                    TCatalogueCase{"NextWordIsAKey", {"--savecommands", "--nosplash"}, {}, {}, true}),
    [](const testing::TestParamInfo<TCatalogueCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST(AppStartHandler, AutomatedTestsShowNoLanguageWindowAndStayEnglish) {
  StartScope scope;
  int windows = 0;
  const TChooseLanguageDialog previous = SetChooseLanguageDialog([&](TFrmChooseLanguage&) { ++windows; });
  ASSERT_TRUE(StartApp());
  SetChooseLanguageDialog(previous);
  EXPECT_EQ(windows, 0);
  EXPECT_FALSE(IsTranslationActive());
  EXPECT_EQ(TAppStartHandler::ApplicationName(), kApplication);
}

TEST(AppStartHandler, ASecondInstanceIsRefusedByNameOrStartsWhenAllowed) {
  StartScope scope;
  // The other instance: the same executable with the same folder of temporary copies.
  const TJustOne other("/elsewhere/ResultViewer3D", JustOneExtraIdentifier(TProjectFiler::GetTempProjectDirName()));
  ASSERT_FALSE(other.AlreadyActive());
  test::ScopedPrompts prompts;

  EXPECT_FALSE(StartApp());
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Caption, "Error");
  EXPECT_EQ(prompts.Service().Requests()[0].Text,
            "Cannot start " + kApplication + ", because there is an already running instance!");
  TAppStartHandler::FinalizeApp();

  TApplicationConfigurationRec configuration;
  configuration.AllowMultipleInstances = true;
  EXPECT_TRUE(StartApp(configuration));
  EXPECT_EQ(prompts.Service().Requests().size(), 1u);
}

TEST(AppStartHandler, TheGuardIsMadeOnce) {
  StartScope scope;
  EXPECT_TRUE(TAppStartHandler::InitializeJustOne());
  try {
    TAppStartHandler::InitializeJustOne();
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Cannot initialize JustOne more than once!");
  }
}

TEST(AppStartHandler, TheDefaultPasswordIsOfTheEnglishNameAndTheShortComputerName) {
  StartScope scope;
  std::string name, computer;
  TAppStartServices services;
  services.PasswordGen = [&](const std::string& AName, const std::string& AComputer) {
    name = AName;
    computer = AComputer;
    return std::string("secret");
  };
  SetAppStartServices(services);
  ASSERT_TRUE(StartApp());
  EXPECT_EQ(TAppStartHandler::GetDefaultPassword(), "secret");
  EXPECT_EQ(name, kApplication);
  EXPECT_EQ(computer, ComputerNameForPassword());
  EXPECT_LE(computer.size(), 15u);
  EXPECT_FALSE(computer.empty());
}

TEST(AppStartHandler, TheApplicationNameFollowsTheEdition) {
  StartScope scope;
  const std::string family = kProductFamilyDisplayName;
  EXPECT_EQ(TAppStartHandler::DetermineApplicationName(pt2D), family + " 2D");
  EXPECT_EQ(TAppStartHandler::DetermineApplicationName(pt2DX), family + " 2D");
  EXPECT_EQ(TAppStartHandler::DetermineApplicationName(pt3D), family + " 3D");
  const test::ScopedMPMMode mpm(true);
  EXPECT_EQ(TAppStartHandler::DetermineApplicationName(ptUnsupported), family + " MPM");
  EXPECT_EQ(TAppStartHandler::DetermineApplicationName(pt2DX), family + " 2D");
}

}  // namespace
}  // namespace qvx
