/*
 * Keeps one stored number, the change of cohesion with depth, and offers it under three names of
 * which the drainage type picks the visible one. The persistent constructor declares the store
 * "cInc", the derived constructor puts an interface on it and takes the other names from that
 * interface, and the configuration group decides which is shown. A fourth derived name,
 * "zzzCIncOutput", passes the same value on without a visibility rule of its own.
 */
#include "materials/soil/SoilMX_APG_Strength_HS_HSS_MC.h"

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_strength_hs_hss_mc {
// The range is open on both sides, so a negative increase, a strength that falls with depth, is
// accepted. There is no default value.
constexpr TMXStoredParameterRow kRows[] = {
    {"cInc",
     "c_inc#",
     mxrkDouble,
     qtPressurePerLength,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "ShearStrengthDepthDependency",
     {}},
};
// Four derived places face a single stored row: the names differ in label and visibility, not in
// the number behind them.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"ShearStrengthDepthDependency", "cInc"},
                                                         {"ShearStrengthDepthDependency", "CIncDrainedUndrainedA"},
                                                         {"ShearStrengthDepthDependency", "sUInc"},
                                                         {"ShearStrengthDepthDependency", "zzzCIncOutput"}};
}  // namespace soilmx_apg_strength_hs_hss_mc

void TSoilMX_APG_Strength_HS_HSS_MC::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_MaterialSet>(AEnumProc);
}

void TSoilMX_APG_Strength_HS_HSS_MC_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_strength_hs_hss_mc::kRows);
}

void TSoilMX_APG_Strength_HS_HSS_MC_DerivedParametersConstructor::DoInitializeDeclarations() {
  using CF = TCMXParametersConstructorFunctions;
  // The interface has to be declared first, since the two copies that follow are taken from the
  // declaration of "cInc".
  AddInterfaceTo("cInc", {}, {});
  AddDerivedDeclarationCopy("cInc", "CIncDrainedUndrainedA", "c'_inc#", true);
  AddDerivedDeclarationCopy("cInc", "sUInc", "s_u,inc#", false);
  // Reads and writes go through the derived "cInc", not the store, so this name follows whatever
  // that interface does. It is marked as not published and gets the same open range as the stored
  // row.
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "zzzCIncOutput", {ipkNotPublished}, -kMXNoLimit, kMXNoLimit, qtPressurePerLength,
      CF::GetUserParameterGetter("cInc"), CF::GetUserParameterSetter("cInc"), "cIncOutput");
}

void TSoilMX_APG_Strength_HS_HSS_MC_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_strength_hs_hss_mc::kRows, AEnumProc);
}

void TSoilMX_APG_Strength_HS_HSS_MC_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_strength_hs_hss_mc::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_Strength_HS_HSS_MC_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  // The three lists of drainage types do not overlap, so at most one of the names is visible at a
  // time. For undrained B, "sUInc" is shown and both "cInc" and "CIncDrainedUndrainedA" are
  // hidden. A new drainage type has to be added to one of the lists, or none of the names appears
  // for it.
  AEnumProc("cInc", F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", {mxsdtNonPorous}));
  AEnumProc("CIncDrainedUndrainedA",
            F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", {mxsdtDrained, mxsdtUndrainedA}));
  AEnumProc("sUInc",
            F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", {mxsdtUndrainedB, mxsdtUndrainedC}));
}

void SoilMX_APG_Register_Strength_HS_HSS_MC() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Strength_HS_HSS_MC>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_Strength_HS_HSS_MC_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_Strength_HS_HSS_MC_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_Strength_HS_HSS_MC_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Strength_HS_HSS_MC_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Strength_HS_HSS_MC_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // These are the three names whose visibility tests DrainageType; "zzzCIncOutput" has no such
  // rule and is left out of the loop.
  for (const char* name : {"cInc", "CIncDrainedUndrainedA", "sUInc"})
    R::RegisterAPGParameterGetRelation(group, name, {"DrainageType"});
  R::RegisterAPGParameterGetAndSetRelation(group, "zzzCIncOutput", {"cInc"}, {"cInc"});
}

}  // namespace qvx
