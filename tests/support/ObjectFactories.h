// Objects of the object model made for a test.
#pragma once

#include <string>

#include "runtime/QvxPtr.h"
#include "objects/QvxObjectManager.h"

namespace qvx::test {

// An object of class T in AManager (named AName unless it is empty), made with
// undo recording locked, so that the test starts with nothing to undo.
template <class T>
QvxPtr<T> CreateOutsideUndo(TQvxObjectManager& AManager, const std::string& AName = {}) {
  AManager.LockRevert();
  QvxPtr<T> object;
  try {
    object = T::Create(&AManager);
    if (!AName.empty()) object->SetName(AName);
  } catch (...) {
    AManager.UnlockRevert();
    throw;
  }
  AManager.UnlockRevert();
  return object;
}

}  // namespace qvx::test
