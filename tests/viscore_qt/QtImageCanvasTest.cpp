#include "visualization/core/qt/QtImageCanvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/SystemColors.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/LegendDrawer.h"
#include "visualization/core/ScreenMetrics.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {
namespace qt_image_canvas_test {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;

TEST(QtImageCanvasTest, AShadingLegendPaintsEachIntervalInItsColourAtItsRows) {
  test::ScopedRegistry registry;
  TLegendData legend;
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(8);
  legend.SetMinMaxValues(0, 8);
  TQtImageCanvas canvas(120, 500, kWhite);
  TLegendDrawer drawer(&legend);
  drawer.SetLegendParameters("kN/m^2#", 0, TLegendMode::lmShading);
  drawer.DrawToCanvas(canvas, {0, 0, 120, 500}, true);
  ASSERT_GT(drawer.DrawHeight(), 0);

  const int x = drawer.OffsetLeft() + drawer.DrawWidth() * 35 / 200;  // the middle of the bar
  const double band = drawer.DrawHeight() / 8.0;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // Interval 0 at the bottom; the sample row lies between the band's black boundary line and its neighbour.
    const int y = drawer.OffsetTop() + drawer.DrawHeight() - static_cast<int>((i + 0.5) * band);
    EXPECT_EQ(canvas.PixelColor(x, y), ColorToRGB(legend.MakeLegendColor(i, clBtnFace)));
  }
  // The bar's black outline, and the unit title drawn somewhere above the body.
  EXPECT_EQ(canvas.PixelColor(drawer.OffsetLeft(), drawer.OffsetTop() + 1), kBlack);
  bool titleInk = false;
  for (int y = 0; y < drawer.OffsetTop() && !titleInk; ++y)
    for (int xx = 0; xx < 120 && !titleInk; ++xx) titleInk = canvas.PixelColor(xx, y) != kWhite;
  EXPECT_TRUE(titleInk);
}

TEST(QtImageCanvasTest, ALegendsLabelsAreSmoothedInGreyWhileItsBarKeepsItsColours) {
  test::ScopedRegistry registry;
  TLegendData legend;
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(4);
  legend.SetMinMaxValues(0, 4);
  TQtImageCanvas canvas(120, 300, kWhite);
  TLegendDrawer drawer(&legend);
  drawer.SetLegendParameters("kN/m^2#", 0, TLegendMode::lmShading);
  drawer.DrawToCanvas(canvas, {0, 0, 120, 300}, true);
  // The unit title above the bar: black text on white, its glyphs' edges in greys between the two,
  // and never a coloured fringe.
  int black = 0, greys = 0, coloured = 0;
  for (int y = 0; y < drawer.OffsetTop(); ++y)
    for (int x = 0; x < 120; ++x) {
      const TColor c = canvas.PixelColor(x, y);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      if (r != g || g != b) ++coloured;
      else if (r == 0) ++black;
      else if (r < 255) ++greys;
    }
  EXPECT_GT(black + greys, 0);
  EXPECT_GT(greys, 0) << "the title's text is not smoothed";
  EXPECT_EQ(coloured, 0);
  // The bar itself is not smoothed: each interval in its colour.
  const int x = drawer.OffsetLeft() + drawer.DrawWidth() * 35 / 200;
  const int y = drawer.OffsetTop() + drawer.DrawHeight() - static_cast<int>(0.5 * drawer.DrawHeight() / 4.0);
  EXPECT_EQ(canvas.PixelColor(x, y), ColorToRGB(legend.MakeLegendColor(0, clBtnFace)));
}

TEST(QtImageCanvasTest, FontsSizesAndTextBoxes) {
  TQtImageCanvas canvas(200, 100, kWhite);
  canvas.SetFontName("Tahoma");
  canvas.SetFontSize(8);
  EXPECT_EQ(canvas.GetFontName(), "Tahoma");
  EXPECT_EQ(canvas.GetFontHeight(), 11);
  const int height = canvas.TextHeight("Wg");
  EXPECT_GT(height, 8);
  EXPECT_GT(canvas.TextWidth("WWWW"), canvas.TextWidth("W"));
  // Twice the resolution, twice the pixels for the same point size.
  canvas.SetFontPixelsPerInch(192);
  EXPECT_EQ(canvas.GetFontSize(), 8);
  EXPECT_EQ(canvas.GetFontHeight(), 21);

  // A canvas takes the screen's resolution when made.
  const TScreenMetrics previous = SetScreenMetrics({1920, 1080, 144, 3});
  TQtImageCanvas screen(10, 10);
  SetScreenMetrics(previous);
  EXPECT_EQ(screen.GetFontPixelsPerInch(), 144);
  EXPECT_EQ(screen.GetFontSize(), 8);
  EXPECT_EQ(screen.GetFontHeight(), 16);

  // A solid brush fills the text's box; a clear one leaves the background.
  canvas.SetFontPixelsPerInch(96);
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetBrushColor(kRed);
  canvas.TextOut(10, 10, "x");
  EXPECT_EQ(canvas.PixelColor(10, 10), kRed);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.TextOut(100, 10, "x");
  EXPECT_EQ(canvas.PixelColor(100, 10), kWhite);
  // A superscript is smaller: the marked-up cube is narrower than the plain text.
  EXPECT_LT(FormattedTextWidth(canvas, 0, "m^3#"), canvas.TextWidth("m^3#"));
  EXPECT_GT(FormattedTextHeight(canvas, 0, "m^3#"), canvas.TextHeight("m3"));
}

TEST(QtImageCanvasTest, PicturesClippingAndPng) {
  TQtImageCanvas canvas(40, 40, kWhite);
  TRenderBitmap bitmap(4, 4);
  std::vector<std::uint8_t> row(16, 0);
  for (int i = 0; i < 4; ++i) row[4 * i + 2] = row[4 * i + 3] = 255;  // B, G, R, A: opaque red
  for (int y = 0; y < 4; ++y) bitmap.WriteBGRARow(y, row.data(), 4);
  canvas.Draw(2, 2, bitmap);
  EXPECT_EQ(canvas.PixelColor(2, 2), kRed);
  EXPECT_EQ(canvas.PixelColor(6, 6), kWhite);
  canvas.StretchDraw({10, 10, 30, 30}, bitmap);
  EXPECT_EQ(canvas.PixelColor(29, 29), kRed);

  canvas.SetClipRect({0, 0, 5, 40});
  canvas.SetBrushColor(kBlack);
  canvas.FillRect({0, 35, 40, 40});
  EXPECT_EQ(canvas.PixelColor(4, 36), kBlack);
  EXPECT_EQ(canvas.PixelColor(5, 36), kWhite);
  canvas.ClearClipRect();
  EXPECT_EQ(canvas.PixelColor(-1, 0), -1);

  // The renderer's canvas output paints its pictures at the origin.
  TCanvasRenderOutput output(canvas);
  output.PaintBitmap(bitmap);
  EXPECT_EQ(canvas.PixelColor(0, 0), kRed);

  test::ScopedTempFolder folder;
  const std::string file = folder.Path("legend.png");
  EXPECT_TRUE(canvas.SaveToPng(file));
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  EXPECT_FALSE(canvas.SaveToPng(folder.Path("missing/x.png")));
}

}  // namespace qt_image_canvas_test
}  // namespace qvx
