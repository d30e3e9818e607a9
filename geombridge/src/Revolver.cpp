/*
 * Sweeps a profile around an axis into a new object and offers two lighter previews of the same
 * motion: the paths of the profile's points and a turned copy of the profile. All three run the
 * same validation before any geometry is built, so they refuse the same inputs. The revolver keeps
 * the outcome of its last call as a status, while the previews use a local revolver and report a
 * refusal as null. Returned objects are released from their smart pointers, so the caller owns
 * them.
 */
#include "geombridge/Revolver.h"

#include "FiniteChecks.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectQuery.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SurfaceBoundary.h"
#include "geombridge/WObject.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

namespace qvx {

namespace revolver_detail {

// Directions and angles below this magnitude are zero.
constexpr double ZeroMagnitude = 1e-7;

// Call this after validation: gp_Dir scales the direction to unit length and throws when it is
// given a zero vector.
gp_Ax1 makeAxis(double originX, double originY, double originZ, double directionX, double directionY,
                double directionZ) {
  return gp_Ax1(gp_Pnt(originX, originY, originZ), gp_Dir(directionX, directionY, directionZ));
}

// Points that the curve fails to deliver are skipped, so fewer vertices than the discrete count
// may be added.
void appendPolyCurvePoints(const WPolyCurve& polyCurve, std::vector<TopoDS_Vertex>& vertices) {
  for (std::size_t i = 0; i < polyCurve.getDiscretePointCount(); ++i) {
    double x = 0, y = 0, z = 0;
    if (polyCurve.getDiscretePoint(i, x, y, z)) vertices.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, z)).Vertex());
  }
}

}  // namespace revolver_detail

// ---- Revolver ----

Revolver_Export::~Revolver_Export() = default;
Revolver::~Revolver() = default;

std::uint32_t Revolver::getStatus() const { return status; }

// Stops at the first check that fails and stores its code; Accepted means that none did. The
// profile test comes first because later branches call methods on the profile. Points, curves and
// wires need no further test, while open surfaces must also be planar and hold the origin in their
// plane.
void Revolver::validate(const WObject_Export* profile, double originX, double originY, double originZ,
                        double directionX, double directionY, double directionZ, double angle) {
  using namespace revolver_status;
  using revolver_detail::ZeroMagnitude;
  status = Accepted;
  if (isMissingOrUndefined(profile)) {
    status = NoProfile;
  } else if (!AllFinite({originX, originY, originZ, directionX, directionY, directionZ}) ||
             (std::abs(directionX) < ZeroMagnitude && std::abs(directionY) < ZeroMagnitude &&
              std::abs(directionZ) < ZeroMagnitude)) {
    // An axis through a point that is no point, or along no direction, is no axis.
    status = ZeroAxis;
  } else if (!std::isfinite(angle) || std::abs(angle) < ZeroMagnitude) {
    // The finite test is needed because a NaN compares false with the limit and would slip
    // through. The sign is free, so -0.5 radians is accepted.
    status = ZeroAngle;
  } else if (profile->getShapeKind() == shape_kind::ClosedSurfaceOrSolid) {
    // A sweep raises the dimension by one (point to edge, edge to face, face to solid), so a
    // profile that is already closed has nothing to become.
    status = ClosedProfile;
  } else if (profile->getShapeKind() == shape_kind::OpenSurface) {
    double nx = 0, ny = 0, nz = 0;
    // Only the success of the call matters here; the normal itself is not used.
    if (!getCommonFaceNormal(const_cast<WObject_Export*>(profile), nx, ny, nz)) status = NotPlanar;
    else if (!dynamic_cast<const WObject*>(profile)->isPointOnFace(gp_Pnt(originX, originY, originZ)))
      status = OriginOffPlane;
  }
}

// Returns null on failure with the cause in the status, so the status should be read before the
// next call overwrites it.
WObject_Export* Revolver::revolve(const WObject_Export* profile, double originX, double originY, double originZ,
                                  double directionX, double directionY, double directionZ, double angle) {
  using namespace revolver_status;
  validate(profile, originX, originY, originZ, directionX, directionY, directionZ, angle);
  if (status != Accepted) return nullptr;
  TopoDS_Shape revolved;
  try {
    // The last argument makes the sweep work on a copy, so the result does not share its geometry
    // with the profile.
    BRepPrimAPI_MakeRevol maker(
        getObjectShape(profile),
        revolver_detail::makeAxis(originX, originY, originZ, directionX, directionY, directionZ), angle, Standard_True);
    revolved = maker.Shape();
  } catch (const Standard_Failure&) {
    status = KernelError;
    return nullptr;
  }
  // A null shape must be caught before the repair and check step, which needs a real shape to work
  // on.
  if (revolved.IsNull()) {
    status = NullShape;
    return nullptr;
  }
  const BuiltShapeCheck check = repairAndCheckBuiltShape(revolved);
  if (check != BuiltShapeCheck::Passed) {
    // A check that neither passed nor came back as Invalid is reported as self-intersection.
    status = check == BuiltShapeCheck::Invalid ? InvalidResult : SelfIntersecting;
    return nullptr;
  }
  // Set before the wrapping step, which takes it back to InvalidResult if no object comes out.
  status = Revolved;
  std::unique_ptr<WObject_Export> object = createObjectFromShape(revolved);
  if (object == nullptr) status = InvalidResult;
  return object.release();
}

// ---- RevolverPreviewHelper ----

RevolverPreviewHelper_Export::~RevolverPreviewHelper_Export() = default;
RevolverPreviewHelper::~RevolverPreviewHelper() = default;

// Null means that the input was refused. An accepted profile gives a container even if no path
// could be built, so an empty container is a normal result.
WObjectContainer_Export* RevolverPreviewHelper::createPathPreview(const WObject_Export* profile, double originX,
                                                                  double originY, double originZ, double directionX,
                                                                  double directionY, double directionZ, double angle) {
  Revolver check;
  check.validate(profile, originX, originY, originZ, directionX, directionY, directionZ, angle);
  if (check.getStatus() != revolver_status::Accepted) return nullptr;
  const gp_Ax1 axis = revolver_detail::makeAxis(originX, originY, originZ, directionX, directionY, directionZ);
  auto paths = std::make_unique<WObjectContainer>();
  for (const TopoDS_Vertex& vertex : collectRevolutionPoints(profile)) {
    // A point that cannot be revolved (one on the axis, say) has no path.
    try {
      // Sweeping a single vertex gives an edge, the arc that this point travels.
      BRepPrimAPI_MakeRevol maker(vertex, axis, angle, Standard_True);
      const TopoDS_Shape path = maker.Shape();
      if (path.IsNull()) continue;
      if (std::unique_ptr<WObject_Export> object = createObjectFromShape(path)) paths->add(object.release());
    } catch (const Standard_Failure&) {}
  }
  return paths.release();
}

// Turns the profile rigidly by the full angle, which shows where the sweep would end without
// building it.
WObject_Export* RevolverPreviewHelper::createRotatedCopy(const WObject_Export* profile, double originX, double originY,
                                                         double originZ, double directionX, double directionY,
                                                         double directionZ, double angle) {
  Revolver check;
  check.validate(profile, originX, originY, originZ, directionX, directionY, directionZ, angle);
  if (check.getStatus() != revolver_status::Accepted) return nullptr;
  gp_Trsf rotation;
  rotation.SetRotation(revolver_detail::makeAxis(originX, originY, originZ, directionX, directionY, directionZ), angle);
  // With the copy flag off, the rotation is stored as a location and the geometry stays shared
  // with the profile.
  BRepBuilderAPI_Transform turned(getObjectShape(profile), rotation, Standard_False);
  return createObjectFromShape(turned.Shape()).release();
}

// Supplies the start points for the path preview. Repeated points are kept, and kinds without a
// case of their own give an empty list.
std::vector<TopoDS_Vertex> collectRevolutionPoints(const WObject_Export* object) {
  std::vector<TopoDS_Vertex> vertices;
  if (isMissingOrUndefined(object)) return vertices;
  const TopoDS_Shape shape = getObjectShape(object);
  switch (object->getShapeKind()) {
    case shape_kind::Point: vertices.push_back(TopoDS::Vertex(shape)); break;
    case shape_kind::Curve:
    case shape_kind::Wire:
      if (const auto* polyCurve = dynamic_cast<const WPolyCurve*>(object)) {
        revolver_detail::appendPolyCurvePoints(*polyCurve, vertices);
      } else {
        // A single curve is taken as the chain of that one curve.
        const std::unique_ptr<WObject_Export> chain = createObjectFromShape(shape);
        // The cast also covers a null chain: it yields null, and no points are added.
        if (const auto* asPolyCurve = dynamic_cast<const WPolyCurve*>(chain.get()))
          revolver_detail::appendPolyCurvePoints(*asPolyCurve, vertices);
      }
      break;
    case shape_kind::OpenSurface:
      // The vertices are built from copied coordinates, so they stay usable after the boundary
      // curves are gone.
      for (const std::unique_ptr<WPolyCurve>& curve : getSurfaceBoundaryCurves(const_cast<WObject_Export*>(object)))
        revolver_detail::appendPolyCurvePoints(*curve, vertices);
      break;
    default: break;
  }
  return vertices;
}

}  // namespace qvx

qvx::Revolver_Export* CreateRevolver() { return new qvx::Revolver(); }

qvx::RevolverPreviewHelper_Export* CreateRevolverPreviewHelper() { return new qvx::RevolverPreviewHelper(); }
