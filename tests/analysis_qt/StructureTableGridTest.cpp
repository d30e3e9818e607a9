// Structure result tables shown in the grid as the table windows show them:
// the fixed columns of an interface's node table (the hidden material column,
// the marked node numbers), and a stress-point table filtered by its plastic
// states through the dialog's check list. The pictures go to
// QVX_STRUCTURE_PICTURE and QVX_ENUM_FILTER_PICTURE when those name files.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

#include "features/tables/ReportTableConstructors.h"
#include "features/tables/base/qt/FilterForm.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/GridFixture.h"
#include "tests/support/StructureTableFixtures.h"

namespace qvx::test {
namespace {

std::string Shown(TTableGrid& AGrid, int ACol, int ARow) {
  const QAbstractItemModel& model = AGrid.GridModel();
  return model.data(model.index(ARow - 1, ACol), Qt::DisplayRole).toString().toStdString();
}

TEST(StructureTableGridEndToEnd, AnInterfacesNodeTableKeepsItsIdentifyingColumnsInFront) {
  TStructureTableFixture F;
  TStructure* interface = F.Interface(0);
  TTableStructureList selected{interface};
  TTableConstructorReportStructureNodes builder(nullptr);  // its rows outlive the grid's table
  builder.SetReportInformation(
      *MakeTableItem(910, "Interface displacements", {TContourType::ctUx, TContourType::ctUy}));
  auto table = std::make_unique<TTableManager>(nullptr);
  builder.Construct(table.get(), F.DataModel.get(), {nullptr, &selected});
  table->CreateColumnMap();
  TGridFixture grid(std::move(table), 900, 420);

  EXPECT_EQ(grid.Grid->FixedCols(), 5);
  EXPECT_EQ(grid.Grid->ColWidth(1), 0);  // the material column stays hidden
  const int nodes = interface->Nodes().Count();
  EXPECT_EQ(grid.Grid->RowCount(), 2 * nodes + 1);
  EXPECT_EQ(Shown(*grid.Grid, 2, 1), std::to_string(interface->Nodes()[0].ID()) + " *");
  EXPECT_EQ(Shown(*grid.Grid, 3, nodes + 1), std::to_string(interface->GetNodesW(0).ID()) + " *");
  // The value columns read the node of each row's side.
  EXPECT_DOUBLE_EQ(grid.Table->GetMappedColumn(5)->GetAsDouble(grid.Table->GetMappedRowIndex(nodes)),
                   LinearNodeValue(TContourType::ctUx, interface->GetNodesW(0)));

  // Sorting by the node column keeps the fixed columns in front and the rows' pairs intact.
  grid.ClickHeaderArrow(2);
  EXPECT_EQ(grid.Table->GetMappedColumn(0)->Header(), "Structural element");
  if (const char* picture = std::getenv("QVX_STRUCTURE_PICTURE")) {
    EXPECT_TRUE(grid.SavePicture(picture));
  }
}

TEST(StructureTableGridEndToEnd, PlasticStatesAreFilteredThroughTheCheckList) {
  TStructureTableFixture F;
  // Odd stress points fail, even ones are elastic.
  F.ResultData().StructureStressPointValue = [](TContourType ct, const TStructure*, const TStressPoint* p) {
    return ct == TContourType::ctPlasticPoint ? static_cast<double>(p->ID() % 2) : 10.0 * p->ID();
  };
  TStructure* plate = F.Plate();
  TTableStructureList selected{plate};
  TTableConstructorReportStructureStressPoints builder(nullptr);
  builder.SetReportInformation(
      *MakeTableItem(911, "Plastic points", {TContourType::ctPlasticPoint}, TNSPMPType::nspmpStructureStressPoint));
  auto table = std::make_unique<TTableManager>(nullptr);
  builder.Construct(table.get(), F.DataModel.get(), {nullptr, &selected});
  table->CreateColumnMap();
  ASSERT_EQ(table->ColumnList().Count(), 4);
  TGridFixture grid(std::move(table), 700, 420);
  int failing = 0;
  for (int i = 0; i < plate->NrStressPoints(); ++i) failing += plate->GetStressPoints(i)->ID() % 2;
  ASSERT_GT(failing, 0);
  ASSERT_LT(failing, plate->NrStressPoints());

  TGridFixture::OnNextDialog([](QDialog& ADialog) {
    auto& form = dynamic_cast<TFilterForm&>(ADialog);
    QWidget* page = form.findChild<QWidget*>("TFilterEnumFrame");
    ASSERT_NE(page, nullptr);
    auto* options = page->findChild<QListWidget*>("clbOptions");
    ASSERT_EQ(options->count(), 13);
    EXPECT_EQ(options->item(0)->text().toStdString(), "Elastic");
    EXPECT_EQ(options->item(7)->text().toStdString(), "Failure *");
    // The dialog starts in "Both set and clear items": unchecked states are hidden.
    EXPECT_TRUE(page->findChild<QRadioButton*>("rgDirection2")->isChecked());
    options->item(0)->setCheckState(Qt::Unchecked);
    if (const char* picture = std::getenv("QVX_ENUM_FILTER_PICTURE")) form.grab().save(picture);
    QTest::mouseClick(form.ButtonApply(), Qt::LeftButton);
  });
  grid.Grid->ShowFilterDialog(3);
  EXPECT_EQ(grid.Table->RowCount(), failing);
  for (int row = 0; row < grid.Table->RowCount(); ++row)
    EXPECT_EQ(grid.Table->GetMappedColumn(3)->GetAsDouble(grid.Table->GetMappedRowIndex(row)), 1.0);
}

}  // namespace
}  // namespace qvx::test
