// The increase of cohesion with depth "cInc" of Hardening Soil, HS small and
// Mohr-Coulomb soils, under the name that fits the drainage type: "cInc"
// (non-porous), "CIncDrainedUndrainedA" (alias) or "sUInc" (undrained B and
// C); "zzzCIncOutput" for the result side. Depends on TSoilMX_APG_MaterialSet.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Strength_HS_HSS_MC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Strength_HS_HSS_MC, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_Strength_HS_HSS_MC_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Strength_HS_HSS_MC_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Strength_HS_HSS_MC_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Strength_HS_HSS_MC_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Strength_HS_HSS_MC_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Strength_HS_HSS_MC_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Strength_HS_HSS_MC_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Strength_HS_HSS_MC_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Strength_HS_HSS_MC_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Strength_HS_HSS_MC_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// The companions, then the relations of the three names and of "zzzCIncOutput".
void SoilMX_APG_Register_Strength_HS_HSS_MC();

}  // namespace qvx
