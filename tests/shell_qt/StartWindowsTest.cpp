#include <QApplication>
#include <QWindow>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QTest>
#include <QCheckBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "tests/shell/StartScope.h"
#include "tests/shell_qt/ShellPictures.h"
#include "ui/shell/qt/ChooseLanguageDialog.h"
#include "ui/shell/qt/CommonImagesQt.h"
#include "ui/shell/qt/GenDisclaimer.h"
#include "ui/shell/qt/GenSplash.h"
#include "ui/shell/qt/StartServicesQt.h"
#include "visualization/core/qt/ApplicationTitle.h"

namespace qvx {
namespace {

TEST(CommonImagesQt, TheProductsLogoOfEachCollectionOrNone) {
  const TmodCommonImages images2D(pt2DVistarViewer);
  EXPECT_EQ(images2D.DefaultImageName(), "2DX");
  ASSERT_NE(images2D.GetProductMediumLogo(), nullptr);
  EXPECT_EQ(images2D.GetProductMediumLogo(), &images2D.imgQvxViewerMediumLogos[0].second);
  EXPECT_FALSE(images2D.GetProductMediumLogo()->isNull());
  EXPECT_LT(images2D.GetProductSmallLogo()->width(), images2D.GetProductLargeLogo()->width());
  EXPECT_FALSE(images2D.GetModuleLogo()->isNull());
  const TmodCommonImages images3D(pt3DQuelto);
  EXPECT_EQ(images3D.GetProductLargeLogo(), &images3D.imgQvxViewerLargeLogos[1].second);
  // The company logo of printouts starts empty.
  TmodCommonImages shared(pt3DVistarViewer);
  EXPECT_TRUE(shared.ActualCompanyLogo().isNull());
  EXPECT_THROW(TmodCommonImages{ptPylora}, Exception);
}

TEST(CommonImagesQt, TheFirstEntryOfTheNameInAnyCaseWinsAndAMissingOneIsNone) {
  const QPixmap first(4, 4), second(8, 8);
  const TmodCommonImages::TImageList list = {{"2dx", first}, {"3D", QPixmap()}, {"3d", second}};
  EXPECT_EQ(TmodCommonImages::FindImage(list, "2DX"), &list[0].second);
  EXPECT_EQ(TmodCommonImages::FindImage(list, "3D"), &list[1].second);
  EXPECT_EQ(TmodCommonImages::FindImage(list, "MPM"), nullptr);
}

TEST(ChooseLanguageDialog, AClickOnALanguageChoosesIt) {
  TFrmChooseLanguage form({"en", "ja"}, "ja");
  TQtChooseLanguageDialog dialog(form);
  ASSERT_EQ(dialog.Buttons().size(), 2u);
  EXPECT_TRUE(dialog.Buttons()[1]->isChecked());
  EXPECT_EQ(dialog.Buttons()[1]->toolTip(), "ja");
  EXPECT_EQ(dialog.OKButton()->isEnabled(), form.OKEnabled());
  dialog.Buttons()[0]->click();
  EXPECT_TRUE(dialog.OKButton()->isEnabled());
  EXPECT_EQ(form.Choice(), "en");
  EXPECT_FALSE(dialog.Buttons()[1]->isChecked());
  test::GrabWindowPicture(dialog, "choose-language");
}

// The splash of the handler's start stays on the screen until another window of the program (the main window)
// has painted; then it goes.
TEST(StartServicesQt, TheHandlersStartShowsThePaintedSplashUntilTheMainWindowHasPaintedAndNamesTheApplicationUnderX) {
  test::StartScope scope;
  InstallStartServicesQt(scope.Folder().MakeFolder("data") + "/");
  int splashesDuringTitle = 0, paintedSplashes = 0;
  TAppStartServices services = SetAppStartServices({});
  const auto setTitle = services.SetApplicationTitle;
  services.SetApplicationTitle = [&](const std::string& ATitle) {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dynamic_cast<TFrmSplash*>(window) && window->isVisible()) {
        ++splashesDuringTitle;
        // On the screen and painted, without the test running an event loop.
        if (window->windowHandle() && window->windowHandle()->isExposed()) ++paintedSplashes;
        test::GrabWindowPicture(*window, "splash");
      }
    setTitle(ATitle);
  };
  SetAppStartServices(services);
  TApplicationConfigurationRec configuration;
  configuration.ShowSplash = true;

  ASSERT_TRUE(
      TAppStartHandler::InitializeApp("Viewer 3D", "Vistar", {}, {pt3DVistarViewer, "2023.2.0.1"}, configuration));

  EXPECT_EQ(splashesDuringTitle, 1);
  EXPECT_EQ(paintedSplashes, 1);
  const auto shownSplashes = [] {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dynamic_cast<TFrmSplash*>(window) && window->isVisible()) ++count;
    return count;
  };
  QCoreApplication::processEvents();
  EXPECT_EQ(shownSplashes(), 1);
  {
    QWidget main;
    main.resize(300, 200);
    main.setWindowTitle("Viewer 3D - box");
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownSplashes() == 0; }, 2000));
    // The title the window system shows is the window's own: no " — Viewer 3D Vistar" after it.
    if (QGuiApplication::platformName() == "xcb") {
      QProcess xprop;
      xprop.start("xprop", {"-id", QString::number(main.winId()), "_NET_WM_NAME"});
      ASSERT_TRUE(xprop.waitForFinished(10000));
      EXPECT_EQ(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed().toStdString(),
                "_NET_WM_NAME(UTF8_STRING) = \"Viewer 3D - box\"");
    }
  }
  for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TFrmSplash*>(window), nullptr);
  // The program's title, which the windows' titles do not end with (no display name of Qt's).
  EXPECT_EQ(ApplicationTitle(), "Viewer 3D Vistar");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  // The call stack of a fatal signal would go to the data folder.
  EXPECT_TRUE(std::filesystem::exists(scope.Folder().Path("data/crash-stack.dump")));
  TAppStartHandler::FinalizeApp();
  UninstallStartServicesQt();
  SetApplicationTitle({});
}

// The start asks for the disclaimer before the splash window: Cancel ends the start, "I agree" with "Do not
// show again" ticked is kept for this version, and automated runs (AUTOMATED_TESTS_RUNNING, here the
// command-line key) are not asked.
TEST(StartServicesQt, TheStartAsksForTheDisclaimerUnlessAgreedOrAutomated) {
  std::vector<std::string> asked;
  const auto answer = [&](bool ATick, bool AAgree) {
    QTimer::singleShot(50, [&asked, ATick, AAgree] {
      auto* window = dynamic_cast<TFrmDisclaimer*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      asked.push_back(AAgree ? "agree" : "cancel");
      if (asked.size() == 1) test::GrabWindowPicture(*window, "start-disclaimer");
      window->DoNotShowAgain()->setChecked(ATick);
      (AAgree ? window->OKButton() : window->CancelButton())->click();
    });
  };
  TApplicationConfigurationRec configuration;
  configuration.ShowDisclaimer = true;
  const TMainProductInfo product{pt3DVistarViewer, "2023.2.0.1"};
  {
    test::StartScope scope({}, "/opt/viewer/ResultViewer3D", false);
    InstallStartServicesQt(scope.Folder().MakeFolder("data") + "/");
    answer(false, false);
    EXPECT_FALSE(TAppStartHandler::InitializeApp("Viewer 3D", "Vistar", {}, product, configuration));
    TAppStartHandler::FinalizeApp();
    answer(true, true);
    EXPECT_TRUE(TAppStartHandler::InitializeApp("Viewer 3D", "Vistar", {}, product, configuration));
    TAppStartHandler::FinalizeApp();
    // Kept: no window this time (one would wait for ever).
    EXPECT_TRUE(TAppStartHandler::InitializeApp("Viewer 3D", "Vistar", {}, product, configuration));
    TAppStartHandler::FinalizeApp();
    UninstallStartServicesQt();
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"cancel", "agree"}));
  {
    test::StartScope scope({"--AUTOMATED_TESTS_RUNNING"}, "/opt/viewer/ResultViewer3D", false);
    // The key, not a setting made by the test.
    GetRuntimeSettings().Clear();
    InstallStartServicesQt(scope.Folder().MakeFolder("data") + "/");
    EXPECT_TRUE(TAppStartHandler::InitializeApp("Viewer 3D", "Vistar", {}, product, configuration));
    TAppStartHandler::FinalizeApp();
    UninstallStartServicesQt();
  }
  EXPECT_EQ(asked.size(), 2u);
  SetApplicationTitle({});
}

}  // namespace
}  // namespace qvx
