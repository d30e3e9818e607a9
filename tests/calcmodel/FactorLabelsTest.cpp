// Factor labels, their lists, the factor table and the factor-label strategy.
#include <gtest/gtest.h>

#include "model/ASIP_BaseFactorLabel.h"
#include "model/IPBaseFactorLabels.h"
#include "model/IPDoubleWithNotSet.h"
#include "model/IPFactorTable.h"
#include "model/LoadFactorLabels.h"
#include "model/MaterialFactorLabels.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "tests/support/RecordingInterpreter.h"

namespace qvx::factor_labels_test {

// An owner of one factor table.
class TTableHost : public TQvxObservableObject {
  QVX_METACLASS(TTableHost, TQvxObservableObject)

public:
  // Starts from the inherited list and appends to it, so the properties declared by the base class
  // stay available. The name given here is the one Table() looks up, so the two must match.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Table", &TIPFactorTable::StaticClassType(), {}, "");
    return list;
  }
  TIPFactorTable* Table() { return Property<TIPFactorTable>("Table"); }
};

// Members are destroyed in reverse order: the host goes first, as its table refers to the labels,
// then the labels, then the manager and its register.
struct FactorLabelsTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TLoadFactorLabels> labels;
  QvxPtr<TTableHost> host;

  void SetUp() override {
    manager.LockRevert();
    // The list is created through its class object, which returns a more general type, hence the
    // downcast. The four labels are added while the undo record is still locked.
    labels = MetaClassAccess::Downcast<TLoadFactorLabels>(TLoadFactorLabels::StaticClassType().Create(&manager, true));
    for (const char* text : {"L1", "L2", "L3", "L4"}) labels->AddFactorLabel(text);
    host = TTableHost::Create(&manager);
    manager.UnlockRevert();
  }
  TIPFactorTable* table() { return host->Table(); }
  TLoadFactorLabel* label(int i) { return labels->GetLoadFactorLabel(i); }
  // The table in step with the labels, with factors 1.1, 1.2, ... per row.
  void fillTable() {
    table()->Update(labels.get());
    // With four labels the rows get 1.1, 1.2, 1.3 and 1.4. They are computed and may carry
    // rounding, which is why the later checks use EXPECT_DOUBLE_EQ.
    for (int row = 0; row < table()->RowCount(); ++row) table()->SetFactor(row, 1.1 + 0.1 * row);
  }
};

TEST_F(FactorLabelsTest, ListsNameThemselvesAndHoldANullLabelOutsideTheirItems) {
  EXPECT_EQ(labels->Name(), "LoadFactorLabels");
  ASSERT_NE(labels->NullLoadFactorLabel(), nullptr);
  EXPECT_EQ(labels->NullLoadFactorLabel()->Name(), "NoLoadFactorLabel");
  EXPECT_EQ(labels->NullLoadFactorLabel()->GetCaption(), "(None)");
  EXPECT_TRUE(labels->NullLoadFactorLabel()->IsNull());
  EXPECT_FALSE(label(0)->IsNull());
  // Only the four added labels are counted; the null label is reached through its own getter.
  EXPECT_EQ(labels->Count(), 4);
  EXPECT_EQ(label(2)->Identification(), "L3");
  EXPECT_EQ(label(2)->GetCaption(), "L3");

  auto materials =
      MetaClassAccess::Downcast<TMaterialFactorLabels>(TMaterialFactorLabels::StaticClassType().Create(&manager, true));
  EXPECT_EQ(materials->Name(), "MaterialFactorLabels");
  EXPECT_EQ(materials->NullMaterialFactorLabel()->Name(), "NoMaterialFactorLabel");
  // An index outside the list raises an error. The null label is not handed out in its place.
  EXPECT_THROW(materials->GetMaterialFactorLabel(0), EListError);
}

TEST_F(FactorLabelsTest, IdentificationsClashInTheirSimplifiedForm) {
  label(0)->SetIdentification("Permanent unfavourable");
  // Letter case, hyphens, brackets, braces and extra spaces make no difference, so these texts
  // clash with label 0. With null as second argument no label is exempt from the search, and label
  // 0 itself counts as a user of the text.
  for (const char* text : {"permanent-unfavourable", " PERMANENT  (unfavourable) ", "Permanent{unfavourable}"})
    EXPECT_TRUE(labels->IsIndentificationAlreadyUsed(text, nullptr)) << text;
  // A different word still makes a different identification.
  EXPECT_FALSE(labels->IsIndentificationAlreadyUsed("Permanent favourable", nullptr));
  // A label may keep its own identification; another may not take it.
  EXPECT_TRUE(label(0)->CanChangeIndentification("permanent unfavourable"));
  EXPECT_FALSE(label(1)->CanChangeIndentification("Permanent-Unfavourable"));
  // A label in no list is not checked.
  auto loose = TLoadFactorLabel::Create(&manager);
  // "L2" is in use by label 1, yet the answer is true: the check compares with the other labels of
  // the same list, and this label is in none.
  EXPECT_TRUE(loose->CanChangeIndentification("L2"));
  // A label that leaves its list is not checked any more.
  TLoadFactorLabel* second = label(1);
  // Extract takes the label out without freeing it, so the test now owns it. The smart pointer at
  // the end takes over that ownership.
  labels->Extract(second);
  EXPECT_TRUE(second->CanChangeIndentification("L3"));
  QvxPtr<TLoadFactorLabel> owned(second);
}

TEST_F(FactorLabelsTest, FactorsStartNotSetAndZeroCountsAsNotSet) {
  table()->Update(labels.get());
  ASSERT_EQ(table()->RowCount(), 4);
  EXPECT_EQ(table()->GetFactor(0), -1.0);
  EXPECT_FALSE(table()->GetIsSet(0));
  EXPECT_EQ(table()->GetLoadFactorLabel(2), label(2));
  EXPECT_EQ(table()->GetDescription(2), "L3");
  EXPECT_EQ(table()->GetRowCaption(2), label(2)->DescriptiveCaption());
  table()->SetFactor(0, 1.35);
  EXPECT_TRUE(table()->GetIsSet(0));
  // Writing 0.0 is accepted, but the row then counts as not set, just like the initial -1.0. A
  // factor has to be above zero to count.
  table()->SetFactor(0, 0.0);
  EXPECT_FALSE(table()->GetIsSet(0));
}

TEST_F(FactorLabelsTest, TheLastRowOfALabelGivesItsFactor) {
  table()->Update(labels.get());
  table()->SetFactor(0, 1.35);
  EXPECT_EQ(table()->GetLoadFactor(label(0)), 1.35);
  EXPECT_TRUE(table()->HasLoadFactor(label(0)));
  EXPECT_EQ(table()->GetLoadFactor(label(1)), -1.0);
  EXPECT_FALSE(table()->HasLoadFactor(label(1)));
  auto loose = TLoadFactorLabel::Create(&manager);
  // Two different answers for a missing factor: a label with an unset row gives -1.0, as above,
  // while a label without a row gives the neutral 1.0. HasLoadFactor is false for both.
  EXPECT_EQ(table()->GetLoadFactor(loose.get()), 1.0);
  EXPECT_FALSE(table()->HasLoadFactor(loose.get()));
  // A second row of label 1 (set) and a third (not set): the last one counts.
  for (double factor : {1.5, -1.0}) {
    // Adding a row can be refused, which shows as a result without value. The test stops then,
    // because the index taken next would point at an older row.
    ASSERT_TRUE(table()->AddRow().HasValue());
    const int row = table()->RowCount() - 1;
    table()->SetLoadFactorLabel(row, label(0));
    table()->SetFactor(row, factor);
    // The first pass gives 1.5 in place of the earlier 1.35. The second gives -1.0: the lookup
    // does not fall back to an earlier row that is set.
    EXPECT_EQ(table()->GetLoadFactor(label(0)), factor);
    EXPECT_EQ(table()->HasLoadFactor(label(0)), factor > 0);
  }
}

TEST_F(FactorLabelsTest, UpdateFollowsDeletedAppendedAndInsertedLabels) {
  fillTable();
  // Deleting the second label drops its row and keeps the other factors.
  label(1)->FreeWithUndo();
  ASSERT_EQ(labels->Count(), 3);
  // This table stands alone, with no container keeping it in step, so Update is called by hand
  // after a change to the labels.
  table()->Update(labels.get());
  ASSERT_EQ(table()->RowCount(), 3);
  // The remaining labels are L1, L3 and L4, now at indices 0 to 2. Their factors 1.1, 1.3 and 1.4
  // came along, and only the 1.2 of L2 is gone.
  EXPECT_DOUBLE_EQ(table()->GetLoadFactor(label(0)), 1.1);
  EXPECT_DOUBLE_EQ(table()->GetLoadFactor(label(1)), 1.3);
  EXPECT_DOUBLE_EQ(table()->GetLoadFactor(label(2)), 1.4);
  // An appended label gets an unset row at the end.
  labels->AddFactorLabel("L5");
  table()->Update(labels.get());
  ASSERT_EQ(table()->RowCount(), 4);
  EXPECT_EQ(table()->GetLoadFactorLabel(3), label(3));
  EXPECT_FALSE(table()->GetIsSet(3));
  // A label inserted first re-creates every row, unset.
  TLoadFactorLabel* inserted = label(3);
  // Moves L5 from index 3 to index 0. Update keeps factors when labels are removed or added at the
  // end, but here the order no longer matches the rows, so 1.1, 1.3 and 1.4 are lost.
  labels->Extract(inserted);
  labels->Insert(0, inserted);
  table()->Update(labels.get());
  ASSERT_EQ(table()->RowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(table()->GetLoadFactorLabel(row), label(row));
    EXPECT_FALSE(table()->GetIsSet(row)) << row;
  }
}

TEST_F(FactorLabelsTest, RowsWithoutLabelTakeTheLabelAndKeepTheirFactor) {
  // The row exists before the table has seen a label. Update then gives it label 0 and adds three
  // more rows, so the 1.25 entered earlier is not lost.
  ASSERT_TRUE(table()->AddRow().HasValue());
  table()->SetFactor(0, 1.25);
  table()->Update(labels.get());
  ASSERT_EQ(table()->RowCount(), 4);
  EXPECT_EQ(table()->GetLoadFactorLabel(0), label(0));
  EXPECT_EQ(table()->GetFactor(0), 1.25);
}

TEST_F(FactorLabelsTest, ALabelColumnShowsAndRenamesTheLabel) {
  table()->Update(labels.get());
  auto* cell = dynamic_cast<TIPBaseFactorLabel*>(table()->GetCellByIndex(1, TIPFactorTable::DescriptionColumn));
  ASSERT_NE(cell, nullptr);
  const TASIP_Default& strategy = TASIP_Default::ValueStrategyOf(cell);
  // Compared by address: the class object itself serves as the strategy for this cell.
  EXPECT_EQ(&strategy, &TASIP_BaseFactorLabel::StaticClassType());
  EXPECT_EQ(strategy.GetValueText(cell), "L2");
  EXPECT_EQ(strategy.GetValue(cell).VString(), "L2");
  EXPECT_EQ(strategy.CompareValue(cell, TVarRec("L2")), 0);

  test::RecordingInterpreter interpreter;
  // Plays the part of the real command: the first parameter is the property and the second the new
  // value, which is written straight into the property. Success also requires that the command is
  // "set".
  interpreter.Executor = [](const std::string& ACommand, const TConstArray& AParams) {
    return static_cast<TQvxIntrinsicProperty*>(AParams.at(0).VObject())->LoadValue(AParams.at(1)) && ACommand == "set";
  };
  EXPECT_TRUE(strategy.SetValue(cell, TVarRec("Wind"), &interpreter));
  // The command names the label's Identification and not the table cell. Setting the cell's value
  // therefore renames the label it refers to, and the cell keeps pointing at the same label.
  EXPECT_EQ(interpreter.Interpreted, std::vector<std::string>{"_set " + label(1)->Name() + ".Identification \"Wind\""});
  EXPECT_EQ(label(1)->Identification(), "Wind");
  EXPECT_EQ(cell->FactorLabel(), label(1));

  // A set predicted to fail runs nothing.
  interpreter.PredictAnswer = false;
  EXPECT_FALSE(strategy.SetValue(cell, TVarRec("Snow"), &interpreter));
  EXPECT_EQ(label(1)->Identification(), "Wind");

  // Without a label: an empty text, and nothing to set.
  cell->SetFactorLabel(nullptr);
  EXPECT_EQ(strategy.GetValueText(cell), "");
  EXPECT_EQ(strategy.GetValue(cell).VString(), "");
  EXPECT_FALSE(strategy.SetValue(cell, TVarRec("Rain"), &interpreter));
}

}  // namespace qvx::factor_labels_test
