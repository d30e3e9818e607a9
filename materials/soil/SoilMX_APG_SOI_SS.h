// The parameter group of the parameters shared by Sekiguchi-Ohta inviscid and Soft Soil. Depends on
// TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_Intrinsic, TSoilMX_APG_SOI_SOV_SS_SSC, in this order.
#pragma once

#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOI_SS : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOI_SS, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// C_c and C_s, typed in the alternative way, else computed from λ*, κ* and
// e_init or taken from the soil intrinsics.
class TSoilMX_APG_SOI_SS_DerivedParametersConstructor : public TSoilMX_SoftSoilIndicesConstructor {
public:
  using TSoilMX_SoftSoilIndicesConstructor::TSoilMX_SoftSoilIndicesConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SOI_SS_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// Registers the group's companions.
void SoilMX_APG_Register_SOI_SS();

}  // namespace qvx
