// The increase of stiffness with depth: the stored, unpublished "GInc" and
// Young's modulus' increase E_inc = 2 G_inc (1 + nu) under the name that fits
// the drainage type ("EInc", "EIncUndrainedC", "EIncNonPorous"). The user types
// E_inc; G_inc follows. Depends on TSoilMX_APG_Elastic_HB_LE_MC.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_ElasticInc : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_ElasticInc, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_ElasticInc_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_ElasticInc_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_ElasticInc_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_ElasticInc_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_ElasticInc_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_ElasticInc_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_ElasticInc_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_ElasticInc_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_ElasticInc_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_ElasticInc_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// The companions, then the relations of "EInc" and its views.
void SoilMX_APG_Register_ElasticInc();

}  // namespace qvx
