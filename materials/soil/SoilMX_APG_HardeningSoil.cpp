#include "materials/soil/SoilMX_APG_HardeningSoil.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "runtime/Format.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_Miscellaneous.h"
#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"
#include "materials/soil/SoilMX_APG_User_NuUR.h"
#include "materials/soil/SoilMX_APG_User_Stiffness.h"
#include "materials/soil/SoilMX_APG_User_StiffnessAlternatives.h"

namespace qvx {

namespace soilmx_apg_hardeningsoil {

// In declaration order; defaults in storage units (HSPRef 100 kN/m²).
constexpr TMXStoredParameterRow kRows[] = {
    {"ModulusMethod",
     "Modulus method",
     MXRowEnumeration<TMXSoil_IntrinsicsRelatedMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsirmStandard),
     "Mechanical",
     {ipkNotPublished}},
    {"E50RefDirect", "E_50#^ref# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"EoedRefDirect", "E_oed#^ref# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"EurRefDirect", "E_ur#^ref# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"HSNuUr", "HS ν_ur#", mxrkDouble, qtDummy, 0, 0.499, MXDefault(0.2), "Miscellaneous", {ipkNotPublished}},
    {"HSPRef", "p_ref#", mxrkDouble, qtPressure, 0, kMXNoLimit, MXDefault(100000.0), "Miscellaneous", {}},
    {"PowerMDirect", "power (m) (direct)", mxrkDouble, qtDummy, 0, 1, MXDefault(0.5), "StressDependency", {}},
    {"HSCcDirect", "HS C_c# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, MXDefault(1.0), "Alternatives", {}},
    {"HSCsDirect", "HS C_s# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, MXDefault(1.0), "Alternatives", {}},
    {"HSUseDefault", "Use defaults", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Miscellaneous", {}},
    {"HSK0ncDirect", "HS K_0#^nc# (direct)", mxrkDouble, qtDummy, 0, 1, MXDefault(1.0), "Miscellaneous", {}},
    {"RfDirect", "R_f# (direct)", mxrkDouble, qtDummy, 0, 1, MXDefault(0.9), "Miscellaneous", {}},
    {"DeltaInterDirect",
     "δ_inter# (direct)",
     mxrkDouble,
     qtLength,
     0,
     kMXNoLimit,
     MXDefault(0.0),
     "InterfacesThickness",
     {}},
    {"eMinDirect", "e_min# (direct)", mxrkDouble, qtDummy, 1e-9, kMXNoLimit, kMXNoDefault, "DilatancyCutoff", {}},
    {"eMaxDirect", "e_max# (direct)", mxrkDouble, qtDummy, 1e-9, kMXNoLimit, MXDefault(999.0), "DilatancyCutoff", {}},
    {"DilatancyCutOff", "Dilatancy cut-off", mxrkBoolean, qtDummy, 0, 0, kMXNoDefault, "DilatancyCutoff", {}},
};

// The organizer's order (the order inside each collection).
constexpr std::string_view kPlacementOrder[] = {"ModulusMethod",    "E50RefDirect", "EoedRefDirect", "EurRefDirect",
                                                "PowerMDirect",     "HSCcDirect",   "HSCsDirect",    "HSUseDefault",
                                                "HSPRef",           "HSNuUr",       "HSK0ncDirect",  "RfDirect",
                                                "DeltaInterDirect", "eMinDirect",   "eMaxDirect",    "DilatancyCutOff"};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Mechanical", "ModulusMethod"},
                                                         {"Stiffness", "E50Ref"},
                                                         {"Stiffness", "EOedRef"},
                                                         {"Stiffness", "EURRef"},
                                                         {"StressDependency", "PowerM"},
                                                         {"StressDependency", "HSPRef"},
                                                         {"Alternatives", "UseAlternatives"},
                                                         {"Alternatives", "HSCc"},
                                                         {"Alternatives", "HSCs"},
                                                         {"Miscellaneous", "HSUseDefault"},
                                                         {"Miscellaneous", "HSNuUr"},
                                                         {"Miscellaneous", "HSK0nc"},
                                                         {"Miscellaneous", "RF"},
                                                         {"InterfacesThickness", "DeltaInter"},
                                                         {"DilatancyCutoff", "DilatancyCutOff"},
                                                         {"DilatancyCutoff", "eMin"},
                                                         {"DilatancyCutoff", "eMax"}};

constexpr double kLn10 = 2.302585092994046;

using T = TMaterialXTools;

bool IsZero(double AValue) { return std::fabs(AValue) <= 1e-12; }

TMXSoil_IntrinsicsRelatedMethod Method(TQvxObject* AObject) {
  return T::GetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(AObject, "ModulusMethod");
}

// e, p, ν and K of the formulas.
struct TIndexTerms {
  double E, P, Nu, K;
};
TIndexTerms Terms(TQvxObject* AObject) {
  return {T::GetUserPropertyValueFrom(AObject, "eInit"), T::GetUserPropertyValueFrom(AObject, "HSPRef"),
          T::GetUserPropertyValueFrom(AObject, "HSNuUr"), T::GetUserPropertyValueFrom(AObject, "HSK0nc")};
}

// The moduli are the typed values (the indices are computed from them).
bool ModuliDirect(TQvxObject* AObject) {
  return TSoilMaterialXSupport::UseCsCcRelatedValuesFromDirect(AObject, "ModulusMethod");
}

[[noreturn]] void RaiseDivision(const char* ACaption) {
  throw ESoilMaterialXDerivedParametersConstructor(
      Format("Cannot get %s because of a division by zero.", {std::string(ACaption)}));
}

[[noreturn]] void RaiseOrigin(TSoilMaterialXSupport::TCsCcOrigin AOrigin) {
  throw ESoilMX_APG_HardeningSoil_DerivedParametersConstructor(
      Format("Unexpected Cs/Cc origin: %d", {static_cast<std::int32_t>(AOrigin)}));
}

// E_50 and E_oed from C_c: AFactor ln 10 (1 + e) p / Cc.
TGetIPDoubleValue FromCc(const char* ADirectName, const char* ACaption, double AFactor) {
  return [ADirectName, ACaption, AFactor](TIPDouble* AProperty) {
    if (ModuliDirect(AProperty)) return T::GetInternalPropertyValueFrom(AProperty, ADirectName);
    const double cc = T::GetUserPropertyValueFrom(AProperty, "HSCc");
    if (IsZero(cc)) RaiseDivision(ACaption);
    const TIndexTerms t = Terms(AProperty);
    return AFactor * kLn10 * (1.0 + t.E) * t.P / cc;
  };
}

}  // namespace soilmx_apg_hardeningsoil

TGetIPDoubleValue TSoilMX_APG_HardeningSoil_DerivedParametersConstructor::E50Alternative() {
  return soilmx_apg_hardeningsoil::FromCc("E50RefDirect", "E_50#^ref#", 1.25);
}

TGetIPDoubleValue TSoilMX_APG_HardeningSoil_DerivedParametersConstructor::EoedAlternative() {
  return soilmx_apg_hardeningsoil::FromCc("EoedRefDirect", "E_oed#^ref#", 1.0);
}

TGetIPDoubleValue TSoilMX_APG_HardeningSoil_DerivedParametersConstructor::EurAlternative() {
  return [](TIPDouble* AProperty) {
    namespace hs = soilmx_apg_hardeningsoil;
    if (hs::ModuliDirect(AProperty)) return TMaterialXTools::GetInternalPropertyValueFrom(AProperty, "EurRefDirect");
    const double cs = TMaterialXTools::GetUserPropertyValueFrom(AProperty, "HSCs");
    const hs::TIndexTerms t = hs::Terms(AProperty);
    const double d = (1.0 - t.Nu) * cs * t.K;
    if (hs::IsZero(d)) return 0.0;
    return hs::kLn10 * (1.0 + t.E) * (1.0 + t.Nu) * (1.0 - 2.0 * t.Nu) * t.P / d;
  };
}

TGetIPDoubleValue TSoilMX_APG_HardeningSoil_DerivedParametersConstructor::GetHSModulusFunction(
    const std::string& ADirectName, TGetIPDoubleValue AAlternative, double AFactor) {
  return [ADirectName, AAlternative, AFactor](TIPDouble* AProperty) {
    namespace hs = soilmx_apg_hardeningsoil;
    const double r = hs::Method(AProperty) == mxsirmStandard
                         ? TMaterialXTools::GetInternalPropertyValueFrom(AProperty, ADirectName)
                         : AAlternative(AProperty);
    if (hs::IsZero(r)) return AFactor * TMaterialXTools::GetInternalPropertyValueFrom(AProperty, "E50RefDirect");
    return r;
  };
}

TSetIPDoubleValue TSoilMX_APG_HardeningSoil_DerivedParametersConstructor::SetHSModulusFunction(
    const std::string& ADirectName) {
  return [ADirectName](TIPDouble* AProperty, double AValue) {
    TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(AProperty, "ModulusMethod",
                                                                               mxsirmStandard);
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, ADirectName, AValue);
  };
}

TGetIPDoubleValue TSoilMX_APG_HardeningSoil_DerivedParametersConstructor::CcGetter() {
  return [](TIPDouble* AProperty) {
    namespace hs = soilmx_apg_hardeningsoil;
    using O = TSoilMaterialXSupport::TCsCcOrigin;
    const O origin = TSoilMaterialXSupport::DetermineCsCcOrigin(AProperty, "ModulusMethod");
    switch (origin) {
      case O::ccoFromCalculation: {
        const double eoed = TMaterialXTools::GetUserPropertyValueFrom(AProperty, "EOedRef");
        if (hs::IsZero(eoed)) return 1e10;
        const hs::TIndexTerms t = hs::Terms(AProperty);
        return hs::kLn10 * (1.0 + t.E) * t.P / eoed;
      }
      case O::ccoFromDirect: return TMaterialXTools::GetInternalPropertyValueFrom(AProperty, "HSCcDirect");
      case O::ccoFromSoilIntrinsics: return TMaterialXTools::GetUserPropertyValueFrom(AProperty, "IntrinsicCC");
    }
    hs::RaiseOrigin(origin);
  };
}

TGetIPDoubleValue TSoilMX_APG_HardeningSoil_DerivedParametersConstructor::CsGetter() {
  return [](TIPDouble* AProperty) {
    namespace hs = soilmx_apg_hardeningsoil;
    using O = TSoilMaterialXSupport::TCsCcOrigin;
    const O origin = TSoilMaterialXSupport::DetermineCsCcOrigin(AProperty, "ModulusMethod");
    switch (origin) {
      case O::ccoFromCalculation: {
        const double eur = TMaterialXTools::GetUserPropertyValueFrom(AProperty, "EURRef");
        const hs::TIndexTerms t = hs::Terms(AProperty);
        if (hs::IsZero(eur) || hs::IsZero(t.K)) return 1e10;
        const double d = (1.0 - t.Nu) * eur * t.K;
        if (hs::IsZero(d)) hs::RaiseDivision("C_s#");
        return hs::kLn10 * (1.0 + t.E) * (1.0 + t.Nu) * (1.0 - 2.0 * t.Nu) * t.P / d;
      }
      case O::ccoFromDirect: return TMaterialXTools::GetInternalPropertyValueFrom(AProperty, "HSCsDirect");
      case O::ccoFromSoilIntrinsics: return TMaterialXTools::GetUserPropertyValueFrom(AProperty, "IntrinsicCS");
    }
    hs::RaiseOrigin(origin);
  };
}

void TSoilMX_APG_HardeningSoil_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using CF = TCMXParametersConstructorFunctions;
  auto* list = GetDeclarations();
  AddInterfaceToTypedEnumeration<TMXSoil_IntrinsicsRelatedMethod>("ModulusMethod");
  AddSelectorDependentDeclaration<TMXSoil_IntrinsicsRelatedMethod>("E50Ref", {}, "E_50#^ref#", "ModulusMethod",
                                                                   mxsirmStandard, "E50RefDirect", E50Alternative(),
                                                                   SF::HSModulusToStandardSetter(), nullptr, true);
  H::AddDerivedDoubleWithUnitInRange(list, "EOedRef", {}, 0, kMXNoLimit, qtPressure,
                                     GetHSModulusFunction("EoedRefDirect", EoedAlternative(), 1.0),
                                     SetHSModulusFunction("EoedRefDirect"), "E_oed#^ref#");
  H::AddDerivedDoubleWithUnitInRange(list, "EURRef", {}, 0, kMXNoLimit, qtPressure,
                                     GetHSModulusFunction("EurRefDirect", EurAlternative(), 3.0),
                                     SetHSModulusFunction("EurRefDirect"), "E_ur#^ref#");
  AddInterfaceTo("HSNuUr", {}, {});
  AddInterfaceTo("HSPRef", {}, {});
  H::AddDerivedBoolean(list, "UseAlternatives", {}, SF::HSUseAlternativesGetter(), SF::HSUseAlternativesSetter(),
                       "Use alternatives");
  H::AddDerivedDoubleWithUnitInRange(list, "PowerM", {}, 0, 1, qtDummy, SF::HSPowerMGetter(), SF::HSPowerMSetter(),
                                     "power (m)");
  AddSelectorDependentDeclaration<TMXSoil_IntrinsicsRelatedMethod>("HSCc", {}, "C_c#", "ModulusMethod",
                                                                   mxsirmAlternatives, "HSCcDirect", CcGetter(),
                                                                   SF::HSModulusToAlternativesSetter(), nullptr, true);
  AddSelectorDependentDeclaration<TMXSoil_IntrinsicsRelatedMethod>("HSCs", {}, "C_s#", "ModulusMethod",
                                                                   mxsirmAlternatives, "HSCsDirect", CsGetter(),
                                                                   SF::HSModulusToAlternativesSetter(), nullptr, true);
  AddInterfaceTo("HSUseDefault", {}, {});
  H::AddDerivedDoubleWithUnitInRange(list, "HSK0nc", {}, 0, 1, qtDummy, SF::HSModulusToK0ncGetter(),
                                     SF::HSModulusToK0ncSetter(), "K_0#^nc#");
  H::AddDerivedDoubleWithUnitInRange(list, "RF", {}, 0, 1, qtDummy,
                                     CF::GetBooleanDependentGetter("HSUseDefault", "RfDirect", 0.9, false),
                                     CF::GetInternalParameterSetter("RfDirect"), "R_f#");
  H::AddDerivedDoubleWithUnitInRange(
      list, "KRef", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
      [](TIPDouble* AProperty) {
        return TMaterialXTools::GetUserPropertyValueFrom(AProperty, "EURRef") / 3.0 /
               (1.0 - 2.0 * TMaterialXTools::GetUserPropertyValueFrom(AProperty, "HSNuUr"));
      },
      nullptr, "K_ref#");
  H::AddDerivedDoubleWithUnitInRange(list, "nuUR", {}, 0, 0.499, qtDummy, CF::GetUserParameterGetter("HSNuUr"),
                                     CF::GetUserParameterSetter("HSNuUr"), "\u03bd_ur#");
  H::AddDerivedDoubleWithUnitInRange(list, "pRef", {ipkNotPublished}, 0, kMXNoLimit, qtPressure,
                                     CF::GetUserParameterGetter("HSPRef"), CF::GetUserParameterSetter("HSPRef"),
                                     "p_ref#");
  H::AddDerivedDoubleWithUnitInRange(list, "CC", {ipkNotPublished}, 0, kMXNoLimit, qtDummy,
                                     CF::GetUserParameterGetter("HSCc"), CF::GetUserParameterSetter("HSCc"), "C_c#");
  H::AddDerivedDoubleWithUnitInRange(list, "CS", {ipkNotPublished}, 0, kMXNoLimit, qtDummy,
                                     CF::GetUserParameterGetter("HSCs"), CF::GetUserParameterSetter("HSCs"), "C_s#");
  H::AddDerivedDoubleWithUnitInRange(list, "K0NC", {ipkNotPublished}, 0, 1, qtDummy,
                                     CF::GetUserParameterGetter("HSK0nc"), CF::GetUserParameterSetter("HSK0nc"),
                                     "K_0#^nc#");
  H::AddDerivedBoolean(
      list, "UseDefaults", {ipkNotPublished},
      [](TIPBoolean* AProperty) { return TMaterialXTools::GetUserBooleanValueFrom(AProperty, "HSUseDefault"); },
      [](TIPBoolean* AProperty, bool AValue) {
        TMaterialXTools::SetUserBooleanValueFrom(AProperty, "HSUseDefault", AValue);
      },
      "Use defaults");
  AddK0PrimaryDeclaration(SF::K0XGetter("HSK0nc", "HSNuUr"));
  H::AddDerivedDoubleWithUnitInRange(list, "DeltaInter", {}, 0, kMXNoLimit, qtLength,
                                     CF::GetBooleanDependentGetter("DilatancyCutOff", "DeltaInterDirect", 0.0, true),
                                     CF::GetInternalParameterSetter("DeltaInterDirect"), "\u03b4_inter#");
  H::AddDerivedDoubleWithUnitInRange(list, "eMin", {}, 1e-9, kMXNoLimit, qtDummy,
                                     CF::GetBooleanDependentGetter("DilatancyCutOff", "eMinDirect", 1e-9, true),
                                     CF::GetInternalParameterSetter("eMinDirect"), "e_min#");
  H::AddDerivedDoubleWithUnitInRange(list, "eMax", {}, 1e-9, kMXNoLimit, qtDummy,
                                     CF::GetBooleanDependentGetter("DilatancyCutOff", "eMaxDirect", 999.0, true),
                                     CF::GetInternalParameterSetter("eMaxDirect"), "e_max#");
  AddInterfaceTo("DilatancyCutOff", {}, {});
  const auto gref = [](TQvxObject* AObject) { return TSoilMaterialXSupport::GrefForHSGetter(AObject); };
  H::AddDerivedDoubleWithUnitInRange(list, "SkemptonB", {}, 0, 1, qtDummy, SF::GetSkemptonBGetter(gref, nullptr),
                                     SF::GetSkemptonBSetter(), "Skempton B");
  H::AddDerivedDoubleWithUnitInRange(list, "nuUEquivalent", {}, 0, 0.499, qtDummy, SF::GetNuUEqGetter(nullptr),
                                     SF::GetNuUEqSetter(), "\u03bd_u,equivalent# (nu)");
  H::AddDerivedDoubleWithUnitInRange(list, "Kwn", {ipkReadOnly}, 0, kMXNoLimit, qtPressure,
                                     SF::GetKwnGetter(gref, nullptr), nullptr, "K_w,ref#/n");
}

void TSoilMX_APG_HardeningSoil_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_hardeningsoil::kRows);
}

void TSoilMX_APG_HardeningSoil_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_hardeningsoil::kRows, AEnumProc, soilmx_apg_hardeningsoil::kPlacementOrder);
}

void TSoilMX_APG_HardeningSoil::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_Initial, TSoilMX_APG_GeneralPropertiesVoidRatio,
             TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR, TSoilMX_APG_User_Stiffness,
             TSoilMX_APG_User_StiffnessAlternatives, TSoilMX_APG_User_Miscellaneous,
             TSoilMX_APG_User_MiscellaneousDefaults>(AEnumProc);
}

void TSoilMX_APG_HardeningSoil_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_hardeningsoil::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_HardeningSoil_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  for (const char* name : {"eMin", "eMax", "DeltaInter"})
    AEnumProc(name, F::GetBooleanMutabilityGetter("DilatancyCutOff", true));
  for (const char* name : {"HSK0nc", "RF"}) AEnumProc(name, F::GetBooleanMutabilityGetter("HSUseDefault", false));
  for (const char* name : {"E50Ref", "EOedRef", "EURRef", "PowerM"})
    AEnumProc(name, F::GetEnumMutabilityGetter<TMXSoil_IntrinsicsRelatedMethod>("ModulusMethod", {mxsirmStandard}));
  for (const char* name : {"HSCc", "HSCs", "CC", "CS"})
    AEnumProc(name, F::GetEnumMutabilityGetter<TMXSoil_IntrinsicsRelatedMethod>("ModulusMethod", {mxsirmAlternatives}));
  AEnumProc("K0NC", F::GetBooleanMutabilityGetter("HSUseDefault", false));
}

void SoilMX_APG_Register_HardeningSoil() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_HardeningSoil>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_HardeningSoil_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_HardeningSoil_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_HardeningSoil_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_HardeningSoil_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_HardeningSoil_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  const std::vector<std::string> moduli = {"E50RefDirect", "EoedRefDirect", "EurRefDirect"};
  R::RegisterAPGParameterRelations(
      group, "E50Ref",
      {"ModulusMethod", "eInit", "HSPRef", "HSCc", "E50RefDirect", "EOedRef", "EURRef", "IntrinsicCSCCMethod"}, moduli,
      {"ModulusMethod"});
  R::RegisterAPGParameterRelations(
      group, "EOedRef",
      {"ModulusMethod", "eInit", "HSPRef", "HSCc", "EoedRefDirect", "E50Ref", "EURRef", "IntrinsicCSCCMethod"}, moduli,
      {"ModulusMethod"});
  R::RegisterAPGParameterRelations(group, "EURRef",
                                   {"ModulusMethod", "eInit", "HSNuUr", "HSCs", "HSK0nc", "EurRefDirect", "E50Ref",
                                    "EOedRef", "IntrinsicCSCCMethod", "HSPRef"},
                                   moduli, {"ModulusMethod"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "UseAlternatives", {"ModulusMethod"},
      {"ModulusMethod", "PowerM", "E50RefDirect", "EoedRefDirect", "EurRefDirect", "HSCcDirect", "HSCsDirect"});
  R::RegisterAPGParameterRelations(
      group, "HSCc",
      {"ModulusMethod", "EOedRef", "eInit", "HSPRef", "HSCcDirect", "IntrinsicCC", "IntrinsicCSCCMethod", "HSCs"},
      {"HSCsDirect", "HSCcDirect"}, {"ModulusMethod"});
  R::RegisterAPGParameterRelations(group, "HSCs",
                                   {"ModulusMethod", "EURRef", "eInit", "HSNuUr", "HSK0nc", "HSCsDirect", "IntrinsicCS",
                                    "IntrinsicCSCCMethod", "HSCc", "HSPRef"},
                                   {"HSCsDirect", "HSCcDirect"}, {"ModulusMethod"});
  R::RegisterAPGParameterRelations(group, "PowerM", {"ModulusMethod", "PowerMDirect"}, {"PowerMDirect"},
                                   {"ModulusMethod"});
  R::RegisterAPGParameterRelations(group, "HSK0nc", {"HSUseDefault", "sinPhi", "HSK0ncDirect"},
                                   {"HSK0ncDirect", "HSUseDefault"}, {"HSUseDefault"});
  R::RegisterAPGParameterRelations(group, "RF", {"HSUseDefault", "RfDirect"}, {"RfDirect"}, {"HSUseDefault"});
  R::RegisterAPGParameterGetRelation(group, "KRef", {"EURRef", "HSNuUr"});
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary",
                                           {"K0Determination", "K0PrimaryDirect", "HSK0nc", "OCR", "HSNuUr"},
                                           {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
  R::RegisterAPGParameterGetRelation(
      group, "Kwn", {"ExcessPorePressureDetermination", "EURRef", "HSNuUr", "nuUEquivalent", "nInit", "Kw"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "nuUEquivalent",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect", "HSNuUr", "alphaBiot",
       "SkemptonB"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "SkemptonB",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect", "alphaBiot",
       "nuUEquivalent", "HSNuUr", "nInit", "Kw"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect"});
  R::RegisterAPGParameterRelations(group, "DeltaInter", {"DilatancyCutOff", "DeltaInterDirect"}, {"DeltaInterDirect"},
                                   {"DilatancyCutOff"});
  R::RegisterAPGParameterConfigRelation(group, "K0NC", {"HSUseDefault"});
  R::RegisterAPGParameterRelations_AsAlias(group, "nuUR", {"HSNuUr"}, {"HSNuUr"}, {"HSUseDefault"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "pRef", {"HSPRef"}, {"HSPRef"});
  R::RegisterAPGParameterRelations_AsAlias(group, "CC", {"HSCc"}, {"HSCc"}, {"ModulusMethod"});
  R::RegisterAPGParameterRelations_AsAlias(group, "CS", {"HSCs"}, {"HSCs"}, {"ModulusMethod"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "K0NC", {"HSK0nc"}, {"HSK0nc"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "UseDefaults", {"HSUseDefault"}, {"HSUseDefault"});
  R::RegisterAPGParameterRelations(group, "eMin", {"DilatancyCutOff", "eMinDirect"}, {"eMinDirect"},
                                   {"DilatancyCutOff"});
  R::RegisterAPGParameterRelations(group, "eMax", {"DilatancyCutOff", "eMaxDirect"}, {"eMaxDirect"},
                                   {"DilatancyCutOff"});
}

}  // namespace qvx
