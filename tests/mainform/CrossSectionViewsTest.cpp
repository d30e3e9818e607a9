// The cross-section view windows in the program's main window on the written
// box: a horizontal cut opened by the project's text command shows its cut
// shaded in a tab of its own, and a cut above the box is refused with the
// program's note.
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>

#include <gtest/gtest.h>
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotWorld.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "visualization/core/CrossSectionCurves.h"

#include "features/sections/VisualizationDataCrossSection.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "model/CalculatedResults.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/Plot.h"
#include "visualization/core/MenuEntry.h"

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
  // Its results, as its picture without windows shows them: shaded, seen from above (the viewpoint over the cut).
  EXPECT_EQ(window->DisplayManager()->PlotType(), TPlotType::ptShadings);
  EXPECT_NE(title[1], "No results");
  const TQvxPointRec eye = window->GetVisualizationData()->PlotWorld()->CamPosition();
  EXPECT_NEAR(eye.X, 3.0, 1e-9);
  EXPECT_NEAR(eye.Y, 3.0, 1e-9);
  EXPECT_GT(eye.Z, 1.3);
  // The status bar names that viewpoint, not one of the camera before the cut was drawn.
  EXPECT_EQ(window->StatusText(3).find('E'), std::string::npos) << window->StatusText(3);
  EXPECT_NE(window->StatusText(3).find("Viewpoint ("), std::string::npos) << window->StatusText(3);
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

// The report entry of that caption anywhere in the menu; null for none.
const TMenuEntry* ReportEntry(const TMenuEntry& AMenu, std::string_view ACaption) {
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    const TMenuEntry& entry = AMenu.Items(i);
    if (entry.IsReportEntry() && entry.Caption() == ACaption) return &entry;
    if (const TMenuEntry* found = ReportEntry(entry, ACaption)) return found;
  }
  return nullptr;
}
bool ReportEntryShown(const TMenuEntry& AMenu, std::string_view ACaption) {
  const TMenuEntry* entry = ReportEntry(AMenu, ACaption);
  return entry && entry->Visible();
}

// The model view and a cut of it tell the catalogue the data model's soil models, state parameters of
// user-defined models, calculated results and the phase: the result entries follow them in both windows.
TEST(CrossSectionViewsTest, ResultEntriesFollowTheSoilModelsParametersAndPhaseInTheModelViewAndACut) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& model = f.View();
  ScopedSectionsQt sections;
  ASSERT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  f.RunEvents();
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(f.Form().CurrentViewWindow()->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  const std::vector<TFrmVisualization*> windows = {&model, cut};
  TDataModel& data = *f.Project()->DataModel();
  ASSERT_GT(f.Project()->PhaseNr(), 0);
  ASSERT_FALSE(data.SoilModelTypes().Contains(TSoilModelType::smHardeningSoil));
  ASSERT_EQ(data.TotalUDSMStateParameterCount(), 0);
  ASSERT_EQ(data.MaxNumberCalcParameters(), 0);
  // Soil results of the box's models, no preconsolidation (hardening soil), no initial conditions after
  // phase 0, no entry per state parameter or calculated result.
  for (TFrmVisualization* window : windows) {
    SCOPED_TRACE(window == cut ? "cut" : "model view");
    window->AdjustMenus();
    const TMenuEntry& menu = window->MainMenuEntries();
    EXPECT_TRUE(ReportEntryShown(menu, "σ'_xx#"));
    EXPECT_FALSE(ReportEntryShown(menu, "p_eq#"));
    EXPECT_FALSE(ReportEntryShown(menu, "POP"));
    EXPECT_EQ(ReportEntry(menu, "Void ratio"), nullptr);
    EXPECT_EQ(ReportEntry(menu, "Safety margin"), nullptr);
  }
  TSoilModelTypeSet models = data.SoilModelTypes();
  models.Include(TSoilModelType::smHardeningSoil);
  models.Include(TSoilModelType::smUserDefined);
  data.SetSoilModelTypes(models);
  data.AddStateParameterData("Void ratio", "", 0);
  data.AddStateParameterData("Swelling index", "", 1);
  auto result = std::make_unique<TCalculatedResult>();
  result->SetDescription("Safety margin");
  data.CalculatedResults().Add(result.release());
  data.SetPhaseNr(0);
  for (TFrmVisualization* window : windows) {
    SCOPED_TRACE(window == cut ? "cut" : "model view");
    window->AdjustMenus();
    const TMenuEntry& menu = window->MainMenuEntries();
    EXPECT_TRUE(ReportEntryShown(menu, "σ'_xx#"));
    EXPECT_TRUE(ReportEntryShown(menu, "p_eq#"));
    EXPECT_TRUE(ReportEntryShown(menu, "POP"));
    // One entry per state parameter, tagged with its index, named by the data model.
    ASSERT_TRUE(ReportEntryShown(menu, "Void ratio"));
    EXPECT_EQ(ReportEntry(menu, "Void ratio")->Tag(), 0);
    ASSERT_TRUE(ReportEntryShown(menu, "Swelling index"));
    EXPECT_EQ(ReportEntry(menu, "Swelling index")->Tag(), 1);
    ASSERT_NE(ReportEntry(menu, "Safety margin"), nullptr);
    EXPECT_EQ(ReportEntry(menu, "Safety margin")->Tag(), 0);
  }
  // Seen: the cut's "&Stresses" menu and its state parameters' submenu.
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty()) {
    QAction* stresses = f.FindAction({"&Stresses"});
    ASSERT_TRUE(stresses && stresses->menu());
    stresses->menu()->popup(f.Form().mapToGlobal(QPoint(200, 30)));
    f.RunEvents();
    for (QAction* action : stresses->menu()->actions())
      if (action->text() == "State parameters" && action->menu()) {
        stresses->menu()->setActiveAction(action);
        action->menu()->popup(stresses->menu()->mapToGlobal(QPoint(stresses->menu()->width(), 0)));
      }
    f.RunEvents();
    stresses->menu()->grab().save(QString::fromUtf8(dir) + "/cut-stresses-menu.png");
    for (QAction* action : stresses->menu()->actions())
      if (action->text() == "State parameters" && action->menu()) {
        action->menu()->grab().save(QString::fromUtf8(dir) + "/cut-state-parameters-menu.png");
        action->menu()->hide();
      }
    stresses->menu()->hide();
  }
}

}  // namespace cross_section_views_test
}  // namespace qvx
