// The Mohr-Coulomb strength of soils: cohesion, friction and dilatancy angles,
// tension cut-off and tensile strength. Stored: "cRef", the angles' methods and
// typed values ("PhiMethod", "PhiDirect", "PsiMethod", "PsiDirect"; an angle
// follows the soil's peak angle of the intrinsic group until one is typed),
// "TensionCutOff" (on) and "TensileStrength" (0). Derived, in "Shear": the
// cohesion under three names ("cRef" non-porous, "CRefDrainedUndrainedA",
// "sURef" undrained B and C) and the friction angle under three ("phi",
// "PhiDrainedUndrainedA", "phiU", read-only): the rules show the one name that
// fits the drainage type; in undrained B and C the friction angle reads 0. The
// dilatancy angle "MCPsi" (also as the hidden "psi"), "sinPhi", "sinPsi" and
// "zzzCRefOutput"; the tension group places the two tension parameters.
// Depends on TSoilMX_APG_Tension, TSoilMX_APG_Intrinsic,
// TSoilMX_APG_MaterialSet, TSoilMX_APG_User_Psi, in this order.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_MCFailureCriteria : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_MCFailureCriteria, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_MCFailureCriteria_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_MCFailureCriteria_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_MCFailureCriteria_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_MCFailureCriteria_DerivedParametersConstructor"; }

  // The friction (dilatancy) angle of the material: 0 in undrained B and C,
  // else the typed or the soil's peak angle by the method. Exception
  // "Undefined drainage type type: %d" or "Undefined phi method: %d" ("psi").
  static double FrictionAngleOf(TQvxObject* AObject, bool ADilatancy);

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_MCFailureCriteria_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_MCFailureCriteria_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_MCFailureCriteria_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_MCFailureCriteria_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_MCFailureCriteria_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_MCFailureCriteria_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// The companions, then the relations (the angles, their sines, "psi" with its
// alias "MCPsi", the drainage type configuring the views, "zzzCRefOutput").
void SoilMX_APG_Register_MCFailureCriteria();

}  // namespace qvx
