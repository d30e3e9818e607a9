/*
 * Starts the main form with different command lines and checks which opens reach the project
 * maker, which windows come up and what the input program gets as its answer. A test fills the
 * fixture's Projects and scripted answers first, then calls MakeForm, and RunEvents lets the
 * deferred start happen; anything the start should find must be set before that. An entry of Made
 * reads file, step, call type number and mode, so "/p/a.q3d 3 5 standalone" is step 3 with
 * cltCalculationResults. The later tests cover the window itself: placement, dropped files and the
 * Qt open dialog.
 */
#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>

#include "core/HiddenSettings.h"
#include "platform/os/Registry.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "tests/support/ScopedExecutableProductType.h"
#include "tests/support/MessageOf.h"
#include "tests/views_qt/MainFormFixture.h"
#include "ui/views/qt/VistarImageResources.h"

namespace qvx {
namespace {

using test::MainFormFixture;

using MainFormStartTest = MainFormFixture;

// The form is looked at before any event has run, so this separates what its creation does from
// what the deferred start does.
TEST_F(MainFormStartTest, CreationSetsUpTheFormAndItsServices) {
  TZirVstMainForm& form = MakeForm({});
  EXPECT_EQ(form.objectName(), "TZirVstMainForm");
  EXPECT_EQ(form.MdiArea()->viewMode(), QMdiArea::TabbedView);
  EXPECT_TRUE(form.acceptDrops());
  EXPECT_NE(form.ProjectManagerDialog(), nullptr);
  EXPECT_FALSE(form.HasStarted());
  EXPECT_FALSE(form.UserName().empty());
  // The whole list is compared, so an additional service call or a different order fails as well.
  EXPECT_EQ(Fakes.Calls, (std::vector<std::string>{"CreateMRUFileList", "MRU.SetMaxEntries 10",
                                                   "MRU.Load " + TGlobalGUIDefinitionsRegistry::GetVistarKey() + "MRU",
                                                   "CreateAppServer ResultViewer3D"}));
  // The server listens as soon as the form exists, while HasStarted() is still false.
  EXPECT_TRUE(form.IsInputServerListening());
  EXPECT_EQ(Fakes.QuickStartCount(), 0u);
  // The manipulators' cursors exist once the form is made.
  for (int number = 401; number <= 413; ++number) EXPECT_TRUE(GetVistarImageResources().Cursors().Has(number));
}

TEST_F(MainFormStartTest, TheWorkDirectoryComesFromTheRegistry) {
  // The value has to be in the registry before the form is made. The key does not exist yet in the
  // test's registry, hence the true that creates it.
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey("\\" + TGlobalGUIDefinitionsRegistry::GetVistarKey(), true));
  writer.WriteString("WorkDir", "/work/projects/");
  TZirVstMainForm& form = MakeForm({});
  EXPECT_EQ(form.WorkDirectory(), "/work/projects/");
  EXPECT_EQ(form.CurrentWorkDirectory(), "/work/projects/");
}

TEST_F(MainFormStartTest, WithoutParametersTheQuickStartShowsWithTheRecentEntriesOfThisEdition) {
  Fakes.RecentEntries = {"/p/a.q3d (step 1)", "/p/b.q2dx (step 1)", "/p/c.q3d (step 2)",
                         "/p/d.q3d (step 3)", "/p/e.q3d (step 4)",  "/p/f.q3d (step 5)"};
  // The edition decides which recent entries fit, so it must be set before the events run and stay
  // set until the quick start has been shown.
  test::ScopedExecutableProductType edition(pt3D);
  MakeForm({});
  RunEvents();
  ASSERT_EQ(Fakes.QuickStartCount(), 1u);
  const TQuickStartFormConfig& shown = Fakes.QuickStartsShown[0];
  // The filter comes before the limit of four: b.q2dx drops out, then a, c, d and e fill the list
  // and f is left over. Cutting to four first would have left a, c and d.
  EXPECT_EQ(shown.RecentEntries, (std::vector<std::string>{"/p/a.q3d (step 1)", "/p/c.q3d (step 2)",
                                                           "/p/d.q3d (step 3)", "/p/e.q3d (step 4)"}));
  EXPECT_EQ(shown.Notice, "\u00A9 2006-2026 Corvane");
  EXPECT_FALSE(shown.ShowNew);
  EXPECT_FALSE(shown.TerminateOnClose);
  EXPECT_TRUE(shown.CloseOnEscape);
}

// Hidden toggles are settings of the run: with nothing else on the command line the quick start shows; an
// unknown key is a parameter of the start (the open dialog).
TEST_F(MainFormStartTest, TogglesAloneStartWithTheQuickStart) {
  MakeForm({"--AUTOMATED_TESTS_RUNNING", "--ENABLE_NDM=off"});
  RunEvents();
  EXPECT_EQ(Fakes.QuickStartCount(), 1u);
  EXPECT_EQ(DialogRuns, 0);
}

TEST_F(MainFormStartTest, ABareAtWaitsForTheInputProgram) {
  MakeForm({"@"});
  RunEvents();
  EXPECT_TRUE(Form->HasStarted());
  // SetUp cleared this flag, so the start with "@" has set it. It outlives the form, which is why
  // TearDown clears it again.
  EXPECT_TRUE(GetAutomationFlag());
  EXPECT_EQ(Fakes.QuickStartCount(), 0u);
  EXPECT_EQ(DialogRuns, 0);
  EXPECT_TRUE(Made.empty());
}

TEST_F(MainFormStartTest, ACallTypeOnTheCommandLineOpensInAutomationModeAtItsStep) {
  // An empty file is enough, since the maker records the name and never reads the content; step,
  // call type and status come from Projects.
  const std::string file = ::testing::TempDir() + "/cmdline.q3d";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
  }
  // The project's recorded step (9) is not asked for.
  Projects[file] = {file, 9, TCallType::cltCalculationResults, 5};
  MakeForm({file, "--calltype=Preview", "--step=3"});
  RunEvents();
  // Step 3 comes from --step and 4 is cltPreview from --calltype; the recorded step 9 and call
  // type 5 are both overruled.
  EXPECT_EQ(Made, std::vector<std::string>{file + " 3 4 automation"});
  // The open clears the flag.
  EXPECT_FALSE(GetAutomationFlag());
}

// Three starts with the same file show how the call type is settled: an empty name, an unknown
// name and no key at all. The form and the record are reset between them so that a result cannot
// come from the start before.
TEST_F(MainFormStartTest, CallTypeNamesOfTheCommandLine) {
  const std::string file = ::testing::TempDir() + "/cmdline.q3d";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
  }
  Projects[file] = {file, 9, TCallType::cltCalculationResults, 6};
  // An empty name is call type 10; the status check keeps it.
  MakeForm({file, "--calltype=", "--step=2"});
  RunEvents();
  EXPECT_EQ(Made, std::vector<std::string>{file + " 2 10 automation"});
  // An unknown name is call type 0: the status (6) leaves it, and the check refuses it.
  Made.clear();
  Form.reset();
  MakeForm({file, "--calltype=Nonsense", "--step=2"});
  RunEvents();
  EXPECT_TRUE(Made.empty());
  // Without the key the project's own step and call type are taken, standalone.
  Form.reset();
  // The flag belongs to the process and not to the form, so it is cleared here; otherwise this
  // start could inherit what the previous one left behind.
  SetAutomationFlag(false);
  MakeForm({file});
  RunEvents();
  EXPECT_EQ(Made, std::vector<std::string>{file + " 9 5 standalone"});
}

TEST_F(MainFormStartTest, TheSelfTestsEndTheProgramOnlyInBetaMode) {
  Fakes.TestFailures = 3;
  MakeForm({"--run-testsuite"});
  RunEvents();
  // The number of failed tests becomes the exit code.
  EXPECT_EQ(Fakes.ExitCode, std::optional<std::int32_t>(3));
  Form.reset();
  // Without this reset the 3 of the first run would still be there and the check for no exit code
  // would fail.
  Fakes.ExitCode.reset();
  SetHiddenSetting("HIDE_BETA_DETAILS", true);
  // An empty script still counts the dialog's runs and answers with a cancel, so the start ends
  // without a project.
  ScriptOpenDialog({});
  MakeForm({"--run-testsuite"});
  RunEvents();
  EXPECT_FALSE(Fakes.ExitCode);
  // The key is ignored: no project named, so the open dialog runs.
  EXPECT_EQ(DialogRuns, 1);
}

// The first answer has status 3 and leads to a question; the queued No refuses it, and the dialog
// comes up again for the second answer, whose status 6 passes.
TEST_F(MainFormStartTest, TheOpenDialogComesBackAfterTheStatusCheckRefusedAProject) {
  Projects["/p/box.q3d"] = {"/p/box.q3d", 2, TCallType::cltCalculationResults, 3};
  Projects["/p/dam.q3d"] = {"/p/dam.q3d", 4, TCallType::cltCalculationResults, 6};
  ScriptOpenDialog({"/p/box.q3d", "/p/dam.q3d"});
  TZirVstMainForm& form = MakeForm({"--step=1"});
  // The question is asked inside RunEvents, so its answer must be queued beforehand.
  Prompts.Service().QueueAnswer(IDNO);  // no generated mesh of box
  RunEvents();
  EXPECT_EQ(DialogRuns, 2);
  // The --step=1 of the command line does not reach the chosen project: it opens at its recorded
  // step 4.
  EXPECT_EQ(Made, std::vector<std::string>{"/p/dam.q3d 4 5 standalone"});
  // A cancelled dialog opens nothing.
  Made.clear();
  form.OpenProjectCommand();
  // Both scripted answers are used up by now, so this third run is cancelled.
  EXPECT_EQ(DialogRuns, 3);
  EXPECT_TRUE(Made.empty());
}

TEST_F(MainFormStartTest, TheQuickStartsChoicesAreActedOn) {
  // The fake looks names up exactly, so this key shows the form the recent entry must be turned
  // into: "/p/a.q3d (step 3)" is asked for as "/p/a.q3d|3".
  Projects["/p/a.q3d|3"] = {"/p/a.q3d", 3, TCallType::cltCalculationResults, 6};
  Projects["/p/drop.q3d"] = {"/p/drop.q3d", 1, TCallType::cltCalculationResults, 6};
  Fakes.QuickStartAnswers.push_back({TQuickStartMode::qsmOpenRecent, "/p/a.q3d (step 3)", {}});
  MakeForm({});
  RunEvents();
  EXPECT_EQ(Made, std::vector<std::string>{"/p/a.q3d 3 5 standalone"});
  // Nothing opened, so the refresh shows the quick start again: now with files dropped on it.
  Made.clear();
  // Of the three dropped names only the second is known to Projects; the empty one and the text
  // file are passed over without stopping the rest.
  Fakes.QuickStartAnswers.push_back({TQuickStartMode::qsmDragDropFiles, {}, {"", "/p/drop.q3d", "/p/x.txt"}});
  Form->ShowQuickStart();
  EXPECT_EQ(Made, std::vector<std::string>{"/p/drop.q3d 1 5 standalone"});
  // Modes this program does not offer do nothing (no "Unexpected startmode").
  Made.clear();
  Fakes.QuickStartAnswers.push_back({TQuickStartMode::qsmStartFromClipboard, {}, {}});
  EXPECT_NO_THROW(Form->ShowQuickStart());
  Fakes.QuickStartAnswers.push_back({TQuickStartMode::qsmNewAutomation, {}, {}});
  EXPECT_NO_THROW(Form->ShowQuickStart());
  EXPECT_TRUE(Made.empty());
}

// The same empty command line shows the quick start when no server is active.
TEST_F(MainFormStartTest, AnActiveServerKeepsTheQuickStartAway) {
  Fakes.ServerActive = true;
  MakeForm({});
  RunEvents();
  EXPECT_EQ(Fakes.QuickStartCount(), 0u);
}

TEST_F(MainFormStartTest, RemoteScriptingIsAnOptionAndAnActiveServerShowsInTheCaption) {
  Fakes.ServerActive = true;
  // The services are changed before the form is made from them, so the form is built by hand and
  // needs its own command line guard. The guard is declared first and so outlives the form.
  TMainFormServices services = Fakes.Services();
  int shown = 0;
  services.ShowRemoteScripting = [&](QWidget*, TQvxAppServer_Virtual* AServer) {
    ++shown;
    EXPECT_NE(AServer, nullptr);
  };
  test::ScopedCommandLine commandLine({"@"});
  TZirVstMainForm form(services);
  EXPECT_TRUE(form.windowTitle().endsWith("SERVER ACTIVE on port 10000 (SECURED)")) << form.windowTitle().toStdString();
  QAction* item = nullptr;
  // All menus are searched, so the test does not depend on which one holds the item.
  for (QAction* menu : form.menuBar()->actions())
    if (menu->menu())
      for (QAction* action : menu->menu()->actions())
        if (action->text() == "Remote &scripting...") item = action;
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_EQ(shown, 1);
}

TEST_F(MainFormStartTest, TheNewsFeedIsMadeForItsProductOnce) {
  std::vector<std::string> products;
  Fakes.ProductType = 4;
  TMainFormServices services = Fakes.Services();
  services.CreateNewsFeedForm = [&](QWidget* AParent, const std::string& AProduct) {
    products.push_back(AProduct);
    return new QWidget(AParent);
  };
  test::ScopedCommandLine commandLine({"@"});
  TZirVstMainForm form(services);
  QWidget* news = form.NewsFeedForm();
  EXPECT_NE(news, nullptr);
  // The second call returns the same widget, and the single entry in products confirms that the
  // maker ran once.
  EXPECT_EQ(form.NewsFeedForm(), news);
  EXPECT_EQ(products, std::vector<std::string>{"2DX"});
  // The services were taken while the product was 4, yet the second form reports 3: they ask the
  // fake at the time of the call.
  Fakes.ProductType = 3;
  TZirVstMainForm other(services);
  EXPECT_EQ(test::MessageOf([&] { other.NewsFeedForm(); }), "Unexpected product type: 3");
}

TEST_F(MainFormStartTest, TheOpenRoutineRaisesForSevenAndEightAndRefusesSix) {
  TZirVstMainForm& form = MakeForm({"@"});
  EXPECT_EQ(test::MessageOf([&] { form.OpenSelectedProject("/p/a.q3d", 0, TCallType::cltSurface); }),
            "Unexpected CallType: 7");
  EXPECT_EQ(test::MessageOf([&] { form.OpenSelectedProject("/p/a.q3d", 0, TCallType::cltGeneratedMeshZIR2D); }),
            "Unexpected CallType: 8");
  // Call type 6 is a refusal and no exception: the user gets one message and the caller gets
  // false.
  EXPECT_FALSE(form.OpenSelectedProject("/p/a.q3d", 0, TCallType::cltCurveResults));
  ASSERT_EQ(Prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(Prompts.Service().Requests()[0].Text, CurveResultsRefusal);
  EXPECT_TRUE(Made.empty());
  EXPECT_FALSE(GetAutomationFlag());
}

// --- The input program's request ----------------------------------------------------------------

TEST_F(MainFormStartTest, CopyDataCodesOpenWithTheirCallTypeInAutomationMode) {
  // The name asked for and the name found differ on purpose, so the records below prove that the
  // file found by the lookup is the one opened.
  Projects["/p/box.q3d"] = {"/p/box.q3dat/box.q3d", 1, TCallType::cltCalculationResults, 6};
  TZirVstMainForm& form = MakeForm({"@"});
  auto request = [&](std::uint32_t ACode, std::int32_t AStep, const std::string& AFile) {
    // An encoded message begins with the code in four bytes. HandleCopyData takes the code as an
    // argument, so the block passed to it starts after them.
    const std::vector<std::uint8_t> message = EncodeCopyDataMessage(ACode, AStep, AFile);
    return form.HandleCopyData(ACode, std::vector<std::uint8_t>(message.begin() + 4, message.end()));
  };
  // Nothing loads here, so every reply is 1; what was asked for is recorded.
  EXPECT_EQ(request(7, 12, "/p/box.q3d"), 1);
  EXPECT_EQ(request(13, 12, "/p/box.q3d"), 1);
  // Code 7 opens call type 1 and drops the requested step 12 for 0, while code 13 opens call type
  // 11 and keeps step 12.
  EXPECT_EQ(Made,
            (std::vector<std::string>{"/p/box.q3dat/box.q3d 0 1 automation", "/p/box.q3dat/box.q3d 12 11 automation"}));
  EXPECT_TRUE(Prompts.Service().Requests().empty());
  // Code 5: the error box and 1; a short block: 1 without a word.
  Made.clear();
  EXPECT_EQ(request(5, 12, "/p/box.q3d"), 1);
  EXPECT_EQ(Prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(form.HandleCopyData(7, {12, 0, 0, 0, 10, 'a'}), 1);
  // Still the one request from code 5, so the short block was answered without a message.
  EXPECT_EQ(Prompts.Service().Requests().size(), 1u);
  EXPECT_TRUE(Made.empty());
}

TEST_F(MainFormStartTest, RequestsArriveOnTheLocalSocketAndGetOneByte) {
  Projects["/p/box.q3d"] = {"/p/box.q3d", 1, TCallType::cltCalculationResults, 6};
  MakeForm({"@"});
  ASSERT_TRUE(Form->IsInputServerListening());
  // A reply is returned as 0 to 255; -1 means no connection and -2 no reply byte, so neither can
  // be mistaken for an answer of the server.
  auto send = [&](const std::vector<std::uint8_t>& AMessage) -> int {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(TZirVstMainForm::InputServerName()));
    if (!socket.waitForConnected(2000)) return -1;
    socket.write(reinterpret_cast<const char*>(AMessage.data()), static_cast<qint64>(AMessage.size()));
    socket.flush();
    // Server and client share this thread, so the loop must run events for the form to read the
    // request and answer it. After 200 rounds of up to about 15 ms, roughly 3 seconds, it gives
    // up.
    for (int i = 0; i < 200 && socket.bytesAvailable() < 1; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      socket.waitForReadyRead(5);
    }
    const QByteArray reply = socket.read(1);
    // Where char is signed, a reply of 200 would come out as -56 without the cast.
    return reply.size() == 1 ? static_cast<unsigned char>(reply[0]) : -2;
  };
  // On the socket the message is sent whole, with the four bytes of its code. Code 8 opens call
  // type 4 and keeps the step.
  EXPECT_EQ(send(EncodeCopyDataMessage(8, 4, "/p/box.q3d")), 1);
  EXPECT_EQ(Made, std::vector<std::string>{"/p/box.q3d 4 4 automation"});
  EXPECT_EQ(send(EncodeCopyDataMessage(9, 4, "/p/none.q3d")), 1);
  EXPECT_EQ(Made.size(), 1u);
}

}  // namespace
}  // namespace qvx

#include <QDropEvent>

#include <filesystem>
#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include "ui/views/FormPlacement.h"
#include "ui/views/qt/QtProjectOpenDialog.h"

namespace qvx {
namespace {

class MainFormWindowTest : public test::MainFormFixture {
protected:
  // An empty project file in the temporary folder that the fake loader knows (its step 3); its path.
  std::string WriteChosenProject() {
    // The path is normalised because it serves as an exact key: a temporary folder that already
    // ends in a slash would give "/tmp//chosen.q3d", which does not match the "/tmp/chosen.q3d" a
    // file dialog returns.
    const std::string file = std::filesystem::path(::testing::TempDir() + "/chosen.q3d").lexically_normal().string();
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
    Projects[file] = {file, 3, TCallType::cltCalculationResults, 6};
    return file;
  }
};

TEST_F(MainFormWindowTest, ShowingTellsTheSavedMessagesOnceAndClosingKeepsThePlacement) {
  TZirVstMainForm& form = MakeForm({"@"});
  form.setGeometry(40, 50, 700, 500);
  form.show();
  form.hide();
  form.show();
  // The form was shown twice, and the messages belong to the first time.
  EXPECT_EQ(std::count(Fakes.Calls.begin(), Fakes.Calls.end(), "ShowSavedBlockingIntrusiveMessages"), 1);
  form.close();
  // The reference form is dead after this; the placement is read back from the registry, so it
  // does not depend on the object.
  Form.reset();
  const std::optional<TFormPlacementRecord> saved = ReadFormPlacement("TZirVstMainForm", "");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Rect.Width(), 700);
  EXPECT_EQ(saved->Rect.Height(), 500);
  // The next form comes back there.
  TZirVstMainForm& again = MakeForm({"@"});
  EXPECT_EQ(again.size(), QSize(700, 500));
}

TEST_F(MainFormWindowTest, DroppedLocalFilesAreOpenedInOrder) {
  Projects["/p/a.q3d"] = {"/p/a.q3d", 1, TCallType::cltCalculationResults, 6};
  Projects["/p/b.q3d"] = {"/p/b.q3d", 2, TCallType::cltCalculationResults, 2};
  TZirVstMainForm& form = MakeForm({"@"});
  form.show();
  QMimeData data;
  // The web address stands between the two local files to show that it is skipped and that the
  // files after it are still opened.
  data.setUrls({QUrl::fromLocalFile("/p/a.q3d"), QUrl("https://example.org/c.q3d"), QUrl::fromLocalFile("/p/b.q3d")});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  // The first open uses up the automation flag of the "@" start, so the second runs standalone.
  // Status 2 of b.q3d also turns its call type 5 at step 2 into call type 1 at step 0.
  EXPECT_EQ(Made, (std::vector<std::string>{"/p/a.q3d 1 5 automation", "/p/b.q3d 0 1 standalone"}));
}

TEST_F(MainFormWindowTest, TheOpenDialogListsTheProjectKindsAndHandsBackTheChosenFile) {
  InstallQtProjectOpenDialog();
  const std::string file = WriteChosenProject();
  TZirVstMainForm& form = MakeForm({"@"});
  QStringList filters;
  // RunOpenDialog does not return while the dialog is open, so the steps on the dialog are queued
  // first and run inside its event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(ActiveProjectOpenDialog());
    if (!dialog) return;
    filters = dialog->nameFilters();
    dialog->selectFile(QString::fromStdString(file));
    // QFileDialog::accept is protected, so it is called by name through the meta object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const std::optional<TOpenTarget> target = form.RunOpenDialog();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->FileName, file);
  EXPECT_EQ(target->Step, 3);
  ASSERT_GE(filters.size(), 3);
  EXPECT_TRUE(filters.join("\n").contains("*.q2dx")) << filters.join("\n").toStdString();
  EXPECT_TRUE(filters.join("\n").contains("*.q3d"));
  // The pointer to the open dialog must be gone once it has closed, or a later caller would reach
  // a destroyed dialog.
  EXPECT_EQ(ActiveProjectOpenDialog(), nullptr);
}

// On the screen, the file list's columns show their texts whole (the date modified, the type) once the folder is
// read, in a dialog as narrow as the program's beside its preview.
TEST_F(MainFormWindowTest, UnderX_TheOpenDialogShowsItsFileColumnsWhole) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  InstallQtProjectOpenDialog();
  const std::string file = WriteChosenProject();
  TZirVstMainForm& form = MakeForm({"@"});
  bool uncut = true;
  std::string cut;
  int rows = 0;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(ActiveProjectOpenDialog());
    if (!dialog) return;
    dialog->selectFile(QString::fromStdString(file));
    dialog->resize(640, 480);
    // The file model reads the folder in the background and rows turn up later, so the lambda
    // waits up to 5 seconds before it measures anything.
    if (auto* list = dialog->findChild<QTreeView*>("treeView")) {
      (void)QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) > 0; }, 5000);
      QCoreApplication::processEvents();
      const QModelIndex root = list->rootIndex();
      // Columns are checked from 1, which leaves the file name in column 0 out: long names may be
      // shortened.
      for (int row = 0; row < list->model()->rowCount(root); ++row)
        for (int column = 1; column < list->header()->count(); ++column) {
          const QString text = list->model()->index(row, column, root).data().toString();
          uncut = uncut && list->columnWidth(column) >= list->fontMetrics().horizontalAdvance(text);
          if (!uncut) cut = text.toStdString();
        }
      rows = list->model()->rowCount(root);
    }
    // Without this the dialog would stay open and RunOpenDialog would never come back.
    dialog->reject();
  });
  (void)form.RunOpenDialog();
  // The flag uncut starts as true, so without this check a dialog that never came up or listed no
  // files would pass unmeasured.
  EXPECT_GT(rows, 0);
  EXPECT_TRUE(uncut) << "cut: " << cut;
}

}  // namespace
}  // namespace qvx
