#include "materials/soil/SoilMX_APG_HSSmall.h"

namespace qvx {

namespace soilmx_apg_hssmall {
constexpr TMXStoredParameterRow kRows[] = {
    {"G0Ref", "G_0#^ref#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "StrainDependencySmallStrain", {}},
    {"gamma07", "\u03b3_0.7#", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "StrainDependencySmallStrain", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"StrainDependencySmallStrain", "G0Ref"},
                                                         {"StrainDependencySmallStrain", "gamma07"}};
}  // namespace soilmx_apg_hssmall

void TSoilMX_APG_HSSmall_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_hssmall::kRows);
}

void TSoilMX_APG_HSSmall_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceTo("G0Ref", {}, {});
  AddInterfaceTo("gamma07", {}, {});
}

void TSoilMX_APG_HSSmall_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_hssmall::kRows, AEnumProc);
}

void TSoilMX_APG_HSSmall_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_hssmall::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_HSSmall() {
  RegisterParameterGroupCompanions(
      APGClass<TSoilMX_APG_HSSmall>(), std::make_unique<TSoilMX_APG_HSSmall_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_HSSmall_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_HSSmall_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_HSSmall_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
