// The user-interface dispatcher, the password file and the viewer adapters'
// error positions.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "scripting/ScriptingSettings.h"
#include "scripting/ServerEncryption.h"
#include "scripting/UiDispatcher.h"
#include "scripting/ViewerAdapters.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::server_support_test {

TEST(UiDispatcherTest, CallsRunOnTheUserInterfaceThreadInOrder) {
  TUiDispatcher dispatcher;
  std::vector<int> ran;
  std::thread::id where;
  auto first = std::async(std::launch::async, [&] {
    return dispatcher.RunOnUiThread([&] {
      ran.push_back(1);
      where = std::this_thread::get_id();
    });
  });
  while (dispatcher.PendingCount() == 0) std::this_thread::yield();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(dispatcher.ProcessPending(), 1);
  EXPECT_EQ(first.get(), TUiDispatcher::uoDone);
  EXPECT_EQ(where, std::this_thread::get_id());
  // On the user-interface thread itself a call runs at once.
  EXPECT_EQ(dispatcher.RunOnUiThread([&] { ran.push_back(2); }), TUiDispatcher::uoDone);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(UiDispatcherTest, BusyStoppedAndRaisingCalls) {
  TUiDispatcher dispatcher;
  bool busy = true;
  dispatcher.SetBusyCheck([&] { return busy; });
  std::atomic<int> woken{0};
  dispatcher.SetWakeUp([&] { ++woken; });
  bool ran = false;
  auto refused = std::async(std::launch::async, [&] { return dispatcher.RunOnUiThread([&] { ran = true; }); });
  while (dispatcher.PendingCount() == 0) std::this_thread::yield();
  dispatcher.ProcessPending();
  EXPECT_EQ(refused.get(), TUiDispatcher::uoBusy);
  EXPECT_FALSE(ran);
  EXPECT_EQ(woken, 1);
  busy = false;
  auto raising = std::async(std::launch::async,
                            [&] { return dispatcher.RunOnUiThread([] { throw Exception("inside the call"); }); });
  while (dispatcher.PendingCount() == 0) std::this_thread::yield();
  dispatcher.ProcessPending();
  EXPECT_THROW(raising.get(), Exception);
  auto waiting = std::async(std::launch::async, [&] { return dispatcher.RunOnUiThread([&] { ran = true; }); });
  while (dispatcher.PendingCount() == 0) std::this_thread::yield();
  dispatcher.Stop();
  EXPECT_EQ(waiting.get(), TUiDispatcher::uoStopped);
  EXPECT_EQ(dispatcher.RunOnUiThread([&] { ran = true; }), TUiDispatcher::uoStopped);
  EXPECT_FALSE(ran);
  dispatcher.Restart();
  EXPECT_EQ(dispatcher.RunOnUiThread([&] { ran = true; }), TUiDispatcher::uoDone);
}

TEST(ScriptingPasswordFileTest, OwnerOnlyFilesAreReadOthersRefused) {
  test::ScopedTempFolder folder;
  const std::filesystem::path file = folder.Path("remote-scripting.secret");
  std::string error;
  EXPECT_EQ(ReadScriptingPassword(error, file), DefaultScriptingPassword());
  EXPECT_EQ(DefaultScriptingPassword(), PasswordGen("ResultViewer3D", HostName()));
  ASSERT_TRUE(WriteScriptingPassword("pa55 wörd\n", error, file)) << error;
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadScriptingPassword(error, file), "pa55 wörd");
  ASSERT_TRUE(WriteScriptingPassword("", error, file));
  EXPECT_EQ(ReadScriptingPassword(error, file), "");
  chmod(file.c_str(), 0644);
  EXPECT_EQ(ReadScriptingPassword(error, file), std::nullopt);
  EXPECT_NE(error.find("mode 600"), std::string::npos);
  std::filesystem::remove(file);
  std::filesystem::create_symlink(folder.Path("elsewhere"), file);
  EXPECT_EQ(ReadScriptingPassword(error, file), std::nullopt);
}

TEST(ViewerAdaptersTest, InterpreterPositionsBecomeTheServersRule) {
  EXPECT_EQ(TViewerServerAdapters::ServerErrorPosition(-1), 0);
  EXPECT_EQ(TViewerServerAdapters::ServerErrorPosition(0), 1);
  EXPECT_EQ(TViewerServerAdapters::ServerErrorPosition(7), 7);
}

}  // namespace qvx::server_support_test
