/*
 * Holds the drawing modes as asked and settles them against the driver only when one is needed.
 * SetHardwareMode and SetAAMode store the request and raise FModesAsked; the next reader goes
 * through ReduceModes, which lowers the modes and works out whether anti-aliasing changed.
 * FReduction guards the modes, their asked flags and the recorded steps. Reading the registry uses
 * the same setters, while writing it reduces first.
 */
#include "visualization/core/OpenGLRenderSettings.h"

#include <algorithm>

#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/ScreenMetrics.h"

namespace qvx {

namespace opengl_render_settings {

constexpr const char* kUsePixelBuffer = "UsePixelBuffer";
constexpr const char* kSymbolSize = "SymbolSize";
constexpr const char* kFontSize = "FontSize";
constexpr const char* kDiffuseFactor = "DiffuseFactor";
constexpr const char* kAAMode = "AAMode";
constexpr const char* kHardwareMode = "HardwareMode";

}  // namespace opengl_render_settings

TOpenGLRenderSettings::TOpenGLRenderSettings(TObject* AOwner)
    : TOwnedObject(AOwner), FFontResolution(GetScreenMetrics().PixelsPerInch) {
  // Defaults go in before the registry is read, so a missing key or value leaves them standing.
  SetHardwareMode(kVertexBufferHardwareMode);
  SetAAMode(TAAModes::aa4x);
  ReadFromRegistry();
}

void TOpenGLRenderSettings::Assign(const TOpenGLRenderSettings* Source) {
  if (Source == nullptr) return;
  FRenderQuality = Source->FRenderQuality;
  FSleep = Source->FSleep;
  FChanged = Source->FChanged;
  FAAChanged = Source->FAAChanged;
  FSymbolSize = Source->FSymbolSize;
  FFontSize = Source->FFontSize;
  FDiffuseFactor = Source->FDiffuseFactor;
  FFontResolution = Source->FFontResolution;
  FFontScale = Source->FFontScale;
  // The modes as the source holds them, reduced or still as asked.
  const std::lock_guard lock(Source->FReduction);
  FAAMode = Source->FAAMode;
  FHardwareMode = Source->FHardwareMode;
  FAASteps = Source->FAASteps;
  FHardwareModeAsked = Source->FHardwareModeAsked;
  FAAModeAsked = Source->FAAModeAsked;
  FModesAsked.store(Source->FModesAsked.load(std::memory_order_acquire), std::memory_order_release);
}

void TOpenGLRenderSettings::SetHardwareMode(std::int32_t Value) {
  const std::lock_guard lock(FReduction);
  FHardwareMode = Value;
  FHardwareModeAsked = true;
  FModesAsked.store(true, std::memory_order_release);
}

void TOpenGLRenderSettings::SetAAMode(TAAModes Value) {
  const std::lock_guard lock(FReduction);
  // While the earlier mode is still unreduced, whether this is a change depends on the driver, so
  // the pair is kept for ReduceModes. With nine modes, aa4x (3) followed by aa8x (5) sets bit 3 *
  // 9 + 5 = 32, decoded there as 32 / 9 = 3 and 32 % 9 = 5.
  if (FAAModeAsked) {
    FAASteps.set(Ord(FAAMode) * EnumCount<TAAModes>() + Ord(Value));
  } else {
    // FAAMode is what is in use: a different mode is a change whatever the driver supports.
    if (Value != FAAMode) FAAChanged = true;
    FAASteps.set(Ord(Value) * EnumCount<TAAModes>() + Ord(Value));
  }
  FAAMode = Value;
  FAAModeAsked = true;
  FModesAsked.store(true, std::memory_order_release);
}

void TOpenGLRenderSettings::ReduceModes() const {
  const std::lock_guard lock(FReduction);
  // Another thread may have finished the reduction while this one waited for the lock.
  if (!FModesAsked.load(std::memory_order_relaxed)) return;
  // This may probe the driver while FReduction is held, so a probe must not read the modes of
  // these settings.
  const TOpenGLSupport& support = GetOpenGLSupport();
  if (FHardwareModeAsked) {
    // Mode 6 without shaders becomes 5; 5 without vertex buffers becomes 3.
    if (FHardwareMode == kShaderHardwareMode && !support.SupportShading()) FHardwareMode = kVertexBufferHardwareMode;
    // Runs after the shader check so that mode 6 can fall through 5 to 3.
    if (FHardwareMode == kVertexBufferHardwareMode && !support.SupportVBO()) FHardwareMode = kClientArrayHardwareMode;
    FHardwareModeAsked = false;
  }
  if (FAAModeAsked) {
    // A mode the driver lacks steps down to the next it has, at last to off.
    const TAAModesSet supported = support.SupportedAA();
    // Stops at aaNone even if the set lacks it, so the ordinal cannot drop below zero.
    const auto reduced = [&](TAAModes AMode) {
      while (!supported.Contains(AMode) && AMode != TAAModes::aaNone) AMode = static_cast<TAAModes>(Ord(AMode) - 1);
      return AMode;
    };
    constexpr std::size_t count = EnumCount<TAAModes>();
    for (std::size_t step = 0; step < FAASteps.size(); ++step) {
      if (!FAASteps.test(step)) continue;
      const TAAModes before = static_cast<TAAModes>(step / count), asked = static_cast<TAAModes>(step % count);
      // With aa4x the best supported, going from aa4x to aa8x marks a change although the mode in
      // use ends as aa4x again.
      if (asked != reduced(before) || reduced(asked) != asked) FAAChanged = true;
    }
    FAASteps.reset();
    FAAMode = reduced(FAAMode);
    FAAModeAsked = false;
  }
  // Cleared last: a reader that sees false without taking the lock also sees the reduced modes.
  FModesAsked.store(false, std::memory_order_release);
}

bool TOpenGLRenderSettings::ReadFromRegistry() {
  using namespace opengl_render_settings;
  TRegistry registry(true);
  if (!registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey())) return false;
  try {
    if (registry.ValueExists(kUsePixelBuffer)) FUsePixelBuffer = registry.ReadInteger(kUsePixelBuffer) != 0;
    if (registry.ValueExists(kSymbolSize)) FSymbolSize = registry.ReadFloat(kSymbolSize);
    if (registry.ValueExists(kFontSize)) FFontSize = registry.ReadFloat(kFontSize);
    if (registry.ValueExists(kDiffuseFactor)) FDiffuseFactor = registry.ReadFloat(kDiffuseFactor);
    if (registry.ValueExists(kAAMode)) {
      // A number beyond the last mode steps down from it; one below the first is off.
      const std::int32_t mode = std::clamp<std::int32_t>(registry.ReadInteger(kAAMode), 0,
                                                         static_cast<std::int32_t>(EnumCount<TAAModes>()) - 1);
      SetAAMode(static_cast<TAAModes>(mode));
    }
    if (registry.ValueExists(kHardwareMode))
      SetHardwareMode(std::clamp(registry.ReadInteger(kHardwareMode), kMinHardwareMode, kMaxHardwareMode));
  } catch (const Exception&) {
    return false;
  }
  // Loading does not count as a change: this also drops the recorded steps, so a stored mode that
  // is reduced later leaves the mark unset.
  SetAAChanged(false);
  return true;
}

void TOpenGLRenderSettings::WriteToRegistry() const {
  using namespace opengl_render_settings;
  // The registry gets the modes in use, not those asked for; this can probe the driver.
  ReduceAskedModes();
  TRegistry registry;
  if (!registry.OpenKey(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(), true)) return;
  registry.WriteFloat(kSymbolSize, FSymbolSize);
  registry.WriteFloat(kFontSize, FFontSize);
  registry.WriteFloat(kDiffuseFactor, FDiffuseFactor);
  registry.WriteInteger(kAAMode, Ord(FAAMode));
  registry.WriteInteger(kHardwareMode, FHardwareMode);
}

}  // namespace qvx
