// The strip's model view in the main window, its picture dragged with "Pan camera" a few pixels at a time so that
// the vertical ruler's major ticks pass both of its ends: each label is drawn whole inside the ruler, none is cut
// at its top or bottom edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/QvxSplitter.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"

namespace qvx {
namespace ruler_panels_test {

bool Dark(const QImage& AImage, int X, int Y) { return AImage.pixelColor(X, Y).lightness() < 128; }

// The rows of the ruler's major ticks: only they reach the column a third of the ruler's width left of its line.
std::vector<int> MajorTickRows(const QImage& ARuler, int ALine) {
  std::vector<int> rows;
  const int column = ALine - ARuler.width() / 4;
  for (int y = 0; y < ARuler.height(); ++y)
    if (Dark(ARuler, column, y) && Dark(ARuler, ALine - 1, y)) rows.push_back(y);
  return rows;
}

// Whether label ink touches the edge row: the columns left of the ticks hold nothing but the labels.
bool LabelInkOnRow(const QImage& ARuler, int ALine, int ARow) {
  for (int x = 0; x < ALine - ARuler.width() / 3 - 1; ++x)
    if (Dark(ARuler, x, ARow)) return true;
  return false;
}

TEST(RulerPanelsTest, TheVerticalRulersLabelsAreWholeAtBothEnds) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  QWidget& plot = *view.PlotPanel();
  QAction* pan = f.Form().NamedControl("btnPan");
  ASSERT_NE(pan, nullptr);
  pan->trigger();
  f.RunEvents();
  ASSERT_TRUE(view.VerticalRuler()->isVisible()) << "a 2D project shows its rulers";
  int nearTop = 0, nearBottom = 0;
  bool saved = false;
  const QPoint centre(plot.width() / 2, plot.height() / 2);
  for (int step = 0; step < 60; ++step) {
    // Four pixels down per step: the ticks move down the ruler by as much.
    QTest::mousePress(&plot, Qt::LeftButton, {}, centre);
    const QPointF to = QPointF(centre) + QPointF(0, 4);
    QMouseEvent move(QEvent::MouseMove, to, plot.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&plot, &move);
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, to.toPoint());
    f.RunEvents();
    const QImage ruler = view.VerticalRuler()->grab().toImage();
    ASSERT_GT(ruler.width(), 20);
    const int line = static_cast<int>(std::lround((4.0 * ruler.width()) / 5));
    const std::vector<int> ticks = MajorTickRows(ruler, line);
    if (ticks.empty()) continue;
    SCOPED_TRACE(testing::Message() << "step " << step << ", ticks at " << ticks.front() << ".." << ticks.back());
    const bool top = ticks.front() < 12, bottom = ruler.height() - 1 - ticks.back() < 4;
    nearTop += top;
    nearBottom += bottom;
    EXPECT_FALSE(LabelInkOnRow(ruler, line, 0)) << "a label is cut at the top";
    EXPECT_FALSE(LabelInkOnRow(ruler, line, ruler.height() - 1)) << "a label is cut at the bottom";
    if (top && !saved)
      if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty()) {
        f.Grab().save(QString::fromUtf8(dir) + "/vertical-ruler-tick-at-the-top.png");
        saved = true;
      }
  }
  EXPECT_GT(nearTop, 0) << "no step put a major tick near the top";
  EXPECT_GT(nearBottom, 0) << "no step put a major tick near the bottom";
}

}  // namespace ruler_panels_test
}  // namespace qvx
