// The parameter group of the creep parameters shared by Soft Soil Creep and viscid Sekiguchi-Ohta. No dependencies.
#pragma once

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_SOV_SSC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_SOV_SSC, TMXAssociatedParameterGroup)
};

// C_α typed (the alternative input of both creep indices).
class TSoilMX_APG_SOV_SSC_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_SOV_SSC_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_SOV_SSC_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SOV_SSC_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Places C_α, which the model groups declare.
class TSoilMX_APG_SOV_SSC_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_SOV_SSC_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions and relations.
void SoilMX_APG_Register_SOV_SSC();

}  // namespace qvx
