/*
 * Turns camera, legend and scale-factor state into the values three dialogs show, and writes the
 * edited values back. The viewpoint functions are stateless conversions between radians and
 * degrees. The legend model copies the legend once when it is made and changes it only in Store. A
 * scale frame likewise reads one group's factors from the manager, keeps them per scaling type
 * while the user switches, and writes back in Apply.
 */
#include "ui/views/ViewDialogRules.h"

#include <cmath>
#include <numbers>

#include "visualization/core/LegendData.h"
#include "visualization/core/PlotWorld.h"

namespace qvx {

// --- viewpoint -----------------------------------------------------------------------------------

std::int32_t ShownDegrees(double ARadians) {
  if (!std::isfinite(ARadians)) return 0;
  // Halves round away from zero. The clamp has to come before the cast, as converting a double
  // beyond the range of std::int32_t is undefined.
  double degrees = std::round(ARadians * 180 / std::numbers::pi);
  degrees = std::clamp(degrees, -1e9, 1e9);
  auto shown = static_cast<std::int32_t>(degrees);
  // At most one turn is added or taken: -270 gives 90 and 200 gives -160, while 1000 gives 640.
  if (shown < -180) shown += 360;
  if (shown > 180) shown -= 360;
  return shown;
}

double WrapDegrees(double ADegrees) {
  if (!std::isfinite(ADegrees)) return 0;
  // Works on values above 180: the whole part is shifted by 180, reduced by full turns and shifted
  // back, and the fraction is added again. For 190.5, 370 leaves 10, so -170 + 0.5 gives -169.5.
  // Values below -180 go through it mirrored, so -190.5 gives 169.5.
  const auto wrapUp = [](double v) {
    const double whole = std::trunc(v + 180);
    return (std::fmod(whole, 360.0) - 180) + (v - std::trunc(v));
  };
  if (ADegrees > 180) return wrapUp(ADegrees);
  if (ADegrees < -180) return -wrapUp(-ADegrees);
  return ADegrees;
}

const std::array<TStandardViewpoint, 7>& StandardViewpoints() {
  static const std::array<TStandardViewpoint, 7> views{{{"Top view", 0, -90},
                                                        {"Bottom view", 0, 90},
                                                        {"Front view", 0, 0},
                                                        {"Rear view", 180, 0},
                                                        {"Right view", -90, 0},
                                                        {"Left view", 90, 0},
                                                        {"Default view", -27, -36}}};
  return views;
}

void ViewpointAnglesOf(const TPlotWorld& AWorld, std::int32_t& AAngle1, std::int32_t& AAngle2) {
  // The camera's Z angle is a quarter turn ahead of the dialog's and its X angle has the opposite
  // sign: with both at pi/2 the dialog shows 0 and -90, the top view.
  AAngle1 = ShownDegrees(AWorld.ZAngle() - std::numbers::pi / 2);
  AAngle2 = ShownDegrees(-AWorld.XAngle());
}

void ApplyViewpoint(TPlotWorld& AWorld, double AAngle1, double AAngle2) {
  AWorld.SetViewPoint(AAngle1 * std::numbers::pi / 180, AAngle2 * std::numbers::pi / 180);
}

// --- legend --------------------------------------------------------------------------------------

double LegendSpinStep(double AMinimum, double AMaximum, std::int32_t ADefaultIntervals) {
  const double range = std::abs(AMaximum - AMinimum);
  // A range of nearly nothing has no usable logarithm, so the number of intervals serves as the
  // step.
  if (range < 1e-20 || !std::isfinite(range)) return ADefaultIntervals;
  // The step is a power of ten. Truncation goes toward zero: a range of 5000 gives 10, 250 and 50
  // both give 1, and 5 gives 0.1.
  const float exponent = std::trunc(std::log10(static_cast<float>(range)) - 2.0f);
  return static_cast<double>(std::pow(10.0f, exponent));
}

TLegendDialogModel::TLegendDialogModel(const TLegendData& ALegend, double AMinDisplayed, double AMaxDisplayed)
    : FDefaultIntervals(ALegend.DefaultNumberIntervals()), FMinDisplayed(AMinDisplayed), FMaxDisplayed(AMaxDisplayed) {
  Values.Automatic = ALegend.AutoScale();
  Values.Intervals = ALegend.NumberIntervals();
  Values.Minimum = ALegend.GetMinValue();
  Values.Maximum = ALegend.GetMaxValue();
  Values.IsoValue = ALegend.IsoValue();
  Values.Logarithmic = ALegend.Logarithmic();
  Values.Inverse = ALegend.InverseLog();
  Values.LogBase = ALegend.LogScale();
  Values.GrayScale = ALegend.IsGrayScale();
  Values.LargestValueUp = ALegend.IsLargestSignalValueUp();
  Values.ColorMode = ALegend.ColorMode();
  FSpinStep = LegendSpinStep(Values.Minimum, Values.Maximum, FDefaultIntervals);
}

void TLegendDialogModel::Store(TLegendData& ALegend) const {
  ALegend.SetAutoScale(Values.Automatic);
  ALegend.SetIsGrayScale(Values.GrayScale);
  ALegend.SetIsLargestSignalValueUp(Values.LargestValueUp);
  ALegend.SetColorMode(Values.ColorMode);
  ALegend.SetLogarithmic(Values.Logarithmic);
  ALegend.SetInverseLog(Values.Inverse);
  ALegend.SetLogScale(Values.LogBase);
  ALegend.SetIsoValue(Values.IsoValue);
  ALegend.SetNumberIntervals(Values.Automatic ? FDefaultIntervals : Values.Intervals);
  if (Values.Automatic) ALegend.SetMinMaxValues(FMinDisplayed, FMaxDisplayed);
  else ALegend.SetMinMaxValues(Values.Minimum, Values.Maximum);
  // Comes last, so that the listeners find the new values in place.
  ALegend.UpdateLegendListeners();
}

// --- scale factors -------------------------------------------------------------------------------

std::vector<TScaleTab> ScaleTabs(const TScaleFactorManager& AManager, const std::vector<TScaleGroup>& AGroups,
                                 const std::vector<TScaleGroup>& ADefaultGroups, TScaleGroup ADisplayGroup,
                                 bool ATrueScalingPossible) {
  std::vector<TScaleGroup> all;
  for (const auto* list : {&AGroups, &ADefaultGroups})
    for (const TScaleGroup group : *list)
      if (std::find(all.begin(), all.end(), group) == all.end()) all.push_back(group);
  std::vector<TScaleTab> tabs;
  for (const TScaleGroup group : all) {
    if (AManager.GetScaleFactorOfType(group, TScalingType::stAutoScaling) <= 1e-50) continue;
    TScaleTab tab;
    tab.Group = group;
    tab.TrueScaleAllowed = group == ADisplayGroup && ATrueScalingPossible;
    if (group == TScaleGroup::sgConnectivityPlot) tab.Message = std::string(kConnectivityGapMessage);
    tabs.push_back(tab);
  }
  return tabs;
}

TScaleFrameModel::TScaleFrameModel(const TScaleFactorManager& AManager, TScaleGroup AGroup, bool ATrueScaleAllowed)
    : FGroup(AGroup), FTrueScaleAllowed(ATrueScaleAllowed) {
  using enum TScaleGroup;
  for (const TScaleGroup without :
       {sgUndefined, sgConnectivityPlot, sgLoadPoint, sgWaterLoad, sgPrescDispl, sgLoadLine, sgLoadArea,
        sgReactionForce, sgBendingMomentX, sgBendingMomentY, sgBendingMomentZ, sgLocalAxes})
    if (AGroup == without) FLogarithmicAllowed = false;
  FAuto = AManager.GetScaleFactorOfType(AGroup, TScalingType::stAutoScaling);
  FManual = AManager.GetScaleFactorOfType(AGroup, TScalingType::stManualScaling);
  // A manual factor of zero counts as not set; starting from the automatic one gives the edit a
  // usable value when the user switches to manual.
  if (FManual == 0) FManual = FAuto;
  FMaxValue = AManager.GetMaximumManualScaleFactor(AGroup);
  FLogAuto = AManager.GetScaleFactorOfType(AGroup, TScalingType::stLogAutoScaling);
  FLogManual = AManager.GetScaleFactorOfType(AGroup, TScalingType::stLogManualScaling);
  if (FLogManual == 0) FLogManual = FLogAuto;
  FLogPower = AManager.GetScalePower(AGroup);
  TScalingType type = AManager.GetScalingType(AGroup);
  // A stored type the frame cannot offer is replaced by a near one: logarithmic types by their
  // linear counterpart, true scaling by manual.
  if (!FLogarithmicAllowed && type == TScalingType::stLogAutoScaling) type = TScalingType::stAutoScaling;
  if (!FLogarithmicAllowed && type == TScalingType::stLogManualScaling) type = TScalingType::stManualScaling;
  if (type == TScalingType::stTrueScaling && !FTrueScaleAllowed) type = TScalingType::stManualScaling;
  // Needs the factors read above, as it copies one of them into the edit.
  Choose(type);
}

void TScaleFrameModel::Choose(TScalingType AType) {
  FType = AType;
  switch (AType) {
    case TScalingType::stTrueScaling: FEdit = 1; break;
    case TScalingType::stAutoScaling: FEdit = FAuto; break;
    case TScalingType::stManualScaling: FEdit = FManual; break;
    case TScalingType::stLogAutoScaling: FEdit = FLogAuto; break;
    case TScalingType::stLogManualScaling: FEdit = FLogManual; break;
  }
}

void TScaleFrameModel::Enter(double AValue) {
  // NaN would pass through the clamp, so it is replaced first. The upper bound is kept at 0 or
  // more because std::clamp needs ordered bounds.
  if (!std::isfinite(AValue)) AValue = 0;
  FEdit = std::clamp(AValue, 0.0, std::max(0.0, FMaxValue));
  LeaveEdit();
}

void TScaleFrameModel::Auto() {
  FEdit = FType == TScalingType::stManualScaling ? FAuto : FLogAuto;
  LeaveEdit();
}

void TScaleFrameModel::LeaveEdit() {
  double& factor = FType == TScalingType::stManualScaling ? FManual : FLogManual;
  // An edit equal to the stored factor leaves that factor as it is. A changed one is limited to
  // the maximum, and 0 becomes 1: with a factor of 5, entering 0 stores 1 and the edit then shows
  // 1.
  if (FEdit != factor) {
    factor = std::min(FEdit, FMaxValue);
    if (factor == 0) factor = 1;
  }
  if (EditEnabled()) FEdit = factor;
}

void TScaleFrameModel::Apply(TScaleFactorManager& AManager) {
  if (FType == TScalingType::stManualScaling)
    AManager.SetScaleFactorOfType(FGroup, TScalingType::stManualScaling, FEdit);
  if (FType == TScalingType::stLogManualScaling)
    AManager.SetScaleFactorOfType(FGroup, TScalingType::stLogManualScaling, FEdit);
  AManager.SetScalePower(FGroup, FLogPower);
  AManager.SetScalingType(FGroup, FType);
  if (FType == TScalingType::stLogAutoScaling) {
    // The factor is read again now that power and type are set, and becomes the starting point of
    // manual logarithmic scaling.
    FLogManual = AManager.GetScaleFactorOfType(FGroup, TScalingType::stLogAutoScaling);
    AManager.SetScaleFactorOfType(FGroup, TScalingType::stLogManualScaling, FLogManual);
  }
}

}  // namespace qvx
