/*
 * Keeps the shared register that decides whether an event may fire and which objects may be
 * notified, plus the argument-independent half of each event. Activate enters an event in the
 * manager's tables and Retire takes it out; between the two, Unregister and ObjectDestroyed use
 * the Involved and Published indexes to reach just the events concerned. One recursive mutex
 * guards all of this state, and methods ending in Locked expect the caller to hold it.
 */
#include "core/MulticastEvent.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/Format.h"

namespace qvx {

namespace multicast_event_detail {

struct TManagerState {
  std::recursive_mutex Mutex;
  // Per object serial: true registered (usable), false unregistered. Entries of
  // destroyed objects are removed, so the register holds living objects only.
  std::unordered_map<std::uint64_t, bool> Register;
  // Live events by serial.
  std::unordered_map<std::uint64_t, TMulticastEventBase*> LiveEvents;
  // Per object serial: the events that hold handlers bound to it or serving it,
  // and the events it publishes (alive, dropped or not).
  std::unordered_map<std::uint64_t, std::unordered_set<TMulticastEventBase*>> Involved;
  std::unordered_map<std::uint64_t, std::unordered_set<TMulticastEventBase*>> Published;
  // The events and handler entries visited for objects that unregistered or went.
  std::uint64_t Visits = 0;
};

// The events of one entry of an index, to visit while the visits change it.
std::vector<TMulticastEventBase*> EventsOf(
    const std::unordered_map<std::uint64_t, std::unordered_set<TMulticastEventBase*>>& AIndex, std::uint64_t ASerial) {
  const auto found = AIndex.find(ASerial);
  if (found == AIndex.end()) return {};
  return {found->second.begin(), found->second.end()};
}

}  // namespace multicast_event_detail

using multicast_event_detail::TManagerState;

// Made on first use and never freed: observed objects may end after static destruction.
TManagerState& TMulticastEventManager::State() {
  static TManagerState* state = [] {
    auto* s = new TManagerState;
    SetObjectDestroyedHook(&TMulticastEventManager::ObjectDestroyed);
    return s;
  }();
  return *state;
}

// Dropping leaves the Published and Involved indexes alone. SetEnabled(true) does not revive a
// dropped event, since CanProcLocked also demands an entry in LiveEvents.
void TMulticastEventManager::DropLocked(TManagerState& AState, TMulticastEventBase* AEvent) {
  AEvent->FEnabled = false;
  AState.LiveEvents.erase(AEvent->Serial());
}

void TMulticastEventManager::ForgetLocked(TManagerState& AState, TMulticastEventBase* AEvent, std::uint64_t ASerial,
                                          bool ADestroyed) noexcept {
  ++AState.Visits;
  AEvent->FForget(
      AEvent, ASerial,
      ADestroyed ? TMulticastEventBase::TForgetMode::Destroyed : TMulticastEventBase::TForgetMode::Subscriber);
}

void TMulticastEventManager::ObjectDestroyed(TObject* AObject) noexcept {
  TManagerState& s = State();
  std::lock_guard lock(s.Mutex);
  const std::uint64_t serial = AObject->Serial();
  s.Register.erase(serial);
  // The object's own events are passed over here because the loop below drops them whole.
  for (TMulticastEventBase* event : multicast_event_detail::EventsOf(s.Involved, serial))
    if (event->FPublisher != AObject && s.LiveEvents.contains(event->Serial())) ForgetLocked(s, event, serial, true);
  // Events that outlive their publisher never fire again and forget it.
  if (const auto published = s.Published.find(serial); published != s.Published.end()) {
    for (TMulticastEventBase* event : published->second) {
      DropLocked(s, event);
      event->FPublisher = nullptr;
      event->FPublisherSerial = 0;
    }
    s.Published.erase(published);
  }
}

void TMulticastEventManager::Register(TObject* ASubscriberOrPublisher) {
  if (!ASubscriberOrPublisher) return;
  TManagerState& s = State();
  std::lock_guard lock(s.Mutex);
  // Overwrites an earlier unregistration, but dropped events stay dropped and detached handlers
  // stay detached; such a handler must be removed and added again to be called.
  s.Register[ASubscriberOrPublisher->Serial()] = true;
  ASubscriberOrPublisher->ObserveLifetime();
}

void TMulticastEventManager::Unregister(TObject* ASubscriberOrPublisher) {
  if (!ASubscriberOrPublisher) return;
  TManagerState& s = State();
  std::lock_guard lock(s.Mutex);
  const std::uint64_t serial = ASubscriberOrPublisher->Serial();
  // Only an explicit false entry is an error: an object that was never registered may be
  // unregistered once, and a second call throws before anything changes.
  if (auto it = s.Register.find(serial); it != s.Register.end() && !it->second)
    throw EMulticastEvent(Format("Unbalanced unregistration: 0x%x",
                                 {static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(ASubscriberOrPublisher))}));
  s.Register[serial] = false;
  ASubscriberOrPublisher->ObserveLifetime();
  for (TMulticastEventBase* event : multicast_event_detail::EventsOf(s.Involved, serial))
    if (event->FPublisher != ASubscriberOrPublisher && s.LiveEvents.contains(event->Serial()))
      ForgetLocked(s, event, serial, false);
  // The Published entry is kept, so that the publisher's later destruction can still find these
  // events and clear their FPublisher.
  for (TMulticastEventBase* event : multicast_event_detail::EventsOf(s.Published, serial)) DropLocked(s, event);
}

bool TMulticastEventManager::IsPublisherEnabled(const TObject* AObject) {
  auto lock = TMulticastEventBase::LockManager();
  return TMulticastEventBase::IsPublisherEnabledLocked(AObject);
}

int TMulticastEventManager::RegisteredCount() {
  TManagerState& s = State();
  std::lock_guard lock(s.Mutex);
  return static_cast<int>(s.Register.size());
}

int TMulticastEventManager::LiveEventCount() {
  TManagerState& s = State();
  std::lock_guard lock(s.Mutex);
  return static_cast<int>(s.LiveEvents.size());
}

std::uint64_t TMulticastEventManager::VisitCount() {
  TManagerState& s = State();
  std::lock_guard lock(s.Mutex);
  return s.Visits;
}

void TMulticastEventManager::Finalize() {
  TManagerState& s = State();
  std::lock_guard lock(s.Mutex);
  // Involved and Published are left in place, because events that still exist take themselves out
  // of them in Retire.
  for (auto& [serial, event] : s.LiveEvents) event->FEnabled = false;
  s.LiveEvents.clear();
  s.Register.clear();
}

// ---------------------------------------------------------------------------

TMulticastEventBase::TMulticastEventBase(TObject* APublisher) : FPublisher(APublisher) {}

void TMulticastEventBase::Activate() {
  TManagerState& s = TMulticastEventManager::State();
  std::lock_guard lock(s.Mutex);
  s.LiveEvents.emplace(Serial(), this);
  if (FPublisher) {
    FPublisher->ObserveLifetime();
    FPublisherSerial = FPublisher->Serial();
    s.Published[FPublisherSerial].insert(this);
  }
}

TMulticastEventBase::~TMulticastEventBase() { Retire(); }

// Runs twice for an event, from the derived destructor and then from the base one; the second pass
// finds FInvolved empty and the publisher serial 0 and changes nothing.
void TMulticastEventBase::Retire() noexcept {
  TManagerState& s = TMulticastEventManager::State();
  std::lock_guard lock(s.Mutex);
  s.LiveEvents.erase(Serial());
  for (const std::uint64_t serial : FInvolved)
    if (const auto found = s.Involved.find(serial); found != s.Involved.end()) {
      found->second.erase(this);
      if (found->second.empty()) s.Involved.erase(found);
    }
  FInvolved.clear();
  if (FPublisherSerial != 0)
    if (const auto found = s.Published.find(FPublisherSerial); found != s.Published.end()) {
      found->second.erase(this);
      if (found->second.empty()) s.Published.erase(found);
    }
  FPublisherSerial = 0;
}

void TMulticastEventBase::InvolveLocked(std::uint64_t ASerial) {
  // FInvolved mirrors the manager's index and the two change together, so a serial already in the
  // set is not entered again and Retire can find the event's entries without searching the whole
  // index.
  if (FInvolved.insert(ASerial).second) TMulticastEventManager::State().Involved[ASerial].insert(this);
}

void TMulticastEventBase::UninvolveLocked(std::uint64_t ASerial) noexcept {
  if (FInvolved.erase(ASerial) == 0) return;
  auto& involved = TMulticastEventManager::State().Involved;
  if (const auto found = involved.find(ASerial); found != involved.end()) {
    found->second.erase(this);
    if (found->second.empty()) involved.erase(found);
  }
}

// The lock moves to the caller and is held until the returned object is destroyed, so it must be
// kept in a named variable.
std::unique_lock<std::recursive_mutex> TMulticastEventBase::LockManager() {
  return std::unique_lock<std::recursive_mutex>(TMulticastEventManager::State().Mutex);
}

bool TMulticastEventBase::Enabled() const {
  auto lock = LockManager();
  return FEnabled;
}

void TMulticastEventBase::SetEnabled(bool AValue) {
  auto lock = LockManager();
  FEnabled = AValue;
}

TObject* TMulticastEventBase::Publisher() const {
  auto lock = LockManager();
  return FPublisher;
}

bool TMulticastEventBase::CanProc() const {
  auto lock = LockManager();
  return CanProcLocked();
}

// Takes a serial rather than an event, so that Notify can ask it after a handler has destroyed the
// event.
bool TMulticastEventBase::IsLiveLocked(std::uint64_t AEventSerial) {
  return TMulticastEventManager::State().LiveEvents.contains(AEventSerial);
}

// An event without a publisher may fire. The null test is needed, since IsPublisherEnabledLocked
// answers false for null.
bool TMulticastEventBase::CanProcLocked() const {
  return IsLiveLocked(Serial()) && FEnabled && (!FPublisher || IsPublisherEnabledLocked(FPublisher));
}

// Notify judges subscribers with this too. Suppression is tested first and overrides a
// registration; an object without an entry counts as usable.
bool TMulticastEventBase::IsPublisherEnabledLocked(const TObject* AObject) {
  if (!AObject) return false;
  if (const auto* participant = dynamic_cast<const IMulticastEventParticipant*>(AObject))
    if (participant->IsMulticastSuppressed()) return false;
  const auto& reg = TMulticastEventManager::State().Register;
  const auto it = reg.find(AObject->Serial());
  return it == reg.end() || it->second;
}

// For a handler that is a method of another event, such as event B's Notify listed on event A, the
// subscriber is B's publisher, so the handler is detached when that publisher unregisters. If B
// has no publisher the result is null, and A's Notify skips the handler.
TObject* TMulticastEventBase::SubscriberOfLocked(TObject* ABound) {
  if (!ABound) return nullptr;
  ABound->ObserveLifetime();
  if (auto* event = dynamic_cast<TMulticastEventBase*>(ABound)) {
    if (event->FPublisher) event->FPublisher->ObserveLifetime();
    return event->FPublisher;
  }
  return ABound;
}

// Adds to the one visit ForgetLocked counts per event: an event with 3 entries for the object
// raises Visits by 1 + 3 = 4.
void TMulticastEventBase::CountVisitsLocked(std::size_t AEntries) noexcept {
  TMulticastEventManager::State().Visits += AEntries;
}

void TMulticastEventBase::RaiseNotAnObject() { throw EMulticastEvent("An object handler must be bound to a TObject"); }

}  // namespace qvx
