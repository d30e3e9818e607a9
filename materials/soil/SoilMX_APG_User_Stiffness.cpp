/*
 * Files "pRef" under "Miscellaneous" through a one-row table, which the derived organizer reports
 * once the start-up function has registered it.
 */
#include "materials/soil/SoilMX_APG_User_Stiffness.h"

namespace qvx {

namespace soilmx_apg_user_stiffness {
// This row sets the category, not the group's name: "pRef" does not land in "Stiffness".
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Miscellaneous", "pRef"}};
}  // namespace soilmx_apg_user_stiffness

void TSoilMX_APG_User_Stiffness_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_stiffness::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_Stiffness() {
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_User_Stiffness>(), nullptr, nullptr, nullptr,
                                   &TSoilMX_APG_User_Stiffness_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
