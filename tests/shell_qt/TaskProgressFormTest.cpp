// The "Active tasks" window over running tasks, and its layout from given task states.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/ProcessorCounter.h"
#include "tests/shell_qt/ShellPictures.h"
#include "tests/support/ControlledTasks.h"
#include "tests/support/ScopedPrompts.h"
#include "ui/shell/qt/QvxLinkLabel.h"
#include "ui/shell/qt/QvxTaskProgressForm.h"
#include "ui/shell/qt/ShellQtInit.h"

namespace qvx {
namespace {

using test::TControlledTask;
using Clock = std::chrono::steady_clock;

// Qt's list of top-level widgets also holds hidden ones, so only visible progress windows are
// taken. An empty result therefore means that none is on the screen, not that none exists.
std::vector<TfrmTaskProgress*> ProgressWindows() {
  std::vector<TfrmTaskProgress*> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<TfrmTaskProgress*>(w); form && form->isVisible()) windows.push_back(form);
  return windows;
}

// Gives null when the frame is of another kind. The steps use the result directly, so they first
// check that the frame is there.
TframeTaskSimple* SimpleFrame(TfrmTaskProgress& form, int i) { return dynamic_cast<TframeTaskSimple*>(form.Frame(i)); }

// A step runs while the window is up and returns true once it is done.
using TStep = std::function<bool(TfrmTaskProgress&)>;
// What the probe saw during one wait. WindowAfterMs stays at -1 when no window was ever seen, and
// MostWindows is the highest number seen at any one tick.
struct TWaitRun {
  std::size_t StepsDone = 0;
  double WindowAfterMs = -1;  // when the window first stood, from the start of the wait
  std::size_t MostWindows = 0;
};

// Runs the tasks threaded from this (the user-interface) thread. While the window
// is up the steps run in turn every 20 ms; after the last one every task is told
// to finish. After 30 s the tasks are finished whatever the steps say.
TWaitRun RunWithWindow(const std::vector<TControlledTask*>& ATasks, std::vector<TStep> ASteps) {
  TWaitRun run;
  const auto start = Clock::now();
  QTimer probe;
  probe.setInterval(20);
  // The probe has no thread of its own. It fires because ExecuteThreaded goes on handling this
  // thread's events while it waits, and that also lets the steps touch widgets.
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const auto windows = ProgressWindows();
    run.MostWindows = std::max(run.MostWindows, windows.size());
    const bool late = Clock::now() - start > std::chrono::seconds(30);
    if (!windows.empty() && run.WindowAfterMs < 0)
      run.WindowAfterMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!windows.empty() && run.StepsDone < ASteps.size() && !late) {
      // At most one step runs per tick, and one that returns false is called again at the next. A
      // step must therefore test its waiting condition before it checks or clicks anything, or it
      // would do so repeatedly.
      if (ASteps[run.StepsDone](*windows.front())) ++run.StepsDone;
    }
    // An empty step list counts as done at the first tick. Finish is then called again at every
    // tick until the wait returns, so a task has to bear repeated calls.
    if (run.StepsDone == ASteps.size() || late)
      for (TControlledTask* t : ATasks) t->Finish();
  });
  probe.start();
  // The array holds pointers only. The tasks belong to the test and must outlive the wait.
  TQvxTaskArray tasks(ATasks.begin(), ATasks.end());
  TQvxTaskController::ExecuteThreaded(tasks);
  probe.stop();
  return run;
}

TEST(TaskProgressWindow, TasksEndingWithinASecondNeverShowIt) {
  TControlledTask task("short");
  // Ends the task from outside the user-interface thread, at the latest about 200 ms after it
  // started and so well within the second.
  std::thread finisher([&] {
    task.WaitUntilStarted();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    task.Finish();
  });
  const TWaitRun run = RunWithWindow({&task}, {});
  // A std::thread that is still joinable when destroyed ends the program, and the thread uses the
  // task, so it is joined before either goes.
  finisher.join();
  // Delivers what is still queued, so that a window shown late would be found by the check below.
  QCoreApplication::processEvents();
  EXPECT_LT(run.WindowAfterMs, 0);
  EXPECT_TRUE(ProgressWindows().empty());
}

TEST(TaskProgressWindow, OneTaskAfterOneSecondAndClosedWhenItEnds) {
  QWidget mainForm;
  mainForm.show();
  SetApplicationMainForm(&mainForm);
  TControlledTask task("Loading the box");
  task.SetReportedProgress(25, 100);
  std::string summary;
  const TWaitRun run = RunWithWindow({&task}, {[&](TfrmTaskProgress& form) {
                                       // The window may stand before its frame does, so the step
                                       // waits for the frame first.
                                       if (form.FrameCount() != 1) return false;
                                       TframeTaskSimple* frame = SimpleFrame(form, 0);
                                       // Copied out, because the window is gone by the time the
                                       // text is compared.
                                       summary = test::LabelText(form.ActiveTasksLabel());
                                       EXPECT_FALSE(form.MoreInfoLink()->isVisible());
                                       EXPECT_EQ(form.windowTitle(), QStringLiteral("Active tasks"));
                                       EXPECT_EQ(form.parentWidget(), &mainForm);
                                       EXPECT_FALSE(frame->TaskNrLabel()->isVisible());
                                       EXPECT_TRUE(frame->ProgressImage()->isVisible());
                                       EXPECT_EQ(test::LabelText(frame->TaskNameLabel()), "Loading the box");
                                       EXPECT_EQ(frame->ProgressBar()->maximum(), 1000);
                                       // The bar runs to 1000 whatever the task's own maximum: 25
                                       // of 100 gives 25 * 1000 / 100 = 250.
                                       EXPECT_EQ(frame->ProgressBar()->value(), 250);
                                       // The user cannot close it.
                                       form.close();
                                       EXPECT_TRUE(form.isVisible());
                                       QTest::keyClick(&form, Qt::Key_Escape);
                                       EXPECT_TRUE(form.isVisible());
                                       return true;
                                     }});
  // The main form is a local of this test, so the program must let go of its pointer before the
  // form is destroyed.
  SetApplicationMainForm(nullptr);
  EXPECT_EQ(run.StepsDone, 1u);
  // The clock starts before the tasks do, so the measured time cannot come out shorter than the
  // window's own delay.
  EXPECT_GE(run.WindowAfterMs, 1000);
  EXPECT_EQ(summary, "1 task running");
  EXPECT_TRUE(ProgressWindows().empty());
  EXPECT_TRUE(mainForm.isEnabled());
}

TEST(TaskProgressWindow, DetailsPauseResumeStopAndANestedWait) {
  test::ScopedPrompts prompts;
  TControlledTask a("Reading steps");
  a.SetReportedProgress(25, 100);
  // It has neither the pause nor the progress option, so its frame shows a marquee and no pause
  // button.
  TControlledTask b("Building buffers", tpoCanStop);
  TControlledTask c("Exporting", tpoCanStop | tpoShouldConfirmStop | tpoHasProgress);
  c.SetReportedProgress(1, 2);
  bool nestedDone = false;
  std::size_t windowsDuringNestedWait = 0;
  const std::vector<TStep> steps = {
      [&](TfrmTaskProgress& form) {
        // While the details are hidden there is one frame for all three tasks, so the label is
        // what tells that all of them are counted.
        if (form.FrameCount() != 1 || test::LabelText(form.ActiveTasksLabel()) != "3 tasks running") return false;
        EXPECT_EQ(form.MoreInfoLink()->text(), QStringLiteral("(show details)"));
        EXPECT_TRUE(form.MoreInfoLink()->isVisible());
        form.MoreInfoClick();
        return true;
      },
      [&](TfrmTaskProgress& form) {
        if (form.FrameCount() != 3) return false;
        EXPECT_EQ(form.MoreInfoLink()->text(), QStringLiteral("(hide details)"));
        for (int i = 0; i < 3; ++i) {
          TframeTaskSimple* frame = SimpleFrame(form, i);
          EXPECT_EQ(frame->TaskNrLabel()->text(), QString::number(i + 1));
          EXPECT_TRUE(frame->TaskNrLabel()->isVisible());
          EXPECT_FALSE(frame->ProgressImage()->isVisible());
          // Each frame starts at or below the lower edge of the one before, so none overlap.
          EXPECT_GE(frame->y(), i == 0 ? 0 : form.Frame(i - 1)->y() + form.Frame(i - 1)->height());
        }
        EXPECT_EQ(SimpleFrame(form, 0)->ProgressBar()->value(), 250);
        EXPECT_EQ(SimpleFrame(form, 1)->ProgressBar()->maximum(), 0);  // marquee
        EXPECT_FALSE(SimpleFrame(form, 1)->PauseResumeButton()->isVisible());
        // This only asks for the pause, which comes when the task next reports. The action is
        // disabled at once, and the next step waits for the paused look.
        SimpleFrame(form, 0)->actPauseExecute();
        EXPECT_FALSE(SimpleFrame(form, 0)->PauseAction()->isEnabled());
        return true;
      },
      [&](TfrmTaskProgress& form) {
        TframeTaskSimple* frame = SimpleFrame(form, 0);
        if (frame->BarLook() != TTaskBarLook::Paused) return false;
        EXPECT_TRUE(frame->ResumeAction()->isEnabled());
        EXPECT_EQ(frame->PauseResumeButton()->defaultAction(), frame->ResumeAction());
        frame->actResumeExecute();
        return true;
      },
      [&](TfrmTaskProgress& form) {
        TframeTaskSimple* frame = SimpleFrame(form, 0);
        // The look and the task's state can change at different moments, so both must be back
        // before the stops are tried.
        if (frame->BarLook() != TTaskBarLook::Normal || a.State() != tsRunning) return false;
        EXPECT_EQ(frame->PauseResumeButton()->defaultAction(), frame->PauseAction());
        // A declined stop question changes nothing.
        TframeTaskSimple* exporting = SimpleFrame(form, 2);
        // The answer is queued first, since the question is asked and answered inside
        // actStopExecute.
        prompts.Service().QueueAnswer(IDNO);
        exporting->actStopExecute();
        EXPECT_FALSE(c.Stopped());
        EXPECT_TRUE(exporting->StopAction()->isEnabled());
        const auto asked = prompts.Service().Requests();
        EXPECT_EQ(asked.size(), 1u);
        // An if in place of ASSERT: the ASSERT macros return without a value, which a step
        // returning bool does not allow.
        if (!asked.empty()) {
          EXPECT_EQ(asked[0].Text, "Stop \"Exporting\"?");
          EXPECT_EQ(asked[0].Caption, "QUELTO");
        }
        // A stop without a question, pending until the task reports: the error look.
        SimpleFrame(form, 1)->actStopExecute();
        EXPECT_FALSE(SimpleFrame(form, 1)->StopAction()->isEnabled());
        prompts.Service().QueueAnswer(IDYES);
        exporting->actStopExecute();
        return true;
      },
      [&](TfrmTaskProgress& form) {
        // The two stopped tasks have to leave the list first. Only the paused and resumed one is
        // left to keep the window up.
        if (form.FrameCount() != 1 || test::LabelText(form.ActiveTasksLabel()) != "1 task running") return false;
        EXPECT_TRUE(b.Stopped());
        EXPECT_TRUE(c.Stopped());
        // A second threaded wait while this one runs: it blocks, no second window.
        TControlledTask inner("inner");
        // This thread is held in the inner wait, so another has to end the task. The 1200 ms are
        // longer than the second after which a window appears, so a second window would have had
        // time to show.
        std::thread finisher([&] {
          inner.WaitUntilStarted();
          std::this_thread::sleep_for(std::chrono::milliseconds(1200));
          inner.Finish();
        });
        TQvxTaskController::ExecuteThreaded(&inner);
        finisher.join();
        QCoreApplication::processEvents();
        // The one window counted is that of the outer wait.
        windowsDuringNestedWait = ProgressWindows().size();
        nestedDone = true;
        return true;
      }};
  // Once the last step is done all three tasks are told to finish, also the two already stopped.
  const TWaitRun run = RunWithWindow({&a, &b, &c}, steps);
  EXPECT_EQ(run.StepsDone, steps.size());
  EXPECT_TRUE(nestedDone);
  EXPECT_EQ(windowsDuringNestedWait, 1u);
  EXPECT_EQ(run.MostWindows, 1u);
  EXPECT_TRUE(ProgressWindows().empty());
}

TEST(TaskProgressWindow, RefreshIntervalFollowsTheProcessors) {
  const int saved = LogicalProcessorCount.load();
  // The count is shared by the whole program, so it is put back at the end. EXPECT does not leave
  // the function on failure, so that line is always reached.
  LogicalProcessorCount = 1;
  EXPECT_EQ(TfrmTaskProgress(nullptr).RefreshInterval(), 250);
  LogicalProcessorCount = 8;
  EXPECT_EQ(TfrmTaskProgress(nullptr).RefreshInterval(), 50);
  LogicalProcessorCount = saved;
}

// Records of tasks that run long enough to be shown.
std::vector<TQvxTaskInfo> OldTasks(int ACount, test::TSettableClock& AClock) {
  std::vector<TQvxTaskInfo> tasks;
  for (int i = 0; i < ACount; ++i) {
    // Started five seconds ago by the test's clock, far past the second a task must run before it
    // is shown.
    TQvxTaskInfo info = test::TaskRecord("Task " + std::to_string(i + 1), AClock.Ago(5000));
    info.HasProgress = true;
    info.CurrentProgress = 10 * (i + 1);
    info.MaxProgress = 100;
    info.FCanPause = true;
    info.FCanStop = true;
    tasks.push_back(info);
  }
  return tasks;
}

TEST(TaskProgressLayout, NarrowFramesWidenTheWindowAndFramesAreReused) {
  test::TSettableClock clock;
  // The form takes its time from the test's clock, so tasks get their age without any waiting. The
  // clock is declared first because the form's function refers to it.
  TfrmTaskProgress form(nullptr, [&clock] { return clock.Now(); });
  form.resize(300, 152);
  form.RefreshTasks(OldTasks(1, clock));
  ASSERT_EQ(form.FrameCount(), 1);
  // In a box 300 wide the frame would get 300 - 24 = 276, which is under 400. The window therefore
  // grows to at least 400 and the frame to at least 376.
  EXPECT_GE(form.width(), 300 + 100);  // a frame 24 pixels narrower than the box, under 400
  EXPECT_GE(form.Frame(0)->width(), 400 - 24);
  TframeSingleTaskProgress_Virtual* first = form.Frame(0);
  form.RefreshTasks(OldTasks(1, clock));
  // Compares the pointers: a refresh fills the existing frame again and does not build a new one.
  EXPECT_EQ(form.Frame(0), first);  // the same frame again
  // Young tasks only: "0 tasks running", the frames stay, the window stays.
  form.RefreshTasks({test::TaskRecord("young", clock.Ago(100))});
  EXPECT_EQ(test::LabelText(form.ActiveTasksLabel()), "0 tasks running");
  EXPECT_EQ(form.FrameCount(), 1);
  // The task is too young to be counted in the label, yet it still runs and holds the window open.
  // Only the empty list below lets it close.
  EXPECT_FALSE(form.AllowClose());
  form.RefreshTasks({});
  EXPECT_TRUE(form.AllowClose());
}

TEST(TaskProgressLayout, TallContentScrollsWithinNinetyPercentOfTheScreen) {
  test::TSettableClock clock;
  TfrmTaskProgress form(nullptr, [&clock] { return clock.Now(); });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.RefreshTasks(OldTasks(3, clock));
  const int threeHigh = form.height();
  // Adds up to 96 pixels, for three tasks as for one, because they share a single frame.
  EXPECT_EQ(threeHigh, 62 + 23 + 4 + 3 + 4);  // one frame: details hidden
  // All tasks: 40 frames do not fit the screen.
  form.MoreInfoClick();  // the controller runs nothing: the window may close, the frames stay
  // Shown again because the click may have closed it.
  form.show();
  form.RefreshTasks(OldTasks(40, clock));
  ASSERT_EQ(form.FrameCount(), 40);
  const int screenHeight = form.screen()->availableGeometry().height();
  // With 1080 rows available the height is 972. The window stops there and leaves the rest to the
  // scroll bar.
  EXPECT_EQ(form.height(), static_cast<int>(std::nearbyint(0.9 * screenHeight)));
  // A maximum above zero means that the content is taller than the part in view.
  EXPECT_GT(form.TasksScrollBox()->verticalScrollBar()->maximum(), 0);
  // Growing must not push the window's upper edge off the screen.
  EXPECT_GE(form.y(), 0);
}

TEST(TaskProgressLayout, ThreeTasksPicturedUnderX) {
  test::TSettableClock clock;
  TfrmTaskProgress form(nullptr, [&clock] { return clock.Now(); });
  std::vector<TQvxTaskInfo> tasks = OldTasks(3, clock);
  tasks[0].FCurrentActivity.Assign("Reading phase 2");
  // Together with the activity text above and the missing progress below, this gives each of the
  // three frames a different look in the second picture.
  tasks[1].State = tsPaused;
  tasks[2].HasProgress = false;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.RefreshTasks(tasks);  // one task with the details link
  test::GrabWindowPicture(form, "task-progress-one");
  form.MoreInfoClick();
  form.show();
  form.RefreshTasks(tasks);
  ASSERT_EQ(form.FrameCount(), 3);
  // At once: the window's own timer would show what the controller runs (nothing).
  test::GrabWindowPicture(form, "task-progress-three");
}

}  // namespace
}  // namespace qvx
