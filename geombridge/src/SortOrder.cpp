#include "geombridge/SortOrder.h"

#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/WBaseCurve.h"
#include "geombridge/WBaseShape.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <cmath>

namespace qvx {

QueltoSortObject::~QueltoSortObject() = default;

bool QueltoSortObject::isBefore(const QueltoSortObject& other) const {
  double ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
  getReferencePoint(ax, ay, az);
  other.getReferencePoint(bx, by, bz);
  constexpr double eps = 1e-7;
  if (std::abs(az - bz) >= eps) return az > bz;
  if (std::abs(ay - by) >= eps) return ay < by;
  if (std::abs(ax - bx) >= eps) return ax < bx;
  return getMeasure() > other.getMeasure();
}

QueltoSortPnt::~QueltoSortPnt() = default;

void QueltoSortPnt::getReferencePoint(double& x, double& y, double& z) const {
  x = FX;
  y = FY;
  z = FZ;
}

double QueltoSortPnt::getMeasure() const { return 0.0; }

QueltoSortWObject::~QueltoSortWObject() = default;

void QueltoSortWObject::getReferencePoint(double& x, double& y, double& z) const {
  x = y = z = 0.0;
  if (FObject == nullptr) return;
  if (const auto* point = dynamic_cast<const WAPoint*>(FObject)) {
    point->getCoordinates(x, y, z);
  } else if (const auto* curve = dynamic_cast<const WBaseCurve*>(FObject)) {
    curve->getCentreOfMass(x, y, z);
  } else if (const auto* polyCurve = dynamic_cast<const WPolyCurve*>(FObject)) {
    polyCurve->getCentreOfMass(x, y, z);
  } else if (const auto* shape = dynamic_cast<const WBaseShape*>(FObject)) {
    shape->getCentreOfMass(x, y, z);
  }
}

double QueltoSortWObject::getMeasure() const {
  const auto* object = dynamic_cast<const WObject*>(FObject);
  return object == nullptr ? 0.0 : boundingBoxDiagonal(object->getShape());
}

bool compareWObjects(const WObject_Export* a, const WObject_Export* b) {
  return QueltoSortWObject(a).isBefore(QueltoSortWObject(b));
}

double boundingBoxDiagonal(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0.0;
  Bnd_Box box;
  BRepBndLib::Add(shape, box, Standard_True);
  if (box.IsVoid()) return 0.0;
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  return std::sqrt((xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin) + (zmax - zmin) * (zmax - zmin));
}

}  // namespace qvx
