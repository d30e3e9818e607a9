// The parameter group of the soil's groundwater flow parameters: the classification data set, the SWCC model and
// its van Genuchten parameters, the soil classes and grain fractions, the saturated permeabilities with their
// void-ratio dependency and the limit of the unsaturated zone. Depends on TSoilMX_APG_GeneralPropertiesVoidRatio,
// TSoilMX_APG_MaterialSet, TCommonMX_APG_ClientGeometry, in this order. The derived parameters decide, from the
// stored selectors, whether a value comes from the data set, a formula or a direct store; the rules hide what does
// not apply to the classification, fitting method, drainage type and model dimension.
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

class TSoilMX_APG_Groundwater_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Groundwater_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;

private:
  void InitializeModel();
  void InitializeModelParameters();
  void InitializeSoilClassesAndFractions();
  void InitializePermeabilities();
};

class TSoilMX_APG_Groundwater_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Groundwater_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_Groundwater_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_Groundwater_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
  // The fitting methods a classification offers, and the defaults methods.
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;

  // Hidden (read-only) unless the stored classification is one of the set.
  static TVisibilityFunction GetSoilTypeVisibilityFunction(EnumSet<TMXSoil_GroundwaterClassificationType> ATypes);
  static TMutabilityFunction GetSoilTypeMutabilityFunction(EnumSet<TMXSoil_GroundwaterClassificationType> ATypes);
  // Hidden unless the classification is one of the set and the stored fitting method one of the other.
  static TVisibilityFunction GetSoilTypeModelTypeVisibilityFunction(
      EnumSet<TMXSoil_GroundwaterClassificationType> ATypes, EnumSet<TMXSoil_SWCCFittingMethod> AMethods);
  // Hidden unless Staring with that sub or top soil.
  static TVisibilityFunction GetSubTopSoilVisibilityFunction(TMXSoil_SubsoilTopSoil ASubTopSoil);
  // Hidden for a user-defined material and while defaults are off.
  static TVisibilityFunction GetGroundwaterDefaultsMethodVisibilityFunc();
  // Hidden for Staring, user-defined, and Standard or Hypres of class Organic.
  static TVisibilityFunction GetSoilFractionVisibilityFunction();
};

// The data set a soil material's stored selectors name (its root material's
// classification, sub or top soil and soil classes). A user-defined material
// has none: "Unable to find the groundwater data set mxsgctUserDefined".
const TGroundwaterParameters& SoilMX_GroundwaterDataSetOf(TQvxObject* AMaterial);

// Registers the group's companions, relations and the alias of the porosity.
void SoilMX_APG_Register_Groundwater();

}  // namespace qvx
