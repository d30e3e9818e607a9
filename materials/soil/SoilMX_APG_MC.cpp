/*
 * Adds "K0Primary" on top of the initial-state and failure-criteria groups, its value coming from
 * the getter that K0XMCGetter supplies. The group stores nothing itself and brings no organizers
 * or rules, hence the nulls at registration.
 */
#include "materials/soil/SoilMX_APG_MC.h"

#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"

namespace qvx {

void TSoilMX_APG_MC::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                           const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_MCFailureCriteria>(AEnumProc);
}

void TSoilMX_APG_MC_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddK0PrimaryDeclaration(TSMXParametersConstructorFunctions::K0XMCGetter());
}

void SoilMX_APG_Register_MC() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_MC>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) { return std::make_unique<TSoilMX_APG_MC_DerivedParametersConstructor>(); },
      nullptr, nullptr, nullptr);
  // The first list is what the getter reads, the second what setting the value may write. "sinPhi"
  // is itself related to "phi", so the chain runs from "PhiDirect" over "phi" and "sinPhi" to
  // "K0Primary".
  TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(
      group, "K0Primary", {"K0Determination", "sinPhi", "K0PrimaryDirect"},
      {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
}

}  // namespace qvx
