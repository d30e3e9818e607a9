// The parameter group of the library, model and parameters of a user-defined soil model. Depends on
// TSoilMX_APG_Initial, TSoilMX_APG_Interfaces, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_UserDefined : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_UserDefined, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The chosen library and model, the interfaces' stiffness input, the undrained
// behaviour with ν_u, K_w and α_Biot.
class TSoilMX_APG_UserDefined_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_UserDefined_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The library and model choices (their value lists are the installed libraries
// and their models when the declarations are made; a choice resets and
// recreates the model's parameters), K0 and the stored values shown.
class TSoilMX_APG_UserDefined_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_UserDefined_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_UserDefined_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_UserDefined_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Also names the library and model choices as structure-changing.
class TSoilMX_APG_UserDefined_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_UserDefined_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
  void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const override;
};

// The interfaces' stiffness input is shown when taken from E_oed, the model
// choice once a library is chosen (offering that library's models), the
// undrained values by drainage type and undrained behaviour.
class TSoilMX_APG_UserDefined_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_UserDefined_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_UserDefined();

}  // namespace qvx
