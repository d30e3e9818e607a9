/*
 * Files "CC" and "CS" together under "Alternatives": both rows sit in one table that the derived
 * organizer reports once the start-up function has registered it.
 */
#include "materials/soil/SoilMX_APG_User_StiffnessAlternatives.h"

namespace qvx {

namespace soilmx_apg_user_stiffnessalternatives {
// The category is repeated in each row, so one parameter can be moved without the other.
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Alternatives", "CC"}, {"Alternatives", "CS"}};
}  // namespace soilmx_apg_user_stiffnessalternatives

void TSoilMX_APG_User_StiffnessAlternatives_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_stiffnessalternatives::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_StiffnessAlternatives() {
  RegisterParameterGroupCompanions(
      APGClass<TSoilMX_APG_User_StiffnessAlternatives>(), nullptr, nullptr, nullptr,
      &TSoilMX_APG_User_StiffnessAlternatives_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
