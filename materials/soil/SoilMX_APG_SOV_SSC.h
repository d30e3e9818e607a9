// The parameter group of the creep parameters shared by Soft Soil Creep and viscid Sekiguchi-Ohta. No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOV_SSC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOV_SSC, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void SoilMX_APG_Register_SOV_SSC();

}  // namespace qvx
