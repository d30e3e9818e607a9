// What a picture of a metafile drawing draws: every shape of an ordinary
// drawing, fitted into the image; of a drawing of many heavy shapes (self-crossing
// polygons, lines with wide pens) those the picture's work allows, however many
// the drawing holds.
#include "objects/MetafilePicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "tests/support/HeavyMetafileDrawings.h"

namespace qvx {
namespace metafile_picture_test {

using test::SelfCrossingPolygons;
using test::ShortWideLines;
using test::WideLines;

TMetafileDrawing SelfCrossingWideLines(std::size_t AN, std::size_t APoints) {
  return test::SelfCrossingLines(AN, APoints);
}

std::size_t PointsOf(const TMetafilePicture& APicture) {
  std::size_t points = 0;
  for (const TPictureShape& shape : APicture.Shapes) points += shape.Points.size();
  return points;
}

TEST(MetafilePicture, AnOrdinaryDrawingIsDrawnWholeInsideTheImage) {
  TMetafileDrawing drawing;
  TMetafileShape square;
  square.Kind = TMetafileShape::TKind::mskPolygon;
  square.Points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  TMetafileShape ellipse;
  ellipse.Kind = TMetafileShape::TKind::mskEllipse;
  ellipse.Points = {{10, 10}, {90, 60}};
  TMetafileShape line;
  // Many points along the diagonal, most of them in the pixel of the one before.
  for (std::int32_t i = 0; i <= 10000; ++i) line.Points.push_back({i / 100, i / 100});
  drawing.Shapes = {square, ellipse, line};
  const TMetafilePicture picture = PlanMetafilePicture(drawing, 108, 108);
  ASSERT_EQ(picture.Shapes.size(), 3u);
  EXPECT_DOUBLE_EQ(picture.Shapes[0].Points[0].X, 4);
  EXPECT_DOUBLE_EQ(picture.Shapes[0].Points[2].Y, 104);
  EXPECT_LE(picture.Shapes[2].Points.size(), 101u);
  EXPECT_LE(picture.Work, picture.WorkGiven);
  // Nothing to draw without an extent or an image.
  EXPECT_TRUE(PlanMetafilePicture(TMetafileDrawing(), 108, 108).Shapes.empty());
  EXPECT_TRUE(PlanMetafilePicture(drawing, 0, 108).Shapes.empty());
  EXPECT_TRUE(PlanMetafilePicture(drawing, 8, 108).Shapes.empty());
}

// The work and the points drawn stop growing with the shapes: 256 polygons of 1,024 points took 9.8 s to draw, 65,536
// lines with a pen 1,000 wide 3.1 s, 256 self-crossing lines with a pen 150 pixels wide 18 s in a chart's preview
// (each drawn in full, the picture's work grew with the shapes; later a line's work was counted as no more than the
// pixels of its bounds, while its outline crosses every row many times over), 4,096 lines one unit long with a pen
// 1,000 wide 6.1 s there (counted without their square caps, each a strip one unit long).
TEST(MetafilePicture, APictureOfManyHeavyShapesDrawsWhatItsWorkAllows) {
  const struct {
    const char* Label;
    TMetafileDrawing (*Drawing)(std::size_t, std::size_t);
    std::size_t Few, Some, Many;
    int Width, Height;
  } cases[] = {
      {"self-crossing polygons", SelfCrossingPolygons, 1, 128, 256, 320, 240},
      {"lines with wide pens", [](std::size_t AN, std::size_t) { return WideLines(AN); }, 8, 8192, 65536, 320, 240},
      {"self-crossing lines with wide pens", SelfCrossingWideLines, 1, 32, 256, 1800, 1250},
      {"short lines with wide pens", [](std::size_t AN, std::size_t) { return ShortWideLines(AN); }, 8, 1024, 4096,
       1800, 1250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const auto plan = [&](std::size_t AN) { return PlanMetafilePicture(c.Drawing(AN, 16), c.Width, c.Height); };
    const TMetafilePicture few = plan(c.Few), some = plan(c.Some), many = plan(c.Many);
    EXPECT_EQ(few.Shapes.size(), c.Few) << "a few are drawn whole";
    EXPECT_LE(many.Work, many.WorkGiven);
    EXPECT_GT(many.Shapes.size(), 0u);
    EXPECT_EQ(many.Shapes.size(), some.Shapes.size());
    EXPECT_EQ(PointsOf(many), PointsOf(some));
    EXPECT_LT(PointsOf(many), 32768u);
  }
}

// A shape that crosses itself at each of its 1,024 points is more than a picture's work, filled or stroked with a
// wide pen: the painter keeps each row's crossings sorted, and one such shape took 0.34 s to fill in a preview of
// 320 x 240 pixels, 9 s in a chart's preview of 1,800 x 1,250, 17 s to stroke with a pen 10 pixels wide there.
// A pen wider than the image covers it as a pen of twice the image's width and height together does, and is drawn
// that wide: the painter's cost grows with the outline's rows beyond the image.
TEST(MetafilePicture, APenIsDrawnNoWiderThanWhatCoversTheImage) {
  TMetafileDrawing drawing = ShortWideLines(1);
  const struct {
    std::int32_t Extent;
    double Pen;
  } cases[] = {{28, 2 * (1800 + 1250)}, {300, 1000 * 1242.0 / 300}, {1240, 1000 * 1242.0 / 1240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Extent);
    drawing.Shapes[0].Points = {{0, 0}, {c.Extent, c.Extent}};
    const TMetafilePicture picture = PlanMetafilePicture(drawing, 1800, 1250);
    ASSERT_EQ(picture.Shapes.size(), 1u);
    EXPECT_NEAR(picture.Shapes[0].PenWidth, c.Pen, 1e-9 * c.Pen);
  }
}

TEST(MetafilePicture, OneShapeCrossingItselfAtEachOfItsPointsIsLeftOut) {
  EXPECT_TRUE(PlanMetafilePicture(SelfCrossingPolygons(1), 320, 240).Shapes.empty());
  EXPECT_TRUE(PlanMetafilePicture(SelfCrossingPolygons(1), 1800, 1250).Shapes.empty());
  TMetafileDrawing line = test::SelfCrossingLines(1, 1024, 150);
  EXPECT_TRUE(PlanMetafilePicture(line, 1800, 1250).Shapes.empty());
  // Its picture draws the shapes before it.
  line.Shapes.insert(line.Shapes.begin(), SelfCrossingPolygons(1, 8).Shapes[0]);
  EXPECT_EQ(PlanMetafilePicture(line, 1800, 1250).Shapes.size(), 1u);
}

}  // namespace metafile_picture_test
}  // namespace qvx
