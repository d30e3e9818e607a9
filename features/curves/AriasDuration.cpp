/*
 * Measures the time between two intensity levels on a computed curve and keeps the texts a
 * duration window shows for it. SetState must come first: it stores a pointer to the chart, which
 * has to outlive the state, and fills captions and levels in the order of the chart's curves, so
 * one active index serves all three lists. CalculateDuration then parses the active curve's level
 * texts and hands the numbers to AriasDuration, which finds both points by binary search.
 */
#include "features/curves/AriasDuration.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

namespace qvx {

// Halves the range [first, first + count) until it is empty; everything before `first` is known to
// be below ALevel. With values 0, 2, 5, 9 and level 5 over [0, 4), middle 2 is not below, so count
// becomes 2; middle 1 is below, so first becomes 2 and count 0, giving index 2.
std::int32_t FindFirstIndexAtLeast(const std::vector<TPointRec>& AData, TAxes AAxis, double ALevel, std::int32_t ALo,
                                   std::int32_t AHi) {
  std::int32_t first = ALo;
  std::int32_t count = AHi - ALo;
  while (count > 0) {
    const std::int32_t half = count / 2;
    const std::int32_t middle = first + half;
    if (ALevel > AData[static_cast<std::size_t>(middle)].GetCoordinate(AAxis)) {
      first = middle + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

double AriasDuration(const TCurve& ACurve, double ALowerLevel, double AUpperLevel) {
  const std::vector<TPointRec>& data = ACurve.ComputedCurveData;
  const auto n = static_cast<std::int32_t>(data.size());
  if (n == 0) return 0.0;
  const TAxes axis = ACurve.SpectrumDataAxis();
  const std::int32_t lower = FindFirstIndexAtLeast(data, axis, ALowerLevel, 0, n);
  // Starting at `lower` keeps the upper index from falling before the lower one, so an upper level
  // below the lower one gives 0.
  const std::int32_t upper = FindFirstIndexAtLeast(data, axis, AUpperLevel, lower, n);
  const auto at = [&](std::int32_t AIndex) {
    // A level above all values yields index n, which has no point; the clamp takes the last
    // point's time instead.
    return data[static_cast<std::size_t>(std::clamp(AIndex, 0, n - 1))].GetCoordinate(ACurve.SpectrumTimeAxis());
  };
  return at(upper) - at(lower);
}

void TAriasDurationState::SetState(TGraph& AGraph) {
  // Checked before anything is stored, so a refused chart leaves the previous state as it was.
  if (AGraph.GraphType() != TGraphType::gtArias)
    throw Exception(Format("Fatal Error: Arias duration dialog created with a graph type different than Arias: %d",
                           {static_cast<int>(AGraph.GraphType())}));
  FGraph = &AGraph;
  FActiveCurveIndex = AGraph.SettingsFlags.ActiveCurve - 1;
  FTabCaptions.clear();
  FLevels.clear();
  for (const auto& curve : AGraph.Curves) {
    // A curve without computed intensities has no levels to offer.
    TAriasCurveLevels levels;
    if (!curve->ComputedCurveData.empty()) {
      const TAxes axis = curve->SpectrumDataAxis();
      // First and last value serve as minimum and maximum because the computed intensities are
      // taken as non-decreasing.
      levels.IaMinText = FloatToTextDefault(curve->ComputedCurveData.front().GetCoordinate(axis));
      levels.IaMaxText = FloatToTextDefault(curve->ComputedCurveData.back().GetCoordinate(axis));
    }
    FLevels.push_back(levels);
    FTabCaptions.push_back(curve->CurveTitle());
  }
}

bool TAriasDurationState::IsActiveCurveValid() const {
  return FGraph && FActiveCurveIndex >= 0 && FActiveCurveIndex < FGraph->NrCurves();
}

std::string TAriasDurationState::DurationCaption() const {
  const bool percent = FGraph && FGraph->SettingsFlags.IsAriasCurveInPercentage;
  return TranslateText(percent ? "Significant duration" : "Effective duration");
}

std::string TAriasDurationState::LevelUnit() const {
  if (!IsActiveCurveValid()) return {};
  return FGraph->GetUnit(FGraph->Curves[static_cast<std::size_t>(FActiveCurveIndex)]->SpectrumDataAxis());
}

void TAriasDurationState::SetLevels(const std::string& AIaMinText, const std::string& AIaMaxText) {
  if (FLevels.empty() || !IsActiveCurveValid()) return;
  FLevels[static_cast<std::size_t>(FActiveCurveIndex)] = {AIaMinText, AIaMaxText};
}

std::string TAriasDurationState::CalculateDuration() const {
  // A curve without computed intensities has neither levels nor a duration.
  if (IsActiveCurveValid() && FGraph->Curves[static_cast<std::size_t>(FActiveCurveIndex)]->ComputedCurveData.empty())
    return TranslateText("N/A");
  // The "0" texts stand in for an invalid curve so that parsing succeeds and the exception about
  // the index is the one raised.
  const TAriasCurveLevels levels =
      IsActiveCurveValid() ? FLevels[static_cast<std::size_t>(FActiveCurveIndex)] : TAriasCurveLevels{"0", "0"};
  const double lower = StrToFloat(levels.IaMinText, UserFormatSettings());
  const double upper = StrToFloat(levels.IaMaxText, UserFormatSettings());
  if (!IsActiveCurveValid()) throw Exception(Format("Active curve index %d is not valid", {FActiveCurveIndex}));
  const TCurve& curve = *FGraph->Curves[static_cast<std::size_t>(FActiveCurveIndex)];
  const double duration = AriasDuration(curve, lower, upper);
  return FloatToStrF(duration, TFloatFormat::ffFixed, 15, 2, UserFormatSettings()) + " " +
         FGraph->GetUnit(curve.SpectrumTimeAxis());
}

}  // namespace qvx
