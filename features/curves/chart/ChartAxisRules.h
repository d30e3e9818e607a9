// The rules of the chart control's axes, on plain numbers: automatic ranges
// with a margin and a snap to zero, round-number increments of at least 40
// pixels, decades on logarithmic axes, equal scale on both axes, zooming around
// the mouse and panning that stays inside the data. The Qt chart applies them
// to its axes before it paints (features/curves/qt/QueltoChart.h).
//
//   TChartAxis bottom{.Horizontal = true, .StartPixel = 60, .EndPixel = 760};
//   TChartAxisRules rules;
//   rules.AdjustAxes(bottom, left, series);   // true: the chart must adjust again
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qvx::chart {

// The values of one series: x and y of each point (same length). NaN and
// infinite values take no part in extents.
struct TSeriesValues {
  std::span<const double> X;
  std::span<const double> Y;
  bool Active = true;
};

struct TAxisRange {
  double Minimum = 0.0;
  double Maximum = 0.0;
};

struct TAxisIncrement {
  double Increment = 0.0;
  std::int32_t MinorTickCount = 1;
};

// One axis of the chart as the rules see it.
struct TChartAxis {
  bool Horizontal = true;
  bool Logarithmic = false;
  // The range follows the data; a manual axis keeps its limits and clips to them.
  bool Automatic = true;
  bool Inverted = false;
  // The axis counts whole things (steps): its labels and ticks fall on whole numbers only.
  bool WholeNumbers = false;
  double Minimum = 0.0;
  double Maximum = 1.0;
  // The desired increment (0: none yet) and the minor ticks between two labels.
  double Increment = 0.0;
  std::int32_t MinorTickCount = 1;
  double LabelSeparation = 10.0;
  // Pixel positions of the axis's two ends (left to right, top to bottom).
  std::int32_t StartPixel = 0;
  std::int32_t EndPixel = 0;
  // Values of the decade labels of a logarithmic axis (empty on a linear one).
  std::vector<double> DecadeLabels;

  std::int32_t Length() const { return EndPixel - StartPixel; }
};

// Round to the nearest integer, halves to the even one.
double RoundHalfEven(double AValue);

// Smallest and largest value of every active series along the axis: on a
// logarithmic axis only values above 0 count. Without any value the minimum
// is the largest double and the maximum its negative.
TAxisRange GetChartMinMaxExtents(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries);

// Pixels per label step of at least 40 pixels (a tenth of the axis when that
// is more), rounded to one significant digit; halves to the even digit.
TAxisIncrement CalculateNiceIncrement(std::int32_t APixels, double AMinimum, double AMaximum);
// The increment of an axis of whole numbers: a whole number, at least 1, with
// minor ticks only where they fall on whole numbers (none between 1 and 2).
TAxisIncrement WholeNumberIncrement(const TAxisIncrement& AIncrement);
// A logarithmic axis: increment 0 and 8 minor ticks.
TAxisIncrement CalculateLogIncrement();

// Decimal powers from floor(log10(AMinimum)) to ceil(log10(AMaximum)).
std::vector<double> DecadeLabelValues(double AMinimum, double AMaximum);

// The significant digits that tell the labels of the ticks (ascending) apart: ADigits (1 to 17), or more, up to
// 17, where ADigits would give two neighbouring ticks one text, as over a narrow range about a large value
// ("-1.20E3" on every tick from -1201 to -1199).
std::int32_t DistinctLabelDigits(std::span<const double> ATicks, std::int32_t ADigits);

// The zoom factor of a wheel turn of ADelta (120 a notch) with AScrollLines
// lines a notch: 1.1 for one notch forward with three lines, 1/1.1 backward.
double WheelZoomFactor(std::int32_t ADelta, std::int32_t AScrollLines);
// The range of an axis zoomed by AFactor around the value AAtValue: a linear
// axis scales the distances to the value, a logarithmic one keeps the value's
// relative place and snaps ends that are within 1e-10 decades of a power of 10.
TAxisRange ZoomRange(const TChartAxis& AAxis, double AAtValue, double AFactor);

class TChartAxisRules {
public:
  virtual ~TChartAxisRules() = default;

  // Margin of automatic ranges as a fraction of the data range.
  double MarginFactor = 0.05;
  bool OrthoNormal = false;

  // The automatic range of a linear axis from the data (a logarithmic axis
  // takes GetLogAxisRange), clipped to the limits of a manual axis. Data all of
  // one value v (alike within 1e-6 of v, or 1e-10) reach 1 beyond their ends,
  // |v| where 0 < |v| < 1: [v - 1, v + 1], [v - |v|, v + |v|].
  TAxisRange GetAxisRange(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const;
  // Decades around the positive data; 1 to 10 without positive values.
  TAxisRange GetLogAxisRange(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const;

  // Sets the axis's range; the default takes GetAxisRange.
  virtual void UpdateAxisRange(TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const;

  // Increment, range and labels of one axis; true when an increment or a range
  // changed (the chart must then adjust once more). Nothing without series.
  bool AdjustAxis(TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const;
  // Both axes at the scale of the one with fewer pixels per unit.
  bool AdjustOrthoNormalAxes(TChartAxis& ABottom, TChartAxis& ALeft, std::span<const TSeriesValues> ASeries) const;
  // Ortho-normal or each axis on its own.
  bool AdjustAxes(TChartAxis& ABottom, TChartAxis& ALeft, std::span<const TSeriesValues> ASeries) const;

  // The proposed range of a panned linear axis moved back inside the data
  // range of the axis (its width kept).
  TAxisRange PanLinear(const TChartAxis& AAxis, TAxisRange AProposed, std::span<const TSeriesValues> ASeries) const;
  // A logarithmic axis panned by the ratio of the values under the mouse now
  // and at its last move, kept inside the data (the ratio of its ends kept).
  TAxisRange PanLogarithmic(const TChartAxis& AAxis, double ARatio, std::span<const TSeriesValues> ASeries) const;

private:
  // Extents of the series along an axis, kept while one adjustment runs (its
  // passes scan the same data again and again).
  struct TExtentsCache {
    const TSeriesValues* Series = nullptr;
    std::size_t Count = 0;
    bool Horizontal = false;
    bool Logarithmic = false;
    TAxisRange Extents;
  };
  TAxisRange extentsOf(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const;
  void cacheExtents(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const;
  mutable std::vector<TExtentsCache> FExtents;

  // The range the data would give an automatic axis.
  TAxisRange dataRange(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const;
  bool incrementStep(TChartAxis& AAxis) const;
  bool rangeStep(TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const;
};

}  // namespace qvx::chart
