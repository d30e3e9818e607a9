// The rulers of a printed or exported plot page: a horizontal ruler above the
// plot and a vertical one at its left, with major, half and minor ticks and
// labels in the project's presentation length unit. One drawer serves both
// rulers: the horizontal ruler chooses the tick step and the vertical one reuses
// it, so the horizontal ruler is drawn first.
#pragma once

#include <cstdint>
#include <string>

#include "core/ClassesTypes.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TCanvas;
class TGenInfo;

#define QVX_RULER_DIRECTION(X) X(rHorz) X(rVert)
QVX_ENUM(TDir, std::uint8_t, QVX_RULER_DIRECTION)
#undef QVX_RULER_DIRECTION

class TRulerDrawer : public TObject {
public:
  // A world range below this has no step.
  static constexpr double kMinimumRange = 1e-20;
  // The nice multiples of a decade a step is chosen from, largest first.
  static constexpr double kStepCandidates[] = {8, 5, 4, 3, 2.5, 2, 1, 0.8, 0.5, 0.4, 0.3, 0.25, 0.2, 0.1, 0.05};
  // The label sample whose width sets how many labels fit.
  static constexpr const char* kLabelSample = "XX.XXX";

  // AGenInfo (not owned, may be null: labels in storage units) gives the label unit.
  explicit TRulerDrawer(const TGenInfo* AGenInfo) : FGenInfo(AGenInfo) {}
  std::string ClassName() const override { return "TRulerDrawer"; }

  void SetParameters(TDir ADirection, double AWorldMin, double AWorldMax);
  // Draws the ruler into the frame; a horizontal ruler chooses the step first.
  void DrawToCanvas(TCanvas& ACanvas, const TRect& AFrame);

  // A step for about ACount ticks over A .. B; −1 for a range below kMinimumRange.
  static double CalculateNiceStep(double A, double B, int ACount);
  // Minor steps per major step: 6 for a leading digit 3, 8 for 4 or 8, else 10.
  // The leading digit is the step over 10 to the power of its logarithm
  // truncated toward zero.
  static int IntervalForStep(double AStep);

  double WorldStep() const { return FWorldStep; }
  int Interval() const { return FInterval; }
  double Factor() const { return FFactor; }

private:
  void CalculateStep();
  void Draw();
  std::string LabelText(double AWorldValue) const;

  double FWorldMin = 0;
  double FWorldMax = 0;
  double FWorldStep = 0;
  TRect FScreenRect;
  TDir FDirection = TDir::rHorz;
  int FInterval = 0;
  double FFactor = 0;
  TCanvas* FCanvas = nullptr;
  const TGenInfo* FGenInfo = nullptr;
};

}  // namespace qvx
