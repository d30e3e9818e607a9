// The parameter group of the inviscid Sekiguchi-Ohta model's own parameters. Depends on TSoilMX_APG_SOI_SOV,
// TSoilMX_APG_SOI_SOV_SS_SSC, in this order.
#pragma once

#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOInviscid : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOInviscid, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// λ* and κ*, typed in the standard way, else computed from C_c, C_s and
// e_init; "UseAlternatives".
class TSoilMX_APG_SOInviscid_DerivedParametersConstructor : public TSoilMX_SoftSoilIndicesConstructor {
public:
  using TSoilMX_SoftSoilIndicesConstructor::TSoilMX_SoftSoilIndicesConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SOInviscid_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// Registers the group's companions.
void SoilMX_APG_Register_SOInviscid();

}  // namespace qvx
