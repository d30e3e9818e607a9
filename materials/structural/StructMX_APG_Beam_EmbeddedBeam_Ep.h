// The parameter group of the plastic strength of beams and embedded beams. Depends on TCommonMX_APG_ClientGeometry,
// TStructMX_APG_BeamProperties, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Beam_EmbeddedBeam_Ep : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Beam_EmbeddedBeam_Ep, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_Beam_EmbeddedBeam_Ep();

}  // namespace qvx
