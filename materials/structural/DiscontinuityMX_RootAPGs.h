// The root groups of discontinuities: one per material type, each naming the
// groups a material of that type consists of (no companions).
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// TStructMX_APG_Discontinuity_Groundwater, TStructMX_APG_Discontinuity_MaterialSet,
// TStructMX_APG_Discontinuity_Thermal, TCommonMX_APG_ClientGeometry.
class TDiscontinuityMX_RootAPG_NoMaterialModel : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TDiscontinuityMX_RootAPG_NoMaterialModel, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APG_Discontinuity_Groundwater, TStructMX_APG_Discontinuity_MaterialSet, TStructMX_APG_Discontinuity_MC,
// TStructMX_APG_Discontinuity_Thermal, TCommonMX_APG_ClientGeometry.
class TDiscontinuityMX_RootAPG_MohrCoulomb : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TDiscontinuityMX_RootAPG_MohrCoulomb, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

}  // namespace qvx
