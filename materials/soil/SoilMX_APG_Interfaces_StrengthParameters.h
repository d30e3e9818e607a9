// The strength reduction of the interfaces assigned to a soil: rigid (both
// factors 1), a typed R_inter (the residual factor the same), or a typed R_inter
// with its own residual factor. A write within 0.001 of the shown factor
// stores nothing. No dependencies.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Interfaces_StrengthParameters : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Interfaces_StrengthParameters, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_Interfaces_StrengthParameters_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override {
    return "TSoilMX_APG_Interfaces_StrengthParameters_PersistentParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Interfaces_StrengthParameters_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override {
    return "TSoilMX_APG_Interfaces_StrengthParameters_DerivedParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Interfaces_StrengthParameters_PersistentParametersOrganizer
    : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Interfaces_StrengthParameters_PersistentParametersOrganizer,
               TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Interfaces_StrengthParameters_DerivedParametersOrganizer
    : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Interfaces_StrengthParameters_DerivedParametersOrganizer,
               TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Interfaces_StrengthParameters_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Interfaces_StrengthParameters_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "From Eoed" and "Direct" for user-defined models, else "Derived" and "Direct".
  static TValidEnumsFunction GetInterfacesStiffnessMethodValidEnumsFunction();
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;
};

// The companions, then the relations.
void SoilMX_APG_Register_Interfaces_StrengthParameters();

}  // namespace qvx
