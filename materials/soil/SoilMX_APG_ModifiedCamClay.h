// The parameter group of the parameters of the Modified Cam-Clay model. Depends on TSoilMX_APG_Initial,
// TSoilMX_APG_Intrinsic, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR, TSoilMX_APG_User_Strength,
// TSoilMX_APG_User_Miscellaneous, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_ModifiedCamClay : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_ModifiedCamClay, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// λ, κ, ν_ur and M with its method.
class TSoilMX_APG_ModifiedCamClay_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_ModifiedCamClay_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// λ, κ, λ/κ, ν_ur, M (typed, or 6 sin φ_p / (3 − sin φ_p)), K0nc from the
// cubic of M, ν_ur and λ/κ, K_ref = (1 + e) 100 kN/m² / κ, the in-situ K0, the
// user-facing aliases and the undrained values of the model's G_ref.
class TSoilMX_APG_ModifiedCamClay_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_ModifiedCamClay_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_ModifiedCamClay_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_ModifiedCamClay_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_ModifiedCamClay_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_ModifiedCamClay_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_ModifiedCamClay();

}  // namespace qvx
