/*
 * Checks the colour table and the helper routines around it. Constructing a TColorManager reads
 * its colours from the registry, so whatever a test stores must be there first, and
 * WriteToRegistry is what carries colours on to a later manager. Names, groups and defaults come
 * from a catalogue behind static methods, which RegisterColor changes for every manager and
 * RegisterColors puts back. TColor values hold red in the low byte, so their hex digits read in
 * the opposite order to #RRGGBB.
 */
#include "visualization/core/ColorManager.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/FileHelpers.h"
#include "core/SystemColors.h"
#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {
namespace color_manager_test {

constexpr TRegistryRoot kUser = TRegistryRoot::HKEY_CURRENT_USER;

std::string ColorKey() { return TGlobalGUIDefinitionsRegistry::GetColorSettingsKey(); }

// Hands back hue, saturation and lightness through the references; saturation and lightness run
// from 0 to 100, which lets the tests below state shading steps as plain differences.
void Hsl(TColor AColor, int& H, int& S, int& L) {
  std::uint8_t r = 0, g = 0, b = 0;
  ColorToRGBComponents(AColor, r, g, b);
  RGBToHSL(r, g, b, H, S, L);
}

int Lightness(TColor AColor) {
  int h = 0, s = 0, l = 0;
  Hsl(AColor, h, s, l);
  return l;
}

// FRegistry exists before the test body runs and outlives the managers made in it, so both
// construction and WriteToRegistry work on the store the test inspects.
class ColorManagerTest : public ::testing::Test {
protected:
  test::ScopedRegistry FRegistry;
};

TEST_F(ColorManagerTest, AFirstRunWithoutColourKeyTakesEveryDefault) {
  TColorManager colors;
  // Without a stored key the defaults count as a change still to be written, so tests that watch
  // the flag clear it first.
  EXPECT_TRUE(colors.IsChanged());
  EXPECT_EQ(colors.Count(), 158);
  EXPECT_EQ(colors.GetColor(clPlotBackground), ColorToRGB(clBtnFace));  // the system colour, resolved
  EXPECT_EQ(colors.GetColor(clPrintBackground), 0xFFFFFF);
  EXPECT_EQ(colors.GetColor(clEmbeddedPile), 0xFF4FB9);  // #B94FFF with red in the low byte
  EXPECT_EQ(colors.GetColor(clNoColor), 0x808080);
  EXPECT_EQ(colors.GetColor(clCable3DDeformed), 0xFFBED7);
  EXPECT_EQ(colors.GetColor(6), 0);  // unregistered: black
  EXPECT_EQ(colors.GetColor(157), 0);
  // Reading nothing wrote nothing.
  EXPECT_FALSE(FRegistry.Store().KeyExists(kUser, ColorKey()));
}

TEST_F(ColorManagerTest, ReadingTakesStoredValuesAndDefaultsForMissingOrUnreadableOnes) {
  auto& store = FRegistry.Store();
  // The values go in before the manager is constructed, because that is when they are read.
  store.WriteValue(kUser, ColorKey(), "clLoad", TRegistryValue::Int(0x123456));
  store.WriteValue(kUser, ColorKey(), "CLPLATE", TRegistryValue::Int(clWindow));  // a system colour, any case
  store.WriteValue(kUser, ColorKey(), "clBeam", TRegistryValue::String("red"));   // wrong type
  TColorManager colors;
  EXPECT_FALSE(colors.IsChanged());  // read, even though values were missing
  EXPECT_EQ(colors.GetColor(clLoad), 0x123456);
  EXPECT_EQ(colors.GetColor(clPlate), ColorToRGB(clWindow));
  EXPECT_EQ(colors.GetColor(clBeam), 0x8515C7);       // #C71585, the default
  EXPECT_EQ(colors.GetColor(clFixations), 0x008000);  // missing: the default
}

TEST_F(ColorManagerTest, WrittenColoursReadBackAndOnlyRegisteredSlotsReachTheRegistry) {
  TColorManager colors;
  colors.SetColor(clScanline, 0x010203);
  colors.SetColor(7, 0x0A0B0C);  // unregistered: kept in memory only
  colors.WriteToRegistry();
  // Of the 158 slots 122 are registered, and just those are written; the other 36, slot 7 among
  // them, have no registry name to be stored under.
  EXPECT_EQ(FRegistry.Store().GetValueNames(kUser, ColorKey()).size(), 122u);

  TColorManager again;
  EXPECT_EQ(again.GetColor(clScanline), 0x010203);
  EXPECT_EQ(again.GetColor(7), 0);
  for (int i = 0; i < again.Count(); ++i) {
    // Slot 7 differs by design: 0x0A0B0C in the first manager, black in the one read back.
    if (i == 7) continue;
    EXPECT_EQ(again.GetColor(i), colors.GetColor(i)) << i;
  }
}

TEST_F(ColorManagerTest, IndicesOutsideTheRangeNeverRaise) {
  TColorManager colors;
  colors.SetIsChanged(false);
  EXPECT_EQ(colors.GetColor(-1), 0);
  EXPECT_EQ(colors.GetColor(158), 0);
  colors.SetColor(158, 0x123456);
  colors.SetColor(-1, 0x123456);
  EXPECT_FALSE(colors.IsChanged());
  EXPECT_EQ(TColorManager::GetRegistryName(158), "ERROR_COLORMANAGER");
  EXPECT_EQ(TColorManager::GetRegistryName(-1), "ERROR_COLORMANAGER");
  EXPECT_EQ(TColorManager::GetColorName(158), "");
  EXPECT_TRUE(TColorManager::GetColorGroup(-1).Empty());
}

TEST_F(ColorManagerTest, SetColorMarksAChangeOnlyWhenTheColourDiffers) {
  TColorManager colors;
  colors.SetIsChanged(false);
  colors.SetColor(clNodes, colors.GetColor(clNodes));
  EXPECT_FALSE(colors.IsChanged());
  colors.SetColor(clNodes, 0x00FF00);
  EXPECT_TRUE(colors.IsChanged());

  TColorManager copy;
  copy.SetIsChanged(false);
  // Assign copies the colours but not the source's flag: colors is marked as changed here, while
  // copy stays unmarked although its colour for clNodes has become another one.
  copy.Assign(colors);
  EXPECT_EQ(copy.GetColor(clNodes), 0x00FF00);
  EXPECT_FALSE(copy.IsChanged());
  copy.SetDefaultColors();
  EXPECT_EQ(copy.GetColor(clNodes), 0x0000BE);
  EXPECT_TRUE(copy.IsChanged());
}

TEST(ColorCatalogueTest, SlotsCarryTheirNamesAndGroups) {
  int registered = 0;
  for (int i = 0; i < TColorManager::kCount; ++i)
    if (!TColorManager::GetRegistryName(i).empty()) ++registered;
  EXPECT_EQ(registered, 122);
  EXPECT_EQ(TColorManager::GetRegistryName(clHighLight), "clHighLight");
  EXPECT_EQ(TColorManager::GetRegistryName(13), "");
  EXPECT_EQ(TColorManager::GetColorName(clInterface), "Interfaces");
  // Raw gives the group set as a bit mask, so a colour in two groups shows both bits, 8 + 16 = 24.
  EXPECT_EQ(TColorManager::GetColorGroup(clInterface).Raw(), 8u | 16u);  // 2D and 3D items
  EXPECT_EQ(TColorManager::GetColorGroup(clWell).Raw(), 8u);
  EXPECT_EQ(TColorManager::GetColorGroup(clViscousBoundary).Raw(), 4u);
  // Internal colours have neither group nor display name; the contour axis has a group only.
  EXPECT_TRUE(TColorManager::GetColorGroup(clPenColor).Empty());
  EXPECT_EQ(TColorManager::GetColorName(clPenColor), "");
  EXPECT_EQ(TColorManager::GetColorGroup(clContourAxis).Raw(), 1u);
  EXPECT_EQ(TColorManager::GetColorName(clContourAxis), "");
  EXPECT_EQ(ColorGroupCaption(TColorGroups::cg3DX), "3D items");
}

TEST(ColorCatalogueTest, ARegistrationReplacesTheSlotAndIndicesBeyondTheCatalogueRaise) {
  // This alters the catalogue for the whole process, so RegisterColors has to run before the test
  // ends or later tests would find clOther in this slot.
  RegisterColor(clLoad, clBtnFace, "clOther", "Other", {TColorGroups::cgResults});
  EXPECT_EQ(TColorManager::GetRegistryName(clLoad), "clOther");
  {
    test::ScopedRegistry registry;
    // The manager is created after the registration and finds no stored value, so it takes the new
    // default.
    EXPECT_EQ(TColorManager().GetColor(clLoad), ColorToRGB(clBtnFace));
  }
  // The last valid index is 157. Registering beyond it raises, whereas the lookups return a
  // placeholder or an empty result.
  EXPECT_THROW(RegisterColor(158, 0, "clTooFar", "", {}), ERangeError);
  RegisterColors();
  EXPECT_EQ(TColorManager::GetRegistryName(clLoad), "clLoad");
}

TEST(ColorRoutinesTest, ShadeColorKeepsTheLevelWithinItsRange) {
  const TColor color = 0x3366CC;
  // ShadeColor changes its argument in place; taking the colour by value leaves the original for
  // the comparisons.
  const auto shaded = [](TColor c, int shade) {
    ShadeColor(c, shade);
    return c;
  };
  EXPECT_EQ(shaded(color, 7), shaded(color, 4));
  EXPECT_EQ(shaded(color, -3), shaded(color, 0));
  // The colour has lightness 50, so the outer levels give 70 and 30, clear of the limits at 95 and
  // 5.
  EXPECT_EQ(Lightness(shaded(color, 0)), Lightness(color) + 20);
  EXPECT_EQ(Lightness(shaded(color, 4)), Lightness(color) - 20);
  // Lightening never goes beyond 95 nor darkening below 5.
  for (int shade = -1; shade <= 2; ++shade) EXPECT_EQ(Lightness(shaded(0xFFFFFF, shade)), 95) << shade;
  // The limit applies to the result, not to the starting lightness: 100 - 20 = 80, where limiting
  // first would give 95 - 20 = 75. Black works likewise, 0 + 20 = 20.
  EXPECT_EQ(Lightness(shaded(0xFFFFFF, 4)), 80);
  for (int shade = 2; shade <= 5; ++shade) EXPECT_EQ(Lightness(shaded(0x000000, shade)), 5) << shade;
  EXPECT_EQ(Lightness(shaded(0x000000, 0)), 20);
}

TEST(ColorRoutinesTest, MuteColorHalvesSaturationAndDistanceToMiddleLightness) {
  // Hue 0 and saturation 0 are expected results below, so the variables start at a value that no
  // conversion gives.
  int h = -1, s = -1, l = -1;
  Hsl(MuteColor(0x0000FF), h, s, l);  // pure red: hue 0, saturation 100, lightness 50
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 50);
  EXPECT_EQ(l, 50);
  Hsl(MuteColor(0xFFFFFF), h, s, l);  // white: lightness 100 → 75
  EXPECT_EQ(s, 0);
  EXPECT_EQ(l, 75);
}

}  // namespace color_manager_test
}  // namespace qvx
