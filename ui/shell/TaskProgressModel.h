// What the "Active tasks" window shows while the user-interface thread waits for
// threaded tasks, decided without widgets: the refresh interval, which tasks are
// shown (young tasks are left out, one task unless details are shown), the summary
// and the details link, which task frames are kept, created or freed, the window's
// size and place, and each frame's look. The window (ui/shell/qt) only applies it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Associations.h"
#include "core/QvxTasks.h"
#include "runtime/DateTime.h"

namespace qvx {

// Waits at most `ATimeout` (negative: without limit) until every task has
// finished (its work and its finish handling), running queued prompts meanwhile
// on the UI thread; true when they have. The controller joins the threads
// afterwards.
bool WaitForTasksFinished(const TQvxTaskArray& ATasks, std::chrono::milliseconds ATimeout);

// Milliseconds between two refreshes: 250 x 0.75^(processors - 1), halves to
// even, at least 50 (1 processor: 250, 2: 188, 4: 105, 8: 50).
int TaskProgressRefreshInterval(int ALogicalProcessorCount);
// The marquee interval of a bar without progress: max(40, 80 - 5 x cores).
int TaskMarqueeInterval(int APhysicalCoreCount);
// Tasks that started less than this long ago are not shown.
inline constexpr double kYoungTaskMilliseconds = 900;

// The position of a progress bar of range 0 to 1000 for a task with progress:
// its share of the maximum, halves to even, kept within the range (a task
// without a positive maximum stands at 0).
int TaskProgressBarPosition(const TQvxTaskInfo& AInfo);

enum class TTaskBarLook { Normal, Paused, Error };
// Paused while paused, error while a stop is pending, normal otherwise.
TTaskBarLook TaskBarLookOf(TTaskState AState);

// Everything a task frame shows for task number ANumber (from 1) of ACount.
struct TTaskFrameLook {
  std::string NumberText;
  bool NumberVisible = false;   // only when more than one task is shown
  bool PictureVisible = false;  // the picture stands where the number would
  std::string Name;
  std::string Activity;
  bool Marquee = false;  // no progress known: a moving bar
  int Position = 0;      // 0 to 1000 with progress
  TTaskBarLook Look = TTaskBarLook::Normal;
  bool StopVisible = false;
  bool PauseEnabled = false;
  bool ResumeEnabled = false;
  // The pause/resume button shows resume when resuming is possible, else pause,
  // and is visible when either is possible.
  bool ButtonShowsResume = false;
  bool PauseResumeVisible = false;
};
TTaskFrameLook TaskFrameLookOf(int ANumber, int ACount, const TQvxTaskInfo& AInfo);

// One refresh: the task list after filtering, and the texts of the bottom strip.
struct TTaskProgressRefresh {
  std::vector<TQvxTaskInfo> Tasks;  // the tasks to show in frames, in order
  std::string Summary;              // "1 task running" / "%d tasks running", translated
  std::string Link;                 // "(show details)", "(hide details)" or empty (hidden)
  // Frames are laid out anew only when tasks are left; the window may close only
  // when the controller reported no task at all (young tasks keep it open).
  bool UpdateFrames = false;
  bool AllowClose = false;
};

class TTaskProgressModel {
public:
  using TClock = std::function<TDateTime()>;
  explicit TTaskProgressModel(TClock ANow = nullptr);

  bool ShowAllTasks() const { return FShowAllTasks; }
  // The details link: shows every task, or only the first again.
  void ToggleShowAllTasks() { FShowAllTasks = !FShowAllTasks; }

  // The refresh of the task states the controller reports.
  TTaskProgressRefresh Refresh(const std::vector<TQvxTaskInfo>& AStates) const;

private:
  TClock FNow;
  bool FShowAllTasks = false;
};

// ---------------------------------------------------------------------------
// Task frame classes: which frame class shows a task class.

// An association of a frame class with the task classes it can show: its support
// level for a task class is the number of parent steps from that class up to the
// frame's supported task class (-1 when the class does not descend from it).
class TframeTaskAssociation_Virtual : public TAssociation {
  QVX_ASSOCIATION_CLASS(TframeTaskAssociation_Virtual, TAssociation)
public:
  // The frame class (its class reference) and the task class its frames show.
  virtual const ClassInfo& FrameClass() const = 0;
  virtual const ClassInfo& SupportedTaskClass() const = 0;
  int GetSupportLevel(const ClassInfo* ATargetClass) const override;
};

class TFrameTaskRegistry : public TClassObjectAssociations<TFrameTaskRegistry> {
public:
  static void RegisterFrame(std::unique_ptr<TframeTaskAssociation_Virtual> AAssociation);
  static void UnregisterFrame(const ClassInfo& AAssociationClass);
  // The association whose frame class best shows the task class; null when none.
  static TframeTaskAssociation_Virtual* GetAssociationForTask(const ClassInfo* ATaskClass);
  // Its frame class; null when none.
  static const ClassInfo* GetFrameClassFor(const ClassInfo* ATaskClass);
  static const ClassInfo* GetFrameClassFor(const TQvxTask* ATask);
};

// Which frames stay: frames are removed from the end while there are more than
// tasks; the first frame whose class differs from the class the task needs, and
// every frame after it, is removed; then frames are created for the tasks left.
struct TTaskFramePlan {
  int Keep = 0;                                 // the first Keep frames stay
  std::vector<const ClassInfo*> CreateClasses;  // frames to append, in order
};
TTaskFramePlan PlanTaskFrames(const std::vector<const ClassInfo*>& AFrameClasses,
                              const std::vector<const ClassInfo*>& ATaskFrameClasses);

// The window's new size and place once its frames are laid out.
struct TTaskFormSizeInput {
  int Left = 0, Top = 0, Width = 0, Height = 0;  // the window now
  std::vector<int> FrameHeights;
  std::vector<int> FrameWidths;
  std::vector<int> FrameMinWidths;
  // Height around the frames: the bottom strip, its line, the window's edges and caption.
  int MoreHeight = 0, BevelHeight = 0, EdgeHeight = 0, CaptionHeight = 0;
  int MonitorLeft = 0, MonitorHeight = 0;
};
struct TTaskFormGeometry {
  int PanelHeight = 0;  // the height of the frames together
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
TTaskFormGeometry PlanTaskFormSize(const TTaskFormSizeInput& AInput);

}  // namespace qvx
