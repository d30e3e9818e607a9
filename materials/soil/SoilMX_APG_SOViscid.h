// The parameter group of the viscid Sekiguchi-Ohta model's own parameters. Depends on TSoilMX_APG_GeneralProperties,
// TSoilMX_APG_SOI_SOV, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SOV_SSC, TSoilMX_APG_User_CreepDeformation, in this
// order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOViscid : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOViscid, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// α*, the rate parameter and τ0 typed.
class TSoilMX_APG_SOViscid_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SOViscid_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// λ*, κ* and α* (standard way), C_α, C_c and C_s (alternative way), "UseAlternatives",
// the rate parameter and τ0 (86400 s while the defaults are on).
class TSoilMX_APG_SOViscid_DerivedParametersConstructor : public TSoilMX_SoftSoilIndicesConstructor {
public:
  using TSoilMX_SoftSoilIndicesConstructor::TSoilMX_SoftSoilIndicesConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SOViscid_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_SOViscid_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SOViscid_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_SOViscid_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SOViscid_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// α* is typed in the standard way, C_α in the alternative one, τ0 only with the defaults off.
class TSoilMX_APG_SOViscid_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_SOViscid_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_SOViscid();

}  // namespace qvx
