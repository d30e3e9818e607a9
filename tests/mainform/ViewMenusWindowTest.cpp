#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>

#include "model/QvxInterpreter_Virtual.h"
#include "runtime/Enum.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/scene/ObservablePlot.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/LocalizedNumbers.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "ui/views/qt/PlasticPointsDialogs.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/QvxSplitter.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/Manipulators.h"

namespace qvx {
namespace view_menus_window_test {

std::vector<std::string> MenuBarCaptions(QMenuBar& ABar) {
  std::vector<std::string> captions;
  for (QAction* action : ABar.actions())
    if (action->isVisible()) captions.push_back(action->text().toStdString());
  return captions;
}

TTriState StressPointsState(TFrmVisualization& AView) {
  TStateManager& visibility = *AView.GetVisualizationData()->Visualization()->VisibilityManager();
  return visibility.Visibilities().GetTriState(visibility.Model()->StressPointsEntity());
}

// The main window on the box's results; on an X server only (ctest's MainForm.PictureUnderX).
class ViewMenusWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

// The Mesh menu's items that can act are enabled; the ones that wait for another item say which in their tip, and
// the menu shows the tips: "Selection labels" switches the labels of the selected points and structures, "Stress
// point numbers" waits for the stress points (and numbers them once they are shown), "Structure material set
// numbers" for the material set numbers.
TEST_F(ViewMenusWindowTest, MeshItemsActOrSayInTheirTipWhatTheyWaitFor) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  f.RunEvents();
  QAction* labels = view.GeometryFlagAction(75);
  ASSERT_NE(labels, nullptr);
  EXPECT_TRUE(labels->isEnabled());
  EXPECT_TRUE(labels->isChecked());
  labels->trigger();
  f.RunEvents();
  EXPECT_FALSE(view.DisplayManager()->FlagManager().IsGeometryFlagSet(75));
  EXPECT_FALSE(labels->isChecked());
  QAction* stressPointNumbers = view.GeometryFlagAction(19);
  QAction* structureMaterials = view.GeometryFlagAction(81);
  ASSERT_NE(stressPointNumbers, nullptr);
  ASSERT_NE(structureMaterials, nullptr);
  // The stress points' item is hidden: the tip names its key, not a menu item the user cannot see.
  for (const auto& [waiting, way] :
       {std::pair{stressPointNumbers, "Ctrl+I"}, std::pair{structureMaterials, "Mesh > Material set numbers"}}) {
    SCOPED_TRACE(waiting->text().toStdString());
    if (waiting->isEnabled()) continue;
    EXPECT_TRUE(waiting->toolTip().contains(way)) << waiting->toolTip().toStdString();
    EXPECT_FALSE(waiting->toolTip().contains("Stress points")) << waiting->toolTip().toStdString();
    ASSERT_FALSE(waiting->associatedObjects().isEmpty());
    for (QObject* owner : waiting->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(owner)) {
        EXPECT_TRUE(menu->toolTipsVisible());
      }
    }
  }
  EXPECT_FALSE(structureMaterials->isEnabled()) << "without material set numbers";
  view.MenuAction("S&tress points")->trigger();
  f.RunEvents();
  EXPECT_TRUE(stressPointNumbers->isEnabled()) << "the stress points are shown";
}

// The hidden items' keys reach the active view through the main window's shortcuts as a user presses them:
// Ctrl+I shows the stress points (and offers their numbers) and hides them again, Ctrl+N the nodes; a second view
// takes the keys while it is the active one; Ctrl+D stays the shown distance measurement's, not the hidden
// prescribed displacements' as well (a key bound twice answers neither).
TEST_F(ViewMenusWindowTest, TheHiddenItemsKeysReachTheActiveView) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  f.RunEvents();
  const auto press = [&f](Qt::Key AKey) {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &f.Form();
    QTest::keyClick(focus, AKey, Qt::ControlModifier);
    f.RunEvents();
  };
  QAction* numbers = view.GeometryFlagAction(geometry_flags::kStressPointNumbers);
  ASSERT_NE(numbers, nullptr);
  if (StressPointsState(view) != TTriState::sFalse) press(Qt::Key_I);
  ASSERT_EQ(StressPointsState(view), TTriState::sFalse);
  EXPECT_FALSE(numbers->isEnabled());
  press(Qt::Key_I);
  EXPECT_EQ(StressPointsState(view), TTriState::sTrue);
  EXPECT_TRUE(numbers->isEnabled()) << "the stress points are shown";
  press(Qt::Key_I);
  EXPECT_EQ(StressPointsState(view), TTriState::sFalse);
  EXPECT_FALSE(numbers->isEnabled());
  TStateManager& visibility = *view.GetVisualizationData()->Visualization()->VisibilityManager();
  TEntity* nodes = visibility.Model()->NodesEntity();
  const TTriState nodesBefore = visibility.Visibilities().GetTriState(nodes);
  press(Qt::Key_N);
  EXPECT_NE(visibility.Visibilities().GetTriState(nodes), nodesBefore);

  // A hidden item's key is bound once among the main window's entries that answer keys (Ctrl+D is the shown
  // distance measurement's alone).
  const auto keysBoundTwice = [&f] {
    QList<QAction*> actions = f.Form().actions();
    for (QAction* bar : f.Form().menuBar()->actions())
      if (bar->menu()) actions += bar->menu()->actions();
    std::map<QString, int> bound;
    for (QAction* action : std::set<QAction*>(actions.begin(), actions.end()))
      if (action->isEnabled() && action->isVisible() && !action->shortcut().isEmpty())
        ++bound[action->shortcut().toString()];
    std::vector<std::string> twice;
    for (QAction* key : f.View().ViewKeyActions())
      if (!key->shortcut().isEmpty() && bound[key->shortcut().toString()] != 1)
        twice.push_back(key->shortcut().toString().toStdString());
    if (bound["Ctrl+D"] != 1) twice.push_back("Ctrl+D");
    return twice;
  };
  EXPECT_EQ(keysBoundTwice(), std::vector<std::string>{});

  // A duplicate of the view is the active one: the keys are its own.
  QAction* duplicate = f.FindAction({"&Window", "&Duplicate model view"});
  ASSERT_NE(duplicate, nullptr);
  duplicate->trigger();
  f.RunEvents();
  TFrmVisualizationModel* second = f.ViewOrNull();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, &view);
  const TTriState secondBefore = StressPointsState(*second);
  press(Qt::Key_I);
  EXPECT_NE(StressPointsState(*second), secondBefore);
  EXPECT_EQ(StressPointsState(view), TTriState::sFalse) << "the first view is not the active one";
  EXPECT_EQ(keysBoundTwice(), std::vector<std::string>{});
}

// The stress point numbers follow the stress points however they come and go: ticked in the view's explorer
// panel with the mouse, hidden with Ctrl+I, ticked again (the numbers stayed grey over shown stress points when the
// menus heard of the keys alone), unticked.
TEST_F(ViewMenusWindowTest, TheStressPointNumbersFollowTheExplorersTicks) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  f.RunEvents();
  QTreeView* explorer = nullptr;
  for (QTreeView* tree : view.findChildren<QTreeView*>("ModelExplorer"))
    if (tree->isVisible()) explorer = tree;
  ASSERT_NE(explorer, nullptr);
  const auto tick = [&] {
    const QAbstractItemModel* model = explorer->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex line = model->index(row, 0);
      if (model->data(line, Qt::DisplayRole).toString() != "Stress points") continue;
      const QRect rect = explorer->visualRect(line);
      QTest::mouseClick(explorer->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
      f.RunEvents();
      return;
    }
    ADD_FAILURE() << "no line Stress points";
  };
  const auto ctrlI = [&] {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f.Form(), Qt::Key_I,
                    Qt::ControlModifier);
    f.RunEvents();
  };
  QAction* numbers = view.GeometryFlagAction(geometry_flags::kStressPointNumbers);
  ASSERT_NE(numbers, nullptr);
  if (StressPointsState(view) != TTriState::sFalse) ctrlI();
  ASSERT_EQ(StressPointsState(view), TTriState::sFalse);
  EXPECT_FALSE(numbers->isEnabled());
  tick();
  ASSERT_EQ(StressPointsState(view), TTriState::sTrue);
  EXPECT_TRUE(numbers->isEnabled());
  ctrlI();
  ASSERT_EQ(StressPointsState(view), TTriState::sFalse);
  EXPECT_FALSE(numbers->isEnabled());
  tick();
  ASSERT_EQ(StressPointsState(view), TTriState::sTrue);
  EXPECT_TRUE(numbers->isEnabled()) << "stress points shown through the explorer";
  tick();
  ASSERT_EQ(StressPointsState(view), TTriState::sFalse);
  EXPECT_FALSE(numbers->isEnabled()) << "stress points hidden through the explorer";
}

TEST_F(ViewMenusWindowTest, TheActiveViewsMenusStandInTheMenuBarFittedToA3DProject) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  const std::vector<std::string> bar = MenuBarCaptions(*f.Form().menuBar());
  ASSERT_GE(bar.size(), 4u);
  EXPECT_EQ(bar.front(), "&File");
  EXPECT_EQ(bar[1], "&View");
  EXPECT_EQ(bar.back(), "&Help");
  // 3D results: no rulers, views stored and the saved views offered, the plot types of the result shown and the current
  // one checked.
  TFrmVisualizationModel& view = f.View();
  EXPECT_FALSE(view.MenuAction("R&ulers")->isVisible());
  EXPECT_TRUE(view.MenuAction("Save view")->isVisible());
  EXPECT_TRUE(view.MenuAction("Show saved views...")->isVisible());
  EXPECT_FALSE(view.MenuAction("&Remove annotations")->isVisible());
  EXPECT_TRUE(view.GeometryFlagAction(75)->isEnabled());  // "Selection labels"
  EXPECT_TRUE(view.MenuAction("Explode")->isVisible());
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  const TPlotType current = view.DisplayManager()->PlotType();
  EXPECT_TRUE(view.PlotTypeAction(current)->isVisible());
  EXPECT_TRUE(view.PlotTypeAction(current)->isChecked());
  EXPECT_FALSE(view.PlotTypeAction(TPlotType::ptUnused1)->isVisible());
  EXPECT_NE(f.FindAction({"&View", "&Reset view"}), nullptr);
  // Seen: the window with its View menu open.
  QMenu* viewMenu = f.FindAction({"&View"})->menu();
  viewMenu->popup(f.Form().mapToGlobal(QPoint(40, 30)));
  f.RunEvents();
  f.Grab().save("/tmp/qvx_view_menus_window.png");
  viewMenu->grab().save("/tmp/qvx_view_menu.png");
  viewMenu->hide();
  // A view that goes takes its menus with it.
  f.Form().MdiArea()->closeAllSubWindows();
  f.RunEvents();
  // With no window left the form's own View menu is back and the Window menu is gone.
  EXPECT_EQ(MenuBarCaptions(*f.Form().menuBar()), (std::vector<std::string>{"&File", "&View", "&Help"}));
}

TEST_F(ViewMenusWindowTest, CommandsSwitchThePlotTypeAndTheFlags) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TDisplayManager& display = *view.DisplayManager();
  // The deformed mesh has one plot type; total displacements have more.
  const std::int32_t deformedMesh = display.DisplayType().FID;
  EXPECT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  ASSERT_NE(display.DisplayType().FID, deformedMesh);
  EXPECT_NE(view.windowTitle().toStdString().find("displacement"), std::string::npos)
      << view.windowTitle().toStdString();
  TPlotType other = display.PlotType();
  for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i)
    if (const auto type = static_cast<TPlotType>(i); display.PlotTypeSet().Contains(type) && type != display.PlotType())
      other = type;
  ASSERT_NE(other, display.PlotType()) << "the result offers one plot type only";
  const std::string identifier(EnumName(other));
  std::string lower = "switchplottype " + identifier;
  EXPECT_EQ(view.HandleCommand(lower), "");
  EXPECT_EQ(display.PlotType(), other);
  EXPECT_TRUE(view.PlotTypeAction(other)->isChecked());
  // A caption is no identifier: ptNone is not offered, so nothing changes.
  EXPECT_EQ(view.HandleCommand("SWITCHPLOTTYPE \"" + PlotTypeDisplayName(other) + "\""), "");
  EXPECT_EQ(display.PlotType(), other);
  EXPECT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot 1 2"), "Unknown Command");

  display.FlagManager().RemoveGeometryFlag(3);
  EXPECT_EQ(view.HandleCommand("SETGEOMETRYFLAG Materials"), "");
  EXPECT_TRUE(view.GeometryFlagAction(3)->isChecked());
  EXPECT_EQ(view.HandleCommand("CLEARVIEWFLAG vfLegend"), "");
  EXPECT_FALSE(view.ViewFlagAction(TViewFlag::vfLegend)->isChecked());
  EXPECT_FALSE(view.LegendPanel()->isVisible());
}

// A plot type set on the view's plot by a command of the command language reaches the window at once: the View
// menu's plot-type item and the tool bar's button are checked, and the legend is drawn with it.
TEST_F(ViewMenusWindowTest, APlotTypeSetByCommandReachesTheMenusTheToolBarAndTheLegend) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TDisplayManager& display = *view.DisplayManager();
  ASSERT_EQ(f.Form().HandleCommand("ACTIVEVIEW.SWITCHRESULTTYPE ctUtot"), "");
  f.RunEvents();
  auto* plot = dynamic_cast<TObservablePlot*>(f.Project()->GetPlotFromVisualizationData(view.GetVisualizationData()));
  ASSERT_NE(plot, nullptr);
  // The plot offers the plot types of the view's result (the view tells its plot nothing of a result switched by
  // its own command).
  plot->SetContourTypeSilently(TContourType::ctUtot, {display.PlotTypeSet(), display.PlotType()});
  const TPlotType before = display.PlotType();
  for (const TPlotType wanted : {TPlotType::ptContourLines, TPlotType::ptShadings}) {
    SCOPED_TRACE(std::string(EnumName(wanted)));
    ASSERT_TRUE(display.PlotTypeSet().Contains(wanted));
    if (wanted == display.PlotType()) continue;
    const QImage legend = view.LegendPanel()->grab().toImage();
    const std::string name = std::string(EnumName(wanted)).substr(2);  // the command's text: without "pt"
    TQvxInterpreter_Virtual& interpreter = *f.Project()->Interpreter();
    const std::string command =
        interpreter.MakeCommandText("set", TConstArray{TVarRec(plot->Property<TIPEnumeration>("PlotType")), name});
    ASSERT_TRUE(interpreter.Interpret(command)) << command;
    f.RunEvents();
    EXPECT_EQ(display.PlotType(), wanted);
    ASSERT_NE(view.PlotTypeAction(wanted), nullptr);
    EXPECT_TRUE(view.PlotTypeAction(wanted)->isChecked());
    EXPECT_FALSE(view.PlotTypeAction(before)->isChecked());
    EXPECT_TRUE(f.Form().PlotTypeButtons()[static_cast<std::size_t>(wanted)]->isChecked());
    EXPECT_NE(view.LegendPanel()->grab().toImage(), legend);
    break;
  }
}

TEST_F(ViewMenusWindowTest, NumbersAreExclusiveAndHidingAllPanelsComesBackToTheSamePanels) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TFlagManager& flags = view.DisplayManager()->FlagManager();
  flags.AddGeometryFlag(3);
  view.UpdateFlagMenuItems();
  ASSERT_TRUE(view.GeometryFlagAction(20)->isEnabled());
  view.GeometryFlagAction(20)->trigger();
  EXPECT_TRUE(view.GeometryFlagAction(20)->isChecked());
  view.GeometryFlagAction(23)->trigger();
  EXPECT_FALSE(view.GeometryFlagAction(20)->isChecked());
  EXPECT_TRUE(view.GeometryFlagAction(23)->isChecked());
  EXPECT_FALSE(flags.IsGeometryFlagSet(20));
  // Without materials the numbers are not offered.
  view.GeometryFlagAction(3)->trigger();
  EXPECT_FALSE(view.GeometryFlagAction(26)->isEnabled());

  flags.AddViewFlag(TViewFlag::vfLegend);
  flags.RemoveViewFlag(TViewFlag::vfRulers);
  view.HandleFlagsChanged();
  const TViewFlagSet before = flags.ViewFlags();
  QAction* hideAll = view.HideAllPanelsAction();
  ASSERT_NE(hideAll, nullptr);
  EXPECT_EQ(hideAll->text().toStdString(), "Hide panels");
  hideAll->trigger();
  EXPECT_EQ(hideAll->text().toStdString(), "Show panels");
  EXPECT_FALSE(view.ViewFlagAction(TViewFlag::vfLegend)->isEnabled());
  EXPECT_FALSE(view.ViewFlagAction(TViewFlag::vfLegend)->isChecked());
  EXPECT_FALSE(view.LegendPanel()->isVisible());
  hideAll->trigger();
  EXPECT_EQ(flags.ViewFlags(), before);
  EXPECT_TRUE(view.ViewFlagAction(TViewFlag::vfLegend)->isChecked());
  EXPECT_TRUE(view.ViewFlagAction(TViewFlag::vfLegend)->isEnabled());
}

TEST_F(ViewMenusWindowTest, SelectionItemsFollowTheSelectionAndAClosedViewHearsNoMore) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TSelectionManager& selection = *f.Project()->SelectionManager();
  QAction* deselect = f.View().MenuAction("&Deselect all");
  deselect->setEnabled(true);
  // The box has no structures: an emptied selection leaves nothing to deselect.
  selection.RemoveAllElements();
  EXPECT_FALSE(deselect->isEnabled());
  EXPECT_FALSE(f.View().PopupAction("Select all")->isEnabled());
  // A closed view is no longer told (a second view goes; the first keeps the project open).
  ASSERT_TRUE(TViewFactory::AddModelView(f.Project(), nullptr));
  auto& list = *dynamic_cast<TVistarViewList*>(f.Project()->ViewList());
  ASSERT_EQ(list.Count(), 2);
  auto* second = dynamic_cast<TFrmMDIViewBase*>(list.GetViews(1));
  ASSERT_NE(second, nullptr);
  second->SubWindow()->close();
  f.RunEvents();
  ASSERT_EQ(list.Count(), 1);
  selection.RemoveAllElements();
  EXPECT_FALSE(deselect->isEnabled());
}

TEST_F(ViewMenusWindowTest, KeysOfTheView) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  // Escape brings the default tool back.
  TManipulatorList& tools = view.ManipulatorList();
  tools.SetActiveManipulator(tools.GetManipulator(1));
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_EQ(tools.ActiveManipulator(), tools.GetManipulator(0));
  // Five colour schemes round.
  const std::int32_t scheme = view.DisplayManager()->ColorScheme();
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_NE(view.DisplayManager()->ColorScheme(), scheme);
  for (int i = 0; i < 4; ++i) QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(view.DisplayManager()->ColorScheme(), scheme);
  // Shift+Alt+C is none of them.
  QTest::keyClick(&view, Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(view.DisplayManager()->ColorScheme(), scheme);
  // Ctrl+Page Down and Up move the program's step.
  std::vector<bool> steps;
  auto previous = MDIViewServices().GoToStep;
  MDIViewServices().GoToStep = [&](bool ANext) { steps.push_back(ANext); };
  QTest::keyClick(&view, Qt::Key_PageDown, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_PageUp, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_PageDown);
  MDIViewServices().GoToStep = previous;
  EXPECT_EQ(steps, (std::vector<bool>{true, false}));
}

// Restores the installed makers and hooks on leaving.
class ScopedNeighbours {
public:
  ScopedNeighbours() : FMakers(ViewFactoryMakers()), FWindows(NeighbourWindows()) {}
  ~ScopedNeighbours() {
    ViewFactoryMakers() = FMakers;
    NeighbourWindows() = FWindows;
  }
  ScopedNeighbours(const ScopedNeighbours&) = delete;
  ScopedNeighbours& operator=(const ScopedNeighbours&) = delete;

private:
  TViewFactoryMakers FMakers;
  TNeighbourWindows FWindows;
};

TEST_F(ViewMenusWindowTest, DisplayOptionsAndVisibilityItemsReachTheDataAndTheMenus) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TDisplayManager& display = *view.DisplayManager();
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  QAction* smoothing = view.MenuAction("Use result smoothing");
  ASSERT_NE(smoothing, nullptr);
  smoothing->trigger();
  EXPECT_TRUE(display.UseSmoothing());
  smoothing->trigger();
  EXPECT_FALSE(display.UseSmoothing());
  QAction* strength = view.MenuAction("Hide items without strength reduction");
  strength->setEnabled(true);  // offered in safety calculations
  strength->trigger();
  EXPECT_FALSE(display.ShouldShowInactiveSafetyClusters());
  strength->trigger();
  EXPECT_TRUE(display.ShouldShowInactiveSafetyClusters());
  view.MenuAction("Show stress for nonporous material")->trigger();
  EXPECT_TRUE(view.GetVisualizationData()->DataModel()->ShowStressForNonPorous());

  // Stress points: shown, the 3D materials go (they would hide them), their numbers offered; hidden again.
  const TTriState before = StressPointsState(view);
  display.FlagManager().AddGeometryFlag(geometry_flags::kMaterials);
  if (before != TTriState::sFalse) view.MenuAction("S&tress points")->trigger();
  ASSERT_EQ(StressPointsState(view), TTriState::sFalse);
  EXPECT_FALSE(view.GeometryFlagAction(19)->isEnabled()) << "no plastic points, no stress points";
  view.MenuAction("S&tress points")->trigger();
  EXPECT_EQ(StressPointsState(view), TTriState::sTrue);
  EXPECT_FALSE(display.FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials));
  EXPECT_FALSE(view.GeometryFlagAction(geometry_flags::kMaterials)->isChecked());
  EXPECT_TRUE(view.GeometryFlagAction(19)->isEnabled());

  TStateManager& visibility = *view.GetVisualizationData()->Visualization()->VisibilityManager();
  TEntity* nodes = visibility.Model()->NodesEntity();
  const TTriState nodesBefore = visibility.Visibilities().GetTriState(nodes);
  view.MenuAction("&Nodes")->trigger();
  EXPECT_NE(visibility.Visibilities().GetTriState(nodes), nodesBefore);
  // The model view's selection labels carry their tag.
  EXPECT_EQ(view.Menus().Find("Selection labels")->Tag(), 1000);
}

TEST_F(ViewMenusWindowTest, ThePlasticPointsDialogFollowsTheResultAndSetsTheDrawnKinds) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TFrmPlasticPointsDialogBase* dialog = view.PlasticPointsDialog();
  ASSERT_NE(dialog, nullptr) << "a results view keeps a plastic-points dialog";
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctPlasticPoint"), "");
  ASSERT_EQ(view.DisplayManager()->DisplayType().GetLeadingContourType(), TContourType::ctPlasticPoint);
  f.RunEvents();
  EXPECT_TRUE(dialog->isVisible());
  auto* general = dynamic_cast<TFrmPlasticPointsDialog*>(dialog);
  ASSERT_NE(general, nullptr);
  // A click on a box draws that kind.
  QCheckBox* failure = general->KindBox(TPlasticKind::Failure);
  ASSERT_TRUE(failure->isEnabled());
  const bool drawn = view.DisplayManager()->FlagManager().IsGeometryFlagSet(plastic_point_flags::kFailure);
  failure->click();
  EXPECT_NE(view.DisplayManager()->FlagManager().IsGeometryFlagSet(plastic_point_flags::kFailure), drawn);
  // Seen: the view with its dialog.
  f.Grab().save("/tmp/qvx_plastic_points_view.png");
  dialog->grab().save("/tmp/qvx_plastic_points_dialog.png");
  // A modal dialog of the view hides it meanwhile.
  view.SuspendInteraction();
  EXPECT_FALSE(dialog->isVisible());
  view.ResumeInteraction();
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ViewMenusWindowTest, EndingNodeSelectionEmptiesItAndShowsTheMaterials) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TSelectionManager& selection = *f.Project()->SelectionManager();
  if (selection.CurvePointsPostCalc()) selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  view.DisplayManager()->SetNodeSelection(true);
  view.DisplayManager()->FlagManager().RemoveGeometryFlag(geometry_flags::kMaterials);
  ASSERT_NO_THROW(view.DeSelectNodes());
  EXPECT_EQ(selection.NodeSelectionMode(), TNodeSelectionMode::nsmNone);
  EXPECT_EQ(selection.ElementCount(), 0);
  for (TNodeStressPointList* points : {selection.CurvePointsPreCalc(), selection.CurvePointsPostCalc()})
    if (points) {
      EXPECT_EQ(points->Count(), 0);
    }
  EXPECT_FALSE(view.DisplayManager()->NodeSelection());
  EXPECT_TRUE(view.GeometryFlagAction(geometry_flags::kMaterials)->isChecked());
}

TEST_F(ViewMenusWindowTest, DeveloperKeysAndTheAnimationKeyOnlyWithItsWindow) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TOpenGLRenderSettings* settings = view.PlotPanel()->Renderer()->RenderSettings();
  ASSERT_NE(settings, nullptr);
  const bool sleep = settings->Sleep();
  QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_NE(settings->Sleep(), sleep);
  QTest::keyClick(&view, Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(settings->Sleep(), sleep);
  // Both menu outlines on the clipboard.
  QApplication::clipboard()->clear();
  QTest::keyClick(&view, Qt::Key_J, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const std::string outline = QApplication::clipboard()->text().toStdString();
  EXPECT_NE(outline.find("&File"), std::string::npos) << outline.substr(0, 200);
  EXPECT_NE(outline.find("Use result smoothing"), std::string::npos);

  ScopedNeighbours neighbours;
  // Without the animation window the key does nothing.
  NeighbourWindows().CreateAnimation = nullptr;
  EXPECT_FALSE(view.FormKeyDown('M', TShiftState{TShiftStateItem::ssCtrl, TShiftStateItem::ssAlt}));
  int animations = 0;
  NeighbourWindows().CreateAnimation = [&](TFrmVisualization& AView) { animations += &AView == &view ? 1 : 100; };
  QTest::keyClick(&view, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(animations, 1);
}

TEST_F(ViewMenusWindowTest, TablesAndStructureTablesOpenThroughTheirWindowsAndAreHiddenWithout) {
  ScopedNeighbours neighbours;
  // With the windows there: the current item over the visible soil, a clicked table item alone.
  struct TCall {
    const TReportInformation* Item;
    std::int32_t SoilElements;
  };
  std::vector<TCall> tables;
  ViewFactoryMakers().ModelTable = [&](QWidget*, TVistarProjectManager&, const TReportInformation* AItem,
                                       const TSoilElemList* ASoil) -> TViewWindow {
    tables.push_back({AItem, ASoil ? ASoil->Count() : -1});
    return nullptr;
  };
  std::vector<std::pair<TModelComponentType, bool>> structureTables;
  NeighbourWindows().ShowStructureTable = [&](TFrmVisualization&, TModelComponentType AKind, bool ASelected) {
    structureTables.emplace_back(AKind, ASelected);
  };
  int filters = 0;
  NeighbourWindows().ShowFilter = [&](TFrmVisualization&) { ++filters; };
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  EXPECT_TRUE(view.MenuAction("&Table")->isVisible());
  EXPECT_TRUE(view.MenuAction("Fixed-end anchors")->isVisible());
  EXPECT_TRUE(view.MenuAction("Filter")->isVisible());
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  view.MenuAction("&Table")->trigger();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].Item, &view.DisplayManager()->DisplayType());
  EXPECT_EQ(tables[0].SoilElements, view.GetVisualizationData()->DataModel()->SoilElementList().Count());
  const TReportInformation* tableItem =
      GetReportInfoManager()->FindInformationOfContourType(TReportOutputType::otTable, TContourType::ctUtot);
  ASSERT_NE(tableItem, nullptr);
  view.HandleTableReportInformationClicked(*tableItem);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[1].Item, tableItem);
  EXPECT_EQ(tables[1].SoilElements, -1) << "a 3D model's table is of the whole model";
  view.MenuAction("Wells")->setEnabled(true);
  view.MenuAction("Wells")->trigger();
  EXPECT_EQ(structureTables, (std::vector<std::pair<TModelComponentType, bool>>{{TModelComponentType::esWell, false}}));
  view.MenuAction("Filter")->trigger();
  EXPECT_EQ(filters, 1);

  // Without them nothing is offered that cannot open.
  ViewFactoryMakers().ModelTable = {};
  ViewFactoryMakers().StructuresTable = {};
  NeighbourWindows() = {};
  view.AdjustMenus();
  EXPECT_FALSE(view.MenuAction("&Table")->isVisible());
  EXPECT_FALSE(view.MenuAction("Fixed-end anchors")->isVisible());
  EXPECT_FALSE(view.MenuAction("Filter")->isVisible());
}

TEST_F(ViewMenusWindowTest, ThePopupFollowsTheMainMenuAndTheSelection) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  view.PreparePopupMenu(view.PlotPanel()->DrawingWidth() / 2, view.PlotPanel()->DrawingHeight() / 2);
  for (const char* hidden : {"Cross section", "Scan line"})
    EXPECT_FALSE(view.PopupAction(hidden)->isVisible()) << hidden;
  // Copying and printing the view's page.
  for (const char* shown : {"Copy...", "Print..."}) {
    EXPECT_TRUE(view.PopupAction(shown)->isVisible()) << shown;
    EXPECT_TRUE(view.PopupAction(shown)->isEnabled()) << shown;
  }
  for (const auto& [popup, main] : {std::pair<const char*, const char*>{"Scale...", "S&cale..."},
                                    {"Legend settings...", "Legend settings..."},
                                    {"Table", "&Table"}}) {
    EXPECT_EQ(view.PopupAction(popup)->isVisible(), view.MenuAction(main)->isVisible()) << popup;
    EXPECT_EQ(view.PopupAction(popup)->isEnabled(),
              view.MenuAction(main)->isVisible() && view.MenuAction(main)->isEnabled())
        << popup;
  }
  EXPECT_TRUE(view.PopupAction("Legend settings...")->isVisible());
  // Nothing selected: no structures view to open.
  EXPECT_TRUE(view.PopupAction("Structures")->isVisible());
  EXPECT_FALSE(view.PopupAction("Structures")->isEnabled());
  // Seen: the popup over the plot.
  QMenu* popup = view.PopupMenuOfView();
  popup->popup(view.PlotPanel()->mapToGlobal(QPoint(100, 100)));
  f.RunEvents();
  popup->grab().save("/tmp/qvx_view_popup.png");
  popup->hide();
}

TEST_F(ViewMenusWindowTest, AFailingSoilStructureForcesCommandLeavesTheViews) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  auto& list = *dynamic_cast<TVistarViewList*>(f.Project()->ViewList());
  const std::int32_t views = list.Count();
  // No structural-forces plots in this build: the interpreter refuses the command.
  EXPECT_FALSE(f.View().mnuSoilStructureForcesViewClick());
  f.RunEvents();
  EXPECT_EQ(list.Count(), views);
}

}  // namespace view_menus_window_test
}  // namespace qvx
