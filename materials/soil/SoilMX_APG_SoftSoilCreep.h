// The parameter group of the Soft Soil Creep model's own parameters. Depends on TSoilMX_APG_SOV_SSC,
// TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SS_SSC, TSoilMX_APG_User_CreepDeformation, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SoftSoilCreep : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SoftSoilCreep, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// μ* and τ0 typed.
class TSoilMX_APG_SoftSoilCreep_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SoftSoilCreep_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// λ*, κ* and μ* (standard way), C_α, C_c and C_s (alternative way), "UseAlternatives"
// (the creep index moves with the others) and τ0 (86400 s while the defaults are on).
class TSoilMX_APG_SoftSoilCreep_DerivedParametersConstructor : public TSoilMX_SoftSoilIndicesConstructor {
public:
  using TSoilMX_SoftSoilIndicesConstructor::TSoilMX_SoftSoilIndicesConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SoftSoilCreep_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_SoftSoilCreep_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SoftSoilCreep_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_SoftSoilCreep_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SoftSoilCreep_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// μ* is typed in the standard way, C_α in the alternative one, τ0 only with the defaults off.
class TSoilMX_APG_SoftSoilCreep_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_SoftSoilCreep_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_SoftSoilCreep();

}  // namespace qvx
