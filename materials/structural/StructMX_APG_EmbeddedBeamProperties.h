// The soil-structure interaction of embedded beams. Stored: in
// "AxialSkinResistance" the distribution "AxialSkinResistance", "TSkinStartMax",
// "TSkinEndMax", the table "MultiLinearAxialSkinResistance" (default (0, 0),
// (1, 1000)) and "TMax" (default 1e15); in "LateralResistance" the distribution
// "LateralResistance", "TLatStartMax", "TLatEndMax" and the table
// "MultiLinearLateralResistance" (default (0, 0), (1, 1000)); in
// "BaseResistance" "FMax"; in "InterfaceStiffnessFactor" "DefaultValues"
// (default true) and the direct axial, lateral and base stiffness factors.
// Derived: each of them and the three stiffness factors, which while
// "DefaultValues" is on are F (L_spacing / D)^-0.75 (F 2.5 axial and lateral, 25
// base; D the diameter or width of a predefined section, sqrt(12 I / A) of a
// user-defined one; 0 for a zero spacing or D) and read-only. Writing one factor
// while the defaults are on keeps the other two at their shown values and
// switches to direct input. The lateral resistance and the stiffness factors are
// shown in 2D models only. Depends on TCommonMX_APG_ClientGeometry,
// TStructMX_APG_BeamProperties, TStructMX_APG_Spacing, in this order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_EmbeddedBeamProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_EmbeddedBeamProperties, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_EmbeddedBeamProperties_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override {
    return "TStructMX_APG_EmbeddedBeamProperties_PersistentParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_EmbeddedBeamProperties_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_EmbeddedBeamProperties_DerivedParametersConstructor"; }

  // F (L_spacing / D)^-0.75 of the material's section and spacing, 0 for a
  // zero spacing or D; EMXParametersConstructor "Unexpected predefined beam
  // type: %s" for a predefined rectangle, "Unexpected beam type: %s" for a
  // section type outside the enumeration.
  static double DefaultStiffnessFactor(TQvxObject* AObject, double ABase);

protected:
  // A stiffness factor: the default of ABase while "DefaultValues" is on, else
  // the stored ADirectName; writing it while the defaults are on first keeps
  // the other two factors at their shown values.
  void AddStiffnessFactorDeclaration(const std::string& AName, const std::string& ADirectName,
                                     const std::string& ACaption, double ABase);
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_EmbeddedBeamProperties_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeamProperties_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_EmbeddedBeamProperties_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeamProperties_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_EmbeddedBeamProperties_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeamProperties_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // The inputs of the chosen distributions; the lateral ones, "DefaultValues"
  // and the factors in 2D models only.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // The stiffness factors: editable while "DefaultValues" is off.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_EmbeddedBeamProperties();

}  // namespace qvx
