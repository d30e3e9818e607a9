// The default and fixed formatters and user interfaces, and the drawing of cells.
#include <gtest/gtest.h>

#include "core/SystemColors.h"
#include "features/tables/base/TableFormatters.h"
#include "tests/support/RecordingCanvas.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {
namespace table_graphics_test {

using test::TCanvasOp;
using S = TCellBorderStyle;

// Pins the default looks of columns and the way a cell is drawn. Formatters supply font, colours,
// number format and borders; a TTableGraphics object takes such values for one cell and draws it.
// The drawing tests run against a canvas that records its calls, so they compare rectangles,
// points and colours and not pixels. One helper builds the cell for them, with a fixed rectangle
// and fixed borders, and the expected coordinates follow from these.
TEST(TableGraphicsTest, DefaultAndFixedFormattersAndUserInterfaces) {
  TDefaultColumnFormatter data(nullptr);
  EXPECT_EQ(data.GetFont().Name, "Tahoma");
  EXPECT_EQ(data.GetFont().Height, 12);
  EXPECT_EQ(data.GetHeaderFont().Height, 13);
  EXPECT_EQ(data.GetFont().Color, clWindowText);
  EXPECT_EQ(data.GetDoubleDigits(), 3);
  EXPECT_EQ(data.GetDoubleFormat(), TDoubleFormat::dfDecimal);
  EXPECT_EQ(data.GetJustify(), TJustify::jfCenter);
  EXPECT_EQ(data.GetHeaderJustify(), TJustify::jfCenter);
  EXPECT_EQ(data.GetColor(), clWindow);
  EXPECT_EQ(data.GetHeaderColor(), clBtnFace);
  EXPECT_EQ(data.GetSortColorHigh(), clWindow);
  // The order is left, right, top, bottom, as the border test below shows. A data cell thus has
  // light lines at its right and bottom only, so neighbouring cells do not draw the same edge
  // twice.
  EXPECT_EQ(data.GetCellBorders(), MakeCellBorders(S::cbsNone, S::cbsLight, S::cbsNone, S::cbsLight));
  EXPECT_EQ(data.GetHeaderCellBorders(), MakeCellBorders(S::cbsNone, S::cbsFull, S::cbsNone, S::cbsFull));

  TFixedColumnFormatter fixed(nullptr);
  // Fixed columns look like headers: button face colour, also when sorted, and full border lines.
  EXPECT_EQ(fixed.GetColor(), clBtnFace);
  EXPECT_EQ(fixed.GetSortColorLow(), clBtnFace);
  EXPECT_EQ(fixed.GetCellBorders(), MakeCellBorders(S::cbsNone, S::cbsFull, S::cbsNone, S::cbsFull));

  const TDefaultColumnUserInterface plain(nullptr);
  const TFixedColumnUserInterface header(nullptr);
  EXPECT_TRUE(plain.IsVisible());
  EXPECT_FALSE(plain.IsFixed() || plain.IsEditable() || plain.IsAlwaysSorted());
  EXPECT_TRUE(header.IsFixed() && header.IsVisible());
  EXPECT_FALSE(header.IsEditable() || header.IsAlwaysSorted());
}

TEST(TableGraphicsTest, ScientificNumbersReportNoFactorAndAssignCopiesWhatGettersSay) {
  TDefaultColumnFormatter formatter(nullptr);
  formatter.SetDoubleExpFactor(6);
  formatter.SetDoubleFormat(TDoubleFormat::dfScientific);
  // The stored 6 is hidden, not lost. Back in decimal format the getter reports it again, as
  // checked further down.
  EXPECT_EQ(formatter.GetDoubleExpFactor(), 0);
  TDefaultColumnFormatter copy(nullptr);
  formatter.Font().Height = 20;
  formatter.SetJustify(TJustify::jfRight);
  // Assign happens while the source is scientific, so it receives the factor 0 and not the stored
  // 6.
  copy.Assign(formatter);
  EXPECT_EQ(copy.GetFont().Height, 20);
  EXPECT_EQ(copy.GetJustify(), TJustify::jfRight);
  EXPECT_EQ(copy.GetDoubleFormat(), TDoubleFormat::dfScientific);
  formatter.SetDoubleFormat(TDoubleFormat::dfDecimal);
  EXPECT_EQ(formatter.GetDoubleExpFactor(), 6);
  copy.SetDoubleFormat(TDoubleFormat::dfDecimal);
  EXPECT_EQ(copy.GetDoubleExpFactor(), 0);  // copied as the getter reported it
}

TEST(TableGraphicsTest, ColoursScaleAndMeasureTheirLuminance) {
  EXPECT_EQ(ColorLuminance(0xFFFFFF), 255);
  EXPECT_EQ(ColorLuminance(0x000000), 0);
  // The lowest byte is red, so 0x0000FF is pure red: 0.299 * 255 = 76. Blue in the highest byte
  // gives 0.114 * 255 = 29.
  EXPECT_EQ(ColorLuminance(0x0000FF), 76);         // red
  EXPECT_EQ(ColorLuminance(0xFF0000), 29);         // blue
  EXPECT_EQ(ColorLuminance(clWindow), 255);        // a system colour resolves first
  EXPECT_EQ(ScaleColor(0xFFFFFF, 0.5), 0x7F7F80);  // each field rounded within its own bits
  // Red: 0x60 * 0.8 = 76.8, rounded to 0x4D. Green and blue drop the fraction that falls below
  // their own byte, which gives 0x33 and 0x19.
  EXPECT_EQ(ScaleColor(0x204060, 0.8), 0x19334D);
  // Black would stay black under any factor, so a dark grey takes its place and a shade on a black
  // ground remains visible.
  EXPECT_EQ(ScaleColor(0x000000, 0.8), 0x444444);
  EXPECT_EQ(ScaleColor(0x123456, 1.0), 0x123456);
}

// Builds the cell the drawing tests share: 100 wide and 24 high, from (10, 20) to (110, 44). The
// background is passed twice, for top and bottom, so there is no gradient. The cell draws on the
// given canvas, which must outlive it.
TTableGraphics Cell(test::TRecordingCanvas& ACanvas, TColor ABackground, TColor AText, bool APrinter = false,
                    double AViewFactor = 1.0, TJustify AJustify = TJustify::jfCenter) {
  TTableFont font;
  font.Height = 12;
  return TTableGraphics(ACanvas, {10, 20, 110, 44}, APrinter, AViewFactor, ABackground, ABackground, AText, font, 1.0,
                        AJustify, MakeCellBorders(S::cbsNone, S::cbsLight, S::cbsFull, S::cbsLight));
}

TEST(TableGraphicsTest, TextColourKeepsItsContrastAndPrintersGetBlackOnWhite) {
  test::TRecordingCanvas canvas;
  EXPECT_EQ(Cell(canvas, 0xFFFFFF, 0xFFFFFF).Font().Color, 0x000000);  // white on white
  EXPECT_EQ(Cell(canvas, 0xFFFFFF, 0x000000).Font().Color, 0x000000);
  // Text too close to its background is replaced by the background colour with its bits inverted.
  // The same rule turns white on white into black, and red on black into white.
  EXPECT_EQ(Cell(canvas, clBtnFace, clBtnFace).Font().Color, ColorToRGB(clBtnFace) ^ 0xFFFFFF);
  EXPECT_EQ(Cell(canvas, 0x000000, 0x0000FF).Font().Color, 0xFFFFFF);  // red on black: 76 apart

  // Yellow ground and red text go in; for a printer both are overridden.
  TTableGraphics printed = Cell(canvas, 0x00FFFF, 0x0000FF, true);
  EXPECT_EQ(printed.Font().Color, 0x000000);
  EXPECT_EQ(printed.BackgroundColorTop(), 0xFFFFFF);
  printed.FillRect();
  printed.DrawSortArrow(true, 0);
  EXPECT_TRUE(canvas.OfKind(TCanvasOp::FillRect).empty());  // no background on paper
  EXPECT_TRUE(canvas.OfKind(TCanvasOp::Polygon).empty());   // no sort arrow either
  // The three lines come from the FillRect call, which draws the borders even where it leaves the
  // background out.
  EXPECT_EQ(canvas.OfKind(TCanvasOp::Line).size(), 3u);     // but the borders
  printed.TextRect("1.5");
  ASSERT_EQ(canvas.OfKind(TCanvasOp::Text).size(), 1u);
  EXPECT_EQ(canvas.OfKind(TCanvasOp::Text)[0].FontColor, 0x000000);
}

TEST(TableGraphicsTest, BackgroundAndBordersLieInsideTheCell) {
  test::TRecordingCanvas canvas;
  TTableGraphics cell = Cell(canvas, 0x00FF00, 0x000000, false, 1.0);
  cell.FillRect();
  const auto fills = canvas.OfKind(TCanvasOp::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  // Right and bottom are exclusive. The last column of the cell is therefore 109 and its last row
  // 43, which is where the right and bottom border lines are expected.
  EXPECT_EQ(fills[0].Rect, (TRect{10, 20, 110, 44}));
  EXPECT_EQ(fills[0].BrushColor, 0x00FF00);
  const auto lines = canvas.OfKind(TCanvasOp::Line);
  ASSERT_EQ(lines.size(), 3u);
  // Right (light), top (full), bottom (light); the left side has no border.
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{109, 20}, {109, 44}}));
  // Light borders are silver, full ones black.
  EXPECT_EQ(lines[0].PenColor, clTableSilver);
  EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{11, 20}, {109, 20}}));
  EXPECT_EQ(lines[1].PenColor, clTableBlack);
  EXPECT_EQ(lines[2].Points, (std::vector<TPoint>{{11, 43}, {109, 43}}));

  cell.FrameRect();
  const auto frames = canvas.OfKind(TCanvasOp::Rectangle);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Rect, (TRect{10, 21, 109, 43}));
  // A clear brush leaves the inside of the frame unpainted, so the content drawn before stays
  // visible.
  EXPECT_EQ(frames[0].BrushStyle, TBrushStyle::bsClear);
}

TEST(TableGraphicsTest, MeasuringDrawsNothingAndKeepsTheWidestText) {
  test::TRecordingCanvas canvas;
  TTableGraphics cell = Cell(canvas, 0xFFFFFF, 0x000000);
  cell.SetDoDraw(false);
  cell.TextRect("abcdef");
  // The shorter text comes second on purpose: it must not lower the width kept from "abcdef".
  cell.TextRect("ab");
  cell.FillRect();
  cell.FrameRect();
  cell.DrawSortArrow(true, 0);
  EXPECT_EQ(cell.MaxTextWidth(), FormattedTextWidth(canvas, 0, "abcdef"));
  EXPECT_GT(cell.MaxTextWidth(), 0);
  // Measuring may call the canvas, for instance to set the font, so the check is for the absence
  // of text calls and not for an empty record.
  for (const auto& call : canvas.Calls) EXPECT_NE(call.Kind, TCanvasOp::Text);
  EXPECT_TRUE(canvas.OfKind(TCanvasOp::FillRect).empty());
  EXPECT_TRUE(canvas.OfKind(TCanvasOp::Rectangle).empty());
}

TEST(TableGraphicsTest, TextIsPlacedByItsJustificationAndClippedToTheCell) {
  struct TCase {
    TJustify Justify;
    int X;
    int Y;
  };
  test::TRecordingCanvas probe;
  // Same height as the cell's font at view factor 1; otherwise the measured width and height would
  // not match the drawn text.
  probe.SetFontHeight(12);
  const int w = FormattedTextWidth(probe, 0, "12.5"), h = FormattedTextHeight(probe, 0, "12.5");
  // Top left starts one pixel inside the left edge, and right ends three pixels before the right
  // edge. Right and centre are centred vertically in the 24 pixels, while bottom rests on y = 44.
  const TCase cases[] = {{TJustify::jfTopLeft, 11, 20},
                         {TJustify::jfRight, 110 - w - 3, 20 + (24 - h) / 2},
                         {TJustify::jfCenter, 10 + (100 - w) / 2, 20 + (24 - h) / 2},
                         {TJustify::jfBottom, 10 + (100 - w) / 2, 44 - h}};
  for (const TCase& c : cases) {
    test::TRecordingCanvas canvas;
    TTableGraphics cell = Cell(canvas, 0xFFFFFF, 0x000000, false, 1.0, c.Justify);
    cell.TextRect("12.5");
    // The clip has to be the first call and its removal the last, so that text too long for the
    // cell is cut off and later drawing is not restricted.
    ASSERT_EQ(canvas.Calls.front().Kind, TCanvasOp::Clip);
    EXPECT_EQ(canvas.Calls.front().Rect, (TRect{10, 20, 110, 44}));
    EXPECT_EQ(canvas.Calls.back().Kind, TCanvasOp::Unclip);
    const auto texts = canvas.OfKind(TCanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Points[0], (TPoint{c.X, c.Y})) << static_cast<int>(c.Justify);
  }
}

TEST(TableGraphicsTest, SortArrowScalesWithTheViewAndShowsTheKey) {
  test::TRecordingCanvas canvas;
  TTableGraphics cell = Cell(canvas, 0x000000, 0xFFFFFF, false, 2.0);
  const TRect arrow = cell.GetSortArrowRect();
  // At view factor 2 the arrow starts 32 pixels before the right edge and is 20 wide and high. It
  // ends at 48, below the cell's bottom at 44, so it relies on the clipping counted at the end.
  EXPECT_EQ(arrow.Left, 110 - 32);
  EXPECT_EQ(arrow.Right - arrow.Left, 20);
  EXPECT_EQ(arrow.Top, 28);
  EXPECT_EQ(arrow.Bottom, 48);
  // The font grows with the view too: 12 * 2.
  EXPECT_EQ(cell.Font().Height, 24);

  cell.DrawSortArrow(true, -1);  // not a key, on a black header
  cell.DrawSortArrow(false, 0);  // primary
  cell.DrawSortArrow(true, 2);   // secondary
  const auto arrows = canvas.OfKind(TCanvasOp::Polygon);
  ASSERT_EQ(arrows.size(), 3u);
  // A column that is no sort key gets an arrow in a shade of its background. On black that is the
  // 0x444444 that ScaleColor puts in place of black.
  EXPECT_EQ(arrows[0].BrushColor, 0x444444);
  EXPECT_EQ(arrows[0].PenColor, 0x444444);
  // y grows downwards, so the tip at (88, 28) points up for ascending. The descending arrow below
  // has its tip at (88, 48).
  EXPECT_EQ(arrows[0].Points, (std::vector<TPoint>{{78, 48}, {88, 28}, {98, 48}}));
  EXPECT_EQ(arrows[1].BrushColor, clTableSilver);
  EXPECT_EQ(arrows[1].PenColor, clTableRed);
  EXPECT_EQ(arrows[1].Points, (std::vector<TPoint>{{78, 28}, {88, 48}, {98, 28}}));
  EXPECT_EQ(arrows[2].BrushColor, 0x000000);
  EXPECT_EQ(arrows[2].PenColor, 0x444444);
  EXPECT_EQ(canvas.OfKind(TCanvasOp::Clip).size(), 3u);
  EXPECT_EQ(canvas.OfKind(TCanvasOp::Unclip).size(), 3u);
}

}  // namespace table_graphics_test
}  // namespace qvx
