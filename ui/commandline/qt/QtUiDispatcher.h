// The scripting server's user-interface calls on the Qt event loop: a call
// queued by a connection thread wakes the event loop, which runs the queue.
// While a modal dialog or a pop-up is up, or the extra busy check says so
// (a running script), calls are answered busy rather than run inside it.
//
//   TUiDispatcher dispatcher;
//   TQtUiDispatcher bridge(dispatcher, [&] { return project->GetIsInterpreterBusy(); });
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace qvx {

class TUiDispatcher;

class TQtUiDispatcher {
public:
  // Made on the thread of the application's event loop; the dispatcher outlives the bridge.
  explicit TQtUiDispatcher(TUiDispatcher& ADispatcher, std::function<bool()> AIsBusy = {});
  ~TQtUiDispatcher();
  TQtUiDispatcher(const TQtUiDispatcher&) = delete;
  TQtUiDispatcher& operator=(const TQtUiDispatcher&) = delete;

  // True while a modal widget or a pop-up is active.
  static bool InModalState();

private:
  TUiDispatcher& FDispatcher;
  // Cleared when the bridge goes: wake-ups already posted then do nothing.
  std::shared_ptr<std::atomic<TUiDispatcher*>> FTarget;
};

}  // namespace qvx
