// The material-set group of structural materials (all but discontinuities):
// what identifies a material and its material type. Stored: "MaterialType".
// Derived, in this order: "Colour", "IdentificationNumber" (hidden, read-only,
// 0 to 2147483647), "Identification" (renamed inside one undo snapshot),
// "MXComments" (also known as "Comments") and "MaterialType" (a mirror of the
// stored one, offering the types registered for the material's class; it
// survives a rebuild of the collections). No dependencies, no relations.
#pragma once

#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_MaterialSet : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_MaterialSet, TMXAssociatedParameterGroup)
};

class TStructMX_APG_MaterialSet_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_MaterialSet_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_MaterialSet_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_MaterialSet_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_MaterialSet_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_MaterialSet_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_MaterialSet_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_MaterialSet_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
  // "MaterialType" keeps its value when the collections are made again.
  void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const override;
};

class TStructMX_APG_MaterialSet_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_MaterialSet_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "MaterialType": the types with a root group registered for the material's class.
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;
};

// The identity every material set shows: "Colour", "IdentificationNumber",
// "Identification", "MXComments". The group's registration makes "Comments"
// an alias of "MXComments".
void AddDerivedMaterialSetDecelerations(TQvxIntrinsicPropertyDeclarationList* AList);

// Registers the group's companions.
void StructMX_APG_Register_MaterialSet();

}  // namespace qvx
