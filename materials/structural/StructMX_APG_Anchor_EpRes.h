// The parameter group of the residual forces of anchors with residual strength. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Anchor_EpRes : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Anchor_EpRes, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_Anchor_EpRes();

}  // namespace qvx
