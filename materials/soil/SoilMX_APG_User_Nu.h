// The category group of Poisson's ratio: whichever model declares "nu", it sits
// in "Stiffness". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_Nu : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_Nu, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_Nu_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_Nu_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_Nu();

}  // namespace qvx
