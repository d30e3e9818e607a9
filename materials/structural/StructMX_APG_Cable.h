// The parameter group of the properties of cables. Depends on TStructMX_APG_BeamCableProperties, in this order.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Cable : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Cable, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_Cable();

}  // namespace qvx
