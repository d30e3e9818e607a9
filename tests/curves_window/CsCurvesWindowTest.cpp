// Cross-section curves in the main window: a source view's curves open once
// the steps are chosen (nothing without a choice), the steps' cuts made with
// the step-change updates locked, the window with the main window's chart
// buttons.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCSCurves.h"
#include "features/curves/qt/FrmExtremeValuesTable.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "tests/support/ChartWindowFixture.h"
#include "tests/support/FakeCsCurvesFactory.h"
#include "visualization/core/CrossSectionCurves.h"

namespace qvx {
namespace test {
// CsCurvesStepChoice.cpp.
TCsCurvesStepChooser FixedCsCurvesSteps(std::vector<std::int32_t> ASteps, bool AAllSteps);
}  // namespace test
namespace cs_curves_window_end_to_end_test {

// The curves of a source view's cut open in the main window once the steps are chosen.
TEST(CsCurvesWindowEndToEnd, ASourceViewsCurvesOpenInTheMainWindowAfterTheStepsAreChosen) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  TFrmVisualizationModel* source = f.ViewOrNull();
  ASSERT_NE(source, nullptr);
  TVistarProjectManager& project = *f.Project();
  TZirVstMainForm& form = f.Form();
  const std::int32_t step = project.StepNr();
  test::FakeCsCurvesFactory factory;
  bool lockedDuringCut = false;
  factory.DuringCall = [&] { lockedDuringCut = project.IsUpdateOnChangeStepLocked(); };
  struct TChooserReset {
    ~TChooserReset() { CsCurvesStepChooser() = {}; }
  } reset;

  // Nothing chosen: nothing opens, nothing is cut.
  const auto windows = form.MdiArea()->subWindowList().size();
  CsCurvesStepChooser() = test::FixedCsCurvesSteps({}, false);
  OpenCsCurvesView(project, source->DisplayManager(), std::make_unique<TCsCurvesConnectionData>(factory.Factory()));
  f.RunEvents();
  EXPECT_EQ(form.MdiArea()->subWindowList().size(), windows);
  EXPECT_TRUE(factory.Calls.empty());

  // Three steps of the last phase.
  CsCurvesStepChooser() = test::FixedCsCurvesSteps({3, 7, 11}, true);
  OpenCsCurvesView(project, source->DisplayManager(), std::make_unique<TCsCurvesConnectionData>(factory.Factory()));
  f.RunEvents();
  ASSERT_EQ(factory.Calls.size(), 1u);
  EXPECT_EQ(factory.Calls[0], (std::vector<std::int32_t>{3, 7, 11}));
  EXPECT_TRUE(lockedDuringCut);
  EXPECT_FALSE(project.IsUpdateOnChangeStepLocked());
  EXPECT_EQ(project.StepNr(), step);
  QMdiSubWindow* current = form.CurrentViewWindow();
  ASSERT_NE(current, nullptr);
  auto* curves = dynamic_cast<TFormCSCurves*>(current->widget());
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->Chart().CurveCount(), 3);
  const TGraph& graph = curves->GetGraph();
  ASSERT_EQ(graph.NrCurves(), 3);
  EXPECT_NE(graph.Curves[2]->CurveTitle().find("S11"), std::string::npos) << graph.Curves[2]->CurveTitle();
  EXPECT_NE(curves->windowTitle().toStdString().find("cross section curves"), std::string::npos);
  // The main window's chart buttons, the extreme values among them.
  EXPECT_TRUE(form.NamedControl("btnSaveChart")->isVisible());
  EXPECT_TRUE(form.NamedControl("tbExtremeValuesTable")->isVisible());
  EXPECT_FALSE(form.NamedControl("tbAriasDuration")->isVisible());
  form.NamedControl("tbExtremeValuesTable")->trigger();
  EXPECT_TRUE(curves->ExtremeValuesWindow().isVisible());
  curves->ExtremeValuesWindow().hide();
  curves->Chart().PrepareToPaint();
  f.RunEvents();
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    f.Grab().save(QString::fromStdString(std::string(keep) + "/cs-curves-main.png"));
  EXPECT_TRUE(f.Said().empty()) << f.Said();
}

}  // namespace cs_curves_window_end_to_end_test
}  // namespace qvx
