#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/NearestPoints.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Snapper.h"

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace qvx::test {
namespace nearest_points_test {

TopoDS_Vertex vertexAt(const TopoDS_Shape& shape, const gp_Pnt& point) {
  for (TopExp_Explorer explorer(shape, TopAbs_VERTEX); explorer.More(); explorer.Next())
    if (BRep_Tool::Pnt(TopoDS::Vertex(explorer.Current())).Distance(point) < 1e-12)
      return TopoDS::Vertex(explorer.Current());
  return TopoDS_Vertex();
}

TEST(NearestPoints, VerticesEdgesAndFacesOfABox) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
  NearestPoint found;
  ASSERT_TRUE(nearestVertex(box, gp_Pnt(2.5, 2.2, 1.8), found));
  EXPECT_TRUE(found.point.IsEqual(gp_Pnt(2, 2, 2), 1e-12));
  EXPECT_EQ(found.shape.ShapeType(), TopAbs_VERTEX);
  ASSERT_TRUE(nearestEdgePoint(box, gp_Pnt(2.5, 2.5, 1), found));
  EXPECT_TRUE(found.point.IsEqual(gp_Pnt(2, 2, 1), 1e-12));
  EXPECT_EQ(found.shape.ShapeType(), TopAbs_EDGE);
  ClassifierCache cache;
  ASSERT_TRUE(nearestFacePoint(box, gp_Pnt(0.5, 1.5, 7), found, &cache));
  EXPECT_TRUE(found.point.IsEqual(gp_Pnt(0.5, 1.5, 2), 1e-12));
  EXPECT_EQ(found.shape.ShapeType(), TopAbs_FACE);
  EXPECT_GT(cache.size(), 0u);
  // The same face under the other orientation shares its classifier.
  const std::size_t cached = cache.size();
  faceClassifier(TopoDS::Face(found.shape.Reversed()), &cache);
  EXPECT_EQ(cache.size(), cached);
  EXPECT_EQ(faceClassifier(TopoDS::Face(found.shape), nullptr), nullptr);
  ASSERT_TRUE(nearestFacePoint(box, gp_Pnt(0.5, 1.5, 7), found, nullptr)) << "no cache: classifiers for the call";
}

TEST(NearestPoints, WhatTheSearchesSkip) {
  NearestPoint found;
  // An unbounded plane has neither vertices nor edges.
  const TopoDS_Shape plane = BRepBuilderAPI_MakeFace(gp_Pln()).Face();
  EXPECT_FALSE(nearestVertex(plane, gp_Pnt(), found));
  EXPECT_FALSE(nearestEdgePoint(plane, gp_Pnt(), found));
  EXPECT_FALSE(nearestFacePoint(ShapeUtils::createEdge(gp_Pnt(), gp_Pnt(1, 0, 0)), gp_Pnt(), found, nullptr));
  // Equally near vertices: the first in explorer order.
  const TopoDS_Edge edge = ShapeUtils::createEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0));
  ASSERT_TRUE(nearestVertex(edge, gp_Pnt(1, 5, 0), found));
  EXPECT_TRUE(found.point.IsEqual(gp_Pnt(0, 0, 0), 1e-12));
  // A projection outside the face's boundary does not count.
  const TopoDS_Face square = horizontalRectangle(0, 1, 0, 1, 0);
  EXPECT_FALSE(nearestFacePoint(square, gp_Pnt(3, 0.5, 1), found, nullptr));
  SurfaceProjection projection;
  EXPECT_TRUE(projectPointOnSurface(gp_Pnt(3, 0.5, 1), BRep_Tool::Surface(square), projection));
  EXPECT_FALSE(projectPointOnFace(gp_Pnt(3, 0.5, 1), square, projection, nullptr));
  EXPECT_FALSE(projectPointOnSurface(gp_Pnt(), Handle(Geom_Surface)(), projection));
  // From a vertex of a single edge there is no other edge.
  EXPECT_FALSE(nearestEdgePointAwayFromVertex(edge, vertexAt(edge, gp_Pnt(0, 0, 0)), found));
}

TEST(NearestPoints, OnlyTheNearestFacesAreProjected) {
  BRepBuilderAPI_MakePolygon decagon;
  for (int i = 0; i < 10; ++i) decagon.Add(gp_Pnt(std::cos(i * M_PI / 5), std::sin(i * M_PI / 5), 0));
  decagon.Close();
  const TopoDS_Shape prism =
      BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(decagon.Wire()).Face(), gp_Vec(0, 0, 1)).Shape();
  const ShapeArray faces = collectSubShapes(prism, TopAbs_FACE);
  ASSERT_EQ(faces.size(), 12u);
  EXPECT_EQ(preselectFaces(faces, gp_Pnt(2, 0, 0.5)).size(), 9u);
  EXPECT_EQ(preselectFaces(ShapeArray(faces.begin(), faces.begin() + 5), gp_Pnt(2, 0, 0.5)).size(), 5u);
  // An unbounded face cannot be meshed: it is always projected, after the ranked ones.
  ShapeArray withPlane = faces;
  withPlane.push_back(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 9), gp_Dir(0, 0, 1))).Face());
  const ShapeArray selected = preselectFaces(withPlane, gp_Pnt(2, 0, 0.5));
  ASSERT_EQ(selected.size(), 10u);
  EXPECT_TRUE(selected.back().IsEqual(withPlane.back()));
}

// The mesh distance places the triangulation where the face's location puts it.
// The nearest point of a bumpy discrete face is found on its triangles, with the plan position as
// its (u, v), with and without a classifier cache.
TEST(NearestPoints, DiscreteFacesAreSearchedOnTheirTriangles) {
  const TopoDS_Face face = discreteHeightField(8, bumpyHeight);
  ClassifierCache cache;
  for (ClassifierCache* used : {static_cast<ClassifierCache*>(nullptr), &cache}) {
    const double z = gridTriangleHeight(3.3, 5.1, bumpyHeight);
    NearestPoint found;
    ASSERT_TRUE(nearestFacePoint(face, gp_Pnt(3.3, 5.1, z), found, used));
    EXPECT_TRUE(found.shape.IsSame(face));
    EXPECT_LT(found.point.Distance(gp_Pnt(3.3, 5.1, z)), 1e-9);
    EXPECT_NEAR(found.u, 3.3, 1e-9);
    EXPECT_NEAR(found.v, 5.1, 1e-9);
    // Beyond the border the nearest face point lies on it.
    ASSERT_TRUE(nearestFacePoint(face, gp_Pnt(9.5, 4.0, bumpyHeight(8, 4)), found, used));
    EXPECT_NEAR(found.point.X(), 8.0, 1e-9);
    EXPECT_NEAR(found.u, 8.0, 1e-9);
  }
  EXPECT_EQ(cache.size(), 1u);
  SurfaceProjection projection;
  ASSERT_TRUE(projectPointOnFace(gp_Pnt(1.25, 0.5, 3.0), face, projection, nullptr));
  EXPECT_NEAR(projection.point.Distance(gp_Pnt(1.25, 0.5, 3.0)), distanceToFaceMesh(face, gp_Pnt(1.25, 0.5, 3.0)),
              1e-9);
}

TEST(NearestPoints, MeshDistanceOfAMovedFace) {
  const TopoDS_Face square = horizontalRectangle(0, 1, 0, 1, 0);
  EXPECT_NEAR(distanceToFaceMesh(square, gp_Pnt(0.5, 0.5, 2)), 2.0, 1e-12);
  EXPECT_FALSE(hasTriangulation(square)) << "meshed for the call only";
  ensureTriangulation(square, false, 0.01, 0.5);
  gp_Trsf up;
  up.SetTranslation(gp_Vec(0, 0, 5));
  const TopoDS_Face moved = TopoDS::Face(square.Moved(TopLoc_Location(up)));
  EXPECT_NEAR(distanceToFaceMesh(moved, gp_Pnt(0.5, 0.5, 5)), 0.0, 1e-12);
  EXPECT_NEAR(distanceToFaceMesh(moved, gp_Pnt(0.5, 0.5, 2)), 3.0, 1e-12);
}

TEST(NearestPoints, NearestOtherPartOfAShapeToItsVertex) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  NearestPoint found;
  ASSERT_TRUE(nearestElementToVertex(box, vertexAt(box, gp_Pnt(0, 0, 0)), found, nullptr));
  EXPECT_NEAR(found.point.Distance(gp_Pnt(0, 0, 0)), 1.0, 1e-12);
  const TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(1, 1, 1)).Vertex();
  EXPECT_FALSE(nearestElementToVertex(vertex, TopoDS::Vertex(vertex), found, nullptr)) << "no other vertex";
  EXPECT_FALSE(nearestElementToVertex(TopoDS_Shape(), TopoDS::Vertex(vertex), found, nullptr));
}

TEST(Snapper, RaysMeetFacesEdgesAndCorners) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  Snapper snapper;
  NearestPoint hit;
  ASSERT_TRUE(snapper.intersectRay(box, gp_Pnt(0.5, 0.25, 5), gp_Dir(0, 0, -1), hit));
  EXPECT_TRUE(hit.point.IsEqual(gp_Pnt(0.5, 0.25, 1), 1e-12));
  EXPECT_EQ(hit.shape.ShapeType(), TopAbs_FACE);
  // Within 1e-7 of a corner the hit moves onto it.
  ASSERT_TRUE(snapper.intersectRay(box, gp_Pnt(5e-8, 5e-8, 5), gp_Dir(0, 0, -1), hit));
  EXPECT_TRUE(hit.point.IsEqual(gp_Pnt(0, 0, 1), 1e-15));
  EXPECT_EQ(hit.shape.ShapeType(), TopAbs_VERTEX);
  // Pointing away: the start itself counts only when it lies on the box.
  EXPECT_FALSE(snapper.intersectRay(box, gp_Pnt(0.5, 0.5, 5), gp_Dir(0, 0, 1), hit));
  ASSERT_TRUE(snapper.intersectRay(box, gp_Pnt(0.5, 0.5, 1), gp_Dir(0, 0, 1), hit));
  EXPECT_TRUE(hit.point.IsEqual(gp_Pnt(0.5, 0.5, 1), 1e-12));
  // A chain of edges is met at an edge.
  const TopoDS_Shape chain = ShapeUtils::createWire({gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 2, 0)}, false);
  ASSERT_TRUE(snapper.intersectRay(chain, gp_Pnt(1, 0, 4), gp_Dir(0, 0, -1), hit));
  EXPECT_TRUE(hit.point.IsEqual(gp_Pnt(1, 0, 0), 1e-9));
  EXPECT_EQ(hit.shape.ShapeType(), TopAbs_EDGE);
  EXPECT_FALSE(snapper.intersectRay(TopoDS_Shape(), gp_Pnt(), gp_Dir(0, 0, 1), hit));

  // A bumpy discrete face is met on its triangles, with its (u, v) there.
  const TopoDS_Face bumpy = discreteHeightField(6, bumpyHeight);
  ASSERT_TRUE(snapper.intersectRay(bumpy, gp_Pnt(2.6, 3.3, 5), gp_Dir(0, 0, -1), hit));
  EXPECT_TRUE(hit.point.IsEqual(gp_Pnt(2.6, 3.3, gridTriangleHeight(2.6, 3.3, bumpyHeight)), 1e-9));
  EXPECT_TRUE(hit.shape.IsSame(bumpy));
  EXPECT_NEAR(hit.u, 2.6, 1e-9);
  EXPECT_NEAR(hit.v, 3.3, 1e-9);
}

}  // namespace nearest_points_test
}  // namespace qvx::test
