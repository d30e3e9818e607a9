// The void-ratio alias group: "einitAlternatives" (in "Alternatives"), a second
// view of the initial void ratio "eInit" that the void-ratio group declares,
// for the models that show it among their alternative parameters (Hardening
// Soil, HS small, the soft soils and Sekiguchi-Ohta). Reading it reads the
// derived "eInit"; writing it writes "eInit" unless the value is the same
// within 1e-12. Depends on TSoilMX_APG_GeneralPropertiesVoidRatio.
#pragma once

#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_APG_Alias_Einit : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_APG_Alias_Einit, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_APG_Alias_Einit_DerivedParametersConstructor : public TSMXParametersConstructor {
public:
  using TSMXParametersConstructor::TSMXParametersConstructor;
  std::string ClassName() const override { return "TSoilMX_APG_Alias_Einit_DerivedParametersConstructor"; }

protected:
  // "einitAlternatives", and the alias of it for "eInit" (as the declarations are built).
  void DoInitializeDeclarations() override;
};

class TSoilMX_APG_Alias_Einit_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TSoilMX_APG_Alias_Einit_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The derived organizer, the derived constructor (without reference), then the
// get and set relation of "einitAlternatives" with "eInit".
void SoilMX_APG_Register_Alias_Einit();

}  // namespace qvx
