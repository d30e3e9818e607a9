#include "materials/soil/SoilMX_APG_User_Miscellaneous.h"

namespace qvx {

namespace soilmx_apg_user_miscellaneous {
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Miscellaneous", "K0NC"}};
}  // namespace soilmx_apg_user_miscellaneous

void TSoilMX_APG_User_Miscellaneous_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_miscellaneous::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_Miscellaneous() {
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_User_Miscellaneous>(), nullptr, nullptr, nullptr,
                                   &TSoilMX_APG_User_Miscellaneous_DerivedParametersOrganizer::StaticClassType(),
                                   nullptr);
}

}  // namespace qvx
