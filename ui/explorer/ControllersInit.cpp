#include "ui/explorer/ControllersInit.h"

#include "commands/CommandsInit.h"
#include "runtime/UnitGuard.h"
#include "storage/StorageInit.h"
#include "ui/explorer/ControllerVisibility.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/ModelTree.h"
#include "ui/explorer/OAObservableObjectListWrapper.h"
#include "ui/explorer/QvxSourceToCutGeometry.h"

namespace qvx {

namespace controllers_init {
UnitGuard guard;
}

void initializeControllers() {
  if (!controllers_init::guard.Enter()) return;
  initializeStorage();
  initializeCommands();
  RegisterControllerClasses();
  RegisterSourceToCutMappingClasses();
  RegisterModelGroupAccessor();
  RegisterObservableObjectListWrapperAccessor();
  TAutoMapping_Virtual::ResetClassRegistry();
}

void finalizeControllers() {
  if (!controllers_init::guard.Leave()) return;
  TAutoMapping_Virtual::ResetClassRegistry();
  UnregisterObservableObjectListWrapperAccessor();
  UnregisterModelGroupAccessor();
  UnregisterSourceToCutMappingClasses();
  UnregisterControllerClasses();
  finalizeCommands();
  finalizeStorage();
}

}  // namespace qvx
