// Independent references for the spectra of curves: the direct O(N²) discrete
// Fourier transform, the closed-form response of a damped oscillator
// x'' + 2ζωx' + ω²x = a(t) started at rest (harmonic ground acceleration,
// transient and steady state; a half-sine pulse and the free vibration after it;
// a ramp), its peak over a record found on a fine time grid, evenly sampled
// records of those accelerations, and the Arias intensity of a sine by its
// integral.
//
//   TDampedOscillator oscillator{2 * pi / 0.5, 0.05};
//   double peak = PeakDisplacement([&](double t) { return HarmonicFromRest(oscillator, 1, 10, t); }, 4.0,
//                                  oscillator);
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "features/curves/Fft.h"

namespace qvx::test {

// X[j] = sum_k x[k]·exp(-2πi·j·k/N), the angle reduced exactly (j·k mod N), the
// N roots of unity computed once and the sums kept in long double.
inline TArrayComplex DirectDft(const TArrayComplex& AData) {
  const std::size_t n = AData.size();
  std::vector<long double> cosines(n);
  std::vector<long double> sines(n);
  for (std::size_t t = 0; t < n; ++t) {
    const long double angle = -2.0L * std::numbers::pi_v<long double> * static_cast<long double>(t) / n;
    cosines[t] = std::cos(angle);
    sines[t] = std::sin(angle);
  }
  TArrayComplex result(n);
  // The inner loop reads through plain pointers: test sources may be built without
  // optimisation (the sanitizer tree), where each operator[] would stay a call.
  const TComplex* x = AData.data();
  const long double* cosine = cosines.data();
  const long double* sine = sines.data();
  for (std::size_t j = 0; j < n; ++j) {
    long double re = 0.0L;
    long double im = 0.0L;
    std::size_t turn = 0;  // j·k mod N
    for (std::size_t k = 0; k < n; ++k) {
      re += x[k].Re * cosine[turn] - x[k].Im * sine[turn];
      im += x[k].Re * sine[turn] + x[k].Im * cosine[turn];
      turn += j;
      if (turn >= n) turn -= n;
    }
    result[j] = TComplex(static_cast<double>(re), static_cast<double>(im));
  }
  return result;
}

struct TOscillatorState {
  double X = 0.0;
  double V = 0.0;
};

struct TDampedOscillator {
  double Omega = 1.0;  // 2π / period
  double Zeta = 0.0;   // damping ratio, below 1
  double DampedOmega() const { return Omega * std::sqrt(1.0 - Zeta * Zeta); }
};

// The homogeneous part e^(-ζωt)·(E·cos ω_d t + F·sin ω_d t) and its derivative.
inline TOscillatorState Homogeneous(const TDampedOscillator& AOscillator, double AE, double AF, double ATime) {
  const double decay = std::exp(-AOscillator.Zeta * AOscillator.Omega * ATime);
  const double wd = AOscillator.DampedOmega();
  const double c = std::cos(wd * ATime);
  const double s = std::sin(wd * ATime);
  const double zw = AOscillator.Zeta * AOscillator.Omega;
  return {decay * (AE * c + AF * s), decay * ((-zw * AE + wd * AF) * c + (-zw * AF - wd * AE) * s)};
}

// Free vibration from the state AStart after the time ATime.
inline TOscillatorState FreeVibration(const TDampedOscillator& AOscillator, const TOscillatorState& AStart,
                                      double ATime) {
  const double e = AStart.X;
  const double f = (AStart.V + AOscillator.Zeta * AOscillator.Omega * AStart.X) / AOscillator.DampedOmega();
  return Homogeneous(AOscillator, e, f, ATime);
}

// The response to a(t) = A·sin(Ωt) from rest: steady state C·sin Ωt + D·cos Ωt
// plus the transient that starts it at rest. Ω must differ from ω when ζ is 0.
inline TOscillatorState HarmonicFromRest(const TDampedOscillator& AOscillator, double AAmplitude, double AForcingOmega,
                                         double ATime) {
  const double p = AOscillator.Omega * AOscillator.Omega - AForcingOmega * AForcingOmega;
  const double q = 2 * AOscillator.Zeta * AOscillator.Omega * AForcingOmega;
  const double c = AAmplitude * p / (p * p + q * q);
  const double d = -AAmplitude * q / (p * p + q * q);
  const double e = -d;
  const double f = (AOscillator.Zeta * AOscillator.Omega * e - c * AForcingOmega) / AOscillator.DampedOmega();
  const TOscillatorState transient = Homogeneous(AOscillator, e, f, ATime);
  const double sn = std::sin(AForcingOmega * ATime);
  const double cs = std::cos(AForcingOmega * ATime);
  return {c * sn + d * cs + transient.X, c * AForcingOmega * cs - d * AForcingOmega * sn + transient.V};
}

// The response to the pulse a(t) = A·sin(πt / t_d) for 0 <= t <= t_d, 0 afterwards.
inline TOscillatorState HalfSinePulse(const TDampedOscillator& AOscillator, double AAmplitude, double ADuration,
                                      double ATime) {
  const double forcingOmega = std::numbers::pi / ADuration;
  if (ATime <= ADuration) return HarmonicFromRest(AOscillator, AAmplitude, forcingOmega, ATime);
  const TOscillatorState end = HarmonicFromRest(AOscillator, AAmplitude, forcingOmega, ADuration);
  return FreeVibration(AOscillator, end, ATime - ADuration);
}

// The response to a(t) = r·t from rest: (r/ω²)·(t - 2ζ/ω) plus the transient.
inline TOscillatorState RampFromRest(const TDampedOscillator& AOscillator, double ASlope, double ATime) {
  const double s = AOscillator.Omega * AOscillator.Omega;
  const double c = 2 * AOscillator.Zeta * AOscillator.Omega;
  const double e = ASlope * c / (s * s);
  const double f = (AOscillator.Zeta * AOscillator.Omega * e - ASlope / s) / AOscillator.DampedOmega();
  const TOscillatorState transient = Homogeneous(AOscillator, e, f, ATime);
  return {ASlope / s * ATime - ASlope * c / (s * s) + transient.X, ASlope / s + transient.V};
}

// max |x(t)| for 0 <= t <= ADuration on a grid of at most 1e-3 s and 1/1000 of
// the period (a peak between grid points is missed by less than 1e-5 of it).
inline double PeakDisplacement(const std::function<TOscillatorState(double)>& AResponse, double ADuration,
                               const TDampedOscillator& AOscillator) {
  const double period = 2 * std::numbers::pi / AOscillator.Omega;
  const double grid = std::min(1e-3, period / 1000);
  const auto steps = static_cast<std::int64_t>(std::ceil(ADuration / grid));
  double peak = 0.0;
  for (std::int64_t i = 0; i <= steps; ++i) {
    const double t = std::min(ADuration, static_cast<double>(i) * grid);
    peak = std::max(peak, std::fabs(AResponse(t).X));
  }
  return peak;
}

// The times i·Δt and the accelerations at them, i = 0 … ACount-1.
struct TSampledRecord {
  std::vector<double> Times;
  std::vector<double> Accelerations;
};

inline TSampledRecord SampleRecord(const std::function<double(double)>& AAcceleration, double ATimeStep,
                                   std::size_t ACount) {
  TSampledRecord record;
  for (std::size_t i = 0; i < ACount; ++i) {
    const double t = static_cast<double>(i) * ATimeStep;
    record.Times.push_back(t);
    record.Accelerations.push_back(AAcceleration(t));
  }
  return record;
}

// (π / 2g)·∫ (A·sin Ωt)² dt from 0 to T = (π / 2g)·A²·(T/2 - sin(2ΩT) / 4Ω).
inline double AriasIntensityOfSine(double AAmplitude, double AOmega, double ATime, double AGravity) {
  const double integral = AAmplitude * AAmplitude * (ATime / 2 - std::sin(2 * AOmega * ATime) / (4 * AOmega));
  return std::numbers::pi / (2 * AGravity) * integral;
}

}  // namespace qvx::test
