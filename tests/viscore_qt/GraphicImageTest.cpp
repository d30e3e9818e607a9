// Metafile drawings as previews and pictures show them: the shapes drawn into
// the image, and a line or polygon of many more points than the image has
// pixels drawn in time that does not grow with its points.
#include "visualization/core/qt/GraphicImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "objects/EnhancedMetafile.h"
#include "tests/support/GrowthRatio.h"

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

// A star polygon of AN points that crosses itself at each of them.
TMetafileDrawing SelfCrossingPolygon(std::size_t AN) {
  TMetafileDrawing drawing;
  TMetafileShape star;
  star.Kind = TMetafileShape::TKind::mskPolygon;
  star.BrushColor = 0x00FF00;
  const double turn = 2 * 3.141592653589793 * 0.4999;
  for (std::size_t i = 0; i < AN; ++i)
    star.Points.push_back({static_cast<std::int32_t>(std::lround(10000 * std::cos(turn * static_cast<double>(i)))),
                           static_cast<std::int32_t>(std::lround(10000 * std::sin(turn * static_cast<double>(i))))});
  drawing.Shapes = {star};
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

// A self-crossing polygon of hundreds of thousands of points (a crafted preview) is drawn through no more points
// than a preview can show: the time to draw it stops growing with its points. (Drawn whole, its time grew with
// its points times the image's height: 262,144 points took seconds.)
TEST(GraphicImage, APolygonOfManyPointsIsDrawnInBoundedTime) {
  // Far below the ratio of a cost in proportion to the points (8), above a bounded one with a busy machine's noise.
  constexpr double kBoundedGrowth = 3.0;
  const double ratio = test::MeasuredGrowthRatio(
      4096,
      [](std::size_t n) {
        const TMetafileDrawing drawing = SelfCrossingPolygon(n);
        const double start = test::ThreadSeconds();
        const QImage image = MetafileImage(drawing, QSize(320, 240));
        const double seconds = test::ThreadSeconds() - start;
        if (image.isNull()) ADD_FAILURE();
        return seconds;
      },
      3);
  EXPECT_LT(ratio, kBoundedGrowth);
}

// A picture of many heavy shapes (self-crossing polygons of 1,024 points; lines with a pen 1,000 wide) is drawn
// within the work one picture is given: its time stops growing with its shapes. (Drawn whole, 256 such polygons
// took 9.8 s, 65,536 such lines 3.1 s.)
TEST(GraphicImage, APictureOfManyHeavyShapesIsDrawnInBoundedTime) {
  constexpr double kBoundedGrowth = 3.0;
  for (const bool polygons : {true, false}) {
    SCOPED_TRACE(polygons ? "self-crossing polygons" : "lines with wide pens");
    const double ratio = test::MeasuredGrowthRatio(
        polygons ? 32 : 8192,
        [&](std::size_t n) {
          TMetafileDrawing drawing;
          if (polygons) {
            const TMetafileShape star = SelfCrossingPolygon(1024).Shapes[0];
            drawing.Shapes.assign(n, star);
          } else {
            for (std::size_t i = 0; i < n; ++i) {
              TMetafileShape line;
              line.PenWidth = 1000;
              line.Points = {{0, static_cast<std::int32_t>(i % 10000)},
                             {10000, static_cast<std::int32_t>((i * 37) % 10000)}};
              drawing.Shapes.push_back(line);
            }
          }
          const double start = test::ThreadSeconds();
          const QImage image = MetafileImage(drawing, QSize(320, 240));
          const double seconds = test::ThreadSeconds() - start;
          if (image.isNull()) ADD_FAILURE();
          return seconds;
        },
        2);
    EXPECT_LT(ratio, kBoundedGrowth);
  }
}

}  // namespace graphic_image_test
}  // namespace qvx
