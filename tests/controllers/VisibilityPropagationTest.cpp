/*
 * Checks how a visibility state spreads from a controller to its children and how a group in turn
 * takes its state from its members. The fixture builds a group of two soils; the tests set states
 * on either side, propagate or refresh, and compare the raw states. Counters attached to
 * observables show whether a change was announced, and the id of an action decides whether a
 * refresh runs again. The last test maps the same controllers into a snapshot and reads its dump
 * back from a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Observers.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/ExplorerRelations.h"
#include "ui/explorer/ControllerInfo.h"

namespace qvx {
namespace visibility_propagation_test {

using test::AddController;
using test::ExplorerModel;
using test::ScopedExplorerAccessors;
using test::TExplorerGroupObject;

struct Counter {
  int Count = 0;
  // The callback captures this, so a Counter must stay at the address where it was made. It counts
  // only what is announced after it was attached.
  TObserver Observer{TNotifyEvent([this](TObject*) { ++Count; })};
  explicit Counter(TObservable* AObservable) { AObservable->AttachObserver(&Observer); }
};

const TGUID kActor{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};

struct VisibilityPropagationTest : testing::Test {
  ExplorerModel m;
  ScopedExplorerAccessors accessors;
  QvxPtr<TExplorerGroupObject> groupObject;
  TController* group = nullptr;

  void SetUp() override {
    m.Model.Manager()->LockRevert();
    groupObject = TExplorerGroupObject::Create(m.Model.Manager());
    groupObject->SetName("Group");
    m.Model.Manager()->UnlockRevert();
    groupObject->Members = {m.Soil[0], m.Soil[1]};
    group = AddController(*m.Controllers, groupObject.get());
  }
  void TearDown() override { m.Controllers->Clear(); }
  TController* of(TQvxObservableObject* AObject) { return m.ControllerOf(AObject); }
};

TEST_F(VisibilityPropagationTest, AGroupMadeInvisibleHidesAndDeselectsItsMembers) {
  of(m.Soil[1])->SetSelected(true);
  of(m.Plate[0])->SetVisibilityState(vs70);
  group->SetAndPropagateVisibility(vsInvisible, false, TGUID{});
  EXPECT_EQ(of(m.Soil[0])->RawVisibilityState(), vsInvisible);
  EXPECT_EQ(of(m.Soil[1])->RawVisibilityState(), vsInvisible);
  EXPECT_FALSE(of(m.Soil[1])->Selected());
  // Plate[0] is not a member of the group, so it must keep its state.
  EXPECT_EQ(of(m.Plate[0])->RawVisibilityState(), vs70);
}

TEST_F(VisibilityPropagationTest, UserFeaturesFollowOrdinaryParentsAndAutoFeatureParentsOnly) {
  // Plate_1's subgroups are its user features.
  TController* plate = of(m.Plate[0]);
  TController* feature = of(m.PlateFeature);
  plate->SetAndPropagateVisibility(vsInvisible, false, TGUID{});
  EXPECT_EQ(feature->RawVisibilityState(), vsInvisible);

  // A feature below a feature: pinned to its own resolved state below a
  // concrete state, following an auto parent.
  TQvxUserFeature* subFeature = nullptr;
  m.Model.Manager()->LockRevert();
  ASSERT_TRUE(m.PlateFeature->AddFeatureOfType(&test::TTestPlate::StaticClassType(), subFeature));
  m.Model.Manager()->UnlockRevert();
  TController* sub = AddController(*m.Controllers, subFeature);
  feature->SetVisibilityState(vsWireframe);
  sub->SetVisibilityState(vsAuto);
  feature->PropagateVisibilityToChildren();
  // Below a concrete feature an auto child does not take over the parent's state. It is fixed to
  // the state it resolves to by itself.
  EXPECT_EQ(sub->RawVisibilityState(), sub->GetVisibilityState(true));
  EXPECT_NE(sub->RawVisibilityState(), vsWireframe);
  sub->SetVisibilityState(vsInvisible);
  feature->PropagateVisibilityToChildren();
  EXPECT_EQ(sub->RawVisibilityState(), vsInvisible);  // a concrete state below a concrete parent stays
  // With an auto parent the child's concrete state does not hold: vsInvisible is replaced by
  // vsAuto.
  feature->SetAndPropagateVisibility(vsAuto, false, TGUID{});
  EXPECT_EQ(sub->RawVisibilityState(), vsAuto);
}

TEST_F(VisibilityPropagationTest, AMixedGroupIsToldAndOneActorRefreshesOnce) {
  of(m.Soil[0])->SetVisibilityState(vsFullyVisible);
  Counter structure(group->StructuralStateObservable());
  // Soil[0] is fully visible and Soil[1] becomes vs30, so the group turns mixed. The refresh also
  // records kActor as the last actor, which the next step relies on.
  of(m.Soil[1])->SetAndPropagateVisibility(vs30, true, kActor);
  EXPECT_EQ(group->RawVisibilityState(), vsMixed);
  EXPECT_EQ(structure.Count, 1);
  EXPECT_EQ(m.Controllers->LastActor(), kActor);

  // The same action again: no second refresh.
  of(m.Soil[1])->SetVisibilityState(vsFullyVisible);
  // Both members are fully visible again, yet the group stays mixed: kActor is already the last
  // actor, so the refresh is skipped. The unchanged value is the proof that nothing ran.
  group->RefreshDependentVisibilities(kActor);
  EXPECT_EQ(group->RawVisibilityState(), vsMixed);
  // Without a particular action every refresh runs.
  group->RefreshDependentVisibilities(TGUID{});
  EXPECT_EQ(group->RawVisibilityState(), vsFullyVisible);
  group->RefreshDependentVisibilities(TGUID{});
  EXPECT_EQ(group->RawVisibilityState(), vsFullyVisible);
}

TEST_F(VisibilityPropagationTest, AMixedFirstMemberDecidesAndUserFeaturesNeverMix) {
  of(m.Soil[0])->SetVisibilityState(vsMixed);
  of(m.Soil[1])->SetVisibilityState(vsMixed);
  m.Controllers->RefreshDependentVisibilities(TGUID{});
  EXPECT_EQ(group->RawVisibilityState(), vsMixed);

  // With vs70 and vsInvisible the group would be mixed if both members counted. The user feature
  // is left out, so the group takes vs70 from Soil[1].
  groupObject->Members = {m.Soil[1], m.PlateFeature};
  of(m.Soil[1])->SetVisibilityState(vs70);
  of(m.PlateFeature)->SetVisibilityState(vsInvisible);
  m.Controllers->RefreshDependentVisibilities(TGUID{});
  EXPECT_EQ(group->RawVisibilityState(), vs70);
}

TEST_F(VisibilityPropagationTest, TheSameStateStillPropagatesAndNotifies) {
  group->SetVisibilityState(vs30);
  of(m.Soil[0])->SetVisibilityState(vsWireframe);
  Counter visibility(group->VisibilityStateObservable());
  // The group is already at vs30 but its member is not. Returning early on an equal state would
  // leave Soil[0] at vsWireframe and tell no observer.
  group->SetAndPropagateVisibility(vs30, false, TGUID{});
  EXPECT_EQ(visibility.Count, 1);
  EXPECT_EQ(of(m.Soil[0])->RawVisibilityState(), vs30);
}

TEST_F(VisibilityPropagationTest, TheSnapshotFindsInfosAndWritesItsDump) {
  TControllerInfoContainer container(true);
  container.MapControllerList(m.Controllers.get());
  ASSERT_EQ(container.Count(), m.Controllers->Count());
  TControllerInfo* info = container.FindByObject(groupObject.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Controller(), group);
  // The lookup takes either the model object or its controller and leads to the same info.
  EXPECT_EQ(container.FindByObject(group), info);
  EXPECT_EQ(info->ChildCount(), 2);
  EXPECT_EQ(info->Child(1)->Controller(), of(m.Soil[1]));
  EXPECT_EQ(container.FindByObject(nullptr), nullptr);
  EXPECT_THROW(container.GetItem(container.Count()), ERangeError);

  const std::filesystem::path file = std::filesystem::temp_directory_path() / "c136_controller_info.txt";
  container.SaveToFile(file.string());
  // Binary mode keeps the line ends as they were written, so finding the closing quote directly
  // before the line feed also proves that no carriage return stands between them.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(file);
  // The address after 0x can differ from run to run, so only the text around it is compared.
  EXPECT_NE(text.str().find("    0: Controller 0x"), std::string::npos);
  EXPECT_NE(text.str().find("; Caption \"Group\"\n"), std::string::npos) << text.str();
}

}  // namespace visibility_propagation_test
}  // namespace qvx
