/*
 * Builds the NGI-ADP parameter group: thirteen stored values, their counterparts in the derived
 * set, a few computed quantities, and extra names for values kept elsewhere. Reads and writes
 * through an extra name are forwarded to the parameter behind it, so there is one stored value
 * however it is addressed. The organizers place both sets in the parameter tree, the configuration
 * group chooses the reference level name that suits the geometry, and the registration function
 * connects all of these to the group. Names are matched as strings across the tables, getters and
 * relations, so renaming a parameter means changing each of them.
 */
#include "materials/soil/SoilMX_APG_NGIADP.h"

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_RefLevel.h"
#include "materials/soil/SoilMX_APG_User_NuU.h"

namespace qvx {

namespace soilmx_apg_ngiadp {

// The failure strains are percentages, so a default of 0.1 means 0.1 %. Their upper limits fit the
// derived triaxial strains: 150 · 2/3 = 100 is exactly the limit of "eps1FETx", and 75 · 2/3 = 50
// lies below that of "eps1FCTx". "sUAInc" and "VerticalInclination" may be negative, so strength
// can also fall with depth. The passive and DSS ratios stop at 1, which keeps those strengths from
// exceeding the active one. Several rows have no default, among them the stiffness ratio and the
// active strength.
constexpr TMXStoredParameterRow kRows[] = {
    {"GURsUARatio", "G_ur# / s_u#^A#", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"gammaFC", "\u03b3_f#^C#", mxrkDouble, qtPercentage, 0, 75, MXDefault(0.1), "FailurePlasticStrains", {}},
    {"gammaFE", "\u03b3_f#^E#", mxrkDouble, qtPercentage, 0, 150, MXDefault(0.2), "FailurePlasticStrains", {}},
    {"gammaFDSS", "\u03b3_f#^DSS#", mxrkDouble, qtPercentage, 0, 150, MXDefault(0.1), "FailurePlasticStrains", {}},
    {"sUARef", "s_u#^A#_ref#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "ActiveUndrainedShear", {}},
    {"sUCTxsUARatio",
     "s_u#^C,TX# / s_u#^A#",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     MXDefault(0.99),
     "StrengthRatio",
     {ipkReadOnly}},
    {"sUAInc",
     "s_u#^A#_inc#",
     mxrkDouble,
     qtPressurePerLength,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "ActiveUndrainedShearDepthDependency",
     {}},
    {"sUPsUARatio", "s_u#^P# / s_u#^A#", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "StrengthRatio", {}},
    {"sUDSSsUARatio", "s_u#^DSS# / s_u#^A#", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "StrengthRatio", {}},
    {"tau0sUARatio", "\u03c4_0# / s_u#^A#", mxrkDouble, qtDummy, 0, 1, MXDefault(0.7), "Miscellaneous", {}},
    {"NGINuU", "\u03bd_u# (nu)", mxrkDouble, qtDummy, 0, 0.499, MXDefault(0.495), "Stiffness", {}},
    {"VerticalInclination",
     "Vertical inclination",
     mxrkDouble,
     qtDummy,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "ActiveUndrainedShearDepthDependency",
     {ipkAdvanced}},
    {"AdvancedParameterDivFailureStrainTriaxBiax",
     "a_2#",
     mxrkDouble,
     qtDummy,
     0,
     1,
     kMXNoDefault,
     "FailurePlasticStrains",
     {ipkAdvanced}},
};

// Placement order of the stored parameters, independent of the row order. It names all thirteen
// rows, and a new row has to be added here as well.
constexpr std::string_view kPlacementOrder[] = {
    "GURsUARatio",   "gammaFC",       "gammaFE", "gammaFDSS",           "AdvancedParameterDivFailureStrainTriaxBiax",
    "sUARef",        "sUCTxsUARatio", "sUAInc",  "VerticalInclination", "sUPsUARatio",
    "sUDSSsUARatio", "tau0sUARatio",  "NGINuU"};

// Stored parameters that reappear under the same name in the derived set. The list covers every
// row, so a row added above without an entry here would have no derived counterpart from the loop
// that reads it.
constexpr const char* kCopies[] = {"GURsUARatio",
                                   "gammaFC",
                                   "gammaFE",
                                   "gammaFDSS",
                                   "sUARef",
                                   "VerticalInclination",
                                   "AdvancedParameterDivFailureStrainTriaxBiax",
                                   "sUCTxsUARatio",
                                   "sUAInc",
                                   "sUPsUARatio",
                                   "sUDSSsUARatio",
                                   "tau0sUARatio",
                                   "NGINuU"};

// Holds the thirteen copies plus seven names that exist only in the derived set. "nuU" and
// "K0Primary" are declared below but are not placed by this table.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Stiffness", "NGIGref"},
    {"Stiffness", "GURsUARatio"},
    {"ActiveUndrainedShear", "sUARef"},
    {"FailurePlasticStrains", "gammaFC"},
    {"FailurePlasticStrains", "gammaFE"},
    {"FailurePlasticStrains", "gammaFDSS"},
    {"StrengthRatio", "sUCTxsUARatio"},
    {"ActiveUndrainedShearDepthDependency", "sUAInc"},
    {"ActiveUndrainedShearDepthDependency", "VerticalInclination"},
    {"StrengthRatio", "sUPsUARatio"},
    {"StrengthRatio", "sUDSSsUARatio"},
    {"Miscellaneous", "tau0sUARatio"},
    {"Stiffness", "NGINuU"},
    {"FailurePlasticStrains", "eps1FCTx"},
    {"FailurePlasticStrains", "eps1FETx"},
    {"FailurePlasticStrains", "AdvancedParameterDivFailureStrainTriaxBiax"},
    {"ActiveUndrainedShearDepthDependency", "NGIYRef"},
    {"ActiveUndrainedShearDepthDependency", "NGIZRef"},
    {"ActiveUndrainedShear", "zzzCRefOutput"},
    {"ActiveUndrainedShearDepthDependency", "zzzCIncOutput"}};

// K0 of NGI-ADP until typed.
constexpr double kAutomaticK0 = 1e10;
// The triaxial failure strain of a shear strain at failure.
constexpr double kTwoThirds = 0.6666666666666666;

}  // namespace soilmx_apg_ngiadp

void TSoilMX_APG_NGIADP::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                               const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // "VerticalRef", to which both reference level names forward, is not stored by this group and
  // has to come from another one.
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_Initial, TSoilMX_APG_RefLevel, TSoilMX_APG_User_NuU>(AEnumProc);
}

void TSoilMX_APG_NGIADP_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_ngiadp::kRows);
}

void TSoilMX_APG_NGIADP_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using CF = TCMXParametersConstructorFunctions;
  using T = TMaterialXTools;
  namespace g = soilmx_apg_ngiadp;
  auto* list = GetDeclarations();
  // The names come from the table, so the derived set follows kCopies without further code.
  for (const char* name : g::kCopies) AddInterfaceTo(name, {}, {});
  // Makes the model's "NGINuU" available as "nuU". Limits equal those of the stored row, so a
  // value accepted under one name also fits the other.
  H::AddDerivedDoubleWithUnitInRange(list, "nuU", {ipkNotPublished}, 0, 0.499, qtDummy,
                                     CF::GetUserParameterGetter("NGINuU"), CF::GetUserParameterSetter("NGINuU"),
                                     "\u03bd_u# (nu)");
  // The constant takes the place of a formula: the model offers no K0 of its own, so a user has to
  // type one to get a realistic stress state.
  AddK0PrimaryDeclaration(SF::K0XConstantValueGetter(g::kAutomaticK0));
  H::AddDerivedDoubleWithUnitInRange(
      list, "NGIGref", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
      [](TIPDouble* AProperty) {
        // A ratio of 500 with an active strength of 20 kN/m² gives G_ref = 10,000 kN/m². If either
        // input is zero, so is the result.
        return T::GetUserPropertyValueFrom(AProperty, "GURsUARatio") * T::GetUserPropertyValueFrom(AProperty, "sUARef");
      },
      nullptr, "G_ref#");
  // Both triaxial strains share one declaration and differ only in name, source and caption.
  // Building the tuples from string literals yields const char* members, so both have the same
  // type even though the texts differ in length, as the braced list requires.
  for (const auto& [name, stored, caption] :
       {std::tuple{"eps1FCTx", "gammaFC", "\u03b5_1f#^CTX#"}, std::tuple{"eps1FETx", "gammaFE", "\u03b5_1f#^ETX#"}}) {
    // The getter outlives this loop pass, so it captures a string of its own. A named copy is also
    // needed because older C++ standards do not let a lambda capture a structured binding.
    const std::string shear = stored;
    H::AddDerivedDoubleWithUnitInRange(
        list, name, {ipkReadOnly, ipkNotPublished}, 0, 100, qtPercentage,
        [shear](TIPDouble* AProperty) { return T::GetInternalPropertyValueFrom(AProperty, shear) * g::kTwoThirds; },
        nullptr, caption);
  }
  // Both names forward to the single "VerticalRef": a level typed as y_ref in 2D is the same value
  // that z_ref shows in 3D.
  for (const auto& [name, caption] : {std::pair{"NGIYRef", "y_ref#"}, std::pair{"NGIZRef", "z_ref#"}})
    H::AddDerivedDoubleWithUnitInRange(list, name, {}, -kMXNoLimit, kMXNoLimit, qtLength,
                                       CF::GetUserParameterGetter("VerticalRef"),
                                       CF::GetUserParameterSetter("VerticalRef"), caption);
  // This name and the next forward the active strength and its depth increment in both directions,
  // so writing them changes "sUARef" and "sUAInc". The increment keeps its unlimited negative
  // range.
  H::AddDerivedDoubleWithUnitInRange(list, "zzzCRefOutput", {ipkNotPublished}, 0, kMXNoLimit, qtPressure,
                                     CF::GetUserParameterGetter("sUARef"), CF::GetUserParameterSetter("sUARef"),
                                     "cRefOutput");
  H::AddDerivedDoubleWithUnitInRange(list, "zzzCIncOutput", {ipkNotPublished}, -kMXNoLimit, kMXNoLimit,
                                     qtPressurePerLength, CF::GetUserParameterGetter("sUAInc"),
                                     CF::GetUserParameterSetter("sUAInc"), "cIncOutput");
}

void TSoilMX_APG_NGIADP_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_ngiadp::kRows, AEnumProc, soilmx_apg_ngiadp::kPlacementOrder);
}

void TSoilMX_APG_NGIADP_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_ngiadp::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_NGIADP_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // The two conditions use different geometry types, so the same level does not appear twice in
  // one project.
  AEnumProc("NGIYRef", TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg2D));
  AEnumProc("NGIZRef", TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void SoilMX_APG_Register_NGIADP() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_NGIADP>();
  // Unlike the Cam-Clay group, this one passes a configuration group as its last argument; without
  // it the visibility functions above would not be tied to the group.
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_NGIADP_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_NGIADP_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_NGIADP_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_NGIADP_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_NGIADP_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The get list is short because the automatic K0 is a constant: no strength or stiffness
  // parameter can change it. Writing K0 may also affect the secondary direct value.
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary", {"K0Determination", "K0PrimaryDirect"},
                                           {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
  R::RegisterAPGParameterGetRelation(group, "KRef", {"GURsUARatio", "sUARef", "NGINuU"});
  // Repeats the two factors the getter multiplies. An input used there but left out here would be
  // a dependency the registry does not know about.
  R::RegisterAPGParameterGetRelation(group, "NGIGref", {"GURsUARatio", "sUARef"});
  R::RegisterAPGParameterGetRelation(group, "eps1FCTx", {"gammaFC"});
  R::RegisterAPGParameterGetRelation(group, "eps1FETx", {"gammaFE"});
  // Registered as an alias in both directions, matching the forwarding getter and setter of "nuU".
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "nuU", {"NGINuU"}, {"NGINuU"});
  R::RegisterAlias("VerticalRef", "NGIZRef");
  // "ClientGeometry" goes into a list of its own, as it is neither read nor written by the
  // forwarding getter and setter; it corresponds to the geometry condition on the visibility of
  // this name.
  R::RegisterAPGParameterRelations(group, "NGIYRef", {"VerticalRef"}, {"VerticalRef"}, {"ClientGeometry"});
  R::RegisterAlias("VerticalRef", "NGIYRef");
  R::RegisterAPGParameterRelations(group, "NGIZRef", {"VerticalRef"}, {"VerticalRef"}, {"ClientGeometry"});
  R::RegisterAPGParameterGetAndSetRelation(group, "zzzCRefOutput", {"sUARef"}, {"sUARef"});
  R::RegisterAPGParameterGetAndSetRelation(group, "zzzCIncOutput", {"sUAInc"}, {"sUAInc"});
}

}  // namespace qvx
