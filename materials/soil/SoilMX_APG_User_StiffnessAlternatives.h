// The category group of the compression and swelling indices: whichever model declares "CC", "CS", it sits
// in "Alternatives". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_StiffnessAlternatives : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_StiffnessAlternatives, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_StiffnessAlternatives_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_StiffnessAlternatives_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_StiffnessAlternatives();

}  // namespace qvx
