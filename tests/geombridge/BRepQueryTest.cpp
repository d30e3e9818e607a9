// Plain points of edges and faces: polylines that share the face mesh's nodes, sampled curves
// where there is no mesh, and face meshes.

#include "geombridge/BRepQuery.h"
#include "geombridge/SubObjects.h"

#include "GeomBridgeTestSupport.h"
#include "MesherFixtures.h"

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <gp_Ax2.hxx>

namespace qvx {
namespace brep_query_test {

// Compares without any tolerance, so a point that is merely close to a mesh node does not count as
// shared.
bool sameBits(const gp_Pnt& a, const gp_Pnt& b) { return BitwisePointHasher::IsEqual(a, b); }

// The polyline's points.
std::vector<gp_Pnt> pointsOf(WBRepLine* line) { return line != nullptr ? line->points : std::vector<gp_Pnt>(); }

TEST(BRepQuery, EdgePolylineSharesTheFaceMeshNodes) {
  // A moved cylinder, so that the face location is applied too.
  const auto cylinder =
      fixtures::shapeObject(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(3, -2, 1), gp_Dir(0, 0, 1)), 2.0, 5.0).Shape());
  std::unique_ptr<BRepQuery_Export> query(CreateBRepQuery());
  for (std::size_t f = 0; f < cylinder->getFaceCount(); ++f) {
    WFace* face = cylinder->getFace(f);
    // Meshes and polylines come back as new objects that the caller must delete, hence the
    // unique_ptr. Faces, loops and edges remain with the cylinder and must not be freed here.
    std::unique_ptr<BRepFaceMesh> mesh(query->getFaceMesh(face));
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->getFacetCount(), 0u);
    // Collects the face's nodes as the query gives them, already moved into place. An edge point
    // matches bit for bit only if it went through the same arithmetic; a transformation computed
    // in another way could differ in the last digits.
    std::vector<gp_Pnt> meshPoints;
    for (std::size_t i = 0; i < mesh->getPointCount(); ++i) {
      double x, y, z;
      mesh->getPoint(i)->getCoordinates(x, y, z);
      meshPoints.emplace_back(x, y, z);
    }
    // Each of the cylinder's three faces has a single loop, so loop 0 reaches all their edges.
    const WLoop* loop = face->getLoop(0);
    for (std::size_t e = 0; e < loop->getEdgeCount(); ++e) {
      std::unique_ptr<WBRepLine> line(query->getEdgePolyline(loop->getEdge(e)));
      ASSERT_NE(line, nullptr);
      ASSERT_GE(line->getPointCount(), 2u);
      for (const gp_Pnt& point : line->points)
        EXPECT_TRUE(std::any_of(meshPoints.begin(), meshPoints.end(),
                                [&](const gp_Pnt& node) { return sameBits(node, point); }))
            << "face " << f << " edge " << e;
    }
  }
}

TEST(BRepQuery, EdgesWithoutAMeshAreSampledFromTheirCurve) {
  std::unique_ptr<BRepQuery_Export> query(CreateBRepQuery());
  const auto line = StructureFactory::createLine({0, 0, 0}, {3, 0, 0});
  const std::unique_ptr<WEdge> alone(line->createEdgeObject());
  // The temporary unique_ptr lives until the end of the full expression, and pointsOf has copied
  // the points by then.
  const std::vector<gp_Pnt> straight = pointsOf(std::unique_ptr<WBRepLine>(query->getEdgePolyline(alone.get())).get());
  ASSERT_GE(straight.size(), 2u);
  EXPECT_TRUE(straight.front().IsEqual(gp_Pnt(0, 0, 0), 1e-12));
  EXPECT_TRUE(straight.back().IsEqual(gp_Pnt(3, 0, 0), 1e-12));

  // The same face with its mesh removed: the circle edge falls back to sampling with 0.01.
  const auto cylinder = fixtures::shapeObject(BRepPrimAPI_MakeCylinder(1.0, 1.0).Shape());
  // Picks one of the flat ends, whose only edge is the full circle.
  WFace* face = nullptr;
  for (std::size_t f = 0; f < cylinder->getFaceCount() && face == nullptr; ++f)
    if (cylinder->getFace(f)->getSurfaceType() == equation_type::Plane) face = cylinder->getFace(f);
  ASSERT_NE(face, nullptr);
  WEdge* circle = face->getLoop(0)->getEdge(0);
  // Has to be counted before Clean, which removes the triangulation from the shape that the face
  // and edge objects share.
  const std::size_t meshed = std::unique_ptr<WBRepLine>(query->getEdgePolyline(circle))->getPointCount();
  BRepTools::Clean(cylinder->getShape());
  const std::vector<gp_Pnt> sampled = pointsOf(std::unique_ptr<WBRepLine>(query->getEdgePolyline(circle)).get());
  EXPECT_TRUE(edgeMeshPolyline(circle->getEdge(), circle->getSourceFace()).empty());
  EXPECT_EQ(sampled.size(), sampleEdgeCurve(circle->getEdge()).size());
  EXPECT_NE(sampled.size(), meshed);
  // Sampled points lie on the circle itself, so each is at distance 1 from the axis.
  for (const gp_Pnt& point : sampled) EXPECT_NEAR(std::hypot(point.X(), point.Y()), 1.0, 1e-9);
  // The query does not mesh a face again: without a triangulation there is no face mesh, whereas
  // an edge still has its curve to fall back on.
  EXPECT_EQ(query->getFaceMesh(face), nullptr);
}

TEST(BRepQuery, NullAndWrongObjectsGiveNothing) {
  std::unique_ptr<BRepQuery_Export> query(CreateBRepQuery());
  EXPECT_EQ(query->getEdgePolyline(nullptr), nullptr);
  EXPECT_EQ(query->getFaceMesh(nullptr), nullptr);
  // An edge object of the right type that holds no edge must also give null.
  WEdge empty;
  EXPECT_EQ(query->getEdgePolyline(&empty), nullptr);
  const auto box = fixtures::boxObject(gp_Pnt(0, 0, 0), 1, 1, 1);
  EXPECT_EQ(query->getFaceMesh(box.get()), nullptr);  // a shape object, not a face
  EXPECT_EQ(query->getEdgePolyline(box.get()), nullptr);
}

}  // namespace brep_query_test
}  // namespace qvx
