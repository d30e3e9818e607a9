#pragma once

// The nearest vertex, edge point or face point of a shape to a point, and the variants that start
// from a vertex of the shape and look past the edges or faces holding it. Faces are first ranked
// by the distance to their triangulations, and only a few of the nearest are projected exactly;
// their 2D point classifiers live in a cache the caller keeps, so that repeated searches on the
// same faces reuse them.
//
// Common rule: candidates are taken in order, a candidate replaces the best only when strictly
// nearer (the first of equally near ones wins), and a search succeeds when its best distance is
// below 1e100. On failure the result record is left undefined.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/ShapeUtilities.h"

#include <Geom_Surface.hxx>
#include <IntTools_FClass2d.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace qvx {

// A point found on a shape: the point, the vertex, edge or face it lies on, and its parameters
// there (the curve parameter of an edge in u; the surface parameters of a face; 0 for a vertex).
struct GEOMBRIDGE_API NearestPoint {
  gp_Pnt point;
  TopoDS_Shape shape;
  double u = 0.0;
  double v = 0.0;
};

class DiscreteFaceQuery;

// Face-wise 2D point classifiers, one per face (the same face with another orientation shares
// it), each built on first use with the face's own tolerance; for faces on discrete surfaces the
// triangle queries instead. Both stay valid only while their faces are unchanged.
class GEOMBRIDGE_API ClassifierCache {
public:
  ClassifierCache();
  ClassifierCache(const ClassifierCache&) = delete;
  ClassifierCache& operator=(const ClassifierCache&) = delete;
  ~ClassifierCache();
  IntTools_FClass2d& classifierOf(const TopoDS_Face& face);
  const DiscreteFaceQuery& discreteQueryOf(const TopoDS_Face& face);
  std::size_t size() const { return FClassifiers.size() + discreteQueries.size(); }

private:
  struct Hash {
    std::size_t operator()(const TopoDS_Shape& shape) const;
  };
  struct Same {
    bool operator()(const TopoDS_Shape& a, const TopoDS_Shape& b) const { return a.IsSame(b); }
  };
  std::unordered_map<TopoDS_Shape, std::unique_ptr<IntTools_FClass2d>, Hash, Same> FClassifiers;
  std::unordered_map<TopoDS_Shape, std::unique_ptr<DiscreteFaceQuery>, Hash, Same> discreteQueries;
};

struct GEOMBRIDGE_API SurfaceProjection {
  double u = 0.0;
  double v = 0.0;
  gp_Pnt point;
};

// The face's classifier from the cache (made when missing); null for a null cache.
GEOMBRIDGE_API IntTools_FClass2d* faceClassifier(const TopoDS_Face& face, ClassifierCache* cache);

GEOMBRIDGE_API bool nearestVertex(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result);
// Over the ordered edges: the nearest point of each within its range (its nearer end when the
// projection falls outside it).
GEOMBRIDGE_API bool nearestEdgePoint(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result);
// From the vertex's point, over the edges that do not hold the vertex.
GEOMBRIDGE_API bool nearestEdgePointAwayFromVertex(const TopoDS_Shape& shape, const TopoDS_Vertex& vertex,
                                                   NearestPoint& result);
// Over the preselected faces: the projection onto each face's surface when it lies inside the face
// or on its boundary. The cache may be null (classifiers are then made for the call alone).
GEOMBRIDGE_API bool nearestFacePoint(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result,
                                     ClassifierCache* cache);
// From the vertex's point, over the faces that do not hold the vertex.
GEOMBRIDGE_API bool nearestFacePointAwayFromVertex(const TopoDS_Shape& shape, const TopoDS_Vertex& vertex,
                                                   NearestPoint& result, ClassifierCache* cache);

// The faces worth an exact projection: the 3 × (floor(log10 F) + 2) whose meshes come nearest
// (ties by position), then every face without a mesh, in the given order.
GEOMBRIDGE_API ShapeArray preselectFaces(const ShapeArray& faces, const gp_Pnt& point);
// The distance from the point to the face's triangulation (made for the call and removed again
// when the face has none); the largest double when the face cannot be meshed.
GEOMBRIDGE_API double distanceToFaceMesh(const TopoDS_Face& face, const gp_Pnt& point);

// The nearest projection of the point onto the surface; false for a null surface or none found.
GEOMBRIDGE_API bool projectPointOnSurface(const gp_Pnt& point, const Handle(Geom_Surface)& surface,
                                          SurfaceProjection& projection);
// The projection onto the face's surface when it lies inside the face or on its boundary (by the
// given classifier, or one made for the call when it is null). On a face on a discrete surface the
// nearest point of the face's own triangles (the classifier plays no part).
GEOMBRIDGE_API bool projectPointOnFace(const gp_Pnt& point, const TopoDS_Face& face, SurfaceProjection& projection,
                                       const IntTools_FClass2d* classifier);

// The nearest other part of the shape to one of its vertices: the nearest other vertex, replaced
// by a strictly nearer point of an edge or face that does not hold the vertex. False for a null
// shape and when the shape has no other vertex.
GEOMBRIDGE_API bool nearestElementToVertex(const TopoDS_Shape& shape, const TopoDS_Vertex& vertex, NearestPoint& result,
                                           ClassifierCache* cache);

}  // namespace qvx
