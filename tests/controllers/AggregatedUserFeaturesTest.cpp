#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/QvxAccessorTools.h"
#include "tests/support/ExplorerFixtures.h"
#include "ui/explorer/ASIP_Aggregate.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/UserFeatureAggregatedAccessStrategy.h"

namespace qvx {
namespace aggregated_user_features_test {

using namespace test;

// M is declared before Aggregate, so the aggregate is destroyed first, while the objects it lists
// still exist.
struct AggregatedUserFeaturesTest : ::testing::Test {
  ExplorerModel M;
  QvxPtr<TAggregateList> Aggregate = TAggregateList::Create(nullptr);

  // Replaces the whole selection in the given order. The order matters: command targets come back
  // in member order, and an aggregated value is read from the first member. The same aggregate is
  // reused, so a second call shows what outlives a change of members.
  void Select(std::initializer_list<TQvxObservableObject*> AObjects) {
    Aggregate->Clear();
    for (TQvxObservableObject* object : AObjects) Aggregate->Add(object);
  }
  TQvxObservableObject* AddObject(const std::string& AName) {
    // Creation and naming share one bracket; an early return between here and the unlock would
    // skip the unlock.
    M.Model.Manager()->LockRevert();
    TQvxObservableObject* object = M.Model.AddObject();
    object->SetName(AName);
    M.Model.Manager()->UnlockRevert();
    return object;
  }
  // AObject may itself be a feature, in which case the new feature is nested below it. The result
  // is passed on unchecked, so callers that go on to use it assert it first.
  template <class F>
  F* AddFeature(TQvxObservableObject* AObject) {
    M.Model.Manager()->LockRevert();
    F* feature = M.Model.AddFeature<F>(AObject);
    M.Model.Manager()->UnlockRevert();
    return feature;
  }
  // Walks the top-level aggregated features only; nested ones are reached through their parent.
  // Classes are returned as addresses of their ClassInfo, in the aggregate's order, so a
  // comparison checks order as well as content.
  std::vector<const ClassInfo*> RootClasses() {
    std::vector<const ClassInfo*> classes;
    for (int i = 0; i < Aggregate->AggregateUserFeatureCount(); ++i)
      classes.push_back(&Aggregate->GetAggregateUserFeature(i)->ClassType());
    return classes;
  }
};

TEST_F(AggregatedUserFeaturesTest, MembersSharingAFeatureClassGiveOneDummyFeature) {
  // Both plates hold a TTestPlate feature, so two real features collapse into one aggregated
  // feature.
  Select({M.Plate[0], M.Plate[1]});
  ASSERT_EQ(Aggregate->AggregateUserFeatureCount(), 1);
  TQvxUserFeature* shared = Aggregate->GetAggregateUserFeature(0);
  EXPECT_EQ(&shared->ClassType(), &TTestPlate::StaticClassType());
  // Several holders: named by the type name (as the object-name rules form it).
  EXPECT_EQ(shared->GetName().rfind(shared->GetVisibleObjectTypeName(), 0), 0u) << shared->GetName();
  EXPECT_EQ(shared->GetParent(), Aggregate.get());
  // With a count of 1, index 1 is just past the end and answers null instead of failing.
  EXPECT_EQ(Aggregate->GetAggregateUserFeature(1), nullptr);
  ASSERT_NE(shared->AccessStrategyClass(), nullptr);
  EXPECT_TRUE(shared->AccessStrategyClass()->IsDummy());
  EXPECT_FALSE(shared->AccessStrategyClass()->HasDeactivationAbility());
  // Shown as the aggregate's own feature, found back from it and its properties.
  EXPECT_EQ(Aggregate->GetUserFeaturesCount(), 1);
  EXPECT_EQ(TAggregateList::InstanceFromAnyObject(shared), Aggregate.get());
  EXPECT_EQ(TAggregateList::InstanceFromUserFeature(shared), Aggregate.get());

  // The command targets are the members' features; the command name lists them.
  const std::vector<TQvxUserFeature*> targets = TSUFSharedHelper::CreateSharedUserFeatureListFromUF(shared);
  ASSERT_EQ(targets.size(), 2u);
  TQvxUserFeature* second = M.Plate[1]->GetFirstFeatureOfType(&TTestPlate::StaticClassType(), false, 0);
  EXPECT_EQ(targets[0], M.PlateFeature);
  EXPECT_EQ(targets[1], second);
  // The expected text is both object names, separated by one blank and set in parentheses, in
  // member order.
  EXPECT_EQ(shared->AccessStrategyClass()->GetNameForCommand(shared),
            "(" + TAccessorTools::GetCommandsCompatibleObjectName(M.PlateFeature) + " " +
                TAccessorTools::GetCommandsCompatibleObjectName(second) + ")");

  // Its properties read the members' features.
  TQvxIntrinsicProperty* thickness = shared->GetIntrinsicPropertyByName("Thickness");
  ASSERT_NE(thickness, nullptr);
  EXPECT_EQ(thickness->AccessStrategyClass(), &TASIP_AggregateUF::StaticClassType());
  M.Model.Manager()->LockRevert();
  M.PlateFeature->SetThickness(1);
  // The cast holds because this feature was looked up by the TTestPlate class.
  static_cast<TTestPlate*>(second)->SetThickness(2);
  M.Model.Manager()->UnlockRevert();
  // With thicknesses 1 and 2 the members disagree, so there is no single value and the property
  // does not count as readable.
  EXPECT_TRUE(thickness->AccessStrategyClass()->HasVariousValues(thickness, nullptr));
  EXPECT_FALSE(thickness->AccessStrategyClass()->GetIsValidForReading(thickness));

  // An aggregate of the members' real features; none for a real feature.
  QvxPtr<TAggregateList> features = TAggregateList::CreateFromSharedUserFeature(shared);
  ASSERT_NE(features, nullptr);
  ASSERT_EQ(features->Count(), 2);
  EXPECT_EQ(features->Items(0), M.PlateFeature);
  EXPECT_EQ(TAggregateList::CreateFromSharedUserFeature(M.PlateFeature), nullptr);
  // Starts as true so that the check for false proves the call resets the flag even when it
  // returns null.
  bool created = true;
  EXPECT_EQ(TAggregateList::InstanceOrNewFromAnyObject(M.PlateFeature, created), nullptr);
  EXPECT_FALSE(created);
}

TEST_F(AggregatedUserFeaturesTest, OneHolderNamesTheFeatureAfterItsSource) {
  Select({M.Plate[1]});
  ASSERT_EQ(Aggregate->AggregateUserFeatureCount(), 1);
  TQvxUserFeature* source = M.Plate[1]->GetFirstFeatureOfType(&TTestPlate::StaticClassType(), false, 0);
  EXPECT_EQ(Aggregate->GetAggregateUserFeature(0)->GetName(), source->GetName());
}

TEST_F(AggregatedUserFeaturesTest, ClassesAreCollectedOverAllMembersAndLevels) {
  TQvxObservableObject* both = AddObject("Both");
  AddFeature<TTestPlate>(both);
  TTestCutPlate* cut = AddFeature<TTestCutPlate>(both);
  ASSERT_NE(cut, nullptr);
  // A feature nested in Plate_2's plate.
  TQvxUserFeature* outer = M.Plate[1]->GetFirstFeatureOfType(&TTestPlate::StaticClassType(), false, 0);
  TTestCutPlate* nested = AddFeature<TTestCutPlate>(outer);
  ASSERT_NE(nested, nullptr);

  // Plate_2 brings a plate, the other object a plate and a cut plate: three root features of two
  // classes, hence two aggregated roots.
  Select({M.Plate[1], both});
  EXPECT_EQ(RootClasses(),
            (std::vector<const ClassInfo*>{&TTestPlate::StaticClassType(), &TTestCutPlate::StaticClassType()}));
  TQvxUserFeature* sharedCut = Aggregate->GetAggregateUserFeature(1);
  // The cut plate nested in Plate_2 has the same class but lies a level deeper, so it must not
  // appear among the sources of this root feature.
  const std::vector<TQvxUserFeature*> cutSources = TSUFSharedHelper::CreateSharedUserFeatureListFromUF(sharedCut);
  EXPECT_EQ(cutSources, (std::vector<TQvxUserFeature*>{cut}));

  // The nested level: one aggregated feature inside the shared plate.
  TQvxUserFeature* sharedPlate = Aggregate->GetAggregateUserFeature(0);
  // The shared plate has two sources, but only Plate_2's plate contains something, which gives one
  // nested feature.
  ASSERT_EQ(sharedPlate->GetUserFeaturesCount(), 1);
  TQvxUserFeature* sharedNested = sharedPlate->GetUserFeature(0);
  EXPECT_EQ(&sharedNested->ClassType(), &TTestCutPlate::StaticClassType());
  EXPECT_EQ(TSUFSharedHelper::CreateSharedUserFeatureListFromUF(sharedNested), (std::vector<TQvxUserFeature*>{nested}));
  TQvxIntrinsicProperty* nestedNote = sharedNested->GetIntrinsicPropertyByName("Note");
  ASSERT_NE(nestedNote, nullptr);
  // Nested features get a strategy of their own, unlike the TASIP_AggregateUF of a root feature.
  EXPECT_EQ(nestedNote->AccessStrategyClass(), &TASIP_AggregateNestedUF::StaticClassType());
  EXPECT_EQ(TAggregateList::InstanceFromIPofUF(nestedNote), Aggregate.get());
  // Three records: the nested one and the two roots.
  EXPECT_EQ(Aggregate->AggregateUserFeatureList()->Count(), 3);
  // The integrity check walks them too and finds them sound.
  EXPECT_NO_THROW(Aggregate->RefreshList(false));
}

TEST_F(AggregatedUserFeaturesTest, ARebuildKeepsTheAggregatedFeatures) {
  Select({M.Plate[0], M.Plate[1]});
  TQvxUserFeature* shared = Aggregate->GetAggregateUserFeature(0);
  TQvxIntrinsicProperty* note = shared->GetIntrinsicPropertyByName("Note");
  M.Model.Manager()->LockRevert();
  M.PlateFeature->SetThickness(7);
  M.Model.Manager()->UnlockRevert();
  // Changing a member's value is enough to invalidate the feature list, even though the selection
  // is the same.
  EXPECT_FALSE(Aggregate->AggregateUserFeatureListValid());
  // This read goes through the invalidated list, yet it must return the same object, as must the
  // property below. Pointers taken before the change therefore stay usable.
  EXPECT_EQ(Aggregate->GetAggregateUserFeature(0), shared);
  EXPECT_EQ(shared->GetIntrinsicPropertyByName("Note"), note);
  EXPECT_EQ(static_cast<TIPDouble*>(shared->GetIntrinsicPropertyByName("Thickness"))->GetValue(), 7.0)
      << "values of the first member";

  // A member change that keeps the classes keeps the feature; one member
  // names it after its source.
  Select({M.Plate[1]});
  // Select empties the aggregate before adding, and the feature still survives that passing empty
  // state.
  EXPECT_EQ(Aggregate->GetAggregateUserFeature(0), shared);
  // Members without features drop it.
  Select({M.Soil[0]});
  EXPECT_EQ(Aggregate->AggregateUserFeatureCount(), 0);
  EXPECT_EQ(Aggregate->GetUserFeaturesCount(), 0);
}

TEST_F(AggregatedUserFeaturesTest, StagedFeaturesCanBeSwitchedAndAreWritableOnlyInAPhase) {
  std::vector<TQvxObservableObject*> objects = {M.AddStagedFirstObject("Staged_1"), M.AddStagedFirstObject("Staged_2")};
  Select({objects[0], objects[1]});
  ASSERT_EQ(Aggregate->AggregateUserFeatureCount(), 1);
  TQvxUserFeature* shared = Aggregate->GetAggregateUserFeature(0);
  ASSERT_NE(shared->AccessStrategyClass(), nullptr);
  // The plain plate feature above reports false here; staged features are the ones that can be
  // switched.
  EXPECT_TRUE(shared->AccessStrategyClass()->HasDeactivationAbility());
  TQvxIntrinsicProperty* note = shared->GetIntrinsicPropertyByName("Note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->AccessStrategyClass(), &TASIP_AggregateStagedUF::StaticClassType());
  EXPECT_FALSE(note->AccessStrategyClass()->GetIsValidForWriting(note)) << "no current phase";
}

}  // namespace aggregated_user_features_test
}  // namespace qvx

namespace qvx {
namespace aggregated_user_features_test {

TEST_F(AggregatedUserFeaturesTest, StagedMembersTakeTheirPropertiesFromTheProviderInAPhase) {
  const TQvxObjectClass* stagedClass = &TStagedUserFeature::StaticClassType();
  // Counts provider calls, to show that it is consulted only once a phase is set. Declared before
  // the provider, whose callback refers to it.
  int asked = 0;
  test::ScopedStagedIPProvider provider(stagedClass,
                                        {[&](TQvxObservableObject*, TQvxBasePhase*, TQvxIntrinsicPropertyConfig) {
                                           ++asked;
                                           // With a count of 0 there is no property to fetch, so
                                           // the second callback can stay null.
                                           return 0;
                                         },
                                         nullptr});
  // A second registration for the class is ignored.
  TAggregateListIPProvidersRegistry::AddStagedIPProviderFor(stagedClass, {});
  // The ignored registration was empty; had it replaced the first one, this getter would be empty
  // too.
  EXPECT_TRUE(static_cast<bool>(TAggregateListIPProvidersRegistry::GetStagedIPProviderFor(M.Staged).IPCountGetter));
  EXPECT_FALSE(static_cast<bool>(TAggregateListIPProvidersRegistry::GetStagedIPProviderFor(M.Plate[0]).IPCountGetter))
      << "exact class only";

  // The staged feature itself is the member here, not the object that holds it.
  Select({M.Staged});
  EXPECT_GT(Aggregate->GetIntrinsicPropertiesCount(), 0) << "no phase: the feature's own properties";
  EXPECT_EQ(asked, 0);
  Aggregate->SetCurrentPhase(M.Phase1);
  Aggregate->RefreshList(true);
  EXPECT_EQ(Aggregate->GetIntrinsicPropertiesCount(), 0);
  // One call covers both the refresh and the count read after it, so the count is not asked for
  // again on reading.
  EXPECT_EQ(asked, 1);
}

}  // namespace aggregated_user_features_test
}  // namespace qvx
