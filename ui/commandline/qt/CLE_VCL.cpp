/*
 * Shows command lines and transcripts in Qt's line edit and text edit controls, behind the
 * program's common editor interface. Text enters with its line breaks turned into "\n" and leaves
 * with "\r\n"; positions count UTF-16 units of the control. The line edit takes an entity's text
 * at once, while the text edits store a copy in FEntities and write the waiting ones in bursts,
 * with FFirstUnprocessedSuccessfulCommandNr marking the next to show. Each entity goes atom by
 * atom through DisplayEntity, after which the transcript records which atom its lines came from.
 * ForceHandlingCachedActions empties the queue, normally through a task whose bursts still run on
 * the editor's thread.
 */
#include "ui/commandline/qt/CLE_VCL.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QPointer>
#include <QCoreApplication>

#include <algorithm>
#include <exception>

#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "platform/os/Prompts.h"
#include "runtime/Format.h"
#include "ui/commandline/CommandLineHighlighting.h"

namespace qvx {

namespace cle_vcl {

QFont CommandLineFont() {
  QFont font(ToQString(TCommandLineEditor_Virtual::GetCommandLineFontName()));
  // The hint makes Qt look for a fixed-pitch substitute when the named font is not installed.
  font.setStyleHint(QFont::Monospace);
  return font;
}

// A text of the program with its line breaks as the text controls write them.
QString ControlText(const std::string& AText) {
  QString text = ToQString(AText);
  // Pairs go first: replacing single '\r' before them would turn "\r\n" into two breaks.
  // "a\r\nb\rc" becomes "a\nb\nc".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// A text of a control with the program's line breaks.
std::string ProgramText(QString AText) {
  // QTextCursor::selectedText separates paragraphs with U+2029 while toPlainText uses '\n', so
  // both are brought to '\n' before the last step writes "\r\n". The text must hold no "\r\n" of
  // its own, or it would end as "\r\r\n"; ControlText has taken those out on the way in.
  AText.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  AText.replace(QChar::LineSeparator, QLatin1Char('\n'));
  AText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQString(AText);
}

QTextCharFormat Format(TColor AColor, TFontStyles AStyles = {}) {
  QTextCharFormat format;
  format.setForeground(QColorOfBGR(AColor));
  format.setFontWeight(AStyles.Contains(TFontStyle::fsBold) ? QFont::Bold : QFont::Normal);
  format.setFontItalic(AStyles.Contains(TFontStyle::fsItalic));
  format.setFontUnderline(AStyles.Contains(TFontStyle::fsUnderline));
  format.setFontStrikeOut(AStyles.Contains(TFontStyle::fsStrikeOut));
  return format;
}

// The colour is read from the palette at the time of writing and stored in the text, so lines
// already written keep it when the palette changes later.
QTextCharFormat WindowTextFormat(const QWidget& AWidget) {
  QTextCharFormat format;
  format.setForeground(AWidget.palette().color(QPalette::Text));
  format.setFontWeight(QFont::Normal);
  format.setFontItalic(false);
  return format;
}

}  // namespace cle_vcl

// ===========================================================================
// TCLE_Edit

TCLE_Edit::TCLE_Edit() {
  FIsSingleLine = true;
  setFont(cle_vcl::CommandLineFont());
  // QLineEdit emits textChanged for changes by the program as well as by the user, so both reach
  // NotifyChange.
  QObject::connect(this, &QLineEdit::textChanged, this, [this] { NotifyChange(); });
}

const TCommandLineEditorClass& TCLE_Edit::Class() {
  // Built on the first call and then kept, so every caller gets the same object and no order of
  // static initialization matters.
  static const TCLE_WidgetClass<TCLE_Edit> cls("TCLE_Edit");
  return cls;
}

std::string TCLE_Edit::GetLine(int ALine) const {
  if (ALine != 0) throw ERangeError(Format("Unexpected line number: %d", {ALine}));
  return Text();
}

void TCLE_Edit::DeleteLine(int ALine) {
  if (ALine != 0) throw ERangeError(Format("Unexpected line number: %d", {ALine}));
  clear();
}

// Example: contents at x 3 and 400 pixels of text before the caret give 405 unscrolled; a caret
// shown at 150 means the text is scrolled by 255. The lower bound of 0 absorbs small differences
// between the two measurements.
int TCLE_Edit::XOffset() const {
  // The caret's place in the unscrolled text less its place on the screen.
  QStyleOptionFrame option;
  initStyleOption(&option);
  QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  contents = contents.marginsRemoved(textMargins());
  const int unscrolled = contents.x() + 2 + fontMetrics().horizontalAdvance(text().left(cursorPosition()));
  const int shown = cursorRect().x() + cursorRect().width() / 2;
  return std::max(0, unscrolled - shown);
}

std::int32_t TCLE_Edit::SelLength() const {
  return hasSelectedText() ? static_cast<std::int32_t>(selectedText().size()) : 0;
}

// SelStart is read before the selection changes, so the start stays where it is and only the
// length is new.
void TCLE_Edit::SetSelLength(std::int32_t AValue) { setSelection(SelStart(), AValue); }

// Without a selection selectionStart() returns -1, so the caret position stands in for it.
std::int32_t TCLE_Edit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

// Moving the caret drops the selection, so a caller that sets both must set the start before the
// length.
void TCLE_Edit::SetSelStart(std::int32_t AValue) { setCursorPosition(AValue); }

std::string TCLE_Edit::SelText() const { return FromQString(selectedText()); }

// insert() replaces the selected text, or inserts at the caret when nothing is selected.
void TCLE_Edit::SetSelText(const std::string& AValue) { insert(ToQString(AValue)); }

void TCLE_Edit::GetLineCommandInfo(int, std::int32_t& ACommandNr, bool& ASuccessful) const {
  ACommandNr = 0;
  ASuccessful = true;
}

void TCLE_Edit::DeleteRange(std::int32_t AStart, std::int32_t AEnd) {
  setSelection(AStart, AEnd - AStart);
  del();
}

// AEnd is exclusive and out-of-range values are clamped. Because the end is clamped to no less
// than the start, a reversed range gives an empty string: on "abcdef", 4 and 2 become 4 and 4.
std::string TCLE_Edit::GetTextRange(std::int32_t AStart, std::int32_t AEnd) const {
  const QString all = text();
  const auto start = std::clamp<qsizetype>(AStart, 0, all.size());
  const auto end = std::clamp<qsizetype>(AEnd, start, all.size());
  return FromQString(all.mid(start, end - start));
}

// Replaces the current text instead of appending to it, unlike the text edits. Atoms that are not
// TCLA_SimpleText are left out.
void TCLE_Edit::AddTextFromEntity(const TCommandLineEntity& AEntity) {
  std::string text;
  for (int i = 0; i < AEntity.Count(); ++i)
    if (const auto* atom = dynamic_cast<const TCLA_SimpleText*>(&AEntity.Items(i))) text += atom->Text() + "\r\n";
  SetText(text);
}

// ===========================================================================
// TCLE_RichEdit_Virtual

TCLE_RichEdit_Virtual::TCLE_RichEdit_Virtual() {
  setFont(cle_vcl::CommandLineFont());
  setLineWrapMode(QTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Pasted text loses its own formatting, so the text keeps to the formats written here.
  setAcceptRichText(false);
  setUndoRedoEnabled(true);
  QObject::connect(this, &QTextEdit::textChanged, this, [this] {
    // Bursts write between BeginUpdate and EndUpdate, so the text they add is not reported piece
    // by piece as a change.
    if (!IsUpdating()) NotifyChange();
  });
}

// Takes off the prefix that DisplayEntity writes: "!!!!" or four to six digits, then '>' and one
// more character. "0012> fd" has '>' at 4 and gives "fd"; "12> fd" has it at 2 and stays whole. A
// line that ends right at '>' gives an empty string.
std::string TCLE_RichEdit_Virtual::RemoveDisplayPrefix(const std::string& ALine) {
  const auto p = ALine.find('>');
  if (p == std::string::npos || p < 4 || p > 6) return ALine;
  const std::string_view head(ALine.data(), p);
  const bool number = std::all_of(head.begin(), head.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (head != "!!!!" && !number) return ALine;
  return p + 2 <= ALine.size() ? ALine.substr(p + 2) : std::string();
}

// A line is a paragraph of the document, not a row on the screen, so wrapping does not change line
// numbers.
std::string TCLE_RichEdit_Virtual::GetLine(int ALine) const {
  const QTextBlock block = document()->findBlockByNumber(ALine);
  if (!block.isValid()) throw ERangeError(Format("Unexpected line number: %d", {ALine}));
  return RemoveDisplayPrefix(FromQString(block.text()));
}

// Written lines end with a break, which leaves an empty last block that is no line. A block's
// length includes its separator, so an empty one has length 1. "a\nb\n" has three blocks and
// counts 2; an empty document counts 0.
int TCLE_RichEdit_Virtual::LinesCount() const {
  int count = document()->blockCount();
  if (count > 0 && document()->lastBlock().length() <= 1) --count;
  return count;
}

void TCLE_RichEdit_Virtual::SetReadOnly(bool AValue) {
  setReadOnly(AValue);
  // Switching undo off also clears the undo stack, so earlier edits cannot be undone after a spell
  // of read-only.
  setUndoRedoEnabled(!AValue);
  // Must follow setReadOnly, which sets interaction flags itself and would overwrite these. They
  // keep selecting and copying by keyboard possible in a read-only text.
  if (AValue) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

int TCLE_RichEdit_Virtual::XOffset() const { return horizontalScrollBar()->value(); }

std::int32_t TCLE_RichEdit_Virtual::SelLength() const {
  const QTextCursor cursor = textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void TCLE_RichEdit_Virtual::SetSelLength(std::int32_t AValue) {
  QTextCursor cursor = textCursor();
  const int start = cursor.selectionStart();
  cursor.setPosition(start);
  // characterCount() includes the final paragraph separator, so the last valid position is one
  // less: "abc" has count 4 and positions 0 to 3. QTextCursor ignores a position beyond that,
  // hence the clamping here and in the methods below.
  cursor.setPosition(std::clamp(start + AValue, 0, document()->characterCount() - 1), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

std::int32_t TCLE_RichEdit_Virtual::SelStart() const { return textCursor().selectionStart(); }

// Collapses the selection to the new place, so the start has to be set before the length.
void TCLE_RichEdit_Virtual::SetSelStart(std::int32_t AValue) { SetCurrentPos(AValue); }

void TCLE_RichEdit_Virtual::SetCurrentPos(std::int32_t AValue) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::clamp(AValue, 0, document()->characterCount() - 1));
  setTextCursor(cursor);
}

std::string TCLE_RichEdit_Virtual::SelText() const { return cle_vcl::ProgramText(textCursor().selectedText()); }

void TCLE_RichEdit_Virtual::SetSelText(const std::string& AValue) {
  textCursor().insertText(cle_vcl::ControlText(AValue));
}

std::string TCLE_RichEdit_Virtual::Text() const { return cle_vcl::ProgramText(toPlainText()); }

void TCLE_RichEdit_Virtual::SetText(const std::string& AValue) { setPlainText(cle_vcl::ControlText(AValue)); }

void TCLE_RichEdit_Virtual::SetLineWrap(bool AValue) {
  setLineWrapMode(AValue ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

int TCLE_RichEdit_Virtual::GetLineFromPosition(std::int32_t APosition) const {
  const QTextBlock block = document()->findBlock(std::max(APosition, 0));
  return block.isValid() ? block.blockNumber() : document()->blockCount() - 1;
}

// The queue and its index must be reset together. With the index left at 5, the next five entities
// added would be taken as shown already.
void TCLE_RichEdit_Virtual::Clear() {
  clear();
  FEntities.clear();
  FFirstUnprocessedSuccessfulCommandNr = 0;
}

// Removes the line together with one break, so that no empty line stays behind. Unlike GetLine, an
// unknown line is ignored.
void TCLE_RichEdit_Virtual::DeleteLine(int ALine) {
  const QTextBlock block = document()->findBlockByNumber(ALine);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
  if (cursor.position() == block.position()) {  // the last line: take the break before it
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (block.position() > 0) {
      cursor.setPosition(block.position() + block.length() - 1);
      cursor.setPosition(block.position() - 1, QTextCursor::KeepAnchor);
    }
  }
  cursor.removeSelectedText();
}

std::int32_t TCLE_RichEdit_Virtual::GetStartPositionFromLine(int ALine) const {
  const QTextBlock block = document()->findBlockByNumber(ALine);
  return block.isValid() ? block.position() : -1;
}

// The order of the two positions does not matter, since the cursor selects the text between them
// either way.
void TCLE_RichEdit_Virtual::DeleteRange(std::int32_t AStart, std::int32_t AEnd) {
  QTextCursor cursor(document());
  const int last = document()->characterCount() - 1;
  cursor.setPosition(std::clamp(AStart, 0, last));
  cursor.setPosition(std::clamp(AEnd, 0, last), QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

void TCLE_RichEdit_Virtual::SetFirstVisibleLine(int ALine) {
  const QTextBlock block = document()->findBlockByNumber(ALine);
  if (!block.isValid()) return;
  // The scroll bar of a QTextEdit counts pixels of the document, as the layout does. It limits the
  // value to its range, so a line near the end may not reach the top.
  verticalScrollBar()->setValue(static_cast<int>(document()->documentLayout()->blockBoundingRect(block).top()));
}

int TCLE_RichEdit_Virtual::GetFirstVisibleLine() const { return cursorForPosition(QPoint(0, 0)).blockNumber(); }

// The column counts the displayed text including the prefix, which GetLine leaves out: in "0012>
// fd" the 'd' is at column 7, though at index 1 of the line's text.
std::int32_t TCLE_RichEdit_Virtual::GetColumn(std::int32_t APosition) const {
  const QTextBlock block = document()->findBlock(std::max(APosition, 0));
  return block.isValid() ? APosition - block.position() : 0;
}

std::string TCLE_RichEdit_Virtual::GetTextRange(std::int32_t AStart, std::int32_t AEnd) const {
  QTextCursor cursor(document());
  const int last = document()->characterCount() - 1;
  cursor.setPosition(std::clamp(AStart, 0, last));
  cursor.setPosition(std::clamp(AEnd, 0, last), QTextCursor::KeepAnchor);
  // Prefixes are taken off line by line, so "0012> fd" and "0013> rt" come back as "fd\r\nrt". The
  // result can therefore be shorter than the range.
  const std::vector<std::string> lines = SplitCommandLineText(cle_vcl::ProgramText(cursor.selectedText()));
  std::string result;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) result += "\r\n";
    result += RemoveDisplayPrefix(lines[i]);
  }
  return result;
}

void TCLE_RichEdit_Virtual::AddTextFromEntity(const TCommandLineEntity& AEntity) {
  // The editor keeps its own copy, because the entity may be shown long after this call and the
  // transcript goes on pointing to its atoms.
  FEntities.push_back(AEntity.CreateCopy());
  // During an update the entity only waits; DoEndUpdate sees the flag and shows it.
  if (IsUpdating()) FEntitiesChangedDuringUpdate = true;
  else DisplayWaiting();
}

void TCLE_RichEdit_Virtual::DisplayWaiting() {
  // With delayed updates allowed, a burst stops after about 250 ms and the rest stays waiting; -1
  // sets no limit and shows everything now.
  BurstDisplayEntities(Options().Contains(cleoAllowDelayedUpdate) ? 250 : -1);
}

// Shows waiting entities in order until none is left or the budget in milliseconds is used up, and
// returns true when none waits any more. A nested call would write into the middle of an entity,
// so it raises an error.
bool TCLE_RichEdit_Virtual::BurstDisplayEntities(int ABudgetMs) {
  if (FIsBurstDisplaying) throw ECommandLineEditorError("Cannot call BurstDisplayEntities twice!");
  FIsBurstDisplaying = true;
  BeginUpdate();
  try {
    QElapsedTimer timer;
    timer.start();
    // One edit block per entity: the document lays out each entity once.
    while (FFirstUnprocessedSuccessfulCommandNr < static_cast<int>(FEntities.size())) {
      // Counted as shown before it is: an entity that cannot be shown fails
      // once, and the entities after it still come.
      const TCommandLineEntity& entity = *FEntities[static_cast<std::size_t>(FFirstUnprocessedSuccessfulCommandNr)];
      ++FFirstUnprocessedSuccessfulCommandNr;
      DisplayEntity(entity);
      // The time is checked after an entity, so each call shows at least one if any waits, and
      // callers that repeat bursts always get further.
      if (ABudgetMs >= 0 && timer.elapsed() > ABudgetMs) break;
    }
  } catch (...) {
    // Cleared before EndUpdate here and on the normal path: DoEndUpdate may start a new burst for
    // entities added meanwhile, which would raise the error above if the flag were still set.
    FIsBurstDisplaying = false;
    EndUpdate();
    throw;
  }
  FIsBurstDisplaying = false;
  EndUpdate();
  return WaitingEntityCount() == 0;
}

// ---------------------------------------------------------------------------
// Showing all waiting entities as a task

class TCLE_RichEdit_Virtual::TPTRichEditHighlighter : public TQvxTask {
  QVX_TASK_CLASS(TPTRichEditHighlighter, TQvxTask)
public:
  explicit TPTRichEditHighlighter(TCLE_RichEdit_Virtual& AEditor)
      : TQvxTask(TranslateText("Applying syntax highlighting"), tppNormal), FCLE_RichEdit(&AEditor) {}

protected:
  // The bursts run on the editor's thread (a widget belongs to its thread);
  // this thread reports the progress between them.
  void Execute() override {
    const int total = RunOnEditorThread([](TCLE_RichEdit_Virtual& AEditor) { return AEditor.WaitingEntityCount(); });
    int left = total;
    while (left > 0 && !Stopped()) {
      SetProgress({}, tpoHasProgress, total - left, total);
      // Between two bursts of about half a second the editor's thread is free to handle other
      // events.
      left = RunOnEditorThread([](TCLE_RichEdit_Virtual& AEditor) {
        AEditor.BurstDisplayEntities(500);
        return AEditor.WaitingEntityCount();
      });
    }
    SetProgress({}, tpoHasProgress, total, total);
  }

private:
  // Runs AWork on the editor's thread and returns its result; 0 once the
  // editor is gone. An exception of AWork comes back here.
  template <class Work>
  int RunOnEditorThread(Work AWork) {
    const auto run = [this, &AWork]() -> int {
      // Read again on the editor's thread, because the editor may have been destroyed between the
      // request and its turn in the event queue.
      TCLE_RichEdit_Virtual* editor = FCLE_RichEdit.data();
      return editor ? AWork(*editor) : 0;
    };
    QObject* context = FCLE_RichEdit.data();
    if (!context) return 0;
    // A blocking queued call to one's own thread would wait for itself forever, so the work runs
    // directly.
    if (QThread::currentThread() == context->thread()) return run();
    int result = 0;
    std::exception_ptr failure;
    // The call blocks until the work is done, which is what allows the lambda to capture this
    // method's locals by reference.
    const bool invoked = QMetaObject::invokeMethod(
        context,
        [&] {
          try {
            // An exception must not pass through Qt's event loop; it is stored here and raised
            // again on the waiting thread.
            result = run();
          } catch (...) {
            failure = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
    // When the call could not be made the result is 0, which Execute takes as nothing left and
    // ends its loop.
    return invoked ? result : 0;
  }

  // Turns null by itself when the editor is destroyed, so the task can outlive the editor.
  QPointer<TCLE_RichEdit_Virtual> FCLE_RichEdit;
};

namespace cle_vcl {

// The wait of the editor's thread for the highlighting task: it goes on
// handling events (the task's bursts come as events, and so do the prompts of
// other workers) and shows the task's progress once it has run for a second.
class THighlighterWait {
public:
  explicit THighlighterWait(QWidget& AEditor) : FEditor(AEditor) {}

  void WaitFor(const TQvxTaskArray& ATasks) {
    QProgressDialog progress(FEditor.window());
    progress.setWindowModality(Qt::WindowModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(0);
    // Without these two the dialog would reset and hide itself as soon as the value reached the
    // maximum.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QElapsedTimer shown;
    shown.start();
    const auto running = [&] {
      return std::any_of(ATasks.begin(), ATasks.end(), [](TQvxTask* ATask) { return ATask->State() != tsFinished; });
    };
    while (running()) {
      // This keeps the task going: its bursts arrive as events of this thread while the task's
      // thread blocks on them. Waiting here without handling events would leave both threads
      // waiting for each other.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      DrainPromptQueue();
      // Work that ends within a second shows no dialog. The test for an empty array protects
      // front() below.
      if (shown.elapsed() < 1000 || ATasks.empty()) continue;
      const TQvxTaskInfo info = ATasks.front()->TaskInfo();
      if (!progress.isVisible()) {
        progress.setWindowTitle(ToQString(info.FName.Text()));
        progress.setLabelText(ToQString(info.FName.Text()));
        progress.show();
      }
      // At least 1, because a range from 0 to 0 would show a busy indicator instead of progress.
      progress.setMaximum(static_cast<int>(std::max(info.MaxProgress, 1.0)));
      progress.setValue(static_cast<int>(info.CurrentProgress));
    }
  }

private:
  QWidget& FEditor;
};

}  // namespace cle_vcl

void TCLE_RichEdit_Virtual::ForceHandlingCachedActions() {
  if (WaitingEntityCount() <= 0) return;
  // Inside the wait for other threaded tasks this thread must not wait once
  // more: the bursts run here at once.
  if (TQvxTaskController::ThreadedTaskMonitor().HasRunningTasks()) {
    // Repeats until the queue is empty; an entity that cannot be shown ends the loop with its
    // exception.
    while (!BurstDisplayEntities(500)) {}
    return;
  }
  // The task and the wait live on this stack and are passed by address, so both must last until
  // the threaded execution has ended.
  TPTRichEditHighlighter task(*this);
  cle_vcl::THighlighterWait wait(*this);
  TQvxTaskController::ExecuteThreaded_Inner({&task},
                                            TWaitForTasksEvent::Bind<&cle_vcl::THighlighterWait::WaitFor>(&wait));
}

void TCLE_RichEdit_Virtual::DoBeginUpdate() { setUpdatesEnabled(false); }

void TCLE_RichEdit_Virtual::DoEndUpdate() {
  if (FEntitiesChangedDuringUpdate) {
    // Cleared before the display, so that an entity added while DisplayWaiting runs its own update
    // can set it again.
    FEntitiesChangedDuringUpdate = false;
    // Painting is still switched off here, so the new entities appear in one repaint.
    DisplayWaiting();
  }
  setUpdatesEnabled(true);
  update();
}

void TCLE_RichEdit_Virtual::WriteText(const QString& AText, const QTextCharFormat& AFormat) {
  // A cursor of its own leaves the user's selection from being overwritten, and it can write even
  // though the control is read-only for the user.
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(AText, AFormat);
}

void TCLE_RichEdit_Virtual::WriteLine(const std::string& AText, const QTextCharFormat& AFormat) {
  WriteText(cle_vcl::ControlText(AText) + QLatin1Char('\n'), AFormat);
}

// Writes the command from left to right: coloured ranges in their own format, the gaps between
// them and the rest as plain text. The count in written marks how far the output has come.
void TCLE_RichEdit_Virtual::WriteHighlightedCommand(const TCLA_Command& ACommand) {
  THighlightOptionsList list = BuildRichEditHighlights(ACommand.Text(), ACommand.Successful(), ACommand.ErrorPos());
  list.Optimize();
  const QString text = cle_vcl::ControlText(ACommand.Text());
  const QTextCharFormat plain = cle_vcl::WindowTextFormat(*this);
  qsizetype written = 0;
  for (int i = 0; i < list.Count(); ++i) {
    // The cast is unchecked: BuildRichEditHighlights must deliver only THighlightOptionsRTF items.
    const auto& range = static_cast<const THighlightOptionsRTF&>(list.Items(i));
    // Clamping to written keeps an overlapping range from repeating text. With ranges 0 to 4 and 2
    // to 6 on ten characters, the second writes only 4 to 6, and 6 to 10 follows as plain text.
    const qsizetype start = std::clamp<qsizetype>(range.StartPos(), written, text.size());
    const qsizetype end = std::clamp<qsizetype>(range.EndPos(), start, text.size());
    if (start > written) WriteText(text.mid(written, start - written), plain);
    if (end == start) continue;
    QTextCharFormat format = cle_vcl::Format(range.FontColor(), range.Styles());
    if (range.HasError()) {
      format.setBackground(QColorOfBGR(cle_colors::ErrorBackground));
      format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
      format.setUnderlineColor(Qt::red);
    }
    WriteText(text.mid(start, end - start), format);
    written = end;
  }
  if (written < text.size()) WriteText(text.mid(written), plain);
  WriteText(QStringLiteral("\n"), plain);
}

void TCLE_RichEdit_Virtual::DisplayEntity(const TCommandLineEntity& AEntity) {
  using namespace cle_vcl;
  QTextCursor block(document());
  // Groups all insertions of the entity, so the document is laid out once at the end instead of
  // after every piece.
  block.beginEditBlock();
  struct TEndBlock {
    QTextCursor& Cursor;
    // Closes the edit block also when an atom raises an error below; left open, the document would
    // hold back its layout.
    ~TEndBlock() { Cursor.endEditBlock(); }
  } endBlock{block};
  for (int i = 0; i < AEntity.Count(); ++i) {
    const TCommandLineAtom& atom = AEntity.Items(i);
    if (const auto* command = dynamic_cast<const TCLA_Command*>(&atom)) {
      WriteText(ToQString(GetCommandPrefix(command->CommandNr(), command->Successful())),
                cle_vcl::Format(cle_colors::Prefix));
      // The prefix is written in two pieces for the bold '>', but together they must keep the form
      // that RemoveDisplayPrefix recognizes.
      WriteText(QStringLiteral("> "), cle_vcl::Format(cle_colors::Prefix, {TFontStyle::fsBold}));
      WriteHighlightedCommand(*command);
    } else if (const auto* feedback = dynamic_cast<const TCLA_Feedback*>(&atom)) {
      TColor color = cle_colors::ErrorFeedback;
      switch (feedback->FeedbackKind()) {
        case fkError: color = cle_colors::ErrorFeedback; break;
        case fkSuccess: color = cle_colors::SuccessFeedback; break;
        case fkComment: color = cle_colors::CommentFeedback; break;
        default:
          // Both Format functions are visible here, so the calls name the one they mean.
          throw ECommandLineEditorError(
              qvx::Format("Unexpected feedback type: %d", {static_cast<int>(feedback->FeedbackKind())}));
      }
      WriteLine(feedback->Text(), cle_vcl::Format(color, {TFontStyle::fsItalic}));
    } else if (const auto* greeting = dynamic_cast<const TCLA_Billboard*>(&atom)) {
      WriteLine(greeting->Text(), cle_vcl::Format(cle_colors::Greeting));
    } else {
      throw ECommandLineEditorError(qvx::Format("Unhandled atom class: %s", {atom.ClassName()}));
    }
    // Called after every single atom, since the transcript assigns to it whatever lines have been
    // added since the last call.
    AfterAtomDisplayed(atom);
  }
}

// ===========================================================================
// Transcripts

TCLE_RichEdit_CommandHistory::TCLE_RichEdit_CommandHistory() { SetReadOnly(true); }

const TCommandLineEditorClass& TCLE_RichEdit_CommandHistory::Class() {
  static const TCLE_WidgetClass<TCLE_RichEdit_CommandHistory> cls("TCLE_RichEdit_CommandHistory");
  return cls;
}

// Null when no atom belongs to the line.
const ClassInfo* TCLE_RichEdit_CommandHistory::GetLineAtomClass(int ALine) const {
  const TCommandLineAtom* atom = LineAtom(ALine);
  return atom ? &atom->ClassType() : nullptr;
}

void TCLE_RichEdit_CommandHistory::GetLineCommandInfo(int ALine, std::int32_t& ACommandNr, bool& ASuccessful) const {
  // The cast gives null both for a line without an atom and for one of feedback or greeting, so
  // each of these raises the error. Check GetLineAtomClass first.
  const auto* command = dynamic_cast<const TCLA_Command*>(LineAtom(ALine));
  if (!command) throw ECommandLineEditorError(Format("No command found for line %d!", {ALine}));
  ACommandNr = command->CommandNr();
  ASuccessful = command->Successful();
}

void TCLE_RichEdit_CommandHistory::Clear() {
  TCLE_RichEdit_Virtual::Clear();
  // The entries point to atoms inside FEntities, which the base method has just emptied, so they
  // must go too.
  FLinesToCommandLineAtom.clear();
}

// Gives each new line its atom. With three lines recorded and a feedback of two lines just
// written, LinesCount is 5 and two entries for that atom are added. The empty last block is not
// counted and gets no entry.
void TCLE_RichEdit_CommandHistory::AfterAtomDisplayed(const TCommandLineAtom& AAtom) {
  const auto lines = static_cast<std::size_t>(LinesCount());
  while (FLinesToCommandLineAtom.size() < lines) FLinesToCommandLineAtom.push_back(&AAtom);
}

const TCommandLineEditorClass& TCLE_RichEdit_Editable::Class() {
  static const TCLE_WidgetClass<TCLE_RichEdit_Editable> cls("TCLE_RichEdit_Editable");
  return cls;
}

}  // namespace qvx
