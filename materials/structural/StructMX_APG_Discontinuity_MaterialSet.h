// The parameter group of the identity of a discontinuity material. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Discontinuity_MaterialSet : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Discontinuity_MaterialSet, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_Discontinuity_MaterialSet();

}  // namespace qvx
