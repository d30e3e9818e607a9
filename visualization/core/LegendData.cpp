/*
 * Turns the extremes of the displayed values into a legend: a range, a count of intervals and a
 * table of coloured bands in which values are looked up. UpdateIntervals takes the displayed
 * extremes, widens and rounds them under auto-scale, and ends in BuildIntervals, which computes
 * band edges and colours from the fields. Setters of colours and band spacing go straight to
 * BuildIntervals. GetValueColor and InRange read the finished table, so a field changed without a
 * rebuild leaves them on the old bands. FChanged decides whether UpdateLegendListeners notifies.
 */
#include "visualization/core/LegendData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include <pugixml.hpp>

#include "core/SystemColors.h"
#include "core/VectorGeometryDouble.h"
#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/ViewSettingsXml.h"

namespace qvx {

namespace legend_data {

using geometry_compare::SameValue;

// The bounds of a reset legend; a magnitude this large makes a range unusable.
constexpr double kNoRange = 1e100;
// A widened auto-scaled range narrower than this is spread further.
constexpr double kNarrowRange = 1e-5;
// Nice rounding only for intervals and ranges wider than this.
constexpr double kRoundingThreshold = 1e-8;
// The nice steps of RoundIntervals, times a power of ten.
constexpr std::array<double, 6> kNiceSteps = {1, 2, 2.5, 4, 5, 10};
// Rounding gives up on a result of more intervals than this (the default stands).
constexpr int kMaxRoundedIntervals = 249;
// Magnitudes below this have no unit exponent.
constexpr double kTinyMagnitude = 1e-30;

// Two displayed extremes closer than this count as one value.
double SingleValueTolerance(double A, double B) { return std::max(std::fabs(A), std::fabs(B)) * 1e-6; }

// Rounded to the nearest integer, halves to even, kept within the int range (NaN gives 0).
int RoundToInt(double AValue) {
  if (!(AValue == AValue)) return 0;
  const double r = std::nearbyint(AValue);
  // The limits are compared as doubles before the cast, because converting a double outside the
  // int range is undefined behaviour.
  if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

// A colour component: rounded, cut to 0..255.
int Component(double AValue) { return std::clamp(RoundToInt(AValue), 0, 255); }

// Red sits in the lowest byte, then green, then blue: (255, 0, 0) gives 0x0000FF and (0, 255, 0)
// gives 0x00FF00. Components may come in outside 0..255, as Component cuts them; the colour
// formulas in MakeLegendColor rely on that.
TColor MakeColor(double R, double G, double B) {
  return static_cast<TColor>(Component(R) + 256 * Component(G) + 65536 * Component(B));
}

// The view settings' "LegendInterval" as a 32-bit integer; 0 when missing or unreadable.
std::int32_t ReadLegendIntervalSetting() {
  TRegistry registry(true);
  if (!registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey())) return 0;
  try {
    if (registry.ValueExists("LegendInterval")) return registry.ReadInteger("LegendInterval");
  } catch (const Exception&) {
    // A value of another type counts as missing.
  }
  return 0;
}

}  // namespace legend_data

using namespace legend_data;

TLegendData::TLegendData() {
  // Must come before ResetSettings, which copies the default count into the current one.
  // FColorMode must be set before it too, since the iso colour is chosen by it.
  if (!ReadDefaultNumberIntervals()) FLegendDefaultNumberIntervals = kFallbackNumberIntervals;
  FLegendIsGrayScale = false;
  FIsGradient = false;
  FZebra = false;
  FColorMode = 0;
  FLogScale = 2.0;
  FLogarithmic = false;
  FIsLargestSignalValueUp = true;
  ResetSettings();
  FChanged = false;
}

TLegendData::~TLegendData() = default;

bool TLegendData::ReadDefaultNumberIntervals() {
  // The low 16 bits, unsigned, as the settings dialog stores them.
  FLegendDefaultNumberIntervals = static_cast<int>(static_cast<std::uint32_t>(ReadLegendIntervalSetting()) & 0xFFFFu);
  // The field is overwritten even when the result is false, so the caller has to put a usable
  // count in its place. Counts of 4 or less are refused.
  return FLegendDefaultNumberIntervals > 4 && FLegendDefaultNumberIntervals <= kMaxNumberIntervals;
}

// Copies range, interval and count as they stand and rebuilds only the bands, so the copy is not
// rescaled or rounded again. The fixed bounds and the listeners are not copied.
void TLegendData::Assign(const TLegendData& ALegendData) {
  FMinDisplayedValue = ALegendData.FMinDisplayedValue;
  FMaxDisplayedValue = ALegendData.FMaxDisplayedValue;
  FLegendAutoScale = ALegendData.FLegendAutoScale;
  FLegendMaxValue = ALegendData.FLegendMaxValue;
  FLegendMinValue = ALegendData.FLegendMinValue;
  FLegendInterval = ALegendData.FLegendInterval;
  FLegendNumberIntervals = ALegendData.FLegendNumberIntervals;
  FLegendDefaultNumberIntervals = ALegendData.FLegendDefaultNumberIntervals;
  FLegendIsGrayScale = ALegendData.FLegendIsGrayScale;
  FIsGradient = ALegendData.FIsGradient;
  FZebra = ALegendData.FZebra;
  FColorMode = ALegendData.FColorMode;
  FLogarithmic = ALegendData.FLogarithmic;
  FLogScale = ALegendData.FLogScale;
  FInverseLog = ALegendData.FInverseLog;
  FIsoColor = ALegendData.FIsoColor;
  FIsoValue = ALegendData.FIsoValue;
  FIsLargestSignalValueUp = ALegendData.FIsLargestSignalValueUp;
  BuildIntervals();
  FChanged = true;
}

void TLegendData::SetMinMaxValues(double AMinValue, double AMaxValue) {
  FMinDisplayedValue = AMinValue;
  FMaxDisplayedValue = AMaxValue;
  UpdateIntervals();
}

// Bounds of plus and minus 1e100 make RangeUnusable true, so the legend colours nothing until
// SetMinMaxValues brings real extremes. The band table itself is not touched here.
void TLegendData::ResetSettings() {
  FLegendAutoScale = true;
  FLegendMaxValue = kNoRange;
  FLegendMinValue = -kNoRange;
  FLegendInterval = 0;
  FLegendNumberIntervals = FLegendDefaultNumberIntervals;
  SetDefaultIsoColor();
}

void TLegendData::SetDefaultIsoColor() {
  switch (FColorMode) {
    case 0: FIsoColor = 0xFFFFFF; break;  // white
    case 1:
    case 4: FIsoColor = 0x0000FF; break;  // red
    case 2: FIsoColor = 0x00FFFF; break;  // yellow
    case 3: FIsoColor = 0xFF0000; break;  // blue
    default: break;
  }
}

// --- Ranges ---------------------------------------------------------------------------

bool TLegendData::RangeUnusable() const {
  // Equal bounds pass here; whether a range without width is acceptable is left to HasValidRange.
  const double lo = FLegendMinValue, hi = FLegendMaxValue;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return true;
  if (std::fabs(lo) >= kNoRange || std::fabs(hi) >= kNoRange) return true;
  return lo > hi;
}

bool TLegendData::HasSingleValue() const {
  if (RangeUnusable()) return false;
  // Looks at the displayed extremes, not at the legend's bounds, because auto-scaling spreads the
  // bounds even for one value. For 1000 and 1000.0005 the tolerance is about 0.001, so they count
  // as one value.
  return SameValue(FMinDisplayedValue, FMaxDisplayedValue,
                   SingleValueTolerance(FMinDisplayedValue, FMaxDisplayedValue));
}

bool TLegendData::HasValidRange(bool AAllowSingleValue) const {
  if (RangeUnusable()) return false;
  if (HasSingleValue() || SameValue(FLegendMaxValue, FLegendMinValue, 0)) return AAllowSingleValue;
  return true;
}

// Tells whether the colour scale runs upwards. With FIsLargestSignalValueUp set, the end of the
// scale goes to the bound of larger magnitude: for -200 to 50 the result is false, MakeLegendColor
// counts from the other end, and the band at -200 gets the last colour.
bool TLegendData::Up() const {
  if (!FIsLargestSignalValueUp) return true;
  return std::fabs(FLegendMinValue) <= std::fabs(FLegendMaxValue);
}

// A logarithmic legend runs exactly from the lowest to the highest displayed value, since
// BuildIntervals spaces its bands between those and ignores the widened or rounded bounds.
double TLegendData::GetMaxValue() const { return FLogarithmic ? FMaxDisplayedValue : FLegendMaxValue; }

double TLegendData::GetMinValue() const { return FLogarithmic ? FMinDisplayedValue : FLegendMinValue; }

// --- Intervals ------------------------------------------------------------------------

void TLegendData::UpdateIntervals() {
  // Each call starts again from the displayed extremes, so the widening below never adds up over
  // repeated calls. If they are unusable, the old band table stays.
  FLegendMinValue = FMinDisplayedValue;
  FLegendMaxValue = FMaxDisplayedValue;
  if (!HasValidRange(true)) return;
  if (FLegendAutoScale) {
    // A margin of a thousandth on each side keeps the extremes off the outer edges: 0 to 100
    // becomes -0.1 to 100.1.
    const double width = FLegendMaxValue - FLegendMinValue;
    FLegendMinValue -= 0.001 * width;
    FLegendMaxValue += 0.001 * width;
    // A very narrow range is pushed out by one percent of each bound, with the factor picked by
    // sign so that the minimum moves down and the maximum up. A single value has no width to
    // scale, so it gets one unit on each side: 5 becomes 4 to 6.
    if (FLegendMaxValue - FLegendMinValue < kNarrowRange) {
      if (HasValidRange(false)) {
        FLegendMinValue *= FLegendMinValue > 0 ? 0.99 : 1.01;
        FLegendMaxValue *= FLegendMaxValue > 0 ? 1.01 : 0.99;
      } else {
        FLegendMinValue -= 1;
        FLegendMaxValue += 1;
      }
    }
    // Fixed bounds are applied after the widening, so that they hold exactly as given.
    if (FHasFixedMin) FLegendMinValue = FFixedMinValue;
    if (FHasFixedMax) FLegendMaxValue = FFixedMaxValue;
  }
  // Under auto-scale the count restarts from the default, because RoundIntervals and the gradient
  // overwrite it. The same line keeps the division below from a count of zero or less.
  if (FLegendNumberIntervals <= 0 || FLegendAutoScale) FLegendNumberIntervals = FLegendDefaultNumberIntervals;
  FLegendInterval = std::fabs(FLegendMaxValue - FLegendMinValue) / FLegendNumberIntervals;
  // RoundIntervals takes the logarithm of the interval, so it must be positive; the threshold also
  // leaves out ranges too small to round. A single value keeps its unrounded range.
  if (FLegendAutoScale && FLegendInterval > kRoundingThreshold &&
      FLegendMaxValue - FLegendMinValue > kRoundingThreshold && HasValidRange(false))
    RoundIntervals();
  // The gradient only divides the range more finely, so it comes after the rounding and keeps the
  // bounds that it found.
  if (FIsGradient) {
    FLegendNumberIntervals = kGradientIntervals;
    FLegendInterval = std::fabs(FLegendMaxValue - FLegendMinValue) / kGradientIntervals;
  }
  BuildIntervals();
  FChanged = true;
}

// Replaces the even division by a nice step and moves the free bounds onto multiples of it. With 0
// to 100 displayed and a default count of 10, the range is -0.1 to 100.1 and the interval 10.02;
// the step becomes 20, and trimming the unneeded bands ends at -20 to 120 with 7 bands.
void TLegendData::RoundIntervals() {
  const bool minFixed = FLegendAutoScale && FHasFixedMin;
  const bool maxFixed = FLegendAutoScale && FHasFixedMax;
  const double legendMin = FLegendMinValue, legendMax = FLegendMaxValue;
  const int startCount = FLegendNumberIntervals;

  // The power of ten of the interval, one lower for a fraction that is not (nearly) a power itself.
  const double l = std::log10(FLegendInterval);
  // Truncation goes towards zero, so a negative logarithm needs one less to bring the normalised
  // interval to about 1 to 10. For 0.02 the logarithm is -1.699, which truncates to -1 and is
  // lowered to -2: scale 0.01, normalised 2. For 0.1 the fraction is zero and the exponent stays
  // -1.
  const double frac = l - std::trunc(l);
  const int e = static_cast<int>(std::trunc(l)) - (l < 0 && frac / l > 0.001 ? 1 : 0);
  const double scale = std::pow(10.0, e);
  const double normalised = FLegendInterval / scale;
  // Starts at the first nice step that is not smaller than the normalised interval: 1.002 skips 1
  // and takes 2.
  std::size_t step = 0;
  while (step + 1 < kNiceSteps.size() && kNiceSteps[step] < normalised) ++step;

  double lo = 0, hi = 0, interval = 0;
  int n = 0;
  for (; step < kNiceSteps.size(); ++step) {
    n = startCount;
    interval = kNiceSteps[step] * scale;
    // The centre is rounded to a multiple of the interval, so bounds counted out from it in whole
    // intervals are multiples as well.
    const double centre = std::nearbyint((legendMin + (legendMax - legendMin) / 2) / interval) * interval;
    if (minFixed && maxFixed) {
      lo = FFixedMinValue;
      hi = FFixedMaxValue;
      // With both ends fixed the bands must fill the range exactly, so the count is rounded and
      // the width follows from it. For 0 to 73 and a count of 10, 7.3 leads to step 10, the count
      // becomes 7 and the width 73/7, about 10.43.
      n = RoundToInt((hi - lo) / interval);
      interval = (hi - lo) / n;
    } else if (minFixed) {
      lo = FFixedMinValue;
      hi = lo + n * interval;
    } else if (maxFixed) {
      hi = FFixedMaxValue;
      lo = hi - n * interval;
    } else {
      lo = centre - (n / 2) * interval;
      hi = centre + (n / 2) * interval;
    }
    // Halving an odd count drops one interval; a range laid out around the centre gets it back at
    // the top. A count of 5 first spans 4 intervals.
    if (n % 2 != 0 && !maxFixed) hi += interval;
    // Data that does not go below zero should not get bands below zero, so the lower bound climbs
    // until it is no longer negative. It moves at least once and may pass the data's minimum: from
    // 0 with interval 5 it goes to 5, and for a minimum of 3 the loop further down takes it back
    // to 0.
    if (legendMin >= -0.001 * interval && lo < 0.001 * interval && !minFixed) do {
        lo += interval;
        --n;
      } while (lo < 0);
    // The mirror image for data that does not rise above zero.
    if (legendMax <= 0.001 * interval && hi > -0.001 * interval && !maxFixed) do {
        hi -= interval;
        --n;
      } while (hi > 0);
    if (!minFixed)
      while (legendMin >= lo + 0.999 * interval) {
        lo += interval;
        --n;
      }
    if (!maxFixed)
      while (hi - 0.999 * interval >= legendMax && n > 0) {
        hi -= interval;
        --n;
      }
    if (!minFixed)
      while (lo > legendMin + 0.001 * interval) {
        lo -= interval;
        ++n;
      }
    if (!maxFixed)
      while (hi < legendMax - 0.001 * interval) {
        hi += interval;
        ++n;
      }
    if ((hi > legendMax - 0.001 * interval && lo <= legendMin + 0.001 * interval) || (minFixed && maxFixed)) break;
    // Not accepted: the next larger step; when even the step 10 fails (a floating-point
    // tie at a bound), its bounds are kept.
  }

  // The test above lets the data stick out by up to a thousandth of an interval. Such a remainder
  // gets a full extra band: with hi 100, interval 20 and a maximum of 100.01, the legend ends at
  // 120.
  if (legendMax > hi) {
    FLegendMaxValue = hi + interval;
    ++n;
  } else {
    FLegendMaxValue = hi;
  }
  if (lo > legendMin) {
    FLegendMinValue = lo - interval;
    ++n;
  } else {
    FLegendMinValue = lo;
  }
  FLegendInterval = interval;
  // On an unusable count only the count falls back to the default; the interval keeps its rounded
  // width.
  FLegendNumberIntervals = n < 1 || n > kMaxRoundedIntervals ? FLegendDefaultNumberIntervals : n;
}

// Rebuilds the whole table from the current fields. The order matters: edges first, then the
// correction of the last one, then the zebra gaps, then the shift for a single value.
void TLegendData::BuildIntervals() {
  const int n = std::max(FLegendNumberIntervals, 0);
  FContourIntervalArray.assign(static_cast<std::size_t>(n), TContourInterval{});
  if (n == 0) return;
  const double s = FLogScale, lowest = FMinDisplayedValue, highest = FMaxDisplayedValue;
  for (int i = 0; i < n; ++i) {
    TContourInterval& interval = FContourIntervalArray[i];
    if (FLogarithmic && !FInverseLog) {
      // Bands widen towards the maximum. With 0 to 99, scale 2 and two bands, the middle edge is
      // 99 * (10 - 1) / (100 - 1) = 9, giving 0 to 9 and 9 to 99.
      const auto at = [&](int k) {
        return lowest + (highest - lowest) * (std::pow(10.0, s * k / n) - 1) / (std::pow(10.0, s) - 1);
      };
      interval.Low = at(i);
      interval.High = at(i + 1);
    } else if (FLogarithmic) {
      // The inverse spacing narrows towards the maximum: the same example has its middle edge at
      // 90.
      const auto at = [&](int k) {
        return highest + (lowest - highest) * (1 - std::pow(10.0, s - s * k / n)) / (1 - std::pow(10.0, s));
      };
      interval.Low = at(i);
      interval.High = at(i + 1);
    } else {
      // Starting at the previous band's end, instead of computing the edge anew, leaves no gap
      // between neighbours.
      interval.Low = i == 0 ? GetMinValue() : FContourIntervalArray[i - 1].High;
      interval.High = interval.Low + FLegendInterval;
    }
    interval.Color = MakeLegendColor(i, 0);
  }
  // Summed widths miss the legend's maximum by rounding (0.1 added ten times
  // ends below 1): the last band ends on the maximum itself, so that the
  // maximum is coloured. A last band that ends elsewhere by design (its count
  // set apart from its width) keeps its end.
  if (!FLogarithmic) {
    double& last = FContourIntervalArray.back().High;
    if (std::fabs(last - GetMaxValue()) <= 1e-3 * std::fabs(FLegendInterval)) last = GetMaxValue();
  }
  // Has to wait until all bands exist, as each linear band starts where the one before ends. Bands
  // 0 to 10 and 10 to 20 become 0 to 5 and 10 to 15; values in the gaps match no band and get the
  // caller's default colour.
  if (FZebra)
    for (TContourInterval& interval : FContourIntervalArray) interval.High = (interval.Low + interval.High) / 2;
  if (HasSingleValue()) {
    // With an even count the single value lies on the edge in the middle of the spread range.
    // Moving the inner edges down a little puts it inside one band: for 5 the edge goes to
    // 4.999995, and the outer edges stay.
    const double t = SingleValueTolerance(lowest, highest);
    for (int i = 0; i < n; ++i) {
      if (i > 0) FContourIntervalArray[i].Low -= t;
      if (i < n - 1) FContourIntervalArray[i].High -= t;
    }
    // A legend of no width (both bounds the value itself) would leave the
    // first band ending below its start, holding a sliver of values no other
    // band holds: it starts where it ends, and the value lies in the last band
    // alone.
    TContourInterval& first = FContourIntervalArray.front();
    if (first.Low > first.High) first.Low = first.High;
  }
}

// --- Colours --------------------------------------------------------------------------

TColor TLegendData::MakeLegendColor(int AValue, TColor ADefaultColor) const {
  const int n = FLegendNumberIntervals;
  if (n <= 0) return ADefaultColor;
  const int m = n - 1;
  // Computed in 64 bits, so that an extreme index cannot overflow the subtraction.
  long long a = Up() ? AValue : static_cast<long long>(n) - 1 - AValue;
  if (a < 0) return ADefaultColor;
  if (a > n) a = n;
  // With one interval there is no scale to divide by, so each mode has a fixed colour.
  if (m == 0) {
    switch (FColorMode) {
      case 0: return MakeColor(0, 255, 0);
      case 1: return MakeColor(40, 40, 40);
      case 2: return MakeColor(255, 0, 0);
      default: return MakeColor(0, 0, 0);
    }
  }
  const double t = static_cast<double>(a) / m;
  switch (FColorMode) {
    case 0: {  // rainbow: blue, green, red
      // The cosine falls from 1 to -1 along the scale, so blue fades while red grows, and green
      // peaks in the middle. Many results exceed 255 and are cut, which gives broad areas of full
      // colour. With 11 intervals, index 2 has a green of 153 and index 5 reaches 382, cut to 255.
      const double c = std::cos(std::numbers::pi * t);
      const double g = a < n / 2 ? 255.0 * 3 * a / m : 255.0 * 3 * (m - a) / m;
      return MakeColor(127.5 * (c - 1) * (c - 1), g, 127.5 * (c + 1) * (c + 1));
    }
    case 1: {  // grey: by the interval itself, whatever the direction
      // Runs from 40 to 255, so that the darkest band is not black.
      const double grey = 215.0 * AValue / m + 40;
      return MakeColor(grey, grey, grey);
    }
    case 2: {  // red to green
      const int green = Component(255.0 * a / m);
      return MakeColor(255 - green, green, 0);
    }
    case 3:  // warm, black to white
      // The smaller the exponent, the earlier a component brightens: halfway, red is about 207,
      // green 150 and blue 52. The cold scale lets blue lead instead.
      return MakeColor(255 * std::pow(t, 0.3), 255 * std::pow(t, 0.77), 255 * std::pow(t, 2.3));
    case 4:  // cold, black to white
      return MakeColor(255 * std::pow(t, 3), 255 * std::pow(t, 0.47), 255 * std::pow(t, 0.23));
    default: return MakeColor(0, 0, 0);
  }
}

TColor TLegendData::GetValueColor(double AValue, TColor ADefaultColor) const {
  if (!HasValidRange(true)) return ADefaultColor;
  TColor result = ADefaultColor;
  // Bands include both ends, so a shared edge matches two of them; the loop runs on and the upper
  // one wins. With bands 0 to 10 and 10 to 20, the value 10 gets the second colour. NaN matches
  // none.
  for (const TContourInterval& interval : FContourIntervalArray)
    if (interval.Low <= AValue && AValue <= interval.High) result = interval.Color;
  return result;
}

bool TLegendData::InRange(double AValue) const {
  // Stricter than GetValueColor: for a single value this is false, although the value still has a
  // colour.
  if (!HasValidRange(false)) return false;
  return std::any_of(FContourIntervalArray.begin(), FContourIntervalArray.end(),
                     [AValue](const TContourInterval& i) { return i.Low <= AValue && AValue <= i.High; });
}

// Maps 0..1 linearly from minimum to maximum, also for a logarithmic legend; positions outside are
// cut to the nearer end.
double TLegendData::GetPostionValue(double APosition) const {
  if (APosition < 0) return GetMinValue();
  if (APosition > 1) return GetMaxValue();
  return APosition * GetMaxValue() + (1 - APosition) * GetMinValue();
}

// Gives a power of ten that is a multiple of three, for scaling the printed numbers. A magnitude
// of 25000 has logarithm 4.398, so k is 3 and the result 3; 5000 gives k = 2 and stays at 0. Below
// 1 a further 3 is taken off, so 0.02 gives -3 and reads as 20.
int TLegendData::GetUnitExponent() const {
  const double m = std::max(std::fabs(FLegendMaxValue), std::fabs(FLegendMinValue));
  if (!std::isfinite(m) || m < kTinyMagnitude) return 0;
  const double l = std::log10(m);
  const int sign = l > 0 ? 1 : (l < 0 ? -1 : 0);
  const int k = sign * static_cast<int>(std::trunc(std::fabs(l) - 0.999));
  return 3 * (k / 3) - (l < 0 ? 3 : 0);
}

// Samples the legend at equal steps over the displayed range, which goes back to the caller
// through the two references. Samples lie at the start of each step, so the maximum itself is not
// sampled. Entries without a band stay all zero and therefore transparent.
TColorMap TLegendData::GetMPMColorMap(double& ALegendMin, double& ALegendMax) const {
  ALegendMin = FMinDisplayedValue;
  ALegendMax = FMaxDisplayedValue;
  TColorMap map(kMPMColorMapSize);
  // The system colour constant cannot be a legend colour, so it marks "no interval".
  const TColor outside = clWindow;
  for (int i = 0; i < kMPMColorMapSize; ++i) {
    const TColor color = GetValueColor(ALegendMin + i * (ALegendMax - ALegendMin) / kMPMColorMapSize, outside);
    if (color == outside) continue;
    const auto rgb = static_cast<std::uint32_t>(color);
    map[i] = {static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
              static_cast<std::uint8_t>((rgb >> 16) & 0xFF), 255};
  }
  return map;
}

void TLegendData::UpdateLegendListeners() {
  if (FChanged) FOnLegendChanged.Notify();
}

// --- Setters --------------------------------------------------------------------------

void TLegendData::SetAutoScale(bool AValue) {
  if (AValue == FLegendAutoScale) return;
  FLegendAutoScale = AValue;
  // Switching auto-scale off needs no update: the current range simply stays as the manual one.
  if (AValue) UpdateIntervals();
}

void TLegendData::SetMaxValue(double AValue) { SetLegendBound(FLegendMaxValue, AValue); }

void TLegendData::SetMinValue(double AValue) { SetLegendBound(FLegendMinValue, AValue); }

void TLegendData::SetLegendBound(double& ABound, double AValue) {
  if (AValue == ABound) return;  // NaN always differs
  ABound = AValue;
  // Under auto-scale the new bound does not last, because UpdateIntervals starts from the
  // displayed extremes. Only a manual legend keeps it, with the count unchanged and the interval
  // width adapted.
  if (FLegendAutoScale) {
    UpdateIntervals();
    return;
  }
  if (FLegendNumberIntervals < 1) FLegendNumberIntervals = FLegendDefaultNumberIntervals;
  FLegendInterval = std::fabs(FLegendMaxValue - FLegendMinValue) / FLegendNumberIntervals;
  BuildIntervals();
  FChanged = true;
}

void TLegendData::SetNumberIntervals(int AValue) {
  // A count no legend can have (from a file, say) asks for the default; the
  // interval table is never sized by outside input.
  if (AValue < 0 || AValue > kMaxNumberIntervals) AValue = FLegendDefaultNumberIntervals;
  // Zero passes the check above and makes UpdateIntervals take the default. Under auto-scale any
  // count gives way to the default there.
  if (AValue == FLegendNumberIntervals) return;
  FLegendNumberIntervals = AValue;
  UpdateIntervals();
}

void TLegendData::SetIsGradient(bool AValue) {
  if (AValue == FIsGradient) return;
  FIsGradient = AValue;
  if (AValue) UpdateIntervals();
  else SetNumberIntervals(kFallbackNumberIntervals);
}

void TLegendData::SetColorMode(int AValue) {
  if (AValue == FColorMode) return;
  FColorMode = AValue;
  BuildIntervals();
  // Choosing a mode also resets the iso colour, so a custom one must be set afterwards.
  SetDefaultIsoColor();
  FChanged = true;
}

void TLegendData::SetIsGrayScale(bool AValue) {
  if (AValue == FLegendIsGrayScale) return;
  FLegendIsGrayScale = AValue;
  FColorMode = AValue ? 1 : 0;
  BuildIntervals();
  FChanged = true;
}

// For settings that affect only how the bands are laid out: range and count stay, and an unchanged
// value costs no rebuild.
template <class T>
void TLegendData::StoreAndRebuild(T& AField, T AValue) {
  if (AValue == AField) return;
  AField = AValue;
  BuildIntervals();
}

void TLegendData::SetLogarithmic(bool AValue) { StoreAndRebuild(FLogarithmic, AValue); }

void TLegendData::SetInverseLog(bool AValue) { StoreAndRebuild(FInverseLog, AValue); }

void TLegendData::SetLogScale(double AValue) { StoreAndRebuild(FLogScale, AValue); }

void TLegendData::SetZebra(bool AValue) { StoreAndRebuild(FZebra, AValue); }

// --- XML ------------------------------------------------------------------------------

void TLegendData::SaveToXML(pugi::xml_node& ARoot) const {
  pugi::xml_node node = AddXmlElement(ARoot, "LegendData");
  WriteXmlBoolean(node, "AutoScale", FLegendAutoScale);
  // The bounds are stored only for a manual legend; under auto-scale they follow from the
  // displayed values.
  if (!FLegendAutoScale) {
    WriteXmlDouble(node, "Max", FLegendMaxValue);
    WriteXmlDouble(node, "Min", FLegendMinValue);
  }
  WriteXmlInteger(node, "NumberIntervals", FLegendNumberIntervals);
  WriteXmlBoolean(node, "GrayScaled", FLegendIsGrayScale);
  WriteXmlBoolean(node, "Gradient", FIsGradient);
  WriteXmlBoolean(node, "Zebra", FZebra);
  WriteXmlInteger(node, "ColorMode", FColorMode);
  WriteXmlBoolean(node, "Logarithmic", FLogarithmic);
  WriteXmlBoolean(node, "InverseLog", FInverseLog);
  WriteXmlDouble(node, "LogScale", FLogScale);
  WriteXmlDouble(node, "IsoValue", FIsoValue);
  WriteXmlInteger(node, "Isocolor", FIsoColor);
}

void TLegendData::LoadFromXML(const pugi::xml_node& ARoot) {
  const pugi::xml_node node = FindXmlElement(ARoot, "LegendData");
  if (!node) return;
  // Every value is read before any is applied, so a malformed one leaves the legend as it was.
  const auto autoScale = ReadXmlBoolean(node, "AutoScale");
  const auto maxValue = ReadXmlDouble(node, "Max");
  const auto minValue = ReadXmlDouble(node, "Min");
  const auto numberIntervals = ReadXmlInteger(node, "NumberIntervals");
  const auto grayScaled = ReadXmlBoolean(node, "GrayScaled");
  const auto gradient = ReadXmlBoolean(node, "Gradient");
  const auto zebra = ReadXmlBoolean(node, "Zebra");
  const auto colorMode = ReadXmlInteger(node, "ColorMode");
  const auto logarithmic = ReadXmlBoolean(node, "Logarithmic");
  const auto inverseLog = ReadXmlBoolean(node, "InverseLog");
  const auto logScale = ReadXmlDouble(node, "LogScale");
  const auto isoValue = ReadXmlDouble(node, "IsoValue");
  const auto isoColor = ReadXmlInteger(node, "IsoColor");

  // Goes first because the bound setters behave differently under auto-scale. The field is set
  // directly, which avoids an update before the bounds are in.
  if (autoScale) FLegendAutoScale = *autoScale;
  if (maxValue) SetMaxValue(*maxValue);
  if (minValue) SetMinValue(*minValue);
  if (numberIntervals) SetNumberIntervals(*numberIntervals);
  if (grayScaled) SetIsGrayScale(*grayScaled);
  if (gradient) SetIsGradient(*gradient);
  if (zebra) FZebra = *zebra;
  // Follows the grey flag, whose setter picks a mode of its own, and precedes the iso colour,
  // which SetColorMode resets.
  if (colorMode) SetColorMode(*colorMode);
  // Missing logarithmic flags mean false, whereas the other missing values leave the current
  // setting alone.
  FLogarithmic = logarithmic.value_or(false);
  FInverseLog = inverseLog.value_or(false);
  if (logScale) FLogScale = *logScale;
  if (isoValue) FIsoValue = *isoValue;
  if (isoColor) FIsoColor = *isoColor;
}

}  // namespace qvx
