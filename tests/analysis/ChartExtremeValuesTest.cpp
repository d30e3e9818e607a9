// Minima and maxima through the point gatherers: runs at the extreme, the
// tolerance band and its floor, invalid and disabled points, and the order of
// a curve's list by chart type.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/curves/CurveExtremeValues.h"
#include "runtime/Exceptions.h"

namespace qvx {
namespace chart_extreme_values_test {

using chart::TExtremeSeriesUtil;
using chart::TExtremeValueList;
using chart::TLineSeriesPointGatherer;

// The x of each minimum and of each maximum.
struct TFound {
  std::vector<double> Minima, Maxima;
};

TFound Extremes(const std::vector<double>& AY, bool AActive = true) {
  std::vector<double> x(AY.size());
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
  const TExtremeValueList list = TExtremeSeriesUtil::CreateExtremeValues(TLineSeriesPointGatherer(x, AY, AActive));
  TFound found;
  bool maxima = false;
  for (const chart::TExtremeValue& v : list) {
    if (v.ExtremeType() == 1) maxima = true;
    EXPECT_EQ(v.ExtremeType(), maxima ? 1 : -1) << "minima come first";
    (v.ExtremeType() == 1 ? found.Maxima : found.Minima).push_back(v.X());
  }
  return found;
}

TEST(ChartExtremeValues, RunsAtTheExtreme) {
  struct TCase {
    const char* Name;
    std::vector<double> Y;
    std::vector<double> Minima, Maxima;
  } cases[] = {
      {"constant", {5.0, 5.0, 5.0}, {0, 1, 2}, {0, 1, 2}},
      {"sharp maximum", {1.0, 2.0, 10.0, 3.0, 1.0}, {0, 4}, {2}},
      {"plateau", {1.0, 10.0, 10.0, 10.0, 2.0}, {0}, {1, 2, 3}},
      {"band", {0.0, 9.9995, 10.0, 10.0, 9.9998}, {0}, {2, 3}},
      {"NaN and infinity", {NAN, 3.0, INFINITY, -1.0, 3.0}, {3}, {1, 4}},
      // Magnitudes below 1e-6: the tolerance is 1e-9, not a thousandth.
      {"floor", {0.0, 1e-7 - 5e-10, 3e-8, 1e-7}, {0}, {1, 3}},
      {"empty", {}, {}, {}},
  };
  for (const TCase& c : cases) {
    const TFound f = Extremes(c.Y);
    EXPECT_EQ(f.Minima, c.Minima) << c.Name;
    EXPECT_EQ(f.Maxima, c.Maxima) << c.Name;
  }
  EXPECT_TRUE(Extremes({1.0, 2.0}, false).Maxima.empty());  // an inactive series takes no part
}

TEST(ChartExtremeValues, ToleranceAndMarkerSize) {
  EXPECT_EQ(TExtremeSeriesUtil::GetExtremeTolerance(250.0), 0.001);
  EXPECT_DOUBLE_EQ(TExtremeSeriesUtil::GetExtremeTolerance(0.5), 0.0005);
  EXPECT_EQ(TExtremeSeriesUtil::GetExtremeTolerance(1e-7), 1e-9);
  EXPECT_EQ(TExtremeSeriesUtil::GetExtremeMarkerSize(6), 8);
  EXPECT_EQ(TExtremeSeriesUtil::GetExtremeMarkerSize(1), 2);
}

TEST(ChartExtremeValues, GathererIndexesOutsideTheRangeRaise) {
  const std::vector<double> v{1.0, 2.0};
  const TLineSeriesPointGatherer g(v, v, true);
  EXPECT_THROW(g.GetX(2), ERangeError);
  EXPECT_THROW(g.GetY(-1), ERangeError);
  EXPECT_THROW(g.IsEnabled(5), ERangeError);
}

std::unique_ptr<TCurve> CurveWithPhases() {
  auto curve = std::make_unique<TCurve>(nullptr, TAxes::XAxis);
  for (std::int32_t i = 0; i < 2; ++i) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = i;
    phase->Enabled = i == 0;
    curve->Phases().push_back(std::move(phase));
  }
  const double ys[] = {1.0, 4.0, 2.0, 9.0, -5.0};
  const std::int32_t phases[] = {0, 0, 0, 1, 1};
  for (std::int32_t i = 0; i < 5; ++i) {
    TPointRec p;
    p.FCoordinates = {static_cast<double>(10 - i), ys[i], 0.0};
    p.FPhaseNr = phases[i];
    curve->Points.push_back(p);
  }
  return curve;
}

TEST(ChartExtremeValues, MeasuredCurvesSkipDisabledPhasesAndSortByX) {
  const auto curve = CurveWithPhases();
  const TExtremeValueList list = CreateExtremeValues(*curve, TGraphType::gtNormal);
  ASSERT_EQ(list.size(), 2u);   // 9 and -5 lie in the disabled phase
  EXPECT_EQ(list[0].X(), 9.0);  // the maximum at x 9 before the minimum at x 10
  EXPECT_EQ(list[0].Y(), 4.0);
  EXPECT_EQ(list[0].ExtremeType(), 1);
  EXPECT_EQ(list[1].X(), 10.0);
  EXPECT_EQ(list[1].ExtremeType(), -1);
}

TEST(ChartExtremeValues, ComputedCurvesUseEveryPointOnTheDataAxis) {
  const auto curve = CurveWithPhases();
  const double data[][2] = {{0.5, 3.0}, {1.0, 7.0}, {2.0, 1.0}};
  for (const auto& d : data) {
    TPointRec p;
    p.FCoordinates = {d[0], d[1], 0.0};
    p.FPhaseNr = 1;  // a disabled phase does not matter for computed data
    curve->ComputedCurveData.push_back(p);
  }
  TExtremeValueList list = CreateExtremeValues(*curve, TGraphType::gtPSA);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].X(), 1.0);
  EXPECT_EQ(list[0].ExtremeType(), 1);
  EXPECT_EQ(list[1].X(), 2.0);

  // Time on the y axis: the data is x, and the list is sorted by y.
  auto spectrum = std::make_unique<TCurve>(nullptr, TAxes::YAxis);
  const double swapped[][2] = {{3.0, 0.5}, {7.0, 2.0}, {1.0, 1.0}, {7.0, 0.2}};
  for (const auto& d : swapped) {
    TPointRec p;
    p.FCoordinates = {d[0], d[1], 0.0};
    spectrum->ComputedCurveData.push_back(p);
  }
  list = CreateExtremeValues(*spectrum, TGraphType::gtPSA);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Y(), 0.2);
  EXPECT_EQ(list[1].Y(), 1.0);
  EXPECT_EQ(list[1].ExtremeType(), -1);
  EXPECT_EQ(list[2].Y(), 2.0);
}

}  // namespace chart_extreme_values_test
}  // namespace qvx
