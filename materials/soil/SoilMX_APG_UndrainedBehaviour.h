// How excess pore pressures of undrained soils are determined: the undrained
// Poisson's ratio (typed or from Skempton's B) or Biot's effective stress with
// alpha and K_w. Stored: the two methods and the typed K_w (5e8), alpha (1),
// nu_u (0.495) and B (0.978261). Derived: the methods, K_air and K_w0
// (constants), K_w and alpha by the method, K_s; the models' groups declare
// nu_u, B, K_w,ref/n and K_ref, which this group places and rules. Everything
// is hidden and read-only for undrained C and non-porous soils.
// Depends on TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_MaterialSet,
// in this order.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_UndrainedBehaviour : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_UndrainedBehaviour, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_UndrainedBehaviour_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_UndrainedBehaviour_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_UndrainedBehaviour_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_UndrainedBehaviour_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_UndrainedBehaviour_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_UndrainedBehaviour_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_UndrainedBehaviour_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_UndrainedBehaviour_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_UndrainedBehaviour_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_UndrainedBehaviour_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // Read-only for undrained C and non-porous soils, and unless the determination
  // is the nu_u definition with B typed (SkemptonB) or nu_u typed (nuUEquivalent).
  static TMutabilityFunction GetSkemptonBMutabilityGetter();
  static TMutabilityFunction GetNuUMutabilityGetter();
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// The companions, the relations of K_w, alpha and K_s, the rules, then the
// configuration relations.
void SoilMX_APG_Register_UndrainedBehaviour();

}  // namespace qvx
