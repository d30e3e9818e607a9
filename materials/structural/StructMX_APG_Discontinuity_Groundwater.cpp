#include "materials/structural/StructMX_APG_Discontinuity_Groundwater.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Discontinuity_MaterialSet.h"

namespace qvx {

void TStructMX_APG_Discontinuity_Groundwater::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Discontinuity_MaterialSet>(AEnumProc);
}

void StructMX_APG_Register_Discontinuity_Groundwater() {}

}  // namespace qvx
