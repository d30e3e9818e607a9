/*
 * Files "M" under "Strength" through a one-row table, reported by the derived organizer that the
 * start-up function attaches to the group.
 */
#include "materials/soil/SoilMX_APG_User_Strength.h"

namespace qvx {

namespace soilmx_apg_user_strength {
// The name must match the declared parameter's exactly, capital letter included.
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Strength", "M"}};
}  // namespace soilmx_apg_user_strength

void TSoilMX_APG_User_Strength_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_strength::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_Strength() {
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_User_Strength>(), nullptr, nullptr, nullptr,
                                   &TSoilMX_APG_User_Strength_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
