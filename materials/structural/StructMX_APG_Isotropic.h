// Whether a geogrid or plate material is isotropic. Stored and shown:
// "Isotropic" (true by default), in "Properties". The geogrid and plate
// groups read it to let their second-direction values follow the first ones.
// No dependencies, rules or relations.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Isotropic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Isotropic, TMXAssociatedParameterGroup)
};

class TStructMX_APG_Isotropic_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Isotropic_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Isotropic_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Isotropic_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Isotropic_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Isotropic_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Isotropic_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Isotropic_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions.
void StructMX_APG_Register_Isotropic();

}  // namespace qvx
