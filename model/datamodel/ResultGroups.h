// The result groups a contour type needs: results are loaded in groups (a
// step's displacements, strains, stresses, pore pressures, ...), and a contour
// type can be shown only when its groups are loaded. Groups 1 to 38 occur.
#pragma once

#include <initializer_list>
#include <span>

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

}  // namespace qvx
