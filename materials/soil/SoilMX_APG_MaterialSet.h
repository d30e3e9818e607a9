// The material-set group: what identifies a soil material and selects its
// behaviour. Stored: "DrainageType" (drained by default) and "SoilModel" (no
// default of its own; the soil model decides the material's root group).
// Derived, all in "MaterialSet": "SoilModel" and "DrainageType" (mirrors of the
// stored ones), "Colour", "IdentificationNumber" (hidden, read-only),
// "Identification" and "MXComments" (also known as "Comments"). "SoilModel" is
// the one structure-changing parameter: changing it changes the material's
// groups. Rules: the soil model is one of the 17 offered models; the drainage
// types a model allows (ValidDrainageTypes). "DrainageType" is configured by
// "SoilModel". No dependencies.
#pragma once

#include <vector>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_MaterialSet : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_MaterialSet, TMXAssociatedParameterGroup)
};

class TSoilMX_APG_MaterialSet_PersistentParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_MaterialSet_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_MaterialSet_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_MaterialSet_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_MaterialSet_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_MaterialSet_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  // "SoilModel", then "DrainageType" (drained).
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TSoilMX_APG_MaterialSet_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_MaterialSet_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
  // "SoilModel".
  void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const override;
};

class TSoilMX_APG_MaterialSet_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TSoilMX_APG_MaterialSet_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "SoilModel": the 17 offered models; "DrainageType": ValidDrainageTypes of the stored model.
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;

  // The drainage types a soil model allows, in value order: none for no
  // model; EConfiguratorException "Unexpected material type: %s" (the value's
  // identifier) for a value that is no model (the placeholders 16 to 99).
  static std::vector<TMXSoil_DrainageType> ValidDrainageTypes(TMXSoil_MaterialModel AModel);
};

// The texts of the 101 soil-model values, by ordinal, and of the 17 offered
// models in display order.
const std::vector<std::string>& SoilModelStrings();
const std::vector<std::string>& SoilModelVisualOrderStrings();

// The companions, then the configuration relation DrainageType <- SoilModel
// and the alias "Comments" of "MXComments".
void SoilMX_APG_Register_MaterialSet();

}  // namespace qvx
