// The structure result tables of a report item: fixed columns, result columns,
// rows per node, stress point and element, doubled interface rows, the
// material filter, hidden contour types and state parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/tables/ReportTableConstructors.h"
#include "features/tables/base/TableContainerColumns.h"
#include "features/tables/base/TableFilters.h"
#include "model/ContourTypeList.h"
#include "model/datamodel/ResultData.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/StructureTableFixtures.h"

namespace qvx::test {
namespace {

// Gathers the captions in column order, so one comparison of the returned vector checks the
// number, the order and the text of the columns together.
std::vector<std::string> Headers(const TTableManager& ATable) {
  std::vector<std::string> headers;
  for (int c = 0; c < ATable.ColumnList().Count(); ++c) headers.push_back(ATable.ColumnList()[c]->Header());
  return headers;
}

// The constructor keeps the rows its table's columns refer to: the tests keep it as long as the table.
class ReportTableConstructorsTest : public ::testing::Test {
protected:
  // Runs the steps in the order the table needs: report information first, because Construct takes
  // the caption and contour types from it, then Construct, then the column map, after which the
  // tests read rows and cells. It always fills the fixture's Table, so a test that needs a second
  // table declares a local one and repeats the steps by hand.
  template <class TBuilder>
  std::unique_ptr<TBuilder> Build(std::initializer_list<TContourType> ATypes, TTableStructureList AStructures) {
    // Construct receives the address of the list. The member outlives this call, while the
    // parameter would be gone once Build returns. Some tests also pass the same member on to a
    // second constructor.
    FStructures = std::move(AStructures);
    auto builder = std::make_unique<TBuilder>(nullptr);
    builder->SetReportInformation(*MakeTableItem(900, "Structure results", ATypes));
    builder->Construct(&Table, F.DataModel.get(), {nullptr, &FStructures});
    Table.CreateColumnMap();
    return builder;
  }

  TStructureTableFixture F;
  TTableManager Table{nullptr};
  TTableStructureList FStructures;
};

TEST_F(ReportTableConstructorsTest, APlatesNodeTableHasFourFixedColumnsThenItsResults) {
  auto builder = Build<TTableConstructorReportStructureNodes>({TContourType::ctUx, TContourType::ctUy}, {F.Plate()});
  EXPECT_EQ(Headers(Table),
            (std::vector<std::string>{"Structural element", "Material", "Node", "Local number", "u_x#", "u_y#"}));
  // The number of fixed columns is also the index of the first result column: with 4 fixed columns
  // u_x stands at index 4 and u_y at index 5.
  EXPECT_EQ(builder->NrFixedColums(), 4);
  EXPECT_EQ(Table.Caption(), "Structure results");
  EXPECT_EQ(Table.DefaultSearchColumn(), Table.ColumnList()[0]);
  EXPECT_EQ(Table.ColumnList()[1]->Width(), 0);  // the material column is hidden
  EXPECT_EQ(Table.ColumnList()[4]->DataUnit(), F.DataModel->GetUnit(TContourType::ctUx));
  ASSERT_EQ(Table.RowCount(), 6);
  TStructure* plate = F.Plate();
  // Rows follow the order of the plate's own node list. The local number counts from one, so row 0
  // shows 1 and row 5 shows 6.
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(Table.ColumnList()[2]->GetAsInteger(row), plate->Nodes()[row].ID());
    EXPECT_EQ(Table.ColumnList()[3]->GetAsInteger(row), row + 1);
    // Checking the second result column, not the first, catches a shift between contour types and
    // columns: a table off by one would give the u_x value here.
    EXPECT_DOUBLE_EQ(Table.ColumnList()[5]->GetAsDouble(row), LinearNodeValue(TContourType::ctUy, plate->Nodes()[row]));
  }
  // The contour types stay aligned with their columns.
  ASSERT_EQ(builder->ContourTypeList().Count(), 2);
}

// The doubled rows come as two blocks, not as alternating pairs: rows 0 to nodes - 1 show the
// interface's own nodes, and rows nodes to 2 * nodes - 1 show the opposite ones. The " *" marks
// the node whose value the row holds, so it moves from the "Node" column in the first block to the
// "Wall node" column in the second. The extra wall column pushes the first result to index 5.
TEST_F(ReportTableConstructorsTest, InterfacesWithDisplacementsListEachNodeTwiceWithMarks) {
  TStructure* interface = F.Interface(0);
  auto builder = Build<TTableConstructorReportStructureNodes>({TContourType::ctUx}, {interface});
  EXPECT_EQ(Table.ColumnList()[3]->Header(), "Wall node");
  const int nodes = interface->Nodes().Count();
  ASSERT_EQ(Table.RowCount(), 2 * nodes);
  EXPECT_EQ(Table.ColumnList()[2]->GetAsString(0), std::to_string(interface->Nodes()[0].ID()) + " *");
  EXPECT_EQ(Table.ColumnList()[3]->GetAsString(0), std::to_string(interface->GetNodesW(0).ID()));
  EXPECT_EQ(Table.ColumnList()[3]->GetAsString(nodes), std::to_string(interface->GetNodesW(0).ID()) + " *");
  // The second row reads the other side's node.
  EXPECT_DOUBLE_EQ(Table.ColumnList()[5]->GetAsDouble(nodes),
                   LinearNodeValue(TContourType::ctUx, interface->GetNodesW(0)));

  // With only a stress column: one row per node and no marks.
  TTableManager stresses(nullptr);
  // The selection is the one Build stored, so the contour type is the only difference from the
  // table above. The doubling therefore depends on the displacement column and not on the
  // interface alone.
  TTableConstructorReportStructureNodes stressBuilder(nullptr);
  stressBuilder.SetReportInformation(*MakeTableItem(901, "Interface stresses", {TContourType::ctSigxxE}));
  stressBuilder.Construct(&stresses, F.DataModel.get(), {nullptr, &FStructures});
  stresses.CreateColumnMap();
  EXPECT_EQ(stresses.RowCount(), nodes);
  EXPECT_EQ(stresses.ColumnList()[2]->GetAsString(0), std::to_string(interface->Nodes()[0].ID()));
}

// An empty list of types does not give a table without results: the constructor puts ctUtot in its
// own list, and that column follows the four fixed ones at index 4.
TEST_F(ReportTableConstructorsTest, AnItemWithoutContourTypesShowsTotalDisplacements) {
  auto builder = Build<TTableConstructorReportStructureNodes>({}, {F.Plate()});
  ASSERT_EQ(builder->ContourTypeList().Count(), 1);
  EXPECT_EQ(Table.ColumnList()[4]->Header(), ContourTypeCaptions()[TContourType::ctUtot]);
}

TEST_F(ReportTableConstructorsTest, ContourTypesTheTableHidesOrTheResultsLackGiveNoColumn) {
  TContourType hidden = TContourType::ctUndefined;
  // Takes the first type that the 3D rule hides instead of naming one, so the test keeps working
  // when the set of hidden types changes.
  for (std::size_t i = 1; i < ContourTypeCount && hidden == TContourType::ctUndefined; ++i)
    if (IsContourTypeHiddenIn3DTables(static_cast<TContourType>(i))) hidden = static_cast<TContourType>(i);
  // If no type were hidden, the rest would run with ctUndefined and prove nothing about hiding.
  ASSERT_NE(hidden, TContourType::ctUndefined);
  auto builder = Build<TTableConstructorReportStructureNodes>({hidden, TContourType::ctUy}, {F.Plate()});
  // The hidden type leaves the constructor's list as well as the table. Otherwise list index 0
  // would no longer belong to the first result column.
  ASSERT_EQ(builder->ContourTypeList().Count(), 1);
  EXPECT_EQ(Table.ColumnList().Count(), 5);
  EXPECT_EQ(Table.ColumnList()[4]->Header(), "u_y#");

  const TContourType missing[] = {TContourType::ctUx};
  // This changes the data model for the rest of the test, so it has to come after the first table,
  // which must lose its column through the hiding rule alone.
  F.DataModel->ResultData()->SetContourTypeNotPresent(missing);
  TTableManager table(nullptr);
  TTableConstructorReportStructureNodes again(nullptr);
  again.SetReportInformation(*MakeTableItem(902, "u", {TContourType::ctUx, TContourType::ctUy}));
  again.Construct(&table, F.DataModel.get(), {nullptr, &FStructures});
  EXPECT_EQ(Headers(table).back(), "u_y#");
  EXPECT_EQ(table.ColumnList().Count(), 5);
}

// Which contour types get a column in 2D, axisymmetric and 3D tables.
TEST_F(ReportTableConstructorsTest, PlaneAndAxisymmetricTablesHideTheirOwnContourTypes) {
  // A type hidden in 2D tables that is a hoop component, one that is not, one hidden only in 3D.
  TContourType hoop = TContourType::ctUndefined, hidden2D = TContourType::ctUndefined,
               hidden3D = TContourType::ctUndefined;
  // Each candidate is the first type that fits. The hoop type may or may not be hidden in 3D too,
  // which is settled below, while the other two are hidden in exactly one of the two kinds of
  // table.
  for (std::size_t i = 1; i < ContourTypeCount; ++i) {
    const auto t = static_cast<TContourType>(i);
    const bool in2D = IsContourTypeHiddenIn2DTables(t), in3D = IsContourTypeHiddenIn3DTables(t);
    if (in2D && IsAxisymmetricHoopContourType(t) && hoop == TContourType::ctUndefined) hoop = t;
    if (in2D && !IsAxisymmetricHoopContourType(t) && !in3D && hidden2D == TContourType::ctUndefined) hidden2D = t;
    if (in3D && !in2D && hidden3D == TContourType::ctUndefined) hidden3D = t;
  }
  ASSERT_NE(hoop, TContourType::ctUndefined);
  ASSERT_NE(hidden2D, TContourType::ctUndefined);
  ASSERT_NE(hidden3D, TContourType::ctUndefined);
  // Expected holds the types in the order of their columns, not just as a set.
  struct TCase {
    bool Only2D, Axisymmetric;
    std::vector<TContourType> Expected;
  };
  // No case hides this type, so each expected list ends with it.
  const TContourType u = TContourType::ctUy;
  const bool hoopIn3D = IsContourTypeHiddenIn3DTables(hoop);
  std::vector<TContourType> in3D{hidden2D, u};
  // The hoop type goes in front because the report item lists it first; the expected order follows
  // the item: hoop, hidden2D, hidden3D, u.
  if (!hoopIn3D) in3D.insert(in3D.begin(), hoop);
  const std::vector<TCase> cases{{false, false, in3D},
                                 {false, true, in3D},  // the hoop rule is a 2D rule
                                 {true, false, {hidden3D, u}},
                                 {true, true, {hoop, hidden3D, u}}};
  TTableStructureList plates{F.Plate()};
  for (const TCase& c : cases) {
    TTableManager table(nullptr);
    TTableConstructorReportStructureNodes builder(nullptr);
    builder.SetReportInformation(*MakeTableItem(905, "Mixed", {hoop, hidden2D, hidden3D, u}));
    // Both switches must be set before Construct, which decides there which types get a column.
    // With 2D on and axisymmetric off, the four requested types shrink to hidden3D and u; turning
    // axisymmetric on brings the hoop type back and makes three.
    builder.SetOnly2DColumns(c.Only2D);
    builder.SetAxisSymetricalColumns(c.Axisymmetric);
    builder.Construct(&table, F.DataModel.get(), {nullptr, &plates});
    const TContourTypeList& shown = builder.ContourTypeList();
    EXPECT_EQ(shown.Count(), static_cast<int>(c.Expected.size()))
        << "2D " << c.Only2D << ", axisym. " << c.Axisymmetric;
    // Together with the count above, a matching index for each expected type means that the list
    // holds these types in this order and nothing else.
    for (std::size_t k = 0; k < c.Expected.size(); ++k)
      EXPECT_EQ(shown.IndexOf(c.Expected[k]), static_cast<int>(k))
          << "2D " << c.Only2D << ", axisym. " << c.Axisymmetric;
    EXPECT_EQ(table.ColumnList().Count(), builder.NrFixedColums() + static_cast<int>(c.Expected.size()));
  }
}

// The strip's discontinuity pairs its nodes: "Paired node", and each node
// position twice when the table shows displacements.
TEST(ReportTableConstructorsStripTest, ADiscontinuityListsItsPairedNodes) {
  TStripStructureTableFixture strip;
  TStructure* discontinuity = strip.First(TStructureType::fsDiscontinuity2D);
  TTableStructureList selected{discontinuity};
  TTableManager table(nullptr);
  TTableConstructorReportStructureNodes builder(nullptr);
  builder.SetReportInformation(*MakeTableItem(906, "Discontinuity displacements", {TContourType::ctUy}));
  builder.SetOnly2DColumns(true);
  builder.Construct(&table, strip.DataModel.get(), {nullptr, &selected});
  table.CreateColumnMap();
  EXPECT_EQ(Headers(table), (std::vector<std::string>{"Structural element", "Material", "Node", "Paired node",
                                                      "Local number", "u_y#"}));
  EXPECT_EQ(builder.NrFixedColums(), 5);
  const int nodes = discontinuity->Nodes().Count();
  ASSERT_EQ(table.RowCount(), 2 * nodes);
  // Rows i and nodes + i describe the same position seen from its two sides. With 3 nodes,
  // position 1 is found in rows 1 and 4: the first carries the value of the node, the second that
  // of its paired node.
  for (int i = 0; i < nodes; ++i) {
    const TNode node = discontinuity->Nodes()[i], paired = discontinuity->GetNodesW(i);
    EXPECT_EQ(table.ColumnList()[2]->GetAsString(i), std::to_string(node.ID()) + " *");
    EXPECT_EQ(table.ColumnList()[3]->GetAsString(nodes + i), std::to_string(paired.ID()) + " *");
    EXPECT_DOUBLE_EQ(table.ColumnList()[5]->GetAsDouble(i), LinearNodeValue(TContourType::ctUy, node));
    EXPECT_DOUBLE_EQ(table.ColumnList()[5]->GetAsDouble(nodes + i), LinearNodeValue(TContourType::ctUy, paired));
  }

  // A plate of the strip first: no wall column, whatever follows.
  TTableStructureList mixed{strip.First(TStructureType::fsPlate2D), discontinuity};
  TTableManager plates(nullptr);
  TTableConstructorReportStructureNodes plateBuilder(nullptr);
  plateBuilder.SetReportInformation(*MakeTableItem(907, "Plate displacements", {TContourType::ctUy}));
  plateBuilder.Construct(&plates, strip.DataModel.get(), {nullptr, &mixed});
  // The count would be 5, as in the table above, if a discontinuity anywhere in the selection were
  // enough to add the paired column.
  EXPECT_EQ(plateBuilder.NrFixedColums(), 4);
}

// These two tables have fewer fixed columns than the node table: results start at index 3 for
// stress points, which have no "Node" column, and at index 2 for elements.
TEST_F(ReportTableConstructorsTest, StressPointAndElementTables) {
  TStructure* plate = F.Plate();
  auto points = Build<TTableConstructorReportStructureStressPoints>({TContourType::ctUx}, {plate});
  EXPECT_EQ(Headers(Table), (std::vector<std::string>{"Structural element", "Material", "Local number", "u_x#"}));
  ASSERT_EQ(Table.RowCount(), plate->NrStressPoints());
  // Row 1 must show the second stress point. The expected value contains that point's ID, so a
  // value taken from a point with another ID would not match.
  EXPECT_DOUBLE_EQ(Table.ColumnList()[3]->GetAsDouble(1),
                   static_cast<double>(TContourType::ctUx) + 10.0 * plate->GetStressPoints(1)->ID());

  TTableManager elements(nullptr);
  TTableConstructorReportStructureElement builder(nullptr);
  builder.SetReportInformation(*MakeTableItem(903, "Element", {TContourType::ctUx}));
  // Each selected structure gives one row, however many nodes it has, and the rows keep the order
  // of this list: row 0 is the plate, row 1 the interface.
  TTableStructureList both{plate, F.Interface(0)};
  builder.Construct(&elements, F.DataModel.get(), {nullptr, &both});
  elements.CreateColumnMap();
  ASSERT_EQ(elements.RowCount(), 2);
  EXPECT_NE(dynamic_cast<TDoubleContainerColumn*>(elements.ColumnList()[2]), nullptr);
  EXPECT_DOUBLE_EQ(elements.ColumnList()[2]->GetAsDouble(1), static_cast<double>(TContourType::ctUx) + 100.0);
  // The text in column 0 goes through the column's formatter, so the formatter's state is set
  // before the string is read.
  elements.SetColumnFormatterValue(0, 0);
  // Without a parent the element names itself on its first line, its number once.
  elements.GetMappedColumn(0)->ColumnFormatter()->LocalRowIndex = 0;
  EXPECT_EQ(elements.ColumnList()[0]->GetAsString(0), "Element 1-1 (Plate)");
}

TEST_F(ReportTableConstructorsTest, StateParametersGetAColumnEachByName) {
  // Parameters already in the data model would add columns of their own, so the list is emptied
  // before the two known names go in.
  F.DataModel->ClearStateParameterData();
  F.DataModel->AddStateParameterData("Alpha", "", 0);
  F.DataModel->AddStateParameterData("Beta", "", 1);
  // One contour type gives two columns here, so with state parameters the number of result columns
  // can exceed the number of requested types.
  auto builder = Build<TTableConstructorReportStructureElement>({TContourType::ctStateParameter}, {F.Plate()});
  EXPECT_EQ(Headers(Table), (std::vector<std::string>{"Structural element", "Material", "Alpha", "Beta"}));
}

TEST_F(ReportTableConstructorsTest, AnEmptySelectionHasNoRowsAndTheMaterialsOfNoType) {
  auto builder = Build<TTableConstructorReportStructureNodes>({TContourType::ctUx}, {});
  EXPECT_EQ(Table.RowCount(), 0);
  EXPECT_EQ(builder->GetFirstStructureType(), TStructureType::fsNone);
  // The cast gives null both when the column has no filter and when it has one of another kind.
  // The assertion after it covers both before the filter is used.
  auto* filter = dynamic_cast<TEnumColumnFilter*>(Table.ColumnList()[1]->Filter());
  ASSERT_NE(filter, nullptr);
  EXPECT_TRUE(filter->EnumColumnFilterValueList().empty());
  EXPECT_FALSE(builder->GetWallColumnInfo().has_value());
}

// The item is changed before it is handed over, which Build has no step for, so the calls are
// written out here.
TEST_F(ReportTableConstructorsTest, AnImageItemStopsAfterTheFixedColumns) {
  TTableConstructorReportStructureNodes builder(nullptr);
  auto image = MakeTableItem(904, "Image", {TContourType::ctUx});
  image->FOutputType = TReportOutputType::otImage;
  builder.SetReportInformation(*image);
  TTableStructureList plates{F.Plate()};
  EXPECT_THROW(builder.Construct(&Table, F.DataModel.get(), {nullptr, &plates}), Exception);
  // The exception does not undo what was already built: the four fixed columns stay in the table,
  // and the requested ctUx column was never added.
  EXPECT_EQ(Table.ColumnList().Count(), 4);
}

}  // namespace
}  // namespace qvx::test
