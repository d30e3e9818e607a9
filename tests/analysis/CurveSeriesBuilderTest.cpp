// The points a curve chart draws: phase joins with their null breaks and
// phase-start markers, the curve point each drawn point stands for, spectra
// computed once or on every redraw, curves too short for a spectrum, the hint
// texts, and the chart's small rules (marker sizes and intervals, the minor
// grid colour, the print resolution of large frames).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/SystemColors.h"
#include "features/curves/CurveSeriesBuilder.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "project/GlobalDataModelCurveGroups.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/ChartFixtures.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/TwoTetrahedraCurvesTest.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {
namespace curve_series_builder_test {

using test::LocalizedNumbers;

class CurveSeries : public test::TwoTetrahedraCurvesTest {
protected:
  // Besides running before each test, this is called again inside loops to start every case with a
  // new graph. Replacing FGraph destroys the old one with its curves, so a TCurve reference from
  // an earlier case must not be used afterwards.
  void SetUp() override {
    TwoTetrahedraCurvesTest::SetUp();
    FGraph = std::make_unique<TGraph>(FModel.get(), TProjectType::ptQuelto3DComplete);
  }
  TCurve& AddJoinCurve(bool AFirstPhaseEnabled = true) {
    TCurve& curve = FGraph->AddCurve();
    test::FillPhaseJoinCurve(curve, AFirstPhaseEnabled);
    return curve;
  }
  // A sampled sine on Y and a scaled copy on Z, time step 0.01.
  TCurve& AddSineCurve(std::size_t ACount) {
    // One period takes 16 samples, or 0.16 in time, so 256 samples hold 16 full periods. With a
    // count of 0 the curve has a phase and a time step but no points, which is how the tests get a
    // curve too short for a spectrum.
    TCurve& curve = FGraph->AddCurve();
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = 1;
    phase->Enabled = true;
    curve.Phases().push_back(std::move(phase));
    for (std::size_t i = 0; i < ACount; ++i) {
      const double y = std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 16.0);
      curve.Points.push_back(TPointRec{{0.01 * static_cast<double>(i), y, 2.0 * y},
                                       static_cast<std::int32_t>(i) - 1,
                                       1,
                                       static_cast<std::int32_t>(i)});
    }
    curve.SetNumSteps(static_cast<std::int32_t>(ACount));
    curve.TimeStep = 0.01;
    curve.SetCurveTitle("Sine");
    return curve;
  }
  // Nulls become -1, which cannot be mistaken for a drawn point because these test curves have no
  // negative X. The null's real X is lost here and has to be checked on the series itself.
  static std::vector<double> Xs(const TCurveSeries& ASeries) {
    std::vector<double> xs;
    for (const TSeriesPoint& p : ASeries.Points) xs.push_back(p.IsNull ? -1.0 : p.X);
    return xs;
  }

  // Records the messages shown during a test, so that a test can count them and read their
  // captions.
  test::ScopedPrompts FPrompts;
  std::unique_ptr<TGraph> FGraph;
};

TEST_F(CurveSeries, APhaseContinuingFromAnEarlierPointStartsItsOwnLineThere) {
  TCurve& curve = AddJoinCurve();
  // With both options on, the phase-start markers are active. The test after this one sets
  // neither: it still finds one phase start recorded, but PhaseStartsActive is false.
  curve.DisplayOptions().Markers = true;
  curve.DisplayOptions().MarkStartOfPhase = true;
  TCurveSeriesBuilder builder(*FGraph, nullptr);
  const TCurveSeries series = builder.Build(0);
  // ..., 6, 7, a null at point 8, then 5, 8, 9 (nulls shown as -1).
  EXPECT_EQ(Xs(series), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, -1, 5, 8, 9}));
  ASSERT_EQ(series.Points.size(), 12u);
  // The null keeps the coordinates of point 8, the first point of the new phase, and only its
  // IsNull flag breaks the line.
  EXPECT_EQ(series.Points[8].X, 8.0);
  EXPECT_EQ(series.Points[8].Y, 80.0);
  ASSERT_EQ(series.PhaseStarts.size(), 1u);
  EXPECT_EQ(series.PhaseStarts[0].X, 5.0);
  EXPECT_TRUE(series.PhaseStartsActive);
  // The drawn points stand for curve points 0 .. 7, 8 (the null), 5, 8, 9.
  const std::vector<std::int32_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 5, 8, 9};
  for (std::size_t v = 0; v < expected.size(); ++v)
    EXPECT_EQ(builder.GetIndexFromChart(0, static_cast<std::int32_t>(v)), expected[v]) << v;
  // A drawn point or series that is not in the table gives 0. That is also the number of a real
  // curve point, so callers cannot recognise a failed lookup by the result.
  EXPECT_EQ(builder.GetIndexFromChart(0, 12), 0);
  EXPECT_EQ(builder.GetIndexFromChart(1, 0), 0);
  EXPECT_EQ(builder.GetIndexFromChart(-1, 0), 0);

  // The hint of the second 5 gives point 5, its phase and step; "|" shows as "l".
  const std::string hint = builder.PointHint(0, 9, 5.0, 50.0, true);
  EXPECT_NE(hint.find("Series: Joined l curve\r"), std::string::npos) << hint;
  EXPECT_NE(hint.find(" = 5\r"), std::string::npos) << hint;
  EXPECT_NE(hint.find(" = 50\rPoint: 5\rPhase: 1 (Start)\rStep: 105"), std::string::npos) << hint;
  EXPECT_EQ(builder.PointHint(0, 9, 5.0, 50.0, false), "");

  // A redraw starts the table afresh.
  builder.Clear();
  EXPECT_EQ(builder.GetIndexFromChart(0, 9), 0);
}

TEST_F(CurveSeries, AnUnusablePhaseStartMovesTheMarkerToTheNewPhasesFirstPoint) {
  struct TCase {
    const char* Name;
    bool FirstPhaseEnabled;
    bool StartIsNaN;
    std::vector<double> Xs;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With the first phase disabled, points 0 to 7 vanish and only the null, 8 and 9 remain. With a
  // NaN at point 5, that point is left out without a null of its own, so 4 is followed by 6.
  // Either way no second 5 is drawn, and the marker goes to point 8.
  for (const TCase& c : {TCase{"disabled phase", false, false, {-1, 8, 9}},
                         TCase{"NaN start", true, true, {0, 1, 2, 3, 4, 6, 7, -1, 8, 9}}}) {
    SetUp();
    TCurve& curve = AddJoinCurve(c.FirstPhaseEnabled);
    // Coordinate 1 is Y, so the point's X stays valid and the NaN in Y alone makes it unusable.
    if (c.StartIsNaN) curve.Points[5].FCoordinates[1] = nan;
    TCurveSeriesBuilder builder(*FGraph, nullptr);
    const TCurveSeries series = builder.Build(0);
    EXPECT_EQ(Xs(series), c.Xs) << c.Name;
    ASSERT_EQ(series.PhaseStarts.size(), 1u) << c.Name;
    EXPECT_EQ(series.PhaseStarts[0].X, 8.0) << c.Name;
    EXPECT_FALSE(series.PhaseStartsActive) << c.Name;
  }
}

TEST_F(CurveSeries, FourierPowerWithoutTimeStepDrawsThePointsAmplitudeShowsTheMessage) {
  AddJoinCurve();
  FGraph->SetGraphType(TGraphType::gtFourierPower);
  TCurveSeriesBuilder builder(*FGraph, nullptr);
  // The same twelve points as in the plain chart: this graph type falls back to drawing the curve
  // and shows no message.
  EXPECT_EQ(builder.Build(0).Points.size(), 12u);
  EXPECT_TRUE(FPrompts.Service().Requests().empty());

  FGraph->SetGraphType(TGraphType::gtFourierAmplitude);
  builder.Clear();
  const TCurveSeries series = builder.Build(0);
  EXPECT_TRUE(series.Points.empty());
  // The message is both kept in the series and shown once as a prompt. It quotes the title with
  // its "|" as it stands, whereas the hint replaces that character.
  EXPECT_EQ(series.ErrorMessage, "Curve \"Joined | curve\" doesn't have enough\r\ndata points to draw a spectrum.");
  ASSERT_EQ(FPrompts.Service().Requests().size(), 1u);
  EXPECT_EQ(FPrompts.Service().Requests()[0].Caption, "Error");
  // Spectra record no curve point numbers.
  EXPECT_EQ(builder.GetIndexFromChart(0, 3), 0);
}

TEST_F(CurveSeries, TheResponseSpectrumIsKeptTheAmplificationRecomputed) {
  TCurve& curve = AddSineCurve(256);
  TCurveSeriesBuilder builder(*FGraph, nullptr);

  FGraph->SetGraphType(TGraphType::gtPSA);
  const TCurveSeries first = builder.Build(0);
  ASSERT_FALSE(first.Points.empty());
  // Overwrites the stored result with a value no calculation would give here. Finding -123 in the
  // next build proves that the spectrum was read back and not computed again.
  curve.ComputedCurveData.front().FCoordinates[1] = -123.0;
  EXPECT_EQ(builder.Build(0).Points.front().Y, -123.0);
  EXPECT_EQ(builder.GetIndexFromChart(0, 1), 0);

  FGraph->SetGraphType(TGraphType::gtAmplification);
  // The altered response spectrum is still stored in the curve and has to be dropped before
  // another kind of spectrum is built.
  curve.ClearSpectrumData();
  const TCurveSeries amplification = builder.Build(0);
  ASSERT_FALSE(amplification.Points.empty());
  curve.ComputedCurveData.front().FCoordinates[1] = -123.0;
  // The same trick with the opposite outcome: the first value comes back, so the amplification was
  // recomputed over the altered data.
  EXPECT_EQ(builder.Build(0).Points.front().Y, amplification.Points.front().Y);

  // A spectrum's hint has no phase and counts the drawn point.
  const std::string hint = builder.PointHint(0, 3, 0.005, 1000.0, true);
  EXPECT_NE(hint.find(LocalizedNumbers(" = 5e-3\r")), std::string::npos) << hint;
  EXPECT_NE(hint.find(" = 1e3\rPoint: 3"), std::string::npos) << hint;
  EXPECT_EQ(hint.find("Phase"), std::string::npos) << hint;
}

TEST_F(CurveSeries, TooShortCurvesGiveTheirGraphTypesMessageAndAnUnknownTypeRaises) {
  struct TCase {
    TGraphType Type;
    const char* Tail;
  };
  // The wording depends on the graph type, and only the tail is compared because the title comes
  // before it. Amplification shares its ending with the Fourier amplitude message.
  for (const TCase& c : {TCase{TGraphType::gtPSA, "draw a PSA curve."}, TCase{TGraphType::gtDRF, "draw a DRF curve."},
                         TCase{TGraphType::gtArias, "draw Arias intensity graph."},
                         TCase{TGraphType::gtAmplification, "draw a spectrum."}}) {
    SetUp();
    AddSineCurve(0);
    FGraph->SetGraphType(c.Type);
    TCurveSeriesBuilder builder(*FGraph, nullptr);
    const TCurveSeries series = builder.Build(0);
    EXPECT_TRUE(series.Points.empty()) << c.Tail;
    EXPECT_NE(series.ErrorMessage.find(c.Tail), std::string::npos) << series.ErrorMessage;
  }
  // The graph of the last case is still in place, so series 0 exists and the graph type is the
  // only thing wrong.
  FGraph->SetGraphType(static_cast<TGraphType>(42));
  TCurveSeriesBuilder builder(*FGraph, nullptr);
  EXPECT_THROW(
      {
        try {
          builder.Build(0);
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(), "Fatal error: Unknown graph type: 42");
          // Thrown again so that EXPECT_THROW sees the exception after its text has been checked.
          // Without this the outer check would report that nothing was thrown.
          throw;
        }
      },
      Exception);
  EXPECT_THROW(builder.PointHint(0, 0, 0, 0, true), Exception);
}

TEST_F(CurveSeries, AHintOfAPointOutsideTheCurvesPhasesRaises) {
  TCurve& curve = AddJoinCurve();
  curve.Points[2].FPhaseNr = 1;
  TCurveSeriesBuilder builder(*FGraph, nullptr);
  builder.Build(0);
  // Changed only after the build, which needs a valid phase. The hint looks the phase up when it
  // is asked for, so it meets number 7, which the curve does not have.
  curve.Points[2].FPhaseNr = 7;
  try {
    builder.PointHint(0, 2, 2.0, 20.0, true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Fatal error: Could not find phase, no = 7, in curve 0");
  }
}

TEST(CurveChartRules, MarkerSizesIntervalsGridColourAndPrintSize) {
  struct TSize {
    std::int32_t Width, Pointer, PhaseStart;
  };
  // The expected sizes follow the width less 2, but at least 1: widths 1 to 3 give 1 and width 10
  // gives 8. A phase start is drawn twice as large.
  for (const TSize& c : {TSize{1, 1, 2}, TSize{2, 1, 2}, TSize{3, 1, 2}, TSize{10, 8, 16}}) {
    EXPECT_EQ(CurvePointerSize(c.Width), c.Pointer) << c.Width;
    EXPECT_EQ(PhaseStartPointerSize(c.Width), c.PhaseStart) << c.Width;
  }
  std::vector<std::int32_t> marked;
  // An interval of 3 marks the third point first and then every third one: 2, 5 and 8 when
  // counting from 0. Point 0 is marked with interval 0.
  for (std::int32_t v = 0; v < 10; ++v)
    if (HasPointMarker(v, 3)) marked.push_back(v);
  EXPECT_EQ(marked, (std::vector<std::int32_t>{2, 5, 8}));
  EXPECT_TRUE(HasPointMarker(0, 0));

  // Each colour byte is lightened by itself: 00 becomes C0 and FF stays FF, so 0000FF turns into
  // C0C0FF.
  EXPECT_EQ(MinorGridColor(0x000000), 0xC0C0C0u);
  EXPECT_EQ(MinorGridColor(0xFFFFFF), 0xFFFFFFu);
  EXPECT_EQ(MinorGridColor(0x0000FF), 0xC0C0FFu);
  // A system colour is lightened from its RGB value, not from its index bytes.
  EXPECT_EQ(MinorGridColor(clBtnFace), MinorGridColor(ColorToRGB(clBtnFace)));

  struct TPrint {
    std::int32_t Ppi, W, H, ExpectedPpi, ExpectedW, ExpectedH;
  };
  // Width and height are scaled by 96 over the resulting resolution and rounded. For the first
  // case 5000 * 96 / 129 = 3720.9, giving 3721; for the last 1656 * 96 / 150 = 1059.84, giving
  // 1060. The 4000 frame keeps both its resolution and its size.
  for (const TPrint& c : {TPrint{96, 5000, 5000, 129, 3721, 3721}, TPrint{96, 4000, 4000, 96, 4000, 4000},
                          TPrint{150, 1656, 1106, 150, 1060, 708}}) {
    const TChartPrintSize size = ChartPrintSize(c.Ppi, c.W, c.H);
    EXPECT_EQ(size.PixelsPerInch, c.ExpectedPpi) << c.W;
    EXPECT_EQ(size.Width, c.ExpectedW) << c.W;
    EXPECT_EQ(size.Height, c.ExpectedH) << c.W;
  }
}

TEST(CurveChartRules, CompactNumberTexts) {
  struct TCase {
    double Value;
    const char* Text;
  };
  // Rounding depends on the form: 123456 keeps three digits before its exponent, 0.123456 keeps
  // four decimals, and a tiny value such as 1e-25 reads as plain 0.
  for (const TCase& c : {TCase{0.005, "5e-3"}, TCase{1000.0, "1e3"}, TCase{12.5, "12.5"}, TCase{-3.0, "-3"},
                         TCase{0.0, "0"}, TCase{1e-25, "0"}, TCase{-5000.0, "-5000"}, TCase{123456.0, "1.23e5"},
                         TCase{0.123456, "0.1235"}, TCase{-0.00125, "-1.25e-3"}}) {
    EXPECT_EQ(CurveHintValueText(c.Value), LocalizedNumbers(c.Text)) << c.Value;
  }
  EXPECT_EQ(ExponentToFormattedText("5e-3"), "5*10^-3#");
  // The plus sign and leading zeros of the exponent are dropped, so E+004 becomes ^4, closed by
  // "#". Text without an exponent passes through unchanged.
  EXPECT_EQ(ExponentToFormattedText("1.5E+004"), "1.5*10^4#");
  EXPECT_EQ(ExponentToFormattedText("12.5"), "12.5");
}

}  // namespace curve_series_builder_test
}  // namespace qvx
