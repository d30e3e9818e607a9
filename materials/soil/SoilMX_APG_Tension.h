// The parameter group of the tension cut-off and tensile strength. No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Tension : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Tension, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void SoilMX_APG_Register_Tension();

}  // namespace qvx
