/*
 * Gives two tension parameters their place and a visibility rule without declaring either of them,
 * so a material that uses this group needs another group to declare both names.
 */
#include "materials/soil/SoilMX_APG_Tension.h"

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"

namespace qvx {

namespace soilmx_apg_tension {
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Tension", "TensionCutOff"}, {"Tension", "TensileStrength"}};
}  // namespace soilmx_apg_tension

void TSoilMX_APG_Tension_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_tension::kPlacements, AEnumProc);
}

void TSoilMX_APG_Tension_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // The rule tests for true: with the cut-off off, the strength is hidden, not cleared.
  AEnumProc("TensileStrength", TMXIPConfigurationFunctions::GetBooleanVisibilityGetter("TensionCutOff", true));
}

void SoilMX_APG_Register_Tension() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Tension>();
  // The nulls stand for both constructors and the persistent organizer, as nothing is stored or
  // declared here.
  RegisterParameterGroupCompanions(group, nullptr, nullptr, nullptr,
                                   &TSoilMX_APG_Tension_DerivedParametersOrganizer::StaticClassType(),
                                   &TSoilMX_APG_Tension_IPConfigGroup::StaticClassType());
  // Names the input of the visibility rule above, so the two belong together.
  TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, "TensileStrength", {"TensionCutOff"});
}

}  // namespace qvx
