// The unit weight of beams, embedded beams and plates. Stored and shown:
// "Gamma" (volumetric weight, at least 0, no default), in "UnitWeights".
// No dependencies, rules or relations.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// It overrides no dependency enumeration, unlike the groups that build on others, so it adds no
// dependencies of its own.
class TStructMX_APG_Gamma : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Gamma, TMXAssociatedParameterGroup)
};

// Declares the stored side. The inherited constructors let it be built without arguments at
// registration.
class TStructMX_APG_Gamma_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  // The name is a literal here, whereas the organizers pass theirs to a macro, so a rename of the
  // class must be repeated by hand.
  std::string ClassName() const override { return "TStructMX_APG_Gamma_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// Declares the shown side. It needs the inherited constructor that takes a reference constructor,
// because the registered factory passes one in.
class TStructMX_APG_Gamma_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Gamma_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// Places the stored value, with the category taken from the same row that declares it.
class TStructMX_APG_Gamma_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Gamma_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Places the shown value from a separate table, so a new category has to be entered there as well.
class TStructMX_APG_Gamma_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Gamma_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions.
void StructMX_APG_Register_Gamma();

}  // namespace qvx
