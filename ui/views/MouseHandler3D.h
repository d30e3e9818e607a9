// T3DMouseHandler: turns a six-axis 3D mouse's motion into change notifications
// for the active view. It holds a device source (null when no device is
// attached) and is polled every 50 ms while it has one; whenever the device
// reports any translation or rotation it stores the six values and fires
// OnChange, so a resting device causes no repaints.
//
// Device values are clamped to the device's range (±kFullDeflection) and scaled
// so that full deflection gives a translation of kTranslationAtFull and an
// axis-times-angle rotation of kRotationAtFull.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace qvx {

// One reading of a 3D mouse: translations and rotations about X, Y and Z in device units.
struct TSpaceMouseMotion {
  std::int32_t X = 0, Y = 0, Z = 0;
  std::int32_t RX = 0, RY = 0, RZ = 0;
};

// Where the handler reads the device.
class TSpaceMouseDevice_Abstract {
public:
  virtual ~TSpaceMouseDevice_Abstract() = default;
  // The latest motion since the previous call; false when there was none.
  virtual bool ReadMotion(TSpaceMouseMotion& AMotion) = 0;
};

// Opens the program's device (null when there is none); tests install fakes.
using TSpaceMouseDeviceOpener = std::function<std::unique_ptr<TSpaceMouseDevice_Abstract>()>;
TSpaceMouseDeviceOpener SetSpaceMouseDeviceOpener(TSpaceMouseDeviceOpener AOpener);
std::unique_ptr<TSpaceMouseDevice_Abstract> OpenSpaceMouseDevice();

class T3DMouseHandler {
public:
  static constexpr std::int32_t kFullDeflection = 350;
  static constexpr double kTranslationAtFull = 500;
  static constexpr double kRotationAtFull = 100;
  static constexpr std::int32_t kPollInterval = 50;

  // Without a device the handler never polls and never fires.
  explicit T3DMouseHandler(std::unique_ptr<TSpaceMouseDevice_Abstract> ADevice);
  virtual ~T3DMouseHandler();
  T3DMouseHandler(const T3DMouseHandler&) = delete;
  T3DMouseHandler& operator=(const T3DMouseHandler&) = delete;

  bool HasDevice() const { return FDevice != nullptr; }
  // Reads the device once; fires OnChange for non-zero input.
  void Poll();

  double TX() const { return FTX; }
  double TY() const { return FTY; }
  double TZ() const { return FTZ; }
  double R1() const { return FR1; }
  double R2() const { return FR2; }
  double R3() const { return FR3; }
  void SetTX(double AValue) { FTX = AValue; }
  void SetTY(double AValue) { FTY = AValue; }
  void SetTZ(double AValue) { FTZ = AValue; }
  void SetR1(double AValue) { FR1 = AValue; }
  void SetR2(double AValue) { FR2 = AValue; }
  void SetR3(double AValue) { FR3 = AValue; }

  std::function<void(T3DMouseHandler& ASender)> OnChange;

private:
  std::unique_ptr<TSpaceMouseDevice_Abstract> FDevice;
  double FTX = 0, FTY = 0, FTZ = 0;
  double FR1 = 0, FR2 = 0, FR3 = 0;
};

}  // namespace qvx
