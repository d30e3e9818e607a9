/*
 * Computes what a task progress window shows from plain values, without touching a widget. Refresh
 * filters the reported tasks by age and words the summary and link; PlanTaskFrames compares the
 * frames present with those the tasks need, TaskFrameLookOf fills each frame, and PlanTaskFormSize
 * fits the window around them. The frame class for a task comes from TFrameTaskRegistry, which
 * relies on the support level each association reports. Apart from that registry, the only state
 * kept between calls is the model's clock and its details switch.
 */
#include "ui/shell/TaskProgressModel.h"

#include <algorithm>
#include <cmath>

#include "core/Translate.h"
#include "platform/os/Prompts.h"
#include "runtime/Format.h"

namespace qvx {

bool WaitForTasksFinished(const TQvxTaskArray& ATasks, std::chrono::milliseconds ATimeout) {
  // An empty list counts as finished. The array is captured by reference and its pointers are
  // followed unchecked, so the tasks must stay alive and non-null during the wait.
  return WaitWhileDrainingPrompts(
      [&ATasks] {
        return std::all_of(ATasks.begin(), ATasks.end(), [](const TQvxTask* t) { return t->State() == tsFinished; });
      },
      ATimeout);
}

int TaskProgressRefreshInterval(int ALogicalProcessorCount) {
  // A count of 0 or less is treated as one processor. From 7 processors on the lower limit
  // applies, as 250 x 0.75^6 is about 44.
  const int n = std::max(1, ALogicalProcessorCount);
  const double interval = std::nearbyint(250.0 * std::pow(0.75, n - 1));
  return std::max(50, static_cast<int>(interval));
}

// 4 cores give 60; from 8 cores on the result stays at 40.
int TaskMarqueeInterval(int APhysicalCoreCount) { return std::max(40, 80 - 5 * APhysicalCoreCount); }

int TaskProgressBarPosition(const TQvxTaskInfo& AInfo) {
  constexpr int kMin = 0;
  constexpr int kMax = 1000;
  // A maximum of 0 would divide by zero, and a bar does not move for a value out
  // of its range: both stand at the nearest end.
  if (!(AInfo.MaxProgress > 0) || !std::isfinite(AInfo.CurrentProgress)) return kMin;
  // Clamped while still a double, because converting a value outside the int range is undefined. 1
  // of 3 gives 333; 5 of 4 gives 1250, which becomes 1000.
  const double position = std::nearbyint(kMin + AInfo.CurrentProgress / AInfo.MaxProgress * (kMax - kMin));
  return static_cast<int>(std::clamp(position, double(kMin), double(kMax)));
}

TTaskBarLook TaskBarLookOf(TTaskState AState) {
  switch (AState) {
    case tsPaused: return TTaskBarLook::Paused;
    case tsWaitingToFinish: return TTaskBarLook::Error;
    default: return TTaskBarLook::Normal;
  }
}

TTaskFrameLook TaskFrameLookOf(int ANumber, int ACount, const TQvxTaskInfo& AInfo) {
  TTaskFrameLook look;
  look.NumberText = Format("%d", {ANumber});
  look.NumberVisible = ACount > 1;
  look.PictureVisible = !look.NumberVisible;
  look.Name = AInfo.Name();
  look.Activity = AInfo.CurrentActivity();
  look.Marquee = !AInfo.HasProgress;
  look.Position = AInfo.HasProgress ? TaskProgressBarPosition(AInfo) : 0;
  look.Look = TaskBarLookOf(AInfo.State);
  look.StopVisible = AInfo.FCanStop;
  look.PauseEnabled = AInfo.FCanPause;
  // A pause that is still pending can be resumed too, so the button changes as soon as the pause
  // is requested.
  look.ResumeEnabled = AInfo.State == tsPaused || AInfo.State == tsWaitingToPause;
  look.ButtonShowsResume = look.ResumeEnabled;
  look.PauseResumeVisible = look.PauseEnabled || look.ResumeEnabled;
  return look;
}

// ---------------------------------------------------------------------------

TTaskProgressModel::TTaskProgressModel(TClock ANow) : FNow(ANow ? std::move(ANow) : TClock(Now)) {}

TTaskProgressRefresh TTaskProgressModel::Refresh(const std::vector<TQvxTaskInfo>& AStates) const {
  TTaskProgressRefresh result;
  // Taken from the unfiltered list: with only young tasks no frame is shown, yet AllowClose stays
  // false.
  const bool noneRunning = AStates.empty();
  const TDateTime now = FNow();
  // Date-times count in days, hence the 86400000 milliseconds per day.
  for (const TQvxTaskInfo& info : AStates)
    if ((now - info.FStartTime) * 86400000.0 >= kYoungTaskMilliseconds) result.Tasks.push_back(info);

  // Counted before the list is cut to one task, so the summary still tells the full number: three
  // tasks give "3 tasks running" above a single frame.
  const int count = static_cast<int>(result.Tasks.size());
  result.Summary = count == 1 ? TranslateText("1 task running") : Format(TranslateText("%d tasks running"), {count});
  if (!FShowAllTasks) {
    if (count > 1) {
      result.Link = TranslateText("(show details)");
      result.Tasks.resize(1);
    }
  } else if (count > 1) {
    result.Link = TranslateText("(hide details)");
  }
  result.UpdateFrames = !result.Tasks.empty();
  result.AllowClose = result.Tasks.empty() && noneRunning;
  return result;
}

// ---------------------------------------------------------------------------

int TframeTaskAssociation_Virtual::GetSupportLevel(const ClassInfo* ATargetClass) const {
  if (!ATargetClass) return -1;
  return ATargetClass->InheritanceDistance(SupportedTaskClass());
}

void TFrameTaskRegistry::RegisterFrame(std::unique_ptr<TframeTaskAssociation_Virtual> AAssociation) {
  Register(std::move(AAssociation));
}

void TFrameTaskRegistry::UnregisterFrame(const ClassInfo& AAssociationClass) { UnregisterClass(&AAssociationClass); }

TframeTaskAssociation_Virtual* TFrameTaskRegistry::GetAssociationForTask(const ClassInfo* ATaskClass) {
  // The cast relies on the registry holding only frame associations, which RegisterFrame's
  // parameter type ensures.
  return static_cast<TframeTaskAssociation_Virtual*>(GetAssociationFor(ATaskClass));
}

const ClassInfo* TFrameTaskRegistry::GetFrameClassFor(const ClassInfo* ATaskClass) {
  TframeTaskAssociation_Virtual* association = GetAssociationForTask(ATaskClass);
  return association ? &association->FrameClass() : nullptr;
}

const ClassInfo* TFrameTaskRegistry::GetFrameClassFor(const TQvxTask* ATask) {
  return GetFrameClassFor(ATask ? &ATask->ClassType() : nullptr);
}

TTaskFramePlan PlanTaskFrames(const std::vector<const ClassInfo*>& AFrameClasses,
                              const std::vector<const ClassInfo*>& ATaskFrameClasses) {
  TTaskFramePlan plan;
  // Frames beyond the number of tasks are never kept. Frames A, B, C for tasks needing A, C start
  // at 2, stop at index 1, keep A and create a new C.
  int keep = static_cast<int>(std::min(AFrameClasses.size(), ATaskFrameClasses.size()));
  for (int i = 0; i < keep; ++i)
    if (AFrameClasses[i] != ATaskFrameClasses[i]) {
      keep = i;
      break;
    }
  plan.Keep = keep;
  plan.CreateClasses.assign(ATaskFrameClasses.begin() + keep, ATaskFrameClasses.end());
  return plan;
}

TTaskFormGeometry PlanTaskFormSize(const TTaskFormSizeInput& AInput) {
  TTaskFormGeometry g;
  for (int h : AInput.FrameHeights) g.PanelHeight += h;
  const int extra = AInput.MoreHeight + 4 + AInput.BevelHeight + 4 + 2 * AInput.EdgeHeight + AInput.CaptionHeight;
  // Only the window is limited to 90% of the monitor; PanelHeight keeps the full sum, so the
  // frames can be higher than the window.
  g.Height = std::min(g.PanelHeight + extra, static_cast<int>(std::nearbyint(0.9 * AInput.MonitorHeight)));
  // Every frame takes the same width afterwards, so the window grows by the
  // largest shortfall (adding each frame's shortfall would widen it once per frame).
  int shortfall = 0;
  // Starting from 0, the window never gets narrower here. Widths 300 and 300 with minimums 320 and
  // 350 widen it by 50.
  for (std::size_t i = 0; i < AInput.FrameWidths.size() && i < AInput.FrameMinWidths.size(); ++i)
    shortfall = std::max(shortfall, AInput.FrameMinWidths[i] - AInput.FrameWidths[i]);
  g.Width = AInput.Width + shortfall;
  const int dH = g.Height - AInput.Height;
  const int dW = g.Width - AInput.Width;
  // Integer halves towards zero, as the window's own arithmetic does.
  g.Top = std::max(0, AInput.Top - dH / 2);
  g.Left = AInput.Left - dW / 2;
  // Keeps 20 pixels of the window right of the monitor's left edge: at MonitorLeft 0, a window 300
  // wide at -290 moves to -280.
  if (g.Left + g.Width < AInput.MonitorLeft + 20) g.Left = AInput.MonitorLeft - g.Width + 20;
  return g;
}

}  // namespace qvx
