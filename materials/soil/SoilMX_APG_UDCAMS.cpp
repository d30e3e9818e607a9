#include "materials/soil/SoilMX_APG_UDCAMS.h"

#include <memory>

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXRegistries.h"

#include "materials/soil/SoilMX_APG_NGIADP.h"

namespace qvx {

namespace soilmx_apg_udcams {

// The name of UDCAM-S, NGI-ADP's stored value it reads and writes, its caption.
struct TCyclicName {
  const char* Name;
  const char* Stored;
  const char* Caption;
};
constexpr TCyclicName kNames[] = {{"GMaxtauCRatio", "GURsUARatio", "G_max#/\u03c4^C#"},
                                  {"tauCRef", "sUARef", "\u03c4^C#_ref#"},
                                  {"tauCInc", "sUAInc", "\u03c4^C#_inc#"},
                                  {"tauEtauCRatio", "sUPsUARatio", "\u03c4^E#/\u03c4^C#"},
                                  {"tau0tauCRatio", "tau0sUARatio", "\u03c4_0#/\u03c4^C#"},
                                  {"tauDSStauCRatio", "sUDSSsUARatio", "\u03c4^DSS#/\u03c4^C#"}};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "GMaxtauCRatio"},
                                                         {"ActiveUndrainedShear", "tauCRef"},
                                                         {"ActiveUndrainedShearDepthDependency", "tauCInc"},
                                                         {"StrengthRatio", "tauEtauCRatio"},
                                                         {"Miscellaneous", "tau0tauCRatio"},
                                                         {"StrengthRatio", "tauDSStauCRatio"}};

}  // namespace soilmx_apg_udcams

void TSoilMX_APG_UDCAMS::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                               const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_NGIADP>(AEnumProc);
}

void TSoilMX_APG_UDCAMS_DerivedParametersConstructor::DoInitializeDeclarations() {
  for (const auto& name : soilmx_apg_udcams::kNames)
    AddInterfaceToExternalDeclaration(name.Stored, name.Name, name.Caption);
}

void TSoilMX_APG_UDCAMS_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_udcams::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_UDCAMS_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  for (const char* name : {"GURsUARatio", "sUARef", "sUAInc", "sUPsUARatio", "tau0sUARatio", "sUDSSsUARatio"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetConstantVisibilityGetter(mxvHidden));
}

void SoilMX_APG_Register_UDCAMS() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_UDCAMS>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_UDCAMS_DerivedParametersConstructor>(AReference);
      },
      nullptr, &TSoilMX_APG_UDCAMS_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_UDCAMS_IPConfigGroup::StaticClassType());
  for (const auto& name : soilmx_apg_udcams::kNames)
    TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(group, name.Name, {name.Stored}, {name.Stored});
}

}  // namespace qvx
