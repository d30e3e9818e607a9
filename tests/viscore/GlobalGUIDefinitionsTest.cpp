/*
 * Checks the lookups that describe plot types (text to type, then type to name, image and
 * scaling), the fixed interface texts, and the registry paths of the settings areas. The paths are
 * put together on request from a root key that comes from a replaceable function, so installing
 * another function moves the areas below a new root.
 */
#include "visualization/core/GlobalGUIDefinitions.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/QueltoRegistry.h"

namespace qvx {
namespace global_gui_definitions_test {

// Only the full identifier with its pt prefix counts, in any case. Anything else gives ptNone
// instead of raising: ptShading fails for want of its last letter.
TEST(PlotTypesTest, TextsNameTheirTypeWithoutRegardToCase) {
  EXPECT_EQ(PlotTypeFromString("PTSHADINGS"), TPlotType::ptShadings);
  EXPECT_EQ(PlotTypeFromString("ptDistributionColor"), TPlotType::ptDistributionColor);
  EXPECT_EQ(PlotTypeFromString("ptShading"), TPlotType::ptNone);
  EXPECT_EQ(PlotTypeFromString("Shadings"), TPlotType::ptNone);  // display names are no identifiers
  EXPECT_EQ(PlotTypeFromString(""), TPlotType::ptNone);
}

TEST(PlotTypesTest, EachTypeHasItsNameImageAndScale) {
  // Pins the number of types, because the total of scaled types below is counted over the whole
  // enumeration, values 0 to 38.
  ASSERT_EQ(EnumCount<TPlotType>(), 39u);
  struct Case {
    TPlotType Type;
    const char* Name;
    int Image;
    bool Scaled;
  };
  // An image of -1 goes with types that have no picture, and types may share one, as the two
  // shadings do with 20. ptNone counts as scaled and so is among the 20 counted below.
  const Case cases[] = {
      {TPlotType::ptNone, "None", -1, true},
      {TPlotType::ptShadings, "Shadings", 20, false},
      {TPlotType::ptUnused2, "Unused", -1, false},
      {TPlotType::ptStressPointArrows, "Arrows", 17, true},
      {TPlotType::ptFilterShading, "Shadings with cutoff value", 20, false},
      {TPlotType::ptDistributionColor, "Colored distribution", 39, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlotTypeDisplayName(c.Type), c.Name) << EnumName(c.Type);
    EXPECT_EQ(PlotTypeImageIndex(c.Type), c.Image) << EnumName(c.Type);
    EXPECT_EQ(IsScaledPlotType(c.Type), c.Scaled) << EnumName(c.Type);
  }
  int scaled = 0;
  for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i) scaled += IsScaledPlotType(static_cast<TPlotType>(i));
  EXPECT_EQ(scaled, 20);
}

TEST(GUITextsTest, FixedTextsAreRegistered) {
  EXPECT_EQ(PrintingText(), "Printing ...");
  EXPECT_EQ(CopyingText(), "Copying ...");
  EXPECT_EQ(ProgramTitle(), "QUELTO - Finite Element Code for Soil and Rock Analyses");
  EXPECT_EQ(ProgramSubTitle(), "Finite Element Code for Soil and Rock Analyses");
}

TEST(SettingsKeysTest, EveryAreaLiesBelowTheProductRootKey) {
  const std::string root = TQueltoRegistry::GetProductKey(pt3DVistarViewer);
  EXPECT_EQ(GetQueltoRootKey(), root);
  EXPECT_NE(root.find("\\ResultViewer3D"), std::string::npos);
  // The root has no closing backslash, while the area keys end in one, so a name can be appended
  // to them directly.
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetVistarKey(), root + "\\Vistar\\");
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetAnimationSettingsKey(), root + "\\Vistar\\AnimationSettings\\");
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetColorSettingsKey(), root + "\\Vistar\\ColorSettings\\");
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetFormPosKey(), root + "\\Vistar\\FormPos\\");
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetGeometrySettingsKey(), root + "\\Vistar\\GeometrySettings\\");
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetGlobalSettingsKey(), root + "\\Vistar\\SettingsGlobal\\");
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetSettingsFormKey(), root + "\\Vistar\\SettingsForm\\");
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetSettingsManKey(), root + "\\Vistar\\SettingsMan\\");
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(), root + "\\Vistar\\ViewSettings\\");
}

TEST(SettingsKeysTest, TheStartUpCanInstallTheProductsRootKey) {
  const TQueltoRootKeyFunction previous =
      SetQueltoRootKeyFunction([] { return std::string("\\Software\\Corvane\\Quelto\\24.00.00\\ResultViewer2D"); });
  EXPECT_EQ(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(),
            "\\Software\\Corvane\\Quelto\\24.00.00\\ResultViewer2D\\Vistar\\ViewSettings\\");
  // The installed function holds for the whole process, so the previous one must go back or later
  // tests would read below the wrong root.
  SetQueltoRootKeyFunction(previous);
  EXPECT_EQ(GetQueltoRootKey(), TQueltoRegistry::GetProductKey(pt3DVistarViewer));
}

}  // namespace global_gui_definitions_test
}  // namespace qvx
