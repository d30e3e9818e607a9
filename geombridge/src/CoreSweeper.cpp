/*
 * Sweeps a profile object along a path object and wraps the result in a new object. sweep
 * validates both inputs, rejects pairs that would give a degenerate shape, then tries a prism for
 * a straight path and a pipe when no prism results. Both builders run through checkedSweep, which
 * turns kernel exceptions and failed checks into a null shape and a status. Each call to sweep
 * resets that status, so getStatus describes the latest call.
 */
#include "geombridge/CoreSweeper.h"

#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectQuery.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/WObject.h"

#include <BRepLib_FindSurface.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Vec.hxx>

#include <cmath>

namespace qvx {

namespace core_sweeper_detail {

constexpr double ShortestPath = 1e-7;
constexpr double AngularTolerance = 1e-12;
constexpr double HalfPi = 1.5707963267948966;
constexpr double Pi = 3.141592653589793;

// The summed length of the shape's edges.
double pathLength(const TopoDS_Shape& shape) {
  double length = 0.0;
  for (const TopoDS_Shape& edge : getOrderedEdges(shape)) length += getEdgeLength(TopoDS::Edge(edge));
  return length;
}

// Whether the two directions are parallel or opposite.
bool parallelOrOpposite(const gp_Vec& a, const gp_Vec& b) {
  const double angle = a.Angle(b);
  // Angle returns 0 to pi, so opposite vectors show up as an angle near pi, not as a negative one.
  return angle <= AngularTolerance || Pi - angle <= AngularTolerance;
}

// The vector from the start to the end of a straight chain of edges; none for another path.
bool straightChainVector(const TopoDS_Shape& shape, gp_Vec& vector) {
  gp_Dir direction;
  gp_Pnt first, last;
  if (!isCollinearEdgeChain(shape, direction, first, last)) return false;
  vector = gp_Vec(first, last);
  // A near-zero vector is refused because gp_Vec::Angle throws on a null one, and the two checks
  // go on to measure angles with it.
  return vector.Magnitude() > ShortestPath;
}

}  // namespace core_sweeper_detail

CoreSweeper_Export::~CoreSweeper_Export() = default;
CoreSweeper::~CoreSweeper() = default;

std::uint32_t CoreSweeper::getStatus() const { return status; }

WObject_Export* CoreSweeper::sweep(const WObject_Export* profileObject, const WObject_Export* pathObject) {
  using namespace core_sweeper_status;
  profile = profileObject;
  path = pathObject;
  status = Ready;
  if (isMissingOrUndefined(profile)) {
    status = NoProfile;
    return nullptr;
  }
  if (profile->getShapeKind() == shape_kind::ClosedSurfaceOrSolid) {
    status = ClosedProfile;
    return nullptr;
  }
  const TopoDS_Shape pathShape = getObjectShape(path);
  if (isMissingOrUndefined(path) ||
      std::abs(core_sweeper_detail::pathLength(pathShape)) < core_sweeper_detail::ShortestPath) {
    status = NoPath;
    return nullptr;
  }
  const TopoDS_Shape profileShape = getObjectShape(profile);
  // Both checks return true for a pair that cannot be swept and have by then set the status.
  if (checkPlanarProfile(pathShape) || checkLinearProfile(profileShape, pathShape)) return nullptr;
  const TopoDS_Wire& pathWire = TopoDS::Wire(pathShape);
  TopoDS_Shape swept = sweepAsPrism(profileShape, pathWire);
  // A curved path makes sweepAsPrism return null without touching the status. If both attempts
  // fail, the status left is the pipe's, since it ran last.
  if (swept.IsNull()) swept = sweepAsPipe(profileShape, pathWire);
  if (swept.IsNull()) return nullptr;
  status = Swept;
  return wrapSweptShape(swept, pathWire).release();
}

// Returns true when the path stays parallel to a flat profile's plane, where the sweep would
// enclose no volume. For a profile in the plane z = 0, a straight path along x lies at pi/2 to the
// normal and is rejected; one along z lies at 0 or pi and goes on.
bool CoreSweeper::checkPlanarProfile(const TopoDS_Shape& pathShape) {
  using namespace core_sweeper_detail;
  double nx = 0, ny = 0, nz = 0;
  if (profile->getShapeKind() != shape_kind::OpenSurface ||
      !getCommonFaceNormal(const_cast<WObject_Export*>(profile), nx, ny, nz))
    return false;
  const gp_Vec normal(nx, ny, nz);
  gp_Vec along;
  bool degenerate = false;
  if (straightChainVector(pathShape, along)) {
    degenerate = std::abs(HalfPi - normal.Angle(along)) <= AngularTolerance;
  } else {
    const ShapeArray wires = collectSubShapes(pathShape, TopAbs_WIRE);
    if (wires.empty()) return false;
    BRepLib_FindSurface plane(wires.front(), -1, Standard_True, Standard_False);
    // A path bent within a plane is rejected when that plane is parallel to the profile; a path
    // that fits no plane passes.
    degenerate = plane.Found() && parallelOrOpposite(normal, gp_Vec(getPlaneNormal(wires.front())));
  }
  if (degenerate) status = core_sweeper_status::PathInProfilePlane;
  return degenerate;
}

// Catches a straight profile parallel to a straight path, which would slide along its own line and
// cover no area.
bool CoreSweeper::checkLinearProfile(const TopoDS_Shape& profileShape, const TopoDS_Shape& pathShape) {
  using namespace core_sweeper_detail;
  gp_Dir direction;
  gp_Pnt first, last;
  const int kind = profile->getShapeKind();
  const bool straight = (kind == shape_kind::Wire && isCollinearEdgeChain(profileShape, direction, first, last)) ||
                        (kind == shape_kind::Curve && getEdgeEndsAndStartTangent(profileShape, direction, first, last));
  const gp_Vec across(first, last);
  gp_Vec along;
  if (!straight || across.Magnitude() <= ShortestPath || !straightChainVector(pathShape, along)) return false;
  if (!parallelOrOpposite(across, along)) return false;
  status = core_sweeper_status::ProfileAlongPath;
  return true;
}

// The builder comes in as a callable so that its constructor, too, runs inside the try block.
template <class Sweep>
TopoDS_Shape CoreSweeper::checkedSweep(Sweep&& makeShape) {
  using namespace core_sweeper_status;
  TopoDS_Shape shape;
  try {
    shape = makeShape();
  } catch (const Standard_Failure&) {
    status = KernelError;
    return TopoDS_Shape();
  }
  if (shape.IsNull()) {
    status = NullShape;
    return shape;
  }
  switch (repairAndCheckBuiltShape(shape)) {
    case BuiltShapeCheck::Passed: return shape;
    case BuiltShapeCheck::Invalid: status = InvalidResult; return TopoDS_Shape();
    case BuiltShapeCheck::SelfIntersecting: status = SelfIntersecting; return TopoDS_Shape();
  }
  return TopoDS_Shape();
}

TopoDS_Shape CoreSweeper::sweepAsPrism(const TopoDS_Shape& profileShape, const TopoDS_Wire& pathWire) {
  gp_Vec along;
  if (!core_sweeper_detail::straightChainVector(pathWire, along)) return TopoDS_Shape();
  return checkedSweep(
      [&] { return BRepPrimAPI_MakePrism(profileShape, along, Standard_False, Standard_True).Shape(); });
}

TopoDS_Shape CoreSweeper::sweepAsPipe(const TopoDS_Shape& profileShape, const TopoDS_Wire& pathWire) {
  return checkedSweep([&] {
    BRepOffsetAPI_MakePipe pipe(pathWire, profileShape);
    return pipe.Shape();
  });
}

}  // namespace qvx

qvx::CoreSweeper_Export* CreateCoreSweeper() { return new qvx::CoreSweeper(); }
