// The parameter group of the project quantities soils read (gravity, water weight). No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_ProjectParameters : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_ProjectParameters, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void SoilMX_APG_Register_ProjectParameters();

}  // namespace qvx
