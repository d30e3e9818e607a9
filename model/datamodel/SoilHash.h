// The spatial hash of the active soil elements, over undeformed or updated
// coordinates: finds the element that holds a point. Built on the first search
// and freed whenever another step is loaded.
#pragma once

namespace qvx {

class TSoilHash {
public:
  TSoilHash() = default;
  TSoilHash(const TSoilHash&) = delete;
  TSoilHash& operator=(const TSoilHash&) = delete;
};

}  // namespace qvx
