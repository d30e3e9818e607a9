// The parameter group of the bending stiffness of plates with an M-kappa diagram. Depends on
// TStructMX_APG_EmbeddedBeam_Plate_EpMK, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Plate_EpMK : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Plate_EpMK, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_Plate_EpMK();

}  // namespace qvx
