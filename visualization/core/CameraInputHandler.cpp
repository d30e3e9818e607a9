/*
 * Turns arrow keys, the keypad's plus and minus and wheel turns into calls on the plot world
 * behind FCamera. The static helpers work out step sizes and zoom factors from their arguments
 * alone, and both handlers share them. For a zoom, a handler reads the current factor from
 * ZoomInfo, writes the new one back and then sets the change flags.
 */
#include "visualization/core/CameraInputHandler.h"

#include <algorithm>
#include <cmath>

#include "visualization/core/PlotWorld.h"
#include "visualization/core/ScreenMetrics.h"

namespace qvx {

namespace camera_input_handler {

constexpr double kArrowStep = 0.05;
constexpr double kFineArrowStep = 0.005;
constexpr double kKeyZoomStep = 1.1;

// The arrow keys as a direction: (−1, 0) for left and so on; false for other keys.
bool ArrowDirection(TVirtualKey AKey, double& AX, double& AY) {
  AX = AY = 0;
  switch (AKey) {
    case VK_LEFT: AX = -1; return true;
    case VK_RIGHT: AX = 1; return true;
    case VK_UP: AY = -1; return true;
    case VK_DOWN: AY = 1; return true;
    default: return false;
  }
}

}  // namespace camera_input_handler

double TCameraInputHandler::WheelZoomFactor(double AFactor, std::int32_t AWheelDelta, std::int32_t ALinesPerNotch) {
  // One step both ways: a turn away and the same turn back leave the factor as it was.
  const double step = 1 + std::abs(static_cast<double>(AWheelDelta)) * std::max(ALinesPerNotch, 0) / 360.0 * 0.1;
  if (AWheelDelta < 0) return std::min(AFactor * step, std::max(AFactor, TPlotWorld::kMaxZoomFactor));
  if (AWheelDelta > 0) return std::max(AFactor / step, std::min(AFactor, TPlotWorld::kMinWheelZoomFactor));
  return AFactor;
}

double TCameraInputHandler::KeyZoomFactor(double AFactor, bool AZoomIn) {
  using camera_input_handler::kKeyZoomStep;
  if (AZoomIn) return std::min(AFactor * kKeyZoomStep, std::max(AFactor, TPlotWorld::kMaxZoomFactor));
  // The wheel can go below this lower bound, so the inner min keeps such a factor: 0.5 stays 0.5
  // instead of jumping up to 1.
  return std::max(AFactor / kKeyZoomStep, std::min(AFactor, TPlotWorld::kMinZoomFactor));
}

double TCameraInputHandler::ArrowStep(TShiftState Shift) {
  return Shift.Contains(TShiftStateItem::ssShift) ? camera_input_handler::kFineArrowStep
                                                  : camera_input_handler::kArrowStep;
}

void TCamera2DInputHandler::KeyDown(TObject*, TVirtualKey& Key, TShiftState Shift) {
  double x = 0, y = 0;
  if (camera_input_handler::ArrowDirection(Key, x, y)) {
    const double s = ArrowStep(Shift);
    // Left with Shift gives Pan(-0.005, 0); Ctrl makes no difference here.
    FCamera->Pan(x * s, y * s);
  } else if (Key == VK_ADD || Key == VK_SUBTRACT) {
    FCamera->ZoomInfo().SetFactor(KeyZoomFactor(FCamera->ZoomInfo().Factor(), Key == VK_ADD));
    // The flags are set even when the limit left the factor unchanged.
    FCamera->SetZoomChanged(true);
    FCamera->SetChanged(true);
  } else {
    return;
  }
  Key = 0;
}

void TCamera2DInputHandler::MouseWheel(std::int32_t WheelDelta) {
  FCamera->ZoomInfo().SetFactor(
      WheelZoomFactor(FCamera->ZoomInfo().Factor(), WheelDelta, GetScreenMetrics().WheelScrollLines));
  FCamera->SetZoomChanged(true);
  FCamera->SetChanged(true);
}

void TCameraLockedInputHandler::KeyDown(TObject*, TVirtualKey& Key, TShiftState Shift) {
  double x = 0, y = 0;
  if (camera_input_handler::ArrowDirection(Key, x, y)) {
    const double s = ArrowStep(Shift);
    // Ctrl picks the operation and Shift the step, so the two combine: Ctrl+Shift+Right calls
    // Pan(0.005, 0).
    if (Shift.Contains(TShiftStateItem::ssCtrl)) FCamera->Pan(x * s, y * s);
    else FCamera->Rotate(x * s, y * s);
  } else if (Key == VK_ADD || Key == VK_SUBTRACT) {
    FCamera->ZoomInfo().SetFactor(KeyZoomFactor(FCamera->ZoomInfo().Factor(), Key == VK_ADD));
    FCamera->SetChanged(true);
  } else {
    return;
  }
  Key = 0;
}

void TCameraLockedInputHandler::MouseWheel(std::int32_t WheelDelta) {
  FCamera->ZoomInfo().SetFactor(
      WheelZoomFactor(FCamera->ZoomInfo().Factor(), WheelDelta, GetScreenMetrics().WheelScrollLines));
  FCamera->SetChanged(true);
}

}  // namespace qvx
