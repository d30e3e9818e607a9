// Entity states over the 3D fixture model and a small description: scores of
// mixed groups and their ancestors, shared leaves, automatic visibility,
// batches, states carried over a rebuild and the water loads' own tracker.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/StructureEntities.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {
namespace {

// g holds three described leaves, h references the first of them; the volume
// holds the active cluster 1 and the inactive cluster 2.
constexpr const char* kDescription = R"({"uid": "root", "objects": [
  {"uid": "g", "description": "g", "objects": [{"uid": "l1"}, {"uid": "l2"}, {"uid": "l3"}]},
  {"uid": "h", "description": "h", "objects": [{"uid": "l4"}, {"ref": "l1"}]},
  {"uid": "v", "description": "Volume", "objects": [
    {"uid": "c1", "type": "Soil", "ref": "1"}, {"uid": "c2", "type": "Soil", "ref": "2"}]}
]})";

// Shared ground for the tests below: a two-element mesh with structures, a model over it and a
// state manager over the model. Entity scores follow one scheme throughout. A leaf scores 0 or 2
// per state type, and a group scores the sum of its children's tri-states, counted as 0 for false,
// 1 for mixed and 2 for true. A group of three leaves is thus true at 6, false at 0 and mixed in
// between.
class EntityStatesTest : public ::testing::Test {
protected:
  // FModel already exists here, constructed over data that was still empty, so the mesh, the
  // structure lists and the description are put in place before Initialize takes its first count
  // over the model.
  void SetUp() override {
    BuildTwoTetrahedraModel(*FData);
    FData->SetIs3D(true);
    FillStructureTypeLists(*FData);
    FFolder.Write(0, kDescription);
    FStates.Initialize(&FModel);
    // Added after Initialize, so FNotifications counts what the tests themselves cause and nothing
    // raised during the set-up.
    FStates.OnStateChanged().AddHandler(FStates.OnStateChanged().MakeAnonymousHandler([this] { ++FNotifications; }));
  }
  // Looks up by the uid of the description, not by its text: the volume is "v" here, while
  // "Volume" is its description.
  TEntity* Named(const char* AName) { return FModel.EntityRegistry().GetNamedEntity(AName); }
  // The raw number of one state type. Use it where the amount matters, since a group's tri-state
  // reads mixed for several different scores.
  TStateScore Score(TEntity* AEntity, TStateType AType) {
    return FStates.GetStateTracker(AEntity)[static_cast<std::size_t>(AType)];
  }
  // The project manager's step change.
  void ChangeStep(std::int32_t AStep) {
    // The order matters: the manager hears of the change while the data still holds the old step,
    // and again once SetStepNr has moved it. What it knew of the old entities has to survive
    // between the two calls. The phase stays the same.
    FStates.OnBeforeStepChange(&FModel, AStep, FData->PhaseNr());
    FData->SetStepNr(AStep);
    FStates.OnStepChanged(&FModel, AStep, FData->PhaseNr());
  }

  TEntityDescriptionFolder FFolder;
  // FModel takes the raw data pointer and the folder's path in its initializer, so both must be
  // declared above it. Members are destroyed in reverse order, so FStates goes first, then FModel,
  // then the data they refer to.
  std::unique_ptr<TDataModel> FData = CreateDataModel();
  TModel FModel{FData.get(), FFolder.ProjectDir()};
  TStateManager FStates;
  int FNotifications = 0;
};

TEST_F(EntityStatesTest, HidingALeafMakesItsGroupMixedAndLowersTheAncestorsByTheChangeOfTriState) {
  TEntity* g = Named("g");
  TEntity* root = FModel.Root();
  EXPECT_EQ(Score(g, TStateType::stVisibility), 6);
  const TStateScore rootBefore = Score(root, TStateType::stVisibility);

  // Only l1 and l3 still count, so g drops from 6 to 4. Its tri-state goes from true (2) to mixed
  // (1), and the root loses that 1, not the 2 that the leaf lost. Setting visibility by hand also
  // takes l2 out of automatic, which makes g mixed there too. The last argument, true, asks for
  // the notification counted below.
  FStates.Visibilities().SetState(Named("l2"), false, true);
  EXPECT_EQ(Score(g, TStateType::stVisibility), 4);
  EXPECT_EQ(FStates.Visibilities().GetTriState(g), TTriState::sMixed);
  EXPECT_EQ(Score(root, TStateType::stVisibility), rootBefore - 1);
  EXPECT_EQ(FStates.AutomaticStates().GetTriState(g), TTriState::sMixed);
  EXPECT_EQ(FNotifications, 1);

  FStates.Visibilities().SetState(Named("l3"), false, true);
  EXPECT_EQ(Score(root, TStateType::stVisibility), rootBefore - 1);  // still mixed
  // A leaf shared by g and h lowers both; the last visible leaf of g makes it false.
  FStates.Visibilities().SetState(Named("l1"), false, true);
  // g has gone 6, 4, 2, 0 and now passes from mixed to false, costing the root another 1. The same
  // call leaves h with l4 alone, 2 out of 4, so h turns from true to mixed and costs 1 more: 3 in
  // all since the start.
  EXPECT_EQ(FStates.Visibilities().GetTriState(g), TTriState::sFalse);
  EXPECT_EQ(Score(Named("h"), TStateType::stVisibility), 2);
  EXPECT_EQ(Score(root, TStateType::stVisibility), rootBefore - 3);
}

// Soil elements, nodes and soil stress points are made on use: their registry indexes, activity and states
// are read without their objects and agree with what their entities answer, also after hiding one and
// their whole group; a cluster's elements are its run of the store.
TEST_F(EntityStatesTest, MeshLeavesAnswerTheirStatesWithoutTheirEntities) {
  TEntityRegistry& registry = FModel.EntityRegistry();
  EXPECT_TRUE(registry.SoilElementStore().MakesLeavesOnUse());
  EXPECT_TRUE(registry.NodeStore().MakesLeavesOnUse());
  EXPECT_TRUE(registry.StressPointStore().MakesLeavesOnUse());
  const TSoilElemList& elements = FData->SoilElementList();
  ASSERT_EQ(elements.Count(), 2);
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    TEntity* entity = registry.GetInternalEntity(elements.Items(i));
    // Leaf states are addressed by this index, so the one worked out from the data object must
    // equal the one its entity carries. If they differed, GetLeafTriState would read the state of
    // another leaf.
    EXPECT_EQ(registry.InternalLeafIdx(elements.Items(i)), entity->Idx());
    EXPECT_EQ(registry.SoilElementStore().IsActiveAt(i), entity->IsActive());
    EXPECT_EQ(FStates.Visibilities().GetLeafTriState(entity->Idx()), FStates.Visibilities().GetTriState(entity));
  }
  TEntity* c2 = Named("c2");
  ASSERT_EQ(c2->Children().Count(), 1);
  // The children of a cluster are a range within the element store, not a list of their own.
  // Cluster 2 holds one element, the second of the store.
  EXPECT_EQ(c2->Children().RangeStore(), &registry.SoilElementStore());
  EXPECT_EQ(c2->Children()[0], registry.GetInternalEntity(elements.Items(1)));
  EXPECT_EQ(c2->Children()[0]->FirstParent(), c2);
  FStates.Visibilities().SetState(c2, false, true);
  EXPECT_EQ(FStates.Visibilities().GetLeafTriState(registry.InternalLeafIdx(elements.Items(1))), TTriState::sFalse);
  EXPECT_NE(FStates.Visibilities().GetLeafTriState(registry.InternalLeafIdx(elements.Items(0))), TTriState::sFalse);
  const TNodeList& nodes = FData->Nodes();
  const TStressPointList& points = FData->StressPoints();
  ASSERT_GT(nodes.Count(), 1);
  ASSERT_GT(points.Count(), 1);
  // Compares both ways of reading a state, by index and by entity. The index is taken before the
  // entity is asked for, so it does not rely on that request. A failing ASSERT leaves just this
  // lambda, and the test goes on after the call.
  const auto agree = [&](const char* AWhen) {
    for (std::int32_t i = 0; i < nodes.Count(); ++i) {
      const TNode node = nodes.Items(i);
      const std::int32_t idx = registry.InternalLeafIdx(node);
      TEntity* entity = registry.GetInternalEntity(node);
      ASSERT_EQ(idx, entity->Idx()) << AWhen << ", node " << i;
      EXPECT_EQ(FStates.Visibilities().GetLeafTriState(idx), FStates.Visibilities().GetTriState(entity))
          << AWhen << ", node " << i;
    }
    for (const TStressPoint* point : points) {
      const std::int32_t idx = registry.InternalLeafIdx(point);
      TEntity* entity = registry.GetInternalEntity(point);
      ASSERT_EQ(idx, entity->Idx()) << AWhen << ", stress point " << point->ID();
      EXPECT_EQ(FStates.Visibilities().GetLeafTriState(idx), FStates.Visibilities().GetTriState(entity))
          << AWhen << ", stress point " << point->ID();
    }
  };
  agree("at first");
  TEntity* secondNode = registry.GetInternalEntity(nodes.Items(1));
  FStates.Visibilities().SetState(secondNode, false, true);
  EXPECT_EQ(FStates.Visibilities().GetLeafTriState(secondNode->Idx()), TTriState::sFalse);
  // Mixed needs at least one other node that is still visible, which the count assertion above
  // guarantees.
  EXPECT_EQ(FStates.Visibilities().GetTriState(FModel.NodesEntity()), TTriState::sMixed);
  agree("one node hidden");
  // Setting a group reaches its leaves: the first stress point reads false though it was not set
  // itself.
  FStates.Visibilities().SetState(FModel.StressPointsEntity(), false, true);
  EXPECT_EQ(FStates.Visibilities().GetLeafTriState(registry.InternalLeafIdx(points.Items(0))), TTriState::sFalse);
  agree("stress points hidden");
  FStates.Visibilities().SetState(FModel.StressPointsEntity(), true, true);
  EXPECT_EQ(FStates.Visibilities().GetTriState(FModel.StressPointsEntity()), TTriState::sTrue);
  agree("stress points shown");
}

TEST_F(EntityStatesTest, AfterInitializeLeavesFollowTheirActivity) {
  TEntity* active = FModel.EntityRegistry().GetInternalEntity(FData->SoilElementList().Items(0));
  TEntity* inactive = FModel.EntityRegistry().GetInternalEntity(FData->SoilElementList().Items(1));
  ASSERT_TRUE(active->IsActive());
  ASSERT_FALSE(inactive->IsActive());
  // The slots of a tracker are active, automatic, visibility and filter, in that order. The
  // inactive element is {0, 2, 0, 2}: still automatic, and therefore hidden because it is
  // inactive.
  EXPECT_EQ(FStates.GetStateTracker(active), (TStateTracker{2, 2, 2, 2}));
  EXPECT_EQ(FStates.GetStateTracker(inactive), (TStateTracker{0, 2, 0, 2}));
  // Activity is applied after every change of a leaf.
  FStates.ActiveStates().SetState(inactive, true, false);
  EXPECT_EQ(Score(inactive, TStateType::stActive), 0);
  EXPECT_TRUE(FStates.FilterStates().GetState(FModel.Root()));
}

TEST_F(EntityStatesTest, ToggleVisibilityLeavesAndReturnsToAutomatic) {
  TEntity* volume = Named("v");
  EXPECT_TRUE(FStates.AutomaticStates().GetState(volume));
  // Under automatic visibility the active cluster 1 shows and the inactive cluster 2 does not, so
  // the volume scores 2 + 0 out of 4.
  EXPECT_EQ(FStates.Visibilities().GetTriState(volume), TTriState::sMixed);
  FStates.Visibilities().ToggleState(volume, true);
  EXPECT_EQ(FStates.Visibilities().GetTriState(volume), TTriState::sFalse);
  EXPECT_EQ(FStates.AutomaticStates().GetTriState(volume), TTriState::sFalse);
  // The second toggle does not simply show everything. It turns automatic back on, and visibility
  // follows activity again, so cluster 2 stays hidden and the volume is mixed, not true.
  FStates.Visibilities().ToggleState(volume, true);
  EXPECT_TRUE(FStates.AutomaticStates().GetState(volume));
  EXPECT_EQ(FStates.Visibilities().GetTriState(volume), TTriState::sMixed);
  EXPECT_TRUE(FStates.Visibilities().GetState(FData->SoilElementList().Items(0)));
}

TEST_F(EntityStatesTest, BatchesNotifyOnceAndPostponedPropagationRecountsAtTheEnd) {
  TEntity* g = Named("g");
  // Passing true postpones propagation: the leaves change at once, but their groups keep the old
  // scores, so g still reads 6 inside the batch.
  FStates.BeginUpdate(true);
  FStates.Visibilities().SetState(Named("l1"), false, false);
  FStates.Visibilities().SetState(Named("l2"), false, false);
  EXPECT_EQ(Score(g, TStateType::stVisibility), 6);  // not yet propagated
  FStates.EndUpdate(false);
  EXPECT_EQ(FNotifications, 0);
  // An empty batch still notifies when EndUpdate is given true, whereas the batch before it, ended
  // with false, stayed silent. The score of 2 is that of l3, the one leaf of g left visible.
  FStates.BeginUpdate();
  FStates.EndUpdate(true);
  EXPECT_EQ(FNotifications, 1);
  EXPECT_EQ(Score(g, TStateType::stVisibility), 2);
}

TEST_F(EntityStatesTest, StatesByClassSkipClassesWithTheirOwnTracker) {
  FStates.Visibilities().SetStateByClass<TStructureEntityAdapter>(false);
  TStructure* plate = FData->GetStructureTypeList(TStructureType::fsPlate).Items(0);
  TStructure* water = FData->GetStructureTypeList(TStructureType::fsWDistLoad).Items(0);
  EXPECT_FALSE(FStates.Visibilities().GetState(plate));
  EXPECT_TRUE(FStates.Visibilities().GetState(water));
  EXPECT_EQ(FNotifications, 1);
  // The water load keeps its own tracker (automatic), made visible by its activity.
  EXPECT_EQ(FStates.GetStateTracker(FModel.EntityRegistry().GetInternalEntity(water)), (TStateTracker{2, 2, 2, 2}));
}

TEST_F(EntityStatesTest, ARebuildCarriesLeafStatesByPositionAndDescribedLeavesStartAfresh) {
  TEntity* node = FModel.NodesEntity()->Children()[2];
  FStates.Visibilities().SetState(node, false, true);
  FStates.Visibilities().SetState(Named("l4"), false, true);
  ChangeStep(5);
  // Fetched again because the step change rebuilds the entities: the state belongs to child 2 by
  // position, not to the old pointer.
  node = FModel.NodesEntity()->Children()[2];
  EXPECT_FALSE(FStates.Visibilities().GetState(node));
  EXPECT_FALSE(FStates.AutomaticStates().GetState(node));
  // Hidden before the step change but visible now, since leaves from the description do not carry
  // their states over.
  EXPECT_TRUE(FStates.Visibilities().GetState(Named("l4")));
  EXPECT_EQ(FStates.Visibilities().GetTriState(FModel.NodesEntity()), TTriState::sMixed);
}

TEST_F(EntityStatesTest, WaterLoadsTakeTheStateTheUserGaveTheirGroupIntoTheNextStep) {
  TEntity* group = FModel.WaterloadsGroupEntity();
  ASSERT_NE(group, nullptr);
  FStates.Visibilities().SetState(group, false, true);  // hidden, automatic off
  ChangeStep(6);
  TStructure* water = FData->GetStructureTypeList(TStructureType::fsWDistLoad).Items(0);
  TEntity* entity = FModel.EntityRegistry().GetInternalEntity(water);
  // Active and let through by the filter, but neither automatic nor visible: the new step's load
  // took over what was set on the group before the change.
  EXPECT_EQ(FStates.GetStateTracker(entity), (TStateTracker{2, 0, 0, 2}));
  EXPECT_EQ(FStates.GetCurrentRootWaterLoadState(TStateType::stVisibility), 0);
  EXPECT_EQ(FStates.GetCurrentRootWaterLoadState(TStateType::stAutomatic), 0);
  // A copy carries the scores.
  TStateManager copy;
  // The copy was never initialized with a model; Assign alone lets it answer for the same entity.
  copy.Assign(FStates);
  EXPECT_EQ(copy.GetStateTracker(entity), FStates.GetStateTracker(entity));
}

// A mesh large enough that its runs of leaves (a cluster's elements, the nodes,
// the stress points) are scored in ranges on many threads: every leaf and every
// group must score what one pass over the leaves gives, after the first count,
// after a run is hidden and shown and after a rebuild carries the states over.
TEST(EntityStatesConcurrency, RunsOfLeavesScoreAsTheirLeavesSayThroughChangesAndARebuild) {
  auto data = CreateDataModel();
  BuildBoxModel(*data, TBoxSize{24, 24, 40}, 2);
  data->SetIs3D(true);
  const TSoilElemList& elements = data->SoilElementList();
  // Every fifth element inactive.
  for (std::int32_t i = 0; i < elements.Count(); i += 5) elements.Items(i)->SetIsActive(false);
  TEntityDescriptionFolder folder;
  folder.Write(0, R"({"uid": "root", "objects": [{"uid": "v", "description": "Volume", "objects": [)"
                  R"({"uid": "c1", "type": "Soil", "ref": "1"}, {"uid": "c2", "type": "Soil", "ref": "2"}]}]})");
  TModel model{data.get(), folder.ProjectDir()};
  TStateManager states;
  states.Initialize(&model);
  TEntityRegistry& registry = model.EntityRegistry();
  TEntity* clusters[] = {registry.GetNamedEntity("c1"), registry.GetNamedEntity("c2")};
  ASSERT_NE(clusters[0], nullptr);
  ASSERT_NE(clusters[1], nullptr);
  // Keeps the test meaningful: should the mesh builder ever yield fewer leaves, this fails instead
  // of passing on runs too short to be split.
  ASSERT_GT(clusters[0]->Children().Count(), 1 << 16);
  ASSERT_GT(model.StressPointsEntity()->Children().Count(), 1 << 16);

  // The scores of the cluster's elements, leaf by leaf, and the group's sums of their tri-states.
  const auto expectCluster = [&](std::int32_t AIndex, bool AHidden, const char* AWhen) {
    const TCluster* cluster = data->Clusters().Items(AIndex);
    TStateTracker sum{};
    for (const TSoilElem* element : cluster->SoilElemList()) {
      const bool active = element->IsActive();
      const TStateTracker expected{active ? 2 : 0, AHidden ? 0 : 2, active && !AHidden ? 2 : 0, 2};
      const TStateTracker found = states.GetStateTracker(registry.GetInternalEntity(element));
      ASSERT_EQ(found, expected) << AWhen << ", element " << element->GlobalID().AsOneBasedIndex();
      for (std::size_t t = 0; t < kStateTypeCount; ++t) sum[t] += found[t];
    }
    EXPECT_EQ(states.GetStateTracker(clusters[AIndex]), sum) << AWhen << ", cluster " << AIndex + 1;
  };
  // Every leaf of the group visible (automatic) or hidden (not automatic), and the group's sums.
  const auto expectGroup = [&](TEntity* AGroup, bool AHidden, const char* AWhen) {
    const std::int32_t count = AGroup->Children().Count();
    // Looks at every 97th leaf to save time. The sum below covers the rest: with at most 2 per
    // leaf, a total of 2 * count leaves no room for a wrong one.
    for (std::int32_t i = 0; i < count; i += 97)
      ASSERT_EQ(states.GetStateTracker(AGroup->Children()[i]), (TStateTracker{2, AHidden ? 0 : 2, AHidden ? 0 : 2, 2}))
          << AWhen << ", leaf " << i;
    EXPECT_EQ(states.GetStateTracker(AGroup),
              (TStateTracker{2 * count, AHidden ? 0 : 2 * count, AHidden ? 0 : 2 * count, 2 * count}))
        << AWhen;
  };
  for (std::int32_t c = 0; c < 2; ++c) expectCluster(c, false, "at first");
  expectGroup(model.StressPointsEntity(), false, "at first");
  expectGroup(model.NodesEntity(), false, "at first");

  states.Visibilities().SetState(model.StressPointsEntity(), false, true);
  expectGroup(model.StressPointsEntity(), true, "stress points hidden");
  states.Visibilities().SetState(model.StressPointsEntity(), true, true);
  // Hiding the points also cleared their automatic state, and expectGroup wants it back at 2, so
  // it is set separately from visibility.
  states.AutomaticStates().SetState(model.StressPointsEntity(), true, true);
  expectGroup(model.StressPointsEntity(), false, "stress points shown");
  states.Visibilities().SetState(clusters[0], false, true);
  expectCluster(0, true, "first cluster hidden");
  expectCluster(1, false, "first cluster hidden");
  states.Visibilities().SetState(model.NodesEntity(), false, true);
  expectGroup(model.NodesEntity(), true, "nodes hidden");

  states.OnBeforeStepChange(&model, 1, data->PhaseNr());
  data->SetStepNr(1);
  states.OnStepChanged(&model, 1, data->PhaseNr());
  // The rebuild replaces the cluster entities, so the array that expectCluster reads must be
  // refreshed before the checks below.
  clusters[0] = registry.GetNamedEntity("c1");
  clusters[1] = registry.GetNamedEntity("c2");
  expectCluster(0, true, "after the rebuild");
  expectCluster(1, false, "after the rebuild");
  expectGroup(model.NodesEntity(), true, "after the rebuild");
  expectGroup(model.StressPointsEntity(), false, "after the rebuild");
}

}  // namespace
}  // namespace qvx::test
