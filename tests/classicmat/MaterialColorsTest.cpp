/*
 * Tests how a new material gets its colour: a palette is chosen by material class, and NextColor
 * picks an entry from it. Without a material list the pick is random, so those tests check
 * membership in the palette; with a list the pick is the first entry with the lowest use count, so
 * exact colours can be expected. Classes without a palette get black.
 */
#include "materials/classic/MaterialColors.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/UniqueID.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/FakeMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace material_colors_test {

constexpr TColorValue kBlack = 0x000000;

bool InPalette(const ClassInfo& AClass, TColorValue AColor) {
  const auto palette = MaterialColorPalette(AClass);
  return std::find(palette.begin(), palette.end(), AColor) != palette.end();
}

TEST(MaterialColors, PaletteFollowsTheClass) {
  const TFakeMaterialClasses& c = FakeMaterialClasses();
  EXPECT_EQ(MaterialColorPalette(c.MatSoil).size(), 29u);
  EXPECT_EQ(MaterialColorPalette(TTestSoilMaterial::StaticClassType()).size(), 29u);  // through the soil base
  EXPECT_EQ(MaterialColorPalette(c.MatPlate3D).front(), 0xFF0000);
  EXPECT_EQ(MaterialColorPalette(c.MatGeoGrid).front(), 0x00FFFF);
  EXPECT_EQ(MaterialColorPalette(c.MatBeam).front(), 0xFF00FF);
  EXPECT_EQ(MaterialColorPalette(c.MatEmbeddedPile2D).size(), 2u);  // a subclass takes its parent's row
  EXPECT_EQ(MaterialColorPalette(c.MatEmbeddedPile2D).front(), 0x8F52C7);
  EXPECT_EQ(MaterialColorPalette(c.MatSoil).back(), 0x83ECFC);
}

TEST(MaterialColors, AnchorsAndOtherClassesAlwaysGetBlack) {
  const TFakeMaterialClasses& c = FakeMaterialClasses();
  // Repeated because a pick without a list is random for classes with a palette; one black answer
  // would prove little.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(TMaterialColors::NextColor(c.MatAnchor2D, nullptr), kBlack);
    EXPECT_EQ(TMaterialColors::NextColor(c.MatSpring, nullptr), kBlack);
    EXPECT_EQ(TMaterialColors::NextColor(TTestClassicMaterial::StaticClassType(), nullptr), kBlack);
  }
}

TEST(MaterialColors, WithoutListARandomEntryOfThePalette) {
  const TFakeMaterialClasses& c = FakeMaterialClasses();
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(InPalette(c.MatSoil, TMaterialColors::NextColor(c.MatSoil, nullptr)));
    EXPECT_TRUE(InPalette(c.MatBeam, TMaterialColors::NextColor(c.MatBeam, nullptr)));
  }
}

TEST(MaterialColors, WithListTheFirstLeastUsedEntry) {
  const TFakeMaterialClasses& c = FakeMaterialClasses();
  TFakeMaterialList list;
  EXPECT_EQ(TMaterialColors::NextColor(c.MatSoil, &list), 0xE8E2A1);  // all counts 0
  list.Add("Sand", 0xE8E2A1, &c.MatSoil);
  list.Add("Clay", 0xA2EA86, &c.MatSoil);
  list.Add("Wall", 0xFF0000, &c.MatPlate3D);
  // The two soil colours in use count 1 each, so the first entry still at 0 is returned. The red
  // of the plate plays no part here.
  EXPECT_EQ(TMaterialColors::NextColor(c.MatSoil, &list), 0x9CE8EC);
  EXPECT_EQ(TMaterialColors::NextColor(c.MatPlate3D, &list), 0xF27937);
  // Materials of other classes do not count: the beam palette starts afresh.
  list.Add("Beam", 0xFF0000, &c.MatPlate3D);
  EXPECT_EQ(TMaterialColors::NextColor(c.MatBeam, &list), 0xFF00FF);
  // Counted per entry: with every plate colour used once but the first twice, the second wins.
  for (TColorValue color : {0xF27937, 0xFE5625, 0xE48D5F, 0xFF354B}) list.Add("Plate", color, &c.MatPlate3D);
  // By now 0xFF0000 counts 2, from "Wall" and from "Beam", which is a plate by class whatever its
  // name says. The other four count 1, so the lowest count is 1 and the first entry that has it
  // wins.
  EXPECT_EQ(TMaterialColors::NextColor(c.MatPlate3D, &list), 0xF27937);
}

TEST(MaterialColors, NewMaterialTakesItsColourFromThePalette) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TTestSoilMaterial> soil = TTestSoilMaterial::Create(&manager);
  // Creation passes no list to choose by, so membership is all that can be checked.
  EXPECT_TRUE(InPalette(TTestSoilMaterial::StaticClassType(), soil->GetColor()));
  EXPECT_EQ(MakeTestClassicMaterial(&manager)->GetColor(), kBlack);
}

}  // namespace material_colors_test
