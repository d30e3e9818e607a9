// The result groups a contour type needs: results are loaded in groups (a
// step's displacements, strains, stresses, pore pressures, ...), and a contour
// type can be shown only when its groups are loaded. Groups 1 to 38 occur.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

// Exception "CreateContourList: Unsupported Type: <ordinal>" for an ordinal
// outside the contour types.
TResultGroupSet ContourTypeToResultGroups(TContourType AContourType);
// The union over the contour types.
TResultGroupSet ContourTypesToResultGroups(std::span<const TContourType> AContourTypes);
inline TResultGroupSet ContourTypesToResultGroups(std::initializer_list<TContourType> AContourTypes) {
  return ContourTypesToResultGroups(std::span<const TContourType>(AContourTypes.begin(), AContourTypes.size()));
}

// The groups of the soil's node displacements (total, phase and incremental) and of the strains computed from them.
inline constexpr TResultGroup TotalDisplacementGroup{1};
inline constexpr TResultGroup PhaseDisplacementGroup{10};
inline constexpr TResultGroup IncrementalDisplacementGroup{11};
inline constexpr TResultGroup TotalStrainGroup{3};
inline constexpr TResultGroup PhaseStrainGroup{4};
inline constexpr TResultGroup IncrementalStrainGroup{5};

// The contour types of one displacement field of the soil's nodes, by the
// group that loads it: the field's own
// components and what is computed from it (the strains of that field, the
// interfaces' relative displacements), but not its extremes, which a step
// stores apart. A step that does not hold the field cannot show any of them.
const std::vector<TContourType>& DisplacementFieldContourTypes(TResultGroup ADisplacementGroup);

// The contour types a plane model has none of, stored or not: nothing moves or flows across its plane, and
// nothing shears in the planes across it (a cut's shear in its first direction, out of the model's plane, too).
const std::vector<TContourType>& PlaneModelAbsentContourTypes();

// Which pore pressures a step holds: the steady pore pressures (ctPSteady and ctPSteadyWithSuction) with its steady
// pore pressures; the water pressure, which is the steady pore pressure and the excess one, with both (excess or
// steady pore pressures alone are no water pressure; the step files read a step without excess pore pressures as
// one of none, 0: AStoresExcessPorePressures); the active pressure, head, suction and effective suction with the
// water pressure they follow from. A store that keeps the water pressure or one of the others as such holds it
// without them (AStoredAsSuch; the step files keep none of them as such). The pore-pressure types the step does
// not hold.
std::vector<TContourType> PorePressureContourTypesNotHeld(bool AStoresSteadyPorePressures,
                                                          bool AStoresExcessPorePressures,
                                                          const std::function<bool(TContourType)>& AStoredAsSuch = {});

}  // namespace qvx
