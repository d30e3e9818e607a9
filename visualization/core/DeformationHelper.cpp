/*
 * Computes where nodes, stress points and structure nodes are drawn from the current state of the
 * display manager and the data model. GetNodePosition gives a position before explosion; the soil
 * and structure methods build on it and add the explosion last. Soil-node positions can pass
 * through two caches, one with and one without the connectivity offset, guarded by a shared mutex.
 * Only disabling the caching empties them, so it has to be disabled before the step or the
 * deformation scale changes, or old positions would still be returned.
 */
#include "visualization/core/DeformationHelper.h"

#include <cmath>
#include <initializer_list>
#include <mutex>
#include <shared_mutex>

#include "core/Box.h"
#include "model/Nodes.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "project/StructureCoordSystem.h"
#include "runtime/Lists.h"
#include "visualization/core/DisplayManager.h"

namespace qvx {
namespace {

using enum TStructureType;

// The structure types asked, in this order, for a displacement the soil does
// not give (linear then planar ones, ascending by type).
constexpr std::initializer_list<TStructureType> kFallbackStructureTypes = {
    fsBeam,      fsPlate2D,         fsEmbeddedPile,    fsVolumePile, fsNodeToNodeAnchor, fsAnchorGroutBody,
    fsGeoGrid2D, fsEmbeddedPileRow, fsDiscontinuity2D, fsCable2D,    fsCable3D,          fsPlate,
    fsInterface, fsGeoGrid,         fsSurfaceDrain,    fsAddedMass,  fsDiscontinuity3D};

TQvxPointRec modelCenter(TDataModel& AModel) {
  TQvxPoint& center = AModel.GeometryBounds().CenterPoint();
  return center.AsQvxPointRec();
}

}  // namespace

// The flag is a plain bool outside the lock, so it has to be switched while no other thread asks
// for positions. Entries already in the caches are kept.
void TDeformationHelper::EnableSoilElemPositionCaching() {
  TDataModel& model = FVisualization.GetDataModel();
  FIsCachingEnabled = model.IsTessik() || model.IsMPM();
}

void TDeformationHelper::DisableSoilElemPositionCaching() {
  FIsCachingEnabled = false;
  const std::unique_lock<std::shared_mutex> writing(FCacheLock);
  FWithConnectivityOffsetCache.clear();
  FWithoutConnectivityOffsetCache.clear();
}

// A node cached both with and without the offset counts twice.
std::size_t TDeformationHelper::CachedPositionCount() const {
  const std::shared_lock<std::shared_mutex> reading(FCacheLock);
  return FWithConnectivityOffsetCache.size() + FWithoutConnectivityOffsetCache.size();
}

TQvxPointRec TDeformationHelper::GetNodePosition(const TNode& ANode, bool AUseConnectivityOffset,
                                                 TStructure* AStructure, TSoilElem* ASoilElem) const {
  TDisplayManager& display = FVisualization.GetDisplayManager();
  TDataModel& model = FVisualization.GetDataModel();
  TQvxPointRec result = ANode.Coord();
  bool hidden = false;
  if (AUseConnectivityOffset) {
    // Plates and beams have an offset looked up for the structure itself; other structures, and
    // soil without a structure, take the one of the soil node.
    const bool onStructureNode =
        AStructure && (AStructure->StructureType() == fsPlate || AStructure->StructureType() == fsPlate2D ||
                       AStructure->StructureType() == fsBeam);
    const TQvxPointRec offset =
        onStructureNode
            ? model.GetStructureNodeContourTypeVector(TContourType::ctCUtot, AStructure, ANode, false, &hidden)
            : model.GetSoilNodeContourTypeVector(TContourType::ctCUtot, ASoilElem, ANode, AStructure, 0, 0, false,
                                                 &hidden);
    // A hidden offset leaves the node at its own coordinate instead of moving it by a meaningless
    // vector.
    if (!hidden) {
      const double coefficient =
          AStructure ? TDisplayManager::GetConnectivityOffsetCoefficient(AStructure->StructureType()) : 1.0;
      result = result + coefficient * display.ScaleConnectivityVector(offset);
    }
  }
  if (display.IsDeformedMesh()) {
    const TQvxPointRec displacement =
        model.GetSoilNodeContourTypeVector(TContourType::ctUtot, ASoilElem, ANode, AStructure, 0, 0, false, &hidden);
    if (!hidden) result = result + display.ScaleDeformationUsingStorageMeshDistance(displacement);
  } else if (display.DeformedResultView()) {
    // Replaces the whole result, including a connectivity offset added above, while the deformed
    // mesh adds to it.
    result = ANode.GetUpdatedCoord();
  }
  return result;
}

// Below 1 the factor shrinks each cluster about its own centre; from 1 on it shifts the cluster as
// a whole away from the model centre. With a cluster centre at 10, a model centre at 4 and a point
// at 12, factor 0.8 gives 10 + 0.8 * 2 = 11.6 and factor 1.5 gives 12 + 0.5 * 6 = 15. At exactly 1
// nothing moves.
TQvxPointRec TDeformationHelper::explodeSoil(TSoilElem* ASoilElem, const TQvxPointRec& APosition) const {
  TDisplayManager& display = FVisualization.GetDisplayManager();
  if (!ASoilElem || !ASoilElem->Cluster() || !display.DoExplode()) return APosition;
  const TQvxPointRec& center = ASoilElem->Cluster()->CenterPoint();
  const double f = display.ExplodeFactor();
  if (f < 1) return center + f * (APosition - center);
  return APosition + (f - 1) * (center - modelCenter(FVisualization.GetDataModel()));
}

TQvxPointRec TDeformationHelper::GetSoilNodePosition(TSoilElem* ASoilElem, const TNode& ANode,
                                                     bool AUseConnectivityOffset) {
  if (!FIsCachingEnabled)
    return explodeSoil(ASoilElem, GetNodePosition(ANode, AUseConnectivityOffset, nullptr, ASoilElem));
  auto& cache = AUseConnectivityOffset ? FWithConnectivityOffsetCache : FWithoutConnectivityOffsetCache;
  {
    const std::shared_lock<std::shared_mutex> reading(FCacheLock);
    // The entry is read while the lock is still held, since emptying the cache would destroy what
    // the iterator points at.
    if (const auto it = cache.find(ANode.ID()); it != cache.end()) return explodeSoil(ASoilElem, it->second);
  }
  // Found outside the lock; a thread that found it meanwhile keeps its own (the same) value.
  const TQvxPointRec position = GetNodePosition(ANode, AUseConnectivityOffset, nullptr, ASoilElem);
  {
    const std::unique_lock<std::shared_mutex> writing(FCacheLock);
    cache.try_emplace(ANode.ID(), position);
  }
  return explodeSoil(ASoilElem, position);
}

// Takes no connectivity offset and no explosion; GetSoilStressPointPosition adds the latter.
TQvxPointRec TDeformationHelper::GetStressPointPosition(TSoilElem* ASoilElem, TStressPoint& AStressPoint) const {
  TDisplayManager& display = FVisualization.GetDisplayManager();
  if (display.IsDeformedMesh()) {
    const auto displacement = FVisualization.GetDataModel().GetSoilStressPointContourTypeVector(
        TContourType::ctUtot, ASoilElem, &AStressPoint, 0, 0);
    return AStressPoint.Coord() +
           display.ScaleDeformationUsingStorageMeshDistance(displacement.value_or(TQvxPointRec{}));
  }
  if (display.DeformedResultView()) return AStressPoint.UpdatedCoord();
  return AStressPoint.Coord();
}

TQvxPointRec TDeformationHelper::GetSoilStressPointPosition(TSoilElem* ASoilElem, TStressPoint& AStressPoint) const {
  return explodeSoil(ASoilElem, GetStressPointPosition(ASoilElem, AStressPoint));
}

// Asks the soil first and then the structures, and gives NaN when none of them has a value.
// AComponent must be 0, 1 or 2, as it indexes the array unchecked.
double TDeformationHelper::displacementComponentAt(int AComponent, const TQvxPointRec& APosition) const {
  static constexpr TContourType kComponents[] = {TContourType::ctUx, TContourType::ctUy, TContourType::ctUz};
  const TContourType type = kComponents[AComponent];
  TDataModel& model = FVisualization.GetDataModel();
  bool hidden = false;
  const double soil = model.GetContourTypeDataAtPosition(type, APosition, 0, 0, false, {}, false, &hidden);
  // A hidden soil value is passed over even when it is finite.
  if (!hidden && std::isfinite(soil)) return soil;
  // The first finite value wins, so the order of the list decides where structures of several
  // types meet.
  for (TStructureType structureType : kFallbackStructureTypes) {
    const double value = model.GetStructureContourTypeDataAtPosition(type, structureType, APosition, false, {});
    if (std::isfinite(value)) return value;
  }
  return NAN;
}

TQvxPointRec TDeformationHelper::GetStructureNodePosition(TStructure* AStructure, const TNode& ANode,
                                                          bool AUseConnectivityOffset) const {
  TDisplayManager& display = FVisualization.GetDisplayManager();
  TDataModel& model = FVisualization.GetDataModel();
  TQvxPointRec result;
  const TStructureType type = AStructure->StructureType();
  // Loads take their position from the results instead of the node's coordinate, and their
  // displacement is looked up at that position. The connectivity offset does not apply to them.
  if (type == fsLineLoad || type == fsPointLoad) {
    bool hidden = false;
    result =
        model.ResultData()->GetStructureNodeContourTypeVector(TContourType::ctXYZ, AStructure, ANode, false, &hidden);
    if (display.IsDeformedMesh()) {
      // An undefined component moves nothing.
      TQvxPointRec displacement;
      // The pointers let one loop fill X, Y and Z with the same index that displacementComponentAt
      // takes.
      double* components[] = {&displacement.X, &displacement.Y, &displacement.Z};
      for (int i = 0; i < 3; ++i) {
        const double value = displacementComponentAt(i, result);
        *components[i] = std::isfinite(value) ? value : 0.0;
      }
      result = result + display.ScaleDeformationUsingStorageMeshDistance(displacement);
    }
  } else {
    result = GetNodePosition(ANode, AUseConnectivityOffset, AStructure, nullptr);
  }
  // The structure moves as a whole, by its local origin: with the origin at 10, the model centre
  // at 4 and factor 1.5 it shifts by 3. Factors below 1, which shrink soil clusters, leave
  // structures where they are.
  if (display.DoExplode() && display.ExplodeFactor() > 1)
    result = result + (display.ExplodeFactor() - 1) * (AStructure->LocalCoords().Location - modelCenter(model));
  return result;
}

TQvxPointRec TDeformationHelper::GetDeformedPlateNodeNormal(TStructure* AStructure, const TNode& ANode) const {
  const auto& nodes = AStructure->Nodes();
  const int n = nodes.Count();
  const int i = AStructure->GetLocalNodeIndex(ANode);
  // Checked first, because a negative index would otherwise go into the neighbour arithmetic
  // below.
  if (i < 0) lists_detail::RaiseArgumentOutOfRange();
  // Of six nodes, index 0 takes nodes 5 and 1, index 1 takes 3 and 2, and index 5 takes 1 and 0.
  // Where corner and midside nodes alternate around the edge, the nodes before and after an odd
  // one lie on the same side, and their cross product would vanish on a straight side. Both
  // choices turn the same way round, so the normals of one plate point to the same side.
  const int first = i % 2 == 1 ? (i + 2) % n : (i + n - 1) % n;
  const int second = (i + 1) % n;
  // All three positions leave out the connectivity offset, so the normal follows the deformed
  // shape alone.
  const TQvxPointRec p = GetStructureNodePosition(AStructure, ANode, false);
  const TQvxPointRec a = GetStructureNodePosition(AStructure, nodes[first], false);
  const TQvxPointRec b = GetStructureNodePosition(AStructure, nodes[second], false);
  TQvxPointRec normal = TQvxPointRec::Cross(a - p, b - p);
  const double length = normal.Length();
  if (length > NormalLengthTolerance) normal = (1.0 / length) * normal;
  return normal;
}

}  // namespace qvx
