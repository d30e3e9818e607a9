#include "materials/structural/DiscontinuityMX_RootAPGs.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Discontinuity_Groundwater.h"
#include "materials/structural/StructMX_APG_Discontinuity_MC.h"
#include "materials/structural/StructMX_APG_Discontinuity_MaterialSet.h"
#include "materials/structural/StructMX_APG_Discontinuity_Thermal.h"

namespace qvx {

void TDiscontinuityMX_RootAPG_NoMaterialModel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APG_Discontinuity_Groundwater, TStructMX_APG_Discontinuity_MaterialSet,
             TStructMX_APG_Discontinuity_Thermal, TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void TDiscontinuityMX_RootAPG_MohrCoulomb::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APG_Discontinuity_Groundwater, TStructMX_APG_Discontinuity_MaterialSet,
             TStructMX_APG_Discontinuity_MC, TStructMX_APG_Discontinuity_Thermal, TCommonMX_APG_ClientGeometry>(
      AEnumProc);
}

}  // namespace qvx
