#include "materials/soil/SoilMX_APG_User_Nu.h"

namespace qvx {

namespace soilmx_apg_user_nu {
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Stiffness", "nu"}};
}  // namespace soilmx_apg_user_nu

void TSoilMX_APG_User_Nu_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_nu::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_Nu() {
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_User_Nu>(), nullptr, nullptr, nullptr,
                                   &TSoilMX_APG_User_Nu_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
