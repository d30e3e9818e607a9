// The shared parameter group of the client geometry (2D or 3D model) every soil and structural material reads. No dependencies.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TCommonMX_APG_ClientGeometry : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TCommonMX_APG_ClientGeometry, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void CommonMX_APG_Register_ClientGeometry();

}  // namespace qvx
