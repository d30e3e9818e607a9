#include "objects/ObjectsInit.h"

#include "core/CoreInit.h"
#include "core/runtime/UnitGuard.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

namespace objects_init {
UnitGuard guard;
}

void initializeObjects() {
  if (!objects_init::guard.Enter()) return;
  initializeCore();
  InitializeQvxBaseClasses();
  InitializeQvxIntrinsicPropertyDeclarations();
  TQvxObjectClassRegistry::RegisterClass(&TQvxObservableObject::StaticClassType());
  RegisterIPScalarClasses();
}

void finalizeObjects() {
  if (!objects_init::guard.Leave()) return;
  ClearDefaultAccessStrategy();
  FinalizeQvxIntrinsicPropertyDeclarations();
  FinalizeQvxBaseClasses();
  finalizeCore();
}

}  // namespace qvx
