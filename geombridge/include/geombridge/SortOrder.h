#pragma once

// The canonical order of points and objects: from the top down (greater z first), then smaller y,
// then smaller x, each only when the two differ by at least 1e-7; ties go to the larger tie value
// (the bounding-box diagonal of an object). Tools sort what they return with it, so results come
// back in an order that depends only on the geometry.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <vector>

namespace qvx {

class WObject_Export;

// A sort key: a key point and a tie value.
class GEOMBRIDGE_API QueltoSortObject {
public:
  virtual ~QueltoSortObject();
  virtual void getSortPoint(double& x, double& y, double& z) const = 0;
  virtual double getSortTieValue() const = 0;
  // Whether this key comes before the other in the canonical order.
  bool operator<(const QueltoSortObject& other) const;
};

class GEOMBRIDGE_API QueltoSortPnt : public QueltoSortObject {
public:
  QueltoSortPnt(double x, double y, double z) : FX(x), FY(y), FZ(z) {}
  ~QueltoSortPnt() override;
  void getSortPoint(double& x, double& y, double& z) const override;
  // Always 0.
  double getSortTieValue() const override;

private:
  double FX, FY, FZ;
};

class GEOMBRIDGE_API QueltoSortWObject : public QueltoSortObject {
public:
  explicit QueltoSortWObject(const WObject_Export* object) : FObject(object) {}
  ~QueltoSortWObject() override;
  // The object's reference point (getObjectReferencePoint); the origin when it has none.
  void getSortPoint(double& x, double& y, double& z) const override;
  // The bounding-box diagonal of the object's shape; 0 without a shape.
  double getSortTieValue() const override;

private:
  const WObject_Export* FObject;
};

// The reference point of an object by its type code: the position of a point (1); the centre of
// mass of a line, circle or generic curve (2, 3, 5), of a poly-curve (6) and of a surface or solid
// (7, 8, 9, 15, 16, 17, 24). False, and x, y and z untouched, for any other type, for a null
// pointer and for an object that is not of the class its type code names.
GEOMBRIDGE_API bool getObjectReferencePoint(const WObject_Export* object, double& x, double& y, double& z);

GEOMBRIDGE_API bool compareWObjects(const WObject_Export* a, const WObject_Export* b);
GEOMBRIDGE_API double boundingBoxDiagonal(const TopoDS_Shape& shape);

// The positions of the objects in canonical order (a stable sort: objects with equal keys keep
// their relative order). Each object's key point is computed once and its tie value at most once.
GEOMBRIDGE_API std::vector<std::size_t> canonicalOrder(const std::vector<const WObject_Export*>& objects);

}  // namespace qvx
