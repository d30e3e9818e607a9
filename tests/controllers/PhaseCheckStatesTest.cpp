/*
 * Checks how controllers get a check state for a phase and what follows from it: the combined
 * state of groups, the reset of visibility, deferral under a lock, and the order of the list that
 * holds the states. The fixture adds a second staged feature and a group, gives each a controller
 * and only then creates that list. The tests set members or names, call InitializeForPhase and
 * read the outcome through CheckState, AutoParameters or the list itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/AsciiText.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/ExplorerRelations.h"
#include "ui/explorer/PhaseCheckStates.h"

namespace qvx {
namespace phase_check_states_test {

using test::AddController;
using test::ExplorerGroupMode;
using test::ExplorerModel;
using test::ScopedExplorerAccessors;
using test::TExplorerGroupObject;

struct PhaseCheckStatesTest : testing::Test {
  ExplorerModel m;
  ScopedExplorerAccessors accessors;
  TStagedUserFeature* staged2 = nullptr;  // on Plate_2, active in every phase
  QvxPtr<TExplorerGroupObject> groupObject;
  QvxPtr<TQvxObservableObject> loose;  // an object without controller
  TController* group = nullptr;

  void SetUp() override {
    TQvxObjectManager* manager = m.Model.Manager();
    manager->LockRevert();
    staged2 = m.Model.AddStaged(m.Plate[1]->GetUserFeature(0));
    staged2->SetActive(m.Model.Tree.Initial, true);
    groupObject = TExplorerGroupObject::Create(manager);
    groupObject->SetName("Group");
    loose = TQvxObservableObject::Create(manager);
    manager->UnlockRevert();
    // Controllers are added once the manager is unlocked, and the list is made last. Without
    // CreateInternalControllerPhaseCheckStateList, InitializeForPhase keeps no states, as the
    // model named other shows further down.
    AddController(*m.Controllers, staged2)->SetName("staged2");
    group = AddController(*m.Controllers, groupObject.get());
    m.Controllers->CreateInternalControllerPhaseCheckStateList();
  }
  void TearDown() override { m.Controllers->Clear(); }
  TController* of(TQvxObservableObject* AObject) { return m.ControllerOf(AObject); }
  TControllerCheckState StateOf(TQvxObservableObject* AObject) { return m.Controllers->CheckState(of(AObject)); }
};

TEST_F(PhaseCheckStatesTest, StagedFeaturesAreCheckedWhenActive) {
  m.Controllers->InitializeForPhase(m.Phase1);
  EXPECT_EQ(StateOf(m.Staged), ccsUnchecked);
  EXPECT_EQ(StateOf(staged2), ccsChecked);
  EXPECT_EQ(StateOf(m.Soil[0]), ccsNoChildren);
  // Plate_1's features: a plain feature says nothing, the staged one is inactive.
  EXPECT_EQ(StateOf(m.Plate[0]), ccsUnchecked);
  m.Controllers->InitializeForPhase(m.Phase2);
  EXPECT_EQ(StateOf(m.Staged), ccsChecked);
  EXPECT_EQ(StateOf(m.Plate[0]), ccsChecked);
  EXPECT_TRUE(of(m.Staged)->AutoParameters().HasCheckState());
  EXPECT_TRUE(of(m.Soil[0])->AutoParameters().CheckState());  // no children counts as checked
}

TEST_F(PhaseCheckStatesTest, TheModeOfTheAccessorCombinesMembers) {
  groupObject->Members = {m.Staged, staged2};
  // In Phase1 Staged is unchecked and staged2 is checked, so the three modes must give three
  // different answers.
  const std::pair<TStateInfluencingChildrenMode, TControllerCheckState> cases[] = {
      {sicmMix, ccsMixed}, {sicmAND, ccsUnchecked}, {sicmOR, ccsChecked}};
  for (const auto& [mode, expected] : cases) {
    ExplorerGroupMode() = mode;
    // The phase is the same in each round, so the states have to be worked out anew even when only
    // the mode has changed.
    m.Controllers->InitializeForPhase(m.Phase1);
    EXPECT_EQ(StateOf(groupObject.get()), expected) << static_cast<int>(mode);
  }
  // Both active: every mode agrees.
  ExplorerGroupMode() = sicmAND;
  m.Controllers->InitializeForPhase(m.Phase2);
  EXPECT_EQ(StateOf(groupObject.get()), ccsChecked);
}

TEST_F(PhaseCheckStatesTest, ChildrenWithoutControllerAreCheckedAndChildrenWithoutSayChangeNothing) {
  // Soil[0] is ccsNoChildren and drops out, which leaves the unchecked Staged to decide. Counted
  // as checked, it would make the group mixed.
  groupObject->Members = {m.Soil[0], m.Staged};
  m.Controllers->InitializeForPhase(m.Phase1);
  EXPECT_EQ(StateOf(groupObject.get()), ccsUnchecked);
  // An object without a controller counts as checked; with Staged unchecked in Phase1 that gives
  // ccsMixed. The result depends on the mix mode, which this test does not set itself: AND would
  // give unchecked and OR checked.
  groupObject->Members = {loose.get(), m.Staged};
  m.Controllers->InitializeForPhase(m.Phase2);
  m.Controllers->InitializeForPhase(m.Phase1);
  EXPECT_EQ(StateOf(groupObject.get()), ccsMixed);
  // A group that is a member of another group is determined through it.
  groupObject->Members = {m.Plates.get(), m.Soil[1]};
  m.Controllers->InitializeForPhase(m.Phase2);
  EXPECT_EQ(StateOf(groupObject.get()), ccsNoChildren);
}

TEST_F(PhaseCheckStatesTest, AFlipReturnsToAutoVisibilityAndTheSamePhaseChangesNone) {
  m.Controllers->InitializeForPhase(m.Model.Tree.Initial);
  of(m.Staged)->SetVisibilityState(vs30);
  of(m.Soil[0])->SetVisibilityState(vs70);
  m.Controllers->InitializeForPhase(m.Model.Tree.Initial);
  EXPECT_EQ(of(m.Staged)->RawVisibilityState(), vs30);
  m.Controllers->InitializeForPhase(m.Phase1);
  // Moving on to Phase1, where Staged is unchecked, puts it back to vsAuto. Soil[0] is
  // ccsNoChildren there and keeps the vs70 set by hand.
  EXPECT_EQ(of(m.Staged)->RawVisibilityState(), vsAuto);
  EXPECT_FALSE(of(m.Staged)->AutoParameters().CheckState());
  EXPECT_EQ(of(m.Soil[0])->RawVisibilityState(), vs70);
  EXPECT_EQ(m.Controllers->LastPhase(), m.Phase1);
}

TEST_F(PhaseCheckStatesTest, CheckStatesOfControllersOutsideOrWithoutAList) {
  m.Controllers->InitializeForPhase(m.Phase1);
  QvxPtr<TControllerBasic> stranger = TControllerBasic::Create(nullptr);
  stranger->SetModelObject(m.Soil[0]);
  // The stranger is in no list but has the same model object as Soil[0]'s controller, and the
  // expected answer is the one that controller gets in Phase1.
  EXPECT_EQ(m.Controllers->CheckState(stranger.get()), ccsNoChildren);
  EXPECT_EQ(m.Controllers->CheckState(nullptr), ccsUnchecked);
  ExplorerModel other;
  EXPECT_EQ(other.Controllers->CheckState(other.ControllerOf(other.Staged)), ccsUnchecked);
  other.Controllers->InitializeForPhase(other.Phase1);  // keeps no states: nothing happens
  EXPECT_FALSE(other.ControllerOf(other.Staged)->AutoParameters().HasCheckState());
}

TEST_F(PhaseCheckStatesTest, InitializationWaitsForTheLastUnlock) {
  // Locks nest, so two locks need two unlocks. The request made in between is not lost: the list
  // stays empty after the first unlock and is filled for Phase1 by the second.
  m.Controllers->LockExpensiveGlobalOperations();
  m.Controllers->LockExpensiveGlobalOperations();
  m.Controllers->InitializeForPhase(m.Phase1);
  EXPECT_EQ(m.Controllers->ControllerPhaseCheckStateList()->Count(), 0);
  m.Controllers->UnlockExpensiveGlobalOperationsIfLocked();
  EXPECT_EQ(m.Controllers->ControllerPhaseCheckStateList()->Count(), 0);
  m.Controllers->UnlockExpensiveGlobalOperationsIfLocked();
  EXPECT_EQ(m.Controllers->LastPhase(), m.Phase1);
  EXPECT_EQ(StateOf(m.Staged), ccsUnchecked);
  m.Controllers->UnlockExpensiveGlobalOperationsIfLocked();  // not locked: nothing
  // A null phase empties the list instead of leaving the states of Phase1 in it.
  m.Controllers->InitializeForPhase(nullptr);
  EXPECT_EQ(m.Controllers->ControllerPhaseCheckStateList()->Count(), 0);
}

TEST(PhaseCheckStateList, SortsByDepthThenNameIgnoringCaseAndWritesCommaText) {
  ExplorerModel m;
  TControllerPhaseCheckStateList states;
  states.Initialize(m.Controllers.get(), m.Phase1);
  // Names changed after Initialize take effect on the order only when SortByDepth runs. By
  // character code B (66) comes before a (97), so apple in first place proves that case is
  // ignored.
  m.ControllerOf(m.Soil[1])->SetName("apple");
  m.ControllerOf(m.Soil[0])->SetName("Banana");
  states.SortByDepth();
  EXPECT_EQ(states[0]->Controller()->GetName(), "apple");
  EXPECT_EQ(states[1]->Controller()->GetName(), "Banana");
  // The first two entries take 22 characters: 10 for apple with its quotes, 1 for the comma, 11
  // for Banana.
  EXPECT_EQ(states.AsText().substr(0, 22), "\"apple: 3\",\"Banana: 3\"");
  // A parent raises the depth from 0 to 1. Depth outranks the name, so the next sort moves this
  // entry to the end.
  states[2]->SetParentControllerPhaseCheckState(states[3]);
  EXPECT_EQ(states[2]->Depth(), 1);
  TControllerPhaseCheckStateList copy;
  copy.CopyFrom(states);
  // The parent link in the copy must lead to the copy's own entry, not back into the source list.
  EXPECT_EQ(copy[2]->ParentControllerPhaseCheckState(), copy[3]);
  states.SortByDepth();
  EXPECT_EQ(states[states.Count() - 1]->Depth(), 1);
  EXPECT_EQ(states.FindByController(m.ControllerOf(m.Soil[0]), 0)->Controller()->GetName(), "Banana");
}

// The order of a list's previous initialisation is reused only while it is still sorted.
TEST(PhaseCheckStateList, ARenamedControllerIsSortedAgainAtTheNextInitialisation) {
  ExplorerModel m;
  m.Controllers->CreateInternalControllerPhaseCheckStateList();
  auto names = [&] {
    std::vector<std::string> result;
    const auto* states =
        static_cast<const TControllerPhaseCheckStateList*>(m.Controllers->ControllerPhaseCheckStateList());
    for (int i = 0; i < states->Count(); ++i) result.push_back((*states)[i]->Controller()->GetName());
    return result;
  };
  m.ControllerOf(m.Soil[0])->SetName("b");
  m.ControllerOf(m.Soil[1])->SetName("c");
  m.Controllers->InitializeForPhase(m.Phase1);
  std::vector<std::string> first = names();
  ASSERT_TRUE(std::is_sorted(first.begin(), first.end(),
                             [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; }));
  m.Controllers->InitializeForPhase(m.Phase2);
  EXPECT_EQ(names(), first);
  // The order of the previous run, when this controller was called c, no longer holds. Reusing it
  // would leave A behind b; sorting again brings it to the front.
  m.ControllerOf(m.Soil[1])->SetName("A");
  m.Controllers->InitializeForPhase(m.Phase1);
  const std::vector<std::string> renamed = names();
  EXPECT_EQ(renamed.front(), "A");
  EXPECT_TRUE(std::is_sorted(renamed.begin(), renamed.end(),
                             [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; }));
}

}  // namespace phase_check_states_test
}  // namespace qvx
