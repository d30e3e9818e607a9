#pragma once

// The parametric solids: WBox, WCone, WCylinder and WSphere. Each keeps a placement (origin, main
// direction, X direction) and a few dimensions, builds its Open CASCADE solid from them and
// rebuilds it after every change; the outcome is the status code (1 built and valid).

#include "geombridge/Points.h"
#include "geombridge/WBaseShape.h"

#include <array>

class gp_Ax2;

namespace qvx {

class StringReader;
class StringWriter;

// Status codes of the placed solids (getStatus). Every class shares the first five; the others
// are the class's own.
namespace solid_status {
inline constexpr int NotBuilt = 0;
inline constexpr int Valid = 1;
inline constexpr int OriginMissing = 2;
inline constexpr int DirectionMissing = 3;
inline constexpr int XDirectionMissing = 4;
}  // namespace solid_status

namespace box_status {
inline constexpr int SizeXTooSmall = 5;
inline constexpr int SizeYTooSmall = 6;
inline constexpr int SizeZTooSmall = 7;
inline constexpr int NoSolid = 8;
inline constexpr int TextUnreadable = 9;
}  // namespace box_status

namespace cone_status {
inline constexpr int RadiusOutOfRange = 5;
inline constexpr int HeightTooSmall = 6;
inline constexpr int NoSolid = 7;
inline constexpr int TextUnreadable = 8;
}  // namespace cone_status

namespace cylinder_status {
inline constexpr int RadiusTooSmall = 5;
inline constexpr int HeightTooSmall = 6;
inline constexpr int AngleOutOfRange = 7;
inline constexpr int NoSolid = 8;
inline constexpr int TextUnreadable = 9;
}  // namespace cylinder_status

namespace sphere_status {
inline constexpr int RadiusTooSmall = 5;
inline constexpr int AngleOutOfRange = 6;
inline constexpr int AngleVMinOutOfRange = 7;
inline constexpr int AngleVMaxOutOfRange = 8;
inline constexpr int AnglesNotIncreasing = 9;
inline constexpr int NoSolid = 10;
inline constexpr int TextUnreadable = 11;
}  // namespace sphere_status

// The part the placed solids share: the placement (origin, main direction, X direction) with its
// checks, moving it, building the solid (check, place, make, rebuild) and the text form around
// the solid's own lines. Each solid checks its dimensions, makes its Open CASCADE primitive and
// writes and reads its own parameters.
class GEOMBRIDGE_API WPlacedSolid : public WBaseShape {
public:
  ~WPlacedSolid() override;
  virtual bool readFromString(const char* text);
  virtual bool writeToString(char* buffer, int& size) const;
  virtual void setOrigin(double x, double y, double z);
  // The placement follows the affine map (a box's sizes scale by the map's absolute factor);
  // nothing for a null object or a map with a non-finite entry. A map the solid cannot follow
  // leaves the object as it was.
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34);
  virtual int getStatus() const;
  virtual bool isValid() const;
  virtual void getOrigin(double& x, double& y, double& z) const;

  // Makes the solid from the parameters and the placement; true when the status is 1. The
  // dimensions are checked as define checks them; a refused dimension or a primitive that gives
  // no solid leaves the object without a solid and with the status that says why.
  virtual bool build();

protected:
  // The start of define: status 0 and no shape, then the placement checks (status 2, 3 or 4 for
  // a missing or non-finite origin, direction or X direction). False when a check refused.
  bool beginDefinition(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection);
  // The end of define, once the parameters are taken: takes the placement and builds.
  void completeDefinition(const WPoint* newOrigin, const WUnitVector* newDirection, const WUnitVector* newXDirection);
  // After a parameter changed: builds again and tells the observers.
  void buildAndNotify();
  // As buildAndNotify for a change that gives the solid other faces: the faces and their axis
  // definitions are made afresh.
  void buildNewFacesAndNotify();
  bool isPlacementFinite() const;
  // The X, Y and main directions of the placement (Y completes the right-handed frame); the
  // values stay untouched for a null object.
  void getPlacementAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                        double& zz) const;

  // The solid's own lines of the text form, between "Status" and the placement.
  virtual void writeParameters(StringWriter& writer) const = 0;
  virtual bool readParameters(StringReader& reader) = 0;
  // The "Version" the text form is written with.
  virtual int getTextVersion() const;
  // The status a text that cannot be read (or whose solid cannot be built) leaves.
  virtual int getReadFailedStatus() const = 0;
  // The status when the primitive gives no solid.
  virtual int getNoSolidStatus() const = 0;
  // The class's dimension checks, as define makes them: 0 when the dimensions are accepted,
  // otherwise the status of the first refusal.
  virtual int checkDimensions() const = 0;
  // The primitive's solid in the placement; null when it gives none.
  virtual TopoDS_Shape makeSolid(const gp_Ax2& placement) const = 0;
  // Called once a new solid is stored, before the faces are built.
  virtual void solidStored(const TopoDS_Shape& solid, const gp_Ax2& placement);

  // The dimensions as plain values, for transform to put back when the map cannot be followed.
  using DimensionValues = std::array<double, 4>;
  virtual DimensionValues getDimensionValues() const = 0;
  virtual void setDimensionValues(const DimensionValues& values) = 0;
  // Called by transform once the placement has moved, with the map's absolute scale factor.
  virtual void scaleDimensions(double factor);

  WPoint origin;
  WUnitVector direction;
  WUnitVector xDirection;
};

class GEOMBRIDGE_API WBox_Export : public WPlacedSolid {
public:
  ~WBox_Export() override;
  virtual void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double sizeX,
                      double sizeY, double sizeZ) = 0;
  virtual void setSizeX(double size) = 0;
  virtual void setSizeY(double size) = 0;
  virtual void setSizeZ(double size) = 0;
  virtual double getSizeX() const = 0;
  virtual double getSizeY() const = 0;
  virtual double getSizeZ() const = 0;
};

class GEOMBRIDGE_API WBox : public WBox_Export {
public:
  WBox();
  ~WBox() override;
  int getObjectType() const override;
  WBox* clone() const override;
  void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double sizeX,
              double sizeY, double sizeZ) override;
  void setSizeX(double size) override;
  void setSizeY(double size) override;
  void setSizeZ(double size) override;
  double getSizeX() const override;
  double getSizeY() const override;
  double getSizeZ() const override;

protected:
  void writeParameters(StringWriter& writer) const override;
  bool readParameters(StringReader& reader) override;
  int getReadFailedStatus() const override;
  int getNoSolidStatus() const override;
  int checkDimensions() const override;
  TopoDS_Shape makeSolid(const gp_Ax2& placement) const override;
  DimensionValues getDimensionValues() const override;
  void setDimensionValues(const DimensionValues& values) override;
  // The sizes follow the map's scale.
  void scaleDimensions(double factor) override;

private:
  void setSize(int axis, double size);

  double sizeX = 0.0;
  double sizeY = 0.0;
  double sizeZ = 0.0;
};

class GEOMBRIDGE_API WCone_Export : public WPlacedSolid {
public:
  ~WCone_Export() override;
  virtual void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection,
                      double baseRadius, double topRadius, double height) = 0;
  virtual void setRadii(double baseRadius, double topRadius) = 0;
  virtual void setHeight(double height) = 0;
  virtual double getBaseRadius() const = 0;
  virtual double getTopRadius() const = 0;
  virtual double getHeight() const = 0;
  virtual void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                       double& zz) const = 0;
};

// A cone whose radii differ by less than 1e-7 is built as a full cylinder of the base radius.
class GEOMBRIDGE_API WCone : public WCone_Export {
public:
  WCone();
  ~WCone() override;
  int getObjectType() const override;
  WCone* clone() const override;
  void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double baseRadius,
              double topRadius, double height) override;
  // Also reads the version-1 text, which had one radius.
  bool readFromString(const char* text) override;
  void setRadii(double baseRadius, double topRadius) override;
  void setHeight(double height) override;
  double getBaseRadius() const override;
  double getTopRadius() const override;
  double getHeight() const override;
  void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
               double& zz) const override;

protected:
  void writeParameters(StringWriter& writer) const override;
  bool readParameters(StringReader& reader) override;
  int getTextVersion() const override;
  int getReadFailedStatus() const override;
  int getNoSolidStatus() const override;
  int checkDimensions() const override;
  TopoDS_Shape makeSolid(const gp_Ax2& placement) const override;
  DimensionValues getDimensionValues() const override;
  void setDimensionValues(const DimensionValues& values) override;

private:
  double baseRadius = 1.0;
  double topRadius = 0.0;
  double height = 1.0;
};

class GEOMBRIDGE_API WCylinder_Export : public WPlacedSolid {
public:
  ~WCylinder_Export() override;
  virtual void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double radius,
                      double height, double angle) = 0;
  virtual void setRadius(double radius) = 0;
  virtual void setHeight(double height) = 0;
  virtual void setAngle(double angle) = 0;
  virtual double getRadius() const = 0;
  virtual double getHeight() const = 0;
  virtual double getAngle() const = 0;
  virtual void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                       double& zz) const = 0;
};

// The first face (the lateral one) gets a cylinder axis definition along the main direction.
class GEOMBRIDGE_API WCylinder : public WCylinder_Export {
public:
  WCylinder();
  ~WCylinder() override;
  int getObjectType() const override;
  WCylinder* clone() const override;
  void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double radius,
              double height, double angle) override;
  void setRadius(double radius) override;
  void setHeight(double height) override;
  void setAngle(double angle) override;
  double getRadius() const override;
  double getHeight() const override;
  double getAngle() const override;
  void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
               double& zz) const override;

protected:
  void writeParameters(StringWriter& writer) const override;
  bool readParameters(StringReader& reader) override;
  int getReadFailedStatus() const override;
  int getNoSolidStatus() const override;
  int checkDimensions() const override;
  TopoDS_Shape makeSolid(const gp_Ax2& placement) const override;
  DimensionValues getDimensionValues() const override;
  void setDimensionValues(const DimensionValues& values) override;
  // The lateral face (the first) takes its first axis along the cylinder's axis.
  void solidStored(const TopoDS_Shape& solid, const gp_Ax2& placement) override;

private:
  double angle = 6.283185307179586;
  double radius = 1.0;
  double height = 1.0;
};

class GEOMBRIDGE_API WSphere_Export : public WPlacedSolid {
public:
  ~WSphere_Export() override;
  virtual void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double radius,
                      double angle, double angleVMin, double angleVMax) = 0;
  virtual void setRadius(double radius) = 0;
  virtual void setAngle(double angle) = 0;
  virtual void setAngleVMin(double angle) = 0;
  virtual void setAngleVMax(double angle) = 0;
  virtual double getRadius() const = 0;
  virtual double getAngle() const = 0;
  virtual double getAngleVMin() const = 0;
  virtual double getAngleVMax() const = 0;
  virtual void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                       double& zz) const = 0;
};

// angleVMin and angleVMax are latitudes from the placement plane towards the main direction, in
// [-pi/2, pi/2]; angle is the sector swept about the main direction from the X direction.
class GEOMBRIDGE_API WSphere : public WSphere_Export {
public:
  WSphere();
  ~WSphere() override;
  int getObjectType() const override;
  WSphere* clone() const override;
  void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double radius,
              double angle, double angleVMin, double angleVMax) override;
  void setRadius(double radius) override;
  void setAngle(double angle) override;
  void setAngleVMin(double angle) override;
  void setAngleVMax(double angle) override;
  double getRadius() const override;
  double getAngle() const override;
  double getAngleVMin() const override;
  double getAngleVMax() const override;
  void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
               double& zz) const override;

protected:
  void writeParameters(StringWriter& writer) const override;
  bool readParameters(StringReader& reader) override;
  int getReadFailedStatus() const override;
  int getNoSolidStatus() const override;
  int checkDimensions() const override;
  TopoDS_Shape makeSolid(const gp_Ax2& placement) const override;
  DimensionValues getDimensionValues() const override;
  void setDimensionValues(const DimensionValues& values) override;

private:
  double angle = 6.283185307179586;
  double radius = 1.0;
  double angleVMin = 0.0;
  double angleVMax = 0.0;
};

// Creation functions: a new, defined object owned by the caller, or null when the thresholds
// refuse the parameters (every length at least 1e-5) or no solid was made. A returned object may
// still have a status other than 1; callers check isValid.
GEOMBRIDGE_API WBox* createWBoxFromParameters(const WPoint& origin, const WUnitVector& direction,
                                              const WUnitVector& xDirection, double sizeX, double sizeY, double sizeZ);
// Null unless each vector holds exactly three numbers; a zero direction raises
// Standard_ConstructionError.
GEOMBRIDGE_API WBox* createWBoxFromVectors(const std::vector<double>& origin, const std::vector<double>& direction,
                                           const std::vector<double>& xDirection, const std::vector<double>& sizes);
GEOMBRIDGE_API WCone* createWConeFromParameters(const WPoint& origin, const WUnitVector& direction,
                                                const WUnitVector& xDirection, double baseRadius, double topRadius,
                                                double height);
// The full cylinder (angle 2 pi) unless another angle is given.
GEOMBRIDGE_API WCylinder* createWCylinderFromParameters(const WPoint& origin, const WUnitVector& direction,
                                                        const WUnitVector& xDirection, double radius, double height,
                                                        double angle = 6.283185307179586);
GEOMBRIDGE_API WSphere* createWSphereFromParameters(const WPoint& origin, const WUnitVector& direction,
                                                    const WUnitVector& xDirection, double radius, double angle,
                                                    double angleVMin, double angleVMax);

}  // namespace qvx
