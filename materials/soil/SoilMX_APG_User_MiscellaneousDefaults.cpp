#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"

namespace qvx {

namespace soilmx_apg_user_miscellaneousdefaults {
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Miscellaneous", "UseDefaults"}};
}  // namespace soilmx_apg_user_miscellaneousdefaults

void TSoilMX_APG_User_MiscellaneousDefaults_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_miscellaneousdefaults::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_MiscellaneousDefaults() {
  RegisterParameterGroupCompanions(
      APGClass<TSoilMX_APG_User_MiscellaneousDefaults>(), nullptr, nullptr, nullptr,
      &TSoilMX_APG_User_MiscellaneousDefaults_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
