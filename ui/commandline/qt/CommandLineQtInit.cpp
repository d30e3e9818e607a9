#include "ui/commandline/qt/CommandLineQtInit.h"

#include "ui/commandline/qt/CLE_Scintilla.h"
#include "ui/commandline/qt/CLE_VCL.h"

namespace qvx {

void initializeCommandLineQt() {
  RegisterEditorClass(TCLE_RichEdit_CommandHistory::Class());
  RegisterEditorClass(TCLE_RichEdit_Editable::Class());
  RegisterEditorClass(TCLE_Edit::Class());
  RegisterEditorClass(TCLE_Scintilla_CommandHistory::Class());
  RegisterEditorClass(TCLE_Scintilla_Editable::Class());
}

void finalizeCommandLineQt() {
  UnregisterEditorClass(TCLE_Scintilla_Editable::Class());
  UnregisterEditorClass(TCLE_Scintilla_CommandHistory::Class());
  UnregisterEditorClass(TCLE_Edit::Class());
  UnregisterEditorClass(TCLE_RichEdit_Editable::Class());
  UnregisterEditorClass(TCLE_RichEdit_CommandHistory::Class());
  TCLE_ScintillaInstancesRegistry::DestroySingleton();
}

}  // namespace qvx
