// The material points of a material-point-method model by position: one
// three-dimensional k-d tree of all material points per new-kernel mesh,
// result set and step, kept for the whole run, and the query for the material
// points within a sphere, nearest first.
//
// The trees live in a process-wide cache guarded by a mutex (result data may be
// asked from worker threads). A cache entry holds references to its mesh and
// result set, so the objects a key names stay alive as long as their tree and
// a later object can never take over an earlier one's tree by its address.
// initializeSections() makes the cache and finalizeSections() frees it with
// all trees.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/sections/KDimensionalTree.h"
#include "model/MaterialPoints.h"
#include "runtime/Exceptions.h"

namespace qvx {

class IMesh;
class IResults;

QVX_DECLARE_EXCEPTION(EMaterialPointTools, Exception);

struct TMaterialPointInfoRec {
  TMaterialPointWithCoordinateRec FMaterialPointWithCoordinateRec;
  double FDistance = 0.0;  // from the query centre

  void Initialize(std::uint64_t AMaterialPointID, double AX, double AY, double AZ, double ADistance) {
    FMaterialPointWithCoordinateRec.Initialize(AMaterialPointID, AX, AY, AZ);
    FDistance = ADistance;
  }
};

using TMaterialPointsTree = TKDimensionalTree<TMaterialPointWithCoordinateRec>;

class TMaterialPointsTemporaryInterface {
public:
  // The tree of all material points of the mesh with the results' coordinates
  // for that step, built on first request: the points in element order and,
  // within an element, in the order of its material points. A failing query
  // of the new kernel raises EMaterialPointTools (and nothing is cached).
  static std::shared_ptr<const TMaterialPointsTree> GetMaterialPointsTree(const std::shared_ptr<IMesh>& AMesh,
                                                                          const std::shared_ptr<IResults>& AResults,
                                                                          std::int32_t AStepNr);
  // The material points within ARadius of the centre, nearest first (equal
  // distances in the tree's order), at most AMaxResultCount of them (0: all).
  static std::vector<TMaterialPointWithCoordinateRec> CreateMaterialPointsList_PointsInSphere(
      const std::shared_ptr<IMesh>& AMesh, const std::shared_ptr<IResults>& AResults, std::int32_t AStepNr,
      double ACenterX, double ACenterY, double ACenterZ, double ARadius, std::int32_t AMaxResultCount);

  // The number of trees in the cache.
  static std::size_t CachedTreeCount();
  // Makes the cache (when missing) and frees it with all its trees.
  static void InitializeCache();
  static void FinalizeCache();
};

}  // namespace qvx
