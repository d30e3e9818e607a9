/*
 * Checks how a controller list finds the controller of an object and how it derives lists of
 * related controllers. A lookup can be answered by a search, by a cache built after repeated
 * queries, or by a register used in high performance mode, and the tests hold these routes to the
 * current state of objects and controllers. Further cases cover access from a second thread and
 * searches in a list of 45000 controllers. The relation tests build groups with shared members to
 * check children, which come from the subgroups, and parents, which come from a separate list that
 * is rebuilt on change or frozen by a lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/HiddenSettings.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/ExplorerRelations.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedToggles.h"
#include "ui/explorer/ObservableObjectListWrapper.h"
#include "ui/explorer/QvxSourceToCutGeometry.h"

namespace qvx {
namespace controller_lookup_test {

using test::AddController;
using test::ExplorerModel;
using test::MessageOf;
using test::ScopedExplorerAccessors;
using test::TExplorerGroupObject;

// Names of a list's controllers in order.
std::vector<std::string> NamesOf(const TControllerList& AList) {
  std::vector<std::string> names;
  for (int i = 0; i < AList.Count(); ++i) names.push_back(AList.GetItems(i)->GetName());
  return names;
}

struct ControllerLookupTest : testing::Test {
  ExplorerModel m;
  // The list belongs to the model m, so a test must clear it before any controlled object that
  // lives shorter than m goes away.
  TControllerList& list() { return *m.Controllers; }
  // An extra soil object with a controller in the list.
  TQvxObservableObject* AddSoil(const std::string& AName) {
    // Creates and names the object; its controller comes from a separate AddController call, which
    // one test leaves out on purpose to get an object without one.
    m.Model.Manager()->LockRevert();
    m.Model.Objects.push_back(test::TExplorerSoilVolume::Create(m.Model.Manager()));
    // A borrowed pointer: the object lives as long as its entry in the model's Objects.
    TQvxObservableObject* object = m.Model.Objects.back().get();
    object->SetName(AName);
    m.Model.Manager()->UnlockRevert();
    return object;
  }
};

TEST_F(ControllerLookupTest, SevenControllersNeverBuildTheCacheEightBuildItOnTheThirdQuery) {
  ASSERT_EQ(list().Count(), 7);
  // A hundred queries are far beyond the three that suffice for eight controllers, so it is the
  // size of the list that keeps the cache away.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(list().ControllerOfGeometryObject(m.Soil[1])->GetName(), "Soil_2");
  EXPECT_FALSE(list().HasLookupCache());

  AddController(list(), AddSoil("Soil_3"));
  list().ControllerOfGeometryObject(m.Soil[0]);  // the first query after the change starts the count
  list().ControllerOfGeometryObject(m.Soil[0]);
  EXPECT_FALSE(list().HasLookupCache());
  // The third query since the list changed builds the cache and must already give the right
  // answer.
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Plate[1])->GetName(), "Plate_2");
  EXPECT_TRUE(list().HasLookupCache());
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Plates.get())->GetName(), "Plates");
}

TEST_F(ControllerLookupTest, ACachedControllerWhoseObjectChangedIsNotTrusted) {
  TQvxObservableObject* extra = AddSoil("Soil_3");
  AddController(list(), extra);
  TController* first = list().GetItems(0);
  // Eight controllers and three queries are just enough to build the cache.
  for (int i = 0; i < 3; ++i) list().ControllerOfGeometryObject(m.Soil[1]);
  ASSERT_TRUE(list().HasLookupCache());

  // The first controller now stands for the extra object; the extra's own
  // controller leaves the object.
  list().GetItems(7)->SetModelObject(nullptr);
  // The cache was built before these two changes and may still link the first controller to
  // Soil_1. A hit therefore has to be compared with the controller's present object before it is
  // returned.
  first->SetModelObject(extra);
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Soil[0]), nullptr);
  EXPECT_EQ(list().ControllerOfGeometryObject(extra), first);
  // An object without controller is searched for every time, also with the cache.
  TQvxObservableObject* loose = AddSoil("Loose");
  // Five queries go past the limit of three, so a miss is checked with the cache in place as well.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list().ControllerOfGeometryObject(loose), nullptr);
  EXPECT_EQ(list().ControllerOfGeometryObject(nullptr), nullptr);
}

TEST_F(ControllerLookupTest, HighPerformanceModeAnswersFromItsRegisterAndCountsItsLevels) {
  list().BeginHighPerformanceQueryMode();
  list().BeginHighPerformanceQueryMode();
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Soil[0])->GetName(), "Soil_1");
  // Ends the inner of two levels; the mode stays on for the next lookup.
  list().EndHighPerformanceQueryMode();
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Plates.get())->GetName(), "Plates");
  list().EndHighPerformanceQueryMode();
  EXPECT_EQ(MessageOf([&] { list().EndHighPerformanceQueryMode(); }), "Unbalanced performance query mode calls!");
  // The level has already dropped from 0 to -1 when the call fails, and it is not restored.
  EXPECT_EQ(list().HighPerformanceQueryLevel(), -1);
  // Back at level 0: lookups search again.
  list().BeginHighPerformanceQueryMode();
  // Starting from -1, this call only reaches 0, so the mode is still off and the lookup falls back
  // to searching.
  EXPECT_EQ(list().HighPerformanceQueryLevel(), 0);
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Soil[1])->GetName(), "Soil_2");
}

// The register holds identifiers: an object freed with undo (before or while
// the mode is on) and an object of another project that carries the same
// identifier have no controller; an undone free gives the controller back.
TEST_F(ControllerLookupTest, HighPerformanceModeAnswersOnlyForTheLiveObjectOfItsRegister) {
  ExplorerModel other;
  // Gives an object of the other project the identifier of Soil_2, so an identifier match alone
  // would return the wrong project's controller.
  other.Soil[0]->ChangeUniqueID(m.Soil[1]->UniqueID());
  // The differing registers are what tells the two objects apart.
  ASSERT_NE(other.Soil[0]->DefaultUIDRegister(), m.Soil[1]->DefaultUIDRegister());
  TController* soil1 = list().ControllerOfGeometryObject(m.Soil[0]);
  ASSERT_NE(soil1, nullptr);

  // Freed before the mode begins; Plate_1 below is freed while the mode is on, which covers the
  // case where the register was filled earlier.
  m.Soil[0]->FreeWithUndo();
  list().BeginHighPerformanceQueryMode();
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Soil[0]), nullptr);
  EXPECT_EQ(list().ControllerOfGeometryObject(other.Soil[0]), nullptr);
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Soil[1])->GetName(), "Soil_2");
  m.Plate[0]->FreeWithUndo();
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Plate[0]), nullptr);
  list().EndHighPerformanceQueryMode();
  // The ordinary search, with the mode off, must reject the foreign object too.
  EXPECT_EQ(list().ControllerOfGeometryObject(other.Soil[0]), nullptr);

  // Two frees need two undo steps, the later one first: Plate_1 comes back, then Soil_1.
  m.Model.Manager()->Undo();
  m.Model.Manager()->Undo();
  list().BeginHighPerformanceQueryMode();
  // The very same controller as before the free, not a new one.
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Soil[0]), soil1);
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Plate[0])->GetName(), "Plate_1");
  list().EndHighPerformanceQueryMode();
}

TEST_F(ControllerLookupTest, TheMappingOfACutObjectAnswersForItsSourceBySearchAndRegisterNotByCache) {
  TQvxObservableObject* source = AddSoil("Cut");
  m.Model.Manager()->LockRevert();
  QvxPtr<TSourceToCutObjectsMapping> mapping = TSourceToCutObjectsMapping::CreateFor(m.Model.Manager(), source, true);
  m.Model.Manager()->UnlockRevert();
  // The controller stands for the mapping, not for the source, so finding it by the source
  // requires a look through the mapping.
  TController* controller = AddController(list(), mapping.get());
  EXPECT_EQ(list().ControllerOfGeometryObject(source), controller);
  // The mapping's controller is the eighth, so three queries build the cache.
  for (int i = 0; i < 3; ++i) list().ControllerOfGeometryObject(m.Soil[0]);
  ASSERT_TRUE(list().HasLookupCache());
  // The cache misses the source; the search finds the mapping.
  EXPECT_EQ(TControllerCacheList(&list()).ControllerOfGeometryObject(source), nullptr);
  EXPECT_EQ(list().ControllerOfGeometryObject(source), controller);
  list().BeginHighPerformanceQueryMode();
  // In this mode both the source and the mapping lead to the one controller.
  EXPECT_EQ(list().ControllerOfGeometryObject(source), controller);
  EXPECT_EQ(list().ControllerOfGeometryObject(mapping.get()), controller);
  list().EndHighPerformanceQueryMode();
  // Without its source the mapping answers for nothing.
  std::erase_if(m.Model.Objects, [&](const auto& o) { return o.get() == source; });
  EXPECT_EQ(mapping->GetSource(), nullptr);
  list().BeginHighPerformanceQueryMode();
  EXPECT_EQ(list().ControllerOfGeometryObject(mapping.get()), controller);
  list().EndHighPerformanceQueryMode();
  // The mapping is a local and dies before the fixture's list, so its controller has to go first.
  list().Clear();
}

TEST_F(ControllerLookupTest, TheLookupFailsWhileAnotherThreadIsInside) {
  std::string message;
  {
    // The mutex is recursive, so a lookup from this thread would get in; only a second thread can
    // show the failure.
    std::lock_guard<std::recursive_mutex> held(list().CriticalSection());
    // The lookup must fail at once and not wait: this thread holds the lock until join returns, so
    // waiting would hang the test. The join also makes the message safe to read afterwards.
    std::thread([&] { message = MessageOf([&] { list().ControllerOfGeometryObject(m.Soil[0]); }); }).join();
  }
  EXPECT_EQ(message, "Race condition: TControllerList.ControllerOfGeometryObject is locked.");
  EXPECT_NE(list().ControllerOfGeometryObject(m.Soil[0]), nullptr);
}

// Many plain objects with controllers, made without undo.
struct BigModel {
  // Declared before the manager that takes its address, and so destroyed after it.
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::vector<QvxPtr<TQvxObservableObject>> Objects;
  QvxPtr<TControllerListBasic> Controllers =
      MetaClassAccess::Downcast<TControllerListBasic>(TControllerListBasic::StaticClassType().Create(nullptr, true));
  explicit BigModel(int ACount) {
    Manager.LockRevert();
    for (int i = 0; i < ACount; ++i) {
      Objects.push_back(TQvxObservableObject::Create(&Manager));
      // Objects and controllers are added in step, so index i names a matching pair in both lists.
      AddController(*Controllers, Objects.back().get());
    }
    Manager.UnlockRevert();
  }
  // Releases the controllers before the objects they refer to, while the manager and its register
  // still exist.
  ~BigModel() {
    Controllers.reset();
    Objects.clear();
  }
};

// Searches split into chunks run on worker threads (also under the thread sanitizer).
TEST(ControllerLookupConcurrency, TheParallelSearchFindsEveryControllerInChunksAndOnOneThread) {
  test::ScopedLoopThreads threads(4);
  BigModel big(45000);
  // Both ends of the list and two pairs of neighbours; 22500 is half of 45000, so an item lost or
  // skipped at a split there would show.
  for (int index : {0, 9999, 10000, 22499, 22500, 44999}) {
    EXPECT_EQ(big.Controllers->ControllerOfGeometryObject(big.Objects[static_cast<std::size_t>(index)].get()),
              big.Controllers->GetItems(index));
  }
  // A controller leaves: its object is not found any more.
  big.Controllers->GetItems(30000)->SetModelObject(nullptr);
  EXPECT_EQ(big.Controllers->ControllerOfGeometryObject(big.Objects[30000].get()), nullptr);

  // An object whose identifier differs from a controlled one only by the order
  // of its last two words (so that both fold alike) is no controlled object.
  TUniqueID swapped = big.Objects[22499]->UniqueID();
  std::uint8_t* tail = swapped.Guid.D4.data();
  // Exchanges the first four of the eight bytes with the last four: 1 2 3 4 5 6 7 8 becomes 5 6 7
  // 8 1 2 3 4.
  std::swap_ranges(tail, tail + 4, tail + 4);
  // Were both halves equal, the swap would change nothing and the check below would prove nothing.
  ASSERT_NE(swapped, big.Objects[22499]->UniqueID());
  big.Manager.LockRevert();
  QvxPtr<TQvxObservableObject> stranger = TQvxObservableObject::Create(&big.Manager);
  big.Manager.UnlockRevert();
  stranger->ChangeUniqueID(swapped);
  // A match on a folded value is not enough; the full identifiers must be compared before a
  // controller is returned.
  EXPECT_EQ(big.Controllers->ControllerOfGeometryObject(stranger.get()), nullptr);

  test::ScopedToggles toggles;
  SetHiddenSetting("TASKS_FORCE_SINGLE_THREAD", true);
  // The same search forced onto one thread must give the same result as the chunked one.
  EXPECT_EQ(big.Controllers->ControllerOfGeometryObject(big.Objects[44000].get()), big.Controllers->GetItems(44000));
}

// ---------------------------------------------------------------------------
// Relations

struct ControllerRelationsTest : ControllerLookupTest {
  ScopedExplorerAccessors accessors;
  QvxPtr<TExplorerGroupObject> groupA, groupB;
  TController* a = nullptr;
  TController* b = nullptr;

  void SetUp() override {
    m.Model.Manager()->LockRevert();
    groupA = TExplorerGroupObject::Create(m.Model.Manager());
    groupA->SetName("GroupA");
    groupB = TExplorerGroupObject::Create(m.Model.Manager());
    groupB->SetName("GroupB");
    m.Model.Manager()->UnlockRevert();
    // Soil_2 belongs to both groups, Soil_1 only to GroupA and Plate_1 only to GroupB; the parent
    // tests rest on this overlap.
    groupA->Members = {m.Soil[0], m.Soil[1]};
    groupB->Members = {m.Soil[1], m.Plate[0]};
    a = AddController(list(), groupA.get());
    b = AddController(list(), groupB.get());
  }
  // The groups are members of this derived fixture and die before the list in the base, so their
  // controllers are removed here.
  void TearDown() override { list().Clear(); }
  TController* of(TQvxObservableObject* AObject) { return list().ControllerOfGeometryObject(AObject); }
};

TEST_F(ControllerRelationsTest, ChildrenComeFromTheSubgroupsAndRecursionGoesDepthFirst) {
  groupA->Members.push_back(groupB.get());
  // Direct members only, in member order. The recursive query below adds what lies under GroupB,
  // but not Soil_2 a second time.
  EXPECT_EQ(NamesOf(*a->CreateControllerList(crChildren)), (std::vector<std::string>{"Soil_1", "Soil_2", "GroupB"}));
  // Plate_1's subgroups are its user features.
  EXPECT_EQ(NamesOf(*a->CreateControllerList(crChildrenRecursive)),
            (std::vector<std::string>{"Soil_1", "Soil_2", "GroupB", "Plate_1", m.PlateFeature->GetName(),
                                      m.Staged->GetName()}));
  // Soil_2 met twice is listed once.
  groupA->Extras = {m.Soil[1]};
  // Soil_2 now comes from Members and from Extras, yet the count stays 3 and does not become 4.
  EXPECT_EQ(a->CreateControllerList(crChildren)->Count(), 3);
  EXPECT_EQ(a->CreateControllerList(crNoRelation)->Count(), 0);
  QvxPtr<TControllerList> relatives = a->CreateControllerList(crChildren);
  // The result only borrows the controllers, so destroying it leaves those of the main list alone.
  EXPECT_FALSE(relatives->OwnsObjects());
  EXPECT_EQ(&relatives->ClassType(), &TControllerListBasic::StaticClassType());
}

TEST_F(ControllerRelationsTest, AWrapperOffersItsItemsAndItselfOnlyWhenSubjectToControllers) {
  QvxPtr<TQvxObservableObjectList> items = TQvxObservableObjectList::Create(nullptr, false);
  items->Add(m.Plate[1]);
  items->Add(m.Soil[0]);
  m.Model.Manager()->LockRevert();
  QvxPtr<TObservableObjectListWrapper> wrapper = TObservableObjectListWrapper::Create(m.Model.Manager());
  m.Model.Manager()->UnlockRevert();
  wrapper->SetList(items.get());
  AddController(list(), wrapper.get())->SetName("Wrapper");
  groupA->Members = {wrapper.get(), m.Soil[1]};
  // The wrapper has a controller, yet its place is taken by its items Plate_2 and Soil_1, followed
  // by the group's second member.
  EXPECT_EQ(NamesOf(*a->CreateControllerList(crChildren)), (std::vector<std::string>{"Plate_2", "Soil_1", "Soil_2"}));
  // The wrapper and its item list are locals that die before TearDown runs, so the controllers are
  // cleared here already.
  list().Clear();
}

TEST_F(ControllerRelationsTest, ParentsOfAMemberOfTwoGroupsAreBothGroupsOnceAndTheListIsRebuiltOnlyOnChange) {
  QvxPtr<TControllerList> parents = of(m.Soil[1])->CreateControllerList(crParents);
  std::vector<std::string> names = NamesOf(*parents);
  // Sorted because the order of the parents is not part of what is checked.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"GroupA", "GroupB"}));
  EXPECT_EQ(NamesOf(*of(m.Soil[0])->CreateControllerList(crParents)), std::vector<std::string>{"GroupA"});
  EXPECT_EQ(of(m.Soil[0])->CreateControllerList(crParents)->Count(), 1);
  EXPECT_EQ(a->CreateControllerList(crParents)->Count(), 0);
  // Four parent queries so far have shared a single build of the parent list.
  EXPECT_EQ(list().ControllerParentsList().RebuildCount(), 1);

  // A new controller changes the list: the next parents query rebuilds once.
  AddController(list(), AddSoil("Soil_3"));
  // Soil_1 now belongs to both groups; the rebuild caused by the new controller picks up this
  // membership as well.
  groupB->Members.push_back(m.Soil[0]);
  EXPECT_EQ(of(m.Soil[0])->CreateControllerList(crParents)->Count(), 2);
  EXPECT_EQ(of(m.Soil[1])->CreateControllerList(crParents)->Count(), 2);
  EXPECT_EQ(list().ControllerParentsList().RebuildCount(), 2);
}

TEST_F(ControllerRelationsTest, ALockedParentListIsBuiltOnceAndUnbalancedUnlocksFail) {
  list().LockParentListUpdate(true);
  // Queried under the lock, so the parent list is built now and then kept until the unlock.
  EXPECT_EQ(of(m.Soil[0])->CreateControllerList(crParents)->Count(), 1);
  // Changes under the lock are not seen: the parents come from one snapshot.
  AddController(list(), AddSoil("Soil_3"));
  groupB->Members.push_back(m.Soil[0]);
  // The answer is still GroupA alone, although GroupB now holds Soil_1 too; after the unlock the
  // same query gives 2.
  EXPECT_EQ(of(m.Soil[0])->CreateControllerList(crParents)->Count(), 1);
  list().LockParentListUpdate(false);
  EXPECT_EQ(of(m.Soil[0])->CreateControllerList(crParents)->Count(), 2);
  // The single lock is already released, so one more unlock has nothing to match and fails.
  EXPECT_EQ(MessageOf([&] { list().LockParentListUpdate(false); }), "Unbalanced lock/unlock of TControllerList.");
}

}  // namespace controller_lookup_test
}  // namespace qvx
