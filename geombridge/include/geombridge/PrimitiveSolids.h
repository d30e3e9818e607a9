#pragma once

// The parametric solids: WBox, WCone, WCylinder and WSphere. Each keeps a placement (origin, main
// direction, X direction) and a few dimensions, builds its Open CASCADE solid from them and
// rebuilds it after every change; the outcome is the status code (1 built and valid).

#include "geombridge/Points.h"
#include "geombridge/WBaseShape.h"

namespace qvx {

class StringReader;
class StringWriter;

class GEOMBRIDGE_API WBox_Export : public WBaseShape {
public:
  ~WBox_Export() override;
  virtual void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double sizeX,
                      double sizeY, double sizeZ) = 0;
  virtual bool readFromString(const char* text) = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual void setSizeX(double size) = 0;
  virtual void setSizeY(double size) = 0;
  virtual void setSizeZ(double size) = 0;
  virtual void setOrigin(double x, double y, double z) = 0;
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) = 0;
  virtual int getStatus() const = 0;
  virtual bool isValid() const = 0;
  virtual double getSizeX() const = 0;
  virtual double getSizeY() const = 0;
  virtual double getSizeZ() const = 0;
  virtual void getOrigin(double& x, double& y, double& z) const = 0;
};

class GEOMBRIDGE_API WBox : public WBox_Export {
public:
  WBox();
  ~WBox() override;
  int getObjectType() const override;
  WBox* clone() const override;
  void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double sizeX,
              double sizeY, double sizeZ) override;
  bool readFromString(const char* text) override;
  bool writeToString(char* buffer, int& size) const override;
  void setSizeX(double size) override;
  void setSizeY(double size) override;
  void setSizeZ(double size) override;
  void setOrigin(double x, double y, double z) override;
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  int getStatus() const override;
  bool isValid() const override;
  double getSizeX() const override;
  double getSizeY() const override;
  double getSizeZ() const override;
  void getOrigin(double& x, double& y, double& z) const override;

  bool build();

private:
  void setSize(int axis, double size);

  double sizeX = 0.0;
  double sizeY = 0.0;
  double sizeZ = 0.0;
  WPoint origin;
  WUnitVector direction;
  WUnitVector xDirection;
};

class GEOMBRIDGE_API WCone_Export : public WBaseShape {
public:
  ~WCone_Export() override;
  virtual void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection,
                      double baseRadius, double topRadius, double height) = 0;
  virtual bool readFromString(const char* text) = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual void setRadii(double baseRadius, double topRadius) = 0;
  virtual void setHeight(double height) = 0;
  virtual void setOrigin(double x, double y, double z) = 0;
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) = 0;
  virtual int getStatus() const = 0;
  virtual bool isValid() const = 0;
  virtual double getBaseRadius() const = 0;
  virtual double getTopRadius() const = 0;
  virtual double getHeight() const = 0;
  virtual void getOrigin(double& x, double& y, double& z) const = 0;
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
  bool readFromString(const char* text) override;
  bool writeToString(char* buffer, int& size) const override;
  void setRadii(double baseRadius, double topRadius) override;
  void setHeight(double height) override;
  void setOrigin(double x, double y, double z) override;
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  int getStatus() const override;
  bool isValid() const override;
  double getBaseRadius() const override;
  double getTopRadius() const override;
  double getHeight() const override;
  void getOrigin(double& x, double& y, double& z) const override;
  void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
               double& zz) const override;

  bool build();

private:
  double baseRadius = 1.0;
  double topRadius = 0.0;
  double height = 1.0;
  WPoint origin;
  WUnitVector direction;
  WUnitVector xDirection;
};

class GEOMBRIDGE_API WCylinder_Export : public WBaseShape {
public:
  ~WCylinder_Export() override;
  virtual void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double radius,
                      double height, double angle) = 0;
  virtual bool readFromString(const char* text) = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual void setRadius(double radius) = 0;
  virtual void setHeight(double height) = 0;
  virtual void setAngle(double angle) = 0;
  virtual void setOrigin(double x, double y, double z) = 0;
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) = 0;
  virtual int getStatus() const = 0;
  virtual bool isValid() const = 0;
  virtual double getRadius() const = 0;
  virtual double getHeight() const = 0;
  virtual double getAngle() const = 0;
  virtual void getOrigin(double& x, double& y, double& z) const = 0;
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
  bool readFromString(const char* text) override;
  bool writeToString(char* buffer, int& size) const override;
  void setRadius(double radius) override;
  void setHeight(double height) override;
  void setAngle(double angle) override;
  void setOrigin(double x, double y, double z) override;
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  int getStatus() const override;
  bool isValid() const override;
  double getRadius() const override;
  double getHeight() const override;
  double getAngle() const override;
  void getOrigin(double& x, double& y, double& z) const override;
  void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
               double& zz) const override;

  bool build();

private:
  double angle = 6.283185307179586;
  double radius = 1.0;
  double height = 1.0;
  WPoint origin;
  WUnitVector direction;
  WUnitVector xDirection;
};

class GEOMBRIDGE_API WSphere_Export : public WBaseShape {
public:
  ~WSphere_Export() override;
  virtual void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double radius,
                      double angle, double angleVMin, double angleVMax) = 0;
  virtual bool readFromString(const char* text) = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual void setRadius(double radius) = 0;
  virtual void setAngle(double angle) = 0;
  virtual void setAngleVMin(double angle) = 0;
  virtual void setAngleVMax(double angle) = 0;
  virtual void setOrigin(double x, double y, double z) = 0;
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) = 0;
  virtual int getStatus() const = 0;
  virtual bool isValid() const = 0;
  virtual double getRadius() const = 0;
  virtual double getAngle() const = 0;
  virtual double getAngleVMin() const = 0;
  virtual double getAngleVMax() const = 0;
  virtual void getOrigin(double& x, double& y, double& z) const = 0;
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
  bool readFromString(const char* text) override;
  bool writeToString(char* buffer, int& size) const override;
  void setRadius(double radius) override;
  void setAngle(double angle) override;
  void setAngleVMin(double angle) override;
  void setAngleVMax(double angle) override;
  void setOrigin(double x, double y, double z) override;
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  int getStatus() const override;
  bool isValid() const override;
  double getRadius() const override;
  double getAngle() const override;
  double getAngleVMin() const override;
  double getAngleVMax() const override;
  void getOrigin(double& x, double& y, double& z) const override;
  void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
               double& zz) const override;

  bool build();

private:
  double angle = 6.283185307179586;
  double radius = 1.0;
  double angleVMin = 0.0;
  double angleVMax = 0.0;
  WPoint origin;
  WUnitVector direction;
  WUnitVector xDirection;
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
