// The parameter group of the Mohr-Coulomb strength of discontinuities. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Discontinuity_MC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Discontinuity_MC, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_Discontinuity_MC();

}  // namespace qvx
