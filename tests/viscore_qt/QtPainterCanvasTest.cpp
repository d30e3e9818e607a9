#include "visualization/core/qt/QtPainterCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

#include "core/SystemColors.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/LegendDrawer.h"
#include "visualization/core/qt/QtImageCanvas.h"

namespace qvx {
namespace qt_painter_canvas_test {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

QImage WhiteImage(int AWidth, int AHeight) {
  QImage image(AWidth, AHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TColor Pixel(const QImage& AImage, int X, int Y) {
  const QRgb rgb = AImage.pixel(X, Y);
  return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

// The same legend through a caller's painter and on an image canvas: the same pixels.
TEST(QtPainterCanvasTest, DrawsWhatTheImageCanvasDrawsPixelForPixel) {
  test::ScopedRegistry registry;
  TLegendData legend;
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(6);
  legend.SetMinMaxValues(0, 6);
  TLegendDrawer drawer(&legend);
  drawer.SetLegendParameters("kN/m^2#", 0, TLegendMode::lmShading);

  TQtImageCanvas reference(120, 400, kWhite);
  reference.SetFontPixelsPerInch(96);
  drawer.DrawToCanvas(reference, {0, 0, 120, 400}, true);

  QImage image = WhiteImage(120, 400);
  {
    QPainter painter(&image);
    TQtPainterCanvas canvas(painter, 96);
    drawer.DrawToCanvas(canvas, {0, 0, 120, 400}, true);
  }
  int differing = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 120; ++x) differing += Pixel(image, x, y) != reference.PixelColor(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_NE(reference.PixelColor(drawer.OffsetLeft(), drawer.OffsetTop() + 1), kWhite);
}

// A panel's painter is the caller's: the canvas draws within its transform and
// clipping, and hands it back with pen, brush, font and clipping unchanged.
TEST(QtPainterCanvasTest, KeepsTheCallersPainterStateTransformAndClipping) {
  QImage image = WhiteImage(60, 60);
  QPainter painter(&image);
  painter.translate(10, 10);
  painter.setClipRect(QRect(0, 0, 30, 30));  // pixels 10..39 of the image
  const QPen pen(Qt::green, 3);
  painter.setPen(pen);
  painter.setBrush(Qt::yellow);
  QFont font("DejaVu Sans");
  font.setPixelSize(23);
  painter.setFont(font);

  TQtPainterCanvas canvas(painter);
  canvas.SetBrushColor(kRed);
  canvas.FillRect({-10, -10, 50, 50});  // beyond the caller's clipping on every side
  // The canvas's clip rectangle narrows the caller's clipping, never widens it.
  canvas.SetClipRect({20, 20, 100, 100});
  canvas.SetBrushColor(kBlue);
  canvas.FillRect({0, 0, 60, 60});
  canvas.ClearClipRect();
  canvas.SetPenColor(kBlack);
  canvas.Line(0, 5, 10, 5);

  EXPECT_EQ(painter.pen(), pen);
  EXPECT_EQ(painter.brush().color(), QColor(Qt::yellow));
  EXPECT_EQ(painter.font().pixelSize(), 23);
  EXPECT_EQ(painter.clipBoundingRect().toRect(), QRect(0, 0, 30, 30));
  EXPECT_EQ(painter.transform().dx(), 10);
  painter.end();

  EXPECT_EQ(Pixel(image, 9, 20), kWhite);
  EXPECT_EQ(Pixel(image, 10, 20), kRed);
  EXPECT_EQ(Pixel(image, 29, 29), kRed);
  EXPECT_EQ(Pixel(image, 30, 30), kBlue);
  EXPECT_EQ(Pixel(image, 39, 39), kBlue);
  EXPECT_EQ(Pixel(image, 40, 40), kWhite);
  EXPECT_EQ(Pixel(image, 15, 15), kBlack);
  EXPECT_EQ(canvas.PenPos(), (TPoint{10, 5}));
}

TEST(QtPainterCanvasTest, FontsFollowTheDevicesResolution) {
  struct Case {
    int DotsPerInch;
    int FontHeight;  // 8 points
  };
  for (const Case c : {Case{96, 11}, Case{144, 16}, Case{192, 21}}) {
    SCOPED_TRACE(c.DotsPerInch);
    QImage image = WhiteImage(10, 10);
    image.setDotsPerMeterY(static_cast<int>(c.DotsPerInch / 0.0254 + 0.5));
    QPainter painter(&image);
    TQtPainterCanvas canvas(painter);
    EXPECT_EQ(canvas.GetFontPixelsPerInch(), c.DotsPerInch);
    EXPECT_EQ(canvas.GetFontSize(), 8);
    EXPECT_EQ(canvas.GetFontHeight(), c.FontHeight);
    EXPECT_EQ(canvas.GetFontName(), "Tahoma");
  }
  QImage image = WhiteImage(200, 40);
  QPainter painter(&image);
  TQtPainterCanvas canvas(painter, 96);
  EXPECT_EQ(&canvas.Painter(), &painter);
  EXPECT_GT(canvas.TextWidth("WWWW"), canvas.TextWidth("W"));
  EXPECT_GT(canvas.TextHeight("Wg"), 8);
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetBrushColor(kRed);
  canvas.TextOut(10, 10, "x");
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.TextOut(100, 10, "x");
  painter.end();
  EXPECT_EQ(Pixel(image, 10, 10), kRed);
  EXPECT_EQ(Pixel(image, 100, 10), kWhite);
}

// A painter that is not (or no longer) active: every drawing call draws nothing and
// raises nothing; measuring still works, the pen still moves.
TEST(QtPainterCanvasTest, AnInactivePainterDrawsNothing) {
  QPainter painter;
  TQtPainterCanvas canvas(painter);
  EXPECT_EQ(canvas.GetFontPixelsPerInch(), TCanvas::kDefaultPixelsPerInch);
  const std::vector<TPoint> points{{0, 0}, {5, 5}, {0, 5}};
  TRenderBitmap bitmap(2, 2);
  canvas.Line(0, 0, 5, 5);
  canvas.Polyline(points);
  canvas.Polygon(points);
  canvas.Rectangle({0, 0, 5, 5});
  canvas.FillRect({0, 0, 5, 5});
  canvas.TextOut(0, 0, "text");
  canvas.Draw(0, 0, bitmap);
  canvas.StretchDraw({0, 0, 4, 4}, bitmap);
  EXPECT_EQ(canvas.PenPos(), (TPoint{5, 5}));
  EXPECT_GT(canvas.TextWidth("text"), 0);

  // An image canvas of no size is the same case.
  TQtImageCanvas empty(0, 0);
  empty.FillRect({0, 0, 5, 5});
  empty.TextOut(0, 0, "text");
  EXPECT_EQ(empty.PixelColor(0, 0), -1);
}

}  // namespace qt_painter_canvas_test
}  // namespace qvx
