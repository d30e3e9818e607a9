/*
 * Supplies the unit weights of a soil, either typed or computed from porosity, densities and
 * saturation, with "GammaInputMethod" deciding which. The persistent constructor declares the
 * typed values from a table, and the derived constructor lays the working values over them, so
 * that "gammaUnsat" can draw on "GammaUnsatDirect" and "gammaSat" on "GammaSatDirect".
 * Registration then lists what each derived value reads and writes, so that a change in porosity,
 * for example, reaches both unit weights.
 */
#include "materials/soil/SoilMX_APG_GeneralProperties.h"

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "materials/soil/SoilMX_APG_ProjectParameters.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_generalproperties {
// One row serves both the declaration and the placement of a stored value, so the two cannot get
// out of step. The unit weights start at 0 and have no upper limit, the saturation is a percentage
// from 0 to 100, and none of the rows has a default.
constexpr TMXStoredParameterRow kRows[] = {
    {"GammaInputMethod",
     "\u03b3 input method",
     MXRowEnumeration<TMXSoil_GammaInputMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "UnitWeights",
     {ipkReadOnly, ipkNotPublished}},
    {"GammaUnsatDirect",
     "\u03b3_unsat# (direct)",
     mxrkDouble,
     qtVolumetricWeight,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "UnitWeights",
     {}},
    {"GammaSatDirect",
     "\u03b3_sat# (direct)",
     mxrkDouble,
     qtVolumetricWeight,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "UnitWeights",
     {}},
    {"SaturationAssumedDirect",
     "Assumed degree of saturation (direct)",
     mxrkDouble,
     qtPercentage,
     0,
     100,
     kMXNoDefault,
     "UnitWeights",
     {ipkReadOnly, ipkNotPublished}},
};
// "GammaInputMethod" stands here as well as among the stored rows because the derived side
// declares an interface of the same name; the three "Direct" values are placed on the stored side
// only.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"UnitWeights", "rhoPoreFluid"},
                                                         {"UnitWeights", "GammaInputMethod"},
                                                         {"UnitWeights", "SaturationAssumed"},
                                                         {"UnitWeights", "gammaUnsat"},
                                                         {"UnitWeights", "gammaSat"}};
}  // namespace soilmx_apg_generalproperties

void TSoilMX_APG_GeneralProperties::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The porosity "nInit", which the saturation and both unit weights read, comes from the first of
  // these groups.
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_ProjectParameters, TSoilMX_APG_Intrinsic,
             TSoilMX_APG_MaterialSet>(AEnumProc);
}

void TSoilMX_APG_GeneralProperties_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_generalproperties::kRows);
}

void TSoilMX_APG_GeneralProperties_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  // The null setter means the density cannot be written through this parameter; it follows
  // "RhoWater".
  H::AddDerivedDoubleWithUnitInRange(list, "rhoPoreFluid", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtMassDensity,
                                     SF::RhoPoreGetter(), nullptr, "\u03c1_pore\\_fluid#");
  AddInterfaceToTypedEnumeration<TMXSoil_GammaInputMethod>("GammaInputMethod");
  // With the method at mxsgimDerived the saturation is the stored "SaturationAssumedDirect", for
  // example 25 percent; otherwise the getter computes it from "gammaUnsat". The split matters
  // because "gammaUnsat" in turn reads the saturation: the method decides which of the two is the
  // input, and without it each would ask the other for its value.
  AddSelectorDependentDeclaration<TMXSoil_GammaInputMethod>(
      "SaturationAssumed", {ipkReadOnly, ipkNotPublished}, "Assumed degree of saturation", "GammaInputMethod",
      mxsgimDerived, "SaturationAssumedDirect", SF::SaturationAssumedGetter(), SF::SaturationAssumedSetter(), nullptr,
      true);
  H::AddDerivedDoubleWithUnitInRange(list, "gammaUnsat", {}, 0, kMXNoLimit, qtVolumetricWeight,
                                     SF::GammaUnsaturatedGetter(), SF::GammaUnsaturatedSetter(), "\u03b3_unsat#");
  H::AddDerivedDoubleWithUnitInRange(list, "gammaSat", {}, 0, kMXNoLimit, qtVolumetricWeight,
                                     SF::GammaSaturatedGetter(), SF::GammaSaturatedSetter(), "\u03b3_sat#");
}

void TSoilMX_APG_GeneralProperties_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_generalproperties::kRows, AEnumProc);
}

void TSoilMX_APG_GeneralProperties_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_generalproperties::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_GeneralProperties_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // Undrained C and non-porous are left out because the saturated weight then repeats the
  // unsaturated one and has no value of its own to edit.
  AEnumProc("gammaSat", TMXIPConfigurationFunctions::GetEnumMutabilityGetter<TMXSoil_DrainageType>(
                            "DrainageType", {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB}));
}

void SoilMX_APG_Register_GeneralProperties() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_GeneralProperties>();
  // The persistent constructor is built at once and its ownership handed over, while the derived
  // one is made by a factory that passes on the reference constructor it receives.
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_GeneralProperties_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_GeneralProperties_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_GeneralProperties_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_GeneralProperties_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_GeneralProperties_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterGetRelation(group, "rhoPoreFluid", {"RhoWater"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "SaturationAssumed", {"GravityAcceleration", "rhoS", "nInit", "gammaUnsat", "rhoPoreFluid"}, {"Wn"});
  R::RegisterAPGParameterGetAndSetRelation(group, "gammaUnsat",
                                           {"GammaUnsatDirect", "GammaInputMethod", "nInit", "rhoS",
                                            "SaturationAssumed", "rhoPoreFluid", "GravityAcceleration"},
                                           {"GammaUnsatDirect"});
  // "gammaUnsat" is a source because it is the result itself for undrained C and non-porous soils.
  // "DrainageType" is listed twice on purpose: it changes the value, and it also changes whether
  // the value can be edited.
  R::RegisterAPGParameterRelations(group, "gammaSat",
                                   {"GammaSatDirect", "gammaUnsat", "DrainageType", "GammaInputMethod", "nInit", "rhoS",
                                    "rhoPoreFluid", "GravityAcceleration"},
                                   {"GammaSatDirect"}, {"DrainageType"});
}

}  // namespace qvx
