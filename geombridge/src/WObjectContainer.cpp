/*
 * Keeps an ordered list of distinct object pointers with an index from pointer to position. FItems
 * holds the order and FIndex the positions, and each change must leave the two in agreement. The
 * list is shared with running iterators and copied before it is modified, so writes go through
 * items(). The objects are not owned: they are deleted just by deleteAll() and by remove() when
 * asked.
 */
#include "geombridge/WObjectContainer.h"

#include "geombridge/SortOrder.h"
#include "geombridge/WObject.h"

#include <Standard_DomainError.hxx>

namespace qvx {

WObjectContainer_Export::~WObjectContainer_Export() = default;

WObjectContainer::WObjectContainer() : FItems(std::make_shared<Items>()) {}

// The list is duplicated but the objects are not; both containers then point to the same ones.
WObjectContainer::WObjectContainer(const WObjectContainer& other)
    : FItems(std::make_shared<Items>(*other.FItems)), FIndex(other.FIndex) {}

WObjectContainer& WObjectContainer::operator=(const WObjectContainer& other) {
  if (this != &other) {
    FItems = std::make_shared<Items>(*other.FItems);
    FIndex = other.FIndex;
  }
  return *this;
}

WObjectContainer::~WObjectContainer() = default;

WObjectContainer::Items& WObjectContainer::items() {
  // An iterator still walks the current list: it keeps that one, the container goes on with a copy.
  if (FItems.use_count() > 1) FItems = std::make_shared<Items>(*FItems);
  return *FItems;
}

void WObjectContainer::reserve(std::size_t count) {
  items().reserve(count);
  FIndex.reserve(count);
}

bool WObjectContainer::add(WObject_Export* object) {
  if (object == nullptr) return false;
  // The index refuses an object already held, so this must come before the push. The size before
  // the push is the new position: the fourth object gets 3.
  if (!FIndex.insert(object, FItems->size())) return false;
  items().push_back(object);
  return true;
}

void WObjectContainer::clear() {
  // Copying a shared list merely to empty it would be wasted work, so items() is not used here;
  // the iterator keeps the old list.
  if (FItems.use_count() > 1) FItems = std::make_shared<Items>();
  else FItems->clear();
  FIndex.clear();
}

void WObjectContainer::deleteAll() {
  // The list is taken out first, so that a destructor that asks this container sees it empty
  // rather than half deleted.
  const Items held = *FItems;
  clear();
  for (WObject_Export* object : held) delete object;
}

bool WObjectContainer::remove(WObject_Export* object, bool deleteObject) {
  if (object == nullptr) return false;
  const std::size_t* found = FIndex.find(object);
  if (found == nullptr) return false;
  // Copied out, because erasing the entry ends the life of what found points to.
  const std::size_t position = *found;
  FIndex.erase(object);
  Items& list = items();
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
  // What followed the removed object moves up by one: taking B from A, B, C, D changes C from 2 to
  // 1 and D from 3 to 2.
  for (std::size_t i = position; i < list.size(); ++i) *FIndex.find(list[i]) = i;
  // Deleted last, when list and index agree again, so a destructor that asks this container gets a
  // consistent answer.
  if (deleteObject) delete object;
  return true;
}

// The new object takes over the old one's position. If it is already held, the call throws before
// anything is changed.
bool WObjectContainer::replace(WObject_Export* oldObject, WObject_Export* newObject) {
  if (oldObject == nullptr || newObject == nullptr || oldObject == newObject) return false;
  const std::size_t* found = FIndex.find(oldObject);
  if (found == nullptr) return false;
  if (FIndex.find(newObject) != nullptr)
    throw Standard_DomainError("NCollection_IndexedMap::Substitute : Attempt to substitute existing key");
  const std::size_t position = *found;
  FIndex.erase(oldObject);
  FIndex.insert(newObject, position);
  items()[position] = newObject;
  return true;
}

// The result tells whether the container holds anything afterwards, so assigning null or an empty
// container gives false. Null entries and duplicates are passed over by add().
bool WObjectContainer::assign(const WObjectContainer_Export* other) {
  // Assigning a container to itself keeps it as it is (emptying it first would lose everything).
  if (other == this) return !isEmpty();
  clear();
  if (other == nullptr) return false;
  const std::uint64_t count = other->size();
  for (std::uint64_t i = 0; i < count; ++i) add(other->get(i));
  return !isEmpty();
}

bool WObjectContainer::contains(const WObject_Export* object) const { return FIndex.find(object) != nullptr; }

std::int32_t WObjectContainer::indexOf(const WObject_Export* object) const {
  const std::size_t* found = FIndex.find(object);
  return found == nullptr ? -1 : static_cast<std::int32_t>(*found);
}

void WObjectContainer::sort() {
  if (isEmpty()) return;
  // canonicalOrder returns positions in the present list: for A, B, C the order 2, 0, 1 yields C,
  // A, B.
  const std::vector<const WObject_Export*> objects(FItems->begin(), FItems->end());
  const std::vector<std::size_t> order = canonicalOrder(objects);
  Items sorted;
  sorted.reserve(order.size());
  for (std::size_t position : order) sorted.push_back((*FItems)[position]);
  reorder(sorted);
}

// The argument must hold exactly the objects already present, in a new order: each index lookup is
// dereferenced unchecked.
void WObjectContainer::reorder(const Items& objects) {
  Items& list = items();
  list = objects;
  for (std::size_t i = 0; i < list.size(); ++i) *FIndex.find(list[i]) = i;
}

}  // namespace qvx

qvx::WObjectContainer_Export* CreateWObjectContainer() { return new qvx::WObjectContainer(); }
