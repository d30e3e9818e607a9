// The parameter group of the properties of anchors: axial stiffness and spacing. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_AnchorProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_AnchorProperties, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_AnchorProperties();

}  // namespace qvx
