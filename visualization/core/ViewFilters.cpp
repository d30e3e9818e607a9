/*
 * Decides whether values, ranges, points and boxes pass a filter. The coordinates filter only
 * picks x, y or z and hands it to the value filter, so both share one comparison and one reversal.
 */
#include "visualization/core/ViewFilters.h"

#include <algorithm>

namespace qvx {

bool TValueFilter::Compare(double AValue) const {
  switch (FCompareType) {
    case TFilterCompareType::fctLess: return AValue < FTestValue;
    case TFilterCompareType::fctEqual: return AValue == FTestValue;
    case TFilterCompareType::fctLarger: return AValue > FTestValue;
    case TFilterCompareType::fctUnEqual: return AValue != FTestValue;
  }
  return false;
}

bool TValueFilter::FilterValue(double AValue) const { return Verdict(Compare(AValue)); }

// Only the ends are compared. For "less than 5" and the range 3 to 8 just the minimum matches: a
// match with fwoOne, none with fwoWhole, before fedDisable reverses it.
bool TValueFilter::FilterValues(double AMinimum, double AMaximum) const {
  const bool minimum = Compare(AMinimum), maximum = Compare(AMaximum);
  return Verdict(FWholeorOne == TFilterWholeOne::fwoWhole ? minimum && maximum : minimum || maximum);
}

TCoordinatesFilter::TCoordinatesFilter(const TBox& AModelBounds, bool AIs3D)
    : FModelBounds(&AModelBounds), FIs3D(AIs3D) {}

// In a 2D model 2 becomes 1, and negative values become 0.
void TCoordinatesFilter::SetTestedCoordinate(int AValue) { FTestedCoordinate = std::clamp(AValue, 0, FIs3D ? 2 : 1); }

bool TCoordinatesFilter::FilterCoordinate(const TQvxPointRec& APoint) const {
  const double value = FTestedCoordinate == 0 ? APoint.X : FTestedCoordinate == 1 ? APoint.Y : APoint.Z;
  return FilterValue(value);
}

bool TCoordinatesFilter::FilterCoordinates(const TBox& ABox) const {
  const auto pick = [this](const TQvxPoint& P) {
    return FTestedCoordinate == 0 ? P.X() : FTestedCoordinate == 1 ? P.Y() : P.Z();
  };
  return FilterValues(pick(ABox.Min()), pick(ABox.Max()));
}

}  // namespace qvx
