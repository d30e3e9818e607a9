// The windows a view opens from its menus, with the tables' and curves' windows
// started as the program starts them, in the program's main window on the
// written box: the model view's "Filter" opens the filter dialog with its
// pages, the structure tables' items open the model tables (or say there is
// nothing to show), and "Create chart" on a picked node makes a chart of it.
#include <QApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QGuiApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/FrmCSCurves.h"
#include "features/curves/qt/FrmCurvesMain.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "features/reports/ReportCatalogue.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/VisualizationDataCSStructures.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "features/tables/TableDataCSStructures.h"
#include "features/tables/TreeNodeInfo.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/qt/FilterForm.h"
#include "features/tables/base/qt/FilterFrames.h"
#include "features/tables/base/qt/InfoForms.h"
#include "features/tables/base/qt/TabControlEx.h"
#include "features/tables/base/qt/TableGrid.h"
#include "features/tables/qt/FrmResultTable.h"
#include "model/Nodes.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/CrossSectionStructure.h"
#include "model/datamodel/ResultData.h"
#include "tests/support/SampleProjects.h"
#include "model/datamodel/Structure.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/DrawingManipulators.h"
#include "ui/views/HintInformation.h"
#include "ui/views/SelectionManipulators.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "ui/views/qt/FrmVisualizationStructures.h"
#include "ui/views/qt/PlasticPointsDialogs.h"
#include "ui/views/qt/SelectStructureForm.h"
#include "ui/views/qt/Plot.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/scene/VisualizationDataStructures.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/StepSelection.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {
namespace neighbour_windows_test {

// The tables', curves' and cross sections' windows as the program's start installs them, for the test's life.
struct ScopedNeighbourSubsystems {
  ScopedNeighbourSubsystems() {
    initializeReportCatalogue();
    initializeTablesQt();
    initializeCurvesQt();
    initializeSectionsQt();
  }
  ~ScopedNeighbourSubsystems() {
    finalizeSectionsQt();
    finalizeCurvesQt();
    finalizeTablesQt();
  }
};

// Runs AWhileShown on the modal window once it is shown, then closes it; AOpen opens it.
void WithModal(const std::function<void()>& AOpen, const std::function<void(QWidget&)>& AWhileShown) {
  bool seen = false;
  std::function<void()> poll;
  poll = [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      seen = true;
      // The window as the user sees it: its layout done, painted.
      QCoreApplication::processEvents();
      AWhileShown(*modal);
      modal->close();
      return;
    }
    QTimer::singleShot(20, poll);
  };
  QTimer::singleShot(0, poll);
  AOpen();
  EXPECT_TRUE(seen) << "no modal window was shown";
}

void SavePicture(QWidget& AWindow, const char* AName) {
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    AWindow.grab().save(QString::fromUtf8(dir) + "/" + AName + ".png");
}

template <class TWindow>
std::vector<TWindow*> ViewsOf(TVistarProjectManager& AProject) {
  std::vector<TWindow*> found;
  if (auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList()))
    for (std::int32_t i = 0; i < list->Count(); ++i)
      if (auto* window = dynamic_cast<TWindow*>(list->GetViews(i))) found.push_back(window);
  return found;
}

TEST(NeighbourWindowsTest, TheModelViewsFilterOpensTheDialogWithItsPagesAndTheStructureTablesTheirTables) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  f.RunEvents();
  view.PlotPanel()->repaint();
  view.AdjustMenus();
  ASSERT_TRUE(view.MenuAction("Filter")->isVisible());
  // The dialog's tabs are the view's filters, each page a widget of its own.
  int tabs = 0, tabHeight = 0;
  bool pageShown = false;
  WithModal([&] { view.MenuAction("Filter")->trigger(); },
            [&](QWidget& AModal) {
              auto* form = dynamic_cast<TFilterForm*>(&AModal);
              ASSERT_NE(form, nullptr) << AModal.metaObject()->className();
              tabs = form->TabControl().count();
              ASSERT_GE(form->ShownIndex(), 0);
              const auto* page = dynamic_cast<const TQtFilterFrame*>(
                  &form->Filters()[static_cast<std::size_t>(form->ShownIndex())]->FilterFrame());
              pageShown = page && page->Widget() && page->Widget()->isVisible();
              tabHeight = form->TabControl().height();
              SavePicture(AModal, "model-view-filter");
            });
  EXPECT_GE(tabs, 2) << "the coordinates and the values of the item";
  EXPECT_GT(tabHeight, 10) << "the tabs are seen";
  EXPECT_TRUE(pageShown);

  // The box has none of the structures of the tables' items: they are offered, not enabled, and say so when run.
  for (const char* item : {"Fixed-end anchors", "Node-to-node anchors", "Wells", "Drains", "Added mass"}) {
    EXPECT_TRUE(view.MenuAction(item)->isVisible()) << item;
    EXPECT_FALSE(view.MenuAction(item)->isEnabled()) << item;
  }
  view.MenuAction("Wells")->setEnabled(true);
  view.MenuAction("Wells")->trigger();
  EXPECT_NE(f.Said().find("There are no structures to show"), std::string::npos) << f.Said();
}

TEST(NeighbourWindowsTest, CreateChartOnAPickedNodeMakesAChartOfIt) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  const TNode node = view.GetVisualizationData()->DataModel()->Nodes().Get(1);
  ASSERT_TRUE(node);
  TPlotRecSymbolNode record;
  record.SetNode(node);
  view.PrepareCurvesEntries(&record);
  QAction* chart = view.CreateChartAction();
  ASSERT_TRUE(chart->isVisible());
  ASSERT_TRUE(view.UseInCurvesAction()->isVisible());
  const std::size_t before = ViewsOf<TFrmChart>(*f.Project()).size();
  // A soil node: the entry itself, or its soil item.
  if (chart->menu() && !chart->menu()->actions().isEmpty()) chart->menu()->actions().front()->trigger();
  else chart->trigger();
  f.RunEvents();
  const std::vector<TFrmChart*> charts = ViewsOf<TFrmChart>(*f.Project());
  ASSERT_EQ(charts.size(), before + 1) << f.Said();
  ASSERT_NE(charts.back()->Graph(), nullptr);
  // Its curve is named after the node and the quantity, in the legend as in the chart.
  ASSERT_EQ(charts.back()->Graph()->NrCurves(), 1);
  const std::string title = charts.back()->Graph()->Curves[0]->CurveTitle();
  EXPECT_NE(title.find("Node " + std::to_string(node.ID())), std::string::npos) << title;
  EXPECT_NE(title.find("|u|"), std::string::npos) << title;
  EXPECT_EQ(title.find("Curve"), std::string::npos) << title;
  charts.back()->Chart().PrepareToPaint();
  const QList<QLegendMarker*> markers = charts.back()->Chart().chart()->legend()->markers();
  ASSERT_FALSE(markers.isEmpty());
  EXPECT_EQ(markers.front()->label().toStdString(), title);
  SavePicture(f.Form(), "model-view-chart-of-a-node");
}

// The box with a pile, cut horizontally through the pile: the cut's project menu holds the model tables of a cut,
// its "&Table" opens the cut's table, the pointer over the cut names the element under it in the status bar, and
// its plastic-points dialog is there.
TEST(NeighbourWindowsTest, ASoilCutOpensItsTablesFromItsMenus) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3,
                            test::TSamplePile{2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ASSERT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  f.RunEvents();
  QMdiSubWindow* tab = f.Form().CurrentViewWindow();
  ASSERT_NE(tab, nullptr);
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(tab->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  cut->AdjustMenus();
  for (const char* item : {"General information", "Calculation information", "Step info"}) {
    ASSERT_NE(cut->MenuAction(item), nullptr) << item;
    EXPECT_TRUE(cut->MenuAction(item)->isVisible()) << item;
  }
  EXPECT_EQ(cut->MenuAction("Input nodes"), nullptr) << "a 3D cut has no input nodes";
  f.RunEvents();
  cut->PlotPanel()->repaint();
  SavePicture(f.Form(), "soil-cut");

  // The tree of the calculation information, a window of its own.
  cut->MenuAction("Calculation information")->trigger();
  f.RunEvents();
  QWidget* tree = nullptr;
  for (QWidget* window : QApplication::allWidgets())
    if (window->isVisible() && dynamic_cast<TTreeDataForm*>(window)) tree = window;
  ASSERT_NE(tree, nullptr) << f.Said();
  SavePicture(*tree, "soil-cut-calculation-information");
  tree->close();

  // The box's pile is soil: the structures per phase say there is nothing to show.
  ASSERT_NE(cut->MenuAction("Structures per phase"), nullptr);
  cut->MenuAction("Structures per phase")->trigger();
  f.RunEvents();
  EXPECT_NE(f.Said().find("There is no information to show"), std::string::npos) << f.Said();

  // The cut's own table of its current item.
  const std::size_t before = ViewsOf<TFrmResultTable>(*f.Project()).size();
  ASSERT_NE(cut->MenuAction("&Table"), nullptr);
  ASSERT_TRUE(cut->MenuAction("&Table")->isEnabled());
  cut->MenuAction("&Table")->trigger();
  f.RunEvents();
  const std::vector<TFrmResultTable*> tables = ViewsOf<TFrmResultTable>(*f.Project());
  ASSERT_EQ(tables.size(), before + 1) << f.Said();
  SavePicture(f.Form(), "soil-cut-table");

  // The element under the pointer in the status bar, and the plastic-points dialog.
  tab->showMaximized();
  f.RunEvents();
  cut->HandlePlotPanelMouseMove(cut->PlotPanel()->DrawingWidth() / 2, cut->PlotPanel()->DrawingHeight() / 2);
  EXPECT_FALSE(cut->StatusText(4).empty()) << "the cut's middle lies in the soil";
  EXPECT_NE(cut->PlasticPointsDialog(), nullptr);
}

// The node the plot picks at a pixel (as the tools pick: one pixel), or none.
std::int32_t NodeAt(TRenderer_Abstract& ARenderer, int X, int Y, int APickSize) {
  const std::unique_ptr<TPlotRecList> records = ARenderer.PlotRecsAt(X, Y, APickSize);
  const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(records ? FindFirstModelPlotRec(records.get()) : nullptr);
  return node && node->Node() ? node->Node().ID() : -1;
}

// Two pixels of the plot where the tools pick nodes of different numbers; false when none are found.
bool TwoNodePixels(TFrmVisualization& AView, QPoint& AFirst, QPoint& ASecond) {
  TRenderer_Abstract& renderer = *AView.PlotPanel()->Renderer();
  std::int32_t firstNode = -1;
  for (int y = 10; y < AView.PlotPanel()->DrawingHeight() - 10; y += 6)
    for (int x = 10; x < AView.PlotPanel()->DrawingWidth() - 10; x += 6) {
      const std::int32_t near = NodeAt(renderer, x, y, 3);
      if (near < 0 || near == firstNode || (firstNode >= 0 && (QPoint(x, y) - AFirst).manhattanLength() < 60)) continue;
      // The pixel of that node the tools pick.
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          if (NodeAt(renderer, x + dx, y + dy, 1) != near) continue;
          if (firstNode < 0) {
            firstNode = near;
            AFirst = QPoint(x + dx, y + dy);
          } else {
            ASecond = QPoint(x + dx, y + dy);
            return true;
          }
          dy = dx = 4;
        }
    }
  return false;
}

// The fixture's model view with its nodes drawn.
TFrmVisualizationModel& ViewWithNodes(test::MainWindowFixture& AFixture) {
  TFrmVisualizationModel& view = AFixture.View();
  view.mnuDisplayNodesClick();
  AFixture.RunEvents();
  view.PlotPanel()->repaint();
  return view;
}

// The value cell of the row captioned ACaption in the tree (depth first); empty when none.
std::string TreeValue(const TTreeNodeInfo& ANode, const std::string& ACaption) {
  if (ANode.Strings().size() >= 2 && ANode.Strings()[0] == ACaption) return ANode.Strings()[1];
  for (int i = 0; i < ANode.ChildCount(); ++i)
    if (std::string value = TreeValue(*ANode.GetChild(i), ACaption); !value.empty()) return value;
  return {};
}

// "Distance measurement" in the model view, two nodes picked: the tree of the measured distance is shown. On the
// step files and on the database alone it measures the same elongation, which the step's displacements make.
TEST(NeighbourWindowsTest, MeasuringBetweenTwoPickedNodesShowsTheDistanceTree) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  std::string elongations[2];
  for (const bool databaseAlone : {false, true}) {
    SCOPED_TRACE(databaseAlone ? "the database alone" : "the step files");
    ScopedNeighbourSubsystems subsystems;
    test::MainWindowFixture f(TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, false,
                              false, databaseAlone, !databaseAlone);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    TFrmVisualizationModel& view = ViewWithNodes(f);
    QPoint first, second;
    ASSERT_TRUE(TwoNodePixels(view, first, second)) << "the nodes are drawn";
    ASSERT_NE(view.MenuAction("&Distance measurement..."), nullptr);
    ASSERT_TRUE(view.MenuAction("&Distance measurement...")->isVisible());
    view.MenuAction("&Distance measurement...")->trigger();
    auto* tool = dynamic_cast<TManipulatorDistanceMes*>(view.ManipulatorList().ActiveManipulator());
    ASSERT_NE(tool, nullptr) << "the item starts the measuring tool";
    // The hint box's item starts its tool the same way.
    view.MenuAction("&Hint box")->trigger();
    EXPECT_NE(dynamic_cast<TManipulatorHint*>(view.ManipulatorList().ActiveManipulator()), nullptr);
    view.MenuAction("&Distance measurement...")->trigger();
    ASSERT_EQ(view.ManipulatorList().ActiveManipulator(), tool);
    const auto trees = [] {
      std::vector<TTreeDataForm*> shown;
      for (QWidget* window : QApplication::allWidgets())
        if (auto* tree = dynamic_cast<TTreeDataForm*>(window); tree && tree->isVisible()) shown.push_back(tree);
      return shown;
    };
    const std::size_t before = trees().size();
    for (const QPoint& point : {first, second}) {
      tool->MouseDown(TManMouseButton::mmbLeft, {}, point.x(), point.y());
      tool->MouseUp(point.x(), point.y());
    }
    f.RunEvents();
    const std::vector<TTreeDataForm*> shown = trees();
    ASSERT_EQ(shown.size(), before + 1) << f.Said();
    SavePicture(*shown.back(), databaseAlone ? "distance-measurement-database" : "distance-measurement");
    elongations[databaseAlone] = TreeValue(shown.back()->Root(), "Elongation");
    // Not 0.000 in any notation of numbers.
    EXPECT_TRUE(std::any_of(elongations[databaseAlone].begin(), elongations[databaseAlone].end(), [](char c) {
      return c >= '1' && c <= '9';
    })) << elongations[databaseAlone];
    shown.back()->close();
  }
  EXPECT_EQ(elongations[1], elongations[0]);
}

// The captions of the open curves manager's chart list, as it shows them now.
std::vector<std::string> ListedCharts() {
  std::vector<std::string> captions;
  if (TChartMainForm* window = CurvesManagerWindow())
    for (int i = 0; i < window->CurveList().topLevelItemCount(); ++i)
      captions.push_back(window->CurveList().topLevelItem(i)->text(0).toStdString());
  return captions;
}

// The project closed and opened again from its file, and the curves manager opened from its model view.
void ReopenTheProjectAndOpenTheCurvesManager(test::MainWindowFixture& f) {
  f.Form().CloseActiveProject(false);
  f.RunEvents();
  ASSERT_EQ(f.Project(), nullptr);
  ASSERT_TRUE(f.Form().OpenSelectedProject(f.ProjectFile(), -1, TCallType::cltProjectFile)) << f.Said();
  f.RunEvents();
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.View().MenuAction("C&urves manager...")->trigger();
  f.RunEvents();
  ASSERT_NE(CurvesManagerWindow(), nullptr);
}

// "Create chart" as the view offers it now: the entry itself, or the first item of its sub-menu (a soil node).
void TriggerCreateChart(TFrmVisualizationModel& AView) {
  QAction* chart = AView.CreateChartAction();
  if (chart->menu() && !chart->menu()->actions().isEmpty()) chart->menu()->actions().front()->trigger();
  else chart->trigger();
}

// The main window's "Save chart" on the active tab, a chart: the chart's title.
std::string SaveTheActiveChart(test::MainWindowFixture& AFixture) {
  QMdiSubWindow* tab = AFixture.Form().CurrentViewWindow();
  auto* window = tab ? dynamic_cast<TFrmChart*>(tab->widget()) : nullptr;
  if (!window || !window->Graph()) {
    ADD_FAILURE() << "no chart window: " << AFixture.Said();
    return {};
  }
  QAction* save = AFixture.Form().NamedControl("btnSaveChart");
  if (!save || !save->isEnabled()) {
    ADD_FAILURE() << "no \"Save chart\" for the chart's tab";
    return {};
  }
  save->trigger();
  AFixture.RunEvents();
  EXPECT_TRUE(window->Graph()->OnDisk());
  return window->Graph()->GetChartTitle();
}

// "Create chart" on node 1 of the active model view, then the main window's "Save chart" on the chart's tab: the
// chart's title.
std::string MakeAndSaveAChart(test::MainWindowFixture& AFixture) {
  TFrmVisualizationModel& view = AFixture.View();
  EXPECT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  TPlotRecSymbolNode record;
  record.SetNode(view.GetVisualizationData()->DataModel()->Nodes().Get(1));
  view.PrepareCurvesEntries(&record);
  TriggerCreateChart(view);
  AFixture.RunEvents();
  return SaveTheActiveChart(AFixture);
}

void ShowTheModelView(test::MainWindowFixture& AFixture) {
  for (QMdiSubWindow* tab : AFixture.Form().findChildren<QMdiSubWindow*>())
    if (dynamic_cast<TFrmVisualizationModel*>(tab->widget()))
      if (QMdiArea* area = tab->mdiArea()) area->setActiveSubWindow(tab);
  AFixture.RunEvents();
}

// A chart made from a picked node and saved joins the project's charts: the project opened again has it, and the
// curves manager's list shows a chart saved while it is open.
TEST(NeighbourWindowsTest, AChartMadeInAViewAndSavedIsKeptWithTheProject) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  // The curves manager not opened before: the charts file is read when the chart is made.
  const std::string first = MakeAndSaveAChart(f);
  ASSERT_FALSE(first.empty());
  SavePicture(f.Form(), "saved-chart");
  ASSERT_NO_FATAL_FAILURE(ReopenTheProjectAndOpenTheCurvesManager(f));
  std::vector<std::string> listed = ListedCharts();
  EXPECT_NE(std::find(listed.begin(), listed.end(), first), listed.end()) << first;

  // A second chart saved while the curves manager is open shows in its list.
  ShowTheModelView(f);
  ASSERT_NE(f.ViewOrNull(), nullptr);
  const std::string second = MakeAndSaveAChart(f);
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, first);
  listed = ListedCharts();
  EXPECT_NE(std::find(listed.begin(), listed.end(), second), listed.end()) << second;
  if (TChartMainForm* window = CurvesManagerWindow()) {
    SavePicture(*window, "curves-manager-with-the-saved-charts");
    window->close();
  }
  f.RunEvents();
}

// A cross section's "Cross section curves" over the steps chosen, saved with the main window's "Save chart": the
// project opened again lists the chart in the curves manager, beside a chart made by "Create chart".
TEST(NeighbourWindowsTest, ASavedCrossSectionCurvesChartIsKeptWithTheProject) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  const std::string made = MakeAndSaveAChart(f);
  ASSERT_FALSE(made.empty());
  ASSERT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  f.RunEvents();
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(f.Form().CurrentViewWindow()->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  cut->AdjustMenus();
  QAction* curves = cut->MenuAction("Cross section curves");
  ASSERT_TRUE(curves && curves->isVisible());
  // The steps dialog answered with two steps of the last phase.
  CsCurvesStepChooser() = [](QWidget*, const TVisualizationProject_Abstract&, const TStepSelectionProperties*) {
    auto selection = std::make_unique<TStepSelectionProperties>();
    selection->PhaseSelectionStyle = TPhaseSelectionStyle::pssAllSteps;
    return std::make_pair(std::vector<std::int32_t>{4, 5}, std::move(selection));
  };
  curves->trigger();
  CsCurvesStepChooser() = {};
  f.RunEvents();
  auto* window = dynamic_cast<TFormCSCurves*>(f.Form().CurrentViewWindow()->widget());
  ASSERT_NE(window, nullptr) << f.Said();
  ASSERT_GT(window->GetGraph().NrCurves(), 0);
  QAction* save = f.Form().NamedControl("btnSaveChart");
  ASSERT_TRUE(save && save->isVisible() && save->isEnabled());
  save->trigger();
  f.RunEvents();
  const std::string saved = window->GetGraph().GetChartTitle();
  EXPECT_TRUE(window->GetGraph().OnDisk());
  SavePicture(f.Form(), "saved-cross-section-curves");
  ASSERT_NO_FATAL_FAILURE(ReopenTheProjectAndOpenTheCurvesManager(f));
  const std::vector<std::string> listed = ListedCharts();
  EXPECT_NE(std::find(listed.begin(), listed.end(), made), listed.end()) << made;
  EXPECT_NE(std::find(listed.begin(), listed.end(), saved), listed.end())
      << saved << " in " << ::testing::PrintToString(listed);
  if (TChartMainForm* manager = CurvesManagerWindow()) {
    SavePicture(*manager, "curves-manager-with-the-cross-section-curves");
    manager->close();
  }
  f.RunEvents();
}

// "Select for curves" on a picked node makes the view's node and stress-point selector the tool (the main window
// leaves that to the view), and a click with it on another node adds that node to the curve points.
TEST(NeighbourWindowsTest, SelectForCurvesActivatesTheSelectorWhoseClickAddsCurvePoints) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = ViewWithNodes(f);
  QPoint first, second;
  ASSERT_TRUE(TwoNodePixels(view, first, second)) << "the nodes are drawn";
  const auto selectorActive = [&view] {
    return dynamic_cast<TManipulatorNodeStressPointSelector*>(view.ManipulatorList().ActiveManipulator()) != nullptr;
  };
  ASSERT_FALSE(selectorActive());
  const TNode node = view.GetVisualizationData()->DataModel()->Nodes().Get(1);
  TPlotRecSymbolNode record;
  record.SetNode(node);
  view.PrepareCurvesEntries(&record);
  QAction* curves = view.UseInCurvesAction();
  ASSERT_TRUE(curves->isVisible());
  if (curves->menu() && !curves->menu()->actions().isEmpty()) curves->menu()->actions().front()->trigger();
  else curves->trigger();
  EXPECT_TRUE(selectorActive()) << "the selector is the tool";
  TSelectionManager* selection = f.Project()->SelectionManager();
  ASSERT_NE(selection, nullptr);
  const std::int32_t before = selection->ActiveCurvePoints().Count();
  auto* selector = dynamic_cast<TManipulatorNodeStressPointSelector*>(view.ManipulatorList().ActiveManipulator());
  ASSERT_NE(selector, nullptr);
  selector->MouseDown(TManMouseButton::mmbLeft, {}, second.x(), second.y());
  selector->MouseUp(second.x(), second.y());
  f.RunEvents();
  EXPECT_EQ(selection->ActiveCurvePoints().Count(), before + 1) << "the clicked node is a curve point";
  SavePicture(f.Form(), "select-for-curves");
}

// The shown window of the kind T made last (null for none).
template <class T>
T* LastShown() {
  T* found = nullptr;
  const QWidgetList windows = QApplication::allWidgets();
  for (QWidget* window : windows)
    if (auto* shown = dynamic_cast<T*>(window); shown && shown->isVisible()) found = shown;
  return found;
}

// How many windows of the kind T are shown.
template <class T>
std::size_t ShownCount() {
  const QWidgetList windows = QApplication::allWidgets();
  return static_cast<std::size_t>(std::count_if(windows.begin(), windows.end(), [](QWidget* AWindow) {
    return AWindow->isVisible() && dynamic_cast<T*>(AWindow);
  }));
}

void ActivateTab(test::MainWindowFixture& AFixture, QWidget& AView) {
  for (QMdiSubWindow* tab : AFixture.Form().findChildren<QMdiSubWindow*>())
    if (tab->widget() == &AView)
      if (QMdiArea* area = tab->mdiArea()) area->setActiveSubWindow(tab);
  AFixture.RunEvents();
}

// The structure cut's table is the plates' "Table of forces", and its first rows show, as text, the coordinates
// of the points the cut's chart is drawn through and the values it draws there.
void ExpectTheCutsTableShowsItsChart(TFormVisualizationCSStructures& AWall, TFrmResultTable& ATable) {
  auto* data = dynamic_cast<TTableDataCSStructures*>(&ATable.TableData());
  ASSERT_NE(data, nullptr);
  const TReportInformation& item = data->TableType();
  EXPECT_EQ(item.FDescription, "Table of forces") << "the plates' table, not the geogrids'";
  TTableManager* table = ATable.TableGrid().TableManager();
  ASSERT_NE(table, nullptr);
  const TContourType shown = AWall.DisplayManager()->DisplayType().GetLeadingContourType();
  // The column of a result, by its header (results the step does not hold have none).
  const auto columnOf = [&](TContourType AType) {
    for (int c = 2; c < table->ColumnList().Count(); ++c)
      if (table->ColumnList()[c]->Header() == ContourTypeReportNames()[AType]) return c;
    return -1;
  };
  const int x = columnOf(TContourType::ctX), y = columnOf(TContourType::ctY), value = columnOf(shown);
  ASSERT_GE(x, 0);
  ASSERT_GE(y, 0);
  ASSERT_GE(value, 0) << "the table has the chart's value";
  ASSERT_LT(value, table->ColumnList().Count());
  // The chart's points, in the order of its cuts, of the structures the table lists.
  const std::vector<std::int32_t>& listed = data->StructureIndices();
  std::vector<const TCSStructurePoint*> drawn;
  for (const TCrossSectionStructure* cut :
       AWall.GetVisualizationDataCSStructures()->CrossSectionData().CrossSectionStructureList())
    if (cut->Structure() && cut->Structure()->Enabled() &&
        std::find(listed.begin(), listed.end(), cut->Structure()->GlobalID()) != listed.end())
      for (std::int32_t i = 0; i < cut->NrPoints(); ++i) drawn.push_back(&cut->GetPoint(i));
  ASSERT_EQ(static_cast<int>(drawn.size()), table->RowCount()) << "a row per point of the chart";
  ASSERT_GE(drawn.size(), 3u);
  const auto text = [&](int AColumn, double AValue) {
    return table->ColumnList()[AColumn]->ColumnFormatter()->DoubleAsString(AValue);
  };
  bool nonZero = false;
  for (int r = 0; r < 3; ++r) {
    const TCSStructurePoint& point = *drawn[static_cast<std::size_t>(r)];
    const double chartValue = point.StructureResults[static_cast<std::size_t>(shown)];
    nonZero = nonZero || chartValue != 0;
    EXPECT_EQ(table->ColumnList()[x]->GetAsString(r), text(x, point.Coord.X)) << r;
    EXPECT_EQ(table->ColumnList()[y]->GetAsString(r), text(y, point.Coord.Y)) << r;
    EXPECT_EQ(table->ColumnList()[value]->GetAsString(r), text(value, chartValue)) << r;
    EXPECT_NEAR(table->ColumnList()[value]->GetAsDouble(r), chartValue, 1e-9) << r;
  }
  EXPECT_TRUE(nonZero) << "the sample's wall carries forces";
  // The sample's step files hold no force envelopes: the table has no columns of them (rather than columns of
  // zeros), and its forces are the writer's field at the cut points.
  for (int c = 0; c < table->ColumnList().Count(); ++c)
    EXPECT_EQ(table->ColumnList()[c]->Header().find(",min"), std::string::npos) << table->ColumnList()[c]->Header();
  for (const TContourType envelope :
       {TContourType::ctPlaneStructureN11_EnvelopeMin, TContourType::ctPlaneStructureN11_EnvelopeMax,
        TContourType::ctPlaneStructureM11_EnvelopeMax})
    EXPECT_FALSE(AWall.ProjectManager()->DataModel()->ResultData()->IsContourTypePresent(envelope));
  const std::int32_t last = test::SamplePhases().back().LastStep;
  for (const auto& [type, component] :
       {std::pair{TContourType::ctPlaneStructureN11, 0}, std::pair{TContourType::ctPlaneStructureN22, 1},
        std::pair{TContourType::ctPlaneStructureQ12, 2}}) {
    const int column = columnOf(type);
    ASSERT_GE(column, 0) << ContourTypeReportNames()[type];
    for (int r = 0; r < table->RowCount(); ++r) {
      const TCSStructurePoint& point = *drawn[static_cast<std::size_t>(r)];
      EXPECT_NEAR(table->ColumnList()[column]->GetAsDouble(r),
                  test::SampleStructureForce({point.Coord.X, point.Coord.Y, point.Coord.Z}, last, component), 1e-3)
          << r;
    }
  }
}

// The box with a pile and a wall, worked as a user works it in the main window: a horizontal cut through both, the
// cut's soil table and its structures per phase from its menus, the wall's structure cut with its table, a distance
// measured between two nodes clicked in the model view, a chart of a node chosen with the view's popup, saved; the
// project opened again lists the chart in the curves manager, which shows it.
// A cut that shows plastic points (the model view's Stresses > Plastic points) tables the stress points of its
// elements with each one's state by name, as the model's table of plastic points does, not a state code spread
// between them as a number: the strip's step files state every point elastic. The box's state none: it offers no
// plastic points.
TEST(NeighbourWindowsTest, ACutShowingPlasticPointsTablesItsStressPointsStatesByName) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  {
    test::MainWindowFixture box;
    ASSERT_NE(box.ViewOrNull(), nullptr) << box.Said();
    QAction* plastic = box.FindAction({"&Stresses", "Plastic points"});
    EXPECT_TRUE(!plastic || !plastic->isVisible() || !plastic->isEnabled());
  }
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  QAction* plastic = f.FindAction({"&Stresses", "Plastic points"});
  ASSERT_NE(plastic, nullptr);
  ASSERT_TRUE(plastic->isVisible() && plastic->isEnabled());
  plastic->trigger();
  f.RunEvents();
  ASSERT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cst2D 0 0.5 0 2 0.5 0")"), "");
  f.RunEvents();
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(f.Form().CurrentViewWindow()->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  cut->AdjustMenus();
  ASSERT_NE(cut->MenuAction("&Table"), nullptr);
  cut->MenuAction("&Table")->trigger();
  f.RunEvents();
  const std::vector<TFrmResultTable*> tables = ViewsOf<TFrmResultTable>(*f.Project());
  ASSERT_EQ(tables.size(), 1u) << f.Said();
  const TTableManager* manager = tables.back()->TableGrid().TableManager();
  ASSERT_NE(manager, nullptr);
  const TColumn* status = nullptr;
  for (int i = 0; i < manager->ColumnList().Count(); ++i)
    if (manager->ColumnList()[i]->Header() == "Status") status = manager->ColumnList()[i];
  ASSERT_NE(status, nullptr) << "a Status column";
  ASSERT_GT(status->Count(), 0);
  // The sample's stress points are all elastic.
  for (int row = 0; row < status->Count(); ++row) EXPECT_EQ(status->GetAsString(row), "Elastic") << "row " << row;
  SavePicture(f.Form(), "cut-table-of-plastic-points");
}

TEST(NeighbourWindowsTest, TheBoxWithAPileFromItsCutsTablesAndADistanceToAChartKeptWithTheProject) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3,
                            test::TSamplePile{0, 2, 2}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& model = f.View();
  TVistarViewList& list = *dynamic_cast<TVistarViewList*>(f.Project()->ViewList());

  // The cut through the pile and the wall, and its soil table from its "&Table".
  ASSERT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  f.RunEvents();
  QMdiSubWindow* cutTab = f.Form().CurrentViewWindow();
  auto* cut = cutTab ? dynamic_cast<TFrmVisualizationCrossSection*>(cutTab->widget()) : nullptr;
  ASSERT_NE(cut, nullptr) << f.Said();
  cut->AdjustMenus();
  cut->PlotPanel()->repaint();
  SavePicture(f.Form(), "box-with-a-pile-1-cut");
  ASSERT_NE(cut->MenuAction("&Table"), nullptr);
  ASSERT_TRUE(cut->MenuAction("&Table")->isEnabled());
  cut->MenuAction("&Table")->trigger();
  f.RunEvents();
  const std::vector<TFrmResultTable*> soilTables = ViewsOf<TFrmResultTable>(*f.Project());
  ASSERT_EQ(soilTables.size(), 1u) << f.Said();
  EXPECT_EQ(soilTables.back()->TableData().ClassName(), "TTableDataCrossSection");
  SavePicture(f.Form(), "box-with-a-pile-2-soil-table");

  // The cut's structures per phase: the wall, the geogrid, the anchors and the beam, in a table window.
  ActivateTab(f, *cut);
  ASSERT_NE(cut->MenuAction("Structures per phase"), nullptr);
  cut->MenuAction("Structures per phase")->trigger();
  f.RunEvents();
  auto* perPhase = LastShown<TFrmModelTable>();
  ASSERT_NE(perPhase, nullptr) << f.Said();
  EXPECT_TRUE(perPhase->TabelDataModel().HasData());
  EXPECT_GE(perPhase->Grids().size(), 2u) << "a page per kind of structure";
  SavePicture(*perPhase, "box-with-a-pile-3-structures-per-phase");
  perPhase->close();
  f.RunEvents();

  // The wall shown on the cut and selected: its structure cut, and that cut's table from its "&Table".
  ActivateTab(f, *cut);
  cut->MenuAction("Show structure on cross section")->trigger();
  f.RunEvents();
  TSelectionManager& selection = *f.Project()->SelectionManager();
  ASSERT_TRUE(selection.SelectStructuralElementAll({TModelComponentType::esPlate},
                                                   &cut->GetVisualizationDataCrossSection()->VisibilityManager()));
  cut->HandleSelection(nullptr);
  f.RunEvents();
  const std::vector<TFormVisualizationCSStructures*> structureCuts =
      ViewsOf<TFormVisualizationCSStructures>(*f.Project());
  ASSERT_EQ(structureCuts.size(), 1u) << f.Said();
  TFormVisualizationCSStructures& wall = *structureCuts.back();
  wall.AdjustMenus();
  wall.PlotPanel()->repaint();
  SavePicture(f.Form(), "box-with-a-pile-4-structure-cut");
  ASSERT_NE(wall.MenuAction("&Table"), nullptr);
  ASSERT_TRUE(wall.MenuAction("&Table")->isEnabled());
  wall.MenuAction("&Table")->trigger();
  f.RunEvents();
  const std::vector<TFrmResultTable*> tables = ViewsOf<TFrmResultTable>(*f.Project());
  ASSERT_EQ(tables.size(), 2u) << f.Said();
  EXPECT_EQ(tables.back()->TableData().ClassName(), "TTableDataCSStructures");
  ExpectTheCutsTableShowsItsChart(wall, *tables.back());
  // Each plate element is named once on its group's first line, as a copy of the table reads it: "Element 1-13
  // (Plate)", its number not repeated after it.
  {
    TTableManager& table = *tables.back()->TableGrid().TableManager();
    const std::vector<std::string> text = table.GetContentAsText(0, 0, 0, 0, FormattedTextToPlainText);
    ASSERT_EQ(text.size(), 2u);
    EXPECT_NE(text[1].find("Element "), std::string::npos) << text[1];
    EXPECT_EQ(text[1].find("(El."), std::string::npos) << text[1];
  }
  SavePicture(f.Form(), "box-with-a-pile-5-structure-table");
  SavePicture(*tables.back(), "box-with-a-pile-5-structure-table-window");

  // Two nodes clicked with "Distance measurement" in the model view: the tree of their distance.
  ActivateTab(f, model);
  model.mnuDisplayNodesClick();
  f.RunEvents();
  model.PlotPanel()->repaint();
  QPoint first, second;
  ASSERT_TRUE(TwoNodePixels(model, first, second)) << "the nodes are drawn";
  model.MenuAction("&Distance measurement...")->trigger();
  ASSERT_NE(dynamic_cast<TManipulatorDistanceMes*>(model.ManipulatorList().ActiveManipulator()), nullptr);
  const std::size_t trees = ShownCount<TTreeDataForm>();
  for (const QPoint& point : {first, second}) {
    QTest::mouseClick(model.PlotPanel(), Qt::LeftButton, {}, point);
    f.RunEvents();
  }
  auto* distance = LastShown<TTreeDataForm>();
  ASSERT_NE(distance, nullptr) << f.Said();
  EXPECT_EQ(ShownCount<TTreeDataForm>(), trees + 1);
  SavePicture(*distance, "box-with-a-pile-6-distance");
  distance->close();
  f.RunEvents();

  // The view's popup over the first node: its "Create chart" makes a chart of it, which the main window saves.
  QContextMenuEvent popup(QContextMenuEvent::Mouse, first, model.PlotPanel()->mapToGlobal(first));
  QCoreApplication::sendEvent(model.PlotPanel(), &popup);
  f.RunEvents();
  ASSERT_TRUE(model.CreateChartAction()->isVisible()) << "the popup's pick is a node";
  if (QMenu* shown = LastShown<QMenu>()) shown->hide();
  TriggerCreateChart(model);
  f.RunEvents();
  const std::string chart = SaveTheActiveChart(f);
  ASSERT_FALSE(chart.empty());
  SavePicture(f.Form(), "box-with-a-pile-7-chart");
  EXPECT_GE(list.Count(), 6) << "the model view, the two cuts, their tables and the chart";

  // Closed and opened again: the curves manager lists the chart and shows it.
  ASSERT_NO_FATAL_FAILURE(ReopenTheProjectAndOpenTheCurvesManager(f));
  TChartMainForm* manager = CurvesManagerWindow();
  const std::vector<std::string> listed = ListedCharts();
  const auto at = std::find(listed.begin(), listed.end(), chart);
  ASSERT_NE(at, listed.end()) << chart;
  manager->CurveList().setCurrentItem(manager->CurveList().topLevelItem(static_cast<int>(at - listed.begin())));
  f.RunEvents();
  SavePicture(*manager, "box-with-a-pile-8-reopened-curves-manager");
  auto* show = manager->findChild<QPushButton*>("btnShowChart");
  ASSERT_NE(show, nullptr);
  ASSERT_TRUE(show->isEnabled());
  QTest::mouseClick(show, Qt::LeftButton);
  f.RunEvents();
  const std::vector<TFrmChart*> charts = ViewsOf<TFrmChart>(*f.Project());
  ASSERT_EQ(charts.size(), 1u) << f.Said();
  ASSERT_NE(charts.back()->Graph(), nullptr);
  EXPECT_EQ(charts.back()->Graph()->GetChartTitle(), chart);
  manager->close();
  f.RunEvents();
  SavePicture(f.Form(), "box-with-a-pile-9-reopened-chart");
}

// "Structures..." of the model view opens the view of one kind of the box's structures; its "Table" over a force
// plot opens the force table of that kind: the plates' table of forces with moments, the geogrids' table of
// membrane forces, the embedded beams' table with skin friction.
TEST(NeighbourWindowsTest, AStructuresViewsTableIsTheForceTableOfItsKind) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  struct TCase {
    test::TSampleKind Sample;
    TStructureType Kind;
    std::int32_t Plot;
    std::int32_t Table;
    const char* Picture;
  };
  const TCase cases[] = {
      {test::TSampleKind::skBox, TStructureType::fsPlate, 145, 372, "structures-plate-table"},
      {test::TSampleKind::skBox, TStructureType::fsGeoGrid, 140, 258, "structures-geogrid-table"},
      {test::TSampleKind::skBox, TStructureType::fsGeoGrid, 720, 428, "structures-geogrid-plastic-points-table"},
      {test::TSampleKind::skBox, TStructureType::fsEmbeddedPile, 351, 231, "structures-embedded-beam-table"},
      {test::TSampleKind::skStrip, TStructureType::fsPlate2D, 352, 347, "structures-strip-plate-table"}};
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Picture);
    test::MainWindowFixture f(c.Sample, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
    QAction* structures = f.View().MenuAction(kStructuresItem);
    ASSERT_NE(structures, nullptr);
    ASSERT_TRUE(structures->isEnabled());
    const TStructureTypeChooser installed = SetStructureTypeChooser([&](TStructureTypeSet) {
      return TStructureChoice{TStructureChoiceAction::scView, c.Kind};
    });
    structures->trigger();
    f.RunEvents();
    SetStructureTypeChooser(installed);
    QMdiSubWindow* tab = f.Form().CurrentViewWindow();
    auto* view = tab && tab != modelTab ? dynamic_cast<TFrmVisualizationStructures*>(tab->widget()) : nullptr;
    ASSERT_NE(view, nullptr) << f.Said();
    view->DisplayManager()->SetDisplayType(&catalogue.Items(catalogue.IndexOfID(c.Plot)));
    view->AdjustMenus();
    QAction* table = view->MenuAction("&Table");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isVisible());
    table->trigger();
    f.RunEvents();
    const std::vector<TFrmTableStructures*> tables = ViewsOf<TFrmTableStructures>(*f.Project());
    ASSERT_EQ(tables.size(), 1u);
    TFrmTableStructures& shown = *tables.back();
    EXPECT_EQ(shown.TableData().TableType().FID, c.Table) << shown.TableData().TableType().FDescription;
    TTableManager* rows = shown.TableGrid().TableManager();
    ASSERT_NE(rows, nullptr);
    EXPECT_GT(rows->RowCount(), 0) << "the kind's structures are listed";
    ActivateTab(f, shown);
    SavePicture(f.Form(), c.Picture);
  }
}

// The box's anchors through the program's own structure picker: "Structures..." lists the kinds the model has; the
// anchors' entry and "View" select every anchor of the kind and show what there is of them (an anchor is a single
// spring, which a structures view has nothing to draw over): the node-to-node anchors' table of the selection, the
// spring force of a fixed-end anchor.
TEST(NeighbourWindowsTest, TheStructurePickersAnchorsShowTheirTableOrTheirSpringForce) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  struct TCase {
    TStructureType Kind;
    bool Table;
    const char* Picture;
  };
  const TCase cases[] = {{TStructureType::fsNodeToNodeAnchor, true, "structures-picker-node-to-node-anchors"},
                         {TStructureType::fsPointSupport, false, "structures-picker-fixed-end-anchors"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Picture);
    test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {},
                              true);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    QAction* structures = f.View().MenuAction(kStructuresItem);
    ASSERT_NE(structures, nullptr);
    ASSERT_TRUE(structures->isEnabled());
    InstallSelectStructureForm();
    std::vector<std::string> offered;
    bool chosen = false;
    std::string answer;
    std::function<void()> watch;
    watch = [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || dynamic_cast<TSelectStructureForm*>(modal)) {
        QTimer::singleShot(20, watch);
        return;
      }
      QCoreApplication::processEvents();
      answer =
          dynamic_cast<TFrmSpringForceInformationDialog*>(modal) ? "spring force" : modal->windowTitle().toStdString();
      SavePicture(*modal, c.Picture);
      modal->close();
    };
    WithModal([&] { structures->trigger(); },
              [&](QWidget& AModal) {
                auto* form = dynamic_cast<TSelectStructureForm*>(&AModal);
                ASSERT_NE(form, nullptr) << AModal.metaObject()->className();
                QListWidget* list = form->StructureList();
                for (int row = 0; row < list->count(); ++row) {
                  offered.push_back(list->item(row)->text().toStdString());
                  if (list->item(row)->data(Qt::UserRole).toInt() == static_cast<int>(c.Kind)) {
                    list->setCurrentRow(row);
                    chosen = true;
                  }
                }
                SavePicture(AModal, (std::string(c.Picture) + "-picker").c_str());
                if (!chosen) return;
                // The answer comes as a window of its own once the picker is gone.
                if (!c.Table) QTimer::singleShot(0, watch);
                QTest::mouseClick(form->ViewButton(), Qt::LeftButton);
              });
    f.RunEvents();
    ASSERT_TRUE(chosen) << "offered: " << ::testing::PrintToString(offered);
    EXPECT_GE(offered.size(), 4u) << "the box's plates, geogrids, anchors and embedded beams";
    EXPECT_TRUE(ViewsOf<TFrmVisualizationStructures>(*f.Project()).empty());
    const std::vector<TFrmTableStructures*> tables = ViewsOf<TFrmTableStructures>(*f.Project());
    if (!c.Table) {
      EXPECT_EQ(answer, "spring force");
      EXPECT_TRUE(tables.empty());
      continue;
    }
    ASSERT_EQ(tables.size(), 1u) << f.Said();
    TTableManager* rows = tables.back()->TableGrid().TableManager();
    ASSERT_NE(rows, nullptr);
    EXPECT_GT(rows->RowCount(), 0) << "the anchors are listed";
    ActivateTab(f, *tables.back());
    SavePicture(f.Form(), c.Picture);
  }
}

// The model tables' items of "&Stresses", clicked in the menu bar: enabled exactly for the kinds of structures the
// sample has (the box both kinds of anchors, the strip a node-to-node anchor; neither wells, drains nor added
// masses), each opening the table of its structures.
TEST(NeighbourWindowsTest, TheStressesMenusStructureTablesFollowTheStructuresOfTheProject) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  struct TCase {
    test::TSampleKind Sample;
    std::vector<const char*> Enabled;
    const char* Picture;
  };
  const TCase cases[] = {
      {test::TSampleKind::skBox, {"Fixed-end anchors", "Node-to-node anchors"}, "stresses-anchors-box"},
      {test::TSampleKind::skStrip, {"Node-to-node anchors"}, "stresses-anchors-strip"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Picture);
    test::MainWindowFixture f(c.Sample, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    ASSERT_EQ(f.View().HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
    f.RunEvents();
    for (const char* item : {"Fixed-end anchors", "Node-to-node anchors", "Wells", "Drains", "Added mass"}) {
      SCOPED_TRACE(item);
      QAction* action = f.FindAction({"&Stresses", item});
      ASSERT_NE(action, nullptr);
      const bool expected = std::find_if(c.Enabled.begin(), c.Enabled.end(), [&](const char* AEnabled) {
                              return std::string(AEnabled) == item;
                            }) != c.Enabled.end();
      EXPECT_EQ(action->isEnabled(), expected);
      if (!expected) continue;
      QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
      const std::size_t before = ViewsOf<TFrmTableStructures>(*f.Project()).size();
      action->trigger();
      f.RunEvents();
      const std::vector<TFrmTableStructures*> tables = ViewsOf<TFrmTableStructures>(*f.Project());
      ASSERT_EQ(tables.size(), before + 1) << f.Said();
      TTableManager* rows = tables.back()->TableGrid().TableManager();
      ASSERT_NE(rows, nullptr);
      EXPECT_GT(rows->RowCount(), 0) << "the structures of the kind are listed";
      ActivateTab(f, *tables.back());
      // Its window's menus offer the kind's table once, under the catalogue's caption: the 2D model's own item, not
      // beside it the 3D item's told apart by a number or by an item made for curves.
      std::string kindTable = std::string("Table of ") + item;
      kindTable[9] = static_cast<char>(std::tolower(static_cast<unsigned char>(kindTable[9])));
      std::vector<std::string> offered;
      for (QAction* bar : f.Form().menuBar()->actions())
        if (bar->isVisible() && bar->menu())
          for (QAction* entry : bar->menu()->actions())
            if (entry->isVisible() && entry->text().startsWith(QString::fromStdString(kindTable)))
              offered.push_back(entry->text().toStdString());
      EXPECT_EQ(offered, std::vector<std::string>{kindTable});
      SavePicture(f.Form(), (std::string(c.Picture) + "-" + item).c_str());
      if (QMdiArea* area = modelTab->mdiArea()) area->setActiveSubWindow(modelTab);
      f.RunEvents();
    }
  }
}

// How many soil elements the view's visibility manager shows.
std::int32_t VisibleSoilElements(TFrmVisualizationModel& AView) {
  TVisualizationData& data = *AView.GetVisualizationData();
  TStateAccessor& visibilities = data.VisibilityManager().Visibilities();
  std::int32_t shown = 0;
  for (TSoilElem* element : data.DataModel()->SoilElementList())
    if (element && visibilities.GetState(element)) ++shown;
  return shown;
}

// The view's Geometry > Filter, its coordinates page set by the user to "Disable items" below the height AZ, applied.
void ApplyAHeightFilter(QAction& AFilter, const char* AZ, const char* APicture) {
  WithModal([&] { AFilter.trigger(); },
            [&](QWidget& AModal) {
              auto* form = dynamic_cast<TFilterForm*>(&AModal);
              ASSERT_NE(form, nullptr) << AModal.metaObject()->className();
              // The user picks the coordinates' tab.
              TTabControlEx& tabs = form->TabControl();
              for (int i = 0; i < tabs.count(); ++i)
                if (tabs.tabText(i) == "Coordinates")
                  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(i).center());
              QCoreApplication::processEvents();
              auto* coordinate = AModal.findChild<QComboBox*>("cbCoordinates");
              ASSERT_TRUE(coordinate && coordinate->isVisible()) << "the coordinates page is shown";
              auto* compare = AModal.findChild<QComboBox*>("cbCompare");
              auto* value = AModal.findChild<QLineEdit*>("edtCompareValue");
              ASSERT_TRUE(compare && value);
              // z < AZ, with "Disable items".
              coordinate->setCurrentIndex(coordinate->count() - 1);
              compare->setCurrentIndex(0);
              value->setText(QString::fromStdString(test::LocalizedNumbers(AZ)));
              SavePicture(AModal, APicture);
              QTest::mouseClick(form->ButtonApply(), Qt::LeftButton);
            });
}

// The view's Geometry > Filter, its "Show all" clicked.
void ShowAllThroughTheFilter(QAction& AFilter) {
  WithModal([&] { AFilter.trigger(); },
            [&](QWidget& AModal) {
              auto* form = dynamic_cast<TFilterForm*>(&AModal);
              ASSERT_NE(form, nullptr);
              ASSERT_TRUE(form->ButtonEnableAll()->isVisible());
              QTest::mouseClick(form->ButtonEnableAll(), Qt::LeftButton);
            });
}

// Geometry > Filter on the box's shadings: the coordinates page hides the elements below half the box's height,
// and Apply draws the filtered view at once (the same picture as the view drawn anew); "Show all" brings every
// element back, drawn at once as well.
TEST(NeighbourWindowsTest, TheFiltersApplyDrawsTheFilteredViewAndShowAllBringsEveryElementBack) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  f.RunEvents();
  // The plot as the screen shows it once the window has painted what it was asked to (no paint forced).
  const auto frame = [&] {
    for (int i = 0; i < 5; ++i) {
      f.RunEvents();
      QTest::qWait(20);
    }
    TPlot& plot = *view.PlotPanel();
    const QPoint origin = plot.mapToGlobal(QPoint(0, 0));
    return plot.screen()->grabWindow(0, origin.x(), origin.y(), plot.width(), plot.height()).toImage();
  };
  // The picture of the view as it is drawn after a plot is chosen (every part of it drawn anew).
  const auto redrawn = [&] {
    view.UpdatePlotType(view.DisplayManager()->PlotType());
    return frame();
  };
  const QImage whole = frame();
  const std::int32_t all = VisibleSoilElements(view);
  ASSERT_GT(all, 0);
  QAction* filter = f.FindAction({"&Geometry", "Filter"});
  ASSERT_NE(filter, nullptr);
  ASSERT_TRUE(filter->isVisible() && filter->isEnabled());
  // Below half the box's height.
  ASSERT_NO_FATAL_FAILURE(ApplyAHeightFilter(*filter, "1.5", "filter-coordinates-page"));
  const std::int32_t filtered = VisibleSoilElements(view);
  EXPECT_GT(filtered, 0);
  EXPECT_LT(filtered, all) << "the filter took elements away";
  const QImage applied = frame();
  SavePicture(f.Form(), "filter-applied");
  EXPECT_TRUE(applied != whole) << "the filtered view is drawn";
  EXPECT_TRUE(applied == redrawn()) << "drawn as after another plot is chosen";

  ASSERT_NO_FATAL_FAILURE(ShowAllThroughTheFilter(*filter));
  EXPECT_EQ(VisibleSoilElements(view), all) << "every element is shown again";
  const QImage shownAll = frame();
  SavePicture(f.Form(), "filter-show-all");
  EXPECT_TRUE(shownAll == whole) << "the whole box is drawn again";
  EXPECT_TRUE(shownAll == redrawn());
}

// The same in the structures view of the box's plates: the filter hides the plate elements below half the box's
// height, "Show all" brings every plate element back and shows no soil.
TEST(NeighbourWindowsTest, AStructuresViewsFilterShowAllBringsEveryStructureBack) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedNeighbourSubsystems subsystems;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
  const TStructureTypeChooser installed = SetStructureTypeChooser([](TStructureTypeSet) {
    return TStructureChoice{TStructureChoiceAction::scView, TStructureType::fsPlate};
  });
  f.View().MenuAction(kStructuresItem)->trigger();
  f.RunEvents();
  SetStructureTypeChooser(installed);
  QMdiSubWindow* tab = f.Form().CurrentViewWindow();
  auto* view = tab && tab != modelTab ? dynamic_cast<TFrmVisualizationStructures*>(tab->widget()) : nullptr;
  ASSERT_NE(view, nullptr) << f.Said();
  auto* data = dynamic_cast<TVisualizationDataStructures*>(view->GetVisualizationData());
  ASSERT_NE(data, nullptr);
  TStateAccessor& visibilities = data->VisibilityManager().Visibilities();
  const auto shown = [&] {
    std::int32_t count = 0;
    for (const TStructure* structure : data->ShownStructures())
      if (structure && visibilities.GetState(structure)) ++count;
    return count;
  };
  const std::int32_t all = shown();
  const std::int32_t soil = [&] {
    std::int32_t count = 0;
    for (TSoilElem* element : data->DataModel()->SoilElementList())
      if (element && visibilities.GetState(element)) ++count;
    return count;
  }();
  ASSERT_GT(all, 0);
  view->AdjustMenus();
  QAction* filter = view->MenuAction("Filter");
  ASSERT_TRUE(filter && filter->isVisible() && filter->isEnabled());
  ASSERT_NO_FATAL_FAILURE(ApplyAHeightFilter(*filter, "1.5", "filter-structures-coordinates-page"));
  EXPECT_LT(shown(), all) << "the filter took plate elements away";
  f.RunEvents();
  SavePicture(f.Form(), "filter-structures-applied");
  ASSERT_NO_FATAL_FAILURE(ShowAllThroughTheFilter(*filter));
  EXPECT_EQ(shown(), all) << "every plate element is shown again";
  std::int32_t soilShown = 0;
  for (TSoilElem* element : data->DataModel()->SoilElementList())
    if (element && visibilities.GetState(element)) ++soilShown;
  EXPECT_EQ(soilShown, soil) << "the soil stays as the structures view shows it";
  f.RunEvents();
  SavePicture(f.Form(), "filter-structures-show-all");
}

}  // namespace neighbour_windows_test
}  // namespace qvx
