// The collection of the groups every structural material but discontinuities
// holds: TStructMX_APG_MaterialSet, TCommonMX_APG_ClientGeometry. Like the
// roots it has no companions.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APGCollection_AllStructuralMaterials : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APGCollection_AllStructuralMaterials, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

}  // namespace qvx
