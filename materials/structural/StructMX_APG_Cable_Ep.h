// The parameter group of the plastic strength of cables. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Cable_Ep : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Cable_Ep, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_Cable_Ep();

}  // namespace qvx
