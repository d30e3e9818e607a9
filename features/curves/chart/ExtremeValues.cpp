/*
 * Finds the lowest and highest data values of a series and lists the points that reach them. The
 * gatherer is copied once into a snapshot, and each sign then gets two passes over it: one for the
 * extreme value, one for the points near it. The sign, -1 or +1, serves both as the comparison
 * result looked for and as the type stored with each point, so minima and maxima share the same
 * code.
 */
#include "features/curves/chart/ExtremeValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/VectorGeometryDouble.h"
#include "runtime/Exceptions.h"

namespace qvx::chart {

namespace extreme_values_detail {

// The points read once: x, y, the data value and whether the point is valid.
struct TSnapshot {
  std::vector<double> X, Y, Data;
  std::vector<char> Valid;
};

TSnapshot snapshot(const TPointGatherer_Virtual& AGatherer) {
  TSnapshot s;
  // A negative count is read as an empty series.
  const auto n = static_cast<std::size_t>(std::max(AGatherer.Count(), 0));
  s.X.resize(n);
  s.Y.resize(n);
  s.Data.resize(n);
  s.Valid.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto index = static_cast<std::int32_t>(i);
    s.X[i] = AGatherer.GetX(index);
    s.Y[i] = AGatherer.GetY(index);
    s.Data[i] = AGatherer.GetData(index);
    s.Valid[i] = AGatherer.IsEnabled(index) && std::isfinite(s.X[i]) && std::isfinite(s.Y[i]);
  }
  return s;
}

double extremeData(const TSnapshot& ASnapshot, std::int32_t ASign) {
  // Starts from the opposite end of the range, so the first valid value normally replaces it: the
  // largest double for a minimum, its negative for a maximum.
  double c = ASign * -std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < ASnapshot.Data.size(); ++i) {
    if (ASnapshot.Valid[i] && geometry_compare::CompareValue(ASnapshot.Data[i], c) == ASign) c = ASnapshot.Data[i];
  }
  return c;
}

void collectExtremeValues(const TSnapshot& ASnapshot, std::int32_t ASign, double AExtreme, double ATolerance,
                          TExtremeValueList& AList) {
  using geometry_compare::CompareValue;
  bool previousAtExtreme = false;
  for (std::size_t i = 0; i < ASnapshot.Data.size(); ++i) {
    if (!ASnapshot.Valid[i]) continue;
    const double value = ASnapshot.Data[i];
    if (previousAtExtreme) {
      // i > 0 here: the flag is set by an earlier point.
      const int cmp = CompareValue(value, ASnapshot.Data[i - 1], 1e-9);
      // With maximum 5 and tolerance 0.001, the points 4.9995, 5, 5 first list 4.9995, then
      // replace it by 5, then add the second 5 as an equal.
      if (cmp == ASign && !AList.empty()) AList.pop_back();
      if (cmp == ASign || cmp == 0) AList.emplace_back(ASnapshot.X[i], ASnapshot.Y[i], ASign);
    } else if (CompareValue(value, AExtreme, ATolerance) == 0) {
      AList.emplace_back(ASnapshot.X[i], ASnapshot.Y[i], ASign);
    }
    previousAtExtreme = CompareValue(value, AExtreme, ATolerance) == 0;
  }
}

}  // namespace extreme_values_detail

using namespace extreme_values_detail;

void TPointGatherer_Virtual::CheckIndex(std::int32_t APointIndex) const {
  // An empty series has no valid index, so even 0 throws.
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
  return extremeData(snapshot(APointGatherer), ASign);
}

double TExtremeSeriesUtil::GetExtremeTolerance(double AMagnitude) {
  // 250 gives 0.001, 0.5 gives 0.0005 and 0 gives 1e-9.
  return AMagnitude > 1.0 ? 0.001 : std::max(0.001 * AMagnitude, 1e-9);
}

std::int32_t TExtremeSeriesUtil::GetExtremeMarkerSize(std::int32_t AMarkerWidth) {
  // A width of 6 gives 8; widths of 3 and less all give 2.
  return 2 * std::max(AMarkerWidth - 2, 1);
}

TExtremeValueList TExtremeSeriesUtil::CreateExtremeValues(const TPointGatherer_Virtual& APointGatherer) {
  TExtremeValueList list;
  if (APointGatherer.Count() == 0) return list;
  const TSnapshot points = snapshot(APointGatherer);
  const double minimum = extremeData(points, -1);
  const double maximum = extremeData(points, +1);
  const double tolerance = GetExtremeTolerance(std::max(std::fabs(minimum), std::fabs(maximum)));
  collectExtremeValues(points, -1, minimum, tolerance, list);
  // A pass removes a point only after adding one itself, so this one never takes a minimum away.
  // In a constant series each valid point is listed twice, once as each type.
  collectExtremeValues(points, +1, maximum, tolerance, list);
  return list;
}

}  // namespace qvx::chart
