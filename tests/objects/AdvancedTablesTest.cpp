#include <gtest/gtest.h>

#include "core/VarRecUtils.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/DerivedExternalTestClasses.h"
#include "tests/support/TestChecks.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace advanced_tables_test {

using derived_external_test::TTableHost;
using derived_external_test::TTestMixedTable;
using derived_external_test::TTestXYTable;

struct AdvancedTablesTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};

  QvxPtr<TTableHost> host(const std::string& AName) { return test::CreateOutsideUndo<TTableHost>(manager, AName); }
  static double Y(TIPAdvancedTableDoubles* ATable, int ARow) { return ATable->GetValue(1, ARow); }
};

TEST_F(AdvancedTablesTest, ColumnsAndCellsAreFoundByNumberAndByName) {
  auto h = host("Soil");
  TTestXYTable* curve = h->Curve();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->ColCount(), 2);
  EXPECT_EQ(curve->GetColumnName(1), "Y");
  EXPECT_EQ(curve->GetColumnIndexByName(" y "), 1);
  EXPECT_EQ(curve->GetColumnIndexByName("Z"), -1);
  EXPECT_EQ(curve->GetTypeOfNamedColumn("x"), &TIPDoubleWithUnit::StaticClassType());
  EXPECT_EQ(curve->GetTypeOfNamedColumn("Z"), nullptr);
  const auto* y = dynamic_cast<const TIPDoubleWithUnitDeclaration*>(curve->GetColumnDeclaration(1));
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->QuantityType(), qtForce);
  EXPECT_EQ(y->Caption(), "Load");

  curve->SetValues({1.0, 10.0, 2.0, 20.0});
  EXPECT_EQ(curve->RowCount(), 2);
  TQvxIntrinsicProperty* cell = curve->GetCellByName(1, "  x ");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell, curve->GetCellByIndex(1, 0));
  EXPECT_DOUBLE_EQ(static_cast<TIPDouble*>(cell)->Value(), 2.0);
  EXPECT_EQ(curve->GetCellByIndex(-1, 0), nullptr);
  EXPECT_EQ(curve->GetCellByIndex(2, 0), nullptr);
  EXPECT_EQ(curve->GetCellByIndex(0, 2), nullptr);
  EXPECT_EQ(curve->GetCellByName(0, "Z"), nullptr);
  EXPECT_EQ(curve->GetRowIndex(curve->GetRowObject(1)), 1);
  auto* row = static_cast<TAdvancedTableRow*>(curve->GetRowObject(0));
  EXPECT_EQ(row->OwnerTable(), curve);
  EXPECT_EQ(row->GetIntrinsicPropertiesCount(), 2);
  EXPECT_EQ(row->GetColumnNamesAsText(), "X, Y");

  auto other = host("Other");
  other->Curve()->AddRow();
  EXPECT_EQ(test::MessageRaisedBy([&] { curve->GetRowIndex(other->Curve()->GetRowObject(0)); }),
            "The row was not found in the table.");
}

TEST_F(AdvancedTablesTest, ColumnNamesAsTextListThePublishedColumns) {
  auto h = host("Soil");
  EXPECT_EQ(h->Mixed()->GetColumnNamesAsText(), "A, C");
  EXPECT_EQ(TIPAdvancedTableHelper::CalculateNrPublishedColumns(h->Mixed()), 2);
  EXPECT_EQ(TIPAdvancedTableHelper::CalculateNrAssignableColumns(h->Mixed()), 2);
  EXPECT_EQ(TIPAdvancedTableHelper::GetAssignableColumnPropertyType(h->Mixed(), 1), &TIPDouble::StaticClassType());
  EXPECT_EQ(TIPAdvancedTableHelper::GetAssignableColumnPropertyType(h->Mixed(), 2), nullptr);
  h->Mixed()->AddRow();
  TQvxIntrinsicProperty* c = TIPAdvancedTableHelper::GetAssignableIntrinsicProperty(h->Mixed()->GetRowObject(0), 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Name(), "C");

  // Names that need it are quoted.
  TQvxIntrinsicPropertyDeclarationList columns;
  columns.Add("Plain", &TIPText::StaticClassType(), {}, "");
  columns.Add("With blank", &TIPText::StaticClassType(), {}, "");
  h->Flexible()->ReinitializeColumnDeclarations(&columns);
  EXPECT_EQ(h->Flexible()->GetColumnNamesAsText(), "Plain, \"With blank\"");
  EXPECT_EQ(test::MessageRaisedBy([&] { h->Flexible()->ReinitializeColumnDeclarations(&columns); }),
            "Instance of TIPAdvancedTable already initialised");
}

TEST_F(AdvancedTablesTest, ATableLimitedToTwentyRowsStopsThere) {
  auto h = host("Soil");
  TIPAdvancedTable* limited = h->Limited();
  EXPECT_EQ(limited->MaxRowCount().GetValue(), 20);
  limited->SetRowCount(25);
  EXPECT_EQ(limited->RowCount(), 20);
  EXPECT_FALSE(limited->InsertRow(0).HasValue());
  EXPECT_EQ(limited->RowCount(), 20);
  EXPECT_FALSE(limited->CanAddRows(1));
  limited->SetRowCount(19);
  EXPECT_TRUE(limited->CanAddRows(1));
  EXPECT_FALSE(limited->CanAddRows(2));
  EXPECT_FALSE(h->Curve()->MaxRowCount().HasValue());
  EXPECT_TRUE(h->Curve()->CanAddRows(1000000));
}

TEST_F(AdvancedTablesTest, SetValuesFillsWholeRowsAndIgnoresTheRest) {
  auto h = host("Soil");
  TTestXYTable* curve = h->Curve();
  curve->AddRow();
  EXPECT_DOUBLE_EQ(Y(curve, 0), 1.0);  // the new row's default
  curve->SetValues({1.0, 2.0, 3.0, 4.0, 5.0});
  EXPECT_EQ(curve->RowCount(), 2);
  EXPECT_EQ(TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(curve), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
  EXPECT_DOUBLE_EQ(curve->GetValue(0, 7), 0.0);
  curve->SetValue(1, 0, 9.0);
  EXPECT_DOUBLE_EQ(Y(curve, 0), 9.0);
}

TEST_F(AdvancedTablesTest, FlatArraysMustFillWholeRowsAndConvertUnitsPerColumn) {
  auto h = host("Soil");
  TTestXYTable* curve = h->Curve();
  EXPECT_EQ(test::MessageRaisedBy([&] {
              TIPAdvancedTableHelper::SetTableValues(curve, std::vector<double>{1, 2, 3, 4, 5, 6, 7});
            }),
            "Invalid table, number of values not a multiple of the column count \"2\"");
  TIPAdvancedTableHelper::SetTableValues(curve, std::vector<double>{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(curve->RowCount(), 3);

  // Positions in millimetres, loads in kilonewtons: stored in metres and newtons.
  TSystemOfUnits units;
  units.Length->SetPresentationUnit("mm");
  units.Force->SetPresentationUnit("kN");
  TIPAdvancedTableHelper::SetTableSIValues(curve, std::vector<double>{1000.0, 2.0, 250.0, 0.5}, &units);
  EXPECT_EQ(curve->RowCount(), 2);
  const std::vector<double> stored = TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(curve);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_NEAR(stored[0], 1.0, 1e-12);
  EXPECT_NEAR(stored[1], 2000.0, 1e-9);
  EXPECT_NEAR(stored[2], 0.25, 1e-12);
  EXPECT_NEAR(stored[3], 500.0, 1e-9);

  const std::vector<TValue> shown = TIPAdvancedTableHelper::GetTablePresentationValues(curve, &units);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NEAR(shown[0].AsDouble(), 1000.0, 1e-9);
  EXPECT_NEAR(shown[3].AsDouble(), 0.5, 1e-12);
  const std::vector<TValue> raw = TIPAdvancedTableHelper::GetTableValuesAsTValueArray(curve);
  EXPECT_NEAR(raw[3].AsDouble(), 500.0, 1e-9);

  // Mixed kinds take dynamic values; integers count as numbers; a table without
  // columns takes no values.
  TIPAdvancedTableHelper::SetTableValues(
      h->Mixed(), std::vector<TVarRec>{TVarRec(std::string("a")), TVarRec(std::int32_t{4}), TVarRec(3)});
  EXPECT_EQ(static_cast<TIPText*>(h->Mixed()->GetCellByIndex(0, 0))->Value(), "a");
  EXPECT_EQ(static_cast<TIPInteger*>(h->Mixed()->GetCellByIndex(0, 1))->Value(), 4);
  EXPECT_DOUBLE_EQ(static_cast<TIPDouble*>(h->Mixed()->GetCellByIndex(0, 2))->Value(), 3.0);
  EXPECT_EQ(
      test::MessageRaisedBy([&] { TIPAdvancedTableHelper::SetTableValues(h->Flexible(), std::vector<double>{1.0}); }),
      "Invalid table, number of values not a multiple of the column count \"0\"");
  TIPAdvancedTableHelper::SetTableValues(h->Flexible(), std::vector<double>{});
  EXPECT_EQ(h->Flexible()->RowCount(), 0);
}

TEST_F(AdvancedTablesTest, AFlexibleTableGrowsToTheRowItIsGiven) {
  auto h = host("Soil");
  TIPFlexibleAdvancedTable* flexible = h->Flexible();
  TQvxIntrinsicPropertyDeclarationList columns;
  columns.Add("Name", &TIPText::StaticClassType(), {}, "");
  columns.Add("Value", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "");
  flexible->ReinitializeColumnDeclarations(&columns);

  flexible->SetValue(1, 4, TVarRec(2.5));
  EXPECT_EQ(flexible->RowCount(), 5);
  flexible->SetValue(0, 4, TVarRec(std::string("five")));
  EXPECT_EQ(flexible->GetString(0, 4, "?"), "five");
  EXPECT_EQ(flexible->GetString(1, 4, "?"), "2.5");
  EXPECT_DOUBLE_EQ(flexible->GetDouble(1, 4, -1.0), 2.5);
  EXPECT_DOUBLE_EQ(flexible->GetDouble(0, 4, -1.0), -1.0);
  EXPECT_EQ(flexible->GetString(0, 9, "?"), "?");
  EXPECT_DOUBLE_EQ(flexible->GetDouble(5, 0, -1.0), -1.0);

  EXPECT_EQ(test::MessageRaisedBy([&] { flexible->SetValue(2, 0, TVarRec(1.0)); }),
            "Failed setting table item at column 2, row 0");
  EXPECT_EQ(test::MessageRaisedBy([&] { flexible->SetValue(1, 0, TVarRec(true)); }),
            "Failed setting table item at column 1, row 0");
  EXPECT_EQ(flexible->RowCount(), 5);
}

TEST_F(AdvancedTablesTest, ACopyHasTheSameValueUntilACellChanges) {
  auto a = host("A");
  auto b = host("B");
  a->Curve()->SetValues({1.0, 2.0, 3.0, 4.0});
  b->Curve()->Assign(a->Curve());
  EXPECT_EQ(b->Curve()->RowCount(), 2);
  EXPECT_TRUE(b->Curve()->HasSameValueAs(a->Curve()));
  EXPECT_TRUE(a->Curve()->HasSameValueAs(b->Curve()));
  b->Curve()->SetValue(1, 1, 4.0 + 1e-9);
  EXPECT_FALSE(b->Curve()->HasSameValueAs(a->Curve()));
  b->Curve()->SetValue(1, 1, 4.0);
  b->Curve()->AddRow();
  EXPECT_FALSE(b->Curve()->HasSameValueAs(a->Curve()));
  // Another class is never the same value.
  EXPECT_FALSE(a->Curve()->HasSameValueAs(a->Limited()));

  // Copying whole objects copies the tables.
  auto c = host("C");
  c->CopyIntrinsicPropertiesFrom(a.get(), TCopyIPOptions{});
  EXPECT_TRUE(c->Curve()->HasSameValueAs(a->Curve()));
}

TEST_F(AdvancedTablesTest, AssigningIntoAnUndoBackupCopiesNoRows) {
  auto a = host("A");
  a->Curve()->SetValues({1.0, 2.0});
  QvxPtr<TQvxObject> backup = TTableHost::StaticClassType().CreateForRevert();
  auto* copy = static_cast<TTableHost*>(backup.get());
  ASSERT_TRUE(copy->CreatedForRevert());
  copy->Curve()->Assign(a->Curve());
  EXPECT_EQ(copy->Curve()->RowCount(), 0);
}

TEST_F(AdvancedTablesTest, RowChangesReachTheOwnerOnceAsChangesOfTheTable) {
  auto h = host("Soil");
  TTestXYTable* curve = h->Curve();
  curve->AddRow();
  h->FChanges = 0;
  static_cast<TIPDouble*>(curve->GetCellByIndex(0, 0))->SetValue(5.0);
  EXPECT_EQ(h->FChanges, 1);
  h->FChanges = 0;
  curve->AddRow();
  EXPECT_GE(h->FChanges, 1);
  h->FChanges = 0;
  curve->SetRowCount(50);
  EXPECT_EQ(h->FChanges, 1);
  h->FChanges = 0;
  curve->SetValues({1, 2, 3, 4});
  EXPECT_EQ(h->FChanges, 1);
}

TEST_F(AdvancedTablesTest, RowsComeAndGoWithUndo) {
  auto h = host("Soil");
  TTestXYTable* curve = h->Curve();
  curve->SetValues({1.0, 10.0, 2.0, 20.0});
  ASSERT_EQ(curve->RowCount(), 2);

  curve->DeleteRow(0);
  EXPECT_EQ(curve->RowCount(), 1);
  EXPECT_DOUBLE_EQ(Y(curve, 0), 20.0);
  manager.Undo();
  ASSERT_EQ(curve->RowCount(), 2);
  EXPECT_DOUBLE_EQ(Y(curve, 0), 10.0);

  curve->InsertRow(1);
  EXPECT_EQ(curve->RowCount(), 3);
  manager.Undo();
  EXPECT_EQ(curve->RowCount(), 2);
  manager.Redo();
  EXPECT_EQ(curve->RowCount(), 3);
  EXPECT_DOUBLE_EQ(Y(curve, 1), 1.0);

  // A whole SetValues is one step.
  curve->SetValues({7.0, 8.0});
  EXPECT_EQ(curve->RowCount(), 1);
  manager.Undo();
  ASSERT_EQ(curve->RowCount(), 3);
  EXPECT_DOUBLE_EQ(Y(curve, 2), 20.0);
}

TEST_F(AdvancedTablesTest, ATableComesBackWithItsOwnerAfterADeletionIsUndone) {
  auto h = host("Soil");
  TTestXYTable* curve = h->Curve();
  curve->SetValues({1.0, 10.0, 2.0, 20.0});
  TQvxObservableObject* row = curve->GetRowObject(1);

  h->FreeWithUndo();
  EXPECT_TRUE(h->IsFreed());
  manager.Undo();
  ASSERT_FALSE(h->IsFreed());
  ASSERT_EQ(curve->RowCount(), 2);
  EXPECT_EQ(curve->GetRowObject(1), row);
  EXPECT_DOUBLE_EQ(Y(curve, 1), 20.0);
  manager.Redo();
  EXPECT_TRUE(h->IsFreed());
  manager.Undo();

  // The rows still take part in undo as before.
  curve->DeleteRow(0);
  EXPECT_EQ(curve->RowCount(), 1);
  manager.Undo();
  ASSERT_EQ(curve->RowCount(), 2);
  EXPECT_DOUBLE_EQ(Y(curve, 0), 10.0);
}

// Rows written in the step that creates their owner go and come back with it.
TEST_F(AdvancedTablesTest, RowsMadeWithTheirOwnerInOneStepGoAndComeBackWithIt) {
  manager.UndoBeginSnapshot("Make");
  QvxPtr<TTableHost> h = TTableHost::Create(&manager);
  TTestXYTable* curve = h->Curve();
  curve->SetValues({1.0, 10.0, 2.0, 20.0});
  TQvxObservableObject* row = curve->GetRowObject(1);
  EXPECT_TRUE(manager.UndoSnapshotHoldsCreationOf(row));
  manager.UndoEndSnapshot();

  manager.Undo();
  EXPECT_TRUE(h->IsFreed());
  EXPECT_TRUE(row->IsFreed());
  manager.Redo();
  EXPECT_FALSE(h->IsFreed());
  EXPECT_FALSE(row->IsFreed());
  ASSERT_EQ(curve->RowCount(), 2);
  EXPECT_EQ(curve->GetRowObject(1), row);
  EXPECT_DOUBLE_EQ(Y(curve, 1), 20.0);
}

TEST_F(AdvancedTablesTest, ReadOnlyReachesEveryCell) {
  auto h = host("Soil");
  TTestXYTable* curve = h->Curve();
  curve->SetValues({1.0, 2.0, 3.0, 4.0});
  curve->SetReadOnly(true);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_TRUE(curve->GetCellByIndex(r, c)->ReadOnly());
  curve->SetReadOnly(false);
  EXPECT_FALSE(curve->GetCellByIndex(1, 1)->ReadOnly());
}

TEST_F(AdvancedTablesTest, RowsDeletedWithUndoOutliveTheirTable) {
  auto h = host("Soil");
  h->Curve()->SetValues({1.0, 2.0});
  auto* row = static_cast<TAdvancedTableRow*>(h->Curve()->GetRowObject(0));
  h->Curve()->DeleteRow(0);  // the row now lives in the undo record
  h.reset();
  // The row has lost its table, but keeps its columns and values.
  EXPECT_EQ(row->OwnerTable(), nullptr);
  ASSERT_EQ(row->GetIntrinsicPropertiesCount(), 2);
  EXPECT_EQ(row->Property<TIPDouble>("Y")->GetValue(), 2.0);
  manager.ClearRevertStacks();
}

TEST_F(AdvancedTablesTest, ADerivedTableAsksItsClosures) {
  auto source = host("Source");
  auto h = host("Derived");
  TTestXYTable* rows = source->Curve();
  rows->SetValues({1.0, 2.0, 3.0, 4.0});
  TIPAdvancedTable_DerivedExternalDeclaration declaration(
      "View", {}, [rows](TIPAdvancedTable*, std::int32_t ARowNr) { return rows->GetRowObject(ARowNr); },
      [rows](TIPAdvancedTable*) { return rows->RowCount(); },
      [rows](TIPAdvancedTable*) { return rows->ColumnDeclarations(); },
      [rows](TIPAdvancedTable*, std::int32_t AIndex) { return rows->InsertRow(AIndex); },
      [rows](TIPAdvancedTable*, std::int32_t AIndex) { rows->DeleteRow(AIndex); },
      [](TIPAdvancedTable*) { return TOptional<std::int32_t>(3); }, "View");
  EXPECT_TRUE(declaration.HasSetter());
  auto property = declaration.CreateInstanceOfProperty(h.get());
  auto* view = static_cast<TIPAdvancedTable*>(property.get());
  EXPECT_TRUE(view->IsDerived());
  EXPECT_EQ(view->PropertyClassType().GetStaticEquivalent(), &TQvxIntrinsicProperty::StaticClassType());
  EXPECT_EQ(view->RowCount(), 2);
  // The rows are the source's: the view keeps no list that undo could hold apart from it.
  EXPECT_EQ(view->Rows(), nullptr);
  EXPECT_EQ(view->GetRowObject(0), rows->GetRowObject(0));
  EXPECT_EQ(view->ColCount(), 2);
  EXPECT_DOUBLE_EQ(static_cast<TIPDouble*>(view->GetCellByName(1, "y"))->Value(), 4.0);
  EXPECT_TRUE(view->AddRow().HasValue());
  EXPECT_EQ(rows->RowCount(), 3);
  EXPECT_FALSE(view->CanAddRows(1));
  view->SetRowCount(1);
  EXPECT_EQ(rows->RowCount(), 1);

  // Assigning a declaration copies all six closures.
  auto duplicate = declaration.CreateDuplicate();
  auto* copy = static_cast<TIPAdvancedTable_DerivedExternalDeclaration*>(duplicate.get());
  EXPECT_EQ(copy->GetRowCount(view), 1);
  EXPECT_NE(copy->GetRowObject(view, 0), nullptr);
  EXPECT_EQ(copy->GetColumnDeclarations(view), rows->ColumnDeclarations());
  EXPECT_EQ(copy->GetMaxRowCount(view).GetValue(), 3);
  EXPECT_TRUE(copy->InsertRow(view, 0).HasValue());
  copy->DeleteRow(view, 0);
  EXPECT_EQ(rows->RowCount(), 1);
  EXPECT_EQ(copy->GetDeclarationForMultiSelect()->PropClass(), &TIPAdvancedTable::StaticClassType());

  // Without closures: no rows, no columns, no inserts, no maximum.
  TIPAdvancedTable_DerivedExternalDeclaration empty("Empty", {}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    "");
  EXPECT_FALSE(empty.HasSetter());
  auto emptyProperty = empty.CreateInstanceOfProperty(h.get());
  auto* emptyView = static_cast<TIPAdvancedTable*>(emptyProperty.get());
  EXPECT_EQ(emptyView->RowCount(), 0);
  EXPECT_EQ(emptyView->ColCount(), 0);
  EXPECT_FALSE(emptyView->AddRow().HasValue());
  EXPECT_FALSE(emptyView->MaxRowCount().HasValue());
  EXPECT_EQ(emptyView->GetRowObject(0), nullptr);
}

TEST_F(AdvancedTablesTest, TheTableClassesAreRegisteredByTypeName) {
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("AdvancedTable"), &TIPAdvancedTable::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("AdvancedTableTwentyRows"),
            &TIPAdvancedTableLimitedToTwentyRows::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("FlexibleAdvancedTable"),
            &TIPFlexibleAdvancedTable::StaticClassType());
}

}  // namespace advanced_tables_test
}  // namespace qvx
