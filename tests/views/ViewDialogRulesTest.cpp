// The rules of the viewpoint, legend and scale-factor dialogs without widgets.
#include "ui/views/ViewDialogRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "visualization/core/LegendData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ScaleFactorManager.h"

namespace qvx {
namespace view_dialog_rules_test {

// ShownDegrees takes radians, rounds to a whole degree and brings the result into the half-turn
// range: 200 degrees becomes 200 - 360 = -160, and -190 becomes 170.
TEST(ViewpointRulesTest, AnglesShowAsWholeDegreesAndTypedOnesWrap) {
  const double degree = std::numbers::pi / 180;
  EXPECT_EQ(ShownDegrees(3.6 * degree), 4);
  EXPECT_EQ(ShownDegrees(-3.4 * degree), -3);
  EXPECT_EQ(ShownDegrees(200 * degree), -160);
  EXPECT_EQ(ShownDegrees(-190 * degree), 170);
  // Not-a-number has no angle to show and becomes 0.
  EXPECT_EQ(ShownDegrees(std::nan("")), 0);
  // Typed angles keep their fraction and move by whole turns. Both 180 and -180 stay as typed,
  // while from outside the range the sign flips: -540 + 720 = 180 and 540 - 720 = -180.
  const std::pair<double, double> wraps[] = {{190, -170},  {-540, 180},  {540, -180},    {180, 180},
                                             {-180, -180}, {45.5, 45.5}, {370.25, 10.25}};
  for (const auto& [typed, shown] : wraps) EXPECT_DOUBLE_EQ(WrapDegrees(typed), shown) << typed;
}

TEST(ViewpointRulesTest, TheDefaultViewIsAFreshCamerasAndTheDialogShowsWhatItApplied) {
  TPlotWorldGimbleLock fresh(nullptr);
  TPlotWorldGimbleLock turned(nullptr);
  // Turning the second camera first matters: otherwise it would equal the fresh one already, and
  // applying the default view would prove nothing.
  ApplyViewpoint(turned, 0, -90);
  std::int32_t a1 = 0, a2 = 0;
  ViewpointAnglesOf(turned, a1, a2);
  EXPECT_EQ(a1, 0);
  EXPECT_EQ(a2, -90);
  // The default view is expected as the last standard viewpoint, so an entry appended behind it
  // breaks this test.
  const TStandardViewpoint& standard = StandardViewpoints().back();
  EXPECT_EQ(standard.Caption, "Default view");
  ApplyViewpoint(turned, standard.Angle1, standard.Angle2);
  // The angles pass through a conversion from degrees, hence a tolerance instead of exact
  // equality.
  EXPECT_NEAR(turned.ZAngle(), fresh.ZAngle(), 1e-12);
  EXPECT_NEAR(turned.XAngle(), fresh.XAngle(), 1e-12);
}

TEST(LegendRulesTest, SpinStepsFollowTheRange) {
  EXPECT_DOUBLE_EQ(LegendSpinStep(3, 3, 12), 12) << "no range: the default intervals";
  // The step is small against the range: 10 for a range of 1234 and 0.01 for a range of 0.5, both
  // with 5 intervals. An empty range such as 3 to 3 gives the passed interval count, 12, instead.
  EXPECT_NEAR(LegendSpinStep(0, 1234, 5), 10, 1e-6);
  EXPECT_NEAR(LegendSpinStep(0.25, 0.75, 5), 0.01, 1e-8);
}

TEST(LegendRulesTest, AutomaticStoresTheDisplayedRangeAndLeavingKeepsMinimumBelowMaximum) {
  TLegendData legend;
  legend.SetAutoScale(false);
  legend.SetMinMaxValues(0, 10);
  // The last two arguments are the range on display, which differs on purpose from the legend's
  // own 0 to 10, so that the stored values show which one was used.
  TLegendDialogModel model(legend, -2, 7);
  // A minimum of 20 lies above the maximum; leaving the field ends with both values equal, not
  // crossed. The maximum of -50 below is the mirror case.
  model.Values.Minimum = 20;
  model.LeaveMinimum();
  EXPECT_DOUBLE_EQ(model.Values.Minimum, model.Values.Maximum);
  model.Values.Maximum = -50;
  model.LeaveMaximum();
  EXPECT_DOUBLE_EQ(model.Values.Maximum, model.Values.Minimum);

  // With Automatic on, the typed limits 100 and 200 and the 77 intervals must not reach the
  // legend; Store writes the displayed range and the default interval count.
  model.Values.Automatic = true;
  model.Values.Minimum = 100;
  model.Values.Maximum = 200;
  model.Values.Intervals = 77;
  model.Store(legend);
  EXPECT_TRUE(legend.AutoScale());
  EXPECT_EQ(legend.NumberIntervals(), legend.DefaultNumberIntervals());
  // The expected limits go through a second legend, so anything SetMinMaxValues does to them
  // applies to both sides of the comparison.
  TLegendData displayed;
  displayed.SetMinMaxValues(-2, 7);
  EXPECT_DOUBLE_EQ(legend.GetMinValue(), displayed.GetMinValue());
  EXPECT_DOUBLE_EQ(legend.GetMaxValue(), displayed.GetMaxValue());
  model.SetGrayScale(true);
  EXPECT_EQ(model.Values.ColorMode, 1);
}

TEST(ScaleRulesTest, TabsKeepEachGroupOnceInOrderAndOnlyTheConnectivityTabHasANote) {
  using enum TScaleGroup;
  TScaleFactorManager manager(10, 1);
  manager.SetAutoScaleFactor(sgDeformation, 5);
  manager.SetAutoScaleFactor(sgConnectivityPlot, 0);
  const auto tabs =
      ScaleTabs(manager, {sgDeformation, sgForce}, {sgConnectivityPlot, sgDeformation}, sgDeformation, true);
  // The two lists name four groups, but sgDeformation occurs in both and keeps only its first
  // place, which leaves three tabs. The assertion guards the indexing that follows.
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0].Group, sgDeformation);
  EXPECT_TRUE(tabs[0].TrueScaleAllowed);
  EXPECT_EQ(tabs[1].Group, sgForce);
  EXPECT_FALSE(tabs[1].TrueScaleAllowed) << "true scale only for the display's group";
  EXPECT_EQ(tabs[2].Group, sgConnectivityPlot);
  EXPECT_EQ(tabs[2].Message, kConnectivityGapMessage);
  EXPECT_TRUE(tabs[0].Message.empty());
  // With the last argument false, true scale is refused even for the display's own group.
  EXPECT_FALSE(ScaleTabs(manager, {sgDeformation}, {}, sgDeformation, false)[0].TrueScaleAllowed);
  EXPECT_FALSE(TScaleFrameModel(manager, sgConnectivityPlot, false).LogarithmicAllowed());
  EXPECT_TRUE(TScaleFrameModel(manager, sgDeformation, false).LogarithmicAllowed());
}

TEST(ScaleRulesTest, ManualFactorsAreCappedZeroBecomesOneAndLogAutoResetsTheLogManualFactor) {
  using enum TScaleGroup;
  using enum TScalingType;
  TScaleFactorManager manager(10, 1);
  manager.SetAutoScaleFactor(sgDeformation, 0.05);
  TScaleFrameModel frame(manager, sgDeformation, false);
  const double maximum = frame.MaxValue();
  // The steps below need room under the cap: 0.3 times 5 gives 1.5, which must come out uncapped.
  ASSERT_GT(maximum, 1.5);
  frame.Choose(stManualScaling);
  EXPECT_TRUE(frame.EditEnabled());
  // A factor of zero is replaced by 1 on entry, so a later multiplication has something to work
  // on.
  frame.Enter(0);
  EXPECT_DOUBLE_EQ(frame.EditValue(), 1);
  frame.Enter(0.3);
  frame.Multiply(5);
  EXPECT_DOUBLE_EQ(frame.EditValue(), 1.5);
  // Half the maximum times 5 would be 2.5 times the maximum, so Multiply has to apply the cap just
  // as Enter does.
  frame.Enter(maximum / 2);
  frame.Multiply(5);
  EXPECT_DOUBLE_EQ(frame.EditValue(), maximum) << "capped at the maximum";
  frame.Enter(maximum * 10);
  EXPECT_DOUBLE_EQ(frame.EditValue(), maximum);
  frame.Apply(manager);
  EXPECT_EQ(manager.GetScalingType(sgDeformation), stManualScaling);
  EXPECT_DOUBLE_EQ(manager.GetScaleFactorOfType(sgDeformation, stManualScaling), maximum);

  // An arbitrary earlier manual factor: after applying automatic logarithmic scaling it must have
  // been overwritten by the automatic one.
  manager.SetScaleFactorOfType(sgDeformation, stLogManualScaling, 3);
  TScaleFrameModel logFrame(manager, sgDeformation, false);
  logFrame.Choose(stLogAutoScaling);
  EXPECT_FALSE(logFrame.EditEnabled());
  logFrame.Apply(manager);
  EXPECT_EQ(manager.GetScalingType(sgDeformation), stLogAutoScaling);
  EXPECT_DOUBLE_EQ(manager.GetScaleFactorOfType(sgDeformation, stLogManualScaling),
                   manager.GetScaleFactorOfType(sgDeformation, stLogAutoScaling));
}

}  // namespace view_dialog_rules_test
}  // namespace qvx
