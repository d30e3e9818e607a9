#include "geombridge/SourcedObject.h"

#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/SortOrder.h"
#include "geombridge/WBaseCurve.h"
#include "geombridge/WBaseShape.h"

namespace qvx {

SourcedObject_Export::~SourcedObject_Export() = default;

SourcedObject::SourcedObject(WObject_Export* heldObject) : object(heldObject) {}

SourcedObject::SourcedObject(std::unique_ptr<WObject_Export> heldObject) : object(std::move(heldObject)) {}

SourcedObject::~SourcedObject() = default;

std::size_t SourcedObject::getSourceCount() const { return sources.size(); }

const WObject_Export* SourcedObject::getSource(std::size_t index) const { return sources.get(index); }

WObject_Export* SourcedObject::getObject() const { return object.get(); }

int SourcedObject::getObjectType() const { return object != nullptr ? object->getObjectType() : 0; }

int SourcedObject::getShapeKind() const { return object != nullptr ? object->getShapeKind() : 0; }

WObject_Export* SourcedObject::cloneObject() const {
  if (object == nullptr) return nullptr;
  switch (object->getShapeKind()) {
    case shape_kind::Point:
    case shape_kind::Wire:
      if (const auto* point = dynamic_cast<const WAPoint*>(object.get())) return point->clone();
      if (const auto* polyCurve = dynamic_cast<const WPolyCurve*>(object.get())) return polyCurve->clone();
      return nullptr;
    case shape_kind::Curve:
      if (const auto* curve = dynamic_cast<const WBaseCurve*>(object.get())) return curve->clone();
      return nullptr;
    case shape_kind::OpenSurface:
    case shape_kind::ClosedSurfaceOrSolid:
      if (const auto* shape = dynamic_cast<const WBaseShape*>(object.get())) return shape->clone();
      return nullptr;
    default:
      return nullptr;
  }
}

bool SourcedObject::hasSameSources(const SourcedObject* other) const {
  if (other == nullptr || other->sources.size() != sources.size()) return false;
  for (std::uint64_t i = 0; i < other->sources.size(); ++i)
    if (!sources.contains(other->sources.get(i))) return false;
  return true;
}

bool SourcedObject::sourcesMatchKind() const {
  const int kind = getShapeKind();
  const auto isCurveKind = [](int k) { return k == shape_kind::Curve || k == shape_kind::Wire; };
  for (const WObject_Export* source : sources) {
    const int sourceKind = source->getShapeKind();
    if (sourceKind != kind && !(isCurveKind(sourceKind) && isCurveKind(kind))) return false;
  }
  return true;
}

bool SourcedObject::hasSource(const WObject_Export* source) const { return sources.contains(source); }

void sortSourcedObjects(std::vector<SourcedObject*>& objects) {
  std::vector<const WObject_Export*> held;
  held.reserve(objects.size());
  for (const SourcedObject* object : objects) held.push_back(object != nullptr ? object->getObject() : nullptr);
  const std::vector<std::size_t> order = canonicalOrder(held);
  std::vector<SourcedObject*> sorted;
  sorted.reserve(objects.size());
  for (std::size_t position : order) sorted.push_back(objects[position]);
  objects.swap(sorted);
}

}  // namespace qvx
