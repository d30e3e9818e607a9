// The parameter group of the parameters of the Hardening Soil model. Depends on TSoilMX_APG_MCFailureCriteria,
// TSoilMX_APG_Initial, TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR,
// TSoilMX_APG_User_Stiffness, TSoilMX_APG_User_StiffnessAlternatives, TSoilMX_APG_User_Miscellaneous,
// TSoilMX_APG_User_MiscellaneousDefaults, in this order. Its stored parameters are built; its derived parameters,
// relations and rules join the group's source as they are built.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_HardeningSoil : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_HardeningSoil, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The stored parameters: the modulus method, the three reference moduli typed
// directly, the unloading-reloading Poisson's ratio, the reference pressure,
// the power m, the compression and swelling indices, the defaults switch with
// K0nc and Rf, the interface thickness and the dilatancy cut-off.
class TSoilMX_APG_HardeningSoil_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_HardeningSoil_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_HardeningSoil_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_HardeningSoil_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions.
void SoilMX_APG_Register_HardeningSoil();

}  // namespace qvx
