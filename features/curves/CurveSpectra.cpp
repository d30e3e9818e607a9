// The derived curves of a curve of values over time: Fourier spectra, the
// amplification between two signals, the cumulative Arias intensity and the
// response spectra, from the data points of the enabled phases into
// ComputedCurveData (abscissa on the spectrum's time axis, value on its data axis).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "features/curves/Curve.h"
#include "features/curves/FourierSpectra.h"
#include "features/curves/ResponseSpectra.h"
#include "model/GenInfo.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

namespace curve_spectra {

constexpr double kTwoPi = 6.283185307179586;
// Smallest magnitude a value of the second spectrum may have and still serve as a divisor in
// FillAmplificationData.
constexpr double kDivisorThreshold = 1e-10;
// In m/s²; the unit conversion in GetGravityAcceleration relies on that.
constexpr double kStandardGravity = 9.80665;

bool IsGravityContourType(TContourType AContourType) {
  return AContourType == TContourType::ctAgx || AContourType == TContourType::ctAgy ||
         AContourType == TContourType::ctAgz || AContourType == TContourType::ctAgtot;
}

}  // namespace curve_spectra

// Gives standard gravity in the unit asked for, or 9.80665 (m/s²) when there is no unit. Length
// and time are set to m and s before the conversion because the constant is stated in them.
double GetGravityAcceleration(const TCompoundUnitWithConstUnits* AGravityUnit) {
  if (!AGravityUnit) return curve_spectra::kStandardGravity;
  TSystemOfUnits units;
  units.Length->SetPresentationUnit("m");
  units.Time->SetPresentationUnit("s");
  return AGravityUnit->SourceToPresentation(curve_spectra::kStandardGravity,
                                            units.GetUnit(TQuantityType::qtAcceleration));
}

// Collects one coordinate of the points from the first to the last enabled one. Points of disabled
// phases in between count as 0 instead of being dropped, so the samples keep their even spacing in
// time. With five points of which 1 and 3 are enabled, the result is point 1, 0, point 3. A span
// of fewer than two points returns false and leaves AValues empty.
bool TCurve::preparePointData(std::vector<double>& AValues, TAxes AAxis) const {
  AValues.clear();
  // The sign is tested before the cast, as a negative step count would turn into a huge unsigned
  // number.
  const std::size_t count = NumSteps() <= 0 ? 0 : std::min(static_cast<std::size_t>(NumSteps()), Points.size());
  // The value count marks that no enabled point has been found yet.
  std::size_t first = count;
  std::size_t last = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (IsPhaseEnabled(Points[i].FPhaseNr)) {
      if (first == count) first = i;
      last = i;
    }
  // The marker has to be tested first: with five points and none enabled, 0 - 5 + 1 wraps around
  // to a huge unsigned number and would pass as a long span.
  if (first == count || last - first + 1 < 2) return false;
  AValues.assign(last - first + 1, 0.0);
  for (std::size_t j = first; j <= last; ++j)
    if (IsPhaseEnabled(Points[j].FPhaseNr)) AValues[j - first] = Points[j].GetCoordinate(AAxis);
  return true;
}

// Turns a spectrum's indices into abscissas. With a frequency step of 0.5, index 4 becomes
// frequency 2, angular frequency 12.566 or period 0.5. Periods therefore fall as the index rises.
void TCurve::fillSpectrumCurveData(const std::vector<double>& ASpectrum, TSpecType ASpecType, double AFreqStep) {
  ComputedCurveData.assign(ASpectrum.size(), TPointRec{});
  for (std::size_t i = 0; i < ASpectrum.size(); ++i) {
    const auto index = static_cast<double>(i);
    double abscissa = 0.0;
    switch (ASpecType) {
      case TSpecType::stFreq: abscissa = index * AFreqStep; break;
      case TSpecType::stAngFreq: abscissa = index * curve_spectra::kTwoPi * AFreqStep; break;
      case TSpecType::stPeriod:
        // Frequency 0 has no finite period. Its record stays as constructed, so the later records
        // keep the index of their spectrum value.
        if (i == 0) continue;
        abscissa = 1.0 / (index * AFreqStep);
        break;
    }
    ComputedCurveData[i].SetCoordinate(FSpectrumTimeAxis, abscissa);
    ComputedCurveData[i].SetCoordinate(FSpectrumDataAxis, ASpectrum[i]);
  }
}

bool TCurve::FillFourierData(TSpecType ASpecType, TFourierSpectrum AFourierSpectrum) {
  std::vector<double> values;
  // Without a positive time step the spectrum's frequencies would be infinite.
  if (!(TimeStep > 0.0) || !preparePointData(values, TAxes::YAxis)) return false;
  double freqStep = 0.0;
  std::vector<double> spectrum;
  CalcFourierSpectrum(AFourierSpectrum, values, TimeStep, freqStep, spectrum);
  fillSpectrumCurveData(spectrum, ASpecType, freqStep);
  return true;
}

// Divides the amplitude spectrum of Y by that of Z, bin by bin. Both signals are cut to the same
// span of phases and share the time step, so equal indices mean equal frequencies.
bool TCurve::FillAmplificationData(TSpecType ASpecType) {
  std::vector<double> y;
  std::vector<double> z;
  if (!(TimeStep > 0.0) || !preparePointData(y, TAxes::YAxis) || !preparePointData(z, TAxes::ZAxis)) return false;
  double freqStep = 0.0;
  std::vector<double> spectrumY;
  std::vector<double> spectrumZ;
  CalcAmplitudeSpectrum(y, TimeStep, freqStep, spectrumY);
  CalcAmplitudeSpectrum(z, TimeStep, freqStep, spectrumZ);
  // A bin without a usable divisor becomes 0 instead of a huge or infinite ratio: 3.0 over 1.5
  // gives 2.0, but 3.0 over 1e-12 gives 0.
  for (std::size_t i = 0; i < spectrumY.size(); ++i)
    spectrumY[i] = i < spectrumZ.size() && std::fabs(spectrumZ[i]) > curve_spectra::kDivisorThreshold
                       ? spectrumY[i] / spectrumZ[i]
                       : 0.0;
  fillSpectrumCurveData(spectrumY, ASpecType, freqStep);
  return true;
}

bool TCurve::FillAriasIntensityData(bool AIsAriasIntensityInPercentage,
                                    const TCompoundUnitWithConstUnits* AGravityUnit) {
  std::vector<double> values;
  if (!preparePointData(values, TAxes::YAxis)) return false;
  std::vector<double> intensity = CalcAriasIntensity(values, TimeStep, GetGravityAcceleration(AGravityUnit));
  if (AIsAriasIntensityInPercentage) AriasIntensityToPercentage(intensity);
  ComputedCurveData.assign(intensity.size(), TPointRec{});
  for (std::size_t i = 0; i < intensity.size(); ++i) {
    // Time counts from the first enabled point, not from the curve's own X values: with a step of
    // 0.01, value 250 lies at 2.5.
    ComputedCurveData[i].SetCoordinate(FSpectrumTimeAxis, TimeStep * static_cast<double>(i));
    ComputedCurveData[i].SetCoordinate(FSpectrumDataAxis, intensity[i]);
  }
  return true;
}

// Shared by PSA and DRF. Points of disabled phases are left out here, not set to 0 as in
// preparePointData, because each acceleration is passed with its own time. One enabled point is
// enough to go on.
bool TCurve::fillResponseSpectrum(double AEndTime, bool ADRF) {
  const std::size_t count = NumSteps() <= 0 ? 0 : std::min(static_cast<std::size_t>(NumSteps()), Points.size());
  std::vector<double> times;
  std::vector<double> accelerations;
  times.reserve(count);
  accelerations.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    if (IsPhaseEnabled(Points[i].FPhaseNr)) {
      accelerations.push_back(Points[i].Y());
      times.push_back(Points[i].X());
    }
  if (times.empty()) return false;
  // The task below captures these arrays by reference and they are read right after the call, so
  // the call must not return before the task has finished.
  std::vector<double> periods;
  std::vector<double> results;
  const double zeta = FZeta;
  // The task touches only these arrays and the damping read above.
  TQvxTaskController::ExecuteThreaded(
      ADRF ? TranslateText("Calculating DRF") : TranslateText("Calculating PSA"),
      [&] {
        periods.clear();
        results.clear();
        if (ADRF) CalcDRF(times, accelerations, periods, results, zeta, AEndTime);
        else CalcPSA(times, accelerations, periods, results, zeta, AEndTime);
      },
      tppNormal);
  // Applies to DRF of a gravity contour type when general information is present; PSA results keep
  // a factor of 1.
  const double scale =
      ADRF && FGenInfo && curve_spectra::IsGravityContourType(FPointY->ContourType()) ? FGenInfo->Gravity() : 1.0;
  // The periods decide the number of records; a period without a result gets 0.
  ComputedCurveData.assign(periods.size(), TPointRec{});
  for (std::size_t j = 0; j < periods.size(); ++j) {
    ComputedCurveData[j].SetCoordinate(FSpectrumTimeAxis, periods[j]);
    ComputedCurveData[j].SetCoordinate(FSpectrumDataAxis, j < results.size() ? results[j] * scale : 0.0);
  }
  return true;
}

bool TCurve::FillPSAData(double AEndTime) { return fillResponseSpectrum(AEndTime, false); }

bool TCurve::FillDRFData(double AEndTime) { return fillResponseSpectrum(AEndTime, true); }

}  // namespace qvx
