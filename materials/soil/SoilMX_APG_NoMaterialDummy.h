// The parameter group of the placeholder group of soils without a material model. No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_NoMaterialDummy : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_NoMaterialDummy, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void SoilMX_APG_Register_NoMaterialDummy();

}  // namespace qvx
