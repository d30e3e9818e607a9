// The parameter group of the stiffness of embedded beams with an M-kappa diagram. Depends on
// TStructMX_APG_BeamProperties, TStructMX_APG_EmbeddedBeam_Plate_EpMK, in this order. Its companions join the group's
// source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_EmbeddedBeam_EpMK_E : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_EmbeddedBeam_EpMK_E, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_EmbeddedBeam_EpMK_E();

}  // namespace qvx
