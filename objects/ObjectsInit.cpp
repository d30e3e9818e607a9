#include "objects/ObjectsInit.h"

#include "core/CoreInit.h"
#include "runtime/UnitGuard.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/IPAliases.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObservableObject.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"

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
  RegisterIPObjectClasses();
  RegisterIPEnumerationClasses();
  RegisterIPBlobClasses();
  RegisterIPDoubleWithUnitClasses();
  RegisterIPAdvancedTableClasses();
  InitializeSystemOfUnitsQueryFunctionsRegistry();
  InitializeIPAliases();
  InitializeIntrinsicPropertyTools();
}

void finalizeObjects() {
  if (!objects_init::guard.Leave()) return;
  FinalizeIntrinsicPropertyTools();
  FinalizeIPAliases();
  FinalizeSystemOfUnitsQueryFunctionsRegistry();
  TObjectAccessors::FreeContainer();
  ClearDefaultAccessStrategy();
  UnregisterIPAdvancedTableClasses();
  UnregisterIPBlobClasses();
  UnregisterIPObjectClasses();
  UnregisterIPEnumerationClasses();
  FinalizeQvxIntrinsicPropertyDeclarations();
  FinalizeQvxBaseClasses();
  finalizeCore();
}

}  // namespace qvx
