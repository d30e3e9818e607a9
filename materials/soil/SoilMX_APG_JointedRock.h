// The parameter group of the parameters of the Jointed Rock model. Depends on TCommonMX_APG_ClientGeometry,
// TSoilMX_APG_Initial, TSoilMX_APG_Intrinsic, TSoilMX_APG_UndrainedBehaviour, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_JointedRock : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_JointedRock, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The anisotropic stiffness of the intact rock and up to three planes with
// their strength, orientation and tension cut-off.
class TSoilMX_APG_JointedRock_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_JointedRock_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The stored values shown, each plane's φ and ψ linked to the soil's peak
// angles until typed, K_ref and G_t of E_t and ν_nt, K0 0.5 and the undrained
// values of G_t and ν_nt.
class TSoilMX_APG_JointedRock_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_JointedRock_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_JointedRock_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_JointedRock_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_JointedRock_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_JointedRock_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// A plane's values are shown up to the number of planes, the second angles in
// 3D only; a tensile strength is typed with its cut-off on.
class TSoilMX_APG_JointedRock_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_JointedRock_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_JointedRock();

}  // namespace qvx
