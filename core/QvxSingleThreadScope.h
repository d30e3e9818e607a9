// While a TQvxSingleThreadScope lives, every task and loop its thread starts
// through TQvxTaskController runs in that thread, as with the hidden toggle
// TASKS_FORCE_SINGLE_THREAD, but for this thread only: the toggle, which other
// threads read meanwhile, stays as it is. Scopes nest.
//
//   const TQvxSingleThreadScope single;
//   TQvxTaskController::ExecuteThreaded("Fill", [&] { Fill(); });  // runs here
#pragma once

namespace qvx {

class TQvxSingleThreadScope {
public:
  TQvxSingleThreadScope();
  ~TQvxSingleThreadScope();
  TQvxSingleThreadScope(const TQvxSingleThreadScope&) = delete;
  TQvxSingleThreadScope& operator=(const TQvxSingleThreadScope&) = delete;
  // Whether a scope of this thread lives.
  static bool Active();
};

}  // namespace qvx
