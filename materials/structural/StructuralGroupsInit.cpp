#include "materials/structural/StructuralGroupsInit.h"

#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/soil/SoilMX_ParameterGroups.h"
#include "materials/soil/SoilMX_RootAPGs.h"
#include "materials/structural/StructMX_IPMap.h"
#include "materials/structural/StructMX_ParameterGroups.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace structural_groups_init {
UnitGuard guard;
}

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
  // The program's materials are recreated by their create commands, in the converter's order.
  if (IsMaterialFrameworkInUse()) InstallMaterialXConstructionParameterSources(true);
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

void finalizeStructuralGroups() { structural_groups_init::guard.Leave(); }

}  // namespace qvx
