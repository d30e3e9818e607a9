// The panel in which the user types commands of the command language and
// reads what they did: a one-line input with a run button over two
// transcripts, "Session" (every command run through the interpreter with its
// response, errors and optional timing lines) and "Model history" (the
// model's successful commands). The transcripts follow the interpreter's two
// histories, so commands given through menus or scripts appear as well.
//
// While the user types, the panel asks the autocompleter and shows the matches
// in the pop-up and the common continuation inline (selected, the caret at its
// start); Tab, Enter, a blank or a full stop take it. Up and Down walk the
// commands run so far. "&Pop out" opens a second panel over the same
// interpreter in a window of its own (without completion).
//
//   TfrCommandLine panel(viewWindow);
//   panel.Initialize(&interpreter, "Type commands; Tab takes a completion.", completer);
//   panel.Activate();
//
// The editors come from the editor registry (Scintilla when it is there);
// inline completion needs an input line that reports its caret.
#pragma once

#include <memory>
#include <string>

#include "ui/commandline/AutoCompleteResults.h"
#include "ui/commandline/WindowCommandLines.h"
#include "ui/shell/qt/QvxFrame.h"

class QLabel;
class QMenu;
class QAction;
class QTabWidget;
class QToolButton;
class QWidget;

namespace qvx {

class TAutoCompleter;
class TCommandHistory;
class TCommandLineEditor_Virtual;
class TCommandLineEntity;
class TFrmAutoComplete;
class TQvxInterpreter;

class TfrCommandLine : public TfrQvxFrame {
public:
  // AAllowPopOut false: the panel of the pop-out window (no "&Pop out").
  explicit TfrCommandLine(QWidget* AParent = nullptr, bool AAllowPopOut = true);
  ~TfrCommandLine() override;

  // Connects the panel: the completer every time; on a new interpreter the
  // transcripts are built anew from its histories (after the welcome line).
  void Initialize(TQvxInterpreter* AInterpreter, const std::string& AWelcomeMessage, TAutoCompleter* AAutoCompleter);
  // The input line takes the focus with the caret at its end.
  void Activate();
  void Deactivate();
  void KeypressCorrection(char32_t ACharacter);
  // Empties the input line and closes the pop-up.
  void ClearCommandText();
  // The lines the main window answers itself (see WindowCommandLines.h): the
  // panel completes them from the window's words and runs them through it.
  void SetWindowCommands(TWindowCommands ACommands) { FWindowCommands = std::move(ACommands); }
  // Runs the input's trimmed text; nothing when blank. A line for the window
  // goes to the window, with its outcome in the all-commands history (not among
  // the model's successful commands); any other to the interpreter. Exception
  // "Cannot interpret your command due to missing interpreter." without one.
  void Execute();

  void ExecuteAction_Copy();
  void ExecuteAction_Cut();
  void ExecuteAction_Paste();
  void ExecuteAction_Delete() {}
  void ExecuteAction_SelectAll();
  void ExecuteAction_DeselectAll();
  void ExecuteAction_Undo();
  // Asks for a file in the program's folder and saves the focused editor's
  // selection (or all of it) as a test case.
  void ExecuteAction_SaveAsTestcase();
  // The focused editor's selection (all of it without one) into the file: UTF-8
  // with a byte-order mark, every line ended with CR LF. False without a
  // focused editor or when the file cannot be written.
  bool SaveAsTestcase(const std::string& AFileName);

  TFrmAutoComplete* GetAutoCompleteForm() const { return FFrmAutoComplete; }
  bool CanReleaseFocusForKeyCommand() const { return false; }

  TCommandLineEditor_Virtual& Input() const { return *FCommandLineEditor; }
  TCommandLineEditor_Virtual& Session() const { return *FSessionCommandsViewer; }
  TCommandLineEditor_Virtual& History() const { return *FSuccessfulCommandsViewer; }
  // The input line, else the transcript that has the focus, else the pop-out
  // panel's focused editor; null when none.
  TCommandLineEditor_Virtual* FocusedEditor() const;
  QTabWidget* Pages() const { return FPages; }
  bool HistoryTabShown() const;
  int SessionCommandNr() const { return FSessionCommandNr; }
  const TAutoCompleteResults& AutoCompleteResults() const { return FAutoCompleteResults; }
  // The context menu as it would pop up now (its items shown and enabled as the focus says).
  QMenu* ContextMenu();
  void PopOut();
  TfrCommandLine* PopOutCommandLine() const { return FPopOutCommandLine; }
  QWidget* PopOutWindow() const { return FPopOutWindow; }

private:
  std::unique_ptr<TCommandLineEntity> CommandEntity(const std::string& AText, const class TCommandResult* AResult,
                                                    int ANumber) const;
  void AddSessionCommand(TCommandHistory& AHistory, int AIndex, int ANumber);
  void AddSuccessfulCommand(int AIndex);
  void Unsubscribe();
  void ShowSession();
  void SetHistoryTabVisible(bool AVisible);

  void InputKeyDown(int& AKey, std::uint32_t AShift);
  void InputKeyPress(char32_t& AKey);
  void InputKeyUp(int& AKey, std::uint32_t AShift);
  bool HandleAutoCompleteKey(int AKey);
  bool IsAutoCompleteContext() const;
  void UpdateAutoComplete(int AKey);
  void PlacePopup(int AKey);
  void ShowInlineCompletion();
  bool IsInlineAcceptKey(char32_t AKey) const;
  void AcceptInlineCompletion(char32_t AKey);
  void HandleSelectMatch(const std::string& AText);
  void HandleAutoCompleteClose();
  void ClosePopupAndClearResults();
  bool HasEnabledCompleter() const;
  bool HasResults() const { return FAutoCompleteResults.Count() > 0; }
  // The input's text with the caret (and an empty selection) after AByte bytes.
  void SetInput(const std::string& AText, std::size_t ACaretByte);
  void ShowCommandInInput(int AIndex);
  void BuildContextMenu();

  QTabWidget* FPages = nullptr;
  QWidget* FSessionPage = nullptr;
  QWidget* FHistoryPage = nullptr;
  QWidget* FEditPanel = nullptr;
  QLabel* FCommandLabel = nullptr;
  QToolButton* FRunButton = nullptr;
  QMenu* FMenu = nullptr;
  QAction* FCopyCommandsSession = nullptr;
  QAction* FCopyAll = nullptr;
  QAction* FCopySuccessfulCommands = nullptr;
  QAction* FCopySuccessfulResponses = nullptr;
  QAction* FCopyCommandsHistory = nullptr;
  QAction* FSaveAsTestcase = nullptr;
  QAction* FPopOutAction = nullptr;
  QAction* FWordWrap = nullptr;
  int FSessionCommandNr = 0;
  std::unique_ptr<TCommandLineEditor_Virtual> FCommandLineEditor;
  std::unique_ptr<TCommandLineEditor_Virtual> FSessionCommandsViewer;
  std::unique_ptr<TCommandLineEditor_Virtual> FSuccessfulCommandsViewer;
  TFrmAutoComplete* FFrmAutoComplete = nullptr;  // a window of the main form, freed with the panel
  TAutoCompleter* FAutoCompleter = nullptr;      // not owned
  TAutoCompleteResults FAutoCompleteResults;
  QWidget* FPopOutWindow = nullptr;  // the panel's child window
  TfrCommandLine* FPopOutCommandLine = nullptr;
  TQvxInterpreter* FInterpreter = nullptr;  // not owned
  TWindowCommands FWindowCommands;
  bool FAllowPopOut = true;
};

}  // namespace qvx
