#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_User_Stiffness.h"
#include "materials/soil/SoilMX_APG_User_StiffnessAlternatives.h"

namespace qvx {

namespace soilmx_apg_soi_sov_ss_ssc {

// Both typed pairs are kept in storage, whichever method is active. The indices have no default
// and may not be negative, but zero lies within their range, so code that divides by them has to
// allow for it.
constexpr TMXStoredParameterRow kRows[] = {
    {"LambdaStarDirect", "\u03bb^*# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"KappaStarDirect", "\u03ba^*# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"IndexMethod",
     "Index method",
     MXRowEnumeration<TMXSoil_IntrinsicsRelatedMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsirmStandard),
     "Stiffness",
     {ipkNotPublished}},
    {"SSSOCcDirect", "SS/SO C_c# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Alternatives", {}},
    {"SSSOCsDirect", "SS/SO C_s# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Alternatives", {}},
};

// Puts IndexMethod ahead of the four typed indices; kRows has it third. Both tables must hold the
// same names.
constexpr std::string_view kPlacementOrder[] = {"IndexMethod", "LambdaStarDirect", "KappaStarDirect", "SSSOCcDirect",
                                                "SSSOCsDirect"};

// Places lambdaModified, kappaModified, SSSOCc, SSSOCs and UseAlternatives by name, although this
// group's derived constructor doesn't declare them: that is the work of
// TSoilMX_SoftSoilIndicesConstructor. A rename has to be made in both places.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "IndexMethod"},
                                                         {"Stiffness", "lambdaModified"},
                                                         {"Stiffness", "kappaModified"},
                                                         {"Alternatives", "UseAlternatives"},
                                                         {"Alternatives", "SSSOCc"},
                                                         {"Alternatives", "SSSOCs"},
                                                         {"Stiffness", "lambdaModifiedkappaModifiedRatio"},
                                                         {"Miscellaneous", "SSSOPRef"}};

// The reference pressure of the soft soil models, 100 kN/m².
constexpr double kPRef = 100000.0;

// The limit is absolute and applies to either sign, so 1e-12 counts as zero and 1e-11 does not.
// NaN fails the comparison, hence counts as non-zero and passes on into the divisions below.
bool IsZero(double AValue) { return std::fabs(AValue) <= 1e-12; }

}  // namespace soilmx_apg_soi_sov_ss_ssc

void TSoilMX_APG_SOI_SOV_SS_SSC::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                       const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The two user stiffness groups, the intrinsic group and the void ratio group have to be present
  // with this one, because the index getters and relations refer to parameters by name.
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_Intrinsic, TSoilMX_APG_User_Stiffness,
             TSoilMX_APG_User_StiffnessAlternatives>(AEnumProc);
}

void TSoilMX_APG_SOI_SOV_SS_SSC_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_soi_sov_ss_ssc::kRows);
}

void TSoilMX_APG_SOI_SOV_SS_SSC_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using CF = TCMXParametersConstructorFunctions;
  using T = TMaterialXTools;
  namespace g = soilmx_apg_soi_sov_ss_ssc;
  auto* list = GetDeclarations();
  // The ratio is for information and has no setter. With λ* = 0.1 and κ* = 0.02 it is 5.
  H::AddDerivedDoubleWithUnitInRange(
      list, "lambdaModifiedkappaModifiedRatio", {ipkReadOnly, ipkNotPublished}, -kMXNoLimit, kMXNoLimit, qtDummy,
      [](TIPDouble* AProperty) {
        const double kappa = T::GetUserPropertyValueFrom(AProperty, "kappaModified");
        // A κ* that has not been filled in yet gives a ratio of 0 here instead of a division by
        // zero.
        if (g::IsZero(kappa)) return 0.0;
        return T::GetUserPropertyValueFrom(AProperty, "lambdaModified") / kappa;
      },
      nullptr, "\u03bb^*# / \u03ba^*#");
  // A constant offered as a parameter, so that getters and relations can refer to it by name like
  // any other input. It has no setter.
  H::AddDerivedDoubleWithUnitInRange(list, "SSSOPRef", {ipkReadOnly, ipkNotPublished}, -kMXNoLimit, kMXNoLimit,
                                     qtPressure, CF::ConstValueGetter(g::kPRef), nullptr, "p_ref#");
  H::AddDerivedDoubleWithUnitInRange(list, "pRef", {ipkReadOnly, ipkNotPublished}, -kMXNoLimit, kMXNoLimit, qtPressure,
                                     CF::GetUserParameterGetter("SSSOPRef"), CF::GetUserParameterSetter("SSSOPRef"),
                                     "p_ref#");
  // CC and CS pass reads and writes on to SSSOCc and SSSOCs, so they obey IndexMethod without
  // testing it themselves.
  H::AddDerivedDoubleWithUnitInRange(list, "CC", {ipkNotPublished}, 0, kMXNoLimit, qtDummy,
                                     CF::GetUserParameterGetter("SSSOCc"), CF::GetUserParameterSetter("SSSOCc"),
                                     "C_c#");
  H::AddDerivedDoubleWithUnitInRange(list, "CS", {ipkNotPublished}, 0, kMXNoLimit, qtDummy,
                                     CF::GetUserParameterGetter("SSSOCs"), CF::GetUserParameterSetter("SSSOCs"),
                                     "C_s#");
  H::AddDerivedDoubleWithUnitInRange(
      list, "KRef", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
      [](TIPDouble* AProperty) {
        // Read through the derived kappaModified rather than KappaStarDirect, so the result is
        // right under either index method.
        const double kappa = T::GetUserPropertyValueFrom(AProperty, "kappaModified");
        if (g::IsZero(kappa)) return 0.0;
        // With κ* = 0.02 this gives 100000 / 0.02 = 5,000,000 N/m², that is 5000 kN/m². A zero κ*
        // has already returned 0 above.
        return T::GetUserPropertyValueFrom(AProperty, "SSSOPRef") / kappa;
      },
      nullptr, "K_ref#");
  // Gives the stored selector its derived counterpart, the one that the index declarations and the
  // mutability functions refer to.
  AddInterfaceToTypedEnumeration<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod");
}

void TSoilMX_APG_SOI_SOV_SS_SSC_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_soi_sov_ss_ssc::kRows, AEnumProc, soilmx_apg_soi_sov_ss_ssc::kPlacementOrder);
}

void TSoilMX_APG_SOI_SOV_SS_SSC_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_soi_sov_ss_ssc::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_SOI_SOV_SS_SSC_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  // λ* and κ* can be edited under the standard method and the four names after them under the
  // alternatives. The two sets don't overlap, so the user types one pair and sees the other as a
  // result.
  for (const char* name : {"lambdaModified", "kappaModified"})
    AEnumProc(name, F::GetEnumMutabilityGetter<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod", {mxsirmStandard}));
  for (const char* name : {"SSSOCc", "SSSOCs", "CC", "CS"})
    AEnumProc(name, F::GetEnumMutabilityGetter<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod", {mxsirmAlternatives}));
}

void TSoilMX_APG_SOI_SOV_SS_SSC_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  // Narrows the choice to the two methods that the mutability functions and index declarations
  // handle. Offering a third would leave every index locked until those are extended too.
  AEnumProc("IndexMethod", TMXIPConfigurationFunctions::GetConstantValidEnumsFunction<TMXSoil_IntrinsicsRelatedMethod>(
                               {mxsirmStandard, mxsirmAlternatives}));
}

// Declares λ* or κ*. Under mxsirmStandard the value is read from ADirectName; under another method
// AGetter computes it. The caller's getter should therefore work from the alternative indices and
// not from AName itself, which would recurse.
void TSoilMX_SoftSoilIndicesConstructor::DeclareStandardIndex(const std::string& AName, const std::string& ACaption,
                                                              const std::string& ADirectName, TGetIPDoubleValue AGetter,
                                                              const std::string& ACreepName,
                                                              const std::string& ACreepDirectName) {
  // The setter is given the creep names as well, so that a change of method can deal with the
  // creep index together with λ* and κ*. AGetter was taken by value and is moved on, so it must
  // not be used after this call.
  AddSelectorDependentDeclaration<TMXSoil_IntrinsicsRelatedMethod>(
      AName, {}, ACaption, "IndexMethod", mxsirmStandard, ADirectName, std::move(AGetter),
      TSMXParametersConstructorFunctions::SSIndexToStandardSetter(ACreepName, ACreepDirectName), nullptr, true);
}

// The mirror image of DeclareStandardIndex for C_c and C_s: the typed value counts under
// mxsirmAlternatives and AGetter computes it otherwise. Creep is handled through the flag
// ACopyCAlpha here, not through parameter names.
void TSoilMX_SoftSoilIndicesConstructor::DeclareAlternativeIndex(const std::string& AName, const std::string& ACaption,
                                                                 const std::string& ADirectName,
                                                                 TGetIPDoubleValue AGetter, bool ACopyCAlpha) {
  AddSelectorDependentDeclaration<TMXSoil_IntrinsicsRelatedMethod>(
      AName, {}, ACaption, "IndexMethod", mxsirmAlternatives, ADirectName, std::move(AGetter),
      TSMXParametersConstructorFunctions::SSIndexToAlternativesSetter(ACopyCAlpha), nullptr, true);
}

// Takes the creep arguments of both index declarations, because a switch can go in either
// direction. A caller should pass the same values here as to DeclareStandardIndex and
// DeclareAlternativeIndex, or the switch and a typed index would treat creep differently.
void TSoilMX_SoftSoilIndicesConstructor::DeclareUseAlternatives(bool ACopyCAlpha, const std::string& ACreepName,
                                                                const std::string& ACreepDirectName) {
  using SF = TSMXParametersConstructorFunctions;
  // UseAlternatives has no row in kRows: it is a yes/no view of the index method, with the work of
  // switching left to its setter.
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedBoolean(
      GetDeclarations(), "UseAlternatives", {}, SF::SSSO_UseAlternativesGetter(),
      SF::SSSO_UseAlternativesSetter(ACopyCAlpha, ACreepName, ACreepDirectName), "Use alternatives");
}

void SoilMX_APG_Register_SOI_SOV_SS_SSC() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_SOI_SOV_SS_SSC>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_SOI_SOV_SS_SSC_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        // The framework supplies AReference when it wants the derived constructor, so a factory is
        // registered here, while the persistent constructor is handed over ready-made.
        return std::make_unique<TSoilMX_APG_SOI_SOV_SS_SSC_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_SOI_SOV_SS_SSC_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SOI_SOV_SS_SSC_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SOI_SOV_SS_SSC_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The ratio and KRef have get relations alone, matching their null setters. Without them a
  // change of κ* would not be known to affect either value.
  R::RegisterAPGParameterGetRelation(group, "lambdaModifiedkappaModifiedRatio", {"lambdaModified", "kappaModified"});
  R::RegisterAPGParameterGetRelation(group, "KRef", {"SSSOPRef", "kappaModified"});
  R::RegisterAPGParameterGetRelation_AsAlias(group, "pRef", {"SSSOPRef"});
  // IndexMethod is named in the last list because it decides whether CC and CS can be edited;
  // their values depend on it through SSSOCc and SSSOCs.
  R::RegisterAPGParameterRelations_AsAlias(group, "CC", {"SSSOCc"}, {"SSSOCc"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations_AsAlias(group, "CS", {"SSSOCs"}, {"SSSOCs"}, {"IndexMethod"});
}

}  // namespace qvx
