#include "materials/soil/SoilMX_APG_NGIADP.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_RefLevel.h"
#include "materials/soil/SoilMX_APG_User_NuU.h"

namespace qvx {

void TSoilMX_APG_NGIADP::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                               const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_Initial, TSoilMX_APG_RefLevel, TSoilMX_APG_User_NuU>(AEnumProc);
}

void SoilMX_APG_Register_NGIADP() {}

}  // namespace qvx
