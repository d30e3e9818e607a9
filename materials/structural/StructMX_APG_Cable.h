// The area and bond of cables. Stored: "FullyBonded" (default false),
// "BondStrengthDistributionDirect", "CohesiveStrengthBondDirect",
// "PhiBondDirect", "MultiLinearStrength" (TIPMultiLinearShearStrengthTable,
// default rows (0, 0, 0) and (1, 1000, 0)), "FailureSurfacePerimeterDirect",
// "PerimeterDirect", all in "BondStrength"; "KnBond" (default 1e13, read-only,
// not published) and "KsBond" in "BondStiffness". Derived: the cross-section
// choice of TStructMX_APG_BeamCableProperties and the area "A" (of a solid
// circle or tube, or the direct value) in "Properties", then the bond: a fully
// bonded cable shows a uniform strength distribution, cohesive strength 1e15,
// friction angle 89 degrees and perimeter 1e10 and keeps the entered values for
// when it is released; a predefined failure surface of a circular section has
// the perimeter pi D. Cables offer the solid circle and the tube. Depends on
// TStructMX_APG_BeamCableProperties.
#pragma once

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/structural/StructMXGroupPattern.h"
#include "objects/QvxIPDerivedExternal.h"

namespace qvx {

class TStructMX_APG_Cable : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Cable, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Cable_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Cable_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Cable_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Cable_DerivedParametersConstructor"; }

  // The area of a predefined section: pi D^2 / 4 of a solid circle, pi (D^2 - (D - 2t)^2) / 4 of a tube;
  // EStructuralMaterialXDerivedParametersConstructor "Unexpected predefined cross section type during
  // calculation of A." for another shape.
  static double CableArea(TMXStructural_PredefinedCrossSectionType AType, double AD, double At);
  static TGetIPDoubleValue CableAGetter();
  // Uniform when fully bonded, else the stored choice; the setter stores it.
  static TGetIPEnumerationIntValue BondStrengthDistributionGetter();
  static TSetIPEnumerationIntValue BondStrengthDistributionSetter();
  // User-defined for a user-defined section, else the stored choice; the setter stores it.
  static TGetIPEnumerationIntValue FailureSurfacePerimeterGetter();
  static TSetIPEnumerationIntValue FailureSurfacePerimeterSetter();
  // 1e10 when fully bonded; pi D for a predefined failure surface of a solid
  // circle or a tube; else the stored "PerimeterDirect".
  static TGetIPDoubleValue PerimeterGetter();

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Cable_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Cable_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Cable_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Cable_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Cable_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Cable_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "CohesiveStrengthBond", "PhiBond": not fully bonded with a uniform
  // distribution; "MultiLinearStrength": not fully bonded with a multi-linear one;
  // "FailureSurfacePerimeter", "Perimeter": not fully bonded.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // "A": a user-defined section; "BondStrengthDistribution": not fully bonded;
  // "CohesiveStrengthBond", "PhiBond": not fully bonded, uniform;
  // "FailureSurfacePerimeter": not fully bonded, predefined section; "Perimeter":
  // a user-defined failure surface.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
  // "PredefinedCrossSectionType": the solid circle and the tube.
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Cable();

}  // namespace qvx
