// Key presses and wheel turns of a view as camera operations: panning and
// zooming in 2D; rotating, panning and zooming in 3D. Each plot world owns one
// handler; the view forwards its key and wheel events to it, and the world's
// zoom tool calls the wheel step for a click.
//
// The arrow keys move by 0.05 of the drawing (0.005 with Shift); the keypad's
// plus and minus step the zoom by 1.1 within [1, 19000] unless the factor
// already lies outside, which they then do not push further out. A consumed
// key is set to 0; every other key is left for the view.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"
#include "visualization/core/KeyboardInput.h"

namespace qvx {

class TPlotWorld;
class TPlotWorld2D;
class TPlotWorldGimbleLock;

class TCameraInputHandler : public TObject {
public:
  std::string ClassName() const override { return "TCameraInputHandler"; }
  virtual void KeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift) = 0;
  virtual void KeyUp(TObject* Sender, TVirtualKey& Key, TShiftState Shift) = 0;
  // WheelDelta in the toolkit's units (120 a notch), negative towards the user.
  virtual void MouseWheel(std::int32_t WheelDelta) = 0;

  // The zoom factor after one wheel turn of L lines a notch: the step is
  // 1 + |WheelDelta| × L / 360 × 0.1; a negative delta multiplies by it (up to
  // 19000), a positive one divides by it (down to a tenth of the whole model's
  // size, kMinWheelZoomFactor), a factor already outside staying where it is.
  static double WheelZoomFactor(double AFactor, std::int32_t AWheelDelta, std::int32_t ALinesPerNotch);
  // The zoom factor after the keypad's plus (AZoomIn) or minus.
  static double KeyZoomFactor(double AFactor, bool AZoomIn);
  // The arrow-key step: 0.05, or 0.005 with Shift.
  static double ArrowStep(TShiftState Shift);
};

class TCamera2DInputHandler : public TCameraInputHandler {
public:
  explicit TCamera2DInputHandler(TPlotWorld2D* Camera) : FCamera(Camera) {}
  std::string ClassName() const override { return "TCamera2DInputHandler"; }
  // Arrows pan; the zoom keys set ZoomChanged and Changed.
  void KeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift) override;
  void KeyUp(TObject*, TVirtualKey&, TShiftState) override {}
  // Sets ZoomChanged and Changed.
  void MouseWheel(std::int32_t WheelDelta) override;

private:
  TPlotWorld2D* FCamera = nullptr;
};

class TCameraLockedInputHandler : public TCameraInputHandler {
public:
  explicit TCameraLockedInputHandler(TPlotWorldGimbleLock* Camera) : FCamera(Camera) {}
  std::string ClassName() const override { return "TCameraLockedInputHandler"; }
  // Arrows rotate, with Ctrl pan; the zoom keys set only Changed.
  void KeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift) override;
  void KeyUp(TObject*, TVirtualKey&, TShiftState) override {}
  // Sets only Changed.
  void MouseWheel(std::int32_t WheelDelta) override;

private:
  TPlotWorldGimbleLock* FCamera = nullptr;
};

}  // namespace qvx
