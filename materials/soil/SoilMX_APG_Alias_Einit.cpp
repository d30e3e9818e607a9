#include "materials/soil/SoilMX_APG_Alias_Einit.h"

#include <cmath>

#include "materials/framework/core/MaterialXTools.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_alias_einit {
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Alternatives", "einitAlternatives"}};
}  // namespace soilmx_apg_alias_einit

void TSoilMX_APG_Alias_Einit::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio>(AEnumProc);
}

void TSoilMX_APG_Alias_Einit_DerivedParametersConstructor::DoInitializeDeclarations() {
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "einitAlternatives", {}, 1e-9, kMXNoLimit, qtDummy,
      [](TIPDouble* AProperty) { return TMaterialXTools::GetUserPropertyValueFrom(AProperty, "eInit"); },
      [](TIPDouble* AProperty, double AValue) {
        if (std::fabs(TMaterialXTools::GetUserPropertyValueFrom(AProperty, "eInit") - AValue) > 1e-12)
          TMaterialXTools::SetUserPropertyValueFrom(AProperty, "eInit", AValue);
      },
      "e_init#");
  TMaterialXRegistries::RegisterAlias("eInit", "einitAlternatives");
}

void TSoilMX_APG_Alias_Einit_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_alias_einit::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_Alias_Einit() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Alias_Einit>();
  TMaterialXRegistries::RegisterMXParametersOrganizer(
      group, mxpctDerived, &TSoilMX_APG_Alias_Einit_DerivedParametersOrganizer::StaticClassType());
  TMaterialXRegistries::RegisterMXParametersConstructor(
      group, mxpctDerived, std::make_unique<TSoilMX_APG_Alias_Einit_DerivedParametersConstructor>());
  TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(group, "einitAlternatives", {"eInit"}, {"eInit"});
}

}  // namespace qvx
