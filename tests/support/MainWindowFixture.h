// The program's main window as the user sees it: the main form with the real
// view factory and project manager, on a sample project written by the sample
// writer (the box of 6 x 6 x 3 cells, or the strip of 20 triangles), opened on
// the file route with its first view shown in a tab.
//
//   test::MainWindowFixture f;                 // the box's model view, shown
//   TFrmVisualizationModel& view = f.View();
//   const QImage frame = f.Plot().grabFramebuffer();
//   QAction* reset = f.FindAction({"&Reset view"});
//
// AStep is the step to open (-1: none chosen; 0: the default step of calculated results);
// AStepsInLastPhase how many steps the sample's last phase has; ABeforeOpen, when given, adds to the written
// project (its file) before it is opened; AStructures writes the sample with its structures (plates, a geogrid,
// anchors and an embedded beam in the box; a plate and an anchor in the strip); APrescribedDisplacements gives the
// box's top corners prescribed displacements with their reaction forces.
// It needs an X server with OpenGL (xvfb-run): the form shows itself once a
// project opened, and Qt's offscreen platform cannot show OpenGL widgets.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeMainFormServices.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/ZirVstMainForm.h"

namespace qvx::test {

// The view windows' start-up (view lists, the view factory, manipulator screen) while it lives.
class ScopedViewsQt {
public:
  ScopedViewsQt() { initializeViewsQt(); }
  ~ScopedViewsQt() { finalizeViewsQt(); }
  ScopedViewsQt(const ScopedViewsQt&) = delete;
  ScopedViewsQt& operator=(const ScopedViewsQt&) = delete;
};

class MainWindowFixture {
public:
  explicit MainWindowFixture(TSampleKind AKind = TSampleKind::skBox, TCallType ACallType = TCallType::cltProjectFile,
                             bool AShow = true, decltype(TSampleProjectSpec::Box) ABox = {6, 6, 3},
                             std::int32_t AStep = -1, std::int32_t AStepsInLastPhase = 3, TSamplePile APile = {},
                             const std::function<void(const std::string& AProjectFile)>& ABeforeOpen = {},
                             bool AStructures = false, bool APrescribedDisplacements = false, bool ADatabase = false,
                             bool AFiles = true)
      : FCommandLine({"@"}) {
    // The framework's materials, as the program opens projects (the classic route is USE_LEGACY_MATERIALS on).
    SetHiddenSetting("USE_LEGACY_MATERIALS", false);
    TSampleProjectSpec spec;
    spec.Kind = AKind;
    spec.Box = ABox;
    spec.Triangles = 20;
    // With ADatabase the project database beside the files, opened on the database route.
    spec.Database = ADatabase;
    // Without AFiles the database alone: no step files beside it.
    spec.Files = AFiles || !ADatabase;
    if (ADatabase) SetHiddenSetting("ENABLE_NDM", true);
    // Without AFiles the database alone (no step files beside it).
    spec.Files = AFiles;
    spec.StepsInLastPhase = AStepsInLastPhase;
    spec.Pile = APile;
    spec.Structures = AStructures;
    spec.PrescribedDisplacements = APrescribedDisplacements;
    FFile = WriteSampleProject(FFolder.Path("samples"), AKind == TSampleKind::skBox ? "box" : "strip", spec);
    if (ABeforeOpen) ABeforeOpen(FFile);
    FForm = std::make_unique<TZirVstMainForm>(FFakes.Services());
    FForm->resize(1100, 760);
    if (AShow) FForm->show();
    FOpened = FForm->OpenSelectedProject(FFile, AStep, ACallType);
    RunEvents();
    if (AShow) (void)QTest::qWaitForWindowExposed(FForm.get());
    RunEvents();
  }
  ~MainWindowFixture() {
    FForm.reset();
    RunEvents();
  }
  MainWindowFixture(const MainWindowFixture&) = delete;
  MainWindowFixture& operator=(const MainWindowFixture&) = delete;

  bool Opened() const { return FOpened; }
  const std::string& ProjectFile() const { return FFile; }
  TZirVstMainForm& Form() { return *FForm; }
  TVistarProjectManager* Project() { return FForm->GetActiveProject(); }
  // The view in the active tab (null when there is none or it is no model view).
  TFrmVisualizationModel* ViewOrNull() {
    QMdiSubWindow* window = FForm->CurrentViewWindow();
    return window ? dynamic_cast<TFrmVisualizationModel*>(window->widget()) : nullptr;
  }
  TFrmVisualizationModel& View() { return *ViewOrNull(); }
  TPlot& Plot() { return *View().PlotPanel(); }
  std::string Said() const {
    std::string said;
    for (const TPromptRequest& request : FPrompts.Service().Requests())
      said += request.Caption + ": " + request.Text + "\n";
    return said;
  }

  void RunEvents() {
    for (int i = 0; i < 4; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // The captions of the merged menu bar, in order (the form shows only the menus that apply).
  std::vector<std::string> MenuBarCaptions() const {
    std::vector<std::string> captions;
    for (QAction* action : FForm->menuBar()->actions()) captions.push_back(action->text().toStdString());
    return captions;
  }
  // The entries of the step selector, in order.
  std::vector<std::string> StepTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < FForm->StepsComboBox()->count(); ++i)
      texts.push_back(FForm->StepsComboBox()->itemText(i).toStdString());
    return texts;
  }
  // The prompts the window showed, and the answers queued for the next ones.
  ScopedPrompts& Prompts() { return FPrompts; }
  // The main form's services (what they were asked, what the pop-ups were bound to).
  FakeMainFormServices& Fakes() { return FFakes; }
  // The whole main window as it is on the screen.
  QImage Grab() { return FForm->grab().toImage(); }
  // The action at the caption path, through the menu bar's menus and then the active view's own actions; null
  // when there is none.
  QAction* FindAction(const std::vector<std::string>& APath) {
    QList<QAction*> actions = FForm->menuBar()->actions();
    if (TFrmVisualizationModel* view = ViewOrNull()) actions += view->actions();
    return FindActionByPath(actions, APath);
  }

private:
  ScopedToggles FToggles;
  ScopedRegistry FRegistry;
  ScopedPrompts FPrompts;
  ScopedTempFolder FFolder;
  ScopedCommandLine FCommandLine;
  ScopedViewsQt FViews;
  FakeMainFormServices FFakes;
  std::string FFile;
  std::unique_ptr<TZirVstMainForm> FForm;
  bool FOpened = false;
};

}  // namespace qvx::test
