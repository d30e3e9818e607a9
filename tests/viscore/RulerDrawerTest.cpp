#include "visualization/core/RulerDrawer.h"

#include <gtest/gtest.h>

#include "runtime/FormatSettings.h"

#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "model/GenInfo.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx {
namespace ruler_drawer_test {

using test::TCanvasOp;
using test::TRecordingCanvas;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RulerDrawerTest, NiceSteps) {
  struct Case {
    double a, b;
    int n;
    double step;
  };
  for (const Case& c : {Case{0, 10, 15, 0.5}, Case{0, 10, 10, 1}, Case{0, 10, 1, 8}, Case{0, 10, 3, 3},
                        Case{0, 16, 4, 4}, Case{10, 0, 10, 1}, Case{0, 0.002, 10, 0.0002}, Case{0, 1e-21, 5, -1},
                        Case{0, kNaN, 5, -1}, Case{0, 1e6, 100000, 5000}}) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " n=" << c.n);
    EXPECT_NEAR(TRulerDrawer::CalculateNiceStep(c.a, c.b, c.n), c.step, 1e-6 * std::abs(c.step));
  }
}

TEST(RulerDrawerTest, MinorStepsByLeadingDigit) {
  struct Case {
    double step;
    int interval;
  };
  for (const Case& c : {Case{3, 6}, Case{4, 8}, Case{8, 8}, Case{5, 10}, Case{0.5, 10}, Case{30, 6}, Case{400, 8},
                        Case{2.5, 10}, Case{1, 10}})
    EXPECT_EQ(TRulerDrawer::IntervalForStep(c.step), c.interval) << c.step;
}

// A horizontal ruler over 0 .. 100 storage units and 1000 pixels: 24 labels would
// fit, but a step's label ("8.00000000", 70 pixels) needs 8 units (80 pixels).
class RulerDrawerDrawTest : public ::testing::Test {
protected:
  std::vector<std::string> Labels() const { return FCanvas.Texts(); }
  TRecordingCanvas FCanvas;
};

TEST_F(RulerDrawerDrawTest, HorizontalRulerChoosesTheStepAndDrawsMajorHalfAndMinorTicks) {
  TRulerDrawer drawer(nullptr);
  drawer.SetParameters(TDir::rHorz, 0, 100);
  drawer.DrawToCanvas(FCanvas, {0, 0, 1000, 40});
  EXPECT_EQ(drawer.WorldStep(), 8);
  EXPECT_EQ(drawer.Interval(), 8);
  EXPECT_EQ(drawer.Factor(), 10);
  std::vector<std::string> expected;
  for (int v = 0; v <= 96; v += 8) expected.push_back(test::LocalizedNumbers(std::to_string(v) + ".00"));
  EXPECT_EQ(Labels(), expected);

  const auto lines = FCanvas.OfKind(TCanvasOp::Line);
  ASSERT_EQ(lines.size(), 1u + 100u);  // the base line and one tick per unit from 0 to 99
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{0, 32}, {1000, 32}}));
  // Tick lengths: major h/4 = 10 at 0, minor h/8 = 5 at 1, half h/5 = 8 at 4.
  EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{0, 22}, {0, 32}}));
  EXPECT_EQ(lines[2].Points, (std::vector<TPoint>{{10, 27}, {10, 32}}));
  EXPECT_EQ(lines[5].Points, (std::vector<TPoint>{{40, 24}, {40, 32}}));
  // Labels centred over their tick, three quarters of the height above the base line.
  const auto texts = FCanvas.OfKind(TCanvasOp::Text);
  EXPECT_EQ(texts[1].Points[0], (TPoint{80 - 28 / 2, 32 - 30}));
  EXPECT_EQ(texts[1].BrushStyle, TBrushStyle::bsClear);
  // The label at the ruler's left end is moved inside it rather than cut.
  EXPECT_EQ(texts[0].Points[0], (TPoint{0, 32 - 30}));
}

TEST_F(RulerDrawerDrawTest, TheVerticalRulerReusesTheStepOfTheHorizontalOne) {
  TRulerDrawer fresh(nullptr);
  fresh.SetParameters(TDir::rVert, 0, 50);
  fresh.DrawToCanvas(FCanvas, {0, 0, 40, 500});
  EXPECT_TRUE(FCanvas.Calls.empty());  // no step chosen yet

  TRulerDrawer drawer(nullptr);
  drawer.SetParameters(TDir::rHorz, 0, 100);
  TRecordingCanvas horizontal;
  drawer.DrawToCanvas(horizontal, {0, 0, 1000, 40});
  drawer.SetParameters(TDir::rVert, 0, 50);
  drawer.DrawToCanvas(FCanvas, {0, 0, 40, 500});
  EXPECT_EQ(drawer.WorldStep(), 8);
  std::vector<std::string> expected;
  for (int v = 0; v <= 48; v += 8) expected.push_back(test::LocalizedNumbers(std::to_string(v) + ".00"));
  EXPECT_EQ(Labels(), expected);
  const auto lines = FCanvas.OfKind(TCanvasOp::Line);
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{32, 0}, {32, 500}}));
  // World values grow upwards: 0 is the bottom; major ticks w/3 = 13 long.
  EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{19, 500}, {32, 500}}));
  const auto texts = FCanvas.OfKind(TCanvasOp::Text);
  // Left of the tick by w/4 and above it by 0.6 of its width, its left kept inside the ruler (32 - 10 - 28 < 0).
  EXPECT_EQ(texts[1].Points[0], (TPoint{0, 420 - 17}));
}

// The labels of a vertical ruler stay inside it at both ends and with a sign: a major tick just below the top, or
// just above the bottom, and labels wider than the room beside the ticks.
TEST_F(RulerDrawerDrawTest, TheVerticalRulersEndLabelsAreKeptInsideIt) {
  struct TCase {
    double Min, Max;
  };
  for (const TCase& c : {TCase{0, 49}, TCase{-49, 0}, TCase{-0.5, 48.5}, TCase{1, 50}}) {
    SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max);
    TRulerDrawer drawer(nullptr);
    drawer.SetParameters(TDir::rHorz, 0, 100);
    TRecordingCanvas horizontal;
    drawer.DrawToCanvas(horizontal, {0, 0, 1000, 40});
    TRecordingCanvas canvas;
    drawer.SetParameters(TDir::rVert, c.Min, c.Max);
    const TRect frame{0, 0, 60, 500};
    drawer.DrawToCanvas(canvas, frame);
    const auto texts = canvas.OfKind(TCanvasOp::Text);
    ASSERT_GE(texts.size(), 5u);
    for (const auto& text : texts) {
      const TPoint at = text.Points[0];
      SCOPED_TRACE(text.Text);
      EXPECT_GE(at.X, frame.Left);
      EXPECT_LE(at.X + canvas.TextWidth(text.Text), frame.Right);
      EXPECT_GE(at.Y, frame.Top);
      EXPECT_LE(at.Y + canvas.TextHeight(text.Text), frame.Bottom);
    }
  }
}

TEST_F(RulerDrawerDrawTest, LabelsShowTwoDecimalsInThePresentationUnit) {
  QvxPtr<TGenInfo> info = TGenInfo::CreateWithStorageUnits(nullptr, nullptr);
  info->SetUnitL("mm");
  TRulerDrawer drawer(info.get());
  drawer.SetParameters(TDir::rHorz, 0, 100);
  drawer.DrawToCanvas(FCanvas, {0, 0, 1000, 40});
  EXPECT_EQ(Labels().at(1), test::LocalizedNumbers("8000.00"));

  // A step far below a hundredth of the unit still prints two decimals.
  TRulerDrawer small(nullptr);
  small.SetParameters(TDir::rHorz, 0, 0.01);
  TRecordingCanvas canvas;
  small.DrawToCanvas(canvas, {0, 0, 1000, 40});
  ASSERT_GT(small.WorldStep(), 0);
  EXPECT_LT(small.WorldStep(), 0.01);
  const std::regex twoDecimals(
      "-?[0-9]+" +
      std::string(UserFormatSettings().DecimalSeparator == "." ? "\\." : UserFormatSettings().DecimalSeparator) +
      "[0-9][0-9]");
  ASSERT_FALSE(canvas.Texts().empty());
  for (const auto& label : canvas.Texts()) EXPECT_TRUE(std::regex_match(label, twoDecimals)) << label;
}

TEST_F(RulerDrawerDrawTest, NoRulerWithoutARange) {
  for (const auto& [lo, hi] : {std::pair{0.0, 1e-21}, std::pair{5.0, 5.0}, std::pair{0.0, kNaN}}) {
    TRecordingCanvas canvas;
    TRulerDrawer drawer(nullptr);
    drawer.SetParameters(TDir::rHorz, lo, hi);
    drawer.DrawToCanvas(canvas, {0, 0, 1000, 40});
    EXPECT_TRUE(canvas.Calls.empty()) << lo << ".." << hi;
    EXPECT_EQ(drawer.WorldStep(), 0);
  }
  // A vertical range far larger than the step of the horizontal ruler stays bounded.
  TRulerDrawer drawer(nullptr);
  drawer.SetParameters(TDir::rHorz, 0, 100);
  TRecordingCanvas horizontal;
  drawer.DrawToCanvas(horizontal, {0, 0, 1000, 40});
  drawer.SetParameters(TDir::rVert, 0, 1e12);
  drawer.DrawToCanvas(FCanvas, {0, 0, 40, 500});
  // About one tick per pixel at most, whatever the range.
  EXPECT_LE(FCanvas.OfKind(TCanvasOp::Line).size(), 1u + 500u + 16u + 64u);
}

}  // namespace ruler_drawer_test
}  // namespace qvx
