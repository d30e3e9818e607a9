#include "features/curves/ResponseSpectra.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <utility>

#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/QvxLogging.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

namespace qvx {

namespace response_spectra_detail {

constexpr double TwoPi = 6.283185307179586;
constexpr std::string_view OptionsFileName = "PSA_OPT.txt";
constexpr auto MaxOptionsFileBytes = static_cast<std::streamsize>(kMaxPSAOptionsFileBytes);
constexpr int MinPeriodsPerTask = 100;
// The largest product of the oscillator's rate and the sub-step taken: well
// inside the step's stability limit of about 2.8, where a step also keeps the
// free vibration's amplitude to 0.6 % (at 2 it would lose a quarter).
constexpr double StableRateStep = 1.0;
// What the task controller puts between an exception's message and the call stack of the worker that raised it.
constexpr std::string_view CallStackMark = "\r\nOriginal call stack:";

struct TSettings {
  std::mutex Lock;
  TPSAOptions Options;
};

TSettings& Settings() {
  static TSettings settings;
  return settings;
}

// Round half to even into 32 bits; ERangeError beyond them (NaN included).
std::int32_t RoundToInt32(double AValue) {
  const double rounded = std::nearbyint(AValue);
  if (!(rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
    throw ERangeError("Range check error");
  return static_cast<std::int32_t>(rounded);
}

bool IsBlank(char ACharacter) { return static_cast<unsigned char>(ACharacter) <= ' '; }
bool IsLineEnd(char ACharacter) { return ACharacter == '\n' || ACharacter == '\r'; }

// Reads the next number of the text from APosition as a text file's Read does
// (blanks and line ends before it skipped, the number ending at a blank), then
// skips the rest of its line.
bool ReadNumberLine(std::string_view AText, std::size_t& APosition, double& AValue, std::string& AToken) {
  while (APosition < AText.size() && IsBlank(AText[APosition])) ++APosition;
  const std::size_t start = APosition;
  while (APosition < AText.size() && !IsBlank(AText[APosition])) ++APosition;
  AToken.assign(AText.substr(start, APosition - start));
  while (APosition < AText.size() && !IsLineEnd(AText[APosition])) ++APosition;
  return !AToken.empty() && TryStrToFloat(AToken, AValue, InvariantFormatSettings());
}

bool IsUsableSetting(double AValue) { return std::isfinite(AValue) && AValue > 0.0; }

// The peak response of the oscillator (stiffness ω², damping 2ζω) by steps of
// length Δt / n. The Runge-Kutta step is linear in the state and the three
// forcing values, so its coefficients are taken once from the step itself
// applied to unit inputs; each step is then a handful of multiply-adds.
double PeakDisplacement(const std::vector<double>& AAccelerations, std::int32_t ASubSteps, double ASubStep,
                        double AStiffness, double ADamping) {
  struct TColumn {
    double X = 0.0;
    double V = 0.0;
  };
  auto column = [&](double AX, double AV, double AF0, double AFh, double AF1) {
    TColumn result{AX, AV};
    RungeKutta4Step(result.X, result.V, AF0, AFh, AF1, ASubStep, AStiffness, ADamping);
    return result;
  };
  const TColumn fromX = column(1, 0, 0, 0, 0);
  const TColumn fromV = column(0, 1, 0, 0, 0);
  const TColumn fromStart = column(0, 0, 1, 0, 0);
  const TColumn fromMiddle = column(0, 0, 0, 1, 0);
  const TColumn fromEnd = column(0, 0, 0, 0, 1);

  double x = 0.0;
  double v = 0.0;
  double peak = 0.0;
  const double subSteps = static_cast<double>(ASubSteps);
  for (std::size_t i = 0; i + 1 < AAccelerations.size(); ++i) {
    const double a0 = AAccelerations[i];
    const double slope = (AAccelerations[i + 1] - a0) / subSteps;
    double forceStart = a0;
    for (std::int32_t j = 1; j <= ASubSteps; ++j) {
      const double forceEnd = j == ASubSteps ? AAccelerations[i + 1] : a0 + slope * j;
      const double forceMiddle = a0 + slope * (j - 0.5);
      // The forcing terms first: they do not wait for the state of the step before.
      const double forceX = fromStart.X * forceStart + fromMiddle.X * forceMiddle + fromEnd.X * forceEnd;
      const double forceV = fromStart.V * forceStart + fromMiddle.V * forceMiddle + fromEnd.V * forceEnd;
      const double nextX = (forceX + fromX.X * x) + fromV.X * v;
      const double nextV = (forceV + fromV.V * v) + fromX.V * x;
      x = nextX;
      v = nextV;
      const double magnitude = std::fabs(x);
      if (!(magnitude <= peak)) peak = magnitude;  // a NaN record gives a NaN peak
      forceStart = forceEnd;
    }
  }
  return peak;
}

}  // namespace response_spectra_detail

TPSAOptions GetPSAOptions() {
  auto& settings = response_spectra_detail::Settings();
  std::lock_guard lock(settings.Lock);
  return settings.Options;
}

void SetPSAOptions(const TPSAOptions& AOptions) {
  auto& settings = response_spectra_detail::Settings();
  std::lock_guard lock(settings.Lock);
  settings.Options = AOptions;
}

bool ParsePSAOptions(std::string_view AText, TPSAOptions& AOptions, std::string& AReason) {
  using namespace response_spectra_detail;
  std::size_t position = 0;
  std::string token;
  TPSAOptions options;
  if (!ReadNumberLine(AText, position, options.IntegrationStep, token)) {
    AReason = token.empty() ? "no integration step" : "the integration step is no number";
    return false;
  }
  if (!ReadNumberLine(AText, position, options.PeriodStep, token)) {
    AReason = token.empty() ? "no period step" : "the period step is no number";
    return false;
  }
  if (!IsUsableSetting(options.IntegrationStep)) {
    AReason = "the integration step is not positive";
    return false;
  }
  if (!IsUsableSetting(options.PeriodStep)) {
    AReason = "the period step is not positive";
    return false;
  }
  AOptions = options;
  return true;
}

void LoadPSAOptions() {
  using namespace response_spectra_detail;
  const std::string folder = GetToggleFolder();
  if (folder.empty()) return;
  const std::string path = folder + std::string(OptionsFileName);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  std::string text;
  std::ifstream file(path, std::ios::binary);
  char buffer[4096];
  while (file && static_cast<std::streamsize>(text.size()) < MaxOptionsFileBytes) {
    file.read(buffer, std::min<std::streamsize>(sizeof buffer, MaxOptionsFileBytes - std::streamsize(text.size())));
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  if (!file && !file.eof()) {
    LogInfoFmt("Response spectrum options ignored: %s cannot be read", {path});
    return;
  }
  TPSAOptions options = GetPSAOptions();
  std::string reason;
  if (!ParsePSAOptions(text, options, reason)) {
    LogInfoFmt("Response spectrum options ignored: in %s %s", {path, reason});
    return;
  }
  SetPSAOptions(options);
}

void RungeKutta4Step(double& AX, double& AV, double AForceStart, double AForceMiddle, double AForceEnd, double AStep,
                     double AStiffness, double ADamping) {
  auto dv = [&](double AForce, double APosition, double AVelocity) {
    return AForce - AStiffness * APosition - ADamping * AVelocity;
  };
  const double halfStep = AStep / 2;
  const double k1x = AV;
  const double k1v = dv(AForceStart, AX, AV);
  const double k2x = AV + halfStep * k1v;
  const double k2v = dv(AForceMiddle, AX + halfStep * k1x, AV + halfStep * k1v);
  const double k3x = AV + halfStep * k2v;
  const double k3v = dv(AForceMiddle, AX + halfStep * k2x, AV + halfStep * k2v);
  const double k4x = AV + AStep * k3v;
  const double k4v = dv(AForceEnd, AX + AStep * k3x, AV + AStep * k3v);
  AX += AStep / 6 * (k1x + k4x + 2 * (k2x + k3x));
  AV += AStep / 6 * (k1v + k4v + 2 * (k2v + k3v));
}

TOscillatorPeak CalcOscillatorPeak(std::int32_t AFreqCounter, const std::vector<double>& AAccelerations,
                                   double ASampleTime, double AZeta, const TPSAOptions& AOptions) {
  using namespace response_spectra_detail;
  TOscillatorPeak result;
  result.Omega = TwoPi / (AOptions.PeriodStep * (AFreqCounter + 1.0));
  const double damping = 2 * AZeta * result.Omega;
  const double stiffness = result.Omega * result.Omega;
  std::int32_t subSteps = RoundToInt32(ASampleTime / AOptions.IntegrationStep);
  if (subSteps < 1) subSteps = 1;
  // The classical Runge-Kutta step is stable only while the largest rate of the
  // oscillator times the step stays below about 2.8 (2√2 undamped, 2.79 for a
  // real rate): short periods at a long sub-step would grow without bound.
  // Products of at most StableRateStep keep it well inside that limit.
  const double zeta = std::fabs(AZeta);
  const double rate = zeta <= 1.0 ? result.Omega : result.Omega * (zeta + std::sqrt(zeta * zeta - 1.0));
  const double stable = std::ceil(rate * ASampleTime / StableRateStep);
  if (stable > subSteps) {
    if (!(stable <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
      throw Exception(Format("The period %g is too short for the sample interval %g of the record",
                             {AOptions.PeriodStep * (AFreqCounter + 1.0), ASampleTime}));
    subSteps = static_cast<std::int32_t>(stable);
  }
  result.Peak = PeakDisplacement(AAccelerations, subSteps, ASampleTime / subSteps, stiffness, damping);
  return result;
}

double PSAStepProc(std::int32_t AFreqCounter, const std::vector<double>& AFF, double ASampleTime, double AZeta,
                   const TPSAOptions& AOptions) {
  const TOscillatorPeak peak = CalcOscillatorPeak(AFreqCounter, AFF, ASampleTime, AZeta, AOptions);
  return peak.Omega * peak.Omega * peak.Peak;
}

double DRFStepProc(std::int32_t AFreqCounter, const std::vector<double>& AFF, double ASampleTime, double AZeta,
                   const TPSAOptions& AOptions) {
  return CalcOscillatorPeak(AFreqCounter, AFF, ASampleTime, AZeta, AOptions).Peak;
}

void CalcWithProc(const std::vector<double>& ATimes, const std::vector<double>& AAccelerations,
                  std::vector<double>& APeriods, std::vector<double>& AResults, double AZeta, double AMaxPeriod,
                  TCalcStepProc ACalcStepProc) {
  using namespace response_spectra_detail;
  APeriods.clear();
  AResults.clear();
  LoadPSAOptions();
  // One reading of the settings for the whole calculation, whatever another
  // calculation's options file does meanwhile.
  const TPSAOptions options = GetPSAOptions();
  if (ATimes.empty()) throw Exception("Missing times");
  if (AAccelerations.empty()) throw Exception("Missing accelerations");
  if (ATimes.size() != AAccelerations.size()) throw Exception("Arrays mismatch");
  if (ATimes.size() < 2) throw Exception("Not enough time points");
  const double sampleTime = ATimes[1] - ATimes[0];
  if (!(sampleTime > 0.0)) throw Exception("Times not increasing");

  const std::int32_t count = RoundToInt32(AMaxPeriod / options.PeriodStep);
  if (count < 0) throw ERangeError("Range check error");
  std::vector<double> periods(static_cast<std::size_t>(count));
  std::vector<double> results(static_cast<std::size_t>(count));
  if (count > 0) {
    TQvxTaskController::ExecuteThreadedLoop(
        "",
        [&](int AStartIndex, int AEndIndex) {
          for (int k = AStartIndex; k <= AEndIndex; ++k) {
            periods[static_cast<std::size_t>(k)] = options.PeriodStep * (k + 1);
            results[static_cast<std::size_t>(k)] = ACalcStepProc(k, AAccelerations, sampleTime, AZeta, options);
          }
        },
        count, MinPeriodsPerTask, tppNormal);
  }
  APeriods = std::move(periods);
  AResults = std::move(results);
}

void TryCalcWithProc(const std::vector<double>& ATimes, const std::vector<double>& AAccelerations,
                     std::vector<double>& APeriods, std::vector<double>& AResults, double AZeta, double AMaxPeriod,
                     TCalcStepProc ACalcStepProc) {
  APeriods.clear();
  AResults.clear();
  std::string message;
  try {
    CalcWithProc(ATimes, AAccelerations, APeriods, AResults, AZeta, AMaxPeriod, ACalcStepProc);
    return;
  } catch (const Exception& error) {
    message = error.Message();
  } catch (const std::exception& error) {
    message = error.what();
  }
  // A period's task adds the worker's call stack to the message: the box shows
  // the message, the log keeps the stack.
  const std::size_t stack = message.find(response_spectra_detail::CallStackMark);
  if (stack != std::string::npos) {
    LogDebugText(message);
    message.resize(stack);
  }
  ShowErrorMessage(TranslateText(message), TranslateText("Curve creation failed unexpectedly"));
}

void CalcPSA(const std::vector<double>& ATimes, const std::vector<double>& AAccelerations,
             std::vector<double>& APeriods, std::vector<double>& APSA, double AZeta, double AMaxPeriod) {
  TryCalcWithProc(ATimes, AAccelerations, APeriods, APSA, AZeta, AMaxPeriod, PSAStepProc);
}

void CalcDRF(const std::vector<double>& ATimes, const std::vector<double>& AAccelerations,
             std::vector<double>& APeriods, std::vector<double>& ADRF, double AZeta, double AMaxPeriod) {
  TryCalcWithProc(ATimes, AAccelerations, APeriods, ADRF, AZeta, AMaxPeriod, DRFStepProc);
}

}  // namespace qvx
