// The elastic parameters Hoek-Brown, linear elastic and Mohr-Coulomb soils
// share. Stored: the shear modulus "GRef" and Poisson's ratio "ElasticNu"
// (0 to 0.499). Derived: both (a new nu keeps Young's modulus), the undrained
// view "nuUndrainedC" of the same ratio, the hidden "nu" and "nuU" other groups
// place, the bulk modulus "KRef" (NaN at nu = 0.5) and the undrained
// coefficients "SkemptonB", "nuUEquivalent" and "Kwn" the undrained-behaviour
// group places. The drainage type shows "ElasticNu" or "nuUndrainedC".
// Depends on TSoilMX_APG_MaterialSet, TSoilMX_APG_UndrainedBehaviour,
// TSoilMX_APG_User_Nu, TSoilMX_APG_User_NuU, in this order.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Elastic_HB_LE_MC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Elastic_HB_LE_MC, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_Elastic_HB_LE_MC_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Elastic_HB_LE_MC_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Elastic_HB_LE_MC_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Elastic_HB_LE_MC_DerivedParametersConstructor"; }

  // K = 2 G (1 + nu) / (3 (1 - 2 nu)) of the stored "GRef" and "ElasticNu"; NaN at nu = 0.5.
  static double BulkModulusOf(TQvxObject* AObject);

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Elastic_HB_LE_MC_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Elastic_HB_LE_MC_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Elastic_HB_LE_MC_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Elastic_HB_LE_MC_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Elastic_HB_LE_MC_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Elastic_HB_LE_MC_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// The companions, then the relations (the undrained coefficients, "nu" and
// "nuU" as aliases of "ElasticNu" and "nuUndrainedC", the drainage type).
void SoilMX_APG_Register_Elastic_HB_LE_MC();

}  // namespace qvx
