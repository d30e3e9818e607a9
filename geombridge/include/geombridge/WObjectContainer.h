#pragma once

// The collection type of the library's interface: object pointers in insertion order, each at most
// once, no null entries, with constant-time access by position and constant-time lookup of an
// object's position. It never owns its objects, except that deleteAll and remove(…, true) delete
// them. Tools hand out new containers in the canonical object order (sort).

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/PointerIndex.h"

#include <Standard_OutOfRange.hxx>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API WObjectContainer_Export {
public:
  virtual ~WObjectContainer_Export();
  // Appends the object; false, and nothing changes, for a null pointer or one already held.
  virtual bool add(WObject_Export* object) = 0;
  // Empties the container; the objects stay alive.
  virtual void clear() = 0;
  // Deletes every held object (position order) through its virtual destructor, then clears.
  virtual void deleteAll() = 0;
  // Takes the object out (the others keep their order) and deletes it when asked; false for a
  // null pointer or an object not held.
  virtual bool remove(WObject_Export* object, bool deleteObject) = 0;
  // Puts newObject at oldObject's position; oldObject is neither held nor deleted afterwards. False
  // for null or equal pointers or an oldObject not held. A newObject held at another position
  // raises Standard_DomainError and changes nothing.
  virtual bool replace(WObject_Export* oldObject, WObject_Export* newObject) = 0;
  // Empties this container (objects stay alive) and adds the other's objects in order; true when
  // this container is not empty afterwards. A null container counts as an empty one.
  virtual bool assign(const WObjectContainer_Export* other) = 0;
  virtual std::uint64_t size() const = 0;
  // The object at a 0-based position; null when the position is not below size().
  virtual WObject_Export* get(std::uint64_t index) const = 0;
  virtual bool isEmpty() const = 0;
  virtual bool contains(const WObject_Export* object) const = 0;
  // The 0-based position; -1 for a null pointer or an object not held.
  virtual std::int32_t indexOf(const WObject_Export* object) const = 0;
  // Reorders the objects by the canonical object order (stable).
  virtual void sort() = 0;
};

class GEOMBRIDGE_API WObjectContainer : public WObjectContainer_Export {
  using Items = std::vector<WObject_Export*>;

public:
  // Walks a snapshot of the container taken when begin or end was called: later changes of the
  // container do not reach an existing iterator. Dereferencing a position outside the snapshot
  // raises Standard_OutOfRange.
  class iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = WObject_Export*;
    using difference_type = std::ptrdiff_t;
    using pointer = WObject_Export* const*;
    using reference = WObject_Export*;

    iterator() = default;
    iterator(std::shared_ptr<const Items> snapshot, std::int32_t position)
        : FSnapshot(std::move(snapshot)), FPosition(position) {}

    WObject_Export* operator*() const {
      if (FSnapshot == nullptr || FPosition < 0 || static_cast<std::size_t>(FPosition) >= FSnapshot->size())
        throw Standard_OutOfRange("NCollection_IndexedMap::FindKey");
      return (*FSnapshot)[static_cast<std::size_t>(FPosition)];
    }
    iterator& operator++() {
      ++FPosition;
      return *this;
    }
    iterator operator++(int) {
      iterator previous = *this;
      ++FPosition;
      return previous;
    }
    // Iterators compare by position alone.
    bool operator==(const iterator& other) const { return FPosition == other.FPosition; }
    bool operator!=(const iterator& other) const { return FPosition != other.FPosition; }
    std::int32_t position() const { return FPosition; }

  private:
    std::shared_ptr<const Items> FSnapshot;
    std::int32_t FPosition = 0;
  };

  WObjectContainer();
  // Holds the same objects in the same order.
  WObjectContainer(const WObjectContainer& other);
  WObjectContainer& operator=(const WObjectContainer& other);
  ~WObjectContainer() override;

  bool add(WObject_Export* object) override;
  void clear() override;
  void deleteAll() override;
  bool remove(WObject_Export* object, bool deleteObject) override;
  bool replace(WObject_Export* oldObject, WObject_Export* newObject) override;
  bool assign(const WObjectContainer_Export* other) override;
  std::uint64_t size() const override { return FItems->size(); }
  WObject_Export* get(std::uint64_t index) const override {
    return index < FItems->size() ? (*FItems)[index] : nullptr;
  }
  bool isEmpty() const override { return FItems->empty(); }
  bool contains(const WObject_Export* object) const override;
  std::int32_t indexOf(const WObject_Export* object) const override;
  void sort() override;

  // Each call takes a snapshot (shared until the container next changes, so taking one is cheap).
  iterator begin() const { return iterator(FItems, 0); }
  iterator end() const { return iterator(FItems, static_cast<std::int32_t>(FItems->size())); }

  // Makes room for that many objects without rehashing.
  void reserve(std::size_t count);

private:
  // The item list to change: a private copy when an iterator still shares the current one.
  Items& items();
  // Puts the held objects in the given order (a permutation of them).
  void reorder(const Items& objects);

  std::shared_ptr<Items> FItems;
  PointerIndex FIndex;
};

}  // namespace qvx

// A new empty container, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::WObjectContainer_Export* CreateWObjectContainer();
