// The unit weights of every soil. Stored: "GammaInputMethod" (direct or
// derived, read-only and hidden), "GammaUnsatDirect", "GammaSatDirect" and
// "SaturationAssumedDirect". Derived, in "UnitWeights": "rhoPoreFluid" (the
// project's water density), the method, "SaturationAssumed" (computed back from
// a typed gamma_unsat; writing it switches to derived unit weights and updates
// the water content), "gammaUnsat" and "gammaSat" (typed, or from porosity,
// particle density, saturation and gravity; gamma_sat is gamma_unsat and
// read-only for undrained C and non-porous soils). Depends on
// TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_ProjectParameters,
// TSoilMX_APG_Intrinsic, TSoilMX_APG_MaterialSet, in this order.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_GeneralProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_GeneralProperties, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_GeneralProperties_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_GeneralProperties_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_GeneralProperties_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_GeneralProperties_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_GeneralProperties_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_GeneralProperties_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_GeneralProperties_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_GeneralProperties_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_GeneralProperties_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_GeneralProperties_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "gammaSat": editable in drained, undrained A and undrained B soils.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// The companions, the rule class, then the relations of the pore fluid's
// density, the saturation and both unit weights.
void SoilMX_APG_Register_GeneralProperties();

}  // namespace qvx
