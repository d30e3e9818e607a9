// The parameter group of the Rayleigh damping of soils. No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_GeneralPropertiesDamping : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_GeneralPropertiesDamping, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void SoilMX_APG_Register_GeneralPropertiesDamping();

}  // namespace qvx
