// The parameter group of the unit weight of structural materials. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Gamma : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Gamma, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_Gamma();

}  // namespace qvx
