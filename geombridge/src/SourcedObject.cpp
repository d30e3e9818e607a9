/*
 * Ties an owned object to a list of source objects and answers questions about those sources:
 * membership, equality with another holder's list, and agreement of shape kinds. It also sorts
 * lists of such holders by the objects they hold.
 */
#include "geombridge/SourcedObject.h"

#include "geombridge/ModellingSupport.h"
#include "geombridge/SortOrder.h"
#include "geombridge/WObject.h"

namespace qvx {

SourcedObject_Export::~SourcedObject_Export() = default;

// Takes ownership of the raw pointer; the caller must not delete it afterwards.
SourcedObject::SourcedObject(WObject_Export* heldObject) : object(heldObject) {}

SourcedObject::SourcedObject(std::unique_ptr<WObject_Export> heldObject) : object(std::move(heldObject)) {}

SourcedObject::~SourcedObject() = default;

std::size_t SourcedObject::getSourceCount() const { return sources.size(); }

const WObject_Export* SourcedObject::getSource(std::size_t index) const { return sources.get(index); }

WObject_Export* SourcedObject::getObject() const { return object.get(); }

int SourcedObject::getObjectType() const { return object != nullptr ? object->getObjectType() : 0; }

int SourcedObject::getShapeKind() const { return object != nullptr ? object->getShapeKind() : 0; }

// The copy is released from its smart pointer, so it belongs to the caller.
WObject_Export* SourcedObject::cloneObject() const { return qvx::cloneObject(object.get()).release(); }

// Order does not matter: {A, B} matches {B, A}. The counts are compared first, so {A} does not
// match {A, B} although A is found in both.
bool SourcedObject::hasSameSources(const SourcedObject* other) const {
  if (other == nullptr || other->sources.size() != sources.size()) return false;
  for (std::uint64_t i = 0; i < other->sources.size(); ++i)
    if (!sources.contains(other->sources.get(i))) return false;
  return true;
}

// Curves and wires count as one kind here, other kinds must be equal. Without sources the answer
// is true.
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
  // A null entry is passed on as null, so that positions in held and objects agree and the order
  // can be applied to objects.
  for (const SourcedObject* object : objects) held.push_back(object != nullptr ? object->getObject() : nullptr);
  const std::vector<std::size_t> order = canonicalOrder(held);
  std::vector<SourcedObject*> sorted;
  sorted.reserve(objects.size());
  for (std::size_t position : order) sorted.push_back(objects[position]);
  objects.swap(sorted);
}

}  // namespace qvx
