// The material set of discontinuities, which take it in place of the
// structural collection. Stored, in "DiscontinuityMaterialSet": "MaterialType"
// (captioned "Material model", no default) and "DrainageType" (default
// Drained). Derived, in "DiscontinuityMaterialSet": the identification number,
// the identification, "MaterialType" (None or Mohr-Coulomb), "DrainageType"
// (Drained or Non-porous for Mohr-Coulomb, nothing for None), the colour and the
// comments. Depends on no other group.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Discontinuity_MaterialSet : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Discontinuity_MaterialSet, TMXAssociatedParameterGroup)
};

class TStructMX_APG_Discontinuity_MaterialSet_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override {
    return "TStructMX_APG_Discontinuity_MaterialSet_PersistentParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Discontinuity_MaterialSet_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override {
    return "TStructMX_APG_Discontinuity_MaterialSet_DerivedParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Discontinuity_MaterialSet_PersistentParametersOrganizer
    : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_MaterialSet_PersistentParametersOrganizer,
               TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Discontinuity_MaterialSet_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_MaterialSet_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
  // "MaterialType" changes the groups of the material.
  void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const override;
};

class TStructMX_APG_Discontinuity_MaterialSet_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_MaterialSet_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "MaterialType": None and Mohr-Coulomb; "DrainageType": see
  // ValidDrainageTypes.
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;
  // No drainage type for None, both for Mohr-Coulomb; EConfiguratorException
  // "Unexpected material type: %s" for another type.
  static TEnumValuesInfo ValidDrainageTypes(TQvxMaterialX* AMaterialX);
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Discontinuity_MaterialSet();

}  // namespace qvx
