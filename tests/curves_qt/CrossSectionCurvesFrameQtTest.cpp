// The frame "Cross section curves" on Qt's offscreen platform: its combo of
// line variables follows the chart's mode both ways, and "Select steps..." is
// off for a chart loaded from the curves manager.
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "features/curves/qt/FrmCrossSectionCurves.h"

namespace qvx {
namespace cross_section_curves_frame_qt_test {

TEST(CrossSectionCurvesFrameQt, TheComboFollowsTheChartsLineVariable) {
  TGraph graph(nullptr, TProjectType::ptQuelto3DComplete);
  TStepSelectionProperties properties;
  TfrCrossSectionCurves frame(nullptr, {}, &graph, &properties);
  // No project: a chart of 2D's four variables.
  ASSERT_EQ(frame.LineVariableBox()->count(), 4);
  EXPECT_EQ(frame.LineVariableBox()->itemText(1).toStdString(), "Angle");
  frame.Model().State().SetLineVariableMode(TLineVariableMode::lvmY);
  frame.FillFrame();
  EXPECT_EQ(frame.LineVariableBox()->currentIndex(), 3);
  EXPECT_TRUE(frame.SelectStepsButton()->isEnabled());
  frame.LineVariableBox()->activated(1);
  EXPECT_EQ(frame.Model().State().LineVariableMode(), TLineVariableMode::lvmAngle);
  frame.Model().State().SetIsLoadedFromCurvesManager(true);
  frame.FillFrame();
  EXPECT_FALSE(frame.SelectStepsButton()->isEnabled());
  // Without a project the button asks nothing.
  frame.SelectStepsButton()->setEnabled(true);
  frame.SelectStepsButton()->click();
}

}  // namespace cross_section_curves_frame_qt_test
}  // namespace qvx
