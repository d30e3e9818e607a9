// The curves manager window's state over the box sample: the pages by call
// type, an unsaved quick chart not listed until saved, copying and deleting
// charts with the buttons following the focused row, Delete without a chart,
// and "Select points" only after a search function while the window shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/curves/CurvesManager.h"
#include "features/curves/CurvesManagerFormModel.h"
#include "features/curves/Graph.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curves_manager_form_test {

using namespace qvx::test;

// Chart windows opened and closed, recorded.
struct ScopedChartViews {
  ScopedChartViews() {
    CurvesManagerViews().AddChartView = [this](TVistarProjectManager&, TGraph&) {
      ++Opened;
      return true;
    };
    CurvesManagerViews().CloseViewsOf = [this](TVistarProjectManager&, const TGraph&) { ++Closed; };
  }
  ~ScopedChartViews() { CurvesManagerViews() = {}; }
  int Opened = 0, Closed = 0;
};

std::unique_ptr<TVistarProjectManager> Open(const std::string& AFile, TCallType ACallType,
                                            TNodeSelectionMode AMode = TNodeSelectionMode::nsmNone) {
  auto project =
      std::make_unique<TVistarProjectManager>(nullptr, "test", AFile, ACallType, TOpenMode::smStandalone, AMode);
  return project->InitializeProject(0) ? std::move(project) : nullptr;
}
std::unique_ptr<TVistarProjectManager> OpenResults(const std::string& AFile) {
  return Open(AFile, TCallType::cltCalculationResults);
}

TEST(CurvesManagerForm, ChartsAreListedOnceSavedAndTheButtonsFollowTheFocusedRow) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  sample.Manager.reset();
  ScopedChartViews views;
  std::unique_ptr<TVistarProjectManager> project = OpenResults(sample.File);
  ASSERT_NE(project, nullptr);
  TCurvesManagerFormModel form(project.get());
  ASSERT_NE(form.CurvesManager(), nullptr);
  EXPECT_TRUE(form.ChartsPageVisible());
  EXPECT_FALSE(form.SelectPointsPageVisible());
  EXPECT_EQ(form.ActivePage(), TCurvesManagerPage::tsCharts);
  EXPECT_TRUE(form.Rows().empty());
  EXPECT_FALSE(form.ShowEnabled() || form.CopyEnabled() || form.DeleteEnabled());
  // Delete without a chart does nothing.
  form.DeleteKey();
  EXPECT_EQ(views.Closed, 0);

  // A quick chart is not listed until it is saved.
  TCurvesManager& manager = *form.CurvesManager();
  manager.CurvePointsPostCalc()->AddIfNotExists(TPointVariant(project->DataModel()->Nodes().Get(3)));
  ASSERT_TRUE(manager.CreateChartFromDisplayType(TContourType::ctUtot));
  form.FillChartList();
  EXPECT_TRUE(form.Rows().empty());
  TGraph& quick = manager.GraphList().Graph(0);
  quick.SettingsStrings.XLabel = "Step";
  quick.OnCreatePreview = [] { return std::vector<std::uint8_t>{'<', 's', 'v', 'g', '/', '>'}; };
  quick.Save();
  form.FillChartList();
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_EQ(form.Rows()[0].Title, quick.GetChartTitle());
  EXPECT_EQ(form.Rows()[0].XAxis, "Step");
  form.FocusRow(0);
  EXPECT_TRUE(form.ShowEnabled() && form.CopyEnabled() && form.DeleteEnabled());
  EXPECT_EQ(form.Preview(), quick.Preview());
  form.ShowChart();
  EXPECT_EQ(views.Opened, 2);

  // The copy's row is focused next.
  form.CopyChart();
  ASSERT_EQ(form.Rows().size(), 2u);
  EXPECT_EQ(form.FocusedRow(), 1);
  EXPECT_EQ(form.ActiveGraph(), 1);
  EXPECT_NE(form.Rows()[1].Title, form.Rows()[0].Title);
  // Deleted with the key: the first row focused.
  form.DeleteKey();
  EXPECT_EQ(views.Closed, 1);
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_EQ(form.FocusedRow(), 0);
  // Deleting the only chart: an empty list, no preview, the buttons off.
  form.DeleteChart();
  EXPECT_TRUE(form.Rows().empty());
  EXPECT_TRUE(form.Preview().empty());
  EXPECT_FALSE(form.ShowEnabled() || form.CopyEnabled() || form.DeleteEnabled());
  EXPECT_EQ(manager.GraphList().Count(), 0);
}

TEST(CurvesManagerForm, AProjectOpenedForOtherThanResultsHasNoChartsPageAndSelectPointsNeedsASearch) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  sample.Manager.reset();
  std::unique_ptr<TVistarProjectManager> project =
      Open(sample.File, TCallType::cltGeneratedMesh, TNodeSelectionMode::nsmPreCalc);
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->GetCallType(), TCallType::cltGeneratedMesh);
  TCurvesManagerFormModel form(project.get());
  EXPECT_FALSE(form.ChartsPageVisible());
  EXPECT_EQ(form.ActivePage(), TCurvesManagerPage::tsPoints);
  // Before the calculation the points chosen then are listed and editable.
  ASSERT_FALSE(form.Points.Rows().empty());
  form.Points.SelectRow(0);
  EXPECT_TRUE(form.Points.DeleteEnabled());

  const TCurvePointSearchFunc search = [&](const TQvxPointRec&) {
    return std::make_unique<TNodeStressPointList>(&sample.Model().Nodes(), &sample.Model().StressPoints(), nullptr);
  };
  // Not while the window is hidden.
  form.SetCurvePointSearchFunc(search, false);
  EXPECT_FALSE(form.SelectPointsPageVisible());
  form.SetCurvePointSearchFunc(search, true);
  EXPECT_TRUE(form.SelectPointsPageVisible());
  EXPECT_TRUE(form.SelectPoints.HasSearchFunc());
  form.SetSelectedPoint({1, 2, 3});
  EXPECT_EQ(form.ActivePage(), TCurvesManagerPage::tsSelectPoints);
  EXPECT_DOUBLE_EQ(form.SelectPoints.CoordinateY, 2);
  form.SetCurvePointSearchFunc(nullptr, true);
  EXPECT_FALSE(form.SelectPointsPageVisible());
  EXPECT_EQ(form.ActivePage(), TCurvesManagerPage::tsPoints);

  // Another project hides "Select points" again; none leaves no curves manager.
  form.SetCurvePointSearchFunc(search, true);
  form.UpdateProject(project.get());
  EXPECT_FALSE(form.SelectPointsPageVisible());
  form.UpdateProject(nullptr);
  EXPECT_EQ(form.CurvesManager(), nullptr);
  EXPECT_TRUE(form.Preview().empty());
}

}  // namespace curves_manager_form_test
}  // namespace qvx
