// The chosen curve points and the point search over the box and strip samples:
// columns in 3D and 2D, which points may be renamed or deleted in results,
// the row selected after a delete, the closest points cut to 50, a number no
// point carries, and a found point checked and let go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/curves/CurvePointLists.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curve_point_lists_test {

using namespace qvx::test;

std::vector<std::string> CaptionsOf(const std::vector<TCurvePointListColumn>& AColumns) {
  std::vector<std::string> captions;
  for (const TCurvePointListColumn& column : AColumns) captions.push_back(column.Caption);
  return captions;
}

// The first ACount nodes and stress points of the model, as a search answers them.
std::unique_ptr<TNodeStressPointList> FirstPoints(TDataModel& AModel, std::int32_t ACount) {
  auto list = std::make_unique<TNodeStressPointList>(&AModel.Nodes(), &AModel.StressPoints(), &AModel.StructureList());
  for (std::int32_t id = 1; id <= AModel.Nodes().Count() && list->Count() < ACount; ++id)
    if (const TNode node = AModel.Nodes().Get(id)) list->AddIfNotExists(TPointVariant(node));
  for (std::int32_t i = 0; i < AModel.StressPoints().Count() && list->Count() < ACount; ++i)
    list->AddIfNotExists(TPointVariant(AModel.StressPoints().Items(i)));
  return list;
}

TEST(CurvePointLists, InResultsOnlyThePointsChosenThereAreEditedAndADeleteSelectsTheNewLastRow) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  TVistarProjectManager& project = *sample.Manager;
  ASSERT_TRUE(project.IsPostCalc());
  TSelectionManager* selection = project.SelectionManager();
  ASSERT_NE(selection, nullptr);

  TCurvePointsListModel points(&project);
  EXPECT_EQ(CaptionsOf(points.Columns()), (std::vector<std::string>{"Name", "X", "Y", "Z", "Selected", "Data from"}));
  // Every column but the last, one pixel per column and a gap, and room for the scroll bar.
  EXPECT_EQ(points.TotalColumnWidth(), 100 + 50 + 50 + 50 + 60 + 6 + 1 + 18);
  // The point chosen before the calculation is listed, not editable in results.
  ASSERT_EQ(points.Rows().size(), 1u);
  EXPECT_EQ(points.Rows()[0].Texts[4], "Pre-calc");
  points.SelectRow(0);
  EXPECT_FALSE(points.DeleteEnabled());
  EXPECT_FALSE(points.RenameEnabled());
  EXPECT_FALSE(points.DeleteSelected());

  // Two points chosen in results.
  selection->SetNodeSelectionMode(project.NodeSelectionMode());
  for (const std::int32_t id : {1, 2}) {
    const TNodeStressPoint point(TPointVariant(sample.Model().Nodes().Get(id)));
    ASSERT_TRUE(selection->Add(&point));
  }
  points.SelectionChanged();
  ASSERT_EQ(points.Rows().size(), 3u);
  EXPECT_EQ(points.Rows()[2].Texts[4], "Post-calc");
  EXPECT_EQ(points.Rows()[2].Texts[1], FormatCurvePointCoordinate(points.Rows()[2].Point->Coord().X));
  points.SelectRow(2);
  EXPECT_TRUE(points.DeleteEnabled());

  // Renamed through the box; cancelled, the name stays.
  std::string asked;
  EXPECT_TRUE(points.RenameSelected([&](const std::string& ACaption, const std::string&, std::string& AValue) {
    asked = ACaption;
    AValue = "Toe";
    return true;
  }));
  EXPECT_EQ(asked, "Curve point identification");
  EXPECT_EQ(points.Rows()[2].Texts[0], "Toe");
  EXPECT_FALSE(points.RenameSelected([](const std::string&, const std::string&, std::string& AValue) {
    AValue = "Other";
    return false;
  }));
  EXPECT_EQ(points.Rows()[2].Texts[0], "Toe");

  // Deleting the last row selects the new last one (a point of results: still editable).
  EXPECT_TRUE(points.DeleteSelected());
  ASSERT_EQ(points.Rows().size(), 2u);
  EXPECT_EQ(points.ItemIndex(), 1);
  EXPECT_TRUE(points.DeleteEnabled());
  EXPECT_EQ(selection->CurvePointsPostCalc()->Count(), 1);
  // Once only the point chosen before is left, the buttons are off.
  EXPECT_TRUE(points.DeleteSelected());
  ASSERT_EQ(points.Rows().size(), 1u);
  EXPECT_EQ(points.ItemIndex(), 0);
  EXPECT_FALSE(points.DeleteEnabled());
  EXPECT_FALSE(points.RenameEnabled());
}

TEST(CurvePointLists, AStripHasNoZColumnInEitherListAndNoZInput) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skStrip, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  TCurvePointsListModel points(sample.Manager.get());
  EXPECT_EQ(CaptionsOf(points.Columns()), (std::vector<std::string>{"Name", "X", "Y", "Selected", "Data from"}));
  ASSERT_FALSE(points.Rows().empty());
  EXPECT_EQ(points.Rows()[0].Texts.size(), 5u);
  TCurveSelectPointsModel search(sample.Manager.get(), TSelectionTarget::stMeshPoints);
  search.SetupSearchControls();
  EXPECT_FALSE(search.ZVisible());
  EXPECT_EQ(CaptionsOf(search.Columns()), (std::vector<std::string>{"Name", "X", "Y", "Data from"}));
}

TEST(CurvePointLists, TheSearchListsAtMostFiftyAndAFoundPointIsCheckedAndLetGo) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  TVistarProjectManager& project = *sample.Manager;
  TSelectionManager& selection = *project.SelectionManager();
  TCurveSelectPointsModel search(&project, TSelectionTarget::stChartPoints);
  EXPECT_EQ(search.SelectionTarget(), TSelectionTarget::stChartPoints);
  // No search function: nothing is searched.
  search.SearchClosest();
  EXPECT_TRUE(search.Rows().empty());

  TQvxPointRec askedAt;
  search.SetCurvePointSearchFunc([&](const TQvxPointRec& APoint) {
    askedAt = APoint;
    return FirstPoints(sample.Model(), 80);
  });
  EXPECT_TRUE(search.ZVisible());
  EXPECT_EQ(search.Columns().size(), 5u);
  search.SetSelectedPoint({1.0, 2.0, 3.0});
  search.SearchClosest();
  EXPECT_DOUBLE_EQ(askedAt.X, 1.0);
  EXPECT_DOUBLE_EQ(askedAt.Z, 3.0);
  ASSERT_EQ(search.Rows().size(), 50u);
  EXPECT_EQ(search.Rows()[0].Texts[0], "Node 1");
  EXPECT_FALSE(search.Rows()[0].Checked);

  // Checked: chosen, listed among the points; unchecked: let go.
  TCurvePointsListModel points(&project);
  const std::size_t before = points.Rows().size();
  search.SetRowChecked(0, true);
  EXPECT_EQ(selection.CurvePointsPostCalc()->Count(), 1);
  points.SelectionChanged();
  EXPECT_EQ(points.Rows().size(), before + 1);
  search.SearchClosest();
  EXPECT_TRUE(search.Rows()[0].Checked);
  search.SetRowChecked(0, false);
  EXPECT_EQ(selection.CurvePointsPostCalc()->Count(), 0);
  points.SelectionChanged();
  EXPECT_EQ(points.Rows().size(), before);

  // By number: a node's number finds it; a number no point carries finds nothing.
  search.SearchById(TSampleCurveData::BoxNode);
  ASSERT_FALSE(search.Rows().empty());
  EXPECT_EQ(search.Rows()[0].Texts[0], "Node 14");
  search.SearchById(99999999);
  EXPECT_TRUE(search.Rows().empty());
}

}  // namespace curve_point_lists_test
}  // namespace qvx
