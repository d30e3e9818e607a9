/*
 * Checks how a legend turns the range of displayed values into bounds, intervals and colours, and
 * how its settings are copied, saved and loaded. SetMinMaxValues takes the displayed range; with
 * auto-scale on, the legend widens and rounds it, otherwise it uses it as given. From the result
 * it builds a table of contour intervals, which GetValueColor and the material point colour map
 * draw on. Setters such as the number of intervals, the gradient or the logarithmic scale rebuild
 * that table, so the tests can read it straight after a call.
 */
#include "visualization/core/LegendData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {
namespace legend_data_test {

// Matches none of the colours the tests expect from a legend, so getting it back shows that no
// interval was used.
constexpr TColor kDefault = 0x123456;
// A TColor holds blue in its high byte and red in its low one, the reverse of the usual RRGGBB
// notation.
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kDarkGrey = 0x282828;  // (40, 40, 40)
constexpr TColor kWhite = 0xFFFFFF;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class LegendDataTest : public ::testing::Test {
protected:
  // A legend of exactly the displayed range (auto-scale off: no widening, no rounding).
  static void Manual(TLegendData& ALegend, double AMin, double AMax) {
    // Auto-scale has to go off before the range is set. With it on, 0 to 100 would become -10 to
    // 110 in 12 steps instead of 20 intervals of 5.
    ALegend.SetAutoScale(false);
    ALegend.SetMinMaxValues(AMin, AMax);
  }
  static pugi::xml_node Parse(pugi::xml_document& ADocument, const char* AText) {
    // An EXPECT and not an ASSERT, because a fatal GoogleTest assertion can only stand in a
    // function returning void. The returned node points into ADocument, which must outlive it.
    EXPECT_TRUE(ADocument.load_string(AText)) << AText;
    return ADocument.document_element();
  }

  // A new legend takes its default number of intervals from the view settings; with this store in
  // place the count of 20 does not depend on the user's own registry.
  test::ScopedRegistry FRegistry;
};

TEST_F(LegendDataTest, ANewLegendHasNoRangeAndGivesEveryValueTheDefaultColour) {
  TLegendData legend;
  EXPECT_TRUE(legend.AutoScale());
  EXPECT_FALSE(legend.Changed());
  EXPECT_EQ(legend.NumberIntervals(), 20);
  EXPECT_EQ(legend.LegendMaxValue(), 1e100);
  EXPECT_FALSE(legend.HasValidRange(true));
  EXPECT_FALSE(legend.HasSingleValue());
  EXPECT_EQ(legend.GetValueColor(0, kDefault), kDefault);
  EXPECT_EQ(legend.IsoColor(), kWhite);  // colour mode 0
}

// The ranges cover not-a-number, infinity, the huge 1e100 that a new legend also reports as its
// maximum, and a minimum above the maximum. Such a range also leaves the legend unmarked as
// changed.
TEST_F(LegendDataTest, UnusableDisplayedRangesNeverRaiseAndKeepTheDefaultColour) {
  const std::pair<double, double> ranges[] = {{kNaN, 1}, {0, kNaN}, {-kInf, kInf}, {0, 1e100}, {-1e100, 0}, {5, 4}};
  for (const auto& [lo, hi] : ranges) {
    TLegendData legend;
    legend.SetMinMaxValues(lo, hi);
    EXPECT_FALSE(legend.HasValidRange(true)) << lo << ".." << hi;
    EXPECT_EQ(legend.GetValueColor(lo, kDefault), kDefault);
    EXPECT_EQ(legend.GetValueColor(0, kDefault), kDefault);
    EXPECT_FALSE(legend.Changed());
  }
}

TEST_F(LegendDataTest, AutoScaledRangesGetNiceBoundsAndSteps) {
  struct Case {
    double DisplayedMin, DisplayedMax;
    double Min, Max, Interval;
    int Count;
  };
  // In these rows a bound that already lies on a multiple of the step moves one step further out,
  // and any other goes out to the next multiple. For 0.2 to 0.7 with steps of 0.04, 0.2 is the
  // fifth multiple and becomes 0.16, while 0.7 becomes 0.72; 0.56 / 0.04 gives 14 intervals.
  const Case cases[] = {
      {0, 100, -10, 110, 10, 12},
      {-50, 50, -60, 60, 10, 12},
      {0.2, 0.7, 0.16, 0.72, 0.04, 14},
      {-3e-3, -1e-3, -3.2e-3, -0.8e-3, 0.2e-3, 12},  // the zero bound is not crossed
      {1e6, 1e6 + 4, 1e6 - 0.25, 1e6 + 4.25, 0.25, 18},
  };
  for (const Case& c : cases) {
    TLegendData legend;
    legend.SetMinMaxValues(c.DisplayedMin, c.DisplayedMax);
    SCOPED_TRACE(std::to_string(c.DisplayedMin) + ".." + std::to_string(c.DisplayedMax));
    // The tolerance follows the interval, because the steps of the cases run from 0.0002 to 10 and
    // one fixed tolerance would be too loose or too tight for some.
    EXPECT_NEAR(legend.LegendMinValue(), c.Min, 1e-9 * std::fabs(c.Interval));
    EXPECT_NEAR(legend.LegendMaxValue(), c.Max, 1e-9 * std::fabs(c.Interval));
    EXPECT_NEAR(legend.LegendInterval(), c.Interval, 1e-12 * c.Interval);
    EXPECT_EQ(legend.NumberIntervals(), c.Count);
    ASSERT_EQ(legend.ContourIntervalArray().size(), static_cast<std::size_t>(c.Count));
    EXPECT_NEAR(legend.ContourIntervalArray().back().High, c.Max, 1e-9 * c.Interval);
    EXPECT_TRUE(legend.Changed());
  }
}

// A single value is spread by its own magnitude to both sides, so 1 gives 0 to 2; zero has no
// magnitude and gets -1 to 1. The default 20 intervals then divide the width evenly: 2 / 20 = 0.1.
TEST_F(LegendDataTest, ASingleValueSpreadsToEqualIntervalsWithoutRounding) {
  TLegendData zero;
  zero.SetMinMaxValues(0, 0);
  EXPECT_TRUE(zero.HasSingleValue());
  EXPECT_DOUBLE_EQ(zero.LegendMinValue(), -1);
  EXPECT_DOUBLE_EQ(zero.LegendMaxValue(), 1);
  EXPECT_EQ(zero.NumberIntervals(), 20);
  EXPECT_DOUBLE_EQ(zero.LegendInterval(), 0.1);  // no nice rounding, which would widen −1..1
  // The argument says whether a single value counts as a valid range. InRange does not follow it:
  // it is false here even for the value itself.
  EXPECT_TRUE(zero.HasValidRange(true));
  EXPECT_FALSE(zero.HasValidRange(false));
  EXPECT_FALSE(zero.InRange(0));

  // Within 1e-6 of the larger magnitude: a single value as well.
  TLegendData one;
  one.SetMinMaxValues(1, 1.000001);
  EXPECT_TRUE(one.HasSingleValue());
  EXPECT_NEAR(one.LegendMinValue(), 0, 1e-8);
  EXPECT_NEAR(one.LegendMaxValue(), 2, 1e-5);
  EXPECT_EQ(one.NumberIntervals(), 20);
  EXPECT_DOUBLE_EQ(one.LegendInterval(), (one.LegendMaxValue() - one.LegendMinValue()) / 20);
}

// A manual legend of no width around a single displayed value: no band ends
// below its start, and the value lies in one band only, the last.
TEST_F(LegendDataTest, ALegendOfNoWidthGivesItsValueOneBand) {
  for (const double value : {5.0, 10.0, -3.0, 1e6, 2e-6}) {
    for (const int count : {2, 5, 20}) {
      SCOPED_TRACE(testing::Message() << value << " in " << count);
      TLegendData legend;
      legend.SetAutoScale(false);
      legend.SetNumberIntervals(count);
      legend.SetMinMaxValues(value, value);
      ASSERT_TRUE(legend.HasSingleValue());
      const auto& intervals = legend.ContourIntervalArray();
      ASSERT_EQ(intervals.size(), static_cast<std::size_t>(count));
      // Counts how often a band other than the last holds one of the two values, so it must stay
      // 0. The loop has to bind by reference, since the last band is recognised by its address and
      // a copy would have another one.
      int holding = 0;
      for (const TContourInterval& interval : intervals) {
        EXPECT_LE(interval.Low, interval.High);
        // A value a millionth below the single one is held by no band but the last either.
        for (const double v : {value, value - 1e-7 * std::fabs(value)})
          holding += interval.Low <= v && v <= interval.High && &interval != &intervals.back();
      }
      EXPECT_EQ(holding, 0);
      EXPECT_EQ(legend.GetValueColor(value, kDefault), intervals.back().Color);
    }
  }
}

TEST_F(LegendDataTest, ANarrowRangeIsWidenedByOnePercentBeforeTheRounding) {
  TLegendData legend;
  // The two values differ by 5e-6, more than the millionth that makes a single value. Scaling
  // gives 0.99 and 1.010005; in steps of 0.002 these go out to 0.988 and 1.012, and 0.024 / 0.002
  // makes 12 intervals.
  legend.SetMinMaxValues(1, 1.000005);
  EXPECT_FALSE(legend.HasSingleValue());
  // The data range was scaled by 0.99 and 1.01 and then rounded to steps of 0.002.
  EXPECT_NEAR(legend.LegendMinValue(), 0.988, 1e-12);
  EXPECT_NEAR(legend.LegendMaxValue(), 1.012, 1e-12);
  EXPECT_NEAR(legend.LegendInterval(), 0.002, 1e-15);
  EXPECT_EQ(legend.NumberIntervals(), 12);
}

TEST_F(LegendDataTest, FixedBoundsOfTheContourTypeStayPut) {
  TLegendData legend;
  legend.SetHasFixedMin(true);
  legend.SetFixedMinValue(0);
  // Only the free end is rounded: 100 goes up to 110 while the minimum stays at 0, which leaves 11
  // steps of 10.
  legend.SetMinMaxValues(0.5, 100);
  EXPECT_DOUBLE_EQ(legend.LegendMinValue(), 0);
  EXPECT_DOUBLE_EQ(legend.LegendMaxValue(), 110);
  EXPECT_EQ(legend.NumberIntervals(), 11);

  legend.SetHasFixedMax(true);
  legend.SetFixedMaxValue(1);
  // With both ends fixed the data no longer shapes the legend: it covers only 0.2 to 0.3, yet 0 to
  // 1 is divided into the default 20 intervals of 0.05.
  legend.SetMinMaxValues(0.2, 0.3);
  EXPECT_DOUBLE_EQ(legend.LegendMinValue(), 0);
  EXPECT_DOUBLE_EQ(legend.LegendMaxValue(), 1);
  EXPECT_EQ(legend.NumberIntervals(), 20);
  EXPECT_DOUBLE_EQ(legend.LegendInterval(), 0.05);
}

TEST_F(LegendDataTest, AGradientHasExactly255Intervals) {
  TLegendData legend;
  legend.SetIsGradient(true);
  legend.SetMinMaxValues(0, 123.4);
  ASSERT_EQ(legend.NumberIntervals(), 255);
  ASSERT_EQ(legend.ContourIntervalArray().size(), 255u);
  EXPECT_DOUBLE_EQ(legend.ContourIntervalArray().front().Low, legend.LegendMinValue());
  EXPECT_NEAR(legend.ContourIntervalArray().back().High, legend.LegendMaxValue(), 1e-9);
  // The rounded count was not lost to the gradient: switching it off rebuilds the table from the
  // displayed range.
  legend.SetIsGradient(false);  // back to the rounded intervals
  EXPECT_LT(legend.NumberIntervals(), 255);
  EXPECT_EQ(legend.ContourIntervalArray().size(), static_cast<std::size_t>(legend.NumberIntervals()));
}

TEST_F(LegendDataTest, AValueOnABoundTakesTheUpperIntervalsColour) {
  TLegendData legend;
  Manual(legend, 0, 100);
  const auto& intervals = legend.ContourIntervalArray();
  ASSERT_EQ(intervals.size(), 20u);
  EXPECT_DOUBLE_EQ(intervals[1].Low, 5);
  EXPECT_NE(intervals[0].Color, intervals[1].Color);
  // Intervals hold their lower bound but not their upper one, so 5 belongs to the second. The last
  // is the exception and also holds its upper bound, or the maximum 100 would have no colour.
  EXPECT_EQ(legend.GetValueColor(5, kDefault), intervals[1].Color);
  EXPECT_EQ(legend.GetValueColor(4.9, kDefault), intervals[0].Color);
  EXPECT_EQ(legend.GetValueColor(100, kDefault), intervals[19].Color);
  EXPECT_EQ(legend.GetValueColor(100.5, kDefault), kDefault);
  EXPECT_EQ(legend.GetValueColor(kNaN, kDefault), kDefault);
  EXPECT_TRUE(legend.InRange(0));
  EXPECT_FALSE(legend.InRange(-0.1));

  // Zebra: only the lower half of each band is coloured.
  legend.SetZebra(true);
  // The first band runs from 0 to 5 and its coloured half ends at 2.5, so 2 has the band's colour
  // and 3 falls back to the default.
  EXPECT_EQ(legend.GetValueColor(2, kDefault), intervals[0].Color);
  EXPECT_EQ(legend.GetValueColor(3, kDefault), kDefault);
}

// However the widths round, a manual legend's maximum lies in its last band
// and takes its colour; its minimum lies in the first.
TEST_F(LegendDataTest, AManualLegendColoursItsOwnMaximumForEveryRangeAndCount) {
  // Fractions such as 0.1 or 0.3 have no exact binary form, so adding up widths may miss the
  // maximum by a rounding error. The last bound is therefore compared exactly, with no tolerance.
  const double maxima[] = {0.1, 0.3, 0.7, 1.0, 1.1, 2.2, 3.3, 10.0, 1e-3, 123.456};
  for (const double max : maxima)
    for (int n = 1; n <= 12; ++n) {
      TLegendData legend;
      legend.SetAutoScale(false);
      legend.SetNumberIntervals(n);
      legend.SetMinMaxValues(0, max);
      const auto& intervals = legend.ContourIntervalArray();
      ASSERT_EQ(intervals.size(), static_cast<std::size_t>(n));
      EXPECT_EQ(intervals.back().High, max) << max << " in " << n;
      EXPECT_EQ(legend.GetValueColor(max, kDefault), intervals.back().Color) << max << " in " << n;
      EXPECT_TRUE(legend.InRange(max)) << max << " in " << n;
      EXPECT_EQ(legend.GetValueColor(0, kDefault), intervals.front().Color) << max << " in " << n;
    }
}

TEST_F(LegendDataTest, ColourModesRunByDirectionExceptGrey) {
  struct Case {
    int Mode;
    double Min, Max;
    TColor First, Last;
  };
  // The direction depends on which end is larger in magnitude: for -100 to 10 that is the minimum,
  // so red moves to the first interval and blue to the last. Mode 5 lies beyond the existing modes
  // 0 to 4 and gives black throughout instead of raising.
  const Case cases[] = {
      {0, 0, 100, kBlue, kRed},
      {0, -100, 10, kRed, kBlue},  // negative-dominated: the largest magnitude gets the
                                   // top colour
      {1, 0, 100, kDarkGrey, kWhite},
      {1, -100, 10, kDarkGrey, kWhite},
      {2, 0, 100, kRed, kGreen},
      {3, 0, 100, 0x000000, kWhite},
      {4, 0, 100, 0x000000, kWhite},
      {5, 0, 100, 0x000000, 0x000000},
  };
  for (const Case& c : cases) {
    TLegendData legend;
    legend.SetColorMode(c.Mode);
    Manual(legend, c.Min, c.Max);
    SCOPED_TRACE("mode " + std::to_string(c.Mode) + ", " + std::to_string(c.Min));
    EXPECT_EQ(legend.MakeLegendColor(0, kDefault), c.First);
    EXPECT_EQ(legend.MakeLegendColor(19, kDefault), c.Last);
    EXPECT_EQ(legend.ContourIntervalArray()[0].Color, c.First);
  }
  // Without IsLargestSignalValueUp the colours always run upwards.
  TLegendData legend;
  legend.SetIsLargestSignalValueUp(false);
  Manual(legend, -100, 10);
  EXPECT_EQ(legend.MakeLegendColor(0, kDefault), kBlue);
  // Before the first interval: the default.
  EXPECT_EQ(legend.MakeLegendColor(-1, kDefault), kDefault);
}

TEST_F(LegendDataTest, ASingleIntervalHasTheColourOfItsMode) {
  // Indexed by mode, so it needs an entry for each of the NrColorModes() modes. In mode 0 a lone
  // interval is green, neither the blue nor the red of the two ends; the other modes use their
  // first colour.
  const TColor expected[] = {kGreen, kDarkGrey, kRed, 0x000000, 0x000000};
  for (int mode = 0; mode < TLegendData::NrColorModes(); ++mode) {
    TLegendData legend;
    legend.SetColorMode(mode);
    Manual(legend, 0, 10);
    legend.SetNumberIntervals(1);
    ASSERT_EQ(legend.ContourIntervalArray().size(), 1u);
    EXPECT_EQ(legend.ContourIntervalArray()[0].Color, expected[mode]) << mode;
  }
}

TEST_F(LegendDataTest, ColourModeAndGreyScaleSetTheIsoColour) {
  TLegendData legend;
  const TColor iso[] = {kWhite, kRed, 0x00FFFF, kBlue, kRed};
  // Mode 0 comes last because a new legend already has it: its white is then shown to be set again
  // after another colour, not merely left over.
  for (int mode : {1, 2, 3, 4, 0}) {
    legend.SetColorMode(mode);
    EXPECT_EQ(legend.IsoColor(), iso[mode]) << mode;
  }
  legend.SetIsoColor(kDefault);
  legend.SetIsGrayScale(true);
  EXPECT_EQ(legend.ColorMode(), 1);
  // The switch to grey moves the mode to 1 but leaves a chosen iso colour alone, whereas
  // SetColorMode(1) would have made it red.
  EXPECT_EQ(legend.IsoColor(), kDefault);
}

TEST_F(LegendDataTest, LogarithmicIntervalsFollowTheDecades) {
  TLegendData legend;
  Manual(legend, 0, 100);
  legend.SetLogarithmic(true);
  // Refers to the legend's own table, so the checks after SetInverseLog see the rebuilt bounds
  // through the same name.
  const auto& intervals = legend.ContourIntervalArray();
  EXPECT_DOUBLE_EQ(intervals[0].Low, 0);
  EXPECT_NEAR(intervals[10].Low, 900.0 / 99, 1e-12);  // 100 (10^1 − 1) / (10^2 − 1)
  EXPECT_NEAR(intervals[19].High, 100, 1e-12);
  legend.SetInverseLog(true);
  EXPECT_NEAR(intervals[0].Low, 0, 1e-12);
  // The inverse scale mirrors the bounds: the middle one moves from about 9.09 to 100 - 9.09,
  // about 90.91, so the fine intervals lie at the top instead of the bottom.
  EXPECT_NEAR(intervals[10].Low, 100 - 900.0 / 99, 1e-12);
  EXPECT_NEAR(intervals[19].High, 100, 1e-12);
  // Positions run linearly from minimum to maximum even with the logarithmic scale on, and those
  // outside 0 to 1 are held at the ends.
  EXPECT_DOUBLE_EQ(legend.GetPostionValue(0.25), 25);
  EXPECT_DOUBLE_EQ(legend.GetPostionValue(-1), 0);
  EXPECT_DOUBLE_EQ(legend.GetPostionValue(2), 100);
}

TEST_F(LegendDataTest, TheUnitExponentIsAMultipleOfThree) {
  TLegendData legend;
  legend.SetMinMaxValues(0, 9000);
  EXPECT_EQ(legend.GetUnitExponent(), 0);
  legend.SetMinMaxValues(0, 9999);
  EXPECT_EQ(legend.GetUnitExponent(), 3);

  // The exponent is the power of ten to take out of the numbers: 0.5 becomes 500 with -3, 0.0001
  // becomes 100 with -6, and -2e7 becomes -20 with 6. A step up comes only near ten thousand, so
  // 9000 still stands as it is.
  const std::pair<double, int> cases[] = {{9000, 0}, {9999, 3}, {1e6, 3}, {0.5, -3}, {0.0001, -6}, {-2e7, 6}, {0, 0}};
  for (const auto& [magnitude, exponent] : cases) {
    TLegendData manual;
    // Zero is the other end of the range whichever sign the magnitude has, so -2e7 gives -2e7 to 0
    // and the minimum never exceeds the maximum.
    Manual(manual, std::min(0.0, magnitude), std::max(0.0, magnitude));
    EXPECT_EQ(manual.GetUnitExponent(), exponent) << magnitude;
  }
}

TEST_F(LegendDataTest, TheMaterialPointColourMapCoversTheDisplayedRange) {
  TLegendData legend;
  Manual(legend, 0, 100);
  legend.SetZebra(true);
  // Start values that cannot be the result, so the checks below show that GetMPMColorMap writes
  // both.
  double lo = -1, hi = -1;
  const TColorMap map = legend.GetMPMColorMap(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  ASSERT_EQ(map.size(), 8192u);
  EXPECT_EQ(map[0], (TColorMapEntry{0, 0, 255, 255}));  // blue, opaque
  int transparent = 0;
  for (const TColorMapEntry& e : map) transparent += e == TColorMapEntry{};
  // A band covers 8192 / 20 = 409.6 entries, not a whole number, so each band may be off by about
  // one entry; 25 leaves room for that over 20 bands.
  EXPECT_NEAR(transparent, 4096, 25);  // the uncoloured upper halves of the bands

  TLegendData reset;
  for (const TColorMapEntry& e : reset.GetMPMColorMap(lo, hi)) ASSERT_EQ(e, TColorMapEntry{});
}

TEST_F(LegendDataTest, ListenersHearOfChangesOnlyWhileTheLegendIsMarkedChanged) {
  TLegendData legend;
  int calls = 0;
  legend.OnLegendChanged().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([&calls] { ++calls; }));
  legend.UpdateLegendListeners();
  EXPECT_EQ(calls, 0);
  legend.SetColorMode(2);
  legend.UpdateLegendListeners();
  EXPECT_EQ(calls, 1);
  // Telling the listeners does not clear the mark. Until SetChanged(false) a further update would
  // call them again.
  EXPECT_TRUE(legend.Changed());
  legend.SetChanged(false);
  legend.SetLogarithmic(true);  // rebuilds without marking a change
  legend.UpdateLegendListeners();
  EXPECT_EQ(calls, 1);
}

TEST_F(LegendDataTest, AssignCopiesTheSettingsButNotTheFixedBounds) {
  TLegendData source;
  source.SetColorMode(3);
  source.SetZebra(true);
  source.SetHasFixedMin(true);
  source.SetIsLargestSignalValueUp(false);
  source.SetMinMaxValues(2, 40);
  TLegendData copy;
  copy.Assign(source);
  EXPECT_TRUE(copy.Changed());
  EXPECT_EQ(copy.ColorMode(), 3);
  EXPECT_TRUE(copy.Zebra());
  EXPECT_FALSE(copy.HasFixedMin());
  EXPECT_FALSE(copy.IsLargestSignalValueUp());
  // The bounds are copied as computed, so both legends agree although the copy lacks the fixed
  // minimum that shaped the source's.
  EXPECT_EQ(copy.LegendMinValue(), source.LegendMinValue());
  EXPECT_EQ(copy.NumberIntervals(), source.NumberIntervals());
  ASSERT_EQ(copy.ContourIntervalArray().size(), source.ContourIntervalArray().size());
  EXPECT_EQ(copy.GetValueColor(10, kDefault), source.GetValueColor(10, kDefault));
}

TEST_F(LegendDataTest, TheDefaultNumberOfIntervalsComesFromTheViewSettings) {
  const std::string key = TGlobalGUIDefinitionsRegistry::GetViewSettingsKey();
  // Counts outside the accepted range fall back to 20 rather than to the nearest allowed one: 5 is
  // taken, 4 is not. For 0x10000 + 12, or 65548, the low 16 bits leave 12.
  const std::pair<std::optional<TRegistryValue>, int> cases[] = {
      {std::nullopt, 20},
      {TRegistryValue::Int(10), 10},
      {TRegistryValue::Int(5), 5},
      {TRegistryValue::Int(4), 20},
      {TRegistryValue::Int(0x10000 + 12), 12},  // the low 16 bits count
      {TRegistryValue::Int(-1), 20},            // 65535: no legend has that many
      {TRegistryValue::Int(1000), 20},
      {TRegistryValue::String("12"), 20},
  };
  for (const auto& [value, expected] : cases) {
    // The store lives through the loop, so the old value is removed first; a row without a value
    // then finds none wherever it stands in the table.
    FRegistry.Store().DeleteValue(TRegistryRoot::HKEY_CURRENT_USER, key, "LegendInterval");
    if (value) FRegistry.Store().WriteValue(TRegistryRoot::HKEY_CURRENT_USER, key, "LegendInterval", *value);
    TLegendData legend;
    EXPECT_EQ(legend.DefaultNumberIntervals(), expected);
    EXPECT_EQ(legend.NumberIntervals(), expected);
  }
}

TEST_F(LegendDataTest, SavedSettingsLoadBack) {
  TLegendData source;
  source.SetAutoScale(false);
  source.SetMaxValue(30.25);
  source.SetMinValue(0.1);
  source.SetZebra(true);
  // The order of these calls matters. SetIsGrayScale sets the colour mode to 1, so mode 3 must
  // come after it, and SetColorMode sets the iso colour, so that one is set later still.
  source.SetIsGrayScale(true);
  source.SetColorMode(3);
  source.SetLogarithmic(true);
  source.SetInverseLog(true);
  source.SetLogScale(1.5);
  source.SetIsoValue(1.0 / 3);
  source.SetIsoColor(0x00ABCDEF);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  source.SaveToXML(root);

  const pugi::xml_node saved = root.child("LegendData");
  std::string order;
  for (const pugi::xml_node& child : saved.children()) order += std::string(child.name()) + " ";
  EXPECT_EQ(order,
            "AutoScale Max Min NumberIntervals GrayScaled Gradient Zebra ColorMode Logarithmic InverseLog LogScale "
            "IsoValue Isocolor ");
  EXPECT_STREQ(saved.child("Max").text().get(), "30.25");
  EXPECT_STREQ(saved.child("Min").text().get(), "0.1");
  EXPECT_STREQ(saved.child("AutoScale").text().get(), "false");

  TLegendData loaded;
  loaded.LoadFromXML(root);
  EXPECT_FALSE(loaded.AutoScale());
  EXPECT_EQ(loaded.LegendMaxValue(), 30.25);
  EXPECT_EQ(loaded.LegendMinValue(), 0.1);
  EXPECT_EQ(loaded.NumberIntervals(), 20);
  EXPECT_TRUE(loaded.IsGrayScale());
  EXPECT_EQ(loaded.ColorMode(), 3);
  EXPECT_TRUE(loaded.Zebra());
  EXPECT_TRUE(loaded.Logarithmic());
  EXPECT_TRUE(loaded.InverseLog());
  EXPECT_EQ(loaded.LogScale(), 1.5);
  // Compared exactly: the saved text must carry enough digits to give back the same double, which
  // a rounded 0.333333 would not.
  EXPECT_EQ(loaded.IsoValue(), 1.0 / 3);
  EXPECT_EQ(loaded.IsoColor(), 0x00ABCDEF);

  // An auto-scaled legend saves no range.
  pugi::xml_document again;
  pugi::xml_node other = again.append_child("View");
  TLegendData().SaveToXML(other);
  EXPECT_FALSE(other.child("LegendData").child("Max"));
}

TEST_F(LegendDataTest, LoadingFindsKeysInAnyCaseAndSwitchesMissingLogarithmicOff) {
  TLegendData legend;
  legend.SetLogarithmic(true);
  legend.SetInverseLog(true);
  legend.SetZebra(true);
  pugi::xml_document document;
  legend.LoadFromXML(Parse(document,
                           "<DisplayManager><Scaling/><x><legenddata><y><ISOCOLOR>$FF</ISOCOLOR></y>"
                           "<AUTOSCALE>False</AUTOSCALE>"
                           "<numberintervals>8</numberintervals></legenddata></x></DisplayManager>"));
  // The dollar sign marks a hexadecimal number. The element is found although it lies one level
  // deeper than the others, inside y.
  EXPECT_EQ(legend.IsoColor(), 0xFF);
  EXPECT_EQ(legend.NumberIntervals(), 8);
  EXPECT_FALSE(legend.Logarithmic());
  EXPECT_FALSE(legend.InverseLog());
  EXPECT_TRUE(legend.Zebra());  // a missing key keeps its value

  // Without "LegendData" nothing changes.
  legend.SetLogarithmic(true);
  legend.LoadFromXML(Parse(document, "<DisplayManager><Flags/></DisplayManager>"));
  EXPECT_TRUE(legend.Logarithmic());
}

TEST_F(LegendDataTest, AMalformedValueRaisesNamingTheElementAndChangesNothing) {
  TLegendData legend;
  pugi::xml_document document;
  const pugi::xml_node root = Parse(document,
                                    "<DisplayManager><LegendData><AutoScale>false</AutoScale>"
                                    "<Max>1,5</Max><Logarithmic>true</Logarithmic></LegendData></DisplayManager>");
  // The valid AutoScale before the bad Max and the valid Logarithmic after it are both left
  // unapplied, as the checks below show: a load takes effect as a whole or not at all.
  EXPECT_EQ(test::MessageOf([&] { legend.LoadFromXML(root); }),
            "'1,5' is not a valid floating point value (element Max)");
  EXPECT_THROW(legend.LoadFromXML(root), EConvertError);
  EXPECT_TRUE(legend.AutoScale());
  EXPECT_FALSE(legend.Logarithmic());

  // Parsing into the same document discards its former tree, so root must not be used from here
  // on.
  const pugi::xml_node badCount =
      Parse(document, "<V><LegendData><NumberIntervals>many</NumberIntervals></LegendData></V>");
  EXPECT_EQ(test::MessageOf([&] { legend.LoadFromXML(badCount); }),
            "'many' is not a valid integer value (element NumberIntervals)");
}

TEST_F(LegendDataTest, ANumberOfIntervalsNoLegendCanHaveGivesTheDefault) {
  // The last count is the largest 32-bit int. It still reads as a number, so it is turned down for
  // its size and not as malformed text.
  for (const char* count : {"100000", "-3", "2147483647"}) {
    TLegendData legend;
    legend.SetAutoScale(false);
    // Moves the count away from 20 first, so that the 20 after loading is the default put in and
    // not a value left standing.
    legend.SetNumberIntervals(7);
    ASSERT_EQ(legend.NumberIntervals(), 7);
    pugi::xml_document document;
    const std::string text =
        std::string("<V><LegendData><NumberIntervals>") + count + "</NumberIntervals></LegendData></V>";
    legend.LoadFromXML(Parse(document, text.c_str()));
    EXPECT_EQ(legend.NumberIntervals(), 20) << count;
    // The table must follow the replaced count: a raw 100000 kept anywhere would show here as a
    // table of that size.
    legend.SetColorMode(2);  // rebuilds the table
    EXPECT_LE(legend.ContourIntervalArray().size(), 20u);
  }
}

}  // namespace legend_data_test
}  // namespace qvx
