// The chart and curve settings: the chart page's rules and what reaches the
// chart when it is left, pending curve copies written on Apply only, moving,
// deleting and showing curves, the dynamics groups, adding curves from a
// project or the clipboard, and regenerating one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/curves/CurveDataContainer.h"
#include "features/curves/CurveOptionsModel.h"
#include "features/curves/Graph.h"
#include "platform/os/Clipboard.h"
#include "tests/support/ChartFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/TwoTetrahedraCurvesTest.h"

namespace qvx {
namespace curve_options_test {

// Curve generation answered by a fake for the life of the guard; it counts its calls and adds a curve when told.
struct ScopedCurveGeneration {
  // The lambda captures this, so the guard must stay in place and outlive every call that can
  // reach the dialog. AAdd is captured by value and fixes the answer for the guard's whole life.
  explicit ScopedCurveGeneration(bool AAdd) {
    CurveGenerationDialog() = [this, AAdd](TCurveDataContainer&, TGraph& AGraph, std::int32_t ACurveNo,
                                           TProjectManager*) {
      ++Calls;
      CurveNos.push_back(ACurveNo);
      // The call and its curve number are recorded before this refusal, so a cancelled generation
      // still shows in Calls.
      if (!AAdd) return false;
      // Curve numbers count from 1, so a number past the last curve asks for a new one. With two
      // curves, 3 appends a curve; with three curves, 3 retitles Curves[2].
      if (ACurveNo > AGraph.NrCurves()) AGraph.AddCurve().SetCurveTitle("Generated");
      else AGraph.Curves[static_cast<std::size_t>(ACurveNo - 1)]->SetCurveTitle("Regenerated");
      return true;
    };
  }
  // The hook is cleared, not put back to what it was, so two guards must not overlap. One has to
  // end before the next is made.
  ~ScopedCurveGeneration() { CurveGenerationDialog() = nullptr; }
  int Calls = 0;
  std::vector<std::int32_t> CurveNos;
};

// Each test gets a fresh chart with two curves, "First" and "Second", and opens the settings model
// on that same chart. Curve counts and tab numbers in the tests build on these two. Tab 0 is the
// chart page, and tab n belongs to Curves[n - 1] and Pending(n - 1).
class CurveOptions : public test::TwoTetrahedraCurvesTest {
protected:
  void SetUp() override {
    // The base has to run first, because the chart is built on the FModel it provides.
    test::TwoTetrahedraCurvesTest::SetUp();
    FGraph = std::make_unique<TGraph>(FModel.get(), TProjectType::ptQuelto3DComplete);
    test::AddSampleCurves(*FGraph, *FModel);
    FGraph->Curves[0]->SetCurveTitle("First");
    FGraph->Curves[1]->SetCurveTitle("Second");
  }
  // Opens a model as the window would. The tabs are filled from the chart at this moment, so a
  // test sets up the chart before calling it, or calls ShowPage afterwards to have a page filled
  // again.
  std::unique_ptr<TCurveOptionsModel> Open(TFocusMode AMode = TFocusMode::fmFocusChartTab) {
    auto model = std::make_unique<TCurveOptionsModel>(*FGraph, AMode);
    model->InitializeCurveTabs(FGraph->SettingsFlags.ActiveCurve);
    return model;
  }
  test::ScopedPrompts FPrompts;
  std::unique_ptr<TGraph> FGraph;
};

TEST_F(CurveOptions, TabsFollowTheFocusModeAndPendingCopiesReachTheChartOnlyOnApply) {
  FGraph->SettingsFlags.ActiveCurve = 2;
  // The active curve decides the first tab only in the mode that focuses it. With ActiveCurve 2
  // the default mode opens tab 0, the other one tab 2.
  EXPECT_EQ(Open()->CurrentTab(), 0);
  std::unique_ptr<TCurveOptionsModel> model = Open(TFocusMode::fmFocusActiveCurveTab);
  EXPECT_EQ(model->Tabs(), (std::vector<std::string>{"Chart", "First", "Second"}));
  ASSERT_EQ(model->CurrentTab(), 2);
  EXPECT_EQ(model->CurvePage.Title, "Second");
  EXPECT_TRUE(model->CurvePage.BackEnabled);
  EXPECT_FALSE(model->CurvePage.NextEnabled);
  EXPECT_TRUE(model->CurvePage.DeleteEnabled);

  // This refers to the model's own page, not to a copy. What is written here is what the model
  // saves, and after ChangeTab it holds the values of the newly shown curve.
  TCurveOptionsCurvePage& page = model->CurvePage;
  page.Title = "Settlement";
  page.LineStyle = 4;
  // Stored as 3, so the width is rounded to a whole number and not cut off to 2.
  page.LineWidth = 2.6;
  page.MarkerStyle = 7;  // no such shape: a square
  page.Interval = 0;     // the curve keeps at least 1
  page.Fit = true;
  page.FitIndex = 2;
  // Leaving a curve tab saves its page into that curve's pending copy before the next page is
  // filled. Without that the edits above would be overwritten by the values of the first curve.
  model->ChangeTab(1);
  // Saved into the pending copy, not yet into the chart.
  EXPECT_EQ(model->Pending(1).CurveTitle(), "Settlement");
  EXPECT_EQ(FGraph->Curves[1]->CurveTitle(), "Second");
  EXPECT_FALSE(model->CurvePage.BackEnabled);

  model->ApplySettings();
  // The reference is read again after the second ApplySettings below, so applying has to write
  // into the existing curve object and not put a new one in its place.
  const TCurve& curve = *FGraph->Curves[1];
  EXPECT_EQ(curve.CurveTitle(), "Settlement");
  EXPECT_EQ(curve.DisplayOptions().LineStyle, 4);
  EXPECT_EQ(curve.DisplayOptions().LineWidth, 3);
  EXPECT_EQ(curve.DisplayOptions().MarkerStyle, TPointShape::psSquare);
  EXPECT_EQ(curve.DisplayOptions().Interval(), 1);
  EXPECT_EQ(curve.DisplayOptions().Fitting, TFittingType::ftQuadratic);
  EXPECT_EQ(model->Tabs()[2], "Settlement");
  // Applying also stores the shown tab as the active curve: it was 2 at the start, and tab 1 is
  // shown now.
  EXPECT_EQ(FGraph->SettingsFlags.ActiveCurve, 1);
  EXPECT_TRUE(FGraph->Changed());

  // Without markers the other marker values stay.
  model->ChangeTab(2);
  model->SetMarkers(false);
  EXPECT_FALSE(model->CurvePage.MarkerControlsEnabled);
  // Typed while the marker controls are off, so the 9 must not reach the curve, although Markers
  // itself is saved as false.
  model->CurvePage.MarkerWidth = 9;
  model->ApplySettings();
  EXPECT_FALSE(curve.DisplayOptions().Markers);
  EXPECT_NE(curve.DisplayOptions().MarkerWidth, 9);
}

// Each Open builds a new model, so the rule is worked out afresh from the chart as it is at that
// line. A negative value rules out only its own axis, a fitted curve both.
TEST_F(CurveOptions, LogarithmicScalingIsOfferedWithoutFittingsAndNegativeValues) {
  EXPECT_TRUE(Open()->ChartPage.XLogEnabled);
  EXPECT_TRUE(Open()->ChartPage.YLogEnabled);
  TCurve& curve = *FGraph->Curves[1];
  // One negative X in one curve is enough to withdraw the logarithmic X axis for the whole chart.
  // Y is judged on its own and stays available.
  curve.Points[0].SetCoordinate(TAxes::XAxis, -1.0);
  EXPECT_FALSE(Open()->ChartPage.XLogEnabled);
  EXPECT_TRUE(Open()->ChartPage.YLogEnabled);
  // A point beyond the steps in use does not count.
  curve.Points[0].SetCoordinate(TAxes::XAxis, 1.0);
  curve.Points.back().SetCoordinate(TAxes::YAxis, -1.0);
  // With n points and n - 1 steps in use, the last point, the one with Y = -1, falls outside the
  // range that is checked.
  curve.SetNumSteps(static_cast<std::int32_t>(curve.Points.size()) - 1);
  EXPECT_TRUE(Open()->ChartPage.YLogEnabled);
  // No value in use is negative any more, so it is the fitting alone that now rules out both axes.
  curve.DisplayOptions().Fitting = TFittingType::ftSpline;
  EXPECT_FALSE(Open()->ChartPage.XLogEnabled);
  EXPECT_FALSE(Open()->ChartPage.YLogEnabled);
}

// Unlike the curve pages, the chart page writes straight into the chart when its tab is left, with
// no ApplySettings in between.
TEST_F(CurveOptions, TheChartPageReachesTheChartWhenItIsLeft) {
  FGraph->SettingsStrings.XLabel = "u_x# [m]";
  FGraph->SettingsStrings.YLabel = "@s#' [kPa]";
  FGraph->SettingsFlags.GridStyle = 3;
  FGraph->SettingsFlags.GridCol = 0x112233;
  std::unique_ptr<TCurveOptionsModel> model = Open();
  // Automatic scaling shows the ranges the window draws.
  model->OnGetBoundary = [](double& AXMin, double& AXMax, double& AYMin, double& AYMax) {
    AXMin = -1, AXMax = 7, AYMin = -2, AYMax = 8;
  };
  // Open has already filled the page, before the callback was set. It has to be shown again for
  // the drawn ranges to appear in it.
  model->ShowPage(0);
  TCurveOptionsChartPage& page = model->ChartPage;
  EXPECT_EQ(page.XMinimum, -1);
  EXPECT_EQ(page.YMaximum, 8);
  EXPECT_FALSE(page.XScaleEnabled);
  // The page shows the label without its codes. The stored label still has them, which matters
  // when the page is saved.
  EXPECT_EQ(page.XTitle, "u_x [m]");

  page.XAutomatic = false;
  // The limits could not be edited under automatic scaling. After the box is cleared, CheckState
  // brings the enabled controls in line with the page.
  model->CheckState(true, false);
  EXPECT_TRUE(page.XScaleEnabled);
  // The limits are entered the wrong way round, maximum 2 and minimum 5. Saving puts them in
  // order, so the chart gets 2 to 5.
  page.XMaximum = 2;
  page.XMinimum = 5;
  page.HorGrid = page.VerGrid = false;
  model->CheckState(false, false);
  EXPECT_FALSE(page.GridStyleEnabled);
  // Both grid directions are off, so the style and colour typed here are not taken over. The chart
  // keeps 3 and 0x112233 for when a grid is switched on again.
  page.GridStyle = 0;
  page.GridColor = 0;
  page.ChartName = "Settlements";
  page.YTitle = "Stress";
  // Leaving the tab is what saves the page, so the expectations on the chart only hold from here
  // on.
  model->ChangeTab(1);
  const TGraphSettingsFlags& f = FGraph->SettingsFlags;
  EXPECT_FALSE(f.XAutoScale);
  EXPECT_EQ(f.XMin, 2);
  EXPECT_EQ(f.XMax, 5);
  EXPECT_FALSE(f.HorGrid);
  EXPECT_EQ(f.GridStyle, 3);
  EXPECT_EQ(f.GridCol, 0x112233);
  EXPECT_EQ(FGraph->SettingsStrings.ChartTitle, "Settlements");
  // The untouched title keeps its codes; the changed one is taken as typed.
  EXPECT_EQ(FGraph->SettingsStrings.XLabel, "u_x# [m]");
  EXPECT_EQ(FGraph->SettingsStrings.YLabel, "Stress");
}

TEST_F(CurveOptions, ExchangingTheAxesSwapsThemOnce) {
  // One axis is made logarithmic so that the exchange shows in the scaling too: afterwards X is
  // linear and Y logarithmic.
  FGraph->SettingsFlags.XLin = false;
  // Both values are copied before applying, as the points themselves are changed by the exchange.
  const double x = FGraph->Curves[0]->Points[3].X(), y = FGraph->Curves[0]->Points[3].Y();
  std::unique_ptr<TCurveOptionsModel> model = Open();
  model->ChartPage.ExchangeAxes = true;
  model->ApplySettings();
  EXPECT_EQ(FGraph->Curves[0]->Points[3].X(), y);
  EXPECT_EQ(FGraph->Curves[0]->Points[3].Y(), x);
  EXPECT_TRUE(FGraph->SettingsFlags.XLin);
  EXPECT_FALSE(FGraph->SettingsFlags.YLin);
  // The request is used up by applying. If it stayed set, the next ApplySettings would swap the
  // axes back.
  EXPECT_FALSE(model->ChartPage.ExchangeAxes);
  EXPECT_FALSE(Open()->ChartPage.ExchangeAxes);
}

TEST_F(CurveOptions, MovingDeletingAndShowingCurves) {
  // With three curves the middle one has a neighbour on either side, and a deletion still leaves
  // two.
  FGraph->AddCurve().SetCurveTitle("Third");
  FGraph->SettingsFlags.ActiveCurve = 1;
  std::unique_ptr<TCurveOptionsModel> model = Open(TFocusMode::fmFocusActiveCurveTab);
  // Moving does not save the shown page first: its edits are lost.
  model->CurvePage.Title = "Unsaved";
  // The order changes in the chart itself, without Apply, and the shown tab follows the moved
  // curve from 1 to 2.
  model->MoveShownCurveNext();
  EXPECT_EQ(model->CurrentTab(), 2);
  EXPECT_EQ(FGraph->Curves[1]->CurveTitle(), "First");
  EXPECT_EQ(model->Tabs(), (std::vector<std::string>{"Chart", "Second", "First", "Third"}));
  model->MoveShownCurveBack();
  EXPECT_EQ(model->Tabs(), (std::vector<std::string>{"Chart", "First", "Second", "Third"}));

  model->ChangeTab(2);
  // The answer is queued first, because the question is asked and answered inside
  // DeleteShownCurve.
  FPrompts.Service().QueueAnswer(IDNO);
  model->DeleteShownCurve();
  EXPECT_EQ(FGraph->NrCurves(), 3);
  FPrompts.Service().QueueAnswer(IDYES);
  // After Yes the curve leaves the chart at once. "Third" moves up from index 2 to index 1, its
  // tab from 3 to 2, and the tab before the deleted one is shown.
  model->DeleteShownCurve();
  ASSERT_EQ(FGraph->NrCurves(), 2);
  EXPECT_EQ(FGraph->Curves[1]->CurveTitle(), "Third");
  EXPECT_EQ(model->Tabs(), (std::vector<std::string>{"Chart", "First", "Third"}));
  EXPECT_EQ(model->CurrentTab(), 1);
  EXPECT_EQ(FPrompts.Service().Requests().back().Text, "Are you sure you want to delete this curve ?");

  // Hiding the curve also clears its minimum and maximum on the page. The chart's curve learns of
  // both only through ApplySettings.
  model->SetShowCurve(false);
  EXPECT_FALSE(model->CurvePage.PhasesEnabled);
  EXPECT_FALSE(model->CurvePage.MinValues);
  EXPECT_FALSE(model->CurvePage.MaxValues);
  model->ApplySettings();
  EXPECT_FALSE(FGraph->Curves[0]->Visible());
  EXPECT_FALSE(FGraph->Curves[0]->IsMaximaShown());

  // The only curve can be neither deleted nor hidden.
  FPrompts.Service().QueueAnswer(IDYES);
  // This removes "First" and leaves "Third" as the only curve. The page is then shown again to see
  // the controls for a single curve.
  model->DeleteShownCurve();
  ASSERT_EQ(FGraph->NrCurves(), 1);
  model->ShowPage(1);
  EXPECT_FALSE(model->CurvePage.DeleteEnabled);
  EXPECT_FALSE(model->CurvePage.ShowEnabled);
  EXPECT_TRUE(model->CurvePage.Show);
}

TEST_F(CurveOptions, CrossSectionChartsOfferNoCurveSourcesOrOrthonormalAxes) {
  // The type is set before the model is opened, so that both the chart page and the curve page are
  // filled by the rules for cross sections.
  FGraph->SetGraphType(TGraphType::gtCrossSectionCurves);
  std::unique_ptr<TCurveOptionsModel> model = Open();
  EXPECT_FALSE(model->ChartPage.OrthonormalEnabled);
  EXPECT_TRUE(model->ChartPage.CrossSectionPanelVisible);
  model->ShowPage(1);
  EXPECT_FALSE(model->CurvePage.AddEnabled);
  EXPECT_FALSE(model->CurvePage.RegenerateEnabled);
  EXPECT_FALSE(model->CurvePage.PhasesEnabled);
  EXPECT_FALSE(model->CurvePage.MarkStartOfPhaseEnabled);
}

TEST_F(CurveOptions, DynamicsGroupsAndTheFourierCheck) {
  // The curves share the same kind of X data, so the only thing that differs between them in this
  // test is the time step.
  for (const auto& curve : FGraph->Curves) curve->PointX().SetProjectDataType(3);
  FGraph->Curves[0]->TimeStep = 0.01;
  FGraph->Curves[1]->TimeStep = 0.02;
  std::unique_ptr<TCurveOptionsModel> model = Open();
  EXPECT_TRUE(model->ChartPage.DynamicsVisible);
  // The group is visible but cannot be used, as 0.01 and 0.02 differ. The warning on the page
  // gives the reason.
  EXPECT_FALSE(model->ChartPage.DynamicsEnabled);
  EXPECT_EQ(model->ChartPage.NoSpectrumWarning, "The available curves have different time steps!");
  // A step of -1 does not count as constant. One such curve is enough for the other message, even
  // though the first curve still has 0.01.
  FGraph->Curves[1]->TimeStep = -1;
  model->ShowPage(0);
  EXPECT_EQ(model->ChartPage.NoSpectrumWarning, "There are no curves with a constant time step!");
  // Both steps are 0.01 again, so the spectrum is offered and the warning is emptied, not left
  // from the last time.
  FGraph->Curves[1]->TimeStep = 0.01;
  model->ShowPage(0);
  EXPECT_TRUE(model->ChartPage.IsSpectrumEnabled);
  EXPECT_EQ(model->ChartPage.NoSpectrumWarning, "");

  // A Fourier power chart whose curves differ becomes a normal one.
  FGraph->SetGraphType(TGraphType::gtFourierPower);
  // The check works on the chart directly. With equal steps it must leave the type alone.
  model->CheckFourierPowerGraph();
  EXPECT_EQ(FGraph->GraphType(), TGraphType::gtFourierPower);
  FGraph->Curves[1]->TimeStep = 0.02;
  model->CheckFourierPowerGraph();
  EXPECT_EQ(FGraph->GraphType(), TGraphType::gtNormal);
  // The Y label is renewed together with the type, otherwise the normal chart would keep the title
  // of the power spectrum.
  EXPECT_EQ(FGraph->SettingsStrings.YLabel, FGraph->GetAxesDescriptionWithUnits(TAxes::YAxis));

  FGraph->SetGraphType(TGraphType::gtPSA);
  model->ShowPage(0);
  EXPECT_TRUE(model->ChartPage.ResponseSpectrumVisible);
  EXPECT_FALSE(model->ChartPage.DynamicsVisible);
  // The switch takes effect in the chart at once, from PSA to DRF, and does not wait for Apply.
  model->SetResponseSpectrum(false);
  EXPECT_EQ(FGraph->GraphType(), TGraphType::gtDRF);
  EXPECT_EQ(FGraph->SettingsStrings.YLabel, FGraph->GetAxesDescriptionWithUnits(TAxes::YAxis));
}

TEST_F(CurveOptions, AFourierChartWithADifferingMiddleCurveBecomesNormalOnApply) {
  // A third curve is needed here, since with two there is no middle one that a comparison of first
  // and last would miss.
  FGraph->AddCurve().SetCurveTitle("Third");
  for (const auto& curve : FGraph->Curves) curve->PointX().SetProjectDataType(3);
  FGraph->SetGraphType(TGraphType::gtFourierPower);
  std::unique_ptr<TCurveOptionsModel> model = Open();
  // The steps are set after the model was opened. The check reads them from the chart's curves
  // when it is called, so the page need not be shown again.
  for (const auto& curve : FGraph->Curves) curve->TimeStep = 0.01;
  model->CheckFourierPowerGraph();
  EXPECT_EQ(FGraph->GraphType(), TGraphType::gtFourierPower);
  // First and last agree; the middle one differs.
  FGraph->Curves[1]->TimeStep = 0.02;
  model->CheckFourierPowerGraph();
  EXPECT_EQ(FGraph->GraphType(), TGraphType::gtNormal);
  EXPECT_EQ(FGraph->SettingsStrings.XLabel, FGraph->GetAxesDescriptionWithUnits(TAxes::XAxis));
  // Equal, but none above the tolerance: no spectrum either.
  FGraph->SetGraphType(TGraphType::gtFourierPower);
  // Steps of 0 pass the test for being equal, so only the test against the tolerance can turn the
  // chart back to normal. The type had to be set again because the previous check changed it.
  for (const auto& curve : FGraph->Curves) curve->TimeStep = 0;
  model->CheckFourierPowerGraph();
  EXPECT_EQ(FGraph->GraphType(), TGraphType::gtNormal);
}

TEST_F(CurveOptions, AFourierChartOffersTheOtherFrequenciesOnlyWhenAsked) {
  for (const auto& curve : FGraph->Curves) {
    curve->PointX().SetProjectDataType(3);
    curve->TimeStep = 0.01;
  }
  FGraph->SetGraphType(TGraphType::gtFourierPower);
  FGraph->SettingsFlags.SpecType = TSpecType::stFreq;
  std::unique_ptr<TCurveOptionsModel> model = Open();
  // A reference to the model's live page, so the expectations below see each later change without
  // fetching it again.
  const TCurveOptionsChartPage& p = model->ChartPage;
  EXPECT_FALSE(p.IsSpectrumVisible);
  EXPECT_TRUE(p.OtherFrequencyVisible);
  EXPECT_FALSE(p.StandardFrequencyVisible);
  EXPECT_FALSE(p.OtherFrequency);
  EXPECT_FALSE(p.OtherFrequencyButtonsEnabled);
  // Checking the box only unlocks the buttons. The kind of frequency changes when one is chosen
  // through SetSpecType, and then directly in the chart.
  model->SetOtherFrequency(true);
  EXPECT_TRUE(p.OtherFrequencyButtonsEnabled);
  model->SetSpecType(TSpecType::stPeriod);
  EXPECT_EQ(FGraph->SettingsFlags.SpecType, TSpecType::stPeriod);
  // Off again: the standard frequency.
  model->SetOtherFrequency(false);
  // Unchecking does more than lock the buttons: it also drops the chosen period and goes back to
  // stFreq, in the chart and on the page.
  EXPECT_EQ(FGraph->SettingsFlags.SpecType, TSpecType::stFreq);
  EXPECT_EQ(p.SpecType, TSpecType::stFreq);
  EXPECT_FALSE(p.OtherFrequencyButtonsEnabled);
  // Reopened on a period chart: the box checked.
  FGraph->SettingsFlags.SpecType = TSpecType::stAngFreq;
  // The box is worked out from the chart's type each time the page is filled: checked for
  // stAngFreq here, unchecked for stFreq at the start.
  model->ShowPage(0);
  EXPECT_TRUE(p.OtherFrequency);
  EXPECT_TRUE(p.OtherFrequencyButtonsEnabled);
}

TEST_F(CurveOptions, SwitchingResponseSpectrumKindsResetsTheSpectraAndBothTitles) {
  FGraph->SetGraphType(TGraphType::gtPSA);
  // These three entries stand in for a computed spectrum. They belong to the old kind, so the
  // switch has to empty them in every curve or the chart would go on showing the wrong results.
  for (const auto& curve : FGraph->Curves) curve->ComputedCurveData.resize(3);
  // Both labels get a text that no axis description gives, so that a label left as it was would be
  // noticed.
  FGraph->SettingsStrings.XLabel = FGraph->SettingsStrings.YLabel = "old";
  std::unique_ptr<TCurveOptionsModel> model = Open();
  EXPECT_TRUE(model->ChartPage.PSA);
  model->SetResponseSpectrum(false);
  EXPECT_EQ(FGraph->GraphType(), TGraphType::gtDRF);
  for (const auto& curve : FGraph->Curves) EXPECT_TRUE(curve->ComputedCurveData.empty());
  EXPECT_EQ(FGraph->SettingsStrings.XLabel, FGraph->GetAxesDescriptionWithUnits(TAxes::XAxis));
  EXPECT_EQ(FGraph->SettingsStrings.YLabel, FGraph->GetAxesDescriptionWithUnits(TAxes::YAxis));
  // The page's titles have to follow the labels as well. A page that kept "old" would look edited
  // by the user and write it back when saved.
  EXPECT_EQ(model->ChartPage.XTitle, FGraph->SettingsStrings.XLabel);
  EXPECT_EQ(model->ChartPage.YTitle, FGraph->SettingsStrings.YLabel);
  EXPECT_NE(FGraph->SettingsStrings.YLabel, "old");
}

TEST_F(CurveOptions, AriasInPercentChangesOnlyTheTitleUntilTheChartPageIsSaved) {
  FGraph->SetGraphType(TGraphType::gtArias);
  FGraph->SettingsFlags.IsAriasCurveInPercentage = false;
  std::unique_ptr<TCurveOptionsModel> model = Open();
  EXPECT_TRUE(model->ChartPage.AriasVisible);
  EXPECT_FALSE(model->ChartPage.IsSpectrumVisible);
  // The new title is shown at once, while the chart's flag waits until the page is saved.
  model->SetAriasInPercentage(true);
  EXPECT_FALSE(FGraph->SettingsFlags.IsAriasCurveInPercentage);
  // The flag is set by hand only so that the chart describes its axis in percent for the
  // comparison. It is put back afterwards, so that the last expectation can be met only by
  // SaveChartPage.
  FGraph->SettingsFlags.IsAriasCurveInPercentage = true;
  EXPECT_EQ(model->ChartPage.YTitle, FGraph->GetAxesDescriptionWithUnits(TAxes::YAxis));
  FGraph->SettingsFlags.IsAriasCurveInPercentage = false;
  model->SaveChartPage();
  EXPECT_TRUE(FGraph->SettingsFlags.IsAriasCurveInPercentage);
}

TEST_F(CurveOptions, TheSpectrumSettingsAndHidingActOnTheShownCurvesPendingCopy) {
  std::unique_ptr<TCurveOptionsModel> model = Open();
  EXPECT_FALSE(model->CurvePage.SpectrumVisible);
  model->ChangeTab(2);
  // The setting goes into the pending copy immediately, without leaving the tab. The define button
  // is enabled exactly when the standard spectrum is off.
  model->SetStandardSpectrum(false);
  EXPECT_TRUE(model->CurvePage.DefineEnabled);
  EXPECT_FALSE(model->Pending(1).SettingsFlags.AutoSpectrum);
  model->SetStandardSpectrum(true);
  EXPECT_FALSE(model->CurvePage.DefineEnabled);
  EXPECT_TRUE(model->Pending(1).SettingsFlags.AutoSpectrum);
  // The value is kept from before the toggle, so the test holds whichever way the curve starts:
  // the pending copy must differ from it, the chart's curve must not.
  const bool visible = model->Pending(1).Visible();
  model->ToggleShownCurveHidden();
  EXPECT_NE(model->Pending(1).Visible(), visible);
  EXPECT_EQ(FGraph->Curves[1]->Visible(), visible);
}

TEST_F(CurveOptions, PhasesOfAHundredEnabledPointsOfTwoHundredGiveOneHundredAndOneActiveSteps) {
  TCurve& curve = *FGraph->Curves[0];
  curve.Points.assign(200, TPointRec{});
  // Indexes 0 to 49 belong to phase 1, 50 to 149 to phase 2 and 150 to 199 to phase 3, which makes
  // 50, 100 and 50 points.
  for (std::size_t i = 0; i < curve.Points.size(); ++i) curve.Points[i].FPhaseNr = i < 50 ? 1 : (i < 150 ? 2 : 3);
  curve.SetNumSteps(200);
  // The sample's own phases go first, so that the three below are the only ones and just the 100
  // points of phase 2 are enabled.
  curve.Phases().clear();
  for (const auto& [number, enabled] : {std::pair{1, false}, std::pair{2, true}, std::pair{3, false}}) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = number;
    phase->Enabled = enabled;
    curve.Phases().push_back(std::move(phase));
  }
  // Results from before the phases were chosen. They must be gone once the choice is accepted.
  curve.ComputedCurveData.resize(4);
  std::unique_ptr<TCurveOptionsModel> model = Open();
  model->ChangeTab(1);
  int asked = 0;
  // The callback takes the place of the phases dialog. It is handed the chart's own curve and not
  // the pending copy, as the compared addresses show, and returning true accepts the choice.
  model->ShowPhases([&](TGraph&, TCurve& ACurve) {
    ++asked;
    EXPECT_EQ(&ACurve, &curve);
    return true;
  });
  EXPECT_EQ(asked, 1);
  // One more than the count, as the dialog has always stored it.
  EXPECT_EQ(model->Pending(0).NumActiveSteps(), 101);
  // The step count went to the pending copy, but the computed data is dropped from the chart's
  // curve straight away, without Apply.
  EXPECT_TRUE(curve.ComputedCurveData.empty());
  EXPECT_TRUE(FGraph->Changed());
}

TEST_F(CurveOptions, TheClipboardEntryNeedsTwoLinesWhoseFirstHasTwoFields) {
  // Spaces separate fields just as tabs do, and a quoted text is one field whatever it contains.
  // So "a b" in quotes followed by a tab and 2 has two fields, while the same quoted text alone
  // has one and is refused.
  const struct {
    std::string Text;
    bool Holds;
  } cases[] = {{"", false},
               {"1\t2", false},
               {"1\n2\t3", false},
               {"1 2\n3 4", true},
               {"\"a b\"\t2\r\n3\t4", true},
               {"\"a b\"\n3\t4", false}};
  for (const auto& c : cases) EXPECT_EQ(TCurveOptionsModel::TextHoldsCurveData(c.Text), c.Holds) << c.Text;
}

TEST_F(CurveOptions, AddingCurvesFromProjects) {
  // A container without any points. The loader hands out its address, so it is declared before the
  // model and outlives it.
  TCurveDataContainer empty(nullptr, nullptr);
  std::vector<TCurveDataContainerLoaderMode> modes;
  std::unique_ptr<TCurveOptionsModel> model = Open();
  // The fake loader notes which source was asked for and gives the same empty container each time.
  // The test keeps ownership of it.
  model->CurveDataContainerLoader = [&](TCurveDataContainerLoaderMode AMode, const std::string&) {
    modes.push_back(AMode);
    return &empty;
  };
  {
    ScopedCurveGeneration generation(true);
    // Another project without points: a warning and nothing added.
    model->AddCurveFromSource(TCurveDataContainerLoaderMode::cdlmNewExternalAll);
    EXPECT_EQ(generation.Calls, 0);
    EXPECT_EQ(FPrompts.Service().Requests().back().Text, "The selected project has no data for curves.");
    // Unless both axes show project data.
    FGraph->GroupX = TCurveDataGroup::cdgStep;
    // With steps on X and times on Y the empty container is no longer an obstacle, so the dialog
    // is reached this time.
    FGraph->GroupY = TCurveDataGroup::cdgTime;
    model->AddCurveFromSource(TCurveDataContainerLoaderMode::cdlmNewExternalCXX);
    EXPECT_EQ(generation.Calls, 1);
    // The chart has two curves, so the new one is asked for as number 3, and the fake answers by
    // appending it.
    EXPECT_EQ(generation.CurveNos.back(), 3);
    EXPECT_EQ(model->Tabs().back(), "Generated");
    EXPECT_EQ(model->CurrentTab(), 3);
    EXPECT_EQ(model->Pending(2).CurveTitle(), "Generated");
  }
  {
    // A cancelled generation leaves the chart and the tabs.
    ScopedCurveGeneration generation(false);
    model->AddCurveFromSource(TCurveDataContainerLoaderMode::cdlmCurrent);
    EXPECT_EQ(generation.Calls, 1);
    EXPECT_EQ(FGraph->NrCurves(), 3);
    // The chart tab and three curves, the same as before the cancelled attempt.
    EXPECT_EQ(model->Tabs().size(), 4u);
  }
  // Without a loader's data nothing is asked.
  model->CurveDataContainerLoader = [](TCurveDataContainerLoaderMode, const std::string&) { return nullptr; };
  // This fake would add a curve if it were asked, so zero calls can only come from the loader
  // returning nothing.
  ScopedCurveGeneration generation(true);
  model->AddCurveFromSource(TCurveDataContainerLoaderMode::cdlmCurrent);
  EXPECT_EQ(generation.Calls, 0);
  // The first source is in the list although it ended in the warning: loading comes before the
  // check for points. The loader that returns null records nothing.
  EXPECT_EQ(modes, (std::vector<TCurveDataContainerLoaderMode>{TCurveDataContainerLoaderMode::cdlmNewExternalAll,
                                                               TCurveDataContainerLoaderMode::cdlmNewExternalCXX,
                                                               TCurveDataContainerLoaderMode::cdlmCurrent}));
}

TEST_F(CurveOptions, AClipboardCurveIsRegeneratedOnTheCurrentProject) {
  // A clipboard with fixed contents, so that the test neither depends on nor changes the one of
  // the system. Its text has three lines of two fields, enough to count as curve data.
  class TTextClipboard : public IClipboard {
  public:
    bool IsAvailable() const override { return true; }
    std::string GetText() override { return "1\t2\n3\t4\n5\t6"; }
    void SetText(const std::string&) override {}
    void AssignGraphic(const TObject&) override {}
  };
  const auto previous = SetClipboardService(std::make_shared<TTextClipboard>());
  std::unique_ptr<TCurveOptionsModel> model = Open();
  model->AddCurveFromClipboard();
  // The previous service goes back right after its one use and before the first ASSERT, which
  // could end the test early and leave the fake in place for others.
  SetClipboardService(previous);
  ASSERT_EQ(FGraph->NrCurves(), 3);
  ASSERT_EQ(model->CurrentTab(), 3);
  EXPECT_EQ(model->CurvePage.DataLocation, "Clipboard");
  EXPECT_EQ(model->CurvePage.DataLocationHint, "");

  TCurveDataContainer empty(nullptr, nullptr);
  std::vector<TCurveDataContainerLoaderMode> modes;
  model->CurveDataContainerLoader = [&](TCurveDataContainerLoaderMode AMode, const std::string&) {
    modes.push_back(AMode);
    return &empty;
  };
  // Both axes of the first curve show project data: the empty data is enough.
  for (TPointOrigin* origin : {&FGraph->Curves[0]->PointX(), &FGraph->Curves[0]->PointY()}) {
    // The contour type is cleared along with setting the project data type, so that the axis
    // counts as showing project data.
    origin->SetContourType(TContourType::ctNone);
    origin->SetProjectDataType(1);
  }
  ScopedCurveGeneration generation(true);
  // Regenerating applies the page first, so this title reaches the curve and is then replaced by
  // the one the generation sets. Seeing "Typed" afterwards would mean the page was not filled
  // again.
  model->CurvePage.Title = "Typed";
  model->RegenerateShownCurve();
  // A clipboard curve has no project of its own to load from, so the current one is asked for.
  EXPECT_EQ(modes, (std::vector<TCurveDataContainerLoaderMode>{TCurveDataContainerLoaderMode::cdlmCurrent}));
  // Number 3 exists already, so the fake retitles that curve and appends nothing.
  EXPECT_EQ(generation.CurveNos, (std::vector<std::int32_t>{3}));
  // Applied first, then the generated curve's settings shown.
  EXPECT_EQ(model->CurvePage.Title, "Regenerated");
  EXPECT_EQ(model->Pending(2).CurveTitle(), "Regenerated");
}

}  // namespace curve_options_test
}  // namespace qvx
