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
#include "model/QvxInterpreter_Virtual.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/VistarViewList.h"
#include "visualization/scene/ObservablePlot.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/ViewMenus.h"
#include <QMdiArea>

namespace qvx {
namespace structural_forces_views_test {

using R = TQvxPointRec;

// The structural-forces windows as the program's start installs them, for the test's life.
struct ScopedForcesQt {
  ScopedForcesQt() { initializeForcesQt(); }
  ~ScopedForcesQt() { finalizeForcesQt(); }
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
  // The detection's library of this build.
  struct TScopedSpineFind {
    TScopedSpineFind() { TSpineFindLibrary::SetLibraryFile(QVX_SPINEFIND_LIBRARY); }
    ~TScopedSpineFind() { TSpineFindLibrary::SetLibraryFile(""); }
  } spineFind;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3,
                            test::TSamplePile{2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedForcesQt forces;
  ASSERT_TRUE(f.View().mnuSoilStructureForcesViewClick()) << f.Said();
  f.RunEvents();
  QMdiSubWindow* tab = f.Form().CurrentViewWindow();
  ASSERT_NE(tab, nullptr);
  auto* window = dynamic_cast<TFrmVisualizationStructuralForces3D*>(tab->widget());
  ASSERT_NE(window, nullptr) << f.Said();
  auto* tool = dynamic_cast<TManipulatorAutomaticCenterLine*>(window->ManipulatorList().ActiveManipulator());
  ASSERT_NE(tool, nullptr) << "the wizard's tool starts";
  TFrmCenterLineWizard& wizard = tool->Wizard();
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

}  // namespace structural_forces_views_test
}  // namespace qvx
