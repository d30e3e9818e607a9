#include "core/MulticastEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GrowthRatio.h"

namespace qvx {
namespace multicast_event_test {

using TLog = std::vector<std::string>;

// A subscriber whose handlers log "<name>" or "<name>:<value>".
class TSubscriber : public TObject {
public:
  TSubscriber(std::string AName, TLog& ALog) : FName(std::move(AName)), FLog(ALog) {}
  void OnNoArgs() { FLog.push_back(FName); }
  void OnInt(const int& AValue) { FLog.push_back(FName + ":" + std::to_string(AValue)); }
  void OnChange(int AValue) {
    AValue += 100;
    FLog.push_back(FName + ":" + std::to_string(AValue));
  }
  TMulticastEventNoArgs::TObjectHandlerProc NoArgs() { return {this, &TSubscriber::OnNoArgs}; }
  TMulticastEvent<int>::TObjectHandlerProc Int() { return {this, &TSubscriber::OnInt}; }

  std::string FName;
  TLog& FLog;
};

struct MulticastEventTest : ::testing::Test {
  TLog log;
  TObject publisher;
  TMulticastEventNoArgs event{&publisher};

  TMulticastEventNoArgs::TAnonymousHandlerProc anonymous(const std::string& name) {
    return TMulticastEventNoArgs::MakeAnonymousHandler([this, name] { log.push_back(name); });
  }
};

TEST_F(MulticastEventTest, HandlersRunOnceEachObjectHandlersFirstInOrderOfAddition) {
  TSubscriber a("a", log), b("b", log);
  auto x = anonymous("x");
  auto y = anonymous("y");
  event.AddHandler(y);
  event.AddHandler(a.NoArgs());
  event.AddHandler(x);
  event.AddHandler(b.NoArgs());
  event.AddHandler(a.NoArgs());
  event.AddHandler(y);
  event.Notify();
  EXPECT_EQ(log, (TLog{"a", "b", "y", "x"}));

  event.RemoveHandler(a.NoArgs());
  event.RemoveHandler(y);
  EXPECT_FALSE(event.HasHandler(a.NoArgs()));
  EXPECT_FALSE(event.HasHandler(y));
  log.clear();
  event.Notify();
  EXPECT_EQ(log, (TLog{"b", "x"}));
  // Removing an absent handler does nothing.
  event.RemoveHandler(a.NoArgs());
  event.RemoveHandler(anonymous("never"));
}

TEST_F(MulticastEventTest, ChangesDuringAPass) {
  TSubscriber a("a", log), b("b", log), late("late", log);
  auto x = anonymous("x");
  // Removes b (an object handler: skipped in this pass) and x (anonymous: still
  // called in this pass), and adds late (first called in the next pass).
  struct TRemover : TObject {
    TMulticastEventNoArgs* Event = nullptr;
    TSubscriber* B = nullptr;
    TSubscriber* Late = nullptr;
    TMulticastEventNoArgs::TAnonymousHandlerProc X;
    TLog* Log = nullptr;
    void Run() {
      Log->push_back("remover");
      Event->RemoveHandler(B->NoArgs());
      Event->RemoveHandler(X);
      Event->AddHandler(Late->NoArgs());
    }
  } r;
  r.Event = &event;
  r.B = &b;
  r.Late = &late;
  r.X = x;
  r.Log = &log;
  event.AddHandler(a.NoArgs());
  event.AddHandler({&r, &TRemover::Run});
  event.AddHandler(b.NoArgs());
  event.AddHandler(x);
  event.Notify();
  EXPECT_EQ(log, (TLog{"a", "remover", "x"}));
  log.clear();
  event.Notify();
  EXPECT_EQ(log, (TLog{"a", "remover", "late"}));
}

TEST_F(MulticastEventTest, DisablingOrUnregisteringThePublisherStopsThePass) {
  struct TStopper : TObject {
    TMulticastEventNoArgs* Event;
    TObject* Publisher;
    bool Unregister = false;
    void Run() {
      if (Unregister) TMulticastEventManager::Unregister(Publisher);
      else Event->SetEnabled(false);
    }
  } stopper;
  stopper.Event = &event;
  stopper.Publisher = &publisher;
  TSubscriber a("a", log);
  event.AddHandler({&stopper, &TStopper::Run});
  event.AddHandler(a.NoArgs());
  event.AddHandler(anonymous("x"));
  event.Notify();
  EXPECT_TRUE(log.empty());
  event.SetEnabled(true);
  stopper.Unregister = true;
  event.Notify();
  EXPECT_TRUE(log.empty());
  // The publisher's events never fire again, also after it registers again.
  TMulticastEventManager::Register(&publisher);
  EXPECT_FALSE(event.CanProc());
  event.SetEnabled(true);
  event.Notify();
  EXPECT_TRUE(log.empty());
}

TEST_F(MulticastEventTest, AHandlerWithoutObjectIsNeverCalled) {
  event.AddHandler(
      TMulticastEventNoArgs::TObjectHandlerProc(static_cast<TSubscriber*>(nullptr), &TSubscriber::OnNoArgs));
  event.AddHandler(anonymous("x"));
  event.Notify();
  EXPECT_EQ(log, (TLog{"x"}));
}

TEST_F(MulticastEventTest, AnUnregisteredSubscriberIsDetachedFromEveryEvent) {
  TObject otherPublisher;
  TMulticastEvent<int> other(&otherPublisher);
  TSubscriber s("s", log), t("t", log);
  event.AddHandler(s.NoArgs());
  other.AddHandler(s.Int());
  other.AddHandler(t.Int());
  TMulticastEventManager::Unregister(&s);
  event.Notify();
  other.Notify(5);
  EXPECT_EQ(log, (TLog{"t:5"}));
  EXPECT_TRUE(event.HasHandler(s.NoArgs()));
  EXPECT_FALSE(TMulticastEventManager::IsPublisherEnabled(&s));
  // Registering again makes it usable, but its handlers stay detached.
  TMulticastEventManager::Register(&s);
  log.clear();
  other.Notify(6);
  EXPECT_EQ(log, (TLog{"t:6"}));
}

TEST_F(MulticastEventTest, UnregisterTwiceIsUnbalanced) {
  TObject o;
  TMulticastEventManager::Unregister(&o);  // never registered: fine
  try {
    TMulticastEventManager::Unregister(&o);
    ADD_FAILURE() << "no error";
  } catch (const EMulticastEvent& e) {
    EXPECT_EQ(e.Message().rfind("Unbalanced unregistration: 0x", 0), 0u);
  }
  TMulticastEventManager::Register(&o);
  TMulticastEventManager::Unregister(&o);
  EXPECT_FALSE(TMulticastEventManager::IsPublisherEnabled(nullptr));
}

TEST_F(MulticastEventTest, AnExceptionEndsThePassAndTheEventStillWorks) {
  struct TThrower : TObject {
    bool Throw = true;
    void Run() {
      if (Throw) throw Exception("handler failed");
    }
  } thrower;
  TSubscriber a("a", log);
  event.AddHandler({&thrower, &TThrower::Run});
  event.AddHandler(a.NoArgs());
  EXPECT_THROW(event.Notify(), Exception);
  EXPECT_TRUE(log.empty());
  thrower.Throw = false;
  event.Notify();
  EXPECT_EQ(log, (TLog{"a"}));
}

TEST_F(MulticastEventTest, ArgumentsReachTheHandlers) {
  TObject p;
  TMulticastEvent<int> ints(&p);
  TNonconstMulticastEvent<int> changes(&p);
  TSubscriber a("a", log), b("b", log);
  ints.AddHandler(a.Int());
  ints.AddHandler(TMulticastEvent<int>::MakeAnonymousHandler([&](const int& v) { log.push_back(std::to_string(v)); }));
  ints.Notify(3);
  // Each handler of a non-const event gets its own copy to change.
  changes.AddHandler({&a, &TSubscriber::OnChange});
  changes.AddHandler({&b, &TSubscriber::OnChange});
  changes.Notify(1);
  EXPECT_EQ(log, (TLog{"a:3", "3", "a:101", "b:101"}));

  TMulticastEvent<int, std::string, double> three(&p);
  std::string seen;
  three.AddHandler(TMulticastEvent<int, std::string, double>::MakeAnonymousHandler(
      [&](const int& i, const std::string& s, const double& d) {
        seen = std::to_string(i) + s + std::to_string(d > 1);
      }));
  three.Notify(2, "x", 1.5);
  EXPECT_EQ(seen, "2x1");
}

TEST_F(MulticastEventTest, AnEventSubscribedToAnotherCountsItsPublisherAsSubscriber) {
  TObject relayPublisher;
  auto relay = std::make_unique<TMulticastEventNoArgs>(&relayPublisher);
  TSubscriber a("a", log);
  relay->AddHandler(a.NoArgs());
  event.AddHandler({relay.get(), &TMulticastEventNoArgs::Notify});
  event.Notify();
  EXPECT_EQ(log, (TLog{"a"}));
  // The relay's publisher is the subscriber: unregistering it detaches the relay.
  TMulticastEventManager::Unregister(&relayPublisher);
  log.clear();
  event.Notify();
  EXPECT_TRUE(log.empty());
  // A destroyed relay leaves the event.
  relay.reset();
  EXPECT_EQ(event.ObjectHandlerCount(), 0);
  event.Notify();
}

TEST_F(MulticastEventTest, ObjectsThatGoWithoutUnregisteringAreForgotten) {
  const int registered = TMulticastEventManager::RegisteredCount();
  auto s = std::make_unique<TSubscriber>("s", log);
  TMulticastEventManager::Register(s.get());
  event.AddHandler(s->NoArgs());
  EXPECT_EQ(TMulticastEventManager::RegisteredCount(), registered + 1);
  s.reset();  // no Unregister
  EXPECT_EQ(TMulticastEventManager::RegisteredCount(), registered);
  EXPECT_EQ(event.ObjectHandlerCount(), 0);
  event.Notify();  // calls nothing, touches nothing freed
  EXPECT_TRUE(log.empty());

  // Objects made afterwards (possibly at the same address) start usable.
  for (int i = 0; i < 50; ++i) {
    auto t = std::make_unique<TSubscriber>("t", log);
    EXPECT_TRUE(TMulticastEventManager::IsPublisherEnabled(t.get()));
    event.AddHandler(t->NoArgs());
    event.Notify();
    TMulticastEventManager::Unregister(t.get());
  }
  EXPECT_EQ(log.size(), 50u);
  EXPECT_EQ(TMulticastEventManager::RegisteredCount(), registered);
}

TEST_F(MulticastEventTest, AnEventThatOutlivesItsPublisherNeverFires) {
  auto p = std::make_unique<TObject>();
  TMulticastEventNoArgs orphan(p.get());
  orphan.AddHandler(anonymous("x"));
  const int live = TMulticastEventManager::LiveEventCount();
  p.reset();
  EXPECT_EQ(TMulticastEventManager::LiveEventCount(), live - 1);
  EXPECT_EQ(orphan.Publisher(), nullptr);
  orphan.Notify();
  EXPECT_TRUE(log.empty());
}

TEST_F(MulticastEventTest, AHandlerMayDestroyTheEvent) {
  auto doomed = std::make_unique<TMulticastEventNoArgs>(&publisher);
  auto killer = TMulticastEventNoArgs::MakeAnonymousHandler([&] { doomed.reset(); });
  doomed->AddHandler(killer);
  doomed->AddHandler(anonymous("after"));
  TMulticastEventNoArgs* raw = doomed.get();
  raw->Notify();
  EXPECT_EQ(doomed, nullptr);
  EXPECT_TRUE(log.empty());
}

// Objects that each publish an event another object hears and hear one shared
// event (centre-line segments of a line, listening to the project's step),
// torn down: each visits only its own handlers, so the visits of n objects grow
// in proportion to n (2,048 centre lines once took 21 s, every object visiting
// every live event and every handler of the shared event). The visits are
// counted, not timed, so the verdict does not depend on the machine's load.
TEST_F(MulticastEventTest, TearingDownManyObjectsVisitsInProportionToThem) {
  struct TPart : TObject {
    explicit TPart(TMulticastEventNoArgs& AShared) : Own(this) {
      TMulticastEventManager::Register(this);
      AShared.AddHandler({this, &TPart::On});
    }
    ~TPart() override { TMulticastEventManager::Unregister(this); }
    void On() {}
    TMulticastEventNoArgs Own;
  };
  struct TWhole : TObject {
    void On() {}
  };
  const int live = TMulticastEventManager::LiveEventCount();
  // Other events alive meanwhile, which a tear-down must not visit.
  std::vector<std::unique_ptr<TMulticastEventNoArgs>> bystanders;
  const auto tearDown = [&](std::size_t ACount) -> std::uint64_t {
    TWhole whole;
    std::vector<std::unique_ptr<TPart>> parts;
    for (std::size_t i = 0; i < ACount; ++i) {
      parts.push_back(std::make_unique<TPart>(event));
      parts.back()->Own.AddHandler({&whole, &TWhole::On});
      bystanders.push_back(std::make_unique<TMulticastEventNoArgs>(&publisher));
    }
    const std::uint64_t before = TMulticastEventManager::VisitCount();
    parts.clear();
    return TMulticastEventManager::VisitCount() - before;
  };
  EXPECT_GT(tearDown(4), 0u);  // the shared event is visited for each part
  EXPECT_LT(test::CountedGrowthRatio(1024, tearDown), test::kLinearCountBound);
  EXPECT_EQ(event.ObjectHandlerCount(), 0);
  bystanders.clear();
  EXPECT_EQ(TMulticastEventManager::LiveEventCount(), live);
}

// ---------------------------------------------------------------------------

TEST(MulticastEventConcurrency, EventsOfSeparateThreadsAndOneSharedEvent) {
  TObject sharedPublisher;
  TMulticastEvent<int> shared(&sharedPublisher);
  std::atomic<int> sharedCalls{0};
  auto counter = TMulticastEvent<int>::MakeAnonymousHandler([&](const int&) { ++sharedCalls; });
  shared.AddHandler(counter);

  struct TCounter : TObject {
    std::atomic<int> Calls{0};
    void On(const int&) { ++Calls; }
  };
  // Subscribers of the shared event live as long as any thread may notify it:
  // an object is never destroyed while another thread's pass may still call it.
  std::vector<std::unique_ptr<TCounter>> sharedSubs;
  for (int t = 0; t < 4; ++t) sharedSubs.push_back(std::make_unique<TCounter>());
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      TCounter* sharedSub = sharedSubs[static_cast<std::size_t>(t)].get();
      for (int round = 0; round < 100; ++round) {
        // Own publisher, event and subscriber, made and freed on this thread.
        auto publisher = std::make_unique<TObject>();
        TMulticastEventManager::Register(publisher.get());
        auto own = std::make_unique<TMulticastEvent<int>>(publisher.get());
        auto sub = std::make_unique<TCounter>();
        own->AddHandler({sub.get(), &TCounter::On});
        own->Notify(round);
        if (sub->Calls != 1) ++failures;
        // Subscribing to and notifying the shared event meanwhile.
        shared.AddHandler({sharedSub, &TCounter::On});
        shared.Notify(round);
        shared.RemoveHandler({sharedSub, &TCounter::On});
        if (round % 2) TMulticastEventManager::Unregister(publisher.get());
        sub.reset();                            // without unregistering: forgotten by every event
        if (round % 3 == 0) publisher.reset();  // before its event: the event is dropped
        own->Notify(round);
        own.reset();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(sharedCalls, 400);
  EXPECT_EQ(shared.ObjectHandlerCount(), 0);
  for (const auto& sub : sharedSubs) EXPECT_GE(sub->Calls, 100);
}

}  // namespace multicast_event_test
}  // namespace qvx
