// Response spectra of one acceleration time history: the peak response of a
// damped single-degree-of-freedom oscillator x'' + 2ζωx' + ω²x = a(t), started
// at rest, for the periods ΔT, 2ΔT, ... up to a largest period. The
// pseudo-spectral acceleration spectrum (PSA) gives ω²·max|x| per period, the
// relative-displacement spectrum (DRF) max|x|.
//
// Each sample interval Δt of the record is integrated from the first one on by
// n = max(1, Round(Δt / h)) classical fourth-order Runge-Kutta steps of exactly
// Δt / n, the ground acceleration taken linear between samples and evaluated at
// every stage, so that oscillator time stays record time; the peak is taken
// after every step. Where the oscillator's largest rate ρ (ω, or ω(ζ + √(ζ²−1))
// when overdamped) times Δt / n would exceed 1, n grows to ⌈ρΔt⌉, well inside
// the step's stability limit of about 2.8 (short periods at a sub-step near Δt
// would otherwise grow without bound). The periods run in parallel through the
// task controller.
//
// Two settings (sub-step h, period spacing ΔT) are process-wide: the options
// file PSA_OPT.txt in the toggle folder, read before every calculation, can
// change them for the rest of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qvx {

struct TPSAOptions {
  double IntegrationStep = 0.001;  // sub-step h of the oscillator, in the time unit of the record
  double PeriodStep = 0.01;        // spacing ΔT of the periods, and the first period
};

// The settings in force (any thread), and their replacement (tests; the options file).
TPSAOptions GetPSAOptions();
void SetPSAOptions(const TPSAOptions& AOptions);

// The options file's text: a number (leading blanks and line ends skipped, '.' as
// decimal separator) read into the sub-step, the rest of its line skipped, a
// second number into the period spacing. True when both numbers are there and are
// positive and finite; otherwise AOptions is left as it was and AReason says why.
bool ParsePSAOptions(std::string_view AText, TPSAOptions& AOptions, std::string& AReason);
// The options file holds two numbers; what lies beyond this many bytes is not read.
inline constexpr std::size_t kMaxPSAOptionsFileBytes = 1 << 20;
// Reads "<toggle folder>PSA_OPT.txt" when it exists and takes its settings from
// its first kMaxPSAOptionsFileBytes bytes; a file that cannot be read or whose
// numbers are unusable is ignored with a log line.
void LoadPSAOptions();

// The per-period routine: the spectral value of period AFreqCounter + 1 (times
// the period spacing) for the accelerations AFF sampled every ASampleTime.
using TCalcStepProc = double (*)(std::int32_t AFreqCounter, const std::vector<double>& AFF, double ASampleTime,
                                 double AZeta, const TPSAOptions& AOptions);
double PSAStepProc(std::int32_t AFreqCounter, const std::vector<double>& AFF, double ASampleTime, double AZeta,
                   const TPSAOptions& AOptions);
double DRFStepProc(std::int32_t AFreqCounter, const std::vector<double>& AFF, double ASampleTime, double AZeta,
                   const TPSAOptions& AOptions);

struct TOscillatorPeak {
  double Omega = 0.0;  // 2π / period
  double Peak = 0.0;   // max |x| over the record, 0 for a record at rest
};
// The oscillator of period PeriodStep·(AFreqCounter + 1) driven by the record.
// ERangeError when Δt / h does not round into 32 bits; "The period %g is too
// short for the sample interval %g of the record" when the stable step count
// does not fit in them.
TOscillatorPeak CalcOscillatorPeak(std::int32_t AFreqCounter, const std::vector<double>& AAccelerations,
                                   double ASampleTime, double AZeta, const TPSAOptions& AOptions);

// One classical Runge-Kutta step of length AStep of x' = v, v' = F - s·x - c·v,
// with the forcing F at the start, middle and end of the step.
void RungeKutta4Step(double& AX, double& AV, double AForceStart, double AForceMiddle, double AForceEnd, double AStep,
                     double AStiffness, double ADamping);

// The calculation with its input checks, raising at the first failure: "Missing
// times", "Missing accelerations", "Arrays mismatch", "Not enough time points"
// (fewer than 2), "Times not increasing" (ATimes[1] - ATimes[0], the sample
// interval of the whole record, not positive). Reads the options file first.
// Round(AMaxPeriod / ΔT) periods (ties to even; ERangeError when negative or
// beyond 32 bits); none when AMaxPeriod is below half the spacing. Element k of
// the results pairs the period ΔT·(k+1) with its value. AZeta is the damping
// ratio as a fraction.
void CalcWithProc(const std::vector<double>& ATimes, const std::vector<double>& AAccelerations,
                  std::vector<double>& APeriods, std::vector<double>& AResults, double AZeta, double AMaxPeriod,
                  TCalcStepProc ACalcStepProc);
// CalcWithProc that never raises: every exception is shown through the prompt
// service (its message as text, "Curve creation failed unexpectedly" as caption,
// both translated); the results are handed out only when complete, so a failed
// calculation leaves them empty.
void TryCalcWithProc(const std::vector<double>& ATimes, const std::vector<double>& AAccelerations,
                     std::vector<double>& APeriods, std::vector<double>& AResults, double AZeta, double AMaxPeriod,
                     TCalcStepProc ACalcStepProc);
void CalcPSA(const std::vector<double>& ATimes, const std::vector<double>& AAccelerations,
             std::vector<double>& APeriods, std::vector<double>& APSA, double AZeta, double AMaxPeriod);
void CalcDRF(const std::vector<double>& ATimes, const std::vector<double>& AAccelerations,
             std::vector<double>& APeriods, std::vector<double>& ADRF, double AZeta, double AMaxPeriod);

}  // namespace qvx
