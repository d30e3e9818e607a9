/*
 * Checks the conversion of a face bounded by straight edges into a polygon, a closed list of
 * corner points, or a ring of corners. Sources are built directly with OCCT and wrapped in
 * objects. The converter is then asked whether it can convert them, and its results are compared
 * with the source by area, normal and corner order. getRing is read after a conversion and
 * reflects that call, so the order of calls matters. canConvert is stricter than the two
 * conversions: each of them still accepts some sources that it turns down.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Points.h"
#include "geombridge/PolygonConverter.h"
#include "geombridge/SubObjects.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <vector>

namespace qvx::test {
namespace polygon_converter_test {

// Corners are given without repeating the first, since Close adds the last edge. The true argument
// asks for a plane only, so corners that do not lie in one plane give no face and Face() throws.
TopoDS_Face planarFace(const std::vector<gp_Pnt>& corners) {
  BRepBuilderAPI_MakePolygon outline;
  for (const gp_Pnt& corner : corners) outline.Add(corner);
  outline.Close();
  return BRepBuilderAPI_MakeFace(outline.Wire(), true).Face();
}

// A square in the tilted plane z = 0.1 x + 0.2 y; its loop starts away from the lowest corner.
TopoDS_Face tiltedSquare() {
  return planarFace({gp_Pnt(2, 2, 0.6), gp_Pnt(0, 2, 0.4), gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0.2)});
}

// The cast is to a reference, so an object that is not a point ends the test with an exception
// instead of giving a wrong corner.
gp_Pnt cornerOf(const WObject_Export* object) {
  double x = 0, y = 0, z = 0;
  dynamic_cast<const WAPoint_Export&>(*object).getCoordinates(x, y, z);
  return gp_Pnt(x, y, z);
}

// The normal of the first face of the object at its interior point.
gp_Vec normalOf(const WBaseShape& object) {
  double u = 0, v = 0, x = 0, y = 0, z = 0;
  EXPECT_TRUE(firstFaceInteriorUV(object.getShape(), u, v));
  EXPECT_TRUE(object.getFace(0)->getNormal(u, v, x, y, z, 1e-12));
  return gp_Vec(x, y, z);
}

TEST(PolygonConverter, ConvertsAPlanarLoopStartingAtItsLowestCorner) {
  auto square = shapeObject(tiltedSquare());
  WPolygonConverter converter;
  EXPECT_TRUE(converter.canConvert(square.get()));
  std::unique_ptr<WPolygon> polygon(converter.convert(square.get()));
  ASSERT_NE(polygon, nullptr);
  EXPECT_TRUE(polygon->isValid());
  EXPECT_NEAR(polygon->getArea(), areaOf(square->getShape()), 1e-9);
  ASSERT_EQ(converter.getRing().size(), 4u);
  // The source loop starts at (2, 2, 0.6), its highest corner, so the ring must have been rotated
  // to begin at the origin.
  EXPECT_TRUE(converter.getRing().front().IsEqual(gp_Pnt(0, 0, 0), 1e-12));
  EXPECT_LT(normalOf(*polygon).Angle(normalOf(*square)), 1e-9);

  std::unique_ptr<WObjectContainer> points(converter.convertToPoints(square.get()));
  ASSERT_NE(points, nullptr);
  // Four corners plus the first one again. The ring itself holds each corner once, which is why
  // the loop below stops at 4.
  ASSERT_EQ(points->size(), 5u);
  EXPECT_TRUE(cornerOf(points->get(0)).IsEqual(gp_Pnt(0, 0, 0), 1e-12));
  EXPECT_TRUE(cornerOf(points->get(4)).IsEqual(cornerOf(points->get(0)), 0.0)) << "the outline is closed";
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(cornerOf(points->get(i)).IsEqual(converter.getRing()[i], 0.0)) << i;
  // Destroying the container does not free the points in it, so they are deleted explicitly before
  // the pointer goes.
  points->deleteAll();
}

TEST(PolygonConverter, AReversedSourceGivesAPolygonFacingTheSameWay) {
  auto reversed = shapeObject(tiltedSquare().Reversed());
  WPolygonConverter converter;
  std::unique_ptr<WPolygon> polygon(converter.convert(reversed.get()));
  ASSERT_NE(polygon, nullptr);
  // Reversing the face turns its normal round, and the polygon has to follow the turned side, not
  // the underlying plane.
  EXPECT_LT(normalOf(*polygon).Angle(normalOf(*reversed)), 1e-9);
  // A face that bounds a volume reports its normal turned inwards; the polygon bounds nothing and
  // keeps the face's own side.
  auto bounding = shapeObject(tiltedSquare());
  // Taken before the flag is set, because from then on the source would report the opposite
  // normal.
  const gp_Vec own = normalOf(*bounding);
  bounding->getFace(0)->getAxisDefinition()->setPartOfVolume(true);
  polygon.reset(converter.convert(bounding.get()));
  ASSERT_NE(polygon, nullptr);
  EXPECT_LT(normalOf(*polygon).Angle(own), 1e-9);
  EXPECT_FALSE(polygon->getFace(0)->getAxisDefinition()->isPartOfVolume());
}

TEST(PolygonConverter, RefusesHolesArcsAndSeveralFaces) {
  WPolygonConverter converter;
  EXPECT_FALSE(converter.canConvert(nullptr));
  EXPECT_EQ(converter.convert(nullptr), nullptr);
  EXPECT_EQ(converter.convertToPoints(nullptr), nullptr);

  // A hole: not convertible, but convert builds from the outer loop.
  BRepBuilderAPI_MakeFace holed(planarFace({gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 4, 0), gp_Pnt(0, 4, 0)}));
  // The hole runs clockwise while the outline runs counter-clockwise, so it bounds the face from
  // the inside.
  BRepBuilderAPI_MakePolygon hole(gp_Pnt(1, 1, 0), gp_Pnt(1, 2, 0), gp_Pnt(2, 2, 0), gp_Pnt(2, 1, 0), true);
  holed.Add(hole.Wire());
  auto withHole = shapeObject(holed.Face());
  EXPECT_FALSE(converter.canConvert(withHole.get()));
  EXPECT_EQ(converter.convertToPoints(withHole.get()), nullptr);
  std::unique_ptr<WPolygon> outer(converter.convert(withHole.get()));
  ASSERT_NE(outer, nullptr);
  // The full 4 x 4 outline. With the unit hole cut out the area would be 15, so 16 shows that the
  // inner loop was dropped.
  EXPECT_NEAR(outer->getArea(), 16.0, 1e-9);

  // An arc in the loop.
  const TopoDS_Edge arc =
      BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(2, 0, 0), gp_Pnt(3, 1, 0), gp_Pnt(2, 2, 0)).Value()).Edge();
  // The arc goes from (2, 0, 0) through (3, 1, 0) to (2, 2, 0), and the two straight edges meet
  // its ends. The loop is planar and closed, so the curved edge is the only reason for the
  // refusal.
  const TopoDS_Wire rounded = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0)), arc,
                                                      BRepBuilderAPI_MakeEdge(gp_Pnt(2, 2, 0), gp_Pnt(0, 0, 0)))
                                  .Wire();
  auto withArc = shapeObject(BRepBuilderAPI_MakeFace(rounded, true).Face());
  EXPECT_FALSE(converter.canConvert(withArc.get()));

  // Two faces: only the points of the first.
  auto pair = surfaceOf({tiltedSquare(), planarFace({gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0), gp_Pnt(6, 1, 0)})});
  EXPECT_FALSE(converter.canConvert(pair.get()));
  EXPECT_EQ(converter.convert(pair.get()), nullptr);
  std::unique_ptr<WObjectContainer> points(converter.convertToPoints(pair.get()));
  ASSERT_NE(points, nullptr);
  // Four corners of the square and its closing point; the triangle would have given four points.
  EXPECT_EQ(points->size(), 5u);
  points->deleteAll();
}

TEST(PolygonConverter, ARingNeedsThreeCornersOnAFace) {
  const TopoDS_Face source = tiltedSquare();
  // Two corners enclose nothing, so the result is a null face and not an exception.
  EXPECT_TRUE(makeFaceFromRing({gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0.2)}, source).IsNull());
  EXPECT_FALSE(makeFaceFromRing({gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0.2), gp_Pnt(0, 2, 0.4)}, source).IsNull());
  EXPECT_TRUE(makeFaceFromRing({gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(0, 2, 0.4)}, source).IsNull())
      << "an edge of no length";
  // The second argument has to be a face. An edge raises the type error even though the empty ring
  // would be too short anyway.
  EXPECT_THROW(makeFaceFromRing({}, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge()),
               Standard_TypeMismatch);
}

}  // namespace polygon_converter_test
}  // namespace qvx::test
