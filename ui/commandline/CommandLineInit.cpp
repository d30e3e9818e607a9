#include "ui/commandline/CommandLineInit.h"

#include "core/HiddenSettings.h"
#include "objects/SystemOfUnits.h"
#include "project/manager/VistarProjectServices.h"
#include "ui/commandline/AutoCompleteObjectRegistry.h"
#include "ui/commandline/AutoCompleter.h"
#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/QvxCommandMacro.h"
#include "ui/commandline/SystemHelpers.h"

namespace qvx {

void initializeCommandLine() {
  ClearEditorClassRegistry();
  // Every command-line editor uses one monospaced face; with FORMAT_DISABLED
  // the texts stay raw, and unit names keep plain digits.
  SetCommandLineFontName("DejaVu Sans Mono");
  SetSuperscriptDigitsEnabled(!GetHiddenSetting("FORMAT_DISABLED"));
  // The lists autocompletion offers by name: the viewer's registry.
  TAutoCompleteObjectRegistryVistar::Class().RegisterClasses();
  // Command macros are made from their type name.
  RegisterCommandMacroClass();
  // The diagnostic objects of every project and their commands.
  RegisterSystemHelpers();
  // Each project manager makes its completer over its interpreter through this.
  SetVistarAutoCompleterFactory([](TQvxInterpreter_Virtual* AInterpreter) -> std::unique_ptr<IVistarAutoCompleter> {
    return TAutoCompleterFactory::CreateQvxAutoCompleter(AInterpreter, &TAutoCompleteObjectRegistryVistar::Class(),
                                                         &TAutoCompleteTypeNameGenerator::Class());
  });
}

void finalizeCommandLine() {
  UnregisterSystemHelpers();
  UnregisterCommandMacroClass();
  SetVistarAutoCompleterFactory({});
  ClearEditorClassRegistry();
  SetCommandLineFontName({});
  TAutoCompleteObjectRegistry_Virtual::ClearRegisteredClasses();
}

}  // namespace qvx
