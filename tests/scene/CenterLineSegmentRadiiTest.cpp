// The radii items of a scene: removal of every radii item, descendants too,
// with the renderer's data of each dropped, the other items kept in their
// order and nothing repainted; an added item owned by the scene and
// repainting it at once and at each of its invalidations (a highlight change
// among them); the visit of the radii items in list order.
#include "visualization/scene/CenterLineSegmentRadii.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RadiiSceneFixtures.h"

namespace qvx {
namespace center_line_segment_radii_test {

using test::ItemNames;
using test::MakeRadiiItem;

class CenterLineSegmentRadiiTest : public testing::Test {
protected:
  void AddOther(const std::string& AName) {
    FFixture.Scene.AddVisualizationItem(std::make_unique<test::TOtherItem>(AName));
  }
  int FreedRenderers() const {
    const std::vector<std::string>& calls = FFixture.Renderer.Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), "FreeRenderer"));
  }

  test::TRadiiSceneFixture FFixture;
  TVisualizationBase& FScene = FFixture.Scene;
};

TEST_F(CenterLineSegmentRadiiTest, RemovingTakesEveryRadiiItemAndKeepsTheOthersInOrderWithoutARepaint) {
  AddOther("o1");
  AddCenterLineSegmentRadiiItem(FScene, MakeRadiiItem("r1"));
  AddOther("o2");
  AddCenterLineSegmentRadiiItem(FScene, MakeRadiiItem("r2"));
  AddOther("o3");
  AddCenterLineSegmentRadiiItem(FScene, MakeRadiiItem("r3"));
  FFixture.Repaints = 0;
  RemoveCenterLineSegmentRadiiItems(FScene);
  EXPECT_EQ(ItemNames(FScene), (std::vector<std::string>{"o1", "o2", "o3"}));
  EXPECT_EQ(FreedRenderers(), 3);
  EXPECT_EQ(FFixture.Repaints, 0);
  // Nothing left to remove: nothing changes.
  RemoveCenterLineSegmentRadiiItems(FScene);
  EXPECT_EQ(ItemNames(FScene), (std::vector<std::string>{"o1", "o2", "o3"}));
  EXPECT_EQ(FreedRenderers(), 3);
  EXPECT_EQ(FFixture.Repaints, 0);
}

TEST_F(CenterLineSegmentRadiiTest, AnAddedItemRepaintsTheSceneAtOnceAndAtEachOfItsInvalidations) {
  AddOther("o1");
  FFixture.Repaints = 0;
  TVisualizationItemCenterLineSegmentRadii* item = AddCenterLineSegmentRadiiItem(FScene, MakeRadiiItem("r1"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(ItemNames(FScene), (std::vector<std::string>{"o1", "r1"}));
  EXPECT_EQ(FFixture.Repaints, 1);
  EXPECT_TRUE(FScene.Invalidated());
  EXPECT_TRUE(FScene.VisualizationChanged().Empty());
  item->Invalidate();
  item->Invalidate();
  EXPECT_EQ(FFixture.Repaints, 3);
  // The highlight repaints when it changes, not when it stays.
  item->SetIsHighlighted(true);
  item->SetIsHighlighted(true);
  EXPECT_EQ(FFixture.Repaints, 4);
  EXPECT_TRUE(item->IsHighlighted());
  // A null item adds nothing.
  EXPECT_EQ(AddCenterLineSegmentRadiiItem(FScene, nullptr), nullptr);
  EXPECT_EQ(FScene.VisualizationItems().Count(), 2);
  EXPECT_EQ(FFixture.Repaints, 4);
}

TEST_F(CenterLineSegmentRadiiTest, TheVisitSeesOnlyRadiiItemsInTheirOrder) {
  AddCenterLineSegmentRadiiItem(FScene, MakeRadiiItem("r1"));
  AddOther("o1");
  AddCenterLineSegmentRadiiItem(FScene, MakeRadiiItem("r2"));
  std::vector<std::string> visited;
  ForEachCenterLineSegmentRadiiItem(FScene, [&](TVisualizationItemCenterLineSegmentRadii& AItem) {
    visited.push_back(static_cast<test::TLineRadiiItem&>(AItem).Name);
    AItem.SetIsHighlighted(visited.size() == 2);
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"r1", "r2"}));
  const auto& items = FScene.VisualizationItems();
  EXPECT_FALSE(static_cast<TVisualizationItemCenterLineSegmentRadii*>(items[0])->IsHighlighted());
  EXPECT_TRUE(static_cast<TVisualizationItemCenterLineSegmentRadii*>(items[2])->IsHighlighted());
  // A visit that removes the items ends without touching a freed one.
  int visits = 0;
  ForEachCenterLineSegmentRadiiItem(FScene, [&](TVisualizationItemCenterLineSegmentRadii&) {
    ++visits;
    RemoveCenterLineSegmentRadiiItems(FScene);
  });
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(ItemNames(FScene), (std::vector<std::string>{"o1"}));
}

}  // namespace center_line_segment_radii_test
}  // namespace qvx
