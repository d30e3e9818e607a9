#include "objects/QvxObjectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Format.h"
#include "tests/objects/ObjectTestClasses.h"

namespace qvx {
namespace object_manager_test {

using objects_test::NewObject;
using objects_test::TTestObject;

struct ObjectRegistryTest : ::testing::Test {
  TQvxObjectManager manager;
  std::vector<QvxPtr<TQvxObject>> holders;
  TQvxObjectRegistry& registry() { return *manager.ObjectRegistry(); }

  TTestObject* named(const std::string& name) {
    TTestObject* o = NewObject(&manager, holders);
    o->SetName(name);
    EXPECT_EQ(o->GetName(), name);
    return o;
  }
};

TEST_F(ObjectRegistryTest, SplitInRootAndIndex) {
  struct Case {
    std::string name;
    bool result;
    std::string root;
    int index;
  };
  const std::vector<Case> cases = {
      {"Plate12", true, "Plate", 12},
      {"Plate_12", true, "Plate_", 12},
      {"Plate", false, "Plate", -1},
      {"123", false, "123", -1},
      {"", false, "", -1},
      {"P99999999999", false, "P99999999999", -1},
      {"P2147483647", true, "P", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string root;
    std::int32_t index = 0;
    EXPECT_EQ(TQvxObjectRegistry::SplitInRootAndIndex(c.name, root, index), c.result);
    EXPECT_EQ(root, c.root);
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(ObjectRegistryTest, GetUniqueName) {
  EXPECT_EQ(registry().GetUniqueName("Plate", -1), "Plate");
  EXPECT_EQ(registry().GetUniqueName("Plate", 0), "Plate_0");
  named("Plate");
  EXPECT_EQ(registry().GetUniqueName("Plate", -1), "Plate_1");
  TTestObject* p1 = named("Plate_1");
  EXPECT_EQ(registry().GetUniqueName("Plate", -1), "Plate_2");
  TTestObject* p2 = named("Plate_2");
  named("Plate_3");
  EXPECT_EQ(registry().GetUniqueName("Plate_3", -1), "Plate_4");
  EXPECT_EQ(registry().GetUniqueName("Plate_1", 7), "Plate_4");
  // Freeing an index below the cached one makes it the next candidate again.
  p2->SetName("Other");
  EXPECT_EQ(registry().GetUniqueName("Plate", -1), "Plate_2");
  // Trailing blanks and separators of the base name go.
  EXPECT_EQ(registry().GetUniqueName("Plate _", 1), "Plate_2");
  EXPECT_EQ(registry().GetUniqueName("Plate \t", -1), "Plate_2");
  (void)p1;
}

TEST(NameNumbersInUseTest, RunsJoinSplitAndAnswerTheFirstFreeNumber) {
  TNameNumbersInUse numbers;
  for (int n : {1, 2, 3, 7, 5, 6}) numbers.Add(n);
  EXPECT_EQ(numbers.RunCount(), 2);  // 1-3 and 5-7
  numbers.Add(4);                    // closes the gap
  EXPECT_EQ(numbers.RunCount(), 1);
  numbers.Add(4);
  numbers.Remove(9);
  EXPECT_EQ(numbers.RunCount(), 1);
  numbers.Remove(1);                 // first of its run
  numbers.Remove(7);                 // last of its run
  numbers.Remove(4);                 // splits the run
  EXPECT_EQ(numbers.RunCount(), 2);  // 2-3 and 5-6
  struct Case {
    std::int64_t from, firstFree;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 1}, {2, 4}, {3, 4}, {4, 4}, {5, 7}, {6, 7}, {7, 7}, {100, 100}}) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(numbers.FirstFreeFrom(c.from), c.firstFree);
  }
  EXPECT_TRUE(numbers.Contains(5));
  EXPECT_FALSE(numbers.Contains(4));
  // The 32-bit edge: after the largest number comes one beyond the range.
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  numbers.Add(top);
  numbers.Add(top - 1);
  EXPECT_EQ(numbers.FirstFreeFrom(top - 1), std::int64_t{top} + 1);
  EXPECT_EQ(numbers.FirstFreeFrom(std::int64_t{top} + 5), std::int64_t{top} + 5);
  for (int n : {2, 3, 5, 6, top, top - 1}) numbers.Remove(n);
  EXPECT_TRUE(numbers.Empty());
}

// Random renames, frees and makes over a few dozen numbers of one root (in any
// letter case, with names of other roots among them): the unique name is
// always the lowest free number at or above the start, as a scan over the names
// finds it. (A name with a leading zero, Plate_01, may leave the lowest free
// number behind the cached one, as the cache has always done.)
TEST_F(ObjectRegistryTest, UniqueNamesMatchAScanAfterRandomChanges) {
  std::mt19937 random(60);
  std::vector<TTestObject*> live;
  const auto randomName = [&] {
    const int n = static_cast<int>(random() % 40);
    switch (random() % 6) {
      case 0: return Format("PLATE_%d", {n});
      case 1: return Format("Plate%d", {n});  // another root
      case 2: return Format("Beam_%d", {n});
      default: return Format("Plate_%d", {n});
    }
  };
  const auto scan = [&](std::int64_t start) {
    while (registry().GetObject(Format("Plate_%d", {start}))) ++start;
    return Format("Plate_%d", {start});
  };
  for (int step = 0; step < 3000; ++step) {
    const unsigned op = random() % 4;
    if (op == 0 || live.empty()) {
      TTestObject* o = NewObject(&manager, holders);
      o->SetName(randomName());
      live.push_back(o);
    } else if (op == 1) {
      live[random() % live.size()]->SetName(randomName());
    } else if (op == 2) {
      const std::size_t i = random() % live.size();
      for (QvxPtr<TQvxObject>& holder : holders)
        if (holder.get() == live[i]) holder.reset();
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      const int start = static_cast<int>(random() % 45) + 1;
      SCOPED_TRACE(step);
      const std::string base = Format("Plate_%d", {start - 1});
      EXPECT_EQ(registry().GetUniqueName(base, -1), registry().GetObject(base) ? scan(start) : base);
      EXPECT_EQ(registry().GetUniqueName("Plate", start), scan(start));
    }
  }
}

TEST_F(ObjectRegistryTest, LookupIgnoresCaseAndSurroundingBlanks) {
  TTestObject* p = named("Plate_1");
  EXPECT_EQ(registry().GetObject("  PLATE_1\t"), p);
  EXPECT_EQ(registry().GetObject("Plate_2"), nullptr);
  EXPECT_EQ(registry().Count(), 1);
}

// A registered object's key is its own name: renames, letter case alone
// included, leave the registry finding it by its current name only, and an
// object that leaves takes its entry along.
TEST_F(ObjectRegistryTest, RenamedObjectsAreFoundByTheirCurrentNameOnly) {
  TTestObject* p = named("Plate_1");
  TTestObject* q = named("Beam_1");
  p->SetName("PLATE_1");
  EXPECT_EQ(p->GetName(), "PLATE_1");
  EXPECT_EQ(registry().GetObject("plate_1"), p);
  p->SetName("Wall_7");
  EXPECT_EQ(registry().GetObject("Plate_1"), nullptr);
  EXPECT_EQ(registry().GetObject("WALL_7"), p);
  EXPECT_EQ(registry().GetUniqueName("Plate_1", -1), "Plate_1");
  // Another object takes the freed name; the first keeps its own.
  TTestObject* r = named("Plate_1");
  EXPECT_EQ(registry().GetObject("plate_1"), r);
  EXPECT_EQ(registry().GetObject("wall_7"), p);
  std::vector<std::string> listed;
  for (const auto& entry : registry()) listed.emplace_back(entry.Key);
  EXPECT_EQ(listed, (std::vector<std::string>{"Beam_1", "Wall_7", "Plate_1"}));
  EXPECT_EQ(registry().Count(), 3);
  q->MarkFreed();
  EXPECT_EQ(registry().GetObject("Beam_1"), nullptr);
  EXPECT_TRUE(q->MarkUnfreed());
  EXPECT_EQ(registry().GetObject("beam_1"), q);
}

TEST_F(ObjectRegistryTest, RegisterAndUnregisterRules) {
  TTestObject* a = named("Shared");
  QvxPtr<TTestObject> loose = TTestObject::Create(nullptr);
  loose->SetName("Shared");
  EXPECT_TRUE(registry().RegisterObject(a));
  EXPECT_FALSE(registry().RegisterObject(loose.get()));
  EXPECT_EQ(registry().GetObject("shared"), a);
  try {
    registry().UnregisterObject(loose.get());
    ADD_FAILURE() << "unregistering another object's name succeeded";
  } catch (const Exception& e) {
    EXPECT_EQ(
        e.Message(),
        "Expected to find \"Shared\" of type \"TTestObject\" at position \"0\" but found one of type \"TTestObject\"");
  }
  registry().UnregisterObject(nullptr);
  loose->SetName("Absent");
  registry().UnregisterObject(loose.get());
  EXPECT_EQ(registry().Count(), 1);
}

// Handlers that log what they hear.
class TListener : public TObject {
public:
  explicit TListener(std::string AName, std::vector<std::string>& ALog) : FName(std::move(AName)), FLog(ALog) {}
  void Registered(TQvxObject* AObject) { FLog.push_back(FName + "+" + AObject->GetName()); }
  void Unregistered(TQvxObject* AObject) { FLog.push_back(FName + "-" + AObject->GetName()); }
  TOnObjectWasRegistered OnRegistered() { return {this, &TListener::Registered}; }
  TOnObjectWasUnregistered OnUnregistered() { return {this, &TListener::Unregistered}; }

private:
  std::string FName;
  std::vector<std::string>& FLog;
};

TEST_F(ObjectRegistryTest, ObserversAreIdentifiedByObjectAndMethod) {
  std::vector<std::string> log;
  TListener first("1", log), second("2", log);
  registry().SubscribeToNotifications(first.OnRegistered(), first.OnUnregistered());
  registry().SubscribeToNotifications(first.OnRegistered(), first.OnUnregistered());
  // The same methods of another object are another subscription.
  registry().SubscribeToNotifications(second.OnRegistered(), second.OnUnregistered());
  EXPECT_EQ(registry().ObserverCount(), 2);

  TTestObject* a = named("A");
  a->SetName("B");
  EXPECT_EQ(log, (std::vector<std::string>{"1+TestObject_1", "2+TestObject_1", "1-TestObject_1", "2-TestObject_1",
                                           "1+A", "2+A", "1-A", "2-A", "1+B", "2+B"}));

  // Unsubscribing the second listener leaves the first one's subscription.
  registry().UnsubscribeFromNotifications(second.OnRegistered(), second.OnUnregistered());
  log.clear();
  a->SetName("C");
  EXPECT_EQ(log, (std::vector<std::string>{"1-B", "1+C"}));
  registry().UnsubscribeFromNotifications(first.OnRegistered(), first.OnUnregistered());
  EXPECT_EQ(registry().ObserverCount(), 0);
}

// Keeps its default name as a number until the name is read.
class TLazyNamed : public TTestObject {
  QVX_METACLASS(TLazyNamed, TTestObject)

protected:
  bool DefersDefaultName() const override { return true; }
};

// The same, taking its identifier only when asked for it: such an object keeps
// the number of its default name without a block for its name and identifier.
class TLazyNamedAndIdentified : public TLazyNamed {
  QVX_METACLASS(TLazyNamedAndIdentified, TLazyNamed)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "LazyNamed"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override {
    FUniqueIDDeferred = true;
    inherited::ConstructCreate(AObjectManager);
  }
};

// The same, named as every object is.
class TEagerNamed : public TTestObject {
  QVX_METACLASS(TEagerNamed, TTestObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "LazyNamed"; }
};

// Objects whose default names wait are named, found, renamed, freed and
// brought back as objects named at once are: the same names in the same
// order, whatever other objects take or leave numbers of the root. An
// identifier asked for meanwhile is registered and leaves the name as it was.
template <class Lazy>
void ExpectNamesAndLookupsMatchObjectsNamedAtOnce() {
  TQvxObjectManager lazyManager, eagerManager;
  TQvxObjectRegistry& lazyNames = *lazyManager.ObjectRegistry();
  TQvxObjectRegistry& eagerNames = *eagerManager.ObjectRegistry();
  std::vector<QvxPtr<TQvxObject>> lazyHolders, eagerHolders;
  std::vector<TQvxObject*> lazy, eager;
  std::mt19937 random(278);
  for (int step = 0; step < 4000; ++step) {
    SCOPED_TRACE(step);
    const unsigned op = random() % 8;
    if (op <= 2 || lazy.empty()) {
      lazy.push_back(NewObject<Lazy>(&lazyManager, lazyHolders));
      eager.push_back(NewObject<TEagerNamed>(&eagerManager, eagerHolders));
    } else if (op == 3) {
      // A plain object takes a number of the root, or another name.
      const std::string name = random() % 2 ? Format("LazyNamed_%d", {static_cast<int>(random() % 60)}) : "Other";
      NewObject(&lazyManager, lazyHolders)->SetName(name);
      NewObject(&eagerManager, eagerHolders)->SetName(name);
    } else if (op == 4) {
      const std::size_t i = random() % lazy.size();
      const std::string name =
          random() % 3 ? Format("LAZYNAMED_%d", {static_cast<int>(random() % 60)}) : Format("Renamed_%d", {step});
      lazy[i]->SetName(name);
      eager[i]->SetName(name);
    } else if (op == 5) {
      const std::size_t i = random() % lazy.size();
      for (QvxPtr<TQvxObject>& holder : lazyHolders)
        if (holder.get() == lazy[i]) holder.reset();
      for (QvxPtr<TQvxObject>& holder : eagerHolders)
        if (holder.get() == eager[i]) holder.reset();
      lazy.erase(lazy.begin() + static_cast<std::ptrdiff_t>(i));
      eager.erase(eager.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (op == 6 && random() % 4 == 0) {
      const std::size_t i = random() % lazy.size();
      const std::string name = lazy[i]->GetName();
      const TUniqueID id = lazy[i]->UniqueID();
      EXPECT_FALSE(id.IsEmpty());
      EXPECT_EQ(lazyManager.DefaultUIDRegister()->Get(id), lazy[i]);
      EXPECT_EQ(lazy[i]->GetName(), name);
    } else if (op == 6) {
      const std::size_t i = random() % lazy.size();
      if (lazy[i]->IsFreed()) {
        EXPECT_EQ(lazy[i]->MarkUnfreed(), eager[i]->MarkUnfreed());
      } else {
        lazy[i]->MarkFreed();
        eager[i]->MarkFreed();
      }
    } else {
      const std::string name = Format("lazynamed_%d", {static_cast<int>(random() % 70)});
      TQvxObject* found = lazyNames.GetObject(name);
      TQvxObject* expected = eagerNames.GetObject(name);
      EXPECT_EQ(found ? found->GetName() : "", expected ? expected->GetName() : "");
      EXPECT_EQ(lazyNames.GetUniqueName("LazyNamed_1", -1), eagerNames.GetUniqueName("LazyNamed_1", -1));
    }
    EXPECT_EQ(lazyNames.Count(), eagerNames.Count());
  }
  ASSERT_GT(lazyNames.DeferredNameCount(), 0);
  // Each name is held by the twin of the object that holds it among the others.
  const auto placeOf = [](const std::vector<TQvxObject*>& AObjects, const TQvxObject* AObject) {
    return std::find(AObjects.begin(), AObjects.end(), AObject) - AObjects.begin();
  };
  for (std::size_t i = 0; i < lazy.size(); ++i) {
    EXPECT_EQ(lazy[i]->GetName(), eager[i]->GetName());
    EXPECT_EQ(placeOf(lazy, lazyNames.GetObject(lazy[i]->GetName())),
              placeOf(eager, eagerNames.GetObject(eager[i]->GetName())));
  }
  // A walk over the entries meets every registered object.
  std::set<std::string> lazyListed, eagerListed;
  for (const auto& entry : lazyNames) lazyListed.insert(entry.Value->GetName());
  for (const auto& entry : eagerNames) eagerListed.insert(entry.Value->GetName());
  EXPECT_EQ(lazyListed, eagerListed);
  EXPECT_EQ(lazyNames.DeferredNameCount(), 0);
}

TEST(DeferredDefaultNamesTest, NamesAndLookupsMatchObjectsNamedAtOnce) {
  ExpectNamesAndLookupsMatchObjectsNamedAtOnce<TLazyNamed>();
}

TEST(DeferredDefaultNamesTest, NamesAndLookupsMatchWhenTheIdentifierWaitsToo) {
  ExpectNamesAndLookupsMatchObjectsNamedAtOnce<TLazyNamedAndIdentified>();
}

// An object read from a file takes its stored identifier beside the number of
// its default name; a stored name another object holds is refused and leaves
// both as they were; a rename and the free work as for any
// object, and the register forgets the identifier with the object.
TEST(DeferredDefaultNamesTest, AStoredIdentifierBesideAWaitingDefaultName) {
  TQvxObjectManager manager;
  TQvxObjectRegistry& names = *manager.ObjectRegistry();
  std::vector<QvxPtr<TQvxObject>> holders;
  NewObject<TLazyNamedAndIdentified>(&manager, holders);
  TQvxObject* read = NewObject<TLazyNamedAndIdentified>(&manager, holders);
  const TUniqueID stored = TUniqueID::Make();
  read->ChangeUniqueID(stored);
  read->SetName("LazyNamed_1");
  EXPECT_EQ(read->GetName(), "LazyNamed_2");
  EXPECT_EQ(names.GetObject("lazynamed_2"), read);
  EXPECT_EQ(names.DeferredNameCount(), 2);
  EXPECT_EQ(read->UniqueID(), stored);
  EXPECT_EQ(manager.DefaultUIDRegister()->Get(stored), read);
  read->SetName("Plate");
  EXPECT_EQ(names.GetObject("plate"), read);
  EXPECT_EQ(names.GetObject("lazynamed_2"), nullptr);
  EXPECT_EQ(read->UniqueID(), stored);
  EXPECT_EQ(manager.DefaultUIDRegister()->Get(stored), read);
  holders.pop_back();
  EXPECT_EQ(manager.DefaultUIDRegister()->Get(stored), nullptr);
  EXPECT_EQ(names.GetObject("plate"), nullptr);
  EXPECT_EQ(NewObject<TLazyNamed>(&manager, holders)->GetName(), "LazyNamed_2");
}

// Outside a manager the default name is numbered 1; moved into a manager, the
// object keeps it when it is free there and takes the next free one otherwise.
TEST(DeferredDefaultNamesTest, AnObjectMadeOutsideAManagerMovesIn) {
  TQvxObjectManager manager;
  std::vector<QvxPtr<TQvxObject>> holders;
  QvxPtr<TQvxObject> first = TLazyNamed::Create(nullptr);
  QvxPtr<TQvxObject> second = TLazyNamed::Create(nullptr);
  EXPECT_EQ(second->GetName(), "LazyNamed_1");
  first->MigrateToOtherManager(&manager, false);
  EXPECT_EQ(manager.ObjectRegistry()->DeferredNameCount(), 1);
  second->MigrateToOtherManager(&manager, true);
  EXPECT_EQ(second->GetName(), "LazyNamed_2");
  EXPECT_EQ(NewObject<TLazyNamed>(&manager, holders)->GetName(), "LazyNamed_3");
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("lazynamed_1"), first.get());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("LAZYNAMED_2"), second.get());
  EXPECT_EQ(manager.ObjectRegistry()->Count(), 3);
  first->MigrateToOtherManager(nullptr, false);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("LazyNamed_1"), nullptr);
  EXPECT_EQ(first->GetName(), "LazyNamed_1");
}

// A walk over the entries meets every object whichever end of it is asked for
// first (the arguments of a call are evaluated in no fixed order).
TEST(DeferredDefaultNamesTest, AWalkFromEitherEndFirstMeetsEveryObject) {
  TQvxObjectManager manager;
  const TQvxObjectRegistry& names = *manager.ObjectRegistry();
  std::vector<QvxPtr<TQvxObject>> holders;
  NewObject(&manager, holders)->SetName("Plate");
  for (int i = 0; i < 100; ++i) NewObject<TLazyNamed>(&manager, holders);
  ASSERT_EQ(names.DeferredNameCount(), 100);
  const auto last = names.end();
  std::set<std::string> listed;
  for (auto it = names.begin(); it != last; ++it) listed.insert(it->Value->GetName());
  EXPECT_EQ(listed.size(), 101u);
  EXPECT_EQ(listed.count("LazyNamed_100"), 1u);
}

// Once the last name of a root goes, its numbers are forgotten by the type's
// record too: a number the root takes again afterwards, in any letter case, is
// seen by the next default name.
TEST(DeferredDefaultNamesTest, ARootTakenAgainAfterItsLastNameWentKeepsItsNumbers) {
  TQvxObjectManager manager;
  const TQvxObjectRegistry& names = *manager.ObjectRegistry();
  std::vector<QvxPtr<TQvxObject>> holders;
  NewObject<TLazyNamed>(&manager, holders);
  holders.clear();
  NewObject(&manager, holders)->SetName("LAZYNAMED_1");
  TQvxObject* second = NewObject<TLazyNamed>(&manager, holders);
  EXPECT_EQ(second->GetName(), "LazyNamed_2");
  EXPECT_EQ(names.GetObject("lazynamed_2"), second);
  holders.clear();
  EXPECT_EQ(NewObject<TLazyNamed>(&manager, holders)->GetName(), "LazyNamed_1");
  EXPECT_EQ(names.Count(), 1);
}

// Observers hear of an object registered under a default name that waits as of
// any other, and may read the name.
TEST(DeferredDefaultNamesTest, ObserversHearTheDefaultName) {
  TQvxObjectManager manager;
  std::vector<std::string> log;
  TListener listener("1", log);
  manager.ObjectRegistry()->SubscribeToNotifications(listener.OnRegistered(), listener.OnUnregistered());
  std::vector<QvxPtr<TQvxObject>> holders;
  TQvxObject* first = NewObject<TLazyNamed>(&manager, holders);
  NewObject<TLazyNamed>(&manager, holders);
  first->SetName("Plate");
  holders.clear();
  EXPECT_EQ(log, (std::vector<std::string>{"1+LazyNamed_1", "1+LazyNamed_2", "1-LazyNamed_1", "1+Plate", "1-Plate",
                                           "1-LazyNamed_2"}));
  manager.ObjectRegistry()->UnsubscribeFromNotifications(listener.OnRegistered(), listener.OnUnregistered());
}

class TStateA : public TObject {};
class TStateB : public TStateA {};

TEST(ObjectManagerTest, GlobalStatesByExactClass) {
  TQvxObjectManager manager, other;
  TStateA a;
  TStateB b;
  manager.AddGlobalState(&b);
  EXPECT_EQ(manager.GetGlobalState<TStateA>(), nullptr);
  EXPECT_EQ(manager.GetGlobalState<TStateB>(), &b);
  manager.AddGlobalState(&a);
  TStateB second;
  EXPECT_THROW(manager.AddGlobalState(&second), Exception);
  other.CopyGlobalStatesFrom(&manager);
  EXPECT_EQ(other.GetGlobalState<TStateA>(), &a);
  EXPECT_EQ(manager.ExtractGlobalState<TStateA>(), &a);
  EXPECT_EQ(manager.GetGlobalState<TStateA>(), nullptr);
}

TEST(ObjectManagerTest, HighPerformanceModeSuspendsUndoAndNests) {
  TQvxObjectManager manager;
  EXPECT_TRUE(manager.RevertEnabled());
  manager.BeginHighPerformanceMode();
  manager.BeginHighPerformanceMode();
  EXPECT_FALSE(manager.RevertEnabled());
  QvxPtr<TTestObject> a = TTestObject::Create(&manager);
  a->SetValue(3);
  manager.EndHighPerformanceMode();
  manager.EndHighPerformanceMode();
  EXPECT_TRUE(manager.RevertEnabled());
  EXPECT_EQ(manager.UndoCount(), 0);
}

TEST(ObjectManagerConcurrency, HighPerformanceModeExcludesASecondThread) {
  TQvxObjectManager manager;
  std::atomic<int> inside{0};
  std::atomic<bool> overlap{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        manager.BeginHighPerformanceMode();
        if (inside.fetch_add(1) != 0) overlap = true;
        std::this_thread::yield();
        inside.fetch_sub(1);
        manager.EndHighPerformanceMode();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_FALSE(overlap);
  EXPECT_TRUE(manager.RevertEnabled());
}

TEST(ObjectManagerConcurrency, ObjectsOfSeparateManagersAreMadeInParallel) {
  // Identifiers, name checks and type names are shared process-wide.
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      TUniqueIDRegister reg;
      TQvxObjectManager manager(&reg);
      std::vector<QvxPtr<TQvxObject>> objects;
      for (int i = 0; i < 300; ++i) objects.push_back(TTestObject::Create(&manager));
      if (objects.back()->GetName() != "TestObject_300") ++failures;
      if (reg.Count() != 300) ++failures;
      objects.clear();
      if (reg.Count() != 0) ++failures;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace object_manager_test
}  // namespace qvx
