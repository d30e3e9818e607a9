/*
 * Holds the elastic core shared by several soil models: a stored shear modulus and Poisson's
 * ratio, and the values derived from them. The ratio is reachable under several names that form a
 * chain, nuU to nuUndrainedC to nu to ElasticNu, so a value typed under one name ends up in the
 * same place. The drainage type decides which of the published names is shown and editable. Bulk
 * modulus, Skempton B, the equivalent undrained ratio and the pore water stiffness are computed on
 * top, and the registration lists what they depend on.
 */
#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"

#include <cmath>
#include <limits>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_Nu.h"
#include "materials/soil/SoilMX_APG_User_NuU.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_elastic_hb_le_mc {

// The upper limit of 0.499 keeps 1 - 2 nu at 0.002 or more, so divisions by it stay finite for
// values in range.
constexpr TMXStoredParameterRow kRows[] = {
    {"GRef", "G_ref#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Alternatives", {}},
    {"ElasticNu", "\u03bd (nu)", mxrkDouble, qtDummy, 0, 0.499, kMXNoDefault, "Stiffness", {}},
};
// Gives the placement order separately, since the rows above declare GRef first but the ratio is
// to be placed first.
constexpr std::string_view kPlacementOrder[] = {"ElasticNu", "GRef"};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Stiffness", "ElasticNu"}, {"Stiffness", "nuUndrainedC"}, {"Alternatives", "GRef"}};

// Reads the derived AName; writes it unless the value is the same within 1e-12.
TGetIPDoubleValue elasticUserGetter(const char* AName) {
  return [AName](TIPDouble* AProperty) { return TMaterialXTools::GetUserPropertyValueFrom(AProperty, AName); };
}
// Comparing first stops a write that changes nothing from travelling down the chain of names. If
// nu reads 0.3, writing 0.3 through nuUndrainedC ends here; writing 0.35 is passed on.
TSetIPDoubleValue elasticUserSetterIfChanged(const char* AName) {
  return [AName](TIPDouble* AProperty, double AValue) {
    if (std::fabs(TMaterialXTools::GetUserPropertyValueFrom(AProperty, AName) - AValue) > 1e-12)
      TMaterialXTools::SetUserPropertyValueFrom(AProperty, AName, AValue);
  };
}

// The effective Poisson's ratio the undrained coefficients use: the derived "nu".
double effectiveNu(TQvxObject* AObject) { return TSoilMaterialXSupport::NuForHB_LE_MCGetter(AObject); }

using TDrainages = std::vector<TMXSoil_DrainageType>;
// Between them the two lists hold the five drainage types used here, without overlap, so either
// the effective or the undrained name is active. Non-porous soil counts with the effective ones.
const TDrainages kEffectiveNu = {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB, mxsdtNonPorous};
const TDrainages kUndrainedC = {mxsdtUndrainedC};

}  // namespace soilmx_apg_elastic_hb_le_mc

void TSoilMX_APG_Elastic_HB_LE_MC::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                         const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_MaterialSet, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_Nu, TSoilMX_APG_User_NuU>(
      AEnumProc);
}

double TSoilMX_APG_Elastic_HB_LE_MC_DerivedParametersConstructor::BulkModulusOf(TQvxObject* AObject) {
  double g = 0, nu = 0;
  TMaterialXTools::GetInternalPropertyValuesFrom(AObject, {{"GRef", &g}, {"ElasticNu", &nu}});
  const double d = 1.0 - 2.0 * nu;
  // At nu = 0.5 the material is incompressible and the divisor is zero; the result is then NaN
  // instead of an infinite or huge number, so callers must be ready for it.
  if (std::fabs(d) <= 1e-12) return std::numeric_limits<double>::quiet_NaN();
  return 2.0 * g * (1.0 + nu) / (3.0 * d);
}

void TSoilMX_APG_Elastic_HB_LE_MC_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_elastic_hb_le_mc::kRows);
}

// Declares the stored values first, then the chain of names for the ratio, then the computed
// coefficients.
void TSoilMX_APG_Elastic_HB_LE_MC_DerivedParametersConstructor::DoInitializeDeclarations() {
  namespace el = soilmx_apg_elastic_hb_le_mc;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  AddInterfaceTo("GRef", {}, {});
  // The end of the chain of names. Its setter does more than store the ratio: GRef is registered
  // as changed by a write to it.
  H::AddDerivedDoubleWithUnitInRange(list, "ElasticNu", {}, 0, 0.499, qtDummy, SF::NuGetter(), SF::NuSetter(),
                                     "\u03bd (nu)");
  // The undrained caption for the same ratio. It passes on to nu, which in turn passes on to
  // ElasticNu.
  H::AddDerivedDoubleWithUnitInRange(list, "nuUndrainedC", {}, 0, 0.499, qtDummy, el::elasticUserGetter("nu"),
                                     el::elasticUserSetterIfChanged("nu"), "\u03bd_u# (nu)");
  H::AddDerivedDoubleWithUnitInRange(list, "nu", {ipkNotPublished}, 0, 0.499, qtDummy,
                                     el::elasticUserGetter("ElasticNu"), el::elasticUserSetterIfChanged("ElasticNu"),
                                     "\u03bd (nu)");
  // Closes the chain from the other side: nuU is an unpublished name for nuUndrainedC, so reading
  // it takes three steps to reach ElasticNu.
  H::AddDerivedDoubleWithUnitInRange(list, "nuU", {ipkNotPublished}, 0, 0.499, qtDummy,
                                     el::elasticUserGetter("nuUndrainedC"),
                                     el::elasticUserSetterIfChanged("nuUndrainedC"), "\u03bd_u# (nu)");
  // Read-only, hence the null setter. The lambda can call BulkModulusOf directly because it is
  // defined within a member of the same class.
  H::AddDerivedDoubleWithUnitInRange(
      list, "KRef", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
      [](TIPDouble* AProperty) { return BulkModulusOf(AProperty); }, nullptr, "K_ref#");
  // Like the two coefficients after it, this takes effectiveNu as a function, so the ratio is
  // fetched from the material when the value is read, not when it is declared.
  H::AddDerivedDoubleWithUnitInRange(list, "SkemptonB", {}, 0, 1, qtDummy,
                                     SF::GetSkemptonBGetter(nullptr, el::effectiveNu), SF::GetSkemptonBSetter(),
                                     "Skempton B");
  H::AddDerivedDoubleWithUnitInRange(list, "nuUEquivalent", {}, 0, 0.499, qtDummy, SF::GetNuUEqGetter(el::effectiveNu),
                                     SF::GetNuUEqSetter(), "\u03bd_u,equivalent# (nu)");
  H::AddDerivedDoubleWithUnitInRange(list, "Kwn", {ipkReadOnly}, 0, kMXNoLimit, qtPressure,
                                     SF::GetKwnGetter(nullptr, el::effectiveNu), nullptr, "K_w,ref#/n");
}

void TSoilMX_APG_Elastic_HB_LE_MC_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_elastic_hb_le_mc::kRows, AEnumProc,
                            soilmx_apg_elastic_hb_le_mc::kPlacementOrder);
}

void TSoilMX_APG_Elastic_HB_LE_MC_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_elastic_hb_le_mc::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_Elastic_HB_LE_MC_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  namespace el = soilmx_apg_elastic_hb_le_mc;
  using F = TMXIPConfigurationFunctions;
  // Covers the unpublished names too, so nu is locked whenever ElasticNu is, and nuU whenever
  // nuUndrainedC is. Pointers to the lists avoid copying the vectors into the table.
  const std::pair<const char*, const el::TDrainages*> rules[] = {{"nu", &el::kEffectiveNu},
                                                                 {"ElasticNu", &el::kEffectiveNu},
                                                                 {"nuUndrainedC", &el::kUndrainedC},
                                                                 {"nuU", &el::kUndrainedC}};
  for (const auto& [name, drainages] : rules)
    AEnumProc(name, F::GetEnumMutabilityGetter<TMXSoil_DrainageType>("DrainageType", *drainages));
}

void TSoilMX_APG_Elastic_HB_LE_MC_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  namespace el = soilmx_apg_elastic_hb_le_mc;
  using F = TMXIPConfigurationFunctions;
  // Only the two published names need a visibility rule; nu and nuU are not published.
  AEnumProc("ElasticNu", F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", el::kEffectiveNu));
  AEnumProc("nuUndrainedC", F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", el::kUndrainedC));
}

void SoilMX_APG_Register_Elastic_HB_LE_MC() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Elastic_HB_LE_MC>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_Elastic_HB_LE_MC_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_Elastic_HB_LE_MC_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_Elastic_HB_LE_MC_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Elastic_HB_LE_MC_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Elastic_HB_LE_MC_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterRelations(group, "nuUndrainedC", {"nu"}, {"nu"}, {"DrainageType"});
  // KRef and Kwn have no setter, so only their inputs are registered.
  R::RegisterAPGParameterGetRelation(group, "KRef", {"GRef", "nu"});
  R::RegisterAPGParameterGetRelation(group, "Kwn",
                                     {"ExcessPorePressureDetermination", "GRef", "nu", "nuUEquivalent", "nInit", "Kw"});
  // Writing the equivalent ratio can also change the determination and the definition method, so
  // both are inputs and outputs. The same holds for SkemptonB below, and each of the two lists the
  // other as an input.
  R::RegisterAPGParameterGetAndSetRelation(
      group, "nuUEquivalent",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect", "nu", "alphaBiot",
       "SkemptonB"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "SkemptonB",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect", "alphaBiot",
       "nuUEquivalent", "nu", "nInit", "GRef", "Kw"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect"});
  // A write to ElasticNu also changes GRef, so values computed from GRef have to follow a change
  // of the ratio.
  R::RegisterAPGParameterSetRelation(group, "ElasticNu", {"GRef"});
  // The aliases mirror the chain built in the derived constructor; changing a target there means
  // changing it here.
  R::RegisterAPGParameterRelations_AsAlias(group, "nuU", {"nuUndrainedC"}, {"nuUndrainedC"}, {"DrainageType"});
  R::RegisterAPGParameterRelations_AsAlias(group, "nu", {"ElasticNu"}, {"ElasticNu"}, {"DrainageType"});
  R::RegisterAPGParameterConfigRelation(group, "ElasticNu", {"DrainageType"});
}

}  // namespace qvx
