// The curves manager over the box sample: keys of other projects (letter case
// ignored, the mode counts), each other project opened once per mode, the quick
// chart of the last chosen point, a new chart whose generation is cancelled, a
// deleted chart's windows closed, the charts' points collected.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/CurveDataContainer.h"
#include "features/curves/CurvePoints.h"
#include "features/curves/CurvesManager.h"
#include "features/curves/Graph.h"
#include "features/curves/VistarCurvesServices.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/SelectionManager.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curves_manager_test {

using namespace qvx::test;
using TKey = TCurvesManager::TExternalProjectManagerKey;

TEST(CurvesManagerKeys, FileNamesCompareWithoutLetterCaseAndTheModeCounts) {
  const TCurvesManager::TExternalProjectManagerKeyHash hash;
  const TKey lower{"/data/box.q3d", false}, upper{"/DATA/Box.Q3D", false}, all{"/data/box.q3d", true};
  EXPECT_EQ(lower, upper);
  EXPECT_EQ(hash(lower), hash(upper));
  EXPECT_FALSE(lower == all);
  EXPECT_EQ(hash(all), ~hash(lower));
  EXPECT_FALSE(lower == (TKey{"/data/other.q3d", false}));
}

// The windows the manager asks for, recorded.
struct ScopedViews {
  ScopedViews() {
    TCurvesManagerViews& views = CurvesManagerViews();
    views.AddChartView = [this](TVistarProjectManager&, TGraph& AGraph) {
      Charts.push_back(&AGraph);
      return true;
    };
    views.AddCSCurvesView = [this](TVistarProjectManager&, TGraph& AGraph) {
      CsCharts.push_back(&AGraph);
      return true;
    };
    views.CloseViewsOf = [this](TVistarProjectManager&, const TGraph& AGraph) { Closed.push_back(&AGraph); };
    views.RemoveLastView = [this](TVistarProjectManager&) { ++Removed; };
  }
  ~ScopedViews() {
    CurvesManagerViews() = {};
    CurveGenerationDialog() = nullptr;
  }
  std::vector<TGraph*> Charts, CsCharts;
  std::vector<const TGraph*> Closed;
  int Removed = 0;
};

TEST(CurvesManager, TheQuickChartOfTheLastChosenPointAndChartsMadeShownAndDeleted) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  ScopedViews views;
  TCurvesManager manager(*sample.Manager, {});
  EXPECT_FALSE(manager.CanCreateChartForDisplayType(TContourType::ctUtot, TNSPMPType::nspmpNode));
  EXPECT_TRUE(manager.HasOwnCurveDataContainer());
  ASSERT_NE(manager.CurvePointsPostCalc(), nullptr);
  // Without points chosen after the calculation: no quick chart.
  EXPECT_FALSE(manager.CreateChartFromDisplayType(TContourType::ctUtot));
  EXPECT_EQ(manager.GraphList().Count(), 0);

  const TNode node = sample.Model().Nodes().Get(TSampleCurveData::BoxNode);
  ASSERT_TRUE(node);
  manager.CurvePointsPostCalc()->AddIfNotExists(TPointVariant(node));
  ASSERT_TRUE(manager.CreateChartFromDisplayType(TContourType::ctUtot));
  ASSERT_EQ(manager.GraphList().Count(), 1);
  ASSERT_EQ(views.Charts.size(), 1u);
  const TGraph& quick = *views.Charts[0];
  ASSERT_EQ(quick.NrCurves(), 1);
  const TCurve& curve = *quick.Curves[0];
  EXPECT_EQ(curve.DataOrigin(), TCurveDataOrigin::cdoVistar);
  EXPECT_EQ(curve.PointX().ProjectDataType(), 1);
  EXPECT_EQ(curve.PointX().NSP(), nullptr);
  EXPECT_EQ(curve.PointY().ContourType(), TContourType::ctUtot);
  ASSERT_NE(curve.PointY().NSP(), nullptr);
  EXPECT_EQ(curve.PointY().NSP()->ID(), TSampleCurveData::BoxNode);
  EXPECT_TRUE(quick.SettingsFlags.XAutoScale && quick.SettingsFlags.YAutoScale);
  EXPECT_GT(curve.NumSteps(), 1);
  EXPECT_FALSE(manager.CurvePointsPostCalc()->Changed());

  // A new chart whose curve generation is cancelled leaves neither the chart nor its window.
  int asked = 0;
  CurveGenerationDialog() = [&](TCurveDataContainer&, TGraph&, std::int32_t ACurveNo, TProjectManager*) {
    ++asked;
    EXPECT_EQ(ACurveNo, 1);
    return false;
  };
  manager.ShowNewChart();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(manager.GraphList().Count(), 1);
  EXPECT_EQ(views.Removed, 1);

  // A cross-section chart opens in its own window, loaded from the manager.
  TGraph& cs = manager.GraphList().AddNewGraph();
  cs.SetGraphType(TGraphType::gtCrossSectionCurves);
  manager.ShowChart(1);
  ASSERT_EQ(views.CsCharts.size(), 1u);
  EXPECT_EQ(views.CsCharts[0], &cs);
  // Deleting closes its windows first.
  manager.DeleteChart(1);
  EXPECT_EQ(views.Closed, (std::vector<const TGraph*>{&cs}));
  EXPECT_EQ(manager.GraphList().Count(), 1);
}

TEST(CurvesManager, AnotherProjectOpensOncePerModeAndItsNameInOtherLettersReusesIt) {
  ScopedTempFolder folder, other;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  const std::string otherFile = WriteSampleProject(other.Folder(), "other", sample.Spec);
  const TCurvesManagerMaker previous = SetCurvesManagerMaker(&MakeCurvesManager);
  {
    TCurvesManager manager(*sample.Manager, {});
    TCurveDataContainer* first = manager.LoadExternalCurveData(otherFile, false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->External());
    EXPECT_EQ(first->ProjectDir(), otherFile);
    EXPECT_NE(manager.GetExternalProjectManagerFor(*first), nullptr);
    EXPECT_EQ(manager.GetExternalProjectManagerFor(manager.CurveDataContainer()), nullptr);
    EXPECT_EQ(manager.CurveDataContainerLoader(TCurveDataContainerLoaderMode::cdlmExistingExternalCXX, otherFile),
              first);
    std::string upper = otherFile;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(manager.LoadExternalCurveData(upper, false), first);
    EXPECT_EQ(manager.ExternalProjectCount(), 1u);
    TCurveDataContainer* all = manager.LoadExternalCurveData(otherFile, true);
    EXPECT_NE(all, nullptr);
    EXPECT_NE(all, first);
    EXPECT_EQ(manager.ExternalProjectCount(), 2u);
    // The own data for the current project; no choice of file, no data.
    EXPECT_EQ(manager.CurveDataContainerLoader(TCurveDataContainerLoaderMode::cdlmCurrent, ""),
              &manager.CurveDataContainer());
    EXPECT_EQ(manager.CurveDataContainerLoader(TCurveDataContainerLoaderMode::cdlmNewExternalAll, ""), nullptr);
    // A file that is no project: the error box, no data, nothing kept.
    EXPECT_EQ(manager.LoadExternalCurveData(other.Path("missing.q3d"), false), nullptr);
    EXPECT_EQ(manager.ExternalProjectCount(), 2u);
  }
  SetCurvesManagerMaker(previous);
}

// The selection file of the points chosen in results is written on close only once a point changed.
TEST(CurvesManager, ClosingAProjectWritesItsCurvePointsOnlyAfterTheUserChangedThem) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  ASSERT_NE(dynamic_cast<TCurvesManager*>(sample.Manager->CurvesManager()), nullptr);
  const std::string nsl = sample.Manager->ProjectDir()->NSL();
  ASSERT_FALSE(std::filesystem::exists(nsl));
  sample.Reopen(false);
  EXPECT_FALSE(std::filesystem::exists(nsl));

  TSelectionManager& selection = *sample.Manager->SelectionManager();
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  const TNodeStressPoint point(TPointVariant(sample.Model().Nodes().Get(3)));
  ASSERT_TRUE(selection.Add(&point));
  sample.Reopen(false);
  ASSERT_TRUE(std::filesystem::exists(nsl));
  // Read back as one of the project's curve points; closed untouched, the file stays as it was.
  ASSERT_EQ(sample.Manager->SelectionManager()->CurvePointsPostCalc()->Count(), 1);
  const auto written = std::filesystem::last_write_time(nsl);
  std::filesystem::last_write_time(nsl, written - std::chrono::hours(1));
  sample.Reopen(false);
  EXPECT_EQ(std::filesystem::last_write_time(nsl), written - std::chrono::hours(1));
}

// On the database route the viewer cannot write the project's database: a point chosen after the calculation keeps
// no record there and its curves read no values. Choosing one says so, once a point; the point stays in the list.
TEST(CurvesManager, APointChosenAfterTheCalculationOnTheDatabaseRouteSaysItKeepsNoRecord) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, true, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  ASSERT_TRUE(sample.Manager->DBFacade()->IsReadOnly());
  auto* points = dynamic_cast<TCurvePoints*>(sample.Manager->CurvePoints());
  ASSERT_NE(points, nullptr);
  TSelectionManager& selection = *sample.Manager->SelectionManager();
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  const auto& requests = [&] { return sample.Prompts.Service().Requests(); };
  const std::size_t before = requests().size();
  const TNodeStressPoint first(TPointVariant(sample.Model().Nodes().Get(3)));
  EXPECT_NO_THROW(selection.Add(&first));
  ASSERT_EQ(requests().size(), before + 1);
  EXPECT_EQ(requests().back().Caption, "Curve points");
  EXPECT_NE(requests().back().Text.find("cannot be written"), std::string::npos) << requests().back().Text;
  EXPECT_NE(requests().back().Text.find("its curves read no values"), std::string::npos) << requests().back().Text;
  EXPECT_EQ(points->GetPoints(TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPostCalc).Count(), 1);
  // Another point: said again; the first one taken away: nothing said, the list follows.
  const TNodeStressPoint second(TPointVariant(sample.Model().Nodes().Get(5)));
  EXPECT_NO_THROW(selection.Add(&second));
  EXPECT_EQ(requests().size(), before + 2);
  EXPECT_EQ(points->GetPoints(TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPostCalc).Count(), 2);
  EXPECT_NO_THROW(selection.Remove(&first));
  EXPECT_EQ(requests().size(), before + 2);
  EXPECT_EQ(points->GetPoints(TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPostCalc).Count(), 1);
  // Kept until the project is closed: opened again, the database holds none of them.
  sample.Reopen(true);
  ASSERT_TRUE(sample.Loaded);
  ASSERT_NE(sample.Manager->SelectionManager()->CurvePointsPostCalc(), nullptr);
  EXPECT_EQ(sample.Manager->SelectionManager()->CurvePointsPostCalc()->Count(), 0);
}

}  // namespace curves_manager_test
}  // namespace qvx
