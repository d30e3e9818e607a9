/*
 * Files "nuUR" under "Stiffness" from a one-row table that the derived organizer passes on, and
 * ties that organizer to the group at start-up.
 */
#include "materials/soil/SoilMX_APG_User_NuUR.h"

namespace qvx {

namespace soilmx_apg_user_nuur {
// Each row is the category, then the parameter's name.
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Stiffness", "nuUR"}};
}  // namespace soilmx_apg_user_nuur

void TSoilMX_APG_User_NuUR_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_nuur::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_NuUR() {
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_User_NuUR>(), nullptr, nullptr, nullptr,
                                   &TSoilMX_APG_User_NuUR_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
