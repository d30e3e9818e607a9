// The category group of the switch to the model's default values: whichever model declares "UseDefaults", it sits
// in "Miscellaneous". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_MiscellaneousDefaults : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_MiscellaneousDefaults, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_MiscellaneousDefaults_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_MiscellaneousDefaults_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_MiscellaneousDefaults();

}  // namespace qvx
