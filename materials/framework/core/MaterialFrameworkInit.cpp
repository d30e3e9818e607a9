#include "materials/framework/core/MaterialFrameworkInit.h"

#include <memory>

#include "commands/CommandsInit.h"
#include "core/HiddenSettings.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/framework/bindings/MaterialXConverterPolicyGroupCollection.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/bindings/MaterialXIPMapRegistry.h"
#include "materials/framework/classes/MaterialXClassRegistration.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"
#include "materials/framework/classes/StructuralMaterialXSupport.h"
#include "materials/framework/core/MaterialXClientVistar.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/framework/core/MaterialXPersisters.h"
#include "materials/framework/classes/MaterialXExtraPropertySuppliers.h"
#include "materials/framework/commands/MaterialXCommandHandler.h"
#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/core/MaterialXRegisters_Soil.h"
#include "materials/framework/core/MaterialXRegisters_Structural.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/results/MaterialXStubMaterials.h"
#include "model/datamodel/EntityProxies.h"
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
  // The entity proxies' "Material" holds the framework's materials.
  SetEntityMaterialClass(false, &TQvxMaterialX::StaticClassType());
  TMaterialXRegistries::CreateRegistries();
  // Unconditionally, so that a stored snapshot can be made again on load.
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TQvxMaterialConstructionParameters::StaticClassType());
  CreateMaterialXClient();
  if (IsMaterialFrameworkInUse()) {
    RegisterMaterialXPersisters();
    // New data models keep their framework materials in a material list, which the data loader fills.
    InstallMaterialXDataModel(true);
    TMXSoilUDSMFunctions::InstallUDSMParametersService(true);
    // A structural material offers the material types registered for its class.
    TStructuralMaterialXSupport::SetMaterialTypeEnabledFunc(&TMaterialXRegisters_Structural::IsMaterialModelEnabled);
    // The stub model's materials, made when a project's results are probed (the groups are registered by then).
    InstallMaterialXStubMaterialFactory(true);
    // A material's user parameters are offered as its own properties to commands and scripts.
    RegisterMaterialXExtraPropertySuppliers();
  }
  // The models whose K0 may follow from a pre-overburden pressure, fixed at start.
  TSoilMaterialXSupport::InitializePOP_OCRModelSet();
  // Lists of framework materials are offered by name in autocompletion.
  TAutoCompleteObjectRegistry_Virtual::RegisterListClass(TQvxMaterialXList::StaticClassType());
}

void finalizeMaterialFramework() {
  if (!material_framework_init::guard.Leave()) return;
  InstallMaterialXConstructionParameterSources(false);
  SetEntityMaterialClass(false, nullptr);
  UnregisterMaterialXExtraPropertySuppliers();
  InstallMaterialXStubMaterialFactory(false);
  TStructuralMaterialXSupport::SetMaterialTypeEnabledFunc(nullptr);
  TMXSoilUDSMFunctions::InstallUDSMParametersService(false);
  InstallMaterialXDataModel(false);
  UnregisterMaterialXPersisters();
  TMaterialXClient_Abstract::FreeInstance();
  TSoilMaterialXSupport::FinalizePOP_OCRModelSet();
  TQvxObjectClassRegistry::UnregisterClass(&TQvxMaterialConstructionParameters::StaticClassType());
  TMaterialXRegistries::ClearRegistries();
  TMaterialXRegistries::FreeRegistries();
  // The conversion and data-provider registries the material bindings filled at start.
  TMaterialXConverterPolicyGroup::ClearRegistry();
  TMaterialXConverterPolicyRegistry::ClearRegistry();
  TMaterialXDataProvider::ClearRegistry();
  TMaterialXDataProviderRegistry::ClearRegistry();
  TMaterialXIPMapRegistry::ClearRegistry();
  TMaterialXRegisters_Soil::ResetEnabledSoilMaterialModels();
  TMaterialXRegisters_Structural::ResetEnabledMaterialTypes();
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
  TMaterialXRegisters_Soil::RegisterMaterialXFactoryFunctions();
  TMaterialXRegisters_Structural::RegisterMaterialXFactoryFunctions();
  TMaterialXRegisters_Soil::RegisterMXPropertyCollections();
  TMaterialXRegisters_Structural::RegisterMXPropertyCollections();
  if (ARegisterGroups) ARegisterGroups();
  TMaterialXRegistries::TransferAliasesToIPRegistry();
}

void InstallMaterialXConstructionParameterSources(bool AInstall) {
  if (!AInstall) {
    TQvxMaterialConstructionParameters::SetPropertyNamesSource(nullptr);
    TQvxMaterialConstructionParameters::SetCreateCommandNameSource(nullptr);
    return;
  }
  TQvxMaterialConstructionParameters::SetPropertyNamesSource(&TMaterialXValuesConverter::SnapshotNamesOf);
  TQvxMaterialConstructionParameters::SetCreateCommandNameSource([](TQvxMaterialX* AMaterialX) {
    return TMaterialXMaterialCommandHandler::GetCreateCommandName(AMaterialX->MaterialXClassType().GetMaterialXClass());
  });
}

bool IsMaterialFrameworkInUse() {
  return TMaterialXClient_Abstract::Instance() != nullptr && !GetHiddenSetting("USE_LEGACY_MATERIALS");
}

}  // namespace qvx
