#include "core/QvxTasks.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

#include "core/CrashReport.h"
#include "core/HiddenSettings.h"
#include "core/ProcessorCounter.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "platform/os/ProcessorInfo.h"
#include "platform/os/Prompts.h"

namespace qvx {

namespace qvx_tasks_detail {

constexpr std::string_view kOriginalCallStack = "Original call stack:";

bool forceSingleThread() { return GetHiddenSetting("TASKS_FORCE_SINGLE_THREAD"); }

// Worker threads that have not yet finished their last step; the unit's end
// waits for them, so that no worker touches process-wide state being torn down.
std::atomic<int> liveWorkers{0};

// Threads that ran a task wait here for the next one, so that a threaded loop
// does not pay for starting its threads anew each time. A worker only takes
// tasks of the priority it first ran with (a thread's priority cannot always be
// raised again); a worker idle for a while ends. The pool lives as long as the
// process: idle workers may still wait in it while the program ends.
class TWorkerPool {
public:
  struct TWorker {
    std::mutex Lock;
    std::condition_variable Wake;
    std::function<void()> Job;  // guarded by Lock
    TQvxTaskPriority Priority = tppNormal;
    std::uintptr_t Handle = 0;
  };

  static TWorkerPool& Instance() {
    static TWorkerPool* pool = new TWorkerPool;  // never freed: see above
    return *pool;
  }

  // An idle worker of the priority, else a new thread; the caller gives it a job
  // with Post. Raises std::system_error when no thread can be made.
  TWorker* Acquire(TQvxTaskPriority APriority) {
    {
      std::lock_guard lock(FLock);
      for (auto it = FIdle.rbegin(); it != FIdle.rend(); ++it) {
        if ((*it)->Priority != APriority) continue;
        TWorker* worker = *it;
        FIdle.erase(std::next(it).base());
        return worker;
      }
    }
    auto worker = std::make_unique<TWorker>();
    worker->Priority = APriority;
    TWorker* raw = worker.get();
    std::thread thread(&TWorkerPool::loop, this, std::move(worker));
    raw->Handle = static_cast<std::uintptr_t>(thread.native_handle());
    thread.detach();
    return raw;
  }

  static void Post(TWorker* AWorker, std::function<void()> AJob) {
    {
      std::lock_guard lock(AWorker->Lock);
      AWorker->Job = std::move(AJob);
    }
    AWorker->Wake.notify_one();
  }

private:
  static constexpr auto kIdleLifetime = std::chrono::seconds(30);
  static constexpr std::size_t kMaxIdlePerProcessor = 4;

  // The thread owns its worker record.
  void loop(std::unique_ptr<TWorker> AWorker) {
    TWorker& self = *AWorker;
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(self.Lock);
        while (!self.Job) {
          if (self.Wake.wait_for(lock, kIdleLifetime) == std::cv_status::timeout && !self.Job) {
            // Ends unless someone has just taken it (its job is then on the way).
            lock.unlock();
            if (retire(&self)) return;
            lock.lock();
          }
        }
        job = std::move(self.Job);
        self.Job = nullptr;
      }
      job();
      job = nullptr;
      if (!park(&self)) return;
    }
  }

  bool park(TWorker* AWorker) {
    std::lock_guard lock(FLock);
    if (FIdle.size() >= kMaxIdlePerProcessor * std::max<std::size_t>(1, std::thread::hardware_concurrency()))
      return false;
    FIdle.push_back(AWorker);
    return true;
  }

  bool retire(TWorker* AWorker) {
    std::lock_guard lock(FLock);
    auto it = std::find(FIdle.begin(), FIdle.end(), AWorker);
    if (it == FIdle.end()) return false;
    FIdle.erase(it);
    return true;
  }

  std::mutex FLock;
  std::vector<TWorker*> FIdle;  // most recently parked last
};

// Guarded by the threaded-task monitor's lock.
bool waitInProgress = false;
TWaitForTasksEvent onWaitFor;
int crashHandlerId = 0;

// The unit's crash-report handler: a message that carries a worker's call stack
// after the marker is cut there, and the stack shown as its own section before
// the main thread's.
void splitWorkerCallStack(TCrashReport& report) {
  const std::size_t p = report.ExceptionMessage.find(kOriginalCallStack);
  if (p == std::string::npos) return;
  const std::string stack =
      std::string(Trim(std::string_view(report.ExceptionMessage).substr(p + kOriginalCallStack.size())));
  report.ExceptionMessage = std::string(Trim(std::string_view(report.ExceptionMessage).substr(0, p)));
  for (int i = 0; i < report.SectionCount(); ++i) {
    if (AsciiLowerCase(report.Sections[static_cast<std::size_t>(i)].Name).find("main thread") != std::string::npos) {
      report.InsertSection(i - 1, {"Subthread where the exception originated", stack});
      return;
    }
  }
}

template <class V, class T>
bool contains(const V& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
template <class V, class T>
void removeItem(V& list, const T& item) {
  if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}
template <class V, class T>
void addIfAbsent(V& list, const T& item) {
  if (!contains(list, item)) list.push_back(item);
}

// Tasks that belong to the caller's scope; freed at its exit, also when an
// exception passes.
using TOwnedTasks = std::vector<std::unique_ptr<TQvxTask>>;

// Hands owned tasks out as the plain array the controller's interface uses.
TQvxTaskArray releaseTasks(TOwnedTasks& owned) {
  TQvxTaskArray result;
  result.reserve(owned.size());
  for (auto& task : owned) result.push_back(task.release());
  return result;
}

}  // namespace qvx_tasks_detail

int TaskPriorityToSystem(TQvxTaskPriority APriority) {
  static constexpr int kPriorities[] = {-15, -2, -1, 0, 1, 2};
  const auto i = static_cast<std::size_t>(APriority);
  return i < std::size(kPriorities) ? kPriorities[i] : 0;
}

// ---------------------------------------------------------------------------
// THugeStringArray, TQvxTaskInfo

void THugeStringArray::Assign(std::string_view AText) {
  const std::u16string units = Utf8ToUtf16(TruncateToUtf16Units(AText, kMaxLength));
  std::memset(Units, 0, sizeof Units);
  std::memcpy(Units, units.data(), std::min<std::size_t>(units.size(), kMaxLength) * sizeof(char16_t));
}

std::string THugeStringArray::Text() const {
  std::u16string units(static_cast<std::size_t>(kMaxLength), u'\0');
  std::memcpy(units.data(), Units, units.size() * sizeof(char16_t));
  units.resize(std::min(units.find(u'\0'), units.size()));
  return Utf16ToUtf8(units);
}

void TQvxTaskInfo::Initialize() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

bool TQvxTaskInfo::SameAs(const TQvxTaskInfo& AInfo) const {
  return std::memcmp(static_cast<const void*>(this), static_cast<const void*>(&AInfo), sizeof *this) == 0;
}

std::string TQvxTaskInfo::AsText() const {
  return Format(
      "Name: \"%s\"; CurrentActivity: \"%s\"; State: %d; HasProgress: %s; CurrentProgress: %.4g; MaxProgress: %.4g",
      {Name(), CurrentActivity(), static_cast<int>(State), std::string(HasProgress ? "-1" : "0"),
       static_cast<double>(CurrentProgress), static_cast<double>(MaxProgress)});
}

std::string TTaskInfoList::AsText() const {
  std::string text;
  for (const TQvxTaskInfo& info : *this) text += info.AsText() + "\r\n";
  return std::string(Trim(text));
}

// ---------------------------------------------------------------------------
// TQvxTask

TQvxTask::TQvxTask(std::string_view AName, TQvxTaskPriority APriority) : FPriority(APriority) {
  FTaskInfo.Initialize();
  FTaskInfo.FTaskObject = this;
  FTaskInfo.FTaskClass = nullptr;  // set on first use: the actual class is not known during construction
  FTaskInfo.FName.Assign(AName);
  FTaskInfo.State = tsNotStarted;
}

TQvxTask::TQvxTask(std::string_view AName, TOnTaskFinishedEvent AOnFinished, TQvxTaskPriority APriority)
    : TQvxTask(AName, APriority) {
  FOnFinished = std::move(AOnFinished);
}

TQvxTask::~TQvxTask() {
  if (!FThreadState || threadEnded()) return;
  // A task freed by its own finish handler: its worker does not touch it again.
  if (FThreadID.load() == CurrentThreadId()) return;
  const TTaskState state = State();
  if (state != tsNotStarted && state != tsFinished) RequestFinish();
  joinThread();
}

void TQvxTask::CheckDestroy() const {
  const TTaskState state = State();
  if (state != tsNotStarted && state != tsFinished)
    throw EThread(Format("Cannot destroy a task that has state: %d", {static_cast<int>(state)}));
}

std::exception_ptr TQvxTask::ExtractFatalException() { return std::exchange(FFatalException, nullptr); }

std::string TQvxTask::FatalExceptionCallStack() const { return FFatalExceptionCallStack; }

std::string TQvxTask::Name() const {
  std::lock_guard lock(FInfoLock);
  return FTaskInfo.Name();
}

TQvxTaskInfo TQvxTask::TaskInfo() const {
  TQvxTaskInfo info;
  {
    std::lock_guard lock(FInfoLock);
    info = FTaskInfo;
  }
  info.FTaskClass = &ClassType();
  info.State = State();
  return info;
}

std::string TQvxTask::GetConfirmStopString(std::string_view AConfirmationString) const {
  std::string name;
  {
    std::lock_guard lock(FInfoLock);
    if (!FTaskInfo.FShouldConfirmStop) return {};
    name = FTaskInfo.Name();
  }
  std::string subject = std::string(Trim(AConfirmationString));
  if (subject.empty()) subject = name;
  return Format(TranslateText("Stop \"%s\"?"), {subject});
}

void TQvxTask::RequestFinish() {
  TTaskState state = State();
  // A finished task stays finished.
  while (state != tsFinished && !FState.compare_exchange_weak(state, tsWaitingToFinish)) {}
  FStopped = true;
}

void TQvxTask::SetOnProgress(const TTaskProgressNotification& AValue) {
  if (AValue.SameRoutine(FOnProgress)) return;
  FOnProgress = AValue;
  NotifyProgress();
}

void TQvxTask::SetCanStop(bool AValue) {
  std::lock_guard lock(FInfoLock);
  FTaskInfo.FCanStop = AValue;
}

void TQvxTask::SetCanPause(bool AValue) {
  std::lock_guard lock(FInfoLock);
  FTaskInfo.FCanPause = AValue;
}

void TQvxTask::setActivity(std::string_view AActivity) {
  std::lock_guard lock(FInfoLock);
  FTaskInfo.FCurrentActivity.Assign(AActivity);
}

void TQvxTask::NotifyProgress() {
  if (!FOnProgress) return;
  const TQvxTaskInfo info = TaskInfo();
  TTaskState wanted = info.State;
  FOnProgress(info, wanted);
  if (wanted == State()) return;
  switch (wanted) {
    case tsRunning: Resume(); break;
    case tsPaused: Pause(); break;
    case tsFinished: RequestFinish(); break;
    default: throw Exception(Format("Unexpected wanted task state: %d", {static_cast<int>(wanted)}));
  }
}

void TQvxTask::SetProgress(std::string_view AActivity, std::uint8_t AOptions, std::int64_t ACurrent,
                           std::int64_t AMax) {
  {
    std::lock_guard lock(FInfoLock);
    FTaskInfo.HasProgress = false;
    FTaskInfo.FCanPause = (AOptions & tpoCanPause) != 0;
    FTaskInfo.FCanStop = (AOptions & tpoCanStop) != 0;
    FTaskInfo.HasProgress = (AOptions & tpoHasProgress) != 0;
    FTaskInfo.FShouldConfirmStop = (AOptions & tpoShouldConfirmStop) != 0;
    if (ACurrent != -1) FTaskInfo.CurrentProgress = static_cast<double>(ACurrent);
    if (AMax != -1) FTaskInfo.MaxProgress = static_cast<double>(AMax);
    FTaskInfo.FCurrentActivity.Assign(AActivity);
  }
  NotifyProgress();
}

void TQvxTask::Run(bool AFinishWhenDone) {
  // A stop requested before the start is kept.
  TTaskState expected = tsNotStarted;
  if (!FState.compare_exchange_strong(expected, tsRunning) && expected != tsWaitingToFinish) FState = tsRunning;
  {
    std::lock_guard lock(FInfoLock);
    FTaskInfo.FStartTime = Now();
  }
  NotifyProgress();
  try {
    Execute();
  } catch (...) {
    setActivity({});
    if (AFinishWhenDone) Finish();  // may free the task
    throw;
  }
  setActivity({});
  if (AFinishWhenDone) Finish();
}

void TQvxTask::Finish() {
  FState = tsFinished;
  NotifyProgress();
  if (FOnFinished) {
    const TOnTaskFinishedEvent handler = FOnFinished;  // the handler may free the task
    handler(this);
  }
}

void TQvxTask::Pause() {
  bool canPause;
  {
    std::lock_guard lock(FInfoLock);
    canPause = FTaskInfo.FCanPause;
  }
  if (!canPause) return;
  TTaskState expected = tsRunning;
  if (!FState.compare_exchange_strong(expected, tsPaused)) return;
  for (;;) {
    const TTaskState state = State();
    if (state == tsRunning || state == tsWaitingToFinish || state == tsFinished) break;
    NotifyProgress();
    if (State() != tsPaused) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void TQvxTask::Resume() {
  TTaskState expected = tsPaused;
  FState.compare_exchange_strong(expected, tsRunning);
}

// The body of a worker thread. Nothing raised in it leaves the thread: an
// exception of Execute is kept by the task, anything later is reported.
struct TQvxTaskWorker {
  static void Run(TQvxTask* task, const std::shared_ptr<TQvxTask::TThreadState>& threadState) {
    try {
      const std::uint32_t tid = CurrentThreadId();
      task->FThreadID = tid;
      // A worker's exception is raised again in another thread: it keeps the
      // stack of the place where it was made.
      TExceptionCallStacks::SetRecordingOnThisThread(true);
      SetCurrentThreadPriority(TaskPriorityToSystem(task->FPriority));
      if (task->State() == tsNotStarted) {
        try {
          task->Run(false);
        } catch (...) {
          task->FFatalException = std::current_exception();
          const std::string prefix = AsciiLowerCase("thread $" + IntToHex(tid, 1) + ":");
          std::string stack;
          BuildCrashReport(task->FFatalException, [&stack, &prefix](TCrashReport& report) {
            stack = report.ReportText();
            for (const auto& section : report.Sections)
              if (AsciiLowerCase(Trim(section.Name)).rfind(prefix, 0) == 0) {
                stack = section.Contents;
                break;
              }
          });
          task->FFatalExceptionCallStack = std::move(stack);
        }
      }
      task->Finish();  // the finish handler may free the task: it is not touched afterwards
    } catch (...) {
      ReportException(std::current_exception());
    }
    threadState->Ended = true;
    threadState->Ended.notify_all();
    WakePromptWaiters();
    qvx_tasks_detail::liveWorkers.fetch_sub(1);
  }
};

void TQvxTask::Start() {
  // A task runs at most once; a second start while the first still runs is refused.
  if (FThreadState && !threadEnded())
    throw EThread(Format("Thread creation error: %s", {std::string("the task's thread still runs")}));
  auto threadState = std::make_shared<TThreadState>();
  qvx_tasks_detail::TWorkerPool::TWorker* worker = nullptr;
  try {
    worker = qvx_tasks_detail::TWorkerPool::Instance().Acquire(FPriority);
  } catch (const std::system_error& e) {
    throw EThread(Format("Thread creation error: %s", {std::string(e.what())}));
  }
  FThreadState = threadState;
  FThreadHandle = worker->Handle;
  qvx_tasks_detail::liveWorkers.fetch_add(1);
  qvx_tasks_detail::TWorkerPool::Post(worker, [this, threadState] { TQvxTaskWorker::Run(this, threadState); });
}

void TQvxTask::joinThread() {
  if (!FThreadState || FThreadID.load() == CurrentThreadId()) return;
  FThreadState->Ended.wait(false);
}

// ---------------------------------------------------------------------------
// TPTProcedureRunner, TPTLoopProcRunner

TPTProcedureRunner::TPTProcedureRunner(std::string_view AName, TProcReference AProcReference,
                                       TQvxTaskPriority APriority)
    : TPTProcedureRunner(AName, std::move(AProcReference),
                         TOnTaskFinishedEvent(&TQvxTaskController::HandleAsyncFinished_Nothing), APriority) {}

TPTProcedureRunner::TPTProcedureRunner(std::string_view AName, TProcReference AProcReference,
                                       TOnTaskFinishedEvent AOnFinished, TQvxTaskPriority APriority)
    : TQvxTask(AName, std::move(AOnFinished), APriority), FProcedure(std::move(AProcReference)) {}

TPTProcedureRunner::TPTProcedureRunner(std::string_view AName, TProcWithArgReference AProcReference, void* AArg,
                                       TQvxTaskPriority APriority)
    : TPTProcedureRunner(AName, std::move(AProcReference), AArg,
                         TOnTaskFinishedEvent(&TQvxTaskController::HandleAsyncFinished_Nothing), APriority) {}

TPTProcedureRunner::TPTProcedureRunner(std::string_view AName, TProcWithArgReference AProcReference, void* AArg,
                                       TOnTaskFinishedEvent AOnFinished, TQvxTaskPriority APriority)
    : TQvxTask(AName, std::move(AOnFinished), APriority), FProcedure([proc = std::move(AProcReference), AArg] {
        if (proc) proc(AArg);
      }) {}

void TPTProcedureRunner::Execute() {
  if (FProcedure) FProcedure();
}

TPTLoopProcRunner::TPTLoopProcRunner(std::string_view AName, TLoopProcReference ALoopProc, int AStartIndex,
                                     int AIncrement, int AEndIndex, TQvxTaskPriority APriority)
    : TQvxTask(AName, APriority),
      FLoopProc(std::move(ALoopProc)),
      FStartIndex(AStartIndex),
      FEndIndex(AEndIndex),
      FIncrement(AIncrement) {}

void TPTLoopProcRunner::Execute() {
  SetProgress(Name(), 0, -1, -1);
  if (FLoopProc) FLoopProc(FStartIndex, FIncrement, FEndIndex);
}

// ---------------------------------------------------------------------------
// TQvxRunningTasksProgressMonitor

int TQvxRunningTasksProgressMonitor::indexOfRunning(const TQvxTask* ATask) const {
  for (std::size_t i = 0; i < FRunningTasksList.size(); ++i)
    if (FRunningTasksList[i] == ATask) return static_cast<int>(i);
  return -1;
}

void TQvxRunningTasksProgressMonitor::SetOnThreadedTaskProgressNotification(
    TTaskProgressNotificationNoFeedback AValue) {
  std::lock_guard lock(FCriticalSection);
  FOnTaskProgressNotification = std::move(AValue);
}

void TQvxRunningTasksProgressMonitor::AddTask(TQvxTask* ATask) {
  std::lock_guard lock(FCriticalSection);
  FRunningTasksList.push_back(ATask);
  FCachedTaskInfos.push_back(ATask->TaskInfo());
}

void TQvxRunningTasksProgressMonitor::RemoveTask(TQvxTask* ATask) {
  std::lock_guard lock(FCriticalSection);
  const int index = indexOfRunning(ATask);
  if (index >= 0) {
    FRunningTasksList.erase(FRunningTasksList.begin() + index);
    FCachedTaskInfos.erase(FCachedTaskInfos.begin() + index);
  }
  qvx_tasks_detail::removeItem(FTasksWaitingToPauseList, ATask);
  qvx_tasks_detail::removeItem(FTasksWaitingToResumeList, ATask);
  qvx_tasks_detail::removeItem(FTasksWaitingToStopList, ATask);
}

bool TQvxRunningTasksProgressMonitor::IsTaskRunning(TQvxTask* ATask) {
  std::lock_guard lock(FCriticalSection);
  return indexOfRunning(ATask) >= 0;
}

bool TQvxRunningTasksProgressMonitor::HasRunningTasks() {
  std::lock_guard lock(FCriticalSection);
  return !FRunningTasksList.empty();
}

void TQvxRunningTasksProgressMonitor::HandleTaskProgress(const TQvxTaskInfo& ATaskInfo, TTaskState& AWantedState) {
  using namespace qvx_tasks_detail;
  AWantedState = ATaskInfo.State;
  TTaskProgressNotificationNoFeedback handler;
  {
    std::lock_guard lock(FCriticalSection);
    TQvxTask* task = ATaskInfo.FTaskObject;
    const int index = indexOfRunning(task);
    if (index < 0) return;
    FCachedTaskInfos[static_cast<std::size_t>(index)] = ATaskInfo;
    handler = FOnTaskProgressNotification;
    switch (ATaskInfo.State) {
      case tsPaused: removeItem(FTasksWaitingToPauseList, task); break;
      case tsRunning: removeItem(FTasksWaitingToResumeList, task); break;
      case tsFinished:
        FRunningTasksList.erase(FRunningTasksList.begin() + index);
        FCachedTaskInfos.erase(FCachedTaskInfos.begin() + index);
        removeItem(FTasksWaitingToPauseList, task);
        removeItem(FTasksWaitingToResumeList, task);
        removeItem(FTasksWaitingToStopList, task);
        break;
      default: break;
    }
    if (contains(FTasksWaitingToStopList, task)) AWantedState = tsFinished;
    else if (contains(FTasksWaitingToPauseList, task)) AWantedState = tsPaused;
    else if (contains(FTasksWaitingToResumeList, task)) AWantedState = tsRunning;
  }
  // Outside the lock: a handler that waits for another thread cannot block the monitor.
  if (handler) handler(ATaskInfo);
}

void TQvxRunningTasksProgressMonitor::GetTaskStates(TTaskInfoList& ATargetList) {
  using namespace qvx_tasks_detail;
  ATargetList.Clear();
  std::vector<TQvxTaskInfo> infos;
  {
    std::lock_guard lock(FCriticalSection);
    infos = FCachedTaskInfos;
    for (std::size_t i = 0; i < infos.size(); ++i) {
      TQvxTask* task = FRunningTasksList[i];
      if (contains(FTasksWaitingToStopList, task)) infos[i].State = tsWaitingToFinish;
      else if (contains(FTasksWaitingToPauseList, task)) infos[i].State = tsWaitingToPause;
      else if (contains(FTasksWaitingToResumeList, task)) infos[i].State = tsRunning;
    }
  }
  for (const auto& info : infos) ATargetList.Add(info);
}

void TQvxRunningTasksProgressMonitor::PauseTask(const TQvxTaskInfo& ATaskInfo) {
  using namespace qvx_tasks_detail;
  std::lock_guard lock(FCriticalSection);
  TQvxTask* task = ATaskInfo.FTaskObject;
  const int index = indexOfRunning(task);
  if (index < 0) return;
  const TQvxTaskInfo& cached = FCachedTaskInfos[static_cast<std::size_t>(index)];
  if (!cached.FCanPause || cached.State != tsRunning) return;
  if (!contains(FTasksWaitingToPauseList, task)) FTasksWaitingToPauseList.push_back(task);
  else removeItem(FTasksWaitingToResumeList, task);
}

void TQvxRunningTasksProgressMonitor::ResumeTask(const TQvxTaskInfo& ATaskInfo) {
  using namespace qvx_tasks_detail;
  std::lock_guard lock(FCriticalSection);
  TQvxTask* task = ATaskInfo.FTaskObject;
  if (contains(FTasksWaitingToPauseList, task)) {
    removeItem(FTasksWaitingToPauseList, task);  // a pending pause is cancelled
    return;
  }
  const int index = indexOfRunning(task);
  if (index < 0) return;
  if (FCachedTaskInfos[static_cast<std::size_t>(index)].State == tsPaused) addIfAbsent(FTasksWaitingToResumeList, task);
}

void TQvxRunningTasksProgressMonitor::StopTask(const TQvxTaskInfo& ATaskInfo) {
  using namespace qvx_tasks_detail;
  std::lock_guard lock(FCriticalSection);
  TQvxTask* task = ATaskInfo.FTaskObject;
  const int index = indexOfRunning(task);
  if (index < 0) return;
  const TQvxTaskInfo& cached = FCachedTaskInfos[static_cast<std::size_t>(index)];
  if (!cached.FCanStop || cached.State == tsFinished || cached.State == tsWaitingToFinish) return;
  addIfAbsent(FTasksWaitingToStopList, task);
}

void TQvxRunningTasksProgressMonitor::Clear() {
  std::lock_guard lock(FCriticalSection);
  FCachedTaskInfos.clear();
  FRunningTasksList.clear();
  FTasksWaitingToPauseList.clear();
  FTasksWaitingToResumeList.clear();
  FTasksWaitingToStopList.clear();
  FOnTaskProgressNotification = nullptr;
}

// ---------------------------------------------------------------------------
// Unit routines

int GetThreadHandles(const TQvxTaskArray& ATasks, TThreadHandleArray& AHandles) {
  AHandles.clear();
  for (TQvxTask* task : ATasks) AHandles.push_back(task->ThreadHandle());
  return static_cast<int>(AHandles.size());
}

void RaiseFatalException(TQvxTask* ATask) {
  std::exception_ptr error = ATask->ExtractFatalException();
  if (!error) return;
  const std::string stack = ATask->FatalExceptionCallStack();
  try {
    std::rethrow_exception(error);
  } catch (Exception& e) {
    e.SetMessage(e.Message() + "\r\n" + std::string(qvx_tasks_detail::kOriginalCallStack) + "\r\n" + stack);
    throw;
  }
}

void WaitForAllThreads(const TQvxTaskArray& ATasks) {
  WaitWhileDrainingPrompts(
      [&ATasks] {
        return std::all_of(ATasks.begin(), ATasks.end(), [](const TQvxTask* t) { return t->threadEnded(); });
      },
      std::chrono::milliseconds(-1));
  for (TQvxTask* task : ATasks) task->joinThread();
}

void WaitForTasks(const TQvxTaskArray& ATasks, const TWaitForTasksEvent& AWaitForTaskHandler, bool AIsOutermostWait) {
  if (AIsOutermostWait && AWaitForTaskHandler) {
    AWaitForTaskHandler(ATasks);
    // The handler returns once the threads have ended; they are joined here.
    for (TQvxTask* task : ATasks) task->joinThread();
  } else {
    WaitForAllThreads(ATasks);
  }
}

// ---------------------------------------------------------------------------
// TQvxTaskController

TQvxRunningTasksProgressMonitor& TQvxTaskController::ThreadedTaskMonitor() {
  static TQvxRunningTasksProgressMonitor monitor;
  return monitor;
}

TQvxRunningTasksProgressMonitor& TQvxTaskController::AsyncTaskMonitor() {
  static TQvxRunningTasksProgressMonitor monitor;
  return monitor;
}

void TQvxTaskController::ExecuteThreaded(TQvxTask* ATask) { ExecuteThreaded(TQvxTaskArray{ATask}); }

void TQvxTaskController::ExecuteThreaded(std::initializer_list<TQvxTask*> ATasks) {
  ExecuteThreaded(TQvxTaskArray(ATasks));
}

void TQvxTaskController::ExecuteThreaded(const TQvxTaskArray& ATasks) { ExecuteThreaded_Inner(ATasks, OnWaitFor()); }

void TQvxTaskController::ExecuteThreaded(const TQvxTaskList& ATasks) { ExecuteThreaded(ATasks.List()); }

void TQvxTaskController::ExecuteThreaded(std::string_view AName, TProcReference AProc, TQvxTaskPriority APriority) {
  TPTProcedureRunner task(AName, std::move(AProc), APriority);
  ExecuteThreaded(&task);
}

void TQvxTaskController::ExecuteThreaded(std::string_view AName, TProcWithArgReference AProc, void* AArg,
                                         TQvxTaskPriority APriority) {
  TPTProcedureRunner task(AName, std::move(AProc), AArg, APriority);
  ExecuteThreaded(&task);
}

void TQvxTaskController::ExecuteThreaded_Inner(const TQvxTaskArray& ATasks,
                                               const TWaitForTasksEvent& AWaitForTaskHandler) {
  using namespace qvx_tasks_detail;
  if (ATasks.empty()) return;
  TQvxRunningTasksProgressMonitor& monitor = ThreadedTaskMonitor();
  bool isOutermostWait = false;
  {
    std::lock_guard lock(monitor.CriticalSection());
    for (std::size_t i = 0; i < ATasks.size(); ++i) {
      TQvxTask* task = ATasks[i];
      // A task listed twice in the array would run twice at once, too.
      if (monitor.IsTaskRunning(task) || std::find(ATasks.begin(), ATasks.begin() + static_cast<std::ptrdiff_t>(i),
                                                   task) != ATasks.begin() + static_cast<std::ptrdiff_t>(i))
        throw Exception(Format("Cannot execute one thread more than once: %s @ %d",
                               {task->Name(), static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(task))}));
    }
    for (TQvxTask* task : ATasks) monitor.AddTask(task);
    isOutermostWait = !waitInProgress;
    if (isOutermostWait) waitInProgress = true;
  }

  struct WaitFlagReset {
    bool active;
    TQvxRunningTasksProgressMonitor& monitor;
    ~WaitFlagReset() {
      if (!active) return;
      std::lock_guard lock(monitor.CriticalSection());
      waitInProgress = false;
    }
  } resetFlag{isOutermostWait, monitor};

  const bool singleThread = forceSingleThread();
  const auto progress = TTaskProgressNotification::Bind<&TQvxRunningTasksProgressMonitor::HandleTaskProgress>(&monitor);
  std::size_t started = 0;
  try {
    for (; started < ATasks.size(); ++started) {
      TQvxTask* task = ATasks[started];
      task->SetOnProgress(progress);
      if (singleThread) task->Run(true);
      else task->Start();
    }
  } catch (...) {
    // Tasks that did not run must not stay listed, and started threads must end
    // before the caller may free their tasks.
    if (!singleThread)
      WaitForAllThreads(TQvxTaskArray(ATasks.begin(), ATasks.begin() + static_cast<std::ptrdiff_t>(started)));
    for (TQvxTask* task : ATasks) monitor.RemoveTask(task);
    throw;
  }
  if (singleThread) return;
  WaitForTasks(ATasks, AWaitForTaskHandler, isOutermostWait);
  for (TQvxTask* task : ATasks) RaiseFatalException(task);
}

TQvxTaskArray TQvxTaskController::MakeThreadedLoopTasks(std::string_view AName, TLoopProcReference AProc, int ACount,
                                                        int AMinItemsPerLoop, TQvxTaskPriority APriority,
                                                        bool AInterleaveItems, int AMaxParallelLoops) {
  TQvxTaskArray result;
  if (ACount <= 0) return result;
  int n = AMaxParallelLoops > 0 ? AMaxParallelLoops : LogicalProcessorCount.load();
  if (qvx_tasks_detail::forceSingleThread()) n = 1;
  if (n < 1) n = 1;
  if (AMinItemsPerLoop > 0)
    while (ACount / n < AMinItemsPerLoop && n > 1) --n;
  qvx_tasks_detail::TOwnedTasks made;
  made.reserve(static_cast<std::size_t>(n));
  const int q = ACount / n, r = ACount % n;
  int start = 0;
  for (int i = 0; i < n; ++i) {
    const std::string name = Format("%s (%d/%d)", {std::string(AName), i + 1, n});
    if (AInterleaveItems) {
      // The largest k * n + i below ACount (negative when i >= ACount).
      const int end = i < ACount ? i + ((ACount - 1 - i) / n) * n : i - n;
      made.push_back(std::make_unique<TPTLoopProcRunner>(name, AProc, i, n, end, APriority));
    } else {
      const int items = i < r ? q + 1 : q;
      made.push_back(std::make_unique<TPTLoopProcRunner>(name, AProc, start, 1, start + items - 1, APriority));
      start += items;
    }
  }
  return qvx_tasks_detail::releaseTasks(made);
}

TQvxTaskArray TQvxTaskController::MakeThreadedLoopTasks(std::string_view AName, TSimpleLoopProcReference AProc,
                                                        int ACount, int AMinItemsPerLoop, TQvxTaskPriority APriority,
                                                        int AMaxParallelLoops) {
  TLoopProcReference adapter = [proc = std::move(AProc)](int startIndex, int, int endIndex) {
    if (proc) proc(startIndex, endIndex);
  };
  return MakeThreadedLoopTasks(AName, std::move(adapter), ACount, AMinItemsPerLoop, APriority, false,
                               AMaxParallelLoops);
}

namespace qvx_tasks_detail {
void runLoopTasks(TQvxTaskArray tasks, bool noProgress) {
  const TOwnedTasks owned(tasks.begin(), tasks.end());
  if (noProgress) TQvxTaskController::ExecuteThreaded_Inner(tasks, TWaitForTasksEvent::Of<&WaitForAllThreads>());
  else TQvxTaskController::ExecuteThreaded(tasks);
}
}  // namespace qvx_tasks_detail

void TQvxTaskController::ExecuteThreadedLoop(std::string_view AName, TSimpleLoopProcReference AProc, int ACount,
                                             int AMinItemsPerLoop, TQvxTaskPriority APriority) {
  qvx_tasks_detail::runLoopTasks(MakeThreadedLoopTasks(AName, std::move(AProc), ACount, AMinItemsPerLoop, APriority, 0),
                                 false);
}

void TQvxTaskController::ExecuteThreadedLoop(TSimpleLoopProcReference AProc, int ACount, int AMinItemsPerLoop,
                                             TQvxTaskPriority APriority) {
  ExecuteThreadedLoop("", std::move(AProc), ACount, AMinItemsPerLoop, APriority);
}

void TQvxTaskController::ExecuteThreadedLoop(std::string_view AName, TLoopProcReference AProc, int ACount,
                                             int AMinItemsPerLoop, TQvxTaskPriority APriority, bool AInterleaveItems) {
  qvx_tasks_detail::runLoopTasks(
      MakeThreadedLoopTasks(AName, std::move(AProc), ACount, AMinItemsPerLoop, APriority, AInterleaveItems, 0), false);
}

void TQvxTaskController::ExecuteThreadedLoop(TLoopProcReference AProc, int ACount, int AMinItemsPerLoop,
                                             TQvxTaskPriority APriority, bool AInterleaveItems) {
  ExecuteThreadedLoop("", std::move(AProc), ACount, AMinItemsPerLoop, APriority, AInterleaveItems);
}

void TQvxTaskController::ExecuteThreadedLoopNoProgress(std::string_view AName, TSimpleLoopProcReference AProc,
                                                       int ACount, int AMinItemsPerLoop, TQvxTaskPriority APriority) {
  qvx_tasks_detail::runLoopTasks(MakeThreadedLoopTasks(AName, std::move(AProc), ACount, AMinItemsPerLoop, APriority, 0),
                                 true);
}

void TQvxTaskController::ExecuteThreadedLoopNoProgress(TSimpleLoopProcReference AProc, int ACount, int AMinItemsPerLoop,
                                                       TQvxTaskPriority APriority) {
  ExecuteThreadedLoopNoProgress("", std::move(AProc), ACount, AMinItemsPerLoop, APriority);
}

void TQvxTaskController::ExecuteThreadedLoopNoProgress(std::string_view AName, TLoopProcReference AProc, int ACount,
                                                       int AMinItemsPerLoop, TQvxTaskPriority APriority,
                                                       bool AInterleaveItems) {
  qvx_tasks_detail::runLoopTasks(
      MakeThreadedLoopTasks(AName, std::move(AProc), ACount, AMinItemsPerLoop, APriority, AInterleaveItems, 0), true);
}

void TQvxTaskController::ExecuteThreadedLoopNoProgress(TLoopProcReference AProc, int ACount, int AMinItemsPerLoop,
                                                       TQvxTaskPriority APriority, bool AInterleaveItems) {
  ExecuteThreadedLoopNoProgress("", std::move(AProc), ACount, AMinItemsPerLoop, APriority, AInterleaveItems);
}

void TQvxTaskController::ExecuteAsync(TQvxTask* ATask, bool AExecuteThreadedEvenIfForceSingleThreadActive) {
  TQvxRunningTasksProgressMonitor& monitor = AsyncTaskMonitor();
  monitor.AddTask(ATask);
  ATask->SetOnProgress(TTaskProgressNotification::Bind<&TQvxRunningTasksProgressMonitor::HandleTaskProgress>(&monitor));
  if (qvx_tasks_detail::forceSingleThread() && !AExecuteThreadedEvenIfForceSingleThreadActive) {
    ATask->Run(true);  // the finish handler runs here, before the call returns
    return;
  }
  try {
    ATask->Start();
  } catch (...) {
    monitor.RemoveTask(ATask);  // it never ran
    throw;
  }
}

TQvxTask* TQvxTaskController::ExecuteAsync(std::string_view AName, TProcReference AProc,
                                           TOnTaskFinishedEvent AOnTaskFinished, TQvxTaskPriority APriority) {
  auto task = std::make_unique<TPTProcedureRunner>(AName, std::move(AProc), std::move(AOnTaskFinished), APriority);
  if (qvx_tasks_detail::forceSingleThread()) {
    TQvxTask* running = task.release();
    ExecuteAsync(running, false);  // runs now; the finish handler decides about the task
    return running;
  }
  ExecuteAsync(task.get(), true);  // raising, the task goes: its thread could not be started
  return task.release();
}

TQvxTask* TQvxTaskController::ExecuteAsync(std::string_view AName, TProcReference AProc, TQvxTaskPriority APriority) {
  return ExecuteAsync(AName, std::move(AProc), TOnTaskFinishedEvent(&HandleAsyncFinished_Free), APriority);
}

TQvxTask* TQvxTaskController::ExecuteAsync(std::string_view AName, TProcWithArgReference AProc, void* AArg,
                                           TOnTaskFinishedEvent AOnTaskFinished, TQvxTaskPriority APriority) {
  TProcReference proc = [p = std::move(AProc), AArg] {
    if (p) p(AArg);
  };
  return ExecuteAsync(AName, std::move(proc), std::move(AOnTaskFinished), APriority);
}

TQvxTask* TQvxTaskController::ExecuteAsync(std::string_view AName, TProcWithArgReference AProc, void* AArg,
                                           TQvxTaskPriority APriority) {
  return ExecuteAsync(AName, std::move(AProc), AArg, TOnTaskFinishedEvent(&HandleAsyncFinished_Free), APriority);
}

void TQvxTaskController::HandleAsyncFinished_Free(TQvxTask* AFinishedTask) {
  if (!AFinishedTask) return;
  std::unique_ptr<TQvxTask> finished(AFinishedTask);
  std::exception_ptr error = finished->ExtractFatalException();
  const std::string stack = finished->FatalExceptionCallStack();
  finished.reset();
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (Exception& e) {
    e.SetMessage(e.Message() + "\r\n" + std::string(qvx_tasks_detail::kOriginalCallStack) + "\r\n" + stack);
    throw;
  }
}

void TQvxTaskController::HandleAsyncFinished_Nothing(TQvxTask*) {}

void TQvxTaskController::GetThreadedTaskStates(TTaskInfoList& ATargetList) {
  ThreadedTaskMonitor().GetTaskStates(ATargetList);
}

bool TQvxTaskController::IsRunningTasks() {
  TTaskInfoList states;
  GetThreadedTaskStates(states);
  return states.Count() > 0;
}

bool TQvxTaskController::IsRunningAsyncTasks() { return AsyncTaskMonitor().HasRunningTasks(); }

void TQvxTaskController::PauseTask(const TQvxTaskInfo& ATaskInfo) { ThreadedTaskMonitor().PauseTask(ATaskInfo); }

void TQvxTaskController::ResumeTask(const TQvxTaskInfo& ATaskInfo) { ThreadedTaskMonitor().ResumeTask(ATaskInfo); }

void TQvxTaskController::StopTask(const TQvxTaskInfo& ATaskInfo) { ThreadedTaskMonitor().StopTask(ATaskInfo); }

TWaitForTasksEvent TQvxTaskController::OnWaitFor() {
  std::lock_guard lock(ThreadedTaskMonitor().CriticalSection());
  return qvx_tasks_detail::onWaitFor;
}

void TQvxTaskController::SetOnWaitFor(const TWaitForTasksEvent& AHandler) {
  TQvxRunningTasksProgressMonitor& monitor = ThreadedTaskMonitor();
  std::lock_guard lock(monitor.CriticalSection());
  if (AHandler.SameRoutine(qvx_tasks_detail::onWaitFor)) return;
  if (monitor.HasRunningTasks()) throw Exception("Cannot set OnWaitFor event while tasks are running!");
  qvx_tasks_detail::onWaitFor = AHandler;
}

// ---------------------------------------------------------------------------

void InitializeQvxTasks() {
  using namespace qvx_tasks_detail;
  std::lock_guard lock(TQvxTaskController::ThreadedTaskMonitor().CriticalSection());
  if (crashHandlerId == 0) crashHandlerId = RegisterCrashReportHandler(splitWorkerCallStack);
  TExceptionCallStacks::SetCapture(&CallStackForExceptions);
  waitInProgress = false;
  TQvxTaskController::AsyncTaskMonitor();
}

void FinalizeQvxTasks() {
  using namespace qvx_tasks_detail;
  // Asynchronous tasks nobody waits for may still be ending; give them a moment.
  for (int i = 0; i < 5000 && liveWorkers.load() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  TQvxTaskController::ThreadedTaskMonitor().Clear();
  TQvxTaskController::AsyncTaskMonitor().Clear();
  std::lock_guard lock(TQvxTaskController::ThreadedTaskMonitor().CriticalSection());
  if (crashHandlerId != 0) UnregisterCrashReportHandler(crashHandlerId);
  TExceptionCallStacks::SetCapture(nullptr);
  crashHandlerId = 0;
  onWaitFor = {};
}

}  // namespace qvx
