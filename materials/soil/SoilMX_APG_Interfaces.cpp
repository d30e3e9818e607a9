#include "materials/soil/SoilMX_APG_Interfaces.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"

namespace qvx {

void TSoilMX_APG_Interfaces::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_MaterialSet>(AEnumProc);
}

void SoilMX_APG_Register_Interfaces() {}

}  // namespace qvx
