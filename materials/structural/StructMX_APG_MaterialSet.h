// The parameter group of the identity of a structural material: number, name, colour, comments, material type. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_MaterialSet : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_MaterialSet, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_MaterialSet();

}  // namespace qvx
