// The category group of the undrained Poisson's ratio: whichever model declares "nuU", it sits
// in "Stiffness". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_NuU : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_NuU, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_NuU_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_NuU_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_NuU();

}  // namespace qvx
