/*
 * Exercises the object query on boxes, faces, curves and chains built on the spot: their texts,
 * folding in plan view, common normals, point classification, bounds, inner points and checks of
 * form. The tests work on queries made afresh by CreateWObjectQuery, so no query state passes from
 * one test to the next. The longer text checks run through description(), which asks for the size,
 * fetches the text and checks the reported length, and then through linesOf(), which checks the
 * line ends. Null objects are tried beside real ones, because the calls differ in how they answer
 * them: a neutral value, untouched outputs or an exception.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Curves.h"
#include "geombridge/Factories.h"
#include "geombridge/ObjectQuery.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SubObjects.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace qvx::test {
namespace object_query_test {

// The factory hands out a raw pointer; wrapping it at once deletes the query when the caller's
// scope ends, even after a failed ASSERT.
std::unique_ptr<WObjectQuery_Export> query() { return std::unique_ptr<WObjectQuery_Export>(CreateWObjectQuery()); }

// The box runs from (1, 2, 3) to (3, 5, 7). Its volume is 2 * 3 * 4 = 24 and its area 2 * (6 + 8 +
// 12) = 52, numbers the tests below rely on.
std::unique_ptr<WGenericShape> box() { return shapeObject(BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 2, 3, 4).Shape()); }

// The lines of a text ended by CR LF (the line ends checked on the way).
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // For "A\r\nB\r\n" the start moves from 0 to 3 to 6, the size of the text, so the final line end
  // adds no empty line.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    // Needed to end the loop: npos + 2 wraps round to 1, and the search would start again near the
    // front of the text.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Fetches a text in two calls: the first passes no buffer, has to answer false and leaves the
// length in size; the second copies the text. Each call of this helper uses a new query.
std::string description(WObject_Export* object, bool detailed) {
  auto tool = query();
  std::uint64_t size = 0;
  if (detailed ? tool->getDetailedDescription(object, nullptr, size) : tool->getDescription(object, nullptr, size))
    return "<unexpected>";
  // The reported size leaves out the closing zero, so the buffer has one character more.
  std::vector<char> buffer(size + 1, '#');
  // A separate variable, because the call takes the capacity by reference and can change it;
  // comparing it with size afterwards shows that a successful copy leaves the text length there.
  std::uint64_t capacity = size;
  const bool copied = detailed ? tool->getDetailedDescription(object, buffer.data(), capacity)
                               : tool->getDescription(object, buffer.data(), capacity);
  EXPECT_TRUE(copied);
  EXPECT_EQ(capacity, size);
  return std::string(buffer.data());
}

TEST(ObjectQuery, TextBuffersTakeTheWholeTextOrNothing) {
  auto point = createWAPointFromXYZ(1, 2, 3);
  auto tool = query();
  const std::string expected =
      "Type: WAPoint\r\nPosition: (1.000000000000000000 2.000000000000000000 3.000000000000000000)\r\n";
  std::uint64_t size = 0;
  EXPECT_FALSE(tool->getDescription(point.get(), nullptr, size));
  // Has to stop the test on failure, since the buffer below and its last index are derived from
  // this size.
  ASSERT_EQ(size, expected.size());
  std::vector<char> buffer(size + 1, '#');
  // One character short: the call fails, puts the needed size back into the variable and leaves
  // the '#' filling alone.
  std::uint64_t tooSmall = size - 1;
  EXPECT_FALSE(tool->getDescription(point.get(), buffer.data(), tooSmall));
  EXPECT_EQ(tooSmall, size);
  EXPECT_EQ(buffer[0], '#') << "nothing written into too small a buffer";
  // The capacity equals the text length without the closing zero, yet the zero is written at
  // buffer[size]. A caller therefore allocates one character more than the capacity it states.
  std::uint64_t exact = size;
  ASSERT_TRUE(tool->getDescription(point.get(), buffer.data(), exact));
  EXPECT_EQ(std::string(buffer.data()), expected);
  EXPECT_EQ(buffer[size], '\0');

  // The BRep text goes the same way; a null object has none.
  auto solid = box();
  // The BRep text reports its length in a signed 32-bit integer, unlike the 64-bit size of the
  // descriptions.
  std::int32_t length = 0;
  EXPECT_FALSE(tool->getBRepText(solid.get(), nullptr, length));
  ASSERT_GT(length, 0);
  std::vector<char> brep(static_cast<std::size_t>(length) + 1);
  ASSERT_TRUE(tool->getBRepText(solid.get(), brep.data(), length));
  EXPECT_EQ(std::string(brep.data()), shapeToBRepText(solid->getShape()));
  // Starts at 42 to show that a null object sets the length to 0 and does not just leave it alone.
  std::int32_t none = 42;
  EXPECT_FALSE(tool->getBRepText(nullptr, brep.data(), none));
  EXPECT_EQ(none, 0);

  // A null object is not answered with false here, as getBRepText does, but with the exception
  // that typeid throws for a dereferenced null pointer. Callers have to test for null first.
  EXPECT_THROW(tool->getDescription(nullptr, buffer.data(), size), std::bad_typeid);
}

TEST(ObjectQuery, DescriptionsOfShapesCurvesAndChains) {
  auto solid = box();
  const std::vector<std::string> brief = linesOf(description(solid.get(), false));
  ASSERT_EQ(brief.size(), 5u);
  EXPECT_EQ(brief[0], "Type: WGenericShape");
  EXPECT_EQ(brief[1], "Number of faces: 6");
  // Two triangles for each of the six rectangular faces.
  EXPECT_EQ(brief[2], "Number of triangles: 12");
  EXPECT_EQ(brief[3], "Volume: 24.000000000000000000");
  EXPECT_EQ(brief[4], "Area: 52.000000000000000000");

  auto square = shapeObject(horizontalRectangle(0, 2, 0, 3, 0));
  const std::vector<std::string> open = linesOf(description(square.get(), false));
  // Without the volume line the area moves up from index 4 to index 3; 2 * 3 = 6.
  ASSERT_EQ(open.size(), 4u) << "an open surface has an area and no volume";
  EXPECT_EQ(open[3], "Area: 6.000000000000000000");

  std::unique_ptr<WBox> factoryBox = StructureFactory::createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 1});
  // The first line names the class of the object and not the kind of its shape: this solid box is
  // a WBox, the one above a WGenericShape.
  EXPECT_EQ(linesOf(description(factoryBox.get(), false))[0], "Type: WBox");

  std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 3, 4, 0));
  EXPECT_EQ(linesOf(description(line.get(), true)),
            (std::vector<std::string>{"Type: WLine", "Curve type: linear",
                                      "Start: (0.000000000000000000 0.000000000000000000 0.000000000000000000)",
                                      "End: (3.000000000000000000 4.000000000000000000 0.000000000000000000)",
                                      "Length: 5.000000000000000000"}));

  auto chain = createWPolyCurveFromShape(
      ShapeUtils::createWire({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 2, 0)}, false), false);
  const std::vector<std::string> segments = linesOf(description(chain.get(), true));
  // Four heading lines and six for each of the two segments: 4 + 2 * 6 = 16. Segment 0000 starts
  // at index 4 and segment 0001 at index 10, with its length on the last line.
  ASSERT_EQ(segments.size(), 16u);
  EXPECT_EQ(segments[1], "Number of segments: 2");
  EXPECT_EQ(segments[2], "Length: 3.000000000000000000");
  EXPECT_EQ(segments[3], "Detailed segment data:");
  EXPECT_EQ(segments[10], "Segment 0001");
  EXPECT_EQ(segments[11], "  Curve type: linear");
  EXPECT_EQ(segments[12], "  Orientation: forward");
  EXPECT_EQ(segments[15], "  Length: 2.000000000000000000");
}

// A prism over a nonagon has 11 faces: the detailed tree counts them with four digits and
// indents loops by two blanks, edges by four and edge details by six.
TEST(ObjectQuery, DetailedDescriptionWalksFacesLoopsAndEdges) {
  BRepBuilderAPI_MakePolygon nonagon;
  for (int i = 0; i < 9; ++i) nonagon.Add(gp_Pnt(std::cos(i * 2 * M_PI / 9), std::sin(i * 2 * M_PI / 9), 0));
  nonagon.Close();
  const TopoDS_Face base = BRepBuilderAPI_MakeFace(nonagon.Wire()).Face();
  auto prism = shapeObject(BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 2)).Shape());
  ASSERT_EQ(prism->getFaceCount(), 11u);
  const std::string text = description(prism.get(), true);
  const std::vector<std::string> lines = linesOf(text);
  // The detailed part starts after the five lines of the brief description of a solid, at indices
  // 0 to 4.
  EXPECT_EQ(lines[5], "Detailed face data:");
  // Faces count from zero, so 0010 is the eleventh and last. Its nine edges below mark it as one
  // of the two nonagons; a side face has four.
  const auto at = std::find(lines.begin(), lines.end(), "Face 0010");
  ASSERT_NE(at, lines.end());
  // rfind with position 0 can match only at the front, which makes it a test for a prefix. It
  // serves the lines whose remainder the test leaves open.
  EXPECT_EQ(at[1].rfind("  Surface type: planar", 0), 0u);
  EXPECT_EQ(at[2].rfind("  Number of triangles: ", 0), 0u);
  EXPECT_EQ(at[3], "  Number of loops: 1");
  EXPECT_EQ(at[4], "  Loop 0000");
  EXPECT_EQ(at[5], "    Number of edges: 9");
  EXPECT_EQ(at[6], "    Edge 0000");
  EXPECT_EQ(at[7], "      Type: linear");
  EXPECT_EQ(at[8].rfind("      Orientation: ", 0), 0u);
  EXPECT_NE(text.find("Face 0000\r\n"), std::string::npos);
}

TEST(ObjectQuery, PlanViewFolding) {
  auto tool = query();
  auto flat = shapeObject(horizontalRectangle(0, 2, 0, 2, 0));
  EXPECT_EQ(tool->checkPlanViewFolding(flat.get()), plan_view_folding::NoFold);
  auto wall = createWPolygonFromPoints({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}});
  // Starts far from the wall, which stands in the plane y = 0, so a point that was never filled in
  // fails the check on Y.
  gp_Pnt problem(9, 9, 9);
  EXPECT_EQ(checkPlanViewFolding(wall.get(), &problem), plan_view_folding::VerticalFacet);
  EXPECT_NEAR(problem.Y(), 0.0, 1e-9) << "the centre of the standing facet";
  // A floor and a slope folding back over it.
  auto slope = createWPolygonFromPoints({{2, 0, 0}, {0, 0, 1}, {0, 2, 1}, {2, 2, 0}});
  auto overhang = surfaceOf({horizontalRectangle(0, 2, 0, 2, 0), slope->getShape()});
  EXPECT_EQ(tool->checkPlanViewFolding(overhang.get()), plan_view_folding::Fold);
  auto solid = box();
  EXPECT_EQ(tool->checkPlanViewFolding(solid.get()), plan_view_folding::NotApplicable);
  EXPECT_EQ(tool->checkPlanViewFolding(nullptr), plan_view_folding::NotApplicable);
}

TEST(ObjectQuery, CommonFaceNormal) {
  auto tool = query();
  double x = 0, y = 0, z = 0;
  // The rectangles are one unit apart in x: faces need not touch to share a normal.
  auto coplanar = surfaceOf({horizontalRectangle(0, 1, 0, 1, 0), horizontalRectangle(2, 3, 0, 1, 0)});
  ASSERT_TRUE(tool->getCommonFaceNormal(coplanar.get(), x, y, z));
  EXPECT_TRUE(gp_Pnt(x, y, z).IsEqual(gp_Pnt(0, 0, 1), 1e-12));
  // Reversing the upper face turns its normal to -z. The planes are still parallel, so it is the
  // orientation that makes the call fail.
  auto opposite = surfaceOf({horizontalRectangle(0, 1, 0, 1, 0), horizontalRectangle(0, 1, 0, 1, 1).Reversed()});
  EXPECT_FALSE(tool->getCommonFaceNormal(opposite.get(), x, y, z));
  auto solid = box();
  EXPECT_FALSE(tool->getCommonFaceNormal(solid.get(), x, y, z));
  EXPECT_FALSE(tool->getCommonFaceNormal(nullptr, x, y, z));
  // A face object of a solid qualifies on its own.
  ASSERT_TRUE(tool->getCommonFaceNormal(solid->getFace(std::size_t{0}), x, y, z));
}

TEST(ObjectQuery, ClassificationCountsBoxesAndInnerPoints) {
  auto tool = query();
  auto solid = box();
  // The states are 0 inside, 1 outside and 2 on the boundary, as x = 1 lies on a face of the box;
  // a null object gives 3.
  struct Case {
    gp_Pnt point;
    int state;
  };
  for (const Case& c : {Case{gp_Pnt(2, 3, 4), 0}, Case{gp_Pnt(9, 3, 4), 1}, Case{gp_Pnt(1, 3, 4), 2}})
    EXPECT_EQ(tool->classifyPoint(solid.get(), c.point.X(), c.point.Y(), c.point.Z()), c.state) << c.state;
  EXPECT_EQ(tool->classifyPoint(nullptr, 0, 0, 0), 3);

  double b[6];
  tool->getBoundingBox(solid.get(), b[0], b[1], b[2], b[3], b[4], b[5]);
  // Compared exactly, minima first and then maxima; a box widened by the shape tolerance would
  // fail.
  EXPECT_EQ(std::vector<double>(b, b + 6), (std::vector<double>{1, 2, 3, 3, 5, 7})) << "no tolerance added";
  tool->getBoundingBox(nullptr, b[0], b[1], b[2], b[3], b[4], b[5]);
  EXPECT_EQ(std::vector<double>(b, b + 6), std::vector<double>(6, 0.0));

  std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 1, 0, 0));
  EXPECT_EQ(tool->getFaceCount(solid.get()), 6u);
  EXPECT_EQ(tool->getFaceCount(line.get()), 0u);
  EXPECT_EQ(tool->getFaceCount(nullptr), 0u);

  // (7, 7, 7) lies outside the box, so the classification below passes only if the point was
  // really written.
  double x = 7, y = 7, z = 7;
  ASSERT_TRUE(tool->getInnerPoint(solid.get(), x, y, z));
  EXPECT_EQ(tool->classifyPoint(solid.get(), x, y, z), 0);
  auto square = shapeObject(horizontalRectangle(0, 2, 0, 2, 5));
  ASSERT_TRUE(tool->getInnerPoint(square.get(), x, y, z));
  EXPECT_NEAR(z, 5.0, 1e-12);
  // Set again because the successful calls above wrote to x; the last check shows that failing
  // calls leave it alone.
  x = 7;
  EXPECT_FALSE(tool->getInnerPoint(line.get(), x, y, z));
  EXPECT_FALSE(tool->getInnerPoint(nullptr, x, y, z));
  EXPECT_EQ(x, 7.0);
}

TEST(ObjectQuery, WellFormednessSmallFeaturesAndDiscreteSurfaces) {
  auto tool = query();
  auto solid = box();
  auto point = createWAPointFromXYZ(0, 0, 0);
  WGenericShape empty;
  EXPECT_TRUE(tool->isWellFormed(solid.get()));
  EXPECT_TRUE(tool->isWellFormed(point.get()));
  // A shape object without topology counts as badly formed, just like a null object, while a plain
  // point passes.
  EXPECT_FALSE(tool->isWellFormed(&empty));
  EXPECT_FALSE(tool->isWellFormed(nullptr));

  // The box's vertices lie 2 apart at the least.
  double smallest = 0;
  // The shortest edge is 2, between the limits 2.5 and 1.5 tried here; the distance found comes
  // back in smallest.
  EXPECT_TRUE(tool->hasFeatureCloserThan(solid.get(), 2.5, smallest));
  EXPECT_NEAR(smallest, 2.0, 1e-9);
  EXPECT_FALSE(tool->hasFeatureCloserThan(solid.get(), 1.5, smallest));
  // An unbounded plane has no vertex: nothing is near.
  HeldShape plane(BRepBuilderAPI_MakeFace(gp_Pln()).Face());
  // Even this huge limit finds nothing. The largest double then stands for "no distance", whereas
  // a null object leaves the output as it was.
  EXPECT_FALSE(tool->hasFeatureCloserThan(&plane, 1e300, smallest));
  EXPECT_EQ(smallest, std::numeric_limits<double>::max());
  smallest = 3;
  EXPECT_FALSE(tool->hasFeatureCloserThan(nullptr, 1, smallest));
  EXPECT_EQ(smallest, 3.0);

  EXPECT_FALSE(tool->hasDiscreteSurface(solid.get()));
  // The arrays start at 1 because the triangle names its corners by the indices 1, 2 and 3, which
  // address uv and nodes alike.
  NCollection_Array1<gp_Pnt2d> uv(1, 3);
  NCollection_Array1<gp_Pnt> nodes(1, 3);
  uv(1) = gp_Pnt2d(0, 0), uv(2) = gp_Pnt2d(1, 0), uv(3) = gp_Pnt2d(0, 1);
  nodes(1) = gp_Pnt(0, 0, 0), nodes(2) = gp_Pnt(1, 0, 0), nodes(3) = gp_Pnt(0, 1, 0);
  NCollection_Array1<Poly_Triangle> triangles(1, 1);
  triangles(1) = Poly_Triangle(1, 2, 3);
  Handle(Geom_QVX_DiscreteSurface) discrete = new Geom_QVX_DiscreteSurface(triangles, uv, nodes, 1);
  // The face is built directly on the discrete surface, so that is the surface the query finds
  // beneath it; the box above has only planes.
  HeldShape onDiscrete(BRepBuilderAPI_MakeFace(discrete, 1e-7).Face());
  EXPECT_TRUE(tool->hasDiscreteSurface(&onDiscrete));
}

}  // namespace object_query_test
}  // namespace qvx::test
