// The interfaces assigned to a soil: how their stiffness is obtained
// (derived, typed k_n and k_s, or from E_oed for user-defined models), gap
// closure, the cross permeability with its hydraulic resistance (one day) and
// drainage conductivities (one in 2D, two in 3D), and the hidden contact
// parameters. Depends on TCommonMX_APG_ClientGeometry, TSoilMX_APG_MaterialSet,
// in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Interfaces : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Interfaces, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_Interfaces_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Interfaces_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Interfaces_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Interfaces_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Interfaces_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Interfaces_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Interfaces_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Interfaces_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Interfaces_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Interfaces_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "From Eoed" and "Direct" for user-defined models, else "Derived" and "Direct".
  static TValidEnumsFunction GetInterfacesStiffnessMethodValidEnumsFunction();
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;
};

// The companions, then the relations.
void SoilMX_APG_Register_Interfaces();

}  // namespace qvx
