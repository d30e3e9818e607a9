#include "core/CoreInit.h"

#include "core/HiddenSettings.h"
#include "core/ParametersParser.h"
#include "core/runtime/UnitGuard.h"
#include "platform/os/PlatformOsInit.h"

namespace qvx {

namespace core_init {
UnitGuard guard;
}

void initializeCore() {
  if (!core_init::guard.Enter()) return;
  initializePlatformOs();
  InitializeHiddenSettings();
}

void finalizeCore() {
  if (!core_init::guard.Leave()) return;
  FinalizeHiddenSettings();
  TParametersParser::FreeParser();
  finalizePlatformOs();
}

}  // namespace qvx
