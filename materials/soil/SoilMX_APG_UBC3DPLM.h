// The parameter group of the parameters of the UBC3D liquefaction model. Depends on TSoilMX_APG_Initial,
// TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_MiscellaneousDefaults, TSoilMX_APG_User_Stiffness, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_UBC3DPLM : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_UBC3DPLM, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The modulus numbers and exponents, the friction angles, cohesion, tensile
// strength, the blow count, the defaults switch and the four advanced factors.
class TSoilMX_APG_UBC3DPLM_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_UBC3DPLM_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The stored values shown, the advanced factors at their defaults while the
// switch is on, K_ref = k_B p_ref, K0 = 1 − sin φ_p and the undrained values of
// G_ref = p_ref k_G and ν = (3K − 2G) / (2 (3K + G)) held to 0 … 0.45.
class TSoilMX_APG_UBC3DPLM_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_UBC3DPLM_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_UBC3DPLM_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_UBC3DPLM_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_UBC3DPLM_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_UBC3DPLM_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_UBC3DPLM();

}  // namespace qvx
