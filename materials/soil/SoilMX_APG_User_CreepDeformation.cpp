#include "materials/soil/SoilMX_APG_User_CreepDeformation.h"

namespace qvx {

namespace soilmx_apg_user_creepdeformation {
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Mechanical", "tau"}};
}  // namespace soilmx_apg_user_creepdeformation

void TSoilMX_APG_User_CreepDeformation_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_user_creepdeformation::kPlacements, AEnumProc);
}

void SoilMX_APG_Register_User_CreepDeformation() {
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_User_CreepDeformation>(), nullptr, nullptr, nullptr,
                                   &TSoilMX_APG_User_CreepDeformation_DerivedParametersOrganizer::StaticClassType(),
                                   nullptr);
}

}  // namespace qvx
