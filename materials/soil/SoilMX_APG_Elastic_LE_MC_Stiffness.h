// Young's modulus of linear elastic and Mohr-Coulomb soils, E = 2 G (1 + nu),
// under the name that fits the drainage type: "ERef" (drained, undrained A and
// B), "ERefUndrainedC" and "ERefNonPorous" (aliases of "ERef"). Writing any of
// them sets "GRef" and keeps nu. Depends on TSoilMX_APG_Elastic_HB_LE_MC.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Elastic_LE_MC_Stiffness : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Elastic_LE_MC_Stiffness, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_Elastic_LE_MC_Stiffness_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Elastic_LE_MC_Stiffness_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Elastic_LE_MC_Stiffness_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Elastic_LE_MC_Stiffness_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Elastic_LE_MC_Stiffness_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Elastic_LE_MC_Stiffness_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// The companions, the relation of "ERef" and the drainage type configuring the views.
void SoilMX_APG_Register_Elastic_LE_MC_Stiffness();

}  // namespace qvx
