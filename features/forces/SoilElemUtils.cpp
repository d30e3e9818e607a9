/*
 * Keeps soil elements by global number, tests them against planes and groups them by side
 * neighbourhood. The dictionary's hash map has no useful order, so changes mark a sorted copy
 * stale and the next Elements() call rebuilds it. The region split starts from that sorted order
 * and looks numbers up in the same dictionary, so neighbours outside it are never followed.
 */
#include "features/forces/SoilElemUtils.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

#include "core/TriangleLocalCoordSystem.h"
#include "core/VectorGeometryDouble.h"
#include "model/Nodes.h"
#include "runtime/Exceptions.h"

namespace qvx {

// --- the dictionary -----------------------------------------------------------------------------------

TSoilElem* TElementDictionary::Find(TSoilElemGlobalID AID) const {
  const auto it = FItems.find(AID);
  return it == FItems.end() ? nullptr : it->second;
}

void TElementDictionary::Add(TSoilElem* AElement) {
  // A duplicate throws before Changed() runs; the element already held stays and the sorted copy
  // remains valid.
  if (!FItems.emplace(AElement->GlobalID(), AElement).second) throw EListError("Duplicates not allowed");
  Changed();
}

void TElementDictionary::AddOrSetValue(TSoilElem* AElement) {
  FItems[AElement->GlobalID()] = AElement;
  Changed();
}

void TElementDictionary::Remove(TSoilElemGlobalID AID) {
  if (FItems.erase(AID) > 0) Changed();
}

void TElementDictionary::Clear() {
  FItems.clear();
  Changed();
}

const std::vector<TSoilElem*>& TElementDictionary::Elements() const {
  const std::lock_guard<std::mutex> lock(FSortedLock);
  // Changes only clear the flag, so a batch of additions costs one sort, at the next call. The
  // reference returned is to this cached vector, whose contents a later rebuild replaces.
  if (!FSortedValid) {
    FSorted.clear();
    FSorted.reserve(FItems.size());
    for (const auto& [id, element] : FItems) FSorted.push_back(element);
    std::sort(FSorted.begin(), FSorted.end(),
              [](const TSoilElem* A, const TSoilElem* B) { return A->GlobalID() < B->GlobalID(); });
    FSortedValid = true;
  }
  return FSorted;
}

// --- plane tests and neighbours --------------------------------------------------------------------------

bool TSoilElemUtils::AnyElementIntersectsPlane(const std::vector<TSoilElem*>& AElements,
                                               const TTriangleLocalCoordSystem& APlane) {
  bool below = false, above = false;
  for (const TSoilElem* element : AElements) {
    for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
      // The third local coordinate is the signed height over the plane: with 0.5 in one element
      // and -0.2 in a later one the result is true, although neither element crosses the plane.
      const double w = APlane.GlobalToLocal(element->NodeAt(k).UpdatedCoord())[2];
      if (std::fabs(w) <= 1e-12) return true;
      if (w < -1e-12) below = true;
      if (w > 1e-12) above = true;
    }
    if (below && above) return true;
  }
  return false;
}

bool TSoilElemUtils::IsElementLiesOnPlane(const TSoilElem& ASoilElem, const TVector4d& APlane) {
  for (std::int32_t k = 0; k < ASoilElem.NodeCount(); ++k)
    if (std::fabs(SignedDistanceToPlane(ASoilElem.NodeAt(k).Coord(), APlane)) <= 1e-12) return true;
  return false;
}

std::unique_ptr<TElementDictionary> TSoilElemUtils::CreateElementsLiesOnAPlane(
    const std::vector<TSoilElem*>& ASoilElements, const TVector4d& APlane) {
  auto result = std::make_unique<TElementDictionary>();
  for (TSoilElem* element : ASoilElements)
    if (IsElementLiesOnPlane(*element, APlane)) result->Add(element);
  return result;
}

std::vector<TSoilElemGlobalID> TSoilElemUtils::CreateAdjacentSoilElementsIDs(const TSoilElem& ASoilElem) {
  std::vector<TSoilElemGlobalID> ids;
  // Side kinds the element does not support are skipped, and a side without a neighbour adds
  // nothing.
  for (int k = 4; k <= 12; ++k) {
    const auto side = static_cast<TModelComponentType>(k);
    if (!ASoilElem.SupportsSideType(side)) continue;
    if (const TSoilElem* neighbour = ASoilElem.GetAdjacentElement(side)) ids.push_back(neighbour->GlobalID());
  }
  return ids;
}

TElementRegions TSoilElemUtils::CreateSoilElementsToConnectedRegions(const TElementDictionary& AElementsInfo) {
  TElementRegions regions;
  std::unordered_set<TSoilElemGlobalID, TSoilElemGlobalIDHash> visited;
  std::deque<TSoilElemGlobalID> queue;
  for (TSoilElem* start : AElementsInfo.Elements()) {
    if (visited.contains(start->GlobalID())) continue;
    queue.push_back(start->GlobalID());
    regions.push_back(std::make_unique<TElementDictionary>());
    TElementDictionary& region = *regions.back();
    while (!queue.empty()) {
      const TSoilElemGlobalID id = queue.front();
      queue.pop_front();
      // An element is marked when it leaves the queue, so several neighbours may queue it first.
      // With 1, 2 and 3 mutually adjacent, 1 queues 2 and 3, then 2 queues 3 again; without this
      // check the second 3 would make region.Add throw.
      if (!visited.insert(id).second) continue;
      TSoilElem* element = AElementsInfo.Find(id);
      region.Add(element);
      for (const TSoilElemGlobalID n : CreateAdjacentSoilElementsIDs(*element))
        if (AElementsInfo.ContainsKey(n) && !visited.contains(n)) queue.push_back(n);
    }
  }
  return regions;
}

}  // namespace qvx
