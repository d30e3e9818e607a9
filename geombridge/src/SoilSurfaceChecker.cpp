/*
 * Decides whether a surface divides the ground column under a reference face into two parts, and
 * gives a status when it does not. check() runs its tests in a fixed order and returns at the
 * first that fails: folding in plan view, coverage of the reference face, holes, and last a trial
 * split of the column. The folding and hole tests can also set a problem point, which
 * getProblemPoint() hands out afterwards.
 */
#include "geombridge/SoilSurfaceChecker.h"

#include "geombridge/ObjectQuery.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeSplitter.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SoilLayerGenerator.h"
#include "geombridge/WObject.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace soil_surface_checker_detail {

constexpr double CoverTolerance = 1e-5;
// The column reaches this far below and above the surface.
constexpr double ColumnMargin = 1.0;

// a reaches at least as far as b on a side: beyond it, or within the cover tolerance.
bool reaches(double a, double b, bool lower) {
  // A lower edge at 0.000005 still reaches a reference edge at 0, although it lies 5e-6 inside it.
  if (std::abs(a - b) < CoverTolerance) return true;
  return lower ? a < b : a > b;
}

}  // namespace soil_surface_checker_detail

SoilSurfaceChecker_Export::~SoilSurfaceChecker_Export() = default;
SoilSurfaceChecker::~SoilSurfaceChecker() = default;

void SoilSurfaceChecker::setReferenceFace(WObject_Export* object) {
  const TopoDS_Shape shape = heldShape(object);
  // A null shape leaves the former face in place. Any other shape must be a face, since
  // TopoDS::Face raises an exception on a different type.
  if (shape.IsNull()) return;
  referenceFace = TopoDS::Face(shape);
}

void SoilSurfaceChecker::setSurface(WObject_Export* object) {
  if (heldShape(object).IsNull()) return;
  // The pointer is kept, not the shape, so the object has to stay alive until the last check().
  surface = object;
}

std::int32_t SoilSurfaceChecker::check() {
  using namespace soil_surface_status;
  // Starts from the stored point, so that it keeps its value when the folding test sets none.
  gp_Pnt problem(problemPoint[0], problemPoint[1], problemPoint[2]);
  const int folding = checkPlanViewFolding(surface, &problem);
  problemPoint[0] = problem.X();
  problemPoint[1] = problem.Y();
  problemPoint[2] = problem.Z();
  // Codes of the folding test are passed on unchanged, so callers must expect them next to those
  // of soil_surface_status.
  if (folding != plan_view_folding::NoFold) return folding;
  if (referenceFace.IsNull()) return NotUsable;
  if (!coversReferenceFace()) return NotCovering;
  const std::vector<TopoDS_Wire> holes = collectFaceWires(surface);
  if (!holes.empty()) {
    // A vertex of the first hole serves as the problem point; further holes are not reported.
    const TopoDS_Vertex first = getFirstVertex(holes.front());
    if (!first.IsNull()) {
      const gp_Pnt point = BRep_Tool::Pnt(first);
      problemPoint[0] = point.X();
      problemPoint[1] = point.Y();
      problemPoint[2] = point.Z();
    }
    return HasHole;
  }
  return dividesReferenceColumn();
}

void SoilSurfaceChecker::getProblemPoint(double& x, double& y, double& z) {
  x = problemPoint[0];
  y = problemPoint[1];
  z = problemPoint[2];
}

// Compares the two boxes in plan view, at both ends of x and y. The heights s[2] and s[5] play no
// part.
bool SoilSurfaceChecker::coversReferenceFace() const {
  using soil_surface_checker_detail::reaches;
  double s[6], r[6];
  if (!getShapeBounds(heldShape(surface), s[0], s[1], s[2], s[3], s[4], s[5])) return false;
  if (!getShapeBounds(referenceFace, r[0], r[1], r[2], r[3], r[4], r[5])) return false;
  return reaches(s[0], r[0], true) && reaches(s[1], r[1], true) && reaches(s[3], r[3], false) &&
         reaches(s[4], r[4], false);
}

std::int32_t SoilSurfaceChecker::dividesReferenceColumn() const {
  using namespace soil_surface_status;
  using soil_surface_checker_detail::ColumnMargin;
  const TopoDS_Shape surfaceShape = heldShape(surface);
  if (referenceFace.IsNull() || surfaceShape.IsNull()) return NotUsable;
  double s[6], r[6];
  if (!getShapeBounds(surfaceShape, s[0], s[1], s[2], s[3], s[4], s[5]) ||
      !getShapeBounds(referenceFace, r[0], r[1], r[2], r[3], r[4], r[5]))
    return NotDividing;
  // A surface from 2 to 4 gets a column from 1 to 5, which leaves room for a volume on both sides
  // of it.
  const double bottom = s[2] - ColumnMargin;
  const double top = s[5] + ColumnMargin;
  gp_Trsf translation;
  // Brings the face from its own bottom to that of the column: from 10 to 1 is a shift of -9.
  translation.SetTranslation(gp_Vec(0.0, 0.0, bottom - r[2]));
  const TopoDS_Shape base = BRepBuilderAPI_Transform(referenceFace, translation, Standard_False).Shape();
  BRepPrimAPI_MakePrism column(base, gp_Vec(0.0, 0.0, top - bottom), Standard_True, Standard_True);
  if (!column.IsDone()) return NotDividing;
  ShapeSplitter splitter;
  splitter.addArgument(column.Shape());
  splitter.addArgument(surfaceShape);
  if (!splitter.run() || splitter.pieces.empty()) return NotDividing;
  const auto volumes = std::count_if(splitter.pieces.begin(), splitter.pieces.end(), [](const TopoDS_Shape& piece) {
    return classifyShapeKind(piece) == shape_kind::ClosedSurfaceOrSolid;
  });
  // One volume means that the surface does not cut through the column, three or more that it
  // divides it further than into an upper and a lower part.
  return volumes == 2 ? Valid : NotDividing;
}

}  // namespace qvx

qvx::SoilSurfaceChecker_Export* CreateSoilSurfaceChecker() { return new qvx::SoilSurfaceChecker(); }
