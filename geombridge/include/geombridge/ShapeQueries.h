#pragma once

// Small stateless queries on shapes for the modelling operations: triangles of a face, faces of two
// shapes compared pairwise, a guard that strips meshes when a scope ends and the faces of a shape
// that lie inside another. (Sub-shape collection, cuts, interior points of faces and the nearest
// element to a vertex live with the object services and nearest-point searches.)

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace qvx {

// The face carries a triangulation with at least one triangle.
GEOMBRIDGE_API bool hasTriangles(const TopoDS_Face& face);

// Both shapes have the same number of faces and every face of first coincides (within the
// tolerance) with some face of second; true when neither has a face, false when either is null.
GEOMBRIDGE_API bool allFacesCoincide(const TopoDS_Shape& first, const TopoDS_Shape& second, double tolerance);

// 2 when every face of first has a coincident partner in second facing the same way, 1 when every
// face has a partner but some only facing the other way, 0 when some face has none, the face
// counts differ or either shape is null. Two shapes without faces give 2.
GEOMBRIDGE_API int compareFaceOrientations(const TopoDS_Shape& first, const TopoDS_Shape& second, double tolerance);

// Removes the meshes of the shape when the scope ends, unless disarmed.
class GEOMBRIDGE_API MeshCleanupGuard {
public:
  MeshCleanupGuard(const TopoDS_Shape& shape, bool armed) : FShape(shape), FArmed(armed) {}
  MeshCleanupGuard(const MeshCleanupGuard&) = delete;
  MeshCleanupGuard& operator=(const MeshCleanupGuard&) = delete;
  ~MeshCleanupGuard();
  void disarm() { FArmed = false; }

private:
  const TopoDS_Shape& FShape;
  bool FArmed;
};

// The faces of shape, split where other meets it, whose interior point lies strictly inside other,
// gathered in one shell (an empty shell when none does). Each face is meshed (1e-5 absolute, 0.5
// rad, serially) to find its interior point and keeps the mesh. A null shape when the general fuse
// reports a failure. A shape that the fuse leaves whole counts as its own piece.
GEOMBRIDGE_API TopoDS_Shape facesInsideShape(const TopoDS_Shape& shape, const TopoDS_Shape& other);

// The face's interior point lies strictly inside solid; the face is meshed as facesInsideShape
// meshes it and keeps the mesh. False when the face has no interior point.
GEOMBRIDGE_API bool faceInteriorLiesInside(const TopoDS_Face& face, const TopoDS_Shape& solid);

}  // namespace qvx
