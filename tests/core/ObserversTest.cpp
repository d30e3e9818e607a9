/*
 * Checks how a TObservable calls its TObserver objects, and how a listener follows a
 * TEnumerableObjectList. Most tests share a fixture that holds one observable, a log and the
 * observers it owns; comparing the log with a list checks both who was called and in what order.
 * Several handlers change or free the objects that are calling them, so the state left after the
 * pass is checked too.
 */
#include "core/Observers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace observers_test {

// Observers that log their notifications as "<name>" or "<name>:<kind>".
struct Fixture : ::testing::Test {
  std::vector<std::string> log;
  TObservable observable;

  // The fixture keeps ownership, so a test must not delete the result. The pointer stays valid
  // when the vector grows, because only the unique_ptr moves.
  TObserver* make(const std::string& name) {
    owned.push_back(std::make_unique<TObserver>(TNotifyEvent([this, name](TObject*) { log.push_back(name); })));
    return owned.back().get();
  }
  // Declared last and so destroyed first: the observers go while the observable they may be
  // attached to still exists.
  std::vector<std::unique_ptr<TObserver>> owned;
};

using ObserversTest = Fixture;

TEST_F(ObserversTest, LastAttachedIsNotifiedFirstAndAttachIsIdempotent) {
  TObserver* a = make("A");
  TObserver* b = make("B");
  TObserver* c = make("C");
  // The second a neither adds an entry nor moves the first one; had it moved to the end, the log
  // would start with A.
  for (TObserver* o : {a, b, c, a}) observable.AttachObserver(o);
  EXPECT_EQ(observable.ObserverCount(), 3);
  observable.NotifyObservers();
  EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(ObserversTest, ChangesDuringAPassAreFollowed) {
  TObserver* a = make("A");
  TObserver* b = make("B");
  TObserver* c = make("C");
  TObserver* late = make("late");
  // C detaches itself, then detaches B before B's turn, and attaches a new observer.
  c->SetOnNotify([&](TObject*) {
    log.push_back("C");
    observable.DetachObserver(c);
    observable.DetachObserver(b);
    observable.AttachObserver(late);
  });
  // C is called first. Its handler turns the list A, B, C into A, late; the pass goes on with A,
  // and late is first heard in the next pass.
  for (TObserver* o : {a, b, c}) observable.AttachObserver(o);
  observable.NotifyObservers();
  EXPECT_EQ(log, (std::vector<std::string>{"C", "A"}));
  log.clear();
  observable.NotifyObservers();
  EXPECT_EQ(log, (std::vector<std::string>{"late", "A"}));
}

TEST_F(ObserversTest, FreeingTheObservableInAHandlerEndsThePass) {
  auto* doomed = new TObservable;
  TObserver* a = make("A");
  TObserver* b = make("B");
  b->SetOnNotify([&](TObject*) {
    log.push_back("B");
    // B was attached last and is called first, so A is still waiting when the observable goes. The
    // pass has to stop without giving A its turn.
    delete doomed;
  });
  doomed->AttachObserver(a);
  doomed->AttachObserver(b);
  doomed->NotifyObservers();
  EXPECT_EQ(log, (std::vector<std::string>{"B"}));
  EXPECT_EQ(a->ObservableCount(), 0);
  EXPECT_EQ(b->ObservableCount(), 0);
}

TEST_F(ObserversTest, UpdateLockCollapsesToOnePlainNotification) {
  std::vector<std::int32_t> kinds;
  TObserver observer{TNotifyEventExtended([&](TObject*, std::int32_t kind) { kinds.push_back(kind); })};
  observable.AttachObserver(&observer);
  observable.BeginUpdate();
  observable.BeginUpdate();
  // Two locks are open, so these calls send nothing yet. The first EndUpdate keeps silent, the
  // second sends one notification, and its kind is the default instead of 7.
  for (int i = 0; i < 3; ++i) observable.NotifyObservers(&observable, 7);
  observable.EndUpdate();
  EXPECT_TRUE(kinds.empty());
  observable.EndUpdate();
  EXPECT_EQ(kinds, (std::vector<std::int32_t>{TObserver::kDefaultNotificationKind}));
  observable.EndUpdate();  // an extra one does nothing
  EXPECT_EQ(kinds.size(), 1u);
  EXPECT_FALSE(observable.IsLocked());
}

TEST_F(ObserversTest, BothFormsReachTheHandlerSetLast) {
  std::vector<std::string> got;
  TObserver plain{TNotifyEvent([&](TObject*) { got.push_back("plain"); })};
  TObserver extended{TNotifyEventExtended([&](TObject*, std::int32_t kind) {
    got.push_back(TObserver::IsDefaultNotification(kind) ? "default" : std::to_string(kind));
  })};
  plain.Notify(nullptr, 5);
  extended.Notify(nullptr);
  extended.Notify(nullptr, 5);
  EXPECT_EQ(got, (std::vector<std::string>{"plain", "default", "5"}));
  extended.SetEnabled(false);
  extended.Notify(nullptr);
  extended.Notify(nullptr, 1);
  EXPECT_EQ(got.size(), 3u);
}

TEST_F(ObserversTest, SenderIsTheParentObject) {
  TObject parent;
  TObservable withParent(&parent);
  TObject* sender = nullptr;
  TObserver observer{TNotifyEvent([&](TObject* s) { sender = s; })};
  withParent.AttachObserver(&observer);
  withParent.NotifyObservers();
  EXPECT_EQ(sender, &parent);
  observable.AttachObserver(&observer);
  observable.NotifyObservers();
  EXPECT_EQ(sender, &observable);
}

TEST_F(ObserversTest, FreeingAnObserverDetachesItEverywhere) {
  TObservable second;
  auto* observer = new TObserver;
  observable.AttachObserver(observer);
  second.AttachObserver(observer);
  delete observer;
  EXPECT_EQ(observable.ObserverCount(), 0);
  EXPECT_EQ(second.ObserverCount(), 0);
}

TEST_F(ObserversTest, SixthNestedNotificationRaises) {
  int depth = 0;
  std::string error;
  TObserver recursive{TNotifyEvent([&](TObject*) {
    // Ends the recursion should the limit under test not hold.
    if (++depth > 10) return;
    try {
      // Starts a pass inside the running one: at depth 1 the second, at depth 5 the sixth, which
      // raises. The exception is caught here, so the outer passes can finish.
      observable.NotifyObservers();
    } catch (const EEnumerableObjectList& e) {
      if (error.empty()) error = e.Message() + " at " + std::to_string(depth);
    }
  })};
  observable.AttachObserver(&recursive);
  observable.NotifyObservers();
  EXPECT_EQ(error, "Too many concurrent listeners. Perhaps infinite recursion? at 5");
  // The listeners of the failed passes are gone again.
  log.clear();
  // Past the guard the handler returns at once, so this call needs a single pass and must not
  // raise.
  depth = 100;
  observable.NotifyObservers();
}

TEST_F(ObserversTest, FreeObservableGivesALastNotificationAndClearsTheField) {
  std::unique_ptr<TObservable> field;
  bool destroying = true;
  TObject owner;
  CreateObservableFor(&owner, field, destroying);
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(destroying);
  TObject* sender = nullptr;
  TObserver observer{TNotifyEvent([&](TObject* s) {
    sender = s;
    // The exception reaches the caller, yet the field is cleared, the flag set and the observer
    // detached.
    throw Exception("handler failed");
  })};
  field->AttachObserver(&observer);
  EXPECT_THROW(FreeObservable(field, destroying), Exception);
  EXPECT_EQ(field, nullptr);
  EXPECT_TRUE(destroying);
  EXPECT_EQ(sender, &owner);
  EXPECT_EQ(observer.ObservableCount(), 0);
}

TEST(EnumerableObjectListTest, ListenersHearAdditionsAndRemovalsBeforeOwnedItemsAreFreed) {
  struct Probe : TObject {
    bool* freed;
    explicit Probe(bool* f) : freed(f) {}
    ~Probe() override { *freed = true; }
  };
  std::vector<std::string> heard;
  bool freed = false;
  {
    TEnumerableObjectListListener listener;  // outlives the list, which tells it when it goes
    TEnumerableObjectList list;              // owning
    listener.FOnAddToList = [&](TObject*) { heard.push_back("add"); };
    listener.FOnRemoveFromList = [&](TObject*) { heard.push_back(freed ? "remove-after-free" : "remove"); };
    listener.FOnListDestroy = [&](TObject* sender) { heard.push_back(sender ? "destroy?" : "destroy"); };
    list.AddListener(&listener);
    auto* probe = new Probe(&freed);
    list.Add(probe);
    list.Delete(0);
    EXPECT_TRUE(freed);
    // Without this reset the removal by Extract would be logged as "remove-after-free".
    freed = false;
    auto* kept = new TObject;
    list.Add(kept);
    // Extract is heard as a removal too, but hands the object back unfreed, so the test deletes
    // it.
    EXPECT_EQ(list.Extract(kept), kept);
    delete kept;
    list.Add(new TObject);  // freed with the list, silently
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"add", "remove", "add", "remove", "add", "destroy"}));
}

}  // namespace observers_test
}  // namespace qvx
