#include "platform/os/PlatformOsInit.h"

#include "core/runtime/RuntimeInit.h"
#include "core/runtime/UnitGuard.h"
#include "platform/os/Prompts.h"

namespace qvx {

namespace platform_os_init {
UnitGuard guard;
}

void initializePlatformOs() {
  if (!platform_os_init::guard.Enter()) return;
  initializeRuntime();
  // The thread that starts the program is the UI thread: prompts of other threads go to it.
  SetPromptUiThread(std::this_thread::get_id());
}

void finalizePlatformOs() {
  if (!platform_os_init::guard.Leave()) return;
  ShutDownPromptQueue();
  finalizeRuntime();
}

}  // namespace qvx
