// Smoothing of structure results. Structural elements carry forces per element
// node, and adjacent elements give different values at a shared node. The
// smoother averages them per node over each curved structure group, weighting
// every element with one over its area or length, and writes one smoothed
// record per element node into the list the caller names for each structure
// (the smoothed forces, or those that ignore discontinuities).
//
// Embedded beams then get their unsmoothed skin tractions back at the nodes
// where the surrounding soil changes between linear elastic and other
// behaviour, so that the jump in traction stays visible there.
#pragma once

#include <functional>

#include "model/datamodel/StructureGroups.h"

namespace qvx {

class TSmoothingStrategy;
class TSoilElemList;
class TStructure;
class TStructureForcesList;

// The list that receives a structure's smoothed records.
using TGetResultForcesFun = std::function<TStructureForcesList&(TStructure& AStructure)>;

class TStructureStressSmoother {
public:
  // The groups must have been built with the same strategy; nothing is owned.
  // ASoilElements: the model's soil elements (the embedded beams' soil).
  TStructureStressSmoother(const TSmoothingStrategy& ASmoothingStrategy,
                           const TStructureGroupList& ASmallLargeStructureGroups,
                           const TStructureGroupList& ACurvedStructureGroups, TGetResultForcesFun AGetResultForcesFun,
                           const TSoilElemList& ASoilElements);
  TStructureStressSmoother(const TStructureStressSmoother&) = delete;
  TStructureStressSmoother& operator=(const TStructureStressSmoother&) = delete;

  // Smooths plates, geogrids, interfaces, beams, embedded beams and
  // discontinuities (other kinds are left alone), then restores the embedded
  // beams' tractions at soil changes.
  void Execute();

private:
  void smoothCurvedGroupsOfType(TStructureType AStructureType);
  void restoreTractionsAtSoilChanges();

  const TSmoothingStrategy& FSmoothingStrategy;
  const TStructureGroupList& FSmallLargeStructureGroups;
  const TStructureGroupList& FCurvedStructureGroups;
  TGetResultForcesFun FGetResultForcesFun;
  const TSoilElemList& FSoilElements;
};

}  // namespace qvx
