/*
 * Checks the tables of input nodes and of node fixities that are built from a model. Each test
 * takes a fake project, edits the model's node lists and then creates the table, so edits have to
 * come before Create. Headers and Row turn the first table into plain strings, which lets columns
 * and cells be compared as whole lists. Together the tests fix which list entries become rows, in
 * what order, and which columns depend on the model's dimension or its rotation fixities.
 */
#include <gtest/gtest.h>

#include <set>

#include "features/tables/TableDataInputNodes.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeVisualizationProject.h"

namespace qvx::test {
namespace {

std::vector<std::string> Headers(const TTabelDataModel& AData) {
  std::vector<std::string> headers;
  const TColumnList& columns = AData.TableManager(0)->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) headers.push_back(columns[i]->Header());
  return headers;
}

// Returns the cells in column order, so an index into the result is also a column number: 0 is the
// first header that Headers gives.
std::vector<std::string> Row(const TTabelDataModel& AData, int ARow) {
  std::vector<std::string> cells;
  const TColumnList& columns = AData.TableManager(0)->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) cells.push_back(columns[i]->GetAsString(ARow));
  return cells;
}

// The Index column shows the entry's place in the input list, counted from 0, and not the row
// number. Node 12 stands at place 1 and node 7 at place 3; the zeros, 999999 and -3 name no node
// and leave gaps in the numbering.
TEST(InputNodeTable, EntriesNamingNoNodeGiveNoRow) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TriangleStrip);
  TDataModel& model = *project.GetDataModel();
  // Node 12 is looked up by its number further down, so the model must have more than twelve
  // nodes.
  ASSERT_GT(model.Nodes().Count(), 12);
  model.InputNodes().Clear();
  model.InputNodes().AddArray({0, 12, 0, 7, 999999, -3});
  auto data = TTabelDataModel::Create<TTableDataInputNodes>(&project);
  EXPECT_EQ(data->TableManager(0)->Caption(), "Input nodes");
  EXPECT_EQ(Headers(*data), (std::vector<std::string>{"Index", "Node", "X", "Y"}));  // no Z in 2D
  ASSERT_EQ(data->RowList(0).Count(), 2);
  EXPECT_EQ(Row(*data, 0)[0], "1");
  EXPECT_EQ(Row(*data, 0)[1], "12");
  EXPECT_EQ(Row(*data, 1)[0], "3");
  EXPECT_EQ(Row(*data, 1)[1], "7");
  // Coordinates in the presentation units, headed by the distance unit.
  const TColumn& x = *data->TableManager(0)->ColumnList()[2];
  const TGenInfo& genInfo = *model.GenInfo();
  EXPECT_DOUBLE_EQ(x.GetAsDouble(0), genInfo.GetPresentationValueFromStorage(model.Nodes().Get(12).Coord().X,
                                                                             TQuantityType_DataModel::qtdmDistance));
  EXPECT_EQ(x.DataUnit(), genInfo.QuantityTypeToString(TQuantityType_DataModel::qtdmDistance));
  // An index is a bare number, so its column carries no unit.
  EXPECT_EQ(data->TableManager(0)->ColumnList()[0]->DataUnit(), "");
}

TEST(InputNodeTable, ANodeOutOfPlaceIsFoundByItsNumber) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TriangleStrip);
  TDataModel& model = *project.GetDataModel();
  // A number 50 above the count can't match the node's place in the list, so a lookup by place
  // alone would miss it.
  const std::int32_t number = model.Nodes().Count() + 50;
  model.Nodes().AddNode(number, 7, 8, 0);
  model.InputNodes().Clear();
  model.InputNodes().AddArray({number});
  auto data = TTabelDataModel::Create<TTableDataInputNodes>(&project);
  ASSERT_EQ(data->RowList(0).Count(), 1);
  EXPECT_EQ(Row(*data, 0)[1], std::to_string(number));
  // Without a project the table can still be created; it just has no data.
  auto none = TTabelDataModel::Create<TTableDataInputNodes>(nullptr);
  EXPECT_FALSE(none->HasData());
}

// Complements the 2D test above: with tetrahedra the Z column is added, and it comes last. The
// class name shows that the reference created the concrete table and not just its base.
TEST(InputNodeTable, ThreeDimensionalModelsHaveAZColumn) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TwoTetrahedra);
  // Made through its class reference, as the menus make it.
  const TTableDataModelClass kind = TableDataModelClass<TTableDataInputNodes>();
  std::unique_ptr<TTabelDataModel> data = kind(&project);
  EXPECT_EQ(data->ClassName(), "TTableDataInputNodes");
  EXPECT_EQ(Headers(*data).back(), "Z");
}

TEST(NodeFixityTable, TheColumnsFollowTheModelAndItsRotationFixities) {
  struct TCase {
    FakeVisualizationProject::ModelKind Kind;
    bool RotationAtNode1;
    std::vector<std::string> Headers;
  };
  for (const TCase& c :
       {TCase{FakeVisualizationProject::ModelKind::TriangleStrip,
              true,
              {"Node", "Fixity_x#", "Fixity_y#", "Rotation fixity"}},
        TCase{FakeVisualizationProject::ModelKind::TriangleStrip, false, {"Node", "Fixity_x#", "Fixity_y#"}},
        TCase{FakeVisualizationProject::ModelKind::TwoTetrahedra,
              false,
              {"Node", "Fixity_x#", "Fixity_y#", "Fixity_z#"}}}) {
    FakeVisualizationProject project(c.Kind);
    project.SetPhaseStepDescription("Phase 1, step 3");
    TDataModel& model = *project.GetDataModel();
    // Emptying the list first leaves the case's flag as the only thing that decides about the
    // rotation column.
    model.RotFix().Clear();
    if (c.RotationAtNode1) model.RotFix().Add(1);
    auto data = TTabelDataModel::Create<TTableDataNodeFixities>(&project);
    EXPECT_EQ(Headers(*data), c.Headers);
    EXPECT_EQ(data->TableManager(0)->Caption(), "Node fixities, Phase 1, step 3");
    // Every node of a fixity list once, in node order; the others not at all.
    std::set<std::int32_t> fixed;
    for (TQvxIntegerList* list : {&model.FixationsX(), &model.FixationsY(), &model.FixationsZ(), &model.RotFix()})
      for (int i = 0; i < list->Count(); ++i) fixed.insert((*list)[i]);
    ASSERT_EQ(data->RowList(0).Count(), static_cast<int>(fixed.size()));
    // Ids must rise strictly from above 0, which rules out duplicates. Together with the row count
    // equal to the set's size and each id being in the set, this shows that no fixed node is
    // missing.
    std::int32_t previous = 0;
    for (int r = 0; r < data->RowList(0).Count(); ++r) {
      const std::int32_t id = std::stoi(Row(*data, r)[0]);
      EXPECT_TRUE(fixed.count(id));
      EXPECT_GT(id, previous);
      previous = id;
      // The "X" is a tick mark, not the name of an axis; the y and rotation columns use the same
      // letter.
      EXPECT_EQ(Row(*data, r)[1], model.FixationsX().IndexOf(id) >= 0 ? "X" : "");
    }
    auto copy = data->Clone();
    // The cast succeeds only if Clone kept the concrete class and didn't return a plain base
    // table.
    ASSERT_NE(dynamic_cast<TTableDataNodeFixities*>(copy.get()), nullptr);
  }
}

// Nodes 5 and 2 are entered in that order and listed as 2 and 5, so rows follow the node number
// and not the list. Their x and y cells stay empty and only the last column is ticked.
TEST(NodeFixityTable, RotationFixitiesAloneAreListedWithEmptyDirections) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TriangleStrip);
  TDataModel& model = *project.GetDataModel();
  model.FixationsX().Clear();
  model.FixationsY().Clear();
  model.RotFix().Clear();
  model.RotFix().AddArray({5, 2});
  auto data = TTabelDataModel::Create<TTableDataNodeFixities>(&project);
  EXPECT_TRUE(data->HasRotFix());
  ASSERT_EQ(data->RowList(0).Count(), 2);
  EXPECT_EQ(Row(*data, 0), (std::vector<std::string>{"2", "", "", "X"}));
  EXPECT_EQ(Row(*data, 1), (std::vector<std::string>{"5", "", "", "X"}));
  model.RotFix().Clear();
  auto none = TTabelDataModel::Create<TTableDataNodeFixities>(&project);
  EXPECT_FALSE(none->HasData());
  // A table without rows still has its headers, but the rotation column goes once the list behind
  // it is empty.
  EXPECT_EQ(Headers(*none), (std::vector<std::string>{"Node", "Fixity_x#", "Fixity_y#"}));
}

}  // namespace
}  // namespace qvx::test

namespace qvx::test {
namespace {

// The node's number is a hundred times the original count, so its place in the list says nothing
// about it. The entry -7 names no node and gives no row. With no rotation fixities the row has
// three cells, ticked under y.
TEST(NodeFixityTable, NodesNumberedFarBeyondTheCountAreFoundToo) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TriangleStrip);
  TDataModel& model = *project.GetDataModel();
  model.FixationsX().Clear();
  model.FixationsY().Clear();
  model.RotFix().Clear();
  const std::int32_t far = model.Nodes().Count() * 100;
  model.Nodes().AddNode(far, 1, 1, 0);
  model.FixationsY().AddArray({far, -7});
  auto data = TTabelDataModel::Create<TTableDataNodeFixities>(&project);
  ASSERT_EQ(data->RowList(0).Count(), 1);
  EXPECT_EQ(Row(*data, 0), (std::vector<std::string>{std::to_string(far), "", "X"}));
}

}  // namespace
}  // namespace qvx::test
