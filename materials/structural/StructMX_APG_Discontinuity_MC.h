// The stiffness and Mohr-Coulomb strength of discontinuities. Stored: the
// normal and shear stiffness, the strength method (default Peak), the cohesion,
// friction and dilatancy angles and the gap-closure switch (default on), the
// tensile strength (fixed at 0) and the flow type (fully permeable), both
// read-only and not published, and the residual strength factor "RSF (direct)"
// (0.01 to 1, default 1, not published). Derived: the same, the residual
// strength factor (1 for the Peak method, shown for Peak and Residual only) and
// "zzzCRefOutput", the cohesion again (not published). Depends on no other
// group.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Discontinuity_MC : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Discontinuity_MC, TMXAssociatedParameterGroup)
};

class TStructMX_APG_Discontinuity_MC_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Discontinuity_MC_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Discontinuity_MC_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Discontinuity_MC_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Discontinuity_MC_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_MC_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Discontinuity_MC_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_MC_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Discontinuity_MC_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Discontinuity_MC_IPConfigGroup, TMXIPConfigurationGroup)

public:
  // "ResidualStrengthFactor": for the Peak and Residual method only.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Discontinuity_MC();

}  // namespace qvx
