/*
 * Polls a six-axis mouse through a device that an exchangeable, process-wide opener supplies, and
 * reports the scaled readings through OnChange while any of the six is non-zero.
 */
#include "ui/views/MouseHandler3D.h"

#include <algorithm>
#include <utility>

namespace qvx {

namespace mouse_handler_3d {

TSpaceMouseDeviceOpener& Opener() {
  static TSpaceMouseDeviceOpener opener;
  return opener;
}

// Clamps before scaling, so 700 counts as 350 and gives AAtFull; 35 with an AAtFull of 500 gives
// 50.
double Scaled(std::int32_t AValue, double AAtFull) {
  const std::int32_t full = T3DMouseHandler::kFullDeflection;
  return static_cast<double>(std::clamp(AValue, -full, full)) * AAtFull / full;
}

}  // namespace mouse_handler_3d

using namespace mouse_handler_3d;

// The swap hands back the replaced opener, so a caller can restore it later.
TSpaceMouseDeviceOpener SetSpaceMouseDeviceOpener(TSpaceMouseDeviceOpener AOpener) {
  std::swap(Opener(), AOpener);
  return AOpener;
}

std::unique_ptr<TSpaceMouseDevice_Abstract> OpenSpaceMouseDevice() { return Opener() ? Opener()() : nullptr; }

T3DMouseHandler::T3DMouseHandler(std::unique_ptr<TSpaceMouseDevice_Abstract> ADevice) : FDevice(std::move(ADevice)) {}

T3DMouseHandler::~T3DMouseHandler() = default;

void T3DMouseHandler::Poll() {
  if (!FDevice) return;
  TSpaceMouseMotion motion;
  // A failed read counts as rest: all six values become zero and OnChange is not called.
  if (!FDevice->ReadMotion(motion)) motion = {};
  FTX = Scaled(motion.X, kTranslationAtFull);
  FTY = Scaled(motion.Y, kTranslationAtFull);
  FTZ = Scaled(motion.Z, kTranslationAtFull);
  FR1 = Scaled(motion.RX, kRotationAtFull);
  FR2 = Scaled(motion.RY, kRotationAtFull);
  FR3 = Scaled(motion.RZ, kRotationAtFull);
  const bool moved = FTX != 0 || FTY != 0 || FTZ != 0 || FR1 != 0 || FR2 != 0 || FR3 != 0;
  if (moved && OnChange) OnChange(*this);
}

}  // namespace qvx
