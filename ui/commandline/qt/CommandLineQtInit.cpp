/*
 * Registers the command line's editor classes and installs the factory that builds a command panel
 * for a view; finalizeCommandLineQt takes both back. The factory ties each panel to its project's
 * interpreter and completer, and to the main window's own commands through two functions.
 */
#include "ui/commandline/qt/CommandLineQtInit.h"

#include "commands/QvxInterpreter.h"
#include "core/Translate.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/AsciiText.h"
#include "ui/commandline/AutoCompleter.h"
#include "ui/commandline/qt/CLE_Scintilla.h"
#include "ui/commandline/qt/CLE_VCL.h"
#include "ui/commandline/qt/CommandLinePanel.h"
#include "ui/views/MainFormCommands.h"
#include "ui/views/qt/ViewCommandPanel.h"

namespace qvx {

namespace command_line_qt_init {

// The main window's commands for its active project ("activeproject.addmodelview", also
// "activeproject.activeview.<command>"), while a main window is there to answer them.
TWindowCommands MainWindowCommands() {
  // Both functions ask for the handler at each call instead of keeping it, so a panel follows a
  // main window that comes or goes after the panel was made.
  TWindowCommands commands;
  commands.Run = [](const std::string& ALine) {
    const TMainFormCommandHandler& handler = MainFormCommandHandler();
    return handler ? handler(ALine) : std::string(kUnknownMainFormCommand);
  };
  commands.WordsAfter = [](std::string_view APrefix) {
    if (!MainFormCommandHandler()) return std::vector<std::string>();
    // With nothing typed before, kActiveProject is the only word offered; the further words come
    // from MainFormCommandsAfter once the prefix passes the test against kActiveProject.
    if (APrefix.empty()) return std::vector<std::string>{std::string(kActiveProject)};
    if (!StartsTextAscii(kActiveProject, APrefix)) return std::vector<std::string>();
    return MainFormCommandsAfter(APrefix);
  };
  return commands;
}

}  // namespace command_line_qt_init

void initializeCommandLineQt() {
  RegisterEditorClass(TCLE_RichEdit_CommandHistory::Class());
  RegisterEditorClass(TCLE_RichEdit_Editable::Class());
  RegisterEditorClass(TCLE_Edit::Class());
  RegisterEditorClass(TCLE_Scintilla_CommandHistory::Class());
  RegisterEditorClass(TCLE_Scintilla_Editable::Class());
  // A view's "Command line": the panel over the project's interpreter and completer.
  SetViewCommandPanelFactory([](QWidget* AParent, TProjectManager* AProject) -> QWidget* {
    // dynamic_cast turns a null pointer or an object of another type into null, so every such case
    // ends in the null return before a panel is made.
    auto* project = dynamic_cast<TVistarProjectManager*>(AProject);
    auto* interpreter = project ? dynamic_cast<TQvxInterpreter*>(project->Interpreter()) : nullptr;
    if (!interpreter) return nullptr;
    auto* panel = new TfrCommandLine(AParent);
    panel->Initialize(interpreter, TranslateText("Type commands; Tab takes a completion."),
                      dynamic_cast<TAutoCompleter*>(project->GetAutoCompleter()));
    panel->SetWindowCommands(command_line_qt_init::MainWindowCommands());
    return panel;
  });
}

void finalizeCommandLineQt() {
  // The factory goes first, so that no panel can be asked for while its editor classes are leaving
  // the registry.
  SetViewCommandPanelFactory({});
  UnregisterEditorClass(TCLE_Scintilla_Editable::Class());
  UnregisterEditorClass(TCLE_Scintilla_CommandHistory::Class());
  UnregisterEditorClass(TCLE_Edit::Class());
  UnregisterEditorClass(TCLE_RichEdit_Editable::Class());
  UnregisterEditorClass(TCLE_RichEdit_CommandHistory::Class());
  TCLE_ScintillaInstancesRegistry::DestroySingleton();
}

}  // namespace qvx
