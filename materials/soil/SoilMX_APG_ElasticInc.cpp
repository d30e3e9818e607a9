/*
 * Stores the stiffness increase with depth as a shear modulus increment, GInc, and shows it as a
 * Young's modulus increment. EInc converts in both directions using nu, and two copies of it carry
 * other captions. The visibility rules pick among the three by drainage type, so they are views of
 * one stored number, not three separate values.
 */
#include "materials/soil/SoilMX_APG_ElasticInc.h"

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_elasticinc {

// The range is open on both sides, so stiffness may also decrease with depth. The flag keeps GInc
// unpublished; the user works with EInc or one of its copies.
constexpr TMXStoredParameterRow kRows[] = {
    {"GInc",
     "G_inc#",
     mxrkDouble,
     qtPressurePerLength,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "Mechanical",
     {ipkNotPublished}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Mechanical", "GInc"},
                                                         {"StiffnessDepthDependency", "EInc"},
                                                         {"StiffnessDepthDependency", "EIncUndrainedC"},
                                                         {"StiffnessDepthDependency", "EIncNonPorous"}};

using TDrainages = std::vector<TMXSoil_DrainageType>;
// The three lists have no drainage type in common, so the rules below never show two of the views
// at once. A type added to the enumeration has to be put in one of them, or none of the views
// appears for it.
const TDrainages kEffective = {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB};
const TDrainages kUndrainedC = {mxsdtUndrainedC};
const TDrainages kNonPorous = {mxsdtNonPorous};

}  // namespace soilmx_apg_elasticinc

void TSoilMX_APG_ElasticInc::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Elastic_HB_LE_MC>(AEnumProc);
}

void TSoilMX_APG_ElasticInc_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_elasticinc::kRows);
}

void TSoilMX_APG_ElasticInc_DerivedParametersConstructor::DoInitializeDeclarations() {
  using SF = TSMXParametersConstructorFunctions;
  AddInterfaceTo("GInc", {}, {});
  // The getter and setter are the general ones for Young's modulus, pointed at GInc instead of a
  // modulus. With nu = 0.25, a GInc of 100 reads as 2 x 100 x 1.25 = 250, and writing 500 stores
  // 200.
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "EInc", {}, -kMXNoLimit, kMXNoLimit, qtPressurePerLength, SF::EGetter("GInc"),
      SF::ESetter("GInc"), "E'_inc#");
  // Copied from EInc, which therefore has to be declared first.
  AddDerivedDeclarationCopy("EInc", "EIncUndrainedC", "E_u,inc#", true);
  AddDerivedDeclarationCopy("EInc", "EIncNonPorous", "E_inc#", true);
}

void TSoilMX_APG_ElasticInc_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_elasticinc::kRows, AEnumProc);
}

void TSoilMX_APG_ElasticInc_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_elasticinc::kDerivedPlacements, AEnumProc);
}

// Sets visibility only; no mutability rule is given for these names.
void TSoilMX_APG_ElasticInc_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  namespace inc = soilmx_apg_elasticinc;
  using F = TMXIPConfigurationFunctions;
  AEnumProc("EInc", F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", inc::kEffective));
  AEnumProc("EIncUndrainedC", F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", inc::kUndrainedC));
  AEnumProc("EIncNonPorous", F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", inc::kNonPorous));
}

void SoilMX_APG_Register_ElasticInc() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_ElasticInc>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_ElasticInc_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_ElasticInc_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_ElasticInc_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_ElasticInc_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_ElasticInc_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // nu appears as an input because the same GInc gives another EInc when nu changes. A write goes
  // to GInc alone.
  R::RegisterAPGParameterRelations(group, "EInc", {"GInc", "nu"}, {"GInc"}, {"DrainageType"});
  // The two copies are registered here for the drainage type, which decides whether they are
  // shown.
  R::RegisterAPGParameterConfigRelation(group, "EIncUndrainedC", {"DrainageType"});
  R::RegisterAPGParameterConfigRelation(group, "EIncNonPorous", {"DrainageType"});
}

}  // namespace qvx
