// The entity hierarchy and registry on hand-made collections and leaves: lazy
// children, sub-tree flags, ancestor walks, paths, name caching, registration
// order, named entities and the compact leaf stores.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityRegistry.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {
namespace {

// A collection named by its description whose CreateChildren makes ACount leaves.
class TTestGroup : public TEntityCollection {
public:
  TTestGroup(TSharedEntityData* AShared, std::string ADescription, int ACreated = 0)
      : TEntityCollection(AShared), FDescription(std::move(ADescription)), FCreated(ACreated) {}
  TTestGroup(TEntityCollection* AParent, std::string ADescription, int ACreated = 0)
      : TEntityCollection(AParent), FDescription(std::move(ADescription)), FCreated(ACreated) {}
  std::string Description() override { return FDescription; }
  int NameRequests = 0;
  std::string NextName;

protected:
  void CreateChildren() override {
    for (int i = 0; i < FCreated; ++i) SharedData()->New<TLeafEntity>(this, FDescription + "/" + std::to_string(i), "");
  }
  std::string CreateName() override {
    ++NameRequests;
    return NextName;
  }

private:
  std::string FDescription;
  int FCreated;
};

class EntityHierarchyTest : public ::testing::Test {
protected:
  std::unique_ptr<TDataModel> FModel = CreateDataModel();
  TSharedEntityData FShared{FModel.get()};

  TTestGroup* Group(const std::string& ADescription, int ACreated = 0) {
    return FShared.New<TTestGroup>(&FShared, ADescription, ACreated);
  }
  TTestGroup* Group(TEntityCollection* AParent, const std::string& ADescription, int ACreated = 0) {
    return FShared.New<TTestGroup>(AParent, ADescription, ACreated);
  }
};

TEST_F(EntityHierarchyTest, ChildrenAreMadeOnFirstReadAndAddedChildrenComeAfterThem) {
  TTestGroup* group = Group("g", 2);
  EXPECT_FALSE(group->HasChildrenList());
  TTestGroup* extra = Group("extra");
  group->AddChild(extra);  // makes the two created ones first
  ASSERT_EQ(group->Children().Count(), 3);
  EXPECT_EQ(group->Children()[0]->Description(), "g/0");
  EXPECT_EQ(group->Children()[2], extra);
  EXPECT_EQ(extra->GetParent(0), group);
  group->RemoveChild(extra);
  EXPECT_EQ(extra->ParentsCount(), 0);
  EXPECT_EQ(group->Children().Count(), 2);
}

TEST_F(EntityHierarchyTest, LeavesShareTheOneEmptyChildList) {
  TTestGroup* group = Group("g", 2);
  EXPECT_EQ(&group->Children()[0]->Children(), &group->Children()[1]->Children());
  EXPECT_EQ(&group->Children()[0]->Children(), &EmptyEntityList());
  EXPECT_THROW(group->Children()[0]->GetParent(1), EListError);
}

TEST_F(EntityHierarchyTest, ASecondParentClearsTheSubTreeFlagsOfAllAncestorsButNotTheEntitys) {
  // root -> a -> shared, root -> b -> c -> shared; d is unrelated.
  TTestGroup* root = Group("root");
  TTestGroup* a = Group(root, "a");
  TTestGroup* b = Group(root, "b");
  TTestGroup* c = Group(b, "c");
  TTestGroup* d = Group(root, "d");
  TTestGroup* shared = Group(a, "shared");
  for (TEntity* e : std::vector<TEntity*>{root, a, b, c, shared}) EXPECT_TRUE(e->IsSubTree());
  c->AddChild(shared);
  for (TEntity* e : std::vector<TEntity*>{root, a, b, c}) EXPECT_FALSE(e->IsSubTree()) << e->Description();
  EXPECT_TRUE(shared->IsSubTree());
  EXPECT_TRUE(d->IsSubTree());

  // Ancestors: direct ones only without recursion; all of them, through either parent, with it.
  EXPECT_TRUE(shared->HasParent(c, false));
  EXPECT_FALSE(shared->HasParent(b, false));
  EXPECT_TRUE(shared->HasParent(b, true));
  EXPECT_TRUE(shared->HasParent(root, true));
  EXPECT_FALSE(shared->HasParent(d, true));
  EXPECT_FALSE(shared->HasParent(shared, true));

  // The walk visits each ancestor once although root is reached along two paths.
  TEntityIterator_Parents walk(shared, 2147483647);
  std::vector<TEntity*> visited;
  while (walk.MoveNext()) visited.push_back(walk.Current());
  EXPECT_EQ(visited.size(), 4u);
  EXPECT_EQ(visited.front(), c);  // the last parent is looked at first

  EXPECT_EQ(shared->Path(), "root.a.shared");
  EXPECT_EQ(GetParentDescription(shared), "a");
}

TEST_F(EntityHierarchyTest, AnEntityWithoutParentsHasItsOwnPathAndNoAncestors) {
  TTestGroup* alone = Group("alone");
  EXPECT_EQ(alone->Path(), "alone");
  EXPECT_EQ(alone->ParentsCount(), 0);
  EXPECT_FALSE(alone->HasParent(alone, true));
  EXPECT_EQ(GetParentDescription(alone), "");
}

TEST_F(EntityHierarchyTest, ANameIsComputedOnceUnlessItCameOutEmpty) {
  TTestGroup* group = Group("g");
  EXPECT_EQ(group->Name(), "");
  EXPECT_EQ(group->Name(), "");
  EXPECT_EQ(group->NameRequests, 2);
  group->NextName = "first";
  EXPECT_EQ(group->Name(), "first");
  group->NextName = "second";
  EXPECT_EQ(group->Name(), "first");
  EXPECT_EQ(group->NameRequests, 3);
}

TEST_F(EntityHierarchyTest, UniqueIdentificationIsOnlyForPhaseIndependentClasses) {
  TTestGroup* group = Group("g");
  EXPECT_THROW(group->GetUniqueStringIdentification(), Exception);
}

TEST_F(EntityHierarchyTest, RegistryNumbersInRegistrationOrderAndClearAdvancesTheCaches) {
  TEntityRegistry& registry = FShared.EntityRegistry();
  TTestGroup* root = Group("root", 2);
  registry.AddEntity(root->Children()[0]);
  registry.AddEntity(root->Children()[1]);
  registry.AddEntity(root);
  EXPECT_EQ(root->Children()[0]->Idx(), 0);
  EXPECT_EQ(root->Idx(), 2);
  EXPECT_EQ(registry.EntityCount(), 3);
  EXPECT_EQ(registry.EntityAt(2), root);
  EXPECT_THROW(registry.EntityAt(3), EListError);
  // A leaf registered during the first build had no previous position.
  FShared.SetFirstTimeConstruction(true);
  TTestGroup* other = Group("other", 1);
  registry.AddEntity(other->Children()[0]);
  EXPECT_EQ(other->Children()[0]->IdxInPreviousPhase(), -1);

  int seen = 0;
  registry.ForEachEntityOfClass<TEntity>([&](TEntity*) { ++seen; });
  EXPECT_EQ(seen, 4);
  int groups = 0;
  registry.ForEachEntityOfClass<TTestGroup>([&](TTestGroup*) { ++groups; });
  EXPECT_EQ(groups, 1);

  TIdxCaches* next = &registry.NextIdxCaches();
  registry.Clear();
  EXPECT_EQ(registry.PrevIdxCaches(), next);
  EXPECT_EQ(registry.EntityCount(), 0);
  int any = 0;
  registry.ForEachEntity([&](TEntity*) { ++any; });
  EXPECT_EQ(any, 0);
}

TEST_F(EntityHierarchyTest, NamesAreRegisteredOnceAndNeverEmpty) {
  TEntityRegistry& registry = FShared.EntityRegistry();
  TTestGroup* first = Group("first");
  TTestGroup* second = Group("second");
  registry.SetNamedEntity("", first);
  EXPECT_EQ(registry.GetNamedEntity(""), nullptr);
  registry.SetNamedEntity("Soils", first);
  registry.SetNamedEntity("Soils", second);  // logged; the first keeps the name
  EXPECT_EQ(registry.GetNamedEntity("Soils"), first);
  EXPECT_EQ(registry.GetNamedEntity("soils"), nullptr);
  registry.Clear();
  EXPECT_EQ(registry.GetNamedEntity("Soils"), nullptr);
}

TEST_F(EntityHierarchyTest, StoredLeavesKnowTheirPositionParentsAndIndexAcrossChunks) {
  // Soil-element slots of a store far larger than one chunk of the store.
  TEntityRegistry& registry = FShared.EntityRegistry();
  TLeafEntityStore& store = registry.SoilElementStore();
  constexpr int count = 10000;
  for (int i = 0; i < count; ++i) store.Emplace<TSoilElemEntityAdapter>();
  TTestGroup* g1 = Group("g1");
  TTestGroup* g2 = Group("g2");
  for (int position : {0, 4094, 4095, 4096, count - 1}) {
    std::int32_t found = -1;
    EXPECT_EQ(TLeafEntityStore::StoreOf(store.At(position), found), &store);
    EXPECT_EQ(found, position);
  }
  TEntity* leaf = store.At(5000);
  EXPECT_EQ(leaf->Idx(), -2);
  g1->AddChild(leaf);
  g2->AddChild(leaf);
  ASSERT_EQ(leaf->ParentsCount(), 2);
  EXPECT_EQ(leaf->GetParent(1), g2);
  g1->RemoveChild(leaf);
  ASSERT_EQ(leaf->ParentsCount(), 1);
  EXPECT_EQ(leaf->GetParent(0), g2);
  EXPECT_TRUE(leaf->IsSubTree());
  EXPECT_EQ(store.At(4999)->ParentsCount(), 0);

  // Registered in store order, the leaves take consecutive indexes; out of order is refused.
  store.At(0)->SetIdx(7);
  EXPECT_EQ(store.At(5000)->Idx(), 5007);
  EXPECT_THROW(store.At(3)->SetIdx(99), EInvalidOperation);
}

// Leaves given one parent in store order share it; a parent out of that run,
// or one taken from inside it, gives each leaf its own again.
TEST_F(EntityHierarchyTest, StoredLeavesKeepTheirFirstParentsWhetherGivenInOrderOrNot) {
  TLeafEntityStore& store = FShared.EntityRegistry().SoilElementStore();
  for (int i = 0; i < 6; ++i) store.Emplace<TSoilElemEntityAdapter>();
  TTestGroup* all = Group("all");
  TTestGroup* other = Group("other");
  const auto firstParents = [&store] {
    std::vector<const TEntity*> parents;
    for (int i = 0; i < store.Count(); ++i) parents.push_back(store.At(i)->FirstParent());
    return parents;
  };
  for (int i = 0; i < 4; ++i) all->AddChild(store.At(i));
  EXPECT_EQ(firstParents(), (std::vector<const TEntity*>{all, all, all, all, nullptr, nullptr}));
  all->RemoveChild(store.At(3));
  other->AddChild(store.At(5));
  EXPECT_EQ(firstParents(), (std::vector<const TEntity*>{all, all, all, nullptr, nullptr, other}));
  all->RemoveChild(store.At(0));
  other->AddChild(store.At(1));
  store.Emplace<TSoilElemEntityAdapter>();
  EXPECT_EQ(firstParents(), (std::vector<const TEntity*>{nullptr, all, all, nullptr, nullptr, other, nullptr}));
  ASSERT_EQ(store.At(1)->ParentsCount(), 2);
  EXPECT_EQ(store.At(1)->GetParent(1), other);
}

// Slots made on use: their objects come when a slot is first asked for, and they
// answer as slots made at once do (position, index, parents), also next to
// slots made at once after them.
TEST_F(EntityHierarchyTest, LeavesMadeOnUseAnswerAsLeavesMadeAtOnce) {
  TLeafEntityStore& store = FShared.EntityRegistry().NodeStore();
  constexpr int count = 20000;
  store.EmplaceManyOnUse<TNodeEntityAdapter>(count);
  ASSERT_TRUE(store.MakesLeavesOnUse());
  EXPECT_EQ(store.Count(), count);
  TTestGroup* all = Group("all");
  store.AddParentToFirst(all, count);
  store.Emplace<TNodeEntityAdapter>();
  for (int position : {count - 1, 0, 8190, 8191, 12345, count}) {
    std::int32_t found = -1;
    TEntity* leaf = store.At(position);
    EXPECT_EQ(TLeafEntityStore::StoreOf(leaf, found), &store);
    EXPECT_EQ(found, position);
    EXPECT_EQ(leaf->IsActive(), true);
    EXPECT_EQ(leaf->FirstParent(), position < count ? all : nullptr) << position;
  }
  store.At(0)->SetIdx(3);
  EXPECT_EQ(store.At(count)->Idx(), count + 3);
  TTestGroup* other = Group("other");
  other->AddChild(store.At(12345));
  ASSERT_EQ(store.At(12345)->ParentsCount(), 2);
  EXPECT_EQ(store.At(12345)->GetParent(1), other);
  EXPECT_EQ(store.At(12346)->ParentsCount(), 1);

  // A store with slots already makes the new ones at once; a parent for all where one has a parent
  // already is added to each.
  TLeafEntityStore& points = FShared.EntityRegistry().StressPointStore();
  points.Emplace<TStressPointEntityAdapter>();
  other->AddChild(points.At(0));
  points.EmplaceManyOnUse<TStressPointEntityAdapter>(3);
  EXPECT_FALSE(points.MakesLeavesOnUse());
  points.AddParentToFirst(all, 4);
  ASSERT_EQ(points.At(0)->ParentsCount(), 2);
  EXPECT_EQ(points.At(0)->GetParent(1), all);
  EXPECT_EQ(points.At(3)->FirstParent(), all);
}

// A leaf that counts the objects made and destroyed.
class TCountedLeaf : public TNodeEntityAdapter {
public:
  static inline int Made = 0, Destroyed = 0;
  TCountedLeaf() { ++Made; }
  ~TCountedLeaf() override { ++Destroyed; }
};

// A store destroys exactly the leaves whose objects were made: the chunks
// asked for, the slots made at once after the run made on use (in its last
// chunk too), and none of the chunks still waiting.
TEST_F(EntityHierarchyTest, AStoreDestroysTheLeavesMadeAndNoneThatWait) {
  TCountedLeaf::Made = TCountedLeaf::Destroyed = 0;
  {
    TLeafEntityStore store(&FShared);
    store.EmplaceManyOnUse<TCountedLeaf>(20000);
    store.Emplace<TCountedLeaf>();
    store.Emplace<TCountedLeaf>();
    EXPECT_EQ(TCountedLeaf::Made, 2);
    // The second chunk's objects (a chunk holds fewer than 8,192 slots); the last chunk, with the two slots
    // made at once, still waits.
    store.At(8192);
    EXPECT_GT(TCountedLeaf::Made, 2);
    EXPECT_LT(TCountedLeaf::Made, 20002);
  }
  EXPECT_EQ(TCountedLeaf::Destroyed, TCountedLeaf::Made);
  TCountedLeaf::Made = TCountedLeaf::Destroyed = 0;
  {
    // Every chunk asked for.
    TLeafEntityStore store(&FShared);
    store.EmplaceManyOnUse<TCountedLeaf>(20000);
    for (std::int32_t i = 0; i < store.Count(); i += 1000) store.At(i);
    EXPECT_EQ(TCountedLeaf::Made, 20000);
  }
  EXPECT_EQ(TCountedLeaf::Destroyed, 20000);
}

}  // namespace
}  // namespace qvx::test
