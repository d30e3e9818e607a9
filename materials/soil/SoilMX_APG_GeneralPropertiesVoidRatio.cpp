/*
 * Keeps the initial void ratio as the one stored number and presents the porosity as a second view
 * of it. Reading "nInit" converts the stored "eInit" and writing it converts back, so the two
 * cannot drift apart. No rule class is registered, so this group sets no visibility or mutability
 * rules for either value.
 */
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"

#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_generalpropertiesvoidratio {
// The lower limit of 1e-9 keeps the void ratio above zero. The default of 0.5 corresponds to a
// porosity of 0.5 / 1.5, about 0.333, by the usual n = e / (1 + e).
constexpr TMXStoredParameterRow kRows[] = {
    {"eInit", "e_init#", mxrkDouble, qtDummy, 1e-9, kMXNoLimit, MXDefault(0.5), "VoidRatio", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"VoidRatio", "eInit"}, {"VoidRatio", "nInit"}};
}  // namespace soilmx_apg_generalpropertiesvoidratio

void TSoilMX_APG_GeneralPropertiesVoidRatio::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  // The group names no dependency of its own, so it can come ahead of the groups that read
  // "nInit".
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
}

void TSoilMX_APG_GeneralPropertiesVoidRatio_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_generalpropertiesvoidratio::kRows);
}

void TSoilMX_APG_GeneralPropertiesVoidRatio_DerivedParametersConstructor::DoInitializeDeclarations() {
  // The derived side exposes the stored value under the same name, which is why "eInit" appears in
  // both tables.
  AddInterfaceTo("eInit", {}, {});
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "nInit", {}, 0, kMXNoLimit, qtDummy,
      TSMXParametersConstructorFunctions::VoidRatioGetter_N_Init(),
      TSMXParametersConstructorFunctions::VoidRatioSetter_N_Init(), "n_init#");
}

void TSoilMX_APG_GeneralPropertiesVoidRatio_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_generalpropertiesvoidratio::kRows, AEnumProc);
}

void TSoilMX_APG_GeneralPropertiesVoidRatio_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_generalpropertiesvoidratio::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_GeneralPropertiesVoidRatio() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_GeneralPropertiesVoidRatio>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_GeneralPropertiesVoidRatio_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_GeneralPropertiesVoidRatio_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_GeneralPropertiesVoidRatio_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_GeneralPropertiesVoidRatio_DerivedParametersOrganizer::StaticClassType(), nullptr);
  // "eInit" is both source and target: a change to it reaches "nInit", and writing a porosity of
  // 0.2 stores a void ratio of 0.2 / 0.8 = 0.25.
  TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(group, "nInit", {"eInit"}, {"eInit"});
}

}  // namespace qvx
