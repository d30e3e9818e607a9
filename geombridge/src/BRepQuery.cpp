/*
 * Turns B-rep edges into polylines and faces into triangle meshes. An edge's points come either
 * from the nodes it shares with a face's triangulation or from sampling its 3D curve, and an empty
 * vector is the signal that a source had nothing to give. The query methods check the wrapped
 * object, call the free functions and turn an empty result into a null pointer. Results leave as
 * raw pointers that nothing here keeps, so the caller owns them.
 */
#include "geombridge/BRepQuery.h"

#include "geombridge/SubObjects.h"

#include <BRep_Tool.hxx>
#include <GCPnts_UniformDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>

namespace qvx {

namespace brep_query_detail {

// The deflection of the curve sampling.
constexpr double SamplingDeflection = 0.01;

// The object's shape as an edge; a null edge for a null object or a shape of another type.
TopoDS_Edge edgeOf(const WObject* object) {
  // The null test must precede ShapeType(), which throws on a null shape.
  if (object == nullptr || object->isNull() || object->getShape().ShapeType() != TopAbs_EDGE) return {};
  return TopoDS::Edge(object->getShape());
}

WBRepLine* newLine(std::vector<gp_Pnt> points) {
  auto line = std::make_unique<WBRepLine>();
  line->points = std::move(points);
  return line.release();
}

}  // namespace brep_query_detail

std::vector<gp_Pnt> edgeMeshPolyline(const TopoDS_Edge& edge, const TopoDS_Shape& face) {
  if (edge.IsNull() || face.IsNull() || face.ShapeType() != TopAbs_FACE) return {};
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(TopoDS::Face(face), location);
  if (triangulation.IsNull()) return {};
  // The edge stores its polygon per triangulation and location, so the location filled in by the
  // face lookup has to be passed on here.
  const Handle(Poly_PolygonOnTriangulation) polygon = BRep_Tool::PolygonOnTriangulation(edge, triangulation, location);
  if (polygon.IsNull()) return {};
  const bool moved = !location.IsIdentity();
  const gp_Trsf& trsf = location.Transformation();
  std::vector<gp_Pnt> points;
  points.reserve(static_cast<std::size_t>(polygon->NbNodes()));
  for (int i = 1; i <= polygon->NbNodes(); ++i) {
    // Two 1-based lookups: the polygon holds node numbers of the triangulation, not points. A
    // polygon of 4, 7, 9 yields triangulation nodes 4, 7 and 9 in that order.
    const gp_Pnt node = triangulation->Node(polygon->Node(i));
    points.push_back(moved ? node.Transformed(trsf) : node);
  }
  return points;
}

std::vector<gp_Pnt> sampleEdgeCurve(const TopoDS_Edge& edge) {
  if (edge.IsNull()) return {};
  double first = 0, last = 0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  // An edge may have no 3D curve, as a degenerated one does; it then gives no points.
  if (curve.IsNull()) return {};
  GeomAdaptor_Curve adaptor(curve, first, last);
  GCPnts_UniformDeflection sampling(adaptor, brep_query_detail::SamplingDeflection, Standard_True);
  if (!sampling.IsDone()) return {};
  std::vector<gp_Pnt> points;
  points.reserve(static_cast<std::size_t>(sampling.NbPoints()));
  for (int i = 1; i <= sampling.NbPoints(); ++i) points.push_back(adaptor.Value(sampling.Parameter(i)));
  return points;
}

std::vector<gp_Pnt> discretizeEdgePoints(const TopoDS_Edge& edge, const TopoDS_Shape& face) {
  std::vector<gp_Pnt> points = edgeMeshPolyline(edge, face);
  if (points.empty()) points = sampleEdgeCurve(edge);
  return points;
}

std::unique_ptr<BRepFaceMesh> buildFaceMesh(WObject* faceObject) {
  auto* face = dynamic_cast<WFace*>(faceObject);
  if (face == nullptr || face->isNull() || face->getShape().ShapeType() != TopAbs_FACE) return nullptr;
  auto mesh = std::make_unique<BRepFaceMesh>();
  mesh->clear();
  // On failure the unique_ptr frees the partly built mesh.
  if (!mesh->addFace(face)) return nullptr;
  return mesh;
}

BRepQuery_Export::~BRepQuery_Export() = default;
BRepQuery::~BRepQuery() = default;

WBRepLine* BRepQuery::getEdgePolyline(WObject* edgeObject) {
  const TopoDS_Edge edge = brep_query_detail::edgeOf(edgeObject);
  if (edge.IsNull()) return nullptr;
  if (const auto* sub = dynamic_cast<const WEdge*>(edgeObject)) {
    // Mesh nodes come first so that the line coincides with the face's triangulation; without them
    // the curve is sampled instead.
    std::vector<gp_Pnt> points = edgeMeshPolyline(edge, sub->getSourceFace());
    if (!points.empty()) return brep_query_detail::newLine(std::move(points));
  }
  return discretizeEdge(edgeObject);
}

// Samples the curve even when a mesh exists. A null or non-edge object becomes a null edge, then
// an empty vector, then nullptr.
WBRepLine* BRepQuery::discretizeEdge(WObject* edgeObject) {
  std::vector<gp_Pnt> points = sampleEdgeCurve(brep_query_detail::edgeOf(edgeObject));
  if (points.empty()) return nullptr;
  return brep_query_detail::newLine(std::move(points));
}

BRepFaceMesh* BRepQuery::getFaceMesh(WObject* faceObject) { return buildFaceMesh(faceObject).release(); }

}  // namespace qvx

qvx::BRepQuery_Export* CreateBRepQuery() { return new qvx::BRepQuery(); }
