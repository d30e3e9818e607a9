// Background tasks and the task controller.
//
// A task (TQvxTask) is a piece of work with a name, a priority, a state, a small
// progress record that other threads may copy (TQvxTaskInfo) and a slot for the
// exception that ended it. TQvxTaskController runs one task, several tasks, a
// procedure, or a loop split over the processors, each task on a thread of its
// own, and waits for them; asynchronous tasks are started and not waited for.
// The loops without progress cut the indices into ranges the same way but run
// no task per range: reused helper threads and the waiting caller claim the
// ranges one by one.
// Running tasks are listed in a process-wide monitor, from which a progress
// display reads task states and through which the user pauses, resumes or stops
// tasks (the request reaches a task at its next progress report).
//
// An exception of a task's Execute never leaves its thread: the task keeps it
// with the worker's call stack, and the controller raises it again in the
// calling thread once every thread has ended, as the same exception object (of
// its own class) with "\r\nOriginal call stack:\r\n" and the stack appended to
// its message: the stack's return addresses, one a line, which a crash report and
// a log name as they show them (SymbolizeCallStacks of core/CrashReport.h). The hidden toggle TASKS_FORCE_SINGLE_THREAD
// runs everything in the calling thread instead.
//
// Only the outermost wait goes through the wait routine that the progress display
// installs (SetOnWaitFor); other waits block. Every wait of the controller's own
// runs the queued prompts of worker threads while it waits, so a worker that
// asks the user something while the UI thread waits for it cannot deadlock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

#define QVX_TASK_STATE(X) \
  X(tsNotStarted) X(tsRunning) X(tsPaused) X(tsFinished) X(tsWaitingToPause) X(tsWaitingToFinish)
QVX_ENUM(TTaskState, std::uint8_t, QVX_TASK_STATE)
#undef QVX_TASK_STATE
using enum TTaskState;

#define QVX_TASK_PRIORITY(X) X(tppIdle) X(tppLowest) X(tppBelowNormal) X(tppNormal) X(tppAboveNormal) X(tppHighest)
QVX_ENUM(TQvxTaskPriority, std::uint8_t, QVX_TASK_PRIORITY)
#undef QVX_TASK_PRIORITY
using enum TQvxTaskPriority;

// The thread priority of a task priority on the scale -15, -2, -1, 0, 1, 2.
int TaskPriorityToSystem(TQvxTaskPriority APriority);

class TQvxTask;
using TQvxTaskClass = const ClassInfo*;
using TQvxTaskArray = std::vector<TQvxTask*>;
using TThreadHandleArray = std::vector<std::uintptr_t>;

// A method bound to an object whose routine can be compared: two handlers have
// the same routine when they call the same member function or function.
template <class Sig>
class TBoundMethod;
template <class R, class... Args>
class TBoundMethod<R(Args...)> {
  using Thunk = R (*)(void*, Args...);

public:
  TBoundMethod() = default;
  // The member function `Member` of `object`.
  template <auto Member, class C>
  static TBoundMethod Bind(C* object) {
    return TBoundMethod(
        object, [](void* o, Args... args) -> R { return (static_cast<C*>(o)->*Member)(std::forward<Args>(args)...); });
  }
  // A free or static function.
  template <auto Function>
  static TBoundMethod Of() {
    return TBoundMethod(nullptr, [](void*, Args... args) -> R { return Function(std::forward<Args>(args)...); });
  }
  explicit operator bool() const { return FThunk != nullptr; }
  R operator()(Args... args) const { return FThunk(FObject, std::forward<Args>(args)...); }
  bool SameRoutine(const TBoundMethod& other) const { return FThunk == other.FThunk; }
  bool operator==(const TBoundMethod& other) const { return FThunk == other.FThunk && FObject == other.FObject; }
  void* Object() const { return FObject; }

private:
  TBoundMethod(void* object, Thunk thunk) : FObject(object), FThunk(thunk) {}
  void* FObject = nullptr;
  Thunk FThunk = nullptr;
};

// ---------------------------------------------------------------------------

// 2001 UTF-16 code units, zero-filled; the text ends at the first zero unit and
// holds at most 2000 units. Kept as bytes, since the packed record that holds it
// may lie at any address.
struct THugeStringArray {
  static constexpr int kMaxLength = 2000;
  unsigned char Units[(kMaxLength + 1) * sizeof(char16_t)];

  // Writes the text, cut to at most 2000 code units (a surrogate pair is never split).
  void Assign(std::string_view AText);
  std::string Text() const;
};

#pragma pack(push, 1)
// A task's progress record: a fixed-size value, copied whole between threads.
struct TQvxTaskInfo {
  TQvxTask* FTaskObject;
  TQvxTaskClass FTaskClass;
  THugeStringArray FName;
  THugeStringArray FCurrentActivity;
  double FStartTime;
  bool FCanPause;
  bool FCanStop;
  bool FShouldConfirmStop;
  TTaskState State;
  bool HasProgress;
  double CurrentProgress;
  double MaxProgress;

  // All bytes zero.
  void Initialize();
  // Equal byte for byte.
  bool SameAs(const TQvxTaskInfo& AInfo) const;
  std::string Name() const { return FName.Text(); }
  std::string CurrentActivity() const { return FCurrentActivity.Text(); }
  // Name: "%s"; CurrentActivity: "%s"; State: %d; HasProgress: %s; CurrentProgress: %.4g; MaxProgress: %.4g
  std::string AsText() const;
};
#pragma pack(pop)
static_assert(sizeof(TQvxTaskInfo) == 8049);

class TTaskInfoList : public TList<TQvxTaskInfo> {
public:
  // Each record's AsText followed by CR LF, the whole trimmed.
  std::string AsText() const;
};

// A list of tasks (not owning unless told).
class TQvxTaskList : public TClassicObjectList<TQvxTask> {
public:
  explicit TQvxTaskList(bool AOwnsObjects = false) : TClassicObjectList<TQvxTask>(AOwnsObjects) {}
  TQvxTask* GetItem(int AIndex) const { return Items(AIndex); }
  void SetItem(int AIndex, TQvxTask* ATask) { TClassicObjectList<TQvxTask>::SetItem(AIndex, ATask); }
};

// Reports a progress record and answers the state the task should take.
using TTaskProgressNotification = TBoundMethod<void(const TQvxTaskInfo& ATaskInfo, TTaskState& AWantedState)>;
using TTaskProgressNotificationNoFeedback = std::function<void(const TQvxTaskInfo& ATaskInfo)>;
using TOnTaskFinishedEvent = std::function<void(TQvxTask* AFinishedTask)>;
using TWaitForTasksEvent = TBoundMethod<void(const TQvxTaskArray& ATasks)>;

using TProcReference = std::function<void()>;
using TProcWithArgReference = std::function<void(void* AArg)>;
// (start index, increment, end index), end inclusive.
using TLoopProcReference = std::function<void(int AStartIndex, int AIncrement, int AEndIndex)>;
// (start index, end index), end inclusive.
using TSimpleLoopProcReference = std::function<void(int AStartIndex, int AEndIndex)>;

// Declares the class reference of a task class:
//   class TMyTask : public TQvxTask {
//     QVX_TASK_CLASS(TMyTask, TQvxTask)
//     ...
#define QVX_TASK_CLASS(Name, Parent)                                               \
public:                                                                            \
  static const ::qvx::ClassInfo& StaticClassType() {                               \
    static const ::qvx::ClassInfo info(#Name, &Parent::StaticClassType());         \
    return info;                                                                   \
  }                                                                                \
  const ::qvx::ClassInfo& ClassType() const override { return StaticClassType(); } \
                                                                                   \
private:

// Options of SetProgress: bit 0 can pause, bit 1 can stop, bit 2 has progress,
// bit 3 should confirm stop.
inline constexpr std::uint8_t tpoCanPause = 1;
inline constexpr std::uint8_t tpoCanStop = 2;
inline constexpr std::uint8_t tpoHasProgress = 4;
inline constexpr std::uint8_t tpoShouldConfirmStop = 8;

class TQvxTask : public TObject {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TQvxTask", nullptr);
    return info;
  }
  // The task's actual class.
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return ClassType().ClassName(); }

  explicit TQvxTask(std::string_view AName, TQvxTaskPriority APriority = tppNormal);
  TQvxTask(std::string_view AName, TOnTaskFinishedEvent AOnFinished, TQvxTaskPriority APriority = tppNormal);
  // A task should be destroyed only before it runs or once it has finished
  // (CheckDestroy raises otherwise). A destructor cannot raise: one that meets a
  // running task asks it to finish and waits for its thread.
  ~TQvxTask() override;
  TQvxTask(const TQvxTask&) = delete;
  TQvxTask& operator=(const TQvxTask&) = delete;

  // Raises EThread "Cannot destroy a task that has state: %d" unless the task
  // has not started or has finished.
  void CheckDestroy() const;

  // The exception that ended Execute, now owned by the caller (null when none).
  std::exception_ptr ExtractFatalException();
  // The call stack of the worker where that exception was caught.
  std::string FatalExceptionCallStack() const;
  // The question to ask before stopping the task, empty when no confirmation is wanted.
  virtual std::string GetConfirmStopString(std::string_view AConfirmationString) const;
  // Asks the task to stop: its state becomes tsWaitingToFinish (unless it has
  // finished) and Stopped() true. Any thread may call it.
  void RequestFinish();

  std::string Name() const;
  TTaskState State() const { return FState.load(); }
  bool Stopped() const { return FStopped.load(); }
  TQvxTaskPriority Priority() const { return FPriority; }
  std::uintptr_t ThreadHandle() const { return FThreadHandle.load(); }
  std::uint32_t ThreadID() const { return FThreadID.load(); }
  // A copy of the progress record, with the current state.
  TQvxTaskInfo TaskInfo() const;

  const TTaskProgressNotification& OnProgress() const { return FOnProgress; }
  // Nothing when the routine is the one set; otherwise replaces the handler and reports progress.
  void SetOnProgress(const TTaskProgressNotification& AValue);
  const TOnTaskFinishedEvent& OnFinished() const { return FOnFinished; }

protected:
  // The work. Loops report through SetProgress or NotifyProgress and end early
  // when Stopped() is set.
  virtual void Execute() = 0;
  // Reports the progress record and takes the state the handler wants.
  virtual void NotifyProgress();
  // AOptions: the tpo* flags. ACurrent and AMax are kept unless -1.
  void SetProgress(std::string_view AActivity, std::uint8_t AOptions, std::int64_t ACurrent, std::int64_t AMax);

  void Run(bool AFinishWhenDone);
  void Start();
  void Finish();
  void Pause();
  void Resume();

  // For descendants that set options directly (under the record's lock).
  void SetCanStop(bool AValue);
  void SetCanPause(bool AValue);

private:
  friend class TQvxTaskController;
  friend struct TQvxTaskWorker;
  friend void WaitForTasks(const TQvxTaskArray&, const TWaitForTasksEvent&, bool);
  friend void WaitForAllThreads(const TQvxTaskArray&);

  // Shared by the task and the worker that runs it, so that the worker can tell
  // that the task has ended even when the task has freed itself.
  struct TThreadState {
    std::atomic<bool> Ended{false};
  };

  void setActivity(std::string_view AActivity);
  bool threadEnded() const { return !FThreadState || FThreadState->Ended.load(); }
  void joinThread();

  std::atomic<std::uint32_t> FThreadID{0};
  TTaskProgressNotification FOnProgress;
  std::atomic<std::uintptr_t> FThreadHandle{0};
  std::exception_ptr FFatalException;
  std::string FFatalExceptionCallStack;
  TOnTaskFinishedEvent FOnFinished;
  TQvxTaskPriority FPriority = tppNormal;
  std::atomic<bool> FStopped{false};
  std::atomic<TTaskState> FState{tsNotStarted};
  mutable std::mutex FInfoLock;  // guards FTaskInfo
  TQvxTaskInfo FTaskInfo;
  std::shared_ptr<TThreadState> FThreadState;
};

// Runs a procedure.
class TPTProcedureRunner : public TQvxTask {
  QVX_TASK_CLASS(TPTProcedureRunner, TQvxTask)
public:
  TPTProcedureRunner(std::string_view AName, TProcReference AProcReference, TQvxTaskPriority APriority = tppNormal);
  TPTProcedureRunner(std::string_view AName, TProcReference AProcReference, TOnTaskFinishedEvent AOnFinished,
                     TQvxTaskPriority APriority = tppNormal);
  TPTProcedureRunner(std::string_view AName, TProcWithArgReference AProcReference, void* AArg,
                     TQvxTaskPriority APriority = tppNormal);
  TPTProcedureRunner(std::string_view AName, TProcWithArgReference AProcReference, void* AArg,
                     TOnTaskFinishedEvent AOnFinished, TQvxTaskPriority APriority = tppNormal);

protected:
  void Execute() override;

private:
  TProcReference FProcedure;
};

// Runs a loop procedure over one block of indices.
class TPTLoopProcRunner : public TQvxTask {
  QVX_TASK_CLASS(TPTLoopProcRunner, TQvxTask)
public:
  TPTLoopProcRunner(std::string_view AName, TLoopProcReference ALoopProc, int AStartIndex, int AIncrement,
                    int AEndIndex, TQvxTaskPriority APriority = tppNormal);

  int StartIndex() const { return FStartIndex; }
  int EndIndex() const { return FEndIndex; }
  int Increment() const { return FIncrement; }

protected:
  void Execute() override;

private:
  TLoopProcReference FLoopProc;
  int FStartIndex = 0;
  int FEndIndex = 0;
  int FIncrement = 1;
};

// ---------------------------------------------------------------------------

namespace qvx_tasks_detail {
struct TLoopRun;
}

// The running tasks of one kind (threaded or asynchronous), their last progress
// records, and the pending pause, resume and stop requests. Every operation takes
// the monitor's lock; the progress handler is called after it is released.
//
// A threaded loop of the controller runs its ranges without a task object each:
// it is listed as one running loop, and the snapshots show each of its ranges
// that has not finished as a task would (named "<loop> (i/n)", of class
// TPTLoopProcRunner, without task object, so that it cannot be paused or
// stopped, as a loop task cannot).
class TQvxRunningTasksProgressMonitor : public TObject {
public:
  TQvxRunningTasksProgressMonitor() = default;
  std::string ClassName() const override { return "TQvxRunningTasksProgressMonitor"; }

  std::recursive_mutex& CriticalSection() { return FCriticalSection; }
  void SetOnThreadedTaskProgressNotification(TTaskProgressNotificationNoFeedback AValue);

  void AddTask(TQvxTask* ATask);
  // Forgets the task and its requests (for tasks that will not run after all).
  void RemoveTask(TQvxTask* ATask);
  bool IsTaskRunning(TQvxTask* ATask);
  bool HasRunningTasks();
  void HandleTaskProgress(const TQvxTaskInfo& ATaskInfo, TTaskState& AWantedState);
  void GetTaskStates(TTaskInfoList& ATargetList);
  void PauseTask(const TQvxTaskInfo& ATaskInfo);
  void ResumeTask(const TQvxTaskInfo& ATaskInfo);
  void StopTask(const TQvxTaskInfo& ATaskInfo);
  // Empties every list (unit finalisation; the tasks are not freed).
  void Clear();
  // A threaded loop starts and ends (the controller's own use).
  void AddLoop(const qvx_tasks_detail::TLoopRun* ALoop);
  void RemoveLoop(const qvx_tasks_detail::TLoopRun* ALoop);

private:
  int indexOfRunning(const TQvxTask* ATask) const;

  std::recursive_mutex FCriticalSection;
  std::vector<TQvxTaskInfo> FCachedTaskInfos;
  std::vector<TQvxTask*> FRunningTasksList;
  std::vector<TQvxTask*> FTasksWaitingToPauseList;
  std::vector<TQvxTask*> FTasksWaitingToResumeList;
  std::vector<TQvxTask*> FTasksWaitingToStopList;
  std::vector<const qvx_tasks_detail::TLoopRun*> FRunningLoops;
  TTaskProgressNotificationNoFeedback FOnTaskProgressNotification;
};

class TQvxTaskController {
public:
  // Run the tasks and wait; the caller keeps ownership. Raises the first failed
  // task's exception (in array order) once all threads have ended.
  static void ExecuteThreaded(TQvxTask* ATask);
  static void ExecuteThreaded(std::initializer_list<TQvxTask*> ATasks);
  static void ExecuteThreaded(const TQvxTaskArray& ATasks);
  static void ExecuteThreaded(const TQvxTaskList& ATasks);
  // Run a procedure as a task and wait.
  static void ExecuteThreaded(std::string_view AName, TProcReference AProc, TQvxTaskPriority APriority = tppNormal);
  static void ExecuteThreaded(std::string_view AName, TProcWithArgReference AProc, void* AArg,
                              TQvxTaskPriority APriority = tppNormal);
  static void ExecuteThreaded_Inner(const TQvxTaskArray& ATasks, const TWaitForTasksEvent& AWaitForTaskHandler);

  // Loops over 0..ACount-1 split into contiguous blocks (or interleaved), one task each.
  static void ExecuteThreadedLoop(std::string_view AName, TSimpleLoopProcReference AProc, int ACount,
                                  int AMinItemsPerLoop = 0, TQvxTaskPriority APriority = tppNormal);
  static void ExecuteThreadedLoop(TSimpleLoopProcReference AProc, int ACount, int AMinItemsPerLoop = 0,
                                  TQvxTaskPriority APriority = tppNormal);
  static void ExecuteThreadedLoop(std::string_view AName, TLoopProcReference AProc, int ACount, int AMinItemsPerLoop,
                                  TQvxTaskPriority APriority, bool AInterleaveItems);
  static void ExecuteThreadedLoop(TLoopProcReference AProc, int ACount, int AMinItemsPerLoop,
                                  TQvxTaskPriority APriority, bool AInterleaveItems);
  // The same, always waiting by blocking (never through the installed wait
  // routine). The ranges are claimed one by one by reused helper threads of the
  // priority and, when it runs at that priority, by the calling thread itself
  // while it waits; the first failed range (in range order) raises its exception
  // in the caller once every range has ended.
  static void ExecuteThreadedLoopNoProgress(std::string_view AName, TSimpleLoopProcReference AProc, int ACount,
                                            int AMinItemsPerLoop = 0, TQvxTaskPriority APriority = tppNormal);
  static void ExecuteThreadedLoopNoProgress(TSimpleLoopProcReference AProc, int ACount, int AMinItemsPerLoop = 0,
                                            TQvxTaskPriority APriority = tppNormal);
  static void ExecuteThreadedLoopNoProgress(std::string_view AName, TLoopProcReference AProc, int ACount,
                                            int AMinItemsPerLoop, TQvxTaskPriority APriority, bool AInterleaveItems);
  static void ExecuteThreadedLoopNoProgress(TLoopProcReference AProc, int ACount, int AMinItemsPerLoop,
                                            TQvxTaskPriority APriority, bool AInterleaveItems);

  // The loop tasks, owned by the caller.
  static TQvxTaskArray MakeThreadedLoopTasks(std::string_view AName, TLoopProcReference AProc, int ACount,
                                             int AMinItemsPerLoop, TQvxTaskPriority APriority, bool AInterleaveItems,
                                             int AMaxParallelLoops);
  static TQvxTaskArray MakeThreadedLoopTasks(std::string_view AName, TSimpleLoopProcReference AProc, int ACount,
                                             int AMinItemsPerLoop, TQvxTaskPriority APriority, int AMaxParallelLoops);

  // Starts the task and returns at once (in single-thread mode it runs now, unless told otherwise).
  static void ExecuteAsync(TQvxTask* ATask, bool AExecuteThreadedEvenIfForceSingleThreadActive = false);
  // Starts a procedure as a task; by default the task frees itself when done.
  static TQvxTask* ExecuteAsync(std::string_view AName, TProcReference AProc, TOnTaskFinishedEvent AOnTaskFinished,
                                TQvxTaskPriority APriority = tppNormal);
  static TQvxTask* ExecuteAsync(std::string_view AName, TProcReference AProc, TQvxTaskPriority APriority = tppNormal);
  static TQvxTask* ExecuteAsync(std::string_view AName, TProcWithArgReference AProc, void* AArg,
                                TOnTaskFinishedEvent AOnTaskFinished, TQvxTaskPriority APriority = tppNormal);
  static TQvxTask* ExecuteAsync(std::string_view AName, TProcWithArgReference AProc, void* AArg,
                                TQvxTaskPriority APriority = tppNormal);

  // Raises the task's fatal exception again (see RaiseFatalException), freeing the task in every case.
  static void HandleAsyncFinished_Free(TQvxTask* AFinishedTask);
  static void HandleAsyncFinished_Nothing(TQvxTask* AFinishedTask);

  static void GetThreadedTaskStates(TTaskInfoList& ATargetList);
  static bool IsRunningTasks();
  static bool IsRunningAsyncTasks();
  static void PauseTask(const TQvxTaskInfo& ATaskInfo);
  static void ResumeTask(const TQvxTaskInfo& ATaskInfo);
  static void StopTask(const TQvxTaskInfo& ATaskInfo);

  static TWaitForTasksEvent OnWaitFor();
  // Nothing when the routine is the installed one; raises Exception "Cannot set
  // OnWaitFor event while tasks are running!" while threaded tasks run.
  static void SetOnWaitFor(const TWaitForTasksEvent& AHandler);

  static TQvxRunningTasksProgressMonitor& ThreadedTaskMonitor();
  static TQvxRunningTasksProgressMonitor& AsyncTaskMonitor();
};

// Fills the handles of the tasks' threads in order; returns their number.
int GetThreadHandles(const TQvxTaskArray& ATasks, TThreadHandleArray& AHandles);
// Takes the task's fatal exception and raises it with "\r\nOriginal call
// stack:\r\n" and the worker's stack appended to its message; nothing when none.
void RaiseFatalException(TQvxTask* ATask);
// The outermost wait with a handler goes through the handler; any other waits by blocking.
void WaitForTasks(const TQvxTaskArray& ATasks, const TWaitForTasksEvent& AWaitForTaskHandler, bool AIsOutermostWait);
// Waits, with no time-out, until every task's thread has ended (running queued
// prompts meanwhile on the UI thread).
void WaitForAllThreads(const TQvxTaskArray& ATasks);

// Unit start and end: the crash-report handler that shows a worker's call stack
// as its own report section, and the monitors.
void InitializeQvxTasks();
void FinalizeQvxTasks();

}  // namespace qvx
