#include "scripting/UiDispatcher.h"

#include <exception>
#include <thread>
#include <utility>

namespace qvx {

struct TUiDispatcher::TPending {
  std::function<void()> Call;
  std::mutex Lock;
  std::condition_variable Finished;
  bool Done = false;
  TOutcome Outcome = uoDone;
  std::exception_ptr Error;

  void Finish(TOutcome AOutcome, std::exception_ptr AError = nullptr) {
    {
      std::lock_guard guard(Lock);
      Outcome = AOutcome;
      Error = std::move(AError);
      Done = true;
    }
    Finished.notify_all();
  }
};

TUiDispatcher::~TUiDispatcher() { Stop(); }

bool TUiDispatcher::IsUiThread() const { return std::this_thread::get_id() == FUiThread; }

void TUiDispatcher::SetUiThread() {
  std::lock_guard guard(FLock);
  FUiThread = std::this_thread::get_id();
}

TUiDispatcher::TOutcome TUiDispatcher::RunOnUiThread(std::function<void()> ACall) {
  std::function<bool()> isBusy;
  std::function<void()> wakeUp;
  auto pending = std::make_shared<TPending>();
  {
    std::lock_guard guard(FLock);
    if (FStopped) return uoStopped;
    if (std::this_thread::get_id() == FUiThread) {
      isBusy = FIsBusy;
    } else {
      pending->Call = std::move(ACall);
      FQueue.push_back(pending);
      wakeUp = FWakeUp;
    }
  }
  if (!pending->Call) {
    // Already on the user-interface thread: nothing to wait for.
    if (isBusy && isBusy()) return uoBusy;
    ACall();
    return uoDone;
  }
  FQueued.notify_all();
  if (wakeUp) wakeUp();
  std::unique_lock wait(pending->Lock);
  pending->Finished.wait(wait, [&] { return pending->Done; });
  if (pending->Error) std::rethrow_exception(pending->Error);
  return pending->Outcome;
}

int TUiDispatcher::ProcessPending() {
  int ran = 0;
  for (;;) {
    std::shared_ptr<TPending> next;
    std::function<bool()> isBusy, stopRequested;
    {
      std::lock_guard guard(FLock);
      if (FQueue.empty()) return ran;
      stopRequested = FStopRequested;
    }
    if (stopRequested && stopRequested()) {
      Stop();
      return ran;
    }
    {
      std::lock_guard guard(FLock);
      if (FQueue.empty()) return ran;
      next = std::move(FQueue.front());
      FQueue.pop_front();
      isBusy = FIsBusy;
    }
    if (isBusy && isBusy()) {
      next->Finish(uoBusy);
      continue;
    }
    try {
      next->Call();
      next->Finish(uoDone);
    } catch (...) {
      next->Finish(uoDone, std::current_exception());
    }
    ++ran;
  }
}

int TUiDispatcher::WaitAndProcess(std::chrono::milliseconds ATimeout) {
  {
    std::unique_lock wait(FLock);
    FQueued.wait_for(wait, ATimeout, [&] { return !FQueue.empty() || FStopped; });
  }
  return ProcessPending();
}

void TUiDispatcher::SetWakeUp(std::function<void()> AWakeUp) {
  std::lock_guard guard(FLock);
  FWakeUp = std::move(AWakeUp);
}

void TUiDispatcher::SetBusyCheck(std::function<bool()> AIsBusy) {
  std::lock_guard guard(FLock);
  FIsBusy = std::move(AIsBusy);
}

void TUiDispatcher::SetStopCheck(std::function<bool()> AStopRequested) {
  std::lock_guard guard(FLock);
  FStopRequested = std::move(AStopRequested);
}

void TUiDispatcher::Stop() {
  std::deque<std::shared_ptr<TPending>> cancelled;
  {
    std::lock_guard guard(FLock);
    FStopped = true;
    cancelled.swap(FQueue);
  }
  FQueued.notify_all();
  for (const auto& pending : cancelled) pending->Finish(uoStopped);
}

void TUiDispatcher::Restart() {
  std::lock_guard guard(FLock);
  FStopped = false;
}

bool TUiDispatcher::Stopped() const {
  std::lock_guard guard(FLock);
  return FStopped;
}

int TUiDispatcher::PendingCount() const {
  std::lock_guard guard(FLock);
  return static_cast<int>(FQueue.size());
}

}  // namespace qvx
