/*
 * Turns typed lines into interpreter commands and shows their outcome in two transcripts, one for
 * the session and one for the successful commands. Execute hands the input line to the interpreter
 * or to a window command; the transcripts are not written there but follow the notices of the
 * command histories that Initialize subscribes to. A key press may accept or run something, while
 * the key release browses the history or computes completions, because by then the control holds
 * the new text. FAutoCompleteResults links the two: a release fills it, and the next press, a
 * popup choice or a close consumes and clears it. Initialize must have set an interpreter before a
 * command can run.
 */
#include "ui/commandline/qt/CommandLinePanel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "core/FileHelpers.h"
#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/commandline/AutoCompleter.h"
#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/CommandLinePositions.h"
#include "ui/commandline/qt/AutoCompletePopup.h"
#include "ui/commandline/qt/CLE_Widget.h"
#include "ui/commandline/qt/QtTexts.h"
#include "ui/shell/qt/ShellQtInit.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace command_line_panel {

constexpr int kEditHeight = 26;
const char* const kPopOutPlacement = "CommandLinePopout";

bool IsBlank(const std::string& AText) { return Trim(AText).empty(); }

// Positions of the editor from bytes of its UTF-8 text.
std::int32_t EditorPosition(const TCommandLineEditor_Virtual& AEditor, const std::string& AText, std::size_t AByte) {
  // The result depends on AText being the text the editor holds; an offset into an older text
  // would convert to a wrong place.
  return static_cast<std::int32_t>(
      ConvertPosition(AText, static_cast<std::int64_t>(AByte), cpuUtf8Bytes, AEditor.PositionUnit()));
}

// The byte in front of character ACharacter of the text.
std::size_t ByteOfCharacter(const std::string& AText, std::int32_t ACharacter) {
  // The reverse direction, for indexing into the std::string: in "éa", character 1 starts at byte
  // 2, not at byte 1.
  return static_cast<std::size_t>(PositionOfCharacter(AText, ACharacter, cpuUtf8Bytes));
}

// The transcripts' context menu pops up from the panel.
class TMenuHook : public QObject {
public:
  // The hook is shared by both transcripts and keeps a reference to the panel, which is also its
  // QObject parent and so outlives it.
  TMenuHook(TfrCommandLine& APanel, QObject* AParent) : QObject(AParent), FPanel(APanel) {}
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::ContextMenu) return false;
    // ContextMenu() brings the visibility and enabled state of the entries up to date before it
    // returns the menu, so they match the selection at the moment of the click.
    FPanel.ContextMenu()->popup(static_cast<QContextMenuEvent*>(AEvent)->globalPos());
    // True ends the event here; otherwise the text control would go on to open its own standard
    // menu.
    return true;
  }

private:
  TfrCommandLine& FPanel;
};

// The editor's widget; every editor of the registry is one.
QWidget& Widget(TCommandLineEditor_Virtual& AEditor) {
  QWidget* widget = WidgetOf(AEditor);
  // The registry hands out the abstract editor type, so the cast can fail in principle. Throwing
  // here gives a clear message instead of a null dereference in the layout code.
  if (!widget) throw Exception("The command-line editor has no widget");
  return *widget;
}

}  // namespace command_line_panel

namespace clp = command_line_panel;

TfrCommandLine::TfrCommandLine(QWidget* AParent, bool AAllowPopOut) : TfrQvxFrame(AParent), FAllowPopOut(AAllowPopOut) {
  setObjectName(QStringLiteral("frCommandLine"));
  setFocusPolicy(Qt::TabFocus);
  resize(547, 200);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPages = new QTabWidget(this);
  FPages->setObjectName(QStringLiteral("pgcCommands"));
  FSessionPage = new QWidget(FPages);
  FHistoryPage = new QWidget(FPages);
  FPages->addTab(FSessionPage, ToQString(TranslateText("Session")));
  FPages->addTab(FHistoryPage, ToQString(TranslateText("Model history")));
  layout->addWidget(FPages, 1);

  FEditPanel = new QWidget(this);
  FEditPanel->setObjectName(QStringLiteral("pnlEdit"));
  FEditPanel->setFixedHeight(clp::kEditHeight);
  auto* edit = new QHBoxLayout(FEditPanel);
  edit->setContentsMargins(4, 2, 0, 2);
  edit->setSpacing(4);
  FCommandLabel = new QLabel(ToQString(TranslateText("Command")), FEditPanel);
  FCommandLabel->setObjectName(QStringLiteral("lbCommand"));
  FCommandLabel->setMinimumWidth(64);
  edit->addWidget(FCommandLabel);
  FRunButton = new QToolButton(FEditPanel);
  FRunButton->setObjectName(QStringLiteral("btnRun"));
  FRunButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  FRunButton->setToolTip(ToQString(TranslateText("Execute command")));
  FRunButton->setFixedSize(clp::kEditHeight, clp::kEditHeight);
  // Without focus, a click on the button leaves the caret and selection in the input line.
  FRunButton->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(FEditPanel);

  // The input line and the two transcripts, from the registry.
  FCommandLineEditor =
      TCommandLineEditor_Virtual::GetEditorClass({clefSingleLine, clefEditable}, {clefHugeText}, {clefHighlighting})
          .Create();
  FCommandLineEditor->SetIsSingleLine(true);
  QWidget& input = clp::Widget(*FCommandLineEditor);
  input.setObjectName(QStringLiteral("CommandLineEditor"));
  input.setParent(FEditPanel);
  input.setFocusPolicy(Qt::StrongFocus);
  edit->addWidget(&input, 1);
  edit->addWidget(FRunButton);
  FCommandLineEditor->OnKeyDown = [this](TCommandLineEditor_Virtual&, int& AKey, std::uint32_t AShift) {
    InputKeyDown(AKey, AShift);
  };
  FCommandLineEditor->OnKeyPress = [this](TCommandLineEditor_Virtual&, char32_t& AKey) { InputKeyPress(AKey); };
  FCommandLineEditor->OnKeyUp = [this](TCommandLineEditor_Virtual&, int& AKey, std::uint32_t AShift) {
    InputKeyUp(AKey, AShift);
  };
  FCommandLineEditor->OnClick = [this](TCommandLineEditor_Virtual&) {
    if (FFrmAutoComplete && FFrmAutoComplete->isVisible()) FFrmAutoComplete->hide();
  };

  const TCommandLineEditorClass& transcripts = TCommandLineEditor_Virtual::GetEditorClass(
      {clefMultiLine}, {clefHighlighting, clefMixedHighlighting}, {clefHugeText});
  auto* hook = new clp::TMenuHook(*this, this);
  for (auto [editor, page] :
       {std::pair{&FSessionCommandsViewer, FSessionPage}, {&FSuccessfulCommandsViewer, FHistoryPage}}) {
    *editor = transcripts.Create();
    (*editor)->SetReadOnly(true);
    QWidget& widget = clp::Widget(**editor);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    widget.setParent(page);
    pageLayout->addWidget(&widget);
    widget.setContextMenuPolicy(Qt::DefaultContextMenu);
    widget.installEventFilter(hook);
    // In a scroll area the mouse events, context menu requests among them, arrive at the viewport,
    // not at the outer widget. The hook therefore watches both; the outer widget still gets
    // requests made from the keyboard.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) area->viewport()->installEventFilter(hook);
  }
  // Just the history transcript may put off its display work, as it sits on a tab that is often
  // not in front. The tab change handler below makes up for it by showing whatever still waits.
  FSuccessfulCommandsViewer->SetOptions(TCommandLineEditorOptions{cleoAllowDelayedUpdate});

  // The popup becomes a child of the main form if there is one, else of the panel. The choice
  // matters twice later: the destructor deletes a popup that the panel does not own, and
  // PlacePopup maps its position into the parent's coordinates.
  QWidget* main = ApplicationMainForm() ? ApplicationMainForm() : this;
  FFrmAutoComplete = new TFrmAutoComplete(main);
  FFrmAutoComplete->SetOnSelectMatchHandler([this](const std::string& AText) { HandleSelectMatch(AText); });
  FFrmAutoComplete->SetOnCloseHandler([this] { HandleAutoCompleteClose(); });
  if (main != this) QObject::connect(this, &QObject::destroyed, FFrmAutoComplete, &QObject::deleteLater);

  QObject::connect(FRunButton, &QToolButton::clicked, this, [this] { Execute(); });
  QObject::connect(FPages, &QTabWidget::currentChanged, this, [this](int AIndex) {
    // Index 1 is the history page, added second in the constructor.
    if (AIndex == 1) FSuccessfulCommandsViewer->ForceHandlingCachedActions();
    if (FFrmAutoComplete) FFrmAutoComplete->hide();
  });
  BuildContextMenu();
  // The history tab stays hidden until Initialize finds an interpreter with a history of
  // successful commands.
  SetHistoryTabVisible(false);
  ShowSession();
}

TfrCommandLine::~TfrCommandLine() {
  // The histories hold callbacks that capture this panel, so they must let go of it before any
  // member is torn down.
  Unsubscribe();
  if (FPopOutWindow) SaveFormPlacement(FPopOutWindow, clp::kPopOutPlacement);
  // A popup whose parent is the panel is left to Qt, which deletes children with their parent;
  // deleting it here is needed just when the main form owns it.
  if (FFrmAutoComplete && FFrmAutoComplete->parent() != this) delete FFrmAutoComplete;
  FFrmAutoComplete = nullptr;
  // The editors' widgets go before the pages that hold them.
  for (auto* editor : {&FCommandLineEditor, &FSessionCommandsViewer, &FSuccessfulCommandsViewer})
    if (*editor) {
      // Each editor is held by a unique_ptr and is at the same time the Qt child of a page or of
      // the edit panel. Taking it out of the widget tree first leaves the unique_ptr as its one
      // owner when reset() deletes it.
      clp::Widget(**editor).setParent(nullptr);
      editor->reset();
    }
}

// Builds the menu once; ContextMenu() later adapts it. There are two copy entries because the
// session transcript offers a submenu with choices, while the history transcript needs just a
// plain copy.
void TfrCommandLine::BuildContextMenu() {
  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("pmnCommandsHistory"));
  QMenu* copy = FMenu->addMenu(ToQString(TranslateText("&Copy")));
  // A submenu is shown or hidden through its own action in the parent menu, so that action is kept
  // rather than the QMenu.
  FCopyCommandsSession = copy->menuAction();
  FCopyAll = copy->addAction(ToQString(TranslateText("All")), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                             [this] { ExecuteAction_Copy(); });
  copy->addSeparator();
  FCopySuccessfulCommands = copy->addAction(ToQString(TranslateText("Successful commands")), this, [this] {
    if (TCommandLineEditor_Virtual* editor = FocusedEditor();
        editor && FInterpreter && FInterpreter->SuccessfulCommands())
      editor->CopyAllSuccessfulCommandsFromSelection(*FInterpreter->SuccessfulCommands());
  });
  copy->addSeparator();
  FCopySuccessfulResponses = copy->addAction(ToQString(TranslateText("Successful responses")), this, [this] {
    if (TCommandLineEditor_Virtual* editor = FocusedEditor()) editor->CopyAllSuccessfulResponsesFromSelection();
  });
  FMenu->addSeparator();
  FCopyCommandsHistory = FMenu->addAction(ToQString(TranslateText("&Copy")), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                                          [this] { ExecuteAction_Copy(); });
  FMenu->addSeparator();
  FMenu->addAction(ToQString(TranslateText("Select &all")), QKeySequence(Qt::CTRL | Qt::Key_A), this,
                   [this] { ExecuteAction_SelectAll(); });
  FMenu->addSeparator();
  FSaveAsTestcase =
      FMenu->addAction(ToQString(TranslateText("&Save as testcase")), this, [this] { ExecuteAction_SaveAsTestcase(); });
  FMenu->addSeparator();
  FPopOutAction = FMenu->addAction(ToQString(TranslateText("&Pop out")), this, [this] { PopOut(); });
  FPopOutAction->setVisible(FAllowPopOut);
  FMenu->addSeparator();
  FWordWrap = FMenu->addAction(ToQString(TranslateText("Word wrap")), this, [this] {
    FSessionCommandsViewer->SetLineWrap(!FSessionCommandsViewer->LineWrap());
    // The check mark is read back from the editor instead of being toggled, since an editor may
    // ignore SetLineWrap, as TCLE_Edit does.
    FWordWrap->setChecked(FSessionCommandsViewer->LineWrap());
  });
  FWordWrap->setCheckable(true);
}

QMenu* TfrCommandLine::ContextMenu() {
  // The focused editor may be null. Both flags below then come out false, since the transcripts
  // are never null here, and the later calls on focused are guarded by the session flag through
  // short-circuit evaluation. Keep that order when adding entries.
  TCommandLineEditor_Virtual* focused = FocusedEditor();
  const bool session = focused == FSessionCommandsViewer.get() && focused->SelLength() > 0;
  const bool history = focused == FSuccessfulCommandsViewer.get() && focused->SelLength() > 0;
  FCopyCommandsHistory->setVisible(history);
  FCopyCommandsSession->setVisible(session);
  FCopyAll->setEnabled(session);
  const TCommandHistory* successful = FInterpreter ? FInterpreter->SuccessfulCommands() : nullptr;
  FCopySuccessfulCommands->setEnabled(session && successful &&
                                      !focused->GetSuccessfulCommandsFromSelection(*successful).empty());
  FCopySuccessfulResponses->setEnabled(session && !focused->GetSuccessfulResponsesFromSelection().empty());
  FSaveAsTestcase->setVisible(GetHiddenSetting("SHOW_SAVE_AS_TESTCASE_MENU") &&
                              focused == FSessionCommandsViewer.get());
  FWordWrap->setChecked(FSessionCommandsViewer->LineWrap());
  return FMenu;
}

bool TfrCommandLine::HistoryTabShown() const { return FPages->isTabVisible(1); }

// Hiding a tab keeps its index in QTabWidget, so 0 stays the session and 1 the history whether or
// not the latter is visible.
void TfrCommandLine::SetHistoryTabVisible(bool AVisible) { FPages->setTabVisible(1, AVisible); }

void TfrCommandLine::ShowSession() { FPages->setCurrentIndex(0); }

// Builds what the session transcript shows for one command: the command itself, then one feedback
// line, then optional measurements as comments. A null AResult counts as a failure with error
// position 0 and an empty message.
std::unique_ptr<TCommandLineEntity> TfrCommandLine::CommandEntity(const std::string& AText,
                                                                  const TCommandResult* AResult, int ANumber) const {
  auto entity = std::make_unique<TCommandLineEntity>();
  const bool ok = AResult && AResult->Result();
  entity->Add<TCLA_Command>(AText, ANumber, ok, AResult ? AResult->ErrorPos() : 0);
  const std::string info = AResult ? AResult->AdditionalInfo() : std::string();
  // A success without a message still gets a line, "OK"; a failure shows its message as it is,
  // even when empty.
  if (ok) entity->Add<TCLA_Feedback>(info.empty() ? TranslateText("OK") : info, fkSuccess);
  else entity->Add<TCLA_Feedback>(info, fkError);
  if (GetHiddenSetting("REPORT_COMMAND_RUNTIME") && FInterpreter)
    entity->Add<TCLA_Feedback>(
        Format(TranslateText("Executed in %d ms"), {static_cast<std::int32_t>(FInterpreter->LastRunMilliSeconds())}),
        fkComment);
  if (GetHiddenSetting("REPORT_COMMAND_RUNTIME_DETAILS") && AResult && !AResult->AdditionalComments().empty())
    entity->Add<TCLA_Feedback>(AResult->AdditionalComments(), fkComment);
  // Bytes are divided by 1048576 and the fraction is dropped: 157286400 bytes show as 150 MB, and
  // anything under 1048576 bytes as 0 MB.
  if (TQvxInterpreter::MeasureMemory() && FInterpreter)
    entity->Add<TCLA_Feedback>(Format(TranslateText("Peak private memory use: %d MB"),
                                      {static_cast<std::int32_t>(FInterpreter->LastRunMaxMemUseBytes() / 1048576)}),
                               fkComment);
  return entity;
}

void TfrCommandLine::AddSessionCommand(TCommandHistory& AHistory, int AIndex, int ANumber) {
  FSessionCommandsViewer->AddTextFromEntity(
      *CommandEntity(AHistory.GetCommand(AIndex), AHistory.GetCommandResult(AIndex), ANumber));
}

// The number shown is the command's index in the successful history, so this transcript and that
// history agree. Reads FInterpreter, which must therefore be set before the first call. The error
// position -1 stands for no error, as in Execute.
void TfrCommandLine::AddSuccessfulCommand(int AIndex) {
  TCommandLineEntity entity;
  entity.Add<TCLA_Command>(FInterpreter->SuccessfulCommands()->GetCommand(AIndex), AIndex, true, -1);
  FSuccessfulCommandsViewer->AddTextFromEntity(entity);
}

// Works on the current FInterpreter with this panel as the subscriber's key, so it has to run
// before FInterpreter is replaced. Either history may be missing.
void TfrCommandLine::Unsubscribe() {
  if (!FInterpreter) return;
  if (FInterpreter->AllCommands()) FInterpreter->AllCommands()->UnsubscribeFromNotifications(this);
  if (FInterpreter->SuccessfulCommands()) FInterpreter->SuccessfulCommands()->UnsubscribeFromNotifications(this);
}

// Couples the panel to an interpreter. For a different one it drops the old subscriptions, empties
// both transcripts, replays the commands the new histories hold and subscribes for later ones.
// Called again with the same interpreter, it just takes over the completer and shows the session
// tab, leaving the transcripts as they are. A null interpreter leaves an empty panel with at most
// the welcome message.
void TfrCommandLine::Initialize(TQvxInterpreter* AInterpreter, const std::string& AWelcomeMessage,
                                TAutoCompleter* AAutoCompleter) {
  FAutoCompleter = AAutoCompleter;
  if (AInterpreter != FInterpreter) {
    Unsubscribe();
    FSessionCommandsViewer->Clear();
    FSuccessfulCommandsViewer->Clear();
    SetHistoryTabVisible(false);
    FSessionCommandNr = 0;
    if (!AWelcomeMessage.empty()) {
      TCommandLineEntity welcome;
      welcome.Add<TCLA_Billboard>(AWelcomeMessage);
      FSessionCommandsViewer->AddTextFromEntity(welcome);
    }
    FInterpreter = AInterpreter;
    if (FInterpreter) {
      // The locks keep the transcripts from redrawing for each replayed command; the matching
      // EndUpdate calls come after both histories are read.
      FSuccessfulCommandsViewer->BeginUpdate();
      FSessionCommandsViewer->BeginUpdate();
      TCommandHistory* all = FInterpreter->AllCommands();
      TCommandHistory* successful = FInterpreter->SuccessfulCommands();
      if (all) {
        all->SubscribeToNotifications(
            this,
            [this](TCommandHistory* AHistory, int AIndex) {
              FSessionCommandsViewer->BeginUpdate();
              const int number =
                  FInterpreter && FInterpreter->SuccessfulCommands() ? FInterpreter->SuccessfulCommands()->Count() : 0;
              AddSessionCommand(*AHistory, AIndex, number);
              FSessionCommandsViewer->EndUpdate();
              ShowSession();
            },
            [this](TCommandHistory*, const std::string& AText) {
              // The second notice proposes a text for the input line. It is trimmed and gets one
              // space, so that typing can go on at once: " add cube " becomes "add cube " with the
              // caret at byte 9. A blank text just empties the input.
              std::string text(Trim(AText));
              if (!text.empty()) text += ' ';
              SetInput(text, text.size());
            });
        // Lines up the ends of the two histories, so that the newest command gets the newest
        // successful index. With 5 successful commands and 7 in all, the offset is -2 and the last
        // entry, i = 6, is numbered 4.
        const int offset = (successful ? successful->Count() : 0) - all->Count();
        // Starts at FirstIndex() and not at 0, because a bounded history may have dropped its
        // oldest commands while the others keep their indexes.
        for (int i = all->FirstIndex(); i < all->Count(); ++i) AddSessionCommand(*all, i, offset + i);
      }
      if (successful) {
        successful->SubscribeToNotifications(
            this,
            [this](TCommandHistory* AHistory, int AIndex) {
              // AddSuccessfulCommand reads the text from FInterpreter's history and not from
              // AHistory, so a notice from another history would show the wrong command under that
              // index.
              if (!FInterpreter || AHistory != FInterpreter->SuccessfulCommands())
                throw Exception("Looks like the command line is coupled incorrectly to history of successful commands");
              AddSuccessfulCommand(AIndex);
              // Puts the recall position just past the newest command, so the next Up key brings
              // that command back.
              FSessionCommandNr = FInterpreter->AllCommands() ? FInterpreter->AllCommands()->Count() : 0;
            },
            nullptr);
        SetHistoryTabVisible(true);
        FSuccessfulCommandsViewer->BeginUpdate();
        for (int i = successful->FirstIndex(); i < successful->Count(); ++i) AddSuccessfulCommand(i);
        FSuccessfulCommandsViewer->EndUpdate();
      }
      FSessionCommandsViewer->EndUpdate();
      FSuccessfulCommandsViewer->EndUpdate();
    }
  }
  ShowSession();
}

// Gives the input line the focus with the caret behind its last character. The byte length of the
// text is converted first, since it exceeds the editor's position once the text has non-ASCII
// characters.
void TfrCommandLine::Activate() {
  FCommandLineEditor->SetFocus();
  const std::string text = FCommandLineEditor->Text();
  const std::int32_t end = clp::EditorPosition(*FCommandLineEditor, text, text.size());
  FCommandLineEditor->SetSelStart(end);
  FCommandLineEditor->SetCurrentPos(end);
}

void TfrCommandLine::Deactivate() {
  // The panel takes the focus itself, so the input line stops receiving keys.
  setFocus(Qt::OtherFocusReason);
  if (FFrmAutoComplete) FFrmAutoComplete->hide();
}

void TfrCommandLine::KeypressCorrection(char32_t ACharacter) {
  QWidget& input = clp::Widget(*FCommandLineEditor);
  const QString text = QString::fromUcs4(&ACharacter, 1);
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&input, &press);
}

void TfrCommandLine::ClearCommandText() {
  FCommandLineEditor->SetText({});
  ClosePopupAndClearResults();
}

// Runs the trimmed input; a blank line does nothing. The text stays in the input line, and
// InputKeyPress then selects it, so the next typed character replaces it.
void TfrCommandLine::Execute() {
  const std::string text(Trim(FCommandLineEditor->Text()));
  if (text.empty()) return;
  if (!FInterpreter) throw Exception("Cannot interpret your command due to missing interpreter.");
  // The transcripts follow the histories' notices.
  if (IsWindowCommandLine(text, FWindowCommands)) {
    std::string message;
    const bool done = RunWindowCommandLine(text, FWindowCommands, message);
    // A window command does not go through the interpreter, so its result is entered by hand in
    // the history of all commands, whose notice writes the transcript. It does not enter the
    // successful history here, and the recall position must be moved past it explicitly.
    if (TCommandHistory* all = FInterpreter->AllCommands()) {
      all->AddCommand(text, done, done ? -1 : 0, message, {});
      FSessionCommandNr = all->Count();
    }
    return;
  }
  FInterpreter->Interpret(text);
}

// Finds the editor that the menu and edit actions work on: first this panel's own three, then
// those of a visible pop-out, by the same search. Null when none has the focus, which each caller
// has to handle.
TCommandLineEditor_Virtual* TfrCommandLine::FocusedEditor() const {
  for (TCommandLineEditor_Virtual* editor :
       {FCommandLineEditor.get(), FSessionCommandsViewer.get(), FSuccessfulCommandsViewer.get()})
    if (editor->Focused()) return editor;
  if (FPopOutWindow && FPopOutWindow->isVisible() && FPopOutCommandLine) return FPopOutCommandLine->FocusedEditor();
  return nullptr;
}

void TfrCommandLine::ExecuteAction_Copy() {
  if (TCommandLineEditor_Virtual* editor = FocusedEditor(); editor && editor->SelLength() != 0) editor->CopySelection();
}

void TfrCommandLine::ExecuteAction_Cut() {
  if (TCommandLineEditor_Virtual* editor = FocusedEditor(); editor && !editor->ReadOnly()) editor->CutSelection();
}

void TfrCommandLine::ExecuteAction_Paste() {
  if (TCommandLineEditor_Virtual* editor = FocusedEditor(); editor && !editor->ReadOnly()) editor->Paste();
  // Any completion still held was computed for the text before the paste; accepting it now would
  // write that old text back.
  ClosePopupAndClearResults();
}

void TfrCommandLine::ExecuteAction_SelectAll() {
  if (TCommandLineEditor_Virtual* editor = FocusedEditor()) editor->SelectAll();
}

void TfrCommandLine::ExecuteAction_DeselectAll() {
  if (TCommandLineEditor_Virtual* editor = FocusedEditor()) editor->SetSelLength(0);
}

void TfrCommandLine::ExecuteAction_Undo() {
  if (TCommandLineEditor_Virtual* editor = FocusedEditor()) editor->Undo();
}

void TfrCommandLine::ExecuteAction_SaveAsTestcase() {
  if (!FocusedEditor()) return;
  const QString filter = QStringLiteral("Command test case (*.TestCase)");
  QString file = ModalSaveFileName(this, QString(), QCoreApplication::applicationDirPath(), filter);
  if (file.isEmpty()) return;
  // The suffix test ignores case: "a.testcase" is kept, while "a" becomes "a.TestCase".
  if (!file.endsWith(QStringLiteral(".TestCase"), Qt::CaseInsensitive)) file += QStringLiteral(".TestCase");
  if (!SaveAsTestcase(FromQString(file)))
    throw Exception(Format(TranslateText("The test case could not be written to %s"), {FromQString(file)}));
}

// Writes the selection of the focused editor, or its whole text when nothing is selected. Returns
// false when no editor has the focus or the file cannot be replaced.
bool TfrCommandLine::SaveAsTestcase(const std::string& AFileName) {
  TCommandLineEditor_Virtual* editor = FocusedEditor();
  if (!editor) return false;
  const std::string all = editor->Text();
  const std::string text = editor->SelLength() != 0
                               ? editor->GetTextRangeSmart(editor->SelStart(), editor->SelEnd())
                               : editor->GetTextRangeSmart(0, clp::EditorPosition(*editor, all, all.size()));
  // The UTF-8 byte order mark, so the content starts with it even when the text is empty.
  std::string content = "\xEF\xBB\xBF";
  std::size_t start = 0;
  // Rewrites each line break, whether CR, LF or CRLF, as CRLF and ends the last line with one too.
  // For "a\r\nb" the first round finds end = 1, appends "a" and a break, steps over the LF and
  // continues at 3; the second appends "b" and a break.
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    content.append(text, start, end - start);
    content += "\r\n";
    // Without this step the LF of a CRLF pair would count as a further break and add an empty
    // line.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return ReplaceFileContent(AFileName, content);
}

// Creates the second window on first use and afterwards just shows it again. It holds a panel of
// its own that subscribes to the same interpreter, so commands from either place appear in both.
// It is made without a completer and without the pop-out entry.
void TfrCommandLine::PopOut() {
  if (!FPopOutWindow) {
    FPopOutWindow = new QWidget(
        this, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    FPopOutWindow->setObjectName(QStringLiteral("CommandLinePopout"));
    FPopOutWindow->setWindowTitle(ToQString(TranslateText("Command line")));
    FPopOutWindow->setMinimumSize(200, 200);
    FPopOutWindow->resize(500, 600);
    FPopOutWindow->setFont(font());
    // Half of the 500 by 600 size is subtracted, which centres the window on the main form.
    if (QWidget* main = ApplicationMainForm()) FPopOutWindow->move(main->geometry().center() - QPoint(250, 300));
    auto* layout = new QVBoxLayout(FPopOutWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    FPopOutCommandLine = new TfrCommandLine(FPopOutWindow, false);
    layout->addWidget(FPopOutCommandLine);
    FPopOutCommandLine->Initialize(FInterpreter, {}, nullptr);
    FPopOutCommandLine->SetWindowCommands(FWindowCommands);
    // Comes after the default size and position, so that a stored placement can replace them.
    RestoreFormPlacement(FPopOutWindow, clp::kPopOutPlacement);
  }
  for (TCommandLineEditor_Virtual* editor :
       {&FPopOutCommandLine->Input(), &FPopOutCommandLine->Session(), &FPopOutCommandLine->History()})
    editor->SetSelLength(0);
  FPopOutWindow->show();
}

// --- keys and completion -----------------------------------------------------------------------

void TfrCommandLine::InputKeyDown(int& AKey, std::uint32_t AShift) {
  // Ctrl+Shift+I puts the name of the object the last command made at the caret.
  if ((AKey == Qt::Key_I) && AShift == (clesCtrl | clesShift) && FInterpreter) {
    FCommandLineEditor->SetSelText(FInterpreter->LastObjectName());
    // Zero tells the widget that the key is used up: TCLE_Widget accepts the event and returns
    // before it raises OnKeyPress or lets the control insert anything.
    AKey = 0;
  }
}

// Handles a character before the control sees it; setting AKey to 0 keeps it out of the text. The
// order matters: accepting an inline completion is tested before Tab and Enter, so Enter first
// takes the completion and runs the command only on a later press.
void TfrCommandLine::InputKeyPress(char32_t& AKey) {
  if (AKey == 27) {
    // Escape is just swallowed here; the popup is closed on its release, in HandleAutoCompleteKey.
    AKey = 0;
    return;
  }
  if (IsInlineAcceptKey(AKey)) {
    AcceptInlineCompletion(AKey);
    AKey = 0;
    return;
  }
  // A command is one line of words: Tab without a completion to take inserts nothing.
  if (AKey == 9) {
    AKey = 0;
    return;
  }
  if (AKey == 13 || AKey == 10) {
    // Goes before Execute, so that no popup or old completion is left over while the command runs
    // or if it throws.
    ClosePopupAndClearResults();
    Execute();
    FCommandLineEditor->SelectAll();
    AKey = 0;
  }
}

void TfrCommandLine::ShowCommandInInput(int AIndex) {
  FCommandLineEditor->SetText(FInterpreter->AllCommands()->GetCommand(AIndex));
  FCommandLineEditor->SelectAll();
}

// The completer sees the key first; the history is browsed just when it has not used it.
// FSessionCommandNr runs from first - 1 to count, and both ends stand for no command and leave the
// input as it is. With 3 commands from index 0 and position 3, Up shows 2, then 1, then 0, then
// stops at -1; Down from there shows 0 again.
void TfrCommandLine::InputKeyUp(int& AKey, std::uint32_t) {
  if (HandleAutoCompleteKey(AKey)) return;
  const int count = FInterpreter && FInterpreter->AllCommands() ? FInterpreter->AllCommands()->Count() : 0;
  // The oldest commands held: those before were dropped from the bounded history.
  const int first = FInterpreter && FInterpreter->AllCommands() ? FInterpreter->AllCommands()->FirstIndex() : 0;
  if (AKey == Qt::Key_Up) {
    if (FSessionCommandNr >= first) --FSessionCommandNr;
    // The history may have dropped commands since the last key. If first is now 5 and the position
    // still 2, it moves to 4, so the next Down shows command 5.
    if (FSessionCommandNr < first - 1) FSessionCommandNr = first - 1;
    if (FSessionCommandNr >= first && FSessionCommandNr < count) ShowCommandInInput(FSessionCommandNr);
    AKey = 0;
  } else if (AKey == Qt::Key_Down) {
    if (FSessionCommandNr < count) ++FSessionCommandNr;
    if (FSessionCommandNr >= first && FSessionCommandNr < count) ShowCommandInInput(FSessionCommandNr);
    AKey = 0;
  }
}

bool TfrCommandLine::HasEnabledCompleter() const { return FAutoCompleter && FAutoCompleter->Enabled(); }

void TfrCommandLine::ClosePopupAndClearResults() {
  if (FFrmAutoComplete) FFrmAutoComplete->hide();
  FAutoCompleteResults.Clear();
}

// Returns true when the key is used up, so that InputKeyUp leaves the history alone. Up and Down
// go to the history while the popup is hidden, and move the focus into it when it is visible and
// interactive. Keys that end or leave the typing close the popup; the remaining ones recompute the
// completions and return false.
bool TfrCommandLine::HandleAutoCompleteKey(int AKey) {
  if (!HasEnabledCompleter() || !FFrmAutoComplete) return false;
  const bool upDown = AKey == Qt::Key_Up || AKey == Qt::Key_Down;
  if (upDown && !FFrmAutoComplete->isVisible()) return false;
  switch (AKey) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Backspace:
    case Qt::Key_Delete: ClosePopupAndClearResults(); return true;
    default: break;
  }
  if (upDown && FFrmAutoComplete->IsInteractive()) {
    FFrmAutoComplete->FocusDefaultControl();
    return true;
  }
  UpdateAutoComplete(AKey);
  return false;
}

// Decides whether completions make sense at the caret: not in a blank line, nor right after a
// quote, a space or a '#'. With the caret at the start, or beyond the text, they are allowed. For
// "add " with the caret at 4, the character before it is the space, so the answer is false.
bool TfrCommandLine::IsAutoCompleteContext() const {
  const std::string text = FCommandLineEditor->Text();
  if (clp::IsBlank(text)) return false;
  const std::int32_t c = FCommandLineEditor->CurrentCharacterPos();
  const std::int32_t length = static_cast<std::int32_t>(TextLengthIn(text, cpuCharacters));
  if (c == 0 || c > length) return true;
  // Just the first byte of the character is read. That is enough, as no byte of a multi-byte UTF-8
  // character equals an ASCII one.
  const char before = text[clp::ByteOfCharacter(text, c - 1)];
  return before != '"' && before != ' ' && before != '#';
}

// Needs a completer: FAutoCompleter is used without a test, which holds because
// HandleAutoCompleteKey checks it first.
void TfrCommandLine::UpdateAutoComplete(int AKey) {
  // Old results go before anything else, so that a line without completions cannot leave an
  // earlier one to be accepted by the next key.
  FAutoCompleteResults.Clear();
  if (IsAutoCompleteContext()) {
    const std::string text = FCommandLineEditor->Text();
    const std::int32_t caret = FCommandLineEditor->CurrentCharacterPos();
    const std::int32_t selStart = FCommandLineEditor->SelStart();
    const std::int32_t selEnd = FCommandLineEditor->SelEnd();
    // Window commands are asked first. If they do not claim the line, the completer fills the
    // results and matching window prefixes are added to them.
    if (!CompleteWindowCommandLine(text, caret, selStart, selEnd, FWindowCommands, FAutoCompleteResults)) {
      FAutoCompleter->GetResults(text, caret, selStart, selEnd, FAutoCompleteResults);
      OfferWindowPrefixes(text, caret, selStart, selEnd, FWindowCommands, FAutoCompleteResults);
    }
  }
  if (HasResults()) {
    FFrmAutoComplete->UpdatePopupData(FAutoCompleteResults);
    PlacePopup(AKey);
    if (AKey != Qt::Key_Backspace && AKey != Qt::Key_Delete && AKey != Qt::Key_Space && AKey != Qt::Key_Left &&
        AKey != Qt::Key_Right)
      ShowInlineCompletion();
  } else FFrmAutoComplete->hide();
}

// Places the popup near the caret by estimating the text width as that of 'a' times the characters
// before it, less the scrolled part. With the input at x = 72, a width of 7, the caret at 5 and no
// scrolling, x is 72 + 28 = 100. In a proportional font this is approximate.
void TfrCommandLine::PlacePopup(int AKey) {
  QWidget& input = clp::Widget(*FCommandLineEditor);
  const int w = FFrmAutoComplete->fontMetrics().horizontalAdvance(QLatin1Char('a'));
  const int x = input.x() + w * (FCommandLineEditor->CurrentCharacterPos() - 1) - FCommandLineEditor->XOffset();
  const QPoint inPanel = FEditPanel->mapTo(this, QPoint(x, 0));
  QWidget* parent = FFrmAutoComplete->parentWidget();
  // A child widget is positioned in its parent's coordinates, a parentless one in screen
  // coordinates, so the point goes through global coordinates and back when there is a parent.
  const QPoint position = parent ? parent->mapFromGlobal(mapToGlobal(inPanel)) : mapToGlobal(inPanel);
  if (AKey == Qt::Key_Period) FFrmAutoComplete->ShowAndResize(position);
  FFrmAutoComplete->PopupAt(position);
}

void TfrCommandLine::SetInput(const std::string& AText, std::size_t ACaretByte) {
  FCommandLineEditor->SetText(AText);
  // Converted from the same AText that was just set, so the byte offset and the editor's text
  // agree.
  const std::int32_t caret = clp::EditorPosition(*FCommandLineEditor, AText, ACaretByte);
  FCommandLineEditor->SetSelStart(caret);
  FCommandLineEditor->SetCurrentPos(caret);
}

void TfrCommandLine::ShowInlineCompletion() {
  const TAutoCompleteResults& r = FAutoCompleteResults;
  if (r.InlineText.empty()) return;
  const std::string before = FCommandLineEditor->Text();
  // Read before SetText, which replaces the text and moves the caret.
  const std::size_t typed = clp::ByteOfCharacter(before, FCommandLineEditor->CurrentCharacterPos());
  const std::string text = r.LeftText + r.FixedText + r.InlineText + r.RightText;
  const std::size_t inlineEnd = r.LeftText.size() + r.FixedText.size() + r.InlineText.size();
  FCommandLineEditor->SetText(text);
  // The inline part selected, the caret at its start (the end of what was typed):
  // the anchor at the inline part's end, then the caret moved back.
  FCommandLineEditor->SetCurrentPos(clp::EditorPosition(*FCommandLineEditor, text, inlineEnd));
  FCommandLineEditor->SetSelStart(clp::EditorPosition(*FCommandLineEditor, text, inlineEnd));
  FCommandLineEditor->SetCurrentPos(clp::EditorPosition(*FCommandLineEditor, text, typed));
}

bool TfrCommandLine::IsInlineAcceptKey(char32_t AKey) const {
  return HasEnabledCompleter() && HasResults() && !FAutoCompleteResults.InlineText.empty() &&
         (AKey == 9 || AKey == 13 || AKey == ' ' || AKey == '.');
}

// Makes the inline part real text and puts the caret behind it. Space and '.' are added as typed,
// while Tab and Enter just accept: with "ad" fixed and "d" inline, a space gives "add " and the
// caret at byte 4, in front of RightText. The caller zeroes the key, or the control would insert
// it a second time.
void TfrCommandLine::AcceptInlineCompletion(char32_t AKey) {
  const TAutoCompleteResults& r = FAutoCompleteResults;
  std::string head = r.LeftText + r.FixedText + r.InlineText;
  if (AKey == ' ' || AKey == '.') head += static_cast<char>(AKey);
  SetInput(head + r.RightText, head.size());
  // Has to come last, since r refers to these same results.
  FAutoCompleteResults.Clear();
}

// Replaces the word being completed by the match chosen in the popup. The new text is put together
// before the results are cleared, because its left and right parts come from them.
void TfrCommandLine::HandleSelectMatch(const std::string& AText) {
  if (!HasResults()) return;
  const std::string text = FAutoCompleteResults.LeftText + AText + FAutoCompleteResults.RightText;
  FAutoCompleteResults.Clear();
  FCommandLineEditor->SetText(text);
  Activate();
}

// Empty results mean that the completion was already accepted, chosen or discarded, so the focus
// is left where it is. Otherwise the popup closed without a choice, and the input line gets the
// focus back.
void TfrCommandLine::HandleAutoCompleteClose() {
  if (!HasResults()) return;
  FAutoCompleteResults.Clear();
  Activate();
}

}  // namespace qvx
