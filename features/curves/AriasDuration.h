// The duration between two levels of a computed Arias intensity curve: the
// time from the first point at or above the lower level to the first point at
// or above the upper one. On a curve in percent of its final intensity it is
// the significant duration, on absolute intensities the effective duration.
//
// TAriasDurationState is what the duration window shows: per curve of a chart
// the two level texts (first and last computed intensity at first), the
// active curve, and the duration text of the active curve.
//
//   TAriasDurationState state;
//   state.SetState(graph);                 // levels from each curve's first and last value
//   state.SetLevels("5", "95");
//   const std::string text = state.CalculateDuration();   // "12.34 s"
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "features/curves/GlobalCurveDefinitions.h"

namespace qvx {

class TCurve;
class TGraph;
struct TPointRec;

// The first index in [ALo, AHi) whose coordinate AAxis is not below ALevel (AHi
// when there is none); the values are taken as non-decreasing.
std::int32_t FindFirstIndexAtLeast(const std::vector<TPointRec>& AData, TAxes AAxis, double ALevel, std::int32_t ALo,
                                   std::int32_t AHi);
// The time between the levels on the curve's computed data (data values on its
// spectrum data axis, times on its time axis); 0 without computed data.
double AriasDuration(const TCurve& ACurve, double ALowerLevel, double AUpperLevel);

struct TAriasCurveLevels {
  std::string IaMinText;
  std::string IaMaxText;
};

class TAriasDurationState {
public:
  // Exception "Fatal Error: Arias duration dialog created with a graph type
  // different than Arias: %d" for another chart; the tabs and levels anew; the
  // active curve is the chart's (1-based setting) minus 1.
  void SetState(TGraph& AGraph);
  TGraph* Graph() const { return FGraph; }
  const std::vector<std::string>& TabCaptions() const { return FTabCaptions; }
  const std::vector<TAriasCurveLevels>& Levels() const { return FLevels; }
  std::int32_t ActiveCurveIndex() const { return FActiveCurveIndex; }
  bool IsActiveCurveValid() const;
  // "Significant duration" for a chart in percent, else "Effective duration".
  std::string DurationCaption() const;
  // The chart's unit of the active curve's data axis; empty without a valid curve.
  std::string LevelUnit() const;

  // A tab chosen: it becomes the active curve.
  void SetActiveCurveIndex(std::int32_t AIndex) { FActiveCurveIndex = AIndex; }
  // The level texts typed into the shown tab (nothing without tabs).
  void SetLevels(const std::string& AIaMinText, const std::string& AIaMaxText);
  // The duration of the active curve as "%f %s" (two decimals in the user's
  // format, the chart's time unit). EConvertError for a level that is no
  // number; Exception "Active curve index %d is not valid" for a bad curve.
  std::string CalculateDuration() const;

private:
  TGraph* FGraph = nullptr;
  std::int32_t FActiveCurveIndex = 0;
  std::vector<std::string> FTabCaptions;
  std::vector<TAriasCurveLevels> FLevels;
};

}  // namespace qvx
