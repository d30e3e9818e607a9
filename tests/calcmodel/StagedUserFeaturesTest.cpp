// Staged user features: their value sets per phase, sources, names and copies.
#include <gtest/gtest.h>

#include "model/QvxDeformStates.h"
#include "model/QvxPhases.h"
#include "model/ServerTypeNameRegistry.h"
#include "model/StagedUserFeatures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/StagedFeatures.h"

namespace qvx::staged_user_features_test {

using test::SetStaged;
using test::StagedFlag;
using test::StagedThickness;
using test::TTestCutPlate;
using test::TTestPlate;

// A kind of staged feature: the scripting getter of the staged feature is for exactly that class.
class TTestStagedKind : public TStagedUserFeature {
  QVX_METACLASS(TTestStagedKind, TStagedUserFeature)
};

struct StagedUserFeaturesTest : ::testing::Test {
  test::StagedModel model;
  TQvxInitialPhase* initial = model.Tree.Initial;
  TQvxNonInitialPhase* p1 = model.Tree.Add(initial);
  TQvxNonInitialPhase* p2 = model.Tree.Add(p1);
  TQvxObservableObject* object = model.AddObject();
  TTestPlate* plate = model.AddFeature<TTestPlate>(object);

  TSIPsStateInPhase_Read* entryOf(TStagedUserFeature* AFeature, TQvxBasePhase* APhase) {
    return AFeature->SIPsStateInPhaseList()->GetByPhase_Read(APhase);
  }
  static void MakeSafety(TQvxBasePhase* APhase) { APhase->SetDeformCalcType(&TPSDSafety::StaticClassType()); }
};

TEST_F(StagedUserFeaturesTest, WithoutSourceThereIsNothingToRead) {
  TQvxUserFeature* feature = nullptr;
  ASSERT_TRUE(object->AddFeatureOfType(&TStagedUserFeature::StaticClassType(), feature));
  auto* staged = static_cast<TStagedUserFeature*>(feature);
  EXPECT_EQ(staged->GetSIPsInPhase_Read(nullptr), nullptr);
  EXPECT_TRUE(staged->GetIsOrphan());
  EXPECT_EQ(staged->GetStagedIPDeclarations(), nullptr);
  EXPECT_EQ(test::MessageOf([&] { staged->GetStagedIPOfType<TIPBoolean>("Active", p1); }),
            "No initialized properties found for " + staged->Name() + " in phase " + p1->Name());
}

TEST_F(StagedUserFeaturesTest, AFirstReadFillsThePhaseFromItsAncestors) {
  plate->SetThickness(0.4);
  plate->SetFlag(true);
  TStagedUserFeature* staged = model.AddStaged(plate);
  // The phaseless set exists once the source is known; its values come with the first read.
  ASSERT_NE(staged->GetSIPsInPhase_Read(nullptr), nullptr);
  EXPECT_FALSE(staged->GetSIPsInPhase_Read(nullptr)->HasState());

  EXPECT_DOUBLE_EQ(StagedThickness(staged, p2), 0.4);
  EXPECT_TRUE(StagedFlag(staged, p2));
  EXPECT_NE(entryOf(staged, p2), nullptr);
  EXPECT_EQ(entryOf(staged, p1), nullptr);  // not made for the ancestors
  // A source initialisation switches "Active" as the model class says (here: off).
  EXPECT_FALSE(staged->GetActive(p2));
  // Equal values: the phase holds the phaseless set itself.
  EXPECT_EQ(entryOf(staged, p2)->State(), staged->GetSIPsInPhase_Read(nullptr)->State());

  // A later source change does not reach sets that exist.
  plate->SetThickness(0.9);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p2), 0.4);
  // A new phase under p2 inherits p2's values.
  SetStaged<TIPDouble>(staged, p2, "Thickness", 0.6);
  TQvxNonInitialPhase* p3 = model.Tree.Add(p2);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p3), 0.6);
}

TEST_F(StagedUserFeaturesTest, AClassThatStartsActiveIsActiveInTheInitialPhase) {
  TStagedUserFeature* staged = model.AddStaged(model.AddFeature<TTestCutPlate>(model.AddObject()));
  EXPECT_TRUE(staged->GetActive(initial));
  staged->SetActive(p1, false);
  EXPECT_FALSE(staged->GetActive(p1));
  EXPECT_FALSE(staged->GetActive(p2));  // made now: from p1
  EXPECT_TRUE(staged->GetActive(initial));
  // The cut object is the geometric owner: the object the staged feature sits on.
  auto* cut = static_cast<TIPQvxObject*>(staged->GetStagedIntrinsicPropertyByName_Read("CutObject", p1));
  EXPECT_EQ(cut->GetValue(), staged->GetParent());
}

TEST_F(StagedUserFeaturesTest, APhaseWithoutOwnSettingsIsRefreshedOnEveryRead) {
  plate->SetThickness(0.4);
  TStagedUserFeature* staged = model.AddStaged(plate);
  MakeSafety(p2);
  ASSERT_FALSE(p2->HasOwnStageSettings());
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p2), 0.4);
  // The parent changes: the safety phase follows on its next read...
  SetStaged<TIPDouble>(staged, p1, "Thickness", 0.7);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p2), 0.7);
  // ...except for what may change in safety phases, which keeps the value written there.
  ASSERT_TRUE(IsSafetySwitchOn());
  SetStaged<TIPBoolean>(staged, p2, "Flag", true);
  SetStaged<TIPDouble>(staged, p1, "Thickness", 0.8);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p2), 0.8);
  EXPECT_TRUE(StagedFlag(staged, p2));
  EXPECT_FALSE(StagedFlag(staged, p1));
  EXPECT_TRUE(staged->CanSetPropInPhase(plate->GetIntrinsicPropertyByName("Flag"), p2));
  EXPECT_FALSE(staged->CanSetPropInPhase(plate->GetIntrinsicPropertyByName("Thickness"), p2));
}

TEST_F(StagedUserFeaturesTest, SourcesAreAddedOnceAndFollowedWhenReplaced) {
  TStagedUserFeature* staged = model.AddStaged(plate);
  EXPECT_FALSE(staged->AddSourceFeature(plate));
  EXPECT_EQ(staged->SourceFeatureReferences()->Count(), 1);
  EXPECT_EQ(staged->GetParentFeature(), plate);
  EXPECT_FALSE(staged->GetIsOrphan());
  EXPECT_EQ(staged->GetParentFeatureClass(), &TTestPlate::StaticClassType());

  // The plate is replaced by another of its class: the feature follows.
  TQvxUserFeature* replacement = nullptr;
  ASSERT_TRUE(object->ReplaceOrAddFeatureOfType(&TTestPlate::StaticClassType(), replacement));
  EXPECT_EQ(staged->GetParentFeature(), replacement);
  // Gone without successor: an orphan, whose reference is deleted on request.
  object->RemoveFeatureOfType(&TTestPlate::StaticClassType());
  EXPECT_TRUE(staged->GetIsOrphan());
  EXPECT_TRUE(staged->DeleteInvalidSourceFeatures(false));
  EXPECT_EQ(staged->SourceFeatureReferences()->Count(), 0);
  // The class stays known.
  EXPECT_EQ(staged->GetParentFeatureClass(), &TTestPlate::StaticClassType());
}

TEST_F(StagedUserFeaturesTest, NamesComeFromTheSources) {
  plate->SetName("PlateB");
  TStagedUserFeature* staged = model.AddStaged(plate);
  TTestPlate* second = model.AddFeature<TTestPlate>(model.AddObject());
  second->SetName("PlateA");
  staged->AddSourceFeature(second);
  staged->SetNameBasedOnSourceRefs();
  EXPECT_EQ(staged->Name(), "PlateA_PlateB_1");
  // A class that allows it lends its name to a staged copy of a single source
  // (a source outside this manager: names are unique within one).
  QvxPtr<TQvxObservableObject> outside = TQvxObservableObject::Create(nullptr);
  TQvxUserFeature* cut = nullptr;
  outside->AddFeatureOfType(&TTestCutPlate::StaticClassType(), cut);
  cut->SetName("Wall");
  TQvxUserFeature* copy = nullptr;
  model.AddObject()->AddFeatureOfType(&TStagedUserFeature::StaticClassType(), copy);
  static_cast<TStagedUserFeature*>(copy)->AddSourceFeature(cut);
  EXPECT_EQ(copy->Name(), "Wall");
  copy->GetParent()->RemoveFeatureOfType(&TStagedUserFeature::StaticClassType());
}

TEST_F(StagedUserFeaturesTest, AMaskFiltersPropertiesByKind) {
  TStagedUserFeature* staged = model.AddStaged(plate);
  // Active (not published), Thickness, Flag (advanced), Material.
  EXPECT_EQ(staged->GetStagedIntrinsicPropertyCount(p1, {}), 4);
  const TQvxIntrinsicPropertyConfig mask{ipkNotPublished, ipkAdvanced};
  EXPECT_EQ(staged->GetStagedIntrinsicPropertyCount(p1, mask), 2);
  EXPECT_EQ(staged->GetStagedIntrinsicProperty_Read(0, p1, mask)->Name(), "Thickness");
  EXPECT_EQ(staged->GetStagedIntrinsicProperty_Read(1, p1, mask)->Name(), "Material");
  EXPECT_EQ(staged->GetStagedIntrinsicProperty_Read(2, p1, mask), nullptr);
  EXPECT_EQ(staged->GetStagedIntrinsicProperty_Read(3, p1, {})->Name(), "Material");
  EXPECT_EQ(staged->GetStagedIntrinsicProperty_Read(4, p1, {}), nullptr);
}

TEST_F(StagedUserFeaturesTest, WrappersShowTheSetsAndWriteThePhaselessSet) {
  plate->SetThickness(0.3);
  TStagedUserFeature* staged = model.AddStaged(plate);
  auto* wrapper = dynamic_cast<TIPStagedWrapper*>(staged->GetIntrinsicPropertyByName("Thickness"));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_TRUE(staged->GetIntrinsicPropertyByName("Name")->ReadOnly());
  EXPECT_EQ(wrapper->GetContainedIntrinsicPropClass(), &TIPDouble::StaticClassType());
  staged->ForceInitializationFor(nullptr);
  TVarRec value;
  ASSERT_TRUE(wrapper->SaveValue(value));
  EXPECT_DOUBLE_EQ(value.VExtended(), 0.3);
  EXPECT_TRUE(wrapper->LoadValue(TVarRec(0.35)));
  EXPECT_DOUBLE_EQ(StagedThickness(staged, nullptr), 0.35);
  // Published when some explicitly defined phase publishes it.
  EXPECT_FALSE(wrapper->GetIsPublished());
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 0.35);
  EXPECT_TRUE(wrapper->GetIsPublished());
  EXPECT_EQ(wrapper->GetPropForPhaseIfInitialized_Read(p2), nullptr);
  // Every change of a value set reaches the feature's observers.
  int changes = 0;
  TObserver observer{TNotifyEvent([&](TObject*) { ++changes; })};
  staged->AttachObserver(&observer);
  SetStaged<TIPDouble>(staged, p1, "Thickness", 0.45);
  EXPECT_EQ(changes, 1);
  staged->DetachObserver(&observer);
}

TEST_F(StagedUserFeaturesTest, CopiesOfACutObjectClassKeepTheirOwnCutObject) {
  auto* wall = model.AddFeature<TTestCutPlate>(model.AddObject());
  auto* other = model.AddFeature<TTestCutPlate>(model.AddObject());
  TStagedUserFeature* from = model.AddStaged(wall);
  TStagedUserFeature* to = model.AddStaged(other);
  TQvxNonInitialPhase* p3 = model.Tree.Add(p1);
  SetStaged<TIPDouble>(from, p1, "Thickness", 0.2);
  SetStaged<TIPDouble>(from, p2, "Thickness", 0.2);
  SetStaged<TIPDouble>(from, p3, "Thickness", 0.3);
  ASSERT_EQ(entryOf(from, p1)->State(), entryOf(from, p2)->State());

  to->ForceInitializationFor(nullptr);
  const int cached = model.CachedSets();
  to->CopyStagedIntrinsicPropertiesValuesFrom(from);
  EXPECT_DOUBLE_EQ(StagedThickness(to, p2), 0.2);
  EXPECT_DOUBLE_EQ(StagedThickness(to, p3), 0.3);
  EXPECT_EQ(static_cast<TIPQvxObject*>(to->GetStagedIntrinsicPropertyByName_Read("CutObject", p1))->GetValue(),
            other->GetParent());
  // One new set per distinct source set, shared where the source shared.
  EXPECT_EQ(entryOf(to, p1)->State(), entryOf(to, p2)->State());
  EXPECT_NE(entryOf(to, p1)->State(), entryOf(from, p1)->State());
  EXPECT_EQ(model.CachedSets(), cached + 2);

  // Without cut objects the sets themselves are shared.
  TStagedUserFeature* plain = model.AddStaged(plate);
  TStagedUserFeature* twin = model.AddStaged(model.AddFeature<TTestPlate>(model.AddObject()));
  SetStaged<TIPDouble>(plain, p2, "Thickness", 0.9);
  twin->CopyStagedIntrinsicPropertiesValuesFrom(plain);
  EXPECT_EQ(entryOf(twin, p2)->State(), entryOf(plain, p2)->State());
}

TEST_F(StagedUserFeaturesTest, RemovingAPhaseStateIsUndone) {
  TStagedUserFeature* staged = model.AddStaged(plate);
  SetStaged<TIPDouble>(staged, p1, "Thickness", 0.25);
  model.Manager()->ClearRevertStacks();
  staged->RemoveStateFor(p1);
  EXPECT_EQ(entryOf(staged, p1), nullptr);
  EXPECT_EQ(model.Manager()->UndoCount(), 1);
  model.Manager()->Undo();
  ASSERT_NE(entryOf(staged, p1), nullptr);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 0.25);
}

TEST_F(StagedUserFeaturesTest, TheScriptingTypeNameNamesTheSourceType) {
  TStagedUserFeature* staged = model.AddStaged(plate);
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(staged), "staged.TestPlate");
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(staged->GetIntrinsicPropertyByName("Thickness")),
            "staged.Thickness");
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(plate->GetIntrinsicPropertyByName("Thickness")), "Number");
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(plate), "TestPlate");
  EXPECT_EQ(staged->GetVisibleObjectTypeName(), "TestPlate");
  TQvxUserFeature* kind = nullptr;
  object->AddFeatureOfType(&TTestStagedKind::StaticClassType(), kind);
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(kind), "StagedFeature");  // its own type name
}

}  // namespace qvx::staged_user_features_test
