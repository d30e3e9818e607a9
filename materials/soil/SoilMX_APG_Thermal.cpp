#include "materials/soil/SoilMX_APG_Thermal.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_Groundwater.h"

namespace qvx {

void TSoilMX_APG_Thermal::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_Groundwater>(AEnumProc);
}

void SoilMX_APG_Register_Thermal() {}

}  // namespace qvx
