/*
 * Checks the pure calculations behind a window that lists running tasks: timer intervals, which
 * tasks are shown, how a frame looks, which frame class serves a task, which frames are kept and
 * how large the window becomes. Plain values go in and a result struct comes out, so no window is
 * built. Time comes from a settable clock handed to the model as a callback, which makes ages
 * exact to the millisecond. Two things carry state between calls: the model remembers whether
 * details are shown, and the frame registry is shared by the whole process, so its test has to
 * empty it again.
 */
#include "ui/shell/TaskProgressModel.h"

#include <gtest/gtest.h>

#include "tests/support/ControlledTasks.h"

namespace qvx {
namespace {

using test::TaskRecord;
using test::TSettableClock;

// The rows fit 250 × 0.75^(n−1), rounded: two processors give 187.5, so 188, and six give 59.3, so
// 59. Seven would give 44.5 and is held at 50. A count of 0 is treated like one processor.
TEST(TaskProgressTimers, RefreshFollowsTheProcessorCountDownToFiftyMilliseconds) {
  const struct {
    int processors;
    int interval;
  } cases[] = {{1, 250}, {2, 188}, {4, 105}, {6, 59}, {7, 50}, {8, 50}, {64, 50}, {0, 250}};
  for (const auto& c : cases) EXPECT_EQ(TaskProgressRefreshInterval(c.processors), c.interval) << c.processors;
}

// The values fit 80 − 5n with a floor of 40, which eight cores reach exactly.
TEST(TaskProgressTimers, MarqueeSpeedFollowsTheCoreCountDownToForty) {
  EXPECT_EQ(TaskMarqueeInterval(1), 75);
  EXPECT_EQ(TaskMarqueeInterval(4), 60);
  EXPECT_EQ(TaskMarqueeInterval(8), 40);
  EXPECT_EQ(TaskMarqueeInterval(16), 40);
}

TEST(TaskProgressRefresh, SummaryLinkAndShownTasks) {
  TSettableClock clock;
  // The callback captures the clock by reference, so the clock is declared first and outlives the
  // model.
  TTaskProgressModel model([&clock] { return clock.Now(); });
  const TQvxTaskInfo a = TaskRecord("A", clock.Ago(5000));
  const TQvxTaskInfo b = TaskRecord("B", clock.Ago(2000));
  const TQvxTaskInfo c = TaskRecord("C", clock.Ago(1000));

  TTaskProgressRefresh one = model.Refresh({a});
  EXPECT_EQ(one.Summary, "1 task running");
  EXPECT_EQ(one.Link, "");
  ASSERT_EQ(one.Tasks.size(), 1u);
  EXPECT_TRUE(one.UpdateFrames);
  EXPECT_FALSE(one.AllowClose);

  // Three tasks, details hidden: the count of all, one frame, the link to show them.
  TTaskProgressRefresh three = model.Refresh({a, b, c});
  EXPECT_EQ(three.Summary, "3 tasks running");
  EXPECT_EQ(three.Link, "(show details)");
  ASSERT_EQ(three.Tasks.size(), 1u);
  EXPECT_EQ(three.Tasks[0].Name(), "A");

  // The toggle changes nothing in results already returned; the next Refresh applies it.
  model.ToggleShowAllTasks();
  three = model.Refresh({a, b, c});
  EXPECT_EQ(three.Link, "(hide details)");
  ASSERT_EQ(three.Tasks.size(), 3u);
  EXPECT_EQ(three.Tasks[2].Name(), "C");
  // With details shown one task needs no link.
  EXPECT_EQ(model.Refresh({a}).Link, "");
}

TEST(TaskProgressRefresh, YoungTasksAreLeftOutButKeepTheWindowOpen) {
  TSettableClock clock;
  TTaskProgressModel model([&clock] { return clock.Now(); });
  // One millisecond short of the 900 at which a task is shown.
  const TQvxTaskInfo young = TaskRecord("young", clock.Ago(899));
  TTaskProgressRefresh refresh = model.Refresh({young});
  EXPECT_EQ(refresh.Summary, "0 tasks running");
  EXPECT_TRUE(refresh.Tasks.empty());
  EXPECT_FALSE(refresh.UpdateFrames);  // the frames stay as they are
  // Closing depends on the tasks passed in, not on those shown: the hidden task still counts as
  // running.
  EXPECT_FALSE(refresh.AllowClose);

  clock.Advance(1);  // 900 ms old: shown
  EXPECT_EQ(model.Refresh({young}).Summary, "1 task running");

  const TTaskProgressRefresh none = model.Refresh({});
  EXPECT_EQ(none.Summary, "0 tasks running");
  EXPECT_TRUE(none.AllowClose);
}

TEST(TaskFrameLook, NumberOrPictureBarAndButtons) {
  TQvxTaskInfo info = TaskRecord("Loading", 0);
  // The arguments are the task's number, the number of tasks and the task. A lone task gets the
  // picture in place of a number, and without progress the bar runs as a marquee.
  TTaskFrameLook look = TaskFrameLookOf(1, 1, info);
  EXPECT_FALSE(look.NumberVisible);
  EXPECT_TRUE(look.PictureVisible);
  EXPECT_TRUE(look.Marquee);
  EXPECT_FALSE(look.PauseResumeVisible);
  EXPECT_FALSE(look.StopVisible);

  info.HasProgress = true;
  info.CurrentProgress = 25;
  info.MaxProgress = 100;
  info.FCanPause = true;
  info.FCanStop = true;
  look = TaskFrameLookOf(2, 3, info);
  EXPECT_EQ(look.NumberText, "2");
  EXPECT_TRUE(look.NumberVisible);
  EXPECT_FALSE(look.PictureVisible);
  EXPECT_FALSE(look.Marquee);
  // The bar runs from 0 to 1000, so 25 of 100 is 250.
  EXPECT_EQ(look.Position, 250);
  EXPECT_EQ(look.Look, TTaskBarLook::Normal);
  EXPECT_TRUE(look.PauseEnabled);
  EXPECT_FALSE(look.ButtonShowsResume);
  EXPECT_TRUE(look.PauseResumeVisible);
  EXPECT_TRUE(look.StopVisible);

  info.State = tsPaused;
  look = TaskFrameLookOf(1, 1, info);
  EXPECT_EQ(look.Look, TTaskBarLook::Paused);
  EXPECT_TRUE(look.ResumeEnabled);
  EXPECT_TRUE(look.ButtonShowsResume);

  // A task still waiting to pause already shows the resume button, so the button follows the
  // request rather than the reached state.
  info.State = tsWaitingToPause;
  EXPECT_TRUE(TaskFrameLookOf(1, 1, info).ButtonShowsResume);
  info.State = tsWaitingToFinish;
  EXPECT_EQ(TaskFrameLookOf(1, 1, info).Look, TTaskBarLook::Error);
}

// Ties round to even: 1 of 16 is 62.5 and gives 62, 3 of 16 is 187.5 and gives 188. A maximum of 0
// gives 0 instead of a division, and values outside the range are held at 0 or 1000.
TEST(TaskFrameLook, BarPositionStaysInItsRange) {
  TQvxTaskInfo info = TaskRecord("t", 0);
  info.HasProgress = true;
  const struct {
    double current, max;
    int position;
  } cases[] = {{25, 100, 250}, {1, 3, 333}, {1, 16, 62},      {3, 16, 188},
               {0, 0, 0},      {5, 0, 0},   {150, 100, 1000}, {-5, 100, 0}};
  for (const auto& c : cases) {
    info.CurrentProgress = c.current;
    info.MaxProgress = c.max;
    EXPECT_EQ(TaskProgressBarPosition(info), c.position) << c.current << " of " << c.max;
  }
}

// Task and frame classes of a small family.
class TLoadTask : public test::TControlledTask {
  QVX_TASK_CLASS(TLoadTask, test::TControlledTask)
public:
  using TControlledTask::TControlledTask;
};

// The registry's answers are compared by address, so each class description is a function-local
// static with one address for the whole run.
const ClassInfo& SimpleFrameClass() {
  static const ClassInfo info("TSimpleFrame", nullptr);
  return info;
}
const ClassInfo& LoadFrameClass() {
  static const ClassInfo info("TLoadFrame", nullptr);
  return info;
}

class TSimpleAssociation : public TframeTaskAssociation_Virtual {
  QVX_ASSOCIATION_CLASS(TSimpleAssociation, TframeTaskAssociation_Virtual)
public:
  const ClassInfo& FrameClass() const override { return SimpleFrameClass(); }
  // Supporting the base task class makes this association the fallback for task classes without a
  // closer one.
  const ClassInfo& SupportedTaskClass() const override { return TQvxTask::StaticClassType(); }
};

class TLoadAssociation : public TframeTaskAssociation_Virtual {
  QVX_ASSOCIATION_CLASS(TLoadAssociation, TframeTaskAssociation_Virtual)
public:
  const ClassInfo& FrameClass() const override { return LoadFrameClass(); }
  const ClassInfo& SupportedTaskClass() const override { return TLoadTask::StaticClassType(); }
};

TEST(FrameTaskRegistry, TheClosestSupportedTaskClassChoosesTheFrame) {
  TFrameTaskRegistry::RegisterFrame(std::make_unique<TSimpleAssociation>());
  TFrameTaskRegistry::RegisterFrame(std::make_unique<TLoadAssociation>());
  EXPECT_EQ(TFrameTaskRegistry::GetFrameClassFor(&TQvxTask::StaticClassType()), &SimpleFrameClass());
  // TControlledTask has no association of its own, so the lookup settles on the one for TQvxTask.
  EXPECT_EQ(TFrameTaskRegistry::GetFrameClassFor(&test::TControlledTask::StaticClassType()), &SimpleFrameClass());
  EXPECT_EQ(TFrameTaskRegistry::GetFrameClassFor(&TLoadTask::StaticClassType()), &LoadFrameClass());
  TLoadTask task("load");
  EXPECT_EQ(TFrameTaskRegistry::GetFrameClassFor(&task), &LoadFrameClass());
  EXPECT_EQ(TFrameTaskRegistry::GetFrameClassFor(static_cast<const ClassInfo*>(nullptr)), nullptr);
  // A second association of the same class is refused.
  EXPECT_THROW(TFrameTaskRegistry::RegisterFrame(std::make_unique<TLoadAssociation>()), Exception);
  // Removing the closer association lets TLoadTask fall back to the simple frame. Both removals
  // also matter for other tests, because an entry left behind would make a later registration of
  // the same class throw.
  TFrameTaskRegistry::UnregisterFrame(TLoadAssociation::StaticClassType());
  EXPECT_EQ(TFrameTaskRegistry::GetFrameClassFor(&TLoadTask::StaticClassType()), &SimpleFrameClass());
  TFrameTaskRegistry::UnregisterFrame(TSimpleAssociation::StaticClassType());
  EXPECT_EQ(TFrameTaskRegistry::GetFrameClassFor(&TQvxTask::StaticClassType()), nullptr);
}

// Keep is the length of the matching start of both lists, and everything wanted after it is
// created. With {s, s, s} and {s, l, s} the third frame is rebuilt although its class matches,
// because reuse stops at the first mismatch.
TEST(TaskFramePlan, FramesAreReusedWhileTheirClassesMatch) {
  const ClassInfo* s = &SimpleFrameClass();
  const ClassInfo* l = &LoadFrameClass();
  const struct {
    std::vector<const ClassInfo*> have, want;
    int keep;
    std::vector<const ClassInfo*> create;
  } cases[] = {
      {{}, {s, s, s}, 0, {s, s, s}},     {{s, s, s}, {s}, 1, {}},  // surplus frames go
      {{s}, {s, s, s}, 1, {s, s}},                                 // missing ones come
      {{s, s, s}, {s, l, s}, 1, {l, s}},                           // from the first mismatch on, anew
      {{l, s}, {s, s}, 0, {s, s}},
  };
  for (const auto& c : cases) {
    const TTaskFramePlan plan = PlanTaskFrames(c.have, c.want);
    EXPECT_EQ(plan.Keep, c.keep);
    EXPECT_EQ(plan.CreateClasses, c.create);
  }
}

TEST(TaskFormSize, GrowsWithItsFramesUpToNinetyPercentOfTheMonitorAndStaysCentred) {
  TTaskFormSizeInput in;
  in.Left = 500;
  in.Top = 300;
  in.Width = 417;
  in.Height = 152;
  in.FrameHeights = {62, 62, 62};
  in.FrameWidths = {417, 417, 417};
  in.FrameMinWidths = {400, 400, 400};
  in.MoreHeight = 23;
  in.BevelHeight = 3;
  in.EdgeHeight = 2;
  in.CaptionHeight = 22;
  in.MonitorLeft = 0;
  in.MonitorHeight = 1000;
  TTaskFormGeometry g = PlanTaskFormSize(in);
  // Three frames of 62 give 186.
  EXPECT_EQ(g.PanelHeight, 186);
  EXPECT_EQ(g.Height, 186 + 23 + 4 + 3 + 4 + 4 + 22);
  EXPECT_EQ(g.Width, 417);
  // Half the growth goes above the old position: the height rises from 152 to 246, so the top
  // moves up by 47 to 253.
  EXPECT_EQ(g.Top, 300 - (g.Height - 152) / 2);
  EXPECT_EQ(g.Left, 500);

  // Frames narrower than their minimum widen the window by the largest shortfall, once.
  in.FrameWidths = {380, 380, 390};
  g = PlanTaskFormSize(in);
  // The shortfalls are 20, 20 and 10. Only the largest is added, so 417 becomes 437, and the left
  // edge moves by half of it.
  EXPECT_EQ(g.Width, 437);
  EXPECT_EQ(g.Left, 490);

  // Too tall for the monitor: 90 % of its height (the task list scrolls).
  in.FrameHeights.assign(20, 62);
  g = PlanTaskFormSize(in);
  EXPECT_EQ(g.Height, 900);
  EXPECT_EQ(g.Top, 0);  // never above the monitor's top

  // A window pushed off the left edge keeps 20 pixels on the monitor.
  in.Left = -1000;
  in.MonitorLeft = 0;
  g = PlanTaskFormSize(in);
  // With the left edge at 20 − width, the right edge lies 20 pixels inside the monitor.
  EXPECT_EQ(g.Left, -g.Width + 20);
}

}  // namespace
}  // namespace qvx
