// The thermal resistance of discontinuities: the stored "ThermalResistance" in
// "Thermal" and its derived copy in "Parameters", shown in 2D models with
// thermal calculations only. Depends on TCommonMX_APG_ClientGeometry.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// Carries no data of its own. The classes below supply the parameters and are tied to it by the
// registration function.
class TStructMX_APG_Discontinuity_Thermal : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Discontinuity_Thermal, TMXAssociatedParameterGroup)
public:
  // Being static, this hides the base function instead of overriding it. The definition therefore
  // calls the inherited one explicitly, which keeps the dependencies of the base.
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Fills its declaration list from the same row table that the persistent organizer enumerates.
class TStructMX_APG_Discontinuity_Thermal_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  // The name is a literal, so renaming the class means changing it here as well.
  std::string ClassName() const override {
    return "TStructMX_APG_Discontinuity_Thermal_PersistentParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

// Inherits the base constructors because registration creates it with a reference constructor as
// its argument.
class TStructMX_APG_Discontinuity_Thermal_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Discontinuity_Thermal_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// Registered through its class type, not as an instance, like the other organizer and the
// configuration group.
class TStructMX_APG_Discontinuity_Thermal_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_Thermal_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Places the derived parameter from a table separate from the stored rows, which lets its category
// differ from the stored one.
class TStructMX_APG_Discontinuity_Thermal_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_Thermal_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Discontinuity_Thermal_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_Thermal_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "ThermalResistance": in 2D models with thermal calculations.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Discontinuity_Thermal();

}  // namespace qvx
