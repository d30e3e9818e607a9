// The curves manager window and the "Select points" panel over the box's
// results, under X: the charts listed with their preview, Copy and the Delete
// key acting on the list, the points listed, a point found by its number and
// checked; both windows grabbed to pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "features/curves/CurvesManager.h"
#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/FrmCurvesMain.h"
#include "features/curves/CurveDataContainer.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/ChartWindowFixture.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "visualization/core/DisplayManager.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ViewFactoryMakers.h"

namespace qvx {
namespace curves_manager_window_test {

using namespace qvx::test;

template <typename T>
T& Child(QWidget& AParent, const char* AName) {
  T* child = AParent.findChild<T*>(QString::fromLatin1(AName));
  if (!child) throw std::runtime_error(std::string("no child ") + AName);
  return *child;
}

void Keep(QWidget& AWidget, const char* AName) {
  const QImage picture = AWidget.grab().toImage();
  EXPECT_GT(picture.width(), 200);
  if (const char* keep = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QString::fromStdString(std::string(keep) + "/" + AName));
}

const char* const PreviewSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='120'>"
    "<polyline points='10,110 60,70 110,50 190,10' fill='none' stroke='red' stroke-width='3'/>"
    "<line x1='10' y1='110' x2='190' y2='110' stroke='black'/><line x1='10' y1='110' x2='10' y2='10' "
    "stroke='black'/></svg>";

TEST(CurvesManagerWindowEndToEnd, TheChartsAndPointsOfTheBoxsResultsUnderX) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedRegistry registry;
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  sample.Manager.reset();
  auto project = std::make_unique<TVistarProjectManager>(nullptr, "test", sample.File, TCallType::cltCalculationResults,
                                                         TOpenMode::smStandalone, TNodeSelectionMode::nsmNone);
  ASSERT_TRUE(project->InitializeProject(0));
  auto* manager = dynamic_cast<TCurvesManager*>(project->CurvesManager());
  ASSERT_NE(manager, nullptr);
  manager->PrepareGraphs();
  TGraph& chart = manager->GraphList().AddNewGraph();
  chart.SettingsStrings.XLabel = "Step";
  chart.SettingsStrings.YLabel = "|u| [m]";
  const std::string svg = PreviewSvg;
  chart.OnCreatePreview = [svg] { return std::vector<std::uint8_t>(svg.begin(), svg.end()); };
  chart.Save();
  // A point chosen in results besides the one chosen before the calculation.
  TSelectionManager& selection = *project->SelectionManager();
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  const TNodeStressPoint node(TPointVariant(project->DataModel()->Nodes().Get(3)));
  ASSERT_TRUE(selection.Add(&node));

  {
    TChartMainForm form(nullptr, project.get());
    form.show();
    QApplication::processEvents();
    QTabWidget& pages = form.Pages();
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.tabText(0).toStdString(), "Charts");
    EXPECT_EQ(pages.tabText(1).toStdString(), "Curve points");
    QTreeWidget& list = form.CurveList();
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(1).toStdString(), "Step");
    EXPECT_TRUE(Child<QPushButton>(form, "btnShowChart").isEnabled());
    Keep(form, "curves-manager.png");

    QTest::mouseClick(&Child<QPushButton>(form, "btnCopyChart"), Qt::LeftButton);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.currentItem(), list.topLevelItem(1));
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.topLevelItemCount(), 1);

    pages.setCurrentIndex(1);
    QApplication::processEvents();
    QTreeWidget& points = Child<QTreeWidget>(form, "elvPoints");
    EXPECT_EQ(points.topLevelItemCount(), 2);
    Keep(form, "curves-manager-points.png");

    // A search function passed while the window shows brings "Select points".
    form.SetCurvePointSearchFunc([&](const TQvxPointRec&) {
      return std::make_unique<TNodeStressPointList>(&project->DataModel()->Nodes(),
                                                    &project->DataModel()->StressPoints(), nullptr);
    });
    EXPECT_EQ(pages.count(), 3);
  }

  TFormSelectPoints panel(nullptr, project.get());
  panel.resize(panel.GetDesiredParentWidth() + 40, 520);
  panel.show();
  QApplication::processEvents();
  panel.FrameSelect().Model().SearchById(5);
  panel.FrameSelect().Refresh();
  QTreeWidget& found = panel.FrameSelect().List();
  ASSERT_GE(found.topLevelItemCount(), 1);
  EXPECT_EQ(found.topLevelItem(0)->text(0).toStdString(), "Node 5");
  found.topLevelItem(0)->setCheckState(0, Qt::Checked);
  panel.SelectionChanged();
  EXPECT_EQ(panel.FramePoints().List().topLevelItemCount(), 3);
  QApplication::processEvents();
  Keep(panel, "select-points.png");
}

TEST(CurvesManagerWindowEndToEnd, TheModelViewsMenuItemOpensTheWindowForItsProject) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedRegistry registry;
  ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  // A model view made once the curves' windows are installed (as the program makes them).
  ASSERT_TRUE(TViewFactory::AddModelView(f.Project(), nullptr));
  f.RunEvents();
  ASSERT_NE(f.ViewOrNull(), nullptr);
  f.View().AdjustMenus();
  QAction* item = f.View().MenuAction("&Curves manager...");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible());
  // Modeless: the item returns with the window open for the view's project.
  item->trigger();
  QApplication::processEvents();
  QPointer<TChartMainForm> window = CurvesManagerWindow();
  ASSERT_NE(window, nullptr);
  TChartMainForm& form = *window;
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(form.Model().ProjectManager(), f.Project());
  EXPECT_EQ(form.windowTitle().toStdString(), "Curves manager");
  // Its own point search: "Select points" finds the nodes and stress points nearest a point.
  EXPECT_EQ(form.Pages().count(), 3);
  TCurveSelectPointsModel& search = form.Model().SelectPoints;
  const TQvxPointRec at = f.Project()->DataModel()->Nodes().Get(1).Coord();
  search.CoordinateX = at.X;
  search.CoordinateY = at.Y;
  search.CoordinateZ = at.Z;
  search.SearchClosest();
  ASSERT_FALSE(search.Rows().empty());
  EXPECT_EQ(search.Rows()[0].Texts[0], "Node 1");
  Child<TFrameCurveSelectPoints>(form, "FrameCurveSelectPoints").Refresh();
  form.Pages().setCurrentIndex(2);
  QApplication::processEvents();
  Keep(form, "curves-manager-select.png");
  // The item again: the same window.
  item->trigger();
  EXPECT_EQ(CurvesManagerWindow(), window.data());
  form.close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window, nullptr) << "closing frees it";
  EXPECT_EQ(CurvesManagerWindow(), nullptr);
  // Without the window's maker the item is not offered.
  UninstallCurvesManagerForm();
  f.View().AdjustMenus();
  EXPECT_FALSE(item->isVisible());
  InstallCurvesManagerForm();
}

// The window follows the main form's active project, and never keeps a project that has gone: a second project
// made active is shown; closing it shows the first again (closing the only one closes the window: next test).
TEST(CurvesManagerWindowEndToEnd, TheWindowFollowsTheActiveProjectAndLetsGoOfAClosedOne) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedRegistry registry;
  ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  TVistarProjectManager* first = f.Project();
  ASSERT_TRUE(TViewFactory::AddModelView(first, nullptr));
  f.RunEvents();
  ASSERT_TRUE(CurvesManagerFormMaker());
  CurvesManagerFormMaker()(&f.Form(), *first);
  QPointer<TChartMainForm> window = CurvesManagerWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Model().ProjectManager(), first);

  ASSERT_TRUE(f.Form().OpenSelectedProject(f.ProjectFile(), -1, TCallType::cltGeneratedMesh)) << f.Said();
  f.RunEvents();
  f.Form().OnActiveFormChanged();
  TVistarProjectManager* second = f.Form().GetActiveProject();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Model().ProjectManager(), second);
  EXPECT_EQ(window->Model().CurvesManager(), second->CurvesManager());

  // The project shown goes: the window shows the project made active instead.
  f.Form().CloseActiveProject(false);
  f.RunEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Model().ProjectManager(), first);
  EXPECT_EQ(window->Model().CurvesManager(), first->CurvesManager());

  // No active project for a moment leaves it as it is.
  CurvesManagerProjectFollower()(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Model().ProjectManager(), first);
  Keep(*window, "curves-manager-modeless.png");
  window->close();
}

// The window hears its project go from the project's curves manager, first, before the project's parts go.
TEST(CurvesManagerWindowEndToEnd, TheWindowLetsGoOfItsProjectFirstWhenItCloses) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedRegistry registry;
  ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  TVistarProjectManager* project = f.Project();
  CurvesManagerFormMaker()(nullptr, *project);
  QPointer<TChartMainForm> window = CurvesManagerWindow();
  ASSERT_NE(window, nullptr);
  bool heardInTime = false;
  ASSERT_NE(window->Model().CurvesManager(), nullptr);
  window->Model().CurvesManager()->AddClosingHandler(
      [&] { heardInTime = window && !window->Model().ProjectManager(); });
  f.Form().CloseActiveProject(false);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(heardInTime) << "the window let go before later handlers ran";
  EXPECT_EQ(window, nullptr);
}

// The chart window's "Add curve" entries take the curve data from the project's curves manager: the current
// project's at once, another project's once its file is chosen (nothing when cancelled).
TEST(CurvesManagerWindowEndToEnd, TheChartWindowAddsCurvesOfThisAndOfAnotherProject) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedRegistry registry;
  ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  TVistarProjectManager& project = *f.Project();
  auto* curves = dynamic_cast<TCurvesManager*>(project.CurvesManager());
  ASSERT_NE(curves, nullptr);
  std::unique_ptr<TGraph> graph = f.DisplacementChart(project.DataModel()->Nodes().Get(1));
  TFrmChart window(nullptr, graph.get(), &project);
  struct TCall {
    TCurveDataContainer* Data;
    std::int32_t CurveNo;
    TProjectManager* Manager;
  };
  std::vector<TCall> calls;
  CurveGenerationDialog() = [&](TCurveDataContainer& AData, TGraph&, std::int32_t ACurveNo, TProjectManager* AManager) {
    calls.push_back({&AData, ACurveNo, AManager});
    return false;
  };
  std::string chosen;
  CurvesManagerViews().ChooseProjectFile = [&] { return chosen; };

  QAction* current = window.MainMenuAction({"&Edit", "Add curve from current project"});
  QAction* another = window.MainMenuAction({"&Edit", "Add curve from another project..."});
  QAction* anotherAll = window.PopupMenuAction({"Add curve", "From another project (all)..."});
  ASSERT_TRUE(current && another && anotherAll);
  QMenu* addMenu = window.PopupMenuAction({"Add curve"})->menu();
  addMenu->popup(QPoint(40, 40));
  QApplication::processEvents();
  if (const char* keep = std::getenv("QVX_PICTURE_DIR"))
    addMenu->grab().save(QString::fromStdString(std::string(keep) + "/chart-add-curve-menu.png"));
  addMenu->hide();
  EXPECT_TRUE(current->isVisible() && current->isEnabled());
  EXPECT_TRUE(another->isVisible() && another->isEnabled());
  // No curve points yet: a warning, no dialog.
  current->trigger();
  EXPECT_TRUE(calls.empty());
  EXPECT_NE(f.Said().find("Warning: The selected project has no data for curves."), std::string::npos) << f.Said();
  const TNode node = f.LargestDisplacementNode();
  ASSERT_TRUE(node);
  curves->CurvePointsPostCalc()->AddIfNotExists(TPointVariant(node));
  current->trigger();
  ASSERT_EQ(calls.size(), 1u) << f.Said();
  EXPECT_EQ(calls[0].Data, &curves->CurveDataContainer());
  EXPECT_EQ(calls[0].CurveNo, graph->SettingsFlags.NumCurves + 1);
  EXPECT_EQ(calls[0].Manager, nullptr) << "the open project's own data";

  another->trigger();  // the file dialog cancelled
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(curves->ExternalProjectCount(), 0u);

  // The other project has no curve points: a displacement chart warns, a chart of steps and times does not.
  chosen = f.ProjectFile();
  const std::size_t warned = f.Said().size();
  anotherAll->trigger();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_GT(f.Said().size(), warned);
  EXPECT_EQ(curves->ExternalProjectCount(), 1u);
  graph->GroupX = TCurveDataGroup::cdgStep;
  graph->GroupY = TCurveDataGroup::cdgTime;
  anotherAll->trigger();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(curves->ExternalProjectCount(), 1u) << "opened once";
  EXPECT_NE(calls[1].Data, &curves->CurveDataContainer());
  ASSERT_NE(calls[1].Manager, nullptr) << "the other project's manager";
  EXPECT_EQ(calls[1].Manager, curves->GetExternalProjectManagerFor(*calls[1].Data));
  CurveGenerationDialog() = nullptr;
  CurvesManagerViews().ChooseProjectFile = nullptr;
}

// While nodes are selected for curves the model view shows the "Select points" panel at the right of its
// plot: it searches with the view's own closest-point search and follows the selection.
TEST(CurvesManagerWindowEndToEnd, TheModelViewShowsTheSelectPointsPanelWhileNodesAreSelected) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedRegistry registry;
  ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  ASSERT_TRUE(TViewFactory::AddModelView(f.Project(), nullptr));
  f.RunEvents();
  ASSERT_NE(f.ViewOrNull(), nullptr);
  TFrmVisualizationModel& view = f.View();
  view.ArrangePanels();
  EXPECT_FALSE(view.SelectedPointsPanel()->isVisible());
  EXPECT_EQ(view.SelectedPointsForm(), nullptr) << "made when first shown";

  TSelectionManager& selection = *f.Project()->SelectionManager();
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  view.DisplayManager()->SetNodeSelection(true);
  view.ArrangePanels();
  f.RunEvents();
  ASSERT_TRUE(view.SelectedPointsPanel()->isVisible());
  auto* form = dynamic_cast<TFormSelectPoints*>(view.SelectedPointsForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->parentWidget(), view.SelectedPointsPanel());
  EXPECT_EQ(view.SelectedPointsPanel()->width(), form->GetDesiredParentWidth());
  // The view's search: the points nearest node 1 (presentation lengths are metres here), node 1 first.
  TCurveSelectPointsModel& search = form->FrameSelect().Model();
  ASSERT_TRUE(search.HasSearchFunc());
  const TQvxPointRec at = f.Project()->DataModel()->Nodes().Get(1).Coord();
  search.CoordinateX = at.X;
  search.CoordinateY = at.Y;
  search.CoordinateZ = at.Z;
  search.SearchClosest();
  ASSERT_FALSE(search.Rows().empty());
  EXPECT_EQ(search.Rows()[0].Texts[0], "Node 1");
  form->FrameSelect().Refresh();
  // Checking the row selects the point; the panel's points list follows the selection by itself.
  const int listed = form->FramePoints().List().topLevelItemCount();
  search.SetRowChecked(0, true);
  f.RunEvents();
  EXPECT_EQ(form->FramePoints().List().topLevelItemCount(), listed + 1);
  view.repaint();
  f.RunEvents();
  Keep(f.Form(), "model-view-select-points.png");
  // Node selection ends: the panel goes, the form stays for the next time.
  view.DeSelectNodes();
  EXPECT_FALSE(view.SelectedPointsPanel()->isVisible());
  EXPECT_EQ(view.SelectedPointsForm(), form);
}

// The chart list's column widths and order come back in the next window; a damaged value is ignored.
TEST(CurvesManagerWindow, TheChartListsColumnsAreKeptInTheRegistry) {
  ScopedRegistry registry;
  {
    TChartMainForm form(nullptr, nullptr);
    QHeaderView& header = *form.CurveList().header();
    header.resizeSection(0, 222);
    header.moveSection(header.visualIndex(2), 0);
  }
  {
    TChartMainForm form(nullptr, nullptr);
    const QHeaderView& header = *form.CurveList().header();
    EXPECT_EQ(header.sectionSize(0), 222);
    EXPECT_EQ(header.logicalIndex(0), 2);
    EXPECT_EQ(header.logicalIndex(1), 0);
  }
  for (const char* damaged : {"0:1,0:2,1:3", "x", "0:100,1:100", "0:-5,1:1,2:1"}) {
    SCOPED_TRACE(damaged);
    TRegistry writer;
    writer.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    ASSERT_TRUE(writer.OpenKey("\\Software\\Quelto\\Vistar", true));
    writer.WriteString("CurvesManager.CurveList", damaged);
    TChartMainForm form(nullptr, nullptr);
    const QHeaderView& header = *form.CurveList().header();
    EXPECT_EQ(header.sectionSize(0), 175);
    EXPECT_EQ(header.logicalIndex(0), 0);
  }
}

}  // namespace curves_manager_window_test
}  // namespace qvx
