#include "ui/views/ViewWindowRules.h"

#include <gtest/gtest.h>

#include "tests/support/MessageOf.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx {
namespace view_window_rules_test {

TEST(ViewWindowRulesTest, PanelSizesFollowTheFlagsTheCallTypeAndTheScreen) {
  struct Case {
    const char* Name;
    TViewPanelInputs Inputs;
    TViewPanelSizes Expected;
  };
  TViewPanelInputs base;
  base.TitleHeight = 44;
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

TEST(ViewWindowRulesTest, PointsAndProjectTypes) {
  EXPECT_EQ(FormatPoint({1.5, -2.25, 3}, false), test::LocalizedNumbers("1.500 -2.250"));
  EXPECT_EQ(FormatPoint({1.5, -2.25, 1e4 / 3}, true), test::LocalizedNumbers("1.500 -2.250 3333.333"));
  EXPECT_EQ(FormatPoint({0.0005, 0, 0}, false, nullptr), test::LocalizedNumbers("0.001 0.000"));

  // Every 2D and 3D type of the suite's projects has a layout; the rest is refused by name.
  for (const TProjectType type : {ptQuelto2DVanilla, ptQuelto2DKinetra, ptQuelto2D2010OrNewer, ptQuelto2DX})
    EXPECT_FALSE(IsViewProjectType3D(type));
  for (const TProjectType type : {ptQuelto3DComplete, ptQuelto3DCompleteOld}) EXPECT_TRUE(IsViewProjectType3D(type));
  EXPECT_EQ(test::MessageOf([] { IsViewProjectType3D(ptQuelto2DFlow); }), "Unexpected ProjectType: 5");
}

}  // namespace view_window_rules_test
}  // namespace qvx
