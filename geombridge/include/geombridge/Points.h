#pragma once

// Positions and directions: the plain values WPoint and WUnitVector, taken by the setters of
// curves and solids, and WAPoint, the point as an object of the tree holding a vertex.

#include "geombridge/WObject.h"

namespace qvx {

class GEOMBRIDGE_API WPoint_Export {
public:
  virtual ~WPoint_Export();
  virtual void setCoordinates(double x, double y, double z) = 0;
  virtual void setX(double x) = 0;
  virtual void setY(double y) = 0;
  virtual void setZ(double z) = 0;
  virtual void getCoordinates(double& x, double& y, double& z) const = 0;
  virtual double getX() const = 0;
  virtual double getY() const = 0;
  virtual double getZ() const = 0;
};

class GEOMBRIDGE_API WPoint : public WPoint_Export {
public:
  WPoint() = default;
  WPoint(double x, double y, double z) : FX(x), FY(y), FZ(z) {}
  ~WPoint() override;
  void setCoordinates(double x, double y, double z) override;
  void setX(double x) override;
  void setY(double y) override;
  void setZ(double z) override;
  void getCoordinates(double& x, double& y, double& z) const override;
  double getX() const override;
  double getY() const override;
  double getZ() const override;

private:
  double FX = 0.0;
  double FY = 0.0;
  double FZ = 0.0;
};

class GEOMBRIDGE_API WUnitVector_Export {
public:
  virtual ~WUnitVector_Export();
  virtual void setCoordinates(double x, double y, double z) = 0;
  virtual void setX(double x) = 0;
  virtual void setY(double y) = 0;
  virtual void setZ(double z) = 0;
  virtual void getCoordinates(double& x, double& y, double& z) const = 0;
  virtual double getX() const = 0;
  virtual double getY() const = 0;
  virtual double getZ() const = 0;
};

// A unit direction: the setters normalise and raise Standard_ConstructionError for a vector whose
// length is at most the smallest normal double, keeping the stored direction.
class GEOMBRIDGE_API WUnitVector : public WUnitVector_Export {
public:
  WUnitVector() = default;
  // Normalises; raises "gp_Dir::SetCoord() - input vector has zero norm" for a zero vector.
  WUnitVector(double x, double y, double z);
  ~WUnitVector() override;
  void setCoordinates(double x, double y, double z) override;
  void setX(double x) override;
  void setY(double y) override;
  void setZ(double z) override;
  void getCoordinates(double& x, double& y, double& z) const override;
  double getX() const override;
  double getY() const override;
  double getZ() const override;

private:
  double FX = 1.0;
  double FY = 0.0;
  double FZ = 0.0;
};

class GEOMBRIDGE_API WAPoint_Export : public WObject {
public:
  ~WAPoint_Export() override;
  virtual void setCoordinates(double x, double y, double z) = 0;
  virtual void setX(double x) = 0;
  virtual void setY(double y) = 0;
  virtual void setZ(double z) = 0;
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) = 0;
  virtual void getCoordinates(double& x, double& y, double& z) const = 0;
  virtual double getX() const = 0;
  virtual double getY() const = 0;
  virtual double getZ() const = 0;
  virtual bool isCoincident(double x, double y, double z, double tolerance) const = 0;
  virtual class WAPoint* clone() const = 0;
};

class GEOMBRIDGE_API WAPoint : public WAPoint_Export {
public:
  WAPoint();
  ~WAPoint() override;
  int getObjectType() const override;
  int getShapeKind() const override;
  void setCoordinates(double x, double y, double z) override;
  void setX(double x) override;
  void setY(double y) override;
  void setZ(double z) override;
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  void getCoordinates(double& x, double& y, double& z) const override;
  double getX() const override;
  double getY() const override;
  double getZ() const override;
  bool isCoincident(double x, double y, double z, double tolerance) const override;
  WAPoint* clone() const override;

  // Reads "Version" (1 or 2), "ObjectType" 1 and "Point" x y z; the object is unchanged unless all
  // three were read.
  bool readFromString(const char* text);
};

}  // namespace qvx
