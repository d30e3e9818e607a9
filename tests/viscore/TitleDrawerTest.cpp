#include "visualization/core/TitleDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/SystemColors.h"
#include "tests/support/RecordingCanvas.h"

namespace qvx {
namespace title_drawer_test {

using test::TCanvasOp;
using test::TRecordingCanvas;

// Each line measures 1.1 × 23 = 25 pixels high with its sample appended (text 15
// high, the sample's subscript and superscript reach 4 below and above).
constexpr int kLineHeight = 25;

TEST(TitleDrawerTest, EmptyLinesThreeAndFourTakeNoHeight) {
  TTitleDrawer drawer;
  drawer.SetTitleText({"Title", "Phase 1", "", ""});
  TRecordingCanvas canvas;
  drawer.DrawToCanvas(canvas, {10, 20, 410, 120});
  EXPECT_EQ(drawer.LineHeights(), (TLineDimensionArray{kLineHeight, kLineHeight, 0, 0}));
  // The two lines are centred in the 100-pixel frame together: centres 37 and 62.
  EXPECT_EQ(drawer.GetLineCenterY(0), 37);
  EXPECT_EQ(drawer.GetLineCenterY(1), 62);
  const auto texts = canvas.OfKind(TCanvasOp::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "Title");
  EXPECT_EQ(texts[0].Points[0], (TPoint{210 - 35 / 2, 20 + 37 - 15 / 2}));
  EXPECT_TRUE(texts[0].FontStyle.Contains(TFontStyle::fsBold));
  EXPECT_EQ(texts[1].Text, "Phase 1");
  EXPECT_FALSE(texts[1].FontStyle.Contains(TFontStyle::fsBold));
  EXPECT_EQ(texts[1].BrushStyle, TBrushStyle::bsClear);
  // Line widths: 1.1 × the text width.
  EXPECT_EQ(drawer.LineWidths()[1], 54);  // 7 characters of 7 pixels
}

// A first line wider than the frame (a free cut's, with its three points) goes on on further rows within the
// frame, broken after its commas, never inside its brackets, each row centred; the line below follows its last
// row. Where the frame has room for fewer rows than the screen's font needs, the line is drawn smaller on the rows
// there is room for, as full as they can be. A page keeps the line whole and fits its font.
TEST(TitleDrawerTest, ALineWiderThanTheFrameGoesOnOnRowsOfItsOwn) {
  const std::string title =
      "Total normal strains (scaled by 20.0) (Time 6.000 day), cross section A-A* through (0.000, 0.000, 2.000), "
      "(4.000, 0.000, 2.000) and (0.000, 4.000, 4.000) m";
  struct TCase {
    const char* Name;
    TRect Frame;
    std::vector<std::string> Rows;
    bool Smaller;
  } cases[] = {
      {"room for every row",
       {10, 20, 510, 220},
       {"Total normal strains (scaled by 20.0) (Time 6.000 day),", "cross section A-A* through (0.000, 0.000, 2.000),",
        "(4.000, 0.000, 2.000) and (0.000, 4.000, 4.000) m"},
       false},
      {"room for two rows",
       {10, 20, 510, 95},
       {"Total normal strains (scaled by 20.0) (Time 6.000 day), cross section A-A* through",
        "(0.000, 0.000, 2.000), (4.000, 0.000, 2.000) and (0.000, 4.000, 4.000) m"},
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTitleDrawer drawer;
    drawer.SetTitleText({title, "Uniform value of 0.01200", "", ""});
    TRecordingCanvas canvas;
    drawer.DrawToCanvas(canvas, c.Frame);
    const auto texts = canvas.OfKind(TCanvasOp::Text);
    ASSERT_EQ(texts.size(), c.Rows.size() + 1);
    for (std::size_t r = 0; r < c.Rows.size(); ++r) {
      EXPECT_EQ(texts[r].Text, c.Rows[r]);
      EXPECT_TRUE(texts[r].FontStyle.Contains(TFontStyle::fsBold));
      EXPECT_EQ(texts[r].FontHeight < 11, c.Smaller);
      // Within the frame: the recording canvas's characters are 0.6 of the font's height wide.
      const int width =
          static_cast<int>(std::nearbyint(0.6 * texts[r].FontHeight)) * static_cast<int>(c.Rows[r].size());
      EXPECT_GE(texts[r].Points[0].X, c.Frame.Left);
      EXPECT_LE(texts[r].Points[0].X + width, c.Frame.Right);
      if (r > 0) {
        EXPECT_EQ(texts[r].Points[0].Y - texts[r - 1].Points[0].Y, drawer.LineHeights()[0] / c.Rows.size());
      }
    }
    // The line below after the last row, in the title's font, inside the frame.
    EXPECT_EQ(texts.back().Text, "Uniform value of 0.01200");
    EXPECT_EQ(texts.back().FontHeight, 11);
    EXPECT_GT(texts.back().Points[0].Y, texts[c.Rows.size() - 1].Points[0].Y);
    EXPECT_LE(texts.back().Points[0].Y + 15, c.Frame.Bottom);
  }
  TTitleDrawer drawer;
  drawer.SetTitleText({title, "Uniform value of 0.01200", "", ""});
  TRecordingCanvas page;
  drawer.DrawToPrinter(page, {0, 0, 500, 200});
  EXPECT_EQ(page.OfKind(TCanvasOp::Text).front().Text, title);
}

TEST(TitleDrawerTest, TheScreenKeepsEightPointsAndAPageFitsTheFontToTheFrame) {
  TTitleDrawer drawer;
  drawer.SetTitleText({"Title", "Sub", "", ""});
  {
    TRecordingCanvas canvas;
    drawer.DrawToCanvas(canvas, {0, 0, 20, 10});
    for (const auto& text : canvas.OfKind(TCanvasOp::Text)) EXPECT_EQ(text.FontHeight, 11);
    EXPECT_TRUE(canvas.OfKind(TCanvasOp::Rectangle).empty());
  }
  TRecordingCanvas page;
  drawer.DrawToPrinter(page, {0, 0, 1000, 200});
  // The block of 50 pixels fits 4 times into the height: 32 points.
  const auto texts = page.OfKind(TCanvasOp::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].FontHeight, 43);
  EXPECT_EQ(page.GetFontSize(), 8);  // the size is restored afterwards
  const auto border = page.OfKind(TCanvasOp::Rectangle);
  ASSERT_EQ(border.size(), 1u);
  EXPECT_EQ(border[0].Rect, (TRect{0, 0, 1000, 200}));
  EXPECT_EQ(border[0].PenColor, 0);
  EXPECT_EQ(border[0].BrushStyle, TBrushStyle::bsClear);

  // A tiny page never leaves a font without size; the screen is unaffected afterwards.
  TRecordingCanvas tiny;
  drawer.DrawToPrinter(tiny, {0, 0, 3, 2});
  for (const auto& text : tiny.OfKind(TCanvasOp::Text)) EXPECT_GE(text.FontHeight, 1);
  TRecordingCanvas screen;
  drawer.DrawToCanvas(screen, {0, 0, 3, 2});
  for (const auto& text : screen.OfKind(TCanvasOp::Text)) EXPECT_EQ(text.FontHeight, 11);
}

class PlasticPointsTitleTest : public ::testing::Test {
protected:
  PlasticPointsTitleTest() {
    FDrawer.SetTitleText({"Plastic points", "ignored", "", ""});
    FDrawer.SetIsPlasticPointsTitle(true);
    FDrawer.UpdateColors(kFailure, kCap, kTension, kCapHardening, kHardening, kLiquefaction, 1, 2, 3);
  }
  std::vector<std::string> Draw() {
    FCanvas = {};
    FDrawer.DrawToCanvas(FCanvas, {0, 0, 600, 150});
    return FCanvas.Texts();
  }
  static constexpr TColor kFailure = 0xFFFFFF;  // white: outlined in black
  static constexpr TColor kCap = 0x800000;      // dark blue: outlined in itself
  static constexpr TColor kTension = 0x00FF00, kCapHardening = 0x00FFFF, kHardening = 0x808000,
                          kLiquefaction = 0x0000FF;
  TTitleDrawer FDrawer;
  TRecordingCanvas FCanvas;
};

TEST_F(PlasticPointsTitleTest, OnlyFailurePointsArePlasticPoints) {
  FDrawer.SetPaintFailurePoint(true);
  EXPECT_EQ(Draw(), (std::vector<std::string>{"Plastic points", "Plastic point"}));
  const auto symbols = FCanvas.OfKind(TCanvasOp::Polygon);
  ASSERT_EQ(symbols.size(), 1u);
  // h = 15, w = 38 × 7 = 266, x0 = 300, s = 10; column A at x0 − w − 2h, row 1 at 8h/3 = 40.
  EXPECT_EQ(symbols[0].Points, (std::vector<TPoint>{{4, 40}, {14, 40}, {14, 50}, {4, 50}}));
  EXPECT_EQ(symbols[0].BrushColor, kFailure);
  EXPECT_EQ(symbols[0].PenColor, 0);  // a white symbol gets a black outline
  const auto texts = FCanvas.OfKind(TCanvasOp::Text);
  EXPECT_EQ(texts[1].Points[0], (TPoint{19, (40 + 50 - 15) / 2}));
  EXPECT_EQ(texts[1].PenColor, clBtnText);
  const auto clips = FCanvas.OfKind(TCanvasOp::Clip);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].Rect, (TRect{19, 35, 19 + 13 * 7, 55}));
}

TEST_F(PlasticPointsTitleTest, FailureAndCapPointsNameTheirKinds) {
  FDrawer.SetPaintFailurePoint(true);
  FDrawer.SetPaintCap(true);
  FDrawer.SetPaintFailureDirection2(true);  // the cap row takes precedence
  EXPECT_EQ(Draw(), (std::vector<std::string>{"Plastic points", "Failure point", "Cap point"}));
  const auto symbols = FCanvas.OfKind(TCanvasOp::Polygon);
  ASSERT_EQ(symbols.size(), 2u);
  // Row 2 at 4h = 60: a downward triangle, outlined in its own dark colour.
  EXPECT_EQ(symbols[1].Points, (std::vector<TPoint>{{4, 60}, {14, 60}, {9, 70}, {4, 60}}));
  EXPECT_EQ(symbols[1].PenColor, kCap);
}

TEST_F(PlasticPointsTitleTest, EveryRowAndColumn) {
  for (auto set :
       {&TTitleDrawer::SetPaintFailurePoint, &TTitleDrawer::SetPaintCap, &TTitleDrawer::SetPaintHardening,
        &TTitleDrawer::SetPaintTensionCutOff, &TTitleDrawer::SetPaintCapHardening, &TTitleDrawer::SetPaintLiquefaction})
    (FDrawer.*set)(true);
  EXPECT_EQ(Draw(), (std::vector<std::string>{"Plastic points", "Failure point", "Cap point", "Hardening point",
                                              "Tension cut-off point", "Cap + hardening point", "Liquefied point"}));
  const auto symbols = FCanvas.OfKind(TCanvasOp::Polygon);
  ASSERT_EQ(symbols.size(), 6u);
  EXPECT_EQ(symbols[3].Points[0], (TPoint{315, 40}));  // column B at x0 + h
  EXPECT_EQ(symbols[2].Points[0].Y, 90);               // row 3 at 16h/3 (upward triangle: its base first)

  // Without the soil kinds, the directional rows of structures.
  TTitleDrawer directions;
  directions.SetTitleText({"Plastic points", "", "", ""});
  directions.SetIsPlasticPointsTitle(true);
  directions.SetPaintFailureDirection1(true);
  directions.SetPaintFailureDirection2(true);
  directions.SetPaintFailureDirectionBoth(true);
  TRecordingCanvas canvas;
  directions.DrawToCanvas(canvas, {0, 0, 600, 150});
  EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"Plastic points", "Plasticity in local 1 direction only",
                                                      "Plasticity in local 2 direction only",
                                                      "Plasticity in local 1 and 2 directions"}));
}

TEST(TitleDrawerTest, CalculateHeightMakesRoomForSixRows) {
  TTitleDrawer drawer;
  TRecordingCanvas canvas;
  // "XXXgX#^3": 15 high and a superscript reaching 4 above.
  EXPECT_EQ(drawer.CalculateHeight(canvas), 6 * 19);
}

}  // namespace title_drawer_test
}  // namespace qvx
