/*
 * Checks when a stored form placement is still usable on the present monitors, where a form goes
 * when it is not, and how placements survive a round trip through the registry. The rule tests are
 * pure: they pass rectangles, work areas and main form bounds to the decision functions and
 * compare the result. The store tests write and read under a ScopedRegistry, which each of them
 * creates before its first registry call.
 */
#include "ui/views/FormPlacement.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/os/Registry.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace {

// The two work areas share the edge x = 1920, so a rectangle starting at x = 2200 lies wholly on
// the second one.
const TPlacementRect kPrimary{0, 0, 1920, 1040};
const TPlacementRect kSecond{1920, 0, 3840, 1040};

TEST(FormPlacementRulesTest, AMonitorAcceptsARectangleOfWhichEnoughIsVisible) {
  struct TCase {
    TPlacementRect Rect;
    bool Accepted;
  };
  // Each limit is tested on both sides. With the right edge at 150 exactly 150 pixels show and the
  // rectangle passes, at 149 it fails; the top may be 0 but not -1, however much of the form
  // shows.
  const std::vector<TCase> cases = {
      {{100, 100, 900, 700}, true},    {{-650, 100, 150, 700}, true},   // 150 pixels right of the left edge
      {{-651, 100, 149, 700}, false},  {{1770, 100, 2570, 700}, true},  // 150 pixels left of the right edge
      {{1771, 100, 2571, 700}, false}, {{100, 890, 900, 1490}, true},   // the top 150 pixels above the bottom
      {{100, 891, 900, 1491}, false},  {{100, -1, 900, 599}, false},    // the title bar above the work area
      {{100, 0, 900, 600}, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(IsPlacementAcceptable(c.Rect, kPrimary), c.Accepted) << c.Rect.Left << "," << c.Rect.Top;
}

TEST(FormPlacementRulesTest, APlacementOnADetachedMonitorComesBackCentredOverTheMainFormNotMaximised) {
  const TFormPlacementRecord stored{{2200, 100, 2800, 500}, true};
  const std::vector<TPlacementRect> both = {kPrimary, kSecond}, one = {kPrimary};
  TPlacementScreen screen{both, TPlacementRect{100, 100, 1100, 900}, kPrimary};
  EXPECT_EQ(DecideRestoredPlacement(stored, false, 0, 0, screen), stored);

  // Only the monitor list changes. The 600 x 400 rectangle is centred on the main form's centre
  // (600, 500), which gives 300..900 by 300..700; without a main form the centre is (960, 520).
  screen.WorkAreas = one;
  const TFormPlacementRecord back = DecideRestoredPlacement(stored, false, 0, 0, screen);
  EXPECT_EQ(back.Rect, (TPlacementRect{300, 300, 900, 700}));
  EXPECT_FALSE(back.Maximized);
  // Without a main form: centred on the work area.
  screen.MainFormBounds.reset();
  EXPECT_EQ(DecideRestoredPlacement(stored, false, 0, 0, screen).Rect, (TPlacementRect{660, 320, 1260, 720}));
}

TEST(FormPlacementRulesTest, ADialogKeepsItsOwnSizeAtTheStoredPosition) {
  const std::vector<TPlacementRect> one = {kPrimary};
  const TPlacementScreen screen{one, std::nullopt, kPrimary};
  const TFormPlacementRecord stored{{200, 150, 900, 750}, false};
  // With the flag set, only the stored corner counts: 200 + 312 = 512 and 150 + 225 = 375. With it
  // clear, the passed size is ignored.
  EXPECT_EQ(DecideRestoredPlacement(stored, true, 312, 225, screen).Rect, (TPlacementRect{200, 150, 512, 375}));
  EXPECT_EQ(DecideRestoredPlacement(stored, false, 312, 225, screen).Rect, stored.Rect);
}

TEST(FormPlacementStoreTest, FormsKeepTheirPlacementPerClassAndSuffix) {
  test::ScopedRegistry registry;
  // Nothing has been written yet, so the read must report no placement rather than a zero
  // rectangle.
  EXPECT_FALSE(ReadFormPlacement("TFrmTable", ""));
  const TFormPlacementRecord plain{{1, 2, 3, 4}, false}, first{{10, 20, 30, 40}, true}, second{{5, 6, 7, 8}, false};
  ASSERT_TRUE(WriteFormPlacement("TFrmTable", "", plain));
  ASSERT_TRUE(WriteFormPlacement("TFrmTable", "Soil", first));
  ASSERT_TRUE(WriteFormPlacement("TFrmTable", "Plates", second));
  // Read back only after all three writes, so a suffix that failed to separate the keys would show
  // up as an overwritten record.
  EXPECT_EQ(ReadFormPlacement("TFrmTable", ""), plain);
  EXPECT_EQ(ReadFormPlacement("TFrmTable", "Soil"), first);
  EXPECT_EQ(ReadFormPlacement("TFrmTable", "Plates"), second);
  EXPECT_EQ(FormPlacementKey("TFrmTable", "Soil"), TGlobalGUIDefinitionsRegistry::GetFormPosKey() + "TFrmTable#Soil");

  // The values as the registry holds them.
  TRegistry reader(true);
  ASSERT_TRUE(reader.OpenKey("\\" + FormPlacementKey("TFrmTable", "Soil"), false));
  EXPECT_EQ(reader.ReadInteger("Right"), 30);
  EXPECT_TRUE(reader.ReadBool("Maximized"));
}

TEST(FormPlacementStoreTest, AHalfWrittenPlacementCountsAsNone) {
  test::ScopedRegistry registry;
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey("\\" + FormPlacementKey("TFrmTable", ""), true));
  // Left is valid, Top has the wrong type and the other values are absent; the read must give no
  // placement at all, not a partly filled one.
  writer.WriteInteger("Left", 5);
  writer.WriteString("Top", "not a number");
  EXPECT_FALSE(ReadFormPlacement("TFrmTable", ""));
}

}  // namespace
}  // namespace qvx
