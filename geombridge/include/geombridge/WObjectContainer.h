#pragma once

// An ordered set of object pointers: insertion order is kept, each pointer at most once, no null
// entries. It never owns the objects.

#include "geombridge/GeomBridgeExport.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API WObjectContainer {
public:
  WObjectContainer();
  WObjectContainer(const WObjectContainer& other);
  WObjectContainer& operator=(const WObjectContainer& other);
  virtual ~WObjectContainer();

  // Appends the object; false, and nothing changes, for a null pointer or one already held.
  bool add(WObject_Export* object);
  std::size_t getCount() const { return FObjects.size(); }
  // The object at a 0-based position; null past the end.
  WObject_Export* get(std::size_t index) const;
  bool isEmpty() const { return FObjects.empty(); }
  bool contains(const WObject_Export* object) const;
  void clear();

private:
  std::vector<WObject_Export*> FObjects;
  std::unordered_map<const WObject_Export*, std::size_t> FIndex;
};

}  // namespace qvx
