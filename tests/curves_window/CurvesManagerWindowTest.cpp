// The curves manager window and the "Select points" panel over the box's
// results, under X: the charts listed with their preview, Copy and the Delete
// key acting on the list, the points listed, a point found by its number and
// checked; both windows grabbed to pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "tests/support/EmfRecords.h"
#include "tests/support/WmfRecords.h"
#include "tests/support/ChartWindowFixture.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/views/SelectionManipulators.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/QvxSplitter.h"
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
  QAction* item = f.View().MenuAction("C&urves manager...");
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
  // The view's point search: "Select points" finds the nodes and stress points nearest a point.
  EXPECT_EQ(form.Pages().count(), 3);
  EXPECT_TRUE(form.SearchesWithView());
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
  CurvesManagerProjectFollower()(nullptr, {});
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
  // The project goes once its view windows are gone.
  f.RunEvents();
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
  chosen = f.OtherProjectFile();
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
  const int desired = form->GetDesiredParentWidth();
  EXPECT_EQ(view.SelectedPointsPanel()->width(), desired);
  // The bar between plot and panel shows with it; dragging it sizes the panel, the plot gives the room.
  TQvxSplitter& splitter = *view.SelectedPointsSplitter();
  ASSERT_TRUE(splitter.isVisible());
  EXPECT_EQ(splitter.FindNeighbour(), view.SelectedPointsPanel());
  const int plotWidth = view.PlotPanel()->width();
  QTest::mousePress(&splitter, Qt::LeftButton, Qt::NoModifier, {1, 10});
  QMouseEvent move(QEvent::MouseMove, QPointF(-59, 10), splitter.mapToGlobal(QPointF(-59, 10)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&splitter, &move);
  QTest::mouseRelease(&splitter, Qt::LeftButton, Qt::NoModifier, {-59, 10});
  f.RunEvents();
  EXPECT_EQ(view.SelectedPointsPanel()->width(), desired + 60);
  EXPECT_LT(view.PlotPanel()->width(), plotWidth);
  splitter.SetSplitSize(desired);
  f.RunEvents();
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
  EXPECT_FALSE(splitter.isVisible());
  EXPECT_EQ(view.SelectedPointsForm(), form);
}

// On the database route a point checked in the model view's "Select points" panel after the calculation keeps no
// record in the database, which the viewer cannot write: the window says so, and the point is listed all the same.
TEST(CurvesManagerWindowEndToEnd, OnTheDatabaseRouteAPointCheckedInTheSelectPointsPanelSaysItKeepsNoRecord) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedRegistry registry;
  ChartWindowFixture f(false, true);
  ASSERT_TRUE(f.Opened()) << f.Said();
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ASSERT_TRUE(f.Project()->IsNDMEnabled());
  TFormSelectPoints* form = f.SelectPointsPanel();
  ASSERT_NE(form, nullptr);
  TCurveSelectPointsModel& search = form->FrameSelect().Model();
  ASSERT_TRUE(search.HasSearchFunc());
  const TQvxPointRec at = f.Project()->DataModel()->Nodes().Get(1).Coord();
  search.CoordinateX = at.X;
  search.CoordinateY = at.Y;
  search.CoordinateZ = at.Z;
  search.SearchClosest();
  ASSERT_FALSE(search.Rows().empty());
  form->FrameSelect().Refresh();
  const int listed = form->FramePoints().List().topLevelItemCount();
  const std::size_t said = f.Prompts().Service().Requests().size();
  search.SetRowChecked(0, true);
  f.RunEvents();
  EXPECT_EQ(form->FramePoints().List().topLevelItemCount(), listed + 1);
  const auto requests = f.Prompts().Service().Requests();
  ASSERT_EQ(requests.size(), said + 1) << f.Said();
  EXPECT_EQ(requests.back().Caption, "Curve points");
  EXPECT_NE(requests.back().Text.find("its curves read no values on the database route"), std::string::npos)
      << requests.back().Text;
  Keep(f.Form(), "database-route-select-points.png");
}

// The main form's "Curves manager" opens the window for the active project; the active model view hands it
// its search and the point picked in its plot (the node selector's double click), which also fills the view's
// own panel; the selection made in the window shows in both points lists.
TEST(CurvesManagerWindowEndToEnd, TheActiveModelViewsPickedPointAndSelectionReachTheWindow) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedRegistry registry;
  ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  TFrmVisualizationModel& view = f.View();
  TVistarProjectManager& project = *f.Project();
  auto* item = f.Form().findChild<QAction*>(QStringLiteral("actCurvesManager"));
  ASSERT_NE(item, nullptr);
  f.Form().OnActiveFormChanged();
  EXPECT_TRUE(item->isVisible());
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  f.RunEvents();
  QPointer<TChartMainForm> window = CurvesManagerWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Model().ProjectManager(), &project);
  EXPECT_TRUE(window->SearchesWithView()) << "the active model view's search";
  EXPECT_EQ(window->Pages().count(), 3);

  TFormSelectPoints* panel = f.SelectPointsPanel();
  ASSERT_NE(panel, nullptr);
  // The node selector, once it is the view's tool, hands its picked point on.
  auto selector =
      std::make_unique<TManipulatorNodeStressPointSelector>(view.GetVisualizationData(), project.SelectionManager());
  TManipulatorNodeStressPointSelector* tool = selector.get();
  view.ManipulatorList().Add(std::move(selector));
  view.ActivateNodeStressPointSelector();
  ASSERT_EQ(view.ManipulatorList().ActiveManipulator(), tool);
  ASSERT_TRUE(tool->OnCoordSelected);
  const TQvxPointRec at = project.DataModel()->Nodes().Get(5).Coord();
  tool->OnCoordSelected(at);
  f.RunEvents();
  TCurveSelectPointsModel& search = window->Model().SelectPoints;
  // Presentation lengths are metres here.
  EXPECT_DOUBLE_EQ(search.CoordinateX, at.X);
  EXPECT_DOUBLE_EQ(search.CoordinateY, at.Y);
  EXPECT_DOUBLE_EQ(search.CoordinateZ, at.Z);
  EXPECT_EQ(window->Model().ActivePage(), TCurvesManagerPage::tsSelectPoints);
  EXPECT_EQ(window->Pages().currentWidget()->objectName().toStdString(), "tsSelectPoints");
  EXPECT_DOUBLE_EQ(panel->FrameSelect().Model().CoordinateX, at.X);
  EXPECT_DOUBLE_EQ(panel->FrameSelect().Model().CoordinateZ, at.Z);

  // Searched from there, the point checked in the window: both points lists follow the selection.
  search.SearchClosest();
  ASSERT_FALSE(search.Rows().empty());
  EXPECT_EQ(search.Rows()[0].Texts[0], "Node 5");
  Child<TFrameCurveSelectPoints>(*window, "FrameCurveSelectPoints").Refresh();
  QTreeWidget& windowPoints = Child<TFrameCurvePoints>(*window, "FrameCurvePoints").List();
  const int inWindow = windowPoints.topLevelItemCount();
  const int inPanel = panel->FramePoints().List().topLevelItemCount();
  search.SetRowChecked(0, true);
  f.RunEvents();
  EXPECT_EQ(windowPoints.topLevelItemCount(), inWindow + 1);
  EXPECT_EQ(panel->FramePoints().List().topLevelItemCount(), inPanel + 1);
  Keep(*window, "curves-manager-picked-point.png");

  // A chart window active: the window searches by itself; the model view active again: with the view's.
  std::unique_ptr<TGraph> graph = f.DisplacementChart(project.DataModel()->Nodes().Get(1));
  ASSERT_NE(f.AddChart(*graph), nullptr);
  f.Form().OnActiveFormChanged();
  EXPECT_FALSE(window->SearchesWithView());
  EXPECT_EQ(window->Pages().count(), 3);
  QMdiSubWindow* viewWindow = nullptr;
  for (QMdiSubWindow* sub : f.Form().ViewWindowsOf(&project))
    if (sub->widget() == &view) viewWindow = sub;
  ASSERT_NE(viewWindow, nullptr);
  viewWindow->mdiArea()->setActiveSubWindow(viewWindow);
  f.RunEvents();
  f.Form().OnActiveFormChanged();
  EXPECT_TRUE(window->SearchesWithView());

  // A search kept after its view closed finds nothing rather than reaching the closed view. The view closes with
  // the node selector as its tool, which is put away while the view's data lives.
  const TClosestPointsSearch kept = view.ClosestPointsSearch();
  ASSERT_NE(kept(at), nullptr);
  QPointer<TFrmVisualizationModel> guard = &view;
  f.Form().CloseView(viewWindow);
  f.RunEvents();
  ASSERT_EQ(guard, nullptr);
  EXPECT_EQ(kept(at), nullptr);
  if (window) window->close();
  // Without the window's maker the main form does not offer it.
  UninstallCurvesManagerForm();
  f.Form().OnActiveFormChanged();
  EXPECT_FALSE(item->isVisible());
  InstallCurvesManagerForm();
  f.Form().OnActiveFormChanged();
  EXPECT_TRUE(item->isVisible());
}

// With a project whose soil is described in groups, the points found and the points chosen name the cluster
// their element lies in ("Data from").
TEST(CurvesManagerWindowEndToEnd, PointsOfADescribedSoilNameTheirCluster) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedRegistry registry;
  ChartWindowFixture f(true);
  ASSERT_TRUE(f.Opened()) << f.Said();
  TFormSelectPoints* panel = f.SelectPointsPanel();
  ASSERT_NE(panel, nullptr);
  TCurveSelectPointsModel& search = panel->FrameSelect().Model();
  search.SearchById(5);
  ASSERT_FALSE(search.Rows().empty());
  EXPECT_EQ(search.Rows()[0].Texts[0], "Node 5");
  EXPECT_EQ(search.Rows()[0].Texts.back(), ChartWindowFixture::kSoilCluster);
  for (const TCurvePointListRow& row : search.Rows()) EXPECT_FALSE(row.Texts.back().empty()) << row.Texts[0];
  search.SetRowChecked(0, true);
  f.RunEvents();
  QTreeWidget& points = panel->FramePoints().List();
  ASSERT_GE(points.topLevelItemCount(), 1);
  const QTreeWidgetItem& last = *points.topLevelItem(points.topLevelItemCount() - 1);
  EXPECT_EQ(last.text(points.columnCount() - 1).toStdString(), ChartWindowFixture::kSoilCluster);
  panel->FrameSelect().Refresh();
  f.View().repaint();
  f.RunEvents();
  Keep(f.Form(), "model-view-data-from.png");
}

// A preview is drawn to fit its box in proportion, or left empty: whatever bytes the charts' preview file held
// (the preview file fuzz target's seeds read as it reads them, and damaged pictures).
// A preview of an older version's file: a rectangle as an enhanced or a Windows metafile, as text bytes.
std::string MetafileText(bool AEnhanced) {
  std::vector<std::uint8_t> bytes;
  if (AEnhanced) {
    test::TEmfRecords emf(0, 0, 399, 199);
    emf.Record(43, {10, 10, 390, 190});
    emf.End();
    bytes = emf.Bytes();
  } else {
    test::TWmfRecords wmf(test::TWmfRecords::Placeable(0, 0, 400, 200));
    wmf.Record(0x041B, {190, 390, 10, 10});
    wmf.End();
    bytes = wmf.Bytes();
  }
  return std::string(bytes.begin(), bytes.end());
}

TEST(CurvesManagerWindow, PreviewsAreDrawnToFitOrLeftEmptyWhateverTheirBytes) {
  const auto bytes = [](std::string_view AText) { return std::vector<std::uint8_t>(AText.begin(), AText.end()); };
  const QImage drawn = RenderChartPreview(bytes(PreviewSvg), QSize(300, 300));
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.size(), QSize(300, 180)) << "200 x 120 scaled to fit";
  EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));
  const struct {
    const char* Name;
    std::string Bytes;
    bool Drawn;
  } cases[] = {
      {"no bytes", "", false},
      {"no picture", "GPV\x01 not an svg at all", false},
      {"cut short", std::string(PreviewSvg).substr(0, 60), false},
      {"no size", "<svg xmlns='http://www.w3.org/2000/svg'><line x1='0' y1='0' x2='9' y2='9' stroke='red'/></svg>",
       true},
      {"huge", "<svg xmlns='http://www.w3.org/2000/svg' width='1e9' height='5e8'/>", true},
      {"a thread of a picture", "<svg xmlns='http://www.w3.org/2000/svg' width='100000000' height='1'/>", false},
      {"an enhanced metafile", MetafileText(true), true},
      {"a Windows metafile", MetafileText(false), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QImage picture = RenderChartPreview(bytes(c.Bytes), QSize(240, 160));
    EXPECT_EQ(!picture.isNull(), c.Drawn);
    if (!picture.isNull()) {
      EXPECT_LE(picture.width(), 240);
      EXPECT_LE(picture.height(), 160);
    }
  }
  EXPECT_TRUE(RenderChartPreview(bytes(PreviewSvg), QSize(0, 90)).isNull()) << "no box";
  EXPECT_EQ(RenderChartPreview(bytes(MetafileText(false)), QSize(240, 160)).size(), QSize(240, 120))
      << "400 x 200 scaled to fit";
  // The seeds: three previews each, read as the preview file is read.
  std::size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QVX_FUZZ_DIR) + "/seeds/ChartPreviews")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TGraphList list(nullptr, TProjectType::ptQuelto3DComplete);
    for (int i = 0; i < 3; ++i) list.AddNewGraph().Save();
    (void)list.ReadPreviews(file);
    for (std::int32_t i = 0; i < 3; ++i) {
      const QImage picture = RenderChartPreview(list.Graph(i).Preview(), QSize(240, 160));
      if (!picture.isNull()) {
        EXPECT_TRUE(picture.width() <= 240 && picture.height() <= 160);
      }
    }
    ++seen;
  }
  EXPECT_GE(seen, 3u);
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
