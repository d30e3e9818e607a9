/*
 * Answers questions about faces and pairs of shapes: whether a face is meshed, whether faces
 * coincide, and which faces of one shape lie inside another. The last one fuses both shapes so
 * that faces are split where they meet, then tests one interior point per piece. Null input to the
 * coincidence queries is answered here and not passed on.
 */
#include "geombridge/ShapeQueries.h"

#include "OcctExtensions.h"
#include "geombridge/DiscreteFuseAdapter.h"
#include "geombridge/Intersector.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/Tolerances.h"

#include <BOPAlgo_Builder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <stdexcept>

namespace qvx {

namespace shape_queries_detail {

// The mesh that finds interior points of faces: absolute deflection, coarse angle, one thread.
constexpr double InteriorMeshDeflection = tolerance::MinPointDistance;
constexpr double InteriorMeshAngle = 0.5;

}  // namespace shape_queries_detail

// A mesh that exists but holds no triangles counts as none. The location is filled in by the call
// and not needed for a count.
bool hasTriangles(const TopoDS_Face& face) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
  return !triangulation.IsNull() && triangulation->NbTriangles() > 0;
}

bool allFacesCoincide(const TopoDS_Shape& first, const TopoDS_Shape& second, double tolerance) {
  if (first.IsNull() || second.IsNull()) return false;
  return areVolumesCoincident(first, second, tolerance);
}

int compareFaceOrientations(const TopoDS_Shape& first, const TopoDS_Shape& second, double tolerance) {
  if (first.IsNull() || second.IsNull()) return coincidence::None;
  return compareSurfaceCoincidence(first, second, tolerance);
}

// Runs on every way out of the guard's scope, including an exception, unless the guard is not
// armed or holds no shape.
MeshCleanupGuard::~MeshCleanupGuard() {
  if (FArmed && !FShape.IsNull()) cleanTriangulationKeepingDiscreteFaces(FShape);
}

// A null shape means the fuse failed; an empty shell means that no face lies inside.
TopoDS_Shape facesInsideShape(const TopoDS_Shape& shape, const TopoDS_Shape& other) {
  using namespace shape_queries_detail;
  const ShapeArray arguments{other, shape};
  // Faces on discrete surfaces go through the adapter and come back as faces on their surfaces.
  DiscreteFuseAdapter adapter;
  BOPAlgo_Builder builder;
  TopTools_DataMapOfShapeListOfShape images;
  try {
    const ShapeArray prepared = adapter.prepareArguments(arguments);
    if (!performGeneralFuse(builder, adapter.hasDiscreteFaces() ? prepared : arguments)) return TopoDS_Shape();
    adapter.restore(builder);
    // The pieces are looked up by the original shape below, so after a fuse of prepared arguments
    // the adapter's map is used.
    images = adapter.hasDiscreteFaces() ? adapter.argumentImages(builder) : builder.Images();
  } catch (const std::logic_error&) {
    // A discrete face without triangles, or pieces that cannot be rebuilt on their surface.
    return TopoDS_Shape();
  }
  BRep_Builder topology;
  TopoDS_Shell shell;
  topology.MakeShell(shell);
  for (const TopoDS_Shape& piece : imagesOf(shape, images)) {
    for (const TopoDS_Shape& faceShape : collectSubShapes(piece, TopAbs_FACE)) {
      const TopoDS_Face& face = TopoDS::Face(faceShape);
      if (faceInteriorLiesInside(face, other)) topology.Add(shell, face);
    }
  }
  return shell;
}

bool faceInteriorLiesInside(const TopoDS_Face& face, const TopoDS_Shape& solid) {
  using namespace shape_queries_detail;
  Inc_Mesh_7_2_IncrementalMesh mesher(face, InteriorMeshDeflection, false, InteriorMeshAngle, false, false);
  gp_Pnt point;
  // Without an inner point the result is false and the unset point is not classified. Faces lying
  // on the boundary give ON and are left out.
  return getFaceInnerPoint(face, point) && classifyPointInShape(solid, point) == TopAbs_IN;
}

}  // namespace qvx
