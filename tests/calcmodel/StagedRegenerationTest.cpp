// Regeneration of staged values (resets carried to child phases, empty object
// references filled) and the access strategies of model properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/AccessStrategyIP_Model.h"
#include "model/QvxDeformStates.h"
#include "model/QvxPhases.h"
#include "core/NumberFormat.h"
#include "model/StagedUserFeatureTools.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RecordingInterpreter.h"
#include "tests/support/StagedFeatures.h"

namespace qvx::staged_regeneration_test {

using test::SetStaged;
using test::StagedFlag;
using test::StagedThickness;
using test::TTestPlate;

struct StagedRegenerationTest : ::testing::Test {
  test::StagedModel model;
  TQvxInitialPhase* initial = model.Tree.Initial;
  TQvxNonInitialPhase* p1 = model.Tree.Add(initial);
  TQvxNonInitialPhase* shared = model.Tree.Add(p1);  // shares p1's set
  TQvxNonInitialPhase* own = model.Tree.Add(p1);     // a value of its own
  TTestPlate* plate = model.AddFeature<TTestPlate>(model.AddObject());
  TStagedUserFeature* staged = nullptr;

  void SetUp() override {
    plate->SetThickness(0.5);
    staged = model.AddStaged(plate);
    SetStaged<TIPDouble>(staged, p1, "Thickness", 0.7);
    SetStaged<TIPBoolean>(staged, p1, "Flag", true);
    staged->GetSIPsInPhase_Read(shared);
    SetStaged<TIPDouble>(staged, own, "Thickness", 0.9);
    model.Manager()->ClearRevertStacks();
  }
  TSIPsStateInPhase_Read* entryOf(TQvxBasePhase* APhase) {
    return staged->SIPsStateInPhaseList()->GetByPhase_Read(APhase);
  }
};

TEST_F(StagedRegenerationTest, AResetReachesExactlyTheChildValuesThatFollowedTheTarget) {
  ASSERT_EQ(entryOf(shared)->State(), entryOf(p1)->State());
  ASSERT_TRUE(StagedFlag(staged, own));
  staged->RegenerateProps(p1, {sroResetTargetPhase, sroCopyToChildPhases});
  // p1 is back at its source (the phaseless values of the plate).
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 0.5);
  EXPECT_FALSE(StagedFlag(staged, p1));
  // The child that shared p1's set follows wholesale.
  EXPECT_EQ(entryOf(shared)->State(), entryOf(p1)->State());
  // The other keeps its own thickness but follows the flag it had from p1.
  EXPECT_DOUBLE_EQ(StagedThickness(staged, own), 0.9);
  EXPECT_FALSE(StagedFlag(staged, own));
  // One undo step puts everything back.
  EXPECT_EQ(model.Manager()->UndoCount(), 1);
  model.Manager()->Undo();
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 0.7);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, shared), 0.7);
  EXPECT_TRUE(StagedFlag(staged, own));
}

TEST_F(StagedRegenerationTest, ActiveCanBeLeftOut) {
  staged->SetActive(p1, true);
  staged->SetActive(own, true);
  staged->RegenerateProps(p1, {sroResetTargetPhase, sroCopyToChildPhases, sroExcludeActiveProp});
  // The reset takes "Active" from the phaseless set, which has it...
  EXPECT_FALSE(staged->GetActive(p1));
  // ...but it is not carried to a child with a set of its own; the rest is.
  EXPECT_TRUE(staged->GetActive(own));
  EXPECT_FALSE(StagedFlag(staged, own));
  EXPECT_DOUBLE_EQ(StagedThickness(staged, own), 0.9);

  // A source feature has no "Active": a reset that leaves it out keeps it.
  staged->SetActive(nullptr, true);
  staged->RegenerateProps(nullptr, {sroResetTargetPhase, sroExcludeActiveProp});
  EXPECT_TRUE(staged->GetActive(nullptr));
  staged->RegenerateProps(nullptr, {sroResetTargetPhase});
  EXPECT_FALSE(staged->GetActive(nullptr));
}

TEST_F(StagedRegenerationTest, AChildThatCannotHoldOwnSettingsLosesItsEntry) {
  staged->GetSIPsInPhase_Read(own);
  own->SetDeformCalcType(&TPSDConsolidation::StaticClassType());
  // Loaded to a degree of consolidation: no own stage settings.
  static_cast<TPSDConsolidation*>(own->DeformState())->SetLoadingType(&TLSDegreeOfConsolid::StaticClassType());
  ASSERT_FALSE(TStagedUserFeature::CanPhaseHaveOwnStagedSettings(own));
  ASSERT_NE(entryOf(own), nullptr);
  staged->RegenerateProps(p1, {sroCopyToChildPhases});
  EXPECT_EQ(entryOf(own), nullptr);
}

TEST_F(StagedRegenerationTest, PhasesAreMarkedModifiedOnlyWhenTheirSetsChange) {
  for (TQvxBasePhase* phase :
       {static_cast<TQvxBasePhase*>(p1), static_cast<TQvxBasePhase*>(shared), static_cast<TQvxBasePhase*>(own)}) {
    phase->SetStageModified(false);
    phase->SetWaterModified(false);
  }
  // Nothing to carry: no set changes, no phase is marked.
  staged->RegenerateProps(p1, {sroCopyToChildPhases, sroAlwaysMarkPhasesModified});
  EXPECT_FALSE(shared->WaterModified());
  EXPECT_FALSE(own->WaterModified());
  // A reset that changes p1: the children that follow are marked, water included.
  staged->RegenerateProps(p1, {sroResetTargetPhase, sroCopyToChildPhases, sroAlwaysMarkPhasesModified});
  EXPECT_TRUE(shared->WaterModified());
  EXPECT_TRUE(own->WaterModified());
}

TEST_F(StagedRegenerationTest, EmptyReferencesAreFilledFromTheNearestAncestorElseTheSources) {
  QvxPtr<TQvxObservableObject> sand = TQvxObservableObject::Create(model.Manager());
  QvxPtr<TQvxObservableObject> clay = TQvxObservableObject::Create(model.Manager());
  SetStaged<TIPQvxObject>(staged, p1, "Material", static_cast<TQvxObject*>(sand.get()));
  SetStaged<TIPQvxObject>(staged, own, "Material", static_cast<TQvxObject*>(clay.get()));
  TQvxNonInitialPhase* empty = model.Tree.Add(own);
  staged->GetSIPsInPhase_Read(empty);
  SetStaged<TIPQvxObject>(staged, empty, "Material", static_cast<TQvxObject*>(nullptr));
  const auto material = [&](TQvxBasePhase* APhase) {
    return static_cast<TIPQvxObject*>(staged->GetStagedIntrinsicPropertyByName_Read("Material", APhase))->GetValue();
  };
  staged->RegenerateProps(initial, {sroFillNilObjectProps});
  EXPECT_EQ(material(empty), clay.get());  // the nearest ancestor with a value
  EXPECT_EQ(material(own), clay.get());    // kept

  // No ancestor has one: the sources are asked; the first that offers one wins,
  // though the best source offers none.
  TTestPlate* second = model.AddFeature<TTestPlate>(model.AddObject());
  second->SetMaterial(sand.get());
  staged->AddSourceFeature(second);
  SetStaged<TIPQvxObject>(staged, p1, "Material", static_cast<TQvxObject*>(nullptr));
  staged->RegenerateProps(p1, {sroFillNilObjectProps});
  EXPECT_EQ(material(p1), sand.get());
}

// ---------------------------------------------------------------------------
// Tools over staged features

// A plate with one more staged property that is advanced in staged mode.
class TAdvancedPlate : public TTestPlate {
  QVX_METACLASS(TAdvancedPlate, TTestPlate)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AdvancedPlate"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Depth", &TIPDouble::StaticClassType(), {ipkStaged, ipkAdvancedInStaged}, "Depth");
    return list;
  }
};

TEST_F(StagedRegenerationTest, DefinedPhasesAreThoseWithExplicitSetsInPhaseOrder) {
  const TStagedUserFeatureDefinedPhasesIterator phases(staged);
  ASSERT_EQ(phases.DefinedPhasesCount(), 3);
  EXPECT_EQ(phases.GetPhase(0), p1);
  EXPECT_EQ(phases.GetPhase(1), shared);
  EXPECT_EQ(phases.GetPhase(2), own);
  EXPECT_EQ(test::MessageOf([&] { phases.GetPhase(3); }), "Range check error");
  EXPECT_EQ(test::MessageOf([&] { phases.GetPhase(-1); }), "Range check error");
  // A staged feature without phase entries has none.
  TStagedUserFeature* other = model.AddStaged(model.AddFeature<TTestPlate>(model.AddObject()));
  EXPECT_EQ(TStagedUserFeatureDefinedPhasesIterator(other).DefinedPhasesCount(), 0);
}

TEST_F(StagedRegenerationTest, TheHelperTreatsStagedAndUnstagedFeaturesAlike) {
  using H = TStagedUserFeatureHelper;
  TQvxObservableObject* owner = plate->GetParent();
  // Found by the class of its unstaged feature or an ancestor class of it.
  EXPECT_EQ(H::GetFirstStagedFeatureOfType(owner, &TTestPlate::StaticClassType()), staged);
  EXPECT_EQ(H::GetFirstStagedFeatureOfType(owner, &TModelUserFeature::StaticClassType()), staged);
  EXPECT_EQ(H::GetFirstStagedFeatureOfType(owner, &test::TTestCutPlate::StaticClassType()), nullptr);
  EXPECT_EQ(H::GetFirstStagedFeatureOfType(model.AddObject(), &TTestPlate::StaticClassType()), nullptr);

  EXPECT_EQ(H::UnstagedUserFeature(staged), plate);
  EXPECT_EQ(H::UnstagedUserFeature(plate), plate);
  EXPECT_EQ(H::UnstagedUserFeatureClass(staged), &TTestPlate::StaticClassType());

  // With a phase the phase's value, without one the feature's own (wrapper) property.
  const auto thickness = [](TQvxIntrinsicProperty* AProperty) {
    return static_cast<TIPDouble*>(AProperty)->GetValue();
  };
  EXPECT_DOUBLE_EQ(thickness(H::GetIntrinsicPropertyByName_Read(staged, "Thickness", own)), 0.9);
  TQvxIntrinsicProperty* wrapper = H::GetIntrinsicPropertyByName_Read(staged, "Thickness", nullptr);
  ASSERT_NE(dynamic_cast<TIPStagedWrapper*>(wrapper), nullptr);

  // Wrappers compare their values in the phase; other properties their own values.
  TTestPlate* second = model.AddFeature<TTestPlate>(model.AddObject());
  second->SetThickness(0.3);
  TStagedUserFeature* secondStaged = model.AddStaged(second);
  SetStaged<TIPDouble>(secondStaged, p1, "Thickness", 0.7);
  TQvxIntrinsicProperty* secondWrapper = H::GetIntrinsicPropertyByName_Read(secondStaged, "Thickness", nullptr);
  EXPECT_TRUE(H::IntrinsicPropertiesHaveSameValue(wrapper, secondWrapper, p1));
  EXPECT_FALSE(H::IntrinsicPropertiesHaveSameValue(wrapper, secondWrapper, own));
  EXPECT_FALSE(H::IntrinsicPropertiesHaveSameValue(wrapper, secondWrapper, nullptr));
  TQvxIntrinsicProperty* plain = plate->GetIntrinsicPropertyByName("Thickness");
  TQvxIntrinsicProperty* secondPlain = second->GetIntrinsicPropertyByName("Thickness");
  EXPECT_FALSE(H::IntrinsicPropertiesHaveSameValue(plain, secondPlain, p1));
  second->SetThickness(0.5);
  EXPECT_TRUE(H::IntrinsicPropertiesHaveSameValue(plain, secondPlain, p1));
  EXPECT_FALSE(H::IntrinsicPropertiesHaveSameValue(plain, nullptr, p1));
}

TEST_F(StagedRegenerationTest, TheHelperRemovesStagedOrAdvancedPropertiesOnly) {
  using H = TStagedUserFeatureHelper;
  const auto names = [](TQvxUserFeature* AFeature) {
    std::vector<std::string> result;
    for (int i = 0; i < AFeature->GetIntrinsicPropertiesCount(); ++i)
      result.push_back(AFeature->GetIntrinsicProperty(i)->Name());
    return result;
  };
  const auto has = [&](TQvxUserFeature* AFeature, const std::string& AName) {
    const std::vector<std::string> all = names(AFeature);
    return std::find(all.begin(), all.end(), AName) != all.end();
  };
  TAdvancedPlate* advanced = model.AddFeature<TAdvancedPlate>(model.AddObject());
  ASSERT_NE(advanced, nullptr);
  const std::size_t before = names(advanced).size();
  H::RemoveIntrinsicPropertiesAdvancedInStaged(advanced);
  EXPECT_FALSE(has(advanced, "Depth"));
  EXPECT_TRUE(has(advanced, "Flag"));  // advanced, but not in staged mode
  EXPECT_EQ(names(advanced).size(), before - 1);

  H::RemoveStageSupportedIntrinsicProperties(advanced);
  for (const char* name : {"Thickness", "Flag", "Material"}) EXPECT_FALSE(has(advanced, name)) << name;
  EXPECT_TRUE(has(advanced, "Note"));
  EXPECT_EQ(names(advanced).size(), before - 4);
}

// ---------------------------------------------------------------------------
// Access strategies

struct ModelAccessStrategyTest : StagedRegenerationTest {
  test::RecordingInterpreter interpreter;
};

TEST_F(ModelAccessStrategyTest, EditsBecomeCommands) {
  const TASIP_Model& model_ = TASIP_Model::StaticClassType();
  TQvxIntrinsicProperty* thickness = plate->GetIntrinsicPropertyByName("Thickness");
  // A rename is always handed over, even when the interpreter predicts failure.
  interpreter.PredictAnswer = false;
  EXPECT_TRUE(model_.SetValue(plate->GetIntrinsicPropertyByName("Name"), TVarRec("Slab"), &interpreter, p1));
  EXPECT_FALSE(model_.SetValue(thickness, TVarRec(0.3), &interpreter, p1));
  ASSERT_EQ(interpreter.Interpreted.size(), 1u);
  EXPECT_EQ(interpreter.Interpreted[0].rfind("_rename " + plate->Name(), 0), 0u);
  interpreter.PredictAnswer = true;
  EXPECT_TRUE(model_.SetValue(thickness, TVarRec(0.3), &interpreter, p1));
  EXPECT_EQ(interpreter.Made.back().Parameters.size(), 3u);  // property, phase, value
  // A phaseless property in staged mode takes no phase.
  EXPECT_TRUE(TASIP_Model_PhaselessInStaged::StaticClassType().SetValue(thickness, TVarRec(0.3), &interpreter, p1));
  EXPECT_EQ(interpreter.Made.back().Parameters.size(), 2u);
  EXPECT_EQ(&TASIP_Model::GetASIP_Model_ForIP(thickness), &TASIP_Model::StaticClassType());
}

TEST_F(ModelAccessStrategyTest, TheStagedStrategyReadsAndWritesPerPhase) {
  auto* wrapper = staged->GetIntrinsicPropertyByName("Thickness");
  const TASIP_Model& strategy = TASIP_Model::GetASIP_Model_ForIP(wrapper);
  ASSERT_EQ(&strategy, &TASIP_StagedUF::StaticClassType());
  EXPECT_TRUE(strategy.IsInStagedMode());
  EXPECT_DOUBLE_EQ(strategy.GetValue(wrapper, own).VExtended(), 0.9);
  EXPECT_EQ(strategy.GetValueText(wrapper, p1), FloatToTextDefault(0.7));
  // A phase without explicit values is not initialised by reading.
  TQvxNonInitialPhase* fresh = model.Tree.Add(own);
  EXPECT_EQ(strategy.GetValue(wrapper, fresh).VType(), TVarRecKind::vkPointer);
  EXPECT_EQ(strategy.GetValueText(wrapper, fresh), "");
  EXPECT_EQ(entryOf(fresh), nullptr);
  // Always "set" with the phase (none too), never predicted.
  interpreter.PredictAnswer = false;
  EXPECT_TRUE(strategy.SetValue(wrapper, TVarRec(0.4), &interpreter, p1));
  EXPECT_TRUE(strategy.SetValue(wrapper, TVarRec(0.4), &interpreter, nullptr));
  EXPECT_TRUE(interpreter.Predicted.empty());
  EXPECT_EQ(interpreter.Made.back().Parameters.size(), 3u);
  EXPECT_EQ(interpreter.Made.back().Parameters[1].VObject(), nullptr);
  // A property of neither a staged feature nor a value set is refused.
  EXPECT_EQ(test::MessageOf([&] { strategy.GetValue(plate->GetIntrinsicPropertyByName("Note"), p1); }),
            "Unexpected IP type: Note owned by TTestPlate");
}

}  // namespace qvx::staged_regeneration_test
