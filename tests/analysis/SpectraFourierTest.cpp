// Fourier power and amplitude spectra (worked cases, unit area, amplitude of a
// cosine, the all-zero series) and the Arias intensity (worked cases, a sampled
// sine against its integral, percentages).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "features/curves/FourierSpectra.h"
#include "runtime/Exceptions.h"
#include "tests/support/SpectraReferences.h"

namespace qvx {
namespace {

// Passed to every intensity call and used as a sample value too, so g² / (2g) cancels and the
// worked results stay simple multiples of π·g.
constexpr double AriasGravity = 9.81;

TEST(SpectraFourier, WorkedCases) {
  double step = 0.0;
  // Stale contents of the wrong length: the size check below passes only if the call replaces the
  // vector rather than appending to it.
  std::vector<double> spectrum{7, 7, 7};
  // 1, 0, 0, 0 at Δt = 0.5: Δf = 0.5, two elements of power 0.5 each before the
  // normalisation (sum 1), 0.5/π after; amplitudes 0.5.
  CalcFourierSpectrum(TFourierSpectrum::fsPower, {1, 0, 0, 0}, 0.5, step, spectrum);
  EXPECT_DOUBLE_EQ(step, 0.5);
  ASSERT_EQ(spectrum.size(), 2u);
  EXPECT_DOUBLE_EQ(spectrum[0], 0.5 / std::numbers::pi);
  EXPECT_DOUBLE_EQ(spectrum[1], 0.5 / std::numbers::pi);
  CalcFourierSpectrum(TFourierSpectrum::fsAmplitude, {1, 0, 0, 0}, 0.5, step, spectrum);
  EXPECT_EQ(spectrum, (std::vector<double>{0.5, 0.5}));
  // Five samples: three elements, Δf = 1 / (5·Δt).
  CalcPowerSpectrum({1, 2, 3, 4, 5}, 0.2, step, spectrum);
  // (5 + 1) / 2 = 3 elements, and the step is 1 / (5 · 0.2) = 1.
  EXPECT_EQ(spectrum.size(), 3u);
  EXPECT_DOUBLE_EQ(step, 1.0);
  // A constant series: all power in element 0, 1 / (2π·Δf).
  CalcPowerSpectrum(std::vector<double>(8, 3.0), 0.25, step, spectrum);
  // Eight samples at 0.25 give Δf = 0.5, so element 0 is 1/π, about 0.318, whatever the constant's
  // size.
  EXPECT_NEAR(spectrum[0], 1 / (2 * std::numbers::pi * step), 1e-15);
  for (std::size_t j = 1; j < spectrum.size(); ++j) EXPECT_NEAR(spectrum[j], 0.0, 1e-15);
}

TEST(SpectraFourier, PowerHasUnitAreaOverAngularFrequency) {
  // A fixed seed repeats the same noise on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  std::normal_distribution<double> noise;
  // An odd length, an even length that is no power of two, and a power of two.
  for (std::size_t n : {7, 1000, 1024}) {
    std::vector<double> values(n);
    for (double& x : values) x = noise(random);
    double step = 0.0;
    std::vector<double> spectrum;
    CalcPowerSpectrum(values, 0.01, step, spectrum);
    EXPECT_EQ(spectrum.size(), (n + 1) / 2);
    double area = 0.0;
    // The density is per unit of angular frequency, so each element is a bar 2π·Δf wide, not Δf.
    for (double p : spectrum) area += p * 2 * std::numbers::pi * step;
    EXPECT_NEAR(area, 1.0, 1e-12) << "N = " << n;
  }
}

TEST(SpectraFourier, CosineAtABinHasItsAmplitude) {
  const double amplitude = 2.5;
  const std::size_t n = 1000;
  const std::size_t bin = 37;
  std::vector<double> values(n);
  // Exactly 37 cycles fit in the 1000 samples, so nothing leaks into neighbouring elements. The
  // phase of 0.3 splits the cosine over the real and imaginary parts, so the amplitude must
  // combine both.
  for (std::size_t k = 0; k < n; ++k) values[k] = amplitude * std::cos(2 * std::numbers::pi * bin * k / n + 0.3);
  double step = 0.0;
  std::vector<double> spectrum;
  CalcAmplitudeSpectrum(values, 0.02, step, spectrum);
  EXPECT_DOUBLE_EQ(step, 1 / (0.02 * n));
  ASSERT_EQ(spectrum.size(), n / 2);
  for (std::size_t j = 0; j < spectrum.size(); ++j) EXPECT_NEAR(spectrum[j], j == bin ? amplitude : 0.0, 1e-12);
}

// The power has no sum to divide by here; a 0/0 would give NaN, which compares unequal to the
// expected zeros.
TEST(SpectraFourier, AllZeroSeriesGivesZeros) {
  double step = 0.0;
  std::vector<double> spectrum;
  CalcPowerSpectrum(std::vector<double>(6, 0.0), 0.1, step, spectrum);
  EXPECT_EQ(spectrum, std::vector<double>(3, 0.0));
  CalcAmplitudeSpectrum(std::vector<double>(6, 0.0), 0.1, step, spectrum);
  EXPECT_EQ(spectrum, std::vector<double>(3, 0.0));
}
// Series far from 1 in size: the amplitude scales with them and the normalised
// power does not change, where squares of the transform would underflow (below
// about 1e-154) or overflow (above about 1e154).
TEST(SpectraFourier, TinyAndHugeSeriesKeepTheirSpectra) {
  const std::size_t n = 1000, bin = 37;
  std::vector<double> unit(n);
  for (std::size_t k = 0; k < n; ++k) unit[k] = 2.5 * std::cos(2 * std::numbers::pi * bin * k / n + 0.3);
  double step = 0.0;
  std::vector<double> unitPower;
  CalcPowerSpectrum(unit, 0.02, step, unitPower);
  // At 1e300 the transform itself, at most about 2.5e303, still fits in a double; only its square
  // does not.
  for (const double scale : {1e-300, 1e-200, 1e-160, 1e160, 1e200, 1e300}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    std::vector<double> values = unit;
    for (double& x : values) x *= scale;
    std::vector<double> amplitude, power;
    CalcAmplitudeSpectrum(values, 0.02, step, amplitude);
    CalcPowerSpectrum(values, 0.02, step, power);
    ASSERT_EQ(amplitude.size(), n / 2);
    ASSERT_EQ(power.size(), n / 2);
    // Dividing by the scale first lets one absolute tolerance serve all six sizes.
    EXPECT_NEAR(amplitude[bin] / scale, 2.5, 1e-12);
    EXPECT_NEAR(power[bin], unitPower[bin], 1e-12 * unitPower[bin]);
    for (std::size_t j = 0; j < n / 2; ++j) {
      if (j != bin) {
        EXPECT_LT(amplitude[j] / scale, 1e-12) << j;
      }
    }
  }
}

TEST(SpectraFourier, Errors) {
  double step = 0.0;
  // Filled beforehand so that the emptiness check after the exception shows the output was cleared
  // before the type was rejected.
  std::vector<double> spectrum{1, 2};
  try {
    CalcFourierSpectrum(static_cast<TFourierSpectrum>(2), {1, 2}, 0.1, step, spectrum);
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Fatal error: unexpected Fourier spectrum type: 2");
  }
  EXPECT_TRUE(spectrum.empty());
  EXPECT_THROW(CalcFourierSpectrum(TFourierSpectrum::fsPower, {}, 0.1, step, spectrum), ERangeError);
  EXPECT_THROW(CalcFourierSpectrum(TFourierSpectrum::fsAmplitude, {}, 0.1, step, spectrum), ERangeError);
}

TEST(SpectraArias, WorkedCasesAndPercentages) {
  // Trapezoids over the squared accelerations, times π / (2g): the first interval adds g²/2,
  // giving π·g/4, and the second adds g², giving 3π·g/4 in total.
  std::vector<double> intensity = CalcAriasIntensity({0, AriasGravity, AriasGravity}, 1.0, AriasGravity);
  ASSERT_EQ(intensity.size(), 3u);
  EXPECT_EQ(intensity[0], 0.0);
  EXPECT_DOUBLE_EQ(intensity[1], std::numbers::pi * AriasGravity / 4);
  EXPECT_DOUBLE_EQ(intensity[2], 3 * std::numbers::pi * AriasGravity / 4);
  AriasIntensityToPercentage(intensity);
  EXPECT_EQ(intensity[0], 0.0);
  EXPECT_DOUBLE_EQ(intensity[1], 100.0 / 3);
  // Compared exactly: the last element must be 100 itself, with no rounding left over.
  EXPECT_EQ(intensity[2], 100.0);

  std::vector<double> single = CalcAriasIntensity({4.0}, 0.01, AriasGravity);
  EXPECT_EQ(single, std::vector<double>{0.0});
  // A lone sample spans no interval, so its intensity is 0, yet it converts to 100 %, unlike the
  // longer record at rest below.
  AriasIntensityToPercentage(single);
  EXPECT_EQ(single, std::vector<double>{100.0});

  // A record at rest gathers nothing: 0 % throughout rather than 0/0.
  std::vector<double> rest = CalcAriasIntensity(std::vector<double>(5, 0.0), 0.01, AriasGravity);
  AriasIntensityToPercentage(rest);
  EXPECT_EQ(rest, std::vector<double>(5, 0.0));

  try {
    CalcAriasIntensity({}, 0.01, AriasGravity);
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Fatal error: cannot compute arias intensity of empty data");
  }
}

TEST(SpectraArias, SampledSineFollowsItsIntegral) {
  const double amplitude = 2.0;
  const double omega = 2 * std::numbers::pi * 1.5;
  const double step = 0.001;
  const test::TSampledRecord record =
      test::SampleRecord([&](double t) { return amplitude * std::sin(omega * t); }, step, 4001);
  const std::vector<double> intensity = CalcAriasIntensity(record.Accelerations, step, AriasGravity);
  // Times 0.5, 1.234 and 4 s, the last being the final sample. At 1.5 Hz the first and last fall
  // on multiples of a quarter cycle, where the sin(2ωt) part of the integral vanishes; 1.234 s is
  // the one that tests it.
  for (std::size_t i : {500, 1234, 4000}) {
    const double expected = test::AriasIntensityOfSine(amplitude, omega, record.Times[i], AriasGravity);
    EXPECT_NEAR(intensity[i], expected, 1e-5 * expected) << "t = " << record.Times[i];
  }
}

}  // namespace
}  // namespace qvx
