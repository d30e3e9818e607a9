#pragma once

// A flat hash map from object addresses to positions: open addressing with linear probing in one
// array of (address, position) slots, so that a look-up touches one cache line in the common case.
// Used by the object container, whose look-ups must cost the same for ten thousand objects as for
// a million.

#include "geombridge/GeomBridgeExport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvx {

class GEOMBRIDGE_API PointerIndex {
public:
  std::size_t size() const { return FCount; }
  // The position stored for the address; null when it is not held.
  const std::size_t* find(const void* key) const;
  std::size_t* find(const void* key);
  // Stores the position for a new address; false, and nothing changes, when it is held already.
  bool insert(const void* key, std::size_t position);
  // Removes the address; false when it is not held.
  bool erase(const void* key);
  void clear();
  // Makes room for that many addresses without growing.
  void reserve(std::size_t count);

private:
  struct Slot {
    const void* key = nullptr;
    std::size_t position = 0;
  };
  std::size_t slotOf(const void* key) const;
  void rehash(std::size_t capacity);

  std::vector<Slot> FSlots;
  std::size_t FCount = 0;
  unsigned FShift = 64;
};

}  // namespace qvx
