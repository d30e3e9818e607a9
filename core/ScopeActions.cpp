#include "core/ScopeActions.h"

namespace qvx {

TScopeExitAction::TScopeExitAction(TProc action) : TScopeExitAction(std::move(action), -1) {}

TScopeExitAction::TScopeExitAction(TProc action, int uncaughtAtCreation)
    : FAction(std::move(action)), FUncaughtAtCreation(uncaughtAtCreation) {
  if (!FAction) throw EArgumentException("Guard function is not assigned.");
}

TScopeExitAction::TScopeExitAction(TScopeExitAction&& other) noexcept
    : FAction(std::exchange(other.FAction, nullptr)),
      FUncaughtAtCreation(other.FUncaughtAtCreation),
      FNext(std::move(other.FNext)) {}

TScopeExitAction& TScopeExitAction::operator=(TScopeExitAction&& other) noexcept {
  if (this != &other) {
    Release();
    FAction = std::exchange(other.FAction, nullptr);
    FUncaughtAtCreation = other.FUncaughtAtCreation;
    FNext = std::move(other.FNext);
  }
  return *this;
}

TScopeExitAction::~TScopeExitAction() { Release(); }

void TScopeExitAction::Execute() { ReleaseThrowing(); }

void TScopeExitAction::SetNext(TScopeExitAction next) { FNext = std::make_unique<TScopeExitAction>(std::move(next)); }

void TScopeExitAction::Release() noexcept {
  try {
    ReleaseThrowing();
  } catch (...) {
    // Nothing may leave a destructor; the procedure's failure ends here.
  }
}

void TScopeExitAction::ReleaseThrowing() {
  // A failure action stands down unless an exception newer than the guard is on its way out.
  if (FUncaughtAtCreation >= 0 && std::uncaught_exceptions() <= FUncaughtAtCreation) FAction = nullptr;
  const TProc action = std::exchange(FAction, nullptr);
  // The next action goes after this one's procedure, also when the procedure raises.
  const std::unique_ptr<TScopeExitAction> next = std::move(FNext);
  if (action) action();
}

}  // namespace qvx
