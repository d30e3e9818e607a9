/*
 * Finds the point of a shape nearest to a given point or vertex, on its vertices, edges or faces.
 * Three filtered searches keep the smallest distance seen, and the public functions differ mainly
 * in the filter they pass. The face search ranks faces by the distance to their triangles,
 * projects onto the short list alone and drops projections outside the trimmed face. A
 * ClassifierCache carried through repeated searches shares the per-face helpers; without one they
 * are built on the spot. nearestElementToVertex tries vertices, edges and faces in turn, and a
 * later kind must be strictly nearer to win.
 */
#include "geombridge/NearestPoints.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/DistanceFunctions.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/Tolerances.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace qvx {

namespace nearest_points_detail {

// The searches start at NotFound and finally test the magnitude of the best distance against
// FoundLimit, so NotFound must not lie below FoundLimit, or an empty search would count as a hit.
constexpr double NotFound = NoValue;
constexpr double FoundLimit = UndefinedMagnitude;
constexpr double MeshDeflection = 0.01;
constexpr double MeshAngle = 0.17453292519943295;

// Whether the shape holds the vertex among its own vertices (same vertex and location).
bool holdsVertex(const TopoDS_Shape& shape, const TopoDS_Vertex& vertex) {
  // The map compares shapes by IsSame, which ignores orientation, so a vertex stored reversed in
  // an edge is still found.
  TopTools_IndexedMapOfShape vertices;
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
  return vertices.Contains(vertex);
}

// The nearest vertex among those that pass the filter; its distance (NotFound without one).
template <class Filter>
double nearestOnVertices(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result, Filter&& keep) {
  double best = NotFound;
  for (const TopoDS_Shape& shapeVertex : collectSubShapes(shape, TopAbs_VERTEX)) {
    if (!keep(shapeVertex)) continue;
    const gp_Pnt candidate = BRep_Tool::Pnt(TopoDS::Vertex(shapeVertex));
    const double distance = candidate.Distance(point);
    // The negated comparison also skips a NaN distance, and on a tie the vertex found first stays.
    if (!(distance < best)) continue;
    best = distance;
    result = NearestPoint{candidate, shapeVertex, 0.0, 0.0};
  }
  return best;
}

// The nearest point over the ordered edges that pass the filter.
template <class Filter>
bool nearestOnEdges(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result, Filter&& keep) {
  double best = NotFound;
  for (const TopoDS_Shape& shapeEdge : getOrderedEdges(shape)) {
    const TopoDS_Edge& edge = TopoDS::Edge(shapeEdge);
    if (!keep(edge)) continue;
    Extrema_POnCurv projection;
    if (!projectPointOnEdge(point, edge, projection)) continue;
    const double distance = projection.Value().Distance(point);
    if (!(distance < best)) continue;
    best = distance;
    result.point = projection.Value();
    result.shape = edge;
    result.u = projection.Parameter();
    // An edge point has a single parameter, held in u; v is cleared so that nothing from an
    // earlier use of result remains.
    result.v = 0.0;
  }
  return std::abs(best) < FoundLimit;
}

// The nearest point over the preselected faces that pass the filter.
template <class Filter>
bool nearestOnFaces(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result, ClassifierCache* cache,
                    Filter&& keep) {
  // The filter runs before the preselection: the short list is limited in length, and faces
  // refused later would take the places of usable ones.
  ShapeArray candidates;
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE))
    if (keep(TopoDS::Face(face))) candidates.push_back(face);
  double best = NotFound;
  for (const TopoDS_Shape& shapeFace : preselectFaces(candidates, point)) {
    const TopoDS_Face& face = TopoDS::Face(shapeFace);
    SurfaceProjection projection;
    if (cache != nullptr && isOnDiscreteSurface(face)) {
      // The face's triangle tree from the cache: repeated searches skip the pass over every triangle.
      const std::optional<DiscreteFaceNearest> nearest = cache->discreteQueryOf(face).nearestPoint(point);
      if (!nearest.has_value()) continue;
      projection = SurfaceProjection{nearest->uv.X(), nearest->uv.Y(), nearest->point};
    } else if (!projectPointOnFace(point, face, projection, faceClassifier(face, cache))) {
      // A point whose projection misses the trimmed face is dropped here, not moved to the
      // boundary; the nearest boundary point is the business of the edge and vertex searches.
      continue;
    }
    const double distance = projection.point.Distance(point);
    if (!(distance < best)) continue;
    best = distance;
    result.point = projection.point;
    result.shape = face;
    result.u = projection.u;
    result.v = projection.v;
  }
  return std::abs(best) < FoundLimit;
}

}  // namespace nearest_points_detail

// Destroying the held unique_ptrs needs the complete helper types, which are known in this file.
ClassifierCache::ClassifierCache() = default;
ClassifierCache::~ClassifierCache() = default;

// The lookup creates an empty slot for a new face and the query is built into it on first use. The
// query lives on the heap, so the reference outlasts changes to the map's layout. An entry is not
// rebuilt here, so a cache suits a run of searches over shapes that stay unchanged.
const DiscreteFaceQuery& ClassifierCache::discreteQueryOf(const TopoDS_Face& face) {
  std::unique_ptr<DiscreteFaceQuery>& held = discreteQueries[face];
  if (held == nullptr) held = std::make_unique<DiscreteFaceQuery>(face);
  return *held;
}

// The hash comes from the underlying shape and its location but not the orientation, so a face and
// its reversed copy hash alike.
std::size_t ClassifierCache::Hash::operator()(const TopoDS_Shape& shape) const {
  return static_cast<std::size_t>(TopTools_ShapeMapHasher::HashCode(shape, std::numeric_limits<int>::max()));
}

// Works like discreteQueryOf, with the face's own tolerance. projectPointOnFace uses the same
// tolerance for its private classifier, so a cache changes the cost of an answer but not the
// answer.
IntTools_FClass2d& ClassifierCache::classifierOf(const TopoDS_Face& face) {
  std::unique_ptr<IntTools_FClass2d>& held = FClassifiers[face];
  if (held == nullptr) held = std::make_unique<IntTools_FClass2d>(face, BRep_Tool::Tolerance(face));
  return *held;
}

// The pointer belongs to the cache and must not be deleted; null tells projectPointOnFace to build
// its own classifier.
IntTools_FClass2d* faceClassifier(const TopoDS_Face& face, ClassifierCache* cache) {
  if (cache == nullptr || face.IsNull()) return nullptr;
  return &cache->classifierOf(face);
}

bool nearestVertex(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result) {
  const double best =
      nearest_points_detail::nearestOnVertices(shape, point, result, [](const TopoDS_Shape&) { return true; });
  return std::abs(best) < nearest_points_detail::FoundLimit;
}

bool nearestEdgePoint(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result) {
  return nearest_points_detail::nearestOnEdges(shape, point, result, [](const TopoDS_Edge&) { return true; });
}

// Edges that hold the vertex are left out, since they would otherwise win with distance zero.
bool nearestEdgePointAwayFromVertex(const TopoDS_Shape& shape, const TopoDS_Vertex& vertex, NearestPoint& result) {
  if (vertex.IsNull()) return false;
  return nearest_points_detail::nearestOnEdges(shape, BRep_Tool::Pnt(vertex), result, [&](const TopoDS_Edge& edge) {
    return !nearest_points_detail::holdsVertex(edge, vertex);
  });
}

bool nearestFacePoint(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result, ClassifierCache* cache) {
  return nearest_points_detail::nearestOnFaces(shape, point, result, cache, [](const TopoDS_Face&) { return true; });
}

bool nearestFacePointAwayFromVertex(const TopoDS_Shape& shape, const TopoDS_Vertex& vertex, NearestPoint& result,
                                    ClassifierCache* cache) {
  if (vertex.IsNull()) return false;
  return nearest_points_detail::nearestOnFaces(
      shape, BRep_Tool::Pnt(vertex), result, cache,
      [&](const TopoDS_Face& face) { return !nearest_points_detail::holdsVertex(face, vertex); });
}

// Cuts the faces down to those worth an exact projection. The limit grows with the number of
// decades in the face count: 5 faces give 3 * (0 + 2) = 6, so none is cut, while 250 give 3 * (2 +
// 2) = 12. Faces without a mesh distance cannot be ranked, so they are added on top of the limit.
ShapeArray preselectFaces(const ShapeArray& faces, const gp_Pnt& point) {
  std::vector<std::pair<double, std::size_t>> ranked;
  ShapeArray unmeshed;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const double distance = distanceToFaceMesh(TopoDS::Face(faces[i]), point);
    if (distance == std::numeric_limits<double>::max()) unmeshed.push_back(faces[i]);
    else ranked.emplace_back(distance, i);
  }
  // Equal distances are ordered by index, which makes the selection repeatable.
  std::sort(ranked.begin(), ranked.end());
  std::size_t keep = ranked.size();
  if (!faces.empty()) {
    const auto decades = static_cast<std::size_t>(std::floor(std::log10(static_cast<double>(faces.size()))));
    keep = std::min(keep, 3 * (decades + 2));
  }
  ShapeArray selected;
  for (std::size_t k = 0; k < keep; ++k) selected.push_back(faces[ranked[k].second]);
  selected.insert(selected.end(), unmeshed.begin(), unmeshed.end());
  return selected;
}

// Gives the smallest distance from the point to the face's triangles, or the largest double when
// there are none, which preselectFaces reads as "unmeshed". This is an estimate for ranking, as
// triangles only approximate a curved face.
double distanceToFaceMesh(const TopoDS_Face& face, const gp_Pnt& point) {
  using namespace nearest_points_detail;
  if (face.IsNull()) return std::numeric_limits<double>::max();
  // A mesh made just for this measurement is removed again at the end, while one that was there
  // before is left alone. The removal must follow the loop, which reads the triangles.
  const bool meshedHere = !hasTriangulation(face);
  if (meshedHere) ensureTriangulation(face, true, MeshDeflection, MeshAngle);
  double smallest = std::numeric_limits<double>::max();
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
  if (!triangulation.IsNull()) {
    // The nodes are stored in the face's own frame; the face's location places them.
    const gp_Trsf& placement = location.Transformation();
    for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
      int a = 0, b = 0, c = 0;
      triangulation->Triangle(i).Get(a, b, c);
      smallest = std::min(smallest, pointTriangleDistance(point, triangulation->Node(a).Transformed(placement),
                                                          triangulation->Node(b).Transformed(placement),
                                                          triangulation->Node(c).Transformed(placement)));
    }
  }
  if (meshedHere) BRepTools::Clean(face);
  return smallest;
}

// Projects onto the surface without regard to any face's trimming. On failure the projection is
// left as it was.
bool projectPointOnSurface(const gp_Pnt& point, const Handle(Geom_Surface)& surface, SurfaceProjection& projection) {
  if (surface.IsNull()) return false;
  GeomAPI_ProjectPointOnSurf projector(point, surface, Extrema_ExtAlgo_Grad);
  if (!projector.IsDone() || projector.NbPoints() == 0) return false;
  projector.LowerDistanceParameters(projection.u, projection.v);
  projection.point = projector.NearestPoint();
  return true;
}

// Accepts a projection only if it falls inside the face or on its boundary. On a refusal by the
// classifier, projection already holds the surface point, so callers must heed the return value.
bool projectPointOnFace(const gp_Pnt& point, const TopoDS_Face& face, SurfaceProjection& projection,
                        const IntTools_FClass2d* classifier) {
  if (face.IsNull()) return false;
  if (isOnDiscreteSurface(face)) {
    const std::optional<DiscreteFaceNearest> nearest = nearestPointOnFaceTriangles(face, point);
    if (!nearest.has_value()) return false;
    projection = SurfaceProjection{nearest->uv.X(), nearest->uv.Y(), nearest->point};
    return true;
  }
  if (!projectPointOnSurface(point, BRep_Tool::Surface(face), projection)) return false;
  std::unique_ptr<IntTools_FClass2d> own;
  if (classifier == nullptr) {
    own = std::make_unique<IntTools_FClass2d>(face, BRep_Tool::Tolerance(face));
    classifier = own.get();
  }
  // The second argument lets the classifier shift periodic parameters into the face's range: on a
  // cylinder u = 0.1 and u = 0.1 + 2 pi are the same point.
  const TopAbs_State state = classifier->Perform(gp_Pnt2d(projection.u, projection.v), Standard_True);
  return state == TopAbs_IN || state == TopAbs_ON;
}

// The distance to the nearest other vertex is the mark to beat, and without one the search ends
// with false. With that vertex at 5, an edge point at 3 replaces it, and a face point also at 3
// does not replace the edge point. result is written only on success.
bool nearestElementToVertex(const TopoDS_Shape& shape, const TopoDS_Vertex& vertex, NearestPoint& result,
                            ClassifierCache* cache) {
  using namespace nearest_points_detail;
  if (shape.IsNull() || vertex.IsNull()) return false;
  const gp_Pnt from = BRep_Tool::Pnt(vertex);
  NearestPoint found;
  // IsSame excludes the vertex itself, but a distinct vertex at the same position passes and gives
  // distance zero.
  double best = nearestOnVertices(shape, from, found, [&](const TopoDS_Shape& other) { return !other.IsSame(vertex); });
  if (!(std::abs(best) < FoundLimit)) return false;
  NearestPoint onEdge;
  if (nearestEdgePointAwayFromVertex(shape, vertex, onEdge) && onEdge.point.Distance(from) < best) {
    found = onEdge;
    best = onEdge.point.Distance(from);
  }
  NearestPoint onFace;
  if (nearestFacePointAwayFromVertex(shape, vertex, onFace, cache) && onFace.point.Distance(from) < best)
    found = onFace;
  result = found;
  return true;
}

}  // namespace qvx
