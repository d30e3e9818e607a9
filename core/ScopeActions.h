// Scope actions: guards that run a procedure when they go out of scope, on every
// exit or only when the scope is left by a new exception, and memory guards built
// on them that free objects when a scope ends.
//
//   auto guard = OnScopeExit([&] { file.Close(); });
//   TFoo* a; TBar* b;
//   auto memory = GuardMemoryOnExit(a, b);   // both set to nullptr now, freed (b first) at scope end
//   a = new TFoo; b = new TBar;
//
// A guard is move-only; moving hands the procedure over, so it runs once.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "runtime/Exceptions.h"

namespace qvx {

// A guard that runs its procedure when it is destroyed (or assigned over).
// Made as a failure action, it runs only when the scope is left by an exception
// that was not already in flight when the guard was made.
class TScopeExitAction {
public:
  using TProc = std::function<void()>;

  // Raises EArgumentException "Guard function is not assigned." when `action` is empty.
  explicit TScopeExitAction(TProc action);
  TScopeExitAction(TScopeExitAction&& other) noexcept;
  // Releases this guard first (its procedure runs as at scope end), then takes over `other`.
  TScopeExitAction& operator=(TScopeExitAction&& other) noexcept;
  TScopeExitAction(const TScopeExitAction&) = delete;
  TScopeExitAction& operator=(const TScopeExitAction&) = delete;
  // Runs the procedure if it is still there. An exception from the procedure
  // cannot leave a destructor: it is dropped. Use Execute to see it.
  ~TScopeExitAction();

  // Forgets the procedure: releasing the guard then does nothing of its own.
  void Cancel() noexcept { FAction = nullptr; }
  // True while the guard still holds a procedure.
  bool Assigned() const noexcept { return static_cast<bool>(FAction); }
  // Releases now, as at scope end, but lets an exception of the procedure through.
  void Execute();

  // Makes this action also hold `next`, which is released right after this
  // action's own procedure has run.
  void SetNext(TScopeExitAction next);

protected:
  TScopeExitAction(TProc action, int uncaughtAtCreation);

private:
  void Release() noexcept;
  void ReleaseThrowing();

  TProc FAction;
  // Uncaught exceptions when a failure action was made; -1 for an exit action.
  int FUncaughtAtCreation = -1;
  std::unique_ptr<TScopeExitAction> FNext;
};

// A guard whose procedure runs only when the scope is left by a new exception.
class TScopeFailureAction : public TScopeExitAction {
public:
  explicit TScopeFailureAction(TProc action) : TScopeExitAction(std::move(action), std::uncaught_exceptions()) {}
};

// What the scope-action routines return: a move-only guard. A failure action
// keeps its kind inside, so it may be held as an IScopeAction.
using IScopeAction = TScopeExitAction;

// The procedure runs when the guard goes, however the scope is left.
inline IScopeAction OnScopeExit(TScopeExitAction::TProc action) { return TScopeExitAction(std::move(action)); }

// The procedure runs only when the scope is left by a new exception; a guard made
// inside an exception handler does not run when the handler ends normally.
inline IScopeAction OnScopeFailure(TScopeExitAction::TProc action) { return TScopeFailureAction(std::move(action)); }

namespace scope_actions_detail {
// Frees an object as its kind wants it: objects of the object model through their
// Free(), other objects with delete. Nothing happens for nullptr.
template <class T>
void FreeObject(T* object) {
  if (!object) return;
  if constexpr (requires { object->Free(); }) object->Free();
  else delete object;
}
}  // namespace scope_actions_detail

// An exit action that frees `object` (once) when it goes.
template <class T>
IScopeAction FreeLater(T* object) {
  return OnScopeExit([object]() mutable {
    T* doomed = std::exchange(object, nullptr);
    scope_actions_detail::FreeObject(doomed);
  });
}

// As FreeLater(object); the returned action also holds `next`, which runs after the object is freed.
template <class T>
IScopeAction FreeLater(T* object, IScopeAction next) {
  IScopeAction action = FreeLater(object);
  action.SetNext(std::move(next));
  return action;
}

// Sets every variable to nullptr at once, then returns the action that `maker`
// builds from a procedure which frees the variables' objects from the last to the
// first, setting each variable back to nullptr. A variable that is still nullptr
// when the action runs frees nothing.
template <class Maker, class... T>
IScopeAction GuardMemory(Maker&& maker, T*&... variables) {
  ((variables = nullptr), ...);
  std::array<std::function<void()>, sizeof...(T)> frees{
      [slot = &variables] { scope_actions_detail::FreeObject(std::exchange(*slot, nullptr)); }...};
  return std::forward<Maker>(maker)([frees = std::move(frees)] {
    for (auto it = frees.rbegin(); it != frees.rend(); ++it) (*it)();
  });
}

// GuardMemory with OnScopeExit: the objects are freed however the scope is left.
template <class... T>
  requires(sizeof...(T) >= 1)
IScopeAction GuardMemoryOnExit(T*&... variables) {
  return GuardMemory([](TScopeExitAction::TProc proc) { return OnScopeExit(std::move(proc)); }, variables...);
}

// GuardMemory with OnScopeFailure: the object is freed only when a new exception leaves the scope.
template <class T>
IScopeAction GuardMemoryOnFailure(T*& variable) {
  return GuardMemory([](TScopeExitAction::TProc proc) { return OnScopeFailure(std::move(proc)); }, variable);
}

}  // namespace qvx
