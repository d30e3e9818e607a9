// Design approaches and their container.
#include <gtest/gtest.h>

#include "core/Observers.h"
#include "model/DesignApproachContainer.h"
#include "model/DesignApproaches.h"
#include "model/IPFactorTable.h"
#include "model/LoadFactorLabels.h"
#include "model/MaterialFactorLabels.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::design_approaches_test {

// The member order matters: members are destroyed in reverse, so the container goes before the
// manager, and the manager before the register whose address it was given.
struct DesignApproachesTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TDesignApproachContainer> container;

  void SetUp() override {
    // The container is created while the undo record is locked, so making it and its default
    // labels leaves no undo step. The first test relies on this when it expects an undo count of
    // 0.
    manager.LockRevert();
    container = TDesignApproachContainer::Create(&manager);
    manager.UnlockRevert();
  }
  TLoadFactorLabels* loads() { return container->LoadFactorLabels(); }
  // A new approach in the container, its tables in step with the labels.
  TDesignApproach* addApproach(const char* AName) {
    auto approach = TDesignApproach::Create(&manager);
    approach->SetName(AName);
    // The plain pointer is taken before release() hands ownership to the container's list. Callers
    // borrow the result and must not free it.
    TDesignApproach* result = approach.get();
    container->DesignApproaches()->Add(approach.release());
    // The tests set factors by row number, which needs a row for each label to be there first.
    result->LoadFactorTable()->Update(loads());
    result->MaterialFactorTable()->Update(container->MaterialFactorLabels());
    return result;
  }
};

TEST_F(DesignApproachesTest, ANewContainerHasTheDefaultLabelsAndNoApproach) {
  EXPECT_EQ(container->Name(), "DesignApproachContainer");
  ASSERT_EQ(loads()->Count(), 4);
  EXPECT_EQ(loads()->GetLoadFactorLabel(0)->Identification(), "Permanent unfavourable");
  EXPECT_EQ(loads()->GetLoadFactorLabel(3)->Identification(), "Variable favourable");
  ASSERT_EQ(container->MaterialFactorLabels()->Count(), 3);
  EXPECT_EQ(container->MaterialFactorLabels()->GetMaterialFactorLabel(1)->Identification(),
            "Effective strength (c' and phi')");
  EXPECT_EQ(container->DesignApproaches()->Count(), 0);
  EXPECT_EQ(manager.UndoCount(), 0);
  // The derived properties show the container's lists.
  EXPECT_EQ(container->Property<TIPQvxObject>("LoadFactorLabels")->GetValue(), loads());
  EXPECT_EQ(container->Property<TIPQvxObject>("DesignApproaches")->GetValue(), container->DesignApproaches());

  test::ScopedToggles toggles;
  // The toggle has to exist before the container is created, as the default labels are made during
  // creation. With it there are four material labels instead of three.
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  auto legacy = TDesignApproachContainer::Create(nullptr);
  ASSERT_EQ(legacy->MaterialFactorLabels()->Count(), 4);
  EXPECT_EQ(legacy->MaterialFactorLabels()->GetMaterialFactorLabel(0)->Identification(), "Weight (gamma)");
}

TEST_F(DesignApproachesTest, DeletingALabelDropsItsRowInEveryApproachAndUndoLeavesTheTablesAlone) {
  TDesignApproach* first = addApproach("DA1");
  TDesignApproach* second = addApproach("DA2");
  for (TDesignApproach* approach : {first, second})
    for (int row = 0; row < 4; ++row) approach->LoadFactorTable()->SetFactor(row, 1.0 + row);
  // Both labels are taken by pointer before the deletion, because the fourth label moves from
  // index 3 to index 2 once the third is gone.
  TLoadFactorLabel* third = loads()->GetLoadFactorLabel(2);
  TLoadFactorLabel* fourth = loads()->GetLoadFactorLabel(3);

  third->FreeWithUndo();
  for (TDesignApproach* approach : {first, second}) {
    ASSERT_EQ(approach->LoadFactorTable()->RowCount(), 3);
    // The rows held 1.0, 2.0, 3.0 and 4.0. After the third is dropped the fourth label still
    // answers 4.0, although its row is now the third, so the factor travels with the label and not
    // with the row number.
    EXPECT_EQ(approach->GetLoadFactor(fourth), 4.0);
    EXPECT_EQ(approach->GetLoadFactor(loads()->GetLoadFactorLabel(0)), 1.0);
  }
  // Undo brings the label back; the observers do not rebuild the tables while
  // undo restores them, so the restored rows keep their factors.
  manager.Undo();
  ASSERT_EQ(loads()->Count(), 4);
  // The very same object comes back: FreeWithUndo keeps the label for a later undo, so the pointer
  // can be used again after it.
  EXPECT_EQ(loads()->GetLoadFactorLabel(2), third);
  EXPECT_EQ(first->GetLoadFactor(third), 3.0);
  EXPECT_EQ(first->GetLoadFactor(fourth), 4.0);
  manager.Redo();
  EXPECT_EQ(loads()->Count(), 3);
  EXPECT_EQ(first->LoadFactorTable()->RowCount(), 3);
  EXPECT_EQ(first->GetLoadFactor(fourth), 4.0);
}

TEST_F(DesignApproachesTest, AnApproachChangeNotifiesTheContainer) {
  TDesignApproach* approach = addApproach("DA1");
  int notified = 0;
  TObserver observer(TNotifyEvent([&](TObject*) { ++notified; }));
  container->AttachObserver(&observer);
  approach->LoadFactorTable()->SetFactor(0, 1.35);
  // One edit of a table may reach the container as more than one notification, so the check asks
  // only that the change arrived.
  EXPECT_GT(notified, 0);
  container->DetachObserver(&observer);
}

TEST_F(DesignApproachesTest, FactorsOfApproachesAndOfTheNullApproach) {
  TDesignApproach* approach = addApproach("DA1");
  TLoadFactorLabel* permanent = loads()->GetLoadFactorLabel(0);
  TMaterialFactorLabel* weight = container->MaterialFactorLabels()->GetMaterialFactorLabel(0);
  approach->LoadFactorTable()->SetFactor(0, 1.35);
  approach->MaterialFactorTable()->SetFactor(0, 1.25);
  EXPECT_EQ(approach->GetLoadFactor(permanent), 1.35);
  EXPECT_TRUE(approach->HasLoadFactor(permanent));
  EXPECT_EQ(approach->GetMaterialFactor(weight), 1.25);
  // A label whose row is not set answers -1.0, which is a mark and no usable factor. Ask
  // HasLoadFactor before calculating with the result.
  EXPECT_EQ(approach->GetLoadFactor(loads()->GetLoadFactorLabel(1)), -1.0);

  TNullDesignApproach* none = container->DesignApproaches()->NullDesignApproach();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Name(), "NoDesignApproach");
  EXPECT_EQ(none->GetDescriptiveCaption(), "(None)");
  EXPECT_TRUE(none->IsNull());
  // The null approach answers the neutral 1.0 where a real approach would give -1.0 for an unset
  // row, so its result can be multiplied in directly. HasLoadFactor still says false, since no
  // factor was entered.
  EXPECT_EQ(none->GetLoadFactor(permanent), 1.0);
  EXPECT_EQ(none->GetMaterialFactor(weight), 1.0);
  EXPECT_FALSE(none->HasLoadFactor(permanent));
}

TEST_F(DesignApproachesTest, ListingByIdentificationAndName) {
  // A new approach is identified by its name.
  auto created = TDesignApproach::Create(&manager);
  // While identification and name are equal the combined text shows the name once. When they
  // differ, as below, the name follows in brackets.
  EXPECT_EQ(created->Identification(), created->Name());
  EXPECT_EQ(created->IdentificationAndName(), created->Name());
  TDesignApproach* approach = created.get();
  container->DesignApproaches()->Add(created.release());
  approach->SetName("DA1");
  approach->SetIdentification("EC7 approach 1");
  EXPECT_EQ(approach->GetCaption(), "EC7 approach 1");
  EXPECT_EQ(approach->IdentificationAndName(), "EC7 approach 1 [DA1]");
  int count = 0;
  // The loop meets only the approach that was added. The null approach belongs to the list but is
  // not one of its items, so the count is 1.
  for (TDesignApproach* item : container->DesignApproaches()->GetEnumerator()) {
    EXPECT_EQ(item, approach);
    ++count;
  }
  EXPECT_EQ(count, 1);
}

TEST_F(DesignApproachesTest, MovingTheContainerMovesItsListsAndNullObjects) {
  TDesignApproach* approach = addApproach("DA1");
  TUniqueIDRegister otherIds;
  TQvxObjectManager other{&otherIds};
  container->MigrateToOtherManager(&other, true);
  EXPECT_EQ(container->ObjectManager(), &other);
  EXPECT_EQ(loads()->ObjectManager(), &other);
  EXPECT_EQ(loads()->GetLoadFactorLabel(0)->ObjectManager(), &other);
  // The null objects are not items of their lists, so moving the items alone would leave them with
  // the old manager. They are checked separately for that reason.
  EXPECT_EQ(loads()->NullLoadFactorLabel()->ObjectManager(), &other);
  EXPECT_EQ(approach->ObjectManager(), &other);
  EXPECT_EQ(container->DesignApproaches()->NullDesignApproach()->ObjectManager(), &other);
  // The container is a fixture member and would outlive the second manager, which is local to this
  // test. It is released here while its new manager still exists.
  container.reset();
}

}  // namespace qvx::design_approaches_test
