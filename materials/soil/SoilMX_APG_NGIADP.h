// The parameter group of the parameters of the NGI-ADP model. Depends on TCommonMX_APG_ClientGeometry,
// TSoilMX_APG_Initial, TSoilMX_APG_RefLevel, TSoilMX_APG_User_NuU, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_NGIADP : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_NGIADP, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The stiffness ratio, the failure strains, the active strength with its depth
// dependency, the strength ratios, τ0/s_u^A and ν_u.
class TSoilMX_APG_NGIADP_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_NGIADP_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The stored values shown, ν_u under its shared name, K0 (10^10 until typed),
// G_ref = (G_ur/s_u^A) s_u^A_ref, the triaxial failure strains 2/3 γ_f and the
// reference level under its 2D and 3D names.
class TSoilMX_APG_NGIADP_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_NGIADP_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_NGIADP_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_NGIADP_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_NGIADP_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_NGIADP_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// y_ref is shown in 2D, z_ref in 3D.
class TSoilMX_APG_NGIADP_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_NGIADP_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_NGIADP();

}  // namespace qvx
