// The parameter group of the Mohr-Coulomb interface strength of models without Mohr-Coulomb strength. No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_MCFailureCriteriaInterfaces : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_MCFailureCriteriaInterfaces, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void SoilMX_APG_Register_MCFailureCriteriaInterfaces();

}  // namespace qvx
