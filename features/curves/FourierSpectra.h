// Signal processing of one evenly sampled time series of a curve: its Fourier
// power or amplitude spectrum and its cumulative Arias intensity. A curve turns
// spectrum element j into a point at the frequency j·Δf (or 2π·j·Δf, or the
// period 1/(j·Δf) leaving element 0 out) and Arias element i into a point at the
// time i·Δt. No state is kept between calls.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Enum.h"

namespace qvx {

#define QVX_FOURIER_SPECTRUM(X) X(fsPower) X(fsAmplitude)
QVX_ENUM(TFourierSpectrum, std::uint8_t, QVX_FOURIER_SPECTRUM)
#undef QVX_FOURIER_SPECTRUM

// Both spectra transform the N samples at full length (no padding, window or
// mean removal), set Δf = 1 / (Δt·N) and keep the lower M = ⌈N/2⌉ elements:
// - power: P[j] = ½·|X[j]|², normalised to unit area over angular frequency
//   (sum of P[j]·2π·Δf is 1); a series whose transform is all zero (all samples
//   zero) has nothing to normalise and gives zeros;
// - amplitude: A[j] = |X[j]| / M (element 0 not halved), so a cosine of
//   amplitude a at a bin frequency shows a for even N.
// ASpectrum is cleared first. An empty series raises ERangeError from the
// transform; an unknown kind "Fatal error: unexpected Fourier spectrum type: %d".
void CalcFourierSpectrum(TFourierSpectrum ASpectrumType, const std::vector<double>& AValues, double ATimeStep,
                         double& AFreqStep, std::vector<double>& ASpectrum);
void CalcPowerSpectrum(const std::vector<double>& AValues, double ATimeStep, double& AFreqStep,
                       std::vector<double>& ASpectrum);
void CalcAmplitudeSpectrum(const std::vector<double>& AValues, double ATimeStep, double& AFreqStep,
                           std::vector<double>& ASpectrum);

// The cumulative intensity (π / 2g)·∫a² dt by the trapezoidal rule, I[0] = 0,
// with AGravity the gravitational acceleration in the unit of the accelerations.
// Empty input: "Fatal error: cannot compute arias intensity of empty data".
std::vector<double> CalcAriasIntensity(const std::vector<double>& AAccelerations, double ATimeStep, double AGravity);
// In place: each element as a percentage of the last, which becomes exactly
// 100. A series that gathered no intensity (last element 0) shows 0 throughout;
// a single element is [100].
void AriasIntensityToPercentage(std::vector<double>& AIntensity);

}  // namespace qvx
