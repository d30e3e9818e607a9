// The parameter group of the small-strain stiffness of the HS small model. No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_HSSmall : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_HSSmall, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void SoilMX_APG_Register_HSSmall();

}  // namespace qvx
