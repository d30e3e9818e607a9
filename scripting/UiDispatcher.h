// Runs work of the scripting server on the program's user-interface thread.
// Work is queued from any thread; the user-interface thread runs it when it
// comes to it (ProcessPending, from its event loop: the Qt side wakes it
// through the wake-up callback). Work comes in slices: each step runs until
// its slice's time is up, and between steps the work not yet begun here goes
// first (the small before the larger, the least held first), then the work
// that has had the least time, so that a newcomer's small request waits for a
// slice of each request before it, never for a long request as a whole, and
// in a burst of new requests for the smaller ones only. While the
// program is in a modal state (the busy check says so when the work's turn
// comes) work is not run but answered as busy, so that no handler runs inside
// a modal dialog or a running script. Stopping answers all waiting work as
// stopped and refuses new work until Restart.
//
//   TUiDispatcher dispatcher;
//   // connection thread:
//   if (dispatcher.RunOnUiThread([&] { handler->Handle(content); }) != TUiDispatcher::uoDone) ...
//   dispatcher.Submit(work);                  // or work in slices, without waiting for it
//   // user-interface thread, from its loop:
//   dispatcher.ProcessPending();
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

namespace qvx {

class TUiDispatcher {
public:
  enum TOutcome : std::uint8_t { uoDone, uoBusy, uoStopped };

  // Work for the user-interface thread, in steps.
  class TWork {
  public:
    virtual ~TWork() = default;
    // Runs the next part on the user-interface thread: true once the work
    // needs that thread no more, false when AUntil passed first (it goes on
    // when its turn comes again). Must not raise.
    virtual bool Step(std::chrono::steady_clock::time_point AUntil) = 0;
    // How it ended, once: uoDone after its last step; uoBusy when the program
    // was in a modal state at its turn or it gave its place to a newcomer;
    // uoStopped. Called on the user-interface thread, or on the thread that
    // submits or stops.
    virtual void Finished(TOutcome AOutcome) = 0;
    // The time the work has had so far; each step's time is told with Ran.
    virtual std::chrono::nanoseconds Served() const { return {}; }
    // What it holds, as the server's budget counts it now: 0 a newcomer's
    // small request (tiny), 1 a light one, 2 a heavy one (it may grow
    // heavier as it works). Places are kept for the lighter.
    virtual int Level() const { return 0; }
    // What it holds (of the server's budget): of the works not yet begun,
    // the one that holds least goes first.
    virtual std::size_t Size() const { return 0; }
    virtual void Ran(std::chrono::nanoseconds) {}
  };

  TUiDispatcher() = default;
  ~TUiDispatcher();
  TUiDispatcher(const TUiDispatcher&) = delete;
  TUiDispatcher& operator=(const TUiDispatcher&) = delete;

  // Queues the call and waits until the user-interface thread ran it (uoDone;
  // an exception of the call is raised here), found the program busy
  // (uoBusy) or the dispatcher was stopped (uoStopped). Called on the
  // user-interface thread itself, the call runs at once. The call is one step.
  TOutcome RunOnUiThread(std::function<void()> ACall);
  // Queues the work without waiting for it. Places are kept by level, as the
  // budget keeps its room: heavy works take at most three quarters of
  // MaxWaiting, light and heavy together at most seven eighths, the tiny the
  // rest. A work counts at the level it has now, so works that came tiny and
  // grew heavy count as heavy. A newcomer that finds no place of its level
  // takes the place of the heavier work that has had the most time (answered
  // busy); when no heavier work has had any, the newcomer is answered busy at
  // once, before it costs the thread anything: works once begun are never
  // given up for others of their kind.
  void Submit(std::shared_ptr<TWork> AWork);

  // The user-interface thread's side: runs waiting work, step by step, until
  // none waits or it has run for a round (then it asks to be woken again, so
  // that an event loop runs its own events between rounds); answers how many
  // works ended.
  int ProcessPending();
  // Waits up to the time for queued work, then runs it; for loops without an
  // event loop of their own.
  int WaitAndProcess(std::chrono::milliseconds ATimeout);
  // The thread that ProcessPending runs on (the constructing thread until set).
  void SetUiThread();
  bool OnUiThread() const { return IsUiThread(); }

  // Called (on any thread) whenever work was queued.
  void SetWakeUp(std::function<void()> AWakeUp);
  // Asked on the user-interface thread before each step: true answers the work busy.
  void SetBusyCheck(std::function<bool()> AIsBusy);
  // Asked on the user-interface thread before each step: true stops the
  // dispatcher (Stop), so that once the program is asked to end, the work
  // that waits behind the one running is answered stopped instead of run.
  void SetStopCheck(std::function<bool()> AStopRequested);
  // The most works waiting, a step's time and a round's.
  void SetLimits(int AMaxWaiting, std::chrono::milliseconds ASlice, std::chrono::milliseconds ARound);

  // Answers the waiting work as stopped and refuses new work.
  void Stop();
  void Restart();
  bool Stopped() const;
  int PendingCount() const;

private:
  class TCall;
  bool IsUiThread() const;
  // Under the lock: queued, work not yet begun (ABegun clear) before the
  // rest, the small and least held of it first; the rest the least served first.
  void PutLocked(std::shared_ptr<TWork> AWork, bool ABegun);

  mutable std::mutex FLock;
  std::condition_variable FQueued;
  // By (0 small or 1 larger not yet begun, or 2 begun; what it holds, not yet
  // begun; the time it has had, begun; arrival).
  std::map<std::tuple<int, std::size_t, std::int64_t, std::uint64_t>, std::shared_ptr<TWork>> FQueue;
  std::uint64_t FNextSequence = 0;
  std::function<void()> FWakeUp;
  std::function<bool()> FIsBusy;
  std::function<bool()> FStopRequested;
  bool FStopped = false;
  int FMaxWaiting = 256;
  std::chrono::milliseconds FSlice{2}, FRound{50};
  std::thread::id FUiThread = std::this_thread::get_id();
};

}  // namespace qvx
