#include "materials/soil/SoilMX_APG_SOV_SSC.h"

#include <memory>

namespace qvx {

namespace soilmx_apg_sov_ssc {

constexpr TMXStoredParameterRow kRows[] = {
    {"CAlphaDirect", "SS C_\u03b1# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Alternatives", {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Alternatives", "CAlpha"}};

}  // namespace soilmx_apg_sov_ssc

void TSoilMX_APG_SOV_SSC_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_sov_ssc::kRows);
}

void TSoilMX_APG_SOV_SSC_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_sov_ssc::kRows, AEnumProc);
}

void TSoilMX_APG_SOV_SSC_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_sov_ssc::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_SOV_SSC() {
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_SOV_SSC>(),
                                   std::make_unique<TSoilMX_APG_SOV_SSC_PersistentParametersConstructor>(), nullptr,
                                   &TSoilMX_APG_SOV_SSC_PersistentParametersOrganizer::StaticClassType(),
                                   &TSoilMX_APG_SOV_SSC_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
