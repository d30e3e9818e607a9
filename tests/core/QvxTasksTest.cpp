/*
 * Exercises the task controller from the caller's side: tasks and loops are started, and the tests
 * check where they ran, what they reported and how their failures came back. A call to
 * ExecuteThreaded or to a threaded loop returns after its work has ended, so results captured by
 * reference can be read right after it; ExecuteAsync needs an event or polling instead. Toggles,
 * the wait routine, the crash sink and the prompt service are process-wide, so tests that change
 * them put them back. Long-running cases use a second thread as the blocked caller, leaving the
 * test thread free to watch and steer through the monitor.
 */
#include "core/QvxTasks.h"
#include "core/QvxSingleThreadScope.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/CrashReport.h"
#include "core/OrderedThreadedCollect.h"
#include "core/HiddenSettings.h"
#include "core/ProcessorCounter.h"
#include "platform/os/ProcessorInfo.h"
#include "platform/os/Prompts.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace qvx_tasks_test {

using namespace std::chrono_literals;

// A task that runs a function with access to itself.
class TFnTask : public TQvxTask {
  QVX_TASK_CLASS(TFnTask, TQvxTask)
public:
  TFnTask(std::string_view name, std::function<void(TFnTask&)> body) : TQvxTask(name), FBody(std::move(body)) {}
  using TQvxTask::CheckDestroy;
  using TQvxTask::SetProgress;
  // Passing the task to its own body lets a test poll Stopped, report progress or try to start the
  // task again from inside its run. The using declarations above open up the members such a body
  // needs.
  void Execute() override { FBody(*this); }

private:
  std::function<void(TFnTask&)> FBody;
};

// Kept out of line so that it has its own stack frame; the tests look for this name in the
// symbolized call stack.
[[gnu::noinline]] void failInWorker(const std::string& message) { throw EConvertError(message); }

// The end is the last index visited, not one past it. An end below the start is an empty range.
struct Range {
  int start, increment, end;
  bool operator==(const Range&) const = default;
};
// Expects loop tasks only, since the cast result is used directly.
std::vector<Range> rangesOf(const TQvxTaskArray& tasks) {
  std::vector<Range> ranges;
  for (TQvxTask* t : tasks) {
    auto* loop = dynamic_cast<TPTLoopProcRunner*>(t);
    ranges.push_back({loop->StartIndex(), loop->Increment(), loop->EndIndex()});
  }
  return ranges;
}
// The caller owns the tasks that MakeThreadedLoopTasks returns. Clearing the array keeps no
// pointers to deleted tasks.
void freeAll(TQvxTaskArray& tasks) {
  for (TQvxTask* t : tasks) delete t;
  tasks.clear();
}

TEST(QvxTasksTest, LoopsAreSplitIntoBlocks) {
  const TLoopProcReference proc = [](int, int, int) {};
  // A minItems of 0 sets no lower limit on the block size; interleave deals the items out in turn
  // instead of in contiguous blocks.
  struct Case {
    int count, minItems, processors;
    bool interleave;
    std::vector<Range> expected;
  };
  // Ten items on 4 processors give blocks of 3, 3, 2 and 2: the remainder goes to the first ones.
  // Interleaved, each task steps by 4 and ends at its own last index, so task 0 visits 0, 4 and 8.
  // With 250 items and at least 100 per block, only two blocks of 125 fit. Two items on 8
  // processors still make 8 tasks, six of them empty with start 2 and end 1. A count of zero or
  // less makes no tasks.
  const Case cases[] = {
      {10, 0, 4, false, {{0, 1, 2}, {3, 1, 5}, {6, 1, 7}, {8, 1, 9}}},
      {10, 0, 4, true, {{0, 4, 8}, {1, 4, 9}, {2, 4, 6}, {3, 4, 7}}},
      {250, 100, 8, false, {{0, 1, 124}, {125, 1, 249}}},
      {5, 100, 8, false, {{0, 1, 4}}},
      {2, 0, 8, false, {{0, 1, 0}, {1, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}}},
      {2, 0, 4, true, {{0, 4, 0}, {1, 4, 1}, {2, 4, -2}, {3, 4, -1}}},
      {0, 0, 4, false, {}},
      {-3, 0, 4, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << "/" << c.minItems << "/" << c.processors << "/" << c.interleave);
    TQvxTaskArray tasks = TQvxTaskController::MakeThreadedLoopTasks("Loop", proc, c.count, c.minItems, tppNormal,
                                                                    c.interleave, c.processors);
    EXPECT_EQ(rangesOf(tasks), c.expected);
    freeAll(tasks);
  }
  TQvxTaskArray named = TQvxTaskController::MakeThreadedLoopTasks("", proc, 3, 0, tppLowest, false, 3);
  // The suffix counts from 1 and follows the loop's name directly, so an empty name leaves the
  // leading space.
  EXPECT_EQ(named[1]->Name(), " (2/3)");
  EXPECT_EQ(named[1]->Priority(), tppLowest);
  freeAll(named);
}

TEST(QvxTasksTest, PretendToggleSetsProcessorCounts) {
  {
    test::ScopedToggles toggles;
    toggles.CreateToggleFile("PRETEND_4_CPUS");
    InitializeProcessorCounter();
    EXPECT_EQ(LogicalProcessorCount.load(), 4);
    EXPECT_EQ(PhysicalProcessorCount.load(), 4);
    toggles.CreateToggleFile("PRETEND_HYPERTHREADING");
    // Settings are cleared before the recount, so it does not depend on values read before the
    // second toggle file existed.
    GetRuntimeSettings().Clear();
    InitializeProcessorCounter();
    EXPECT_EQ(LogicalProcessorCount.load(), 8);
    EXPECT_EQ(PhysicalProcessorCount.load(), 4);
    TQvxTaskArray tasks = TQvxTaskController::MakeThreadedLoopTasks("", TLoopProcReference([](int, int, int) {}), 100,
                                                                    0, tppNormal, false, 0);
    // A processor count of 0 stands for the logical count, here 8 and not the 4 physical ones.
    EXPECT_EQ(tasks.size(), 8u);
    freeAll(tasks);
  }
  // Runs after the toggles have gone out of scope, so that later tests do not inherit the
  // pretended counts.
  InitializeProcessorCounter();
  EXPECT_GE(LogicalProcessorCount.load(), PhysicalProcessorCount.load());
  EXPECT_GE(PhysicalProcessorCount.load(), 1);
}

TEST(QvxTasksTest, TaskInfoTextAndNameLimit) {
  TFnTask task(std::string(2100, 'n'), [](TFnTask&) {});
  // Longer names are cut at 2000 characters without an error.
  EXPECT_EQ(task.Name(), std::string(2000, 'n'));
  TQvxTaskInfo info;
  info.Initialize();
  info.FName.Assign("Load");
  info.FCurrentActivity.Assign("Reading \"mesh\"");
  info.State = tsPaused;
  info.HasProgress = true;
  info.CurrentProgress = 12;
  info.MaxProgress = 250;
  // The state is printed as its number, true as -1, and quotes inside a text are not escaped.
  EXPECT_EQ(info.AsText(),
            "Name: \"Load\"; CurrentActivity: \"Reading \"mesh\"\"; State: 2; HasProgress: -1; CurrentProgress: 12; "
            "MaxProgress: 250");
  TQvxTaskInfo copy = info;
  EXPECT_TRUE(copy.SameAs(info));
  copy.MaxProgress = 1;
  EXPECT_FALSE(copy.SameAs(info));
  TTaskInfoList list;
  list.Add(info);
  list.Add(info);
  // The line break separates entries; none follows the last.
  EXPECT_EQ(list.AsText(), info.AsText() + "\r\n" + info.AsText());
  EXPECT_EQ(task.TaskInfo().FTaskClass, &TFnTask::StaticClassType());
}

TEST(QvxTasksTest, ConfirmStopString) {
  TFnTask task("Export", [](TFnTask& t) { t.SetProgress("x", tpoShouldConfirmStop, -1, -1); });
  // The wish to confirm arrives with a progress report, so a task that has not run yet gives an
  // empty string, which means no question.
  EXPECT_EQ(task.GetConfirmStopString("anything"), "");
  TQvxTaskController::ExecuteThreaded(&task);
  // The given text is trimmed before it is quoted; the next check shows an empty one replaced by
  // the task's name.
  EXPECT_EQ(task.GetConfirmStopString("  the export  "), "Stop \"the export\"?");
  EXPECT_EQ(task.GetConfirmStopString(""), "Stop \"Export\"?");
}

TEST(QvxTasksTest, WorkerExceptionReachesTheCallerWithItsClassAndStack) {
  TFnTask ok("ok", [](TFnTask&) {});
  TFnTask bad1("bad1", [](TFnTask&) { failInWorker("first failure"); });
  TFnTask bad2("bad2", [](TFnTask&) { failInWorker("second failure"); });
  try {
    // Both failing tasks run, in whatever order the threads get to them, but the caller receives
    // the failure that comes first in the array. The other one stays on its task.
    TQvxTaskController::ExecuteThreaded({&ok, &bad1, &bad2});
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    const std::string prefix = "first failure\r\nOriginal call stack:\r\n";
    ASSERT_EQ(e.Message().compare(0, prefix.size(), prefix), 0) << e.Message();
    // The message keeps the return addresses alone; a report or a log names them.
    const std::string raw = e.Message().substr(prefix.size());
    EXPECT_EQ(raw.find("failInWorker"), std::string::npos) << raw;
    // Each frame starts with its number and a bare address, which keeps symbol lookup out of the
    // throwing path; SymbolizeCallStacks adds the names later.
    EXPECT_EQ(raw.rfind(" 0# 0x", 0), 0u) << raw;
    const std::string stack = SymbolizeCallStacks(raw);
    EXPECT_NE(stack.find("TQvxTaskWorker"), std::string::npos) << stack;
    // The stack is the one where the exception was made, inside the task's work.
    EXPECT_NE(stack.find("failInWorker"), std::string::npos) << stack;
    // Symbolizing a whole message changes the stack part and leaves the text before it alone.
    EXPECT_EQ(SymbolizeCallStacks(e.Message()), prefix + stack);
  }
  EXPECT_EQ(ok.State(), tsFinished);
  // A task that threw also ends as tsFinished, so the state alone does not tell success from
  // failure.
  EXPECT_EQ(bad2.State(), tsFinished);
  EXPECT_TRUE(bad2.ExtractFatalException());  // stays with the task
  EXPECT_FALSE(TQvxTaskController::IsRunningTasks());
}

TEST(QvxTasksTest, SingleThreadModeRunsInTheCallerAndCleansUpAfterAFailure) {
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("TASKS_FORCE_SINGLE_THREAD");
  const auto caller = std::this_thread::get_id();
  std::vector<std::string> order;
  // The body runs on the calling thread, so the plain vector needs no lock.
  TFnTask a("a", [&](TFnTask&) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back("a");
  });
  TFnTask b("b", [&](TFnTask&) {
    order.push_back("b");
    failInWorker("plain");
  });
  TFnTask c("c", [&](TFnTask&) { order.push_back("c"); });
  try {
    TQvxTaskController::ExecuteThreaded({&a, &b, &c});
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    // The exception never crossed a thread, so no worker stack is added to its text.
    EXPECT_EQ(e.Message(), "plain");
  }
  // In this mode the first failure ends the call: c is never started, unlike in the threaded case,
  // where tasks after a failing one still run.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(b.State(), tsFinished);
  EXPECT_EQ(c.State(), tsNotStarted);
  // Nothing stays listed, so the wait routine can still be changed.
  EXPECT_FALSE(TQvxTaskController::IsRunningTasks());
  std::vector<int> seen;
  TQvxTaskController::ExecuteThreadedLoop(
      "sum", [&](int from, int to) { seen.push_back(to - from + 1); }, 10, 0);
  // All ten items arrive as a single range, 0 to 9, because there is nobody to share them with.
  EXPECT_EQ(seen, std::vector<int>{10});
  // A loop's exception goes on as it is, without the worker's stack.
  try {
    TQvxTaskController::ExecuteThreadedLoopNoProgress([](int, int) { failInWorker("loop"); }, 10, 0);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "loop");
  }
  EXPECT_FALSE(TQvxTaskController::IsRunningTasks());

  // Set inside the finished event, which must have run before ExecuteAsync returns. The event also
  // takes over the task and deletes it.
  bool finishedInCall = false;
  TQvxTaskController::ExecuteAsync(
      "async", [] {}, TOnTaskFinishedEvent([&](TQvxTask* t) {
        finishedInCall = true;
        delete t;
      }));
  EXPECT_TRUE(finishedInCall);
}

// A single-thread scope keeps this thread's tasks and loops in it, nested ones
// too, while another thread's tasks still go to workers and the toggle stays off.
TEST(QvxTasksTest, ASingleThreadScopeKeepsThisThreadsWorkHere) {
  test::ScopedToggles toggles;
  const auto caller = std::this_thread::get_id();
  // Filled without a lock, which works only as long as every insertion happens on the calling
  // thread.
  std::set<std::thread::id> threads;
  std::atomic<bool> otherRanOnWorker{false};
  {
    const TQvxSingleThreadScope single;
    EXPECT_TRUE(TQvxSingleThreadScope::Active());
    { const TQvxSingleThreadScope nested; }
    // Leaving the inner scope must not switch the mode off while the outer one still lives.
    EXPECT_TRUE(TQvxSingleThreadScope::Active());
    TQvxTaskController::ExecuteThreaded("fill", [&] {
      threads.insert(std::this_thread::get_id());
      TQvxTaskController::ExecuteThreadedLoop(
          "rows", [&](int, int) { threads.insert(std::this_thread::get_id()); }, 1000, 1);
    });
    EXPECT_FALSE(GetHiddenSetting("TASKS_FORCE_SINGLE_THREAD"));
    // The scope belongs to the thread that opened it. This thread starts while the scope is open,
    // yet finds it inactive and gets a worker for its task.
    std::thread other([&] {
      EXPECT_FALSE(TQvxSingleThreadScope::Active());
      const auto me = std::this_thread::get_id();
      TQvxTaskController::ExecuteThreaded("other", [&] { otherRanOnWorker = std::this_thread::get_id() != me; });
    });
    // Joined inside the block, so the other thread makes its checks while the scope is still open.
    other.join();
  }
  EXPECT_EQ(threads, std::set<std::thread::id>{caller});
  EXPECT_TRUE(otherRanOnWorker);
  EXPECT_FALSE(TQvxSingleThreadScope::Active());
  std::thread::id worker;
  TQvxTaskController::ExecuteThreaded("after", [&] { worker = std::this_thread::get_id(); });
  // Once the scope has closed, tasks go to workers again.
  EXPECT_NE(worker, caller);
}

TEST(QvxTasksTest, TaskRunsOnlyOnceAtATime) {
  // Collects both refusals as text; they are caught inside the body, so the task itself ends
  // without an error.
  std::string nested;
  TFnTask task("Twice", [&](TFnTask& self) {
    try {
      TQvxTaskController::ExecuteThreaded(&self);
    } catch (const Exception& e) {
      nested = e.Message();
    }
    try {
      // A running task may not be destroyed; state 1 in the message is the running state.
      self.CheckDestroy();
    } catch (const EThread& e) {
      nested += " | " + e.Message();
    }
  });
  TQvxTaskController::ExecuteThreaded(&task);
  // The message identifies the task by name and by its address, written in decimal.
  const std::string expected = "Cannot execute one thread more than once: Twice @ " +
                               std::to_string(reinterpret_cast<std::uintptr_t>(&task)) +
                               " | Cannot destroy a task that has state: 1";
  EXPECT_EQ(nested, expected);
  // The same task twice in one call is refused before anything starts.
  TFnTask other("Other", [](TFnTask&) {});
  // The check covers the whole array first, so the task is left unstarted and nothing stays
  // listed.
  EXPECT_THROW(TQvxTaskController::ExecuteThreaded({&other, &other}), Exception);
  EXPECT_EQ(other.State(), tsNotStarted);
  EXPECT_FALSE(TQvxTaskController::IsRunningTasks());
}

// The wait routine: outermost waits only; setting it while tasks run is refused.
std::atomic<int> waitRoutineCalls{0};
// An installed routine replaces the wait, so it has to wait for the tasks itself; this one counts
// the call and then does the ordinary wait.
void countingWaitRoutine(const TQvxTaskArray& tasks) {
  ++waitRoutineCalls;
  WaitForAllThreads(tasks);
}
// A different function with the same behaviour, so that installing it counts as a change and not
// as setting the same routine again.
void otherWaitRoutine(const TQvxTaskArray& tasks) { WaitForAllThreads(tasks); }

TEST(QvxTasksTest, OnlyTheOutermostWaitUsesTheInstalledRoutine) {
  const auto routine = TWaitForTasksEvent::Of<&countingWaitRoutine>();
  TQvxTaskController::SetOnWaitFor(routine);
  // The counter outlives the test, so it is reset for repeated runs in one process.
  waitRoutineCalls = 0;
  std::string refused;
  int innerRuns = 0;
  TFnTask outer("outer", [&](TFnTask&) {
    TQvxTaskController::SetOnWaitFor(routine);  // the same routine: nothing happens
    try {
      TQvxTaskController::SetOnWaitFor(TWaitForTasksEvent::Of<&otherWaitRoutine>());
    } catch (const Exception& e) {
      refused = e.Message();
    }
    // This wait happens on a worker while the outer one is still going on, so it must not reach
    // the counting routine.
    TQvxTaskController::ExecuteThreaded("inner", [&] { ++innerRuns; });
  });
  TQvxTaskController::ExecuteThreaded(&outer);
  EXPECT_EQ(waitRoutineCalls.load(), 1);
  EXPECT_EQ(innerRuns, 1);
  EXPECT_EQ(refused, "Cannot set OnWaitFor event while tasks are running!");
  TQvxTaskController::ExecuteThreadedLoopNoProgress([](int, int) {}, 4, 0);
  // Loops do not go through the installed routine at all, so the count stays at 1.
  EXPECT_EQ(waitRoutineCalls.load(), 1);
  // A task run from a loop's range is not the outermost wait either.
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      [&](int, int) { TQvxTaskController::ExecuteThreaded("from a range", [] {}); }, 3, 0);
  EXPECT_EQ(waitRoutineCalls.load(), 1);
  // Removes the routine once nothing is running, the one time a change is accepted, so that later
  // tests wait the ordinary way.
  TQvxTaskController::SetOnWaitFor({});
}

TEST(QvxTasksTest, AsyncFailureIsReportedWithTheWorkersStack) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  TCrashReport seen;
  // The sink writes to locals of this test under the mutex, since the report may come from another
  // thread. It has to be replaced before those locals go away.
  auto previous = SetCrashReportSink([&](const TCrashReport& r) {
    std::lock_guard lock(m);
    seen = r;
    done = true;
    cv.notify_all();
  });
  // Nobody waits for an async task, so its failure has no caller to reach and goes to the crash
  // report sink instead.
  TQvxTaskController::ExecuteAsync("async", [] { failInWorker("async failure"); });
  {
    std::unique_lock lock(m);
    // The predicate also covers a report that arrives before the wait begins, and the time limit
    // turns a lost one into a failure instead of a hang.
    ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return done; }));
  }
  SetCrashReportSink(previous);
  EXPECT_EQ(seen.ExceptionClass, "EConvertError");
  EXPECT_EQ(seen.ExceptionMessage, "async failure");
  const int index = seen.IndexOfSection("Subthread where the exception originated");
  ASSERT_GE(index, 0);
  EXPECT_NE(seen.Sections[static_cast<std::size_t>(index)].Contents.find("TQvxTaskWorker"), std::string::npos);
  // The report can arrive while the task is still being wound up, so this polls up to 500 times,
  // 10 ms apart, until no async task is left.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 500 && TQvxTaskController::IsRunningAsyncTasks(); ++i) std::this_thread::sleep_for(10ms);
    return !TQvxTaskController::IsRunningAsyncTasks();
  }());
}

TEST(QvxTasksConcurrency, LoopVisitsEveryIndexOnce) {
  constexpr int kCount = 1000;
  // Atomic counters make the check valid even if two ranges were to visit the same index at once.
  std::vector<std::atomic<int>> visits(kCount);
  TQvxTaskController::ExecuteThreadedLoop(
      "visit",
      [&](int from, int to) {
        for (int i = from; i <= to; ++i) ++visits[static_cast<std::size_t>(i)];
      },
      kCount, 10);
  // The second pass is interleaved: each range walks from its start in strides and still has to
  // stop at its inclusive end.
  TQvxTaskController::ExecuteThreadedLoopNoProgress("visit", TLoopProcReference([&](int from, int step, int to) {
                                                      for (int i = from; i <= to; i += step)
                                                        ++visits[static_cast<std::size_t>(i)];
                                                    }),
                                                    kCount, 0, tppBelowNormal, true);
  // One visit from each pass makes 2; a gap or an overlap in either split would show up at its
  // index.
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(visits[static_cast<std::size_t>(i)].load(), 2) << i;
}

TEST(QvxTasksConcurrency, PauseResumeAndStopThroughTheMonitor) {
  std::atomic<int> iterations{0};
  TFnTask task("Worker", [&](TFnTask& self) {
    while (!self.Stopped()) {
      self.SetProgress("working", tpoCanPause | tpoCanStop | tpoHasProgress, ++iterations, 1000000);
      std::this_thread::sleep_for(2ms);
    }
  });
  // ExecuteThreaded blocks until the task ends, so a separate thread makes the call and this one
  // stays free to pause, resume and stop.
  std::thread caller([&] { TQvxTaskController::ExecuteThreaded(&task); });
  // Whether the monitor sees the task in `state` (and, when asked, able to pause).
  auto seen = [&](TTaskState state, bool pausable) {
    TTaskInfoList states;
    TQvxTaskController::GetThreadedTaskStates(states);
    // The list covers the tasks of the whole process, so the right entry is found by its task
    // object.
    for (const auto& info : states)
      if (info.FTaskObject == &task) return info.State == state && (!pausable || info.FCanPause);
    return false;
  };
  // Polls for up to about 10 seconds, because state changes become visible some time after they
  // are requested.
  auto waitFor = [&](TTaskState state, bool pausable = false) {
    for (int i = 0; i < 2000; ++i) {
      if (seen(state, pausable)) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  };
  // A task starts running before its first progress report says that it may be
  // paused; a pause asked for before that is refused.
  ASSERT_TRUE(waitFor(tsRunning, true));
  // The copied info names the task in the pause, resume and stop requests below; its state is not
  // refreshed here.
  TQvxTaskInfo info = task.TaskInfo();
  TQvxTaskController::PauseTask(info);
  ASSERT_TRUE(waitFor(tsPaused));
  // Read only after the monitor shows the pause. At about 2 ms per round, 150 ms would add dozens
  // of iterations if the task were still running.
  const int whilePaused = iterations.load();
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(iterations.load(), whilePaused);
  TQvxTaskController::ResumeTask(info);
  for (int i = 0; i < 2000 && iterations.load() <= whilePaused; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_GT(iterations.load(), whilePaused);
  // Stopping is cooperative: Stopped turns true, the body leaves its loop, and the blocked call in
  // the other thread returns so that join can finish.
  TQvxTaskController::StopTask(info);
  caller.join();
  // A stopped task ends in the same state as one that ran to its end.
  EXPECT_EQ(task.State(), tsFinished);
  EXPECT_FALSE(TQvxTaskController::IsRunningTasks());
}

// Ranges fail on whichever thread runs them: the caller gets the exception of
// the first failed range in range order, with its class and the stack where it
// was made, once every range has ended.
TEST(QvxTasksConcurrency, LoopRaisesTheFirstFailedRangeOnceAllHaveEnded) {
  const qvx::test::ScopedLoopThreads threads(12);  // one range per item, on any machine
  constexpr int kParts = 12;
  std::vector<std::atomic<int>> ran(kParts);
  // Repeated because thread timing decides whether range 9 or range 4 fails first; the result must
  // be range 4 either way.
  for (int round = 0; round < 3; ++round) {
    for (auto& r : ran) r = 0;
    try {
      TQvxTaskController::ExecuteThreadedLoopNoProgress(
          "failing",
          [&](int from, int to) {
            for (int i = from; i <= to; ++i) ++ran[static_cast<std::size_t>(i)];
            // With one item per range, the start index names the range. The counter goes up before
            // the throw, so failing ranges are counted too.
            if (from == 9) failInWorker("range 9");
            if (from == 4) failInWorker("range 4");
          },
          kParts, 1);
      FAIL() << "no error";
    } catch (const EConvertError& e) {
      const std::string prefix = "range 4\r\nOriginal call stack:\r\n";
      ASSERT_EQ(e.Message().compare(0, prefix.size(), prefix), 0) << e.Message();
      EXPECT_NE(SymbolizeCallStacks(e.Message()).find("failInWorker"), std::string::npos) << e.Message();
    }
    // Every range ran exactly once: a failure does not cancel the ranges after it.
    for (int i = 0; i < kParts; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)].load(), 1) << i;
  }
  EXPECT_FALSE(TQvxTaskController::IsRunningTasks());
}

// While a loop runs, the monitor shows each range that has not finished as a
// task would, and the wait routine cannot be changed; afterwards nothing is left.
TEST(QvxTasksConcurrency, RunningLoopShowsItsRangesInTheMonitor) {
  const qvx::test::ScopedLoopThreads threads(3);  // one range per item, on any machine
  // Holds the ranges inside the loop while the monitor is read. It must be set before the join, or
  // the caller would never return.
  std::atomic<bool> release{false};
  std::atomic<int> waiting{0};
  std::thread caller([&] {
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Shown",
        [&](int, int) {
          ++waiting;
          while (!release) std::this_thread::sleep_for(1ms);
        },
        3, 1);
  });
  // Waits for one range only. The others may not have started yet, which is why the test asks for
  // at least one running entry.
  for (int i = 0; i < 5000 && waiting.load() == 0; ++i) std::this_thread::sleep_for(1ms);
  TTaskInfoList states;
  TQvxTaskController::GetThreadedTaskStates(states);
  std::vector<std::string> names;
  int running = 0;
  for (const TQvxTaskInfo& info : states) {
    names.push_back(info.Name());
    // The records are packed: their fields are read by value, never bound to a reference.
    const TQvxTaskClass taskClass = info.FTaskClass;
    const TQvxTask* taskObject = info.FTaskObject;
    EXPECT_EQ(taskClass, &TPTLoopProcRunner::StaticClassType());
    // There is no task object behind a loop's range, though the entry carries the class of a loop
    // task. Code reading the monitor must allow for null here.
    EXPECT_EQ(taskObject, nullptr);
    if (info.State == tsRunning) {
      ++running;
      EXPECT_EQ(info.CurrentActivity(), info.Name());
    }
  }
  // Ranges still waiting for a thread are listed too, in range order and with the same numbering
  // as loop tasks.
  EXPECT_EQ(names, (std::vector<std::string>{"Shown (1/3)", "Shown (2/3)", "Shown (3/3)"}));
  EXPECT_GE(running, 1);
  EXPECT_THROW(TQvxTaskController::SetOnWaitFor(TWaitForTasksEvent::Of<&otherWaitRoutine>()), Exception);
  TQvxTaskController::PauseTask(states[0]);  // a range cannot be paused: nothing happens
  release = true;
  caller.join();
  EXPECT_EQ(waiting.load(), 3);
  EXPECT_FALSE(TQvxTaskController::IsRunningTasks());
}

// A loop below normal priority runs every range on helpers of that priority,
// never on the (normal) caller; loops nest, also inside tasks.
TEST(QvxTasksConcurrency, LoopRangesRunAtTheLoopsPriorityAndNest) {
  const qvx::test::ScopedLoopThreads threads(8);  // one range per item, on any machine
  const std::uint32_t caller = CurrentThreadId();
  std::mutex lock;
  std::vector<std::pair<std::uint32_t, int>> seen;  // thread, nice value
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "low", TLoopProcReference([&](int, int, int) {
        std::lock_guard guard(lock);
        // On Linux the nice value belongs to the single thread, so it is read by thread id from
        // inside the range.
        seen.emplace_back(CurrentThreadId(), getpriority(PRIO_PROCESS, static_cast<id_t>(CurrentThreadId())));
      }),
      6, 1, tppBelowNormal, false);
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [thread, nice] : seen) {
    EXPECT_NE(thread, caller);
    // Below normal priority corresponds to nice 5.
    EXPECT_EQ(nice, 5);
  }
  std::atomic<int> inner{0};
  // Ignores its own range and counts 40 inner items per call, so the totals depend on one outer
  // range per item: 8 * 40 = 320, then 4 * 40 = 160. This is why the thread count is fixed above.
  auto nested = [&](int, int) {
    TQvxTaskController::ExecuteThreadedLoopNoProgress([&](int from, int to) { inner += to - from + 1; }, 40, 1);
  };
  TQvxTaskController::ExecuteThreadedLoopNoProgress(nested, 8, 1);
  EXPECT_EQ(inner.load(), 8 * 40);
  inner = 0;
  TQvxTaskController::ExecuteThreaded("loops in a task",
                                      [&] { TQvxTaskController::ExecuteThreadedLoopNoProgress(nested, 4, 1); });
  EXPECT_EQ(inner.load(), 4 * 40);
}

// A worker that asks the user while the UI thread waits for it must not deadlock:
// the wait runs the queued prompt.
class TUiOnlyPrompts : public THeadlessPromptService {
public:
  TUiOnlyPrompts() : THeadlessPromptService(false) {}
  // Makes a prompt asked on a worker travel to the UI thread, which is the situation these tests
  // need.
  bool RequiresUiThread() const override { return true; }
};

TEST(QvxTasksConcurrency, WaitRunsPromptsOfWorkers) {
  const qvx::test::ScopedLoopThreads threads(6);  // one range per item, on any machine
  auto service = std::make_shared<TUiOnlyPrompts>();
  auto previous = SetPromptService(service);
  // The test thread has to be the UI thread, since it is the one that waits and answers below.
  ASSERT_TRUE(IsPromptUiThread());
  std::thread::id promptThread;
  int answer = 0;
  TQvxTaskController::ExecuteThreaded("asks", [&] {
    // The worker blocks here until the prompt has been answered, while the test thread is itself
    // waiting for the worker. The answer gets through only if that wait serves queued prompts.
    answer = RunPrompt([&] {
      promptThread = std::this_thread::get_id();
      return IDYES;
    });
  });
  EXPECT_EQ(answer, IDYES);
  EXPECT_EQ(promptThread, std::this_thread::get_id());
  // Every range of a loop asks: those on helpers wait for the UI thread, which
  // answers them while it waits for the loop.
  std::atomic<int> askedOnUi{0};
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      [&](int, int) {
        RunPrompt([&] {
          // Counts where the prompt ran, not who asked, so ranges run by the caller count as well
          // as those on helpers.
          if (IsPromptUiThread()) ++askedOnUi;
          return IDYES;
        });
      },
      6, 1);
  // Put back before the last check, so later tests get the earlier service whatever the count is.
  SetPromptService(previous);
  EXPECT_EQ(askedOnUi.load(), 6);
}

// The collected results keep the items' order however the blocks finish, skip
// items that give nothing, and the scan's failure reaches the caller.
TEST(QvxTasks, CollectThreadedInOrderKeepsItemOrder) {
  const test::ScopedLoopThreads threads(4);
  // No items at all, fewer than one block of 64, and enough for many blocks.
  for (const int count : {0, 7, 10000}) {
    const std::vector<int> odd = CollectThreadedInOrder<int>("odd", count, 64, [](int AIndex, std::vector<int>& AOut) {
      // Later blocks finish first now and then.
      if (AIndex % 640 == 1) std::this_thread::sleep_for(std::chrono::microseconds(200 - AIndex / 64));
      if (AIndex % 2 == 1) AOut.push_back(AIndex);
    });
    // Integer division gives the number of odd indexes: 7 items yield 1, 3 and 5.
    ASSERT_EQ(odd.size(), static_cast<std::size_t>(count / 2));
    for (std::size_t k = 0; k < odd.size(); ++k) EXPECT_EQ(odd[k], static_cast<int>(2 * k + 1));
  }
  EXPECT_THROW(CollectThreadedInOrder<int>("fails", 1000, 10,
                                           [](int AIndex, std::vector<int>&) {
                                             // Item 500 lies in the middle of the 1000, so the
                                             // failure comes from a block inside the loop and not
                                             // from its edges.
                                             if (AIndex == 500) throw Exception("item 500");
                                           }),
               Exception);
}

}  // namespace qvx_tasks_test
}  // namespace qvx
