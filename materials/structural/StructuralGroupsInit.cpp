#include "materials/structural/StructuralGroupsInit.h"

#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/soil/SoilMX_ParameterGroups.h"
#include "materials/soil/SoilMX_RootAPGs.h"
#include "materials/structural/StructMX_IPMap.h"
#include "materials/structural/StructMX_ParameterGroups.h"
#include "materials/structural/converters/ClassicConversion.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace structural_groups_init {
UnitGuard guard;

// The classic file's materials through the conversion driver, each on its own: one that cannot be converted
// is named and left out, the others are kept.
std::vector<QvxPtr<TQvxMaterialX>> convertClassicFile(TQvxObjectManager* AObjectManager, const std::string& AFileName,
                                                      std::vector<std::string>& AProblems) {
  TClassicBinaryStateReader reader(AFileName);
  const TClassicBinaryStates states = reader.Read();
  AProblems.insert(AProblems.end(), reader.Problems().begin(), reader.Problems().end());
  const TMaterialXClassicConverter converter(AObjectManager);
  std::vector<QvxPtr<TQvxMaterialX>> materials;
  for (const auto& state : states) {
    try {
      materials.push_back(converter.Convert(*state));
    } catch (const Exception& E) {
      AProblems.push_back("The material \"" + state->MaterialName() + "\" of " + AFileName +
                          " cannot be converted: " + E.Message());
    }
  }
  return materials;
}
}  // namespace structural_groups_init

void RegisterMaterialRootGroups() {
  RegisterSoilRootGroups();
  RegisterStructuralRootGroups();
}

void RegisterAllParameterGroups() {
  RegisterSoilParameterGroups();
  RegisterStructuralParameterGroups();
}

void initializeStructuralGroups() {
  if (!structural_groups_init::guard.Enter()) return;
  // Stored materials may name the older cable roots even when the legacy
  // materials are in use.
  RegisterLegacyCableRootNames();
  RunParameterGroupRegistration();
  // The converter policies of the classic binary data, after the property-name map.
  RegisterMXConverterPolicies();
  // The data providers of the classic binary blocks and their collections, once.
  if (IsMaterialFrameworkInUse()) {
    RegisterDataProviderCollections();
    RegisterDataProvidersInternalData();
  }
  // The program's materials are recreated by their create commands, in the converter's order.
  if (IsMaterialFrameworkInUse()) InstallMaterialXConstructionParameterSources(true);
  // Projects whose materials are in a classic material file alone have them converted as they open.
  if (IsMaterialFrameworkInUse()) SetClassicMaterialFileConverter(structural_groups_init::convertClassicFile);
}

void RunParameterGroupRegistration() {
  RunMaterialXStartupRegistration([] {
    RegisterMaterialRootGroups();
    RegisterAllParameterGroups();
  });
  // The property-name map of the classic binary data, after the groups.
  if (IsMaterialFrameworkInUse()) {
    RegisterSoilIPMap();
    RegisterStructuralIPMap();
  }
}

void finalizeStructuralGroups() {
  if (!structural_groups_init::guard.Leave()) return;
  SetClassicMaterialFileConverter({});
}

}  // namespace qvx
