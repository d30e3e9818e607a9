// The proxy's log-in dialog and the crash-report window: their rules, the
// actions they run, the testers' keys, and their pictures.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "core/HiddenSettings.h"
#include "platform/os/Prompts.h"
#include "tests/shell_qt/ShellPictures.h"
#include "platform/os/Registry.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "ui/shell/BugReportActions.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/ProxyServer.h"
#include "ui/shell/qt/BugReportDialog.h"
#include "ui/shell/qt/ProxyAuthentication.h"
#include "ui/shell/qt/ShellNetworkSetup.h"

namespace qvx {
namespace network_dialogs_test {

// Both fields must hold something other than blanks before the log-in button accepts. A refused
// click keeps the dialog open with the texts as typed.
TEST(ProxyAuthentication, LogInClosesOnlyWithNameAndPassword) {
  TFrmProxyAuthentication dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.edPassword->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(dialog.btnOK->isDefault());
  dialog.edUserName->setText(QStringLiteral("user"));
  // Focus is put on the password first, so finding it on the user name afterwards shows that the
  // refused click moved it.
  dialog.edPassword->setFocus();
  dialog.btnOK->click();  // the password is empty
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusWidget(), dialog.edUserName);
  EXPECT_EQ(dialog.Username(), "user");
  EXPECT_EQ(dialog.Password(), "");
  dialog.edPassword->setText(QStringLiteral("   "));
  dialog.btnOK->click();  // blanks count as empty
  EXPECT_TRUE(dialog.isVisible());
  dialog.edPassword->setText(QStringLiteral("s3cret"));
  dialog.btnOK->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Password(), "s3cret");
  // Shown again: both fields empty.
  dialog.show();
  EXPECT_TRUE(dialog.edUserName->text().isEmpty());
  EXPECT_TRUE(dialog.edPassword->text().isEmpty());
  dialog.close();
}

// A prompt service of a GUI: its prompts run on the user-interface thread only.
class UiThreadPrompts : public THeadlessPromptService {
public:
  UiThreadPrompts() : THeadlessPromptService(false) {}
  bool RequiresUiThread() const override { return true; }
};

// The worker's request has to cross to this thread, which plays the user-interface thread: the
// probe is answered with 407, the worker asks for credentials, and the prompt queue drained here
// shows the dialog. Prompt service, thread and credentials dialog are process-wide, so each
// earlier value is kept and restored at the end.
TEST(ProxyAuthentication, AWorkerAsksThroughTheUserInterfaceThread) {
  const auto previousPrompts = SetPromptService(std::make_shared<UiThreadPrompts>());
  const std::thread::id previousUiThread = GetPromptUiThread();
  SetPromptUiThread(std::this_thread::get_id());
  // Clears the dialog and keeps the earlier one, so the installation below starts from nothing and
  // the old state can be restored.
  const TProxyCredentialsDialog previous = SetProxyCredentialsDialog({});
  InstallProxyAuthenticationDialog();
  test::ScopedRegistry registry;
  {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("\\Software\\Test\\Product", true));
    writer.WriteString("ProxyServer", "proxy.test:3128");
  }
  // Settings come before the reset, so the instance fetched next starts with this test's registry
  // key and probe address.
  TProxyServer::SetSettings({"\\Software\\Test\\Product", "http://probe.test/"});
  TProxyServer::ResetInstance();
  TProxyServer& proxy = TProxyServer::GetInstance();
  auto client = std::make_shared<test::FakeHttpClient>();
  // 407 is HTTP's "proxy authentication required", the answer that makes a user name and password
  // necessary.
  client->ReplyTo("http://probe.test/", 407);
  proxy.SetHttpClient(client);

  // Fills the dialog once it is up, and notes which thread made it.
  bool madeOnUiThread = false;
  // A timer fills the dialog because this thread may be waiting inside DrainPromptQueue() while
  // the dialog is up, and timers still fire in the dialog's event loop.
  QTimer filler;
  QObject::connect(&filler, &QTimer::timeout, [&] {
    // The dialog is created elsewhere and no pointer to it is at hand, so each tick searches the
    // top-level windows for a visible one of its type.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TFrmProxyAuthentication*>(widget); dialog && dialog->isVisible()) {
        madeOnUiThread = dialog->thread() == qApp->thread();
        dialog->edUserName->setText(QStringLiteral("user"));
        dialog->edPassword->setText(QStringLiteral("pw"));
        dialog->btnOK->click();
      }
  });
  filler.start(20);
  // The first download's detection, on the download task's thread.
  std::atomic<bool> done = false;
  std::thread worker([&] {
    proxy.EnsureProxyServerSettings();
    done = true;
  });
  // This thread must keep draining the queue, because the worker is waiting for an answer that is
  // produced here. The loop gives up after 500 turns of 10 ms, about five seconds plus the time
  // spent in the dialog.
  for (int i = 0; i < 500 && !done; ++i) {
    DrainPromptQueue();
    QTest::qWait(10);
  }
  // Joined before the proxy's data are read, so the worker has finished writing them.
  worker.join();
  EXPECT_TRUE(madeOnUiThread);
  // The registry value was "proxy.test:3128", and the server name comes out without its port.
  EXPECT_EQ(proxy.ProxyInfo().Server, "proxy.test");
  EXPECT_EQ(proxy.ProxyInfo().UserName, "user");
  EXPECT_EQ(proxy.ProxyInfo().Password, "pw");
  // Empty settings and a fresh instance keep the test's proxy and fake client from reaching later
  // tests.
  TProxyServer::SetSettings({});
  TProxyServer::ResetInstance();
  SetProxyCredentialsDialog(previous);
  SetPromptUiThread(previousUiThread);
  SetPromptService(previousPrompts);
}

// Reports go to a folder of the test's own, the desktop's opener records.
class BugReportWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ::setenv("TMPDIR", FTemp.Folder().c_str(), 1);
    TLinkServiceSettings sites;
    sites.ServiceAddress.clear();
    sites.SupportSite = "https://support.test";
    // The present settings are kept before they are replaced, for TearDown to put back.
    FSites = TLokarServerInterface::Settings();
    TLokarServerInterface::SetSettings(sites);
    SetUpCrashReportHandlers({});
    // Nothing is opened on the desktop: each target is recorded with a flag that tells a folder
    // from a web page. The lambda holds this fixture, so TearDown must take it out before the
    // fixture goes.
    FOpener = SetBugReportOpener(
        [this](const std::string& ATarget, bool AIsFolder) { FOpened.emplace_back(ATarget, AIsFolder); });
    FReport.Report.ExceptionClass = "EAccessViolation";
    FReport.Report.ExceptionMessage = "Access violation at address 0000000000000010 in the plot's legend.";
    // Each section pairs a heading with its stack lines, which are separated by a carriage return
    // and line feed.
    FReport.Report.Sections = {{"main thread ($1a2b):", "00 0x4f10 TLegend::Paint\r\n01 0x4e00 TPlotView::Paint"}};
  }
  void TearDown() override {
    SetBugReportOpener(FOpener);
    // Handlers are unregistered by the address of their static function, and before the
    // crash-report handling itself is taken down.
    UnregisterBugReportActionHandler(&TMadExceptProjectFilesAttacher::AttachProjectFilesHandler);
    UnregisterBugReportActionHandler(&TMadExceptSendBugReportHandler::SendBugReportHandler);
    TearDownCrashReportHandlers();
    TLokarServerInterface::SetSettings(FSites);
    TLokarServerInterface::ResetServiceFailed();
    ::unsetenv("TMPDIR");
  }

  // TMPDIR points into this folder during a test, so report folders are written here.
  test::ScopedTempFolder FTemp;
  TLinkServiceSettings FSites;
  TBugReportOpener FOpener;
  std::vector<std::pair<std::string, bool>> FOpened;
  TBugReport FReport;
};

TEST_F(BugReportWindow, SendWritesTheFolderWithTheScreenshotAndCloses) {
  QWidget main;
  main.resize(300, 200);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  // The picture is taken while the main window is exposed and before the report dialog exists,
  // since it must show the application and not the dialog. The report has to carry it before the
  // dialog is built.
  FReport.ScreenshotPng = GrabActiveWindowPng();
  ASSERT_FALSE(FReport.ScreenshotPng.empty());
  TFrmBugReport dialog(FReport);
  dialog.show();
  EXPECT_FALSE(dialog.meDetails->isVisible());
  dialog.btnDetails->click();
  EXPECT_TRUE(dialog.meDetails->isVisible());
  EXPECT_NE(dialog.meDetails->toPlainText().toStdString().find("TLegend::Paint"), std::string::npos);
  dialog.btnSend->click();
  EXPECT_FALSE(dialog.isVisible());
  // Sending opens two things in a fixed order: the report's folder first, then the support page.
  ASSERT_EQ(FOpened.size(), 2u);
  ASSERT_TRUE(FOpened[0].second);
  const std::filesystem::path folder = FOpened[0].first;
  EXPECT_TRUE(std::filesystem::exists(folder / "bugreport.txt"));
  QImage screenshot;
  EXPECT_TRUE(screenshot.load(QString::fromStdString((folder / "screenshot.png").string()), "PNG"));
  // The grab is in device pixels while size() is in logical ones: at a ratio of 2 the 300x200
  // window gives a 600x400 picture.
  EXPECT_EQ(screenshot.size(), main.size() * main.devicePixelRatio());
  EXPECT_EQ(FOpened[1], std::make_pair(std::string("https://support.test/srmanager/ProductSupport"), false));
}

TEST_F(BugReportWindow, F5WithF9RaiseAReportForTesters) {
  test::ScopedToggles toggles;
  InstallBugReportDialogs([] { return true; });
  std::vector<std::string> shown;
  // Set after the installation so that this presenter is the one in force. It notes the message
  // and shows no window, which would hold up the key sequence.
  SetBugReportPresenter([&](TBugReport& AReport) { shown.push_back(AReport.Report.ExceptionMessage); });
  QWidget main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  // The keys go to the native window, so they enter the application as window-system input would.
  QWindow* window = main.windowHandle();
  QTest::keyPress(window, Qt::Key_F5);
  QTest::keyPress(window, Qt::Key_F9);
  EXPECT_TRUE(shown.empty());  // the hidden setting is off
  // F9 is released but F5 stays down, so the next press of F9 completes the combination anew, this
  // time with the setting on.
  QTest::keyRelease(window, Qt::Key_F9);
  SetHiddenSetting("MANUAL_BUGREPORT", true);
  QTest::keyPress(window, Qt::Key_F9);
  QTest::keyRelease(window, Qt::Key_F9);
  QTest::keyRelease(window, Qt::Key_F5);
  // F5 is up again, so F9 alone adds nothing. Of the three presses of F9 just the second one
  // raises a report.
  QTest::keyPress(window, Qt::Key_F9);
  UninstallBugReportDialogs();
  EXPECT_EQ(shown, std::vector<std::string>{"Exception for manual bugreport."});
}

// The report is pictured twice, folded and with its details open. The short waits let painting and
// the changed layout settle before each grab.
TEST_F(BugReportWindow, DialogsPicturedUnderX) {
  TFrmProxyAuthentication login;
  login.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
  login.edUserName->setText(QStringLiteral("jdoe"));
  login.edPassword->setText(QStringLiteral("secret"));
  QTest::qWait(50);
  test::GrabWindowPicture(login, "proxy-authentication");
  login.close();

  TFrmBugReport report(FReport);
  report.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
  QTest::qWait(50);
  test::GrabWindowPicture(report, "bug-report");
  report.btnDetails->click();
  QTest::qWait(50);
  test::GrabWindowPicture(report, "bug-report-details");
  report.close();
}

}  // namespace network_dialogs_test
}  // namespace qvx

namespace qvx {
namespace shell_network_setup_test {

// The support site is written to the registry before the set-up, which is where it is read.
TEST(ShellNetworkSetup, SettingsComeFromTheViewersAndTheProductsKeys) {
  test::ScopedRegistry registry;
  {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey(LinkServiceSettingsKey(), true));
    writer.WriteString("SupportSite", "https://help.test");
  }
  // Must be taken before SetUpShellNetwork(), which replaces the settings.
  const TLinkServiceSettings previous = TLokarServerInterface::Settings();
  SetUpShellNetwork([] { return true; });
  EXPECT_EQ(TLokarServerInterface::Settings().SupportSite, "https://help.test");
  EXPECT_NE(LinkServiceSettingsKey().find("\\Vistar\\LinkService"), std::string::npos);
  TearDownShellNetwork();
  TLokarServerInterface::SetSettings(previous);
  TProxyServer::SetSettings({});
}

}  // namespace shell_network_setup_test
}  // namespace qvx
