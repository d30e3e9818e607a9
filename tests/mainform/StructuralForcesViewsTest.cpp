// The structural-forces view of volume piles in the program's main window on
// the written box: the view factory opens it from the box's model view in a
// tab of its own, a centre line typed through the soil shows its normal-force
// diagram with the force in the title, "F&orces" switches to a bending moment,
// and the tab closes cleanly.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QGuiApplication>
#include <QMenuBar>
#include <QImage>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "features/forces/qt/ForcesQtInit.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/CenterLineVisualization.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/forces/VisualizationStructuralForces.h"
#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "core/HiddenSettings.h"
#include "features/forces/qt/FrmVisualizationStructuralForces.h"
#include "features/forces/qt/FrmCrossSectionPoint.h"
#include "features/forces/ManipulatorCenterLine.h"
#include "features/forces/CenterLinesManager.h"
#include "features/forces/SpineFindLibrary.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/qt/FrmCenterLineWizard.h"
#include "features/forces/qt/ManipulatorAutomaticCenterLine.h"
#include <QListWidget>
#include <QPushButton>
#include "ui/shell/qt/QvxValueEdit.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ResultTableWindowFixture.h"
#include "apps/headless/HeadlessProject.h"
#include "apps/headless/HeadlessStructuralForcesPicture.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "features/tables/qt/FrmResultTable.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/qt/TableGrid.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "visualization/core/VisibilityManager.h"
#include <cmath>
#include "model/QvxInterpreter_Virtual.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/VistarViewList.h"
#include "visualization/scene/ObservablePlot.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/ViewMenus.h"
#include <QMdiArea>

#include "core/NumberFormat.h"

namespace qvx {
namespace structural_forces_views_test {

using R = TQvxPointRec;

// The structural-forces windows as the program's start installs them, for the test's life.
struct ScopedForcesQt {
  ScopedForcesQt() { initializeForcesQt(); }
  ~ScopedForcesQt() { finalizeForcesQt(); }
};

// The piles view the model view's button opens, and the centre-line wizard its first tool starts.
struct TPilesView {
  QMdiSubWindow* Tab = nullptr;
  TFrmVisualizationStructuralForces3D* Window = nullptr;
  TFrmCenterLineWizard* Wizard = nullptr;
};
void OpenPilesView(test::MainWindowFixture& f, TPilesView& AView) {
  ASSERT_TRUE(f.View().mnuSoilStructureForcesViewClick()) << f.Said();
  f.RunEvents();
  AView.Tab = f.Form().CurrentViewWindow();
  ASSERT_NE(AView.Tab, nullptr);
  AView.Window = dynamic_cast<TFrmVisualizationStructuralForces3D*>(AView.Tab->widget());
  ASSERT_NE(AView.Window, nullptr) << f.Said();
  auto* tool = dynamic_cast<TManipulatorAutomaticCenterLine*>(AView.Window->ManipulatorList().ActiveManipulator());
  ASSERT_NE(tool, nullptr) << "the wizard's tool starts";
  AView.Wizard = &tool->Wizard();
}

// A title's line for a field of zeros, in the user's number format as the title writes it.
std::string ZeroTitleValue() {
  return "Uniform value of " + FloatToFormattedText(0.0, TVisualizationData::kTitleValueDigits);
}

// The centre-line detection's library of this build, for the test's life.
struct TScopedSpineFind {
  TScopedSpineFind() { TSpineFindLibrary::SetLibraryFile(QVX_SPINEFIND_LIBRARY); }
  ~TScopedSpineFind() { TSpineFindLibrary::SetLibraryFile(""); }
};

int SaturatedPixels(const QImage& AFrame) {
  int count = 0;
  for (int y = 0; y < AFrame.height(); y += 2)
    for (int x = 0; x < AFrame.width(); x += 2) count += AFrame.pixelColor(x, y).hsvSaturation() > 120;
  return count;
}

TEST(StructuralForcesViewsTest, APilesViewOpensFromTheModelViewAndDrawsTheLinesForces) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TVistarProjectManager& project = *f.Project();
  EXPECT_FALSE(TViewFactory::AddSoilStructureForcesView(&project, f.View().GetVisualizationData())) << "no maker yet";
  ScopedForcesQt forces;
  EXPECT_FALSE(TViewFactory::AddSoilStructureForcesView(&project, nullptr));
  ASSERT_TRUE(TViewFactory::AddSoilStructureForcesView(&project, f.View().GetVisualizationData())) << f.Said();
  f.RunEvents();
  QMdiSubWindow* tab = f.Form().CurrentViewWindow();
  ASSERT_NE(tab, nullptr);
  auto* window = dynamic_cast<TFrmVisualizationStructuralForces3D*>(tab->widget());
  ASSERT_NE(window, nullptr) << f.Said();
  ASSERT_EQ(window->ForceActions().size(), 5u);
  // Activated (as a click on its tab does), the merged menu bar offers the forces, not the soil's stresses.
  window->FormActivate();
  std::vector<std::string> bar;
  for (QAction* action : f.Form().menuBar()->actions())
    if (action->isVisible()) bar.push_back(action->text().toStdString());
  EXPECT_NE(std::find(bar.begin(), bar.end(), "F&orces"), bar.end());
  EXPECT_EQ(std::find(bar.begin(), bar.end(), "&Stresses"), bar.end());

  // The project's centre lines, where no centre-lines manager made them.
  TQvxObjectManager* objects = project.ObjectManager();
  ASSERT_NE(objects, nullptr);
  if (!dynamic_cast<TObservableCenterLines*>(objects->ObjectRegistry()->GetObject("CenterLines"))) {
    QvxPtr<TObservableCenterLines> lines =
        TObservableCenterLines::CreateWith(objects, true, project.DataModel()->GenInfo(), true);
    lines->SetName("CenterLines");
    static_cast<void>(lines.release());
  }
  // A vertical line through the soil of the box's first cluster.
  TVisualizationDataStructuralForces& data = *window->StructuralForcesData();
  TVisualizationProject_Abstract* scene = dynamic_cast<TVistarViewList*>(project.ViewList())->VisualizationProject();
  TSoilElem* element = nullptr;
  ASSERT_TRUE(project.DataModel()->FindSoilElementAt({1.5, 2.5, 1.5}, element, {}, false));
  TCenterLineVisualization adder(data.DisplayManager(), scene, objects, &data.VisibilityManager(),
                                 data.GetCenterLines());
  TQvxPointRecList points;
  points.Add(R{1.5, 2.5, 0.1});
  points.Add(R{1.5, 2.5, 2.9});
  adder.AddCenterLine(points, TCenterLineHelper::CreateLocalAxes(points, true), {element->Cluster()});
  window->CompleteSoilSelection(false);
  ASSERT_EQ(window->CenterLines()->Count(), 1);
  window->ForceActions()[0]->trigger();  // the normal force, calculated
  EXPECT_TRUE(window->CenterLines()->Items(0)->IsCalculated());
  EXPECT_NE(data.DetermineTitleText()[0].find(" N"), std::string::npos) << data.DetermineTitleText()[0];
  window->UpdatePanelLayout();
  f.RunEvents();
  window->PlotPanel()->repaint();
  EXPECT_GT(SaturatedPixels(window->PlotPanel()->grabFramebuffer()), 20);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromUtf8(dir) + "/main-window-structural-forces-piles.png");

  // A bending moment from "F&orces": the title follows.
  window->ForceActions()[3]->trigger();
  EXPECT_EQ(data.GetContourType(), TContourType::ctLinearStructureM2);
  EXPECT_NE(data.DetermineTitleText()[0].find(ForceContourTypeSymbol(TContourType::ctLinearStructureM2)),
            std::string::npos);
  tab->close();
  f.RunEvents();
}

// With the inspection toggle on, a scene of the piles made over calculated centre lines (as a copy of the
// view makes it) opens a cross-section window of the project for every secondary cut of every segment.
TEST(StructuralForcesViewsTest, TheInspectionToggleOpensACrossSectionWindowPerSecondaryCut) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TVistarProjectManager& project = *f.Project();
  ScopedForcesQt forces;
  initializeSectionsQt();
  ASSERT_TRUE(TViewFactory::AddSoilStructureForcesView(&project, f.View().GetVisualizationData())) << f.Said();
  f.RunEvents();
  auto* window = dynamic_cast<TFrmVisualizationStructuralForces3D*>(f.Form().CurrentViewWindow()->widget());
  ASSERT_NE(window, nullptr) << f.Said();
  TQvxObjectManager* objects = project.ObjectManager();
  if (!dynamic_cast<TObservableCenterLines*>(objects->ObjectRegistry()->GetObject("CenterLines"))) {
    QvxPtr<TObservableCenterLines> lines =
        TObservableCenterLines::CreateWith(objects, true, project.DataModel()->GenInfo(), true);
    lines->SetName("CenterLines");
    static_cast<void>(lines.release());
  }
  TVisualizationDataStructuralForces& data = *window->StructuralForcesData();
  TVisualizationProject_Abstract* scene = dynamic_cast<TVistarViewList*>(project.ViewList())->VisualizationProject();
  TSoilElem* element = nullptr;
  ASSERT_TRUE(project.DataModel()->FindSoilElementAt({1.5, 2.5, 1.5}, element, {}, false));
  TCenterLineVisualization adder(data.DisplayManager(), scene, objects, &data.VisibilityManager(),
                                 data.GetCenterLines());
  TQvxPointRecList points;
  points.Add(R{1.5, 2.5, 0.1});
  points.Add(R{1.5, 2.5, 2.9});
  adder.AddCenterLine(points, TCenterLineHelper::CreateLocalAxes(points, true), {element->Cluster()});
  window->CompleteSoilSelection(false);
  window->ForceActions()[0]->trigger();
  ASSERT_TRUE(window->CenterLines()->Items(0)->IsCalculated());
  std::size_t cuts = 0;
  window->CenterLines()->WalkSegments(
      [&](TStructuralForcesSegment& ASegment) { cuts += ASegment.SecondaryCrossSectionCount(); });
  ASSERT_GT(cuts, 0u);

  const auto crossSectionWindows = [&] {
    std::size_t count = 0;
    for (QMdiSubWindow* tab : f.Form().ViewWindowsOf(&project))
      count += dynamic_cast<TFrmVisualizationCrossSection*>(tab->widget()) != nullptr;
    return count;
  };
  const std::size_t before = crossSectionWindows();
  SetHiddenSetting("VISTAR_STRUCTURAL_FORCES_INSPECT_SECONDARY_CROSS_SECTIONS", true);
  {
    TVisualizationStructuralForces copy(static_cast<TDisplayManagerStructuralForces*>(data.DisplayManager()), scene,
                                        &data.VisibilityManager(), data.GetCenterLines());
    f.RunEvents();
  }
  SetHiddenSetting("VISTAR_STRUCTURAL_FORCES_INSPECT_SECONDARY_CROSS_SECTIONS", false);
  EXPECT_EQ(crossSectionWindows(), before + cuts) << f.Said();
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(f.Form().CurrentViewWindow()->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromUtf8(dir) + "/main-window-secondary-cross-section.png");
  for (QMdiSubWindow* tab : f.Form().ViewWindowsOf(&project)) tab->close();
  f.RunEvents();
  finalizeSectionsQt();
}

// The model view's "Structural forces" button runs the text command of its project's kind through the
// interpreter, which opens the view of that kind as a tab of its own; the other kind's command is refused.
TEST(StructuralForcesViewsTest, TheModelViewsButtonOpensTheViewOfItsKindThroughItsCommand) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  struct TCase {
    test::TSampleKind Kind;
    const char* Refused;
    bool Plates;
  };
  for (const TCase& c : {TCase{test::TSampleKind::skBox, "structuralforcesinvolumeplatesplot", false},
                         TCase{test::TSampleKind::skStrip, "structuralforcesinvolumepilesplot", true}}) {
    SCOPED_TRACE(c.Refused);
    test::MainWindowFixture f(c.Kind);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    TVistarProjectManager& project = *f.Project();
    auto& list = *dynamic_cast<TVistarViewList*>(project.ViewList());
    ScopedForcesQt forces;
    auto* plot = dynamic_cast<TObservablePlot*>(project.GetPlotFromVisualizationData(f.View().GetVisualizationData()));
    ASSERT_NE(plot, nullptr);
    const std::int32_t views = list.Count();
    const std::int32_t plots = project.Plots()->Count();
    TQvxInterpreter_Virtual& interpreter = *project.Interpreter();
    EXPECT_FALSE(interpreter.Interpret(interpreter.MakeCommandText(c.Refused, TConstArray{TVarRec(plot)})));
    EXPECT_EQ(list.Count(), views);

    ASSERT_TRUE(f.View().mnuSoilStructureForcesViewClick()) << f.Said();
    f.RunEvents();
    EXPECT_EQ(list.Count(), views + 1);
    EXPECT_EQ(project.Plots()->Count(), plots + 1);
    QMdiSubWindow* tab = f.Form().CurrentViewWindow();
    ASSERT_NE(tab, nullptr);
    if (c.Plates) {
      EXPECT_NE(dynamic_cast<TFrmVisualizationSoilStructureForces*>(tab->widget()), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<TFrmVisualizationStructuralForces3D*>(tab->widget()), nullptr);
    }
    tab->close();
    f.RunEvents();
  }
}

// On the samples with their structures the model view's Tools offers the structural forces in volumes of its
// project's kind, and the tool bar's button with it; the item opens the view, whose tab, once active, offers its
// forces in the menu bar instead of the soil's stresses and none of the model view's tools.
TEST(StructuralForcesViewsTest, TheToolsItemOpensTheVolumesViewWhoseTabOffersItsForces) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  struct TCase {
    test::TSampleKind Kind;
    const char* Caption;
    bool Plates;
  };
  for (const TCase& c : {TCase{test::TSampleKind::skBox, "Structural forces in volume piles", false},
                         TCase{test::TSampleKind::skStrip, "Structural forces in volume plates", true}}) {
    SCOPED_TRACE(c.Caption);
    test::MainWindowFixture f(c.Kind, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    ScopedForcesQt forces;
    TFrmVisualizationModel& model = f.View();
    QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
    model.FormActivate();
    f.RunEvents();
    QAction* item = model.MenuAction(kSoilStructureForcesItem);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text().toStdString(), c.Caption);
    QAction* button = f.Form().NamedControl("btnSoilStructureForces");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->toolTip().toStdString(), c.Caption);

    item->trigger();
    f.RunEvents();
    QMdiSubWindow* tab = f.Form().CurrentViewWindow();
    ASSERT_NE(tab, modelTab) << f.Said();
    auto* view = dynamic_cast<TFrmVisualizationStructuralForces*>(tab->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(c.Plates, dynamic_cast<TFrmVisualizationSoilStructureForces*>(view) != nullptr);
    // As a click on the tabs does: the model's, then the new view's.
    f.Form().MdiArea()->setActiveSubWindow(modelTab);
    f.RunEvents();
    f.Form().MdiArea()->setActiveSubWindow(tab);
    f.RunEvents();
    std::vector<std::string> bar;
    for (QAction* action : f.Form().menuBar()->actions())
      if (action->isVisible()) bar.push_back(action->text().toStdString());
    EXPECT_NE(std::find(bar.begin(), bar.end(), "F&orces"), bar.end());
    EXPECT_EQ(std::find(bar.begin(), bar.end(), "&Stresses"), bar.end());
    EXPECT_FALSE(view->MenuAction(kStructuresItem)->isVisible());
    EXPECT_FALSE(view->MenuAction(kSoilStructureForcesItem)->isVisible());
    EXPECT_FALSE(view->MenuAction("Horizontal cross section")->isVisible());
    for (QWidget* top : QApplication::topLevelWidgets())
      if (dynamic_cast<TFrmCenterLineWizard*>(top)) top->close();
    tab->close();
    f.RunEvents();
  }
}

// The plates view of the strip: a line typed across the first cell shows its normal-force diagram, and the
// window's caption follows the force from the bending moment it starts with.
TEST(StructuralForcesViewsTest, APlatesViewOfTheStripDrawsATypedLinesNormalForce) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TVistarProjectManager& project = *f.Project();
  ScopedForcesQt forces;
  ASSERT_TRUE(TViewFactory::AddSoilStructureForcesView(&project, f.View().GetVisualizationData())) << f.Said();
  f.RunEvents();
  QMdiSubWindow* tab = f.Form().CurrentViewWindow();
  ASSERT_NE(tab, nullptr);
  auto* window = dynamic_cast<TFrmVisualizationSoilStructureForces*>(tab->widget());
  ASSERT_NE(window, nullptr) << f.Said();
  ASSERT_EQ(window->ForceActions().size(), 3u);
  TQvxObjectManager* objects = project.ObjectManager();
  if (!dynamic_cast<TObservableCenterLines*>(objects->ObjectRegistry()->GetObject("CenterLines"))) {
    QvxPtr<TObservableCenterLines> lines =
        TObservableCenterLines::CreateWith(objects, true, project.DataModel()->GenInfo(), false);
    lines->SetName("CenterLines");
    static_cast<void>(lines.release());
  }
  TVisualizationDataStructuralForces& data = *window->StructuralForcesData();
  TVisualizationProject_Abstract* scene = dynamic_cast<TVistarViewList*>(project.ViewList())->VisualizationProject();
  TSoilElem* element = nullptr;
  ASSERT_TRUE(project.DataModel()->FindSoilElementAt({0.5, 0.5, 0}, element, {}, false));
  TCenterLineVisualization adder(data.DisplayManager(), scene, objects, &data.VisibilityManager(),
                                 data.GetCenterLines());
  TQvxPointRecList points;
  points.Add(R{0.5, 0.05, 0});
  points.Add(R{0.5, 0.95, 0});
  adder.AddCenterLine(points, TCenterLineHelper::CreateLocalAxes(points, false), {element->Cluster()});
  window->CompleteSoilSelection(false);
  window->ForceActions()[0]->trigger();  // the normal force
  EXPECT_EQ(data.GetContourType(), TContourType::ct2DNx);
  EXPECT_NE(tab->windowTitle().toStdString().find(data.GetForceTitle()), std::string::npos)
      << tab->windowTitle().toStdString();
  ASSERT_EQ(window->CenterLines()->Count(), 1);
  EXPECT_TRUE(window->CenterLines()->Items(0)->IsCalculated());
  window->FormActivate();
  window->UpdatePanelLayout();
  f.RunEvents();
  window->PlotPanel()->repaint();
  EXPECT_GT(SaturatedPixels(window->PlotPanel()->grabFramebuffer()), 20);
  EXPECT_FALSE(data.DetermineTitleText()[0].empty());
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromUtf8(dir) + "/main-window-structural-forces-plates.png");
  tab->close();
  f.RunEvents();
}

// The main road of plates: the button opens the strip's plates view, the manual centre-line tool's points
// window takes two typed points, "&OK" makes them a centre line of the project (the plot's "add"), and its
// normal force is drawn.
TEST(StructuralForcesViewsTest, TypedPointsOfThePlatesViewBecomeALineWhoseForceIsDrawn) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedForcesQt forces;
  ASSERT_TRUE(f.View().mnuSoilStructureForcesViewClick()) << f.Said();
  f.RunEvents();
  QMdiSubWindow* tab = f.Form().CurrentViewWindow();
  ASSERT_NE(tab, nullptr);
  auto* window = dynamic_cast<TFrmVisualizationSoilStructureForces*>(tab->widget());
  ASSERT_NE(window, nullptr) << f.Said();
  TManipulatorList& tools = window->ManipulatorList();
  TManipulatorCenterLine* tool = nullptr;
  for (std::int32_t i = 0; i < tools.Count() && !tool; ++i)
    tool = dynamic_cast<TManipulatorCenterLine*>(tools.GetManipulator(i));
  ASSERT_NE(tool, nullptr);
  tools.SetActiveManipulator(tool);
  f.RunEvents();
  TFrmCrossSectionPoint* points = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* candidate = dynamic_cast<TFrmCrossSectionPoint*>(widget); candidate && candidate->isVisible())
      points = candidate;
  ASSERT_NE(points, nullptr) << "the points window shows while the tool is active";
  EXPECT_EQ(points->GroupCaption(), "Point #1");
  for (const R& typed : {R{0.5, 0.05, 0}, R{0.5, 0.95, 0}}) {
    points->XEdit()->SetValue(typed.X);
    points->YEdit()->SetValue(typed.Y);
    QTest::mouseClick(points->AddButton(), Qt::LeftButton);
  }
  EXPECT_EQ(points->GroupCaption(), "Point #3");
  QTest::mouseClick(points->OkButton(), Qt::LeftButton);
  f.RunEvents();
  ASSERT_EQ(window->CenterLines()->Count(), 1) << f.Said();
  EXPECT_FALSE(window->CenterLines()->Items(0)->Segments().empty());
  EXPECT_NE(tools.ActiveManipulator(), tool) << "the view is back at its default tool";
  window->ForceActions()[0]->trigger();  // the normal force
  EXPECT_TRUE(window->CenterLines()->Items(0)->IsCalculated());
  window->FormActivate();
  window->UpdatePanelLayout();
  f.RunEvents();
  window->PlotPanel()->repaint();
  EXPECT_GT(SaturatedPixels(window->PlotPanel()->grabFramebuffer()), 20);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromUtf8(dir) + "/main-window-structural-forces-plates-typed.png");
  tab->close();
  f.RunEvents();
}

// The main road of piles: the button opens the piles view of a box with a pile, whose wizard is the first tool;
// the pile's material ticked and "&Detect" pressed, the project's centre lines gain the pile's line and the view
// draws its normal force.
TEST(StructuralForcesViewsTest, TheWizardDetectsTheCentreLineOfTheBoxsPile) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  TScopedSpineFind spineFind;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3,
                            test::TSamplePile{2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedForcesQt forces;
  TPilesView piles;
  ASSERT_NO_FATAL_FAILURE(OpenPilesView(f, piles));
  QMdiSubWindow* tab = piles.Tab;
  TFrmVisualizationStructuralForces3D* window = piles.Window;
  TFrmCenterLineWizard& wizard = *piles.Wizard;
  EXPECT_TRUE(wizard.isVisible());
  QListWidget& materials = *wizard.CriteriaFrame()->Materials();
  // The box's soil, then the pile's.
  ASSERT_EQ(materials.count(), 2);
  materials.item(1)->setCheckState(Qt::Checked);
  QTest::mouseClick(wizard.DetectButton(), Qt::LeftButton);
  f.RunEvents();
  auto* manager = dynamic_cast<TCenterLinesManager*>(f.Project()->GetCenterLinesManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->CriteriaObjects().CriteriaObjects().Count(), 1) << "the wizard's criterion, configured";
  ASSERT_GE(manager->CenterLines().Count(), 1) << f.Said();
  ASSERT_GE(window->CenterLines()->Count(), 1) << f.Said();
  TStructuralForcesCenterLine& line = *window->CenterLines()->Items(0);
  EXPECT_FALSE(line.Segments().empty());
  // A view of structural forces is not stored (stored views cannot name its kind): its menu offers no "Save view".
  ASSERT_NE(window->MenuAction("Save view"), nullptr);
  EXPECT_FALSE(window->MenuAction("Save view")->isVisible());
  // The soil hidden (the manager hid the model; the view shows it once its soil selection completes).
  window->CompleteSoilSelection(false);
  window->ForceActions()[0]->trigger();  // the normal force
  EXPECT_TRUE(line.IsCalculated());
  window->FormActivate();
  window->UpdatePanelLayout();
  f.RunEvents();
  window->PlotPanel()->repaint();
  EXPECT_GT(SaturatedPixels(window->PlotPanel()->grabFramebuffer()), 20);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromUtf8(dir) + "/main-window-structural-forces-piles-detected.png");
  tab->close();
  f.RunEvents();
}

// "&Detect" with no material ticked on the wizard's Criteria page says why nothing is found, and finds nothing.
TEST(StructuralForcesViewsTest, TheWizardSaysThatItsCriteriaTickNoMaterial) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  TScopedSpineFind spineFind;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3,
                            test::TSamplePile{2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedForcesQt forces;
  TPilesView piles;
  ASSERT_NO_FATAL_FAILURE(OpenPilesView(f, piles));
  QMdiSubWindow* tab = piles.Tab;
  TFrmCenterLineWizard& wizard = *piles.Wizard;
  QListWidget& materials = *wizard.CriteriaFrame()->Materials();
  for (int i = 0; i < materials.count(); ++i) ASSERT_EQ(materials.item(i)->checkState(), Qt::Unchecked);
  const int criteriaPage = wizard.ActiveTab();
  QTest::mouseClick(wizard.DetectButton(), Qt::LeftButton);
  f.RunEvents();
  EXPECT_NE(f.Said().find("No material is ticked on the Criteria page"), std::string::npos) << f.Said();
  // The wizard stays on the page where a material is to be ticked, not on an empty page of lines.
  EXPECT_EQ(wizard.ActiveTab(), criteriaPage);
  auto* manager = dynamic_cast<TCenterLinesManager*>(f.Project()->GetCenterLinesManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->CenterLines().Count(), 0);
  tab->close();
  f.RunEvents();
}

// The centre line the wizard detected is the project's when it is opened again: the piles view opened then shows
// the line with its normal force, and the wizard the criterion that found it.
TEST(StructuralForcesViewsTest, TheDetectedCentreLineComesBackWithTheProject) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  TScopedSpineFind spineFind;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3,
                            test::TSamplePile{2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedForcesQt forces;
  const auto pilesView = [&]() -> TFrmVisualizationStructuralForces3D* {
    if (!f.ViewOrNull() || !f.View().mnuSoilStructureForcesViewClick()) return nullptr;
    f.RunEvents();
    QMdiSubWindow* tab = f.Form().CurrentViewWindow();
    return tab ? dynamic_cast<TFrmVisualizationStructuralForces3D*>(tab->widget()) : nullptr;
  };
  const auto wizardOf = [](TFrmVisualizationStructuralForces3D& AWindow) -> TFrmCenterLineWizard* {
    auto* tool = dynamic_cast<TManipulatorAutomaticCenterLine*>(AWindow.ManipulatorList().ActiveManipulator());
    return tool ? &tool->Wizard() : nullptr;
  };
  TFrmVisualizationStructuralForces3D* window = pilesView();
  ASSERT_NE(window, nullptr) << f.Said();
  TFrmCenterLineWizard* wizard = wizardOf(*window);
  ASSERT_NE(wizard, nullptr);
  wizard->CriteriaFrame()->Materials()->item(1)->setCheckState(Qt::Checked);
  QTest::mouseClick(wizard->DetectButton(), Qt::LeftButton);
  f.RunEvents();
  ASSERT_GE(window->CenterLines()->Count(), 1) << f.Said();
  const std::size_t segments = window->CenterLines()->Items(0)->Segments().size();
  ASSERT_GT(segments, 0u);
  // Closed with its windows, then opened again from its file.
  f.Form().CloseActiveProject(true);
  f.RunEvents();
  ASSERT_TRUE(f.Form().OpenSelectedProject(f.ProjectFile(), -1, TCallType::cltProjectFile)) << f.Said();
  f.RunEvents();
  auto* manager = dynamic_cast<TCenterLinesManager*>(f.Project()->GetCenterLinesManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_GE(manager->CenterLines().Count(), 1) << "the project's centre lines, read again";
  window = pilesView();
  ASSERT_NE(window, nullptr) << f.Said();
  ASSERT_GE(window->CenterLines()->Count(), 1) << f.Said();
  TStructuralForcesCenterLine& line = *window->CenterLines()->Items(0);
  window->CompleteSoilSelection(false);
  window->ForceActions()[0]->trigger();  // the normal force
  f.RunEvents();
  EXPECT_TRUE(line.IsCalculated());
  EXPECT_EQ(line.Segments().size(), segments);
  std::string title;
  for (const std::string& text : window->GetVisualizationData()->DetermineTitleText()) title += text + "\n";
  EXPECT_EQ(title.find(ZeroTitleValue()), std::string::npos) << title;
  wizard = wizardOf(*window);
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->CriteriaFrame()->Materials()->item(1)->checkState(), Qt::Checked) << "the criterion that found it";
}

}  // namespace structural_forces_views_test
}  // namespace qvx

namespace qvx {
namespace structural_forces_views_test {

// The pile of the box of 4 x 4 x 4 cells from cell (1, 1), 2 x 2 cells wide: its axis at x = y = 2, its 4 m² of
// section carrying the writer's σ'zz, so that N(z) = 4 σ'zz(z), -4800 kN at the foot, 0 halfway, +4800 kN at the head
// at the last step.
constexpr double kPileArea = 4.0;
double WritersNormalForce(double AZ, std::int32_t AStep) {
  return kPileArea * test::SamplePileEffectiveStress({2, 2, AZ}, AStep, 4)[2];
}

// The heights and forces of a structural-forces table's rows (its columns "Z" and "N", as the cells give them).
std::vector<std::pair<double, double>> HeightsAndForces(TTableManager& ATable) {
  int z = -1, n = -1;
  for (int c = 0; c < ATable.ColumnList().Count(); ++c) {
    const std::string header = ATable.ColumnList()[c]->GetHeaderAsText(nullptr);
    if (header.rfind("Z ", 0) == 0 || header == "Z") z = c;
    if (header.rfind("N ", 0) == 0 || header == "N") n = c;
  }
  std::vector<std::pair<double, double>> rows;
  if (z < 0 || n < 0) return rows;
  for (int r = 0; r < ATable.RowCount(); ++r) {
    const int row = ATable.GetMappedRowIndex(r);
    rows.emplace_back(ATable.ColumnList()[z]->GetAsDouble(row), ATable.ColumnList()[n]->GetAsDouble(row));
  }
  return rows;
}

// The forces along a typed centre line of the project opened without windows, per sample point (height, force):
// the line parsed, added and calculated as the headless program's structural-forces picture does (which needs a
// context of its own, refused beside the window's; its figures are checked in the program's tests).
std::vector<std::pair<double, double>> HeadlessForces(const std::string& AProjectFile, const char* ALine) {
  THeadlessOpenResult opened = OpenProjectHeadless(AProjectFile, TProjectRoute::prFiles);
  EXPECT_TRUE(opened.Loaded) << opened.Problems;
  std::vector<std::pair<double, double>> samples;
  if (!opened.Loaded) return samples;
  TVistarProjectManager& manager = *opened.Manager;
  TDataModel& model = *manager.DataModel();
  const std::vector<TQvxPointRec> typed = ParseStructuralForcesLine(ALine, true);
  std::vector<TCluster*> clusters;
  for (const TQvxPointRec& point : typed) {
    TSoilElem* element = nullptr;
    if (model.FindSoilElementAt(point, element, {}, false) && element && element->Cluster() &&
        std::find(clusters.begin(), clusters.end(), element->Cluster()) == clusters.end())
      clusters.push_back(element->Cluster());
  }
  TQvxObjectManager* objects = manager.ObjectManager();
  if (!dynamic_cast<TObservableCenterLines*>(objects->ObjectRegistry()->GetObject("CenterLines"))) {
    QvxPtr<TObservableCenterLines> lines = TObservableCenterLines::CreateWith(objects, true, model.GenInfo(), true);
    lines->SetName("CenterLines");
    static_cast<void>(lines.release());
  }
  TVistarVisualizationProject project(manager);
  std::unique_ptr<TVisualizationDataStructuralForces3D> data =
      TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&project, nullptr, nullptr);
  TStructuralForcesCenterLines& lines = *data->GetCenterLines();
  TCenterLineVisualization adder(data->DisplayManager(), &project, objects, &data->VisibilityManager(), &lines);
  TQvxPointRecList points;
  for (const TQvxPointRec& point : typed) points.Add(point);
  adder.AddCenterLine(points, TCenterLineHelper::CreateLocalAxes(points, true), clusters);
  lines.CalculateCenterlines();
  lines.WalkSegments([&](TStructuralForcesSegment& ASegment) {
    for (const TCrossSectionSoilElem* polygon : ASegment.CrossSection()->CrossSectionSoilElemList())
      for (int i = 0; i < polygon->NrPoints(); ++i)
        samples.emplace_back(polygon->GetPoint(i)->Coord().Z, polygon->GetPoint(i)->GetValue(0));
  });
  return samples;
}

// Reddish (the negative forces) and bluish (the positive ones) pixels of the view's panel.
std::pair<int, int> RedAndBluePixels(const QImage& AFrame) {
  int red = 0, blue = 0;
  for (int y = 0; y < AFrame.height(); y += 2)
    for (int x = 0; x < AFrame.width(); x += 2) {
      const QColor color = AFrame.pixelColor(x, y);
      if (color.hsvSaturation() <= 120 || color.value() <= 60) continue;
      const int hue = color.hsvHue();
      red += hue < 20 || hue > 340;
      blue += hue >= 200 && hue <= 260;
    }
  return {red, blue};
}

// The main road of piles on the box with its pile: Tools' view, its wizard with the pile's material ticked and
// "&Detect" pressed. The view then shows the pile's normal force at once, its legend from -4800 to 4800 kN and its
// diagram in front of the hidden soil; its table gives at every row the force the headless program gives along the
// pile's axis typed from foot to head, and both give the writer's field, at the pile's ends too.
TEST(StructuralForcesViewsTest, ThePileViewsTableGivesTheHeadlessForcesAndTheWritersField) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  TScopedSpineFind spineFind;
  test::ScopedTablesQt tablesQt;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {4, 4, 4}, -1, 3,
                            test::TSamplePile{1, 1, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedForcesQt forces;
  ASSERT_TRUE(f.View().mnuSoilStructureForcesViewClick()) << f.Said();
  f.RunEvents();
  QMdiSubWindow* tab = f.Form().CurrentViewWindow();
  auto* window = dynamic_cast<TFrmVisualizationStructuralForces3D*>(tab->widget());
  ASSERT_NE(window, nullptr) << f.Said();
  auto* tool = dynamic_cast<TManipulatorAutomaticCenterLine*>(window->ManipulatorList().ActiveManipulator());
  ASSERT_NE(tool, nullptr);
  TFrmCenterLineWizard& wizard = tool->Wizard();
  ASSERT_EQ(wizard.CriteriaFrame()->Materials()->count(), 2);
  wizard.CriteriaFrame()->Materials()->item(1)->setCheckState(Qt::Checked);
  QTest::mouseClick(wizard.DetectButton(), Qt::LeftButton);
  f.RunEvents();
  ASSERT_EQ(window->CenterLines()->Count(), 1) << f.Said();
  f.RunEvents();

  // Shown at once: the legend of the force along the line, the soil hidden, the diagram's colours in the panel.
  TVisualizationDataStructuralForces& data = *window->StructuralForcesData();
  const TTitleLines title = data.DetermineTitleText();
  EXPECT_EQ(title[1], "Maximum value = 4800 kN") << title[1];
  EXPECT_EQ(title[2], "Minimum value = -4800 kN") << title[2];
  int visibleSoil = 0;
  for (const TSoilElem* element : f.Project()->DataModel()->SoilElementList())
    visibleSoil += data.VisibilityManager().Visibilities().GetState(element);
  EXPECT_EQ(visibleSoil, 0);
  const auto [red, blue] = RedAndBluePixels(window->PlotPanel()->grabFramebuffer());
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 100);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromUtf8(dir) + "/main-window-structural-forces-pile-detected.png");

  // The pile is symmetric about its axis: its bending moments cancel to rounding noise, which reads 0.
  for (const std::size_t moment : {3u, 4u}) {
    ASSERT_LT(moment, window->ForceActions().size());
    SCOPED_TRACE(window->ForceActions()[moment]->text().toStdString());
    window->ForceActions()[moment]->trigger();
    f.RunEvents();
    const TTitleLines moments = data.DetermineTitleText();
    EXPECT_NE(moments[0].find("M_"), std::string::npos) << moments[0];
    EXPECT_EQ(moments[1], ZeroTitleValue() + " kN m") << moments[1] << " / " << moments[2];
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      f.Grab().save(QString::fromUtf8(dir) + "/main-window-structural-forces-pile-moment-" + QString::number(moment) +
                    ".png");
  }
  window->ForceActions()[0]->trigger();
  f.RunEvents();
  EXPECT_EQ(data.DetermineTitleText()[1], "Maximum value = 4800 kN");

  // The view's table against the headless program along the pile's axis and against the writer's field.
  window->OnTableClick();
  f.RunEvents();
  auto* table = dynamic_cast<TFrmResultTable*>(f.Form().CurrentViewWindow()->widget());
  ASSERT_NE(table, nullptr) << f.Said();
  const std::vector<std::pair<double, double>> rows = HeightsAndForces(*table->TableGrid().GetTableManager());
  ASSERT_GE(rows.size(), 9u);
  const std::vector<std::pair<double, double>> headless = HeadlessForces(f.ProjectFile(), "2 2 0 2 2 4");
  ASSERT_FALSE(headless.empty());
  const std::int32_t last = test::SamplePhases().back().LastStep;
  double lowest = 10, highest = -10;
  for (const auto& [z, n] : rows) {
    SCOPED_TRACE(z);
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
    EXPECT_NEAR(n, WritersNormalForce(z, last), 0.5);
    const auto same = std::find_if(headless.begin(), headless.end(),
                                   [z = z](const auto& ASample) { return std::fabs(ASample.first - z) < 1e-6; });
    ASSERT_NE(same, headless.end());
    EXPECT_NEAR(n, same->second, 0.01);
  }
  // From the foot to the head.
  EXPECT_NEAR(lowest, 0, 1e-6);
  EXPECT_NEAR(highest, 4, 1e-6);
  for (QWidget* top : QApplication::topLevelWidgets())
    if (dynamic_cast<TFrmCenterLineWizard*>(top)) top->close();
  for (QMdiSubWindow* sub : f.Form().ViewWindowsOf(f.Project())) sub->close();
  f.RunEvents();
}

}  // namespace structural_forces_views_test
}  // namespace qvx
