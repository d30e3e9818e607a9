/*
 * Answers yes-or-no questions about objects: whether a point lies on a face, whether one object
 * reaches inside another, whether loops and shapes are fit for use, and where a line or ray hits.
 * The validity checks go from the whole down to its parts, shape to faces to loops to edges, and
 * stop at the first failure.
 */
#include "geombridge/ObjectChecks.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SubObjects.h"
#include "geombridge/WBaseShape.h"
#include "geombridge/WObject.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include <limits>
#include <optional>

namespace qvx {

// Tests the first face only. The point must be nearer than twice the face's tolerance, so a
// tolerance of 0.001 admits distances below 0.002.
bool WObject::isPointOnFace(const gp_Pnt& point) const {
  const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
  if (faces.empty()) return false;
  const TopoDS_Face& face = TopoDS::Face(faces.front());
  const double allowed = 2.0 * BRep_Tool::Tolerance(face);
  if (isOnDiscreteSurface(face)) {
    // The kernel's projection loses its way on the folds of a discrete surface and takes the filler
    // around the real triangles for surface: the face's own triangles decide.
    const std::optional<DiscreteFaceNearest> nearest = nearestPointOnFaceTriangles(face, point);
    return nearest.has_value() && nearest->distance < allowed;
  }
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return false;
  GeomAPI_ProjectPointOnSurf projection(point, surface, Extrema_ExtAlgo_Grad);
  if (!projection.IsDone() || projection.NbPoints() == 0) return false;
  return point.Distance(projection.NearestPoint()) < allowed;
}

// Takes one inner point of each face of the other object until one is decisive: inside gives true,
// outside gives false. A point on the boundary of this shape says nothing and the next face is
// tried, so boundary points alone end in false.
bool WObject::containsPointOf(const WObject& other) const {
  Bnd_Box ownBox, otherBox;
  if (!shape.IsNull()) BRepBndLib::Add(shape, ownBox, Standard_True);
  if (!other.shape.IsNull()) BRepBndLib::Add(other.shape, otherBox, Standard_True);
  // A null shape leaves its box void. Boxes that lie apart settle the question without the
  // costlier classification.
  if (ownBox.IsVoid() || otherBox.IsVoid() || ownBox.IsOut(otherBox)) return false;
  for (const TopoDS_Shape& face : collectSubShapes(other.shape, TopAbs_FACE)) {
    gp_Pnt inner;
    if (!getFaceInnerPoint(TopoDS::Face(face), inner)) continue;
    const TopAbs_State state = classifyPointInShape(shape, inner);
    if (state == TopAbs_IN) return true;
    if (state != TopAbs_ON) return false;
  }
  return false;
}

// An empty loop is invalid, and one bad edge spoils the whole loop. The null tests must stay ahead
// of getShape, which is called on the same pointer.
bool isLoopObjectValid(const WLoop* loop) {
  if (loop == nullptr || loop->isNull() || !isShapeValid(loop->getShape())) return false;
  if (loop->getEdgeCount() == 0) return false;
  for (std::size_t i = 0; i < loop->getEdgeCount(); ++i) {
    const WEdge* edge = loop->getEdge(i);
    if (edge == nullptr || edge->isNull() || !isShapeValid(edge->getShape())) return false;
    if (edge->getEquationType() == equation_type::None) return false;
  }
  return true;
}

// Each face needs status 0, a valid shape, an axis definition, a known surface type and at least
// one valid loop, with no invalid ones.
bool isShapeObjectValid(WBaseShape* object) {
  if (object == nullptr || object->isNull() || !isShapeValid(object->getShape())) return false;
  if (object->getFaceCount() == 0) return false;
  for (std::size_t i = 0; i < object->getFaceCount(); ++i) {
    const WFace* face = object->getFace(i);
    if (face == nullptr || face->isNull() || face->getStatus() != 0) return false;
    if (!isShapeValid(face->getShape()) || face->getAxisDefinition() == nullptr) return false;
    if (face->getSurfaceType() == equation_type::None || face->getLoopCount() == 0) return false;
    for (std::size_t j = 0; j < face->getLoopCount(); ++j)
      if (!isLoopObjectValid(face->getLoop(j))) return false;
  }
  // The mesh is asked for only once the topology has passed. One facet that is not degenerate is
  // enough.
  BRepShapeMesh* mesh = object->getMesh();
  if (mesh == nullptr || mesh->getFacetCount() == 0) return false;
  for (std::size_t i = 0; i < mesh->getFacetCount(); ++i)
    if (!mesh->getFacet(i)->isDegenerate()) return true;
  return false;
}

// The intersector must already be loaded with its shape, as nothing here does so. The direction
// has unit length, so line parameters are distances from the point: a ray starts at 0 and ignores
// a face at -2, while a line admits negative parameters too. hit keeps its old value when false is
// returned.
bool nearestHit(IntCurvesFace_ShapeIntersector& intersector, const gp_Pnt& point, const gp_Dir& direction,
                bool forwardOnly, gp_Pnt& hit) {
  constexpr double Largest = std::numeric_limits<double>::max();
  intersector.PerformNearest(gp_Lin(point, direction), forwardOnly ? 0.0 : -Largest, Largest);
  if (!intersector.IsDone() || intersector.NbPnt() == 0) return false;
  hit = intersector.Pnt(1);
  return true;
}

bool nearestLineHit(IntCurvesFace_ShapeIntersector& intersector, const gp_Pnt& point, const gp_Dir& direction,
                    gp_Pnt& hit) {
  return nearestHit(intersector, point, direction, false, hit);
}

bool nearestRayHit(IntCurvesFace_ShapeIntersector& intersector, const gp_Pnt& point, const gp_Dir& direction,
                   gp_Pnt& hit) {
  return nearestHit(intersector, point, direction, true, hit);
}

}  // namespace qvx
