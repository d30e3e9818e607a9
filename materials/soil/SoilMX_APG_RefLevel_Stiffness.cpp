#include "materials/soil/SoilMX_APG_RefLevel_Stiffness.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_RefLevel.h"

namespace qvx {

void TSoilMX_APG_RefLevel_Stiffness::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_RefLevel>(AEnumProc);
}

void SoilMX_APG_Register_RefLevel_Stiffness() {}

}  // namespace qvx
