#pragma once

// The reproducible order of points and objects: from the top down (greater z first), then smaller
// y, then smaller x, each only when the two differ by at least 1e-7; ties go to the larger measure.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API QueltoSortObject {
public:
  virtual ~QueltoSortObject();
  virtual void getReferencePoint(double& x, double& y, double& z) const = 0;
  virtual double getMeasure() const = 0;
  bool isBefore(const QueltoSortObject& other) const;
};

class GEOMBRIDGE_API QueltoSortPnt : public QueltoSortObject {
public:
  QueltoSortPnt(double x, double y, double z) : FX(x), FY(y), FZ(z) {}
  ~QueltoSortPnt() override;
  void getReferencePoint(double& x, double& y, double& z) const override;
  double getMeasure() const override;

private:
  double FX, FY, FZ;
};

class GEOMBRIDGE_API QueltoSortWObject : public QueltoSortObject {
public:
  explicit QueltoSortWObject(const WObject_Export* object) : FObject(object) {}
  ~QueltoSortWObject() override;
  // The object's centre by type (point, curve, poly-curve or shape centre); (0, 0, 0) otherwise.
  void getReferencePoint(double& x, double& y, double& z) const override;
  // The bounding-box diagonal of the object's shape; 0 without a shape.
  double getMeasure() const override;

private:
  const WObject_Export* FObject;
};

GEOMBRIDGE_API bool compareWObjects(const WObject_Export* a, const WObject_Export* b);
GEOMBRIDGE_API double boundingBoxDiagonal(const TopoDS_Shape& shape);

}  // namespace qvx
