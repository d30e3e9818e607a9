#include "materials/soil/SoilMX_APG_SS_SSC.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_Miscellaneous.h"
#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"
#include "materials/soil/SoilMX_APG_User_NuUR.h"
#include "materials/soil/SoilMX_APG_User_Strength.h"

namespace qvx {

namespace soilmx_apg_ss_ssc {

constexpr TMXStoredParameterRow kRows[] = {
    {"SSUseDefault", "Use defaults", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Miscellaneous", {}},
    {"SSNuUr", "SS \u03bd_ur#", mxrkDouble, qtDummy, 0, 0.499, MXDefault(0.15), "Stiffness", {ipkNotPublished}},
    {"SSK0ncDirect", "SS K_0#^nc# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, MXDefault(1.0), "Miscellaneous", {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Miscellaneous", "SSUseDefault"}, {"Stiffness", "SSNuUr"}, {"Miscellaneous", "SSK0nc"}, {"Miscellaneous", "SSM"}};

bool IsZero(double AValue) { return std::fabs(AValue) <= 1e-12; }

}  // namespace soilmx_apg_ss_ssc

double SoftSoilCslSlope(double AK0nc, double ANuUr, double ALambdaKappaRatio) {
  const double k = AK0nc, nu = ANuUr, r = ALambdaKappaRatio;
  const double d = (1.0 + 2.0 * k) * (1.0 - 2.0 * nu) * r - (1.0 - k) * (1.0 + nu);
  if (soilmx_apg_ss_ssc::IsZero(d)) return 0.0;
  const double c =
      (1.0 - k) * (1.0 - k) / ((1.0 + 2.0 * k) * (1.0 + 2.0 * k)) + (1.0 - k) * (1.0 - 2.0 * nu) * (r - 1.0) / d;
  return c < 0.0 ? 0.0 : 3.0 * std::sqrt(c);
}

void TSoilMX_APG_SS_SSC::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                               const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_SOI_SOV_SS_SSC,
             TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR, TSoilMX_APG_User_Strength,
             TSoilMX_APG_User_Miscellaneous, TSoilMX_APG_User_MiscellaneousDefaults>(AEnumProc);
}

void TSoilMX_APG_SS_SSC_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_ss_ssc::kRows);
}

void TSoilMX_APG_SS_SSC_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using CF = TCMXParametersConstructorFunctions;
  using T = TMaterialXTools;
  auto* list = GetDeclarations();
  AddInterfaceTo("SSUseDefault", {}, {});
  H::AddDerivedDoubleWithUnitInRange(
      list, "SSM", {ipkReadOnly}, 0, kMXNoLimit, qtDummy,
      [](TIPDouble* AProperty) {
        double k0nc = 0, nu = 0, ratio = 0;
        T::GetUserPropertyValuesFrom(
            AProperty, {{"SSK0nc", &k0nc}, {"SSNuUr", &nu}, {"lambdaModifiedkappaModifiedRatio", &ratio}});
        return SoftSoilCslSlope(k0nc, nu, ratio);
      },
      nullptr, "M");
  AddK0PrimaryDeclaration(SF::K0XGetter("SSK0nc", "SSNuUr"));
  H::AddDerivedDoubleWithUnitInRange(list, "nuUR", {}, 0, 0.499, qtDummy, CF::GetUserParameterGetter("SSNuUr"),
                                     CF::GetUserParameterSetter("SSNuUr"), "\u03bd_ur#");
  H::AddDerivedDoubleWithUnitInRange(list, "M", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtDummy,
                                     CF::GetUserParameterGetter("SSM"), CF::GetUserParameterSetter("SSM"), "M_CSL#");
  H::AddDerivedDoubleWithUnitInRange(list, "K0NC", {ipkNotPublished}, 0, 1, qtDummy,
                                     CF::GetUserParameterGetter("SSK0nc"), CF::GetUserParameterSetter("SSK0nc"),
                                     "K_0#^nc#");
  H::AddDerivedBoolean(list, "UseDefaults", {ipkNotPublished}, CF::GetBooleanUserParameterGetter("SSUseDefault"),
                       CF::GetBooleanUserParameterSetter("SSUseDefault"), "Use defaults");
  const auto gref = [](TQvxObject* AObject) { return TSoilMaterialXSupport::GrefForSSGetter(AObject); };
  H::AddDerivedDoubleWithUnitInRange(list, "SkemptonB", {}, 0, 1, qtDummy, SF::GetSkemptonBGetter(gref, nullptr),
                                     SF::GetSkemptonBSetter(), "Skempton B");
  H::AddDerivedDoubleWithUnitInRange(list, "nuUEquivalent", {}, 0, 0.499, qtDummy, SF::GetNuUEqGetter(nullptr),
                                     SF::GetNuUEqSetter(), "\u03bd_u,equivalent# (nu)");
  H::AddDerivedDoubleWithUnitInRange(list, "Kwn", {ipkReadOnly}, 0, kMXNoLimit, qtPressure,
                                     SF::GetKwnGetter(gref, nullptr), nullptr, "K_w,ref#/n");
  AddInterfaceTo("SSNuUr", {}, {});
  H::AddDerivedDoubleWithUnitInRange(
      list, "SSK0nc", {}, 0, kMXNoLimit, qtDummy,
      [](TIPDouble* AProperty) {
        if (T::GetUserBooleanValueFrom(AProperty, "SSUseDefault"))
          return 1.0 - T::GetUserPropertyValueFrom(AProperty, "sinPhi");
        return T::GetInternalPropertyValueFrom(AProperty, "SSK0ncDirect");
      },
      CF::GetInternalParameterSetter("SSK0ncDirect"), "K_0#^nc#");
}

void TSoilMX_APG_SS_SSC_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_ss_ssc::kRows, AEnumProc);
}

void TSoilMX_APG_SS_SSC_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_ss_ssc::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_SS_SSC_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  for (const char* name : {"SSK0nc", "K0NC"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("SSUseDefault", false));
}

void SoilMX_APG_Register_SS_SSC() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_SS_SSC>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_SS_SSC_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_SS_SSC_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_SS_SSC_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SS_SSC_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SS_SSC_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterGetRelation(group, "SSM", {"SSK0nc", "lambdaModifiedkappaModifiedRatio", "SSNuUr"});
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary",
                                           {"K0Determination", "SSK0nc", "OCR", "SSNuUr", "K0PrimaryDirect"},
                                           {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
  R::RegisterAPGParameterGetRelation(
      group, "Kwn",
      {"ExcessPorePressureDetermination", "SSSOPRef", "SSNuUr", "kappaModified", "nuUEquivalent", "nInit", "Kw"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "nuUEquivalent",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect", "SSNuUr", "alphaBiot",
       "SkemptonB"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "SkemptonB",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect", "alphaBiot",
       "nuUEquivalent", "SSSOPRef", "SSNuUr", "kappaModified", "nInit", "Kw"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect"});
  R::RegisterAPGParameterGetAndSetRelation(group, "SSK0nc", {"SSUseDefault", "SSK0ncDirect", "sinPhi"},
                                           {"SSK0ncDirect"});
  R::RegisterAPGParameterConfigRelation(group, "K0NC", {"SSUseDefault"});
  R::RegisterAPGParameterConfigRelation(group, "SSK0nc", {"SSUseDefault"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "nuUR", {"SSNuUr"}, {"SSNuUr"});
  R::RegisterAPGParameterGetRelation_AsAlias(group, "M", {"SSM"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "K0NC", {"SSK0nc"}, {"SSK0nc"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "UseDefaults", {"SSUseDefault"}, {"SSUseDefault"});
}

}  // namespace qvx
