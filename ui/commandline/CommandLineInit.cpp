#include "ui/commandline/CommandLineInit.h"

#include "core/HiddenSettings.h"
#include "objects/SystemOfUnits.h"
#include "ui/commandline/AutoCompleteObjectRegistry.h"
#include "ui/commandline/CommandLineEditors_Virtual.h"

namespace qvx {

void initializeCommandLine() {
  ClearEditorClassRegistry();
  // Every command-line editor uses one monospaced face; with FORMAT_DISABLED
  // the texts stay raw, and unit names keep plain digits.
  SetCommandLineFontName("DejaVu Sans Mono");
  SetSuperscriptDigitsEnabled(!GetHiddenSetting("FORMAT_DISABLED"));
  // The lists autocompletion offers by name: the viewer's registry.
  TAutoCompleteObjectRegistryVistar::Class().RegisterClasses();
}

void finalizeCommandLine() {
  ClearEditorClassRegistry();
  SetCommandLineFontName({});
  TAutoCompleteObjectRegistry_Virtual::ClearRegisteredClasses();
}

}  // namespace qvx
