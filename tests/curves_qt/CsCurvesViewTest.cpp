// The view data of cross-section curves: the steps of a source view computed
// and drawn as one chart curve per step, a new quantity recomputing them, the
// stored view's steps, copies, a saved chart drawn without its source, and the
// view's registration among the stored kinds.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "features/curves/qt/VisualizationDataCSCurves.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/FakeCsCurvesFactory.h"
#include "tests/support/ScopedTempFolder.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/StepSelection.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx {
namespace cs_curves_view_test {

// Gives each test a fresh project with a displayed contour view, and a fake source of curves that
// logs its work. FFactory.Calls holds one list of steps per computation and ContourTypes the
// quantity at the same index, so a test can tell a new computation from a mere redraw.
class CsCurvesView : public ::testing::Test {
protected:
  // The view keeps working with the fixture's project and display, so it must not outlive the
  // test. The selection style is only carried along: the steps computed are those of ASteps, even
  // though the style says all steps.
  std::unique_ptr<TVisualizationDataCSCurves> Make(std::vector<std::int32_t> ASteps) {
    auto selection = std::make_unique<TStepSelectionProperties>();
    selection->PhaseSelectionStyle = TPhaseSelectionStyle::pssAllSteps;
    return TVisualizationDataCSCurves::Create(&FSetting.Project(), &FSetting.Display(), std::move(ASteps),
                                              std::move(selection),
                                              std::make_unique<TCsCurvesConnectionData>(FFactory.Factory()));
  }
  test::ContourSetting FSetting;
  test::FakeCsCurvesFactory FFactory;
};

TEST_F(CsCurvesView, TheSourcesStepsAreComputedAndDrawnAndANewQuantityComputesThemAgain) {
  auto view = Make({2, 5});
  EXPECT_EQ(view->ContourType(), FSetting.Display().DisplayType().GetLeadingContourType());
  EXPECT_EQ(view->VisualizationCSCurves().Steps().PhaseSelectionStyle(), TPhaseSelectionStyle::pssAllSteps);
  view->Initialize();
  ASSERT_EQ(FFactory.Calls.size(), 1u);
  // Both steps go to the source in one call, not one call per step.
  EXPECT_EQ(FFactory.Calls[0], (std::vector<std::int32_t>{2, 5}));
  EXPECT_EQ(view->Graph().NrCurves(), 2);
  EXPECT_EQ(view->Chart().CurveCount(), 2);
  // Every path of a step is its own run of the line.
  EXPECT_GT(view->Chart().CurveSeries(0).size(), 1u);

  view->SetContourType(TContourType::ctUx);
  view->ReInitialize();
  // Values of the old quantity are of no use for the new one, so both steps are asked for again.
  // Their curves replace the earlier ones: the chart still has 2, not 4.
  ASSERT_EQ(FFactory.Calls.size(), 2u);
  EXPECT_EQ(FFactory.Calls[1], (std::vector<std::int32_t>{2, 5}));
  EXPECT_EQ(FFactory.ContourTypes[1], TContourType::ctUx);
  EXPECT_EQ(view->Chart().CurveCount(), 2);
}

TEST_F(CsCurvesView, AStoredViewKeepsItsStepsAndDrawsNothingWithoutAQuantity) {
  // The steps are out of order on purpose, so that sorting them on the way to XML and back would
  // show.
  auto view = Make({4, 1, 3});
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  view->SaveToXML(root);
  ASSERT_EQ(root.child("Steps").select_nodes("Step").size(), 3u);

  initializeCurvesQt();
  // Looked up while the curves module is initialized, in both directions: number 40 must lead to a
  // class, and the class name back to 40.
  const auto kind = TVisualizationDataManager::GetVisualizationDataBaseClass(40);
  ASSERT_TRUE(kind.has_value());
  EXPECT_EQ(TVisualizationDataManager::GetIdentifier("TVisualizationDataCSCurves"), 40);
  finalizeCurvesQt();

  auto restored = TVisualizationDataCSCurves::CreateEmpty(&FSetting.Project());
  restored->LoadFromXML(root);
  EXPECT_EQ(restored->StepList(), (std::vector<std::int32_t>{4, 1, 3}));
  // The restored view has a project but no source display, and its quantity is ctNone after
  // loading. Initialize therefore leaves the graph empty although three steps are known.
  EXPECT_EQ(restored->ContourType(), TContourType::ctNone);
  restored->Initialize();
  EXPECT_EQ(restored->Graph().NrCurves(), 0);
  // Steps of several "Steps" elements add up; damaged ones read as 0.
  pugi::xml_document twice;
  ASSERT_TRUE(twice.load_string("<V><Steps><Step>7</Step></Steps><Steps><Step>x</Step><Step>9</Step></Steps></V>"));
  restored->LoadFromXML(twice.child("V"));
  // A second load replaces the earlier 4, 1, 3 instead of adding to it. The unreadable "x" keeps
  // its place as 0, so the result has three entries.
  EXPECT_EQ(restored->StepList(), (std::vector<std::int32_t>{7, 0, 9}));
}

TEST_F(CsCurvesView, ACopyComputesTheSameStepsAndASavedChartDrawsItsPaths) {
  auto view = Make({1, 3});
  view->Initialize();
  std::unique_ptr<TVisualizationDataBase> copy = view->Clone();
  auto* curves = dynamic_cast<TVisualizationDataCSCurves*>(copy.get());
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->StepList(), view->StepList());
  EXPECT_EQ(curves->ContourType(), view->ContourType());
  ASSERT_NE(curves->StepSelectionProperties(), nullptr);
  // Compares addresses, not contents: a view takes its selection over through a unique_ptr, so the
  // copy needs an object of its own.
  EXPECT_NE(curves->StepSelectionProperties(), view->StepSelectionProperties());
  curves->Initialize();
  EXPECT_EQ(curves->Graph().NrCurves(), 2);
  // One call came from the first view and one from the copy, which computes its own paths.
  EXPECT_EQ(FFactory.Calls.size(), 2u);

  // The chart of the first view, shown as a saved chart: its paths drawn, nothing computed.
  auto saved = TVisualizationDataCSCurves::CreateFromGraph(&FSetting.Project(), view->Graph());
  EXPECT_TRUE(saved->IsGraphFromCurvesManager());
  // The saved chart works on the very graph of the first view, not on an equal one, so a change
  // made through either is seen by both. Without connection data it has no source to compute from.
  EXPECT_EQ(&saved->Graph(), &view->Graph());
  EXPECT_EQ(saved->ConnectionData(), nullptr);
  saved->Initialize();
  EXPECT_EQ(FFactory.Calls.size(), 2u);
  EXPECT_EQ(saved->Chart().CurveCount(), 2);
  // Its copy draws a chart of its own from the same paths.
  std::unique_ptr<TVisualizationDataBase> savedCopy = saved->Clone();
  auto* savedCurves = dynamic_cast<TVisualizationDataCSCurves*>(savedCopy.get());
  ASSERT_NE(savedCurves, nullptr);
  // Cloning a saved chart does separate the graphs, unlike CreateFromGraph above.
  EXPECT_NE(&savedCurves->Graph(), &view->Graph());
  savedCurves->Initialize();
  EXPECT_EQ(FFactory.Calls.size(), 2u);
  EXPECT_EQ(savedCurves->Graph().NrCurves(), 2);
  EXPECT_EQ(savedCurves->Chart().CurveCount(), 2);
}

TEST_F(CsCurvesView, ReportsTakeASavedChartsPictureAndTheTableOfAnyView) {
  auto view = Make({1, 3});
  view->Initialize();
  test::ScopedTempFolder folder;
  TReportResultData report;
  report.SetWorkingDirectory(folder.Folder());
  try {
    view->AddImageToReport(report, "4.1");
    ADD_FAILURE() << "an unsaved chart made a picture";
  } catch (const Exception& AError) {
    EXPECT_EQ(std::string(AError.what()), "Tried to make a report of an unsaved CS Curve.");
  }
  // The refused picture must not leave a half-made chapter in the report. The table that follows
  // is allowed for an unsaved chart too, and becomes the first chapter.
  EXPECT_TRUE(report.Chapters().empty());
  view->AddTablesToReport(report, "4.2", false);
  ASSERT_EQ(report.Chapters().size(), 1u);
  EXPECT_NE(report.Chapters()[0]->Filename().find("4.2 Curve (cross section)"), std::string::npos);

  // The title is set before the saved view is made from this graph, and comes back after the
  // chapter number in the picture's description, as "4.3 Lining".
  view->Graph().SettingsStrings.ChartTitle = "Lining";
  auto saved = TVisualizationDataCSCurves::CreateFromGraph(&FSetting.Project(), view->Graph());
  saved->AddImageToReport(report, "4.3");
  ASSERT_EQ(report.Chapters().size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(report.Chapters()[1]->Filename()));
  EXPECT_NE(report.Chapters()[1]->Description().find("4.3 Lining"), std::string::npos);
}

}  // namespace cs_curves_view_test
}  // namespace qvx
