/*
 * Files "psi" under "Shear": the organizer reports the one-row table below, and the start-up
 * function registers the organizer for the group.
 */
#include "materials/soil/SoilMX_APG_User_Psi.h"

namespace qvx {

namespace soilmx_apg_user_psi {
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Shear", "psi"}};
}  // namespace soilmx_apg_user_psi

void TSoilMX_APG_User_Psi_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_psi::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_Psi() {
  // The organizer goes in the fifth position; the nulls fill the companions not supplied.
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_User_Psi>(), nullptr, nullptr, nullptr,
                                   &TSoilMX_APG_User_Psi_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
