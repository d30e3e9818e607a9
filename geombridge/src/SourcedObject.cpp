#include "geombridge/SourcedObject.h"

#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/SortOrder.h"
#include "geombridge/WBaseCurve.h"
#include "geombridge/WBaseShape.h"

#include <algorithm>

namespace qvx {

SourcedObject_Export::~SourcedObject_Export() = default;

SourcedObject::SourcedObject(WObject_Export* heldObject) : object(heldObject) {}

SourcedObject::~SourcedObject() {
  sources.clear();
  delete object;
}

std::size_t SourcedObject::getSourceCount() const { return sources.getCount(); }

const WObject_Export* SourcedObject::getSource(std::size_t index) const { return sources.get(index); }

WObject_Export* SourcedObject::getObject() const { return object; }

int SourcedObject::getObjectType() const { return object != nullptr ? object->getObjectType() : 0; }

int SourcedObject::getShapeKind() const { return object != nullptr ? object->getShapeKind() : 0; }

WObject_Export* SourcedObject::cloneObject() const {
  if (object == nullptr) return nullptr;
  switch (object->getShapeKind()) {
    case 1:
    case 3:
      if (const auto* point = dynamic_cast<const WAPoint*>(object)) return point->clone();
      if (const auto* polyCurve = dynamic_cast<const WPolyCurve*>(object)) return polyCurve->clone();
      return nullptr;
    case 2:
      if (const auto* curve = dynamic_cast<const WBaseCurve*>(object)) return curve->clone();
      return nullptr;
    case 4:
    case 5:
      if (const auto* shape = dynamic_cast<const WBaseShape*>(object)) return shape->clone();
      return nullptr;
    default:
      return nullptr;
  }
}

void sortSourcedObjects(std::vector<SourcedObject*>& objects) {
  std::stable_sort(objects.begin(), objects.end(), [](const SourcedObject* a, const SourcedObject* b) {
    return compareWObjects(a->getObject(), b->getObject());
  });
}

}  // namespace qvx
