#include "materials/soil/SoilMX_APG_SoftSoil.h"

#include "materials/soil/SoilMX_APG_GeneralProperties.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_SS_SSC.h"

namespace qvx {

void TSoilMX_APG_SoftSoil::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralProperties, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SS_SSC>(AEnumProc);
}

void SoilMX_APG_Register_SoftSoil() {}

}  // namespace qvx
