// The parameter group of the parameters shared by Sekiguchi-Ohta inviscid and Soft Soil. Depends on
// TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_Intrinsic, TSoilMX_APG_SOI_SOV_SS_SSC, in this order. Its
// companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOI_SS : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOI_SS, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_SOI_SS();

}  // namespace qvx
