#include "platform/os/PlatformOsInit.h"

#include "runtime/RuntimeInit.h"
#include "runtime/UnitGuard.h"
#include "platform/os/Prompts.h"
#include "platform/os/SharedMemory.h"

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
  // The shared blocks this process mapped go with it.
  TSharedMemoryBlocks::CloseAll();
  finalizeRuntime();
}

}  // namespace qvx
