#include "materials/soil/SoilMX_APG_HB_Stiffness.h"

#include <memory>

#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_hb_stiffness {
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "Erm"}};
}

void TSoilMX_APG_HB_Stiffness::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Elastic_HB_LE_MC>(AEnumProc);
}

void TSoilMX_APG_HB_Stiffness_DerivedParametersConstructor::DoInitializeDeclarations() {
  using SF = TSMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "Erm", {}, 0, kMXNoLimit, qtPressure, SF::EGetter("GRef"), SF::ESetter("GRef"), "E_rm#");
}

void TSoilMX_APG_HB_Stiffness_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_hb_stiffness::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_HB_Stiffness() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_HB_Stiffness>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) {
        return std::make_unique<TSoilMX_APG_HB_Stiffness_DerivedParametersConstructor>();
      },
      nullptr, &TSoilMX_APG_HB_Stiffness_DerivedParametersOrganizer::StaticClassType(), nullptr);
  TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(group, "Erm", {"GRef", "nu"}, {"GRef"});
}

}  // namespace qvx
