// The category group of the creep deformation time: whichever model declares "tau", it sits
// in "Mechanical". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_CreepDeformation : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_CreepDeformation, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_CreepDeformation_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_CreepDeformation_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_CreepDeformation();

}  // namespace qvx
