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
  FAAMode = Source->FAAMode;
  FHardwareMode = Source->FHardwareMode;
  FFontScale = Source->FFontScale;
}

void TOpenGLRenderSettings::SetHardwareMode(std::int32_t Value) {
  const TOpenGLSupport& support = GetOpenGLSupport();
  FHardwareMode = Value;
  if (FHardwareMode == kShaderHardwareMode && !support.SupportShading()) FHardwareMode = kVertexBufferHardwareMode;
  if (FHardwareMode == kVertexBufferHardwareMode && !support.SupportVBO()) FHardwareMode = kClientArrayHardwareMode;
}

void TOpenGLRenderSettings::SetAAMode(TAAModes Value) {
  if (Value != FAAMode) FAAChanged = true;
  FAAMode = Value;
  const TAAModesSet supported = GetOpenGLSupport().SupportedAA();
  while (!supported.Contains(FAAMode) && FAAMode != TAAModes::aaNone) {
    FAAMode = static_cast<TAAModes>(Ord(FAAMode) - 1);
    FAAChanged = true;
  }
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
  FAAChanged = false;
  return true;
}

void TOpenGLRenderSettings::WriteToRegistry() const {
  using namespace opengl_render_settings;
  TRegistry registry;
  if (!registry.OpenKey(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(), true)) return;
  registry.WriteFloat(kSymbolSize, FSymbolSize);
  registry.WriteFloat(kFontSize, FFontSize);
  registry.WriteFloat(kDiffuseFactor, FDiffuseFactor);
  registry.WriteInteger(kAAMode, Ord(FAAMode));
  registry.WriteInteger(kHardwareMode, FHardwareMode);
}

}  // namespace qvx
