// The parameter group of the parameters of the concrete model. Depends on TSoilMX_APG_Initial, TSoilMX_APG_User_Psi,
// TSoilMX_APG_User_Nu, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Concrete : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Concrete, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Stiffness, compression and tension with their softening, ductility, and the
// time dependency with shrinkage and creep.
class TSoilMX_APG_Concrete_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Concrete_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The stored values shown, the time-dependent ones at their fixed values while
// their switch is off (the stored value kept), the peak strain written to all
// four ages, K0 = 1 − sin φ_max and the aliases ν and ψ.
class TSoilMX_APG_Concrete_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Concrete_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Concrete_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Concrete_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Concrete_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Concrete_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The early-age values are shown and typed with time dependency on, the peak
// strain with it off; the strength ratio only for CEB-FIP; shrinkage and creep
// values are typed with their switch on.
class TSoilMX_APG_Concrete_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Concrete_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // Shown and editable with time dependency on and the CEB-FIP strength function.
  static TVisibilityFunction GetFc1Fc28RatioVisibilityFunction();
  static TMutabilityFunction GetFc1Fc28RatioMutabilityFunction();
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_Concrete();

}  // namespace qvx
