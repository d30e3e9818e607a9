#include "materials/soil/SoilMX_APG_User_NuU.h"

namespace qvx {

namespace soilmx_apg_user_nuu {
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Stiffness", "nuU"}};
}  // namespace soilmx_apg_user_nuu

void TSoilMX_APG_User_NuU_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_nuu::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_NuU() {
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_User_NuU>(), nullptr, nullptr, nullptr,
                                   &TSoilMX_APG_User_NuU_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
