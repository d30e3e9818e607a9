/*
 * Implements three curve objects, a line, a circular arc and a generic edge, each holding an edge
 * and a status. Lines and circles store defining values; a change goes into these and build()
 * makes a new edge from them, while a generic curve has only its edge. writeToString puts a
 * version before the fields of writeFields, and readFromString takes the fields back and ends with
 * a valid status or an error status. The create functions return null instead of an unusable
 * object, and hasUsableCurve tests an object before its curve is used.
 */
#include "geombridge/Curves.h"

#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"
#include "geombridge/Tolerances.h"
#include "PlacementFrame.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <limits>
#include <memory>

namespace qvx {

namespace curves_detail {

// About 2.2e-308, so a length compared with it is refused only when it is practically zero.
constexpr double SmallestNormal = std::numeric_limits<double>::min();
constexpr double TwoPi = 6.283185307179586;

// A coordinate of magnitude 1e100 or more has no value; NaN has none either.
bool undefined(double x, double y, double z) {
  return !(std::abs(x) < UndefinedMagnitude) || !(std::abs(y) < UndefinedMagnitude) ||
         !(std::abs(z) < UndefinedMagnitude);
}

gp_Trsf makeTrsf(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) {
  gp_Trsf trsf;
  // The first three columns form the matrix and the fourth the translation. gp_Trsf holds a
  // uniform scale with a rotation or mirror, so shear and uneven scaling are not kept, and
  // SetValues raises when the determinant is zero.
  trsf.SetValues(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  return trsf;
}

gp_Dir unitOf(const WUnitVector& vector) {
  gp_Dir direction;
  // SetCoord normalises the values, so the stored vector need not have unit length; a zero vector
  // raises an exception.
  direction.SetCoord(vector.getX(), vector.getY(), vector.getZ());
  return direction;
}

// Composes a text ("Version", then the object's own lines) and copies it under the buffer protocol.
template <class Object>
bool writeObjectText(const Object& object, int version, char* buffer, int& size) {
  if (object.isNull()) {
    size = 0;
    return false;
  }
  StringWriter writer;
  writer.writeInt(keys::Version, version);
  object.writeFields(writer);
  return copyTextToBuffer(writer.getText(), buffer, size);
}

}  // namespace curves_detail

// ---- WLine ----

WLine_Export::~WLine_Export() = default;
WLine::WLine() = default;
WLine::~WLine() = default;

int WLine::getObjectType() const { return object_type::Line; }
int WLine::getShapeKind() const { return shape_kind::Curve; }
int WLine::getStatus() const { return status; }

void WLine::getStartPoint(double& x, double& y, double& z) const {
  x = startPoint[0];
  y = startPoint[1];
  z = startPoint[2];
}

void WLine::getEndPoint(double& x, double& y, double& z) const {
  x = endPoint[0];
  y = endPoint[1];
  z = endPoint[2];
}

void WLine::define(double x1, double y1, double z1, double x2, double y2, double z2) {
  status = line_status::NotBuilt;
  // The old edge goes before the checks, so a refused definition leaves no edge behind. The stored
  // points change only after both new ones have passed.
  clearShape();
  if (curves_detail::undefined(x1, y1, z1)) {
    status = line_status::StartPointUndefined;
    return;
  }
  if (curves_detail::undefined(x2, y2, z2)) {
    status = line_status::EndPointUndefined;
    return;
  }
  startPoint[0] = x1, startPoint[1] = y1, startPoint[2] = z1;
  endPoint[0] = x2, endPoint[1] = y2, endPoint[2] = z2;
  build();
}

bool WLine::build() {
  double x1, y1, z1, x2, y2, z2;
  getStartPoint(x1, y1, z1);
  getEndPoint(x2, y2, z2);
  // The points are tested again because readFields and transform write them without this check.
  if (curves_detail::undefined(x1, y1, z1)) {
    status = line_status::StartPointUndefined;
    return false;
  }
  if (curves_detail::undefined(x2, y2, z2)) {
    status = line_status::EndPointUndefined;
    return false;
  }
  const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2);
  // This catches coincident points only; for other short distances MakeEdge decides, and its
  // refusal gives the same status.
  if (p1.Distance(p2) <= curves_detail::SmallestNormal) {
    status = line_status::NoEdge;
    return false;
  }
  BRepBuilderAPI_MakeEdge maker(p1, p2);
  if (!maker.IsDone() || maker.Edge().IsNull()) {
    status = line_status::NoEdge;
    return false;
  }
  setShape(maker.Edge());
  // discretize takes no argument and works on the stored shape, so setShape has to come first. On
  // failure the edge stays and the status tells the difference.
  if (!discretize()) {
    status = line_status::NotDiscretised;
    return false;
  }
  status = line_status::Valid;
  return true;
}

void WLine::setStartPoint(double x, double y, double z) {
  if (curves_detail::undefined(x, y, z)) {
    status = line_status::StartPointUndefined;
    return;
  }
  startPoint[0] = x, startPoint[1] = y, startPoint[2] = z;
  // The status set by build tells whether the new point gave an edge; the notification goes out in
  // either case.
  build();
  notifyGeometryChanged();
}

void WLine::setEndPoint(double x, double y, double z) {
  if (curves_detail::undefined(x, y, z)) {
    status = line_status::EndPointUndefined;
    return;
  }
  endPoint[0] = x, endPoint[1] = y, endPoint[2] = z;
  build();
  notifyGeometryChanged();
}

void WLine::transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                      double a31, double a32, double a33, double a34) {
  if (isNull()) return;
  const gp_Trsf trsf = curves_detail::makeTrsf(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  // The end points are moved and a new edge is built from them, instead of moving the edge itself.
  // With an identity matrix and a14 = 5 the start (1, 0, 0) becomes (6, 0, 0).
  gp_Pnt p1(startPoint[0], startPoint[1], startPoint[2]), p2(endPoint[0], endPoint[1], endPoint[2]);
  p1.Transform(trsf);
  p2.Transform(trsf);
  startPoint[0] = p1.X(), startPoint[1] = p1.Y(), startPoint[2] = p1.Z();
  endPoint[0] = p2.X(), endPoint[1] = p2.Y(), endPoint[2] = p2.Z();
  build();
  notifyGeometryChanged();
}

WLine* WLine::clone() const {
  // The copy is built anew from the end points, so it is null for points that
  // createWLineFromPoints refuses. The caller owns it.
  return createWLineFromPoints(startPoint[0], startPoint[1], startPoint[2], endPoint[0], endPoint[1], endPoint[2]);
}

void WLine::writeFields(StringWriter& writer) const {
  writer.writeInt(keys::ObjectType, getObjectType());
  writer.writeInt(keys::Status, status);
  // A line that is not valid writes only its type and status; readFields likewise ends after a
  // status other than 1 and reports success.
  if (status != line_status::Valid) return;
  writer.writePoint(keys::Vertex1, startPoint[0], startPoint[1], startPoint[2]);
  writer.writePoint(keys::Vertex2, endPoint[0], endPoint[1], endPoint[2]);
  writer.writeShape(keys::OCCObject, shape);
}

bool WLine::readFields(StringReader& reader) {
  int value = 0;
  if (!reader.readInt(keys::Status, value)) return false;
  status = value;
  if (value != 1) return true;
  TopoDS_Shape read;
  const bool ok = reader.readPoint(keys::Vertex1, startPoint[0], startPoint[1], startPoint[2]) &&
                  reader.readPoint(keys::Vertex2, endPoint[0], endPoint[1], endPoint[2]) &&
                  reader.readShape(keys::OCCObject, read);
  setShape(ok ? read : TopoDS_Shape());
  return ok;
}

bool WLine::writeToString(char* buffer, int& size) const {
  return curves_detail::writeObjectText(*this, 1, buffer, size);
}

bool WLine::readFromString(const char* text) {
  StringReader reader(text);
  int type = 0;
  // The order matters: the type is compared before readFields touches the line, so a text of
  // another object type leaves the points alone, and build comes last to replace the edge from the
  // text with one made from the points.
  const bool ok = reader.readInt(keys::ObjectType, type) && type == getObjectType() && readFields(reader) && build();
  if (!ok) {
    // This overwrites the more exact reason that build may have set, so a failed read shows one
    // status whatever the cause.
    status = line_status::TextUnreadable;
    return false;
  }
  status = line_status::Valid;
  return true;
}

WLine* createWLineFromPoints(double x1, double y1, double z1, double x2, double y2, double z2) {
  if (curves_detail::undefined(x1, y1, z1) || curves_detail::undefined(x2, y2, z2)) return nullptr;
  // Stricter than build, which by itself refuses only coincident points. The undefined test has to
  // come before it, since this comparison would be false for NaN and let it through.
  if (gp_Pnt(x1, y1, z1).Distance(gp_Pnt(x2, y2, z2)) < tolerance::MinPointDistance) return nullptr;
  auto line = std::make_unique<WLine>();
  line->define(x1, y1, z1, x2, y2, z2);
  if (line->isNull()) return nullptr;
  return line.release();
}

// ---- WCircle ----

WCircle_Export::~WCircle_Export() = default;
WCircle::WCircle() = default;
WCircle::~WCircle() = default;

int WCircle::getObjectType() const { return object_type::Circle; }
int WCircle::getShapeKind() const { return shape_kind::Curve; }
int WCircle::getStatus() const { return status; }
double WCircle::getRadius() const { return radius; }
double WCircle::getStartAngle() const { return startAngle; }
double WCircle::getEndAngle() const { return endAngle; }

void WCircle::define(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection,
                     double newRadius, double newStartAngle, double newEndAngle) {
  status = circle_status::NotBuilt;
  if (newOrigin == nullptr) {
    status = circle_status::OriginMissing;
    return;
  }
  if (newDirection == nullptr) {
    status = circle_status::DirectionMissing;
    return;
  }
  if (newXDirection == nullptr) {
    status = circle_status::XDirectionMissing;
    return;
  }
  if (newRadius < tolerance::Linear3D) {
    status = circle_status::RadiusTooSmall;
    return;
  }
  // Angles are in radians and the start must be below the end, so an arc across the zero direction
  // needs an end above 2 pi, such as 6.0 to 7.0.
  if (newStartAngle >= newEndAngle) {
    status = circle_status::AnglesNotIncreasing;
    return;
  }
  // Nothing is stored before all checks have passed, so a refused definition keeps the old
  // parameters.
  radius = newRadius;
  startAngle = newStartAngle;
  endAngle = newEndAngle;
  origin.setCoordinates(newOrigin->getX(), newOrigin->getY(), newOrigin->getZ());
  direction.setCoordinates(newDirection->getX(), newDirection->getY(), newDirection->getZ());
  xDirection.setCoordinates(newXDirection->getX(), newXDirection->getY(), newXDirection->getZ());
  build();
}

bool WCircle::build() {
  // These checks repeat those of define because defineFromPointsAndTangents and readFromString
  // come here without them.
  if (getRadius() < tolerance::Linear3D) {
    status = circle_status::RadiusTooSmall;
    return false;
  }
  if (getStartAngle() >= getEndAngle()) {
    status = circle_status::AnglesNotIncreasing;
    return false;
  }
  clearShape();
  // gp_Ax2 keeps the main direction and turns the X direction into the plane perpendicular to it,
  // so the stored pair need not be exactly perpendicular; a parallel pair raises an exception.
  const gp_Ax2 placement(gp_Pnt(origin.getX(), origin.getY(), origin.getZ()), curves_detail::unitOf(direction),
                         curves_detail::unitOf(xDirection));
  Handle(Geom_Circle) circle = new Geom_Circle(placement, radius);
  BRepBuilderAPI_MakeEdge maker(circle, startAngle, endAngle);
  if (!maker.IsDone() || maker.Edge().IsNull()) {
    status = circle_status::NoEdge;
    return false;
  }
  setShape(maker.Edge());
  if (!discretize()) {
    status = circle_status::NotDiscretised;
    return false;
  }
  status = circle_status::Valid;
  return true;
}

// Works in two cases. With distinct points the arc starts at the first point along the first
// tangent and ends at the second point. With coincident points it is a full circle in the plane of
// the two plane directions, and the second tangent sets its direction there. Both cases store
// parameters only and leave the edge to build.
void WCircle::defineFromPointsAndTangents(const WUnitVector* planeDirection1, const WUnitVector* planeDirection2,
                                          double newRadius, double x1, double y1, double z1, double tx1, double ty1,
                                          double tz1, double x2, double y2, double z2, double tx2, double ty2,
                                          double tz2) {
  status = circle_status::NotBuilt;
  if (planeDirection1 == nullptr) {
    status = circle_status::DirectionMissing;
    return;
  }
  if (planeDirection2 == nullptr) {
    status = circle_status::XDirectionMissing;
    return;
  }
  const gp_Dir d1(tx1, ty1, tz1);  // raises "gp_Dir() - input vector has zero norm"
  const gp_Dir d2(tx2, ty2, tz2);
  const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2);
  if (p1.Distance(p2) > tolerance::Linear3D) {
    GC_MakeArcOfCircle maker(p1, gp_Vec(d1), p2);
    if (!maker.IsDone()) return;
    const Handle(Geom_TrimmedCurve)& arc = maker.Value();
    Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(arc->BasisCurve());
    if (circle.IsNull()) return;
    const gp_Pnt centre = circle->Location();
    const gp_Dir main = circle->Axis().Direction();
    const gp_Dir xAxis = circle->XAxis().Direction();
    origin.setCoordinates(centre.X(), centre.Y(), centre.Z());
    direction.setCoordinates(main.X(), main.Y(), main.Z());
    xDirection.setCoordinates(xAxis.X(), xAxis.Y(), xAxis.Z());
    // The angles are the arc's own parameters and count from the X axis of the same circle, so
    // they belong together with the axes stored above.
    startAngle = arc->FirstParameter();
    endAngle = arc->LastParameter();
    radius = std::abs(newRadius);
    build();
    return;
  }
  const gp_Dir t = curves_detail::unitOf(*planeDirection1);
  const gp_Dir w = curves_detail::unitOf(*planeDirection2);
  const gp_Dir n = t.Crossed(w);  // raises for parallel plane directions
  const gp_Dir x = t;
  const gp_Dir y = n.Crossed(t);
  // Expressing the second tangent in the x and y axes drops its part along n, and gp_Dir2d makes
  // the rest a unit vector.
  const gp_Dir2d d(x.Dot(d2), y.Dot(d2));  // raises "gp_Dir2d() - input vector has zero norm"
  const gp_XYZ d3 = x.XYZ() * d.X() + y.XYZ() * d.Y();
  // The part of the step from p1 to p2 along n is taken out, so the centre lies in the plane
  // through p1.
  const gp_XYZ p2InPlane = p2.XYZ() - n.XYZ() * (p2.XYZ() - p1.XYZ()).Dot(n.XYZ());
  // The centre lies to the left of the tangent for a positive radius and to the right for a
  // negative one. With n along z, the tangent along x and the point at the origin, radius 2 gives
  // the centre (0, 2, 0) and radius -2 gives (0, -2, 0).
  const gp_XYZ centre = p2InPlane + n.XYZ().Crossed(d3) * newRadius;
  origin.setCoordinates(centre.X(), centre.Y(), centre.Z());
  // For a negative radius the axis is turned round as well, so that the circle still runs along
  // the tangent at the point.
  if (newRadius >= 0) direction.setCoordinates(n.X(), n.Y(), n.Z());
  else direction.setCoordinates(-n.X(), -n.Y(), -n.Z());
  // The X axis points from the centre to p1, so angle 0, where the full circle starts and ends,
  // lies in the direction of p1.
  const gp_XYZ toStart = p1.XYZ() - centre;
  // With a radius of (nearly) zero the start point is the centre; the build reports the radius.
  if (toStart.Modulus() > curves_detail::SmallestNormal)
    xDirection.setCoordinates(toStart.X(), toStart.Y(), toStart.Z());
  radius = std::abs(newRadius);
  startAngle = 0.0;
  endAngle = curves_detail::TwoPi;
  build();
}

void WCircle::setRadius(double newRadius) {
  if (isNull() || newRadius <= tolerance::Linear3D) return;
  radius = newRadius;
  build();
  notifyGeometryChanged();
}

void WCircle::setStartAngle(double angle) {
  // The start has to stay below the end after each single call. To go from 0..1 to 2..3 the end
  // must be set first, because a start of 2 is refused while the end is still 1.
  if (isNull() || angle >= endAngle) return;
  startAngle = angle;
  build();
  notifyGeometryChanged();
}

void WCircle::setEndAngle(double angle) {
  if (isNull() || angle <= startAngle) return;
  endAngle = angle;
  build();
  notifyGeometryChanged();
}

void WCircle::setDirection(double x, double y, double z) {
  if (isNull()) return;
  const gp_Vec vector(x, y, z);
  // gp_Dir raises on a zero vector, so such an input is ignored and the circle stays as it is.
  if (vector.Magnitude() <= curves_detail::SmallestNormal) return;
  const gp_Dir d(vector);
  const gp_Ax2 placement(gp_Pnt(origin.getX(), origin.getY(), origin.getZ()), curves_detail::unitOf(direction),
                         curves_detail::unitOf(xDirection));
  const gp_Dir xAxis = placement.XDirection();
  const double dot = xAxis.Dot(d);
  gp_Dir newX;
  // When d lies along the old X axis the projection below would vanish, so another old axis
  // perpendicular to d takes over: Y when d points along X, the old main direction when it points
  // against it.
  if (std::abs(std::abs(dot) - 1.0) <= tolerance::Angular)
    newX = dot > 0 ? placement.YDirection() : placement.Direction();
  else newX = gp_Dir(xAxis.XYZ() - d.XYZ() * dot);
  direction.setCoordinates(d.X(), d.Y(), d.Z());
  xDirection.setCoordinates(newX.X(), newX.Y(), newX.Z());
  build();
  notifyGeometryChanged();
}

void WCircle::setXDirection(double x, double y, double z) {
  if (isNull()) return;
  const gp_Vec vector(x, y, z);
  if (vector.Magnitude() <= curves_detail::SmallestNormal) return;
  const gp_Dir main = curves_detail::unitOf(direction);
  // The double cross product is the part of the vector perpendicular to the main direction: for a
  // main direction along z and a vector (3, 4, 5) the result is (0.6, 0.8, 0).
  const gp_Dir projected = main.CrossCrossed(gp_Dir(vector), main);  // raises when parallel to the main direction
  xDirection.setCoordinates(projected.X(), projected.Y(), projected.Z());
  build();
  notifyGeometryChanged();
}

void WCircle::setOrigin(double x, double y, double z) {
  if (isNull()) return;
  transform(1, 0, 0, x - origin.getX(), 0, 1, 0, y - origin.getY(), 0, 0, 1, z - origin.getZ());
  notifyGeometryChanged();
}

void WCircle::transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                        double a31, double a32, double a33, double a34) {
  if (isNull()) return;
  const gp_Trsf trsf = curves_detail::makeTrsf(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  const gp_Ax2 placement(gp_Pnt(origin.getX(), origin.getY(), origin.getZ()), curves_detail::unitOf(direction),
                         curves_detail::unitOf(xDirection));
  placement_frame::storeTransformed(placement, trsf, origin, direction, xDirection);
  build();
  notifyGeometryChanged();
}

void WCircle::getOrigin(double& x, double& y, double& z) const {
  // A null circle gives NoValue here, while getAxes and derivativeAt leave their outputs
  // untouched, so their callers must set the variables beforehand or test isNull.
  if (isNull()) {
    x = y = z = NoValue;
    return;
  }
  origin.getCoordinates(x, y, z);
}

void WCircle::getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                      double& zz) const {
  if (isNull()) return;
  const gp_Ax2 placement(gp_Pnt(origin.getX(), origin.getY(), origin.getZ()), curves_detail::unitOf(direction),
                         curves_detail::unitOf(xDirection));
  placement_frame::getAxes(placement, xx, xy, xz, yx, yy, yz, zx, zy, zz);
}

void WCircle::derivativeAt(bool atStart, double& x, double& y, double& z, double& dx, double& dy, double& dz) const {
  if (isNull()) return;
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(getEdge(), first, last);
  if (curve.IsNull()) {
    x = y = z = dx = dy = dz = 0.0;
    return;
  }
  gp_Pnt p;
  gp_Vec d;
  // The curve runs by angle, so the derivative is as long as the radius: for radius 2 around the
  // origin in the XY plane, with X along x and start angle 0, the point (2, 0, 0) gets the
  // derivative (0, 2, 0).
  curve->D1(atStart ? first : last, p, d);
  x = p.X(), y = p.Y(), z = p.Z();
  dx = d.X(), dy = d.Y(), dz = d.Z();
}

void WCircle::getStartDerivative(double& x, double& y, double& z, double& dx, double& dy, double& dz) const {
  derivativeAt(true, x, y, z, dx, dy, dz);
}

void WCircle::getEndDerivative(double& x, double& y, double& z, double& dx, double& dy, double& dz) const {
  derivativeAt(false, x, y, z, dx, dy, dz);
}

WCircle* WCircle::clone() const {
  // The copy gets a newly built edge and is null when createWCircleFromParameters refuses the
  // values. The caller owns it.
  return createWCircleFromParameters(origin, direction, xDirection, radius, startAngle, endAngle);
}

void WCircle::writeFields(StringWriter& writer) const {
  writer.writeInt(keys::ObjectType, getObjectType());
  writer.writeInt(keys::Status, status);
  if (status != circle_status::Valid) return;
  writer.writeDouble(keys::Radius, radius);
  writer.writeDouble(keys::StartAngle, startAngle);
  writer.writeDouble(keys::EndAngle, endAngle);
  writer.writePoint(keys::Origin, origin.getX(), origin.getY(), origin.getZ());
  writer.writePoint(keys::Direction, direction.getX(), direction.getY(), direction.getZ());
  writer.writePoint(keys::DirectionX, xDirection.getX(), xDirection.getY(), xDirection.getZ());
  writer.writeShape(keys::OCCObject, shape);
}

bool WCircle::readFields(StringReader& reader) {
  int value = 0;
  if (!reader.readInt(keys::Status, value)) return false;
  status = value;
  if (value != 1) return true;
  double x = 0, y = 0, z = 0;
  bool ok = reader.readDouble(keys::Radius, radius) && reader.readDouble(keys::StartAngle, startAngle) &&
            reader.readDouble(keys::EndAngle, endAngle);
  // ok is updated inside each condition, so after the first failure nothing more is read or
  // stored, and the shape ends up null.
  if (ok && (ok = reader.readPoint(keys::Origin, x, y, z))) origin.setCoordinates(x, y, z);
  if (ok && (ok = reader.readPoint(keys::Direction, x, y, z))) direction.setCoordinates(x, y, z);
  if (ok && (ok = reader.readPoint(keys::DirectionX, x, y, z))) xDirection.setCoordinates(x, y, z);
  TopoDS_Shape read;
  ok = ok && reader.readShape(keys::OCCObject, read);
  setShape(ok ? read : TopoDS_Shape());
  return ok;
}

bool WCircle::writeToString(char* buffer, int& size) const {
  return curves_detail::writeObjectText(*this, 1, buffer, size);
}

bool WCircle::readFromString(const char* text) {
  StringReader reader(text);
  int type = 0;
  // build drops the shape read from the text and makes the edge from the parameters, which also
  // checks the radius and angles that readFields took over unchecked.
  const bool ok = reader.readInt(keys::ObjectType, type) && type == getObjectType() && readFields(reader) && build();
  if (!ok) {
    status = circle_status::TextUnreadable;
    return false;
  }
  status = circle_status::Valid;
  return true;
}

WCircle* createWCircleFromParameters(const WPoint& origin, const WUnitVector& direction, const WUnitVector& xDirection,
                                     double radius, double startAngle, double endAngle) {
  // Written so that NaN values are refused too.
  if (!(radius >= tolerance::MinPointDistance) || !(std::abs(endAngle - startAngle) >= tolerance::Angular) ||
      !(endAngle >= startAngle))
    return nullptr;
  // An infinite radius passes the comparison above, hence the separate finite test.
  if (curves_detail::undefined(origin.getX(), origin.getY(), origin.getZ()) || !std::isfinite(radius)) return nullptr;
  auto circle = std::make_unique<WCircle>();
  circle->define(&origin, &direction, &xDirection, radius, startAngle, endAngle);
  if (circle->isNull()) return nullptr;
  return circle.release();
}

// ---- WGenericCurve ----

WGenericCurve_Export::~WGenericCurve_Export() = default;
WGenericCurve::WGenericCurve() = default;
WGenericCurve::~WGenericCurve() = default;

int WGenericCurve::getObjectType() const { return object_type::GenericCurve; }
int WGenericCurve::getShapeKind() const { return shape_kind::Curve; }
int WGenericCurve::getStatus() const { return status; }

WGenericCurve* WGenericCurve::clone() const { return createWGenericCurveFromShape(getEdge()); }

void WGenericCurve::transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23,
                              double a24, double a31, double a32, double a33, double a34) {
  if (isNull()) return;
  const gp_Trsf trsf = curves_detail::makeTrsf(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  // With the last argument false the geometry is not copied, so the result can share it with the
  // old edge. If no shape comes out, the old edge and status stay.
  BRepBuilderAPI_Transform transformer(shape, trsf, Standard_False);
  const TopoDS_Shape result = transformer.Shape();
  if (result.IsNull()) return;
  setShape(result);
  status = discretize() ? generic_curve_status::Valid : generic_curve_status::NotDiscretised;
}

void WGenericCurve::writeFields(StringWriter& writer) const { writeShapeFields(writer, status); }

bool WGenericCurve::readFields(StringReader& reader) { return readShapeFields(reader, status); }

bool WGenericCurve::writeToString(char* buffer, int& size) const {
  return curves_detail::writeObjectText(*this, 1, buffer, size);
}

bool WGenericCurve::readFromString(const char* text) {
  StringReader reader(text);
  int type = 0;
  // There are no parameters to build from, so the shape in the text is the only source of the edge
  // and must not be null.
  if (!reader.readInt(keys::ObjectType, type) || type != getObjectType() || !readFields(reader) || isNull()) {
    status = generic_curve_status::TextUnreadable;
    return false;
  }
  if (!discretize()) {
    status = generic_curve_status::NotDiscretised;
    return false;
  }
  status = generic_curve_status::Valid;
  return true;
}

WGenericCurve* createWGenericCurveFromShape(const TopoDS_Shape& edge) {
  if (edge.IsNull()) return nullptr;
  auto curve = std::make_unique<WGenericCurve>();
  curve->setShape(edge);
  // The unique_ptr deletes the curve on this early return, so the caller gets either a discretised
  // curve to own or null.
  if (!curve->discretize()) return nullptr;
  curve->status = generic_curve_status::Valid;
  return curve.release();
}

bool hasUsableCurve(const WObject_Export& object) {
  int status = 0;
  if (const auto* line = dynamic_cast<const WLine_Export*>(&object)) status = line->getStatus();
  else if (const auto* circle = dynamic_cast<const WCircle_Export*>(&object)) status = circle->getStatus();
  else if (const auto* generic = dynamic_cast<const WGenericCurve_Export*>(&object)) status = generic->getStatus();
  // The assertion lets one comparison serve all three classes; their Valid constants have to stay
  // equal.
  static_assert(line_status::Valid == generic_curve_status::Valid &&
                circle_status::Valid == generic_curve_status::Valid);
  if (status != generic_curve_status::Valid) return false;
  const TopoDS_Shape& shape = static_cast<const WObject&>(object).getShape();
  TopExp_Explorer edges(shape, TopAbs_EDGE);
  // Without this test a shape with no edges would pass, since the loop below would not run.
  if (!edges.More()) return false;
  for (; edges.More(); edges.Next()) {
    double first = 0.0, last = 0.0;
    // An edge can lack a 3D curve, as a degenerated one does, and a single such edge makes the
    // whole object unusable.
    if (BRep_Tool::Curve(TopoDS::Edge(edges.Current()), first, last).IsNull()) return false;
  }
  return true;
}

}  // namespace qvx
