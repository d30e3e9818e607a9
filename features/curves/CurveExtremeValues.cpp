/*
 * Finds the extreme values of a curve by passing its points to the chart's extreme value search
 * through a gatherer, which hides the list the points come from. The graph type picks the
 * gatherer, and the list found is then sorted along one axis. A gatherer holds a reference to the
 * curve, so the curve must outlive it.
 */
#include "features/curves/CurveExtremeValues.h"

#include <algorithm>

#include "core/VectorGeometryDouble.h"

namespace qvx {

double TNormalPointGatherer::GetX(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  return FCurve.Points[static_cast<std::size_t>(APointIndex)].X();
}

double TNormalPointGatherer::GetY(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  return FCurve.Points[static_cast<std::size_t>(APointIndex)].Y();
}

bool TNormalPointGatherer::IsEnabled(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  return FCurve.IsPhaseEnabled(FCurve.Points[static_cast<std::size_t>(APointIndex)].FPhaseNr);
}

double TComputedPointGatherer::GetX(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  return FCurve.ComputedCurveData[static_cast<std::size_t>(APointIndex)].X();
}

double TComputedPointGatherer::GetY(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  return FCurve.ComputedCurveData[static_cast<std::size_t>(APointIndex)].Y();
}

double TComputedPointGatherer::GetData(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  // The data axis depends on the spectrum, so the coordinate is looked up at call time; with y as
  // data axis the result equals GetY.
  return FCurve.ComputedCurveData[static_cast<std::size_t>(APointIndex)].GetCoordinate(FCurve.SpectrumDataAxis());
}

bool TComputedPointGatherer::IsEnabled(std::int32_t APointIndex) const {
  CheckIndex(APointIndex);
  return true;
}

std::unique_ptr<TPointGatherer> CreatePointGatherer(const TCurve& ACurve, TGraphType AGraphType) {
  if (AGraphType == TGraphType::gtNormal) return std::make_unique<TNormalPointGatherer>(ACurve);
  return std::make_unique<TComputedPointGatherer>(ACurve);
}

chart::TExtremeValueList CreateExtremeValues(const TCurve& ACurve, TGraphType AGraphType) {
  const std::unique_ptr<TPointGatherer> gatherer = CreatePointGatherer(ACurve, AGraphType);
  chart::TExtremeValueList list = chart::TExtremeSeriesUtil::CreateExtremeValues(*gatherer);
  const bool byY = AGraphType != TGraphType::gtNormal && ACurve.SpectrumTimeAxis() != TAxes::XAxis;
  // The sort is stable, so extremes that compare equal, such as a minimum and a maximum both at x
  // = 2, stay in the order the search gave them.
  std::stable_sort(list.begin(), list.end(), [byY](const chart::TExtremeValue& a, const chart::TExtremeValue& b) {
    return byY ? geometry_compare::CompareValue(a.Y(), b.Y()) < 0 : geometry_compare::CompareValue(a.X(), b.X()) < 0;
  });
  return list;
}

}  // namespace qvx
