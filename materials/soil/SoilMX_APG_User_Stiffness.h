// The category group of the reference pressure of stiffness: whichever model declares "pRef", it sits
// in "Miscellaneous". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_Stiffness : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_Stiffness, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_Stiffness_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_Stiffness_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_Stiffness();

}  // namespace qvx
