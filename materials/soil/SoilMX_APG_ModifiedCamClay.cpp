/*
 * Builds the Modified Cam-Clay parameter group: five stored values, the quantities computed from
 * them, their places in the material's parameter tree, and the relations between them. The derived
 * getters look their inputs up by name at the moment of reading, so a computed value holds no copy
 * of its own. Those names are plain strings that link the row table, the placement tables, the
 * getters and the relation lists, and the compiler does not check that they agree. A getter that
 * gains or loses an input therefore needs the same change in its relation list at the end.
 */
#include "materials/soil/SoilMX_APG_ModifiedCamClay.h"

#include <memory>
#include <string_view>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/core/MMSupportFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_Miscellaneous.h"
#include "materials/soil/SoilMX_APG_User_NuUR.h"
#include "materials/soil/SoilMX_APG_User_Strength.h"

namespace qvx {

namespace soilmx_apg_modifiedcamclay {

// Each row gives name, caption, type, quantity, lower and upper limit, default, placement group
// and flags. λ and κ start at 1e-9 instead of 0 because κ is a divisor in both λ/κ and K_ref. λ, κ
// and the direct M have no default, while the method starts at mxsfsimFromSoilIntrinsics, so M
// initially follows the friction angle.
constexpr TMXStoredParameterRow kRows[] = {
    {"lambda", "\u03bb (lambda)", mxrkDouble, qtDummy, 1e-9, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"kappa", "\u03ba (kappa)", mxrkDouble, qtDummy, 1e-9, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"MCCNuUr", "MCC \u03bd_ur#", mxrkDouble, qtDummy, 0, 0.499, MXDefault(0.15), "Stiffness", {ipkNotPublished}},
    {"MCCMCslMethod",
     "M method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Strength",
     {}},
    {"MCCMCslDirect", "M (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
};

// Order in which the stored parameters are placed; it differs from the row order above. Every
// entry has to match the name of a row, and a new row needs an entry here too.
constexpr std::string_view kPlacementOrder[] = {"MCCNuUr", "lambda", "kappa", "MCCMCslDirect", "MCCMCslMethod"};

// Only these six derived values are placed by this group. The others declared below, such as
// "KRef", "Kwn" and the aliases, get no place from this table.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "MCCNuUr"}, {"Stiffness", "lambda"},
                                                         {"Stiffness", "kappa"},   {"Stiffness", "lambdakappaRatio"},
                                                         {"Strength", "MCCMCsl"},  {"Miscellaneous", "MCCK0nc"}};

// The reference pressure, 100 kN/m².
constexpr double kPRef = 100000.0;

}  // namespace soilmx_apg_modifiedcamclay

void TSoilMX_APG_ModifiedCamClay::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                        const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The getters and relations below use names that no row here stores, such as "eInit", "PeakPhi",
  // "OCR" and "nInit", so the group relies on others to supply them.
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_Intrinsic, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR,
             TSoilMX_APG_User_Strength, TSoilMX_APG_User_Miscellaneous>(AEnumProc);
}

void TSoilMX_APG_ModifiedCamClay_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_modifiedcamclay::kRows);
}

void TSoilMX_APG_ModifiedCamClay_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using CF = TCMXParametersConstructorFunctions;
  using T = TMaterialXTools;
  auto* list = GetDeclarations();
  AddInterfaceTo("lambda", {}, {});
  AddInterfaceTo("kappa", {}, {});
  H::AddDerivedDoubleWithUnitInRange(
      list, "lambdakappaRatio", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtDummy,
      [](TIPDouble* AProperty) {
        // With λ = 0.10 and κ = 0.02 the ratio is 5. The lower limit of κ keeps the divisor above
        // zero for values within range.
        return T::GetInternalPropertyValueFrom(AProperty, "lambda") /
               T::GetInternalPropertyValueFrom(AProperty, "kappa");
      },
      nullptr, "\u03bb / \u03ba");
  AddInterfaceTo("MCCNuUr", {}, {});
  // "MCCMCslMethod" picks the source of M: the peak friction angle, or the typed "MCCMCslDirect".
  // For an angle of 30° the first gives 6 · 0.5 / (3 − 0.5) = 1.2.
  AddSelectorDependentSimpleValueDeclaration<TMXSoil_FromSoilIntrinsicsMethod>(
      "MCCMCsl", {}, "M_CSL#", "MCCMCslMethod", mxsfsimFromSoilIntrinsics, SF::M_FromPeakPhi_Getter(), mxsfsimDirect,
      "MCCMCslDirect", true);
  H::AddDerivedDoubleWithUnitInRange(
      list, "MCCK0nc", {ipkReadOnly}, 0, kMXNoLimit, qtDummy,
      [](TIPDouble* AProperty) {
        double m = 0, nu = 0, ratio = 0;
        // Fetches the three inputs in one call, writing through the pointers. Two of them are
        // derived themselves, so reading K0nc also evaluates M and λ/κ.
        T::GetUserPropertyValuesFrom(AProperty, {{"MCCMCsl", &m}, {"MCCNuUr", &nu}, {"lambdakappaRatio", &ratio}});
        return TMMSupportFunctions::Calculate_K0Nc(m, nu, ratio);
      },
      nullptr, "K_0#^nc#");
  H::AddDerivedDoubleWithUnitInRange(
      list, "KRef", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
      [](TIPDouble* AProperty) {
        // With e = 0.5 and κ = 0.03 this gives 1.5 · 100000 / 0.03 = 5,000,000 N/m², or 5000
        // kN/m². The reference pressure is in N/m², and so is the result.
        return (1.0 + T::GetInternalPropertyValueFrom(AProperty, "eInit")) * soilmx_apg_modifiedcamclay::kPRef /
               T::GetUserPropertyValueFrom(AProperty, "kappa");
      },
      nullptr, "K_ref#");
  // The automatic K0 is derived from this model's K0nc and ν_ur, unlike NGI-ADP, which supplies a
  // constant.
  AddK0PrimaryDeclaration(SF::K0XGetter("MCCK0nc", "MCCNuUr"));
  // From here on, shared names stand in for the model's own: "nuUR", "M" and "K0NC" read the MCC
  // parameters through getters that forward by name, so they cannot drift apart from them.
  H::AddDerivedDoubleWithUnitInRange(list, "nuUR", {}, 0, 0.499, qtDummy, CF::GetUserParameterGetter("MCCNuUr"),
                                     CF::GetUserParameterSetter("MCCNuUr"), "\u03bd_ur#");
  H::AddDerivedDoubleWithUnitInRange(list, "M", {ipkNotPublished}, 0, kMXNoLimit, qtDummy,
                                     CF::GetUserParameterGetter("MCCMCsl"), CF::GetUserParameterSetter("MCCMCsl"),
                                     "M_CSL#");
  H::AddDerivedDoubleWithUnitInRange(list, "K0NC", {ipkReadOnly, ipkNotPublished}, 0, 1, qtDummy,
                                     CF::GetUserParameterGetter("MCCK0nc"), CF::GetUserParameterSetter("MCCK0nc"),
                                     "K_0#^nc#");
  // Cam-Clay stores no shear modulus, so the undrained getters receive this function to obtain
  // one. It has no captures and can be handed to both getters that need it.
  const auto gref = [](TQvxObject* AObject) { return TSoilMaterialXSupport::GrefForMCCGetter(AObject); };
  H::AddDerivedDoubleWithUnitInRange(list, "SkemptonB", {}, 0, 1, qtDummy, SF::GetSkemptonBGetter(gref, nullptr),
                                     SF::GetSkemptonBSetter(), "Skempton B");
  // Takes no stiffness function, which is why the relation of "nuUEquivalent" lists neither
  // "kappa" nor "eInit".
  H::AddDerivedDoubleWithUnitInRange(list, "nuUEquivalent", {}, 0, 0.499, qtDummy, SF::GetNuUEqGetter(nullptr),
                                     SF::GetNuUEqSetter(), "\u03bd_u,equivalent# (nu)");
  H::AddDerivedDoubleWithUnitInRange(list, "Kwn", {ipkReadOnly}, 0, kMXNoLimit, qtPressure,
                                     SF::GetKwnGetter(gref, nullptr), nullptr, "K_w,ref#/n");
}

void TSoilMX_APG_ModifiedCamClay_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_modifiedcamclay::kRows, AEnumProc, soilmx_apg_modifiedcamclay::kPlacementOrder);
}

void TSoilMX_APG_ModifiedCamClay_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_modifiedcamclay::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_ModifiedCamClay() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_ModifiedCamClay>();
  // The persistent constructor is handed over with its ownership. The derived one is passed as a
  // factory because it can only be built around a reference constructor. The final null means that
  // the group has no visibility rules of its own.
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_ModifiedCamClay_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_ModifiedCamClay_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_ModifiedCamClay_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_ModifiedCamClay_DerivedParametersOrganizer::StaticClassType(), nullptr);
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterGetRelation(group, "lambdakappaRatio", {"lambda", "kappa"});
  // Names "lambdakappaRatio" rather than λ and κ, as the getter does; the relation above carries
  // the link on to those two.
  R::RegisterAPGParameterGetRelation(group, "MCCK0nc", {"MCCMCsl", "MCCNuUr", "lambdakappaRatio"});
  // The first list holds what reading M depends on, the second what writing it may change. Writing
  // M can thus alter the method as well as the direct value.
  R::RegisterAPGParameterGetAndSetRelation(group, "MCCMCsl", {"MCCMCslMethod", "MCCMCslDirect", "PeakPhi"},
                                           {"MCCMCslDirect", "MCCMCslMethod"});
  R::RegisterAPGParameterGetRelation(group, "KRef", {"eInit", "kappa"});
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary",
                                           {"K0Determination", "K0PrimaryDirect", "MCCK0nc", "MCCNuUr", "OCR"},
                                           {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
  R::RegisterAPGParameterGetRelation(
      group, "Kwn", {"ExcessPorePressureDetermination", "nuUEquivalent", "nInit", "Kw", "MCCNuUr", "kappa", "eInit"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "nuUEquivalent",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect", "MCCNuUr", "alphaBiot",
       "SkemptonB"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect"});
  // "SkemptonB" and "nuUEquivalent" name each other as inputs, so the two relations have to be
  // kept consistent. "MCCNuUr", "kappa" and "eInit" appear here because of the shear modulus
  // function.
  R::RegisterAPGParameterGetAndSetRelation(
      group, "SkemptonB",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect", "alphaBiot",
       "nuUEquivalent", "nInit", "Kw", "MCCNuUr", "kappa", "eInit"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "nuUR", {"MCCNuUr"}, {"MCCNuUr"});
  R::RegisterAPGParameterGetRelation_AsAlias(group, "K0NC", {"MCCK0nc"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "M", {"MCCMCsl"}, {"MCCMCsl"});
}

}  // namespace qvx
