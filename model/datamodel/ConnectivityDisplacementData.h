// Directions in which doubled nodes are drawn apart from their twins.
//
// Interfaces and discontinuities double the mesh nodes: the two nodes of a pair
// sit at the same place, so a plot of the mesh cannot show that the two sides
// are separate. Every such node gets a direction that moves it away from its
// twin; the custom nodes of 3D structure connections get a direction of their
// own. The data model clears the data, fills it after post-processing its
// structures and normalises it; the node data providers deliver a node's
// vector as the connectivity contour types, and the vectors are rescaled when
// the length unit of the presentation changes.
#pragma once

#include <unordered_map>

#include "core/QvxPoint.h"
#include "model/Nodes.h"

namespace qvx {

class TStructure;
class TStructureList;

class TConnectivityDisplacementData {
public:
  TConnectivityDisplacementData() = default;
  TConnectivityDisplacementData(const TConnectivityDisplacementData&) = delete;
  TConnectivityDisplacementData& operator=(const TConnectivityDisplacementData&) = delete;

  void Clear();
  // Gathers the directions of the interfaces and discontinuities of the list
  // (each discontinuity also seen from its other side), then in 3D the
  // directions of the structure connections. A plate-plate connection with
  // fewer than two node pairs raises the list's index error; what was gathered
  // until then stays.
  void Fill(bool AIs3D, const TStructureList& AStructureList);
  // Every vector scaled to length 1 (a vector of length 0 stays as it is).
  void Normalize();
  // Every vector multiplied by AFactor, unless AFactor is 1.
  void ConvertValues(double AFactor);

  // The node's vector; (0, 0, 0) for a node without one.
  TQvxPointRec GetConnectivityDisplacement(const TNode& ANode) const;
  TQvxPointRec GetConnectivityDisplacementStructure(const TNode& ANode) const;
  bool HasAnyConnectivityDisplacement() const {
    return !FNodeDisplacements.empty() || !FNodeDisplacementsStructure.empty();
  }
  bool HasConnectivityDisplacement(const TNode& ANode) const { return FNodeDisplacements.contains(ANode); }
  // Replaces (or adds) the node's vector.
  void SetConnectivityDisplacement(const TNode& ANode, const TQvxPointRec& AVector) {
    FNodeDisplacements[ANode] = AVector;
  }

private:
  using TNodeVectors = std::unordered_map<TNode, TQvxPointRec, TNodeHandleHash>;
  // Node ID -> whether the node is a middle node whose vector is still zero.
  using TMiddleNodeFlags = std::unordered_map<std::int32_t, bool>;

  static void addVector(TNodeVectors& AVectors, const TNode& ANode, const TQvxPointRec& AVector);
  TQvxPointRec accumulated(const TNode& ANode) const;

  void determinePerpendicularOffsets(bool AIs3D, const TStructure& AElement);
  void identifyMiddleNodes(const TStructure& AElement, TMiddleNodeFlags& AFlags) const;
  void offsetEdgeNodes(const TStructure& AElement, const TMiddleNodeFlags& AFlags);
  void determineCoplanarOffsets2D(const TStructure& AElement);
  void determineConnectionOffsets(const TStructureList& AStructureList);

  TNodeVectors FNodeDisplacements;
  TNodeVectors FNodeDisplacementsStructure;
};

}  // namespace qvx
