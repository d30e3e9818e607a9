/*
 * Feeds edges to the snapping tool and inspects the edges it returns. Reference curves and curves
 * to snap go in first, then snap runs with a distance, and only then are results read by index.
 * Curve ends within the distance move onto a reference curve and, if near enough, onto its vertex.
 * The scene helper keeps the wrapped shapes alive during this, and a separate test covers the
 * ordering that ranks possible targets.
 */
#include "GeomBridgeTestSupport.h"
#include "geombridge/ArcsLinesSnapper.h"
#include "geombridge/Curves.h"
#include "geombridge/ObjectServices.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BezierCurve.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace qvx::test {
namespace arcs_lines_snapper_test {

using namespace edge_snapping;

TopoDS_Edge segment(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }

// The tool is given plain pointers, so the wrapped shapes are stored in objects and stay alive
// through the snap and the reading of results.
struct SnapScene {
  std::unique_ptr<WArcsLinesSnapper_Export> tool{CreateWArcsLinesSnapper()};
  std::vector<std::unique_ptr<HeldShape>> objects;
  void reference(const TopoDS_Shape& edge) {
    objects.push_back(std::make_unique<HeldShape>(edge));
    tool->addReferenceCurve(objects.back().get());
  }
  void toSnap(const TopoDS_Shape& edge) {
    objects.push_back(std::make_unique<HeldShape>(edge));
    tool->addCurveToSnap(objects.back().get());
  }
  // The caller owns what getResult returns, so it is put into a unique_ptr at once. A null result
  // fails the test but yields an empty edge instead of a null dereference.
  TopoDS_Edge result(std::uint64_t i) {
    std::unique_ptr<WGenericCurve> curve(tool->getResult(i));
    EXPECT_NE(curve, nullptr);
    return curve ? TopoDS::Edge(curve->getShape()) : TopoDS_Edge();
  }
};

TEST(SnapCandidates, OrderByKindPriorityThenDistance) {
  const SnapCandidate nearPoint{gp_Pnt(), 0.1, CurvePoint}, farVertex{gp_Pnt(), 0.5, EndVertex},
      nearerVertex{gp_Pnt(), 0.2, EndVertex};
  // Kind outranks distance: with vertices preferred, the vertex at 0.5 comes before the curve
  // point at 0.1. The next line turns the preference round and the order with it.
  EXPECT_TRUE(compareSnapCandidates(farVertex, nearPoint, PreferEndVertices));
  EXPECT_TRUE(compareSnapCandidates(nearPoint, farVertex, PreferCurvePoints));
  EXPECT_TRUE(compareSnapCandidates(nearerVertex, farVertex, PreferCurvePoints));
  // A candidate never comes before itself, which a strict ordering, such as one used for sorting,
  // requires.
  EXPECT_FALSE(compareSnapCandidates(farVertex, farVertex, PreferEndVertices));
  EXPECT_EQ(stdMessage([&] { compareSnapCandidates(nearPoint, farVertex, 2); }),
            "Snap priority type is not implemented");
  EXPECT_EQ(stdMessage([&] { compareSnapCandidates({gp_Pnt(), 0, 5}, farVertex, 0); }), "Snap type is not implemented");
}

TEST(ArcsLinesSnapper, LineEndMovesOntoTheOtherLineThenOntoItsVertex) {
  struct Case {
    gp_Pnt end;       // of the line to snap
    gp_Pnt expected;  // where it lands
  };
  // The reference runs along x from 0 to 10. An end near its middle lands on the nearest curve
  // point; an end near its vertex lands there first and on the vertex in the second pass.
  for (const Case& c : {Case{gp_Pnt(5, 0.05, 0), gp_Pnt(5, 0, 0)}, Case{gp_Pnt(9.9, 0.05, 0), gp_Pnt(10, 0, 0)}}) {
    SnapScene scene;
    scene.reference(segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)));
    scene.toSnap(segment(gp_Pnt(5, 5, 0), c.end));
    // With a reach of 0.2, the end (5, 0.05) drops 0.05 onto the line and is far from either
    // vertex. The end (9.9, 0.05) drops to (9.9, 0) and is then only 0.1 from the vertex at x =
    // 10.
    scene.tool->snap(0.2);
    ASSERT_EQ(scene.tool->getNumberOfResults(), 1u);
    const TopoDS_Edge snapped = scene.result(0);
    EXPECT_LT(edgeEnd(snapped).Distance(c.expected), 1e-9);
    // The start is 5 away from the reference, far out of reach, so it must not move when the other
    // end does.
    EXPECT_LT(edgeStart(snapped).Distance(gp_Pnt(5, 5, 0)), 1e-9);
    EXPECT_EQ(BRepAdaptor_Curve(snapped).GetType(), GeomAbs_Line);
  }
}

TEST(ArcsLinesSnapper, ArcsStayArcsLinesCollapseAndFreeFormCurvesStay) {
  SnapScene scene;
  scene.reference(segment(gp_Pnt(0, 0, 0), gp_Pnt(0, 10, 0)));
  // An arc whose ends both come within reach of (0, 0): it closes into a circle.
  scene.toSnap(
      BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(0.05, 0, 0), gp_Pnt(-2, 2, 0), gp_Pnt(-0.05, 0.01, 0)).Value())
          .Edge());
  // A short line whose two ends snap onto one vertex disappears.
  scene.toSnap(segment(gp_Pnt(0.05, 10, 0), gp_Pnt(-0.05, 10.05, 0)));
  // The first pole is 0.05 from the reference line and so within reach. The curve still has to
  // keep its end, which shows that its type decides and not the distance.
  TColgp_Array1OfPnt poles(1, 3);
  poles.SetValue(1, gp_Pnt(0.05, 5, 0));
  poles.SetValue(2, gp_Pnt(3, 6, 0));
  poles.SetValue(3, gp_Pnt(6, 5, 0));
  const TopoDS_Edge bezier = BRepBuilderAPI_MakeEdge(Handle(Geom_BezierCurve)(new Geom_BezierCurve(poles))).Edge();
  scene.toSnap(bezier);
  scene.tool->snap(0.2);
  // Three curves went in and two come out. The collapsed line leaves no gap, so the free-form
  // curve, added third, is found at index 1.
  ASSERT_EQ(scene.tool->getNumberOfResults(), 2u);
  const TopoDS_Edge circle = scene.result(0);
  EXPECT_EQ(BRepAdaptor_Curve(circle).GetType(), GeomAbs_Circle);
  EXPECT_TRUE(BRep_Tool::IsClosed(circle) || edgeStart(circle).Distance(edgeEnd(circle)) < 1e-7);
  EXPECT_EQ(BRepAdaptor_Curve(scene.result(1)).GetType(), GeomAbs_BezierCurve);
  EXPECT_LT(edgeStart(scene.result(1)).Distance(gp_Pnt(0.05, 5, 0)), 1e-12) << "free-form ends stay";
  // Index 2 is one past the last result and gives null, not an exception.
  EXPECT_EQ(scene.tool->getResult(2), nullptr);
}

TEST(ArcsLinesSnapper, ZeroDistanceSnapsOnlyCoincidentEndsAndNonEdgesRaise) {
  SnapScene scene;
  scene.reference(segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)));
  scene.toSnap(segment(gp_Pnt(5, 5, 0), gp_Pnt(5, 1e-9, 0)));
  scene.toSnap(segment(gp_Pnt(5, 5, 0), gp_Pnt(10, 5, 0)));
  scene.tool->snap(0.0);
  ASSERT_EQ(scene.tool->getNumberOfResults(), 2u);
  // The end lies 1e-9 off the line. The tolerance of 1e-12 is finer than that gap, so even this
  // tiny move onto the line would be noticed.
  EXPECT_LT(edgeEnd(scene.result(0)).Distance(gp_Pnt(5, 1e-9, 0)), 1e-12);
  // A face is wrapped like any other shape, so the mismatch shows only when it is added as a
  // curve.
  const auto face = shapeObject(horizontalRectangle(0, 1, 0, 1, 0));
  EXPECT_THROW(scene.tool->addCurveToSnap(face.get()), Standard_TypeMismatch);
}

}  // namespace arcs_lines_snapper_test
}  // namespace qvx::test
