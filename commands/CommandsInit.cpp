/*
 * Runs the registrations of the command interpreter in one fixed order and undoes them in exactly
 * the reverse order, with a shared guard deciding whether either run does its work.
 */
#include "commands/CommandsInit.h"

#include "commands/OAIPTypedAccessors.h"
#include "commands/OAQvxBase.h"
#include "commands/OAQvxIntrinsicProperty.h"
#include "commands/OAQvxObservable.h"
#include "commands/QvxExtraPropertySuppliers.h"
#include "commands/QvxGroups.h"
#include "commands/QvxInterpreter.h"
#include "commands/QvxObjectFilters.h"
#include "commands/QvxObjectToListConverters.h"
#include "model/CalcModelInit.h"
#include "objects/QvxBaseClasses.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace commands_init {
UnitGuard guard;
}

void initializeCommands() {
  // When the guard refuses, the target below is not started from here either.
  if (!commands_init::guard.Enter()) return;
  initializeCalcModel();
  TQvxObjectClassRegistry::RegisterClass(&TQvxGroup::StaticClassType());
  RegisterBaseObjectAccessors();
  RegisterObservableObjectAccessors();
  RegisterIntrinsicPropertyAccessor();
  RegisterTypedPropertyAccessors();
  RegisterBaseExtraPropertySupplier();
  RegisterObjectListConverter();
  InitializeInterpreterUnit();
  RegisterObjectFilters();
}

void finalizeCommands() {
  // A step added to initializeCommands needs its counterpart here at the mirrored place, so that
  // nothing is withdrawn while a later registration still builds on it.
  if (!commands_init::guard.Leave()) return;
  UnregisterObjectFilters();
  FinalizeInterpreterUnit();
  UnregisterObjectListConverter();
  FreeExtraPropertySuppliers();
  UnregisterTypedPropertyAccessors();
  UnregisterIntrinsicPropertyAccessor();
  UnregisterObservableObjectAccessors();
  UnregisterBaseObjectAccessors();
  TQvxObjectClassRegistry::UnregisterClass(&TQvxGroup::StaticClassType());
  finalizeCalcModel();
}

}  // namespace qvx
