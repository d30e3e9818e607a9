// The forces view of the strip sample on an X server: opened from the model
// view, part of the soil hidden, its picture with the force arrows and the
// title's maxima, the settings window, the tables (replaced after a new
// display) and a clean close.
#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>

#include <QLabel>

#include <gtest/gtest.h>

#include <string>

#include "features/forces/SoilBodyForceData.h"
#include "features/forces/TableDataForceStress.h"
#include "features/forces/VisualizationDataForces.h"
#include "features/forces/qt/ForcesQtInit.h"
#include "features/forces/qt/FrmForceSettingsDialogQt.h"
#include "features/forces/qt/FrmVisualizationForces.h"
#include "features/tables/base/qt/InfoForms.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace forces_view_test {

struct ScopedForcesQt {
  ScopedForcesQt() { initializeForcesQt(); }
  ~ScopedForcesQt() { finalizeForcesQt(); }
};

int ArrowCount(TPlotData& APlot) {
  int count = 0;
  for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
    for (TPlotRec* record : APlot.GetPlotElementList(static_cast<TPlotRecLayer>(layer)))
      count += dynamic_cast<TPlotRecArrow*>(record) != nullptr;
  return count;
}

TEST(ForcesViewTest, TheStripsForcesViewShowsTheBodysForcesAndItsTables) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TVistarProjectManager& project = *f.Project();
  EXPECT_FALSE(TViewFactory::AddForcesView(&project)) << "no maker yet";
  ScopedForcesQt forces;
  ASSERT_TRUE(TViewFactory::AddForcesView(&project)) << f.Said();
  f.RunEvents();
  QMdiSubWindow* tab = f.Form().CurrentViewWindow();
  ASSERT_NE(tab, nullptr);
  auto* window = dynamic_cast<TFrmVisualizationForces*>(tab->widget());
  ASSERT_NE(window, nullptr) << f.Said();
  ASSERT_NE(window->ViewKindPicture(), nullptr);
  EXPECT_EQ(window->ViewKindPicture()->property("ImageIndex").toInt(), 22);
  EXPECT_FALSE(window->ViewKindPicture()->pixmap().isNull());
  TVisualizationDataForces& data = *window->VisualizationData();
  ASSERT_NE(window->SettingsDialog(), nullptr);
  EXPECT_TRUE(window->SettingsDialog()->isVisible());

  // The right half of the strip hidden: the body is the left half.
  TDataModel& model = *project.DataModel();
  const int before = data.ForceData().SideStructure().SideList().Count();
  ASSERT_GT(before, 0);
  TVisibilityManager& visibility = data.VisibilityManager();
  visibility.BeginUpdate();
  const double middle = 0.5 * (model.GeometryBounds().MinX() + model.GeometryBounds().Max().X());
  for (TSoilElem* element : model.SoilElementList())
    if (element->Node(0).Coord().X > middle) visibility.Visibilities().SetState(element, false);
  visibility.EndUpdate(true);
  EXPECT_GT(data.ForceData().SideStructure().SideList().Count(), 0);
  EXPECT_NE(data.ForceData().SideStructure().SideList().Count(), before);

  // Forces as forces: the gravity, totals and node forces show as arrows.
  window->Settings().Click(TFrmForceSettingsDialog::fcShowForces, true);
  window->FormActivate();
  window->UpdatePanelLayout();
  f.RunEvents();
  window->PlotPanel()->repaint();
  f.RunEvents();
  EXPECT_GT(ArrowCount(*data.PlotData()), 0);
  const TTitleLines title = data.DetermineTitleText();
  EXPECT_EQ(title[0], "Force results");
  EXPECT_NE(title[1].find("Maximum soil force is"), std::string::npos);
  EXPECT_NE(title[3].find("at node"), std::string::npos);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromUtf8(dir) + "/main-window-forces-view.png");

  // The settings window: "Forces" of "&Geometry" and Ctrl+Shift+F show it; it hides with the view's deactivation.
  window->AdjustMenuToCurrentView();
  QAction* settings = window->MenuAction("Forces");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->isVisible());
  window->SettingsDialog()->hide();
  settings->trigger();
  EXPECT_TRUE(window->SettingsDialog()->isVisible());
  window->FormDeactivate();
  EXPECT_FALSE(window->SettingsDialog()->isVisible());
  window->FormActivate();
  EXPECT_TRUE(window->SettingsDialog()->isVisible());
  window->SettingsDialog()->hide();
  EXPECT_TRUE(window->FormKeyDown('F', TShiftState{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift}));
  EXPECT_TRUE(window->SettingsDialog()->isVisible());
  EXPECT_FALSE(window->MenuAction("&Stresses") && window->MenuAction("&Stresses")->isVisible());

  // The tables open once; a new display replaces their window.
  window->OnTableClick();
  f.RunEvents();
  TFrmModelTable* tables = window->TableWindow();
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->TabelDataModel().NrTabels(), 3);
  window->OnTableClick();
  EXPECT_EQ(window->TableWindow(), tables);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    tables->grab().save(QString::fromUtf8(dir) + "/forces-tables.png");
  window->ReInitializeDisplay();
  f.RunEvents();
  ASSERT_NE(window->TableWindow(), nullptr);
  EXPECT_TRUE(window->TableWindow()->isVisible());
  tab->close();
  f.RunEvents();
}

}  // namespace forces_view_test
}  // namespace qvx
