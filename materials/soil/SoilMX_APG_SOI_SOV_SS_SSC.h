// The parameter group of the parameters shared by the soft soil and Sekiguchi-Ohta models. Depends on
// TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_Intrinsic, TSoilMX_APG_User_Stiffness,
// TSoilMX_APG_User_StiffnessAlternatives, in this order. Its companions join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOI_SOV_SS_SSC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOI_SOV_SS_SSC, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Registers the group's companions.
void SoilMX_APG_Register_SOI_SOV_SS_SSC();

}  // namespace qvx
