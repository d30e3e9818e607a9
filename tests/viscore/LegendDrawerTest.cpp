/*
 * Draws legends onto a recording canvas and checks the calls it kept: texts, filled polygons,
 * lines and their pixel positions. A test sets a range on the legend, hands it to a drawer,
 * chooses unit, power and mode, draws, and then reads the canvas and the drawer's layout getters.
 * Getters such as OffsetTop are read after the draw, since the expected positions are built from
 * them. Y grows downwards, so the legend's minimum has the largest Y. The last test needs no
 * canvas and calls the static scale rounding directly.
 */
#include "visualization/core/LegendDrawer.h"

#include <gtest/gtest.h>

#include "runtime/FormatSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/SystemColors.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/LocalizedNumbers.h"
#include "visualization/core/ScaleFactorManager.h"

namespace qvx {
namespace legend_drawer_test {

using test::TCanvasOp;
using test::TRecordingCanvas;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Shared state for the drawing tests. GoogleTest builds a new fixture object per test, so the
// legend and the canvas start fresh and recorded calls do not carry over from one test to the
// next.
class LegendDrawerTest : public ::testing::Test {
protected:
  // A legend of exactly AMin .. AMax in ACount intervals.
  void MakeLegend(double AMin, double AMax, int ACount) {
    // Automatic scaling is switched off before the range is set. With 0, 20 and 20 the boundaries
    // lie 1 apart, so a boundary's number equals its value, which the label expectations use.
    FLegend.SetAutoScale(false);
    FLegend.SetNumberIntervals(ACount);
    FLegend.SetMinMaxValues(AMin, AMax);
    FLegend.SetMinValue(AMin);
    FLegend.SetMaxValue(AMax);
  }
  // A frame whose body (below title, above margin) is ABodyHeight pixels high.
  TRect FrameWithBody(int ABodyHeight, bool AOnScreen = true) {
    // Title height and bottom margin are read back from a trial draw on a canvas of its own, so
    // FCanvas records nothing here. Call MakeLegend first, as a legend without a valid range draws
    // nothing. With a title of 34 and a margin of 40, a body of 400 gives a frame of 474.
    TRecordingCanvas probe;
    TLegendDrawer drawer(&FLegend);
    drawer.DrawToCanvas(probe, {0, 0, 100, 1000}, AOnScreen);
    return {0, 0, 100, ABodyHeight + drawer.TitleHeight() + drawer.BottomMargin()};
  }
  // Removes leading blanks but keeps trailing ones. The blanks come from padding, as in "  0.00".
  static std::vector<std::string> Trimmed(const std::vector<std::string>& ATexts) {
    std::vector<std::string> out;
    for (const auto& t : ATexts) {
      const auto first = t.find_first_not_of(' ');
      // A text of blanks, such as the title drawn without unit and power, becomes an empty string
      // and keeps its place, so counts still include it.
      out.push_back(first == std::string::npos ? std::string() : t.substr(first));
    }
    return out;
  }

  // Members are built in the order of declaration and destroyed in reverse, so this one exists
  // before the legend and outlives it.
  test::ScopedRegistry FRegistry;
  TLegendData FLegend;
  TRecordingCanvas FCanvas;
};

TEST_F(LegendDrawerTest, LayoutOfTheFrame) {
  MakeLegend(0, 1, 4);
  TLegendDrawer drawer(&FLegend);
  // The frame is left, top, right, bottom: 100 wide and 500 high. The body starts at 20 + 34 = 54,
  // and the left inset is 22 − 10 = 12.
  drawer.DrawToCanvas(FCanvas, {10, 20, 110, 520}, true);
  // Sample "Wg^W#_g#": 15 high, the superscript reaches 4 above, the subscript 4 below: 23; 1.5 × 23 = 34.5 → 34.
  EXPECT_EQ(drawer.TitleHeight(), 34);
  EXPECT_EQ(drawer.BottomMargin(), 40);
  EXPECT_EQ(drawer.OffsetTop(), 54);
  EXPECT_EQ(drawer.OffsetLeft(), 22);
  EXPECT_EQ(drawer.DrawHeight(), 500 - 34 - 40);
  EXPECT_EQ(drawer.DrawWidth(), 100);

  // Resolution and the on-screen flag change together here. The left inset doubles to 24, giving
  // 10 + 24 = 34, while the bottom margin drops from 40 to 20.
  FCanvas.SetFontPixelsPerInch(192);
  drawer.DrawToCanvas(FCanvas, {10, 20, 110, 520}, false);
  EXPECT_EQ(drawer.BottomMargin(), 20);
  EXPECT_EQ(drawer.OffsetLeft(), 34);
}

TEST_F(LegendDrawerTest, ALegendWithoutRangeOrRoomDrawsNothingAtAll) {
  struct Case {
    const char* name;
    bool validRange;
    int unitPower;
    int frameHeight;
  };
  // 74 is exactly the title height of 34 plus the margin of 40, so the body height is 0. In that
  // case the title is not drawn either.
  for (const Case& c : {Case{"no valid range", false, 0, 500}, Case{"unit power 100", true, 100, 500},
                        Case{"no height after title and margin", true, 0, 74}}) {
    SCOPED_TRACE(c.name);
    TLegendData legend;
    if (c.validRange) {
      legend.SetAutoScale(false);
      legend.SetMinMaxValues(0, 1);
    }
    for (const TLegendMode mode :
         {TLegendMode::lmShading, TLegendMode::lmLines, TLegendMode::lmColorLines, TLegendMode::lmShadingIso}) {
      // A new canvas per mode, so that a call recorded in one mode cannot count against another.
      TRecordingCanvas canvas;
      TLegendDrawer drawer(&legend);
      drawer.SetLegendParameters("kN", c.unitPower, mode);
      drawer.DrawToCanvas(canvas, {0, 0, 100, c.frameHeight}, true);
      EXPECT_TRUE(canvas.Calls.empty());
    }
  }
}

TEST_F(LegendDrawerTest, UnitTextOfTheTitle) {
  struct Case {
    const char* unit;
    int power;
    const char* expected;
  };
  TLegendDrawer drawer(&FLegend);
  // Blanks around the unit are dropped, and a lone "-" counts as no unit. A power of 0 is not
  // written, and with neither unit nor power the brackets go too. The "#" closes the superscript
  // opened by "^".
  for (const Case& c : {Case{"kN", 0, "[kN]"}, Case{" kN ", 3, "[*10^3# kN]"}, Case{"", -6, "[*10^-6#]"},
                        Case{"-", -3, "[*10^-3#]"}, Case{"", 0, ""}}) {
    drawer.SetLegendParameters(c.unit, c.power, TLegendMode::lmShading);
    EXPECT_EQ(drawer.GetUnitText(), c.expected) << c.unit << " " << c.power;
  }
  // No unit and no power: a single blank is drawn as the title.
  MakeLegend(0, 1, 4);
  drawer.SetLegendParameters("", 0, TLegendMode::lmShading);
  drawer.DrawToCanvas(FCanvas, {0, 0, 100, 500}, true);
  EXPECT_EQ(FCanvas.Texts().front(), " ");
}

TEST_F(LegendDrawerTest, TwentyIntervalsInFourHundredPixelsLabelEverySecondBoundaryAndTheMaximum) {
  MakeLegend(0, 20, 20);
  TLegendDrawer drawer(&FLegend);
  drawer.SetLegendParameters("m", 0, TLegendMode::lmShading);
  drawer.DrawToCanvas(FCanvas, FrameWithBody(400), true);
  ASSERT_EQ(drawer.DrawHeight(), 400);
  ASSERT_EQ(FCanvas.TextHeight("Wg"), 15);
  // The step is the smallest one whose labels have enough room: one interval gives 400 / 20 = 20
  // pixels, two give 40.
  EXPECT_EQ(drawer.GetLabelStep(20), 2);  // spacing 20 < 27 ≤ 40

  const auto texts = FCanvas.Texts();
  ASSERT_FALSE(texts.empty());
  // The first text is the title, so the value labels start at the second.
  const std::vector<std::string> labels(texts.begin() + 1, texts.end());
  std::vector<std::string> expected;
  for (int v = 0; v <= 20; v += 2) expected.push_back(test::LocalizedNumbers(std::to_string(v) + ".00"));
  EXPECT_EQ(Trimmed(labels), expected);
  EXPECT_EQ(labels.front(), test::LocalizedNumbers("  0.00"));  // "%6.2f"

  // Interval 0 lies at the bottom; each band is filled in its legend colour.
  const auto fills = FCanvas.OfKind(TCanvasOp::Polygon);
  ASSERT_EQ(fills.size(), 20u);
  const int top = drawer.OffsetTop();
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fills[i].BrushColor, FLegend.MakeLegendColor(i, clBtnFace));
    // Points 0 and 1 are the lower corners and point 2 is an upper one. Band 0 runs from top + 400
    // up to top + 380. The width of 35 is 35 % of the drawing width of 100.
    EXPECT_EQ(fills[i].Points[0].Y, top + 400 - 20 * i);
    EXPECT_EQ(fills[i].Points[2].Y, top + 400 - 20 * (i + 1));
    EXPECT_EQ(fills[i].Points[1].X - fills[i].Points[0].X, 35);
  }
  // Black lines across the bar at the labelled boundaries, then a black outline.
  const auto lines = FCanvas.OfKind(TCanvasOp::Line);
  // Ten lines stand against eleven labels. The second line belongs to boundary 2, at 400 − 2 × 20
  // = 360.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1].Points[0].Y, top + 360);
  EXPECT_EQ(lines[1].PenColor, 0);
  const auto outline = FCanvas.OfKind(TCanvasOp::Polyline);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0].Points.size(), 5u);
  // Labels end at three quarters of the width.
  const auto textCalls = FCanvas.OfKind(TCanvasOp::Text);
  // Labels are right-aligned: the start differs with the text width, but start plus width is
  // constant. Index 1 is the first label after the title.
  EXPECT_EQ(textCalls[1].Points[0].X + FCanvas.TextWidth(textCalls[1].Text), drawer.OffsetLeft() + 75);
  EXPECT_EQ(textCalls[1].BrushStyle, TBrushStyle::bsClear);
}

// Long labels of a negative range (−1204.70 … −1202.70) start right of the bar, and every label is drawn after
// every band, so that no band covers its minus sign.
TEST_F(LegendDrawerTest, LongNegativeLabelsStayRightOfTheBarAndAboveItsBands) {
  MakeLegend(-1204.7, -1202.7, 4);
  TLegendDrawer drawer(&FLegend);
  drawer.SetLegendParameters("kN/m²", 0, TLegendMode::lmShading);
  drawer.DrawToCanvas(FCanvas, FrameWithBody(400), true);
  const int barRight = drawer.OffsetLeft() + 35;
  // firstLabel starts past the last call so that the minimum works from the first match on. The
  // boundaries run from −1204.70 to −1202.70 in steps of 0.50, so "120" occurs in each of these
  // labels but not in the title.
  std::size_t lastFill = 0, firstLabel = FCanvas.Calls.size();
  for (std::size_t i = 0; i < FCanvas.Calls.size(); ++i) {
    const auto& call = FCanvas.Calls[i];
    if (call.Kind == TCanvasOp::Polygon) lastFill = i;
    if (call.Kind == TCanvasOp::Text && call.Text.find("120") != std::string::npos) {
      firstLabel = std::min(firstLabel, i);
      const std::size_t digits = call.Text.find_first_not_of(' ');
      // The text may start with blanks, which cover nothing visible. Their width is added to the
      // start, so the position compared with the bar is that of the minus sign.
      EXPECT_GT(call.Points[0].X + FCanvas.TextWidth(call.Text.substr(0, digits)), barRight) << call.Text;
      EXPECT_EQ(call.Text.find_first_not_of(' '), call.Text.find('-')) << call.Text;
    }
  }
  EXPECT_LT(lastFill, firstLabel);
  EXPECT_EQ(Trimmed(FCanvas.Texts()).back(), test::LocalizedNumbers("-1202.70"));
}

TEST_F(LegendDrawerTest, AValueLabelAtTheVeryTopIsLeftOut) {
  // 1200 pixels: every boundary labelled, but the maximum's top row (34 − 8 = 26) does not exceed 12 + 15.
  MakeLegend(0, 20, 20);
  TLegendDrawer drawer(&FLegend);
  drawer.DrawToCanvas(FCanvas, FrameWithBody(1200), true);
  // 1200 / 20 = 60 pixels per interval is more than the 27 needed, so no boundary is skipped for
  // lack of spacing.
  ASSERT_EQ(drawer.GetLabelStep(20), 1);
  const auto labels = Trimmed(FCanvas.Texts());
  EXPECT_EQ(labels.size(), 21u);  // title and boundaries 0 .. 19
  EXPECT_EQ(labels.back(), test::LocalizedNumbers("19.00"));
}

TEST_F(LegendDrawerTest, IsoMarkerInTheModesThatPickAnIsoValue) {
  MakeLegend(0, 10, 10);
  FLegend.SetIsoValue(2.5);
  FLegend.SetIsoColor(0x00FF00);
  for (const TLegendMode mode : {TLegendMode::lmShading, TLegendMode::lmShadingIso, TLegendMode::lmQuality}) {
    TRecordingCanvas canvas;
    TLegendDrawer drawer(&FLegend);
    drawer.SetLegendParameters("", 0, mode);
    drawer.DrawToCanvas(canvas, FrameWithBody(400), true);
    std::vector<test::TCanvasCall> markers;
    // The boundary lines are recorded as lines too; the pen width of 3 tells the marker from them.
    for (const auto& line : canvas.OfKind(TCanvasOp::Line))
      if (line.PenWidth == 3) markers.push_back(line);
    if (mode == TLegendMode::lmShading) {
      EXPECT_TRUE(markers.empty());
      continue;
    }
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].PenColor, 0x00FF00);
    // 2.5 is a quarter of 0 .. 10, so the marker lies 100 pixels above the bottom of the 400: 400
    // − 100 = 300 below the top.
    EXPECT_EQ(markers[0].Points[0].Y, drawer.OffsetTop() + 300);
    EXPECT_EQ(markers[0].Points[1].X - markers[0].Points[0].X, 45);
    // The pen width must be back at 1 after the marker, or later lines would be drawn thick.
    EXPECT_EQ(canvas.GetPenWidth(), 1);
  }
  // An iso value that is not a number draws no marker and no broken coordinate.
  FLegend.SetIsoValue(kNaN);
  TLegendDrawer drawer(&FLegend);
  drawer.SetLegendParameters("", 0, TLegendMode::lmShadingIso);
  drawer.DrawToCanvas(FCanvas, FrameWithBody(400), true);
  for (const auto& line : FCanvas.OfKind(TCanvasOp::Line)) EXPECT_EQ(line.PenWidth, 1);
  EXPECT_TRUE(FCanvas.CoordinatesWithin(10000));
}

TEST_F(LegendDrawerTest, PosToValueInBothModes) {
  MakeLegend(-5, 15, 10);
  TLegendDrawer drawer(&FLegend);
  drawer.SetLegendParameters("", 0, TLegendMode::lmShading);
  drawer.DrawToCanvas(FCanvas, FrameWithBody(400), true);
  double value = 0;
  // Plain shading has no iso value to pick, so a position inside the body is refused as well.
  EXPECT_FALSE(drawer.PosToValue(0, drawer.OffsetTop() + 200, value));

  drawer.SetLegendParameters("", 0, TLegendMode::lmShadingIso);
  drawer.DrawToCanvas(FCanvas, FrameWithBody(400), true);
  const int top = drawer.OffsetTop();
  // The top edge is the maximum and the bottom edge the minimum, both included. X plays no part: 0
  // and 999 are both accepted.
  ASSERT_TRUE(drawer.PosToValue(0, top, value));
  EXPECT_DOUBLE_EQ(value, 15);
  ASSERT_TRUE(drawer.PosToValue(999, top + 400, value));
  EXPECT_DOUBLE_EQ(value, -5);
  ASSERT_TRUE(drawer.PosToValue(0, top + 100, value));
  // A quarter of the way down: 15 − 20 × 100 / 400 = 10.
  EXPECT_DOUBLE_EQ(value, 10);
  EXPECT_FALSE(drawer.PosToValue(0, top - 1, value));
  // One pixel beyond either edge is refused, not clamped to the nearest end.
  EXPECT_FALSE(drawer.PosToValue(0, top + 401, value));
}

TEST_F(LegendDrawerTest, IsoLineLettersGoPastZWithFiftyThreeIntervals) {
  MakeLegend(0, 53, 53);
  TLegendDrawer drawer(&FLegend);
  drawer.SetLegendParameters("", 0, TLegendMode::lmLines);
  drawer.DrawToCanvas(FCanvas, FrameWithBody(53 * 30), true);
  ASSERT_EQ(drawer.GetLabelStep(53), 1);
  std::vector<test::TCanvasCall> captions;
  // A caption is a letter, a blank and a colon. The values are separate texts, so this filter
  // leaves them out.
  for (const auto& call : FCanvas.OfKind(TCanvasOp::Text))
    if (call.Text.size() == 3 && call.Text[2] == ':') captions.push_back(call);
  // Boundaries 0, 2, .. 52 make 27 captions. Letters follow the character code, so the one after
  // "Z" is 'A' + 26 = "[".
  ASSERT_EQ(captions.size(), 27u);  // every second boundary: m = 2
  EXPECT_EQ(captions.front().Text, "A :");
  EXPECT_EQ(captions.back().Text, "[ :");
  EXPECT_EQ(captions.back().FontColor, 0);
  // Rows are a 27th of the height apart; the value stands at the same point after seven blanks.
  EXPECT_EQ(captions[1].Points[0].Y - captions[0].Points[0].Y, 59);  // round(1590 / 27)
  const auto texts = FCanvas.Texts();
  const auto last = std::find(texts.begin(), texts.end(), "[ :");
  ASSERT_NE(last + 1, texts.end());
  // A value is recorded directly after its caption, so the next text belongs to "[": boundary 26 ×
  // 2 = 52.
  EXPECT_EQ(*(last + 1), std::string(7, ' ') + test::LocalizedNumbers(" 52.00"));
  EXPECT_EQ(FCanvas.GetFontColor(), clBtnText);
}

TEST_F(LegendDrawerTest, ColouredLineSwatchesSpreadOverTheIntervals) {
  MakeLegend(0, 40, 40);
  TLegendDrawer drawer(&FLegend);
  drawer.SetLegendParameters("", 0, TLegendMode::lmColorLines);
  drawer.DrawToCanvas(FCanvas, FrameWithBody(270), true);
  // c = floor(270 / 27) = 10, d = floor(270 / 16.5) = 16: 16 swatches for 40 intervals.
  ASSERT_EQ(drawer.GetColorLineEntryCount(40), 16);
  const auto swatches = FCanvas.OfKind(TCanvasOp::Polygon);
  ASSERT_EQ(swatches.size(), 16u);
  // Swatch i takes the colour of interval floor(i × 40 / 16): 2.5 becomes 2 and 37.5 becomes 37.
  // The choice is thus spread over the range instead of stopping at interval 15.
  EXPECT_EQ(swatches[1].BrushColor, FLegend.MakeLegendColor(2, clBtnFace));    // floor(1 × 40 / 16)
  EXPECT_EQ(swatches[15].BrushColor, FLegend.MakeLegendColor(37, clBtnFace));  // floor(15 × 40 / 16)
  EXPECT_EQ(swatches[0].Points[2].X - swatches[0].Points[0].X, 10);            // a square a tenth of the width wide
  EXPECT_EQ(swatches[0].Points[2].Y - swatches[0].Points[0].Y, 10);
}

TEST_F(LegendDrawerTest, LengthScaleOfTenUnits) {
  MakeLegend(0, 1, 4);
  TScaleFactorManager scales(10, 1);
  scales.SetScalingType(TScaleGroup::sgTotalDisplacement, TScalingType::stTrueScaling);
  TLegendDrawer drawer(&FLegend);
  drawer.SetLegendParameters("m", 5, TLegendMode::lmDistance);
  // At 40 pixels per unit the body of 400 holds 10 units, which gives ten blocks of one unit.
  drawer.SetLengthScaleParameters(40, TScaleGroup::sgTotalDisplacement, &scales);
  drawer.DrawToCanvas(FCanvas, FrameWithBody(400), true);
  EXPECT_EQ(drawer.UnitPower(), 0);  // the nice scale's exponent replaces the one set
  const auto blocks = FCanvas.OfKind(TCanvasOp::Polygon);
  ASSERT_EQ(blocks.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Blocks alternate from the bottom, starting with black; the black pen keeps the white ones
    // visible.
    EXPECT_EQ(blocks[i].BrushColor, i % 2 == 0 ? 0x000000 : 0xFFFFFF);
    EXPECT_EQ(blocks[i].PenColor, 0);
    EXPECT_EQ(blocks[i].Points[0].Y, drawer.OffsetTop() + 400 - 40 * i);
    EXPECT_EQ(blocks[i].Points[1].X - blocks[i].Points[0].X, 10);
  }
  const auto texts = FCanvas.Texts();
  EXPECT_EQ(texts.front(), "[m]");
  EXPECT_EQ(Trimmed({texts.begin() + 1, texts.end()}),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  // The last label stands at the top of the tenth block.
  EXPECT_EQ(FCanvas.OfKind(TCanvasOp::Text).back().Points[0].Y, drawer.OffsetTop() - 8);
  EXPECT_EQ(FCanvas.GetBrushColor(), 0xFFFFFF);  // the brush colour is restored
}

TEST_F(LegendDrawerTest, LengthScaleWithoutUsableFactorDrawsNothing) {
  MakeLegend(0, 1, 4);
  TScaleFactorManager scales(10, 1);
  // The legend itself has a valid range, so the factor alone stops the drawing, title included.
  for (const double factor : {0.0, kNaN, kInf}) {
    TRecordingCanvas canvas;
    TLegendDrawer drawer(&FLegend);
    drawer.SetLegendParameters("m", 0, TLegendMode::lmDistance);
    drawer.SetLengthScaleParameters(factor, TScaleGroup::sgTotalDisplacement, &scales);
    drawer.DrawToCanvas(canvas, FrameWithBody(400), true);
    EXPECT_TRUE(canvas.Calls.empty()) << factor;
  }
}

TEST(LegendDrawerNiceScaleTest, StepsCountsAndExponents) {
  struct Case {
    double lower, upper;
    int count;
    double step, newLower, newUpper;
    int newCount, exponent;
  };
  // Lower, upper and count are changed in place. For −3 .. 7 in 5 the step is 10 / 5 = 2, the ends
  // move outwards to −4 and 8, and 12 / 2 = 6 intervals result, so the count may exceed the one
  // asked for. For 0 .. 1234 in 12 the raw step of about 103 is rounded up to 200.
  for (const Case& c : {Case{0, 10, 12, 1, 0, 10, 10, 0}, Case{0, 1234, 12, 200, 0, 1400, 7, 0},
                        Case{0, 12000, 12, 1000, 0, 12000, 12, 3}, Case{0, 0.0105, 12, 0.001, 0, 0.011, 11, -3},
                        Case{-3, 7, 5, 2, -4, 8, 6, 0}}) {
    SCOPED_TRACE(c.upper);
    double lower = c.lower, upper = c.upper, step = 0;
    int count = c.count;
    EXPECT_EQ(TLegendDrawer::CalcNiceScale(lower, upper, step, count), c.exponent);
    EXPECT_NEAR(step, c.step, 1e-12);
    EXPECT_NEAR(lower, c.newLower, 1e-12);
    EXPECT_NEAR(upper, c.newUpper, 1e-12);
    EXPECT_EQ(count, c.newCount);
  }
  // Ends that are not finite, or no range: nothing changes.
  for (const auto& [lo, hi] : {std::pair{0.0, kInf}, std::pair{kNaN, 1.0}, std::pair{1.0, 1.0}}) {
    // A step of −1 cannot come from a real scale, so it shows that the output was left alone.
    double lower = lo, upper = hi, step = -1;
    int count = 12;
    EXPECT_EQ(TLegendDrawer::CalcNiceScale(lower, upper, step, count), 0);
    EXPECT_EQ(step, -1);
    EXPECT_EQ(count, 12);
  }
}

}  // namespace legend_drawer_test
}  // namespace qvx
