// The tab strip without a widget: widths and outlines, separators, the active
// tab and its veto, marks, and the hit regions of a drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "ui/commandline/CustomTabs.h"

namespace qvx {
namespace {

TCustomTabsMeasure Measure() {
  return {[](const std::string& AText, bool ABold) { return (ABold ? 7 : 6) * static_cast<int>(AText.size()); },
          [](const std::string&) { return 14; }};
}

// The middle of a tab's outer outline, where a click hits it.
TFloatPoint Middle(const TCustomTabDrawing& ATab) {
  const TPointArray& outer = ATab.Outline.Outer;
  return {(outer[0].X + outer[2].X) / 2, outer[2].Y};
}

TEST(CustomTabs, WidthsAndOutlines) {
  EXPECT_EQ(CustomTabWidth(100), 125);
  EXPECT_EQ(CustomTabWidth(40), 60);
  EXPECT_EQ(CustomTabWidth(82), 102);  // 102.5 rounds to the even 102
  TCustomTabStrip strip;
  strip.AddTab("Model");
  strip.AddTab("Phase_1");
  TCustomTabLayout layout = strip.Layout(30, Measure());
  ASSERT_EQ(layout.Tabs.size(), 2u);
  // Without a caption in front the first tab's left edge is straight; the next is notched.
  EXPECT_EQ(layout.Tabs[0].Outline.Outer.size(), 5u);
  EXPECT_EQ(layout.Tabs[0].Outline.Outer[0].X, layout.Tabs[0].Outline.Outer[4].X);
  EXPECT_EQ(layout.Tabs[1].Outline.Outer.size(), 6u);
  // The second tab's notch takes the first tab's point.
  EXPECT_LT(layout.Tabs[1].Outline.Outer[5].X, layout.Tabs[0].Outline.Outer[2].X + 0.5);
  strip.SetCaption("Views");
  layout = strip.Layout(30, Measure());
  EXPECT_EQ(layout.Tabs[0].Outline.Outer.size(), 6u);
  EXPECT_EQ(layout.CaptionWidth, CustomTabWidth(7 * 5));
  EXPECT_EQ(layout.PenWidth, 4);
  strip.SetTabSpacing(1);
  EXPECT_EQ(strip.Layout(30, Measure()).PenWidth, 2);
  // The inner outline lies inside the outer one.
  for (const TFloatPoint& p : layout.Tabs[1].Outline.Inner)
    EXPECT_TRUE(PolygonContains(layout.Tabs[1].Outline.Outer, p.X, p.Y)) << p.X << "," << p.Y;
}

TEST(CustomTabs, SeparatorsAndTheActiveTabFollowTheirRules) {
  TCustomTabStrip strip;
  int rebuilds = 0;
  strip.SetOnRebuild([&] { ++rebuilds; });
  const int model = strip.AddTab("Model");
  const int separator = strip.AddSeparatorTab();
  const int phase = strip.AddTab("Phase_1", 0x00C0FFC0);
  EXPECT_GE(rebuilds, 3);
  EXPECT_FALSE(strip.GetCustomTab(separator).IsSelectable());
  EXPECT_EQ(strip.GetCustomTab(phase).NormalDrawingOptions().Color(), 0x00C0FFC0);
  EXPECT_EQ(strip.GetCustomTab(phase).ActiveDrawingOptions().Color(), 0x00C0FFC0);
  EXPECT_THROW(strip.GetCustomTab(3), EArgumentOutOfRangeException);

  for (const int index : {-1, separator, 7}) {
    strip.SetActiveTabIndex(index);
    EXPECT_EQ(strip.ActiveTabIndex(), -1) << index;
  }
  strip.SetActiveTabIndex(model);
  EXPECT_EQ(strip.ActiveTabIndex(), model);
  strip.SetActiveTabIndex(-1);
  EXPECT_EQ(strip.ActiveTabIndex(), model);  // there is no way back to none

  const TCustomTabLayout layout = strip.Layout(30, Measure());
  ASSERT_EQ(layout.Tabs.size(), 3u);
  EXPECT_EQ(layout.Tabs[1].Outline.Outer[1].X - layout.Tabs[1].Outline.Outer[0].X, 14.0);  // TH, no middle
  std::vector<int> asked;
  bool allow = false;
  strip.SetOnBeforeUserTabChange([&](int AIndex) {
    asked.push_back(AIndex);
    return allow;
  });
  const TFloatPoint onModel = Middle(layout.Tabs[0]), onPhase = Middle(layout.Tabs[2]);
  strip.Click(onModel.X, onModel.Y);  // the active tab: not even asked
  EXPECT_TRUE(asked.empty());
  strip.Click(onPhase.X, onPhase.Y);  // refused
  EXPECT_EQ(asked, std::vector<int>{phase});
  EXPECT_EQ(strip.ActiveTabIndex(), model);
  allow = true;
  strip.Click(onPhase.X, onPhase.Y);
  EXPECT_EQ(strip.ActiveTabIndex(), phase);
  strip.Click(-5, -5);  // on no tab
  EXPECT_EQ(strip.ActiveTabIndex(), phase);

  // Moving over a tab highlights it; off the tabs the active tab is highlighted.
  strip.MouseMove(onModel.X, onModel.Y);
  EXPECT_EQ(strip.HighlightedTabIndex(), model);
  strip.MouseMove(5000, 5);
  EXPECT_EQ(strip.HighlightedTabIndex(), phase);
}

TEST(CustomTabs, AMarkedTabShowsAStarAndTheTextListsThePositions) {
  TCustomTabStrip strip;
  strip.AddTab("Model");
  strip.AddTab("Phase_1");
  const double before = strip.Layout(30, Measure()).Tabs[1].Outline.Outer[1].X;
  strip.GetCustomTab(1).SetIsMarked(true);
  EXPECT_EQ(strip.GetCustomTab(1).Caption(), "Phase_1 *");
  const TCustomTabLayout layout = strip.Layout(30, Measure());
  EXPECT_GT(layout.Tabs[1].Outline.Outer[1].X, before);
  const std::string text = strip.TabsAndPositionsAsText();
  const auto middle = [](const TCustomTabDrawing& ATab) {
    const long left = static_cast<long>(std::floor(ATab.Outline.Outer[0].X));
    return left + (static_cast<long>(std::ceil(ATab.Outline.Outer[2].X)) - left) / 2;
  };
  EXPECT_EQ(text, std::to_string(middle(layout.Tabs[0])) + "\tModel\n" + std::to_string(middle(layout.Tabs[1])) +
                      "\tPhase_1 *\n");
  // A hidden tab is not drawn and has no place.
  strip.GetCustomTab(0).SetIsVisible(false);
  EXPECT_EQ(strip.Layout(30, Measure()).Tabs.size(), 1u);
  EXPECT_TRUE(strip.TabsAndPositionsAsText().starts_with("0\tModel\n"));
}

}  // namespace
}  // namespace qvx
