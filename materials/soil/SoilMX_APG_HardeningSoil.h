// The parameter group of the parameters of the Hardening Soil model. Depends on TSoilMX_APG_MCFailureCriteria,
// TSoilMX_APG_Initial, TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR,
// TSoilMX_APG_User_Stiffness, TSoilMX_APG_User_StiffnessAlternatives, TSoilMX_APG_User_Miscellaneous,
// TSoilMX_APG_User_MiscellaneousDefaults, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"
#include "runtime/Exceptions.h"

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

QVX_DECLARE_EXCEPTION(ESoilMX_APG_HardeningSoil_DerivedParametersConstructor, Exception);

// The stiffness as the user sees it: the moduli typed ("Standard"), computed
// from the compression and swelling indices ("Alternatives") or from the soil
// parameters; the indices the other way round. An unset E_oed reads E_50 and an
// unset E_ur 3 E_50. Writing a modulus selects "Standard", writing an index
// "Alternatives", each first keeping the other way's shown values.
class TSoilMX_APG_HardeningSoil_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_HardeningSoil_DerivedParametersConstructor"; }

  // The modulus of ADirectName in the standard way, else AAlternative's; an
  // answer of zero reads AFactor times the stored E_50.
  static TGetIPDoubleValue GetHSModulusFunction(const std::string& ADirectName, TGetIPDoubleValue AAlternative,
                                                double AFactor);
  // Selects the standard way, then stores the value under ADirectName.
  static TSetIPDoubleValue SetHSModulusFunction(const std::string& ADirectName);
  static TGetIPDoubleValue E50Alternative();
  static TGetIPDoubleValue EoedAlternative();
  static TGetIPDoubleValue EurAlternative();
  static TGetIPDoubleValue CcGetter();
  static TGetIPDoubleValue CsGetter();

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_HardeningSoil_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_HardeningSoil_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_HardeningSoil_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_HardeningSoil_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Which stiffness values may be typed: by the input way, the defaults switch
// and the dilatancy cut-off.
class TSoilMX_APG_HardeningSoil_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_HardeningSoil_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions.
void SoilMX_APG_Register_HardeningSoil();

}  // namespace qvx
