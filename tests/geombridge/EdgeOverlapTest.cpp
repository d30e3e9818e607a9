/*
 * Checks when two edges count as overlapping, when a vertex counts as inside an edge, how far
 * apart two shapes are measured to be, and which objects the overlap detector reports. The
 * geometric functions are tested first on short segments, an arc and a triangulated face. The
 * detector tests then feed whole polylines through a small fixture that keeps the curves alive
 * while the tool works with plain pointers to them. Results are compared by address, so a reported
 * object must be the very one that was added.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeFixtures.h"
#include "GeomBridgeTestSupport.h"
#include "geombridge/CurveOverlapDetector.h"
#include "geombridge/EdgeOverlap.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Standard_TypeMismatch.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace qvx::test {
namespace edge_overlap_test {

TopoDS_Edge segment(double x1, double y1, double x2, double y2) {
  return BRepBuilderAPI_MakeEdge(gp_Pnt(x1, y1, 0), gp_Pnt(x2, y2, 0)).Edge();
}

// Sharing points is not enough; a stretch of some length must coincide. The arc and its chord meet
// at both ends, the crossing segments at (1,0) and the end-to-end ones at (1,0) too, yet none of
// these pairs overlaps.
TEST(EdgesOverlap, OnlyEdgesRunningAlongEachOtherOverlap) {
  const TopoDS_Edge arc =
      BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(2, 0, 0)).Value()).Edge();
  struct Case {
    const char* what;
    TopoDS_Edge a, b;
    bool overlap;
  };
  const TopoDS_Edge base = segment(0, 0, 2, 0);
  for (const Case& c : {
           Case{"identical", base, segment(0, 0, 2, 0), true},
           Case{"reaching into each other", base, segment(1, 0, 3, 0), true},
           Case{"one inside the other", base, segment(0.5, 0, 1.5, 0), true},
           Case{"end to end", segment(0, 0, 1, 0), segment(1, 0, 2, 0), false},
           Case{"apart on one line", segment(0, 0, 1, 0), segment(3, 0, 4, 0), false},
           Case{"crossing", base, segment(1, -1, 1, 1), false},
           Case{"arc and chord", arc, base, false},
           Case{"null", base, TopoDS_Edge(), false},
       })
    EXPECT_EQ(edgesOverlap(c.a, c.b), c.overlap) << c.what;
}

TEST(EdgesOverlap, VertexInsideEdgeExcludesTheEndsAndUsesTheEdgeTolerance) {
  const TopoDS_Edge edge = segment(0, 0, 2, 0);
  // The limit is read from the edge, not written as a number, so that half of it and twice it lie
  // on either side whatever tolerance the kernel gives a new edge.
  const double tolerance = BRep_Tool::Tolerance(edge);
  struct Case {
    gp_Pnt point;
    bool inside;
  };
  for (const Case& c : {Case{gp_Pnt(1, 0.5 * tolerance, 0), true}, Case{gp_Pnt(1, 2 * tolerance, 0), false},
                        Case{gp_Pnt(2, 0, 0), false}, Case{gp_Pnt(3, 0, 0), false}})
    EXPECT_EQ(isVertexInsideEdge(BRepBuilderAPI_MakeVertex(c.point).Vertex(), edge), c.inside)
        << c.point.X() << " " << c.point.Y();
  EXPECT_FALSE(isVertexInsideEdge(TopExp::FirstVertex(edge), edge));
}

TEST(ShapeSolutionDistance, LargestSolutionDistanceOrNone) {
  EXPECT_NEAR(shapeSolutionDistance(segment(0, 0, 1, 0), segment(0, 3, 1, 3)), 3.0, 1e-9);
  // 2e100 is the value returned when there is no solution, here because one shape is null. It is
  // compared exactly, and a caller must test for it before using the result as a distance.
  EXPECT_EQ(shapeSolutionDistance(segment(0, 0, 1, 0), TopoDS_Shape()), 2e100);
}

// A point a small step off a triangle of a bumpy discrete face, along the triangle's normal, is that
// step away from the face.
TEST(ShapeSolutionDistance, DiscreteFaceIsMeasuredOnItsTriangles) {
  const TopoDS_Face sheet = discreteHeightField(6, bumpyHeight);
  constexpr double step = 0.05;
  // The three places lie in different cells of the grid. Both argument orders are tried for each,
  // since the discrete face may come first or second.
  for (const auto& [x, y] : {std::pair{2.7, 3.3}, std::pair{1.2, 4.6}, std::pair{4.6, 1.3}}) {
    const gp_Pnt onTriangle(x, y, gridTriangleHeight(x, y, bumpyHeight));
    const gp_Pnt off = onTriangle.Translated(gp_Vec(gridTriangleNormal(x, y, bumpyHeight)) * step);
    EXPECT_NEAR(shapeSolutionDistance(BRepBuilderAPI_MakeVertex(off).Vertex(), sheet), step, 1e-9) << x << " " << y;
    EXPECT_NEAR(shapeSolutionDistance(sheet, BRepBuilderAPI_MakeVertex(off).Vertex()), step, 1e-9) << x << " " << y;
  }
}

// Owns the detector and the curves given to it. Curves are held by unique_ptr, so when the vector
// grows the objects stay where they are and the pointers handed to the tool remain valid.
struct Detector {
  std::unique_ptr<CurveOverlapDetector_Export> tool{CreateCurveOverlapDetector()};
  std::vector<std::unique_ptr<WPolyCurve>> curves;
  WObject_Export* add(const std::vector<gp_Pnt>& points) {
    curves.push_back(createWPolyCurveFromShape(fixtures::polylineWire(points), false));
    EXPECT_NE(curves.back(), nullptr);
    tool->addCurve(curves.back().get());
    return curves.back().get();
  }
  std::vector<WObject_Export*> detect() {
    // The container has to be deleted by the caller, which the unique_ptr does on return. The
    // pointers copied out of it are the curves owned by this fixture.
    std::unique_ptr<WObjectContainer_Export> found(tool->detectOverlaps());
    std::vector<WObject_Export*> objects;
    for (std::uint64_t i = 0; i < found->size(); ++i) objects.push_back(found->get(i));
    return objects;
  }
};

TEST(CurveOverlapDetector, ReportsObjectsSharingASegmentOncePerObject) {
  // Along y = 0 the first three curves cover x from 0 to 2, 1 to 3 and 0.5 to 1.5. Each overlaps
  // both others but must be reported once.
  Detector d;
  WObject_Export* first = d.add({gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 2, 0)});
  WObject_Export* second = d.add({gp_Pnt(1, -1, 0), gp_Pnt(1, 0, 0), gp_Pnt(3, 0, 0)});
  WObject_Export* third = d.add({gp_Pnt(0.5, 0, 0), gp_Pnt(1.5, 0, 0)});
  d.add({gp_Pnt(0, 5, 0), gp_Pnt(4, 5, 0), gp_Pnt(0, 5, 0)});  // doubles back on itself only
  d.add({gp_Pnt(1.5, -3, 0), gp_Pnt(1.5, 3, 0)});              // only crosses
  std::vector<WObject_Export*> found = d.detect(), expected{first, second, third};
  // Sorted by address because the order of the report does not matter here; a duplicate would
  // still make the lists differ in size.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

TEST(CurveOverlapDetector, EmptyOrSingleInputFindsNothingAndNonWiresRaise) {
  Detector d;
  EXPECT_TRUE(d.detect().empty());
  d.add({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 0, 0)});
  EXPECT_TRUE(d.detect().empty());
  // A null curve is accepted without an exception, in contrast to the face below.
  d.tool->addCurve(nullptr);
  const auto face = shapeObject(horizontalRectangle(0, 1, 0, 1, 0));
  EXPECT_THROW(d.tool->addCurve(face.get()), Standard_TypeMismatch);
}

}  // namespace edge_overlap_test
}  // namespace qvx::test
