// Metafile drawings as previews and pictures show them: the shapes drawn into
// the image; a line or polygon of many more points than the image has pixels,
// or a picture of many heavy shapes, drawn through what the picture's work
// allows, counted as the painter is handed it; the work counted for a shape at
// least that of the pixels it covers; a pen wider than the image covering it.
#include "visualization/core/qt/GraphicImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "objects/EnhancedMetafile.h"
#include "objects/MetafilePicture.h"
#include "tests/support/CountingPaintDevice.h"
#include "tests/support/GrowthRatio.h"
#include "tests/support/HeavyMetafileDrawings.h"

namespace qvx {
namespace graphic_image_test {

// A red filled square and a blue line across it.
TMetafileDrawing SquareAndLine() {
  TMetafileDrawing drawing;
  TMetafileShape square;
  square.Kind = TMetafileShape::TKind::mskPolygon;
  square.Points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  square.BrushColor = 0x0000FF;
  square.PenVisible = false;
  TMetafileShape line;
  line.Kind = TMetafileShape::TKind::mskPolyline;
  line.PenColor = 0xFF0000;
  // Many points along the diagonal, most of them in the pixel of the one before.
  for (std::int32_t i = 0; i <= 10000; ++i) line.Points.push_back({i / 100, i / 100});
  drawing.Shapes = {square, line};
  return drawing;
}

TEST(GraphicImage, MetafileShapesAreDrawnIntoThePreview) {
  const QImage image = MetafileImage(SquareAndLine(), QSize(108, 108));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(30, 70), QColor(255, 0, 0)) << "inside the square";
  const QColor diagonal = image.pixelColor(54, 54);
  EXPECT_GT(diagonal.blue(), 100) << "on the line";
  EXPECT_EQ(image.pixelColor(1, 106), QColor(Qt::white)) << "the margin";
}

using test::ShortWideLines;
using test::WideLines;

// What the painter is handed to draw the drawing at ASize.
struct TDrawn {
  std::uint64_t Shapes = 0;
  std::uint64_t Points = 0;
};

TDrawn Drawn(const TMetafileDrawing& ADrawing, QSize ASize) {
  test::CountingPaintDevice device(ASize);
  EXPECT_TRUE(DrawMetafile(device, ADrawing));
  return {device.Shapes(), device.Points()};
}

// The pixels of the image that are not white.
std::uint64_t CoveredPixels(const QImage& AImage) {
  std::uint64_t covered = 0;
  for (int y = 0; y < AImage.height(); ++y)
    for (int x = 0; x < AImage.width(); ++x) covered += AImage.pixel(x, y) != qRgb(255, 255, 255);
  return covered;
}

// A line or polygon of hundreds of thousands of points (a crafted preview) is drawn through no more points than a
// preview can show: the points the painter is handed stop growing with the drawing's. (Drawn whole, a self-crossing
// polygon's time grew with its points times the image's height: 262,144 points took seconds.)
TEST(GraphicImage, ALineOrPolygonOfManyPointsIsDrawnThroughBoundedPoints) {
  const struct {
    const char* Label;
    TMetafileDrawing (*Drawing)(std::size_t);
  } cases[] = {
      {"a self-crossing line",
       [](std::size_t AN) {
         TMetafileDrawing drawing = test::SelfCrossingPolygons(1, AN);
         drawing.Shapes[0].Kind = TMetafileShape::TKind::mskPolyline;
         return drawing;
       }},
      {"a filled outline of many small steps",
       [](std::size_t AN) {
         TMetafileDrawing drawing;
         TMetafileShape outline;
         outline.Kind = TMetafileShape::TKind::mskPolygon;
         // Around a circle, each point a few pixels in or out from the one before.
         for (std::size_t i = 0; i < AN; ++i) {
           const double angle = 2 * 3.141592653589793 * static_cast<double>(i) / static_cast<double>(AN);
           const double radius = 10000 - 300 * static_cast<double>(i % 2);
           outline.Points.push_back({static_cast<std::int32_t>(std::lround(radius * std::cos(angle))),
                                     static_cast<std::int32_t>(std::lround(radius * std::sin(angle)))});
         }
         drawing.Shapes = {outline};
         return drawing;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    std::uint64_t most = 0;
    // A count in proportion to the drawing's points grows eightfold.
    const double ratio = test::CountedGrowthRatio(4096, [&](std::size_t n) {
      const TDrawn drawn = Drawn(c.Drawing(n), QSize(320, 240));
      EXPECT_EQ(drawn.Shapes, 1u) << n << " points";
      most = std::max(most, drawn.Points);
      return drawn.Points;
    });
    EXPECT_LT(ratio, 1.5);
    EXPECT_LE(most, kMaxPointsDrawn + 1);  // a polygon's painter closes it
  }
}

// A picture of many heavy shapes (self-crossing polygons, lines with a pen 1,000 wide across the drawing or one unit
// long) is drawn within the work one picture is given: the shapes the painter is handed stop growing with the
// drawing's. (Drawn whole, 256 polygons self-crossing at each of 1,024 points took 9.8 s, 65,536 long lines 3.1 s,
// 4,096 short ones in a chart's preview 6.1 s.)
TEST(GraphicImage, APictureOfManyHeavyShapesIsDrawnWithinItsWork) {
  const struct {
    const char* Label;
    std::size_t N;
    QSize Size;
    TMetafileDrawing (*Drawing)(std::size_t);
  } cases[] = {
      {"self-crossing polygons", 256, QSize(320, 240),
       [](std::size_t AN) {
         TMetafileDrawing drawing;
         drawing.Shapes.assign(AN, test::SelfCrossingPolygons(1, 16).Shapes[0]);
         return drawing;
       }},
      {"long lines with wide pens", 8192, QSize(320, 240), WideLines},
      {"short lines with wide pens", 512, QSize(1800, 1250), ShortWideLines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const double ratio = test::CountedGrowthRatio(c.N, [&](std::size_t n) {
      const TDrawn drawn = Drawn(c.Drawing(n), c.Size);
      EXPECT_GT(drawn.Shapes, 0u) << n << " shapes";
      EXPECT_LT(drawn.Shapes, n) << "shapes left out of " << n;
      return drawn.Shapes;
    });
    EXPECT_LT(ratio, 1.5);
  }
}

// The work counted for a shape is at least that of the pixels the painter covers with it: a wide pen's caps and
// bevels, a filled polygon's inside. (Without its caps, a short line of a wide pen, a square of the pen's width, was
// counted as a strip as long as the line.)
TEST(GraphicImage, AShapesWorkCountsThePixelsItCovers) {
  const auto shape = [](std::vector<TMetafilePoint> APoints, std::int32_t APen, bool AFilled) {
    TMetafileShape s;
    s.Kind = AFilled ? TMetafileShape::TKind::mskPolygon : TMetafileShape::TKind::mskPolyline;
    s.Points = std::move(APoints);
    s.PenWidth = APen;
    s.BrushVisible = AFilled;
    return s;
  };
  // A frame that fixes the drawing's extent at 1,000 x 750 units, drawn with no pen and no brush.
  TMetafileShape frame = shape({{0, 0}, {1000, 750}}, 0, false);
  frame.PenVisible = false;
  const struct {
    const char* Label;
    TMetafileShape Shape;
  } cases[] = {
      {"a short slanted line, pen 200", shape({{400, 300}, {404, 304}}, 200, false)},
      {"a short level line, pen 200", shape({{400, 300}, {404, 300}}, 200, false)},
      {"a long slanted line, pen 100", shape({{100, 100}, {900, 650}}, 100, false)},
      {"a zigzag of sharp turns, pen 120",
       shape({{100, 100}, {900, 140}, {100, 180}, {900, 220}, {100, 260}}, 120, false)},
      {"a filled square, pen 1", shape({{200, 200}, {800, 200}, {800, 600}, {200, 600}}, 1, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    TMetafileDrawing drawing;
    drawing.Shapes = {frame, c.Shape};
    const QImage image = MetafileImage(drawing, QSize(320, 240));
    ASSERT_FALSE(image.isNull());
    const TMetafilePicture picture = PlanMetafilePicture(drawing, 320, 240);
    ASSERT_EQ(picture.Shapes.size(), 2u);
    const std::uint64_t covered = CoveredPixels(image);
    EXPECT_GT(covered, 0u);
    EXPECT_GE(picture.Work, kCoveredPixelWork * static_cast<double>(covered)) << covered << " pixels covered";
  }
}

// A pen far wider than the image covers all of it, however wide: the painter draws nothing of an outline some
// 30,000 pixels beyond the image, which left a chart's preview white under a short line of a pen 44,000 pixels wide.
TEST(GraphicImage, APenWiderThanTheImageCoversAllOfIt) {
  for (const std::int32_t extent : {28, 64, 300}) {
    SCOPED_TRACE(extent);
    TMetafileDrawing drawing = ShortWideLines(1);
    drawing.Shapes[0].Points = {{0, 0}, {1, 1}};
    drawing.Shapes[0].PenColor = 0x0000FF;
    TMetafileShape frame;
    frame.Points = {{0, 0}, {extent, extent}};
    frame.PenVisible = false;
    drawing.Shapes.push_back(frame);
    const QImage image = MetafileImage(drawing, QSize(1800, 1250));
    ASSERT_FALSE(image.isNull());
    for (const QPoint at : {QPoint(0, 0), QPoint(1799, 0), QPoint(0, 1249), QPoint(1799, 1249), QPoint(900, 625)})
      EXPECT_EQ(image.pixelColor(at), QColor(255, 0, 0)) << at.x() << ", " << at.y();
  }
}

}  // namespace graphic_image_test
}  // namespace qvx
