// The command-line panel over a real interpreter: the transcripts follow the
// histories, Up and Down walk the commands run, completion shows inline and in
// the pop-up, previews and the last object's name reach the input, and the
// session saves as a test case.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "tests/support/AutoCompleteNamespace.h"
#include "tests/support/ScopedToggles.h"
#include "ui/commandline/AutoCompleteObjectRegistry.h"
#include "ui/commandline/AutoCompleter.h"
#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/qt/AutoCompletePopup.h"
#include "ui/commandline/qt/CLE_Widget.h"
#include "ui/commandline/qt/CommandLinePanel.h"
#include "ui/commandline/qt/QtTexts.h"

namespace qvx {
namespace {

// Builds the interpreter, the completer and a shown panel, but leaves the panel unconnected: each
// test calls Initialize itself and so decides on the greeting and on whether there is completion.
class CommandLinePanelQt : public ::testing::Test {
protected:
  // Runs once for the whole suite, not once per test, and is paired with the teardown below.
  static void SetUpTestSuite() { test::initializeAutoCompleteNamespaceUnits(); }
  static void TearDownTestSuite() { test::finalizeAutoCompleteNamespaceUnits(); }

  CommandLinePanelQt() {
    // The interpreter writes to both histories through these pointers: FAll receives failed lines
    // too, FSuccessful only those that succeeded.
    FInterpreter = std::make_unique<TQvxInterpreter>(FNs.Manager(), std::span<TObject* const>{}, &FSuccessful, &FAll);
    // The completer draws on two sources, the thesaurus of registered objects and the
    // interpreter's own environment. The second is passed by address, so the interpreter must be
    // created first.
    FCompleter = std::make_unique<TQvxAutoCompleter>(
        std::make_unique<TAutoCompleteThesaurus>(&TAutoCompleteObjectRegistryVistar::Class(),
                                                 &TAutoCompleteTypeNameGenerator::Class()),
        std::make_unique<TAutoCompleteInterpreter>(&FInterpreter->Environment()));
    FCompleter->SetEnabled(true);
    FWindow.resize(700, 360);
    FPanel = new TfrCommandLine(&FWindow);
    FPanel->setGeometry(0, 0, 700, 360);
    FWindow.show();
    // Waits until the window is really on screen, since the tests go on to send it keys and look
    // at the pop-up's visibility.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
  }
  QWidget& InputWidget() const { return *WidgetOf(FPanel->Input()); }
  void Type(const std::string& AText) { QTest::keyClicks(&InputWidget(), ToQString(AText)); }
  void Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = {}) { QTest::keyClick(&InputWidget(), AKey, AModifiers); }
  // Puts in the whole line and executes it directly. No Enter key is involved, so an inline
  // completion cannot use up the first Enter as it does when typing.
  void Run(const std::string& AText) {
    FPanel->Input().SetText(AText);
    FPanel->Execute();
  }

  // The order of these members matters, because they are destroyed from last to first: the window
  // with its panel goes before the completer and the interpreter, and those go before the
  // histories and the namespace they point to.
  test::AutoCompleteNamespace FNs{30};
  TCommandHistory FSuccessful, FAll;
  std::unique_ptr<TQvxInterpreter> FInterpreter;
  std::unique_ptr<TQvxAutoCompleter> FCompleter;
  QWidget FWindow;
  TfrCommandLine* FPanel = nullptr;
};

TEST_F(CommandLinePanelQt, TheTranscriptsFollowTheHistoriesAndUpAndDownWalkTheCommands) {
  // The history tab appears only once an interpreter is connected, and a panel without one throws
  // when a line is executed.
  EXPECT_FALSE(FPanel->HistoryTabShown());
  FPanel->Initialize(FInterpreter.get(), "Type commands; Tab takes a completion.", FCompleter.get());
  EXPECT_TRUE(FPanel->HistoryTabShown());
  EXPECT_THROW(
      {
        TfrCommandLine alone;
        alone.Input().SetText("echo Plate_1");
        alone.Execute();
      },
      Exception);

  Run("echo Plate_1");
  // The interpreter's first line of a run is its version comment.
  ASSERT_EQ(FAll.Count(), 2);
  EXPECT_TRUE(FAll.GetCommand(0).starts_with("##~ "));
  Run("no_such_command 1");
  Run("echo Plate_2");
  // All lines: the version comment, two echoes and the unknown command make 4. The successful ones
  // leave out the unknown command, which makes 3.
  ASSERT_EQ(FAll.Count(), 4);
  ASSERT_EQ(FSuccessful.Count(), 3);
  const std::string session = FPanel->Session().Text();
  EXPECT_NE(session.find("Type commands; Tab takes a completion."), std::string::npos);
  EXPECT_NE(session.find("no_such_command 1"), std::string::npos);
  EXPECT_EQ(FPanel->History().Text().find("no_such_command"), std::string::npos);
  EXPECT_NE(FPanel->History().Text().find("echo Plate_2"), std::string::npos);
  // The number stands one past the last line, whose index is 3, so that the first Up lands on the
  // latest command.
  EXPECT_EQ(FPanel->SessionCommandNr(), 4);

  const std::string comment = FAll.GetCommand(0);
  // The number runs 3, 2, 1, 0 and then -1, where the input keeps what it showed; Down returns to
  // 0 and shows the comment again. The failed command is part of the walk.
  const std::vector<std::pair<Qt::Key, std::string>> walk = {
      {Qt::Key_Up, "echo Plate_2"}, {Qt::Key_Up, "no_such_command 1"},
      {Qt::Key_Up, "echo Plate_1"}, {Qt::Key_Up, comment},
      {Qt::Key_Up, comment},        {Qt::Key_Down, comment}};
  for (const auto& [key, shown] : walk) {
    Key(key);
    EXPECT_EQ(FPanel->Input().Text(), shown);
  }
  EXPECT_EQ(FPanel->SessionCommandNr(), 0);

  // A panel connected after the commands starts at 0: Down shows the second
  // line; Up leaves the input as it is.
  TfrCommandLine down(&FWindow), up(&FWindow);
  // Two panels are needed because a key moves the panel's number: from 0, Down goes to 1 and Up
  // goes to -1, which has no line to show.
  for (TfrCommandLine* late : {&down, &up}) {
    late->Initialize(FInterpreter.get(), {}, nullptr);
    late->Input().SetText("typed");
  }
  QTest::keyClick(WidgetOf(down.Input()), Qt::Key_Down);
  EXPECT_EQ(down.Input().Text(), "echo Plate_1");
  QTest::keyClick(WidgetOf(up.Input()), Qt::Key_Up);
  EXPECT_EQ(up.Input().Text(), "typed");
  EXPECT_EQ(up.SessionCommandNr(), -1);
}

TEST_F(CommandLinePanelQt, CompletionShowsInlineAndEnterTakesItBeforeItRuns) {
  FPanel->Initialize(FInterpreter.get(), {}, FCompleter.get());
  FPanel->Activate();
  // Eight characters are typed and the names share "Material", so "erial" is added as a selection
  // behind the caret at 8. Typing on replaces the selection, which is why an unwanted completion
  // does no harm.
  Type("echo Mat");
  EXPECT_EQ(FPanel->Input().Text(), "echo Material");
  EXPECT_EQ(FPanel->Input().SelText(), "erial");
  EXPECT_EQ(FPanel->Input().CurrentCharacterPos(), 8);
  ASSERT_NE(FPanel->GetAutoCompleteForm(), nullptr);
  EXPECT_TRUE(FPanel->GetAutoCompleteForm()->isVisible());
  EXPECT_EQ(FPanel->GetAutoCompleteForm()->Matches().front(), "Material_1");
  // The first Enter ends the inline completion only. The history must still be empty, or a
  // half-finished name would have been run.
  Key(Qt::Key_Return);  // takes the inline part, runs nothing
  EXPECT_EQ(FPanel->Input().Text(), "echo Material");
  EXPECT_EQ(FAll.Count(), 0);
  Type("_1");
  Key(Qt::Key_Return);
  ASSERT_EQ(FAll.Count(), 2);  // after the version comment
  EXPECT_EQ(FAll.Last(), "echo Material_1");

  // Tab takes it too, the caret after it.
  FPanel->ClearCommandText();
  Type("echo Mat");
  // Taking the completion moves the caret from 8 to the end at 13 and removes the selection, so
  // the next character is appended instead of replacing "erial".
  Key(Qt::Key_Tab);
  EXPECT_EQ(FPanel->Input().Text(), "echo Material");
  EXPECT_EQ(FPanel->Input().CurrentCharacterPos(), 13);
  EXPECT_EQ(FPanel->Input().SelLength(), 0);

  // A full stop takes the inline part and itself.
  FPanel->ClearCommandText();
  Type("echo Mat");
  // Typed on its own, after the completion is showing: a plain character would overwrite the
  // selected "erial" and leave "echo Mat.".
  Type(".");
  EXPECT_EQ(FPanel->Input().Text(), "echo Material.");
  EXPECT_EQ(FPanel->Input().CurrentCharacterPos(), 14);
}

TEST_F(CommandLinePanelQt, PreviewsAndTheLastObjectsNameReachTheInput) {
  FPanel->Initialize(FInterpreter.get(), {}, nullptr);
  // The blanks in front are dropped and one remains at the end: 12 characters and a blank put the
  // caret at 13, ready for the next parameter.
  FAll.PreviewCommand("  echo Plate_3  ");
  EXPECT_EQ(FPanel->Input().Text(), "echo Plate_3 ");
  EXPECT_EQ(FPanel->Input().CurrentCharacterPos(), 13);
  // The shortcut needs a command that has run, as the name comes from the interpreter's last one.
  Run("echo Plate_3");
  // Ctrl+Shift+I puts the last command's object name in place of the selection.
  FPanel->Input().SetText("echo XX");
  FPanel->Activate();
  // The selection spans from its start at 5 to the caret at 7, which covers "XX". The start has to
  // be set before the caret is moved.
  FPanel->Input().SetSelStart(5);
  FPanel->Input().SetCurrentPos(7);
  ASSERT_EQ(FPanel->Input().SelText(), "XX");
  Key(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(FPanel->Input().Text(), "echo " + FInterpreter->LastObjectName());
  const std::string before = FPanel->Input().Text();
  Type("I");  // just a capital I
  EXPECT_EQ(FPanel->Input().Text(), before + "I");
}

TEST_F(CommandLinePanelQt, TheSessionSavesAsATestCaseWithCrLfLines) {
  FPanel->Initialize(FInterpreter.get(), {}, nullptr);
  Run("echo Plate_1");
  Run("no_such_command 1");
  // Focus needs the active window (on an X server too).
  FWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&FWindow));
  // The session is given the focus before saving. The failed line looked for below stands in the
  // session but not in the history, so finding it shows which transcript was written.
  FPanel->Session().SetFocus();
  QApplication::processEvents();
  ASSERT_EQ(FPanel->FocusedEditor(), &FPanel->Session());
  QTemporaryDir folder;
  const std::string file = FromQString(folder.filePath(QStringLiteral("session.TestCase")));
  ASSERT_TRUE(FPanel->SaveAsTestcase(file));
  QFile saved(ToQString(file));
  // Opened without text mode, since that could turn CR LF into LF while reading and hide what the
  // file really holds.
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const std::string content = saved.readAll().toStdString();
  // The three bytes are the UTF-8 byte order mark.
  EXPECT_TRUE(content.starts_with("\xEF\xBB\xBF")) << content;
  // The version comment is the run's first successful line: echo is the second.
  EXPECT_NE(content.find("\r\n0002> echo Plate_1\r\n"), std::string::npos) << content;
  // A failed line carries "!!!!" where a successful one has its number, so it uses up no number.
  EXPECT_NE(content.find("\r\n!!!!> no_such_command 1\r\n"), std::string::npos) << content;
  EXPECT_TRUE(content.ends_with("\r\n"));
  for (std::size_t k = 0; k < content.size(); ++k)
    if (content[k] == '\n') {
      EXPECT_EQ(content[k - 1], '\r') << k;
    }

  // The pop-out panel: the same interpreter, no completion, no pop-out item.
  FPanel->PopOut();
  ASSERT_NE(FPanel->PopOutCommandLine(), nullptr);
  EXPECT_TRUE(FPanel->PopOutWindow()->isVisible());
  EXPECT_EQ(FPanel->PopOutCommandLine()->Session().Text(), FPanel->Session().Text());
  bool popOutOffered = false;
  // An item that is missing and one that is merely hidden both count as not offered.
  for (QAction* action : FPanel->PopOutCommandLine()->ContextMenu()->actions())
    if (action->text() == QStringLiteral("&Pop out") && action->isVisible()) popOutOffered = true;
  EXPECT_FALSE(popOutOffered);
}

// A line for the main window goes to the window, not the interpreter, in the panel and in its pop-out: its outcome
// joins the session (and Up brings it back), never the model's successful commands; other lines stay the
// interpreter's.
TEST_F(CommandLinePanelQt, WindowLinesGoToTheWindowAndTheirOutcomeJoinsTheSession) {
  std::vector<std::string> handed;
  TWindowCommands window;
  // An empty answer means that the window did the line; a text says why it did not. Here only
  // lines ending in "addmodelview" succeed.
  window.Run = [&handed](const std::string& ALine) {
    handed.push_back(ALine);
    return ALine.ends_with("addmodelview") ? std::string() : std::string("Unknown Command");
  };
  // The words come in capitals, while the message checked below lists them in small letters.
  window.WordsAfter = [](std::string_view APrefix) {
    return APrefix == "activeproject." ? std::vector<std::string>{"ADDMODELVIEW"} : std::vector<std::string>{};
  };
  FPanel->Initialize(FInterpreter.get(), {}, FCompleter.get());
  FPanel->SetWindowCommands(window);
  Run("echo Plate_1");
  Run("activeproject.addmodelview");
  Run("activeproject.nosuch");
  EXPECT_EQ(handed, (std::vector<std::string>{"activeproject.addmodelview", "activeproject.nosuch"}));
  // Index 0 is the version comment and 1 the echo, so the window's two lines are at 2 and 3. They
  // take their places in the order run, among the interpreter's own lines.
  ASSERT_EQ(FAll.Count(), 4);  // the interpreter's version comment before its first line
  EXPECT_TRUE(FAll.GetCommandResult(2)->Result());
  EXPECT_FALSE(FAll.GetCommandResult(3)->Result());
  EXPECT_EQ(FAll.GetCommandResult(3)->AdditionalInfo(),
            "Unknown command \"activeproject.nosuch\". After \"activeproject.\" come: addmodelview");
  std::vector<std::string> successful;
  // The echo must be found once, so that the zero for the window's lines cannot come from an empty
  // export.
  FSuccessful.ExportTo(successful);
  EXPECT_EQ(std::count(successful.begin(), successful.end(), "echo Plate_1"), 1);
  EXPECT_EQ(std::count_if(successful.begin(), successful.end(),
                          [](const std::string& ALine) { return ALine.starts_with("activeproject."); }),
            0);
  const std::string session = FPanel->Session().Text();
  EXPECT_NE(session.find("activeproject.addmodelview"), std::string::npos) << session;
  EXPECT_NE(session.find("After \"activeproject.\" come: addmodelview"), std::string::npos) << session;
  FPanel->ClearCommandText();
  // The latest line comes back although the window refused it, so it can be corrected and run
  // again.
  Key(Qt::Key_Up);
  EXPECT_EQ(FPanel->Input().Text(), "activeproject.nosuch");
  // The pop-out panel hands them on alike.
  FPanel->PopOut();
  ASSERT_NE(FPanel->PopOutCommandLine(), nullptr);
  FPanel->PopOutCommandLine()->Input().SetText("activeproject.addmodelview");
  FPanel->PopOutCommandLine()->Execute();
  // Three lines have now reached the window, two from the panel and one from the pop-out. The
  // outcome of the third is the last entry of the same history, which both panels share.
  EXPECT_EQ(handed.size(), 3u);
  EXPECT_TRUE(FAll.GetCommandResult(FAll.Count() - 1)->Result());
}

TEST_F(CommandLinePanelQt, PictureOfThePanelWithItsPopup) {
  FPanel->Initialize(FInterpreter.get(), "Type commands; Tab takes a completion.", FCompleter.get());
  Run("echo Plate_1");
  Run("no_such_command 1");
  FPanel->ClearCommandText();
  FWindow.activateWindow();
  FPanel->Activate();
  Type("echo Ph");
  // Lets the pop-up and the transcripts finish drawing before they are pictured.
  QApplication::processEvents();
  QTest::qWait(50);
  const QByteArray folder = qgetenv("QVX_PICTURE_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    FWindow.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/command-line-panel.png"));
    // The pop-up is pictured separately because it is placed in screen coordinates as a window of
    // its own, and grabbing the main window draws only that window and its embedded children.
    FPanel->GetAutoCompleteForm()->grab().save(QString::fromLocal8Bit(folder) +
                                               QStringLiteral("/command-line-panel-popup.png"));
  }
  // Checked whether or not pictures are saved: "Ph" is completed to "Phase", the part the matching
  // names share, and the pop-up stays open for the choice.
  EXPECT_TRUE(FPanel->GetAutoCompleteForm()->isVisible());
  EXPECT_EQ(FPanel->Input().Text(), "echo Phase");
}

}  // namespace
}  // namespace qvx
