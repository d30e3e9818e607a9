#include "materials/soil/SoilMX_APG_LinearElastic.h"

#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_Initial.h"

namespace qvx {

void TSoilMX_APG_LinearElastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial>(AEnumProc);
}

void TSoilMX_APG_LinearElastic_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddK0PrimaryDeclaration(TSMXParametersConstructorFunctions::K0X_LE_UD_HB_JR_Getter());
}

void SoilMX_APG_Register_LinearElastic() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_LinearElastic>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) {
        return std::make_unique<TSoilMX_APG_LinearElastic_DerivedParametersConstructor>();
      },
      nullptr, nullptr, nullptr);
  TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(
      group, "K0Primary", {"K0Determination", "K0PrimaryDirect"},
      {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
}

}  // namespace qvx
