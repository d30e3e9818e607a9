/*
 * Checks two intersectors that return the first point where a ray or an infinite line meets an
 * object: one works on faces, the other on edges. The face tests go through the helper ray(),
 * which turns the out-parameters into a Hit that can be compared with a computed point. The middle
 * tests cover triangulated faces and the cache a tool keeps per queried object, which has to be
 * dropped when the object changes or dies. The edge tests call the tool directly.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/RayIntersection.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/WObjectContainer.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <gtest/gtest.h>

#include <memory>

namespace qvx::test {
namespace ray_intersection_test {

struct Hit {
  bool found = false;
  gp_Pnt point;
};

// The coordinates start at 7, a value no test expects, so a miss that reports the origin shows
// that the tool wrote the zeros itself. As d is a gp_Dir, a zero direction can't pass through
// here; tests of that case call the tool directly.
Hit ray(FastRayIntersectorTool_Export& tool, WObject_Export* object, const gp_Pnt& p, const gp_Dir& d, bool line) {
  double x = 7, y = 7, z = 7;
  const bool found = line ? tool.intersectLine(object, p.X(), p.Y(), p.Z(), d.X(), d.Y(), d.Z(), x, y, z)
                          : tool.intersectRay(object, p.X(), p.Y(), p.Z(), d.X(), d.Y(), d.Z(), x, y, z);
  return Hit{found, gp_Pnt(x, y, z)};
}

TEST(FastRayIntersectorTool, RaysAndLinesThroughAVolume) {
  std::unique_ptr<FastRayIntersectorTool_Export> tool(CreateFastRayIntersectorTool());
  auto box = shapeObject(BRepPrimAPI_MakeBox(2, 2, 2).Shape());
  const gp_Dir east(1, 0, 0);
  const Hit exit = ray(*tool, box.get(), gp_Pnt(1, 1, 1), east, false);
  ASSERT_TRUE(exit.found);
  EXPECT_TRUE(exit.point.IsEqual(gp_Pnt(2, 1, 1), 1e-9)) << "the ray leaves in front";
  // From the middle of the box the line has crossings at parameters -1 and +1. They are equally
  // far away, and the smaller signed parameter wins, giving x = 0.
  const Hit entry = ray(*tool, box.get(), gp_Pnt(1, 1, 1), east, true);
  ASSERT_TRUE(entry.found);
  EXPECT_TRUE(entry.point.IsEqual(gp_Pnt(0, 1, 1), 1e-9)) << "the line enters behind";
  // The box lies at parameters -5 to -3 from this start, so the ray misses it while the line below
  // finds it.
  const Hit away = ray(*tool, box.get(), gp_Pnt(5, 1, 1), east, false);
  EXPECT_FALSE(away.found);
  EXPECT_TRUE(away.point.IsEqual(gp_Pnt(0, 0, 0), 0.0));
  EXPECT_TRUE(ray(*tool, box.get(), gp_Pnt(5, 1, 1), east, true).found);

  EXPECT_FALSE(ray(*tool, nullptr, gp_Pnt(1, 1, 1), east, false).found);
  WGenericShape empty;
  EXPECT_FALSE(ray(*tool, &empty, gp_Pnt(1, 1, 1), east, false).found);
  double x, y, z;
  EXPECT_EQ(occMessage([&] { tool->intersectRay(box.get(), 1, 1, 1, 0, 0, 0, x, y, z); }),
            "gp_Dir() - input vector has zero norm");
}

// A bumpy discrete sheet above a box: rays meet the sheet on its own triangles, the box as before,
// and the nearer of the two wins.
TEST(FastRayIntersectorTool, DiscreteFacesAreMetOnTheirTriangles) {
  BRep_Builder builder;
  TopoDS_Compound both;
  builder.MakeCompound(both);
  builder.Add(both, discreteHeightField(6, bumpyHeight));
  builder.Add(both, BRepPrimAPI_MakeBox(gp_Pnt(1, 1, -4), 2, 2, 2).Shape());
  std::unique_ptr<FastRayIntersectorTool_Export> tool(CreateFastRayIntersectorTool());
  auto object = shapeObject(both);
  const gp_Dir down(0, 0, -1);
  const Hit sheet = ray(*tool, object.get(), gp_Pnt(2.3, 1.6, 5), down, false);
  ASSERT_TRUE(sheet.found);
  // The expected height is taken on the flat grid triangle under (2.3, 1.6), which generally
  // differs from bumpyHeight at that point.
  EXPECT_TRUE(sheet.point.IsEqual(gp_Pnt(2.3, 1.6, gridTriangleHeight(2.3, 1.6, bumpyHeight)), 1e-9));
  // Starting at z = -1, under the sheet, leaves the box top at z = -2 as the first thing met on
  // the way down.
  const Hit boxTop = ray(*tool, object.get(), gp_Pnt(2.3, 1.6, -1), down, false);
  ASSERT_TRUE(boxTop.found);
  EXPECT_TRUE(boxTop.point.IsEqual(gp_Pnt(2.3, 1.6, -2), 1e-9));
  // From below the box, the whole line meets the box bottom first; upwards the ray meets the sheet.
  const Hit line = ray(*tool, object.get(), gp_Pnt(2.3, 1.6, 9), gp_Dir(0, 0, 1), true);
  ASSERT_TRUE(line.found);
  // Seen from z = 9 looking up, the box bottom is at parameter -13 and its top at -11; the
  // smallest value wins, not the smallest distance.
  EXPECT_TRUE(line.point.IsEqual(gp_Pnt(2.3, 1.6, -4), 1e-9));
  const Hit up = ray(*tool, object.get(), gp_Pnt(4.5, 5.5, -1), gp_Dir(0, 0, 1), false);
  ASSERT_TRUE(up.found);
  EXPECT_TRUE(up.point.IsEqual(gp_Pnt(4.5, 5.5, gridTriangleHeight(4.5, 5.5, bumpyHeight)), 1e-9));
  EXPECT_FALSE(ray(*tool, object.get(), gp_Pnt(6.5, 5.5, -1), gp_Dir(0, 0, 1), false).found);
}

// A changed object is intersected afresh; a freed object is forgotten, however it is freed.
TEST(FastRayIntersectorTool, FollowsChangesAndEndsOfObjects) {
  // The concrete class is created here instead of using the factory, because the test reads the
  // cache count and the watch state.
  auto tool = std::make_unique<FastRayIntersectorTool>();
  std::unique_ptr<WBox> box = StructureFactory::createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 1});
  EXPECT_NEAR(ray(*tool, box.get(), gp_Pnt(0.5, 0.5, 0.5), gp_Dir(1, 0, 0), false).point.X(), 1.0, 1e-9);
  EXPECT_EQ(tool->getCachedCount(), 1u);
  EXPECT_TRUE(tool->isWatching(box.get()));
  // The change itself must empty the cache, before any new query. A stale entry would still answer
  // x = 1 below instead of 3.
  box->setSizeX(3);
  EXPECT_EQ(tool->getCachedCount(), 0u);
  EXPECT_NEAR(ray(*tool, box.get(), gp_Pnt(0.5, 0.5, 0.5), gp_Dir(1, 0, 0), false).point.X(), 3.0, 1e-9);

  // FreeAndNilWObject takes over the deletion, so the unique_ptr has to let go first or the box
  // would be deleted twice.
  WObject_Export* freed = box.release();
  ASSERT_TRUE(FreeAndNilWObject(&freed));
  EXPECT_EQ(tool->getCachedCount(), 0u);

  // Deleted by its container rather than freed through FreeAndNilWObject.
  WObjectContainer container;
  std::unique_ptr<WBox> other = StructureFactory::createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 1});
  // After deleteAll this pointer dangles. It then serves just as an address to look up and must
  // not be dereferenced.
  WBox* held = other.get();
  container.add(other.release());
  EXPECT_TRUE(ray(*tool, held, gp_Pnt(0.5, 0.5, 0.5), gp_Dir(0, 1, 0), false).found);
  ASSERT_TRUE(tool->isWatching(held));
  container.deleteAll();
  EXPECT_FALSE(tool->isWatching(held));
  EXPECT_EQ(tool->getCachedCount(), 0u);

  // A tool that goes first leaves the listener sets of the objects it watched.
  auto kept = StructureFactory::createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 1});
  ray(*tool, kept.get(), gp_Pnt(0.5, 0.5, 0.5), gp_Dir(0, 0, 1), false);
  EXPECT_EQ(kept->lifeTimeListeners.size(), 1u);
  // The tool must go while kept is still alive, so that its listener sets can be inspected
  // afterwards. Entries left behind would point to a destroyed tool.
  tool.reset();
  EXPECT_TRUE(kept->lifeTimeListeners.empty());
  EXPECT_TRUE(kept->geometryChangeListeners.empty());
}

TEST(EdgeRayIntersector, NearestEdgeCrossing) {
  std::unique_ptr<EdgeRayIntersector_Export> tool(CreateEdgeRayIntersector());
  // Two parallel edges at y = 1 and y = 3 and one along the y axis.
  auto chain = createWPolyCurveFromShape(
      ShapeUtils::createWire({gp_Pnt(0, 1, 0), gp_Pnt(4, 1, 0), gp_Pnt(4, 3, 0), gp_Pnt(0, 3, 0)}, false), false);
  double x, y, z;
  // The ray from (2, 0) reaches y = 1 at distance 1 and y = 3 at distance 3.
  ASSERT_TRUE(tool->intersect(chain.get(), 2, 0, 0, 0, 1, 0, x, y, z));
  EXPECT_TRUE(gp_Pnt(x, y, z).IsEqual(gp_Pnt(2, 1, 0), 1e-9)) << "the nearer of two crossings";
  ASSERT_TRUE(tool->intersect(chain.get(), 2, 5, 0, 0, -1, 0, x, y, z));
  EXPECT_TRUE(gp_Pnt(x, y, z).IsEqual(gp_Pnt(2, 3, 0), 1e-9));
  EXPECT_FALSE(tool->intersect(chain.get(), 2, 0, 1e-6, 0, 1, 0, x, y, z)) << "passing 1e-6 beside the edges";
  // A miss here sets the coordinate to 2e100, unlike the face tool, which reports the origin.
  EXPECT_EQ(x, 2e100);
  // Along the edge at y = 1: that edge counts for nothing; the ray meets the side at x = 4.
  ASSERT_TRUE(tool->intersect(chain.get(), 1, 1, 0, 1, 0, 0, x, y, z));
  EXPECT_TRUE(gp_Pnt(x, y, z).IsEqual(gp_Pnt(4, 1, 0), 1e-9));
  EXPECT_FALSE(tool->intersect(chain.get(), 2, 5, 0, 0, 1, 0, x, y, z)) << "behind the ray's start";
  EXPECT_FALSE(tool->intersect(nullptr, 2, 0, 0, 0, 1, 0, x, y, z));
  EXPECT_EQ(occMessage([&] { tool->intersect(chain.get(), 2, 0, 0, 0, 0, 0, x, y, z); }),
            "gp_Dir() - input vector has zero norm");
}

}  // namespace ray_intersection_test
}  // namespace qvx::test
