// The user-interface dispatcher, the password file and the viewer adapters'
// error positions.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>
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

// Work of a few parts, one a step, that records its steps and how it ended.
class TPartsWork : public TUiDispatcher::TWork {
public:
  TPartsWork(std::string AName, int AParts, std::vector<std::string>& ASteps, std::chrono::milliseconds AServed = {},
             int ALevel = 0, std::size_t ASize = 0)
      : FName(std::move(AName)), FParts(AParts), FSteps(ASteps), FServed(AServed), FLevel(ALevel), FSize(ASize) {}
  bool Step(std::chrono::steady_clock::time_point) override {
    FSteps.push_back(FName);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return --FParts == 0;
  }
  void Finished(TUiDispatcher::TOutcome AOutcome) override { Outcome = AOutcome; }
  std::chrono::nanoseconds Served() const override { return FServed; }
  void Ran(std::chrono::nanoseconds ATime) override { FServed += ATime; }
  int Level() const override { return FLevel; }
  std::size_t Size() const override { return FSize; }
  // As a work grows heavier when it works (its reply).
  void Grow(int ALevel) { FLevel = ALevel; }
  std::optional<TUiDispatcher::TOutcome> Outcome;

private:
  std::string FName;
  int FParts;
  std::vector<std::string>& FSteps;
  std::chrono::nanoseconds FServed;
  int FLevel;
  std::size_t FSize;
};

// Work goes on a step at a time, the work that has had the least time first:
// a newcomer waits for one step of a long work, not for all of it; when too
// many wait, the one that has had the most gives its place (answered busy),
// and a newcomer finds none when all have had none; a round ends with work
// left and asks to be woken for the next.
TEST(UiDispatcherTest, TheLeastServedGoesFirstAStepAtATimeAndTheMostServedGivesItsPlace) {
  TUiDispatcher dispatcher;
  std::vector<std::string> steps;
  auto longWork = std::make_shared<TPartsWork>("long", 4, steps);
  auto newcomer = std::make_shared<TPartsWork>("new", 1, steps);
  dispatcher.Submit(longWork);
  dispatcher.Submit(newcomer);
  EXPECT_EQ(dispatcher.ProcessPending(), 2);
  EXPECT_EQ(steps, (std::vector<std::string>{"long", "new", "long", "long", "long"}));
  EXPECT_EQ(longWork->Outcome, TUiDispatcher::uoDone);
  EXPECT_EQ(newcomer->Outcome, TUiDispatcher::uoDone);

  dispatcher.SetLimits(2, std::chrono::milliseconds(2), std::chrono::milliseconds(50));
  auto fresh = std::make_shared<TPartsWork>("fresh", 1, steps);
  auto served = std::make_shared<TPartsWork>("served", 1, steps, std::chrono::milliseconds(5), 2);
  auto second = std::make_shared<TPartsWork>("second", 1, steps);
  auto third = std::make_shared<TPartsWork>("third", 1, steps);
  dispatcher.Submit(fresh);
  dispatcher.Submit(served);
  dispatcher.Submit(second);
  EXPECT_EQ(served->Outcome, TUiDispatcher::uoBusy);
  dispatcher.Submit(third);
  EXPECT_EQ(third->Outcome, TUiDispatcher::uoBusy);
  EXPECT_EQ(dispatcher.PendingCount(), 2);
  dispatcher.ProcessPending();
  EXPECT_EQ(fresh->Outcome, TUiDispatcher::uoDone);
  EXPECT_EQ(second->Outcome, TUiDispatcher::uoDone);

  std::atomic<int> woken{0};
  dispatcher.SetWakeUp([&] { ++woken; });
  dispatcher.SetLimits(256, std::chrono::milliseconds(1), std::chrono::milliseconds(5));
  auto longer = std::make_shared<TPartsWork>("longer", 100, steps);
  dispatcher.Submit(longer);
  const int before = woken;
  EXPECT_EQ(dispatcher.ProcessPending(), 0);
  EXPECT_EQ(dispatcher.PendingCount(), 1);
  EXPECT_GT(woken, before);
  dispatcher.Stop();
  EXPECT_EQ(longer->Outcome, TUiDispatcher::uoStopped);
}

// In a burst of new works the one that holds least goes first, whatever time
// the clock says each had before (on a busy machine it counts other threads'
// turns), and no work goes on before every new one has had its first step.
TEST(UiDispatcherTest, InABurstOfNewWorksTheSmallestGoesFirstAndEachNewOneBeforeAnySecondStep) {
  TUiDispatcher dispatcher;
  // One round runs them all (each step takes a millisecond at least).
  dispatcher.SetLimits(256, std::chrono::milliseconds(2), std::chrono::hours(1));
  std::vector<std::string> steps;
  std::vector<std::shared_ptr<TPartsWork>> burst;
  for (int i = 0; i < 20; ++i) {
    burst.push_back(
        std::make_shared<TPartsWork>("b" + std::to_string(i), 2, steps, std::chrono::milliseconds(1), 0, 9000));
    dispatcher.Submit(burst.back());
  }
  auto newcomer = std::make_shared<TPartsWork>("new", 1, steps, std::chrono::milliseconds(5), 0, 60);
  dispatcher.Submit(newcomer);
  EXPECT_EQ(dispatcher.ProcessPending(), 21);
  ASSERT_EQ(steps.size(), 41u);
  EXPECT_EQ(steps[0], "new");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(steps[std::size_t(1 + i)], "b" + std::to_string(i));
}

// Places are kept by level: heavy works take at most three quarters of them,
// light and heavy at most seven eighths. A heavy work beyond its places is
// answered busy as it comes, before it costs the thread anything, and never
// takes the place of heavy works begun, however many come, so that these end;
// lighter newcomers still find a place, and once theirs are taken one takes
// the place of the heavier work that has had the most time.
TEST(UiDispatcherTest, PlacesAreKeptForLighterWorksAndHeavyOnesBegunAreNotGivenUpForTheirLike) {
  TUiDispatcher dispatcher;
  dispatcher.SetLimits(16, std::chrono::milliseconds(1), std::chrono::milliseconds(1000));
  std::vector<std::string> steps;
  std::vector<std::shared_ptr<TPartsWork>> heavy, light, tiny;
  for (int i = 0; i < 20; ++i) {
    heavy.push_back(std::make_shared<TPartsWork>("heavy", 3, steps, std::chrono::milliseconds(1 + i), 2, 2 << 20));
    dispatcher.Submit(heavy.back());
  }
  // 12 of 16 places taken, the rest answered busy at once.
  EXPECT_EQ(dispatcher.PendingCount(), 12);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(heavy[i]->Outcome.has_value(), i >= 12) << i;
  for (int i = 0; i < 3; ++i) {
    light.push_back(std::make_shared<TPartsWork>("light", 1, steps, std::chrono::milliseconds(0), 1, 100 << 10));
    dispatcher.Submit(light.back());
  }
  // Two in the places kept for the light, the third in the place of the heavy work that had the most time.
  EXPECT_EQ(dispatcher.PendingCount(), 14);
  EXPECT_EQ(heavy[11]->Outcome, TUiDispatcher::uoBusy);
  for (int i = 0; i < 3; ++i) {
    tiny.push_back(std::make_shared<TPartsWork>("tiny", 1, steps));
    dispatcher.Submit(tiny.back());
  }
  // Two in the last places, the third in the place of the heavy work that had the most time now.
  EXPECT_EQ(dispatcher.PendingCount(), 16);
  EXPECT_EQ(heavy[10]->Outcome, TUiDispatcher::uoBusy);
  EXPECT_EQ(dispatcher.ProcessPending(), 16);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(heavy[i]->Outcome, TUiDispatcher::uoDone) << i;
  for (const auto& work : light) EXPECT_EQ(work->Outcome, TUiDispatcher::uoDone);
  for (const auto& work : tiny) EXPECT_EQ(work->Outcome, TUiDispatcher::uoDone);
  // The tiny went first, then the light.
  EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 6),
            (std::vector<std::string>{"tiny", "tiny", "tiny", "light", "light", "light"}));
}

// Works count at the level they have now: small requests that took every
// place while they were tiny and grew heavy as they worked (their replies)
// leave a light newcomer a place, which it takes from the one that has had
// the most time; a heavy newcomer finds none.
TEST(UiDispatcherTest, WorksThatGrewHeavyLeaveALightNewcomerAPlace) {
  TUiDispatcher dispatcher;
  dispatcher.SetLimits(16, std::chrono::milliseconds(1), std::chrono::milliseconds(1000));
  std::vector<std::string> steps;
  std::vector<std::shared_ptr<TPartsWork>> grown;
  for (int i = 0; i < 16; ++i) {
    grown.push_back(std::make_shared<TPartsWork>("grown", 2, steps, std::chrono::milliseconds(1 + i)));
    dispatcher.Submit(grown.back());
  }
  EXPECT_EQ(dispatcher.PendingCount(), 16);
  for (const auto& work : grown) work->Grow(2);
  auto heavyNewcomer = std::make_shared<TPartsWork>("heavy", 1, steps, std::chrono::milliseconds(0), 2);
  dispatcher.Submit(heavyNewcomer);
  EXPECT_EQ(heavyNewcomer->Outcome, TUiDispatcher::uoBusy);
  auto lightNewcomer = std::make_shared<TPartsWork>("light", 1, steps, std::chrono::milliseconds(0), 1);
  dispatcher.Submit(lightNewcomer);
  EXPECT_FALSE(lightNewcomer->Outcome.has_value());
  EXPECT_EQ(grown[15]->Outcome, TUiDispatcher::uoBusy);
  EXPECT_EQ(dispatcher.PendingCount(), 16);
  EXPECT_EQ(dispatcher.ProcessPending(), 16);
  EXPECT_EQ(lightNewcomer->Outcome, TUiDispatcher::uoDone);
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
