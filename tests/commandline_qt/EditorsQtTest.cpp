// The command-line editors as widgets: the classes the panel gets, both
// transcript families over the same session, the rich-edit formats and bursts,
// and the Scintilla styles, margins, indicators and keys.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "commands/QvxCommandHistory.h"
#include "core/QvxTasks.h"
#include "tests/support/CommandEntities.h"
#include "tests/support/ScopedToggles.h"
#include "ui/commandline/qt/CLE_Scintilla.h"
#include "ui/commandline/qt/CLE_VCL.h"

namespace qvx {
namespace {

using EditorMaker = std::function<std::unique_ptr<TCommandLineEditor_Virtual>()>;

const TCommandLineEditorClass& InputClass() {
  return TCommandLineEditor_Virtual::GetEditorClass({clefSingleLine, clefEditable}, {clefHugeText}, {clefHighlighting});
}
const TCommandLineEditorClass& TranscriptClass() {
  return TCommandLineEditor_Virtual::GetEditorClass({clefMultiLine}, {clefHighlighting, clefMixedHighlighting},
                                                    {clefHugeText});
}

TEST(CommandLineEditorClassesQt, ScintillaWhenAvailableStandardControlsWithTheToggle) {
  test::ScopedToggles toggles;
  EXPECT_EQ(InputClass().ClassName(), "TCLE_Scintilla_Editable");
  EXPECT_EQ(TranscriptClass().ClassName(), "TCLE_Scintilla_CommandHistory");
  SetHiddenSetting("CLE_NO_SCINTILLA", true);
  EXPECT_EQ(InputClass().ClassName(), "TCLE_Edit");
  EXPECT_EQ(TranscriptClass().ClassName(), "TCLE_RichEdit_CommandHistory");
  auto input = InputClass().Create();
  EXPECT_NE(dynamic_cast<TCLE_Edit*>(input.get()), nullptr);
  EXPECT_TRUE(input->IsSingleLine());
}

// ---------------------------------------------------------------------------
// Both transcripts over the session of three commands

class Transcripts : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    if (std::string_view(GetParam()) == "scintilla") FEditor = TCLE_Scintilla_CommandHistory::Class().Create();
    else FEditor = TCLE_RichEdit_CommandHistory::Class().Create();
    for (const auto& entity : test::SessionOfThreeCommands()) FEditor->AddTextFromEntity(*entity);
    for (const auto& command : test::SuccessfulCommandsOfSession()) FHistory.AddCommand(command);
  }
  std::int32_t LineStart(int ALine) const { return FEditor->GetStartPositionFromLine(ALine); }
  std::int32_t LineEnd(int ALine) const {
    // The end of the line's shown text (the rich edit shows the prefix in the text).
    const int next = ALine + 1 < FEditor->LinesCount() ? LineStart(ALine + 1) - 1 : -1;
    if (next >= 0) return next;
    return static_cast<std::int32_t>(TextLengthIn(FEditor->Text(), FEditor->PositionUnit()));
  }
  std::unique_ptr<TCommandLineEditor_Virtual> FEditor;
  TCommandHistory FHistory;
};

TEST_P(Transcripts, ShowEveryLineOfTheSessionWithItsAtom) {
  ASSERT_EQ(FEditor->LinesCount(), 7);
  EXPECT_EQ(FEditor->GetLine(0), "Command line ready");
  EXPECT_EQ(FEditor->GetLine(3), "set Plate_1.Colour 'red");
  EXPECT_EQ(FEditor->GetLineAtomClass(2), &TCLA_Feedback::StaticClassType());
  std::int32_t nr = 0;
  bool successful = true;
  FEditor->GetLineCommandInfo(3, nr, successful);
  EXPECT_FALSE(successful);
  FEditor->GetLineCommandInfo(5, nr, successful);
  EXPECT_EQ(nr, 1);
  EXPECT_TRUE(successful);
  try {
    FEditor->GetLineCommandInfo(4, nr, successful);
    ADD_FAILURE() << "a feedback line";
  } catch (const ECommandLineEditorError& e) {
    EXPECT_EQ(e.Message(), "No command found for line 4!");
  }
}

TEST_P(Transcripts, CopyCommandsBareAndWithResponsesPrefixedWithoutAFinalBreak) {
  EXPECT_EQ(FEditor->GetTextRangeSmart(LineStart(5), LineEnd(5)), "echo Phase_1");
  EXPECT_EQ(FEditor->GetTextRangeSmart(LineStart(1), LineEnd(4)),
            "0001> set Plate_1.Thickness 0.5\r\nOK\r\n!!!!> set Plate_1.Colour 'red\r\nMissing quote");
  FEditor->SetSelStart(LineStart(0));
  FEditor->SetSelLength(LineEnd(6) - LineStart(0));
  EXPECT_EQ(FEditor->GetSuccessfulCommandsFromSelection(FHistory), "set Plate_1.Thickness 0.5\r\necho Phase_1\r\n");
  EXPECT_EQ(FEditor->GetSuccessfulResponsesFromSelection(), "OK\r\nPhase_1\r\n");
}

TEST_P(Transcripts, AreReadOnlySoCutPasteAndUndoChangeNothing) {
  EXPECT_TRUE(FEditor->ReadOnly());
  const std::string before = FEditor->Text();
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  FEditor->SelectAll();
  FEditor->CutSelection();
  FEditor->Paste();
  FEditor->Undo();
  EXPECT_EQ(FEditor->Text(), before);
}

// An atom of a class no editor knows.
class TUnknownAtom : public TCommandLineAtom {
  QVX_CLASS_REFERENCE(TUnknownAtom, TCommandLineAtom)
protected:
  std::unique_ptr<TCommandLineAtom> NewInstance() const override { return std::make_unique<TUnknownAtom>(); }
};

TEST_P(Transcripts, AnEntityThatCannotBeShownFailsOnceAndTheNextStillComes) {
  auto bad = std::make_unique<TCommandLineEntity>();
  bad->Add<TCLA_Command>("echo 1", 2, true);
  bad->Add(std::make_unique<TUnknownAtom>());
  try {
    FEditor->AddTextFromEntity(*bad);
    ADD_FAILURE() << "an unknown atom";
  } catch (const ECommandLineEditorError& e) {
    EXPECT_EQ(e.Message(), "Unhandled atom class: TUnknownAtom");
  }
  FEditor->AddTextFromEntity(*test::SuccessfulCommand("echo 2", 3, "2"));
  const int last = FEditor->LinesCount() - 1;
  EXPECT_EQ(FEditor->GetLine(last - 1), "echo 2");
  EXPECT_EQ(FEditor->GetLine(last), "2");
  EXPECT_EQ(FEditor->GetLineAtomClass(last), &TCLA_Feedback::StaticClassType());
  std::int32_t nr = 0;
  bool successful = false;
  FEditor->GetLineCommandInfo(last - 1, nr, successful);
  EXPECT_EQ(nr, 3);
  EXPECT_TRUE(successful);
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, Transcripts, ::testing::Values("richedit", "scintilla"));

// ---------------------------------------------------------------------------
// The one-line inputs

TEST(CommandLineInputs, CaretAfterTheSecondOfThreeNonAsciiCharacters) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC";  // a, e-acute, euro sign
  TCLE_Scintilla_Editable scintilla;
  scintilla.SetIsSingleLine(true);
  scintilla.SetText(text);
  scintilla.SetCurrentPos(3);
  EXPECT_EQ(scintilla.CurrentPos(), 3);
  EXPECT_EQ(scintilla.CurrentCharacterPos(), 2);
  TCLE_Edit edit;
  edit.SetText(text);
  edit.SetCurrentPos(2);
  EXPECT_EQ(edit.CurrentCharacterPos(), 2);
  EXPECT_EQ(ConvertPosition(text, edit.CurrentPos(), edit.PositionUnit(), scintilla.PositionUnit()), 3);
}

TEST(CommandLineInputs, TheLineEditGivesRangesOfItsOneLine) {
  TCLE_Edit edit;
  edit.SetText("abcdef");
  EXPECT_EQ(edit.GetTextRange(2, 5), "cde");
  EXPECT_EQ(edit.LinesCount(), 1);
  EXPECT_THROW(edit.GetLine(1), ERangeError);
  edit.SetIsSingleLine(false);
  EXPECT_TRUE(edit.IsSingleLine());
}

TEST(CommandLineInputs, ThreePastedLinesLeaveTheFirstAndOneMoreChange) {
  TCLE_Scintilla_Editable input;
  input.SetIsSingleLine(true);
  int changes = 0;
  input.OnChange = [&](TCommandLineEditor_Virtual&) { ++changes; };
  QApplication::clipboard()->setText(QStringLiteral("first\nsecond\nthird"));
  input.Paste();
  EXPECT_EQ(changes, 1);
  QApplication::processEvents();
  EXPECT_EQ(input.Text(), "first");
  EXPECT_EQ(input.LinesCount(), 1);
  EXPECT_EQ(changes, 2);
}

TEST(CommandLineInputs, EachScintillaEditorIsRegisteredForItsWindowUntilItGoes) {
  const int before = TCLE_ScintillaInstancesRegistry::Count();
  {
    TCLE_Scintilla_Editable input;
    TCLE_ScintillaInstance* instance = TCLE_ScintillaInstancesRegistry::GetByCLE(&input);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(TCLE_ScintillaInstancesRegistry::GetByHandle(&input), instance);
    EXPECT_EQ(TCLE_ScintillaInstancesRegistry::Count(), before + 1);
    try {
      TCLE_ScintillaInstancesRegistry::Add(input);
      ADD_FAILURE() << "registered twice";
    } catch (const ECommandLineEditorError& e) {
      EXPECT_EQ(e.Message(), "Cannot add the same TCLE_Scintilla_Editable twice!");
    }
  }
  EXPECT_EQ(TCLE_ScintillaInstancesRegistry::Count(), before);
  // Lines pasted into an input that goes before the cut runs: nothing is cut, nothing breaks.
  auto input = std::make_unique<TCLE_Scintilla_Editable>();
  input->SetIsSingleLine(true);
  QApplication::clipboard()->setText(QStringLiteral("first\nsecond"));
  input->Paste();
  input.reset();
  QApplication::processEvents();
  EXPECT_EQ(TCLE_ScintillaInstancesRegistry::Count(), before);
}

TEST(CommandLineInputs, EnterInsertsNoLineBreakInTheOneLineInput) {
  TCLE_Scintilla_Editable input;
  input.SetIsSingleLine(true);
  input.show();
  input.SetText("echo 1");
  input.SetCurrentPos(6);
  QTest::keyClick(&input, Qt::Key_Return);
  EXPECT_EQ(input.Text(), "echo 1");
  TCLE_Scintilla_Editable multi;
  multi.show();
  multi.SetText("echo 1");
  multi.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 6);
  QTest::keyClick(&multi, Qt::Key_Return);
  EXPECT_EQ(multi.LinesCount(), 2);
}

// ---------------------------------------------------------------------------
// The rich-edit transcript

TEST(RichEditTranscript, TheTokenWithTheExecutionErrorIsLightRedWithAWave) {
  TCLE_RichEdit_CommandHistory editor;
  editor.AddTextFromEntity(*test::CommandEntity("ab=cdef g", -1, false, 5));
  const QTextBlock line = editor.document()->firstBlock();
  EXPECT_EQ(line.text(), QStringLiteral("!!!!> ab=cdef g"));
  const auto formatAt = [&](int ACharacter) {  // 0-based in the command, after the six prefix characters
    QTextCursor cursor(editor.document());
    cursor.setPosition(line.position() + 6 + ACharacter + 1);
    return cursor.charFormat();
  };
  const QTextCharFormat error = formatAt(4);  // "d" of cdef
  EXPECT_EQ(error.background().color(), QColor(255, 200, 200));
  EXPECT_EQ(error.underlineStyle(), QTextCharFormat::WaveUnderline);
  EXPECT_EQ(error.foreground().color(), QColor(0, 0, 128));  // still an identifier
  const QTextCharFormat assign = formatAt(2);
  EXPECT_EQ(assign.underlineStyle(), QTextCharFormat::NoUnderline);
  EXPECT_EQ(assign.fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(0).foreground().color(), QColor(0, 0, 128));
  // The prefix in silver.
  QTextCursor prefix(editor.document());
  prefix.setPosition(1);
  EXPECT_EQ(prefix.charFormat().foreground().color(), QColor(192, 192, 192));
}

TEST(RichEditTranscript, CopyingRemovesPrefixesButKeepsWordsBeforeAnAngleBracket) {
  EXPECT_EQ(TCLE_RichEdit_Virtual::RemoveDisplayPrefix("0042> echo 1"), "echo 1");
  EXPECT_EQ(TCLE_RichEdit_Virtual::RemoveDisplayPrefix("12345> echo 1"), "echo 1");
  EXPECT_EQ(TCLE_RichEdit_Virtual::RemoveDisplayPrefix("!!!!> bad"), "bad");
  EXPECT_EQ(TCLE_RichEdit_Virtual::RemoveDisplayPrefix("abcd> text"), "abcd> text");
  EXPECT_EQ(TCLE_RichEdit_Virtual::RemoveDisplayPrefix("12> short"), "12> short");
}

TEST(RichEditTranscript, ALockedTranscriptShowsItsEntitiesWhenUnlocked) {
  TCLE_RichEdit_CommandHistory editor;
  editor.BeginUpdate();
  editor.AddTextFromEntity(*test::SuccessfulCommand("echo 1", 0, "1"));
  EXPECT_EQ(editor.LinesCount(), 0);
  EXPECT_EQ(editor.WaitingEntityCount(), 1);
  editor.EndUpdate();
  EXPECT_EQ(editor.LinesCount(), 2);
  EXPECT_EQ(editor.GetLine(0), "echo 1");
}

TEST(RichEditTranscript, WaitingEntitiesShowInBurstsAndAllAtOnceWhenForced) {
  TCLE_RichEdit_CommandHistory editor;
  editor.SetOptions({cleoAllowDelayedUpdate});
  editor.BeginUpdate();
  for (int i = 0; i < 10000; ++i)
    editor.AddTextFromEntity(*test::SuccessfulCommand("set Plate_" + std::to_string(i) + ".Thickness 0.5", i, "OK"));
  // The end of the lock shows one burst (how long it lasts is the benchmark's to measure).
  editor.EndUpdate();
  const int waiting = editor.WaitingEntityCount();
  EXPECT_LT(waiting, 10000);
  // A page switch shows the rest as a threaded task with its progress.
  std::mutex mutex;
  std::vector<std::string> names;
  double lastProgress = 0;
  double total = 0;
  bool reportedFromAnotherThread = false;
  const auto uiThread = std::this_thread::get_id();
  TQvxTaskController::ThreadedTaskMonitor().SetOnThreadedTaskProgressNotification([&](const TQvxTaskInfo& AInfo) {
    std::lock_guard lock(mutex);
    names.push_back(AInfo.FName.Text());
    lastProgress = AInfo.CurrentProgress;
    total = AInfo.MaxProgress;
    if (std::this_thread::get_id() != uiThread) reportedFromAnotherThread = true;
  });
  editor.ForceHandlingCachedActions();
  TQvxTaskController::ThreadedTaskMonitor().SetOnThreadedTaskProgressNotification(nullptr);
  if (waiting > 0) {
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Applying syntax highlighting");
    EXPECT_TRUE(reportedFromAnotherThread);
    EXPECT_EQ(total, waiting);
    EXPECT_EQ(lastProgress, waiting);
  }
  EXPECT_EQ(editor.WaitingEntityCount(), 0);
  EXPECT_EQ(editor.LinesCount(), 20000);
  EXPECT_EQ(editor.GetLine(19998), "set Plate_9999.Thickness 0.5");
}

// ---------------------------------------------------------------------------
// The Scintilla transcript

class ScintillaTranscript : public ::testing::Test {
protected:
  int StyleAt(std::int32_t APosition) const {
    return static_cast<int>(FEditor.Sci(QsciScintillaBase::SCI_GETSTYLEAT, APosition));
  }
  bool IndicatorAt(int AIndicator, std::int32_t APosition) const {
    return FEditor.Sci(QsciScintillaBase::SCI_INDICATORVALUEAT, AIndicator, APosition) != 0;
  }
  void StyleAll() { FEditor.Sci(QsciScintillaBase::SCI_COLOURISE, 0, -1); }
  std::string MarginText(int ALine) const {
    char buffer[64] = {};
    FEditor.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, static_cast<unsigned long>(ALine), buffer);
    return buffer;
  }
  TCLE_Scintilla_CommandHistory FEditor;
};

TEST_F(ScintillaTranscript, TokensTakeTheirStylesAndAssignmentsStayPlain) {
  FEditor.AddTextFromEntity(*test::SuccessfulCommand("a = 5 'x' # note", 0));
  StyleAll();
  EXPECT_EQ(StyleAt(0), 21);   // identifier
  EXPECT_EQ(StyleAt(2), 0);    // "=" is not the bold operand style
  EXPECT_EQ(StyleAt(4), 23);   // integer
  EXPECT_EQ(StyleAt(6), 25);   // text
  EXPECT_EQ(StyleAt(10), 26);  // comment
  EXPECT_TRUE(FEditor.StyleFont(20).bold());
  EXPECT_TRUE(FEditor.StyleFont(25).italic());
  EXPECT_EQ(FEditor.StyleColor(21), QColor(0, 0, 128));
}

TEST_F(ScintillaTranscript, TextLeftByTheTokenizerIsSquiggledWithoutAndBoxedWithAnErrorPosition) {
  FEditor.AddTextFromEntity(*test::CommandEntity("echo 'open", 0, true, 0));
  FEditor.AddTextFromEntity(*test::CommandEntity("echo 'open", -1, false, 8));
  StyleAll();
  const std::int32_t second = FEditor.GetStartPositionFromLine(1);
  EXPECT_TRUE(IndicatorAt(cle_styles::TokenIndicator, 7));
  EXPECT_FALSE(IndicatorAt(cle_styles::ExecutionIndicator, 7));
  EXPECT_FALSE(IndicatorAt(cle_styles::TokenIndicator, 1));
  EXPECT_TRUE(IndicatorAt(cle_styles::ExecutionIndicator, second + 7));
  EXPECT_FALSE(IndicatorAt(cle_styles::TokenIndicator, second + 7));
  EXPECT_EQ(FEditor.Sci(QsciScintillaBase::SCI_INDICGETSTYLE, cle_styles::TokenIndicator),
            QsciScintillaBase::INDIC_SQUIGGLE);
  EXPECT_EQ(FEditor.Sci(QsciScintillaBase::SCI_INDICGETSTYLE, cle_styles::ExecutionIndicator),
            QsciScintillaBase::INDIC_STRAIGHTBOX);
}

TEST_F(ScintillaTranscript, MarginsShowPrefixesInWindowTextOrRedAndFeedbackItsOwnStyles) {
  for (const auto& entity : test::SessionOfThreeCommands()) FEditor.AddTextFromEntity(*entity);
  StyleAll();
  EXPECT_EQ(MarginText(1), "0001>");
  EXPECT_EQ(MarginText(3), "!!!!>");
  EXPECT_EQ(MarginText(5), "0002>");
  EXPECT_EQ(FEditor.Sci(QsciScintillaBase::SCI_MARGINGETSTYLE, 3), cle_styles::MarginFailed);
  const auto colorOf = [&](int AStyle) {
    const long bgr = FEditor.Sci(QsciScintillaBase::SCI_STYLEGETFORE, AStyle);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  };
  EXPECT_EQ(colorOf(257), QApplication::palette().color(QPalette::WindowText));
  EXPECT_EQ(colorOf(258), QColor(255, 0, 0));
  EXPECT_GT(FEditor.Sci(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 20);
  EXPECT_EQ(StyleAt(FEditor.GetStartPositionFromLine(0)), cle_styles::Greeting);
  EXPECT_EQ(StyleAt(FEditor.GetStartPositionFromLine(2)), cle_styles::SuccessFeedback);
  EXPECT_EQ(StyleAt(FEditor.GetStartPositionFromLine(4)), cle_styles::ErrorFeedback);
}

TEST_F(ScintillaTranscript, CtrlAndTheMouseWheelDoNotZoom) {
  FEditor.resize(400, 200);
  FEditor.show();
  for (const auto& entity : test::SessionOfThreeCommands()) FEditor.AddTextFromEntity(*entity);
  QWidget* viewport = FEditor.viewport();
  const QPointF at(50, 50);
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  FEditor.zoomIn(3);
  EXPECT_EQ(FEditor.Sci(QsciScintillaBase::SCI_GETZOOM), 0);
}

// ---------------------------------------------------------------------------
// What a user sees: the input above the two transcripts of both families.

TEST(CommandLineEditorsPicture, PictureOfTheEditors) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Command line"));
  auto* layout = new QVBoxLayout(&window);
  auto* transcripts = new QHBoxLayout;
  auto scintilla = std::make_unique<TCLE_Scintilla_CommandHistory>();
  auto rich = std::make_unique<TCLE_RichEdit_CommandHistory>();
  auto input = std::make_unique<TCLE_Scintilla_Editable>();
  input->SetIsSingleLine(true);
  for (auto* editor : std::initializer_list<TCommandLineEditor_Virtual*>{scintilla.get(), rich.get()}) {
    for (const auto& entity : test::SessionOfThreeCommands()) editor->AddTextFromEntity(*entity);
    editor->AddTextFromEntity(*test::FeedbackOfEveryKind());
    editor->AddTextFromEntity(*test::CommandEntity("set Phase_2.Name = 'Excavation' 12 2.5e3 $depth", 2, true));
  }
  input->SetText("set Plate_1.Thickness 0.75");
  transcripts->addWidget(scintilla.get());
  transcripts->addWidget(rich.get());
  layout->addLayout(transcripts);
  layout->addWidget(input.get());
  input->setFixedHeight(input->Sci(QsciScintillaBase::SCI_TEXTHEIGHT, 0) + 8);
  window.resize(1100, 360);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The caret stands at the end of the typed command; steady, so that the picture shows it.
  window.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  input->SetFocus();
  input->Sci(QsciScintillaBase::SCI_SETCARETPERIOD, 0);
  // "Plate_1.Thickness 0.75" is selected, the caret behind it.
  input->SetCurrentPos(static_cast<std::int32_t>(input->Text().size()));
  input->Sci(QsciScintillaBase::SCI_SETANCHOR, 4);
  QTest::qWait(100);
  const QImage picture = window.grab().toImage();
  // Selected text stays readable: its glyphs are dark on the grey of the selection.
  const auto viewportX = [&](std::int32_t APosition) {
    return static_cast<int>(input->Sci(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, APosition));
  };
  const QPoint selectionTopLeft = input->viewport()->mapTo(&window, QPoint(viewportX(4), 0));
  const int selectionWidth = viewportX(input->CurrentPos()) - viewportX(4);
  int darkInSelection = 0;
  for (int x = selectionTopLeft.x(); x < selectionTopLeft.x() + selectionWidth; ++x)
    for (int y = selectionTopLeft.y(); y < selectionTopLeft.y() + input->viewport()->height(); ++y)
      if (picture.pixelColor(x, y).lightness() < 120) ++darkInSelection;
  EXPECT_GT(darkInSelection, selectionWidth / 2) << "the selected text is drawn";
  // The whole line fits the input, and the caret is a dark stroke behind the text.
  const int lineHeight = static_cast<int>(input->Sci(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
  EXPECT_LE(lineHeight, input->viewport()->height());
  const int caretX = static_cast<int>(input->Sci(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, input->CurrentPos()));
  const QPoint caretTop = input->viewport()->mapTo(&window, QPoint(caretX, 0));
  int darkInCaretColumn = 0;
  for (int y = caretTop.y(); y < caretTop.y() + input->viewport()->height(); ++y) {
    bool dark = false;
    for (int dx = -1; dx <= 1; ++dx) dark = dark || picture.pixelColor(caretTop.x() + dx, y).lightness() < 100;
    if (dark) ++darkInCaretColumn;
  }
  EXPECT_GE(darkInCaretColumn, lineHeight / 2) << "caret at x " << caretTop.x();
  // The margin shows the prefixes and the text is coloured, not all one colour.
  EXPECT_EQ(scintilla->Sci(QsciScintillaBase::SCI_GETSTYLEAT, scintilla->GetStartPositionFromLine(1)), 21);
  int colours = 0;
  QColor last;
  for (int x = 0; x < picture.width(); x += 3)
    for (int y = 0; y < picture.height(); y += 3)
      if (picture.pixelColor(x, y) != last) {
        last = picture.pixelColor(x, y);
        ++colours;
      }
  EXPECT_GT(colours, 200);
  const QByteArray folder = qgetenv("QVX_PICTURE_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/CommandLineEditors.png")));
  }
}

}  // namespace
}  // namespace qvx
