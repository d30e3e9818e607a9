// The shared parameter group of the Rayleigh damping shared by soil and structural materials. No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TCommonMX_APG_Damping : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TCommonMX_APG_Damping, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void CommonMX_APG_Register_Damping();

}  // namespace qvx
