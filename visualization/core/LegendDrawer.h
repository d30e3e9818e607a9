// The legend beside a plot: a shading bar of interval colours with their values,
// the letters of iso lines, swatches of coloured lines, or for distance plots a
// length scale of alternating black and white blocks. The drawer paints it from
// the view's legend data (and, for the length scale, its scale factors) on any
// canvas, and turns a point on the shading bar back into a value so that the user
// can pick the iso value on the legend.
//
// Layout is in relative legend coordinates: x and y from 0 to 1 over the body
// below the title row, y = 0 at the top. All pixel values are rounded half to even.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/ClassesTypes.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"
#include "visualization/core/LegendData.h"

namespace qvx {

class TCanvas;
class TScaleFactorManager;

class TLegendDrawer : public TObject {
public:
  // The sample text measured for the title row: one superscript and one subscript.
  static constexpr const char* kTitleSample = "Wg^W#_g#";
  // A legend whose values would be divided by 10 to this power or more draws nothing.
  static constexpr int kMaxUnitPower = 100;
  // The nice factors of a length scale step.
  static constexpr std::array<double, 6> kNiceFactors{1, 2, 2.5, 4, 5, 10};

  explicit TLegendDrawer(TLegendData* ALegendData) : FLegendData(ALegendData) {}
  std::string ClassName() const override { return "TLegendDrawer"; }

  void SetLegendParameters(const std::string& ADisplayUnit, int AUnitPower, TLegendMode ALegendMode);
  void SetLengthScaleParameters(double AScreenToWorldFactor, TScaleGroup AScaleGroup,
                                TScaleFactorManager* AScaleFactors);
  // Lays out the frame and draws the legend. On screen the bottom keeps a wider margin.
  void DrawToCanvas(TCanvas& ACanvas, const TRect& ALegendFrame, bool AOnScreen);
  // The last drawing drew a legend (a range its unit can show, or a usable length scale); else its frame stayed
  // empty.
  bool DrewLegend() const { return FDrewLegend; }
  // The value at a point of the shading bar of the last drawing (only in the modes
  // lmShadingIso and lmQuality); false outside the bar's height. X is not used.
  bool PosToValue(int X, int Y, double& APosValue) const;

  // A nice scale over lower .. upper with about ACount steps: widens the ends to
  // multiples of the step, sets the step and the adjusted count, and returns the
  // engineering exponent of the step (a multiple of 3). Returns 0 and changes
  // nothing for ends that are not finite or a range too small to divide.
  static int CalcNiceScale(double& ALower, double& AUpper, double& AStep, int& ACount);

  // The layout of the last drawing.
  int OffsetLeft() const { return FOffsetLeft; }
  int OffsetTop() const { return FOffsetTop; }
  int TitleHeight() const { return FTitleHeight; }
  int BottomMargin() const { return FBottomMargin; }
  int DrawWidth() const { return FDrawWidth; }
  int DrawHeight() const { return FDrawHeight; }
  int UnitPower() const { return FUnitPower; }
  const std::string& DisplayUnit() const { return FDisplayUnit; }
  TLegendMode LegendMode() const { return FLegendMode; }
  // "[*10^p# unit]", "[unit]", or empty for neither.
  std::string GetUnitText() const;
  // Both measure with the canvas of the last drawing (1 and 0 before any).
  // The smallest k such that every k-th of ACount boundaries leaves room for a label.
  int GetLabelStep(int ACount) const;
  // The number of swatches of the coloured-line legend for ACount intervals.
  int GetColorLineEntryCount(int ACount) const;

private:
  TPoint RelPoint(double X, double Y) const;
  std::array<TPoint, 5> RelativeRect(double X1, double Y1, double X2, double Y2) const;
  void FillRelativeRect(double X1, double Y1, double X2, double Y2) const;
  void OutlineRelativeRect(double X1, double Y1, double X2, double Y2) const;
  int IntervalCount() const;
  double GetBoundaryValue(int AIndex) const;
  double PowerDivisor() const;
  bool LabelFits(int ATop) const;
  void DrawLegend();
  void DrawTitle();
  void DrawValueLabel(int Y, double AValue);
  void DrawEntryText(int AIndex, double X, double Y, const std::string& ACaption);
  void DrawDistanceLabel(int X, int Y, double AValue);
  TColor GetIntervalColor(int AIndex) const;
  void DrawShadingBar();
  void DrawIsoLineLegend();
  void DrawColorLineLegend();
  // False when there is no usable scale (nothing drawn).
  bool DrawLengthScale();

  int FOffsetLeft = 0;
  int FOffsetTop = 0;
  int FTitleHeight = 0;
  int FBottomMargin = 0;
  std::string FDisplayUnit;
  int FUnitPower = 0;
  TLegendData* FLegendData = nullptr;
  int FDrawWidth = 0;
  int FDrawHeight = 0;
  TCanvas* FCanvas = nullptr;
  TLegendMode FLegendMode = TLegendMode::lmShading;
  double FScreenToWorldFactor = 0;
  TScaleFactorManager* FScaleFactors = nullptr;
  TScaleGroup FScaleGroup{};
  bool FDrewLegend = false;
};

}  // namespace qvx
