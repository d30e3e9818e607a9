// The tab strip on Qt: a click on a tab makes it active, and the picture shows
// the tabs' colours, the active tab's outline and their captions.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/commandline/qt/CustomTabsFrame.h"

namespace qvx {
namespace {

TEST(CustomTabsFrameQt, AClickChoosesATabAndThePictureShowsTheStrip) {
  QWidget window;
  window.resize(520, 40);
  auto* tabs = new TframeCustomTabs(&window);
  tabs->setGeometry(0, 5, 520, 28);
  TCustomTabStrip& strip = tabs->Strip();
  strip.SetTabSpacing(1);
  strip.AddTab("Model");
  strip.AddSeparatorTab();
  const int phase1 = strip.AddTab("Phase_1", 0x00A0E0A0);
  strip.AddTab("Phase_2", 0x00E0C0A0);
  strip.GetCustomTab(phase1).SetIsMarked(true);
  strip.SetActiveTabIndex(0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage first = tabs->Picture();
  ASSERT_EQ(first.size(), tabs->size());

  // A click in the middle of the second coloured tab.
  const TCustomTabLayout layout = strip.Layout(tabs->height(), tabs->Measure());
  ASSERT_EQ(layout.Tabs.size(), 4u);
  const TPointArray& outer = layout.Tabs[3].Outline.Outer;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(static_cast<int>((outer[0].X + outer[2].X) / 2), 14));
  EXPECT_EQ(strip.ActiveTabIndex(), 3);
  QApplication::processEvents();
  const QImage picture = tabs->Picture();
  EXPECT_NE(picture, first);  // drawn anew

  // The fill colours of both coloured tabs appear (0x00BBGGRR: green, light blue), and dark caption text.
  int green = 0, blue = 0, dark = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) ++green;
      if (c.blue() > c.red() + 40 && c.blue() > 150) ++blue;
      if (c.lightness() < 80) ++dark;
    }
  EXPECT_GT(green, 100);
  EXPECT_GT(blue, 100);
  EXPECT_GT(dark, 40);
  const QByteArray folder = qgetenv("QVX_PICTURE_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    window.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/custom-tabs.png"));
  }
}

}  // namespace
}  // namespace qvx
