#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_undrainedbehaviour {

constexpr std::string_view kCategory = "ExcessPorePressureCalculation";

constexpr TMXStoredParameterRow kRows[] = {
    {"ExcessPorePressureDetermination",
     "Determination",
     MXRowEnumeration<TMXSoil_UndrainedBehaviourMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     kCategory,
     {}},
    {"UndrainedNuDefinitionMethod",
     "\u03bd_u# definition method",
     MXRowEnumeration<TMXSoil_UndrainedNuDefinitionMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     kCategory,
     {}},
    {"KwDirect", "K_w# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, MXDefault(500000000.0), kCategory, {}},
    {"alphaBiotDirect", "\u03b1_Biot# (direct)", mxrkDouble, qtDummy, 0, 1, MXDefault(1.0), kCategory, {}},
    {"nuUEquivalentDirect",
     "\u03bd_u,equivalent# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     0.499,
     MXDefault(0.495),
     kCategory,
     {}},
    {"SkemptonBDirect", "Skempton B (direct)", mxrkDouble, qtDummy, 0, 1, MXDefault(0.978261), kCategory, {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{kCategory, "ExcessPorePressureDetermination"},
                                                         {kCategory, "UndrainedNuDefinitionMethod"},
                                                         {kCategory, "alphaBiot"},
                                                         {kCategory, "nuUEquivalent"},
                                                         {kCategory, "SkemptonB"},
                                                         {kCategory, "Kwn"},
                                                         {kCategory, "KRef"},
                                                         {kCategory, "KAir"},
                                                         {kCategory, "Kw0"},
                                                         {kCategory, "Kw"},
                                                         {kCategory, "Ks"}};

// Read-only for undrained C and non-porous soils, else while the determination
// or the nu_u definition is not the one that shows the typed value.
TMutabilityFunction typedOnlyIn(TMXSoil_UndrainedNuDefinitionMethod ADefinition) {
  return [ADefinition](TQvxMaterialX* AMaterialX) {
    using T = TMaterialXTools;
    // Made once: the rule runs at every reconfiguration and the names are too long to be kept in place.
    static const std::string behaviourName("ExcessPorePressureDetermination");
    static const std::string definitionName("UndrainedNuDefinitionMethod");
    const auto drainage = T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(AMaterialX, "DrainageType");
    if (drainage == mxsdtUndrainedC || drainage == mxsdtNonPorous) return mxmReadOnly;
    if (T::GetInternalEnumValueFrom<TMXSoil_UndrainedBehaviourMethod>(AMaterialX, behaviourName) != mxsubNuUDefinition)
      return mxmReadOnly;
    if (T::GetInternalEnumValueFrom<TMXSoil_UndrainedNuDefinitionMethod>(AMaterialX, definitionName) != ADefinition)
      return mxmReadOnly;
    return mxmMutable;
  };
}

}  // namespace soilmx_apg_undrainedbehaviour

void TSoilMX_APG_UndrainedBehaviour::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_MaterialSet>(AEnumProc);
}

void TSoilMX_APG_UndrainedBehaviour_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_undrainedbehaviour::kRows);
}

void TSoilMX_APG_UndrainedBehaviour_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using CF = TCMXParametersConstructorFunctions;
  using SF = TSMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  AddInterfaceToTypedEnumeration<TMXSoil_UndrainedBehaviourMethod>("ExcessPorePressureDetermination");
  AddInterfaceToTypedEnumeration<TMXSoil_UndrainedNuDefinitionMethod>("UndrainedNuDefinitionMethod");
  H::AddDerivedDoubleWithUnitInRange(list, "KAir", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
                                     CF::ConstValueGetter(100000.0), nullptr, "K_air#");
  H::AddDerivedDoubleWithUnitInRange(list, "Kw0", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
                                     CF::ConstValueGetter(2000000000.0), nullptr, "K_w0#");
  AddSelectorDependentDeclaration<TMXSoil_UndrainedBehaviourMethod>("Kw", {}, "K_w#", "ExcessPorePressureDetermination",
                                                                    mxsubBiotEffectiveStress, "KwDirect",
                                                                    SF::GetKwGetter(), nullptr, nullptr, false);
  AddSelectorDependentDeclaration<TMXSoil_UndrainedBehaviourMethod>(
      "alphaBiot", {}, "\u03b1_Biot#", "ExcessPorePressureDetermination", mxsubBiotEffectiveStress, "alphaBiotDirect",
      CF::ConstValueGetter(1.0), nullptr, nullptr, false);
  H::AddDerivedDoubleWithUnitInRange(list, "Ks", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
                                     SF::GetKsGetter(), nullptr, "K_s#");
}

void TSoilMX_APG_UndrainedBehaviour_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_undrainedbehaviour::kRows, AEnumProc);
}

void TSoilMX_APG_UndrainedBehaviour_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_undrainedbehaviour::kDerivedPlacements, AEnumProc);
}

TMutabilityFunction TSoilMX_APG_UndrainedBehaviour_IPConfigGroup::GetSkemptonBMutabilityGetter() {
  return soilmx_apg_undrainedbehaviour::typedOnlyIn(mxsundSkemptonBBased);
}

TMutabilityFunction TSoilMX_APG_UndrainedBehaviour_IPConfigGroup::GetNuUMutabilityGetter() {
  return soilmx_apg_undrainedbehaviour::typedOnlyIn(mxsundDirect);
}

void TSoilMX_APG_UndrainedBehaviour_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  const char* determination = "ExcessPorePressureDetermination";
  AEnumProc("alphaBiot", F::GetUndrainedBehaviourCheckerForVisibility(determination, mxsubBiotEffectiveStress));
  AEnumProc("Kw", F::GetUndrainedBehaviourCheckerForVisibility(determination, mxsubBiotEffectiveStress));
  AEnumProc("UndrainedNuDefinitionMethod",
            F::GetUndrainedBehaviourCheckerForVisibility(determination, mxsubNuUDefinition));
  for (const char* name :
       {"ExcessPorePressureDetermination", "KRef", "Kwn", "KAir", "Kw0", "Ks", "SkemptonB", "nuUEquivalent"})
    AEnumProc(name, F::GetHiddenInSpecificDrainageTypesGetter(name));
}

void TSoilMX_APG_UndrainedBehaviour_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  const char* determination = "ExcessPorePressureDetermination";
  AEnumProc("alphaBiot", F::GetUndrainedBehaviourCheckerForMutability(determination, mxsubBiotEffectiveStress));
  AEnumProc("Kw", F::GetUndrainedBehaviourCheckerForMutability(determination, mxsubBiotEffectiveStress));
  for (const char* name :
       {"UndrainedNuDefinitionMethod", "ExcessPorePressureDetermination", "KRef", "Kwn", "KAir", "Kw0", "Ks"})
    AEnumProc(name, F::GetReadOnlyInSpecificDrainageTypesGetter(name));
  AEnumProc("SkemptonB", GetSkemptonBMutabilityGetter());
  AEnumProc("nuUEquivalent", GetNuUMutabilityGetter());
}

void SoilMX_APG_Register_UndrainedBehaviour() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_UndrainedBehaviour>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_UndrainedBehaviour_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_UndrainedBehaviour_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_UndrainedBehaviour_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_UndrainedBehaviour_DerivedParametersOrganizer::StaticClassType(), nullptr);
  using R = TMaterialXRegistries;
  const std::string determination = "ExcessPorePressureDetermination";
  R::RegisterAPGParameterGetAndSetRelation(group, "Kw", {determination, "KwDirect", "Kwn", "nInit"}, {"KwDirect"});
  R::RegisterAPGParameterGetAndSetRelation(group, "alphaBiot", {determination, "alphaBiotDirect"}, {"alphaBiotDirect"});
  R::RegisterAPGParameterGetRelation(group, "Ks", {determination, "KRef", "alphaBiot"});
  R::RegisterMXIPConfigurationFunctions(group, &TSoilMX_APG_UndrainedBehaviour_IPConfigGroup::StaticClassType());
  for (const char* name : {"nuUEquivalent", "SkemptonB"})
    R::RegisterAPGParameterConfigRelation(group, name, {determination, "UndrainedNuDefinitionMethod", "DrainageType"});
  for (const char* name : {"alphaBiot", "Kw"})
    R::RegisterAPGParameterConfigRelation(group, name, {determination, "DrainageType"});
  for (const char* name :
       {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "KRef", "Kwn", "KAir", "Kw0", "Ks"})
    R::RegisterAPGParameterConfigRelation(group, name, {"DrainageType"});
}

}  // namespace qvx
