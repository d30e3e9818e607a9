// The derived curves of a curve: spectra of the data points of enabled phases
// (those of disabled phases inside the range count as zeros), the abscissa on
// the spectrum's time axis, the period axis, the amplification where the
// divisor vanishes, the gravity of DRF of accelerations in g, Arias intensity
// in percent, and curves too short for any spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "features/curves/Curve.h"
#include "features/curves/FourierSpectra.h"
#include "features/curves/ResponseSpectra.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedPrompts.h"

namespace qvx {
namespace curve_spectra_test {

// A curve of a sampled record: X the time (step Δt), Y and Z the values, each
// point in phase 1 (enabled) unless listed in phase 2 (disabled).
std::unique_ptr<TCurve> Record(const std::vector<double>& AY, double ATimeStep, std::vector<std::size_t> ADisabled = {},
                               const std::vector<double>& AZ = {}, const TGenInfo* AGenInfo = nullptr,
                               TAxes ATimeAxis = TAxes::XAxis) {
  // Whether a point counts is decided by its phase alone: phase 1 is enabled, phase 2 is not, and
  // the point itself carries only the phase number.
  auto curve = std::make_unique<TCurve>(AGenInfo, ATimeAxis);
  for (const std::int32_t number : {1, 2}) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = number;
    phase->Enabled = number == 1;
    curve->Phases().push_back(std::move(phase));
  }
  // ADisabled holds indices into AY. AZ may be shorter than AY, or empty: a point without a Z
  // value gets 0.
  for (std::size_t i = 0; i < AY.size(); ++i) {
    const bool disabled = std::find(ADisabled.begin(), ADisabled.end(), i) != ADisabled.end();
    curve->Points.push_back(TPointRec{{ATimeStep * static_cast<double>(i), AY[i], i < AZ.size() ? AZ[i] : 0.0},
                                      0,
                                      disabled ? 2 : 1,
                                      static_cast<std::int32_t>(i)});
  }
  // Points is filled directly, so the number of points in use has to be set as well. The time step
  // is given as a value and not derived from the X coordinates.
  curve->SetNumSteps(static_cast<std::int32_t>(AY.size()));
  curve->TimeStep = ATimeStep;
  return curve;
}

// A record that holds a whole number of periods puts the sine into a single bin of the spectrum.
// With 16 samples and a period of 4 samples that is bin 16 / 4 = 4, which is the bin the tests
// below look at.
std::vector<double> Sine(std::size_t ACount, double APeriodInSamples) {
  std::vector<double> values(ACount);
  for (std::size_t i = 0; i < ACount; ++i)
    values[i] = std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / APeriodInSamples);
  return values;
}

// Of the five samples only 0 and 3 are enabled. Samples 1 and 2 lie between them and become zeros,
// while sample 4 lies behind the last enabled one and is dropped, so the expected input is {5, 0,
// 0, 3} and not five values long.
TEST(CurveSpectra, DisabledPointsInsideTheRangeCountAsZeros) {
  // The first and last points are enabled, the two between them are not.
  std::unique_ptr<TCurve> curve = Record({5.0, 7.0, 9.0, 3.0, 4.0}, 0.1, {1, 2, 4});
  ASSERT_TRUE(curve->FillFourierData(TSpecType::stFreq, TFourierSpectrum::fsAmplitude));
  double freqStep = 0.0;
  std::vector<double> expected;
  CalcAmplitudeSpectrum({5.0, 0.0, 0.0, 3.0}, 0.1, freqStep, expected);
  // The sizes must agree before the loop indexes both arrays, hence an assertion that ends the
  // test.
  ASSERT_EQ(curve->ComputedCurveData.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(curve->ComputedCurveData[i].X(), freqStep * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(curve->ComputedCurveData[i].Y(), expected[i]);
  }
}

// The spectra differ in the number of points they need. Fourier, amplification and Arias refuse a
// single enabled point, the response spectra refuse only a record without one.
TEST(CurveSpectra, OneEnabledPointMakesNoSpectrum) {
  std::unique_ptr<TCurve> curve = Record({1.0, 2.0, 3.0}, 0.1, {0, 2});
  // The point of nines stands for the data of an earlier fill. It shows whether a fill replaced
  // the old result or left it alone.
  curve->ComputedCurveData = {TPointRec{{9.0, 9.0, 9.0}, 0, 0, 0}};
  EXPECT_FALSE(curve->FillFourierData(TSpecType::stFreq, TFourierSpectrum::fsPower));
  EXPECT_FALSE(curve->FillAmplificationData(TSpecType::stFreq));
  EXPECT_FALSE(curve->FillAriasIntensityData(false, nullptr));
  {
    // One point is enough to start the response spectra; the calculation's
    // complaint is shown and the result is empty.
    test::ScopedPrompts prompts;
    EXPECT_TRUE(curve->FillPSAData(0.5));
    // The fill reports success although the calculation gave nothing, so the return value alone
    // does not tell that there is data. The old point of nines is gone.
    EXPECT_TRUE(curve->ComputedCurveData.empty());
    EXPECT_EQ(prompts.Service().Requests().size(), 1u);
  }
  std::unique_ptr<TCurve> none = Record({1.0, 2.0}, 0.1, {0, 1});
  none->ComputedCurveData = {TPointRec{{9.0, 9.0, 9.0}, 0, 0, 0}};
  EXPECT_FALSE(none->FillPSAData(0.5));
  EXPECT_FALSE(none->FillDRFData(0.5));
  EXPECT_FALSE(none->FillFourierData(TSpecType::stFreq, TFourierSpectrum::fsPower));
  // With no enabled point each fill returns false before it touches the computed data, and the old
  // point is still there.
  ASSERT_EQ(none->ComputedCurveData.size(), 1u);
  EXPECT_EQ(none->ComputedCurveData[0].X(), 9.0);
}

TEST(CurveSpectra, ThePeriodAxisStartsAtZeroAndTheAngularFrequencyAtTwoPi) {
  std::unique_ptr<TCurve> curve = Record(Sine(16, 4.0), 0.05);
  ASSERT_TRUE(curve->FillFourierData(TSpecType::stPeriod, TFourierSpectrum::fsAmplitude));
  const double freqStep = 1.0 / (0.05 * 16);
  EXPECT_EQ(curve->ComputedCurveData[0].X(), 0.0);
  EXPECT_EQ(curve->ComputedCurveData[0].Y(), 0.0);
  EXPECT_DOUBLE_EQ(curve->ComputedCurveData[1].X(), 1.0 / freqStep);
  EXPECT_DOUBLE_EQ(curve->ComputedCurveData[4].X(), 1.0 / (4 * freqStep));
  // The sine of amplitude 1 at bin 4.
  EXPECT_NEAR(curve->ComputedCurveData[4].Y(), 1.0, 1e-12);
  // The second fill of the same curve replaces the period axis: bin 1 moves from 0.8 to 2π · 1.25,
  // about 7.85.
  ASSERT_TRUE(curve->FillFourierData(TSpecType::stAngFreq, TFourierSpectrum::fsAmplitude));
  EXPECT_DOUBLE_EQ(curve->ComputedCurveData[1].X(), 2.0 * std::numbers::pi * freqStep);
}

TEST(CurveSpectra, TheSpectrumLiesOnTheCurvesTimeAndDataAxes) {
  // Record still puts the samples into Y. The time axis only decides where the result goes: the
  // frequency of bin 4, 4 / 0.8 = 5, is expected in Y and its amplitude 1 in X.
  std::unique_ptr<TCurve> curve = Record(Sine(16, 4.0), 0.05, {}, {}, nullptr, TAxes::YAxis);
  ASSERT_TRUE(curve->FillFourierData(TSpecType::stFreq, TFourierSpectrum::fsAmplitude));
  EXPECT_DOUBLE_EQ(curve->ComputedCurveData[4].Y(), 4.0 / (0.05 * 16));
  EXPECT_NEAR(curve->ComputedCurveData[4].X(), 1.0, 1e-12);
  EXPECT_EQ(curve->ComputedCurveData[4].Z(), 0.0);
}

// The amplification divides the spectrum of Y by that of Z. A Z of zeros leaves every bin without
// a divisor, and the result must be exactly 0, neither infinite nor NaN.
TEST(CurveSpectra, AmplificationIsZeroWhereTheDivisorVanishes) {
  const std::vector<double> y = Sine(16, 4.0);
  std::vector<double> z(16, 0.0);
  std::unique_ptr<TCurve> curve = Record(y, 0.05, {}, z);
  ASSERT_TRUE(curve->FillAmplificationData(TSpecType::stFreq));
  for (const TPointRec& point : curve->ComputedCurveData) EXPECT_EQ(point.Y(), 0.0);
  // Half the signal: an amplification of 2 where the divisor has energy.
  std::vector<double> half(y);
  for (double& value : half) value *= 0.5;
  curve = Record(y, 0.05, {}, half);
  ASSERT_TRUE(curve->FillAmplificationData(TSpecType::stFreq));
  EXPECT_NEAR(curve->ComputedCurveData[4].Y(), 2.0, 1e-12);
  // Bin 1 has no share in this sine. As Z is exactly half of Y, a quotient of mere rounding
  // remainders would give 2 here too, so the exact 0 shows that such a divisor counts as vanished.
  EXPECT_EQ(curve->ComputedCurveData[1].Y(), 0.0);
}

TEST(CurveSpectra, AriasIntensityInPercentEndsAtAHundred) {
  const std::vector<double> y = Sine(100, 20.0);
  std::unique_ptr<TCurve> curve = Record(y, 0.01);
  ASSERT_TRUE(curve->FillAriasIntensityData(true, nullptr));
  ASSERT_EQ(curve->ComputedCurveData.size(), 100u);
  EXPECT_DOUBLE_EQ(curve->ComputedCurveData.back().Y(), 100.0);
  EXPECT_DOUBLE_EQ(curve->ComputedCurveData[7].X(), 0.07);
  ASSERT_TRUE(curve->FillAriasIntensityData(false, nullptr));
  // Neither the curve nor the call is given a project here, and the expected values are those for
  // the standard gravity 9.80665.
  const std::vector<double> expected = CalcAriasIntensity(y, 0.01, 9.80665);
  EXPECT_DOUBLE_EQ(curve->ComputedCurveData.back().Y(), expected.back());
}

TEST(CurveSpectra, DRFOfAccelerationsInGIsScaledByTheProjectsGravity) {
  auto model = test::CreateDataModel();
  TGenInfo& info = *model->GenInfo();
  // The value differs from the standard 9.80665, so the comparison below can tell the project's
  // gravity from the constant.
  info.SetGravity(9.81);
  const std::vector<double> y = Sine(200, 25.0);
  // Each call builds a fresh curve from the same record, so the runs differ only in the contour
  // type and the kind of spectrum. The points are returned as a copy because the curve ends with
  // the call.
  const auto spectrum = [&](TContourType AType, bool ADRF) {
    std::unique_ptr<TCurve> curve = Record(y, 0.01, {}, {}, &info);
    curve->PointY().SetContourType(AType);
    EXPECT_TRUE(ADRF ? curve->FillDRFData(0.5) : curve->FillPSAData(0.5));
    return curve->ComputedCurveData;
  };
  const std::vector<TPointRec> inG = spectrum(TContourType::ctAgx, true);
  const std::vector<TPointRec> plain = spectrum(TContourType::ctAx, true);
  ASSERT_EQ(inG.size(), 50u);
  ASSERT_EQ(plain.size(), inG.size());
  for (std::size_t j = 0; j < inG.size(); ++j) {
    EXPECT_DOUBLE_EQ(inG[j].X(), plain[j].X());
    // The tolerance is relative to the value, as the two sides are multiplied in a different order
    // and may differ in the last digits.
    EXPECT_NEAR(inG[j].Y(), 9.81 * plain[j].Y(), 1e-12 * std::fabs(inG[j].Y()));
  }
  EXPECT_NEAR(inG[0].X(), 0.01, 1e-15);
  // The contour type in g makes no difference to PSA: only DRF is scaled, and the two PSA results
  // must be identical.
  const std::vector<TPointRec> psaInG = spectrum(TContourType::ctAgx, false);
  const std::vector<TPointRec> psa = spectrum(TContourType::ctAx, false);
  ASSERT_EQ(psa.size(), psaInG.size());
  for (std::size_t j = 0; j < psa.size(); ++j) EXPECT_EQ(psaInG[j].Y(), psa[j].Y());
}

}  // namespace curve_spectra_test
}  // namespace qvx
