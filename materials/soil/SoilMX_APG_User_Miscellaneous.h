// The category group of K0 for normal consolidation: whichever model declares "K0NC", it sits
// in "Miscellaneous". The group declares nothing and has no dependencies; its derived
// organizer is its only companion.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_User_Miscellaneous : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_User_Miscellaneous, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_User_Miscellaneous_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_User_Miscellaneous_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the derived organizer.
void SoilMX_APG_Register_User_Miscellaneous();

}  // namespace qvx
