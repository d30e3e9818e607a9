// The result view window drawing a model through the OpenGL renderer into its
// plot, on an X server (ctest's ViewsQt.ShownUnderX); offscreen it is skipped.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include "tests/support/ModelViewWindowFixture.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {
namespace model_view_window_test {

// The pixels of the frame whose colour differs from the frame's corner (the background).
int ModelPixels(const QImage& AFrame) {
  const QRgb background = AFrame.pixel(1, 1);
  int count = 0;
  for (int y = 0; y < AFrame.height(); y += 2)
    for (int x = 0; x < AFrame.width(); x += 2) count += AFrame.pixel(x, y) != background;
  return count;
}

// Hues of the shading bands: pixels far from grey.
int ColouredPixels(const QImage& AFrame) {
  int count = 0;
  for (int y = 0; y < AFrame.height(); y += 2)
    for (int x = 0; x < AFrame.width(); x += 2) {
      const QColor c = AFrame.pixelColor(x, y);
      count += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
    }
  return count;
}

TEST(ModelViewWindowTest, UnderX_TheRendererDrawsTheModelIntoThePlotAndADragTurnsIt) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::ModelViewWindowFixture f({2, 2, 2});
  TFrmVisualization& w = f.Window();
  TFlagManager& flags = w.DisplayManager()->FlagManager();
  for (const TViewFlag flag : {TViewFlag::vfRulers, TViewFlag::vfLegend, TViewFlag::vfTitle}) flags.AddViewFlag(flag);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.UpdatePanelLayout();
  QCoreApplication::processEvents();
  f.FitCamera();

  const QImage before = f.Plot().grabFramebuffer();
  ASSERT_EQ(before.width(), f.Plot().DrawingWidth());
  const int pixels = (before.width() / 2) * (before.height() / 2);
  // The box covers a good part of the plot, in the colours of its shading bands.
  EXPECT_GT(ModelPixels(before), pixels / 10);
  EXPECT_GT(ColouredPixels(before), pixels / 20);
  if (const QByteArray file = qgetenv("QVX_MODEL_VIEW_WINDOW_PNG"); !file.isEmpty())
    w.grab().save(QString::fromUtf8(file));

  // A plain drag rotates the camera, and the plot shows the box turned.
  const QPoint centre(f.Plot().width() / 2, f.Plot().height() / 2);
  test::DragPlot(f.Plot(), Qt::LeftButton, centre, centre + QPoint(80, 0));
  const QImage after = f.Plot().grabFramebuffer();
  EXPECT_GT(ModelPixels(after), pixels / 10);
  EXPECT_NE(after, before);
}

}  // namespace model_view_window_test
}  // namespace qvx
