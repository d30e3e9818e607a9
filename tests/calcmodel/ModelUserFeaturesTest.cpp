// Model user features: their policy defaults and the combination guard; the
// staged declarations of a feature class; references to source features.
#include <gtest/gtest.h>

#include "model/ModelUserFeatures.h"
#include "model/QvxUserFeatureReferences.h"
#include "model/StagedIPDeclarations.h"
#include "tests/support/MessageOf.h"
#include "tests/support/StagedFeatures.h"

namespace qvx::model_user_features_test {

using test::TTestCutPlate;
using test::TTestPlainFeature;
using test::TTestPlate;

// Refuses a new feature when the object has three features or more: the third is the conflict.
class TThirdIsInTheWay : public TModelUserFeatureCombinationGuard {
  QVX_COMBINATION_GUARD(TThirdIsInTheWay, TModelUserFeatureCombinationGuard)

public:
  bool NewFeatureWouldConflictWith(const TQvxUserFeatureClass*, const TQvxUserFeatureClassList& AExisting,
                                   int& AIndex) const override {
    // With three existing features AIndex becomes 2, the zero-based position of the third; with
    // two or fewer it is -1 and the answer is false.
    AIndex = AExisting.Count() >= 3 ? 2 : -1;
    return AIndex >= 0;
  }
};

// A model feature class no object of these tests carries.
class TLoneFeature : public TModelUserFeature {
  QVX_METACLASS(TLoneFeature, TModelUserFeature)
};

// The order of the members matters: object is initialised by a call on model, so model has to be
// declared first.
struct ModelUserFeaturesTest : ::testing::Test {
  test::StagedModel model;
  TQvxObservableObject* object = model.AddObject();
  // The guard class is set through a static function and not on the model, so it would stay in
  // force for later tests. TearDown also runs after a failed assertion.
  void TearDown() override { TModelUserFeature::SetCombinationGuardClass(nullptr); }
};

TEST_F(ModelUserFeaturesTest, TheGuardInForceDecidesWhichFeatureIsInTheWay) {
  EXPECT_EQ(TModelUserFeature::GetCombinationGuardClass(), &TModelUserFeatureCombinationGuard::StaticClassType());
  TQvxUserFeature* conflict = nullptr;
  model.AddFeature<TTestPlainFeature>(object);
  model.AddFeature<TTestPlate>(object);
  EXPECT_TRUE(TTestCutPlate::StaticClassType().CanBeAppliedTo(object, conflict));
  EXPECT_EQ(conflict, nullptr);
  // Kept because it stands at position 2 of the object's features, the one TThirdIsInTheWay
  // reports further down.
  TQvxUserFeature* third = model.AddFeature<TTestCutPlate>(object);
  // The inherited test comes first: a second plate is refused with the first as the conflict.
  EXPECT_FALSE(TTestPlate::StaticClassType().CanBeAppliedTo(object, conflict));
  // Position 1, because the plain feature was added before the plate.
  EXPECT_EQ(conflict, object->GetUserFeature(1));

  TModelUserFeature::SetCombinationGuardClass(&TThirdIsInTheWay::StaticClassType());
  QvxPtr<TQvxObservableObject> other = TQvxObservableObject::Create(model.Manager());
  // The object carries no TLoneFeature, so the inherited test has nothing to refuse and the answer
  // comes from the guard.
  EXPECT_FALSE(TLoneFeature::StaticClassType().CanBeAppliedTo(object, conflict));
  EXPECT_EQ(conflict, third);
  // conflict still holds the third feature from the refusal above, so the null expected next shows
  // that acceptance resets it. The other object has no features, which gives the guard a count of
  // 0.
  EXPECT_TRUE(TLoneFeature::StaticClassType().CanBeAppliedTo(other.get(), conflict));
  EXPECT_EQ(conflict, nullptr);
}

TEST_F(ModelUserFeaturesTest, TheDefaultPolicy) {
  TTestPlate* plate = model.AddFeature<TTestPlate>(object);
  const TModelUserFeatureClass& policy = TModelUserFeature::StaticClassType();
  struct Case {
    const char* Name;
    bool InfluencesStage;
  };
  // Note counts as influencing the stage although the staged declarations of the same class have
  // no entry for it, so the policy does not depend on a property being staged.
  for (const Case& c : {Case{"Name", false}, Case{"Comments", false}, Case{"Thickness", true}, Case{"Note", true}}) {
    TQvxIntrinsicProperty* property = plate->GetIntrinsicPropertyByName(c.Name);
    EXPECT_EQ(policy.PropertyInfluencesStage(property), c.InfluencesStage) << c.Name;
    EXPECT_FALSE(policy.PropertyInfluencesWater(property));
    EXPECT_FALSE(policy.PropertyCanChangeInSafety(property));
  }
  // Both variables start with values other than the expected ones, so the call has to write both
  // of them.
  TLocalMeshCoarseness inModel = lmcUndefined, onBoundary = lmcDefault;
  policy.GetLocalMeshCoarseness(inModel, onBoundary);
  EXPECT_EQ(inModel, lmcRefined);
  EXPECT_EQ(onBoundary, lmcUndefined);
  EXPECT_EQ(policy.GetInvertedFeatureClass(), &policy);
  // A single candidate is its own best source, while an empty list raises an error instead of
  // giving null.
  EXPECT_EQ(policy.GetBestSourceForStagedInitialization({plate}), plate);
  EXPECT_EQ(test::MessageOf([&] { policy.GetBestSourceForStagedInitialization({}); }),
            "Cannot determine best source if there's no sources available at all.");
  // The hook of a phaseless initialisation runs only for the initial phase's own.
  int hooked = 0;
  plate->SetOnCustomInitializeStagedInInitialPhase(
      [&](TModelUserFeature*, TQvxIntrinsicPropertyList*, const std::vector<std::string>*) { ++hooked; });
  plate->OverrideDefaultStagedInitialization(nullptr, false, nullptr);
  plate->OverrideDefaultStagedInitialization(nullptr, true, nullptr);
  EXPECT_EQ(hooked, 1);
}

TEST_F(ModelUserFeaturesTest, TheGeometricParentIsTheFirstAncestorThatIsNoModelFeature) {
  // The chain is object, outer, middle, inner. From inner the search has to pass two features
  // before it reaches the object; from outer it is the direct parent.
  TTestPlate* outer = model.AddFeature<TTestPlate>(object);
  TTestPlate* middle = model.AddFeature<TTestPlate>(outer);
  TTestPlate* inner = model.AddFeature<TTestPlate>(middle);
  EXPECT_EQ(inner->GetEventualGeometricParent(), object);
  EXPECT_EQ(outer->GetEventualGeometricParent(), object);
}

TEST_F(ModelUserFeaturesTest, EachClassHasOneListOfStagedDeclarations) {
  TStagedIPDeclarationListCache& cache = *model.GlobalState.StagedIPDeclarations();
  TStagedIPDeclarationList* plate = cache.Get(&TTestPlate::StaticClassType());
  // Compares addresses: a second request must hand out the same list, not an equal one built
  // again.
  EXPECT_EQ(cache.Get(&TTestPlate::StaticClassType()), plate);
  ASSERT_EQ(plate->Count(), 4);
  EXPECT_EQ(plate->GetItem(0)->StagedDeclaration()->OriginalName(), "Active");
  // "Active" comes first in the staged list and has no position among the class's own
  // declarations, hence -1.
  EXPECT_EQ(plate->GetItem(0)->ParentPos(), -1);
  EXPECT_EQ(plate->GetItem(1)->StagedDeclaration()->OriginalName(), "Thickness");
  // The position in the class's declarations, not in the staged list.
  TQvxIntrinsicPropertyDeclarationList* own = GetClassIntrinsicPropertyDeclarations(&TTestPlate::StaticClassType());
  EXPECT_EQ(plate->GetItem(1)->ParentPos(), own->GetIndexOfDeclarationFor("Thickness"));
  EXPECT_TRUE(plate->GetItem(1)->HasSourceDeclaration(own->GetDeclarationFor("Thickness")));
  // Flags chosen by the class for staged properties: published and editable as declared.
  EXPECT_TRUE(plate->GetItem(1)->StagedDeclaration()->GetIsPublished());
  EXPECT_FALSE(plate->GetItem(0)->StagedDeclaration()->GetIsPublished());

  // CutObject takes index 1, directly after "Active", and the count is 5 against the plate's 4. It
  // stays read-only in its staged form.
  TStagedIPDeclarationList* cut = cache.Get(&TTestCutPlate::StaticClassType());
  EXPECT_EQ(cut->GetItem(1)->StagedDeclaration()->OriginalName(), "CutObject");
  EXPECT_TRUE(cut->GetItem(1)->StagedDeclaration()->GetReadOnly());
  EXPECT_EQ(cut->Count(), 5);
  // A class without stage-supporting declarations: "Active" only.
  EXPECT_EQ(cache.Get(&TModelUserFeature::StaticClassType())->Count(), 1);

  TQvxIntrinsicPropertyDeclaration* found = nullptr;
  // The name is matched without regard to case, and the index returned is the one in the staged
  // list.
  EXPECT_EQ(plate->GetIndexAndDeclarationFor("tHICKNESS", found), 1);
  EXPECT_EQ(found, plate->GetItem(1)->StagedDeclaration());
  // found still points to the Thickness declaration, so the null expected next shows that a miss
  // clears it.
  EXPECT_EQ(plate->GetIndexAndDeclarationFor("Note", found), -1);
  EXPECT_EQ(found, nullptr);
}

TEST_F(ModelUserFeaturesTest, AReferenceFollowsTheOnlySuccessorOfItsClass) {
  TTestPlate* plate = model.AddFeature<TTestPlate>(object);
  // The plate is the only one of its class on the object at this moment, so the reference records
  // the class and can later fall back on it.
  QvxPtr<TQvxUserFeatureReference> reference = TQvxUserFeatureReference::Create(model.Manager(), plate);
  EXPECT_EQ(reference->SourceFeatureClass(), &TTestPlate::StaticClassType());
  TQvxUserFeature* successor = nullptr;
  // The reference was made for the old plate. Once that is replaced, it resolves to the successor,
  // and its ID, read after resolving, is the successor's.
  object->ReplaceOrAddFeatureOfType(&TTestPlate::StaticClassType(), successor);
  EXPECT_EQ(reference->GetSourceFeature(), successor);
  EXPECT_EQ(reference->FeatureID(), successor->UniqueID());

  // Two plates on one object: no fallback; a freed plate resolves to nothing.
  TQvxObservableObject* crowded = model.AddObject();
  TTestPlate* first = model.AddFeature<TTestPlate>(crowded);
  TQvxUserFeature* second = nullptr;
  // CanBeAppliedTo refuses a second plate, so this one is put straight into the feature list.
  // release() gives up the pointer, and from here the list holds the feature.
  crowded->GetUserFeatureList()->Add(TTestPlate::Create(crowded).release());
  second = crowded->GetUserFeature(1);
  ASSERT_NE(second, nullptr);
  // Made only after the second plate is there: with two candidates no class is recorded, so the
  // remaining plate is not taken for the freed one.
  QvxPtr<TQvxUserFeatureReference> ambiguous = TQvxUserFeatureReference::Create(model.Manager(), first);
  EXPECT_EQ(ambiguous->SourceFeatureClass(), nullptr);
  first->FreeWithUndo();
  EXPECT_EQ(ambiguous->GetSourceFeature(), nullptr);
  // Undo brings back the same object, not a copy, as the comparison with the old pointer shows.
  model.Manager()->Undo();
  EXPECT_EQ(ambiguous->GetSourceFeature(), first);
}

TEST_F(ModelUserFeaturesTest, AListDeletesTheReferencesThatNoLongerResolve) {
  TTestPlate* plate = model.AddFeature<TTestPlate>(object);
  TTestPlainFeature* plain = model.AddFeature<TTestPlainFeature>(model.AddObject());
  QvxPtr<TQvxUserFeatureReferenceList> list = TQvxUserFeatureReferenceList::Create(model.Manager(), true);
  list->Add(plate);
  EXPECT_EQ(list->GetSourceUserFeatures(), (TUserFeatureVector{plate}));
  list->Add(plain);
  EXPECT_EQ(list->GetSourceUserFeatures(), (TUserFeatureVector{plate, plain}));
  // The result tells whether anything was deleted; here both references resolve and the list stays
  // as it is.
  EXPECT_FALSE(list->DeleteInvalidFeatures());
  EXPECT_EQ(list->Count(), 2);

  plain->GetParent()->RemoveFeatureOfType(&TTestPlainFeature::StaticClassType());
  // Emptying the stacks makes the removal of the feature final and starts the undo count at zero,
  // so the single step counted below is the deletion of the reference.
  model.Manager()->ClearRevertStacks();
  EXPECT_TRUE(list->ContainsReferenceTo(plate));
  EXPECT_FALSE(list->ContainsReferenceTo(plain));
  EXPECT_TRUE(list->DeleteInvalidFeatures());
  EXPECT_EQ(list->GetSourceUserFeatures(), (TUserFeatureVector{plate}));
  EXPECT_EQ(model.Manager()->UndoCount(), 1);
  // The deletion from the list is one undoable step, and reverting it puts the entry back: 1
  // becomes 2.
  model.Manager()->Undo();
  EXPECT_EQ(list->Count(), 2);
}

}  // namespace qvx::model_user_features_test
