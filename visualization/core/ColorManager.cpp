/*
 * Keeps one process-wide catalogue of colour slots and lets each colour manager hold its own array
 * of current colours indexed the same way. RegisterColors fills the catalogue, and it has to run
 * before a manager is constructed, because loading and resetting both take their defaults from
 * there. Loading starts from the default of each registered slot and overlays what the registry
 * holds; saving walks the same registered slots. The free functions at the end derive shaded,
 * muted and darkened variants without touching the catalogue.
 */
#include "visualization/core/ColorManager.h"

#include <cmath>
#include <cstdint>

#include "core/FileHelpers.h"
#include "core/SystemColors.h"
#include "core/Translate.h"
#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

namespace color_manager {

struct TColorSlot {
  bool Registered = false;
  TColor Default = 0;
  std::string RegistryName;
  std::string DisplayName;
  TColorGroupsSet Groups;
};

struct TCatalogue {
  std::array<TColorSlot, TColorManager::kCount> Slots;
  std::array<std::string, EnumCount<TColorGroups>()> GroupCaptions;
};

// Built on first call, so registration does not depend on the initialisation order of other
// globals. Access is not locked.
TCatalogue& ColorCatalogue() {
  static TCatalogue catalogue;
  return catalogue;
}

bool InRange(int AIndex) { return AIndex >= 0 && AIndex < TColorManager::kCount; }

// #RRGGBB as the table writes it, turned into 0x00BBGGRR.
constexpr TColor Rgb(std::uint32_t ARrggbb) {
  // Red and blue swap ends while green stays in place: 0x112233 becomes 0x332211.
  return static_cast<TColor>(((ARrggbb >> 16) & 0xFF) | (ARrggbb & 0xFF00) | ((ARrggbb & 0xFF) << 16));
}

constexpr TColorGroupsSet Internal{};
constexpr TColorGroupsSet General{TColorGroups::cgGeneral};
constexpr TColorGroupsSet Results{TColorGroups::cgResults};
constexpr TColorGroupsSet Boundary{TColorGroups::cgBoundary};
constexpr TColorGroupsSet Items2D{TColorGroups::cg2D};
constexpr TColorGroupsSet Items3D{TColorGroups::cg3DX};
constexpr TColorGroupsSet Items2D3D{TColorGroups::cg2D, TColorGroups::cg3DX};

// Must stay in the order of TColorGroups, since captions are stored and looked up by the enum's
// ordinal.
constexpr const char* kGroupCaptions[] = {"General", "Results", "Boundary", "2D items", "3D items"};

}  // namespace color_manager

using namespace color_manager;

TColorManager::TColorManager() {
  // Without the colour key the new manager already reports IsChanged, because SetDefaultColors
  // sets it; after a successful read the flag stays false.
  if (!ReadFromRegistry()) SetDefaultColors();
}

TColor TColorManager::GetColor(int AIndex) const { return InRange(AIndex) ? FColors[AIndex] : 0; }

void TColorManager::SetColor(int AIndex, TColor AValue) {
  if (!InRange(AIndex)) return;
  if (FColors[AIndex] != AValue) FIsChanged = true;
  FColors[AIndex] = AValue;
}

TColorGroupsSet TColorManager::GetColorGroup(int AIndex) {
  return InRange(AIndex) ? ColorCatalogue().Slots[AIndex].Groups : TColorGroupsSet{};
}

std::string TColorManager::GetColorName(int AIndex) {
  return InRange(AIndex) ? ColorCatalogue().Slots[AIndex].DisplayName : std::string();
}

std::string TColorManager::GetRegistryName(int AIndex) {
  return InRange(AIndex) ? ColorCatalogue().Slots[AIndex].RegistryName : std::string(kErrorRegistryName);
}

void TColorManager::SetDefaultColors() {
  // An unregistered slot has default 0, so it becomes black here.
  for (int i = 0; i < kCount; ++i) FColors[i] = ColorCatalogue().Slots[i].Default;
  FIsChanged = true;
}

bool TColorManager::ReadFromRegistry() {
  TRegistry registry(true);
  if (!registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetColorSettingsKey())) return false;
  for (int i = 0; i < kCount; ++i) {
    const TColorSlot& slot = ColorCatalogue().Slots[i];
    // An unregistered slot keeps whatever colour it had, unlike in SetDefaultColors.
    if (!slot.Registered) continue;
    // Set before the read, so that a missing value or an exception leaves the default in place.
    FColors[i] = slot.Default;
    try {
      if (registry.ValueExists(slot.RegistryName)) FColors[i] = ColorToRGB(registry.ReadInteger(slot.RegistryName));
    } catch (const Exception&) {
      // A value of the wrong type keeps the default.
    }
  }
  return true;
}

void TColorManager::WriteToRegistry() const {
  TRegistry registry;
  if (!registry.OpenKey(TGlobalGUIDefinitionsRegistry::GetColorSettingsKey(), true)) return;
  for (int i = 0; i < kCount; ++i) {
    const TColorSlot& slot = ColorCatalogue().Slots[i];
    if (slot.Registered) registry.WriteInteger(slot.RegistryName, FColors[i]);
  }
}

void TColorManager::Assign(const TColorManager& AColorManager) { FColors = AColorManager.FColors; }

std::string ColorGroupCaption(TColorGroups AGroup) {
  const auto i = static_cast<std::size_t>(AGroup);
  return i < ColorCatalogue().GroupCaptions.size() ? ColorCatalogue().GroupCaptions[i] : std::string();
}

void ShadeColor(TColor& AColor, int AShade) { AdjustColorLevel(AColor, AShade); }

TColor MuteColor(TColor AColor) {
  std::uint8_t r = 0, g = 0, b = 0;
  ColorToRGBComponents(AColor, r, g, b);
  int h = 0, s = 0, l = 0;
  RGBToHSL(r, g, b, h, s, l);
  // Lightness 80 gives 65, and 25 gives 38, as -25 / 2 is -12.
  l = (l - 50) / 2 + 50;  // integer division truncates toward zero
  s = s / 2;
  int R = 0, G = 0, B = 0;
  HSLToRGB(h, s, l, R, G, B);
  return static_cast<TColor>(R + 256 * G + 65536 * B);
}

TColor DarkenColor(TColor AColor) {
  TColor result = 0;
  // Works byte by byte, so the top byte is dropped: 255 gives 229.5 and becomes 230, 5 gives 4.5
  // and becomes 4.
  for (const int shift : {0, 8, 16})
    result |= static_cast<TColor>(std::nearbyint(0.9 * ((AColor >> shift) & 0xFF))) << shift;
  return result;
}

void RegisterColor(std::uint8_t AIndex, TColor ADefault, const std::string& ARegistryName,
                   const std::string& ADisplayName, TColorGroupsSet AGroups) {
  // The index type reaches 255, beyond the last slot.
  if (!InRange(AIndex)) throw ERangeError("Range check error");
  ColorCatalogue().Slots[AIndex] = {true, ColorToRGB(ADefault), ARegistryName, ADisplayName, AGroups};
}

void RegisterColors() {
  for (std::size_t i = 0; i < ColorCatalogue().GroupCaptions.size(); ++i)
    ColorCatalogue().GroupCaptions[i] = TranslateText(kGroupCaptions[i]);
// The header expands the same table into the index constants. Here #name turns the constant's
// identifier into the registry name, so renaming a constant loses the colour users saved under the
// old one.
#define QVX_COLOR_SLOT(index, name, color, groups, displayName) \
  RegisterColor(index, color, #name, TranslateText(displayName), groups);
#include "visualization/core/ColorManagerColors.inc"
#undef QVX_COLOR_SLOT
}

// Managers keep their colours, but WriteToRegistry then finds no registered slot and stores
// nothing, so saving has to come first.
void UnregisterColors() { ColorCatalogue() = TCatalogue{}; }

}  // namespace qvx
