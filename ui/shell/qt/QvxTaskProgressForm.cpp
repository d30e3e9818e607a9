/*
 * Shows running tasks as a stack of frames in a tool window and lets the user pause, resume or
 * stop them. A timer drives RefreshTasks, which takes the states from TQvxTaskController, passes
 * them through FModel and, when the model asks for it, adjusts the frames, sizes the form and
 * hands each frame its state through UpdateUI. A frame keeps the last state it was given, and its
 * buttons act on that. WaitForTasksWithProgress runs the same form modally for a caller that
 * waits, until the model allows closing. FProgressFrames owns the frames and is worked on under
 * FChildFramesLock.
 */
#include "ui/shell/qt/QvxTaskProgressForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <cmath>

#include "core/MessageBoxes.h"
#include "core/ProcessorCounter.h"
#include "core/Translate.h"
#include "ui/shell/qt/GenSplash.h"
#include "ui/shell/qt/QvxLinkLabel.h"
#include "ui/shell/qt/ShellQtText.h"
#include "ui/shell/qt/ShellQtInit.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace task_progress_detail {

// Both sizes are rendered from the SVG, so QIcon can use the 32 pixel picture on dense screens
// instead of enlarging the 16 pixel one.
QIcon shellIcon(const char* name) {
  const QString resource = QStringLiteral(":/qvx/shell/images/%1.svg").arg(QLatin1String(name));
  QIcon icon;
  icon.addPixmap(ShellPicture(resource, QSize(16, 16)), QIcon::Normal);
  icon.addPixmap(ShellPicture(resource, QSize(32, 32)), QIcon::Normal);
  return icon;
}

// The bar's look per state: the system's colours, yellow while paused, red while a stop is pending.
const char* barStyle(TTaskBarLook look) {
  switch (look) {
    case TTaskBarLook::Paused: return "QProgressBar::chunk { background-color: #e0b000; }";
    case TTaskBarLook::Error: return "QProgressBar::chunk { background-color: #d03020; }";
    default: return "";
  }
}

// The link look at rest and under the mouse: highlight colour, underlined only under the mouse.
void giveLinkLook(TQvxLinkLabel* link) {
  const QColor highlight = link->palette().color(QPalette::Highlight);
  link->SetAutoColors(false);
  // Both states get the same colour, so a click, which marks the link visited, does not change its
  // look.
  link->SetColorUnvisited(highlight);
  link->SetColorVisited(highlight);
}

}  // namespace task_progress_detail

using namespace task_progress_detail;

// ---------------------------------------------------------------------------

TframeSingleTaskProgress_Virtual::TframeSingleTaskProgress_Virtual(QWidget* AParent) : TfrQvxFrame(AParent) {}

TframeTaskSimple::TframeTaskSimple(QWidget* AParent) : TframeSingleTaskProgress_Virtual(AParent) {
  resize(326, 62);
  setMouseTracking(true);

  lbTaskNr = new QLabel(QStringLiteral("00"), this);
  lbTaskNr->setGeometry(0, 8, 46, 45);
  lbTaskNr->setAlignment(Qt::AlignCenter);
  QFont nrFont(QStringLiteral("Tahoma"));
  nrFont.setPixelSize(32);
  nrFont.setBold(true);
  lbTaskNr->setFont(nrFont);
  QPalette grey = lbTaskNr->palette();
  grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
  lbTaskNr->setPalette(grey);
  // The number and the picture stay hidden until the first DoUpdateUI decides which of them to
  // show.
  lbTaskNr->hide();

  imgProgress = new QLabel(this);
  imgProgress->setGeometry(11, 9, 32, 32);
  imgProgress->setPixmap(ShellPicture(QStringLiteral(":/qvx/shell/images/task-progress.svg"), QSize(32, 32)));
  imgProgress->hide();

  lbTaskName = new QLabel(this);
  lbTaskName->setGeometry(54, 6, 210, 21);

  FProgressBar = new QProgressBar(this);
  // The bar counts in thousandths: a Position of 250 fills a quarter of it.
  FProgressBar->setRange(0, 1000);
  FProgressBar->setTextVisible(false);
  FProgressBar->setGeometry(54, 30, 210, 18);
  FProgressBar->setMouseTracking(true);

  actResume = new QAction(shellIcon("task-run"), QString::fromStdString(TranslateText("Resume")), this);
  actPause = new QAction(shellIcon("task-pause"), QString::fromStdString(TranslateText("Pause")), this);
  actStop = new QAction(shellIcon("task-stop"), QString::fromStdString(TranslateText("Stop")), this);
  QObject::connect(actResume, &QAction::triggered, this, [this] { actResumeExecute(); });
  QObject::connect(actPause, &QAction::triggered, this, [this] { actPauseExecute(); });
  QObject::connect(actStop, &QAction::triggered, this, [this] { actStopExecute(); });

  btPauseResume = new QToolButton(this);
  btStop = new QToolButton(this);
  for (QToolButton* b : {btPauseResume, btStop}) {
    b->setAutoRaise(true);
    b->setIconSize(QSize(16, 16));
    b->resize(20, 20);
  }
  // A tool button takes its icon, text and enabled state from its default action, so disabling the
  // action is enough to disable the button.
  btPauseResume->setDefaultAction(actPause);
  btStop->setDefaultAction(actStop);

  // The frame filters its own events as well as its children's, so eventFilter sees the mouse
  // enter and leave all of them in one place.
  for (QWidget* w : std::initializer_list<QWidget*>{this, lbTaskNr, lbTaskName, FProgressBar, imgProgress})
    w->installEventFilter(this);
}

TframeTaskSimple::~TframeTaskSimple() {
  // Set first, so that an UpdateUI or an action that arrives during the teardown returns at once.
  FDestroying = true;
  for (QAction* a : {actPause, actResume, actStop}) a->setEnabled(false);
  FActive = false;
  // The tooltip belongs to the application, not to the frame, and could otherwise outlast it.
  QToolTip::hideText();
}

void TframeTaskSimple::UpdateUI(int ATaskNr, int ATaskCount, const TQvxTaskInfo& ATaskInfo) {
  if (FDestroying) return;
  // Painting is held back while many child widgets change, so the frame is redrawn once. It must
  // be switched on again on the exception path too, or the frame would stop repainting.
  setUpdatesEnabled(false);
  try {
    DoUpdateUI(ATaskNr, ATaskCount, ATaskInfo);
  } catch (...) {
    setUpdatesEnabled(true);
    throw;
  }
  setUpdatesEnabled(true);
}

void TframeTaskSimple::DoUpdateUI(int ATaskNr, int ATaskCount, const TQvxTaskInfo& ATaskInfo) {
  // Kept for the button actions, which run later and have no other record of the task they belong
  // to.
  FLastTaskInfo = ATaskInfo;
  const TTaskFrameLook look = TaskFrameLookOf(ATaskNr, ATaskCount, ATaskInfo);
  lbTaskNr->setText(QStr(look.NumberText));
  lbTaskNr->setVisible(look.NumberVisible);
  imgProgress->setVisible(look.PictureVisible);
  lbTaskName->setText(lbTaskName->fontMetrics().elidedText(QStr(look.Name), Qt::ElideRight, lbTaskName->width()));
  if (look.Marquee) {
    // A range of 0 to 0 makes QProgressBar show its busy animation instead of a value.
    FProgressBar->setRange(0, 0);
    const int interval = TaskMarqueeInterval(PhysicalProcessorCount.load());
    if (interval != FMarqueeInterval) FMarqueeInterval = interval;
  } else {
    // The range has to be restored before the value, because QProgressBar ignores a value outside
    // its range and a marquee leaves 0 to 0 behind.
    FProgressBar->setRange(0, 1000);
    FProgressBar->setValue(look.Position);
  }
  setBarLook(look.Look);
  updateHint(ATaskInfo);

  actStop->setVisible(look.StopVisible);
  btStop->setVisible(look.StopVisible);
  actPause->setEnabled(look.PauseEnabled);
  actResume->setEnabled(look.ResumeEnabled);
  // One button serves both actions; it shows the one that applies to the task's present state.
  QAction* shown = look.ButtonShowsResume ? actResume : actPause;
  if (btPauseResume->defaultAction() != shown) btPauseResume->setDefaultAction(shown);
  btPauseResume->setVisible(look.PauseResumeVisible);

  // The buttons stand at the right end, the bar stretches between.
  const int right = width() - 6;
  btStop->move(right - 20, 28);
  btPauseResume->move(right - (look.StopVisible ? 44 : 20), 28);
  // With a width of 326 and both buttons shown, right is 320, Stop stands at 300, Pause at 276 and
  // the bar ends at 268, which makes it 214 wide. The floor of 40 keeps the bar and the name from
  // vanishing in a narrow frame.
  const int barRight = right - (look.StopVisible ? 24 : 0) - (look.PauseResumeVisible ? 24 : 0) - 4;
  FProgressBar->setGeometry(54, 30, std::max(40, barRight - 54), 18);
  lbTaskName->setGeometry(54, 6, std::max(40, right - 54), 21);
}

void TframeTaskSimple::setBarLook(TTaskBarLook ALook) {
  // Setting a style sheet makes Qt parse it and restyle the widget, so this is skipped on the
  // refreshes that leave the look as it is.
  if (ALook == FBarLook) return;
  FBarLook = ALook;
  FProgressBar->setStyleSheet(QLatin1String(barStyle(ALook)));
}

// Runs at each update rather than on mouse movement, so it asks for the cursor position itself and
// can renew the tip while the mouse rests.
void TframeTaskSimple::updateHint(const TQvxTaskInfo& ATaskInfo) {
  const QString activity = QStr(ATaskInfo.CurrentActivity());
  if (activity.isEmpty()) {
    // Qt has a single tooltip for the whole application; without the FActive test an idle frame
    // would hide the tip of another widget.
    if (FActive) QToolTip::hideText();
    return;
  }
  const QString title = QStr(ATaskInfo.Name());
  const bool changed = title != FHintTitle || activity != FHintText;
  FHintTitle = title;
  FHintText = activity;
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  const QRect bar = FProgressBar->geometry();
  // Sideways the mouse must be within the bar, but up and down anywhere in the frame counts: for a
  // frame 62 high, y from 1 to 61.
  const bool overBar =
      bar.left() <= mouse.x() && mouse.x() < bar.left() + bar.width() && 0 < mouse.y() && mouse.y() < height();
  if (overBar && FActive) {
    // An unchanged tip that is still showing is left alone. The texts are escaped because the tip
    // is rich text, where a "<" in a task name would start a tag.
    if (changed || !QToolTip::isVisible())
      QToolTip::showText(QCursor::pos(),
                         QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), activity.toHtmlEscaped()), this);
  } else if (FActive) {
    QToolTip::hideText();
  }
}

// Entering or focusing any watched widget makes the frame active, but only the frame's own leave
// or focus loss ends that: a child's leave may just mean that the mouse moved to another part of
// the frame. The events are observed here and then passed on to the base class.
bool TframeTaskSimple::eventFilter(QObject* AWatched, QEvent* AEvent) {
  switch (AEvent->type()) {
    case QEvent::Enter:
    case QEvent::FocusIn: FActive = true; break;
    case QEvent::Leave:
    case QEvent::FocusOut:
      if (AWatched == this) {
        FActive = false;
        QToolTip::hideText();
      }
      break;
    default: break;
  }
  return TframeSingleTaskProgress_Virtual::eventFilter(AWatched, AEvent);
}

void TframeTaskSimple::actPauseExecute() {
  if (FDestroying) return;
  TQvxTaskController::PauseTask(FLastTaskInfo);
  // Disabled at once, so a second click cannot repeat the request; the next DoUpdateUI sets it
  // from the task's reported state.
  actPause->setEnabled(false);
}

void TframeTaskSimple::actResumeExecute() {
  if (FDestroying) return;
  TQvxTaskController::ResumeTask(FLastTaskInfo);
  actResume->setEnabled(false);
}

void TframeTaskSimple::actStopExecute() {
  if (FDestroying) return;
  // Answering no leaves the task and the Stop button as they were.
  if (!ConfirmStop(FLastTaskInfo)) return;
  TQvxTaskController::StopTask(FLastTaskInfo);
  actStop->setEnabled(false);
}

bool TframeTaskSimple::ConfirmStop(const TQvxTaskInfo& ATaskInfo) {
  // The task object may be gone by now: only a task the controller still runs is asked.
  TQvxTask* task = ATaskInfo.FTaskObject;
  // With no running task to ask, or a task without a question, the stop goes ahead unconfirmed.
  if (!task || !TQvxTaskController::ThreadedTaskMonitor().IsTaskRunning(task)) return true;
  const std::string question = task->GetConfirmStopString("");
  if (question.empty()) return true;
  return AskYesNo(question, TranslateText("QUELTO"));
}

std::unique_ptr<TframeSingleTaskProgress_Virtual> TframeTaskSimpleAssociation::CreateFrame() const {
  // Made without a parent; updateTaskFrames places it through SetParent, which also adapts its
  // font and scale.
  return std::make_unique<TframeTaskSimple>();
}

// ---------------------------------------------------------------------------

TfrmTaskProgress::TfrmTaskProgress(QWidget* AMainForm, TTaskProgressModel::TClock AClock)
    : QDialog(AMainForm, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FMainForm(AMainForm),
      FModel(std::move(AClock)) {
  setWindowTitle(QStr(TranslateText("Active tasks")));
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  setMinimumSize(300, 50);
  resize(417, 152);

  pnlTasks = new QWidget(this);
  sbTasks = new QScrollArea(pnlTasks);
  sbTasks->setFrameShape(QFrame::NoFrame);
  sbTasks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area leaves the content's size alone, so updateTaskFrames has to set it.
  sbTasks->setWidgetResizable(false);
  sbContent = new QWidget;
  sbTasks->setWidget(sbContent);

  pnlMore = new QWidget(this);
  BevelHorizontal = new QFrame(pnlMore);
  BevelHorizontal->setFrameShape(QFrame::HLine);
  BevelHorizontal->setFrameShadow(QFrame::Sunken);
  lbMinimize = new TQvxLinkLabel(QStr(TranslateText("Minimize")), pnlMore);
  lbActiveTasks = new QLabel(pnlMore);
  lbActiveTasks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbMoreInfo = new TQvxLinkLabel(pnlMore);
  lbActiveTasks->setText({});
  lbMoreInfo->setText({});
  lbMoreInfo->hide();
  for (TQvxLinkLabel* link : {lbMinimize, lbMoreInfo}) giveLinkLook(link);
  lbMinimize->OnClick = [this] { MinimizeClick(); };
  lbMoreInfo->OnClick = [this] { MoreInfoClick(); };
  layoutStrip();

  TimerUpdate = new QTimer(this);
  TimerUpdate->setInterval(TaskProgressRefreshInterval(LogicalProcessorCount.load()));
  QObject::connect(TimerUpdate, &QTimer::timeout, this, [this] { timerTick(); });
  // Ticks start with construction, so the model is fed even while the form is hidden.
  TimerUpdate->start();
}

TfrmTaskProgress::~TfrmTaskProgress() {
  // The timer is silenced first, so no refresh can start while the frames are being taken down.
  TimerUpdate->stop();
  QObject::disconnect(TimerUpdate, nullptr, this, nullptr);
  {
    // The frames are Qt children of sbContent as well as owned by FProgressFrames. Deleting them
    // here detaches them from sbContent before Qt deletes the children that are left.
    std::lock_guard lock(FChildFramesLock);
    while (!FProgressFrames.empty()) removeTaskFrame(static_cast<int>(FProgressFrames.size()) - 1);
  }
  // The taskbar entry asks for attention until the main window is in front again.
  if (FMainForm) QApplication::alert(FMainForm, 0);
}

int TfrmTaskProgress::RefreshInterval() const { return TimerUpdate->interval(); }

TWaitForTasksEvent TfrmTaskProgress::WaitHandler() {
  return TWaitForTasksEvent::Of<&TfrmTaskProgress::WaitForTasksWithProgress>();
}

void TfrmTaskProgress::WaitForTasksWithProgress(const TQvxTaskArray& ATasks) {
  QWidget* mainForm = ApplicationMainForm();
  const bool mainEnabled = mainForm && mainForm->isEnabled();
  // Tasks that finish within the first second never bring up a window, and without a QApplication
  // none can be shown.
  if (!WaitForTasksFinished(ATasks, std::chrono::milliseconds(1000)) && QApplication::instance()) {
    // Puts the main form's enabled state back, also when an exception leaves the block. It is
    // declared before the progress form and so runs after that form is gone; the QPointer turns
    // null if the main form is destroyed during the modal loop.
    struct TRestore {
      QPointer<QWidget> Form;
      bool Enabled;
      ~TRestore() {
        if (Form) Form->setEnabled(Enabled);
      }
    } restore{mainForm, mainEnabled};
    TfrmTaskProgress form(mainForm);
    form.setWindowModality(Qt::ApplicationModal);
    ExecModal(form);
  }
  // Reached on every normal path, including the one without a window, so the method does not rely
  // on the form alone to know that the tasks are done.
  WaitForTasksFinished(ATasks, std::chrono::milliseconds(-1));
}

void TfrmTaskProgress::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // Shown by the wait: the first refresh once the modal loop has begun, so that a
  // refresh that finds nothing running can end it.
  if (isModal()) QTimer::singleShot(0, this, [this] { RefreshTasks(); });
}

// Until the model allows it, a request to close the window is refused, so the form stays up while
// tasks run.
void TfrmTaskProgress::closeEvent(QCloseEvent* AEvent) {
  if (FAllowClose) QDialog::closeEvent(AEvent);
  else AEvent->ignore();
}

// The Escape key reaches a dialog through reject(), not as a close event, so it needs the same
// test.
void TfrmTaskProgress::reject() {
  if (FAllowClose) QDialog::reject();
}

void TfrmTaskProgress::timerTick() {
  // Stopped during the refresh, so a slow one cannot be followed at once by another tick; the
  // interval counts from its end. The restart on the exception path keeps one failed refresh from
  // ending all later ones.
  TimerUpdate->stop();
  try {
    RefreshTasks();
  } catch (...) {
    TimerUpdate->start();
    throw;
  }
  TimerUpdate->start();
}

void TfrmTaskProgress::RefreshTasks() {
  TTaskInfoList list;
  TQvxTaskController::GetThreadedTaskStates(list);
  std::vector<TQvxTaskInfo> states;
  states.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) states.push_back(list.Items(i));
  RefreshTasks(states);
}

void TfrmTaskProgress::RefreshTasks(const std::vector<TQvxTaskInfo>& AStates) {
  // If the frames are already being worked on, this refresh is dropped instead of waiting; a later
  // tick fetches newer states anyway.
  std::unique_lock lock(FChildFramesLock, std::try_to_lock);
  if (!lock.owns_lock()) return;
  const TTaskProgressRefresh refresh = FModel.Refresh(AStates);
  lbActiveTasks->setText(QStr(refresh.Summary));
  lbMoreInfo->setText(QStr(refresh.Link));
  // Must come before layoutStrip, which places the link by its width.
  lbMoreInfo->adjustSize();
  lbMoreInfo->setVisible(!refresh.Link.empty());
  layoutStrip();
  if (refresh.UpdateFrames) updateTaskFrames(refresh.Tasks);
  if (refresh.AllowClose) {
    // Set before done(), so that a close event raised on the way is accepted.
    FAllowClose = true;
    done(QDialog::Accepted);
  }
}

// Places everything by hand from the form's present size, so it has to be called again after a
// resize or a change of the link's text. For a height of 152 the task panel is 118 high and the
// strip starts at 125, 27 high.
void TfrmTaskProgress::layoutStrip() {
  const int stripHeight = 23;
  const int w = width();
  pnlTasks->setGeometry(0, 0, w, std::max(0, height() - stripHeight - 4 - 3 - 4));
  sbTasks->setGeometry(0, 0, pnlTasks->width(), pnlTasks->height());
  pnlMore->setGeometry(0, height() - stripHeight - 4, w, stripHeight + 4);
  BevelHorizontal->setGeometry(0, 0, w, 3);
  lbMinimize->adjustSize();
  lbMinimize->move(8, 8);
  if (lbMoreInfo->isVisibleTo(this) || !lbMoreInfo->text().isEmpty()) {
    lbMoreInfo->move(w - 8 - lbMoreInfo->width(), 8);
  } else {
    // An empty link is parked at the right margin, which leaves its room to the summary: at a
    // width of 417 it stands at 409 and the summary ends at 401.
    lbMoreInfo->move(w - 8, 8);
  }
  // The summary ends 8 pixels before the details link.
  const int left = lbMinimize->x() + lbMinimize->width() + 8;
  lbActiveTasks->setGeometry(left, 8, std::max(0, lbMoreInfo->x() - left - 8), lbMinimize->height());
}

void TfrmTaskProgress::updateTaskFrames(const std::vector<TQvxTaskInfo>& ATasks) {
  FBuildingUI = true;
  std::vector<const ClassInfo*> have, want;
  for (const auto& f : FProgressFrames) have.push_back(&f->ClassType());
  for (const TQvxTaskInfo& t : ATasks) want.push_back(TFrameTaskRegistry::GetFrameClassFor(t.FTaskClass));
  // Keep is the number of leading frames that stay in use. With three frames and a Keep of 1, the
  // last two are removed and new ones are made for the tasks from index 1 on.
  const TTaskFramePlan plan = PlanTaskFrames(have, want);
  while (static_cast<int>(FProgressFrames.size()) > plan.Keep)
    removeTaskFrame(static_cast<int>(FProgressFrames.size()) - 1);
  const int ppiFactor = static_cast<int>(std::nearbyint(logicalDpiY() / 96.0));
  for (std::size_t i = plan.Keep; i < ATasks.size(); ++i) {
    auto* association =
        dynamic_cast<TframeTaskQtAssociation*>(TFrameTaskRegistry::GetAssociationForTask(ATasks[i].FTaskClass));
    // Ends the loop rather than skipping the task: frame i must belong to task i, as the UpdateUI
    // loop below pairs them by index. Later tasks then get no frame either.
    if (!association) break;  // no frame shows this task
    std::unique_ptr<TframeSingleTaskProgress_Virtual> frame = association->CreateFrame();
    frame->SetParent(sbContent);
    // A provisional place below the last frame; the final width and position follow once the
    // form's size is known.
    if (!FProgressFrames.empty()) {
      const auto& last = FProgressFrames.back();
      frame->setGeometry(0, last->y() + last->height(), last->width(), frame->height());
    } else {
      frame->setGeometry(0, -sbTasks->verticalScrollBar()->value(), sbTasks->viewport()->width() - 24 * ppiFactor,
                         frame->height());
    }
    frame->show();
    FProgressFrames.push_back(std::move(frame));
  }

  TTaskFormSizeInput input;
  input.Left = x();
  input.Top = y();
  input.Width = width();
  input.Height = height();
  for (const auto& f : FProgressFrames) {
    input.FrameHeights.push_back(f->height());
    input.FrameWidths.push_back(f->width());
    input.FrameMinWidths.push_back(f->MinWidth());
  }
  // These two heights repeat the strip and bevel heights used in layoutStrip and have to change
  // together with them.
  input.MoreHeight = 23;
  input.BevelHeight = 3;
  const QScreen* monitor = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect area = monitor ? monitor->availableGeometry() : QRect(0, 0, 1024, 768);
  input.MonitorLeft = area.left();
  input.MonitorHeight = area.height();
  const TTaskFormGeometry g = PlanTaskFormSize(input);
  move(g.Left, g.Top);
  resize(g.Width, g.Height);
  // Needed before the next step, which reads the scroll box's new width and height.
  layoutStrip();
  // The content is as tall as the frames; the scroll box scrolls what does not fit.
  const int viewportWidth =
      sbTasks->width() - (g.PanelHeight > sbTasks->height() ? sbTasks->verticalScrollBar()->sizeHint().width() : 0);
  // When the frames are taller than the box, say 186 against 118 pixels, the scroll bar's width is
  // taken off so that it does not cover their right end.
  sbContent->resize(viewportWidth, g.PanelHeight);
  for (const auto& f : FProgressFrames) f->resize(viewportWidth, f->height());
  // Stacks the frames without gaps: three of 62 pixels stand at 0, 62 and 124.
  int top = 0;
  for (const auto& f : FProgressFrames) {
    f->move(0, top);
    top += f->height();
  }
  const int count = static_cast<int>(FProgressFrames.size());
  // Comes last because DoUpdateUI places the buttons and the bar by the frame's width, which was
  // only just set. Numbering starts at 1, and the total counts all listed tasks, even those
  // without a frame.
  for (int i = 0; i < count; ++i) FProgressFrames[i]->UpdateUI(i + 1, static_cast<int>(ATasks.size()), ATasks[i]);
  FBuildingUI = false;
}

void TfrmTaskProgress::removeTaskFrame(int AIndex) {
  // The frame leaves the list before it is destroyed, so nothing that runs during its destruction
  // can find it there.
  std::unique_ptr<TframeSingleTaskProgress_Virtual> frame = std::move(FProgressFrames.at(AIndex));
  FProgressFrames.erase(FProgressFrames.begin() + AIndex);
  try {
    frame.reset();
  } catch (...) {}
}

void TfrmTaskProgress::MoreInfoClick() {
  FModel.ToggleShowAllTasks();
  // Refreshes at once, so the click shows its effect without waiting for the next tick.
  RefreshTasks();
}

void TfrmTaskProgress::MinimizeClick() {
  FUserMinimized = true;
  if (FMainForm) FMainForm->showMinimized();
  showMinimized();
}

}  // namespace qvx
