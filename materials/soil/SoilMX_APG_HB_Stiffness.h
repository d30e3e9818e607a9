// The stiffness of the Hoek-Brown model: the rock mass's Young's modulus E_rm,
// a second name of the elastic shear modulus (E_rm = 2 G (1 + ν)). Depends on
// TSoilMX_APG_Elastic_HB_LE_MC.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_HB_Stiffness : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_HB_Stiffness, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_HB_Stiffness_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_HB_Stiffness_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_HB_Stiffness_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_HB_Stiffness_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The companions, then the relation.
void SoilMX_APG_Register_HB_Stiffness();

}  // namespace qvx
