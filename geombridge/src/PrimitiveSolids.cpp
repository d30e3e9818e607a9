/*
 * Builds boxes, cones, cylinders and spheres from an origin, two directions and a few dimensions,
 * and builds them again when one of these changes. WPlacedSolid runs the common sequence and holds
 * the placement and the status; the derived classes supply the dimension checks, the call of the
 * kernel's maker and the text of their dimensions. A define goes through beginDefinition, the
 * dimension check and completeDefinition to build, while setters, transform and reading from text
 * change members first and then call build. The creation functions at the end turn a failed define
 * into null.
 */
#include "geombridge/PrimitiveSolids.h"

#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"
#include "geombridge/Tolerances.h"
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

// Latitudes of a sphere run from −HalfPi at its south pole to HalfPi at its north pole, with the
// equator at 0.
constexpr double HalfPi = 1.5707963267948966;
constexpr double TwoPi = 6.283185307179586;

bool finite3(double x, double y, double z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

bool finitePoint(const WPoint_Export& point) { return finite3(point.getX(), point.getY(), point.getZ()); }
bool finiteVector(const WUnitVector_Export& vector) { return finite3(vector.getX(), vector.getY(), vector.getZ()); }

// A length that a check accepts: at least the threshold and finite (NaN fails every comparison,
// so each check is written as "not accepted").
bool atLeast(double value, double threshold) { return value >= threshold && std::isfinite(value); }

// A length the kernel can build with: above its confusion tolerance (at the tolerance an edge
// is a point to it) and finite.
bool aboveConfusion(double value) { return value > tolerance::Linear3D && std::isfinite(value); }

// An angle of a sector: not near zero and not more than a full turn.
bool sectorAngleAccepted(double angle) { return std::abs(angle) >= tolerance::Angular && angle <= TwoPi; }

// The two ranges are half-open on opposite sides: a patch may start at the south pole and end at
// the north pole, but not start at the north pole or end at the south one. NaN fails both.
bool angleVMinAccepted(double v) { return v >= -HalfPi && v < HalfPi; }
bool angleVMaxAccepted(double v) { return v > -HalfPi && v <= HalfPi; }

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
  // Each part is stored as soon as it is read, so a failure at the third leaves the first two
  // changed; readFromString then drops the shape and sets the failed status.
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
  readParameters = value == solid_status::Valid;
  return true;
}

// The solid of a primitive maker; null when the maker gives none. Open CASCADE refuses some
// degenerate dimensions that pass our checks by raising and answers others with an invalid solid
// (a negative sector angle) whose faces cannot be meshed and whose volume cannot be computed;
// both are reported as "no solid" through the class's status like any other refusal of the
// primitive, so that no object keeps a broken solid under an old status.
template <class Maker, class... Args>
TopoDS_Shape makePrimitive(const Args&... args) {
  try {
    Maker maker(args...);
    // Build stands inside the try, so a Standard_Failure from the maker's constructor or from the
    // build itself ends as a null shape. Other exceptions pass through.
    maker.Build();
    if (maker.IsDone() && isShapeValid(maker.Shape())) return maker.Shape();
  } catch (const Standard_Failure&) {}
  return TopoDS_Shape();
}

// The statuses of the dimension checks of define and build, 0 when the dimensions are accepted.
int boxSizeStatus(double sizeX, double sizeY, double sizeZ) {
  // The first size that fails decides the code: with x and z both 0 the answer is SizeXTooSmall.
  if (!aboveConfusion(sizeX)) return box_status::SizeXTooSmall;
  if (!aboveConfusion(sizeY)) return box_status::SizeYTooSmall;
  if (!aboveConfusion(sizeZ)) return box_status::SizeZTooSmall;
  return 0;
}

int coneDimensionStatus(double baseRadius, double topRadius, double height) {
  // The top radius may be 0, which gives a pointed cone; the base radius must reach
  // MinPointDistance.
  if (!atLeast(baseRadius, tolerance::MinPointDistance) || !atLeast(topRadius, 0.0))
    return cone_status::RadiusOutOfRange;
  if (!atLeast(height, tolerance::MinPointDistance)) return cone_status::HeightTooSmall;
  return 0;
}

int cylinderDimensionStatus(double radius, double height, double angle) {
  if (!aboveConfusion(radius)) return cylinder_status::RadiusTooSmall;
  if (!aboveConfusion(height)) return cylinder_status::HeightTooSmall;
  if (!sectorAngleAccepted(angle)) return cylinder_status::AngleOutOfRange;
  return 0;
}

int sphereDimensionStatus(double radius, double angle, double angleVMin, double angleVMax) {
  if (!aboveConfusion(radius)) return sphere_status::RadiusTooSmall;
  // Tested before the ranges, so a NaN latitude or two equal ones answer AnglesNotIncreasing.
  if (!(angleVMin < angleVMax)) return sphere_status::AnglesNotIncreasing;
  if (!angleVMinAccepted(angleVMin)) return sphere_status::AngleVMinOutOfRange;
  if (!angleVMaxAccepted(angleVMax)) return sphere_status::AngleVMaxOutOfRange;
  if (!sectorAngleAccepted(angle)) return sphere_status::AngleOutOfRange;
  return 0;
}

// A latitude whose circle on the sphere would have a radius no larger than the kernel's
// confusion tolerance is the pole itself: the kernel cannot mesh a cap that small.
double snappedToPole(double latitude, double radius) {
  // The test is on the circle's radius and not on the angle, so one latitude can be kept on a
  // large sphere and snapped on a small one. At radius 10 and latitude 1.5 the circle's radius is
  // 10 · cos 1.5 ≈ 0.71.
  if (radius * std::cos(latitude) > tolerance::Linear3D) return latitude;
  return latitude < 0 ? -HalfPi : HalfPi;
}

// The status of the placement checks of define: 2, 3 or 4 for a missing (or non-finite) origin,
// direction or X direction; 0 when all three are usable.
int placementStatus(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection) {
  if (origin == nullptr || !finitePoint(*origin)) return solid_status::OriginMissing;
  if (direction == nullptr || !finiteVector(*direction)) return solid_status::DirectionMissing;
  if (xDirection == nullptr || !finiteVector(*xDirection)) return solid_status::XDirectionMissing;
  return 0;
}

// A new solid defined from the arguments, or null when define left it without a shape.
template <class Solid, class... Args>
Solid* defineNew(const Args&... args) {
  // define reports a failure through the status and not by a return value, so the missing shape is
  // what tells. The unique_ptr frees the solid then, and also if define throws; on success the
  // caller owns it.
  auto solid = std::make_unique<Solid>();
  solid->define(args...);
  return solid->isNull() ? nullptr : solid.release();
}

}  // namespace primitive_solids_detail

// ---- WPlacedSolid ----

WPlacedSolid::~WPlacedSolid() = default;

int WPlacedSolid::getStatus() const { return status; }
bool WPlacedSolid::isValid() const { return status == solid_status::Valid; }
void WPlacedSolid::getOrigin(double& x, double& y, double& z) const { origin.getCoordinates(x, y, z); }
int WPlacedSolid::getTextVersion() const { return 1; }
void WPlacedSolid::scaleDimensions(double) {}
void WPlacedSolid::solidStored(const TopoDS_Shape&, const gp_Ax2&) {}

// build asks this because the placement may have come from a text or a transformation, which
// beginDefinition did not check.
bool WPlacedSolid::isPlacementFinite() const {
  return primitive_solids_detail::finitePoint(origin) && primitive_solids_detail::finiteVector(direction) &&
         primitive_solids_detail::finiteVector(xDirection);
}

void WPlacedSolid::getPlacementAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx,
                                    double& zy, double& zz) const {
  // Without a solid the nine outputs stay as the caller set them.
  if (isNull()) return;
  // The axes come from the parameters and not from the shape. The X axis is xDirection made
  // perpendicular to direction, so it can differ from the xDirection that was given.
  const gp_Ax2 placement = primitive_solids_detail::placementOf(origin, direction, xDirection);
  placement_frame::getAxes(placement, xx, xy, xz, yx, yy, yz, zx, zy, zz);
}

// First half of a define: the old solid goes before the arguments are looked at, so a refused
// define leaves the object without a shape. True means the derived class may check its dimensions
// and go on to completeDefinition.
bool WPlacedSolid::beginDefinition(const WPoint* newOrigin, const WUnitVector* newDirection,
                                   const WUnitVector* newXDirection) {
  status = solid_status::NotBuilt;
  dropShape();
  status = primitive_solids_detail::placementStatus(newOrigin, newDirection, newXDirection);
  return status == 0;
}

void WPlacedSolid::completeDefinition(const WPoint* newOrigin, const WUnitVector* newDirection,
                                      const WUnitVector* newXDirection) {
  // The pointers were tested by beginDefinition. The derived define must have stored its
  // dimensions already, since build reads them from the members.
  origin.setCoordinates(newOrigin->getX(), newOrigin->getY(), newOrigin->getZ());
  direction.setCoordinates(newDirection->getX(), newDirection->getY(), newDirection->getZ());
  xDirection.setCoordinates(newXDirection->getX(), newXDirection->getY(), newXDirection->getZ());
  build();
}

// Makes the solid from the stored parameters alone and records a refusal in the status. The
// members are checked again here because transform and readFromString fill them without a check of
// their own.
bool WPlacedSolid::build() {
  // A solid that could not be built again from the parameters would no longer be theirs.
  dropShape();
  if (const int refused = checkDimensions(); refused != 0) {
    status = refused;
    return false;
  }
  if (!isPlacementFinite()) {
    status = getNoSolidStatus();
    return false;
  }
  // Parallel directions throw from here, with the old shape already dropped; transform puts the
  // old state back before passing the exception on.
  const gp_Ax2 placement = primitive_solids_detail::placementOf(origin, direction, xDirection);
  const TopoDS_Shape solid = makeSolid(placement);
  if (solid.IsNull()) {
    status = getNoSolidStatus();
    return false;
  }
  storeNewSolid(solid);
  solidStored(solid, placement);
  if (rebuild()) status = solid_status::Valid;
  return status == solid_status::Valid;
}

// The notification goes out even if build failed, as the geometry has then changed too: the old
// solid is gone.
void WPlacedSolid::buildAndNotify() {
  build();
  notifyGeometryChanged();
}

// For changes that can alter the number of faces. The face objects and axis definitions belong to
// the old solid's faces, so they are cleared before the build rather than carried over.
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
  trsf.SetValues(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);  // raises for a singular map
  // Holds the origin in 0 to 2, the direction in 3 to 5 and the X direction in 6 to 8. SetValues
  // above can throw without a restore, because nothing has been changed by then.
  double before[9];
  origin.getCoordinates(before[0], before[1], before[2]);
  direction.getCoordinates(before[3], before[4], before[5]);
  xDirection.getCoordinates(before[6], before[7], before[8]);
  const DimensionValues dimensionsBefore = getDimensionValues();
  const int statusBefore = status;
  // A map the solid cannot follow (sizes scaled below what the kernel builds, a primitive that
  // fails, an error of the kernel) puts the placement, the dimensions and so the solid back.
  auto restore = [&] {
    origin.setCoordinates(before[0], before[1], before[2]);
    direction.setCoordinates(before[3], before[4], before[5]);
    xDirection.setCoordinates(before[6], before[7], before[8]);
    setDimensionValues(dimensionsBefore);
    // The failed attempt dropped the shape, so it must be built again from the restored values.
    build();
    // Set last, because build writes the status itself.
    status = statusBefore;
  };
  bool built = false;
  try {
    placement_frame::storeTransformed(primitive_solids_detail::placementOf(origin, direction, xDirection), trsf, origin,
                                      direction, xDirection);
    // A mirroring map has a negative scale factor; the sizes take its magnitude.
    scaleDimensions(std::abs(trsf.ScaleFactor()));
    built = build();
  } catch (...) {
    restore();
    throw;
  }
  if (!built) {
    restore();
    // The old solid is back in place, so a map it cannot follow ends without a notification.
    return;
  }
  notifyGeometryChanged();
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
  // With another status the text ends after the header lines, and readHeader then tells the reader
  // not to look for parameters.
  if (status == solid_status::Valid) {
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
  // The solid is built again from what the text says, with define's checks of the dimensions; a
  // text that cannot be read leaves no solid, not even the one its shape part held.
  if (!ok || !build()) {
    dropShape();
    // Replaces the more exact code that build may have set, so a failed read has one status
    // whatever its cause.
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
int WBox::getReadFailedStatus() const { return box_status::TextUnreadable; }
int WBox::getNoSolidStatus() const { return box_status::NoSolid; }
double WBox::getSizeX() const { return sizeX; }
double WBox::getSizeY() const { return sizeY; }
double WBox::getSizeZ() const { return sizeZ; }

void WBox::define(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection,
                  double newSizeX, double newSizeY, double newSizeZ) {
  if (!beginDefinition(newOrigin, newDirection, newXDirection)) return;
  // The assignment is meant: status takes the check's code, and only 0 lets the sizes be stored.
  // After a refusal the members still hold the previous sizes.
  if ((status = primitive_solids_detail::boxSizeStatus(newSizeX, newSizeY, newSizeZ)) != 0) return;
  sizeX = newSizeX;
  sizeY = newSizeY;
  sizeZ = newSizeZ;
  completeDefinition(newOrigin, newDirection, newXDirection);
}

int WBox::checkDimensions() const { return primitive_solids_detail::boxSizeStatus(sizeX, sizeY, sizeZ); }

TopoDS_Shape WBox::makeSolid(const gp_Ax2& placement) const {
  return primitive_solids_detail::makePrimitive<BRepPrimAPI_MakeBox>(placement, sizeX, sizeY, sizeZ);
}

// DimensionValues has four slots for all classes; a box fills the last with 0 and
// setDimensionValues does not read it.
WPlacedSolid::DimensionValues WBox::getDimensionValues() const { return {sizeX, sizeY, sizeZ, 0.0}; }

void WBox::setDimensionValues(const DimensionValues& values) {
  sizeX = values[0];
  sizeY = values[1];
  sizeZ = values[2];
}

void WBox::setSize(int axis, double size) {
  // A reference, so the assignment below changes the chosen size itself; 0 is X, 1 is Y and
  // anything else Z.
  double& member = axis == 0 ? sizeX : (axis == 1 ? sizeY : sizeZ);
  // A change smaller than the tolerance is dropped too, which saves a rebuild and a notification.
  if (!primitive_solids_detail::aboveConfusion(size) || std::abs(size - member) < tolerance::Linear3D) return;
  member = size;
  buildAndNotify();
}

void WBox::setSizeX(double size) { setSize(0, size); }
void WBox::setSizeY(double size) { setSize(1, size); }
void WBox::setSizeZ(double size) { setSize(2, size); }

// Called by transform before it builds: a uniform map of 2 turns sizes 3, 4, 5 into 6, 8, 10. The
// results are not checked here; build refuses sizes that became too small.
void WBox::scaleDimensions(double factor) {
  sizeX *= factor;
  sizeY *= factor;
  sizeZ *= factor;
}

WBox* WBox::clone() const {
  if (isNull()) return nullptr;
  // The copy is built anew from the placement and the sizes and belongs to the caller; it is null
  // if the creation refuses the values.
  return createWBoxFromParameters(origin, direction, xDirection, sizeX, sizeY, sizeZ);
}

// The three sizes share one point entry in the order x, y, z, which readParameters relies on.
void WBox::writeParameters(StringWriter& writer) const { writer.writePoint(keys::Size, sizeX, sizeY, sizeZ); }

bool WBox::readParameters(StringReader& reader) { return reader.readPoint(keys::Size, sizeX, sizeY, sizeZ); }

// ---- WCone ----

WCone_Export::~WCone_Export() = default;
WCone::WCone() = default;
WCone::~WCone() = default;

int WCone::getObjectType() const { return object_type::Cone; }
// Version 2 marks the layout with two radii; readFromString tells older texts by this number.
int WCone::getTextVersion() const { return 2; }
int WCone::getReadFailedStatus() const { return cone_status::TextUnreadable; }
int WCone::getNoSolidStatus() const { return cone_status::NoSolid; }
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

int WCone::checkDimensions() const {
  return primitive_solids_detail::coneDimensionStatus(baseRadius, topRadius, height);
}

// The kernel's cone maker refuses equal radii, so base 5 and top 5 must go to the cylinder maker,
// as a full turn with radius 5.
TopoDS_Shape WCone::makeSolid(const gp_Ax2& placement) const {
  // Radii closer than the kernel's confusion tolerance make a cylinder of the base radius.
  if (std::abs(topRadius - baseRadius) < tolerance::Linear3D)
    return primitive_solids_detail::makePrimitive<BRepPrimAPI_MakeCylinder>(placement, baseRadius, height,
                                                                            primitive_solids_detail::TwoPi);
  return primitive_solids_detail::makePrimitive<BRepPrimAPI_MakeCone>(placement, baseRadius, topRadius, height);
}

WPlacedSolid::DimensionValues WCone::getDimensionValues() const { return {baseRadius, topRadius, height, 0.0}; }

void WCone::setDimensionValues(const DimensionValues& values) {
  baseRadius = values[0];
  topRadius = values[1];
  height = values[2];
}

// Both radii change together: if one is refused, neither is stored. A base of 2 with a top of 0
// passes, a base of 0 with a top of 2 does not.
void WCone::setRadii(double newBaseRadius, double newTopRadius) {
  if (!primitive_solids_detail::atLeast(newBaseRadius, tolerance::MinPointDistance) ||
      !primitive_solids_detail::atLeast(newTopRadius, 0.0))
    return;
  baseRadius = newBaseRadius;
  topRadius = newTopRadius;
  buildAndNotify();
}

void WCone::setHeight(double newHeight) {
  if (!primitive_solids_detail::atLeast(newHeight, tolerance::MinPointDistance)) return;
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
  // Held in a local variable, since the pointer from c_str is valid only while the string lives
  // and the base class reads through it.
  const std::string converted = convertConeTextV1(text);
  return WPlacedSolid::readFromString(converted.c_str());
}

// ---- WCylinder ----

WCylinder_Export::~WCylinder_Export() = default;
WCylinder::WCylinder() = default;
WCylinder::~WCylinder() = default;

int WCylinder::getObjectType() const { return object_type::Cylinder; }
int WCylinder::getReadFailedStatus() const { return cylinder_status::TextUnreadable; }
int WCylinder::getNoSolidStatus() const { return cylinder_status::NoSolid; }
double WCylinder::getRadius() const { return radius; }
double WCylinder::getHeight() const { return height; }
double WCylinder::getAngle() const { return angle; }

void WCylinder::getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                        double& zz) const {
  getPlacementAxes(xx, xy, xz, yx, yy, yz, zx, zy, zz);
}

// The values are checked, then stored, and completeDefinition builds from the members. Storing
// them after that call would build with the old radius, height and angle.
void WCylinder::define(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection,
                       double newRadius, double newHeight, double newAngle) {
  if (!beginDefinition(newOrigin, newDirection, newXDirection)) return;
  if ((status = primitive_solids_detail::cylinderDimensionStatus(newRadius, newHeight, newAngle)) != 0) return;
  radius = newRadius;
  height = newHeight;
  angle = newAngle;
  completeDefinition(newOrigin, newDirection, newXDirection);
}

int WCylinder::checkDimensions() const {
  return primitive_solids_detail::cylinderDimensionStatus(radius, height, angle);
}

// A sector starts at the placement's X direction and turns about its main direction; TwoPi gives
// the whole cylinder.
TopoDS_Shape WCylinder::makeSolid(const gp_Ax2& placement) const {
  return primitive_solids_detail::makePrimitive<BRepPrimAPI_MakeCylinder>(placement, radius, height, angle);
}

// Replaces the first default axis definition by one tied to the new solid's first face and the
// placement's main direction, so the axis follows the parameters. build calls this after storing a
// new solid, which renews the definition with each change.
void WCylinder::solidStored(const TopoDS_Shape& solid, const gp_Ax2& placement) {
  createDefaultAxisDefinitions();
  if (axisDefinitions.empty()) return;
  const ShapeArray solidFaces = collectSubShapes(solid, TopAbs_FACE);
  axisDefinitions.front() =
      std::make_unique<CylinderAxisDefinition>(TopoDS::Face(solidFaces.front()), true, placement.Direction());
}

// The order radius, height, angle is shared with setDimensionValues; changing one alone would mix
// up the values that transform restores.
WPlacedSolid::DimensionValues WCylinder::getDimensionValues() const { return {radius, height, angle, 0.0}; }

void WCylinder::setDimensionValues(const DimensionValues& values) {
  radius = values[0];
  height = values[1];
  angle = values[2];
}

void WCylinder::setRadius(double newRadius) {
  if (!primitive_solids_detail::aboveConfusion(newRadius)) return;
  radius = newRadius;
  buildAndNotify();
}

void WCylinder::setHeight(double newHeight) {
  if (!primitive_solids_detail::aboveConfusion(newHeight)) return;
  height = newHeight;
  buildAndNotify();
}

void WCylinder::setAngle(double newAngle) {
  if (!primitive_solids_detail::sectorAngleAccepted(newAngle)) return;
  angle = newAngle;
  // A full cylinder has 3 faces, the side and two discs; a half turn adds two flat cut faces,
  // making 5. The old faces cannot be matched one to one, hence the path that clears them.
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
int WSphere::getReadFailedStatus() const { return sphere_status::TextUnreadable; }
int WSphere::getNoSolidStatus() const { return sphere_status::NoSolid; }
double WSphere::getRadius() const { return radius; }
double WSphere::getAngle() const { return angle; }
double WSphere::getAngleVMin() const { return angleVMin; }
double WSphere::getAngleVMax() const { return angleVMax; }

void WSphere::getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                      double& zz) const {
  getPlacementAxes(xx, xy, xz, yx, yy, yz, zx, zy, zz);
}

// Four doubles in a row: radius, sector angle, then lower and upper latitude.
// sphereDimensionStatus and createWSphereFromParameters use the same order, but the kernel's maker
// in makeSolid takes the latitudes before the angle.
void WSphere::define(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection,
                     double newRadius, double newAngle, double newAngleVMin, double newAngleVMax) {
  if (!beginDefinition(newOrigin, newDirection, newXDirection)) return;
  if ((status = primitive_solids_detail::sphereDimensionStatus(newRadius, newAngle, newAngleVMin, newAngleVMax)) != 0)
    return;
  radius = newRadius;
  angle = newAngle;
  angleVMin = newAngleVMin;
  angleVMax = newAngleVMax;
  completeDefinition(newOrigin, newDirection, newXDirection);
}

int WSphere::checkDimensions() const {
  return primitive_solids_detail::sphereDimensionStatus(radius, angle, angleVMin, angleVMax);
}

TopoDS_Shape WSphere::makeSolid(const gp_Ax2& placement) const {
  using primitive_solids_detail::snappedToPole;
  // Snapping affects just what the kernel gets; the stored latitudes stay as given, and the
  // getters, the text and clones use those.
  return primitive_solids_detail::makePrimitive<BRepPrimAPI_MakeSphere>(
      placement, radius, snappedToPole(angleVMin, radius), snappedToPole(angleVMax, radius), angle);
}

WPlacedSolid::DimensionValues WSphere::getDimensionValues() const { return {radius, angle, angleVMin, angleVMax}; }

void WSphere::setDimensionValues(const DimensionValues& values) {
  radius = values[0];
  angle = values[1];
  angleVMin = values[2];
  angleVMax = values[3];
}

void WSphere::setRadius(double newRadius) {
  if (!primitive_solids_detail::aboveConfusion(newRadius)) return;
  radius = newRadius;
  buildAndNotify();
}

void WSphere::setAngle(double newAngle) {
  if (!primitive_solids_detail::sectorAngleAccepted(newAngle)) return;
  angle = newAngle;
  buildNewFacesAndNotify();
}

// The stored upper latitude limits the new lower one. To move a band from −0.5…0.5 to 0.6…1, set
// the upper latitude first: setAngleVMin(0.6) is refused while the upper one is 0.5.
void WSphere::setAngleVMin(double v) {
  if (!(v < angleVMax) || !primitive_solids_detail::angleVMinAccepted(v) ||
      !primitive_solids_detail::angleVMaxAccepted(angleVMax))
    return;
  angleVMin = v;
  // Lifting the lower latitude from −HalfPi to 0 turns a sphere of one face into a dome with a
  // flat bottom, so the faces are made new.
  buildNewFacesAndNotify();
}

// The mirror case: to move a band from −0.5…0.5 down to −1…−0.6, the lower latitude must be set
// first.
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
  using primitive_solids_detail::atLeast;
  // This test comes on top of the one in define, which compares with another tolerance, so a size
  // has to pass both. A refusal yields null, and the caller gets no status code.
  if (!atLeast(sizeX, tolerance::MinPointDistance) || !atLeast(sizeY, tolerance::MinPointDistance) ||
      !atLeast(sizeZ, tolerance::MinPointDistance))
    return nullptr;
  return primitive_solids_detail::defineNew<WBox>(&origin, &direction, &xDirection, sizeX, sizeY, sizeZ);
}

WBox* createWBoxFromVectors(const std::vector<double>& origin, const std::vector<double>& direction,
                            const std::vector<double>& xDirection, const std::vector<double>& sizes) {
  // The lengths must be tested first, as the indexing below is unchecked; a vector of 4 is refused
  // as well as one of 2.
  if (origin.size() != 3 || direction.size() != 3 || xDirection.size() != 3 || sizes.size() != 3) return nullptr;
  const WPoint point(origin[0], origin[1], origin[2]);
  const WUnitVector main(direction[0], direction[1], direction[2]);
  const WUnitVector xAxis(xDirection[0], xDirection[1], xDirection[2]);
  return createWBoxFromParameters(point, main, xAxis, sizes[0], sizes[1], sizes[2]);
}

WCone* createWConeFromParameters(const WPoint& origin, const WUnitVector& direction, const WUnitVector& xDirection,
                                 double baseRadius, double topRadius, double height) {
  using primitive_solids_detail::atLeast;
  if (!atLeast(height, tolerance::MinPointDistance) || !atLeast(baseRadius, tolerance::MinPointDistance) ||
      !atLeast(topRadius, 0.0))
    return nullptr;
  return primitive_solids_detail::defineNew<WCone>(&origin, &direction, &xDirection, baseRadius, topRadius, height);
}

WCylinder* createWCylinderFromParameters(const WPoint& origin, const WUnitVector& direction,
                                         const WUnitVector& xDirection, double radius, double height, double angle) {
  using primitive_solids_detail::atLeast;
  // The angle is not tested here: define refuses a bad one and defineNew turns that into null.
  if (!atLeast(height, tolerance::MinPointDistance) || !atLeast(radius, tolerance::MinPointDistance)) return nullptr;
  return primitive_solids_detail::defineNew<WCylinder>(&origin, &direction, &xDirection, radius, height, angle);
}

WSphere* createWSphereFromParameters(const WPoint& origin, const WUnitVector& direction, const WUnitVector& xDirection,
                                     double radius, double angle, double angleVMin, double angleVMax) {
  // Each test is negated as a whole, so a NaN in any of the values lands in the refusal.
  if (!(angleVMin < angleVMax) || !primitive_solids_detail::angleVMinAccepted(angleVMin) ||
      !primitive_solids_detail::angleVMaxAccepted(angleVMax) || !primitive_solids_detail::sectorAngleAccepted(angle) ||
      !primitive_solids_detail::atLeast(radius, tolerance::MinPointDistance))
    return nullptr;
  return primitive_solids_detail::defineNew<WSphere>(&origin, &direction, &xDirection, radius, angle, angleVMin,
                                                     angleVMax);
}

}  // namespace qvx
