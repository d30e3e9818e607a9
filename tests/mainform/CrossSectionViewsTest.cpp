// The cross-section view windows in the program's main window on the written
// box: a horizontal cut opened by the project's text command shows its cut
// shaded in a tab of its own, and a cut above the box is refused with the
// program's note.
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "visualization/core/CrossSectionCurves.h"

#include "features/sections/VisualizationDataCrossSection.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/Plot.h"

namespace qvx {
namespace cross_section_views_test {

// The cross-section windows as the program's start installs them, for the test's life.
struct ScopedSectionsQt {
  ScopedSectionsQt() { initializeSectionsQt(); }
  ~ScopedSectionsQt() { finalizeSectionsQt(); }
};

int ColouredPixels(const QImage& AFrame) {
  int count = 0;
  for (int y = 0; y < AFrame.height(); y += 2)
    for (int x = 0; x < AFrame.width(); x += 2) {
      const QColor c = AFrame.pixelColor(x, y);
      count += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
    }
  return count;
}

TEST(CrossSectionViewsTest, AHorizontalCutByTheTextCommandOpensItsWindowAndACutAboveTheBoxIsRefused) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedSectionsQt sections;
  EXPECT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  f.RunEvents();
  QMdiSubWindow* tab = f.Form().CurrentViewWindow();
  ASSERT_NE(tab, nullptr);
  auto* window = dynamic_cast<TFrmVisualizationCrossSection*>(tab->widget());
  ASSERT_NE(window, nullptr) << f.Said();
  EXPECT_EQ(window->CrossSectionType(), TCrossSectionType::cstHorizontal);
  EXPECT_GE(window->CrossSectionNumber(), 0);
  window->UpdatePanelLayout();
  f.RunEvents();
  window->PlotPanel()->repaint();
  const QImage frame = window->PlotPanel()->grabFramebuffer();
  EXPECT_GT(ColouredPixels(frame), 500);
  const TTitleLines title = window->GetVisualizationDataCrossSection()->DetermineTitleText();
  EXPECT_FALSE(title[0].empty());
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromUtf8(dir) + "/main-window-cross-section.png");
  // "Cross section curves" hands the curves' opener the window's project, display and its result menus.
  {
    std::vector<std::string> menus;
    bool withFactory = false;
    TDisplayManager* display = nullptr;
    SetCsCurvesOpener([&](TProjectManager& AProject, TDisplayManager* ADisplay,
                          std::unique_ptr<TCsCurvesConnectionData> AConnection) {
      EXPECT_EQ(&AProject, f.Project());
      display = ADisplay;
      withFactory = static_cast<bool>(AConnection->CrossSectionCurveDataFactory());
      for (const TCsCurvesResultMenu& menu : AConnection->ResultMenus) menus.push_back(menu.Caption);
    });
    window->AdjustMenus();
    ASSERT_TRUE(window->MenuAction("Cross section curves")->isVisible());
    window->MenuAction("Cross section curves")->trigger();
    SetCsCurvesOpener({});
    EXPECT_TRUE(withFactory);
    EXPECT_EQ(display, window->DisplayManager());
    EXPECT_EQ(menus, (std::vector<std::string>{"&Deformations", "&Stresses"}));
  }
  // Above the box nothing is cut: the note, and no window more.
  EXPECT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 100")"), "");
  f.RunEvents();
  EXPECT_NE(f.Said().find("Cross section does not intersect any soil elements."), std::string::npos) << f.Said();
  EXPECT_EQ(f.Form().CurrentViewWindow(), tab);
  tab->close();
  f.RunEvents();
}

}  // namespace cross_section_views_test
}  // namespace qvx
