// The rules of a view's small dialogs, without widgets:
// - the viewpoint dialog: camera angles as whole degrees in -180 .. 180, and
//   the standard viewpoints;
// - the legend dialog: spin steps, the automatic values and the order of
//   minimum and maximum;
// - the scale-factor dialog: which scale groups get a tab, and each group's
//   scaling type and factors as the frame edits them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/ScaleFactorManager.h"

namespace qvx {

class TLegendData;
class TPlotWorld;

// --- viewpoint -----------------------------------------------------------------------------------

// Radians as whole degrees (rounded), brought into -180 .. 180 by one turn.
std::int32_t ShownDegrees(double ARadians);
// A typed angle wrapped into -180 .. 180 (values in that range stay).
double WrapDegrees(double ADegrees);

struct TStandardViewpoint {
  std::string_view Caption;
  double Angle1 = 0;  // around Z, degrees
  double Angle2 = 0;  // out of the XY plane, degrees
};
const std::array<TStandardViewpoint, 7>& StandardViewpoints();

// The two angles the dialog shows for a camera.
void ViewpointAnglesOf(const TPlotWorld& AWorld, std::int32_t& AAngle1, std::int32_t& AAngle2);
// Turns the camera to the two angles (degrees).
void ApplyViewpoint(TPlotWorld& AWorld, double AAngle1, double AAngle2);

// --- legend --------------------------------------------------------------------------------------

// The spin step of the minimum and maximum edits for the range.
double LegendSpinStep(double AMinimum, double AMaximum, std::int32_t ADefaultIntervals);

// What the legend dialog edits.
struct TLegendDialogValues {
  bool Automatic = true;
  std::int32_t Intervals = 5;
  double Minimum = 0;
  double Maximum = 0;
  double IsoValue = 0;
  bool Logarithmic = false;
  bool Inverse = false;
  double LogBase = 2;
  bool GrayScale = false;
  bool LargestValueUp = false;
  std::int32_t ColorMode = 0;
};
class TLegendDialogModel {
public:
  // From the legend and what the view displays now.
  TLegendDialogModel(const TLegendData& ALegend, double AMinDisplayed, double AMaxDisplayed);
  TLegendDialogValues Values;
  double SpinStep() const { return FSpinStep; }
  // Leaving the minimum (maximum) edit keeps the minimum at most (the maximum at least) the other.
  void LeaveMinimum() { Values.Minimum = std::min(Values.Minimum, Values.Maximum); }
  void LeaveMaximum() { Values.Maximum = std::max(Values.Minimum, Values.Maximum); }
  void SetGrayScale(bool AValue) {
    Values.GrayScale = AValue;
    Values.ColorMode = AValue ? 1 : 0;
  }
  // Writes into the legend (automatic: the displayed range and the default intervals) and notifies its listeners.
  void Store(TLegendData& ALegend) const;

private:
  std::int32_t FDefaultIntervals = 5;
  double FMinDisplayed = 0;
  double FMaxDisplayed = 0;
  double FSpinStep = 1;
};

// --- scale factors -------------------------------------------------------------------------------

inline constexpr std::string_view kConnectivityGapMessage =
    "Gap distance applies to the visualization of interfaces and discontinuities.";

struct TScaleTab {
  TScaleGroup Group = TScaleGroup::sgUndefined;
  bool TrueScaleAllowed = false;
  std::string Message;
};
// The tabs: the groups then the default groups, each once, without those whose
// automatic factor is at most 1e-50.
std::vector<TScaleTab> ScaleTabs(const TScaleFactorManager& AManager, const std::vector<TScaleGroup>& AGroups,
                                 const std::vector<TScaleGroup>& ADefaultGroups, TScaleGroup ADisplayGroup,
                                 bool ATrueScalingPossible);

// One tab's editing.
class TScaleFrameModel {
public:
  TScaleFrameModel(const TScaleFactorManager& AManager, TScaleGroup AGroup, bool ATrueScaleAllowed);
  TScaleGroup Group() const { return FGroup; }
  bool LogarithmicAllowed() const { return FLogarithmicAllowed; }
  bool TrueScaleAllowed() const { return FTrueScaleAllowed; }
  TScalingType Type() const { return FType; }
  // Checks a radio button: the edit's value and whether it is enabled follow.
  void Choose(TScalingType AType);
  double EditValue() const { return FEdit; }
  bool EditEnabled() const {
    return FType == TScalingType::stManualScaling || FType == TScalingType::stLogManualScaling;
  }
  double MaxValue() const { return FMaxValue; }
  double LogPower() const { return FLogPower; }
  void SetLogPower(double AValue) { FLogPower = AValue; }
  // Typing into the edit and leaving it (clamped to 0 .. maximum, then the exit rule).
  void Enter(double AValue);
  // "X 0.2", "X 0.5", "X 2", "X 5".
  void Multiply(double AFactor) { Enter(FEdit * AFactor); }
  // "Auto".
  void Auto();
  void Apply(TScaleFactorManager& AManager);

private:
  void LeaveEdit();

  TScaleGroup FGroup;
  bool FTrueScaleAllowed = false;
  bool FLogarithmicAllowed = true;
  TScalingType FType = TScalingType::stAutoScaling;
  double FAuto = 0, FManual = 0, FLogAuto = 0, FLogManual = 0;
  double FMaxValue = 0;
  double FLogPower = 10;
  double FEdit = 0;
};

}  // namespace qvx
