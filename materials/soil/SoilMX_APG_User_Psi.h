// The category group of the dilatancy angle: whichever model declares "psi", it sits
// in "Shear". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_Psi : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_Psi, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_Psi_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_Psi_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_Psi();

}  // namespace qvx
