// Extremes of a curve for a chart type: its measured points for a normal chart
// (points of disabled phases left out), its computed data for spectra and the
// Arias intensity (every point, the value on the spectrum's data axis).
#pragma once

#include <memory>

#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "features/curves/chart/ExtremeValues.h"

namespace qvx {

class TPointGatherer : public chart::TPointGatherer_Virtual {
public:
  explicit TPointGatherer(const TCurve& ACurve) : FCurve(ACurve) {}

protected:
  const TCurve& FCurve;
};

class TNormalPointGatherer final : public TPointGatherer {
public:
  using TPointGatherer::TPointGatherer;
  std::int32_t GetCount() const override { return static_cast<std::int32_t>(FCurve.Points.size()); }
  double GetX(std::int32_t APointIndex) const override;
  double GetY(std::int32_t APointIndex) const override;
  bool IsEnabled(std::int32_t APointIndex) const override;
};

class TComputedPointGatherer final : public TPointGatherer {
public:
  using TPointGatherer::TPointGatherer;
  std::int32_t GetCount() const override { return static_cast<std::int32_t>(FCurve.ComputedCurveData.size()); }
  double GetX(std::int32_t APointIndex) const override;
  double GetY(std::int32_t APointIndex) const override;
  double GetData(std::int32_t APointIndex) const override;
  bool IsEnabled(std::int32_t APointIndex) const override;
};

std::unique_ptr<TPointGatherer> CreatePointGatherer(const TCurve& ACurve, TGraphType AGraphType);
// Minima first, then maxima, sorted by x (by y for a spectrum whose time axis
// is not the x axis).
chart::TExtremeValueList CreateExtremeValues(const TCurve& ACurve, TGraphType AGraphType);

}  // namespace qvx
