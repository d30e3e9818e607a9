// Where a scene draws a node, a stress point or a structure node: the model
// coordinate, moved by the connectivity offset (which separates interfaces and
// structures from the soil in connectivity plots), by the scaled displacement in
// a deformed-mesh view, replaced by the updated coordinate in views of
// updated-mesh results, and pushed apart cluster by cluster in an exploded view.
// Every record of a view asks the one helper of its scene builder, so all of
// them agree on where a point is.
//
// Soil-node positions can be cached for one building pass (new-kernel and
// material-point models, whose result lookups are dear). The cache keeps the
// position before the explosion, keyed by node: a node shared by two clusters
// is looked up once and then exploded with each element's own cluster.
#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "core/QvxPoint.h"
#include "runtime/Object.h"

namespace qvx {

class TDataModel;
class TDisplayManager;
class TNode;
class TSoilElem;
class TStressPoint;
class TStructure;

// What the helper reads of its scene builder; both are asked at each call, so
// a project switch of the scene builder is followed.
class IDeformationSource {
public:
  virtual TDisplayManager& GetDisplayManager() const = 0;
  virtual TDataModel& GetDataModel() const = 0;

protected:
  ~IDeformationSource() = default;
};

class TDeformationHelper : public TObject {
public:
  explicit TDeformationHelper(const IDeformationSource& AVisualization) : FVisualization(AVisualization) {}

  std::string ClassName() const override { return "TDeformationHelper"; }

  // On for new-kernel and material-point models, off otherwise. Positions may
  // be asked from several threads at once either way.
  void EnableSoilElemPositionCaching();
  // Off, and both caches emptied.
  void DisableSoilElemPositionCaching();
  bool IsCachingEnabled() const { return FIsCachingEnabled; }
  // Nodes held in the two caches together.
  std::size_t CachedPositionCount() const;

  TQvxPointRec GetNodePosition(const TNode& ANode, bool AUseConnectivityOffset, TStructure* AStructure,
                               TSoilElem* ASoilElem) const;
  TQvxPointRec GetSoilNodePosition(TSoilElem* ASoilElem, const TNode& ANode, bool AUseConnectivityOffset);
  TQvxPointRec GetStressPointPosition(TSoilElem* ASoilElem, TStressPoint& AStressPoint) const;
  TQvxPointRec GetSoilStressPointPosition(TSoilElem* ASoilElem, TStressPoint& AStressPoint) const;
  TQvxPointRec GetStructureNodePosition(TStructure* AStructure, const TNode& ANode, bool AUseConnectivityOffset) const;
  // The unit normal of a deformed plate at one of its nodes, from the node's two
  // neighbours in the plate; unscaled when shorter than the tolerance (zero when
  // the neighbours coincide with the node).
  TQvxPointRec GetDeformedPlateNodeNormal(TStructure* AStructure, const TNode& ANode) const;

  // Below this a normal is left unscaled.
  static constexpr double NormalLengthTolerance = 1e-10;

private:
  // The explosion of a soil position with the cluster of ASoilElem.
  TQvxPointRec explodeSoil(TSoilElem* ASoilElem, const TQvxPointRec& APosition) const;
  double displacementComponentAt(int AComponent, const TQvxPointRec& APosition) const;

  const IDeformationSource& FVisualization;
  // The caches are read and filled from the scene passes' threads at once.
  mutable std::shared_mutex FCacheLock;
  std::unordered_map<std::int32_t, TQvxPointRec> FWithConnectivityOffsetCache;
  std::unordered_map<std::int32_t, TQvxPointRec> FWithoutConnectivityOffsetCache;
  bool FIsCachingEnabled = false;
};

}  // namespace qvx
