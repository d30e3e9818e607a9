#include "core/Marlin.h"

namespace qvx {

void* MarlinLoadFailureHook(int ANotification, const TLoadFailureInfo& AInfo) {
  if (ANotification == dliFailLoadLib || ANotification == dliFailGetProc) RaiseLoadFailure(ANotification, AInfo);
  return nullptr;
}

void UnitInitializationHook(const std::string& AModuleName) {}

void InitializeMarlin() { SetLoadFailureHook(&MarlinLoadFailureHook); }

void FinalizeMarlin() {
  // Only our own hook is removed; one installed after it stays.
  if (GetLoadFailureHook() == &MarlinLoadFailureHook) SetLoadFailureHook(nullptr);
}

}  // namespace qvx
