// The parameter group of the parameters of the UDCAM-S model. Depends on TSoilMX_APG_NGIADP, in this order.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_UDCAMS : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_UDCAMS, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Six of NGI-ADP's stored values under the cyclic-shear names of UDCAM-S.
class TSoilMX_APG_UDCAMS_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_UDCAMS_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_UDCAMS_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_UDCAMS_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// NGI-ADP's names of the six values are hidden.
class TSoilMX_APG_UDCAMS_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_UDCAMS_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_UDCAMS();

}  // namespace qvx
