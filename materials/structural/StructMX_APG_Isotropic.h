// The parameter group of whether a geogrid or plate material is isotropic. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Isotropic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Isotropic, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_Isotropic();

}  // namespace qvx
