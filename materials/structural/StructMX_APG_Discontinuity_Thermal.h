// The parameter group of the thermal properties of discontinuities. Depends on TCommonMX_APG_ClientGeometry, in this
// order. Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Discontinuity_Thermal : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Discontinuity_Thermal, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_Discontinuity_Thermal();

}  // namespace qvx
