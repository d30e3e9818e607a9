#include "materials/framework/core/MaterialFrameworkInit.h"

#include <memory>

#include "commands/CommandsInit.h"
#include "core/HiddenSettings.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/framework/classes/MaterialXClassRegistration.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/core/MaterialXClientVistar.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/IPAliases.h"
#include "runtime/UnitGuard.h"
#include "ui/commandline/AutoCompleteObjectRegistry_Virtual.h"

namespace qvx {

namespace material_framework_init {
UnitGuard guard;
}

void initializeMaterialFramework() {
  if (!material_framework_init::guard.Enter()) return;
  initializeCommands();
  initializeClassicMaterials();
  RegisterMaterialXClassesForStorage();
  TMaterialXRegistries::CreateRegistries();
  // Unconditionally, so that a stored snapshot can be made again on load.
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TQvxMaterialConstructionParameters::StaticClassType());
  CreateMaterialXClient();
  // The models whose K0 may follow from a pre-overburden pressure, fixed at start.
  TSoilMaterialXSupport::InitializePOP_OCRModelSet();
  // Lists of framework materials are offered by name in autocompletion.
  TAutoCompleteObjectRegistry_Virtual::RegisterListClass(TQvxMaterialXList::StaticClassType());
}

void finalizeMaterialFramework() {
  if (!material_framework_init::guard.Leave()) return;
  TMaterialXClient_Abstract::FreeInstance();
  TSoilMaterialXSupport::FinalizePOP_OCRModelSet();
  TQvxObjectClassRegistry::UnregisterClass(&TQvxMaterialConstructionParameters::StaticClassType());
  TMaterialXRegistries::ClearRegistries();
  TMaterialXRegistries::FreeRegistries();
  TIPAliasRegistry::UnregisterAliases(&TQvxMaterialX::StaticClassType());
  finalizeClassicMaterials();
  finalizeCommands();
}

void CreateMaterialXClient() {
  if (!GetHiddenSetting("USE_LEGACY_MATERIALS"))
    TMaterialXClient_Abstract::Install(std::make_unique<TMaterialXClientVistar>());
}

void RunMaterialXStartupRegistration(const std::function<void()>& ARegisterGroups) {
  if (!IsMaterialFrameworkInUse()) return;
  if (ARegisterGroups) ARegisterGroups();
  TMaterialXRegistries::TransferAliasesToIPRegistry();
}

bool IsMaterialFrameworkInUse() {
  return TMaterialXClient_Abstract::Instance() != nullptr && !GetHiddenSetting("USE_LEGACY_MATERIALS");
}

}  // namespace qvx
