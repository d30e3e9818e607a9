// The parameter group of the interface strength parameters. No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Interfaces_StrengthParameters : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Interfaces_StrengthParameters, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void SoilMX_APG_Register_Interfaces_StrengthParameters();

}  // namespace qvx
