/*
 * Offers the Young's modulus of linear elastic and Mohr-Coulomb soils as three derived values that
 * all rest on one stored number, "GRef". The constructor declares "ERef" with its getter and
 * setter and copies that declaration twice, the organizer places the three in "Stiffness", and the
 * rule class lets "DrainageType" choose which one is shown. Registration ties these classes to the
 * group and lists what the modulus reads and writes.
 */
#include "materials/soil/SoilMX_APG_Elastic_LE_MC_Stiffness.h"

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_elastic_le_mc_stiffness {

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Stiffness", "ERef"}, {"Stiffness", "ERefNonPorous"}, {"Stiffness", "ERefUndrainedC"}};

using TDrainages = std::vector<TMXSoil_DrainageType>;
// The three lists share no drainage type, so at most one of the three moduli is shown at a time; a
// new type needs a place in one of them, or no modulus is shown for it. The vectors are filled at
// program start, so they must not be read during the static initialization of another source file.
const TDrainages kEffective = {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB};
const TDrainages kUndrainedC = {mxsdtUndrainedC};
const TDrainages kNonPorous = {mxsdtNonPorous};

}  // namespace soilmx_apg_elastic_le_mc_stiffness

void TSoilMX_APG_Elastic_LE_MC_Stiffness::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The modulus is computed from "GRef" and "nu", which both come from this group.
  NameGroups<TSoilMX_APG_Elastic_HB_LE_MC>(AEnumProc);
}

void TSoilMX_APG_Elastic_LE_MC_Stiffness_DerivedParametersConstructor::DoInitializeDeclarations() {
  using SF = TSMXParametersConstructorFunctions;
  // A write changes the shear modulus and holds Poisson's ratio fixed: with GRef = 1000 and nu =
  // 0.3 the value reads 2 * 1000 * 1.3 = 2600, and writing 5200 sets GRef to 2000.
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "ERef", {}, 0, kMXNoLimit, qtPressure, SF::EGetter("GRef"), SF::ESetter("GRef"), "E'_ref#");
  // Both copies name "ERef" as their source, so it is declared before them.
  AddDerivedDeclarationCopy("ERef", "ERefNonPorous", "E_ref#", true);
  AddDerivedDeclarationCopy("ERef", "ERefUndrainedC", "E_u,ref#", true);
}

void TSoilMX_APG_Elastic_LE_MC_Stiffness_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_elastic_le_mc_stiffness::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_Elastic_LE_MC_Stiffness_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  namespace st = soilmx_apg_elastic_le_mc_stiffness;
  using F = TMXIPConfigurationFunctions;
  // Each alias is editable for the same drainage types that show it; "ERef" gets no mutability
  // rule here.
  AEnumProc("ERefNonPorous", F::GetEnumMutabilityGetter<TMXSoil_DrainageType>("DrainageType", st::kNonPorous));
  AEnumProc("ERefUndrainedC", F::GetEnumMutabilityGetter<TMXSoil_DrainageType>("DrainageType", st::kUndrainedC));
}

void TSoilMX_APG_Elastic_LE_MC_Stiffness_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  namespace st = soilmx_apg_elastic_le_mc_stiffness;
  using F = TMXIPConfigurationFunctions;
  AEnumProc("ERefNonPorous", F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", st::kNonPorous));
  AEnumProc("ERef", F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", st::kEffective));
  AEnumProc("ERefUndrainedC", F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", st::kUndrainedC));
}

void SoilMX_APG_Register_Elastic_LE_MC_Stiffness() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Elastic_LE_MC_Stiffness>();
  using R = TMaterialXRegistries;
  // The relation of "ERef" comes before the rules, the views' configuration after them.
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) {
        return std::make_unique<TSoilMX_APG_Elastic_LE_MC_Stiffness_DerivedParametersConstructor>();
      },
      nullptr, &TSoilMX_APG_Elastic_LE_MC_Stiffness_DerivedParametersOrganizer::StaticClassType(), nullptr);
  // The lists hold, in order, what the value is computed from, what a write changes and what
  // configures it. "nu" is in the first list but not in the second, in line with a write that
  // keeps Poisson's ratio.
  R::RegisterAPGParameterRelations(group, "ERef", {"GRef", "nu"}, {"GRef"}, {"DrainageType"});
  R::RegisterMXIPConfigurationFunctions(group, &TSoilMX_APG_Elastic_LE_MC_Stiffness_IPConfigGroup::StaticClassType());
  R::RegisterAPGParameterConfigRelation(group, "ERefUndrainedC", {"DrainageType"});
  R::RegisterAPGParameterConfigRelation(group, "ERefNonPorous", {"DrainageType"});
}

}  // namespace qvx
