// Table rows of model locations over the two tetrahedra: the texts of plate and
// soil rows, numbers, wall nodes, groups, sorting, the report adaptors and the
// grouped formatters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/SystemColors.h"
#include "features/tables/base/ElementColumnData.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "runtime/Exceptions.h"
#include "tests/support/ElementRowFixtures.h"

namespace qvx::test {
namespace {

using R = TReportNodePropIndex;
using S = TCellBorderStyle;

std::vector<std::string> ColumnTexts(TTableManager& ATable, int AColumn) {
  std::vector<std::string> texts;
  TColumn* column = ATable.GetMappedColumn(AColumn);
  for (int row = 0; row < ATable.RowCount(); ++row) {
    ATable.SetColumnFormatterValue(AColumn, row);
    texts.push_back(column->GetAsString(ATable.GetMappedRowIndex(row)));
  }
  return texts;
}

class ElementColumnDataTest : public ::testing::Test {
protected:
  TElementRowsFixture F;
};

TEST_F(ElementColumnDataTest, APlateGroupDescribesItsParentItsElementAndItsMaterialThenNothing) {
  auto table = F.MakePlateNodeTable();
  ASSERT_EQ(table->RowCount(), 6);
  const std::vector<std::string> texts = ColumnTexts(*table, 0);
  // Descriptions are escaped: the grid shows the underscore, not a subscript.
  EXPECT_EQ(texts[0], "Plate\\_1");
  EXPECT_EQ(texts[1], "Element 1-1 (Plate)");
  // The fixture's plate has material number 1 and no plate material in either list.
  EXPECT_EQ(texts[2], "(Material set 1)");
  EXPECT_EQ(texts[3], "");
  EXPECT_EQ(texts[5], "");
  // One group: the grouped formatter closes it under its last row only.
  auto& formatter = *table->GetMappedColumn(0)->ColumnFormatter();
  table->SetColumnFormatterValue(0, 2);
  EXPECT_EQ(formatter.GetCellBorders(), MakeCellBorders(S::cbsNone, S::cbsLight, S::cbsNone, S::cbsLight));
  table->SetColumnFormatterValue(0, 5);
  EXPECT_EQ(formatter.GetCellBorders(), MakeCellBorders(S::cbsNone, S::cbsLight, S::cbsNone, S::cbsFull));
}

TEST_F(ElementColumnDataTest, NumbersLocalNumbersAndTheAccentuatedWallNode) {
  TStructure* interface = F.Interface(0);
  F.AddNodeRows(interface, R::rpiWallNodeNumber);
  auto number = TElementRowsFixture::MakeReportColumn<TFixedColumnFormatter, TElementColumnUserInterface>(
      F.Rows, "Node", R::rpiNodeNumber);
  auto wall = TElementRowsFixture::MakeReportColumn<TFixedColumnFormatter, TElementColumnUserInterface>(
      F.Rows, "Wall node", R::rpiWallNodeNumber);
  auto local = TElementRowsFixture::MakeReportColumn<TFixedColumnFormatter, TElementColumnUserInterface>(
      F.Rows, "Local", R::rpiNodeLocalEnumeration);
  for (int i = 0; i < F.Rows.Count(); ++i) {
    const TNode node = interface->Nodes()[i];
    const TNode other = interface->GetNodeOtherSide(node);
    ASSERT_TRUE(other);
    EXPECT_EQ(number->GetAsString(i), std::to_string(node.ID()));
    EXPECT_EQ(wall->GetAsString(i), std::to_string(other.ID()) + " *");
    EXPECT_EQ(wall->GetAsInteger(i), other.ID());
    EXPECT_EQ(local->GetAsString(i), std::to_string(i + 1));
  }
  // A local number outside the element's nodes is the list's index error.
  F.Rows.Items(0)->SetLocalEnumeration(7);
  EXPECT_THROW(number->GetAsString(0), EListError);
}

TEST_F(ElementColumnDataTest, SoilRowsNameClusterAndMaterialOrNoSoil) {
  TSoilElem* first = F.DataModel->SoilElementList().Items(0);
  TSoilElem* second = F.DataModel->SoilElementList().Items(1);
  auto* row = F.Rows.Add<TElementColumnDataSoilElement>(first, R::rpiNone);
  auto* other = F.Rows.Add<TElementColumnDataSoilElement>(second, R::rpiNone);
  row->SetLocalRowIndex(0);
  EXPECT_EQ(row->AsWideString(), "Clus. 1 - El. 1");
  row->SetLocalRowIndex(1);
  EXPECT_EQ(row->AsWideString(), "Sand");
  row->SetLocalRowIndex(2);
  EXPECT_EQ(row->AsWideString(), "Soil\\_1\\_1");
  row->SetLocalRowIndex(3);
  EXPECT_EQ(row->AsWideString(), "");
  EXPECT_EQ(row->GetNumber(), 1);
  EXPECT_EQ(row->GetColor(), first->MatColor());
  EXPECT_LT(row->CompareTo(*other), 0);
  EXPECT_GT(other->CompareTo(*row), 0);

  // An element without cluster has no soil.
  TCluster* cluster = second->Cluster();
  second->SetCluster(nullptr);
  other->SetLocalRowIndex(1);
  EXPECT_EQ(other->AsWideString(), "No soil");
  second->SetCluster(cluster);

  // Node rows of a soil element are numbered by their node.
  auto* nodeRow = F.Rows.Add<TElementColumnDataSoilElementNode>(first, first->Nodes()[3], R::rpiNone);
  EXPECT_EQ(nodeRow->GetNumber(), first->Nodes()[3].ID());
  EXPECT_EQ(nodeRow->CompareTo(*row), 0);
}

TEST_F(ElementColumnDataTest, RowsCompareByElementSoSortingKeepsEachElementsRowsTogether) {
  auto table = F.MakePlateNodeTable();
  F.AddNodeRows(F.Interface(1));
  F.AddNodeRows(F.Interface(0));
  table->CreateRowMap();
  TColumn* description = table->ColumnList()[0];
  table->AddSortColumn(description);
  table->Resort();
  // Plates come before interfaces (structure type), interface 1 before 2 (element).
  // Within a group the manager's tie-break decides; the groups stay whole.
  std::vector<int> groups;
  for (int p = 0; p < table->RowCount(); ++p) groups.push_back(table->GetMappedRowIndex(p) / 6);
  EXPECT_EQ(groups, (std::vector<int>{0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1}));
  auto* adaptor = description->ColumnDataAdaptor();
  EXPECT_TRUE(adaptor->SameGroup(F.Rows.Items(6), F.Rows.Items(11)));
  EXPECT_FALSE(adaptor->SameGroup(F.Rows.Items(5), F.Rows.Items(6)));
  EXPECT_FALSE(adaptor->SameGroup(F.Rows.Items(5), nullptr));
}

TEST_F(ElementColumnDataTest, ValuesOfADisabledStructureAreNotAvailable) {
  auto table = F.MakePlateNodeTable();
  F.Plate()->SetEnabled(false);
  for (const std::string& text : ColumnTexts(*table, 3)) EXPECT_EQ(text, "N/A");
  EXPECT_TRUE(std::isnan(table->ColumnList()[3]->GetAsDouble(0)));
  // The fixed columns still read the row.
  EXPECT_EQ(ColumnTexts(*table, 2)[4], "5");
}

TEST_F(ElementColumnDataTest, StructureElementFormatterBoxesEachGroupInTheRowsColour) {
  auto rowsOfOne = TElementColumnDataList(F.DataModel.get(), &F.EntityModel);
  rowsOfOne.Add<TElementColumnDataStructureElement>(F.Plate(), R::rpiNone);
  TStructureElementColumnFormatter formatter(nullptr);
  formatter.LocalRows = 1;
  formatter.LocalRowIndex = 0;
  EXPECT_EQ(formatter.GetCellBorders(), MakeCellBorders(S::cbsFull, S::cbsFull, S::cbsFull, S::cbsFull));
  formatter.LocalRows = 3;
  formatter.LocalRowIndex = 1;
  EXPECT_EQ(formatter.GetCellBorders(), MakeCellBorders(S::cbsFull, S::cbsFull, S::cbsNone, S::cbsNone));
  EXPECT_EQ(formatter.GetColor(), clBtnFace);
  formatter.Value = rowsOfOne.Items(0);
  EXPECT_EQ(formatter.GetColor(), clBtnFace);  // structural rows have the button face

  // A whole-element row.
  TColumnDataAdaptorStructureElement adaptor(nullptr);
  adaptor.SetColumnFormatter(&formatter);
  adaptor.SetStructureElementPropIndex(TStructureElementPropIndex::seiDescription);
  // The element's number once, on the group's first line; no line opens with a blank.
  std::vector<std::string> lines;
  for (std::int32_t row = 0; row < 4; ++row) {
    formatter.LocalRowIndex = row;
    lines.push_back(adaptor.AsString(rowsOfOne.Items(0)));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Plate\\_1 (El. 1)", "Element 1-1 (Plate)", "(Material set 1)", ""}));
  // An element without parent (a fixed-end anchor's) names itself on its first line: a group of one row is no blank,
  // and the line that holds the element's number does not repeat it.
  auto orphans = TElementColumnDataList(F.DataModel.get(), nullptr);
  orphans.Add<TElementColumnDataStructureElement>(F.Plate(), R::rpiNone);
  formatter.LocalRowIndex = 0;
  EXPECT_EQ(adaptor.AsString(orphans.Items(0)), "Element 1-1 (Plate)");
  formatter.LocalRowIndex = 1;
  EXPECT_EQ(adaptor.AsString(orphans.Items(0)), "(Material set 1)");
  adaptor.SetStructureElementPropIndex(TStructureElementPropIndex::seiNone);
  EXPECT_THROW(adaptor.AsInteger(rowsOfOne.Items(0)), Exception);
}

TEST_F(ElementColumnDataTest, StressPointRowsReadTheirStructuresStressPoints) {
  TStructure* plate = F.Plate();
  ASSERT_GT(plate->NrStressPoints(), 0);
  auto* row = F.Rows.Add<TElementColumnDataStructureElementStressPoint>(plate, plate->GetStressPoints(0), R::rpiNone);
  row->SetLocalEnumeration(1);
  auto column = TElementRowsFixture::MakeReportColumn<TDefaultColumnFormatter, TDefaultColumnUserInterface,
                                                      TColumnDataAdaptorReportStructureStressPoint>(
      F.Rows, "Point", R::rpiNodeLocalEnumeration);
  EXPECT_EQ(column->GetAsString(0), "1");
  EXPECT_EQ(column->GetAsDouble(0), 1.0);
}

}  // namespace
}  // namespace qvx::test
