// Tools with which the centre-line machinery picks the soil elements of a
// volume-modelled structure: the element dictionary (global element number
// to element, never owning), plane tests of elements, the side neighbours of
// an element and the split of a set of elements into side-connected regions.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/QvxVectorTypes.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

class TTriangleLocalCoordSystem;

struct TSoilElemGlobalIDHash {
  std::size_t operator()(TSoilElemGlobalID AID) const noexcept { return std::hash<std::int32_t>()(AID.FValue); }
};

// A hash map from global element number to element that refers to its
// elements and never owns them. Elements() hands them out in the data model's
// order (by global number), as the candidates of a cut.
class TElementDictionary {
public:
  TElementDictionary() = default;
  TElementDictionary(const TElementDictionary& AOther) : FItems(AOther.FItems) {}
  TElementDictionary& operator=(const TElementDictionary& AOther) {
    FItems = AOther.FItems;
    Changed();
    return *this;
  }

  int Count() const { return static_cast<int>(FItems.size()); }
  bool ContainsKey(TSoilElemGlobalID AID) const { return FItems.contains(AID); }
  // The element of the number, or null.
  TSoilElem* Find(TSoilElemGlobalID AID) const;
  // EListError "Duplicates not allowed" for a number already held.
  void Add(TSoilElem* AElement);
  void AddOrSetValue(TSoilElem* AElement);
  // Nothing for a number not held.
  void Remove(TSoilElemGlobalID AID);
  void Clear();
  // The elements by global number; safe to call from several threads while
  // nobody changes the dictionary.
  const std::vector<TSoilElem*>& Elements() const;

private:
  void Changed() { FSortedValid = false; }

  std::unordered_map<TSoilElemGlobalID, TSoilElem*, TSoilElemGlobalIDHash> FItems;
  mutable std::vector<TSoilElem*> FSorted;
  mutable bool FSortedValid = true;
  mutable std::mutex FSortedLock;
};

// Owns its regions.
using TElementRegions = std::vector<std::unique_ptr<TElementDictionary>>;

class TSoilElemUtils {
public:
  TSoilElemUtils() = delete;

  // True as soon as a node (updated coordinates) lies on the triangle's plane
  // within 1e-12, or once nodes were met below and above it, over all elements
  // together.
  static bool AnyElementIntersectsPlane(const std::vector<TSoilElem*>& AElements,
                                        const TTriangleLocalCoordSystem& APlane);
  // True when any node (undeformed coordinates) lies within 1e-12 of the plane
  // a·x + b·y + c·z + d = 0: the element touches it.
  static bool IsElementLiesOnPlane(const TSoilElem& ASoilElem, const TVector4d& APlane);
  // The elements that touch the plane (EListError for a number met twice).
  static std::unique_ptr<TElementDictionary> CreateElementsLiesOnAPlane(const std::vector<TSoilElem*>& ASoilElements,
                                                                        const TVector4d& APlane);
  // The global numbers of the side neighbours, by side kind 4 to 12.
  static std::vector<TSoilElemGlobalID> CreateAdjacentSoilElementsIDs(const TSoilElem& ASoilElem);
  // The regions joined by chains of side neighbours within the dictionary, in
  // the order its elements (by number) first meet them; breadth first.
  static TElementRegions CreateSoilElementsToConnectedRegions(const TElementDictionary& AElementsInfo);
};

}  // namespace qvx
