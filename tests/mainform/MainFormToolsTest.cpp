// The main window's tool bars, step selector, plot-type buttons, menus and
// settings on the box's calculation results, as a user drives them; on an X
// server only (ctest's MainForm.PictureUnderX keeps the picture).
#include <QAccessible>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "features/forces/qt/ForcesQtInit.h"
#include "features/forces/qt/FrmVisualizationStructuralForces.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "materials/views/qt/MaterialViewsQt.h"
#include "materials/views/qt/QtDisplayUnitsSelector.h"
#include "platform/os/Registry.h"
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/MainWindowFixture.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/shell/qt/PrintAndCopyDialogs.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/qt/AnimationNotificationForm.h"
#include "ui/views/qt/AnimationSettingsForm.h"
#include "ui/views/qt/FrameSelectSteps.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "ui/views/qt/ProjectManagerDialog.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/LegendDrawer.h"
#include "visualization/core/TitleDrawer.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "model/datamodel/MshGeometry.h"
#include "model/GenInfo.h"
#include "model/PhaseDataList.h"

namespace qvx {
namespace main_form_tools_test {

QAction* ItemOf(QMenuBar& ABar, const std::string& AMenu, const std::string& AItem) {
  for (QAction* menu : ABar.actions())
    if (menu->text().toStdString() == AMenu && menu->menu())
      for (QAction* action : menu->menu()->actions())
        if (action->text().toStdString() == AItem) return action;
  return nullptr;
}

// The animation dialog as a user fills it: every step, no turn of the camera, a small picture, the film's name.
void FillFilmSettings(TFrmAnimationSettings& ADialog, const std::string& AFilm, const char* AWidth,
                      const char* AHeight) {
  ADialog.StepFrame().Tree().SelectAll();
  ADialog.RotateCameraBox()->setChecked(false);
  ADialog.LockAspectRatioBox()->setChecked(false);
  ADialog.WidthEdit()->setText(AWidth);
  ADialog.HeightEdit()->setText(AHeight);
  ADialog.SetAnimationFilename(AFilm);
}

class MainFormToolsTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

TEST_F(MainFormToolsTest, TheStepSelectorListsThePhasesAndASwitchChangesThePicture) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  TZirVstMainForm& form = f.Form();
  QComboBox& steps = *form.StepsComboBox();
  ASSERT_TRUE(steps.isEnabled());
  ASSERT_EQ(f.StepTexts().size(), 3u);
  for (const std::string& text : f.StepTexts()) EXPECT_NE(text.find("(Step "), std::string::npos) << text;
  EXPECT_TRUE(form.StepPhasesButton()->isEnabled());
  const int start = steps.currentIndex();
  ASSERT_GE(start, 0);
  ASSERT_EQ(form.HandleCommand("ACTIVEVIEW.SWITCHRESULTTYPE ctUtot"), "");
  f.RunEvents();
  // The view's plot types have their buttons, the current one pressed.
  const TPlotType current = f.View().DisplayManager()->PlotType();
  EXPECT_TRUE(form.PlotTypeButtons()[static_cast<std::size_t>(current)]->isVisible());
  EXPECT_TRUE(form.PlotTypeButtons()[static_cast<std::size_t>(current)]->isChecked());
  EXPECT_FALSE(form.PlotTypeButtons()[static_cast<std::size_t>(TPlotType::ptNodeLabels)]->isVisible());
  // The manipulators: on the left panel or on tool bar 1.

  // Another phase: the project follows and the picture changes.
  const std::int32_t phaseBefore = f.Project()->PhaseNr();
  f.View().PlotPanel()->repaint();
  f.RunEvents();
  const QImage before = f.View().PlotPanel()->grabFramebuffer();
  const int target = start == 0 ? 1 : 0;
  steps.setCurrentIndex(target);
  Q_EMIT steps.activated(target);
  f.RunEvents();
  EXPECT_NE(f.Project()->PhaseNr(), phaseBefore) << f.Said();
  EXPECT_EQ(steps.currentIndex(), target);
  f.View().PlotPanel()->repaint();
  f.RunEvents();
  const QImage after = f.View().PlotPanel()->grabFramebuffer();
  EXPECT_NE(before, after);
  // The arrows move one phase on and back.
  form.NextStep();
  f.RunEvents();
  EXPECT_EQ(steps.currentIndex(), target + 1);
  form.PreviousStep();
  f.RunEvents();
  EXPECT_EQ(steps.currentIndex(), target);
  // The step list: every existing step of the three phases.
  form.StepPhasesButton()->click();
  f.RunEvents();
  EXPECT_GT(steps.count(), 3);
  EXPECT_TRUE(steps.itemText(0).startsWith("Step "));
  form.StepPhasesButton()->click();
  f.RunEvents();
  EXPECT_EQ(steps.count(), 3);
  // Seen: the window with its tool bars and the list dropped down.
  steps.showPopup();
  f.RunEvents();
  // Every button and check box of the window, the list dropped down, names itself to a screen reader.
  std::vector<std::string> unnamed;
  std::function<void(QAccessibleInterface*, const std::string&, int)> walk = [&](QAccessibleInterface* AInterface,
                                                                                 const std::string& APath, int ADepth) {
    if (!AInterface || ADepth > 12) return;
    for (int i = 0; i < AInterface->childCount(); ++i) {
      QAccessibleInterface* child = AInterface->child(i);
      if (!child || child->state().invisible) continue;
      const QAccessible::Role role = child->role();
      const std::string path = APath + " › " + child->text(QAccessible::Name).toStdString();
      if ((role == QAccessible::CheckBox || role == QAccessible::Button || role == QAccessible::PushButton) &&
          child->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject* object = child->object();
        unnamed.push_back(
            APath + " › #" + std::to_string(i) + " " +
            (object ? object->metaObject()->className() + std::string(" ") + object->objectName().toStdString()
                    : std::string()));
      }
      walk(child, path, ADepth + 1);
    }
  };
  walk(QAccessible::queryAccessibleInterface(&form), "main window", 0);
  walk(QAccessible::queryAccessibleInterface(steps.view()->window()), "step list", 0);
  EXPECT_EQ(unnamed, std::vector<std::string>{});
  f.Grab().save("/tmp/qvx_main_form_tools.png");
  steps.view()->window()->grab().save("/tmp/qvx_main_form_steps.png");
  steps.hidePopup();
  // The File and Window menus open with their items.
  for (const char* caption : {"&File", "&Window"})
    for (QAction* action : form.menuBar()->actions())
      if (action->text() == caption && action->menu()) {
        QMenu* menu = action->menu();
        menu->popup(form.mapToGlobal(QPoint(10, 30)));
        f.RunEvents();
        EXPECT_TRUE(menu->isVisible()) << caption;
        menu->grab().save(QString("/tmp/qvx_main_form_menu_%1.png").arg(QString(caption).remove('&')));
        menu->hide();
      }
}

TEST_F(MainFormToolsTest, CreateAnimationFilmsTheActiveViewOfCalculatedSteps) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  // The views' start installs the animation; here it only records which view it was asked to film.
  ASSERT_TRUE(NeighbourWindows().CreateAnimation);
  const auto installed = NeighbourWindows().CreateAnimation;
  std::vector<TFrmVisualization*> filmed;
  NeighbourWindows().CreateAnimation = [&](TFrmVisualization& AView) { filmed.push_back(&AView); };
  QAction* create = ItemOf(*f.Form().menuBar(), "&File", "Create animation...");
  ASSERT_NE(create, nullptr);
  f.Form().HandleCommand("ACTIVEVIEW.SWITCHRESULTTYPE ctUtot");
  f.RunEvents();
  EXPECT_TRUE(create->isVisible());
  EXPECT_TRUE(create->isEnabled());
  create->trigger();
  NeighbourWindows().CreateAnimation = installed;
  ASSERT_EQ(filmed.size(), 1u);
  EXPECT_EQ(filmed[0], &f.View());
}

TEST_F(MainFormToolsTest, CommandsReachTheViewAndTheLastWindowClosedTurnsTheProjectItemsOff) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  TZirVstMainForm& form = f.Form();
  ASSERT_EQ(form.HandleCommand("ACTIVEVIEW.SWITCHRESULTTYPE ctUtot"), "");
  // The view's own command, through both prefixes, in any letter case.
  EXPECT_EQ(form.HandleCommand("ACTIVEPROJECT.ACTIVEVIEW.SWITCHPLOTTYPE ptShadings"), "");
  EXPECT_EQ(f.View().DisplayManager()->PlotType(), TPlotType::ptShadings);
  f.RunEvents();
  EXPECT_TRUE(form.PlotTypeButtons()[static_cast<std::size_t>(TPlotType::ptShadings)]->isChecked());
  EXPECT_EQ(form.HandleCommand("activeview.NOSUCHCOMMAND"), "Unknown Command");
  // A plot-type button switches the view.
  for (QAction* button : form.PlotTypeButtons())
    if (button->isVisible() && !button->isChecked()) {
      button->trigger();
      f.RunEvents();
      EXPECT_EQ(static_cast<int>(f.View().DisplayManager()->PlotType()), button->data().toInt());
      break;
    }
  // With a project: the form's View menu gives way to the view's, the Window menu is there.
  const std::vector<std::string> bar = f.MenuBarCaptions();
  EXPECT_EQ(bar.front(), "&File");
  EXPECT_EQ(bar[bar.size() - 2], "&Window");
  EXPECT_NE(ItemOf(*form.menuBar(), "&Window", "&Duplicate model view"), nullptr);
  EXPECT_TRUE(ItemOf(*form.menuBar(), "&Window", "&Duplicate model view")->isVisible());
  EXPECT_TRUE(ItemOf(*form.menuBar(), "&File", "Close &all projects")->isEnabled());
  // The last window goes: its project goes, the project items are off, the View menu is back.
  form.MdiArea()->closeAllSubWindows();
  f.RunEvents();
  EXPECT_EQ(form.ProjectManagerList().Count(), 0);
  EXPECT_EQ(f.MenuBarCaptions(), (std::vector<std::string>{"&File", "&View", "&Help"}));
  EXPECT_FALSE(ItemOf(*form.menuBar(), "&File", "Close &all projects")->isEnabled());
  EXPECT_FALSE(form.StepsComboBox()->isEnabled());
  for (QAction* button : form.PlotTypeButtons()) EXPECT_FALSE(button->isVisible());
}

TEST_F(MainFormToolsTest, ColoursOfTheSettingsReachBothOpenProjects) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TZirVstMainForm& form = f.Form();
  // A copy of the box beside it as the second project (the box itself, open already, would only be shown).
  const std::filesystem::path box(f.ProjectFile());
  const std::filesystem::path copy = box.parent_path() / "copy";
  std::filesystem::create_directories(copy);
  for (const auto& entry : std::filesystem::directory_iterator(box.parent_path()))
    if (entry.path().stem() == box.stem())
      std::filesystem::copy(entry.path(), copy / entry.path().filename(), std::filesystem::copy_options::recursive);
  ASSERT_TRUE(form.OpenSelectedProject((copy / box.filename()).string(), -1, TCallType::cltProjectFile)) << f.Said();
  f.RunEvents();
  ASSERT_EQ(form.ProjectManagerList().Count(), 2);
  form.SetSettingsDialogRunner(
      [](QWidget*, TOpenGLRenderSettings* ARender, TColorManager& AColors, bool AApply, auto AOnApply) {
        EXPECT_TRUE(AApply);
        AColors.SetColor(clPlotBackground, 0x00FFFF);
        AOnApply(AColors, ARender, true);
        return false;
      });
  form.ShowSettingsDialog();
  for (std::int32_t i = 0; i < 2; ++i)
    EXPECT_EQ(form.ProjectManagerList().Items(i)->ColorManager()->GetColor(clPlotBackground), 0x00FFFF) << i;
}

TEST_F(MainFormToolsTest, TheWatcherWaitsForAModalDialogBeforeItAsksAboutVanishedResults) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TZirVstMainForm& form = f.Form();
  EXPECT_EQ(form.IntermediateResultsWatcher()->interval(), 1000);
  // The project shows intermediate results whose folder has gone.
  f.Project()->DataModel()->SetCallType(TCallType::cltPreviewIntermediateResults);
  std::string home = f.Project()->HomeProjectDirectoryName();
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  std::filesystem::rename(home, home + ".gone");
  QDialog modal(&form);
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  f.RunEvents();
  form.CheckIntermediateResults();
  EXPECT_EQ(f.Said().find("no longer available"), std::string::npos) << f.Said();
  EXPECT_EQ(form.ProjectManagerList().Count(), 1);
  modal.hide();
  f.RunEvents();
  // The first tick after the dialog asks; the default answer (Yes) closes the project.
  form.CheckIntermediateResults();
  EXPECT_NE(f.Said().find("The intermediate results are no longer available"), std::string::npos) << f.Said();
  f.RunEvents();
  EXPECT_EQ(form.ProjectManagerList().Count(), 0);
  EXPECT_TRUE(form.IntermediateResultsWatcher()->isActive());
  std::filesystem::rename(home + ".gone", home);
}

// A film over the box's phases: the open views are not rebuilt for the steps it passes, and afterwards the
// project is back on its step with step changes updating the views again.
TEST_F(MainFormToolsTest, AFilmLeavesTheViewsAndTheStepAsTheyWere) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  TVistarProjectManager& project = *f.Project();
  const std::int32_t step = project.StepNr();
  const int shownStep = f.Form().StepsComboBox()->currentIndex();
  test::ScopedTempFolder folder;
  const std::string film = folder.Path("box.avi");
  std::size_t steps = 0;
  int updates = 0;
  bool lockedWhileFilming = false;
  QImage lastFrame;
  TFrmAnimationNotification::CreateAnimation(
      &f.View(), *f.View().GetVisualizationData(),
      [&](TFrmAnimationSettings& ADialog) {
        FillFilmSettings(ADialog, film, "160", "120");
        ADialog.SetShowAnimation(true);
        steps = ADialog.Steps().size();
        return static_cast<int>(QDialog::Accepted);
      },
      [&](TFrmAnimationNotification& AForm) {
        AForm.SetTempDir(folder.Path("frames"));
        // The preview shows the last frame: the box drawn, not an empty picture.
        AForm.SetFilmOpener([&](const std::string&) { lastFrame = AForm.Preview()->pixmap().toImage(); });
        AForm.SetStepLoader([&](const TStep& AStep) {
          lockedWhileFilming = project.IsUpdateOnChangeStepLocked();
          const int before = f.Form().StepsComboBox()->currentIndex();
          const auto error = project.SetStepNr(AStep.StepNr().FValue);
          if (f.Form().StepsComboBox()->currentIndex() != before) ++updates;
          return static_cast<std::int32_t>(error);
        });
      });
  ASSERT_GT(steps, 1u);
  EXPECT_TRUE(std::filesystem::is_regular_file(film)) << f.Said();
  EXPECT_TRUE(lockedWhileFilming);
  EXPECT_EQ(updates, 0) << "the step selector did not follow the film";
  EXPECT_FALSE(project.IsUpdateOnChangeStepLocked());
  EXPECT_EQ(project.StepNr(), step);
  ASSERT_FALSE(lastFrame.isNull());
  std::set<QRgb> colours;
  for (int y = 0; y < lastFrame.height(); y += 2)
    for (int x = 0; x < lastFrame.width(); x += 2) colours.insert(lastFrame.pixel(x, y));
  EXPECT_GT(colours.size(), 20u) << "the frames show the box";
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    lastFrame.save(QString::fromLocal8Bit(dir) + "/animation_last_frame.png");
  f.RunEvents();
  EXPECT_EQ(f.Form().StepsComboBox()->currentIndex(), shownStep);
}

// A branched phase tree as the project's files hold it: phases 1 and 2 start from the initial phase, phase 3 from
// phase 1 (its steps after phase 2's). The film follows the calculation order, 0, 1, 3, 2, not the step numbers.
TEST_F(MainFormToolsTest, AFilmOfABranchedPhaseTreeFollowsItsCalculationOrder) {
  const auto branch = [](const std::string& AProjectFile) {
    const std::filesystem::path vpi = std::filesystem::path(AProjectFile).parent_path() / "box.q3dat" / "data.vpi";
    std::ifstream in(vpi, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto replace = [&](const std::string& AFrom, const std::string& ATo) {
      const std::size_t at = text.find(AFrom);
      ASSERT_NE(at, std::string::npos) << AFrom;
      text.replace(at, AFrom.size(), ATo);
    };
    // Phase 2 keeps steps 3 and 4 and starts from the initial phase; step 5 becomes phase 3, from phase 1.
    replace("ID=2\r\nPreviousPhase=1", "ID=2\r\nPreviousPhase=0");
    replace("StartStep=3\r\nEndStep=5", "StartStep=3\r\nEndStep=4");
    // Phase 2's section (up to the next one) copied as phase 3's.
    const std::size_t from = text.find("[Phase2]");
    const std::size_t end = std::min(text.find("\r\n[", from), text.size());
    std::string third = text.substr(from, end - from);
    for (const auto& [was, is] :
         std::vector<std::pair<std::string, std::string>>{{"[Phase2]", "[Phase3]"},
                                                          {"ID=2", "ID=3"},
                                                          {"PreviousPhase=0", "PreviousPhase=1"},
                                                          {"StartStep=3\r\nEndStep=4", "StartStep=5\r\nEndStep=5"},
                                                          {"[Phase_2]", "[Phase_3]"}})
      third.replace(third.find(was), was.size(), is);
    text.insert(end, (end < text.size() ? "" : "\r\n") + third + (end < text.size() ? "\r\n" : ""));
    std::ofstream(vpi, std::ios::binary) << text;
  };
  test::MainWindowFixture f(TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, branch);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  ASSERT_EQ(f.Project()->PhaseList()->Count(), 4) << f.Said();
  test::ScopedTempFolder folder;
  std::vector<std::int32_t> filmed;
  TFrmAnimationNotification::CreateAnimation(
      &f.View(), *f.View().GetVisualizationData(),
      [&](TFrmAnimationSettings& ADialog) {
        FillFilmSettings(ADialog, folder.Path("box.avi"), "80", "60");
        return static_cast<int>(QDialog::Accepted);
      },
      [&](TFrmAnimationNotification& AForm) {
        AForm.SetTempDir(folder.Path("frames"));
        AForm.SetFilmOpener([](const std::string&) {});
        AForm.SetStepLoader([&](const TStep& AStep) {
          filmed.push_back(AStep.StepNr().FValue);
          return static_cast<std::int32_t>(f.Project()->SetStepNr(AStep.StepNr().FValue));
        });
      });
  // The frames' loads are the last (a run over the steps to find the legend's range may come first).
  ASSERT_GE(filmed.size(), 6u) << f.Said();
  EXPECT_EQ(std::vector<std::int32_t>(filmed.end() - 6, filmed.end()), (std::vector<std::int32_t>{0, 1, 2, 5, 3, 4}))
      << f.Said();
}

// "Work directory..." asks for a folder, which becomes the work and current directory and is kept in the
// settings; the Help menu's pages open in the browser, and a browser that cannot be started is said once,
// with the address.
TEST_F(MainFormToolsTest, TheWorkDirectoryIsChosenAndKeptAndTheHelpPagesOpen) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TZirVstMainForm& form = f.Form();
  test::ScopedTempFolder folder;
  const std::string work = folder.Path("work");
  std::filesystem::create_directories(work);
  QAction* workDirectory = f.FindAction({"&File", "Work &directory..."});
  ASSERT_NE(workDirectory, nullptr);
  EXPECT_TRUE(workDirectory->isVisible());
  test::AnswerFolderDialog(work);
  workDirectory->trigger();
  f.RunEvents();
  EXPECT_EQ(std::filesystem::path(form.WorkDirectory()), std::filesystem::path(work));
  EXPECT_EQ(form.CurrentWorkDirectory(), form.WorkDirectory());
  TRegistry registry(true);
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey("\\" + TGlobalGUIDefinitionsRegistry::GetVistarKey(), false));
  EXPECT_EQ(registry.ReadString("WorkDir"), form.WorkDirectory());

  std::vector<std::string> opened;
  bool browser = true;
  form.SetExternalOpener([&](const std::string& AAddress) {
    opened.push_back(AAddress);
    return browser;
  });
  for (const char* name : {"Visit website", "Re&quest support...", "Instruction movies"}) {
    QAction* item = f.FindAction({"&Help", name});
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->isEnabled()) << name;
    item->trigger();
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"https://www.example.invalid/en/products",
                                              "https://support.example.invalid/srmanager/ProductSupport",
                                              "https://communities.example.invalid/videos"}));
  EXPECT_EQ(f.Said(), "");
  browser = false;
  f.FindAction({"&Help", "Re&quest support..."})->trigger();
  EXPECT_EQ(f.Said(),
            "Error: No web browser could be started for "
            "https://support.example.invalid/srmanager/ProductSupport. The page needs a web browser and a "
            "connection to the internet.\n");
}

// The tool bar's structural-forces button: over the box's model view it offers the forces in volume piles, as
// the view's Tools does; over a horizontal cross section of the box it is hidden, and with the toggle
// STRUCTURAL_FORCES_CROSS_SECTION on it is shown for the cut's plates and opens the structural-forces view of the cut.
// The cross-section curves button follows the view's item.
TEST_F(MainFormToolsTest, TheStructuralForcesButtonFollowsTheActiveViewAndOpensItsForces) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  initializeForcesQt();
  initializeSectionsQt();
  TZirVstMainForm& form = f.Form();
  QAction* forces = form.NamedControl("btnSoilStructureForces");
  QAction* curves = form.NamedControl("btnCSCurves");
  ASSERT_NE(forces, nullptr);
  ASSERT_NE(curves, nullptr);
  f.View().FormActivate();
  f.RunEvents();
  EXPECT_TRUE(forces->isVisible());
  EXPECT_TRUE(forces->isEnabled());
  EXPECT_EQ(forces->toolTip().toStdString(), "Structural forces in volume piles");
  EXPECT_EQ(forces->isVisible(), f.View().MenuAction(kSoilStructureForcesItem)->isVisible());
  EXPECT_FALSE(curves->isVisible());

  EXPECT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  f.RunEvents();
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(form.CurrentViewWindow()->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  cut->FormActivate();
  f.RunEvents();
  EXPECT_FALSE(forces->isVisible());
  SetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION", true);
  cut->FormActivate();
  f.RunEvents();
  EXPECT_TRUE(forces->isVisible());
  EXPECT_TRUE(forces->isEnabled());
  EXPECT_EQ(forces->toolTip().toStdString(), "Structural forces in volume plates");
  EXPECT_EQ(curves->isVisible(), cut->MenuAction("Cross section curves")->isVisible());
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromLocal8Bit(dir) + "/main-window-forces-button.png");
  const std::size_t views = form.ViewWindowsOf(f.Project()).size();
  forces->trigger();
  f.RunEvents();
  SetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION", false);
  EXPECT_EQ(form.ViewWindowsOf(f.Project()).size(), views + 1) << f.Said();
  EXPECT_NE(dynamic_cast<TFrmVisualizationStructuralForcesCrossSection*>(form.CurrentViewWindow()->widget()), nullptr)
      << f.Said();
  for (QMdiSubWindow* tab : form.ViewWindowsOf(f.Project())) tab->close();
  f.RunEvents();
  finalizeSectionsQt();
  finalizeForcesQt();
}

// With the toggle VISTAR_SHOW_UNIT_SELECTOR on, the tool bar's display-units button pops up the selector over
// the active project's presentation units; a length in millimetres reaches the view's title and becomes the
// saved units. Without the toggle there is no button.
TEST_F(MainFormToolsTest, TheDisplayUnitsButtonChangesTheUnitsTheViewsShow) {
  {
    test::MainWindowFixture plain;
    ASSERT_NE(plain.ViewOrNull(), nullptr) << plain.Said();
    EXPECT_FALSE(plain.Form().NamedControl("btnDisplayUnits")->isVisible());
  }
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {},
                            [](const std::string&) { SetHiddenSetting("VISTAR_SHOW_UNIT_SELECTOR", true); });
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  QAction* units = f.Form().NamedControl("btnDisplayUnits");
  ASSERT_NE(units, nullptr);
  EXPECT_TRUE(units->isVisible());
  EXPECT_TRUE(units->isEnabled());
  units->trigger();
  const std::vector<std::string>& calls = f.Fakes().Calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "UnitsSelector.PopUp"), calls.end());
  TGenInfo& info = *f.Project()->DataModel()->GenInfo();
  ASSERT_EQ(f.Fakes().UnitsPresentation, info.PresentationSystemOfUnits());
  EXPECT_EQ(f.Fakes().UnitsProject, info.StorageSystemOfUnits());
  const auto title = [&] {
    std::string text;
    for (const std::string& line : f.View().GetVisualizationData()->DetermineTitleText()) text += line + "\n";
    return text;
  };
  ASSERT_NE(title().find(" m (at Node"), std::string::npos) << title();
  TDataModel& model = *f.Project()->DataModel();
  TSoilElem* element = model.SoilElementList()[0];
  const auto ux = [&] {
    return model.GetSoilNodeContourTypeData(TContourType::ctUtot, element, element->Node(1), nullptr, 0, 0, false,
                                            nullptr);
  };
  const double before = ux();
  dynamic_cast<TStorageUnit&>(*f.Fakes().UnitsPresentation->GetUnit(TQuantityType::qtLength)).SetPresentationUnit("mm");
  f.Fakes().UnitsChanged();
  f.RunEvents();
  EXPECT_NEAR(ux(), 1000 * before, 1e-9 * std::fabs(before) + 1e-12);
  f.View().PlotPanel()->repaint();
  f.RunEvents();
  EXPECT_NE(title().find(test::LocalizedNumbers("Maximum value = 270.5 mm (at Node")), std::string::npos) << title();
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromLocal8Bit(dir) + "/main-window-display-units.png");
  EXPECT_TRUE(info.BackupSystemOfUnits()->IsEqualTo(info.PresentationSystemOfUnits()));
}

// The program's own display-units pop-up from the tool bar's button (VISTAR_SHOW_UNIT_SELECTOR on): "Length" >
// "mm" in the menu shown makes the open view draw its title, its legend and its scale factor in millimetres at
// once, without another plot chosen or a repaint asked for, and "Back to project units" gives metres again with
// the same scale factor.
TEST_F(MainFormToolsTest, TheProgramsDisplayUnitsPopUpChangesTheUnitsOfTheView) {
  // The material views as the program starts them (their pop-up is the one the program's main form gets).
  initializeMaterialViewsQt();
  FakeMainFormServices::ProgramUnitsSelector() = MakeMainFormUnitsSelector;
  struct TReset {
    ~TReset() {
      FakeMainFormServices::ProgramUnitsSelector() = {};
      finalizeMaterialViewsQt();
    }
  } reset;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {},
                            [](const std::string&) { SetHiddenSetting("VISTAR_SHOW_UNIT_SELECTOR", true); });
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ASSERT_EQ(f.View().HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  TVisualizationData& data = *f.View().GetVisualizationData();
  // The title as the view last drew it, after the events of the moment (the user's pause).
  const auto painted = [&] {
    for (int i = 0; i < 5; ++i) {
      f.RunEvents();
      QTest::qWait(20);
    }
    std::string text;
    for (const std::string& line : data.TitleDrawer().TitleText()) text += line + "\n";
    return text;
  };
  const std::string inMetres = painted();
  ASSERT_NE(inMetres.find(" m (Element"), std::string::npos) << inMetres;
  const std::size_t scaled = inMetres.find("(scaled by ");
  ASSERT_NE(scaled, std::string::npos) << inMetres;
  const std::string factor = inMetres.substr(scaled, inMetres.find(')', scaled) - scaled);
  const double largest = data.DisplayManager()->MaxDisplayedValue();
  QAction* units = f.Form().NamedControl("btnDisplayUnits");
  ASSERT_TRUE(units && units->isVisible() && units->isEnabled());
  // The shown pop-up's entry at the caption path, chosen as a user does: the menu closes, the entry runs.
  const auto choose = [&](const std::vector<std::string>& APath) {
    units->trigger();
    f.RunEvents();
    QMenu* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) shown = menu;
    ASSERT_NE(shown, nullptr) << "the pop-up is shown";
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty() && APath.size() > 1)
      shown->screen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/main-window-units-pop-up.png");
    QAction* action = FindActionByPath(shown->actions(), APath);
    ASSERT_NE(action, nullptr) << APath.back();
    shown->hide();
    action->trigger();
  };
  ASSERT_NO_FATAL_FAILURE(choose({"Length", "mm"}));
  const std::string inMillimetres = painted();
  EXPECT_NE(inMillimetres.find(test::LocalizedNumbers("Maximum value = 270.5 mm (Element")), std::string::npos)
      << inMillimetres;
  EXPECT_NE(inMillimetres.find(factor), std::string::npos) << inMillimetres;
  // The legend's range and unit: the same values, a thousand times larger, in millimetres.
  EXPECT_NEAR(data.DisplayManager()->MaxDisplayedValue(), 1000 * largest, 1e-6 * largest);
  EXPECT_NEAR(data.DisplayManager()->LegendData().GetMaxValue(), 1000 * largest, 0.1 * 1000 * largest);
  EXPECT_EQ(data.LegendDrawer().DisplayUnit(), "mm");
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    f.Grab().save(QString::fromLocal8Bit(dir) + "/main-window-units-in-mm.png");
  ASSERT_NO_FATAL_FAILURE(choose({"Back to project units"}));
  const std::string back = painted();
  EXPECT_NE(back.find(test::LocalizedNumbers("Maximum value = 0.2705 m (Element")), std::string::npos) << back;
  EXPECT_NE(back.find(factor), std::string::npos) << back;
  EXPECT_NEAR(data.DisplayManager()->MaxDisplayedValue(), largest, 1e-9 * largest);
  EXPECT_NEAR(data.DisplayManager()->LegendData().GetMaxValue(), largest, 0.1 * largest);
  EXPECT_EQ(data.LegendDrawer().DisplayUnit(), "m");
}

// A modal dialog opens above the program's tool windows: with Stresses > Plastic points open (a tool window
// kept on top), File > Export to file's dialog is lifted into the same layer when it is shown, so that the window
// manager puts it over the tool window, which cannot be closed while the dialog is open.
TEST_F(MainFormToolsTest, AModalDialogOpensAboveTheToolWindowsOfTheView) {
  // The print-and-copy dialog as the program installs it.
  InstallQtPrintAndCopyDialogs();
  struct TUninstall {
    ~TUninstall() { UninstallQtPrintAndCopyDialogs(); }
  } uninstall;
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  QAction* plastic = f.FindAction({"&Stresses", "Plastic points"});
  ASSERT_NE(plastic, nullptr);
  plastic->trigger();
  f.RunEvents();
  QWidget* tool = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->windowTitle() == "Plastic points") tool = widget;
  ASSERT_NE(tool, nullptr) << "the plastic points window is shown";
  ASSERT_TRUE(tool->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  QAction* exportItem = f.FindAction({"&File", "Export to file"});
  ASSERT_NE(exportItem, nullptr);
  bool seen = false, above = false;
  std::string title;
  QTimer::singleShot(0, [&] {
    QDialog* dialog = nullptr;
    for (int i = 0; i < 100 && !dialog; ++i) {
      dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) QTest::qWait(20);
    }
    if (!dialog) return;
    seen = true;
    title = dialog->windowTitle().toStdString();
    above = dialog->windowHandle() && dialog->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty()) {
      (void)QTest::qWaitForWindowExposed(dialog);
      QTest::qWait(100);
      dialog->screen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/main-window-modal-over-tool.png");
    }
    dialog->reject();
  });
  exportItem->trigger();
  f.RunEvents();
  ASSERT_TRUE(seen) << "File > Export to file shows a modal dialog";
  EXPECT_TRUE(above) << title << " stands below the plastic points window";
  // The tool window keeps its place over the view once the dialog is gone.
  EXPECT_TRUE(tool->isVisible());
}

// The box opened again (by another name of the same file) while it is open shows its window and says so: one
// project, one tab, one line in the project manager. The project manager, open beside the view, follows the
// view's caption when the view shows another plot.
TEST_F(MainFormToolsTest, AProjectOpenedAgainIsShownAndTheProjectManagerFollowsItsViewsCaptions) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel* view = f.ViewOrNull();
  const std::filesystem::path file(f.ProjectFile());
  const std::string sameFile = (file.parent_path() / "." / file.filename()).string();
  EXPECT_TRUE(f.Form().OpenSelectedProject(sameFile, -1, TCallType::cltProjectFile));
  f.RunEvents();
  EXPECT_EQ(f.Form().ProjectManagerList().Count(), 1);
  EXPECT_EQ(f.Form().ViewWindowsOf(f.Project()).size(), 1u);
  EXPECT_EQ(f.ViewOrNull(), view);
  EXPECT_NE(f.Said().find("is open already"), std::string::npos) << f.Said();

  f.Form().ShowProjectManagerDialog();
  f.RunEvents();
  QTreeWidget* tree = f.Form().ProjectManagerDialog()->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
  QMdiSubWindow* window = f.Form().CurrentViewWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), window->windowTitle());
  const QString before = window->windowTitle();
  ASSERT_EQ(f.View().HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  f.RunEvents();
  ASSERT_NE(window->windowTitle(), before);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), window->windowTitle());
  f.Form().ProjectManagerDialog()->hide();
}

}  // namespace main_form_tools_test
}  // namespace qvx
