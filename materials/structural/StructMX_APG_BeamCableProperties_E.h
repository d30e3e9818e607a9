// Young's modulus of beams, elastic and elastoplastic embedded beams and cables:
// the derived "E" (pressure, at least 0) in "Stiffness", reading and writing the
// stored "EDirect" of TStructMX_APG_BeamCableProperties. No stored parameters of
// its own, no rules. Depends on TStructMX_APG_BeamCableProperties.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_BeamCableProperties_E : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_BeamCableProperties_E, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_BeamCableProperties_E_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_BeamCableProperties_E_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_BeamCableProperties_E_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_BeamCableProperties_E_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_BeamCableProperties_E();

}  // namespace qvx
