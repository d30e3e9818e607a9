// The category group of the unloading-reloading Poisson's ratio: whichever model declares "nuUR", it sits
// in "Stiffness". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_NuUR : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_NuUR, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_NuUR_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_NuUR_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_NuUR();

}  // namespace qvx
