/*
 * Builds the command line editors on QScintilla: a read-only transcript and an editable input over
 * one common base. Colouring is done on demand: the component asks the lexer, which passes the
 * request to the editor's StyleNeeded, and from there it goes line by line to StyleLine of the
 * concrete editor. The transcript finds the atom behind a line in its line map and colours it by
 * kind, commands through HighlightCommand. Positions and lengths are bytes of UTF-8 text, not
 * characters. A registry links editors to their windows for work that runs later.
 */
#include "ui/commandline/qt/CLE_Scintilla.h"

#include <QApplication>
#include <QPalette>

#include <memory>
#include <vector>

#include "core/HiddenSettings.h"
#include "runtime/Format.h"

namespace qvx {

namespace cle_scintilla {

// The cast matters for UTF-8: as a signed char, a byte such as 0xC3 would be negative and count as
// blank.
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

QColor WindowTextColor() { return QApplication::palette().color(QPalette::WindowText); }
QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Button); }

// The row of the highlighting table of a token style, or null.
const THLSettings* TokenRow(int AStyle) {
  const auto& table = THLSettingsManager::Table();
  // FirstToken maps to row 0, so the fixed styles below it give a negative row and null.
  const int row = AStyle - cle_styles::FirstToken;
  if (row < 0 || row >= static_cast<int>(table.size())) return nullptr;
  return &table[static_cast<std::size_t>(row)];
}

// Returns a reference to the pointer itself, so that Add can create the list and DestroySingleton
// can reset it.
std::vector<std::unique_ptr<TCLE_ScintillaInstance>>*& Instances() {
  static std::vector<std::unique_ptr<TCLE_ScintillaInstance>>* instances = nullptr;
  return instances;
}

}  // namespace cle_scintilla

// ===========================================================================
// The instance registry

TCLE_ScintillaInstance& TCLE_ScintillaInstancesRegistry::Add(TCLE_Scintilla_Virtual& AEditor) {
  auto*& instances = cle_scintilla::Instances();
  if (!instances) instances = new std::vector<std::unique_ptr<TCLE_ScintillaInstance>>();
  // Checked before anything is added, so a refused editor leaves the list as it was.
  if (GetByCLE(&AEditor))
    throw ECommandLineEditorError(
        Format("Cannot add the same %s twice!", {std::string(AEditor.EditorClass().ClassName())}));
  // Entries are held by pointer so that their addresses survive growth of the vector; the returned
  // reference stays good until the entry is removed.
  instances->push_back(std::make_unique<TCLE_ScintillaInstance>());
  instances->back()->CLE = &AEditor;
  return *instances->back();
}

// Null is accepted because the editor's destructor passes on the result of GetByCLE, which is null
// once DestroySingleton has run.
void TCLE_ScintillaInstancesRegistry::Remove(const TCLE_ScintillaInstance* AInstance) {
  auto* instances = cle_scintilla::Instances();
  if (!instances || !AInstance) return;
  std::erase_if(*instances, [&](const auto& AEntry) { return AEntry.get() == AInstance; });
}

// InitDefaults fills in the handle, so an editor can be found this way only from then on.
TCLE_ScintillaInstance* TCLE_ScintillaInstancesRegistry::GetByHandle(const QWidget* AHandle) {
  auto* instances = cle_scintilla::Instances();
  if (!instances || !AHandle) return nullptr;
  for (const auto& instance : *instances)
    if (instance->Handle == AHandle) return instance.get();
  return nullptr;
}

TCLE_ScintillaInstance* TCLE_ScintillaInstancesRegistry::GetByCLE(const TCLE_Scintilla_Virtual* AEditor) {
  auto* instances = cle_scintilla::Instances();
  if (!instances || !AEditor) return nullptr;
  for (const auto& instance : *instances)
    if (instance->CLE == AEditor) return instance.get();
  return nullptr;
}

int TCLE_ScintillaInstancesRegistry::Count() {
  auto* instances = cle_scintilla::Instances();
  return instances ? static_cast<int>(instances->size()) : 0;
}

// Resetting the pointer lets later lookups return null and a count of 0, and lets Add start a new
// list.
void TCLE_ScintillaInstancesRegistry::DestroySingleton() {
  delete cle_scintilla::Instances();
  cle_scintilla::Instances() = nullptr;
}

// ===========================================================================
// The lexer

TCLE_ScintillaLexer::TCLE_ScintillaLexer(TCLE_Scintilla_Virtual& AEditor)
    : QsciLexerCustom(&AEditor), FEditor(AEditor) {
  setDefaultFont(defaultFont(cle_styles::Plain));
  setDefaultColor(defaultColor(cle_styles::Plain));
  setDefaultPaper(defaultPaper(cle_styles::Plain));
}

QString TCLE_ScintillaLexer::description(int AStyle) const {
  switch (AStyle) {
    case cle_styles::Plain: return QStringLiteral("Plain text");
    case cle_styles::Greeting: return QStringLiteral("Greeting");
    case cle_styles::SuccessFeedback: return QStringLiteral("Success feedback");
    case cle_styles::ErrorFeedback: return QStringLiteral("Error feedback");
    case cle_styles::CommentFeedback: return QStringLiteral("Comment feedback");
    default: break;
  }
  if (const THLSettings* row = cle_scintilla::TokenRow(AStyle)) return ToQString(row->DataClass->ClassName());
  // An empty description tells QScintilla that the style is not in use; setLexer sets up fonts and
  // colours just for styles that have one.
  return {};
}

QColor TCLE_ScintillaLexer::defaultColor(int AStyle) const {
  switch (AStyle) {
    case cle_styles::Greeting: return QColorOfBGR(cle_colors::Greeting);
    case cle_styles::SuccessFeedback: return QColorOfBGR(cle_colors::SuccessFeedback);
    case cle_styles::ErrorFeedback: return QColorOfBGR(cle_colors::ErrorFeedback);
    case cle_styles::CommentFeedback: return QColorOfBGR(cle_colors::CommentFeedback);
    default: break;
  }
  if (const THLSettings* row = cle_scintilla::TokenRow(AStyle)) return QColorOfBGR(row->FontColor);
  // Plain ends here too, as it has no case above and no row in the table.
  return cle_scintilla::WindowTextColor();
}

QColor TCLE_ScintillaLexer::defaultPaper(int) const { return QApplication::palette().color(QPalette::Base); }

// Family and size are the same for each style; a token row changes just bold, italic and
// underline.
QFont TCLE_ScintillaLexer::defaultFont(int AStyle) const {
  QFont font(ToQString(TCommandLineEditor_Virtual::GetCommandLineFontName()));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(10);
  if (const THLSettings* row = cle_scintilla::TokenRow(AStyle)) {
    font.setBold(row->FontStyles.Contains(TFontStyle::fsBold));
    font.setItalic(row->FontStyles.Contains(TFontStyle::fsItalic));
    font.setUnderline(row->FontStyles.Contains(TFontStyle::fsUnderline));
  }
  return font;
}

// The start position is ignored: StyleNeeded works out for itself where styling has to resume.
void TCLE_ScintillaLexer::styleText(int, int AEnd) {
  // Nothing may leave a handler of the component; a line that cannot be
  // styled stays plain.
  try {
    FEditor.StyleNeeded(AEnd);
  } catch (const std::exception&) {
    // Lines styled before the failure keep their styles. Marking the rest plain also moves the
    // styled end to AEnd, so the component does not ask for the same bytes again at each repaint.
    const int from = static_cast<int>(FEditor.Sci(QsciScintillaBase::SCI_GETENDSTYLED));
    if (AEnd > from) {
      FEditor.Sci(QsciScintillaBase::SCI_STARTSTYLING, from);
      FEditor.Sci(QsciScintillaBase::SCI_SETSTYLING, AEnd - from, cle_styles::Plain);
    }
  }
}

// ===========================================================================
// TCLE_Scintilla_Virtual

TCLE_Scintilla_Virtual::TCLE_Scintilla_Virtual() : FTokenDataClassToStyle(ScintillaTokenStyles()) {
  // Has to come before InitDefaults, which looks this entry up to store the window in it.
  TCLE_ScintillaInstancesRegistry::Add(*this);
  setUtf8(true);
  // The editors join lines with "\n", and a typed line end has to match.
  Sci(SCI_SETEOLMODE, SC_EOL_LF);
  FLexer = new TCLE_ScintillaLexer(*this);
  setLexer(FLexer);
  InitDefaults();
  QObject::connect(this, &QsciScintilla::textChanged, this, [this] { TextChanged(); });
  QObject::connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
    // Setting the zoom raises the same signal again; the test for 0 ends that recursion.
    if (Sci(SCI_GETZOOM) != 0) Sci(SCI_SETZOOM, 0);
  });
}

TCLE_Scintilla_Virtual::~TCLE_Scintilla_Virtual() {
  TCLE_ScintillaInstancesRegistry::Remove(TCLE_ScintillaInstancesRegistry::GetByCLE(this));
  // Keeps the base classes' destructors from reaching the lambdas above once this part of the
  // object is gone.
  QObject::disconnect(this, nullptr, this, nullptr);
}

bool TCLE_Scintilla_Virtual::Available() { return !GetHiddenSetting("CLE_NO_SCINTILLA"); }

void TCLE_Scintilla_Virtual::InitDefaults() {
  using namespace cle_styles;
  const std::string font = GetCommandLineFontName();
  // Margin styles 257 and 258 after the lexer's styles.
  Sci(SCI_MARGINSETSTYLEOFFSET, MarginStyleOffset);
  for (int style : {MarginStyleOffset + MarginSuccessful, MarginStyleOffset + MarginFailed}) {
    SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(style), font.c_str());
    Sci(SCI_STYLESETSIZE, style, 10);
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(style), cle_scintilla::ButtonFaceColor());
  }
  SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(MarginStyleOffset + MarginSuccessful),
                cle_scintilla::WindowTextColor());
  SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(MarginStyleOffset + MarginFailed),
                QColorOfBGR(cle_colors::ErrorFeedback));
  // Selection: black at alpha 40 over the text, which keeps the colours of its
  // styles (the component's own highlighted-text colour would be white on the
  // light grey this gives).
  SendScintilla(SCI_SETSELBACK, 1UL, QColor(Qt::black));
  Sci(SCI_SETSELALPHA, 40);
  resetSelectionForegroundColor();
  // Indicators.
  Sci(SCI_INDICSETSTYLE, TokenIndicator, INDIC_SQUIGGLE);
  SendScintilla(SCI_INDICSETFORE, static_cast<unsigned long>(TokenIndicator), QColor(Qt::red));
  Sci(SCI_INDICSETUNDER, TokenIndicator, 1);
  Sci(SCI_INDICSETSTYLE, ExecutionIndicator, INDIC_STRAIGHTBOX);
  SendScintilla(SCI_INDICSETFORE, static_cast<unsigned long>(ExecutionIndicator), QColor(Qt::red));
  Sci(SCI_INDICSETUNDER, ExecutionIndicator, 1);
  Sci(SCI_INDICSETALPHA, ExecutionIndicator, 100);
  Sci(SCI_INDICSETOUTLINEALPHA, ExecutionIndicator, 200);
  // Margins: prefixes right-aligned in margin 0.
  Sci(SCI_SETMARGINTYPEN, 0, SC_MARGIN_RTEXT);
  Sci(SCI_SETMARGINWIDTHN, 1, 0);
  Sci(SCI_SETMARGINWIDTHN, 2, 0);
  Sci(SCI_SETTABWIDTH, 15);
  // The horizontal scroll bar follows the longest line shown.
  Sci(SCI_SETSCROLLWIDTH, 1);
  Sci(SCI_SETSCROLLWIDTHTRACKING, 1);
  // The editor's window is this widget.
  if (TCLE_ScintillaInstance* instance = TCLE_ScintillaInstancesRegistry::GetByCLE(this)) instance->Handle = this;
  // Puts the stored properties into the component. The margin is measured in
  // ApplySingleLineSettings with the margin style's font, so that style has to be set up before
  // this.
  SetReadOnly(FReadOnly);
  ApplySingleLineSettings();
  SetLineWrap(FLineWrap);
}

void TCLE_Scintilla_Virtual::ApplySingleLineSettings() {
  const bool single = IsSingleLine();
  // With the key cleared, Return starts no new line in a single-line editor. Pasted line ends
  // still get in and are cut by KeepToOneLine.
  if (single) Sci(SCI_CLEARCMDKEY, SCK_RETURN);
  else Sci(SCI_ASSIGNCMDKEY, SCK_RETURN, SCI_NEWLINE);
  int width = 0;
  if (!single) {
    // The margin fits five nines and the suffix, plus one pixel. A single-line editor keeps width
    // 0 and so shows no margin.
    const std::string sample = "99999" + GetMarginSuffix();
    width = static_cast<int>(SendScintilla(
                SCI_TEXTWIDTH, static_cast<unsigned long>(cle_styles::MarginStyleOffset + cle_styles::MarginSuccessful),
                sample.c_str())) +
            1;
  }
  Sci(SCI_SETMARGINWIDTHN, 0, width);
  Sci(SCI_SETHSCROLLBAR, single ? 0 : 1);
  Sci(SCI_SETVSCROLLBAR, single ? 0 : 1);
}

// Text already present is not cut here; extra lines stay until the next change reaches
// TextChanged.
void TCLE_Scintilla_Virtual::SetIsSingleLine(bool AValue) {
  FIsSingleLine = AValue;
  ApplySingleLineSettings();
}

void TCLE_Scintilla_Virtual::SetReadOnly(bool AValue) {
  FReadOnly = AValue;
  Sci(SCI_SETREADONLY, AValue ? 1 : 0);
  Sci(SCI_SETUNDOCOLLECTION, AValue ? 0 : 1);
  // Undo steps recorded earlier would no longer fit a text that changes while collection is off,
  // so they are dropped. An editor made writable again starts without undo history.
  if (AValue) Sci(SCI_EMPTYUNDOBUFFER);
}

void TCLE_Scintilla_Virtual::SetLineWrap(bool AValue) {
  FLineWrap = AValue;
  Sci(SCI_SETWRAPMODE, AValue ? SC_WRAP_WORD : SC_WRAP_NONE);
  Sci(SCI_SETWRAPVISUALFLAGS, AValue ? SC_WRAPVISUALFLAG_END : SC_WRAPVISUALFLAG_NONE);
}

void TCLE_Scintilla_Virtual::TextChanged() {
  // KeepToOneLine deletes between BeginUpdate and EndUpdate and sends its own notification, so its
  // deletions need no handling here.
  if (IsUpdating()) return;
  // A pasted text of several lines keeps its first line only: cut the rest
  // once the component has finished the change.
  // The cut runs for the editor registered for this window, while it is one line.
  if (IsSingleLine())
    QMetaObject::invokeMethod(
        this,
        [handle = static_cast<const QWidget*>(this)] {
          // Looked up again because the call is queued: by the time it runs the editor may have
          // left the registry or been switched to several lines.
          TCLE_ScintillaInstance* instance = TCLE_ScintillaInstancesRegistry::GetByHandle(handle);
          if (instance && instance->CLE->IsSingleLine()) instance->CLE->KeepToOneLine();
        },
        Qt::QueuedConnection);
  // Sent at once, before the queued cut. Pasting three lines into a single-line editor therefore
  // notifies twice: now with the whole text, and again after the cut.
  NotifyChange();
}

void TCLE_Scintilla_Virtual::KeepToOneLine() {
  bool deleted = false;
  BeginUpdate();
  while (static_cast<int>(Sci(SCI_GETLINECOUNT)) > 1) {
    const int before = static_cast<int>(Sci(SCI_GETLINECOUNT));
    // Takes lines from the end, so the first one survives: "a\nb\nc" becomes "a\nb", then "a".
    DeleteLine(before - 1);
    if (static_cast<int>(Sci(SCI_GETLINECOUNT)) >= before) break;  // read-only: nothing to do
    deleted = true;
  }
  EndUpdate();
  if (deleted) NotifyChange();
}

std::string TCLE_Scintilla_Virtual::GetTextRange(std::int32_t AStart, std::int32_t AEnd) const {
  const long length = Sci(SCI_GETLENGTH);
  // Bounds are pulled into the document, and the end is never before the start. With 10 bytes of
  // text, 8 to 20 reads bytes 8 and 9, and a reversed range gives an empty text.
  const long start = std::clamp<long>(AStart, 0, length);
  const long end = std::clamp<long>(AEnd, start, length);
  if (end == start) return {};
  // One byte more than the range, for the zero that the component writes after the text.
  std::vector<char> buffer(static_cast<std::size_t>(end - start) + 1, '\0');
  SendScintilla(SCI_GETTEXTRANGE, start, end, buffer.data());
  return std::string(buffer.data(), static_cast<std::size_t>(end - start));
}

std::string TCLE_Scintilla_Virtual::GetLine(int ALine) const {
  if (ALine < 0 || ALine >= static_cast<int>(Sci(SCI_GETLINECOUNT))) return {};
  // The line end position lies before the line end characters, so the result holds no "\n".
  return GetTextRange(static_cast<std::int32_t>(Sci(SCI_POSITIONFROMLINE, ALine)),
                      static_cast<std::int32_t>(Sci(SCI_GETLINEENDPOSITION, ALine)));
}

int TCLE_Scintilla_Virtual::LinesCount() const {
  // The component counts one line even in an empty document; callers get 0 for it.
  if (Sci(SCI_GETLENGTH) == 0) return 0;
  return static_cast<int>(Sci(SCI_GETLINECOUNT));
}

int TCLE_Scintilla_Virtual::XOffset() const { return static_cast<int>(Sci(SCI_GETXOFFSET)); }

std::int32_t TCLE_Scintilla_Virtual::SelLength() const {
  return static_cast<std::int32_t>(Sci(SCI_GETSELECTIONEND) - Sci(SCI_GETSELECTIONSTART));
}

void TCLE_Scintilla_Virtual::SetSelLength(std::int32_t AValue) {
  // Counted from the present start of the selection, so SelStart has to be set before SelLength.
  Sci(SCI_SETSELECTIONEND, SendScintilla(SCI_GETSELECTIONSTART) + AValue);
}

std::int32_t TCLE_Scintilla_Virtual::SelStart() const { return static_cast<std::int32_t>(Sci(SCI_GETSELECTIONSTART)); }

void TCLE_Scintilla_Virtual::SetSelStart(std::int32_t AValue) { Sci(SCI_SETSELECTIONSTART, AValue); }

std::string TCLE_Scintilla_Virtual::SelText() const {
  return GetTextRange(SelStart(), static_cast<std::int32_t>(Sci(SCI_GETSELECTIONEND)));
}

void TCLE_Scintilla_Virtual::SetSelText(const std::string& AValue) {
  // The text is passed as a zero-terminated string, so it ends at its first zero byte. Without a
  // selection it is inserted at the caret.
  SendScintilla(SCI_REPLACESEL, 0UL, AValue.c_str());
}

std::int32_t TCLE_Scintilla_Virtual::CurrentPos() const { return static_cast<std::int32_t>(Sci(SCI_GETCURRENTPOS)); }

void TCLE_Scintilla_Virtual::SetCurrentPos(std::int32_t AValue) { Sci(SCI_SETCURRENTPOS, AValue); }

std::string TCLE_Scintilla_Virtual::Text() const {
  return GetTextRange(0, static_cast<std::int32_t>(Sci(SCI_GETLENGTH)));
}

void TCLE_Scintilla_Virtual::SetText(const std::string& AValue) {
  // A read-only document ignores changes made by the program as well, so the lock is lifted for
  // the call and then set back from FReadOnly. Clear of the transcript depends on this.
  Sci(SCI_SETREADONLY, 0);
  SendScintilla(SCI_SETTEXT, 0UL, AValue.c_str());
  Sci(SCI_SETREADONLY, FReadOnly ? 1 : 0);
}

int TCLE_Scintilla_Virtual::GetLineFromPosition(std::int32_t APosition) const {
  return static_cast<int>(Sci(SCI_LINEFROMPOSITION, APosition));
}

void TCLE_Scintilla_Virtual::Clear() { SetText({}); }

void TCLE_Scintilla_Virtual::DeleteLine(int ALine) {
  const int count = static_cast<int>(Sci(SCI_GETLINECOUNT));
  if (ALine < 0 || ALine >= count) return;
  long start = Sci(SCI_POSITIONFROMLINE, ALine);
  long end = ALine + 1 < count ? Sci(SCI_POSITIONFROMLINE, ALine + 1) : Sci(SCI_GETLENGTH);
  // The last line goes with the line end in front of it.
  if (ALine + 1 == count && ALine > 0) start = Sci(SCI_GETLINEENDPOSITION, ALine - 1);
  DeleteRange(static_cast<std::int32_t>(start), static_cast<std::int32_t>(end));
}

std::int32_t TCLE_Scintilla_Virtual::GetStartPositionFromLine(int ALine) const {
  return static_cast<std::int32_t>(Sci(SCI_POSITIONFROMLINE, ALine));
}

// Works through the component's target range, so the selection is not used to mark what goes. A
// read-only document stays unchanged, which is what KeepToOneLine tests for.
void TCLE_Scintilla_Virtual::DeleteRange(std::int32_t AStart, std::int32_t AEnd) {
  Sci(SCI_SETTARGETSTART, AStart);
  Sci(SCI_SETTARGETEND, AEnd);
  SendScintilla(SCI_REPLACETARGET, 0UL, "");
}

void TCLE_Scintilla_Virtual::SetFirstVisibleLine(int ALine) { Sci(SCI_SETFIRSTVISIBLELINE, ALine); }

int TCLE_Scintilla_Virtual::GetFirstVisibleLine() const { return static_cast<int>(Sci(SCI_GETFIRSTVISIBLELINE)); }

std::int32_t TCLE_Scintilla_Virtual::GetColumn(std::int32_t APosition) const {
  // A tab counts up to the next tab stop, so this is not a byte offset: after one tab at the start
  // of a line the column is 15, the tab width set in InitDefaults.
  return static_cast<std::int32_t>(Sci(SCI_GETCOLUMN, APosition));
}

QColor TCLE_Scintilla_Virtual::StyleColor(int AStyle) const { return FLexer->color(AStyle); }

QFont TCLE_Scintilla_Virtual::StyleFont(int AStyle) const { return FLexer->font(AStyle); }

std::int32_t TCLE_Scintilla_Virtual::EndStyled() const { return static_cast<std::int32_t>(Sci(SCI_GETENDSTYLED)); }

// Styling also moves the position that EndStyled reports to AStart + ALength. StyleLines relies on
// that to see how far a line has been done.
void TCLE_Scintilla_Virtual::StyleBytes(std::int32_t AStart, std::int32_t ALength, int AStyle) {
  if (ALength <= 0) return;
  Sci(SCI_STARTSTYLING, AStart);
  Sci(SCI_SETSTYLING, ALength, AStyle);
}

void TCLE_Scintilla_Virtual::StyleBlankRun(std::int32_t APosition) {
  const auto length = static_cast<std::int32_t>(Sci(SCI_GETLENGTH));
  // Position 0 is left out, so blanks at the very start of the document are left to the styling of
  // their line.
  if (APosition <= 0 || APosition >= length) return;
  std::int32_t n = 0;
  while (APosition + n < length && cle_scintilla::IsBlankByte(static_cast<char>(Sci(SCI_GETCHARAT, APosition + n))))
    ++n;
  if (n == 0) return;
  StyleBytes(APosition, n, cle_styles::Plain);
  // Indicators are kept apart from styles, so an error mark that reached into the blanks would
  // survive the plain style.
  for (int indicator : {cle_styles::TokenIndicator, cle_styles::ExecutionIndicator}) {
    Sci(SCI_SETINDICATORCURRENT, indicator);
    Sci(SCI_INDICATORCLEARRANGE, APosition, n);
  }
}

void TCLE_Scintilla_Virtual::StyleNeeded(std::int32_t APosition) {
  StyleBlankRun(EndStyled());
  StyleLines(GetLineFromPosition(EndStyled()), GetLineFromPosition(APosition));
}

void TCLE_Scintilla_Virtual::StyleLines(int AFirst, int ALast) {
  for (int line = AFirst; line <= ALast; ++line) {
    StyleBlankRun(EndStyled());
    const auto start = GetStartPositionFromLine(line);
    // Goes back to the start of the line, because styling may have stopped in the middle of it. If
    // StyleLine then sets nothing, the styled end is still here and the step below makes the whole
    // line plain.
    Sci(SCI_STARTSTYLING, start);
    StyleLine(line);
    // Whatever the line holds after its styled text (its line end) is plain.
    const long next =
        line + 1 < static_cast<int>(Sci(SCI_GETLINECOUNT)) ? Sci(SCI_POSITIONFROMLINE, line + 1) : Sci(SCI_GETLENGTH);
    if (next > EndStyled()) StyleBytes(EndStyled(), static_cast<std::int32_t>(next - EndStyled()), cle_styles::Plain);
  }
}

// Turns the text into highlights, those into runs, and the runs into one style byte per byte of
// text. Run positions count from the start of the line, so lineStart is added when they go to the
// document.
void TCLE_Scintilla_Virtual::HighlightCommand(std::int32_t ACommandNr, bool ASuccessful, std::int32_t AErrorPos,
                                              int ALine) {
  using namespace cle_styles;
  BeginUpdate();
  try {
    const std::string text = GetLine(ALine);
    const auto lineStart = GetStartPositionFromLine(ALine);
    std::vector<TScintillaStyleRun> runs;
    try {
      runs = ScintillaStyleRuns(text, BuildScintillaHighlights(text, AErrorPos, FTokenDataClassToStyle));
    } catch (const EEncodingError&) {
      runs.clear();  // shown unstyled
    }
    // The line's styles in one buffer and one call; the indicators cleared over
    // the line once, then filled over the ranges with errors.
    const auto lineLength = static_cast<std::int32_t>(text.size());
    // Bytes that no run covers keep this plain style.
    std::string styles(text.size(), static_cast<char>(Plain));
    for (const TScintillaStyleRun& run : runs) {
      // Tested while the buffer is being filled, so an unknown type is refused before any style,
      // indicator or margin text has been changed.
      if (run.ErrorType != hleNone && run.ErrorType != hleToken && run.ErrorType != hleExecution)
        throw ECommandLineEditorError(Format("Unexpected error type: %d", {static_cast<int>(run.ErrorType)}));
      // Cuts a run that reaches past the line: in a line of 10 bytes, start 8 and length 5 fills
      // bytes 8 and 9.
      const std::size_t end = std::min(run.Start + run.Length, styles.size());
      for (std::size_t i = run.Start; i < end; ++i) styles[i] = static_cast<char>(run.Style);
    }
    if (lineLength > 0) {
      Sci(SCI_STARTSTYLING, lineStart);
      SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(lineLength), styles.data());
      for (int indicator : {TokenIndicator, ExecutionIndicator}) {
        Sci(SCI_SETINDICATORCURRENT, indicator);
        Sci(SCI_INDICATORCLEARRANGE, lineStart, lineLength);
      }
    }
    for (const TScintillaStyleRun& run : runs) {
      // Runs without an error need no mark; the indicators were cleared over the line above.
      if (run.ErrorType == hleNone || run.Length == 0) continue;
      Sci(SCI_SETINDICATORCURRENT, run.ErrorType == hleToken ? TokenIndicator : ExecutionIndicator);
      Sci(SCI_INDICATORFILLRANGE, lineStart + static_cast<std::int32_t>(run.Start), static_cast<long>(run.Length));
    }
    StyleBlankRun(EndStyled());
    const std::string margin = GetCommandPrefix(ACommandNr, ASuccessful) + GetMarginSuffix();
    SendScintilla(SCI_MARGINSETTEXT, static_cast<unsigned long>(ALine), margin.c_str());
    Sci(SCI_MARGINSETSTYLE, ALine, ASuccessful ? MarginSuccessful : MarginFailed);
  } catch (...) {
    // Pairs with BeginUpdate on the way out. The exception goes on to the lexer's styleText, which
    // makes the remaining bytes plain.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ===========================================================================
// The transcript

TCLE_Scintilla_CommandHistory::TCLE_Scintilla_CommandHistory() {
  // The base constructor has already run InitDefaults, so both setters act on a component that is
  // set up.
  SetIsSingleLine(false);
  SetReadOnly(true);
}

const TCommandLineEditorClass& TCLE_Scintilla_CommandHistory::Class() {
  static const TCLE_WidgetClass<TCLE_Scintilla_CommandHistory> cls("TCLE_Scintilla_CommandHistory");
  return cls;
}

void TCLE_Scintilla_CommandHistory::AddTextFromEntity(const TCommandLineEntity& AEntity) {
  // The transcript keeps its own copy because the line map stores bare pointers to atoms. The
  // copies have to live as long as the map entries that point into them.
  FCommandEntities.push_back(AEntity.CreateCopy());
  const TCommandLineEntity& entity = *FCommandEntities.back();
  // The lines and their atoms first: an entity that cannot be shown leaves
  // the document and the line map as they were.
  std::string text;
  TCommandLineAtomList lineAtoms;
  for (int i = 0; i < entity.Count(); ++i) {
    const TCommandLineAtom& atom = entity.Items(i);
    const auto* simple = dynamic_cast<const TCLA_SimpleText*>(&atom);
    if (!dynamic_cast<const TCLA_Command*>(&atom) && !dynamic_cast<const TCLA_Feedback*>(&atom) &&
        !dynamic_cast<const TCLA_Billboard*>(&atom)) {
      // The message is built first: the atom belongs to the copy that pop_back destroys.
      const std::string message = Format("Unhandled atom class: %s", {atom.ClassName()});
      FCommandEntities.pop_back();
      throw ECommandLineEditorError(message);
    }
    for (const std::string& line : SplitCommandLineText(simple->Text())) {
      // The separator goes before each line except the first of the whole transcript, so that line
      // n of the document is entry n of the map. Lines "a" and "b" in an empty transcript give
      // "a\nb"; a later "c" adds "\nc".
      if (!FLinesToCommandLineAtom.empty() || !lineAtoms.empty()) text += '\n';
      text += line;
      // An atom of several lines is entered once for each line, so any of them leads back to it.
      lineAtoms.push_back(&atom);
    }
  }
  Sci(SCI_SETREADONLY, 0);
  try {
    // The map grows before the text does: a line that is styled while it has no entry would come
    // out plain.
    FLinesToCommandLineAtom.insert(FLinesToCommandLineAtom.end(), lineAtoms.begin(), lineAtoms.end());
    // The component's own handlers of modifications cost the length of the
    // document each; the transcript needs none of them for appended text.
    const long events = Sci(SCI_GETMODEVENTMASK);
    // QScintilla raises textChanged from these events too, so appending here does not run
    // TextChanged.
    Sci(SCI_SETMODEVENTMASK, 0);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.c_str());
    Sci(SCI_SETMODEVENTMASK, events);
  } catch (...) {
    Sci(SCI_SETREADONLY, ReadOnly() ? 1 : 0);
    throw;
  }
  Sci(SCI_SETREADONLY, ReadOnly() ? 1 : 0);
  const long lastLine = Sci(SCI_GETLINECOUNT) - 1;
  const long start = Sci(SCI_POSITIONFROMLINE, lastLine);
  // With wrapping, the end of the last line is brought into view, so its last wrapped row shows.
  // Without it the caret goes to the start of the line, so that a long line does not scroll the
  // view sideways.
  Sci(SCI_SETEMPTYSELECTION, LineWrap() ? SendScintilla(SCI_GETLINEENDPOSITION, lastLine) : start);
  Sci(SCI_SCROLLCARET);
}

void TCLE_Scintilla_CommandHistory::Clear() {
  TCLE_Scintilla_Virtual::Clear();
  // The map is emptied before the entities because its pointers lead into them.
  FLinesToCommandLineAtom.clear();
  FCommandEntities.clear();
  Sci(SCI_MARGINTEXTCLEARALL);
}

// Null for a line outside the map.
const ClassInfo* TCLE_Scintilla_CommandHistory::GetLineAtomClass(int ALine) const {
  const TCommandLineAtom* atom = LineAtom(ALine);
  return atom ? &atom->ClassType() : nullptr;
}

void TCLE_Scintilla_CommandHistory::GetLineCommandInfo(int ALine, std::int32_t& ACommandNr, bool& ASuccessful) const {
  const auto* command = dynamic_cast<const TCLA_Command*>(LineAtom(ALine));
  // Thrown before the output parameters are touched. Feedback, greeting and unmapped lines end
  // here, so callers have to know that the line is a command, for instance from GetLineAtomClass.
  if (!command) throw ECommandLineEditorError(Format("No command found for line %d!", {ALine}));
  ACommandNr = command->CommandNr();
  ASuccessful = command->Successful();
}

void TCLE_Scintilla_CommandHistory::StyleLine(int ALine) {
  const TCommandLineAtom* atom = LineAtom(ALine);
  if (!atom) return;  // a line the transcript did not add stays plain
  if (const auto* command = dynamic_cast<const TCLA_Command*>(atom)) {
    HighlightCommand(command->CommandNr(), command->Successful(), command->ErrorPos(), ALine);
    return;
  }
  const auto start = GetStartPositionFromLine(ALine);
  // Counts the text without its line end; StyleLines makes the line end plain afterwards.
  const auto length = static_cast<std::int32_t>(GetLine(ALine).size());
  if (const auto* feedback = dynamic_cast<const TCLA_Feedback*>(atom)) {
    int style = cle_styles::ErrorFeedback;
    switch (feedback->FeedbackKind()) {
      case fkError: style = cle_styles::ErrorFeedback; break;
      case fkSuccess: style = cle_styles::SuccessFeedback; break;
      case fkComment: style = cle_styles::CommentFeedback; break;
      default:
        // Does not reach the user as an error while painting: styleText catches it and leaves the
        // text plain.
        throw ECommandLineEditorError(
            Format("Unexpected feedback kind: %d", {static_cast<int>(feedback->FeedbackKind())}));
    }
    StyleBytes(start, length, style);
  } else if (dynamic_cast<const TCLA_Billboard*>(atom)) {
    StyleBytes(start, length, cle_styles::Greeting);
  } else {
    throw ECommandLineEditorError(Format("Unhandled atom class: %s", {atom->ClassName()}));
  }
}

// ===========================================================================
// The editable input

const TCommandLineEditorClass& TCLE_Scintilla_Editable::Class() {
  static const TCLE_WidgetClass<TCLE_Scintilla_Editable> cls("TCLE_Scintilla_Editable");
  return cls;
}

// Takes over the commands of the entity and skips its other atoms. With "x" in the editor,
// commands "a" and "b" append "\na\nb"; in an empty editor they give "a\nb". In a single-line
// editor the change then queues the cut to the first line.
void TCLE_Scintilla_Editable::AddTextFromEntity(const TCommandLineEntity& AEntity) {
  std::string text;
  for (int i = 0; i < AEntity.Count(); ++i)
    if (const auto* command = dynamic_cast<const TCLA_Command*>(&AEntity.Items(i))) {
      if (Sci(SCI_GETLENGTH) > 0 || !text.empty()) text += '\n';
      text += command->Text();
    }
  SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.c_str());
}

}  // namespace qvx
