// Principal directions at the centre of a soil element: the tensor (or the
// scalar) of the displayed contour type averaged over the element's stress
// points, its principal axes drawn through the mean of the stress points'
// drawn positions by the scene builder's principal-direction lines.
#pragma once

#include <cstdint>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TSoilElem;
class TVisualizationBase;

// What the displayed contour type averages: strains (total, incremental or of
// the phase), effective or total stresses, or a pore-pressure scalar; nothing
// for any other contour type.
enum class TPrincipalGroup : std::uint8_t {
  pgNone,
  pgStrain,
  pgIncrementalStrain,
  pgPhaseStrain,
  pgEffectiveStress,
  pgTotalStress,
  pgScalar
};
TPrincipalGroup PrincipalGroupOf(TContourType AContourType);

// Nothing for an element without stress points, a contour type of no group, or
// a component missing or not finite at one of its stress points.
void DrawElementPrincipalDirections(TVisualizationBase& AScene, TSoilElem* ASoilElem);

}  // namespace qvx
