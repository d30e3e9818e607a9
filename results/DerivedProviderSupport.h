// What the derived providers share: families of a vector total and its X, Y, Z
// components (which contour type belongs to which total on which axis, one
// table lookup per request), the vector helpers, and the model constants of a
// request (gravity, pseudo-static acceleration, strength reduction).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "core/QvxPoint.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/ResultData.h"
#include "project/GlobalDataModelDefinitions.h"
#include "results/DataProvider.h"

namespace qvx::derived_providers {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A vector total and its components along X, Y and Z.
struct TVectorFamily {
  TContourType Total;
  TContourType X;
  TContourType Y;
  TContourType Z;
};

// The families of one provider: which contour types are totals, which are
// components, and for a component its total and axis.
class TVectorFamilies {
public:
  static constexpr std::int8_t NoAxis = -1;

  TVectorFamilies(std::initializer_list<TVectorFamily> AFamilies) {
    FAxis.fill(NoAxis);
    for (const TVectorFamily& family : AFamilies) {
      FTotals.Include(family.Total);
      const TContourType components[] = {family.X, family.Y, family.Z};
      for (std::int8_t axis = 0; axis < 3; ++axis) {
        const auto i = static_cast<std::size_t>(components[axis]);
        FComponents.Include(components[axis]);
        FAxis[i] = axis;
        FTotalOf[i] = family.Total;
      }
    }
  }

  const TContourTypeSet& Totals() const { return FTotals; }
  const TContourTypeSet& Components() const { return FComponents; }
  bool IsTotal(TContourType AType) const { return FTotals.Contains(AType); }
  bool IsComponent(TContourType AType) const { return FComponents.Contains(AType); }
  // The total and the axis (0, 1, 2) of a component.
  TContourType TotalOf(TContourType AComponent) const { return FTotalOf[static_cast<std::size_t>(AComponent)]; }
  int AxisOf(TContourType AComponent) const { return FAxis[static_cast<std::size_t>(AComponent)]; }

private:
  TContourTypeSet FTotals;
  TContourTypeSet FComponents;
  std::array<TContourType, ContourTypeCount> FTotalOf{};
  std::array<std::int8_t, ContourTypeCount> FAxis{};
};

inline double Component(const TQvxPointRec& AVector, int AAxis) {
  return AAxis == 0 ? AVector.X : AAxis == 1 ? AVector.Y : AVector.Z;
}

// AValue on the axis, 0 on the others.
inline TQvxPointRec AlongAxis(int AAxis, double AValue) {
  TQvxPointRec result{0.0, 0.0, 0.0};
  (AAxis == 0 ? result.X : AAxis == 1 ? result.Y : result.Z) = AValue;
  return result;
}

// NaN when either operand is NaN (std::min and std::max pass one of them on).
inline double MinOrNaN(double A, double B) {
  if (A != A || B != B) return NaN;
  return A < B ? A : B;
}
inline double MaxOrNaN(double A, double B) {
  if (A != A || B != B) return NaN;
  return A > B ? A : B;
}

inline const TGenInfo& GenInfoOf(const TResultData& AResultData) {
  const TGenInfo* genInfo = AResultData.GenInfo();
  if (!genInfo) throw EDataProviderGetResultData("The result data has no general information");
  return *genInfo;
}

// The reached values of the step; null without calculation information.
inline const TReached* ReachedOf(const TResultData& AResultData) {
  const TCalcInfo* calcInfo = AResultData.CalcInfo();
  return calcInfo ? calcInfo->Reached() : nullptr;
}

// The strength-reduction sum of the step, 1 when below 1e-10 (or unknown).
inline double StrengthReductionSum(const TResultData& AResultData) {
  constexpr double MinSumMsf = 1e-10;
  const TReached* reached = ReachedOf(AResultData);
  const double sum = reached ? reached->SumMSf() : 0.0;
  return sum < MinSumMsf ? 1.0 : sum;
}

}  // namespace qvx::derived_providers
