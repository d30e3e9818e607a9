/*
 * Computes ranges, increments and labels for chart axes from the series values, without drawing
 * anything. Range and increment depend on each other: the increment is derived from the current
 * range, and a range without margin is rounded out to multiples of the increment, so the
 * adjustment repeats both steps until they settle. AdjustAxes scans the data once per axis into a
 * short-lived cache that these passes read; because const methods fill it, one rules object must
 * not adjust on two threads at once. Zooming and panning return a new range and leave the axis as
 * it was.
 */
#include "features/curves/chart/ChartAxisRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/NumberFormat.h"
#include "core/VectorGeometryDouble.h"

namespace qvx::chart {

namespace axis_rules_detail {

constexpr double kLargest = std::numeric_limits<double>::max();

// The manual limits of an axis applied to a computed range; a clip that would
// leave nothing keeps the computed ends.
TAxisRange clipToAxisRange(const TChartAxis& AAxis, TAxisRange ARange) {
  if (AAxis.Automatic) return ARange;
  // With computed 0 to 10 and manual limits 20 to 30 the clip gives 20 to 10. The minimum is
  // mended first, to 0, and the maximum is then tested against that mended minimum, so the result
  // is 0 to 10.
  TAxisRange r{std::max(ARange.Minimum, AAxis.Minimum), std::min(ARange.Maximum, AAxis.Maximum)};
  if (!(r.Minimum < ARange.Maximum)) r.Minimum = ARange.Minimum;
  if (!(r.Minimum < r.Maximum)) r.Maximum = ARange.Maximum;
  return r;
}

// 10^AExponent in single precision, widened.
double singlePower(double AExponent) { return static_cast<double>(std::pow(10.0f, static_cast<float>(AExponent))); }

// Keeps the sign of the value: 1.5 gives 0.5 and -1.5 gives -0.5. GetAxisRange relies on this to
// tell the two sides of zero apart.
double fraction(double AValue) { return AValue - std::trunc(AValue); }

}  // namespace axis_rules_detail

using namespace axis_rules_detail;

// nearbyint follows the current floating-point rounding mode; halves go to even (2.5 to 2, 3.5 to
// 4) only in the default mode.
double RoundHalfEven(double AValue) { return std::nearbyint(AValue); }

TAxisRange GetChartMinMaxExtents(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) {
  // Starts inverted so that the first value replaces both ends; callers recognise a series without
  // usable values by the minimum lying above the maximum.
  TAxisRange r{kLargest, -kLargest};
  for (const TSeriesValues& s : ASeries) {
    if (!s.Active) continue;
    const std::span<const double> values = AAxis.Horizontal ? s.X : s.Y;
    for (double v : values) {
      if (!std::isfinite(v)) continue;
      if (AAxis.Logarithmic && !(v > 0.0)) continue;
      r.Minimum = std::min(r.Minimum, v);
      r.Maximum = std::max(r.Maximum, v);
    }
  }
  return r;
}

// 700 pixels over 0 to 30 ask for 70 pixels a label, which is 3 units: the power of ten is 1, the
// digit 3, and 2 minor ticks divide the step into units. Over 0 to 50 the step is 5, its logarithm
// rounds up to the power 10, and the digit 5 / 10 rounds to 0; raising it to 1 gives the increment
// 10 instead of 0.
TAxisIncrement CalculateNiceIncrement(std::int32_t APixels, double AMinimum, double AMaximum) {
  // An empty or reversed range, or an axis without pixels, counts as one pixel per unit, which
  // avoids a division by zero.
  const double c = (APixels > 0 && AMaximum > AMinimum) ? APixels / (AMaximum - AMinimum) : 1.0;
  const double d = std::max(APixels / 10, 40) / c;
  const double g = std::pow(10.0, RoundHalfEven(std::log10(d)));
  const double h = RoundHalfEven(d / g);
  return {std::max(h, 1.0) * g, static_cast<std::int32_t>(std::max(h - 1.0, 1.0))};
}

// An increment of 0.3 with 2 minor ticks becomes 1 with none, while 3 with 2 stays as it is
// because its three parts are 1 each.
TAxisIncrement WholeNumberIncrement(const TAxisIncrement& AIncrement) {
  const double increment = std::max(1.0, std::round(AIncrement.Increment));
  std::int32_t minor = std::max(AIncrement.MinorTickCount, 0);
  // The minor ticks divide the increment into minor + 1 parts: each part a whole number.
  while (minor > 0 && std::fmod(increment, minor + 1.0) != 0.0) --minor;
  return {increment, minor};
}

// Eight ticks are the multiples 2 to 9 between two powers of ten.
TAxisIncrement CalculateLogIncrement() { return {0.0, 8}; }

std::vector<double> DecadeLabelValues(double AMinimum, double AMaximum) {
  std::vector<double> labels;
  if (!(AMinimum > 0.0) || !(AMaximum > 0.0)) return labels;
  // Rounding outwards encloses the range: 3 to 200 gives 1, 10, 100 and 1000.
  const int first = static_cast<int>(std::floor(std::log10(AMinimum)));
  const int last = static_cast<int>(std::ceil(std::log10(AMaximum)));
  for (int e = first; e <= last && labels.size() < 700; ++e) labels.push_back(std::pow(10.0, e));
  return labels;
}

std::int32_t DistinctLabelDigits(std::span<const double> ATicks, std::int32_t ADigits) {
  constexpr std::int32_t kMostDigits = 17;
  std::int32_t digits = std::clamp(ADigits, 1, kMostDigits);
  // Only neighbours are compared, which is enough because the ticks ascend. Two equal ticks never
  // come apart, so the search then ends at 17 digits.
  const auto apart = [&](std::int32_t ADigitsTried) {
    std::string previous;
    for (std::size_t i = 0; i < ATicks.size(); ++i) {
      std::string text = FloatToTextDigits(ATicks[i], ADigitsTried);
      if (i > 0 && text == previous) return false;
      previous = std::move(text);
    }
    return true;
  };
  while (digits < kMostDigits && !apart(digits)) ++digits;
  return digits;
}

double WheelZoomFactor(std::int32_t ADelta, std::int32_t AScrollLines) {
  // Widening to double before taking the absolute value avoids overflow at the smallest integer.
  // Two notches of 120 with three lines give a step of 0.2. A delta of 0 gives the factor 1.
  const double step = std::abs(static_cast<double>(ADelta)) * AScrollLines / 360.0 * 0.1;
  return ADelta >= 1 ? 1.0 + step : 1.0 / (1.0 + step);
}

TAxisRange ZoomRange(const TChartAxis& AAxis, double AAtValue, double AFactor) {
  const double a = AAxis.Minimum, b = AAxis.Maximum, x = AAtValue, f = AFactor;
  // Zooming 0 to 10 by 2 around 2 gives 1 to 6.
  if (!AAxis.Logarithmic) return {(a - x) / f + x, (b - x) / f + x};
  if (!(a > 0.0) || !(b > a) || !(x > 0.0)) return {a, b};
  // Both ends first move inwards by the factor, then shift together until the value is back at its
  // old fraction of the axis. For 1 to 10000 zoomed by 10 around 10, the ends become 10 and 1000;
  // the value belongs a quarter of the way along, so the shift is 10^-0.5 and the result about
  // 3.16 to 316.
  double na = a * f, nb = b / f;
  const double s0 = std::log10(b) - std::log10(a);
  const double r0 = (std::log10(x) - std::log10(a)) / s0;
  const double s1 = std::log10(nb) - std::log10(na);
  const double r1 = (std::log10(x) - std::log10(na)) / s1;
  const double shift = std::pow(10.0, (r1 - r0) * s1);
  na *= shift;
  nb *= shift;
  const auto snap = [](double v) {
    const double l = std::log10(v);
    // Uses the same single-precision power as GetLogAxisRange, so an end zoomed back to a decade
    // equals the automatic one exactly.
    return std::fabs(l - std::round(l)) < 1e-10 ? singlePower(std::round(l)) : v;
  };
  return {snap(na), snap(nb)};
}

TAxisRange TChartAxisRules::extentsOf(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const {
  for (const TExtentsCache& c : FExtents) {
    // The key is the address and count of the series, not their values, so an entry holds only
    // while the data stays unchanged. Outside AdjustAxes the cache is empty and the data is
    // scanned.
    if (c.Series == ASeries.data() && c.Count == ASeries.size() && c.Horizontal == AAxis.Horizontal &&
        c.Logarithmic == AAxis.Logarithmic) {
      return c.Extents;
    }
  }
  return GetChartMinMaxExtents(AAxis, ASeries);
}

void TChartAxisRules::cacheExtents(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const {
  FExtents.push_back(
      {ASeries.data(), ASeries.size(), AAxis.Horizontal, AAxis.Logarithmic, GetChartMinMaxExtents(AAxis, ASeries)});
}

TAxisRange TChartAxisRules::GetAxisRange(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const {
  if (AAxis.Logarithmic) return GetLogAxisRange(AAxis, ASeries);
  TAxisRange r = extentsOf(AAxis, ASeries);
  const double d = r.Maximum - r.Minimum;
  // Data from 0.5 to 100 starts at 0, since 0.5 is below 1% of the span; an end at 0 then gets no
  // margin, and the range is 0 to 104.975 with the default margin. Without usable values the span
  // overflows to minus infinity, both ends pass these tests and the range is 0 to 0.
  if (r.Minimum > 0.0 && std::fabs(r.Minimum) < std::fabs(0.01 * d)) r.Minimum = 0.0;
  if (r.Maximum < 0.0 && std::fabs(r.Maximum) < std::fabs(0.01 * d)) r.Maximum = 0.0;
  if (r.Minimum != 0.0) r.Minimum -= d * MarginFactor;
  if (r.Maximum != 0.0) r.Maximum += d * MarginFactor;
  const double i = AAxis.Increment;
  // Without a margin the ends move outwards to multiples of the increment left by the previous
  // step. With increment 2, a minimum of 3 becomes 2 and one of -3 becomes -4; a maximum of 3
  // becomes 4 and one of -3 becomes -2.
  if (MarginFactor == 0.0 && i > 0.0) {
    double f = fraction(r.Minimum / i);
    if (f > 1e-10) {
      r.Minimum -= f * i;
    } else if (f < -1e-10) {
      r.Minimum -= (f + 1.0) * i;
    }
    f = fraction(r.Maximum / i);
    if (f > 1e-10) {
      r.Maximum += (1.0 - f) * i;
    } else if (f < -1e-10) {
      r.Maximum -= f * i;
    }
  }
  // Equal values: those alike to the six digits that results are stored with (those of a uniform field, read
  // from single-precision results) are one value v. Its range reaches 1 beyond them, or |v| for a value below 1 (a
  // strain of 0.012 would read 0 on [-0.988, 1.012]); 1 where v is 0 but for its rounding.
  const TAxisRange data = extentsOf(AAxis, ASeries);
  const double magnitude = std::max(std::fabs(data.Minimum), std::fabs(data.Maximum));
  // The first test keeps out the inverted extents of data without values, whose negative
  // difference would pass the second.
  if (data.Minimum <= data.Maximum && data.Maximum - data.Minimum < std::max(1e-10, 1e-6 * magnitude)) {
    const double reach = magnitude < 1e-10 ? 1.0 : std::min(1.0, magnitude);
    r = {data.Minimum - reach, data.Maximum + reach};
  }
  return clipToAxisRange(AAxis, r);
}

TAxisRange TChartAxisRules::GetLogAxisRange(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const {
  TAxisRange r = extentsOf(AAxis, ASeries);
  if (r.Minimum > r.Maximum) {
    r = {1.0, 10.0};
  } else {
    r.Minimum = singlePower(std::floor(std::log10(r.Minimum)));
    r.Maximum = singlePower(std::ceil(std::log10(r.Maximum)));
    // Data lying on a single power of ten, such as only 10, would give an empty range; it gets the
    // decade above, 10 to 100.
    if (r.Minimum == r.Maximum) r.Maximum = 10.0 * r.Minimum;
  }
  return clipToAxisRange(AAxis, r);
}

// An override takes effect through AdjustAxis only; the ortho-normal adjustment and the panning
// call GetAxisRange directly.
void TChartAxisRules::UpdateAxisRange(TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const {
  const TAxisRange r = GetAxisRange(AAxis, ASeries);
  AAxis.Minimum = r.Minimum;
  AAxis.Maximum = r.Maximum;
}

bool TChartAxisRules::incrementStep(TChartAxis& AAxis) const {
  TAxisIncrement inc = AAxis.Logarithmic ? CalculateLogIncrement()
                                         : CalculateNiceIncrement(AAxis.Length(), AAxis.Minimum, AAxis.Maximum);
  if (AAxis.WholeNumbers && !AAxis.Logarithmic) inc = WholeNumberIncrement(inc);
  // A change of the minor tick count alone does not count as a change.
  const bool changed = AAxis.Increment != inc.Increment;
  AAxis.Increment = inc.Increment;
  AAxis.MinorTickCount = inc.MinorTickCount;
  return changed;
}

bool TChartAxisRules::rangeStep(TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const {
  const double oldMin = AAxis.Minimum, oldMax = AAxis.Maximum;
  UpdateAxisRange(AAxis, ASeries);
  return !(geometry_compare::SameValue(AAxis.Minimum, oldMin) && geometry_compare::SameValue(AAxis.Maximum, oldMax));
}

bool TChartAxisRules::AdjustAxis(TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const {
  if (ASeries.empty()) return false;
  const bool wasAutomatic = AAxis.Automatic;
  bool mustAdjust = incrementStep(AAxis);
  // The compound assignment does not short-circuit, so each step runs even when an earlier one
  // already reported a change.
  mustAdjust |= rangeStep(AAxis, ASeries);
  mustAdjust |= incrementStep(AAxis);
  if (wasAutomatic) {
    // Stops at the first pass that changes neither range nor increment; the limit of 20 ends a
    // pair that keeps alternating.
    for (int pass = 0; pass < 20; ++pass) {
      AAxis.Automatic = true;
      const bool rangeChanged = rangeStep(AAxis, ASeries);
      const bool incrementChanged = incrementStep(AAxis);
      mustAdjust |= rangeChanged || incrementChanged;
      if (!rangeChanged && !incrementChanged) break;
    }
  }
  AAxis.DecadeLabels = AAxis.Logarithmic ? DecadeLabelValues(AAxis.Minimum, AAxis.Maximum) : std::vector<double>{};
  return mustAdjust;
}

bool TChartAxisRules::AdjustOrthoNormalAxes(TChartAxis& ABottom, TChartAxis& ALeft,
                                            std::span<const TSeriesValues> ASeries) const {
  if (ASeries.empty()) return false;
  const TAxisRange rb = GetAxisRange(ABottom, ASeries);
  const TAxisRange rl = GetAxisRange(ALeft, ASeries);
  ABottom.Minimum = rb.Minimum;
  ABottom.Maximum = rb.Maximum;
  ALeft.Minimum = rl.Minimum;
  ALeft.Maximum = rl.Maximum;
  const double a = ABottom.Length(), b = ALeft.Length();
  const double dx = rb.Maximum - rb.Minimum, dy = rl.Maximum - rl.Minimum;
  // The computed ranges are already stored in the axes when this returns; increments and labels
  // keep their former values.
  if (std::fabs(dx) < 1e-100 || std::fabs(dy) < 1e-100) return false;
  if (!(a > 0.0 && dx > 0.0) || !(b > 0.0 && dy != 0.0)) return false;
  const double h = a / dx, l = b / dy;
  TAxisIncrement inc;
  // With 800 pixels over 0 to 100 (8 a unit) and 400 pixels over 0 to 20 (20 a unit), the bottom
  // axis sets the scale and the left one grows to 0 to 50. An inverted left axis keeps its maximum
  // instead and covers -30 to 20.
  if (h <= l) {
    inc = CalculateNiceIncrement(ABottom.Length(), rb.Minimum, rb.Maximum);
    if (ALeft.Inverted) {
      ALeft.Minimum = rl.Maximum - b / h;
    } else {
      ALeft.Maximum = rl.Minimum + b / h;
    }
  } else {
    inc = CalculateNiceIncrement(ALeft.Length(), rl.Minimum, rl.Maximum);
    if (ABottom.Inverted) {
      ABottom.Minimum = rb.Maximum - a / l;
    } else {
      ABottom.Maximum = rb.Minimum + a / l;
    }
  }
  const bool mustAdjust = ABottom.Increment != inc.Increment || ALeft.Increment != inc.Increment;
  for (TChartAxis* axis : {&ABottom, &ALeft}) {
    axis->Increment = inc.Increment;
    axis->MinorTickCount = inc.MinorTickCount;
    axis->LabelSeparation = 0.0;
    axis->DecadeLabels.clear();
  }
  return mustAdjust;
}

bool TChartAxisRules::AdjustAxes(TChartAxis& ABottom, TChartAxis& ALeft, std::span<const TSeriesValues> ASeries) const {
  // Entries of an earlier call could match a new series at the same address, so the cache is
  // emptied before and after the adjustment.
  FExtents.clear();
  cacheExtents(ABottom, ASeries);
  cacheExtents(ALeft, ASeries);
  bool changed = false;
  if (OrthoNormal) {
    changed = AdjustOrthoNormalAxes(ABottom, ALeft, ASeries);
  } else {
    // Two separate results make sure the left axis is adjusted even when the bottom one changed.
    const bool bottom = AdjustAxis(ABottom, ASeries);
    const bool left = AdjustAxis(ALeft, ASeries);
    changed = bottom || left;
  }
  FExtents.clear();
  return changed;
}

TAxisRange TChartAxisRules::dataRange(const TChartAxis& AAxis, std::span<const TSeriesValues> ASeries) const {
  // Works on a copy set to automatic, so manual limits do not clip the range and the caller's axis
  // stays unchanged.
  TChartAxis automatic = AAxis;
  automatic.Automatic = true;
  return GetAxisRange(automatic, ASeries);
}

TAxisRange TChartAxisRules::PanLinear(const TChartAxis& AAxis, TAxisRange AProposed,
                                      std::span<const TSeriesValues> ASeries) const {
  const TAxisRange data = dataRange(AAxis, ASeries);
  const double width = AProposed.Maximum - AProposed.Minimum;
  TAxisRange r = AProposed;
  // Within 0 to 100, a proposed -10 to 30 becomes 0 to 40. The upper end is tested last and wins
  // when the width exceeds the data: -10 to 120 ends as -30 to 100.
  if (data.Minimum > r.Minimum) r = {data.Minimum, data.Minimum + width};
  if (r.Maximum > data.Maximum) r = {data.Maximum - width, data.Maximum};
  return r;
}

TAxisRange TChartAxisRules::PanLogarithmic(const TChartAxis& AAxis, double ARatio,
                                           std::span<const TSeriesValues> ASeries) const {
  const TAxisRange data = dataRange(AAxis, ASeries);
  TAxisRange r{AAxis.Minimum * ARatio, AAxis.Maximum * ARatio};
  // A ratio that is zero, negative or not a number, or that overflows the maximum, leaves the axis
  // where it is.
  if (!(r.Minimum > 0.0) || !std::isfinite(r.Maximum)) return {AAxis.Minimum, AAxis.Maximum};
  const double span = AAxis.Maximum / AAxis.Minimum;
  if (data.Minimum > r.Minimum) r = {data.Minimum, data.Minimum * span};
  if (r.Maximum > data.Maximum) r = {data.Maximum / span, data.Maximum};
  return r;
}

}  // namespace qvx::chart
