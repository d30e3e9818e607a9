/*
 * Implements a plain coordinate triple, a direction kept at unit length, and a point stored as an
 * Open CASCADE vertex. The triple takes values unchanged, while the direction divides by the
 * length on each change and throws when there is no usable length. The vertex point keeps no
 * coordinates of its own: getters read them from the vertex, and each change goes through its
 * setCoordinates, which builds a new vertex and then notifies.
 */
#include "geombridge/Points.h"

#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <Standard_ConstructionError.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <limits>
#include <memory>

namespace qvx {

namespace points_detail {

constexpr double SmallestNormal = std::numeric_limits<double>::min();  // 2.2250738585072014e-308

// Sets (outX, outY, outZ) to (x, y, z) divided by its length; a vector too short to give a
// direction raises Standard_ConstructionError with the message.
void assignNormalized(double x, double y, double z, const char* message, double& outX, double& outY, double& outZ) {
  // Squares of components below about 1.5e-162 underflow to zero, so such a vector counts as
  // having no length although its components are not zero.
  const double n = std::sqrt(x * x + y * y + z * z);
  // The negated comparison also refuses a NaN length, which n <= SmallestNormal would let through.
  if (!(n > SmallestNormal)) throw Standard_ConstructionError(message);
  outX = x / n;
  outY = y / n;
  outZ = z / n;
}

}  // namespace points_detail

WPoint_Export::~WPoint_Export() = default;
WPoint::~WPoint() = default;

void WPoint::setCoordinates(double x, double y, double z) {
  FX = x;
  FY = y;
  FZ = z;
}
void WPoint::setX(double x) { FX = x; }
void WPoint::setY(double y) { FY = y; }
void WPoint::setZ(double z) { FZ = z; }
void WPoint::getCoordinates(double& x, double& y, double& z) const {
  x = FX;
  y = FY;
  z = FZ;
}
double WPoint::getX() const { return FX; }
double WPoint::getY() const { return FY; }
double WPoint::getZ() const { return FZ; }

WUnitVector_Export::~WUnitVector_Export() = default;

WUnitVector::WUnitVector(double x, double y, double z) { setCoordinates(x, y, z); }

WUnitVector::~WUnitVector() = default;

// The length is checked before any field is written, so a throw leaves the previous direction in
// place.
void WUnitVector::setCoordinates(double x, double y, double z) {
  const double n = std::sqrt(x * x + y * y + z * z);
  if (!(n > points_detail::SmallestNormal))
    throw Standard_ConstructionError("gp_Dir::SetCoord() - input vector has zero norm");
  if (std::abs(n - 1.0) <= 2 * std::numeric_limits<double>::epsilon()) {
    // Already of unit length: dividing again would only move the last bits, and a direction read
    // back from its text must keep them.
    FX = x;
    FY = y;
    FZ = z;
    return;
  }
  FX = x / n;
  FY = y / n;
  FZ = z / n;
}

// The new component is combined with the stored unit components and the whole is normalised again,
// so getX seldom returns the value set: (0, 0, 1) with setX(1) becomes about (0.707, 0, 0.707).
// The fields are passed both as inputs and as outputs, which works because the inputs are taken by
// value.
void WUnitVector::setX(double x) {
  points_detail::assignNormalized(x, FY, FZ, "gp_Dir::SetX() - result vector has zero norm", FX, FY, FZ);
}

void WUnitVector::setY(double y) {
  points_detail::assignNormalized(FX, y, FZ, "gp_Dir::SetY() - result vector has zero norm", FX, FY, FZ);
}

void WUnitVector::setZ(double z) {
  points_detail::assignNormalized(FX, FY, z, "gp_Dir::SetZ() - result vector has zero norm", FX, FY, FZ);
}

void WUnitVector::getCoordinates(double& x, double& y, double& z) const {
  x = FX;
  y = FY;
  z = FZ;
}
double WUnitVector::getX() const { return FX; }
double WUnitVector::getY() const { return FY; }
double WUnitVector::getZ() const { return FZ; }

WAPoint_Export::~WAPoint_Export() = default;

WAPoint::WAPoint() = default;
WAPoint::~WAPoint() = default;

int WAPoint::getObjectType() const { return object_type::APoint; }
int WAPoint::getShapeKind() const { return shape_kind::Point; }

// Needs no existing vertex, so this is how a null point gets its first position.
void WAPoint::setCoordinates(double x, double y, double z) {
  setShape(BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, z)).Vertex());
  notifyGeometryChanged();
}

// A single coordinate cannot define a point, so the call does nothing while there is no vertex;
// the other two values come from the current one.
void WAPoint::setX(double x) {
  if (isNull()) return;
  const gp_Pnt p = BRep_Tool::Pnt(getVertex());
  setCoordinates(x, p.Y(), p.Z());
}

void WAPoint::setY(double y) {
  if (isNull()) return;
  const gp_Pnt p = BRep_Tool::Pnt(getVertex());
  setCoordinates(p.X(), y, p.Z());
}

void WAPoint::setZ(double z) {
  if (isNull()) return;
  const gp_Pnt p = BRep_Tool::Pnt(getVertex());
  setCoordinates(p.X(), p.Y(), z);
}

// The arguments are the rows of a 3 x 4 matrix, with the translation in a14, a24 and a34.
void WAPoint::transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                        double a31, double a32, double a33, double a34) {
  if (isNull()) return;
  gp_Trsf trsf;
  trsf.SetValues(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  gp_Pnt p = BRep_Tool::Pnt(getVertex());
  p.Transform(trsf);
  setCoordinates(p.X(), p.Y(), p.Z());
}

// A null point reports the origin, so callers that must tell the two apart have to ask isNull
// first.
void WAPoint::getCoordinates(double& x, double& y, double& z) const {
  if (isNull()) {
    x = y = z = 0.0;
    return;
  }
  const gp_Pnt p = BRep_Tool::Pnt(getVertex());
  x = p.X();
  y = p.Y();
  z = p.Z();
}

double WAPoint::getX() const { return isNull() ? 0.0 : BRep_Tool::Pnt(getVertex()).X(); }
double WAPoint::getY() const { return isNull() ? 0.0 : BRep_Tool::Pnt(getVertex()).Y(); }
double WAPoint::getZ() const { return isNull() ? 0.0 : BRep_Tool::Pnt(getVertex()).Z(); }

bool WAPoint::isCoincident(double x, double y, double z, double tolerance) const {
  if (isNull()) return false;
  return BRep_Tool::Pnt(getVertex()).Distance(gp_Pnt(x, y, z)) <= tolerance;
}

// Copies the position only, into a new vertex; the caller owns the result.
WAPoint* WAPoint::clone() const {
  if (isNull()) return nullptr;
  auto copy = std::make_unique<WAPoint>();
  double x = 0, y = 0, z = 0;
  getCoordinates(x, y, z);
  copy->setCoordinates(x, y, z);
  return copy->isNull() ? nullptr : copy.release();
}

// Type and coordinates are both read before anything is stored, so unreadable text leaves the
// point as it was.
bool WAPoint::readFromString(const char* text) {
  StringReader reader(text);
  int type = 0;
  if (!reader.readInt(keys::ObjectType, type) || type != getObjectType()) return false;
  double x = 0, y = 0, z = 0;
  if (!reader.readPoint(keys::Point, x, y, z)) return false;
  setCoordinates(x, y, z);
  return true;
}

}  // namespace qvx
