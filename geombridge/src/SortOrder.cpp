/*
 * Puts objects into a repeatable order by position: higher z first, then smaller y, then smaller
 * x, and the larger tie value first when the points agree within tolerance. isBefore() holds this
 * rule, and both the operator< of the sort classes and canonicalOrder() go through it.
 * getObjectReferencePoint() supplies the point of an object, and the diagonal of its bounding box
 * is the tie value.
 */
#include "geombridge/SortOrder.h"

#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WBaseCurve.h"
#include "geombridge/WBaseShape.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qvx {

namespace sort_order_detail {

constexpr double KeyTolerance = tolerance::Linear3D;

// Whether key a comes before key b; the tie values are asked only when the points are equal.
template <class TieA, class TieB>
bool isBefore(const double (&a)[3], const double (&b)[3], TieA&& tieA, TieB&& tieB) {
  // Coordinates closer than the tolerance count as equal, so rounding noise in z does not decide
  // before y is looked at. (0, 0, 5) comes before (0, 0, 3) here; (0, 1, 3) comes before (0, 2, 3)
  // on the next line.
  if (std::abs(a[2] - b[2]) >= KeyTolerance) return a[2] > b[2];
  if (std::abs(a[1] - b[1]) >= KeyTolerance) return a[1] < b[1];
  if (std::abs(a[0] - b[0]) >= KeyTolerance) return a[0] < b[0];
  return tieA() > tieB();
}

}  // namespace sort_order_detail

QueltoSortObject::~QueltoSortObject() = default;

bool QueltoSortObject::operator<(const QueltoSortObject& other) const {
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  getSortPoint(a[0], a[1], a[2]);
  other.getSortPoint(b[0], b[1], b[2]);
  return sort_order_detail::isBefore(
      a, b, [this] { return getSortTieValue(); }, [&other] { return other.getSortTieValue(); });
}

QueltoSortPnt::~QueltoSortPnt() = default;

void QueltoSortPnt::getSortPoint(double& x, double& y, double& z) const {
  x = FX;
  y = FY;
  z = FZ;
}

// Bare points have no size to compare, so of two that agree in position neither comes before the
// other.
double QueltoSortPnt::getSortTieValue() const { return 0.0; }

QueltoSortWObject::~QueltoSortWObject() = default;

void QueltoSortWObject::getSortPoint(double& x, double& y, double& z) const {
  // Zeros first, because getObjectReferencePoint() leaves the values alone for a null object and
  // for types it does not handle.
  x = y = z = 0.0;
  getObjectReferencePoint(FObject, x, y, z);
}

double QueltoSortWObject::getSortTieValue() const {
  const auto* object = dynamic_cast<const WObject*>(FObject);
  return object == nullptr ? 0.0 : boundingBoxDiagonal(object->getShape());
}

// Chooses by object type: the centre of mass for surfaces, solids and curves, the coordinates
// themselves for a point. False means that the object has no such point.
bool getObjectReferencePoint(const WObject_Export* object, double& x, double& y, double& z) {
  if (object == nullptr) return false;
  if (object_type::isSurfaceOrSolid(object->getObjectType())) {
    if (const auto* shape = dynamic_cast<const WBaseShape*>(object)) return shape->getCentreOfMass(x, y, z);
    return false;
  }
  switch (object->getObjectType()) {
    case object_type::APoint:
      if (const auto* point = dynamic_cast<const WAPoint*>(object)) {
        point->getCoordinates(x, y, z);
        return true;
      }
      return false;
    case object_type::Line:
    case object_type::Circle:
    case object_type::GenericCurve:
      if (const auto* curve = dynamic_cast<const WBaseCurve*>(object)) return curve->getCentreOfMass(x, y, z);
      return false;
    case object_type::PolyCurve:
      if (const auto* polyCurve = dynamic_cast<const WPolyCurve*>(object)) return polyCurve->getCentreOfMass(x, y, z);
      return false;
    default: return false;
  }
}

bool compareWObjects(const WObject_Export* a, const WObject_Export* b) {
  // Works out both reference points anew on each call; canonicalOrder() does so once per object,
  // which suits long lists better.
  return QueltoSortWObject(a) < QueltoSortWObject(b);
}

double boundingBoxDiagonal(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0.0;
  Bnd_Box box;
  BRepBndLib::Add(shape, box, Standard_True);
  // Reading the limits of a void box would raise an exception.
  if (box.IsVoid()) return 0.0;
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  // A box of 3 by 4 by 12 gives 13.
  return std::sqrt((xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin) + (zmax - zmin) * (zmax - zmin));
}

// Returns positions, not objects: entry i is the input index of the object that comes i-th, so
// heights 1, 5 and 3 give 1, 2, 0. Null entries are allowed and sort as if they stood at the
// origin with size 0.
std::vector<std::size_t> canonicalOrder(const std::vector<const WObject_Export*>& objects) {
  struct Key {
    double point[3] = {0, 0, 0};
    double tie = 0.0;
    bool tieKnown = false;
  };
  std::vector<Key> keys(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i)
    getObjectReferencePoint(objects[i], keys[i].point[0], keys[i].point[1], keys[i].point[2]);
  // The tie value needs the object's bounding box: computed on first use and kept, so that every
  // comparison of one object sees the same value.
  auto tieOf = [&](std::size_t i) {
    Key& key = keys[i];
    if (!key.tieKnown) {
      key.tie = QueltoSortWObject(objects[i]).getSortTieValue();
      key.tieKnown = true;
    }
    return key.tie;
  };
  std::vector<std::size_t> order(objects.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A stable sort, so objects that agree in point and size keep their input order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return sort_order_detail::isBefore(
        keys[a].point, keys[b].point, [&] { return tieOf(a); }, [&] { return tieOf(b); });
  });
  return order;
}

}  // namespace qvx
