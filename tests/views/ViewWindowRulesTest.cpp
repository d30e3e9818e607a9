/*
 * Checks how a view window shares its space between rulers, title, legend, explorer and plot, how
 * it writes a point, and which project types count as 3D. Two tests run tables of inputs through
 * CalculatePanelSizes and compare the whole result, tracing the case name for a failure. The last
 * one calls FormatPoint and IsViewProjectType3D directly.
 */
#include "ui/views/ViewWindowRules.h"

#include <gtest/gtest.h>

#include "tests/support/MessageOf.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx {
namespace view_window_rules_test {

// Ruler and legend sizes scale from 96 dpi with PixelsPerInch, while the title height passes
// through as given: 144 dpi turns 70, 40 and 112 into 105, 60 and 168 but leaves 44. At 120 dpi
// the ruler is 70 * 1.25 = 87.5, which rounds up to 88.
TEST(ViewWindowRulesTest, PanelSizesFollowTheFlagsTheCallTypeAndTheScreen) {
  struct Case {
    const char* Name;
    TViewPanelInputs Inputs;
    TViewPanelSizes Expected;
  };
  TViewPanelInputs base;
  base.TitleHeight = 44;
  // Changes a copy of base, so a case differs from it only in what its lambda sets.
  const auto with = [&](auto AChange) {
    TViewPanelInputs inputs = base;
    AChange(inputs);
    return inputs;
  };
  const Case cases[] = {
      {"96 dpi", base, {70, 40, 44, 112}},
      {"144 dpi", with([](TViewPanelInputs& i) { i.PixelsPerInch = 144; }), {105, 60, 44, 168}},
      {"no rulers", with([](TViewPanelInputs& i) { i.Rulers = false; }), {0, 0, 44, 112}},
      {"call type 2",
       with([](TViewPanelInputs& i) { i.CallType = TCallType::cltMeshPointSelection; }),
       {70, 40, 44, 0}},
      {"no legend to show", with([](TViewPanelInputs& i) { i.CanDisplayLegend = false; }), {70, 40, 44, 0}},
      {"legend flag off", with([](TViewPanelInputs& i) { i.Legend = false; }), {70, 40, 44, 0}},
      {"title flag off", with([](TViewPanelInputs& i) { i.Title = false; }), {70, 40, 0, 112}},
      {"120 dpi rounds", with([](TViewPanelInputs& i) { i.PixelsPerInch = 120; }), {88, 50, 44, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CalculatePanelSizes(c.Inputs), c.Expected);
  }
}

// Space is given up in a fixed order: explorer, legend, vertical ruler. With an explorer of 223
// everything needs 223 + 70 + 112 + 160 = 565 pixels, so 564 drops the explorer. Without one 342
// is enough, 341 drops the legend, and 229 drops the ruler too, as 229 - 70 leaves only 159.
TEST(ViewWindowRulesTest, ANarrowViewKeepsItsPlotByLeavingOutExplorerLegendAndRuler) {
  struct Case {
    const char* Name;
    std::int32_t ViewWidth;
    std::int32_t ExplorerWidth;
    std::int32_t PixelsPerInch;
    TViewPanelSizes Expected;
  };
  // Rulers 70, legend 112 and a plot of at least 160 pixels at 96 dpi.
  const Case cases[] = {
      {"width not known yet", 0, 223, 96, {70, 40, 44, 112}},
      {"room for all", 565, 223, 96, {70, 40, 44, 112}},
      {"explorer left out", 564, 223, 96, {70, 40, 44, 112, false, true}},
      {"room for all without explorer", 342, 0, 96, {70, 40, 44, 112}},
      {"legend left out", 341, 0, 96, {70, 40, 44, 0, true, false}},
      {"a third of 1100 pixels with explorer", 355, 223, 96, {70, 40, 44, 112, false, true}},
      {"ruler left out too", 229, 0, 96, {0, 40, 44, 0, true, false}},
      {"tiny", 20, 223, 96, {0, 40, 44, 0, true, true}},
      {"144 dpi scales the minimum", 513, 0, 144, {105, 60, 44, 168}},
      {"144 dpi legend left out", 512, 0, 144, {105, 60, 44, 0, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TViewPanelInputs inputs;
    inputs.TitleHeight = 44;
    inputs.ViewWidth = c.ViewWidth;
    inputs.ExplorerWidth = c.ExplorerWidth;
    inputs.PixelsPerInch = c.PixelsPerInch;
    const TViewPanelSizes sizes = CalculatePanelSizes(inputs);
    EXPECT_EQ(sizes, c.Expected);
    // A width of 0 means not known, and 20 pixels cannot hold the minimum plot even with all
    // panels gone, so the bound is checked only from that minimum up: 160 pixels at 96 dpi, 240 at
    // 144 dpi.
    if (c.ViewWidth > 0 && c.ViewWidth >= kMinimumPlotWidth * c.PixelsPerInch / 96) {
      const std::int32_t explorer = sizes.ExplorerLeftOut ? 0 : c.ExplorerWidth;
      EXPECT_GE(c.ViewWidth - explorer - sizes.VerticalRulerWidth - sizes.LegendWidth,
                kMinimumPlotWidth * c.PixelsPerInch / 96);
    }
  }
}

TEST(ViewWindowRulesTest, PointsAndProjectTypes) {
  EXPECT_EQ(FormatPoint({1.5, -2.25, 3}, false), test::LocalizedNumbers("1.500 -2.250"));
  EXPECT_EQ(FormatPoint({1.5, -2.25, 1e4 / 3}, true), test::LocalizedNumbers("1.500 -2.250 3333.333"));
  // Three decimals with rounding: 0.0005 becomes 0.001 instead of vanishing.
  EXPECT_EQ(FormatPoint({0.0005, 0, 0}, false, nullptr), test::LocalizedNumbers("0.001 0.000"));

  // Every 2D and 3D type of the suite's projects has a layout; the rest is refused by name.
  for (const TProjectType type : {ptQuelto2DVanilla, ptQuelto2DKinetra, ptQuelto2D2010OrNewer, ptQuelto2DX})
    EXPECT_FALSE(IsViewProjectType3D(type));
  for (const TProjectType type : {ptQuelto3DComplete, ptQuelto3DCompleteOld}) EXPECT_TRUE(IsViewProjectType3D(type));
  EXPECT_EQ(test::MessageOf([] { IsViewProjectType3D(ptQuelto2DFlow); }), "Unexpected ProjectType: 5");
}

}  // namespace view_window_rules_test
}  // namespace qvx
