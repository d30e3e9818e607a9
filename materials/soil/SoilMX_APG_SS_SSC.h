// The parameter group of the parameters shared by Soft Soil and Soft Soil Creep. Depends on TSoilMX_APG_Initial,
// TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR,
// TSoilMX_APG_User_Strength, TSoilMX_APG_User_Miscellaneous, TSoilMX_APG_User_MiscellaneousDefaults, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SS_SSC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SS_SSC, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The defaults switch, ν_ur and K0nc typed.
class TSoilMX_APG_SS_SSC_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SS_SSC_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The switch, the slope M of the critical state line from K0nc, ν_ur and
// λ*/κ*, the in-situ K0, ν_ur, K0nc (1 − sin φ with defaults), the user-facing
// aliases and the undrained values of G_ref = 3 (p_ref/κ*) (1 − 2ν_ur) / (2 (1 + ν_ur)).
class TSoilMX_APG_SS_SSC_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SS_SSC_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_SS_SSC_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SS_SSC_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_SS_SSC_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SS_SSC_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// K0nc is typed only with the defaults off.
class TSoilMX_APG_SS_SSC_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_SS_SSC_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// The slope of the critical state line of Soft Soil from K0nc, ν_ur and
// r = λ*/κ*: 3 √c with d = (1 + 2K0)(1 − 2ν) r − (1 − K0)(1 + ν) and
// c = (1 − K0)² / (1 + 2K0)² + (1 − K0)(1 − 2ν)(r − 1) / d; 0 for d zero or c < 0.
double SoftSoilCslSlope(double AK0nc, double ANuUr, double ALambdaKappaRatio);

// Registers the group's companions and relations.
void SoilMX_APG_Register_SS_SSC();

}  // namespace qvx
