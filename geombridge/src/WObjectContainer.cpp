#include "geombridge/WObjectContainer.h"

namespace qvx {

WObjectContainer::WObjectContainer() = default;
WObjectContainer::WObjectContainer(const WObjectContainer& other) = default;
WObjectContainer& WObjectContainer::operator=(const WObjectContainer& other) = default;
WObjectContainer::~WObjectContainer() = default;

bool WObjectContainer::add(WObject_Export* object) {
  if (object == nullptr || FIndex.count(object) != 0) return false;
  FIndex.emplace(object, FObjects.size());
  FObjects.push_back(object);
  return true;
}

WObject_Export* WObjectContainer::get(std::size_t index) const {
  return index < FObjects.size() ? FObjects[index] : nullptr;
}

bool WObjectContainer::contains(const WObject_Export* object) const {
  return object != nullptr && FIndex.count(object) != 0;
}

void WObjectContainer::clear() {
  FObjects.clear();
  FIndex.clear();
}

}  // namespace qvx
