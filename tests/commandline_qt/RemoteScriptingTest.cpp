// The scripting server's Qt side: calls of connection threads run by the
// event loop and refused in a modal state, and the remote scripting dialog
// switching a real server on (a client talks to it) and saying why it cannot.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <httplib.h>

#include "scripting/AppServer.h"
#include "scripting/ScriptingSettings.h"
#include "scripting/UiDispatcher.h"
#include "tests/support/FakeQASAdapters.h"
#include "tests/support/RunningServer.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/commandline/qt/QtUiDispatcher.h"
#include "ui/commandline/qt/RemoteScriptingDialog.h"

namespace qvx::remote_scripting_test {

// Runs the event loop until the future is ready.
template <class T>
T Await(std::future<T>& AFuture) {
  while (AFuture.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  return AFuture.get();
}

TEST(QtUiDispatcherTest, TheEventLoopRunsCallsAndModalDialogsRefuseThem) {
  TUiDispatcher dispatcher;
  bool scriptRunning = false;
  TQtUiDispatcher bridge(dispatcher, [&] { return scriptRunning; });
  int runs = 0;
  auto done = std::async(std::launch::async, [&] { return dispatcher.RunOnUiThread([&] { ++runs; }); });
  EXPECT_EQ(Await(done), TUiDispatcher::uoDone);
  EXPECT_EQ(runs, 1);
  scriptRunning = true;
  auto busy = std::async(std::launch::async, [&] { return dispatcher.RunOnUiThread([&] { ++runs; }); });
  EXPECT_EQ(Await(busy), TUiDispatcher::uoBusy);
  scriptRunning = false;
  QDialog modal;
  modal.setModal(true);
  modal.show();
  QApplication::processEvents();
  ASSERT_TRUE(TQtUiDispatcher::InModalState());
  auto refused = std::async(std::launch::async, [&] { return dispatcher.RunOnUiThread([&] { ++runs; }); });
  EXPECT_EQ(Await(refused), TUiDispatcher::uoBusy);
  modal.hide();
  QApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

class RemoteScriptingDialogTest : public ::testing::Test {
protected:
  RemoteScriptingDialogTest() {
    Server.AddServerInterface(&Fake.ProjectManager);
    Server.AddServerInterface(&Fake.Interpreter);
  }
  test::ScopedTempFolder Folder;
  test::FakeQASAdapters Fake;
  TUiDispatcher Dispatcher;
  TQtUiDispatcher Bridge{Dispatcher};
  TQvxAppServer Server{"ResultViewer3D", "test", 10000, "the default", &Dispatcher};
};

TEST_F(RemoteScriptingDialogTest, SwitchesTheServerOnWithItsPortAndPassword) {
  TFrmRemoteScripting dialog(nullptr, Server, Folder.Path("remote-scripting.secret"));
  dialog.show();
  EXPECT_FALSE(dialog.ActiveBox()->isChecked());
  EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.PasswordEdit()->text(), "the default");
  dialog.PortBox()->setValue(TQvxAppServer::GetAvailablePort(31000 + ::getpid() % 20000));
  dialog.FreePortButton()->click();
  dialog.PasswordEdit()->clear();
  dialog.ActiveBox()->setChecked(true);
  ASSERT_TRUE(dialog.Apply()) << dialog.StatusLabel()->text().toStdString();
  EXPECT_TRUE(Server.GetActive());
  EXPECT_TRUE(Server.GetPassword().empty());
  EXPECT_TRUE(dialog.StatusLabel()->text().contains("unencrypted"));
  std::string error;
  EXPECT_EQ(ReadScriptingPassword(error, Folder.Path("remote-scripting.secret")), "");
  // A client is answered through the event loop.
  auto reply = std::async(std::launch::async, [port = Server.GetPort()] {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(test::kAnswerTime);
    auto result = client.Post("/commands", R"({"action":{"commands":["echo hi"]}})", "application/json");
    return result ? result->status : -1;
  });
  EXPECT_EQ(Await(reply), 200);
  EXPECT_EQ(Fake.Interpreter.Commands, (std::vector<std::string>{"echo hi"}));
  dialog.DefaultPasswordButton()->click();
  EXPECT_EQ(dialog.PasswordEdit()->text(), "the default");
  ASSERT_TRUE(dialog.Apply());
  EXPECT_EQ(Server.GetPassword(), "the default");
  EXPECT_TRUE(Server.GetActive());
  const char* picture = std::getenv("QVX_REMOTE_SCRIPTING_PICTURE");
  if (picture) dialog.grab().save(picture);
  Server.SetActive(false);
}

TEST_F(RemoteScriptingDialogTest, ABusyPortKeepsTheDialogOpenWithTheReason) {
  TQvxAppServer other("ResultViewer3D", "test", 10000, "");
  other.SetPort(TQvxAppServer::GetAvailablePort(33000 + ::getpid() % 20000));
  other.SetActive(true);
  ASSERT_TRUE(other.GetActive());
  TFrmRemoteScripting dialog(nullptr, Server, Folder.Path("remote-scripting.secret"));
  dialog.PortBox()->setValue(other.GetPort());
  dialog.ActiveBox()->setChecked(true);
  EXPECT_FALSE(dialog.Apply());
  EXPECT_FALSE(Server.GetActive());
  EXPECT_TRUE(dialog.StatusLabel()->text().contains("cannot be opened")) << dialog.StatusLabel()->text().toStdString();
}

}  // namespace qvx::remote_scripting_test
