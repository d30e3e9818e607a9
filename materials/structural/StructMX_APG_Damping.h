// The parameter group of the Rayleigh damping of structural materials. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Damping : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Damping, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_Damping();

}  // namespace qvx
