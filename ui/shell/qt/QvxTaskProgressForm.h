// The "Active tasks" window: while the user-interface thread waits for threaded
// tasks longer than one second, a modal window over the main form lists them in
// task frames (number, name, progress bar, pause, resume and stop), refreshes on
// a timer and closes itself once no threaded task runs. The user cannot close
// it; "Minimize" minimises the application instead. What it shows and how it
// sizes itself is TTaskProgressModel's.
#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/shell/TaskProgressModel.h"
#include "ui/shell/qt/QvxFrame.h"

class QAction;
class QLabel;
class QProgressBar;
class QScrollArea;
class QTimer;
class QToolButton;

namespace qvx {

class TQvxLinkLabel;

// The frame that shows one task.
class TframeSingleTaskProgress_Virtual : public TfrQvxFrame {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TframeSingleTaskProgress_Virtual", nullptr);
    return info;
  }
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }

  explicit TframeSingleTaskProgress_Virtual(QWidget* AParent = nullptr);
  // Shows the task, number ATaskNr (from 1) of ATaskCount.
  virtual void UpdateUI(int ATaskNr, int ATaskCount, const TQvxTaskInfo& ATaskInfo) = 0;
  // The smallest useful width.
  virtual int MinWidth() const { return 400; }
};

// An association that also makes frames of its class.
class TframeTaskQtAssociation : public TframeTaskAssociation_Virtual {
  QVX_ASSOCIATION_CLASS(TframeTaskQtAssociation, TframeTaskAssociation_Virtual)
public:
  virtual std::unique_ptr<TframeSingleTaskProgress_Virtual> CreateFrame() const = 0;
};

// The one frame of the program: number or picture, name, bar and buttons.
class TframeTaskSimple : public TframeSingleTaskProgress_Virtual {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TframeTaskSimple", &TframeSingleTaskProgress_Virtual::StaticClassType());
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClassType(); }

  explicit TframeTaskSimple(QWidget* AParent = nullptr);
  ~TframeTaskSimple() override;

  void UpdateUI(int ATaskNr, int ATaskCount, const TQvxTaskInfo& ATaskInfo) override;

  // The buttons' actions (each does nothing while the frame is being destroyed).
  void actPauseExecute();
  void actResumeExecute();
  void actStopExecute();

  QLabel* TaskNrLabel() const { return lbTaskNr; }
  QLabel* TaskNameLabel() const { return lbTaskName; }
  QLabel* ProgressImage() const { return imgProgress; }
  QProgressBar* ProgressBar() const { return FProgressBar; }
  QToolButton* PauseResumeButton() const { return btPauseResume; }
  QToolButton* StopButton() const { return btStop; }
  QAction* PauseAction() const { return actPause; }
  QAction* ResumeAction() const { return actResume; }
  QAction* StopAction() const { return actStop; }
  TTaskBarLook BarLook() const { return FBarLook; }
  int MarqueeInterval() const { return FMarqueeInterval; }
  const TQvxTaskInfo& LastTaskInfo() const { return FLastTaskInfo; }

protected:
  virtual void DoUpdateUI(int ATaskNr, int ATaskCount, const TQvxTaskInfo& ATaskInfo);
  // The task's stop question; true when there is none or the user answers Yes.
  virtual bool ConfirmStop(const TQvxTaskInfo& ATaskInfo);
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  void setBarLook(TTaskBarLook ALook);
  void updateHint(const TQvxTaskInfo& ATaskInfo);

  QLabel* lbTaskNr = nullptr;
  QLabel* imgProgress = nullptr;
  QLabel* lbTaskName = nullptr;
  QProgressBar* FProgressBar = nullptr;
  QToolButton* btPauseResume = nullptr;
  QToolButton* btStop = nullptr;
  QAction* actPause = nullptr;
  QAction* actResume = nullptr;
  QAction* actStop = nullptr;
  TTaskBarLook FBarLook = TTaskBarLook::Normal;
  int FMarqueeInterval = 100;
  bool FActive = false;
  bool FDestroying = false;
  QString FHintTitle;
  QString FHintText;
  TQvxTaskInfo FLastTaskInfo{};
};

class TframeTaskSimpleAssociation : public TframeTaskQtAssociation {
  QVX_ASSOCIATION_CLASS(TframeTaskSimpleAssociation, TframeTaskQtAssociation)
public:
  const ClassInfo& FrameClass() const override { return TframeTaskSimple::StaticClassType(); }
  const ClassInfo& SupportedTaskClass() const override { return TQvxTask::StaticClassType(); }
  std::unique_ptr<TframeSingleTaskProgress_Virtual> CreateFrame() const override;
};

class TfrmTaskProgress : public QDialog {
public:
  explicit TfrmTaskProgress(QWidget* AMainForm, TTaskProgressModel::TClock AClock = nullptr);
  ~TfrmTaskProgress() override;

  // The wait handler the task controller calls for its outermost threaded wait:
  // waits up to 1000 ms for the tasks' threads, then shows the window modally
  // over the main form until no threaded task runs, then waits without limit.
  static void WaitForTasksWithProgress(const TQvxTaskArray& ATasks);
  static TWaitForTasksEvent WaitHandler();

  // One refresh from the controller's task states (skipped while another runs).
  void RefreshTasks();
  // The same from given states (the window's decisions without running tasks).
  void RefreshTasks(const std::vector<TQvxTaskInfo>& AStates);

  void MoreInfoClick();
  void MinimizeClick();

  int RefreshInterval() const;
  bool AllowClose() const { return FAllowClose; }
  bool UserMinimized() const { return FUserMinimized; }
  const TTaskProgressModel& Model() const { return FModel; }
  QLabel* ActiveTasksLabel() const { return lbActiveTasks; }
  TQvxLinkLabel* MoreInfoLink() const { return lbMoreInfo; }
  TQvxLinkLabel* MinimizeLink() const { return lbMinimize; }
  QScrollArea* TasksScrollBox() const { return sbTasks; }
  int FrameCount() const { return static_cast<int>(FProgressFrames.size()); }
  TframeSingleTaskProgress_Virtual* Frame(int AIndex) const { return FProgressFrames.at(AIndex).get(); }

protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void reject() override;

private:
  void updateTaskFrames(const std::vector<TQvxTaskInfo>& ATasks);
  void removeTaskFrame(int AIndex);
  void layoutStrip();
  void timerTick();

  QTimer* TimerUpdate = nullptr;
  QWidget* pnlTasks = nullptr;
  QScrollArea* sbTasks = nullptr;
  QWidget* sbContent = nullptr;
  QWidget* pnlMore = nullptr;
  QFrame* BevelHorizontal = nullptr;
  QLabel* lbActiveTasks = nullptr;
  TQvxLinkLabel* lbMoreInfo = nullptr;
  TQvxLinkLabel* lbMinimize = nullptr;
  QPointer<QWidget> FMainForm;
  TTaskProgressModel FModel;
  std::vector<std::unique_ptr<TframeSingleTaskProgress_Virtual>> FProgressFrames;
  std::mutex FChildFramesLock;
  bool FBuildingUI = false;
  bool FAllowClose = false;
  bool FUserMinimized = false;
};

}  // namespace qvx
