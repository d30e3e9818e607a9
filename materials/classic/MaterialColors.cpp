/*
 * Picks the first colour of a new material from constant palettes. The material's class is matched
 * against an ordered table, and the palette found is then drawn from at random or, when a material
 * list is given, by counting which entries that list already uses. The random generator is the
 * only state kept between calls, and a lock guards it.
 */
#include "materials/classic/MaterialColors.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <random>
#include <string_view>
#include <vector>

#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"

namespace qvx {

namespace {

constexpr std::array<TColorValue, 29> kSoilColors = {
    0xE8E2A1, 0xA2EA86, 0x9CE8EC, 0xF9E5C3, 0xBEE2B6, 0x84B5E6, 0x89B6C8, 0xF6E4F1, 0x85B288, 0xEC83AF,
    0x82E8E0, 0xCCC47F, 0xFFFFE5, 0xDB85D6, 0x95CBFE, 0xEC89A3, 0x95DBF9, 0x9898FB, 0x88D7B1, 0xAB8C9E,
    0xA2A2CD, 0x9CF7B1, 0x8888DD, 0xD0DBEC, 0xBBAB96, 0xDABBAA, 0x99D4EB, 0x8386B9, 0x83ECFC};
// With red in the low byte, 0xFF0000 is pure blue here and 0x00FFFF in the next palette is yellow.
constexpr std::array<TColorValue, 5> kPlateColors = {0xFF0000, 0xF27937, 0xFE5625, 0xE48D5F, 0xFF354B};
constexpr std::array<TColorValue, 5> kGeoGridColors = {0x00FFFF, 0x00DCFB, 0x3CEAE6, 0x14C8E7, 0x3CE3F5};
constexpr std::array<TColorValue, 5> kBeamColors = {0xFF00FF, 0xEF0CEA, 0xFF32E3, 0xE714D7, 0xFB00D2};
constexpr std::array<TColorValue, 1> kAnchorColors = {0x000000};
constexpr std::array<TColorValue, 2> kEmbeddedPileColors = {0x8F52C7, 0x8548B3};
constexpr std::array<TColorValue, 1> kOtherColors = {0x000000};

// The soil palette belongs to the abstract soil base, so that every soil set finds it.
constexpr std::string_view kSoilBaseClass = "TMatSoil_Virtual";

struct TPaletteRow {
  std::string_view ClassName;
  std::span<const TColorValue> Colors;
};

// Searched from the top, and the first match wins, so a row for a subclass with its own palette
// must stand above the row of its base class.
const std::array<TPaletteRow, 8> kPaletteRows = {{
    {kSoilBaseClass, kSoilColors},
    {material_classes::MatSoil, kSoilColors},
    {material_classes::MatPlate3D, kPlateColors},
    {material_classes::MatPlate2D, kPlateColors},
    {material_classes::MatGeoGrid, kGeoGridColors},
    {material_classes::MatBeam, kBeamColors},
    {material_classes::MatAnchor, kAnchorColors},
    {material_classes::MatEmbeddedPile, kEmbeddedPileColors},
}};

// APalette must not be empty, since size() - 1 would wrap around. The lock is needed because each
// draw changes the shared generator.
TColorValue RandomEntry(std::span<const TColorValue> APalette) {
  static std::mutex lock;
  static std::mt19937 generator{std::random_device{}()};
  std::lock_guard guard(lock);
  std::uniform_int_distribution<std::size_t> pick(0, APalette.size() - 1);
  return APalette[pick(generator)];
}

}  // namespace

std::span<const TColorValue> MaterialColorPalette(const ClassInfo& AMaterialClass) {
  for (const TPaletteRow& row : kPaletteRows)
    if (ClassIsOrInheritsFrom(AMaterialClass, row.ClassName)) return row.Colors;
  return kOtherColors;
}

TColorValue TMaterialColors::NextColor(const ClassInfo& AMaterialClass, const TQvxMaterialList_Virtual* AMaterialList) {
  const std::span<const TColorValue> palette = MaterialColorPalette(AMaterialClass);
  if (!AMaterialList) return RandomEntry(palette);
  std::vector<int> counts(palette.size(), 0);
  const std::int32_t count = AMaterialList->Count();
  for (std::int32_t i = 0; i < count; ++i) {
    const TQvxMaterial_Virtual* material = AMaterialList->GetMaterial(i);
    // The filter is the class asked for, not the palette row: materials of another class that
    // shares the palette are not counted.
    if (!material || !material->MaterialClass().InheritsFrom(AMaterialClass)) continue;
    const TColorValue color = material->GetColor();
    // A colour found twice in the palette counts at each of its places.
    for (std::size_t p = 0; p < palette.size(); ++p)
      if (palette[p] == color) ++counts[p];
  }
  // min_element returns the first of equal minima: counts {1, 1, 0, 1, 0} give index 2, and an
  // empty list gives the first colour.
  return palette[std::min_element(counts.begin(), counts.end()) - counts.begin()];
}

}  // namespace qvx
