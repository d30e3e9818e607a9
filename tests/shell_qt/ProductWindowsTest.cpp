// The splash window, the about box and the disclaimer.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/HiddenSettings.h"
#include "platform/os/ProcessInfo.h"
#include "platform/os/Prompts.h"
#include "runtime/Exceptions.h"
#include "tests/shell_qt/ShellPictures.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedToggles.h"
#include "ui/shell/ProductWindows.h"
#include "ui/shell/qt/GenAbout.h"
#include "ui/shell/qt/GenDisclaimer.h"
#include "ui/shell/qt/GenSplash.h"
#include "ui/shell/qt/QvxLinkLabel.h"

namespace qvx {
namespace {

// The splash is never shown in this test. Sizes, texts and fonts are read from the built window,
// so no display timing is involved.
TEST(SplashWindow, ShowsVersionCopyrightAndStatus) {
  TFrmSplash splash(2, {1998, 2023}, "2023.2.0.1234");
  EXPECT_EQ(splash.size(), QSize(768, 475));
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(splash.PictureIndex(), 1);
  // The fourth part of the version, 1234, is left out of the text.
  EXPECT_EQ(test::LabelText(splash.VersionLabel()), "VERSION 2023.2.0");
  EXPECT_NE(test::LabelText(splash.QueltoCopyrightLabel()).find("1998-2023"), std::string::npos);
  EXPECT_FALSE(test::LabelText(splash.CorvaneCopyrightLabel()).empty());
  for (QLabel* l : {splash.VersionLabel(), splash.QueltoCopyrightLabel(), splash.UserInfoLabel()}) {
    // The font reports the family that was asked for, so this holds even though the font files are
    // not loaded, as checked below.
    EXPECT_EQ(l->font().family(), QStringLiteral("Roboto"));
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::white));
  }
  EXPECT_EQ(splash.VersionLabel()->geometry(), QRect(23, 385, 704, 20));
  // No fonts beside the test program: noted, no error.
  ASSERT_EQ(splash.FontLoaders().size(), 2u);
  EXPECT_FALSE(splash.FontLoaders()[0]->IsFontLoaded());
  EXPECT_NE(splash.FontLoaders()[0]->FileName().find("fonts/Roboto-Regular.ttf"), std::string::npos);

  // isHidden() tells whether the label itself was hidden. isVisible() would be false for all the
  // labels, because their window is not on the screen.
  EXPECT_TRUE(splash.UserInfoLabel()->isHidden());
  // Setting a text also reveals the label.
  splash.UpdateUserInfo("Loading materials");
  EXPECT_FALSE(splash.UserInfoLabel()->isHidden());
  EXPECT_EQ(test::LabelText(splash.UserInfoLabel()), "Loading materials");
}

// The type is checked in the constructor, so no window is left behind. Type 1 and type 2 are the
// ones used with success here.
TEST(SplashWindow, UnknownProductTypeRaises) { EXPECT_THROW(TFrmSplash(3, {2023, 2023}, "2023.2.0.0"), Exception); }

TEST(SplashWindow, CreatedShownAndPicturedUnderX) {
  TFrmSplash splash(1, {1998, 2023}, "2023.2.0.1234");
  splash.UpdateUserInfo("Reading settings...");
  // Placed and given its text before it is shown, so the first exposed picture is already
  // complete.
  splash.PlaceNear(QRect(100, 100, 800, 600));
  splash.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
  test::GrabWindowPicture(splash, "splash");
}

// The user name is wider than the 135 pixels the about box allows, so it has to be cut. Build 0
// makes the update pack label stay empty; tests that need a build number change a copy.
TProgramInfo SampleProgramInfo() {
  TProgramInfo info("Quelto 3D Viewer", "ResultViewer3D");
  info.Version = {2023, 2, 0, 0};
  info.Copyright = {1998, 2023};
  info.SetUserName("Maximiliane Sophie Oberhuber-Lindqvist");
  info.SetUserOrganization("Geotechnical Consultants");
  return info;
}

TEST(AboutBox, LinesAndCutNames) {
  TFrmAbout about(nullptr, SampleProgramInfo(), QPixmap(), 0);
  EXPECT_EQ(about.size(), QSize(560, 519));
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Quelto 3D Viewer - ResultViewer3D"));
  EXPECT_EQ(test::LabelText(about.VersionLabel()), "Version 2023.2.0.0");
  EXPECT_EQ(test::LabelText(about.UpdatePackLabel()), "");  // build 0
  EXPECT_EQ(test::LabelText(about.RevisionLabel()), "");
  const std::string user = test::LabelText(about.UserInfoLabel());
  // Guards the next line: with fewer than three characters the unsigned subtraction would wrap and
  // substr would throw.
  ASSERT_GE(user.size(), 3u);
  EXPECT_EQ(user.substr(user.size() - 3), "...");
  // Measured with the label's own font, so the limit of 135 pixels is tested for whatever font the
  // machine supplies.
  EXPECT_LE(about.UserInfoLabel()->fontMetrics().horizontalAdvance(about.UserInfoLabel()->text()), 135);
  EXPECT_EQ(about.UserInfoLabel()->palette().color(QPalette::WindowText), QColor(0, 174, 239));
  EXPECT_FALSE(about.UserCaption()->isHidden());
  EXPECT_TRUE(about.SystemInfoButton()->isHidden());
  EXPECT_TRUE(about.OKButton()->isDefault());
  EXPECT_EQ(about.CopyrightFrame()->size(), QSize(550, 180));
  EXPECT_EQ(test::LabelText(about.CopyrightFrame()->TrademarkNoticeTitle()), "TRADEMARK NOTICE");
  EXPECT_TRUE(about.CopyrightFrame()->CopyrightInfo()->wordWrap());

  // A changed copy covers the opposite cases: no user name hides the caption, build 1234 gives
  // "(Build 1234)", and the last constructor argument, 12, gives "Rev. 12" where 0 gave an empty
  // label.
  TProgramInfo anonymous = SampleProgramInfo();
  anonymous.SetUserName("");
  anonymous.Version.Build = 1234;
  TFrmAbout second(nullptr, anonymous, QPixmap(), 12);
  EXPECT_TRUE(second.UserCaption()->isHidden());
  EXPECT_EQ(test::LabelText(second.UpdatePackLabel()), "(Build 1234)");
  EXPECT_EQ(test::LabelText(second.RevisionLabel()), "Rev. 12");
}

TEST(AboutBox, MissingLicencesFileAndTheHiddenCode) {
  test::ScopedPrompts prompts;
  TFrmAbout about(nullptr, SampleProgramInfo(), QPixmap(), 0);
  // The licences file is expected beside the running program. The test program has none there, so
  // the click ends in an error message and not in a text window.
  about.OpenSourceLicencesClick();
  about.MagicInfoClick();
  // The requests come in the order of the two clicks, so index 0 is the missing file and index 1
  // the code.
  const auto requests = prompts.Service().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Text, "Cannot open file: " + GetExecutableFolder() + "OpenSourceLicences.txt");
  EXPECT_EQ(requests[0].Caption, "Cannot open file");
  // The flags hold the buttons and the icon together; the mask leaves just the icon bits to
  // compare.
  EXPECT_EQ(requests[0].Flags & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(requests[1].Text, "Code: H");
}

TEST(AboutBox, ShownAndPicturedUnderX) {
  TFrmAbout about(nullptr, SampleProgramInfo(), ShellPicture(QStringLiteral(":/qvx/shell/images/about.svg")), 0);
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  // A button has the focus only in an active window, and not every display activates a new one, so
  // an inactive window passes as well.
  EXPECT_TRUE(about.OKButton()->hasFocus() || !about.isActiveWindow());
  test::GrabWindowPicture(about, "about");
}

// The command line's language picks the text when the window is built, and a text without that
// language falls back to the English one. The inner block ends the Japanese command line before
// the German one starts.
TEST(Disclaimer, TheLanguagesTextElseTheEnglishOne) {
  {
    test::ScopedCommandLine commandLine({"--language=ja"});
    TFrmDisclaimer disclaimer(nullptr, false);
    // The loaded name is the language in capitals in front of the text's name; the fallback has no
    // such prefix.
    EXPECT_EQ(disclaimer.LoadedTextName(), "JADISCLAIMER");
    EXPECT_TRUE(disclaimer.Memo()->toPlainText().startsWith(QStringLiteral("責任")));
    // Texts without a Japanese version fall back.
    EXPECT_TRUE(disclaimer.LoadText(kPrivacyBugReportsText));
    EXPECT_EQ(disclaimer.LoadedTextName(), "PRIVACYBUGREPORTS");
  }
  test::ScopedCommandLine commandLine({"--language=de"});
  TFrmDisclaimer disclaimer(nullptr, false);
  EXPECT_EQ(disclaimer.LoadedTextName(), "DISCLAIMER");
  EXPECT_TRUE(disclaimer.Memo()->toPlainText().startsWith(QStringLiteral("Responsibility")));
  // An unknown name fails and empties the memo, so an earlier text does not stay on view under the
  // wrong name.
  EXPECT_FALSE(disclaimer.LoadText("nosuchtext"));
  EXPECT_TRUE(disclaimer.Memo()->toPlainText().isEmpty());
}

TEST(Disclaimer, LinksLoadTheirTexts) {
  test::ScopedCommandLine commandLine({"--language=en"});
  TFrmDisclaimer disclaimer(nullptr, false);
  // Sized before it is shown, because the width is fixed from then on.
  disclaimer.resize(550, 261);
  disclaimer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&disclaimer));
  for (TQvxLinkLabel* link :
       {disclaimer.ResponsibilityLink(), disclaimer.PrivacyLink(), disclaimer.RemoteScriptingLink()})
    EXPECT_EQ(link->FontColor(), QColor(0, 174, 239));
  // A real mouse event is sent, so the link's own click handling is tested along with the loading
  // of the text.
  QTest::mouseClick(disclaimer.RemoteScriptingLink(), Qt::LeftButton);
  EXPECT_EQ(disclaimer.LoadedTextName(), "REMOTESCRIPTINGAPI");
  EXPECT_TRUE(disclaimer.Memo()->toPlainText().contains(QStringLiteral("remote scripting")));
  EXPECT_EQ(disclaimer.RemoteScriptingLink()->FontColor(), QColor(0, 174, 239));  // also when visited
  QTest::mouseClick(disclaimer.PrivacyLink(), Qt::LeftButton);
  EXPECT_EQ(disclaimer.LoadedTextName(), "PRIVACYBUGREPORTS");
  QTest::mouseClick(disclaimer.ResponsibilityLink(), Qt::LeftButton);
  EXPECT_EQ(disclaimer.LoadedTextName(), "DISCLAIMER");
  // Only the height can change once shown; reading has no Cancel and no tick box.
  EXPECT_EQ(disclaimer.minimumWidth(), disclaimer.maximumWidth());
  EXPECT_TRUE(disclaimer.CancelButton()->isHidden());
  EXPECT_TRUE(disclaimer.DoNotShowAgain()->isHidden());
  EXPECT_TRUE(disclaimer.Memo()->isReadOnly());
}

// Where the style draws taller buttons or larger letters than the window was drawn for, the window grows with its
// content: the buttons and the tick box stand whole inside it, none squeezed below the size it asks, and the
// window stays on the screen.
TEST(Disclaimer, TheButtonsStandWholeInsideTheWindowWhateverTheirSize) {
  test::ScopedCommandLine commandLine({"--language=en"});
  // The style sheet belongs to the whole application and would reach later tests, so the old one
  // is kept and set again after the loop.
  const QString before = qApp->styleSheet();
  for (const char* sheet : {"", "QPushButton { min-height: 40px; }", "QWidget { font-size: 18px; }"}) {
    SCOPED_TRACE(sheet);
    // Set before the window is built, so that its sizes are worked out with this sheet. A new
    // window is made for each sheet for the same reason.
    qApp->setStyleSheet(QString::fromLatin1(sheet));
    TFrmDisclaimer disclaimer(nullptr, true);
    disclaimer.MakeAcceptanceQuestion();
    disclaimer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&disclaimer));
    // Lets pending layout and resize events run, so the sizes measured below are the final ones.
    QCoreApplication::processEvents();
    const QRect inside = disclaimer.rect();
    // The list type is spelled out because the buttons and the tick box have different pointer
    // types, from which no common one can be deduced.
    for (QWidget* part : std::initializer_list<QWidget*>{disclaimer.OKButton(), disclaimer.CancelButton(),
                                                         disclaimer.CopyButton(), disclaimer.DoNotShowAgain()}) {
      // The parentheses matter: they make a std::string first, as two plain character pointers
      // cannot be added.
      SCOPED_TRACE(part->metaObject()->className() + (" " + part->objectName().toStdString()));
      // A part may sit inside a nested container, so its corner is mapped to the window before it
      // is compared with the window's rectangle.
      const QRect shown(part->mapTo(&disclaimer, QPoint(0, 0)), part->size());
      EXPECT_TRUE(inside.contains(shown)) << shown.bottom() << " below " << inside.bottom();
      EXPECT_GE(part->height(), part->sizeHint().height());
      EXPECT_GE(part->width(), part->sizeHint().width());
    }
    if (QScreen* screen = disclaimer.screen()) {
      EXPECT_TRUE(screen->availableGeometry().contains(disclaimer.geometry()))
          << disclaimer.geometry().x() << "," << disclaimer.geometry().y() << " " << disclaimer.width() << "x"
          << disclaimer.height() << " on " << screen->availableGeometry().width() << "x"
          << screen->availableGeometry().height();
    }
    if (std::string(sheet).find("font") != std::string::npos) test::GrabWindowPicture(disclaimer, "disclaimer-large");
  }
  qApp->setStyleSheet(before);
}

// Answers the modal window once it is up: ticks the box or not, then presses a button.
void AnswerAcceptanceWindow(bool ATick, bool AAgree) {
  // The timer has to be set before the modal call, which blocks. It fires inside that window's own
  // event loop. Both flags are captured by value, because this function has returned by then.
  QTimer::singleShot(50, [ATick, AAgree] {
    auto* window = dynamic_cast<TFrmDisclaimer*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->OKButton()->text(), QStringLiteral("&I agree"));
    EXPECT_FALSE(window->CancelButton()->isHidden());
    EXPECT_FALSE(window->DoNotShowAgain()->isHidden());
    EXPECT_TRUE(window->DoNotShowAgain()->font().bold());
    // Ticked before the button is pressed, since the press closes the window and decides whether
    // the tick counts.
    window->DoNotShowAgain()->setChecked(ATick);
    (AAgree ? window->OKButton() : window->CancelButton())->click();
  });
}

// Only a tick together with agreement is remembered. Agreeing without the tick, or ticking and
// then cancelling, leaves the question open, so the third answer still finds a window.
TEST(Disclaimer, AcceptanceWindowDecidesTheStart) {
  test::ScopedToggles toggles;
  test::ScopedRegistry registry;
  // Set before the first question; the timed answers below need the window to really come up.
  SetHiddenSetting("AUTOMATED_TESTS_RUNNING", false);
  TProgramInfo info = SampleProgramInfo();

  AnswerAcceptanceWindow(false, true);
  EXPECT_TRUE(AskDisclaimerAcceptance(info));
  AnswerAcceptanceWindow(true, false);
  EXPECT_FALSE(AskDisclaimerAcceptance(info));  // Cancel ends the start
  AnswerAcceptanceWindow(true, true);
  EXPECT_TRUE(AskDisclaimerAcceptance(info));
  // Remembered: no window this time (a window would wait for ever).
  EXPECT_TRUE(AskDisclaimerAcceptance(info));
}

TEST(Disclaimer, AcceptanceWindowPicturedUnderX) {
  test::ScopedCommandLine commandLine({"--language=en"});
  // Opened with show() and not as a modal window, so the call returns at once and no timed answer
  // is needed.
  TFrmDisclaimer disclaimer(nullptr, true);
  disclaimer.MakeAcceptanceQuestion();
  disclaimer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&disclaimer));
  test::GrabWindowPicture(disclaimer, "disclaimer");
}

}  // namespace
}  // namespace qvx
