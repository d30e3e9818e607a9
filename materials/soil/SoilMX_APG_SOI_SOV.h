// The parameter group of the parameters shared by the two Sekiguchi-Ohta models. Depends on TSoilMX_APG_Initial,
// TSoilMX_APG_Intrinsic, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR,
// TSoilMX_APG_User_Strength, TSoilMX_APG_User_Miscellaneous, TSoilMX_APG_User_MiscellaneousDefaults, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOI_SOV : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOI_SOV, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The defaults switch, the M method with M typed, ν_ur and K0nc typed.
class TSoilMX_APG_SOI_SOV_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SOI_SOV_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// The switch, M (typed, or 6 sin φ_p / (3 − sin φ_p)), the in-situ K0, ν_ur,
// K0nc (1 − 3M/(M + 6), at least 0.001, with defaults), the user-facing aliases
// and the undrained values of the model's G_ref.
class TSoilMX_APG_SOI_SOV_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SOI_SOV_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_SOI_SOV_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SOI_SOV_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_SOI_SOV_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SOI_SOV_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// K0nc is typed only with the defaults off.
class TSoilMX_APG_SOI_SOV_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_SOI_SOV_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_SOI_SOV();

}  // namespace qvx
