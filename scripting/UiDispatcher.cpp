/*
 * Keeps one ordered queue of works that any thread may fill and the user-interface thread empties.
 * Submit finds a place or refuses, PutLocked sets the order, and ProcessPending takes the first
 * work, steps it and puts it back until it is done. RunOnUiThread wraps a call as such a work and
 * sleeps until Finished tells it the outcome. FLock guards the queue, the callbacks and the stop
 * flag; it is let go before Step, Finished or a stored callback runs, since those may call back
 * into the dispatcher.
 */
#include "scripting/UiDispatcher.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace qvx {

using TClock = std::chrono::steady_clock;

// A call waited for: one step, its outcome handed to the waiting thread.
class TUiDispatcher::TCall : public TWork {
public:
  explicit TCall(std::function<void()> ACall) : FCall(std::move(ACall)) {}

  bool Step(TClock::time_point) override {
    try {
      FCall();
    } catch (...) {
      // Kept for Wait, which raises it on the thread that asked. Finished takes FLock afterwards,
      // so Wait sees the error once FDone is set.
      FError = std::current_exception();
    }
    return true;
  }
  void Finished(TOutcome AOutcome) override {
    {
      std::lock_guard guard(FLock);
      FOutcome = AOutcome;
      FDone = true;
    }
    FFinished.notify_all();
  }
  TOutcome Wait() {
    std::unique_lock wait(FLock);
    FFinished.wait(wait, [&] { return FDone; });
    if (FError) std::rethrow_exception(FError);
    return FOutcome;
  }

private:
  std::function<void()> FCall;
  std::mutex FLock;
  std::condition_variable FFinished;
  bool FDone = false;
  TOutcome FOutcome = uoDone;
  std::exception_ptr FError;
};

TUiDispatcher::~TUiDispatcher() { Stop(); }

bool TUiDispatcher::IsUiThread() const { return std::this_thread::get_id() == FUiThread; }

void TUiDispatcher::SetUiThread() {
  std::lock_guard guard(FLock);
  FUiThread = std::this_thread::get_id();
}

// A new tiny work of size 10 gets the key (0, 10, 0, n), a begun one with 4 ms behind it (2, 0,
// 4000000, n). The running number n keeps keys unique, so no emplace is lost, and lets equals run
// in order of arrival.
void TUiDispatcher::PutLocked(std::shared_ptr<TWork> AWork, bool ABegun) {
  // The time a work has had before its first step here is told by the
  // clock, which counts the turns other threads had while it ran: it does
  // not order a burst of new requests, their sizes do.
  const auto key = ABegun
                       ? std::make_tuple(2, std::size_t{0}, std::int64_t{AWork->Served().count()}, FNextSequence++)
                       : std::make_tuple(AWork->Level() == 0 ? 0 : 1, AWork->Size(), std::int64_t{0}, FNextSequence++);
  FQueue.emplace(key, std::move(AWork));
}

TUiDispatcher::TOutcome TUiDispatcher::RunOnUiThread(std::function<void()> ACall) {
  std::function<bool()> isBusy;
  {
    std::lock_guard guard(FLock);
    if (FStopped) return uoStopped;
    if (std::this_thread::get_id() == FUiThread) isBusy = FIsBusy;
  }
  if (IsUiThread()) {
    // Already on the user-interface thread: nothing to wait for.
    if (isBusy && isBusy()) return uoBusy;
    // Queueing the call and waiting would block the very thread that empties the queue.
    ACall();
    return uoDone;
  }
  auto call = std::make_shared<TCall>(std::move(ACall));
  Submit(call);
  return call->Wait();
}

void TUiDispatcher::Submit(std::shared_ptr<TWork> AWork) {
  std::shared_ptr<TWork> refused;
  TOutcome refusal = uoBusy;
  std::function<void()> wakeUp;
  {
    std::lock_guard guard(FLock);
    if (FStopped) {
      refused = std::move(AWork);
      refusal = uoStopped;
    } else {
      // The places each level may take, and how many works of that level or heavier wait.
      const int bound[3] = {FMaxWaiting, FMaxWaiting - FMaxWaiting / 8, FMaxWaiting - FMaxWaiting / 4};
      int atLeast[4] = {0, 0, 0, 0};
      for (const auto& [key, work] : FQueue) ++atLeast[std::clamp(work->Level(), 0, 2)];
      // Sums from the heavy end: 5 tiny, 3 light and 2 heavy works become 10, 5 and 2, to be held
      // against bounds of 256, 224 and 192 when FMaxWaiting is 256.
      for (int level = 2; level >= 0; --level) atLeast[level] += atLeast[level + 1];
      const int newLevel = std::clamp(AWork->Level(), 0, 2);
      bool placed = true;
      // A heavy newcomer must fit all three bounds, a tiny one only the total.
      for (int level = 0; level <= newLevel; ++level) placed = placed && atLeast[level] < bound[level];
      if (!placed) {
        // The heavier work that has had the most time gives its place to the newcomer.
        auto most = FQueue.end();
        // Starting at 0 with a strict comparison passes over works that have had no time yet.
        std::int64_t mostServed = 0;
        for (auto it = FQueue.begin(); it != FQueue.end(); ++it)
          if (it->second->Level() > newLevel && it->second->Served().count() > mostServed) {
            most = it;
            mostServed = it->second->Served().count();
          }
        if (most != FQueue.end()) {
          refused = std::move(most->second);
          FQueue.erase(most);
        } else {
          refused = std::move(AWork);
        }
      }
      // AWork is null here when the newcomer itself was refused.
      if (AWork) PutLocked(std::move(AWork), false);
      wakeUp = FWakeUp;
    }
  }
  if (refused) refused->Finished(refusal);
  FQueued.notify_all();
  if (wakeUp) wakeUp();
}

int TUiDispatcher::ProcessPending() {
  int ended = 0;
  const TClock::time_point roundEnd = TClock::now() + FRound;
  for (;;) {
    std::shared_ptr<TWork> next;
    std::function<bool()> isBusy, stopRequested;
    std::chrono::milliseconds slice;
    {
      std::lock_guard guard(FLock);
      if (FQueue.empty()) return ended;
      stopRequested = FStopRequested;
    }
    if (stopRequested && stopRequested()) {
      Stop();
      return ended;
    }
    {
      std::lock_guard guard(FLock);
      // Looked at again, because the queue may have been emptied while the lock was free for the
      // stop check.
      if (FQueue.empty()) return ended;
      next = std::move(FQueue.begin()->second);
      FQueue.erase(FQueue.begin());
      isBusy = FIsBusy;
      slice = FSlice;
    }
    if (isBusy && isBusy()) {
      // The work has already left the queue, so this ends it; it does not count in the result.
      next->Finished(uoBusy);
      continue;
    }
    const TClock::time_point start = TClock::now();
    bool done = true;
    try {
      done = next->Step(start + slice);
    } catch (...) {
      done = true;
    }
    // Told before the work is queued again, because PutLocked reads Served for the new key.
    next->Ran(TClock::now() - start);
    if (done) {
      next->Finished(uoDone);
      ++ended;
    } else {
      bool stopped = false;
      {
        std::lock_guard guard(FLock);
        stopped = FStopped;
        // Goes back without a check for a free place, so a begun work is not turned away on its
        // return.
        if (!stopped) PutLocked(next, true);
      }
      // Stop answers only what is in the queue; a work that was in its step at that moment is
      // answered here.
      if (stopped) next->Finished(uoStopped);
    }
    // Checked between steps only: with 2 ms slices and a 50 ms round, about 25 full slices fit.
    if (TClock::now() >= roundEnd) {
      std::function<void()> wakeUp;
      {
        std::lock_guard guard(FLock);
        if (FQueue.empty()) return ended;
        wakeUp = FWakeUp;
      }
      // Another round after the event loop's own events.
      if (wakeUp) wakeUp();
      return ended;
    }
  }
}

int TUiDispatcher::WaitAndProcess(std::chrono::milliseconds ATimeout) {
  {
    std::unique_lock wait(FLock);
    // Stop ends the wait early too.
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

void TUiDispatcher::SetLimits(int AMaxWaiting, std::chrono::milliseconds ASlice, std::chrono::milliseconds ARound) {
  std::lock_guard guard(FLock);
  // Keeps at least one place, so that a limit of 0 does not refuse every work.
  FMaxWaiting = std::max(1, AMaxWaiting);
  FSlice = ASlice;
  FRound = ARound;
}

void TUiDispatcher::Stop() {
  std::vector<std::shared_ptr<TWork>> cancelled;
  {
    std::lock_guard guard(FLock);
    FStopped = true;
    // Moved out first so that Finished can run without the lock; a second Stop finds nothing left
    // to answer.
    for (auto& [key, work] : FQueue) cancelled.push_back(std::move(work));
    FQueue.clear();
  }
  FQueued.notify_all();
  for (const auto& work : cancelled) work->Finished(uoStopped);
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
