#include "project/manager/QvxPlotFrame.h"

#include <gtest/gtest.h>

namespace qvx {
namespace plot_frame_test {

// The default frame draws nothing and leaves the page inside 7 mm margins, given
// as (left, lower edge, right, upper edge).
TEST(QvxPlotFrameTest, TheDefaultFrameLeavesSevenMillimetres) {
  TQvxPlotFrame frame("Company", "project.p3d", "/data", "", "Viewer", 1, 2, 3, 4, 7);
  frame.SetPlotFrameParameters("Total displacements", true, 45000.5, 300, 2480, 3508, 24, nullptr);
  EXPECT_EQ(frame.DrawFrame(TFrameType::ftDefaultPlotFrame), (TRect{83, 2480 - 83, 3508 - 83, 83}));
  EXPECT_EQ(frame.LeftMargin(), 83);
  EXPECT_EQ(frame.RightMargin(), 3425);
  EXPECT_EQ(frame.BottomMargin(), 2397);
  EXPECT_EQ(frame.PageNumber(), "0");
  EXPECT_EQ(frame.ProjectDescription(), "Total displacements");
  EXPECT_FALSE(frame.DoDrawCompanyLogo());
}

}  // namespace plot_frame_test
}  // namespace qvx
