// The tension group: places "TensionCutOff" and "TensileStrength" in "Tension"
// (declared by the Mohr-Coulomb strength and the Hoek-Brown groups, each as it
// stores them) and shows the tensile strength only while the cut-off is on.
// No dependencies.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Tension : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Tension, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_Tension_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Tension_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Tension_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Tension_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "TensileStrength": shown while the derived "TensionCutOff" is on.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// The derived organizer, the rule class, then "TensileStrength" configured by "TensionCutOff".
void SoilMX_APG_Register_Tension();

}  // namespace qvx
