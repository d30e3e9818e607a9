/*
 * Stores the Hoek-Brown inputs and computes the rock-mass values the user sees from them. The
 * derived declarations read the stored rows by name, so mb, s and alpha give either a typed number
 * or a formula result, as HoekBrownParameterDetermination selects. SigmaT and SigmaC work from
 * these constants and AbsSigmaCI, and so follow the same choice. The configuration functions tie
 * visibility and editing to that selector, and the registration states the getters' inputs again
 * as relations. Names are strings shared by tables, getters and relations, so a rename has to
 * reach all of them.
 */
#include "materials/soil/SoilMX_APG_HoekBrown.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_Tension.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_hoekbrown {

// The bounds matter to the formulas: Disturbance within 0 to 1 keeps 28 - 14 D between 14 and 28
// and 9 - 3 D between 6 and 9, so neither exponent divides by zero. mi and mbDirect may be 0,
// which the SigmaT getter has to handle itself. A Direct row holds a typed value that is shown
// under another name, as mbDirect is under mb.
constexpr TMXStoredParameterRow kRows[] = {
    {"AbsSigmaCI",
     "|\u03c3_ci#|",
     mxrkDouble,
     qtPressure,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "UniaxialCompressiveStrengthOfIntactRock",
     {}},
    {"mi", "m_i#", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "HoekBrownParameters", {}},
    {"GSI", "GSI", mxrkDouble, qtDummy, 0, 100, MXDefault(5.0), "HoekBrownParameters", {}},
    {"Disturbance", "D", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "HoekBrownParameters", {}},
    {"psiMaxMethod",
     "\u03c8_max# method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Dilatancy",
     {}},
    {"PsiMaxDirect", "\u03c8_max# (direct)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Dilatancy", {}},
    {"sigmaPsi", "\u03c3_\u03c8#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Dilatancy", {}},
    {"SigmaT",
     "\u03c3_t#",
     mxrkDouble,
     qtPressure,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "RockMassParameters",
     {ipkReadOnly}},
    {"SigmaC",
     "\u03c3_c#",
     mxrkDouble,
     qtPressure,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "RockMassParameters",
     {ipkReadOnly}},
    {"HoekBrownParameterDetermination",
     "Determination",
     MXRowEnumeration<TMXSoil_HoekBrownParameterDetermination>(),
     qtDummy,
     0,
     0,
     MXDefault(mxshbpdDerived),
     "HoekBrownParameters",
     {}},
    {"mbDirect", "mb (Direct)", mxrkDouble, qtDummy, 0, 1000, kMXNoDefault, "HoekBrownParameters", {}},
    {"sDirect", "s (Direct)", mxrkDouble, qtDummy, 1e-9, 1, kMXNoDefault, "HoekBrownParameters", {}},
    {"aDirect", "a (Direct)", mxrkDouble, qtDummy, 0.1, 1, kMXNoDefault, "HoekBrownParameters", {}},
    {"HBTensionCutOffDirect", "Tension cut-off", mxrkBoolean, qtDummy, 0, 0, MXDefault(false), "Tension", {}},
    {"HBTensileStrengthDirect",
     "Tensile strength (direct)",
     mxrkDouble,
     qtPressure,
     0,
     kMXNoLimit,
     MXDefault(0.0),
     "Tension",
     {}},
};

// The names of kRows in another sequence: SigmaT and SigmaC move behind the typed constants, and
// the tensile strength comes before its cut-off switch. A new row needs its name here too.
constexpr std::string_view kPlacementOrder[] = {"AbsSigmaCI",
                                                "mi",
                                                "GSI",
                                                "Disturbance",
                                                "psiMaxMethod",
                                                "PsiMaxDirect",
                                                "sigmaPsi",
                                                "HoekBrownParameterDetermination",
                                                "mbDirect",
                                                "sDirect",
                                                "aDirect",
                                                "SigmaT",
                                                "SigmaC",
                                                "HBTensileStrengthDirect",
                                                "HBTensionCutOffDirect"};

// Pairs of group and derived name. The stored Direct values are not listed, since mb, s, alpha and
// psiMax stand for them. K0Primary, declared below, has its place in the Initial group's table.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"UniaxialCompressiveStrengthOfIntactRock", "AbsSigmaCI"},
                                                         {"HoekBrownParameters", "HoekBrownParameterDetermination"},
                                                         {"HoekBrownParameters", "mb"},
                                                         {"HoekBrownParameters", "s"},
                                                         {"HoekBrownParameters", "alpha"},
                                                         {"HoekBrownParameters", "mi"},
                                                         {"HoekBrownParameters", "GSI"},
                                                         {"HoekBrownParameters", "Disturbance"},
                                                         {"RockMassParameters", "SigmaT"},
                                                         {"RockMassParameters", "SigmaC"},
                                                         {"Dilatancy", "psiMax"},
                                                         {"Dilatancy", "sigmaPsi"}};

// exp(-20/3).
constexpr double kExpMinus20Over3 = 0.0012726338013398079;

// Reads a parameter as the user sees it. mb, s and alpha have no stored row of their own, so the
// strengths get the typed or computed constant without testing the determination.
double User(TIPDouble* AProperty, const char* AName) {
  return TMaterialXTools::GetUserPropertyValueFrom(AProperty, AName);
}

}  // namespace soilmx_apg_hoekbrown

void TSoilMX_APG_HoekBrown::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                  const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_Intrinsic, TSoilMX_APG_Tension>(AEnumProc);
}

void TSoilMX_APG_HoekBrown_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_hoekbrown::kRows);
}

// mb = mi exp((GSI - 100) / (28 - 14 D)). At GSI 100 the exponent is 0 and mb equals mi for any D.
// With mi 10 and GSI 50, D 0 gives 10 exp(-50/28) = 1.677 and D 1 gives 10 exp(-50/14) = 0.281.
TGetIPDoubleValue TSoilMX_APG_HoekBrown_DerivedParametersConstructor::GetMBGetter() {
  return [](TIPDouble* AProperty) {
    using soilmx_apg_hoekbrown::User;
    return User(AProperty, "mi") *
           std::exp((User(AProperty, "GSI") - 100.0) / (28.0 - 14.0 * User(AProperty, "Disturbance")));
  };
}

// Reaches its largest value, 1, at GSI 100. GSI 50 gives exp(-50/9) = 0.00387 for D 0 and
// exp(-50/6) = 0.00024 for D 1.
TGetIPDoubleValue TSoilMX_APG_HoekBrown_DerivedParametersConstructor::GetSGetter() {
  return [](TIPDouble* AProperty) {
    using soilmx_apg_hoekbrown::User;
    return std::exp((User(AProperty, "GSI") - 100.0) / (9.0 - 3.0 * User(AProperty, "Disturbance")));
  };
}

// Depends on GSI alone. exp(-GSI/15) equals exp(-20/3) at GSI 100, so the subtraction makes the
// bracket vanish there and the result ends at 0.5. GSI 0 gives 0.5 + 0.99873/6 = 0.666, and the
// default GSI of 5 gives 0.619.
TGetIPDoubleValue TSoilMX_APG_HoekBrown_DerivedParametersConstructor::GetAGetter() {
  return [](TIPDouble* AProperty) {
    return 0.5 +
           (std::exp(-soilmx_apg_hoekbrown::User(AProperty, "GSI") / 15.0) - soilmx_apg_hoekbrown::kExpMinus20Over3) /
               6.0;
  };
}

// The tensile strength comes out positive. With AbsSigmaCI 50000, s 0.003866 and mb 1.677 it is
// 193.3 / 1.677 = 115.3.
TGetIPDoubleValue TSoilMX_APG_HoekBrown_DerivedParametersConstructor::GetSigmaTGetter() {
  return [](TIPDouble* AProperty) {
    using soilmx_apg_hoekbrown::User;
    const double mb = User(AProperty, "mb");
    // mb is 0 when mi or the typed mb is 0; the strength then reads 0 instead of an infinite or
    // undefined quotient.
    if (std::fabs(mb) <= 1e-12) return 0.0;
    return User(AProperty, "s") * std::fabs(User(AProperty, "AbsSigmaCI")) / mb;
  };
}

// Negative, unlike SigmaT, whatever the sign of AbsSigmaCI. With AbsSigmaCI 50000, GSI 50 and D 0,
// s is 0.003866 and alpha 0.5057, which gives about -3011.
TGetIPDoubleValue TSoilMX_APG_HoekBrown_DerivedParametersConstructor::GetSigmaCGetter() {
  return [](TIPDouble* AProperty) {
    using soilmx_apg_hoekbrown::User;
    return -std::fabs(User(AProperty, "AbsSigmaCI")) * std::pow(User(AProperty, "s"), User(AProperty, "alpha"));
  };
}

void TSoilMX_APG_HoekBrown_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using C = TCMXParametersConstructorFunctions;
  AddInterfaceTo("AbsSigmaCI", {}, {});
  AddInterfaceTo("mi", {}, {});
  AddInterfaceTo("GSI", {}, {});
  AddInterfaceTo("Disturbance", {}, {});
  AddSelectorDependentSimpleValueDeclaration<TMXSoil_FromSoilIntrinsicsMethod>(
      "psiMax", {}, "\u03c8_max#", "psiMaxMethod", mxsfsimFromSoilIntrinsics, std::string("PeakPsi"), mxsfsimDirect,
      "PsiMaxDirect", true);
  AddInterfaceTo("sigmaPsi", {}, {});
  // The Initial group places K0Primary, decides when it may be edited and reads it for
  // K0Secondary, but does not declare it. This declaration supplies it, with the getter chosen for
  // this model.
  AddK0PrimaryDeclaration(TSMXParametersConstructorFunctions::K0X_LE_UD_HB_JR_Getter());
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "SigmaT", {ipkReadOnly}, -kMXNoLimit, kMXNoLimit, qtPressure,
                                     GetSigmaTGetter(), nullptr, "\u03c3_t#");
  // The range is open below zero because the getter returns negative strengths. There is no
  // setter, as for SigmaT, so the value changes only through its inputs.
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "SigmaC", {ipkReadOnly}, -kMXNoLimit, kMXNoLimit, qtPressure,
                                     GetSigmaCGetter(), nullptr, "\u03c3_c#");
  AddInterfaceToTypedEnumeration<TMXSoil_HoekBrownParameterDetermination>("HoekBrownParameterDetermination");
  // At Direct, mb reads mbDirect, otherwise its formula. s and alpha use the same selector, so the
  // three switch together and typed constants do not mix with computed ones.
  AddSelectorDependentDeclaration<TMXSoil_HoekBrownParameterDetermination>(
      "mb", {}, "m_b#", "HoekBrownParameterDetermination", mxshbpdDirect, "mbDirect", GetMBGetter(), nullptr, nullptr,
      true);
  AddSelectorDependentDeclaration<TMXSoil_HoekBrownParameterDetermination>(
      "s", {}, "s", "HoekBrownParameterDetermination", mxshbpdDirect, "sDirect", GetSGetter(), nullptr, nullptr, true);
  AddSelectorDependentDeclaration<TMXSoil_HoekBrownParameterDetermination>(
      "alpha", {}, "a", "HoekBrownParameterDetermination", mxshbpdDirect, "aDirect", GetAGetter(), nullptr, nullptr,
      true);
  // Switching the cut-off on clears the tensile strength; writing the current value does nothing.
  H::AddDerivedBoolean(
      GetDeclarations(), "TensionCutOff", {}, C::GetBooleanInternalParameterGetter("HBTensionCutOffDirect"),
      [](TIPBoolean* AProperty, bool AValue) {
        // This also protects the strength: sending true again while the cut-off is on leaves a
        // typed 200 in place, where the lines below would reset it to 0.
        if (TMaterialXTools::GetInternalBooleanValueFrom(AProperty, "HBTensionCutOffDirect") == AValue) return;
        TMaterialXTools::SetInternalBooleanValueFrom(AProperty, "HBTensionCutOffDirect", AValue);
        // Goes through the derived TensileStrength, whose setter stores HBTensileStrengthDirect.
        // Switching off skips this step, so the last strength stays stored.
        if (AValue) TMaterialXTools::SetUserPropertyValueFrom(AProperty, "TensileStrength", 0.0);
      },
      "Tension cut-off");
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "TensileStrength", {}, 0, kMXNoLimit, qtPressure,
                                     C::GetInternalParameterGetter("HBTensileStrengthDirect"),
                                     C::GetInternalParameterSetter("HBTensileStrengthDirect"), "Tensile strength");
}

void TSoilMX_APG_HoekBrown_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_hoekbrown::kRows, AEnumProc, soilmx_apg_hoekbrown::kPlacementOrder);
}

void TSoilMX_APG_HoekBrown_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_hoekbrown::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_HoekBrown_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // The braces list the determinations in which a name is shown. Hiding clears nothing: the stored
  // values remain and count again once the determination returns to Derived.
  for (const char* name : {"GSI", "mi", "Disturbance"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetEnumVisibilityGetter<TMXSoil_HoekBrownParameterDetermination>(
                        "HoekBrownParameterDetermination", {mxshbpdDerived}));
}

void TSoilMX_APG_HoekBrown_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  for (const char* name : {"mb", "alpha", "s"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetEnumMutabilityGetter<TMXSoil_HoekBrownParameterDetermination>(
                        "HoekBrownParameterDetermination", {mxshbpdDirect}));
}

void SoilMX_APG_Register_HoekBrown() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_HoekBrown>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_HoekBrown_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_HoekBrown_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_HoekBrown_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_HoekBrown_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_HoekBrown_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  const std::string determination = "HoekBrownParameterDetermination";
  // The first list names what the getter reads, the second what a write changes. They restate the
  // declarations above by hand, so a getter that gains an input needs it added here too.
  R::RegisterAPGParameterGetAndSetRelation(group, "psiMax", {"PsiMaxDirect", "psiMaxMethod", "PeakPsi"},
                                           {"PsiMaxDirect", "psiMaxMethod"});
  // The last list is for configuration, as editing depends on the determination. The inputs follow
  // each formula: mi appears for mb alone, and Disturbance is absent for alpha, whose getter does
  // not read it.
  R::RegisterAPGParameterRelations(group, "mb", {"mbDirect", determination, "mi", "GSI", "Disturbance"},
                                   {determination}, {determination});
  R::RegisterAPGParameterRelations(group, "s", {"sDirect", determination, "GSI", "Disturbance"}, {determination},
                                   {determination});
  R::RegisterAPGParameterRelations(group, "alpha", {"aDirect", determination, "GSI"}, {determination}, {determination});
  // Names s and mb instead of GSI or mi, which their own relations cover. The second list is empty
  // because SigmaT cannot be written.
  R::RegisterAPGParameterGetAndSetRelation(group, "SigmaT", {"s", "AbsSigmaCI", "mb"}, {});
  R::RegisterAPGParameterGetAndSetRelation(group, "SigmaC", {"AbsSigmaCI", "s", "alpha"}, {});
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary", {"K0Determination", "K0PrimaryDirect", "OCR"},
                                           {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
  // TensileStrength counts as written because switching the cut-off on sets it to 0.
  R::RegisterAPGParameterGetAndSetRelation(group, "TensionCutOff", {"HBTensionCutOffDirect"},
                                           {"HBTensionCutOffDirect", "TensileStrength"});
  R::RegisterAPGParameterGetAndSetRelation(group, "TensileStrength", {"HBTensileStrengthDirect"},
                                           {"HBTensileStrengthDirect"});
  for (const char* name : {"GSI", "mi", "Disturbance"})
    R::RegisterAPGParameterConfigRelation(group, name, {determination});
}

}  // namespace qvx
