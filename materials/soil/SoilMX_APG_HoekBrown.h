// The parameter group of the Hoek-Brown rock model: the intact rock's uniaxial
// compressive strength |σ_ci|, m_i, GSI and the disturbance D, the rock-mass
// constants m_b, s and a derived from them (or typed, by the determination),
// the rock mass's tensile and compressive strengths, ψ_max and σ_ψ, and the
// tension cut-off. Writing m_b, s or a switches to typed constants, fixing
// the other two at their typed values. Depends on TSoilMX_APG_Initial,
// TSoilMX_APG_Intrinsic, TSoilMX_APG_Tension, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_HoekBrown : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_HoekBrown, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_HoekBrown_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_HoekBrown_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_HoekBrown_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_HoekBrown_DerivedParametersConstructor"; }

  // The rock-mass constants and strengths from the material's derived values.
  static TGetIPDoubleValue GetMBGetter();
  static TGetIPDoubleValue GetSGetter();
  static TGetIPDoubleValue GetAGetter();
  static TGetIPDoubleValue GetSigmaTGetter();
  static TGetIPDoubleValue GetSigmaCGetter();

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_HoekBrown_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_HoekBrown_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_HoekBrown_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_HoekBrown_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// m_b, s and a editable only when typed; GSI, m_i and D shown only when derived.
class TSoilMX_APG_HoekBrown_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_HoekBrown_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// The companions, then the relations.
void SoilMX_APG_Register_HoekBrown();

}  // namespace qvx
