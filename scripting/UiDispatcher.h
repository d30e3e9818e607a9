// Runs calls of the scripting server's connection threads on the program's
// user-interface thread. A connection thread queues its call and waits; the
// user-interface thread runs queued calls when it comes to them
// (ProcessPending, from its event loop: the Qt side wakes it through the
// wake-up callback). While the program is in a modal state (the busy check
// says so when the call's turn comes) a call is not run but answered as busy,
// so that no handler runs inside a modal dialog or a running script. Stopping
// answers every waiting call as stopped and refuses new ones until Restart.
//
//   TUiDispatcher dispatcher;
//   // connection thread:
//   if (dispatcher.RunOnUiThread([&] { handler->Handle(content); }) != TUiDispatcher::uoDone) ...
//   // user-interface thread, from its loop:
//   dispatcher.ProcessPending();
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace qvx {

class TUiDispatcher {
public:
  enum TOutcome : std::uint8_t { uoDone, uoBusy, uoStopped };

  TUiDispatcher() = default;
  ~TUiDispatcher();
  TUiDispatcher(const TUiDispatcher&) = delete;
  TUiDispatcher& operator=(const TUiDispatcher&) = delete;

  // Queues the call and waits until the user-interface thread ran it (uoDone;
  // an exception of the call is raised here), found the program busy
  // (uoBusy) or the dispatcher was stopped (uoStopped). Called on the
  // user-interface thread itself, the call runs at once.
  TOutcome RunOnUiThread(std::function<void()> ACall);

  // The user-interface thread's side: runs the calls queued so far; answers how many ran.
  int ProcessPending();
  // Waits up to the time for a queued call, then runs the queue; for loops
  // without an event loop of their own.
  int WaitAndProcess(std::chrono::milliseconds ATimeout);
  // The thread that ProcessPending runs on (the constructing thread until set).
  void SetUiThread();

  // Called (on a connection thread) whenever a call was queued.
  void SetWakeUp(std::function<void()> AWakeUp);
  // Asked on the user-interface thread before each call: true answers it busy.
  void SetBusyCheck(std::function<bool()> AIsBusy);
  // Asked on the user-interface thread before each call: true stops the
  // dispatcher (Stop), so that once the program is asked to end, the calls
  // that wait behind one running are answered stopped instead of run.
  void SetStopCheck(std::function<bool()> AStopRequested);

  // Answers the waiting calls as stopped and refuses new ones.
  void Stop();
  void Restart();
  bool Stopped() const;
  int PendingCount() const;

private:
  struct TPending;
  bool IsUiThread() const;

  mutable std::mutex FLock;
  std::condition_variable FQueued;
  std::deque<std::shared_ptr<TPending>> FQueue;
  std::function<void()> FWakeUp;
  std::function<bool()> FIsBusy;
  std::function<bool()> FStopRequested;
  bool FStopped = false;
  std::thread::id FUiThread = std::this_thread::get_id();
};

}  // namespace qvx
