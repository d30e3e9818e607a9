// The transmissivity of discontinuities. Stored, not published:
// "TransmissivityDirect" and "TransmissivitySecondaryDirect". Derived, in
// "DiscontinuityGroundwater": "TransmissivityPrimary" (not published; writing
// it in a 2D model writes the secondary value too), its copies
// "TransmissivityPrimary2D" (T, shown in 2D models) and
// "TransmissivityPrimary3D" (T_1, shown in 3D models), and
// "TransmissivitySecondary" (T_2, shown in 3D models). A non-porous
// discontinuity reads 0 for all of them, read-only, and keeps the stored values.
// Depends on TCommonMX_APG_ClientGeometry, TStructMX_APG_Discontinuity_MaterialSet,
// in this order.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Discontinuity_Groundwater : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Discontinuity_Groundwater, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Discontinuity_Groundwater_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override {
    return "TStructMX_APG_Discontinuity_Groundwater_PersistentParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Discontinuity_Groundwater_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override {
    return "TStructMX_APG_Discontinuity_Groundwater_DerivedParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Discontinuity_Groundwater_PersistentParametersOrganizer
    : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_Groundwater_PersistentParametersOrganizer,
               TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Discontinuity_Groundwater_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_Groundwater_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Discontinuity_Groundwater_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_Groundwater_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // T in 2D, T_1 and T_2 in 3D models.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
  // Read-only unless drained.
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Discontinuity_Groundwater();

}  // namespace qvx
