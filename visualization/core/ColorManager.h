// The named colours of the drawing (background, structures, plastic points,
// boundary conditions, forces, isolines ...). Each of the 158 slots has an index
// (the constants below), a default, a registry name, a display name and the
// groups under which the settings dialog lists it; a slot without a group is
// internal. RegisterColors fills the catalogue once at start-up; a colour
// manager holds the current colours, which live in the registry under the
// colour-settings key between runs.
//
// Colours are TColor values, 0x00BBGGRR (red in the low byte); a default that is
// a system colour is resolved when it is registered.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/CanvasRestorer.h"
#include "runtime/Enum.h"

namespace qvx {

#define QVX_COLOR_GROUPS(X) X(cgGeneral) X(cgResults) X(cgBoundary) X(cg2D) X(cg3DX)
QVX_ENUM(TColorGroups, std::uint8_t, QVX_COLOR_GROUPS)
#undef QVX_COLOR_GROUPS
// Stored in one byte: cgGeneral 1, cgResults 2, cgBoundary 4, cg2D 8, cg3DX 16.
using TColorGroupsSet = EnumSet<TColorGroups>;

// The colour indices, named as the registry values are.
#define QVX_COLOR_SLOT(index, name, ...) inline constexpr int name = index;
#include "visualization/core/ColorManagerColors.inc"
#undef QVX_COLOR_SLOT

class TColorManager {
public:
  static constexpr int kCount = 158;
  // The registry name of an index outside 0..157.
  static constexpr const char* kErrorRegistryName = "ERROR_COLORMANAGER";

  // All colours from the registry; the defaults when the colour key is missing.
  TColorManager();

  int Count() const { return kCount; }
  bool IsChanged() const { return FIsChanged; }
  void SetIsChanged(bool AValue) { FIsChanged = AValue; }

  // 0 outside 0..Count-1.
  TColor GetColor(int AIndex) const;
  // Ignored outside the range; marks IsChanged when the colour differs.
  void SetColor(int AIndex, TColor AValue);

  // The slot's groups (empty outside 0..157), display name (empty outside) and
  // registry name ("ERROR_COLORMANAGER" outside; empty for an unregistered slot).
  static TColorGroupsSet GetColorGroup(int AIndex);
  static std::string GetColorName(int AIndex);
  static std::string GetRegistryName(int AIndex);

  // Every slot takes its default; IsChanged.
  void SetDefaultColors();
  // False, colours untouched, when the colour key does not exist. Otherwise each
  // registered slot takes the value of its name (a system colour resolved), or
  // its default when the value is missing or unreadable; true. IsChanged untouched.
  bool ReadFromRegistry();
  // Writes every registered slot as an integer under its name, creating the key;
  // nothing when the key cannot be opened.
  void WriteToRegistry() const;
  // The colours of AColorManager; IsChanged untouched.
  void Assign(const TColorManager& AColorManager);

private:
  bool FIsChanged = false;
  std::array<TColor, kCount> FColors{};
};

// The caption of a colour group (translated at registration).
std::string ColorGroupCaption(TColorGroups AGroup);
// The colour darkened or lightened in HSL: the shade (kept within 0..4) moves
// the lightness by 10 × (2 − shade) points, kept within 5..95.
void ShadeColor(TColor& AColor, int AShade);
// A paler, greyer colour: lightness halfway to 50, saturation halved.
TColor MuteColor(TColor AColor);
// Red, green and blue each times 0.9, rounded (halves to even).
TColor DarkenColor(TColor AColor);

// Puts a slot into the catalogue (the default resolved through ColorToRGB); a
// later registration of the same index replaces it. Raises ERangeError for an
// index outside 0..157.
void RegisterColor(std::uint8_t AIndex, TColor ADefault, const std::string& ARegistryName,
                   const std::string& ADisplayName, TColorGroupsSet AGroups);
// Start-up: registers the viewer's colours and the group captions, display
// names translated for the chosen language.
void RegisterColors();
// Unit end: empties the catalogue.
void UnregisterColors();

}  // namespace qvx
