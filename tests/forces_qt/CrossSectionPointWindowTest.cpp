// The "Center line points" window: the caption of the next point, "&Add" with
// the typed point, "&OK", "&Cancel" and closing, the tunnel designer's entry
// enabled only with its file; once shown on the screen and grabbed
// (QVX_PICTURE_DIR).
#include "features/forces/qt/FrmCrossSectionPoint.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <vector>

#include "ui/shell/qt/QvxValueEdit.h"

namespace qvx {
namespace cross_section_point_window_test {

using R = TQvxPointRec;

// The window is driven through a model whose three handlers only record what reaches them: the
// points added, and how often the entry was finished or aborted. The handlers capture the fixture,
// which owns the model, so they stay valid as long as the model does.
struct PointsWindow : ::testing::Test {
  TCenterLinePointsModel Model{nullptr, nullptr};
  std::vector<R> Added;
  int Finished = 0, Aborted = 0;
  PointsWindow() {
    Model.OnAddPoint = [this](const R& APoint, bool) { Added.push_back(APoint); };
    Model.OnFinish = [this] { ++Finished; };
    Model.OnAbort = [this] { ++Aborted; };
  }
};

TEST_F(PointsWindow, TheButtonsPassTheTypedPointAndTheEndsOn) {
  TFrmCrossSectionPoint window(Model);
  EXPECT_EQ(window.windowTitle(), "Center line points");
  EXPECT_EQ(window.GroupCaption(), "Point #1");
  EXPECT_FALSE(window.TunnelDesignerAction()->isEnabled()) << "no tunnel-designer file";
  EXPECT_TRUE(window.ImportAction()->isEnabled());
  window.XEdit()->SetValue(2);
  window.YEdit()->SetValue(-3);
  QTest::mouseClick(window.AddButton(), Qt::LeftButton);
  // Only x and y were typed; z stays 0, and one click adds exactly one point.
  EXPECT_EQ(Added, (std::vector<R>{R{2, -3, 0}}));
  // The index counts from 0 and the caption from 1, so index 1 reads "Point #2". The window takes
  // up the model's new values at Refresh().
  Model.UpdateCoord(1, R{4, 5, 0});
  window.Refresh();
  EXPECT_EQ(window.GroupCaption(), "Point #2");
  EXPECT_DOUBLE_EQ(window.XEdit()->Value(), 4);
  QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  EXPECT_EQ(Finished, 1);
  QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(Aborted, 1);
  window.show();
  window.close();
  // The Cancel button gave the first abort, and closing the window adds the second.
  EXPECT_EQ(Aborted, 2) << "closing the window cancels";
}

TEST_F(PointsWindow, EndToEndShownOnTheScreen) {
  TFrmCrossSectionPoint window(Model);
  window.SetVisible(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Set before the grab, so the picture shows "Point #3" with its coordinates filled in.
  Model.UpdateCoord(2, R{1.5, 0.25, 0});
  window.Refresh();
  QApplication::processEvents();
  const QByteArray folder = qgetenv("QVX_PICTURE_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    window.grab().save(QString::fromLocal8Bit(folder) + "/center_line_points.png");
  }
  window.SetVisible(false);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace cross_section_point_window_test
}  // namespace qvx
