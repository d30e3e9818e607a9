// The parameter group of the soil's groundwater flow parameters: the classification data set, the SWCC model and
// its van Genuchten parameters, the soil classes and grain fractions, the saturated permeabilities with their
// void-ratio dependency and the limit of the unsaturated zone. Depends on TSoilMX_APG_GeneralPropertiesVoidRatio,
// TSoilMX_APG_MaterialSet, TCommonMX_APG_ClientGeometry, in this order. The stored parameters are here; what editors
// show of them joins the group's source as it is built.
#pragma once

#include "materials/framework/derived/GroundwaterMaterialXRegisters.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Groundwater : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Groundwater, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_Groundwater_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Groundwater_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Groundwater_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Groundwater_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The data set a soil material's stored selectors name (its root material's
// classification, sub or top soil and soil classes). A user-defined material
// has none: "Unable to find the groundwater data set mxsgctUserDefined".
const TGroundwaterParameters& SoilMX_GroundwaterDataSetOf(TQvxObject* AMaterial);

// Registers the group's companions.
void SoilMX_APG_Register_Groundwater();

}  // namespace qvx
