// The parameter group of the properties of embedded beams. Depends on TCommonMX_APG_ClientGeometry,
// TStructMX_APG_BeamProperties, TStructMX_APG_Spacing, in this order. Its companions join the group's source as they
// are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_EmbeddedBeamProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_EmbeddedBeamProperties, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_EmbeddedBeamProperties();

}  // namespace qvx
