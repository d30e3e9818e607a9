// What the modelling operations rely on of our stand-ins for the additions to Open CASCADE.

#include "GeomBridgeTestSupport.h"

#include "OcctExtensions.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/OverlapDummies.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/ShapeQueries.h"
#include "geombridge/ShapeUtils.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

namespace qvx::test {
namespace kernel_extensions_test {

TEST(KernelExtensions, TheMesherLeavesATriangulationOnEveryFace) {
  struct Case {
    double deflection;
    bool relative;
    double angle;
    bool parallel;
  };
  // The settings of the callers: the faces-inside query, the crossing test, the result check.
  for (const Case& c : {Case{1e-5, false, 0.5, false}, Case{0.1, true, 0.5, true}, Case{0.01, true, 0.1745, true}}) {
    const TopoDS_Shape shape = BRepPrimAPI_MakeCylinder(1, 2).Shape();
    {
      const Inc_Mesh_7_2_IncrementalMesh mesher(shape, c.deflection, c.relative, c.angle, c.parallel, false);
      EXPECT_TRUE(mesher.GetStatusFlags() == 0 || mesher.GetStatusFlags() == 8);
    }
    // The mesh stays on the faces after the mesher is gone.
    for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE)) EXPECT_TRUE(hasTriangles(TopoDS::Face(face)));
  }
}

TEST(KernelExtensions, PolyLineEdgesGiveTheirPointsWhereverTheyAre) {
  NCollection_Array1<gp_Pnt> points(1, 3);
  points(1) = gp_Pnt(0, 0, 0);
  points(2) = gp_Pnt(1, 0, 0);
  points(3) = gp_Pnt(1, 1, 0);
  Handle(Geom_QVX_PolyLine) curve = new Geom_QVX_PolyLine(points);
  EXPECT_EQ(GeomAdaptor_Curve(curve).GetType(), GeomAbs_OtherCurve);
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(curve)).Edge();
  EXPECT_EQ(getEdgeCurveType(edge), GeomAbs_OtherCurve);
  gp_Pnt first, last;
  getEdgeEndPoints(edge, first, last);
  EXPECT_TRUE(first.IsEqual(points(1), 1e-12) && last.IsEqual(points(3), 1e-12));

  // A moved edge reports the moved points, in their order.
  gp_Trsf shift;
  shift.SetTranslation(gp_Vec(0, 0, 5));
  const TopoDS_Edge moved = TopoDS::Edge(edge.Moved(TopLoc_Location(shift)));
  const std::vector<gp_Pnt> movedPoints = getPolylinePoints(moved);
  ASSERT_EQ(movedPoints.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(movedPoints[i].IsEqual(points(i + 1).Translated(gp_Vec(0, 0, 5)), 1e-12));
}

}  // namespace kernel_extensions_test
}  // namespace qvx::test
