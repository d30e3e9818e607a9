#include "storage/StorageInit.h"

#include "core/CoreInit.h"
#include "core/runtime/UnitGuard.h"

namespace qvx {

namespace storage_init {
UnitGuard guard;
}

void initializeStorage() {
  if (!storage_init::guard.Enter()) return;
  initializeCore();
}

void finalizeStorage() {
  if (!storage_init::guard.Leave()) return;
  finalizeCore();
}

}  // namespace qvx
