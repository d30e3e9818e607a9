// The category group of the slope of the critical state line: whichever model declares "M", it sits
// in "Strength". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_Strength : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_Strength, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_Strength_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_Strength_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_Strength();

}  // namespace qvx
