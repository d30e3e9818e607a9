#include "features/curves/FourierSpectra.h"

#include <cmath>
#include <cstddef>

#include "features/curves/Fft.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace fourier_spectra_detail {

constexpr double TwoPi = 6.283185307179586;
constexpr double HalfPi = 1.5707963267948966;

// The transform of the samples as complex values, Δf and the count M of the lower half.
TArrayComplex Transform(const std::vector<double>& AValues, double ATimeStep, double& AFreqStep,
                        std::size_t& AHalfCount) {
  TArrayComplex data(AValues.size());
  for (std::size_t k = 0; k < AValues.size(); ++k) data[k] = TComplex(AValues[k], 0.0);
  TArrayComplex spectrum = FFT(data);
  AFreqStep = 1.0 / (ATimeStep * static_cast<double>(AValues.size()));
  AHalfCount = (AValues.size() + 1) / 2;
  return spectrum;
}

}  // namespace fourier_spectra_detail

void CalcFourierSpectrum(TFourierSpectrum ASpectrumType, const std::vector<double>& AValues, double ATimeStep,
                         double& AFreqStep, std::vector<double>& ASpectrum) {
  ASpectrum.clear();
  switch (ASpectrumType) {
    case TFourierSpectrum::fsPower: CalcPowerSpectrum(AValues, ATimeStep, AFreqStep, ASpectrum); return;
    case TFourierSpectrum::fsAmplitude: CalcAmplitudeSpectrum(AValues, ATimeStep, AFreqStep, ASpectrum); return;
  }
  throw Exception(Format("Fatal error: unexpected Fourier spectrum type: %d", {static_cast<int>(ASpectrumType)}));
}

void CalcPowerSpectrum(const std::vector<double>& AValues, double ATimeStep, double& AFreqStep,
                       std::vector<double>& ASpectrum) {
  using namespace fourier_spectra_detail;
  ASpectrum.clear();
  std::size_t count = 0;
  const TArrayComplex transform = Transform(AValues, ATimeStep, AFreqStep, count);
  ASpectrum.resize(count);
  // The normalised spectrum does not depend on the series' scale: the squares
  // are taken of the transform over its largest part, so that they neither
  // underflow (below about 1e-154) nor overflow (above about 1e154).
  double largest = 0.0;
  for (std::size_t j = 0; j < count; ++j)
    for (const double part : {std::fabs(transform[j].Re), std::fabs(transform[j].Im)})
      if (part > largest || std::isnan(part)) largest = part;  // a NaN stays, and spreads as before
  // All samples zero: no power to spread, the spectrum stays zero.
  if (largest == 0.0) return;
  double sum = 0.0;
  for (std::size_t j = 0; j < count; ++j) {
    const double re = transform[j].Re / largest, im = transform[j].Im / largest;
    ASpectrum[j] = 0.5 * (re * re + im * im);
    sum += ASpectrum[j];
  }
  const double factor = 1.0 / (AFreqStep * TwoPi * sum);
  for (double& value : ASpectrum) value *= factor;
}

void CalcAmplitudeSpectrum(const std::vector<double>& AValues, double ATimeStep, double& AFreqStep,
                           std::vector<double>& ASpectrum) {
  using namespace fourier_spectra_detail;
  ASpectrum.clear();
  std::size_t count = 0;
  const TArrayComplex transform = Transform(AValues, ATimeStep, AFreqStep, count);
  ASpectrum.resize(count);
  const double scale = 1.0 / static_cast<double>(count);
  for (std::size_t j = 0; j < count; ++j) {
    const TComplex& x = transform[j];
    ASpectrum[j] = scale * std::hypot(x.Re, x.Im);  // no square to underflow or overflow
  }
}

std::vector<double> CalcAriasIntensity(const std::vector<double>& AAccelerations, double ATimeStep, double AGravity) {
  using namespace fourier_spectra_detail;
  if (AAccelerations.empty()) throw Exception("Fatal error: cannot compute arias intensity of empty data");
  std::vector<double> intensity(AAccelerations.size());
  intensity[0] = 0.0;
  const double factor = HalfPi / AGravity * ATimeStep * 0.5;
  for (std::size_t i = 1; i < AAccelerations.size(); ++i) {
    const double a0 = AAccelerations[i - 1];
    const double a1 = AAccelerations[i];
    intensity[i] = intensity[i - 1] + factor * (a1 * a1 + a0 * a0);
  }
  return intensity;
}

void AriasIntensityToPercentage(std::vector<double>& AIntensity) {
  if (AIntensity.empty()) return;
  const double total = AIntensity.back();
  if (total == 0.0 && AIntensity.size() > 1) {
    // Nothing gathered: every percentage would be 0/0.
    for (double& value : AIntensity) value = 0.0;
    return;
  }
  for (std::size_t i = 0; i + 1 < AIntensity.size(); ++i) AIntensity[i] = AIntensity[i] * 100.0 / total;
  AIntensity.back() = 100.0;
}

}  // namespace qvx
