// The parameter group of the cross-section properties beams and cables share. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_BeamCableProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_BeamCableProperties, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_BeamCableProperties();

}  // namespace qvx
