/*
 * Checks the set-up of the main form's tabs on a fake strip. The first call fills an empty strip
 * by open mode and returns true; a later call returns false and leaves captions and visibility
 * alone. The update mark replaces the caption of the last tab.
 */
#include "ui/views/MainFormTabs.h"

#include <gtest/gtest.h>

#include "tests/support/FakeMainFormServices.h"

namespace qvx {
namespace main_form_tabs_test {

using test::FakeTabStrip;

TEST(MainFormTabsTest, TheFirstSetUpMakesTheProgramsTabsAndLaterOnesKeepThem) {
  struct TCase {
    TOpenMode Mode;
    std::vector<std::string> Captions;
    bool Visible;
  };
  const TCase cases[] = {{TOpenMode::smStandalone, {"Vistar", "|"}, false},
                         {TOpenMode::smAutomation, {"Vistar", "|", "Close"}, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Mode));
    FakeTabStrip strip;
    EXPECT_TRUE(SetUpMainFormTabs(strip, c.Mode));
    EXPECT_EQ(strip.Captions(), c.Captions);
    EXPECT_EQ(strip.Visible, c.Visible);
    EXPECT_EQ(strip.Active, 0);
    // The lowest byte is red: 0x0000 83 E9 splits into blue 0x00, green 0x83 = 131 and red 0xE9 =
    // 233.
    EXPECT_EQ(strip.Tabs[0].Color, 0x000083E9);  // orange: red 233, green 131, blue 0
    if (strip.Tabs.size() > 2) {
      EXPECT_EQ(strip.Tabs[2].Color, 0x0028BE69);  // green: red 105, green 190, blue 40
    }
    // Another activation (even of another kind of project) changes nothing.
    strip.Visible = !c.Visible;
    // Automation is passed in both cases, so a rebuilt standalone strip would show up by a third
    // caption.
    EXPECT_FALSE(SetUpMainFormTabs(strip, TOpenMode::smAutomation));
    EXPECT_EQ(strip.Captions(), c.Captions);
    EXPECT_EQ(strip.Visible, !c.Visible);
  }
}

TEST(MainFormTabsTest, TheLastTabReadsUpdate) {
  FakeTabStrip strip;
  MarkMainFormTabsForUpdate(strip);  // no tabs: nothing
  EXPECT_TRUE(strip.Tabs.empty());
  SetUpMainFormTabs(strip, TOpenMode::smAutomation);
  MarkMainFormTabsForUpdate(strip);
  EXPECT_EQ(strip.Captions(), (std::vector<std::string>{"Vistar", "|", "Update"}));
}

}  // namespace main_form_tabs_test
}  // namespace qvx
