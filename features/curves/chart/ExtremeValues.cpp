#include "features/curves/chart/ExtremeValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/VectorGeometryDouble.h"
#include "runtime/Exceptions.h"

namespace qvx::chart {

namespace {

void collectExtremeValues(const TPointGatherer_Virtual& AGatherer, std::int32_t ASign, double AExtreme,
                          double ATolerance, TExtremeValueList& AList) {
  using geometry_compare::CompareValue;
  const std::int32_t count = AGatherer.Count();
  bool previousAtExtreme = false;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!TExtremeSeriesUtil::IsValidPoint(AGatherer, i)) continue;
    const double value = AGatherer.GetData(i);
    if (previousAtExtreme) {
      const int cmp = CompareValue(value, AGatherer.GetData(i - 1), 1e-9);
      if (cmp == ASign && !AList.empty()) AList.pop_back();
      if (cmp == ASign || cmp == 0) AList.emplace_back(AGatherer.GetX(i), AGatherer.GetY(i), ASign);
    } else if (CompareValue(value, AExtreme, ATolerance) == 0) {
      AList.emplace_back(AGatherer.GetX(i), AGatherer.GetY(i), ASign);
    }
    previousAtExtreme = CompareValue(value, AExtreme, ATolerance) == 0;
  }
}

}  // namespace

void TPointGatherer_Virtual::CheckIndex(std::int32_t APointIndex) const {
  if (APointIndex < 0 || APointIndex >= GetCount()) throw ERangeError("Range check error");
}

double TLineSeriesPointGatherer::GetX(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  return FX[static_cast<std::size_t>(APointIndex)];
}

double TLineSeriesPointGatherer::GetY(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  return FY[static_cast<std::size_t>(APointIndex)];
}

bool TLineSeriesPointGatherer::IsEnabled(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  return FActive;
}

bool TExtremeSeriesUtil::IsValidPoint(const TPointGatherer_Virtual& APointGatherer, std::int32_t APointIndex) {
  return APointGatherer.IsEnabled(APointIndex) && std::isfinite(APointGatherer.GetX(APointIndex)) &&
         std::isfinite(APointGatherer.GetY(APointIndex));
}

double TExtremeSeriesUtil::GetExtremeData(const TPointGatherer_Virtual& APointGatherer, std::int32_t ASign) {
  double c = ASign * -std::numeric_limits<double>::max();
  for (std::int32_t i = 0; i < APointGatherer.Count(); ++i) {
    if (!IsValidPoint(APointGatherer, i)) continue;
    const double v = APointGatherer.GetData(i);
    if (geometry_compare::CompareValue(v, c) == ASign) c = v;
  }
  return c;
}

double TExtremeSeriesUtil::GetExtremeTolerance(double AMagnitude) {
  return AMagnitude > 1.0 ? 0.001 : std::max(0.001 * AMagnitude, 1e-9);
}

std::int32_t TExtremeSeriesUtil::GetExtremeMarkerSize(std::int32_t AMarkerWidth) {
  return 2 * std::max(AMarkerWidth - 2, 1);
}

TExtremeValueList TExtremeSeriesUtil::CreateExtremeValues(const TPointGatherer_Virtual& APointGatherer) {
  TExtremeValueList list;
  if (APointGatherer.Count() == 0) return list;
  const double minimum = GetExtremeData(APointGatherer, -1);
  const double maximum = GetExtremeData(APointGatherer, +1);
  const double tolerance = GetExtremeTolerance(std::max(std::fabs(minimum), std::fabs(maximum)));
  collectExtremeValues(APointGatherer, -1, minimum, tolerance, list);
  collectExtremeValues(APointGatherer, +1, maximum, tolerance, list);
  return list;
}

}  // namespace qvx::chart
