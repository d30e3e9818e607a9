/*
 * Checks that a sample item reports a new position through its invalidation event and, once
 * visualized again, holds a single sphere at the newest point.
 */
#include "visualization/core/VisualizationItemSample.h"

#include <gtest/gtest.h>

#include "visualization/core/PlotRecLines.h"

namespace qvx {
namespace visualization_item_sample_test {

TEST(VisualizationItemSampleTest, ASampleIsOneSphereOfTheSymbolSizeThatFollowsItsPoint) {
  TVisualizationItemSample sample(nullptr, nullptr);
  int invalidations = 0;
  sample.OnInvalidated().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([&] { ++invalidations; }));
  sample.SetSample({1, 2, 3});
  EXPECT_EQ(invalidations, 1);
  EXPECT_TRUE(sample.IsChanged());
  sample.VisualizeData();
  // This position arrives after a build, so the count of one below shows that a rebuild replaces
  // the earlier sphere.
  sample.SetSample({4, 5, 6});
  sample.VisualizeData();
  ASSERT_EQ(sample.PlotRecCount(), 1);
  const auto* sphere = dynamic_cast<const TPlotRecSphere*>(sample.PlotRecs()[0]);
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->P(), (TQvxPointRec{4, 5, 6}));
  EXPECT_TRUE(sphere->UseSymbolSize());
  EXPECT_FALSE(sample.IsChanged());
}

}  // namespace visualization_item_sample_test
}  // namespace qvx
