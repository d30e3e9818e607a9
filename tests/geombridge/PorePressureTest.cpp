/*
 * Surfaces are set as water levels on a calculator, which then gives the height where the vertical
 * line through a plan position (x, y) meets them. The first and second levels are independent, and
 * a setter returns false when it refuses its object. Planar levels extend without limit, while
 * curved, folded and triangulated ones end at their plan extent. An answer of 0.0 also stands for
 * no level or no crossing, so most fixtures place their surfaces at other heights. The last tests
 * compare the fast search with the face intersector and query from several threads.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/PorePressure.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace qvx::test {
namespace pore_pressure_test {

std::unique_ptr<PorePressureCalculator_Export> calculator() {
  return std::unique_ptr<PorePressureCalculator_Export>(CreatePorePressureCalculator());
}

// Three faces folded like a Z seen from the side: z = 1 over x in [0, 2], a wall at x = 2 and an
// overhang at z = 4 reaching back over x in [0, 2].
std::unique_ptr<WGenericShape> zFold() {
  return surfaceOf({horizontalRectangle(0, 2, 0, 2, 1),
                    BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(2, 0, 0), gp_Dir(1, 0, 0)), 1, 4, 0, 2).Face(),
                    horizontalRectangle(0, 2, 0, 2, 4)});
}

TEST(PorePressure, FlatLevelsExtendBeyondTheirFaces) {
  auto levels = calculator();
  auto horizontal = shapeObject(horizontalRectangle(0, 10, 0, 10, -2));
  ASSERT_TRUE(levels->setFirstWaterLevel(horizontal.get()));
  // These positions lie inside the face, outside it and very far away, with query heights above
  // and below the level. The plane answers for each, so neither the face's bounds nor the query's
  // z matters.
  for (const gp_Pnt& p : {gp_Pnt(5, 5, 0), gp_Pnt(-1000, 500, 7), gp_Pnt(1e6, -1e6, -1e6)})
    EXPECT_EQ(levels->getFirstWaterLevel(p.X(), p.Y(), p.Z()), -2);

  // The plane z = x (normal along (-1, 0, 1)) defined by a unit square.
  auto inclined = createWPolygonFromPoints({{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}});
  ASSERT_TRUE(levels->setSecondWaterLevel(inclined.get()));
  // On the plane z = x the level equals the x of the query: 3 at x = 3 and -40 at x = -40, both
  // outside the unit square that defined it.
  EXPECT_NEAR(levels->getSecondWaterLevel(3, 7, 100), 3, 1e-12);
  EXPECT_NEAR(levels->getSecondWaterLevel(-40, 0, 0), -40, 1e-12);
  EXPECT_EQ(levels->getFirstWaterLevel(3, 7, 100), -2) << "the first level is untouched";

  // A vertical plane never meets a vertical line.
  auto wall = createWPolygonFromPoints({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
  // The setter accepts a vertical plane. It is the later query that finds no crossing and answers
  // 0.0, even at a point lying on the plane.
  ASSERT_TRUE(levels->setFirstWaterLevel(wall.get()));
  EXPECT_EQ(levels->getFirstWaterLevel(0.5, 0, 0.5), 0.0);
  EXPECT_NEAR(levels->getSecondWaterLevel(3, 7, 100), 3, 1e-12) << "replacing the first level leaves the second";
}

TEST(PorePressure, GeneralSurfacesAnswerTheirLowestCrossing) {
  auto levels = calculator();
  auto fold = zFold();
  ASSERT_TRUE(levels->setFirstWaterLevel(fold.get()));
  // The line at x = 1 meets the fold at z = 1 and z = 4. The queries start above both and below
  // both, and the lower crossing is the answer each time.
  EXPECT_NEAR(levels->getFirstWaterLevel(1, 1, 10), 1, 1e-9);
  EXPECT_NEAR(levels->getFirstWaterLevel(1, 1, -10), 1, 1e-9) << "whatever the height of the query";

  auto terrain = shapeObject(fixtures::terrainFace());
  ASSERT_TRUE(levels->setSecondWaterLevel(terrain.get()));
  for (const auto& [x, y] : {std::pair{10.0, 20.0}, std::pair{55.5, 3.25}, std::pair{99.0, 99.0}})
    EXPECT_NEAR(levels->getSecondWaterLevel(x, y, 0), fixtures::terrainHeight(x, y), 1e-2) << x << " " << y;
  EXPECT_EQ(levels->getSecondWaterLevel(150, 50, 0), 0.0) << "outside the plan extent";
  // A NaN coordinate is answered like a position outside the surface, with 0.0 and no exception.
  EXPECT_EQ(levels->getSecondWaterLevel(std::nan(""), 50, 0), 0.0);
}

// A phreatic surface imported as triangles: its level is the height of its own triangles.
TEST(PorePressure, DiscreteSurfacesGiveTheHeightOfTheirTriangles) {
  auto levels = calculator();
  auto bumpy = shapeObject(discreteHeightField(10, bumpyHeight));
  ASSERT_TRUE(levels->setFirstWaterLevel(bumpy.get()));
  for (const auto& [x, y] : {std::pair{0.3, 0.2}, std::pair{5.5, 7.25}, std::pair{9.9, 9.95}, std::pair{4.0, 4.0}})
    EXPECT_NEAR(levels->getFirstWaterLevel(x, y, -50), gridTriangleHeight(x, y, bumpyHeight), 1e-9) << x << " " << y;
  EXPECT_EQ(levels->getFirstWaterLevel(10.5, 5, 0), 0.0) << "outside the plan extent";

  // Beside an ordinary face, the lower of the two crossings.
  auto mixed = surfaceOf(
      {discreteHeightField(4, [](double x, double) { return 1.0 + 0.5 * x; }), horizontalRectangle(2, 6, 0, 4, 1.5)});
  ASSERT_TRUE(levels->setSecondWaterLevel(mixed.get()));
  // The triangulated sheet has height 1 + 0.5x and the flat face lies at 1.5 from x = 2 on. At x =
  // 3.5 the sheet is at 2.75, so the face wins. At x = 1.5 the sheet's 1.75 is the answer although
  // it is above 1.5, because the face does not reach there.
  EXPECT_NEAR(levels->getSecondWaterLevel(0.5, 1, 0), 1.25, 1e-9);
  EXPECT_NEAR(levels->getSecondWaterLevel(3.5, 1, 0), 1.5, 1e-9);
  EXPECT_NEAR(levels->getSecondWaterLevel(5.5, 1, 0), 1.5, 1e-9);
  EXPECT_NEAR(levels->getSecondWaterLevel(1.5, 1, 0), 1.75, 1e-9);
}

TEST(PorePressure, LevelsNotSetOrRefusedAnswerZero) {
  auto levels = calculator();
  EXPECT_EQ(levels->getFirstWaterLevel(1, 2, 3), 0.0);
  EXPECT_EQ(levels->getSecondWaterLevel(1, 2, 3), 0.0);
  // A height of 5 tells a level that survived a refusal from one that was cleared, which would
  // answer 0.0.
  auto horizontal = shapeObject(horizontalRectangle(0, 1, 0, 1, 5));
  ASSERT_TRUE(levels->setFirstWaterLevel(horizontal.get()));
  EXPECT_FALSE(levels->setFirstWaterLevel(nullptr));
  WGenericShape empty;
  EXPECT_FALSE(levels->setFirstWaterLevel(&empty));
  EXPECT_EQ(levels->getFirstWaterLevel(0, 0, 0), 5) << "a refused object leaves the level as it was";
}

// The plan-view search answers as Open CASCADE's face intersector does, also near face boundaries,
// on folds, walls and curved faces, and beside the shapes.
TEST(PorePressure, QuickSearchAgreesWithTheFaceIntersector) {
  const TopoDS_Shape lyingCylinder =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-1, 0, 0), gp_Dir(1, 0, 0)), 1.0, 4.0).Shape();
  const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(1, 1, 1), 1.2).Shape();
  // A ridge swept along y from a curve in the xz plane: a surface of extrusion.
  TColgp_Array1OfPnt profile(1, 5);
  // The profile runs through (0, sin 1), (1, sin 2) up to (4, sin 5), so the ridge has both rising
  // and falling parts.
  for (int i = 1; i <= 5; ++i) profile.SetValue(i, gp_Pnt(i - 1, 0, std::sin(i)));
  const TopoDS_Edge ridgeCurve = BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(profile).Curve()).Edge();
  const TopoDS_Shape ridge = BRepPrimAPI_MakePrism(ridgeCurve, gp_Vec(0, 4, 0)).Shape();
  struct Case {
    const char* name;
    TopoDS_Shape shape;
    double low, high;
  };
  for (const Case& c :
       {Case{"terrain", fixtures::terrainFace(), -5, 105}, Case{"fold", zFold()->getShape(), -1, 3},
        Case{"lying cylinder", lyingCylinder, -2, 4}, Case{"sphere", sphere, -1, 3}, Case{"ridge", ridge, -1, 5}}) {
    // The copy gives the calculator its own topology and geometry, shared with no other shape in
    // the test.
    const GeneralSurfaceCalculator level(BRepBuilderAPI_Copy(c.shape).Shape());
    int crossings = 0;
    for (int i = 0; i <= 60; ++i)
      for (int j = 0; j <= 60; ++j) {
        // Both coordinates run from low to high in 60 steps, reaching past the shape on each side.
        // Some samples land exactly on boundaries: for the fold, i = 15 gives x = 0 and i = 45
        // gives x = 2, the edges of its flat faces.
        const double x = c.low + (c.high - c.low) * i / 60.0, y = c.low + (c.high - c.low) * j / 60.0;
        const double quick = level.levelAt(x, y, 0), exact = level.intersectorLevelAt(x, y, 0);
        EXPECT_NEAR(quick, exact, 1e-7) << c.name << " at " << x << " " << y;
        crossings += exact != 0.0;
      }
    // Two searches that found nothing would agree on 0.0 everywhere. Requiring more than 100
    // crossings among the 3721 samples rules that out.
    EXPECT_GT(crossings, 100) << c.name;
  }
}

// Queries from several threads at once give each thread the answers of one thread alone.
TEST(PorePressure, ThreadsGetTheSameAnswers) {
  auto levels = calculator();
  auto terrain = shapeObject(fixtures::terrainFace());
  ASSERT_TRUE(levels->setFirstWaterLevel(terrain.get()));
  constexpr int n = 400;
  std::vector<double> expected(n);
  for (int i = 0; i < n; ++i) expected[i] = levels->getFirstWaterLevel(0.25 * i, 100 - 0.2 * i, 0);
  std::vector<std::vector<double>> answers(4, std::vector<double>(n));
  std::vector<std::thread> threads;
  // The loop variable t is captured by value because it changes while threads run. Each thread
  // writes just its own row of answers, sized before the first thread starts, so the writes need
  // no lock.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < n; ++i) answers[t][i] = levels->getFirstWaterLevel(0.25 * i, 100 - 0.2 * i, 0);
    });
  for (std::thread& thread : threads) thread.join();
  // Exact equality is intended: the same query must give the same number whichever thread asks.
  for (int t = 0; t < 4; ++t) EXPECT_EQ(answers[t], expected) << "thread " << t;

  // A discrete level is read by all threads at once, without a lock.
  auto sheet = shapeObject(discreteHeightField(20, bumpyHeight));
  ASSERT_TRUE(levels->setSecondWaterLevel(sheet.get()));
  // These values come from the height function's triangles and not from the calculator, hence a
  // tolerance of 1e-9 below instead of equality. The positions stay within the sheet, with x up to
  // 19.551 and y down to 3.94.
  for (int i = 0; i < n; ++i) expected[i] = gridTriangleHeight(0.049 * i, 19.9 - 0.04 * i, bumpyHeight);
  // The joined threads must leave the vector, since the next join loop would otherwise join them a
  // second time and throw.
  threads.clear();
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < n; ++i) answers[t][i] = levels->getSecondWaterLevel(0.049 * i, 19.9 - 0.04 * i, 0);
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < n; ++i) ASSERT_NEAR(answers[t][i], expected[i], 1e-9) << "thread " << t << " query " << i;
}

}  // namespace pore_pressure_test
}  // namespace qvx::test
