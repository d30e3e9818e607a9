#include "core/QvxTasks.h"
#include "core/QvxSingleThreadScope.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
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

// The single-thread scopes of this thread.
thread_local int singleThreadScopes = 0;

bool forceSingleThread() { return singleThreadScopes > 0 || GetHiddenSetting("TASKS_FORCE_SINGLE_THREAD"); }

// The call stack of the calling thread where the exception was made (its
// recorded stack, else the stack here), as return addresses: they are named only
// where a report or a log shows them (SymbolizeCallStacks).
std::string callStackOfThisThread(const std::exception_ptr& AError) {
  std::string stack = TExceptionCallStacks::Of(AError);
  return stack.empty() ? CallStackForExceptions() : stack;
}

// Raises the exception again, one of ours with the worker's stack after the
// marker in its message.
[[noreturn]] void raiseWithCallStack(const std::exception_ptr& AError, const std::string& AStack) {
  try {
    std::rethrow_exception(AError);
  } catch (Exception& e) {
    e.SetMessage(e.Message() + "\r\n" + std::string(kOriginalCallStack) + "\r\n" + AStack);
    throw;
  }
}

// Worker threads that have not yet finished their last step; the unit's end
// waits for them, so that no worker touches process-wide state being torn down.
std::atomic<int> liveWorkers{0};

// The task priority the calling thread runs at: its worker's, normal elsewhere.
thread_local TQvxTaskPriority threadTaskPriority = tppNormal;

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
    threadTaskPriority = self.Priority;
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

// ---------------------------------------------------------------------------
// Threaded loops.
//
// A loop is cut into ranges up front, as the loop tasks are, but the ranges are
// not tasks: the calling thread and helper threads of the loop's priority claim
// them one by one from a shared counter. A loop is put on the board of its
// priority; idle helpers watch the board, and sleeping ones are woken with one
// call. A helper that has just run out of work keeps watching for a moment
// before it sleeps, so that loops in quick succession find it awake. The caller
// runs ranges itself when it runs at the loop's priority, and waits only for
// the ranges that others have begun: a helper that comes late finds nothing left
// and does not hold the caller up. A loop takes no heap memory of its own: its
// record comes from a pool of reused records.

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Spins until `ready()` answers true or the time is up; answers the last answer. The clock is read every
// 64 turns; the processor is offered to others every 1024 (some tens of microseconds), as each offer is a
// call into the kernel and the spins of many helpers between loops in quick succession add up.
template <class Ready>
bool spinUntil(Ready&& ready, std::chrono::microseconds ABudget) {
  const auto deadline = std::chrono::steady_clock::now() + ABudget;
  for (unsigned i = 1;; ++i) {
    if (ready()) return true;
    if ((i & 63) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return ready();
      if ((i & 1023) == 0) std::this_thread::yield();  // a loaded machine needs the processor more than we do
    }
    cpuRelax();
  }
}

// How long a helper keeps watching after its last range, and how long a caller
// spins for the ranges of others before it sleeps.
constexpr auto kHelperSpin = std::chrono::microseconds(200);
constexpr auto kCallerSpin = std::chrono::microseconds(100);

// Waits while the word holds the value (or until the time-out); may return early.
void futexWait(std::atomic<std::uint32_t>& AWord, std::uint32_t AValue, std::chrono::seconds ATimeout) {
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(ATimeout.count());
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&AWord), FUTEX_WAIT_PRIVATE, AValue, &timeout, nullptr, 0);
}
void futexWake(std::atomic<std::uint32_t>& AWord, int ACount) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&AWord), FUTEX_WAKE_PRIVATE, ACount, nullptr, nullptr, 0);
}

enum : std::uint8_t { kRangeNotStarted = 0, kRangeRunning = 1, kRangeFinished = 2 };

// The claim word of a loop: which loop (a number never used twice), its
// priority, its number of ranges and the next range to claim. A helper that
// holds an old pointer to a reused record can tell from it that the loop it
// knew is gone.
struct TClaim {
  static constexpr int kRangeBits = 14;
  static constexpr int kMaxRanges = (1 << kRangeBits) - 1;
  std::uint64_t Word;
  std::uint32_t Loop() const { return static_cast<std::uint32_t>(Word >> 32); }
  int Priority() const { return static_cast<int>((Word >> (2 * kRangeBits)) & 0xF); }
  int Parts() const { return static_cast<int>((Word >> kRangeBits) & kMaxRanges); }
  int Next() const { return static_cast<int>(Word & kMaxRanges); }
  static std::uint64_t Make(std::uint32_t ALoop, int APriority, int AParts) {
    return static_cast<std::uint64_t>(ALoop) << 32 | static_cast<std::uint64_t>(APriority) << (2 * kRangeBits) |
           static_cast<std::uint64_t>(AParts) << kRangeBits;
  }
};

struct TLoopRun {
  // What runs: one of the two procedures (either may be empty).
  const TLoopProcReference* Proc = nullptr;
  const TSimpleLoopProcReference* SimpleProc = nullptr;
  int Count = 0;
  int Parts = 0;
  bool Interleave = false;
  std::string_view Name;  // the caller's, alive while the loop runs
  std::chrono::system_clock::time_point StartTime;

  std::atomic<std::uint64_t> Claim{0};
  std::atomic<int> Finished{0};  // ranges that have ended
  std::atomic<bool> CallerSleeping{false};
  std::vector<std::atomic<std::uint8_t>> States;  // per range, for the monitor's snapshots

  std::mutex ErrorLock;
  int ErrorRange = -1;
  std::exception_ptr Error;
  std::string ErrorStack;

  // Before the loop is shown to anyone.
  void Prepare(int AParts) {
    Finished.store(0, std::memory_order_relaxed);
    CallerSleeping.store(false, std::memory_order_relaxed);
    if (States.size() < static_cast<std::size_t>(AParts))
      States = std::vector<std::atomic<std::uint8_t>>(static_cast<std::size_t>(AParts));
    for (int r = 0; r < AParts; ++r) States[static_cast<std::size_t>(r)].store(kRangeNotStarted);
    ErrorRange = -1;
    Error = nullptr;
    ErrorStack.clear();
  }
  // Opens the loop for claims (publishing what Prepare and the caller wrote).
  void Open(TQvxTaskPriority APriority) {
    static std::atomic<std::uint32_t> loops{0};
    std::uint32_t loop = loops.fetch_add(1, std::memory_order_relaxed) + 1;
    if (loop == 0) loop = loops.fetch_add(1, std::memory_order_relaxed) + 1;
    Claim.store(TClaim::Make(loop, static_cast<int>(APriority), Parts), std::memory_order_release);
  }

  // The bounds of a range, as MakeThreadedLoopTasks cuts them.
  void Bounds(int ARange, int& AStart, int& AIncrement, int& AEnd) const {
    if (Interleave) {
      AStart = ARange;
      AIncrement = Parts;
      AEnd = ARange < Count ? ARange + ((Count - 1 - ARange) / Parts) * Parts : ARange - Parts;
      return;
    }
    const int q = Count / Parts, r = Count % Parts;
    AStart = ARange * q + std::min(ARange, r);
    AIncrement = 1;
    AEnd = AStart + (ARange < r ? q + 1 : q) - 1;
  }

  void Call(int ARange) {
    int start = 0, increment = 1, end = 0;
    Bounds(ARange, start, increment, end);
    if (SimpleProc) {
      if (*SimpleProc) (*SimpleProc)(start, end);
    } else if (Proc && *Proc) {
      (*Proc)(start, increment, end);
    }
  }

  // Lets no more ranges be claimed; answers how many were.
  int Close() {
    std::uint64_t word = Claim.load(std::memory_order_acquire);
    for (;;) {
      const TClaim claim{word};
      const std::uint64_t closed =
          word - static_cast<std::uint64_t>(claim.Next()) + static_cast<std::uint64_t>(claim.Parts());
      if (Claim.compare_exchange_weak(word, closed, std::memory_order_acq_rel, std::memory_order_acquire))
        return claim.Next();
    }
  }

  // Claims the next range of the loop, when it is still the loop of that
  // priority and has one left; -1 otherwise.
  int ClaimRange(int APriority) {
    std::uint64_t word = Claim.load(std::memory_order_acquire);
    for (;;) {
      const TClaim claim{word};
      if (claim.Loop() == 0 || claim.Priority() != APriority || claim.Next() >= claim.Parts()) return -1;
      if (Claim.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire))
        return claim.Next();
    }
  }

  // Runs the claimed range; its exception is kept (with the stack of this
  // thread) when it is the first in range order. Answers whether it was the
  // last range to end.
  bool Run(int ARange) {
    States[static_cast<std::size_t>(ARange)].store(kRangeRunning, std::memory_order_relaxed);
    try {
      Call(ARange);
    } catch (...) {
      Keep(ARange, std::current_exception());
    }
    States[static_cast<std::size_t>(ARange)].store(kRangeFinished, std::memory_order_relaxed);
    // Read before the count: once every range has ended the record may be reused.
    const int parts = Parts;
    return Finished.fetch_add(1, std::memory_order_seq_cst) + 1 == parts;
  }

  // Runs ranges while there are any to claim; answers whether it did any.
  bool RunClaimed(int APriority) {
    bool ran = false;
    for (int r = ClaimRange(APriority); r >= 0; r = ClaimRange(APriority)) {
      ran = true;
      if (Run(r)) {
        // The record may be reused from here on (it is never freed): the flag
        // is only read, and a wrong answer costs a needless wake.
        if (CallerSleeping.load(std::memory_order_seq_cst)) WakePromptWaiters();
        break;
      }
    }
    return ran;
  }

  void Keep(int ARange, std::exception_ptr AError) {
    std::string stack;
    try {
      stack = callStackOfThisThread(AError);
    } catch (...) {
      // The failure itself still reaches the caller, without its stack.
    }
    std::lock_guard lock(ErrorLock);
    if (ErrorRange >= 0 && ErrorRange < ARange) return;
    ErrorRange = ARange;
    Error = std::move(AError);
    ErrorStack = std::move(stack);
  }
};

// Loop records are reused and never freed, so that a helper may still look at
// the record of a loop that has just ended.
class TLoopRunPool {
public:
  static TLoopRunPool& Instance() {
    static TLoopRunPool* pool = new TLoopRunPool;  // never freed: see above
    return *pool;
  }
  TLoopRun* Acquire() {
    std::lock_guard lock(FLock);
    if (FFree.empty()) {
      FAll.push_back(std::make_unique<TLoopRun>());
      return FAll.back().get();
    }
    TLoopRun* run = FFree.back();
    FFree.pop_back();
    return run;
  }
  void Release(TLoopRun* ARun) {
    std::lock_guard lock(FLock);
    FFree.push_back(ARun);
  }

private:
  std::mutex FLock;
  std::vector<std::unique_ptr<TLoopRun>> FAll;
  std::vector<TLoopRun*> FFree;
};

// The helpers of one priority (a thread's priority cannot always be raised
// again) and the board of the loops running at it. There are never more
// helpers than the ranges of one loop need; loops at the same time share them.
// A helper asleep for a while ends. Boards live as long as the process.
class TLoopBoard {
public:
  static TLoopBoard& Of(TQvxTaskPriority APriority) {
    static TLoopBoard* boards = [] {
      auto* made = new TLoopBoard[EnumCount<TQvxTaskPriority>()];  // never freed
      for (std::size_t i = 0; i < EnumCount<TQvxTaskPriority>(); ++i)
        made[i].FPriority = static_cast<TQvxTaskPriority>(i);
      return made;
    }();
    return boards[static_cast<std::size_t>(APriority)];
  }

  // Puts the (open) loop on the board, with helpers for up to AWanted ranges;
  // false when the board is full. Raises std::system_error (the loop taken off
  // the board again) when no helper exists and none can be made.
  bool Show(TLoopRun* ALoop, int AWanted) {
    std::size_t slot = 0;
    for (;; ++slot) {
      if (slot == kSlots) return false;
      TLoopRun* expected = nullptr;
      if (FSlots[slot].compare_exchange_strong(expected, ALoop, std::memory_order_seq_cst)) break;
    }
    FSignal.fetch_add(1, std::memory_order_seq_cst);
    if (FSleepers.load(std::memory_order_seq_cst) > 0) futexWake(FSignal, AWanted);
    // After the loop is on the board: a helper that ends meanwhile either sees
    // the loop and stays, or is no longer counted here.
    try {
      ensureHelpers(AWanted);
    } catch (...) {
      Withdraw(ALoop);
      throw;
    }
    return true;
  }

  void Withdraw(TLoopRun* ALoop) {
    for (auto& slot : FSlots) {
      TLoopRun* expected = ALoop;
      if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_seq_cst)) return;
    }
  }

private:
  static constexpr std::size_t kSlots = 16;
  static constexpr auto kIdleLifetime = std::chrono::seconds(30);

  // Makes helpers until there are AWanted.
  void ensureHelpers(int AWanted) {
    if (FHelpers.load(std::memory_order_seq_cst) >= AWanted) return;
    std::lock_guard lock(FSpawnLock);
    while (FHelpers.load(std::memory_order_relaxed) < AWanted) {
      FHelpers.fetch_add(1, std::memory_order_acq_rel);
      try {
        std::thread(&TLoopBoard::helper, this).detach();
      } catch (const std::system_error&) {
        if (FHelpers.fetch_sub(1, std::memory_order_acq_rel) == 1) throw;
        return;  // the helpers there are will do
      }
    }
  }

  // One pass over the board: runs what can be claimed; answers whether it ran anything.
  bool work() {
    bool ran = false;
    for (auto& slot : FSlots) {
      TLoopRun* loop = slot.load(std::memory_order_acquire);
      if (loop && loop->RunClaimed(static_cast<int>(FPriority))) ran = true;
    }
    return ran;
  }

  // Whether a loop on the board has a range left.
  bool hasWork() const {
    for (const auto& slot : FSlots) {
      const TLoopRun* loop = slot.load(std::memory_order_seq_cst);
      if (!loop) continue;
      const TClaim claim{loop->Claim.load(std::memory_order_seq_cst)};
      if (claim.Loop() != 0 && claim.Priority() == static_cast<int>(FPriority) && claim.Next() < claim.Parts())
        return true;
    }
    return false;
  }

  void helper() {
    threadTaskPriority = FPriority;
    SetCurrentThreadPriority(TaskPriorityToSystem(FPriority));
    // A range's exception is raised again in another thread: it keeps the stack
    // of the place where it was made.
    TExceptionCallStacks::SetRecordingOnThisThread(true);
    for (;;) {
      if (work()) continue;
      if (spinUntil([this] { return hasWork(); }, kHelperSpin)) continue;
      const std::uint32_t signal = FSignal.load(std::memory_order_seq_cst);
      FSleepers.fetch_add(1, std::memory_order_seq_cst);
      if (hasWork()) {
        FSleepers.fetch_sub(1, std::memory_order_relaxed);
        continue;
      }
      const auto slept = std::chrono::steady_clock::now();
      futexWait(FSignal, signal, kIdleLifetime);
      FSleepers.fetch_sub(1, std::memory_order_relaxed);
      if (FSignal.load(std::memory_order_acquire) == signal &&
          std::chrono::steady_clock::now() - slept >= kIdleLifetime) {
        // Nothing came for a long time: the helper ends, unless a loop came just now.
        FHelpers.fetch_sub(1, std::memory_order_seq_cst);
        if (!hasWork()) return;
        FHelpers.fetch_add(1, std::memory_order_seq_cst);
      }
    }
  }

  TQvxTaskPriority FPriority = tppNormal;
  std::atomic<TLoopRun*> FSlots[kSlots] = {};
  std::atomic<std::uint32_t> FSignal{0};
  std::atomic<int> FSleepers{0};
  std::atomic<int> FHelpers{0};
  std::mutex FSpawnLock;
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
          task->FFatalExceptionCallStack = qvx_tasks_detail::callStackOfThisThread(task->FFatalException);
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
  return !FRunningTasksList.empty() || !FRunningLoops.empty();
}

void TQvxRunningTasksProgressMonitor::AddLoop(const qvx_tasks_detail::TLoopRun* ALoop) {
  std::lock_guard lock(FCriticalSection);
  FRunningLoops.push_back(ALoop);
}

void TQvxRunningTasksProgressMonitor::RemoveLoop(const qvx_tasks_detail::TLoopRun* ALoop) {
  std::lock_guard lock(FCriticalSection);
  qvx_tasks_detail::removeItem(FRunningLoops, ALoop);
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
    // The ranges of running loops that have not finished, as their tasks would show.
    for (const qvx_tasks_detail::TLoopRun* loop : FRunningLoops) {
      for (int r = 0; r < loop->Parts; ++r) {
        const std::uint8_t state = loop->States[static_cast<std::size_t>(r)].load(std::memory_order_relaxed);
        if (state == qvx_tasks_detail::kRangeFinished) continue;
        TQvxTaskInfo info;
        info.Initialize();
        info.FTaskClass = &TPTLoopProcRunner::StaticClassType();
        const std::string name = Format("%s (%d/%d)", {std::string(loop->Name), r + 1, loop->Parts});
        info.FName.Assign(name);
        if (state == qvx_tasks_detail::kRangeRunning) {
          info.FCurrentActivity.Assign(name);
          const std::chrono::duration<double> since = std::chrono::system_clock::now() - loop->StartTime;
          info.FStartTime = Now() - since.count() / 86400.0;
          info.State = tsRunning;
        } else {
          info.State = tsNotStarted;
        }
        infos.push_back(info);
      }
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
  FRunningLoops.clear();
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
  qvx_tasks_detail::raiseWithCallStack(error, ATask->FatalExceptionCallStack());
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

const TCachedHiddenSetting& forceSingleThreadSetting() {
  static const TCachedHiddenSetting* setting = new TCachedHiddenSetting("TASKS_FORCE_SINGLE_THREAD");
  return *setting;
}

// The number of ranges a loop is cut into (as MakeThreadedLoopTasks does).
int loopParts(int ACount, int AMinItemsPerLoop, bool ASingleThread) {
  int n = ASingleThread ? 1 : std::min(LogicalProcessorCount.load(), TClaim::kMaxRanges);
  if (n < 1) n = 1;
  if (AMinItemsPerLoop > 0)
    while (ACount / n < AMinItemsPerLoop && n > 1) --n;
  return n;
}

// A loop's stay in the threaded-task monitor; the outermost wait is marked as
// for tasks, so that a task run inside a range does not use the wait routine.
class TLoopListing {
public:
  explicit TLoopListing(const TLoopRun* ALoop) : FLoop(ALoop) {
    TQvxRunningTasksProgressMonitor& monitor = TQvxTaskController::ThreadedTaskMonitor();
    std::lock_guard lock(monitor.CriticalSection());
    monitor.AddLoop(FLoop);
    FOutermost = !waitInProgress;
    if (FOutermost) waitInProgress = true;
  }
  ~TLoopListing() {
    TQvxRunningTasksProgressMonitor& monitor = TQvxTaskController::ThreadedTaskMonitor();
    std::lock_guard lock(monitor.CriticalSection());
    monitor.RemoveLoop(FLoop);
    if (FOutermost) waitInProgress = false;
  }
  TLoopListing(const TLoopListing&) = delete;
  TLoopListing& operator=(const TLoopListing&) = delete;

private:
  const TLoopRun* FLoop;
  bool FOutermost = false;
};

void runThreadedLoop(std::string_view AName, const TLoopProcReference* AProc, const TSimpleLoopProcReference* ASimple,
                     int ACount, int AMinItemsPerLoop, TQvxTaskPriority APriority, bool AInterleaveItems) {
  if (ACount <= 0) return;
  const bool singleThread = singleThreadScopes > 0 || forceSingleThreadSetting().Get();
  const int parts = loopParts(ACount, AMinItemsPerLoop, singleThread);
  TLoopRunPool& records = TLoopRunPool::Instance();
  TLoopRun* run = records.Acquire();
  struct TRelease {
    TLoopRunPool& Pool;
    TLoopRun* Run;
    ~TRelease() { Pool.Release(Run); }
  } release{records, run};
  run->Proc = AProc;
  run->SimpleProc = ASimple;
  run->Count = ACount;
  run->Parts = parts;
  run->Interleave = AInterleaveItems;
  run->Name = AName;
  run->StartTime = std::chrono::system_clock::now();
  run->Prepare(parts);
  TLoopListing listing(run);

  if (singleThread) {
    // In the calling thread, in range order; an exception goes on as it is.
    for (int r = 0; r < parts; ++r) {
      run->States[static_cast<std::size_t>(r)].store(kRangeRunning, std::memory_order_relaxed);
      run->Call(r);
      run->States[static_cast<std::size_t>(r)].store(kRangeFinished, std::memory_order_relaxed);
    }
    return;
  }

  // The caller takes part, unless that would run ranges at another priority
  // than the loop's.
  const bool takePart = threadTaskPriority == APriority;
  const int priority = static_cast<int>(APriority);
  TLoopBoard& board = TLoopBoard::Of(APriority);
  run->Open(APriority);
  bool shown = false;
  if (parts > 1 || !takePart) {
    try {
      // A full board (very many loops of one priority at once) leaves the
      // caller to run the loop alone.
      shown = board.Show(run, takePart ? parts - 1 : parts);
    } catch (const std::system_error& e) {
      if (!takePart) {
        // A helper that was ending may have begun a range before the loop left the board.
        const int claimed = run->Close();
        spinUntil([run, claimed] { return run->Finished.load(std::memory_order_acquire) == claimed; },
                  std::chrono::seconds(3600));
        throw EThread(Format("Thread creation error: %s", {std::string(e.what())}));
      }
    }
  }
  struct TWithdraw {
    TLoopBoard& Board;
    TLoopRun* Run;
    bool Shown;
    ~TWithdraw() {
      if (Shown) Board.Withdraw(Run);
    }
  } withdraw{board, run, shown};
  if (takePart || !shown) {
    const TExceptionCallStacks::TRecordingScope recording(true);
    run->RunClaimed(priority);
  }
  auto done = [run] { return run->Finished.load(std::memory_order_seq_cst) == run->Parts; };
  if (!spinUntil(done, kCallerSpin)) {
    run->CallerSleeping.store(true, std::memory_order_seq_cst);
    WaitWhileDrainingPrompts(done, std::chrono::milliseconds(-1));
  }
  if (!run->Error) return;
  std::exception_ptr error = std::exchange(run->Error, nullptr);
  raiseWithCallStack(error, std::move(run->ErrorStack));
}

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
  qvx_tasks_detail::runThreadedLoop(AName, nullptr, &AProc, ACount, AMinItemsPerLoop, APriority, false);
}

void TQvxTaskController::ExecuteThreadedLoopNoProgress(TSimpleLoopProcReference AProc, int ACount, int AMinItemsPerLoop,
                                                       TQvxTaskPriority APriority) {
  ExecuteThreadedLoopNoProgress("", std::move(AProc), ACount, AMinItemsPerLoop, APriority);
}

void TQvxTaskController::ExecuteThreadedLoopNoProgress(std::string_view AName, TLoopProcReference AProc, int ACount,
                                                       int AMinItemsPerLoop, TQvxTaskPriority APriority,
                                                       bool AInterleaveItems) {
  qvx_tasks_detail::runThreadedLoop(AName, &AProc, nullptr, ACount, AMinItemsPerLoop, APriority, AInterleaveItems);
}

void TQvxTaskController::ExecuteThreadedLoopNoProgress(TLoopProcReference AProc, int ACount, int AMinItemsPerLoop,
                                                       TQvxTaskPriority APriority, bool AInterleaveItems) {
  ExecuteThreadedLoopNoProgress("", std::move(AProc), ACount, AMinItemsPerLoop, APriority, AInterleaveItems);
}

TQvxSingleThreadScope::TQvxSingleThreadScope() { ++qvx_tasks_detail::singleThreadScopes; }
TQvxSingleThreadScope::~TQvxSingleThreadScope() { --qvx_tasks_detail::singleThreadScopes; }
bool TQvxSingleThreadScope::Active() { return qvx_tasks_detail::singleThreadScopes > 0; }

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
  qvx_tasks_detail::raiseWithCallStack(error, stack);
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
