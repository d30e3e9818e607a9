// Holds the undo recording of an object manager locked for a scope: work that
// belongs to the construction of objects (their default contents, their initial
// states) is not recorded as steps of its own. No manager: nothing to lock.
#pragma once

#include "objects/QvxObjectManager.h"

namespace qvx {

class TScopedRevertLock {
public:
  explicit TScopedRevertLock(TQvxObjectManager* AManager) : FManager(AManager) {
    if (FManager) FManager->LockRevert();
  }
  ~TScopedRevertLock() {
    if (!FManager) return;
    try {
      FManager->UnlockRevert();
    } catch (...) {  // an unbalanced unlock is reported by the stacks themselves
    }
  }
  TScopedRevertLock(const TScopedRevertLock&) = delete;
  TScopedRevertLock& operator=(const TScopedRevertLock&) = delete;

private:
  TQvxObjectManager* FManager;
};

}  // namespace qvx
