// The main form opening, showing and closing the sample box on the file
// route, with a view factory that gives each project a plain view window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QTabBar>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "core/HiddenSettings.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/ProjectManagerList.h"
#include "ui/views/qt/ProjectManagerDialog.h"
#include "ui/views/qt/ProjectOpenForms.h"
#include "ui/views/qt/QtProjectOpenDialog.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "tests/support/FakeMainFormServices.h"
#include "tests/support/FakeVistarViewFactory.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/WmfRecords.h"

namespace qvx {
namespace {

class MainFormProjectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetAutomationFlag(false);
    // The framework's materials, as the program opens projects.
    SetHiddenSetting("USE_LEGACY_MATERIALS", false);
    test::TSampleProjectSpec spec;
    spec.Box = {1, 1, 1};
    spec.Database = false;
    Box = test::WriteSampleProject(Folder.Path("samples"), "box", spec);
  }
  void TearDown() override {
    Views.reset();
    Form.reset();
    CommandLine.reset();
    SetAutomationFlag(false);
  }
  TZirVstMainForm& MakeForm(std::vector<std::string> AWords) {
    CommandLine = std::make_unique<test::ScopedCommandLine>(std::move(AWords));
    Form = std::make_unique<TZirVstMainForm>(Fakes.Services());
    Views = std::make_unique<test::FakeVistarViewFactory>(*Form);
    return *Form;
  }
  // What the prompts were told, for a failure's message.
  std::string Said() const {
    std::string said;
    for (const TPromptRequest& request : Prompts.Service().Requests())
      said += request.Caption + ": " + request.Text + "\n";
    return said;
  }
  void RunEvents() {
    for (int i = 0; i < 4; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  test::ScopedToggles Toggles;
  test::ScopedRegistry Registry;
  test::ScopedPrompts Prompts;
  test::ScopedTempFolder Folder;
  test::FakeMainFormServices Fakes;
  std::string Box;
  std::unique_ptr<test::ScopedCommandLine> CommandLine;
  std::unique_ptr<TZirVstMainForm> Form;
  std::unique_ptr<test::FakeVistarViewFactory> Views;
};

TEST_F(MainFormProjectsTest, AnOpenedProjectGetsItsViewTheListAndTheWorkDirectory) {
  TZirVstMainForm& form = MakeForm({"@"});
  ASSERT_TRUE(form.OpenSelectedProject(Box, -1, TCallType::cltProjectFile)) << Said();
  ASSERT_EQ(form.ProjectManagerList().Count(), 1);
  TVistarProjectManager* project = form.GetActiveProject();
  ASSERT_NE(project, nullptr);
  // Started by the input program ("@"): the first project opens in automation mode, and the flag is spent.
  EXPECT_EQ(project->OpenMode(), TOpenMode::smAutomation);
  EXPECT_FALSE(GetAutomationFlag());
  EXPECT_EQ(Views->Added, 1);
  EXPECT_EQ(form.ViewWindowsOf(project).size(), 1u);
  EXPECT_TRUE(form.windowTitle().contains("box")) << form.windowTitle().toStdString();
  EXPECT_EQ(std::filesystem::path(form.CurrentWorkDirectory()), std::filesystem::path(Folder.Path("samples/")));
  EXPECT_TRUE(Prompts.Service().Requests().empty());

  // The project manager dialog: the project, its window, and the menu each node offers.
  form.ShowProjectManagerDialog();
  TFrmVistarProjectManagerDialog& dialog = *form.ProjectManagerDialog();
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 1);
  QTreeWidgetItem* node = dialog.Tree()->topLevelItem(0);
  EXPECT_EQ(node->text(0), TFrmVistarProjectManagerDialog::ProjectNodeText(*project));
  EXPECT_TRUE(node->text(0).startsWith("box - ")) << node->text(0).toStdString();
  ASSERT_EQ(node->childCount(), 1);
  EXPECT_EQ(node->child(0)->text(0), "Model view - box");
  EXPECT_EQ(dialog.ProjectOfNode(node->child(0)), project);
  ASSERT_TRUE(dialog.PrepareContextMenu(node));
  EXPECT_TRUE(dialog.CloseProjectAction()->isVisible());
  EXPECT_TRUE(dialog.CloseAllWindowsAction()->isVisible());
  EXPECT_FALSE(dialog.CloseWindowAction()->isVisible());
  ASSERT_TRUE(dialog.PrepareContextMenu(node->child(0)));
  EXPECT_FALSE(dialog.CloseProjectAction()->isVisible());
  EXPECT_FALSE(dialog.CloseAllWindowsAction()->isVisible());
  EXPECT_TRUE(dialog.CloseWindowAction()->isVisible());
  EXPECT_FALSE(dialog.PrepareContextMenu(nullptr));

  // "Open model view" adds a second window to the same project.
  dialog.Tree()->setCurrentItem(node);
  dialog.OpenModelViewAction()->trigger();
  EXPECT_EQ(form.ViewWindowsOf(project).size(), 2u);
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.Tree()->topLevelItem(0)->childCount(), 2);
}

TEST_F(MainFormProjectsTest, AProjectWithoutWindowsIsANodeWithoutChildrenThatDoubleClickingLeaves) {
  TProjectManagerList list;
  int updates = 0;
  list.SetOnUpdate([&](TProjectManagerList*) { ++updates; });
  ASSERT_EQ(list.Add(TZirVstMainForm::MakeAndLoadProject(nullptr, "tester", {Box, -1, TCallType::cltProjectFile},
                                                         TOpenMode::smStandalone)),
            0);
  EXPECT_EQ(updates, 1);
  ASSERT_NE(list.Items(0), nullptr);
  TFrmVistarProjectManagerDialog dialog(nullptr, &list);
  std::vector<QMdiSubWindow*> shown;
  dialog.SetViewWindowsOf([](const TProjectManager*) { return std::vector<QMdiSubWindow*>{}; });
  dialog.SetOnShowWindow([&](QMdiSubWindow* AWindow) { shown.push_back(AWindow); });
  dialog.OnUpdate();
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.Tree()->topLevelItem(0)->childCount(), 0);
  dialog.ActivateNode(dialog.Tree()->topLevelItem(0));
  EXPECT_TRUE(shown.empty());
  // A removed project is freed, and its node no longer names it.
  QTreeWidgetItem* node = dialog.Tree()->topLevelItem(0);
  EXPECT_TRUE(list.Remove(list.Items(0)));
  EXPECT_EQ(dialog.ProjectOfNode(node), nullptr);
  EXPECT_FALSE(dialog.PrepareContextMenu(node));
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(MainFormProjectsTest, TheDialogsMenuClosesWindowsAndProjects) {
  TZirVstMainForm& form = MakeForm({"@"});
  ASSERT_TRUE(form.OpenSelectedProject(Box, -1, TCallType::cltProjectFile));
  ASSERT_TRUE(form.OpenSelectedProject(Box, -1, TCallType::cltGeneratedMesh));
  TFrmVistarProjectManagerDialog& dialog = *form.ProjectManagerDialog();
  form.ShowProjectManagerDialog();
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 2);
  // A second window of the first project, then "Close window" on it.
  dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0));
  dialog.OpenModelViewAction()->trigger();
  ASSERT_EQ(dialog.Tree()->topLevelItem(0)->childCount(), 2);
  dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0)->child(1));
  ASSERT_TRUE(dialog.PrepareContextMenu(dialog.Tree()->currentItem()));
  dialog.CloseWindowAction()->trigger();
  RunEvents();
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.Tree()->topLevelItem(0)->childCount(), 1);
  // "Close all windows" of the first project: the project goes with its last window.
  dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0));
  dialog.CloseAllWindowsAction()->trigger();
  RunEvents();
  ASSERT_EQ(form.ProjectManagerList().Count(), 1);
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 1);
  // "Close project" of the other one.
  dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0));
  dialog.CloseProjectAction()->trigger();
  RunEvents();
  EXPECT_EQ(form.ProjectManagerList().Count(), 0);
  EXPECT_EQ(dialog.Tree()->topLevelItemCount(), 0);
  EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFormProjectsTest, ClosingTheLastViewRemovesTheProjectAndShowsTheQuickStartAgain) {
  TZirVstMainForm& form = MakeForm({"@"});
  ASSERT_TRUE(form.OpenSelectedProject(Box, -1, TCallType::cltProjectFile));
  RunEvents();
  const std::size_t shownBefore = Fakes.QuickStartCount();
  ASSERT_NE(form.GetActiveProject(), nullptr);
  QMdiSubWindow* view = form.ViewWindowsOf(form.GetActiveProject()).front();
  form.DelayedCloseView(view);
  EXPECT_EQ(form.ProjectManagerList().Count(), 1);  // not before the event loop runs
  RunEvents();
  EXPECT_EQ(form.ProjectManagerList().Count(), 0);
  EXPECT_EQ(form.GetActiveProject(), nullptr);
  EXPECT_EQ(Fakes.QuickStartCount(), shownBefore + 1);
  // A delayed close of a view that is gone by then does nothing.
  ASSERT_TRUE(form.OpenSelectedProject(Box, -1, TCallType::cltProjectFile));
  ASSERT_NE(form.GetActiveProject(), nullptr);
  QMdiSubWindow* second = form.ViewWindowsOf(form.GetActiveProject()).front();
  form.DelayedCloseView(second);
  form.CloseActiveProject(true);
  RunEvents();
  EXPECT_EQ(form.ProjectManagerList().Count(), 0);
  // Closing with AExitWhenEmpty shows no quick start; the refresh after it neither.
  EXPECT_EQ(Fakes.QuickStartCount(), shownBefore + 1);
}

TEST_F(MainFormProjectsTest, TheUserClosingATabRemovesTheProject) {
  TZirVstMainForm& form = MakeForm({"@"});
  ASSERT_TRUE(form.OpenSelectedProject(Box, -1, TCallType::cltProjectFile));
  ASSERT_TRUE(form.OpenSelectedProject(Box, -1, TCallType::cltGeneratedMesh));
  ASSERT_EQ(form.ProjectManagerList().Count(), 2);
  form.MdiArea()->subWindowList().front()->close();
  RunEvents();
  ASSERT_EQ(form.ProjectManagerList().Count(), 1);
  EXPECT_EQ(form.GetActiveProject()->GetCallType(), TCallType::cltGeneratedMesh);
  form.close();
  EXPECT_EQ(form.ProjectManagerList().Count(), 0);
  // The projects of results joined the recent files as they closed: the file and its step.
  ASSERT_FALSE(Fakes.RecentEntries.empty());
  EXPECT_NE(Fakes.RecentEntries.front().find("box.q3d (step "), std::string::npos) << Fakes.RecentEntries.front();
}

TEST_F(MainFormProjectsTest, AProjectWithoutViewIsGoneAfterItsOpen) {
  TZirVstMainForm& form = MakeForm({"@"});
  Views->AddNothing = true;
  EXPECT_TRUE(form.OpenSelectedProject(Box, -1, TCallType::cltProjectFile));
  EXPECT_EQ(form.ProjectManagerList().Count(), 0);
}

TEST_F(MainFormProjectsTest, AProjectThatFailsToLoadIsFreedAndNothingElseIsShown) {
  std::filesystem::remove(Folder.Path("samples/box.q3dat/data.zms"));
  std::filesystem::remove(Folder.Path("samples/box.q3dat/data.zin"));
  TZirVstMainForm& form = MakeForm({"@"});
  EXPECT_FALSE(form.OpenSelectedProject(Box, -1, TCallType::cltProjectFile));
  EXPECT_EQ(form.ProjectManagerList().Count(), 0);
  EXPECT_EQ(Views->Added, 0);
  EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFormProjectsTest, TheInputProgramsRequestOpensTheMeshAndIsAnsweredZero) {
  TZirVstMainForm& form = MakeForm({"@"});
  RunEvents();
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(TZirVstMainForm::InputServerName()));
  ASSERT_TRUE(socket.waitForConnected(2000));
  const std::vector<std::uint8_t> message = EncodeCopyDataMessage(7, 12, Box);
  socket.write(reinterpret_cast<const char*>(message.data()), static_cast<qint64>(message.size()));
  socket.flush();
  for (int i = 0; i < 500 && socket.bytesAvailable() < 1; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    socket.waitForReadyRead(5);
  }
  const QByteArray reply = socket.read(1);
  ASSERT_EQ(reply.size(), 1);
  EXPECT_EQ(reply[0], 0);
  ASSERT_EQ(form.ProjectManagerList().Count(), 1);
  TVistarProjectManager* project = form.GetActiveProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->GetCallType(), TCallType::cltGeneratedMesh);
  EXPECT_EQ(project->OpenMode(), TOpenMode::smAutomation);
  EXPECT_FALSE(GetAutomationFlag());
}

TEST_F(MainFormProjectsTest, ARecentEntryOfTheBoxOpensItsStep) {
  TZirVstMainForm& form = MakeForm({"@"});
  form.OpenRecentFile(Box + " (step 2)");
  ASSERT_EQ(form.ProjectManagerList().Count(), 1)
      << (Prompts.Service().Requests().empty() ? std::string() : Prompts.Service().Requests()[0].Text);
  EXPECT_EQ(form.GetActiveProject()->StepNr(), 2);
}

TEST_F(MainFormProjectsTest, TheOpenDialogListsTheBoxsPhasesAndOpensTheStepChosen) {
  InstallQtProjectOpenDialog();
  TZirVstMainForm& form = MakeForm({"@"});
  int phases = 0;
  std::string caption;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(ActiveProjectOpenDialog());
    if (!dialog) return;
    dialog->selectFile(QString::fromStdString(Box));
    auto* list = dynamic_cast<TFrmProjectListView*>(dialog->findChild<QWidget*>("TFrmProjectListView"));
    if (!list) return;
    // The dialog reads its folder in the background; the list fills once the file is current.
    for (int i = 0; i < 300 && list->Tree()->topLevelItemCount() == 0; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (i % 20 == 19) dialog->selectFile(QString::fromStdString(Box));
    }
    phases = list->Tree()->topLevelItemCount();
    // The first phase: its one step.
    list->Tree()->setCurrentItem(list->Tree()->topLevelItem(0));
    if (auto* preview = dynamic_cast<TFrmProjectPreview*>(dialog->findChild<QWidget*>("TFrmProjectPreview")))
      caption = preview->PhaseCaption()->text().toStdString();
    if (const char* keep = std::getenv("QVX_KEEP_MAIN_FORM_PICTURE"))
      dialog->grab().save(QString::fromUtf8(keep) + ".open.png");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const std::optional<TOpenTarget> target = form.RunOpenDialog();
  EXPECT_EQ(phases, 3);
  ASSERT_TRUE(target) << Said();
  EXPECT_EQ(target->CallType, TCallType::cltCalculationResults);
  EXPECT_EQ(target->Step, 0);
  ASSERT_TRUE(form.OpenSelectedProject(target->FileName, target->Step, target->CallType)) << Said();
  EXPECT_EQ(form.GetActiveProject()->StepNr(), 0);
  (void)caption;
}

// What the live open dialog's preview shows once the box is selected: for the focused last phase and for the
// initial phase in turn, whether a picture is shown (not the panel's text), its caption and its centre's colour.
struct TOpenDialogPreviews {
  struct TShown {
    bool Picture = false;
    QString Caption, Panel;
    QColor Centre;
  };
  int Phases = 0;
  TShown Last, Initial;
};
TOpenDialogPreviews PreviewsOfTheOpenDialog(TZirVstMainForm& AForm, const std::string& AProject,
                                            const char* APictureName) {
  TOpenDialogPreviews result;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(ActiveProjectOpenDialog());
    if (!dialog) return;
    dialog->selectFile(QString::fromStdString(AProject));
    auto* list = dynamic_cast<TFrmProjectListView*>(dialog->findChild<QWidget*>("TFrmProjectListView"));
    auto* preview = dynamic_cast<TFrmProjectPreview*>(dialog->findChild<QWidget*>("TFrmProjectPreview"));
    if (!list || !preview) return;
    for (int i = 0; i < 300 && list->Tree()->topLevelItemCount() == 0; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (i % 20 == 19) dialog->selectFile(QString::fromStdString(AProject));
    }
    result.Phases = list->Tree()->topLevelItemCount();
    auto shown = [&](const char* AName) {
      QCoreApplication::processEvents();
      TOpenDialogPreviews::TShown s;
      s.Picture = preview->PreviewImage()->isVisible();
      s.Caption = preview->PhaseCaption()->text();
      s.Panel = preview->PanelText()->isVisible() ? preview->PanelText()->text() : QString();
      const QImage image = preview->PreviewImage()->pixmap().toImage();
      if (!image.isNull()) s.Centre = image.pixelColor(image.width() / 2, image.height() / 2);
      if (const char* keep = std::getenv("QVX_KEEP_MAIN_FORM_PICTURE"))
        dialog->grab().save(QString::fromUtf8(keep) + "." + APictureName + "-" + AName + ".png");
      return s;
    };
    result.Last = shown("last");
    if (result.Phases > 0) list->Tree()->setCurrentItem(list->Tree()->topLevelItem(0));
    result.Initial = shown("initial");
    QMetaObject::invokeMethod(dialog, "reject");
  });
  (void)AForm.RunOpenDialog();
  return result;
}

// The pictures the calculation leaves with a project: a phase's stage picture beside the file the user opens, the
// geometry picture in the data folder as a Windows metafile. The live dialog shows them in its preview, and a phase
// without a picture of its own shows the one of the phase it starts from.
TEST_F(MainFormProjectsTest, TheOpenDialogShowsTheStageAndGeometryPicturesOfTheBox) {
  QImage stage(160, 120, QImage::Format_RGB32);
  stage.fill(QColor(200, 40, 40));
  ASSERT_TRUE(stage.save(QString::fromStdString(Folder.Path("samples/box.stage1.png")), "PNG"));
  test::TWmfRecords geometry(test::TWmfRecords::Placeable(0, 0, 400, 300));
  geometry.Record(0x02FC, {0, 0x2828, 0x00C8, 0});  // a solid brush of red 40, green 40, blue 200
  geometry.Record(0x012D, {0});
  geometry.Record(0x041B, {300, 400, 0, 0});
  geometry.End();
  {
    std::ofstream file(Folder.Path("samples/box.q3dat/data.geometry.emf"), std::ios::binary);
    file.write(reinterpret_cast<const char*>(geometry.Bytes().data()),
               static_cast<std::streamsize>(geometry.Bytes().size()));
  }
  InstallQtProjectOpenDialog();
  TZirVstMainForm& form = MakeForm({"@"});
  const TOpenDialogPreviews shown = PreviewsOfTheOpenDialog(form, Box, "open-files");
  EXPECT_EQ(shown.Phases, 3);
  EXPECT_TRUE(shown.Last.Picture) << shown.Last.Panel.toStdString();
  EXPECT_EQ(shown.Last.Caption, "Excavation [Phase_1]:");
  EXPECT_EQ(shown.Last.Centre, QColor(200, 40, 40));
  EXPECT_TRUE(shown.Initial.Picture) << shown.Initial.Panel.toStdString();
  EXPECT_EQ(shown.Initial.Caption, "Project preview");
  EXPECT_EQ(shown.Initial.Centre, QColor(40, 40, 200));
}

// On the database route the dialog reads the phases from the project's database, and the initial phase shows the
// database's own picture.
TEST_F(MainFormProjectsTest, OnTheDatabaseRouteTheOpenDialogListsThePhasesAndShowsTheDatabasesPicture) {
  test::TSampleProjectSpec spec;
  spec.Box = {1, 1, 1};
  const std::string box = test::WriteSampleProject(Folder.Path("database"), "box", spec);
  SetHiddenSetting("ENABLE_NDM", true);
  InstallQtProjectOpenDialog();
  TZirVstMainForm& form = MakeForm({"@"});
  const TOpenDialogPreviews shown = PreviewsOfTheOpenDialog(form, box, "open-database");
  EXPECT_EQ(shown.Phases, 3);
  EXPECT_TRUE(shown.Initial.Picture) << shown.Initial.Panel.toStdString();
  EXPECT_EQ(shown.Initial.Caption, "Project preview");
  EXPECT_EQ(shown.Initial.Centre, QColor(Qt::white));
}

// --- What a user sees ----------------------------------------------------------------------------

TEST_F(MainFormProjectsTest, TheProgramStartedOnTheBoxShowsItsViewInATab) {
  TZirVstMainForm& form = MakeForm({Box});
  form.resize(1000, 700);
  form.show();
  // The start opens the project once the shown window has painted: on an X server that is some events later.
  for (int i = 0; i < 400 && form.ProjectManagerList().Count() == 0; ++i) {
    RunEvents();
    QTest::qWait(10);
  }
  ASSERT_EQ(form.ProjectManagerList().Count(), 1);
  EXPECT_EQ(Fakes.QuickStartCount(), 0u);
  // The menu bar, the tab of the view and its caption.
  QStringList menus;
  for (QAction* action : form.menuBar()->actions()) menus << action->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Window", "&Help"}));
  const QList<QTabBar*> tabs = form.MdiArea()->findChildren<QTabBar*>();
  ASSERT_FALSE(tabs.isEmpty());
  EXPECT_EQ(tabs.front()->count(), 1);
  EXPECT_EQ(tabs.front()->tabText(0), "Model view - box");
  EXPECT_TRUE(form.windowTitle().startsWith("ResultViewer3D - box")) << form.windowTitle().toStdString();
  ASSERT_NE(form.CurrentViewWindow(), nullptr);
  auto* label = qobject_cast<QLabel*>(form.CurrentViewWindow()->widget());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isVisible());

  // The picture of the window: drawn, of the window's size, with more than one colour.
  const QImage picture = form.grab().toImage();
  const std::string file = Folder.Path("main-form.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(file)));
  if (const char* keep = std::getenv("QVX_KEEP_MAIN_FORM_PICTURE")) picture.save(keep);
  EXPECT_EQ(picture.size(), form.size() * picture.devicePixelRatio());
  const QRgb first = picture.pixel(0, 0);
  bool varied = false;
  for (int y = 0; y < picture.height() && !varied; y += 7)
    for (int x = 0; x < picture.width() && !varied; x += 7) varied = picture.pixel(x, y) != first;
  EXPECT_TRUE(varied);

  // The project manager dialog over it: the project with its window, nothing cut off.
  form.ShowProjectManagerDialog();
  TFrmVistarProjectManagerDialog& dialog = *form.ProjectManagerDialog();
  RunEvents();
  EXPECT_EQ(dialog.windowTitle(), "Project manager");
  EXPECT_GE(dialog.width(), 180);
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 1);
  const QImage dialogPicture = dialog.grab().toImage();
  EXPECT_FALSE(dialogPicture.isNull());
  if (const char* keep = std::getenv("QVX_KEEP_MAIN_FORM_PICTURE"))
    dialogPicture.save(QString::fromUtf8(keep) + ".dialog.png");
}

}  // namespace
}  // namespace qvx
