#include "ui/commandline/CommandLineInit.h"

#include "core/HiddenSettings.h"
#include "objects/SystemOfUnits.h"
#include "project/manager/VistarProjectServices.h"
#include "runtime/UnitGuard.h"
#include "ui/commandline/AutoCompleteObjectRegistry.h"
#include "ui/commandline/AutoCompleter.h"
#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/QvxCommandMacro.h"
#include "ui/commandline/SyntacticSugarHelpers.h"
#include "ui/commandline/SystemHelpers.h"
#include "ui/commandline/UserFeatureAccessors.h"

namespace qvx {

namespace command_line_init {
UnitGuard guard;
}

void initializeCommandLine() {
  if (!command_line_init::guard.Enter()) return;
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
  // The commands on many objects at once, tables of properties, and user features.
  RegisterSyntacticSugarHelpers();
  RegisterUserFeatureAccessor();
  // Each project manager makes its completer over its interpreter through this.
  SetVistarAutoCompleterFactory([](TQvxInterpreter_Virtual* AInterpreter) -> std::unique_ptr<IVistarAutoCompleter> {
    return TAutoCompleterFactory::CreateQvxAutoCompleter(AInterpreter, &TAutoCompleteObjectRegistryVistar::Class(),
                                                         &TAutoCompleteTypeNameGenerator::Class());
  });
}

void finalizeCommandLine() {
  if (!command_line_init::guard.Leave()) return;
  UnregisterUserFeatureAccessor();
  UnregisterSyntacticSugarHelpers();
  UnregisterSystemHelpers();
  UnregisterCommandMacroClass();
  SetVistarAutoCompleterFactory({});
  ClearEditorClassRegistry();
  SetCommandLineFontName({});
  TAutoCompleteObjectRegistry_Virtual::ClearRegisteredClasses();
}

}  // namespace qvx
