// The cross section of beams and embedded beams. Stored, in "Properties":
// "Height", "Width", "I2Direct", "I3Direct" (the second moments of a
// user-defined section). Derived, in "Properties": the cross-section choice of
// TStructMX_APG_BeamCableProperties, "Height", "Width", and "A", "I2", "I3"
// (the direct values of a user-defined section, else those of the predefined
// shape; writing one makes the section user-defined), "I" (I2 under the name a 2D
// model shows); in "Stiffness", read-only and not published, the equivalent
// rectangular section "H2eq", "H3eq", "Aeq", "W2eq", "W3eq". "I" is shown in 2D
// models, "I2" and "I3" in 3D models. Beams offer the solid circle, tube and
// rectangle, embedded beams the solid circle, tube and square. Depends on
// TCommonMX_APG_ClientGeometry, TStructMX_APG_BeamCableProperties, in this
// order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_BeamProperties : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_BeamProperties, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_BeamProperties_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_BeamProperties_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_BeamProperties_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_BeamProperties_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_BeamProperties_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_BeamProperties_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_BeamProperties_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_BeamProperties_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_BeamProperties_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_BeamProperties_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "Height": a predefined rectangle; "Width": a predefined rectangle or
  // square; "I" in 2D models, "I2", "I3" in 3D models.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // "A", "I", "I2", "I3": editable for a user-defined section only (and "I"
  // only in 2D, "I2", "I3" only in 3D models).
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
  // "PredefinedCrossSectionType": the shapes of the material's class.
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_BeamProperties();

}  // namespace qvx
