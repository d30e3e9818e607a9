// The phases of the object model and their list.
#include <gtest/gtest.h>

#include "core/QvxOLStringConstants.h"
#include "model/DesignApproaches.h"
#include "model/QvxDeformStates.h"
#include "model/QvxLoadingStates.h"
#include "model/QvxPorePresStates.h"
#include "model/QvxReachedStates.h"
#include "tests/support/PhaseTree.h"

namespace qvx::phases_test {

// Members are initialised in declaration order, so tree has to stand before the phases built from
// it. Every test starts from a fresh chain Initial -> p1 -> p2 -> p3 with the identifiers 0 to 3,
// each phase being the only child of the one before it.
struct PhasesTest : ::testing::Test {
  test::PhaseTree tree;
  TQvxNonInitialPhase* p1 = tree.Add(tree.Initial);
  TQvxNonInitialPhase* p2 = tree.Add(p1);
  TQvxNonInitialPhase* p3 = tree.Add(p2);

  // Compares the whole message text, which EXPECT_THROW cannot do. ADD_FAILURE records a failure
  // without throwing, so a missing error does not land in the catch below. An error of a type not
  // derived from Exception passes through and fails the test by itself.
  static void expectMessage(const std::function<void()>& AAction, const std::string& AMessage) {
    try {
      AAction();
      ADD_FAILURE() << "no error, expected: " << AMessage;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), AMessage);
    }
  }
};

TEST_F(PhasesTest, NumbersFillGapsAndResumeAfterTheLastOneHandedOut) {
  EXPECT_EQ(tree.Initial->Identifier(), 0);
  EXPECT_EQ(p3->Identifier(), 3);
  EXPECT_EQ(tree.List->GetByIdentifier(2), p2);
  EXPECT_EQ(tree.List->GetByIdentifier(9), nullptr);
  // Phases 0, 1 and 3 remain: a new phase gets 2, the next one 4.
  p2->FreeWithUndo();
  auto* a = tree.Add(p1);
  EXPECT_EQ(a->Identifier(), 2);
  auto* b = tree.Add(p1);
  EXPECT_EQ(b->Identifier(), 4);
  EXPECT_EQ(b->OwnerList(), tree.List.get());
  // After a removal the search starts at 0 again.
  TQvxBasePhase* extracted = static_cast<TQvxBasePhase*>(tree.List->Extract(a));
  EXPECT_EQ(extracted->OwnerList(), nullptr);
  // Once extracted, the phase has no owner list, so the test takes it over here and the smart
  // pointer releases it at the end of the scope.
  QvxPtr<TQvxBasePhase> owned(extracted);
  // The identifiers 0, 1, 3 and 4 are in use at this point, so a search from 0 finds the gap at 2.
  // Had the numbering gone on from the last one handed out, the answer would be 5.
  EXPECT_EQ(tree.Add(p1)->Identifier(), 2);
}

TEST_F(PhasesTest, TheListTellsOfEveryPhaseItReceives) {
  std::vector<TObject*> received;
  // The observer keeps the Sender of every notification. The test expects the new phase itself
  // there, not the list that sends it out.
  TObserver observer(TNotifyEvent([&](TObject* Sender) { received.push_back(Sender); }));
  tree.List->PhaseAddedObservable()->AttachObserver(&observer);
  auto* phase = tree.Add(p1);
  EXPECT_EQ(received, std::vector<TObject*>{phase});
  // The list belongs to the fixture and outlives this local observer, so the observer must be
  // detached before it goes out of scope.
  tree.List->PhaseAddedObservable()->DetachObserver(&observer);
}

TEST_F(PhasesTest, TheClassicSolverRunsOnOneCore) {
  EXPECT_EQ(p1->Solver(), TPhaseSolverType::stKelvo);
  p1->SetSolver(TPhaseSolverType::stStandardIndirect);
  // Choosing this solver changes two things at once: the core count drops to 1 and the property is
  // locked against editing. Moving on to stPardiso lifts both again, and the count becomes 256.
  EXPECT_EQ(p1->MaxCores(), 1);
  EXPECT_TRUE(p1->GetIntrinsicPropertyByName("MaxCores")->ReadOnly());
  p1->SetSolver(TPhaseSolverType::stPardiso);
  EXPECT_EQ(p1->MaxCores(), 256);
  EXPECT_FALSE(p1->GetIntrinsicPropertyByName("MaxCores")->ReadOnly());
  // The total runs over every phase of the list, the initial phase included. Only p1 has a count
  // known from the lines above; the others are read from the phases, so the test does not depend
  // on their defaults.
  EXPECT_EQ(tree.List->GetTotalCores(), tree.Initial->MaxCores() + 256 + p2->MaxCores() + p3->MaxCores());
  // Undo restores cores and lock.
  tree.Manager->Undo();
  // A single Undo takes back only the last SetSolver. The core count and the lock return with the
  // solver, so they have to belong to the same undo step as the solver change.
  EXPECT_EQ(p1->Solver(), TPhaseSolverType::stStandardIndirect);
  EXPECT_EQ(p1->MaxCores(), 1);
  EXPECT_TRUE(p1->GetIntrinsicPropertyByName("MaxCores")->ReadOnly());
}

TEST_F(PhasesTest, TreeQueriesWithAndWithoutTheCache) {
  // The tree is now Initial -> p1 -> {p2 -> p3, sibling}. All queries below run twice on it, first
  // by plain search and then from the caches, and must give the same answers.
  auto* sibling = tree.Add(p1);
  for (bool cached : {false, true}) {
    // This mode stays open after the loop, because the reparenting further down is to happen while
    // the caches exist. The matching End comes near the close of the test.
    if (cached) tree.List->BeginHighPerformanceQueryMode();
    EXPECT_EQ(p3->GetParentPhase(), p2);
    EXPECT_EQ(tree.Initial->GetParentPhase(), nullptr);
    ASSERT_EQ(p1->ChildPhasesCount(), 2);
    EXPECT_EQ(p1->GetChildPhase(0), p2);
    EXPECT_EQ(p1->GetChildPhase(1), sibling);
    EXPECT_THROW(p1->GetChildPhase(2), EArgumentOutOfRangeException);
    EXPECT_EQ(p3->RootPhase(), tree.Initial);
    EXPECT_TRUE(p3->HasAsAncestor(p1));
    EXPECT_FALSE(p1->HasAsAncestor(p3));
    // A phase may not move below its own descendant or below itself, since either would close a
    // ring in the tree. A null parent is refused as well. Moving p3 under sibling is allowed
    // because sibling is not below p3.
    EXPECT_FALSE(p1->CouldBeReparentedTo(p3));
    EXPECT_FALSE(p1->CouldBeReparentedTo(p1));
    EXPECT_FALSE(p1->CouldBeReparentedTo(nullptr));
    EXPECT_TRUE(p3->CouldBeReparentedTo(sibling));
    TSimplePhaseList flat;
    // The flat list is depth first, with a parent ahead of its children: Initial, p1, p2, p3,
    // sibling. So p3 comes before sibling although it lies one level deeper.
    tree.Initial->FlattenToList(flat);
    ASSERT_EQ(flat.Count(), 5);
    EXPECT_EQ(flat.Items(2), p2);
    EXPECT_EQ(flat.Items(3), p3);
    EXPECT_EQ(flat.Items(4), sibling);
  }
  EXPECT_TRUE(p1->IsCached());
  // A new parent inside the cached mode keeps the caches current.
  p3->SetParentPhase(sibling);
  EXPECT_EQ(p3->GetParentPhase(), sibling);
  EXPECT_EQ(sibling->ChildPhasesCount(), 1);
  EXPECT_EQ(p2->ChildPhasesCount(), 0);
  tree.List->EndHighPerformanceQueryMode();
  EXPECT_FALSE(p1->IsCached());
  // Asked again without caches, the parent is still sibling, which shows that the move changed the
  // stored link and not just the cached one.
  EXPECT_EQ(p3->GetParentPhase(), sibling);
}

TEST_F(PhasesTest, TheCachedModeNestsAndRefusesUnbalancedEnds) {
  expectMessage([&] { tree.List->EndHighPerformanceQueryMode(); }, "Unbalanced call to EndHighPerformanceQueryMode");
  tree.List->BeginHighPerformanceQueryMode();
  // The mode counts its calls: after two Begins the first End leaves the phases cached, and only
  // the second one drops the caches.
  tree.List->BeginHighPerformanceQueryMode();
  tree.List->EndHighPerformanceQueryMode();
  EXPECT_TRUE(p2->IsCached());
  tree.List->EndHighPerformanceQueryMode();
  EXPECT_FALSE(p2->IsCached());
  // A lock held elsewhere is released also when the procedure raises.
  EXPECT_THROW(tree.List->WithHighPerformanceLockDo([] { throw EQvxPhaseException("x"); }), EQvxPhaseException);
  tree.List->BeginHighPerformanceQueryMode();
  tree.List->EndHighPerformanceQueryMode();
}

TEST_F(PhasesTest, PhasesArrivingAndLeavingInTheCachedModeKeepTheCachesWhole) {
  tree.List->BeginHighPerformanceQueryMode();
  // A phase added while the mode is on must get its own cache and also appear in the child cache
  // of its parent, behind the children already there.
  auto* added = tree.Add(p2);
  EXPECT_TRUE(added->IsCached());
  EXPECT_EQ(added->GetParentPhase(), p2);
  ASSERT_EQ(p2->ChildPhasesCount(), 2);
  EXPECT_EQ(p2->GetChildPhase(1), added);
  // Removing p3 has to close the gap in the cached children of p2, so added moves from index 1 to
  // index 0.
  p3->FreeWithUndo();
  ASSERT_EQ(p2->ChildPhasesCount(), 1);
  EXPECT_EQ(p2->GetChildPhase(0), added);
  tree.List->EndHighPerformanceQueryMode();
  // The same count without the caches confirms that cached and stored children did not drift
  // apart.
  EXPECT_EQ(p2->ChildPhasesCount(), 1);
}

TEST_F(PhasesTest, ReparentingChildrenToTheOwnParent) {
  auto* child = tree.Add(p2);
  // Both children of p2 move up one level to p1, and p2 itself stays in the tree as a phase
  // without children.
  p2->ReparentChildPhasesToOwnParent();
  EXPECT_EQ(p3->GetParentPhase(), p1);
  EXPECT_EQ(child->GetParentPhase(), p1);
  EXPECT_EQ(p2->ChildPhasesCount(), 0);
}

TEST_F(PhasesTest, PropertyUpdateLocksMustBalance) {
  expectMessage([&] { p1->UnlockIntrinsicPropertiesUpdate(true); }, "Unbalanced locking/unlocking of IP Update!");
  p1->LockIntrinsicPropertiesUpdate();
  // While the lock is held, a successful calculation does not yet publish the reached values. The
  // change is held back, not lost: unlocking publishes them.
  p1->SetCalculationState(pcsSuccess);
  EXPECT_FALSE(p1->ReachedState()->IsPublished());
  p1->UnlockIntrinsicPropertiesUpdate(true);
  EXPECT_TRUE(p1->ReachedState()->IsPublished());
}

TEST_F(PhasesTest, TheLogReadsCodeAndParametersFromItsStoredText) {
  TIPCalculationErrorMessage* log = p1->LogInfoIP();
  EXPECT_EQ(log->IntValue(), -1);
  struct Case {
    const char* Stored;
    int Code;
    const char* Params;
  };
  // The text is split at its first comma only, so "25,a|b,c" gives code 25 and the parameters
  // "a|b,c". A code part that is empty or not a number reads as 0, and text without a comma leaves
  // the parameters empty.
  for (const Case& c : {Case{"104", 104, ""}, Case{"25,a|b,c", 25, "a|b,c"}, Case{",x", 0, "x"}, Case{"abc", 0, ""}}) {
    EXPECT_TRUE(log->LoadValue(TVarRec(c.Stored))) << c.Stored;
    EXPECT_EQ(log->IntValue(), c.Code) << c.Stored;
    EXPECT_EQ(log->Params(), c.Params) << c.Stored;
  }
  // Only text can be loaded here; an integer is refused by returning false rather than by raising
  // an error.
  EXPECT_FALSE(log->LoadValue(TVarRec(12)));
  p1->SetErrorCode(25);
  p1->SetErrorParams("a|b");
  TVarRec saved;
  ASSERT_TRUE(log->SaveValue(saved));
  EXPECT_EQ(saved.VString(), "25,a|b");
  EXPECT_EQ(log->GetValue(), GetCalculationErrorMessage(25, p1->Identifier(), "a|b"));
  // Two integers compare as the second minus the first, 10 - 3 = 7. When one side is text and the
  // other a number, the result is 0.
  EXPECT_EQ(log->CompareValues(TVarRec(3), TVarRec(10)), 7);
  EXPECT_EQ(log->CompareValues(TVarRec("3"), TVarRec(10)), 0);
  EXPECT_TRUE(log->HasSameValueAs(p2->LogInfoIP()) == (p2->ErrorCode() == 25));
}

TEST_F(PhasesTest, EstimatedEndTimeAddsTheParentsTime) {
  p2->SetTimeInterval(100.0);
  p3->SetTimeInterval(10.0);
  // The interval counts in proportion to this factor: 10 * 0.5 = 5 for p3, added to the 100 of its
  // parent, gives the 105 expected below.
  static_cast<TLSStageConstruction*>(p3->LoadingState())->SetSumMStage(0.5);
  EXPECT_DOUBLE_EQ(p2->EstimatedEndTime(), 100.0);
  EXPECT_DOUBLE_EQ(p3->EstimatedEndTime(), 105.0);
  EXPECT_DOUBLE_EQ(static_cast<TIPDouble*>(p3->GetIntrinsicPropertyByName("EstimatedEndTime"))->GetValue(), 105.0);
  // A parent that resets time adds nothing of its own parent... but the phase itself resetting time stops the sum.
  p3->DeformState()->SetBoolean("ResetTime", true);
  EXPECT_DOUBLE_EQ(p3->EstimatedEndTime(), 5.0);
  p3->DeformState()->SetBoolean("ResetTime", false);
  // A calculated consolidation parent loaded to a degree of consolidation gives its reached time.
  p2->SetDeformCalcType(&TPSDConsolidation::StaticClassType());
  // The deformation type is set first, since the loading type is then set on the deformation state
  // that the phase has for that type.
  p2->DeformState()->SetLoadingType(&TLSDegreeOfConsolid::StaticClassType());
  p2->ReachedState()->SetValue("Time", 40.0);
  p2->SetCalculationState(pcsSuccess);
  // The phase has to be both calculated and no longer marked. Its reached time of 40 then replaces
  // its planned interval of 100, and p3 adds its own 5 to reach 45.
  p2->SetMarkedForCalculation(false);
  EXPECT_DOUBLE_EQ(p3->EstimatedEndTime(), 45.0);
}

TEST_F(PhasesTest, IntervalOfCalculatedAndUncalculatedPhases) {
  p2->SetTimeInterval(3.0);
  EXPECT_DOUBLE_EQ(p2->Interval(), 3.0);
  p2->SetDeformCalcType(&TPSDSafety::StaticClassType());
  EXPECT_FALSE(p2->GetIntrinsicPropertyByName("TimeInterval")->IsPublished());
  // A safety phase does not publish a time interval, so before calculation there is nothing to
  // report and the answer is -1, not the 3 entered earlier.
  EXPECT_DOUBLE_EQ(p2->Interval(), -1.0);
  p1->ReachedState()->SetValue("Time", 10.0);
  p2->ReachedState()->SetValue("Time", 14.0);
  p2->SetCalculationState(pcsSuccess);
  p2->SetMarkedForCalculation(false);
  // For a calculated phase the interval is its reached time less that of its parent, 14 - 10 = 4,
  // whether or not the interval property is published.
  EXPECT_DOUBLE_EQ(p2->Interval(), 4.0);
}

TEST_F(PhasesTest, CalculationStateOfTheList) {
  auto empty = MetaClassAccess::Downcast<TQvxPhaseList>(TQvxPhaseList::StaticClassType().Create(nullptr, true));
  // An empty list counts as fully calculated, because it holds no phase that is not.
  EXPECT_TRUE(empty->AllCalculated());
  for (int i = 0; i < tree.List->Count(); ++i) tree.List->GetPhase(i)->SetCalculationState(pcsSuccess);
  // Success with a notification still counts as calculated, while a single soft failure is enough
  // to turn the answer for the whole list to false.
  p2->SetCalculationState(pcsSuccessWithNotify);
  EXPECT_TRUE(tree.List->AllCalculated());
  p3->SetCalculationState(pcsFailedSoft);
  EXPECT_FALSE(tree.List->AllCalculated());
  // Resetting returns a phase to its uncalculated state.
  int told = 0;
  p3->OnBeforeResetCalculationState = [&](TObject*) { ++told; };
  // The mark and the last step are first moved away from their uncalculated values, so that the
  // checks after the reset can see them change back to true and -1.
  p3->SetMarkedForCalculation(false);
  p3->SetLastDeformationStep(12);
  p3->ResetCalculationState();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(p3->CalculationState(), pcsNotCalculated);
  EXPECT_TRUE(p3->MarkedForCalculation());
  EXPECT_EQ(p3->LastDeformationStep(), -1);
  EXPECT_TRUE(p3->StageModified());
  TSimplePhaseList toCalculate;
  tree.List->GetPhasesToCalculate(toCalculate);
  EXPECT_TRUE(toCalculate.Contains(p3));
}

TEST_F(PhasesTest, ModifiedFlagsGoDownToChildrenWithoutOwnSettings) {
  p2->SetDeformCalcType(&TPSDSafety::StaticClassType());
  // Both flags are cleared in every phase first, so each true found later comes from the calls
  // made below.
  for (int i = 0; i < tree.List->Count(); ++i) {
    tree.List->GetPhase(i)->DeformState()->SetIsModified(false);
    tree.List->GetPhase(i)->PorePresState()->SetIsModified(false);
  }
  p1->SetStageModified(true);
  // The safety phase follows its parent; its own child has own settings.
  EXPECT_TRUE(p2->StageModified());
  EXPECT_FALSE(p3->StageModified());
  // The two flags travel separately: marking the stage of p1 reaches p2 but leaves the water flag
  // of p2 alone until the water of p1 is marked too.
  EXPECT_FALSE(p2->WaterModified());
  p1->SetWaterModified(true);
  EXPECT_TRUE(p2->WaterModified());
  // Writes are ignored while the list locks the flags; unlocking may force them.
  tree.List->LockModificationFlags();
  p3->SetStageModified(true);
  EXPECT_FALSE(p3->StageModified());
  tree.List->UnlockModificationFlags(true);
  // The write made under the lock was dropped, yet p3 ends with both flags set. They come from the
  // true passed to the unlocking call.
  EXPECT_TRUE(p3->StageModified());
  EXPECT_TRUE(p3->WaterModified());
  // Another aspect of state is refused.
  expectMessage([&] { p1->HandleStateModifiedTrueRequest(p1->ReachedState()); },
                "Unexpected subclass of phase state feature is modified: TPSReachedValues");
}

TEST_F(PhasesTest, MarkingAllPhasesIsOneUndoStep) {
  for (int i = 0; i < tree.List->Count(); ++i) tree.List->GetPhase(i)->DeformState()->SetIsModified(false);
  // The count is read after the flags are cleared, so undo steps made by that preparation do not
  // enter the comparison.
  const int before = tree.Manager->UndoCount();
  tree.List->MarkAllPhasesStageModified();
  EXPECT_EQ(tree.Manager->UndoCount(), before + 1);
  for (int i = 0; i < tree.List->Count(); ++i) EXPECT_TRUE(tree.List->GetPhase(i)->StageModified());
  // One Undo must clear the flag in all phases again, which works only if the marking was grouped
  // into one step.
  tree.Manager->Undo();
  for (int i = 0; i < tree.List->Count(); ++i) EXPECT_FALSE(tree.List->GetPhase(i)->StageModified());
}

TEST_F(PhasesTest, SafetyAndConsolidationChildrenFollowTheDesignApproach) {
  auto approach = TDesignApproach::Create(tree.manager());
  p2->SetDeformCalcType(&TPSDSafety::StaticClassType());
  int told = 0;
  p1->OnDesignApproachChanged = [&](TObject*) { ++told; };
  p1->SetDesignApproach(approach.get());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(p2->DesignApproach(), approach.get());
  // The approach goes from p1 to its safety child p2 and stops there, because p3 has stage
  // settings of its own.
  EXPECT_EQ(p3->DesignApproach(), nullptr);
  // Without own stage settings the phase's approach is not its own to edit.
  EXPECT_TRUE(p2->GetIntrinsicPropertyByName("DesignApproach")->ReadOnly());
  EXPECT_FALSE(p1->GetIntrinsicPropertyByName("DesignApproach")->ReadOnly());
  // Both references are cleared before the approach is destroyed, so that no phase is left
  // pointing to it.
  p2->SetDesignApproach(nullptr);
  p1->SetDesignApproach(nullptr);
  approach.reset();
}

TEST_F(PhasesTest, StoredPhasesAreMadeByTypeName) {
  // These strings are the keys by which a stored object finds its class. Their spelling and case
  // matter, and a changed key would no longer lead to the class.
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("InitialPhase"), &TQvxInitialPhase::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("phase"), &TQvxNonInitialPhase::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("Deform"), &TPSDeformation::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("Flow"), &TPSPorePres::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("Loading"), &TPSLoading::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("Reached"), &TPSReachedValues::StaticClassType());
  EXPECT_EQ(tree.Initial->PhaseIdentification(), "Initial phase");
  EXPECT_EQ(tree.Initial->GetCaption(), "Initial phase");
  EXPECT_EQ(p1->PhaseIdentification(), p1->Name());
  EXPECT_TRUE(IsSafetySwitchOn());
}

}  // namespace qvx::phases_test
