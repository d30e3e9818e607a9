// The drawing settings of a view: symbol and font sizes, lighting, the
// anti-aliasing and hardware modes (kept within what the driver supports) and
// the quality of the pass being drawn. The user's last choice lives in the
// registry's view settings.
//
// The two modes are kept as asked until one of them (or the anti-aliasing's
// change mark) is read: only then are they reduced to what the driver
// supports, so that making settings, as every project manager does, asks
// nothing of the driver and a headless run never loads it.
#pragma once

#include <atomic>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/OwnedObject.h"
#include "runtime/Enum.h"
#include "visualization/core/OpenGLSupport.h"

namespace qvx {

#define QVX_RENDER_QUALITY(X) X(rqPicking) X(rqLower) X(rqNormal) X(rqBetter)
QVX_ENUM(TRenderQuality, std::uint8_t, QVX_RENDER_QUALITY)
#undef QVX_RENDER_QUALITY

class TOpenGLRenderSettings : public TOwnedObject {
public:
  // The hardware modes the renderers know: 1 to 6; 5 needs vertex buffers, 6 shaders as well.
  static constexpr std::int32_t kMinHardwareMode = 1;
  static constexpr std::int32_t kMaxHardwareMode = 6;
  static constexpr std::int32_t kVertexBufferHardwareMode = 5;
  static constexpr std::int32_t kShaderHardwareMode = 6;
  static constexpr std::int32_t kClientArrayHardwareMode = 3;

  // The defaults (hardware mode 5, aa4x, each reduced to what the driver
  // supports), then what the registry holds.
  explicit TOpenGLRenderSettings(TObject* AOwner = nullptr);
  std::string ClassName() const override { return "TOpenGLRenderSettings"; }

  // Copies everything but UsePixelBuffer, without reducing to what is
  // supported (modes not reduced yet are reduced on their first read, as in
  // the source); nothing for null.
  virtual void Assign(const TOpenGLRenderSettings* Source);
  // Reads the values present under the view settings; false when the key is
  // missing or a value cannot be read (the values read so far stay). A
  // hardware mode outside 1..6 is taken as the nearest of them.
  bool ReadFromRegistry();
  // Writes symbol size, font size, diffuse factor, anti-aliasing and hardware mode.
  void WriteToRegistry() const;

  // Mode 6 without shaders becomes 5; 5 without vertex buffers becomes 3 (when
  // the mode is next read).
  void SetHardwareMode(std::int32_t Value);
  // Steps the mode down until the driver supports it (when the mode or the
  // change mark is next read); AAChanged marks every change.
  void SetAAMode(TAAModes Value);

  double SymbolSize() const { return FSymbolSize; }
  void SetSymbolSize(double Value) { FSymbolSize = Value; }
  double FontSize() const { return FFontSize; }
  void SetFontSize(double Value) { FFontSize = Value; }
  double DiffuseFactor() const { return FDiffuseFactor; }
  void SetDiffuseFactor(double Value) { FDiffuseFactor = Value; }
  std::int32_t FontResolution() const { return FFontResolution; }
  void SetFontResolution(std::int32_t Value) { FFontResolution = Value; }
  bool UsePixelBuffer() const { return FUsePixelBuffer; }
  void SetUsePixelBuffer(bool Value) { FUsePixelBuffer = Value; }
  TAAModes AAMode() const {
    ReduceAskedModes();
    return FAAMode;
  }
  std::int32_t HardwareMode() const {
    ReduceAskedModes();
    return FHardwareMode;
  }
  bool Sleep() const { return FSleep; }
  void SetSleep(bool Value) { FSleep = Value; }
  TRenderQuality Quality() const { return FRenderQuality; }
  void SetQuality(TRenderQuality Value) { FRenderQuality = Value; }
  bool Changed() const { return FChanged; }
  void SetChanged(bool Value) { FChanged = Value; }
  bool AAChanged() const {
    ReduceAskedModes();
    return FAAChanged;
  }
  void SetAAChanged(bool Value) {
    const std::lock_guard lock(FReduction);
    FAAChanged = Value;
    FAASteps.reset();
  }
  double FontScale() const { return FFontScale; }
  void SetFontScale(double Value) { FFontScale = Value; }

private:
  // Reduces the modes asked since the last reduction, if any (the driver is
  // probed then if it has not been yet). Safe for readers on several threads.
  void ReduceAskedModes() const {
    if (FModesAsked.load(std::memory_order_acquire)) ReduceModes();
  }
  void ReduceModes() const;

  double FSymbolSize = 0.01;
  double FFontSize = 3.0;
  double FDiffuseFactor = 0.2;
  std::int32_t FFontResolution = 96;
  bool FUsePixelBuffer = false;
  mutable TAAModes FAAMode = TAAModes::aa4x;
  mutable std::int32_t FHardwareMode = kVertexBufferHardwareMode;
  bool FSleep = false;
  TRenderQuality FRenderQuality = TRenderQuality::rqNormal;
  bool FChanged = true;
  mutable bool FAAChanged = false;
  double FFontScale = 1.0;
  // Set while FHardwareMode or FAAMode holds a mode as asked, not reduced yet.
  mutable std::atomic<bool> FModesAsked{false};
  mutable bool FHardwareModeAsked = false;
  mutable bool FAAModeAsked = false;
  // The anti-aliasing modes asked while FAAMode is not reduced, as pairs
  // (mode before, mode asked): a pair marks a change when the mode asked is
  // not what the one before reduces to, or is itself reduced.
  mutable std::bitset<EnumCount<TAAModes>() * EnumCount<TAAModes>()> FAASteps;
  mutable std::mutex FReduction;
};

}  // namespace qvx
