#include "materials/classic/ClassicMaterialsInit.h"

#include "materials/classic/ClassicMaterialFiles.h"
#include "materials/classic/ClassicStubMaterials.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/classic/SoilStrategies.h"
#include "materials/classic/UserDLLs.h"
#include "model/CalcModelInit.h"
#include "model/datamodel/EntityProxies.h"
#include "runtime/UnitGuard.h"
#include "ui/commandline/AutoCompleteObjectRegistry_Virtual.h"

namespace qvx {

namespace classic_materials_init {
UnitGuard guard;
}

void initializeClassicMaterials() {
  if (!classic_materials_init::guard.Enter()) return;
  initializeCalcModel();
  InitializeMaterialModeSwitches();
  InitializeUserDLLs();
  InstallHostMaterialClient(true, false);
  InstallClassicMaterialListFactory(true);
  InstallClassicStubMaterialFactory(true);
  RegisterLegacySoilMaterialClass();
  // The entity proxies' "Material" holds the classic materials with the legacy materials on.
  SetEntityMaterialClass(true, &TQvxMaterial::StaticClassType());
  RegisterLegacyStructuralMaterialClasses();
  RegisterSoilStrategyClasses();
  InstallClassicMaterialFiles(true);
  // Material lists are offered by name in autocompletion.
  TAutoCompleteObjectRegistry_Virtual::RegisterListClass(TQvxMaterialList::StaticClassType());
}

void finalizeClassicMaterials() {
  if (!classic_materials_init::guard.Leave()) return;
  InstallClassicMaterialFiles(false);
  SetEntityMaterialClass(true, nullptr);
  UnregisterSoilStrategyClasses();
  if (TQvxObjectClassRegistry::GetClassByTypeName("SoilMat") == &TMatSoil::StaticClassType())
    TQvxObjectClassRegistry::UnregisterClass(&TMatSoil::StaticClassType());
  UnregisterLegacyStructuralMaterialClasses();
  InstallClassicStubMaterialFactory(false);
  InstallClassicMaterialListFactory(false);
  SetMaterialClient(nullptr);
  FinalizeUserDLLs();
  finalizeCalcModel();
}

}  // namespace qvx
