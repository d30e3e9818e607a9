/*
 * Gives soils their Rayleigh damping by reusing the shared damping constructors and adding
 * placement, rules and configuration links. The stored rows come from the shared table, while the
 * derived placements are listed here. "RayleighDampingInputMethod" steers the eight other derived
 * values.
 */
#include "materials/soil/SoilMX_APG_GeneralPropertiesDamping.h"

#include "materials/framework/config/DampingIPConfigGroups.h"
#include "materials/soil/CommonMX_APG_Damping.h"

namespace qvx {

namespace soilmx_apg_generalpropertiesdamping {
// These names must match the ones the shared constructors declare, since no declaration is made
// here.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"RayleighDamping", "RayleighDampingInputMethod"},
                                                         {"RayleighDamping", "RayleighAlpha"},
                                                         {"RayleighDamping", "RayleighBeta"},
                                                         {"RayleighDamping", "TargetDamping1"},
                                                         {"RayleighDamping", "TargetDamping2"},
                                                         {"RayleighDamping", "TargetFrequency1"},
                                                         {"RayleighDamping", "TargetFrequency2"},
                                                         {"RayleighDamping", "TargetOmega1"},
                                                         {"RayleighDamping", "TargetOmega2"}};
}  // namespace soilmx_apg_generalpropertiesdamping

void TSoilMX_APG_GeneralPropertiesDamping_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(DampingStoredParameterRows(), AEnumProc);
}

void TSoilMX_APG_GeneralPropertiesDamping_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_generalpropertiesdamping::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_GeneralPropertiesDamping() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_GeneralPropertiesDamping>();
  RegisterDampingParametersConstructors(group);
  // Both constructor arguments are null because the shared helper called just before takes care of
  // the constructors; only the organizers and the rule class are left to add.
  RegisterParameterGroupCompanions(
      group, nullptr, nullptr, &TSoilMX_APG_GeneralPropertiesDamping_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_GeneralPropertiesDamping_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_GeneralPropertiesDamping_IPConfigGroup::StaticClassType());
  // The input method is the one placed derived value missing from this loop, as it is the selector
  // that configures the others. A damping value added to the placements needs its name here too if
  // the method is to configure it.
  for (const char* name : {"RayleighAlpha", "RayleighBeta", "TargetFrequency1", "TargetFrequency2", "TargetOmega1",
                           "TargetOmega2", "TargetDamping1", "TargetDamping2"})
    TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, name, {"RayleighDampingInputMethod"});
}

}  // namespace qvx
