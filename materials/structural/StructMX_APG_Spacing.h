// The parameter group of the out-of-plane spacing of structural elements. Depends on TCommonMX_APG_ClientGeometry, in
// this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Spacing : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Spacing, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void StructMX_APG_Register_Spacing();

}  // namespace qvx
