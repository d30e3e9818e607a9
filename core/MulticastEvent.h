// Multicast events: an event object, owned by the object that publishes it, to
// which any number of handlers subscribe; Notify calls them all.
//
//   TMulticastEvent<TModel*> FOnModelChanged{this};          // publisher: this
//   FOnModelChanged.AddHandler({view, &TView::ModelChanged}); // object handler
//   FOnModelChanged.AddHandler(FOnModelChanged.MakeAnonymousHandler([](TModel* const&) {...}));
//   FOnModelChanged.Notify(model);
//
// Handlers run in the order they were added, all object handlers (bound methods,
// compared by object and method) before all anonymous handlers (closures,
// compared by the closure object). A pass works on a snapshot of the handler
// lists: a handler added during a pass is first called in the next one; an
// object handler removed before its turn is skipped, an anonymous one is still
// called. Before every handler the event checks again that it may fire, so a
// handler that disables the event or unregisters its publisher stops the pass.
//
// TMulticastEventManager knows which events are alive and which publishers and
// subscribers are usable: an object that unregisters is unusable (its handlers
// are detached from every event, and the events it publishes never fire again);
// a model object that is being freed, is freed or destroyed, or is in an undo or
// redo (IMulticastEventParticipant) is unusable while that lasts. Objects are
// known by their serial number, never by address, so a new object at a freed
// object's address starts with a clean slate; and an object that goes without
// unregistering is forgotten at its destruction (its handlers leave every event,
// the events it publishes are dropped), so no event ever calls a freed object.
// The manager keeps, per object, the events that hold its handlers and the
// events it publishes, and each event its handlers by method and by object: an
// object's unregistration or destruction visits only those events and handlers,
// so tearing many objects down costs time in proportion to their handlers.
//
// Threads: one lock guards the manager and all handler lists; Notify holds it
// only between handlers, never while one runs. Events, subscribers and their
// destruction may thus be used from several threads, but an object must not be
// destroyed on one thread while another thread's pass may still call it: hand
// notifications to the thread that owns the objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Method.h"
#include "runtime/Object.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EMulticastEvent, Exception);

// Implemented by objects whose usability for notifications changes with their
// life cycle (the model objects of the object model).
class IMulticastEventParticipant {
public:
  // True while the object must neither publish nor be notified.
  virtual bool IsMulticastSuppressed() const = 0;

protected:
  ~IMulticastEventParticipant() = default;
};

class TMulticastEventBase;
namespace multicast_event_detail {
struct TManagerState;
}

class TMulticastEventManager {
public:
  // Makes the object usable (again); harmless when it is.
  static void Register(TObject* ASubscriberOrPublisher);
  // Makes the object unusable: its handlers leave every event, and every event it
  // publishes is disabled for good. Raises EMulticastEvent "Unbalanced
  // unregistration: 0x%x" (the address) when it is unregistered already.
  static void Unregister(TObject* ASubscriberOrPublisher);
  // False for none, for an unusable participant and for an unregistered object;
  // true for a registered one or one never seen.
  static bool IsPublisherEnabled(const TObject* AObject);

  // Objects with an entry in the register (registered or unregistered, alive).
  static int RegisteredCount();
  // Events alive and not dropped.
  static int LiveEventCount();
  // The events and the handler entries visited on behalf of objects that unregistered or went, since the
  // program started: the work of tearing objects down, which grows with their own handlers alone (a test of that
  // growth counts these visits instead of timing them).
  static std::uint64_t VisitCount();
  // Forgets every entry and drops every event (unit finalisation).
  static void Finalize();

private:
  friend class TMulticastEventBase;
  static multicast_event_detail::TManagerState& State();
  // The destruction hook: forgets an observed object that goes.
  static void ObjectDestroyed(TObject* AObject) noexcept;
  static void DropLocked(multicast_event_detail::TManagerState& AState, TMulticastEventBase* AEvent);
  // Visits an event on behalf of the object with serial ASerial: every visit goes through here and is counted.
  static void ForgetLocked(multicast_event_detail::TManagerState& AState, TMulticastEventBase* AEvent,
                           std::uint64_t ASerial, bool ADestroyed) noexcept;
};

// The part of every event that does not depend on its arguments.
class TMulticastEventBase : public TObject {
public:
  explicit TMulticastEventBase(TObject* APublisher);
  ~TMulticastEventBase() override;
  TMulticastEventBase(const TMulticastEventBase&) = delete;
  TMulticastEventBase& operator=(const TMulticastEventBase&) = delete;

  std::string ClassName() const override { return "TMulticastEvent"; }

  bool Enabled() const;
  void SetEnabled(bool AValue);
  TObject* Publisher() const;
  // Alive, enabled, and its publisher is none or usable.
  bool CanProc() const;

  // Detaches every object handler whose subscriber is AObject (the handlers stay
  // listed; passes skip them).
  virtual void RemoveSubscriber(TObject* AObject) = 0;

protected:
  // The lock over the manager and all handler lists.
  static std::unique_lock<std::recursive_mutex> LockManager();
  static bool IsLiveLocked(std::uint64_t AEventSerial);
  static bool IsPublisherEnabledLocked(const TObject* AObject);
  bool CanProcLocked() const;
  // The subscriber of a handler bound to AObject: the object, or, for an event,
  // its publisher. Asks to hear of the end of both.
  static TObject* SubscriberOfLocked(TObject* ABound);
  // Joins the set of live events; called last by the constructor that sets
  // FForget, so no other thread reaches a half-built event.
  void Activate();
  // Leaves the set of live events and the manager's indexes; called first thing
  // by every destructor, so no other thread reaches a half-destroyed event.
  void Retire() noexcept;
  // The manager's index of the objects an event holds handlers of: the event
  // names an object (a handler's bound object or subscriber) on its first such
  // handler and stops naming it when its last goes.
  void InvolveLocked(std::uint64_t ASerial);
  void UninvolveLocked(std::uint64_t ASerial) noexcept;
  // What the manager does to an event on behalf of an object, through a plain
  // function pointer (never the event's virtual table, which the event's own
  // thread rewrites while constructing or destroying it): detach the subscriber
  // with this serial (Unregister), or forget every handler bound to or
  // subscribed as it (its destruction).
  enum class TForgetMode : std::uint8_t { Subscriber, Destroyed };
  using TForgetProc = void (*)(TMulticastEventBase* AEvent, std::uint64_t ASerial, TForgetMode AMode);
  TForgetProc FForget = nullptr;

  [[noreturn]] static void RaiseNotAnObject();
  // Counts handler entries a visit of the manager looked at (see TMulticastEventManager::VisitCount).
  static void CountVisitsLocked(std::size_t AEntries) noexcept;

private:
  friend class TMulticastEventManager;
  bool FEnabled = true;
  TObject* FPublisher = nullptr;
  std::uint64_t FPublisherSerial = 0;
  // The objects this event is listed under in the manager's index.
  std::unordered_set<std::uint64_t> FInvolved;
};

template <class Signature>
class TMulticastEventOf;

template <class... Args>
class TMulticastEventOf<void(Args...)> : public TMulticastEventBase {
public:
  using TObjectHandlerProc = Method<void(Args...)>;
  using TAnonymousHandler = std::function<void(Args...)>;
  // A reference-counted closure; two are the same handler when they are the same closure object.
  using TAnonymousHandlerProc = std::shared_ptr<const TAnonymousHandler>;

  template <class F>
  static TAnonymousHandlerProc MakeAnonymousHandler(F&& AFunction) {
    return std::make_shared<const TAnonymousHandler>(std::forward<F>(AFunction));
  }

  explicit TMulticastEventOf(TObject* APublisher) : TMulticastEventBase(APublisher) {
    FForget = &forget;
    Activate();
  }
  ~TMulticastEventOf() override { Retire(); }

  // Appends the handler unless it is listed. An object handler must be bound to a
  // TObject (or to none: such a handler is never called); raises EMulticastEvent otherwise.
  void AddHandler(const TObjectHandlerProc& AHandler) {
    auto lock = LockManager();
    if (FByHandler.contains(AHandler)) return;
    TObject* bound = AHandler.BoundTObject();
    if (AHandler.Object() && !bound) RaiseNotAnObject();
    TObject* subscriber = SubscriberOfLocked(bound);
    const auto entry = FEntries.insert(FEntries.end(), TEntry{AHandler, bound ? bound->Serial() : 0, subscriber,
                                                              subscriber ? subscriber->Serial() : 0, true});
    FByHandler.emplace(AHandler, entry);
    index(entry, entry->BoundSerial);
    if (entry->SubscriberSerial != entry->BoundSerial) index(entry, entry->SubscriberSerial);
  }
  void AddHandler(const TAnonymousHandlerProc& AHandler) {
    auto lock = LockManager();
    if (!AHandler || findAnonymous(AHandler) >= 0) return;
    FAnonymousHandlers.push_back(AHandler);
  }
  // Removes the handler and its subscriber; nothing when absent.
  void RemoveHandler(const TObjectHandlerProc& AHandler) {
    auto lock = LockManager();
    if (const auto found = FByHandler.find(AHandler); found != FByHandler.end()) erase(found->second);
  }
  void RemoveHandler(const TAnonymousHandlerProc& AHandler) {
    auto lock = LockManager();
    if (const int i = findAnonymous(AHandler); i >= 0) FAnonymousHandlers.erase(FAnonymousHandlers.begin() + i);
  }
  bool HasHandler(const TObjectHandlerProc& AHandler) const {
    auto lock = LockManager();
    return FByHandler.contains(AHandler);
  }
  bool HasHandler(const TAnonymousHandlerProc& AHandler) const {
    auto lock = LockManager();
    return findAnonymous(AHandler) >= 0;
  }
  int ObjectHandlerCount() const {
    auto lock = LockManager();
    return static_cast<int>(FEntries.size());
  }
  int AnonymousHandlerCount() const {
    auto lock = LockManager();
    return static_cast<int>(FAnonymousHandlers.size());
  }

  // Calls the handlers (see the head of the file). An exception of a handler
  // ends the pass and reaches the caller; the event stays intact.
  void Notify(Args... AArgs) {
    const std::uint64_t self = Serial();
    std::vector<std::pair<TObjectHandlerProc, std::uint64_t>> objects;
    std::vector<TAnonymousHandlerProc> anonymous;
    {
      auto lock = LockManager();
      if (!CanProcLocked()) return;
      objects.reserve(FEntries.size());
      for (const TEntry& e : FEntries) objects.emplace_back(e.Handler, e.BoundSerial);
      anonymous = FAnonymousHandlers;
    }
    for (const auto& [handler, boundSerial] : objects) {
      {
        auto lock = LockManager();
        // A handler may have destroyed the event: look it up by serial first.
        if (!IsLiveLocked(self) || !CanProcLocked()) return;
        // Called when it is still listed for the same object, with its subscriber attached and usable.
        const auto found = FByHandler.find(handler);
        if (found == FByHandler.end()) continue;
        const TEntry& entry = *found->second;
        if (entry.BoundSerial != boundSerial || !entry.Attached || !IsPublisherEnabledLocked(entry.Subscriber))
          continue;
      }
      handler(AArgs...);
    }
    for (const TAnonymousHandlerProc& h : anonymous) {
      {
        auto lock = LockManager();
        if (!IsLiveLocked(self) || !CanProcLocked()) return;
      }
      (*h)(AArgs...);
    }
  }

  void RemoveSubscriber(TObject* AObject) override {
    if (!AObject) return;
    auto lock = LockManager();
    forget(this, AObject->Serial(), TForgetMode::Subscriber);
  }

private:
  // An object handler in the order added. Its subscriber (the object it serves,
  // see SubscriberOfLocked) stays attached until that object unregisters or
  // goes; a handler without one stays listed and is skipped.
  struct TEntry {
    TObjectHandlerProc Handler;
    std::uint64_t BoundSerial;
    TObject* Subscriber;
    std::uint64_t SubscriberSerial;
    bool Attached;
  };
  using TEntryAt = typename std::list<TEntry>::iterator;
  struct THandlerHash {
    std::size_t operator()(const TObjectHandlerProc& AHandler) const noexcept {
      return std::hash<const void*>()(AHandler.Object());
    }
  };

  static void forget(TMulticastEventBase* AEvent, std::uint64_t ASerial, TForgetMode AMode) {
    auto* self = static_cast<TMulticastEventOf*>(AEvent);
    const auto found = self->FBySerial.find(ASerial);
    if (found == self->FBySerial.end()) return;
    // Each entry is listed once under a serial; erasing one leaves the others' places valid.
    const std::vector<TEntryAt> entries = found->second;
    CountVisitsLocked(entries.size());
    for (const TEntryAt& entry : entries) {
      if (AMode == TForgetMode::Destroyed && entry->BoundSerial == ASerial) self->erase(entry);
      else if (entry->Attached && entry->SubscriberSerial == ASerial) self->detach(entry);
    }
  }

  void index(TEntryAt AEntry, std::uint64_t ASerial) {
    if (ASerial == 0) return;
    std::vector<TEntryAt>& entries = FBySerial[ASerial];
    if (entries.empty()) InvolveLocked(ASerial);
    entries.push_back(AEntry);
  }
  void unindex(TEntryAt AEntry, std::uint64_t ASerial) noexcept {
    if (ASerial == 0) return;
    const auto found = FBySerial.find(ASerial);
    if (found == FBySerial.end()) return;
    std::vector<TEntryAt>& entries = found->second;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == AEntry) {
        entries[i] = entries.back();
        entries.pop_back();
        break;
      }
    if (entries.empty()) {
      FBySerial.erase(found);
      UninvolveLocked(ASerial);
    }
  }
  void detach(TEntryAt AEntry) noexcept {
    if (!AEntry->Attached) return;
    if (AEntry->SubscriberSerial != AEntry->BoundSerial) unindex(AEntry, AEntry->SubscriberSerial);
    AEntry->Attached = false;
  }
  void erase(TEntryAt AEntry) noexcept {
    detach(AEntry);
    unindex(AEntry, AEntry->BoundSerial);
    FByHandler.erase(AEntry->Handler);
    FEntries.erase(AEntry);
  }

  int findAnonymous(const TAnonymousHandlerProc& AHandler) const {
    for (std::size_t i = 0; i < FAnonymousHandlers.size(); ++i)
      if (FAnonymousHandlers[i] == AHandler) return static_cast<int>(i);
    return -1;
  }

  std::list<TEntry> FEntries;
  std::unordered_map<TObjectHandlerProc, TEntryAt, THandlerHash> FByHandler;
  // The entries by their bound object's serial and by their attached subscriber's.
  std::unordered_map<std::uint64_t, std::vector<TEntryAt>> FBySerial;
  std::vector<TAnonymousHandlerProc> FAnonymousHandlers;
};

// An event whose handlers receive the arguments read-only.
template <class... T>
class TMulticastEvent : public TMulticastEventOf<void(const T&...)> {
public:
  using TMulticastEventOf<void(const T&...)>::TMulticastEventOf;
};

using TMulticastEventNoArgs = TMulticastEvent<>;

// An event whose handlers receive their own copy of the argument, which they may change.
template <class T1>
class TNonconstMulticastEvent : public TMulticastEventOf<void(T1)> {
public:
  using TMulticastEventOf<void(T1)>::TMulticastEventOf;
};

}  // namespace qvx
