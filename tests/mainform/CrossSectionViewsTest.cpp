// The cross-section view windows in the program's main window on the written
// box: a horizontal cut opened by the project's text command shows its cut
// shaded in a tab of its own, and a cut above the box is refused with the
// program's note.
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "visualization/core/CrossSectionCurves.h"

#include "core/Box.h"
#include "features/curves/CurvesManager.h"
#include "features/curves/paths/CsCurveSteps.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "features/sections/VisualizationDataCSStructures.h"
#include "features/tables/qt/FrmResultTable.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "model/CalculatedResults.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/DrawingManipulators.h"
#include "ui/views/qt/CrossSectionTools.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/qt/CommandLinePanel.h"
#include "features/sections/qt/FrmCrossSectionPoints.h"
#include "features/curves/qt/FrmCSCurves.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/qt/TableGrid.h"
#include "model/PhaseDataList.h"
#include "tests/support/ChartWindowFixture.h"
#include "visualization/core/StepSelection.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/VisibilityManager.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/Plot.h"
#include "visualization/core/MenuEntry.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/scene/VisualizationModel3D.h"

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

// A vertical cut made by the user (drawn, or in its dialog) has its points at the middle height of the model, and so
// its cross-section curves, which its picture marks: across the box, not along its foot.
void ExpectCurvesAtTheMiddleHeight(test::MainWindowFixture& AWindow, TFrmVisualizationCrossSection& ACut) {
  const TBaseCrossSection& cut = ACut.GetVisualizationDataCrossSection()->CrossSectionData();
  const TBox& bounds = AWindow.Project()->DataModel()->GeometryBounds();
  const double middle = 0.5 * (bounds.MinZ() + bounds.MaxZ());
  ASSERT_GT(bounds.MaxZ(), bounds.MinZ());
  EXPECT_NEAR(cut.StartPoint().Z, middle, 1e-9);
  EXPECT_NEAR(cut.EndPoint().Z, middle, 1e-9);
  const TCrossSectionPoints line = cut.CurveLine();
  EXPECT_NEAR(line.P1.Z, middle, 1e-9);
  EXPECT_NEAR(line.P2.Z, middle, 1e-9);
}

// A cut dragged across the model view's picture with its panel's tool, through the plot's mouse events, opens
// the cut's window with results and puts the view back at its default tool; ends that meet in plan make no cut:
// the program's note and no window.
TEST(CrossSectionViewsTest, ACutDraggedInTheModelViewOpensItsWindowAndEndsMeetingInPlanAreRefused) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  // Installed before the view is made, as the program's start does: the view's panel then holds the cut tools.
  ScopedSectionsQt sections;
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
  TFrmVisualizationModel& model = f.View();
  TManipulatorList& list = model.ManipulatorList();
  TManipulatorCrossSectionLine* tool = nullptr;
  int cutTools = 0;
  for (std::int32_t i = 0; i < list.Count(); ++i)
    if (auto* line = dynamic_cast<TManipulatorCrossSectionLine*>(list.GetManipulator(i))) {
      ++cutTools;
      if (line->Kind() == TCrossSectionDrawing::csdVertical) tool = line;
    }
  EXPECT_EQ(cutTools, 2);
  ASSERT_NE(tool, nullptr);
  list.SetActiveManipulator(tool);
  TPlot& plot = f.Plot();
  plot.repaint();
  f.RunEvents();
  const QPoint from(plot.width() * 3 / 10, plot.height() * 55 / 100);
  const QPoint to(plot.width() * 7 / 10, plot.height() * 55 / 100);
  const auto send = [&plot](QEvent::Type AType, QPoint AAt, Qt::MouseButton AButton, Qt::MouseButtons AHeld) {
    QMouseEvent event(AType, AAt, plot.mapToGlobal(AAt), AButton, AHeld, Qt::NoModifier);
    QCoreApplication::sendEvent(&plot, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 8; ++i) send(QEvent::MouseMove, from + (to - from) * i / 8, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(list.ActiveManipulator(), list.GetManipulator(0));
  f.RunEvents();
  QMdiSubWindow* cutTab = f.Form().CurrentViewWindow();
  ASSERT_NE(cutTab, modelTab) << f.Said();
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(cutTab->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  EXPECT_EQ(cut->CrossSectionType(), TCrossSectionType::cstVertical);
  const TTitleLines title = cut->GetVisualizationDataCrossSection()->DetermineTitleText();
  EXPECT_NE(title[0].find("vertical cross section A-A*"), std::string::npos) << title[0];
  EXPECT_NE(title[1], "No results");
  ExpectCurvesAtTheMiddleHeight(f, *cut);
  // Ends one above the other: nothing to cut.
  CrossSectionTools().Open(model, {TCrossSectionDrawing::csdVertical, {1, 1, 0}, {1, 1, 3}});
  f.RunEvents();
  EXPECT_NE(f.Said().find("The two ends of the cross section lie on top of each other."), std::string::npos)
      << f.Said();
  EXPECT_EQ(f.Form().CurrentViewWindow(), cutTab);
  cutTab->close();
  f.RunEvents();
}

// Tools > Vertical cross section, its dialog's cut through the middle of the box taken with OK: its window, with its
// points and its curves at the middle height of the box.
TEST(CrossSectionViewsTest, AVerticalCutOfTheToolsMenuRunsItsCurvesAtTheMiddleHeightOfTheModel) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedSectionsQt sections;
  f.View().FormActivate();
  f.RunEvents();
  QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
  QAction* vertical = f.FindAction({"&Tools", "&Vertical cross section"});
  ASSERT_NE(vertical, nullptr);
  ASSERT_TRUE(vertical->isVisible() && vertical->isEnabled());
  vertical->trigger();
  f.RunEvents();
  TFrmCrossSectionPoints* dialog = nullptr;
  for (int i = 0; i < 50 && !dialog; ++i) {
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* points = dynamic_cast<TFrmCrossSectionPoints*>(widget); points && points->isVisible()) dialog = points;
    if (!dialog) QTest::qWait(20);
  }
  ASSERT_NE(dialog, nullptr);
  auto* ok = dialog->findChild<QPushButton*>("btnOK");
  ASSERT_NE(ok, nullptr);
  ok->click();
  f.RunEvents();
  dialog->close();
  f.RunEvents();
  QMdiSubWindow* cutTab = f.Form().CurrentViewWindow();
  ASSERT_NE(cutTab, modelTab) << f.Said();
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(cutTab->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  EXPECT_EQ(cut->CrossSectionType(), TCrossSectionType::cstVertical);
  ExpectCurvesAtTheMiddleHeight(f, *cut);
}

// The box with its structures (a plate wall across the middle of x, a geogrid behind it), or without.
void WriteBoxWithStructures(const std::string& AFile) {
  sample::TSampleProjectSpec spec;
  spec.Kind = test::TSampleKind::skBox;
  spec.Box = {6, 6, 3};
  spec.Triangles = 20;
  spec.Database = false;
  spec.StepsInLastPhase = 3;
  spec.Structures = true;
  sample::WriteSampleProject(std::filesystem::path(AFile).parent_path().string(), "box", spec);
}

// A horizontal cut of the box at z = 1.3 in its window.
TFrmVisualizationCrossSection* HorizontalCut(test::MainWindowFixture& AWindow) {
  EXPECT_EQ(AWindow.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  AWindow.RunEvents();
  QMdiSubWindow* tab = AWindow.Form().CurrentViewWindow();
  return tab ? dynamic_cast<TFrmVisualizationCrossSection*>(tab->widget()) : nullptr;
}

TEST(CrossSectionViewsTest, TheSelectedStructuresOfACutOpenTheirStructureCutAndACutWithoutStructuresIsTold) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  {
    test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {},
                              &WriteBoxWithStructures);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    ScopedSectionsQt sections;
    TFrmVisualizationCrossSection* cut = HorizontalCut(f);
    ASSERT_NE(cut, nullptr) << f.Said();
    TVistarViewList& list = *dynamic_cast<TVistarViewList*>(f.Project()->ViewList());
    // The plates selected in the cut (the wall; the geogrid lies above it): their structure cut.
    cut->MenuAction("Show structure on cross section")->trigger();
    f.RunEvents();
    TSelectionManager& selection = *f.Project()->SelectionManager();
    ASSERT_TRUE(selection.SelectStructuralElementAll({TModelComponentType::esPlate},
                                                     &cut->GetVisualizationDataCrossSection()->VisibilityManager()));
    cut->HandleSelection(nullptr);
    f.RunEvents();
    EXPECT_EQ(f.Said().find("does not intersect"), std::string::npos) << f.Said();
    ASSERT_EQ(list.Count(), 3);
    auto* structures = dynamic_cast<TFormVisualizationCSStructures*>(list.GetViews(2));
    ASSERT_NE(structures, nullptr);
    EXPECT_EQ(structures->GetVisualizationDataCSStructures()->CrossSectionType(), TCrossSectionType::cstHorizontal);
    EXPECT_FALSE(structures->GetVisualizationDataCSStructures()->StructureIndices().Count() == 0);
    // Its rulers measure metres: the 6 m wall fits in the picture, which spans some metres, not a unit square.
    {
      TVisualizationData& shown = *structures->GetVisualizationDataCSStructures();
      ASSERT_NE(shown.PlotWorld(), nullptr);
      const TPlotWorld& world = *shown.PlotWorld();
      const double aspect = static_cast<double>(world.DrawingWidth()) / std::max(1, world.DrawingHeight());
      const std::optional<TRulerRanges> ranges = shown.RulerRanges(world, aspect);
      ASSERT_TRUE(ranges.has_value());
      EXPECT_GT(ranges->HorizontalMax - ranges->HorizontalMin, 6.0);
      EXPECT_LT(ranges->HorizontalMax - ranges->HorizontalMin, 100.0);
      EXPECT_GT(ranges->VerticalMax - ranges->VerticalMin, 3.0);
      EXPECT_LT(ranges->VerticalMax - ranges->VerticalMin, 100.0);
    }
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      f.Grab().save(QString::fromUtf8(dir) + "/main-window-structure-cross-section.png");
  }
  // Without structures: the note, the cut's number free again, no window more (the window made for it, with the
  // tables' items of its menu, goes again).
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedSectionsQt sections;
  initializeTablesQt();
  struct TTablesGo {
    ~TTablesGo() { finalizeTablesQt(); }
  } tablesGo;
  TFrmVisualizationCrossSection* cut = HorizontalCut(f);
  ASSERT_NE(cut, nullptr) << f.Said();
  TVisualizationDataCrossSection* data = cut->GetVisualizationDataCrossSection();
  TVistarViewList& list = *dynamic_cast<TVistarViewList*>(f.Project()->ViewList());
  const std::int32_t free = list.PeekCrossSectionNumber();
  EXPECT_EQ(
      TViewFactory::AddCSStructureView(f.Project(), cut->DisplayManager(), &data->VisibilityManager(),
                                       {TModelComponentType::esPlate}, {}, data->CrossSectionData().GetCSPoints()),
      -1);
  f.RunEvents();
  EXPECT_NE(f.Said().find("Cross section does not intersect any structures"), std::string::npos) << f.Said();
  EXPECT_EQ(list.PeekCrossSectionNumber(), free);
  EXPECT_EQ(list.Count(), 2);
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
    // The initial conditions' POP is no value the step files hold: it stays unoffered.
    EXPECT_FALSE(ReportEntryShown(menu, "POP"));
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

// The leading contour types of the report entries a menu shows, and those the curves' copy of its result menus
// shows.
void ShownContourTypes(const TMenuEntry& AMenu, TContourTypeSet& AOut) {
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    const TMenuEntry& entry = AMenu.Items(i);
    if (!entry.Visible()) continue;
    if (const TReportMenuData* data = entry.ReportData(); data && data->ReportInformation)
      AOut.Include(data->ReportInformation->GetLeadingContourType());
    ShownContourTypes(entry, AOut);
  }
}
void ShownContourTypes(const TCsCurvesResultMenu& AMenu, TContourTypeSet& AOut) {
  if (!ResultMenuShown(AMenu)) return;
  AOut.Include(MenuItemContourType(AMenu));
  for (const TCsCurvesResultMenu& item : AMenu.Items) ShownContourTypes(item, AOut);
}

// A line cut of the plane strip, opened from either stored form of it, and the curves of its results offer no
// shear out of the model's plane (0 by the model's kind) and no water pressure, head or suction (the sample
// holds no steady pore pressure to make one of), while the shear in the plane stays offered.
TEST(CrossSectionViewsTest, AStripsLineCutAndItsCurvesOfferNoShearOutOfThePlaneAndNoWaterPressureNotHeld) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  using enum TContourType;
  const struct {
    TContourType Type;
    bool Offered;
  } cases[] = {{ctVerticalShearStress, false},
               {ctTotalVerticalShearStrain, false},
               {ctHorizontalShearStress, true},
               {ctTotalHorizontalShearStrain, true},
               {ctPWater, false},
               {ctPActive, false},
               {ctGWHead, false},
               {ctSuction, false}};
  for (const bool database : {false, true}) {
    SCOPED_TRACE(database ? "database" : "step files");
    test::MainWindowFixture f(test::TSampleKind::skStrip, TCallType::cltProjectFile, true,
                              decltype(test::TSampleProjectSpec::Box){6, 6, 3}, -1, 3, test::TSamplePile{},
                              std::function<void(const std::string&)>{}, true, false, database);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    ScopedSectionsQt sections;
    ASSERT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cst2D 0 0.5 0 2 0.5 0")"), "");
    f.RunEvents();
    auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(f.Form().CurrentViewWindow()->widget());
    ASSERT_NE(cut, nullptr) << f.Said();
    // The curves' result menus as the curves' window gets them from the cut.
    TContourTypeSet inCut, inCurves;
    struct TOpener {
      explicit TOpener(TContourTypeSet& ATypes) {
        SetCsCurvesOpener(
            [&ATypes](TProjectManager&, TDisplayManager*, std::unique_ptr<TCsCurvesConnectionData> AConnection) {
              for (const TCsCurvesResultMenu& menu : AConnection->ResultMenus) ShownContourTypes(menu, ATypes);
            });
      }
      ~TOpener() { SetCsCurvesOpener({}); }
    } opener(inCurves);
    cut->AdjustMenus();
    ShownContourTypes(cut->MainMenuEntries(), inCut);
    ASSERT_TRUE(cut->MenuAction("Cross section curves")->isVisible());
    cut->MenuAction("Cross section curves")->trigger();
    ASSERT_FALSE(inCurves.Empty());
    for (const auto& c : cases) {
      EXPECT_EQ(inCut.Contains(c.Type), c.Offered) << "cut: " << ContourTypeCaptions()[c.Type];
      EXPECT_EQ(inCurves.Contains(c.Type), c.Offered) << "curves: " << ContourTypeCaptions()[c.Type];
    }
    // Seen: the cut's "Cross section" results of its "&Stresses" menu.
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty() && !database) {
      QAction* stresses = f.FindAction({"&Stresses"});
      ASSERT_TRUE(stresses && stresses->menu());
      stresses->menu()->popup(f.Form().mapToGlobal(QPoint(200, 30)));
      f.RunEvents();
      for (QAction* action : stresses->menu()->actions())
        if (action->text() == "Cross section" && action->menu()) {
          stresses->menu()->setActiveAction(action);
          action->menu()->popup(stresses->menu()->mapToGlobal(QPoint(stresses->menu()->width(), 0)));
          f.RunEvents();
          action->menu()->grab().save(QString::fromUtf8(dir) + "/strip-line-cut-cross-section-menu.png");
          action->menu()->hide();
        }
      stresses->menu()->grab().save(QString::fromUtf8(dir) + "/strip-line-cut-stresses-menu.png");
      stresses->menu()->hide();
    }
  }
}

// The heights of the cut planes the model view's plot holds, in its cross-section layer.
std::vector<double> MarkedCutHeights(TFrmVisualizationModel& AModel) {
  std::vector<double> heights;
  const TPlotRecLayerList& records =
      AModel.GetVisualizationData()->PlotData()->GetPlotElementList(TPlotRecLayer::layerCrossSection);
  for (std::int32_t i = 0; i < records.Count(); ++i)
    if (auto* plane = dynamic_cast<TPlotRecCrossSec*>(records.Items(i)); plane && plane->Poly().Count() > 0)
      heights.push_back(plane->Poly().Items(0)->Z());
  return heights;
}

// The pixels of the frame tinted by the cut's purple (drawn see-through over the model and the background): red
// and blue both well above green.
int PurplePixels(const QImage& AFrame) {
  int count = 0;
  for (int y = 0; y < AFrame.height(); ++y)
    for (int x = 0; x < AFrame.width(); ++x) {
      const QColor c = AFrame.pixelColor(x, y);
      count += c.red() > c.green() + 25 && c.blue() > c.green() + 25;
    }
  return count;
}

// The model view of the box with a pile, drawn anew as the user sees it after switching to its tab.
QImage ShowModelView(test::MainWindowFixture& AWindow, QMdiSubWindow* AModelTab) {
  AWindow.Form().MdiArea()->setActiveSubWindow(AModelTab);
  AWindow.RunEvents();
  auto* model = dynamic_cast<TFrmVisualizationModel*>(AModelTab->widget());
  model->PlotPanel()->repaint();
  AWindow.RunEvents();
  return model->PlotPanel()->grabFramebuffer();
}

// A horizontal cut opened beside the model view is marked in the model view's plot at its height; moving the cut
// (Ctrl and +) moves the mark, and closing the cut's tab takes it away.
TEST(CrossSectionViewsTest, TheModelViewMarksTheOpenCutAndFollowsItsMovesAndItsClosing) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
  TFrmVisualizationModel& model = f.View();
  const int before = PurplePixels(ShowModelView(f, modelTab));
  EXPECT_TRUE(MarkedCutHeights(model).empty());
  ScopedSectionsQt sections;
  ASSERT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  f.RunEvents();
  QMdiSubWindow* cutTab = f.Form().CurrentViewWindow();
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(cutTab->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  const QImage marked = ShowModelView(f, modelTab);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromUtf8(dir) + "/model-view-with-cut.png");
  ASSERT_EQ(MarkedCutHeights(model).size(), 1u);
  EXPECT_NEAR(MarkedCutHeights(model)[0], 1.3, 1e-9);
  EXPECT_GT(PurplePixels(marked), before + 1000);
  // Ctrl and + in the cut's window lift the cut by a share of the mesh's diagonal.
  f.Form().MdiArea()->setActiveSubWindow(cutTab);
  f.RunEvents();
  EXPECT_TRUE(cut->FormKeyDown('+', {TShiftStateItem::ssCtrl}));
  f.RunEvents();
  const double moved = cut->GetVisualizationDataCrossSection()->CrossSectionData().HeightValue();
  EXPECT_GT(moved, 1.3);
  ShowModelView(f, modelTab);
  ASSERT_EQ(MarkedCutHeights(model).size(), 1u);
  EXPECT_NEAR(MarkedCutHeights(model)[0], moved, 1e-9);
  // Closed, the cut leaves no mark.
  cutTab->close();
  f.RunEvents();
  const QImage closed = ShowModelView(f, modelTab);
  EXPECT_TRUE(MarkedCutHeights(model).empty());
  EXPECT_LT(PurplePixels(closed), before + 20);
}

// The trace pieces of the open cuts in the model view's cross-section layer, their end points in order.
std::vector<TQvxPointRec> TraceEnds(TFrmVisualizationModel& AModel) {
  std::vector<TQvxPointRec> ends;
  const TPlotRecLayerList& records =
      AModel.GetVisualizationData()->PlotData()->GetPlotElementList(TPlotRecLayer::layerCrossSection);
  for (std::int32_t i = 0; i < records.Count(); ++i)
    if (auto* trace = dynamic_cast<TPlotRecLinePieces*>(records.Items(i)); trace && trace->Count() > 0) {
      const float* v = trace->GetVectorPointer();
      for (std::int32_t k = 0; k < 2 * trace->Count(); ++k) ends.push_back({v[3 * k], v[3 * k + 1], v[3 * k + 2]});
    }
  return ends;
}

// A cut through the inside of the box, whose see-through plane the soil's faces hide, shows where it cuts the model
// as its trace on the faces the user sees: a line in the cut's colour across the top and down the sides, in the
// cut's plane and, for a vertical cut between two points, only between them.
TEST(CrossSectionViewsTest, AnOpenCutInsideTheBoxShowsItsTraceOnTheModelsFaces) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  struct TCase {
    const char* Name;
    const char* Command;
    // The plane n · p = d, and the stretch of x a vertical cut keeps.
    TQvxPointRec Normal;
    double D;
    double MinX, MaxX;
  };
  const double h = std::sqrt(0.5);
  for (const TCase& c : {TCase{"vertical", R"(ADDCROSSSECTIONVIEW "cstVertical 1 3 0 5 3 0")", {0, 1, 0}, 3, 1, 5},
                         TCase{"free", R"(ADDCROSSSECTIONVIEW "cstFree 0 0 0 6 6 0 0 0 3")", {h, -h, 0}, 0, 0, 6}}) {
    SCOPED_TRACE(c.Name);
    test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
    TFrmVisualizationModel& model = f.View();
    const int before = PurplePixels(ShowModelView(f, modelTab));
    ScopedSectionsQt sections;
    ASSERT_EQ(f.Project()->HandleCommand(c.Command), "");
    f.RunEvents();
    const QImage marked = ShowModelView(f, modelTab);
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      f.Grab().save(QString::fromUtf8(dir) + "/model-view-with-" + c.Name + "-cut.png");
    const std::vector<TQvxPointRec> ends = TraceEnds(model);
    ASSERT_GT(ends.size(), 20u);
    double minX = 1e9, maxX = -1e9, maxZ = -1e9;
    for (const TQvxPointRec& p : ends) {
      EXPECT_NEAR(std::fabs(TQvxPointRec::Dot(c.Normal, p) - c.D), 0, 1e-4);
      minX = std::min(minX, p.X);
      maxX = std::max(maxX, p.X);
      maxZ = std::max(maxZ, p.Z);
    }
    EXPECT_GE(minX, c.MinX - 1e-4);
    EXPECT_LE(maxX, c.MaxX + 1e-4);
    EXPECT_GT(maxZ, 2.9);  // across the top face
    // Seen: a line of some hundred pixels in the cut's colour over the soil's yellow.
    std::printf("%s cut: %d purple pixels before, %d with the cut open\n", c.Name, before, PurplePixels(marked));
    EXPECT_GT(PurplePixels(marked), before + 400);
  }
}

// A stress point inside the box chosen for curves after the calculation (with the curves' node selection on) joins
// the stress points the model view draws with those of its outer surface; chosen no more, it leaves them.
TEST(CrossSectionViewsTest, TheProjectsSelectedStressPointJoinsTheModelViewsStressPoints) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  auto* curves = dynamic_cast<TCurvesManager*>(f.Project()->CurvesManager());
  ASSERT_NE(curves, nullptr);
  TDataModel& data = *f.Project()->DataModel();
  // The element nearest the box's middle: none of its stress points is on the outer surface.
  TSoilElem* middle = nullptr;
  for (TSoilElem* element : data.SoilElementList())
    if (!middle || (element->GetCenterPoint() - TQvxPointRec{3, 3, 1.5}).Length() <
                       (middle->GetCenterPoint() - TQvxPointRec{3, 3, 1.5}).Length())
      middle = element;
  ASSERT_NE(middle, nullptr);
  TStressPoint* inside = middle->GetStressPoint(0);
  auto* scene = dynamic_cast<TVisualizationModel3D*>(f.View().GetVisualizationData()->Visualization());
  ASSERT_NE(scene, nullptr);
  const auto drawn = [&] {
    scene->BuildNodeList();
    const std::vector<TSoilStressPointData> points = scene->CollectOuterStressPoints();
    return std::count_if(points.begin(), points.end(),
                         [&](const TSoilStressPointData& APoint) { return APoint.StressPoint == inside; });
  };
  EXPECT_EQ(drawn(), 0);
  f.Project()->SelectionManager()->CurvePointsPostCalc()->AddIfNotExists(TPointVariant(inside));
  curves->SetNodeSelection(true);
  EXPECT_EQ(drawn(), 1);
  curves->SetNodeSelection(false);
  EXPECT_EQ(drawn(), 0);
}

// The same horizontal cut of the box's |u| made from the Tools menu's dialog and by the command line's
// "activeproject.addcrosssectionview": the same window, its plot, legend, step and the main window's tools alike.
TEST(CrossSectionViewsTest, ACutByTheCommandLineIsTheWindowOfTheToolsMenu) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedSectionsQt sections;
  TFrmVisualizationModel& model = f.View();
  ASSERT_EQ(model.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  // The menus offer the cut tools once their dialogs are there.
  model.FormActivate();
  f.RunEvents();
  QMdiSubWindow* modelWindow = f.Form().CurrentViewWindow();
  struct TShown {
    std::int32_t Plot = -1, Step = -1;
    double LegendMin = 0, LegendMax = 0;
    std::string Tools;
  };
  const auto shown = [&]() -> TShown {
    f.RunEvents();
    auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(f.Form().CurrentViewWindow()->widget());
    if (!cut) return {};
    cut->PlotPanel()->repaint();
    f.RunEvents();
    TShown state;
    state.Plot = cut->DisplayManager()->DisplayType().FID;
    state.Step = f.Project()->StepNr();
    state.LegendMin = cut->DisplayManager()->LegendData().GetMinValue();
    state.LegendMax = cut->DisplayManager()->LegendData().GetMaxValue();
    for (const char* name : {"actCurvesManager", "btnCSCurves", "tbStepPhases", "cbSteps", "btnTable"})
      if (QAction* control = f.Form().NamedControl(name))
        state.Tools += std::string(name) + (control->isEnabled() ? " on\n" : " off\n");
    state.Tools += std::string("steps box ") + (f.Form().StepsComboBox()->isEnabled() ? "on" : "off");
    return state;
  };
  // Tools > Horizontal cross section, the height typed in its dialog, OK.
  QAction* horizontal = f.FindAction({"&Tools", "Horizontal cross section"});
  ASSERT_NE(horizontal, nullptr);
  ASSERT_TRUE(horizontal->isVisible() && horizontal->isEnabled());
  horizontal->trigger();
  f.RunEvents();
  TFrmCrossSectionHeight* dialog = nullptr;
  for (int i = 0; i < 50 && !dialog; ++i) {
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* height = dynamic_cast<TFrmCrossSectionHeight*>(widget); height && height->isVisible()) dialog = height;
    if (!dialog) QTest::qWait(20);
  }
  ASSERT_NE(dialog, nullptr);
  dialog->SetHeight(1.5);
  auto* ok = dialog->findChild<QPushButton*>("btnOK");
  ASSERT_NE(ok, nullptr);
  ok->click();
  const TShown fromMenu = shown();
  ASSERT_GE(fromMenu.Plot, 0) << "the menu's cut is the active window";
  dialog->close();
  // The model view active again; the command typed into its command line and run.
  f.Form().MdiArea()->setActiveSubWindow(modelWindow);
  f.RunEvents();
  model.OnViewFlagClick(TViewFlag::vfCommandLine);
  auto* panel = dynamic_cast<TfrCommandLine*>(model.CommandPanelContent());
  ASSERT_NE(panel, nullptr);
  panel->Input().SetText(R"(activeproject.addcrosssectionview "cstHorizontal 1.5")");
  auto* run = model.CommandPanel()->findChild<QToolButton*>("btnRun");
  ASSERT_NE(run, nullptr);
  run->click();
  const TShown fromCommand = shown();
  ASSERT_GE(fromCommand.Plot, 0) << "the command's cut is the active window";
  EXPECT_EQ(fromCommand.Plot, fromMenu.Plot);
  EXPECT_EQ(fromCommand.Step, fromMenu.Step);
  EXPECT_DOUBLE_EQ(fromCommand.LegendMin, fromMenu.LegendMin);
  EXPECT_DOUBLE_EQ(fromCommand.LegendMax, fromMenu.LegendMax);
  EXPECT_EQ(fromCommand.Tools, fromMenu.Tools);
}

// The box with its structures opened from its step files and from its project database alone: a horizontal cut,
// its "Cross section curves" over the last step of each phase (the chart walks the project through those steps
// and back), then the cut of the plates selected in it. Its table of local total displacements reads the step's
// displacements on both routes, as it does without the chart first.
TEST(CrossSectionViewsTest, TheCutOfPlatesReadsTheStepsDisplacementsAfterACrossSectionChartOnEveryRoute) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedSectionsQt sections;
  initializeTablesQt();
  struct TTablesGo {
    ~TTablesGo() { finalizeTablesQt(); }
  } tablesGo;
  test::ScopedCurvesQt curves;
  // Per column of u, its texts, row by row.
  using TColumns = std::map<std::string, std::vector<std::string>>;
  const auto displacements = [](bool AFiles, bool AChartFirst) -> TColumns {
    test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true,
                              false, !AFiles, AFiles);
    EXPECT_NE(f.ViewOrNull(), nullptr) << f.Said();
    if (!f.ViewOrNull()) return {};
    f.View().FormActivate();
    f.RunEvents();
    TFrmVisualizationCrossSection* cut = HorizontalCut(f);
    EXPECT_NE(cut, nullptr) << f.Said();
    if (!cut) return {};
    QMdiSubWindow* cutWindow = f.Form().CurrentViewWindow();
    if (AChartFirst) {
      cut->AdjustMenus();
      QAction* chart = cut->MenuAction("Cross section curves");
      EXPECT_TRUE(chart && chart->isVisible() && chart->isEnabled());
      if (!chart) return {};
      std::vector<std::int32_t> steps;
      const TPhaseDataList& phases = *f.Project()->PhaseList();
      for (const TPhaseData* phase : phases)
        if (phase->PhaseNr() > 0) steps.push_back(phases.DetermineLastStepNrOfPhase(phase->PhaseNr()));
      CsCurvesStepChooser() = [steps](QWidget*, const TVisualizationProject_Abstract&,
                                      const TStepSelectionProperties*) {
        auto selection = std::make_unique<TStepSelectionProperties>();
        selection->PhaseSelectionStyle = TPhaseSelectionStyle::pssLastStepOnly;
        return std::make_pair(steps, std::move(selection));
      };
      chart->trigger();
      CsCurvesStepChooser() = {};
      f.RunEvents();
      QMdiSubWindow* chartWindow = f.Form().CurrentViewWindow();
      EXPECT_TRUE(chartWindow && chartWindow != cutWindow && dynamic_cast<TFormCSCurves*>(chartWindow->widget()));
      if (chartWindow && chartWindow != cutWindow) chartWindow->close();
      f.RunEvents();
      f.Form().MdiArea()->setActiveSubWindow(cutWindow);
      f.RunEvents();
    }
    TSelectionManager& selection = *f.Project()->SelectionManager();
    selection.RemoveAllElements();
    EXPECT_TRUE(selection.SelectStructuralElementAll({TModelComponentType::esPlate},
                                                     &cut->GetVisualizationDataCrossSection()->VisibilityManager()));
    cut->HandleSelection(nullptr);
    f.RunEvents();
    QMdiSubWindow* plates = f.Form().CurrentViewWindow();
    EXPECT_TRUE(plates && dynamic_cast<TFormVisualizationCSStructures*>(plates->widget())) << f.Said();
    QAction* table = f.FindAction({"&Deformations", "Local total displacements", "Table of local total displacements"});
    EXPECT_NE(table, nullptr);
    if (!table) return {};
    table->trigger();
    f.RunEvents();
    auto* shown = dynamic_cast<TFrmResultTable*>(f.Form().CurrentViewWindow()->widget());
    EXPECT_NE(shown, nullptr) << f.Said();
    if (!shown || !shown->TableGrid().TableManager()) return {};
    // Seen: the table of the database alone after the chart.
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty() && !AFiles && AChartFirst)
      f.Grab().save(QString::fromUtf8(dir) + "/cut-of-plates-displacements-after-chart.png");
    TColumns columns;
    const TColumnList& list = shown->TableGrid().TableManager()->ColumnList();
    for (int i = 0; i < list.Count(); ++i) {
      const TColumn* column = list[i];
      if (column->Width() <= 0 || !column->Header().starts_with("u")) continue;
      for (int row = 0; row < column->Count(); ++row) columns[column->Header()].push_back(column->GetAsString(row));
    }
    return columns;
  };
  const TColumns files = displacements(true, true);
  ASSERT_FALSE(files.empty());
  // The wall moves: some u reads other than 0 on the step files.
  bool moves = false;
  for (const auto& [header, texts] : files)
    for (const std::string& text : texts) moves = moves || (text.find_first_of("123456789") != std::string::npos);
  ASSERT_TRUE(moves);
  EXPECT_EQ(displacements(false, false), files) << "database alone, without the chart";
  EXPECT_EQ(displacements(false, true), files) << "database alone, after the chart";
}

}  // namespace cross_section_views_test
}  // namespace qvx
