// Per-phase value sets of staged features: transactions, the shared cache,
// undo of commits, and the per-phase lists.
#include <gtest/gtest.h>

#include "model/QvxPhases.h"
#include "model/SIPsStates.h"
#include "tests/support/MessageOf.h"
#include "tests/support/StagedFeatures.h"

namespace qvx::staged_value_sets_test {

using test::SetStaged;
using test::StagedThickness;
using test::TTestPlate;

// The phase tree is initial, then p1, with p2 and p3 as siblings under p1. Members initialise in
// the order they are declared, so model has to stay first: every phase is added to its tree.
struct StagedValueSetsTest : ::testing::Test {
  test::StagedModel model;
  TQvxInitialPhase* initial = model.Tree.Initial;
  TQvxNonInitialPhase* p1 = model.Tree.Add(initial);
  TQvxNonInitialPhase* p2 = model.Tree.Add(p1);
  TQvxNonInitialPhase* p3 = model.Tree.Add(p1);
  TTestPlate* plate = nullptr;
  TStagedUserFeature* staged = nullptr;
  int changes = 0;
  TObserver observer{TNotifyEvent([this](TObject*) { ++changes; })};

  // The thickness is set before the first read, because a phase takes its values from the source
  // when it is filled. The stacks are cleared last, so the undo steps of this setup do not count
  // in a test.
  void SetUp() override {
    plate = model.AddFeature<TTestPlate>(model.AddObject());
    plate->SetThickness(0.5);
    staged = model.AddStaged(plate);
    staged->AttachObserver(&observer);
    model.Manager()->ClearRevertStacks();
  }

  // Looks an entry up without making one, so a phase that was not read yet gives nullptr.
  // GetSIPsInPhase_Read is the call that makes the entry.
  TSIPsStateInPhase_Read* entryOf(TQvxBasePhase* APhase) {
    return staged->SIPsStateInPhaseList()->GetByPhase_Read(APhase);
  }
};

// A commit compares values, not writes: 0.5 is written over the 0.5 that came from the plate, so
// the transaction ends as committed but the entry keeps its set, and no undo step or event
// follows.
TEST_F(StagedValueSetsTest, ATransactionThatChangesNothingSwitchesNothing) {
  TSIPsStateInPhase_Read* read = staged->GetSIPsInPhase_Read(p1);
  TSIPsState* before = read->State();
  // Both flags are cleared and the counters taken after the read above, so that whatever filling
  // p1 did cannot be mistaken for an effect of the commit.
  p1->SetStageModified(false);
  p1->SetWaterModified(false);
  const int undoCount = model.Manager()->UndoCount();
  changes = 0;

  QvxPtr<TSIPsModifier> modifier = TSIPsModifier::CreateFor(read, staged->GetStateFactory());
  // The mark is a request that takes effect with a commit that changes something; here both phase
  // flags are still false at the end.
  modifier->MarkStageAndWaterModified();
  modifier->BeginModifyTransaction();
  static_cast<TIPDouble*>(modifier->GetIntrinsicPropertyByName("Thickness"))->SetValue(0.5);
  modifier->CommitModifyTransaction();

  EXPECT_EQ(read->State(), before);
  EXPECT_EQ(modifier->TransactionMode(), tmCommitted);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(model.Manager()->UndoCount(), undoCount);
  EXPECT_FALSE(p1->StageModified());
  EXPECT_FALSE(p1->WaterModified());
}

// The comparisons of State() are of pointers: equal values must give the very same object, across
// phases and also across two staged features of the same class.
TEST_F(StagedValueSetsTest, EqualSetsAreOneObjectAcrossPhasesAndFeatures) {
  TStagedUserFeature* other = model.AddStaged(model.AddFeature<TTestPlate>(model.AddObject()));
  SetStaged<TIPDouble>(staged, p1, "Thickness", 0.8);
  SetStaged<TIPDouble>(staged, p2, "Thickness", 0.8);
  SetStaged<TIPDouble>(other, p3, "Thickness", 0.8);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 0.8);
  EXPECT_EQ(entryOf(p1)->State(), entryOf(p2)->State());
  EXPECT_EQ(other->SIPsStateInPhaseList()->GetByPhase_Read(p3)->State(), entryOf(p1)->State());
  // The shared set is read-only and nobody's working copy.
  EXPECT_TRUE(entryOf(p1)->State()->IsPermanentlyReadOnly());

  // Another value makes another set; going back finds the first one again.
  const int cached = model.CachedSets();
  // p1 and the other feature still hold the 0.8 set while p2 moves to 0.9, which adds one set.
  // Going back to 0.8 adds none, and the count stays at cached + 1 although p2 has left the 0.9
  // set.
  SetStaged<TIPDouble>(staged, p2, "Thickness", 0.9);
  EXPECT_NE(entryOf(p2)->State(), entryOf(p1)->State());
  EXPECT_EQ(model.CachedSets(), cached + 1);
  SetStaged<TIPDouble>(staged, p2, "Thickness", 0.8);
  EXPECT_EQ(entryOf(p2)->State(), entryOf(p1)->State());
  EXPECT_EQ(model.CachedSets(), cached + 1);
}

TEST_F(StagedValueSetsTest, ACommitOverThreeReadStatesIsOneUndoStep) {
  // The entries are made here, before the stacks and the counter are cleared, so the one undo step
  // and the three events below belong to the commit alone.
  TSIPsStateInPhase_Read* reads[] = {staged->GetSIPsInPhase_Read(p1), staged->GetSIPsInPhase_Read(p2),
                                     staged->GetSIPsInPhase_Read(p3)};
  TSIPsState* before[] = {reads[0]->State(), reads[1]->State(), reads[2]->State()};
  model.Manager()->ClearRevertStacks();
  changes = 0;

  QvxPtr<TSIPsModifier> modifier = TSIPsModifier::CreateFor(reads[0], staged->GetStateFactory());
  // The modifier has one working set, started from reads[0]. Further read states join before the
  // transaction begins, and the commit gives all of them the same resulting set.
  modifier->AddReadState(reads[1]);
  modifier->AddReadState(reads[2]);
  modifier->BeginModifyTransaction();
  static_cast<TIPDouble*>(modifier->GetIntrinsicPropertyByName("Thickness"))->SetValue(1.25);
  modifier->CommitModifyTransaction();

  for (TSIPsStateInPhase_Read* read : reads)
    EXPECT_DOUBLE_EQ(read->State()->Property<TIPDouble>("Thickness")->GetValue(), 1.25);
  EXPECT_EQ(reads[0]->State(), reads[2]->State());
  // One event for each entry that switched, although the three switches share one undo step.
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(p2->StageModified());
  ASSERT_EQ(model.Manager()->UndoCount(), 1);

  model.Manager()->Undo();
  // Undo puts back the former set objects themselves, not equal copies of them.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(reads[i]->State(), before[i]);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p3), 0.5);
  model.Manager()->Redo();
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 1.25);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p3), 1.25);
}

// A modifier goes from no transaction to started to committed, and committed is final. A new
// change needs a new modifier, since beginning again is refused with the same message as a second
// commit.
TEST_F(StagedValueSetsTest, TransactionsKeepTheirOrder) {
  QvxPtr<TSIPsModifier> modifier = staged->CreateSIPsModifierFor(p1);
  EXPECT_EQ(test::MessageOf([&] { modifier->CommitModifyTransaction(); }), "Cannot commit, no transaction started");
  modifier->BeginModifyTransaction();
  EXPECT_EQ(test::MessageOf([&] { modifier->BeginModifyTransaction(); }), "Did not expect multiple transactions");
  modifier->CommitModifyTransaction();
  EXPECT_EQ(test::MessageOf([&] { modifier->CommitModifyTransaction(); }), "Transaction already committed");
  EXPECT_EQ(test::MessageOf([&] { modifier->BeginModifyTransaction(); }), "Transaction already committed");
  EXPECT_EQ(modifier->TransactionMode(), tmCommitted);
}

TEST_F(StagedValueSetsTest, AManagerCommitsOnReleaseAndOnlyOnce) {
  TSIPsStateInPhase_Read* read = staged->GetSIPsInPhase_Read(p1);
  TSIPsState* before = read->State();
  {
    // The inner block decides when the manager is released, and that release commits a transaction
    // still in progress.
    ISIPsModifierManagerRef manager = staged->CreateSIPsModifierManagerFor(p1);
    // Reading starts nothing.
    EXPECT_DOUBLE_EQ(static_cast<TIPDouble*>(manager->GetIP_Read("Thickness"))->GetValue(), 0.5);
    // Asking for a property to write starts the transaction; the explicit commit below ends it, so
    // the release at the end of the block has nothing left to commit and the later 3.0 is lost.
    static_cast<TIPDouble*>(manager->GetIP_Write("Thickness"))->SetValue(2.0);
    manager->CommitIfInProgress();
    EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 2.0);
    // After the commit a write reaches the working set only.
    static_cast<TIPDouble*>(manager->GetIP_Write("Thickness"))->SetValue(3.0);
  }
  EXPECT_NE(read->State(), before);
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 2.0);
  {
    ISIPsModifierManagerRef manager = staged->CreateSIPsModifierManagerFor(p1);
    // No explicit commit here: the value 4.0 arrives in p1 through the release at the end of the
    // block.
    static_cast<TIPDouble*>(manager->GetIP_Write("Thickness"))->SetValue(4.0);
  }
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 4.0);
}

TEST_F(StagedValueSetsTest, AManagerOfAnInconsistentStyleMakesNothing) {
  TSIPsStateInPhase_Read* read = staged->GetSIPsInPhase_Read(p1);
  // Style and object manager must agree: the normal style takes no manager, the high-performance
  // style requires one. Either mismatch throws out of Create.
  EXPECT_EQ(test::MessageOf(
                [&] { TSIPsModifierManager::Create(read, staged->GetStateFactory(), mcsNormal, model.Manager()); }),
            "Specified normal commit style, but an object manager for high performance mode was passed");
  EXPECT_EQ(test::MessageOf(
                [&] { TSIPsModifierManager::Create(read, staged->GetStateFactory(), mcsHighPerformance, nullptr); }),
            "Specified high-performance commit style, but no object manager was passed");
  // A high-performance commit switches the set without an undo step or event.
  const int undoCount = model.Manager()->UndoCount();
  changes = 0;
  ISIPsModifierManagerRef fast =
      TSIPsModifierManager::Create(read, staged->GetStateFactory(), mcsHighPerformance, model.Manager());
  static_cast<TIPDouble*>(fast->GetIP_Write("Thickness"))->SetValue(7.0);
  // The new value is visible at once, but it cannot be undone and observers are not told, so a
  // caller in this style has to do without both.
  fast->CommitIfInProgress();
  EXPECT_DOUBLE_EQ(StagedThickness(staged, p1), 7.0);
  EXPECT_EQ(model.Manager()->UndoCount(), undoCount);
  EXPECT_EQ(changes, 0);
}

TEST_F(StagedValueSetsTest, ASetGivenDirectlyIsNeitherChangedNorFreed) {
  TSIPsStateInPhase_Read* read = staged->GetSIPsInPhase_Read(p1);
  // Writing to p2 yields a set from the shared cache. The same object is then handed to p1, so a
  // write through p1's manager would also change p2 if it were let through.
  SetStaged<TIPDouble>(staged, p2, "Thickness", 0.75);
  TSIPsState* given = entryOf(p2)->State();
  {
    ISIPsModifierManagerRef manager = staged->CreateSIPsModifierManagerFor(p1);
    manager->SetStateDirectly(given, true);
    EXPECT_EQ(test::MessageOf([&] { static_cast<TIPDouble*>(manager->GetIP_Write("Thickness"))->SetValue(1.0); }),
              "Cannot modify Thickness while owner SIPsState_1 is marked as read-only");
  }
  // The release hands the given set itself to p1, not a copy, and the refused write has left its
  // 0.75 alone.
  EXPECT_EQ(read->State(), given);
  EXPECT_DOUBLE_EQ(given->Property<TIPDouble>("Thickness")->GetValue(), 0.75);

  // A set of another configuration is refused; the working set stays.
  TTestPlate* other = model.AddFeature<TTestPlate>(model.AddObject());
  // This feature class has other properties than the plate, so its sets have another
  // configuration. The comparison stops with an error that names the property where it failed.
  auto* plain = model.AddFeature<test::TTestPlainFeature>(other->GetParent());
  TStagedUserFeature* plainStaged = model.AddStaged(plain);
  TSIPsState* foreign = plainStaged->GetSIPsInPhase_Read(p1)->State();
  ISIPsModifierManagerRef manager = staged->CreateSIPsModifierManagerFor(p1);
  EXPECT_EQ(test::MessageOf([&] { manager->SetStateDirectly(foreign, true); }),
            "Bad state assignment, the two must have identical configurations (failed at IP=Depth)");
  EXPECT_FALSE(manager->GetInternalStateObject_Write() == foreign);
}

TEST_F(StagedValueSetsTest, RemovingEntriesTrimsTheListFromTheEnd) {
  TSIPsStateInPhaseList_Read* list = staged->SIPsStateInPhaseList();
  staged->GetSIPsInPhase_Read(p1);
  staged->GetSIPsInPhase_Read(p3);
  // The list is indexed by phase identifier, with empty places for phases not read. With
  // identifiers 1, 2 and 3 for p1, p2 and p3 the count is 4; removing p1 leaves it at 4, and
  // removing p3 then drops places 3, 2, 1 and 0, because p2 and the initial phase were never read.
  ASSERT_EQ(list->Count(), p3->Identifier() + 1);

  list->RemoveByPhaseIndex(p1->Identifier(), true);  // a middle entry: an empty place
  EXPECT_EQ(list->Count(), p3->Identifier() + 1);
  EXPECT_EQ(list->GetItem(p1->Identifier()), nullptr);
  list->RemoveByPhaseIndex(p3->Identifier(), true);  // the last: it and the empty places before it
  EXPECT_EQ(list->Count(), 0);
  // The call leaves no undo step either: the first Undo below already brings back p3.
  list->RemoveByPhaseIndex(99, true);  // outside: ignored

  // Undo brings the entries back.
  model.Manager()->Undo();
  EXPECT_NE(entryOf(p3), nullptr);
  model.Manager()->Undo();
  EXPECT_NE(entryOf(p1), nullptr);

  // A list that does not own its entries keeps them.
  QvxPtr<TSIPsStateInPhaseList_Read> borrowed = TSIPsStateInPhaseList_Read::Create(model.Manager(), false);
  TSIPsStateInPhase_Read* kept = borrowed->SetSIPs(staged, p1);
  borrowed->RemoveByPhaseIndex(p1->Identifier(), false);
  EXPECT_EQ(borrowed->GetItem(p1->Identifier()), kept);
  // The list does not own this entry, so the test frees it.
  kept->Free();
}

TEST_F(StagedValueSetsTest, TheExplicitEnumeratorSkipsEmptyEntriesAndDeletedPhases) {
  TQvxNonInitialPhase* doomed = model.Tree.Add(p1);
  staged->GetSIPsInPhase_Read(p1);
  staged->GetSIPsInPhase_Read(p2);
  // p3 is not read, which leaves an empty place between the entries of p2 and doomed for the
  // enumerator to step over.
  staged->GetSIPsInPhase_Read(doomed);
  doomed->FreeWithUndo();
  std::vector<TQvxBasePhase*> visited;
  auto entries = staged->SIPsStateInPhaseList()->EnumerateExplicitlyDefined();
  while (entries.MoveNext()) visited.push_back(entries.Current()->GetPhase());
  EXPECT_EQ(visited, (std::vector<TQvxBasePhase*>{p1, p2}));
  // The entry of the deleted phase goes with RemoveSettingsForDeletedPhases.
  staged->RemoveSettingsForDeletedPhases(true);
  // With the entry of the deleted phase gone, the empty place of p3 before it is trimmed too, so
  // p2 is the last entry again.
  EXPECT_EQ(staged->SIPsStateInPhaseList()->Count(), p2->Identifier() + 1);
}

TEST_F(StagedValueSetsTest, AnEntryOfAnotherLivePhaseIsOutOfPlace) {
  staged->GetSIPsInPhase_Read(p2);
  const int index = p2->Identifier();
  // p2 takes another number and p3 takes p2's: the entry at p3's index is p2's.
  p2->GetIntrinsicPropertyByName("Number")->LoadValue(TVarRec(40));
  // p2 gives the number up first, so the two phases do not hold it at the same time. Its entry
  // stays at the old index, and the lookup for p3 throws there rather than returning the values of
  // p2.
  p3->GetIntrinsicPropertyByName("Number")->LoadValue(TVarRec(index));
  EXPECT_EQ(test::MessageOf([&] { entryOf(p3); }), "Found unexpected phase at index " + std::to_string(index) + "!");
}

}  // namespace qvx::staged_value_sets_test
