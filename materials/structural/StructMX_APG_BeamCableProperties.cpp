#include "materials/structural/StructMX_APG_BeamCableProperties.h"

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"

namespace qvx {

namespace structmx_apg_beamcableproperties {
constexpr TMXStoredParameterRow kRows[] = {
    {"CrossSectionType",
     "Cross section type",
     MXRowEnumeration<TMXStructural_CrossSectionType>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Properties",
     {}},
    {"PredefinedCrossSectionType",
     "Predefined cross section type",
     MXRowEnumeration<TMXStructural_PredefinedCrossSectionType>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Properties",
     {}},
    {"Diameter", "Diameter", mxrkDouble, qtLength, 0, kMXNoLimit, kMXNoDefault, "Properties", {}},
    {"Thickness", "Thickness", mxrkDouble, qtLength, 0, kMXNoLimit, kMXNoDefault, "Properties", {}},
    {"ADirect", "A (direct)", mxrkDouble, qtArea, 0, kMXNoLimit, kMXNoDefault, "Properties", {}},
    {"EDirect", "E (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
};
}  // namespace structmx_apg_beamcableproperties

void TStructMX_APG_BeamCableProperties_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_beamcableproperties::kRows);
}

void TStructMX_APG_BeamCableProperties_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceToTypedEnumeration<TMXStructural_CrossSectionType>("CrossSectionType");
  AddInterfaceToTypedEnumeration<TMXStructural_PredefinedCrossSectionType>("PredefinedCrossSectionType");
  AddInterfaceTo("Diameter", {}, {});
  AddInterfaceTo("Thickness", {}, {});
}

void TStructMX_APG_BeamCableProperties_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_beamcableproperties::kRows, AEnumProc);
}

void TStructMX_APG_BeamCableProperties_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  AEnumProc("PredefinedCrossSectionType",
            F::GetEnumVisibilityGetter<TMXStructural_CrossSectionType>("CrossSectionType", {mxscstPredefined}));
  AEnumProc("Diameter", F::GetPredefinedCrossSectionVisibilityGetter({mxspcstCircularTube, mxspcstSolidCircularBeam}));
  AEnumProc("Thickness", F::GetPredefinedCrossSectionVisibilityGetter({mxspcstCircularTube}));
}

void StructMX_APG_Register_BeamCableProperties() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_BeamCableProperties>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_BeamCableProperties_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_BeamCableProperties_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_BeamCableProperties_PersistentParametersOrganizer::StaticClassType(), nullptr,
      &TStructMX_APG_BeamCableProperties_IPConfigGroup::StaticClassType());
  for (const char* name : {"PredefinedCrossSectionType", "Diameter", "Thickness"})
    TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, name, {"CrossSectionType"});
}

}  // namespace qvx
