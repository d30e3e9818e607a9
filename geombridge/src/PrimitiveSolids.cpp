#include "geombridge/PrimitiveSolids.h"

#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"
#include "FiniteChecks.h"
#include "PlacementFrame.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace qvx {

namespace primitive_solids_detail {

constexpr double HalfPi = 1.5707963267948966;
constexpr double TwoPi = 6.283185307179586;

bool finite3(double x, double y, double z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

bool finitePoint(const WPoint_Export& point) { return finite3(point.getX(), point.getY(), point.getZ()); }
bool finiteVector(const WUnitVector_Export& vector) { return finite3(vector.getX(), vector.getY(), vector.getZ()); }

// A length that a check accepts: at least the threshold and finite (NaN fails every comparison,
// so each check is written as "not accepted").
bool atLeast(double value, double threshold) { return value >= threshold && std::isfinite(value); }

// An angle of a sector: not near zero and not more than a full turn.
bool sectorAngleAccepted(double angle) { return std::abs(angle) >= 1e-12 && angle <= TwoPi; }

// Open CASCADE's placement of a primitive: location, main direction and the part of the X
// direction perpendicular to it. Parallel directions raise Standard_ConstructionError.
gp_Ax2 placementOf(const WPoint& origin, const WUnitVector& direction, const WUnitVector& xDirection) {
  return gp_Ax2(gp_Pnt(origin.getX(), origin.getY(), origin.getZ()),
                gp_Dir(direction.getX(), direction.getY(), direction.getZ()),
                gp_Dir(xDirection.getX(), xDirection.getY(), xDirection.getZ()));
}

void writePlacement(StringWriter& writer, const WPoint& origin, const WUnitVector& direction,
                    const WUnitVector& xDirection) {
  writer.writePoint(keys::Origin, origin.getX(), origin.getY(), origin.getZ());
  writer.writePoint(keys::Direction, direction.getX(), direction.getY(), direction.getZ());
  writer.writePoint(keys::DirectionX, xDirection.getX(), xDirection.getY(), xDirection.getZ());
}

// Reads "Origin", "Direction" and "DirectionX"; the directions are renormalised (a zero vector
// raises Standard_ConstructionError).
bool readPlacement(StringReader& reader, WPoint& origin, WUnitVector& direction, WUnitVector& xDirection) {
  double x = 0, y = 0, z = 0;
  if (!reader.readPoint(keys::Origin, x, y, z)) return false;
  origin.setCoordinates(x, y, z);
  if (!reader.readPoint(keys::Direction, x, y, z)) return false;
  direction.setCoordinates(x, y, z);
  if (!reader.readPoint(keys::DirectionX, x, y, z)) return false;
  xDirection.setCoordinates(x, y, z);
  return true;
}

// Reads "ObjectType" (which must be the class's code) and "Status"; true with readParameters set
// when the status is 1 and the object's own lines follow.
bool readHeader(StringReader& reader, int objectType, int& status, bool& readParameters) {
  int type = 0;
  if (!reader.readInt(keys::ObjectType, type) || type != objectType) return false;
  int value = 0;
  if (!reader.readInt(keys::Status, value)) return false;
  status = value;
  readParameters = value == 1;
  return true;
}

// The solid of a primitive maker; null when the maker gives none. Open CASCADE refuses some
// degenerate dimensions that pass our checks by raising (a box edge of 1e-7) and answers others
// with an invalid solid (a negative sector angle) whose faces cannot be meshed and whose volume
// cannot be computed; both are reported as "no solid" through the class's status like any other
// refusal of the primitive, so that no object keeps a broken solid under an old status.
template <class Maker, class... Args>
TopoDS_Shape makeSolid(const Args&... args) {
  try {
    Maker maker(args...);
    maker.Build();
    if (maker.IsDone() && isShapeValid(maker.Shape())) return maker.Shape();
  } catch (const Standard_Failure&) {
  }
  return TopoDS_Shape();
}

// The statuses of the dimension checks of define and build, 0 when the dimensions are accepted.
int boxSizeStatus(double sizeX, double sizeY, double sizeZ) {
  if (!atLeast(sizeX, 1e-7)) return 5;
  if (!atLeast(sizeY, 1e-7)) return 6;
  if (!atLeast(sizeZ, 1e-7)) return 7;
  return 0;
}

int coneDimensionStatus(double baseRadius, double topRadius, double height) {
  if (!atLeast(baseRadius, 1e-5) || !atLeast(topRadius, 0.0)) return 5;
  if (!atLeast(height, 1e-5)) return 6;
  return 0;
}

int cylinderDimensionStatus(double radius, double height, double angle) {
  if (!atLeast(radius, 1e-7)) return 5;
  if (!atLeast(height, 1e-7)) return 6;
  if (!sectorAngleAccepted(angle)) return 7;
  return 0;
}

// The status of the placement checks of define: 2, 3 or 4 for a missing (or non-finite) origin,
// direction or X direction; 0 when all three are usable.
int placementStatus(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection) {
  if (origin == nullptr || !finitePoint(*origin)) return 2;
  if (direction == nullptr || !finiteVector(*direction)) return 3;
  if (xDirection == nullptr || !finiteVector(*xDirection)) return 4;
  return 0;
}

// A new solid defined from the arguments, or null when define left it without a shape.
template <class Solid, class... Args>
Solid* defineNew(const Args&... args) {
  auto solid = std::make_unique<Solid>();
  solid->define(args...);
  return solid->isNull() ? nullptr : solid.release();
}

}  // namespace primitive_solids_detail

// ---- WPlacedSolid ----

WPlacedSolid::~WPlacedSolid() = default;

int WPlacedSolid::getStatus() const { return status; }
bool WPlacedSolid::isValid() const { return status == 1; }
void WPlacedSolid::getOrigin(double& x, double& y, double& z) const { origin.getCoordinates(x, y, z); }
int WPlacedSolid::getTextVersion() const { return 1; }
void WPlacedSolid::placementTransformed(double) {}

bool WPlacedSolid::isPlacementFinite() const {
  return primitive_solids_detail::finitePoint(origin) && primitive_solids_detail::finiteVector(direction) &&
         primitive_solids_detail::finiteVector(xDirection);
}

void WPlacedSolid::getPlacementAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz,
                                    double& zx, double& zy, double& zz) const {
  if (isNull()) return;
  const gp_Ax2 placement = primitive_solids_detail::placementOf(origin, direction, xDirection);
  placement_frame::getAxes(placement, xx, xy, xz, yx, yy, yz, zx, zy, zz);
}

bool WPlacedSolid::beginDefinition(const WPoint* newOrigin, const WUnitVector* newDirection,
                                   const WUnitVector* newXDirection) {
  status = 0;
  dropShape();
  status = primitive_solids_detail::placementStatus(newOrigin, newDirection, newXDirection);
  return status == 0;
}

void WPlacedSolid::completeDefinition(const WPoint* newOrigin, const WUnitVector* newDirection,
                                      const WUnitVector* newXDirection) {
  origin.setCoordinates(newOrigin->getX(), newOrigin->getY(), newOrigin->getZ());
  direction.setCoordinates(newDirection->getX(), newDirection->getY(), newDirection->getZ());
  xDirection.setCoordinates(newXDirection->getX(), newXDirection->getY(), newXDirection->getZ());
  build();
}

void WPlacedSolid::buildAndNotify() {
  build();
  notifyGeometryChanged();
}

void WPlacedSolid::buildNewFacesAndNotify() {
  clearFaces();
  clearAxisDefinitions();
  buildAndNotify();
}

void WPlacedSolid::setOrigin(double x, double y, double z) {
  if (isNull() || !primitive_solids_detail::finite3(x, y, z)) return;
  origin.setCoordinates(x, y, z);
  buildAndNotify();
}

void WPlacedSolid::transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23,
                             double a24, double a31, double a32, double a33, double a34) {
  if (isNull() || !AllFinite({a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34})) return;
  gp_Trsf trsf;
  trsf.SetValues(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  placement_frame::storeTransformed(primitive_solids_detail::placementOf(origin, direction, xDirection), trsf, origin,
                                    direction, xDirection);
  placementTransformed(trsf.ScaleFactor());
  buildAndNotify();
}

bool WPlacedSolid::writeToString(char* buffer, int& size) const {
  if (isNull()) {
    size = 0;
    return false;
  }
  StringWriter writer;
  writer.writeInt(keys::Version, getTextVersion());
  writer.writeInt(keys::ObjectType, getObjectType());
  writer.writeInt(keys::Status, status);
  if (status == 1) {
    writeParameters(writer);
    primitive_solids_detail::writePlacement(writer, origin, direction, xDirection);
    writeShape(writer);
  }
  return copyTextToBuffer(writer.getText(), buffer, size);
}

bool WPlacedSolid::readFromString(const char* text) {
  StringReader reader(text);
  bool parameters = false;
  bool ok = primitive_solids_detail::readHeader(reader, getObjectType(), status, parameters);
  if (ok && parameters)
    ok = readParameters(reader) && primitive_solids_detail::readPlacement(reader, origin, direction, xDirection) &&
         readShape(reader);
  if (!ok || !build()) {
    status = getReadFailedStatus();
    return false;
  }
  return true;
}


// ---- WBox ----

WBox_Export::~WBox_Export() = default;
WBox::WBox() = default;
WBox::~WBox() = default;

int WBox::getObjectType() const { return object_type::Box; }
int WBox::getReadFailedStatus() const { return 9; }
double WBox::getSizeX() const { return sizeX; }
double WBox::getSizeY() const { return sizeY; }
double WBox::getSizeZ() const { return sizeZ; }

void WBox::define(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection,
                  double newSizeX, double newSizeY, double newSizeZ) {
  if (!beginDefinition(newOrigin, newDirection, newXDirection)) return;
  if ((status = primitive_solids_detail::boxSizeStatus(newSizeX, newSizeY, newSizeZ)) != 0) return;
  sizeX = newSizeX;
  sizeY = newSizeY;
  sizeZ = newSizeZ;
  completeDefinition(newOrigin, newDirection, newXDirection);
}

// Unlike the other solids, a box that cannot be built keeps its previous solid.
bool WBox::build() {
  if (const int refused = primitive_solids_detail::boxSizeStatus(sizeX, sizeY, sizeZ); refused != 0) {
    status = refused;
    return false;
  }
  if (!isPlacementFinite()) {
    status = 8;
    return false;
  }
  const gp_Ax2 placement = primitive_solids_detail::placementOf(origin, direction, xDirection);
  const TopoDS_Shape solid = primitive_solids_detail::makeSolid<BRepPrimAPI_MakeBox>(placement, sizeX, sizeY, sizeZ);
  if (solid.IsNull()) {
    status = 8;
    return false;
  }
  storeNewSolid(solid);
  if (rebuild()) status = 1;
  return status == 1;
}

void WBox::setSize(int axis, double size) {
  double& member = axis == 0 ? sizeX : (axis == 1 ? sizeY : sizeZ);
  if (!(size > 1e-7) || !std::isfinite(size) || std::abs(size - member) < 1e-7) return;
  member = size;
  buildAndNotify();
}

void WBox::setSizeX(double size) { setSize(0, size); }
void WBox::setSizeY(double size) { setSize(1, size); }
void WBox::setSizeZ(double size) { setSize(2, size); }

void WBox::placementTransformed(double scale) {
  sizeX *= scale;
  sizeY *= scale;
  sizeZ *= scale;
}

WBox* WBox::clone() const {
  if (isNull()) return nullptr;
  return createWBoxFromParameters(origin, direction, xDirection, sizeX, sizeY, sizeZ);
}

void WBox::writeParameters(StringWriter& writer) const { writer.writePoint(keys::Size, sizeX, sizeY, sizeZ); }

bool WBox::readParameters(StringReader& reader) { return reader.readPoint(keys::Size, sizeX, sizeY, sizeZ); }

// ---- WCone ----

WCone_Export::~WCone_Export() = default;
WCone::WCone() = default;
WCone::~WCone() = default;

int WCone::getObjectType() const { return object_type::Cone; }
int WCone::getTextVersion() const { return 2; }
int WCone::getReadFailedStatus() const { return 8; }
double WCone::getBaseRadius() const { return baseRadius; }
double WCone::getTopRadius() const { return topRadius; }
double WCone::getHeight() const { return height; }

void WCone::getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                    double& zz) const {
  getPlacementAxes(xx, xy, xz, yx, yy, yz, zx, zy, zz);
}

void WCone::define(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection,
                   double newBaseRadius, double newTopRadius, double newHeight) {
  if (!beginDefinition(newOrigin, newDirection, newXDirection)) return;
  if ((status = primitive_solids_detail::coneDimensionStatus(newBaseRadius, newTopRadius, newHeight)) != 0) return;
  baseRadius = newBaseRadius;
  topRadius = newTopRadius;
  height = newHeight;
  completeDefinition(newOrigin, newDirection, newXDirection);
}

bool WCone::build() {
  dropShape();
  if (const int refused = primitive_solids_detail::coneDimensionStatus(baseRadius, topRadius, height); refused != 0) {
    status = refused;
    return false;
  }
  if (!isPlacementFinite()) {
    status = 7;
    return false;
  }
  const gp_Ax2 placement = primitive_solids_detail::placementOf(origin, direction, xDirection);
  const TopoDS_Shape solid =
      std::abs(topRadius - baseRadius) < 1e-7
          ? primitive_solids_detail::makeSolid<BRepPrimAPI_MakeCylinder>(placement, baseRadius, height,
                                                                         primitive_solids_detail::TwoPi)
          : primitive_solids_detail::makeSolid<BRepPrimAPI_MakeCone>(placement, baseRadius, topRadius, height);
  if (solid.IsNull()) {
    status = 7;
    return false;
  }
  storeNewSolid(solid);
  if (rebuild()) status = 1;
  return status == 1;
}

void WCone::setRadii(double newBaseRadius, double newTopRadius) {
  if (!primitive_solids_detail::atLeast(newBaseRadius, 1e-5) || !primitive_solids_detail::atLeast(newTopRadius, 0.0))
    return;
  baseRadius = newBaseRadius;
  topRadius = newTopRadius;
  buildAndNotify();
}

void WCone::setHeight(double newHeight) {
  if (!primitive_solids_detail::atLeast(newHeight, 1e-5)) return;
  height = newHeight;
  buildAndNotify();
}

WCone* WCone::clone() const {
  if (isNull()) return nullptr;
  return createWConeFromParameters(origin, direction, xDirection, baseRadius, topRadius, height);
}

void WCone::writeParameters(StringWriter& writer) const {
  writer.writeDouble(keys::BaseRadius, baseRadius);
  writer.writeDouble(keys::TopRadius, topRadius);
  writer.writeDouble(keys::Height, height);
}

bool WCone::readParameters(StringReader& reader) {
  return reader.readDouble(keys::BaseRadius, baseRadius) && reader.readDouble(keys::TopRadius, topRadius) &&
         reader.readDouble(keys::Height, height);
}

bool WCone::readFromString(const char* text) {
  // A version-1 text had one radius; it is rewritten into the current layout first.
  if (readTextVersion(text) != 1) return WPlacedSolid::readFromString(text);
  const std::string converted = convertConeTextV1(text);
  return WPlacedSolid::readFromString(converted.c_str());
}

// ---- WCylinder ----

WCylinder_Export::~WCylinder_Export() = default;
WCylinder::WCylinder() = default;
WCylinder::~WCylinder() = default;

int WCylinder::getObjectType() const { return object_type::Cylinder; }
int WCylinder::getReadFailedStatus() const { return 9; }
double WCylinder::getRadius() const { return radius; }
double WCylinder::getHeight() const { return height; }
double WCylinder::getAngle() const { return angle; }

void WCylinder::getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                        double& zz) const {
  getPlacementAxes(xx, xy, xz, yx, yy, yz, zx, zy, zz);
}

void WCylinder::define(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection,
                       double newRadius, double newHeight, double newAngle) {
  if (!beginDefinition(newOrigin, newDirection, newXDirection)) return;
  if ((status = primitive_solids_detail::cylinderDimensionStatus(newRadius, newHeight, newAngle)) != 0) return;
  radius = newRadius;
  height = newHeight;
  angle = newAngle;
  completeDefinition(newOrigin, newDirection, newXDirection);
}

bool WCylinder::build() {
  dropShape();
  if (const int refused = primitive_solids_detail::cylinderDimensionStatus(radius, height, angle); refused != 0) {
    status = refused;
    return false;
  }
  if (!isPlacementFinite()) {
    status = 8;
    return false;
  }
  const gp_Ax2 placement = primitive_solids_detail::placementOf(origin, direction, xDirection);
  const TopoDS_Shape solid =
      primitive_solids_detail::makeSolid<BRepPrimAPI_MakeCylinder>(placement, radius, height, angle);
  if (solid.IsNull()) {
    status = 8;
    return false;
  }
  storeNewSolid(solid);
  // The lateral face (the first) takes its first axis along the cylinder's axis.
  createDefaultAxisDefinitions();
  if (!axisDefinitions.empty()) {
    const ShapeArray solidFaces = collectSubShapes(solid, TopAbs_FACE);
    auto* definition = new CylinderAxisDefinition(TopoDS::Face(solidFaces.front()), true, placement.Direction());
    delete axisDefinitions.front();
    axisDefinitions.front() = definition;
  }
  if (rebuild()) status = 1;
  return status == 1;
}

void WCylinder::setRadius(double newRadius) {
  if (!primitive_solids_detail::atLeast(newRadius, 1e-7)) return;
  radius = newRadius;
  buildAndNotify();
}

void WCylinder::setHeight(double newHeight) {
  if (!primitive_solids_detail::atLeast(newHeight, 1e-7)) return;
  height = newHeight;
  buildAndNotify();
}

void WCylinder::setAngle(double newAngle) {
  if (!primitive_solids_detail::sectorAngleAccepted(newAngle)) return;
  angle = newAngle;
  buildNewFacesAndNotify();
}

WCylinder* WCylinder::clone() const {
  if (isNull()) return nullptr;
  return createWCylinderFromParameters(origin, direction, xDirection, radius, height, angle);
}

void WCylinder::writeParameters(StringWriter& writer) const {
  writer.writeDouble(keys::Radius, radius);
  writer.writeDouble(keys::Height, height);
  writer.writeDouble(keys::Angle, angle);
}

bool WCylinder::readParameters(StringReader& reader) {
  return reader.readDouble(keys::Radius, radius) && reader.readDouble(keys::Height, height) &&
         reader.readDouble(keys::Angle, angle);
}

// ---- WSphere ----

WSphere_Export::~WSphere_Export() = default;
WSphere::WSphere() = default;
WSphere::~WSphere() = default;

int WSphere::getObjectType() const { return object_type::Sphere; }
int WSphere::getReadFailedStatus() const { return 11; }
double WSphere::getRadius() const { return radius; }
double WSphere::getAngle() const { return angle; }
double WSphere::getAngleVMin() const { return angleVMin; }
double WSphere::getAngleVMax() const { return angleVMax; }

void WSphere::getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                      double& zz) const {
  getPlacementAxes(xx, xy, xz, yx, yy, yz, zx, zy, zz);
}

namespace primitive_solids_detail {

bool angleVMinAccepted(double v) { return v >= -HalfPi && v < HalfPi; }
bool angleVMaxAccepted(double v) { return v > -HalfPi && v <= HalfPi; }

}  // namespace primitive_solids_detail

void WSphere::define(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection,
                     double newRadius, double newAngle, double newAngleVMin, double newAngleVMax) {
  if (!beginDefinition(newOrigin, newDirection, newXDirection)) return;
  if (!primitive_solids_detail::atLeast(newRadius, 1e-7)) {
    status = 5;
    return;
  }
  if (!(newAngleVMin < newAngleVMax)) {
    status = 9;
    return;
  }
  if (!primitive_solids_detail::angleVMinAccepted(newAngleVMin)) {
    status = 7;
    return;
  }
  if (!primitive_solids_detail::angleVMaxAccepted(newAngleVMax)) {
    status = 8;
    return;
  }
  if (!primitive_solids_detail::sectorAngleAccepted(newAngle)) {
    status = 6;
    return;
  }
  radius = newRadius;
  angle = newAngle;
  angleVMin = newAngleVMin;
  angleVMax = newAngleVMax;
  completeDefinition(newOrigin, newDirection, newXDirection);
}

bool WSphere::build() {
  dropShape();
  if (!isPlacementFinite() || !std::isfinite(radius) || !std::isfinite(angle) || !std::isfinite(angleVMin) ||
      !std::isfinite(angleVMax)) {
    status = 10;
    return false;
  }
  const gp_Ax2 placement = primitive_solids_detail::placementOf(origin, direction, xDirection);
  const TopoDS_Shape solid =
      primitive_solids_detail::makeSolid<BRepPrimAPI_MakeSphere>(placement, radius, angleVMin, angleVMax, angle);
  if (solid.IsNull()) {
    status = 10;
    return false;
  }
  storeNewSolid(solid);
  if (rebuild()) status = 1;
  return status == 1;
}

void WSphere::setRadius(double newRadius) {
  if (!(newRadius > 1e-7) || !std::isfinite(newRadius)) return;
  radius = newRadius;
  buildAndNotify();
}

void WSphere::setAngle(double newAngle) {
  if (!primitive_solids_detail::sectorAngleAccepted(newAngle)) return;
  angle = newAngle;
  buildNewFacesAndNotify();
}

void WSphere::setAngleVMin(double v) {
  if (!(v < angleVMax) || !primitive_solids_detail::angleVMinAccepted(v) ||
      !primitive_solids_detail::angleVMaxAccepted(angleVMax))
    return;
  angleVMin = v;
  buildNewFacesAndNotify();
}

void WSphere::setAngleVMax(double v) {
  if (!(v > angleVMin) || !primitive_solids_detail::angleVMaxAccepted(v) ||
      !primitive_solids_detail::angleVMinAccepted(angleVMin))
    return;
  angleVMax = v;
  buildNewFacesAndNotify();
}

WSphere* WSphere::clone() const {
  if (isNull()) return nullptr;
  return createWSphereFromParameters(origin, direction, xDirection, radius, angle, angleVMin, angleVMax);
}

void WSphere::writeParameters(StringWriter& writer) const {
  writer.writeDouble(keys::Radius, radius);
  writer.writeDouble(keys::Angle, angle);
  writer.writeDouble(keys::AngleVMin, angleVMin);
  writer.writeDouble(keys::AngleVMax, angleVMax);
}

bool WSphere::readParameters(StringReader& reader) {
  return reader.readDouble(keys::Radius, radius) && reader.readDouble(keys::Angle, angle) &&
         reader.readDouble(keys::AngleVMin, angleVMin) && reader.readDouble(keys::AngleVMax, angleVMax);
}

// ---- creation functions ----

WBox* createWBoxFromParameters(const WPoint& origin, const WUnitVector& direction, const WUnitVector& xDirection,
                               double sizeX, double sizeY, double sizeZ) {
  if (!primitive_solids_detail::atLeast(sizeX, 1e-5) || !primitive_solids_detail::atLeast(sizeY, 1e-5) ||
      !primitive_solids_detail::atLeast(sizeZ, 1e-5))
    return nullptr;
  return primitive_solids_detail::defineNew<WBox>(&origin, &direction, &xDirection, sizeX, sizeY, sizeZ);
}

WBox* createWBoxFromVectors(const std::vector<double>& origin, const std::vector<double>& direction,
                            const std::vector<double>& xDirection, const std::vector<double>& sizes) {
  if (origin.size() != 3 || direction.size() != 3 || xDirection.size() != 3 || sizes.size() != 3) return nullptr;
  const WPoint point(origin[0], origin[1], origin[2]);
  const WUnitVector main(direction[0], direction[1], direction[2]);
  const WUnitVector xAxis(xDirection[0], xDirection[1], xDirection[2]);
  return createWBoxFromParameters(point, main, xAxis, sizes[0], sizes[1], sizes[2]);
}

WCone* createWConeFromParameters(const WPoint& origin, const WUnitVector& direction, const WUnitVector& xDirection,
                                 double baseRadius, double topRadius, double height) {
  if (!primitive_solids_detail::atLeast(height, 1e-5) || !primitive_solids_detail::atLeast(baseRadius, 1e-5) ||
      !primitive_solids_detail::atLeast(topRadius, 0.0))
    return nullptr;
  return primitive_solids_detail::defineNew<WCone>(&origin, &direction, &xDirection, baseRadius, topRadius, height);
}

WCylinder* createWCylinderFromParameters(const WPoint& origin, const WUnitVector& direction,
                                         const WUnitVector& xDirection, double radius, double height, double angle) {
  if (!primitive_solids_detail::atLeast(height, 1e-5) || !primitive_solids_detail::atLeast(radius, 1e-5))
    return nullptr;
  return primitive_solids_detail::defineNew<WCylinder>(&origin, &direction, &xDirection, radius, height, angle);
}

WSphere* createWSphereFromParameters(const WPoint& origin, const WUnitVector& direction, const WUnitVector& xDirection,
                                     double radius, double angle, double angleVMin, double angleVMax) {
  if (!(angleVMin < angleVMax) || !primitive_solids_detail::angleVMinAccepted(angleVMin) ||
      !primitive_solids_detail::angleVMaxAccepted(angleVMax) || !primitive_solids_detail::sectorAngleAccepted(angle) ||
      !primitive_solids_detail::atLeast(radius, 1e-5))
    return nullptr;
  return primitive_solids_detail::defineNew<WSphere>(&origin, &direction, &xDirection, radius, angle, angleVMin,
                                                    angleVMax);
}

}  // namespace qvx
