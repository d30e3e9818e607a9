// A test soil group that binds every closure of the soil support functions and
// the soil derived parameters to test stored parameters (namespace
// qvx::test::mxsoil), so that the closures are tested before the soil
// parameter groups exist:
//
//   SoilMaterialFixture f;                 // registries for the test, one soil
//   f.Store("GRef", 1.0e7);                // a stored value
//   f.Shown("Vs");                         // a derived one
//   f.Project.erase("Gravity");            // the query function no longer answers it
//
// Stored: the soil model and the selectors (drainage, unit-weight input,
// undrained behaviour, νu definition, K0 determination, modulus and index
// methods, intrinsic Cs/Cc method), the switches HSUseDefault and SOUseDefault,
// and every double the closures read ("GRef", "ElasticNu", "eInit", ...).
// Derived: the closures under the names the soil groups give them (the
// compression and creep indices as a Soft Soil Creep group declares them, with
// "SSUseAlternatives" for its switch; the concrete and UBC3D-QLM options), the
// Hardening Soil moduli and indices of a small fixture rule (Eoed = 1e5 / Cc,
// Eur = 1e5 / Cs), and plain mirrors of the remaining stored values. The
// query function answers from the fixture's Project map ("Gravity" 9.81,
// "WaterWeight" 9.81 in kN/m3 by default).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "materials/framework/core/SoilMaterialXParametersConstructor.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx::test::mxsoil {

using H = TQvxIntrinsicPropertyDeclarationListHelper;
using SF = TSMXParametersConstructorFunctions;
using CF = TCMXParametersConstructorFunctions;

// A soil constructor whose DoInitializeDeclarations runs a script, with the
// add-operations (and the soil family's own) open to it.
class TScriptedSoilConstructor : public TSMXParametersConstructor {
public:
  using TScript = std::function<void(TScriptedSoilConstructor& AConstructor)>;
  // AReference is the constructor whose parameters this group builds on; the stored group passes
  // null and the derived group passes the stored one. The script is kept as a member and does
  // nothing until DoInitializeDeclarations runs.
  TScriptedSoilConstructor(std::string AName, TMXParametersConstructor* AReference, TScript AScript)
      : TSMXParametersConstructor(AReference), FName(std::move(AName)), FScript(std::move(AScript)) {}
  // One C++ class plays both groups, so the name comes from the instance: "TSoilTestPersistent"
  // for the stored group, "TSoilTestDerived" for the derived one.
  std::string ClassName() const override { return FName; }

  using TMXParametersConstructor::AddDerivedExternalDeclaration;
  using TMXParametersConstructor::AddDerivedTypedEnumeration;
  using TMXParametersConstructor::AddInterfaceTo;
  using TMXParametersConstructor::AddSelectorDependentDeclaration;
  using TMXParametersConstructor::AddSelectorDependentSimpleValueDeclaration;
  using TSMXParametersConstructor::AddK0PrimaryDeclaration;

protected:
  // The script receives this object, which is how a lambda outside the class reaches the
  // add-operations made public above.
  void DoInitializeDeclarations() override {
    // An empty script leaves the group without scripted declarations; the test is needed because
    // calling an empty std::function throws.
    if (FScript) FScript(*this);
  }

private:
  std::string FName;
  TScript FScript;
};

// The stored doubles of the group, with the values a new test soil has.
inline const std::vector<std::pair<const char*, double>>& StoredDoubles() {
  // One table serves two steps: SoilPersistentConstructor declares a double for each entry and
  // NewSoil writes its value, so an entry added here is both declared and filled. The names are
  // lookup keys that the closures and the derived declarations use letter for letter; renaming one
  // here alone breaks the lookup. Built once, on the first call, and shared by all fixtures, so a
  // test changes a soil's value with Store and not here.
  static const std::vector<std::pair<const char*, double>> doubles = {{"GRef", 1000.0},
                                                                      {"ElasticNu", 0.25},
                                                                      {"GInc", 0.0},
                                                                      {"GammaSatDirect", 20000.0},
                                                                      {"GammaUnsatDirect", 17000.0},
                                                                      {"SaturationAssumedDirect", 0.0},
                                                                      {"eInit", 0.5},
                                                                      {"rhoS", 2650.0},
                                                                      {"eMin", 0.4},
                                                                      {"eMax", 0.9},
                                                                      {"Wn", 0.0},
                                                                      {"alphaBiot", 1.0},
                                                                      {"nuUEquivalentDirect", 0.495},
                                                                      {"SkemptonBDirect", 0.98},
                                                                      {"KwDirect", 0.0},
                                                                      {"nuUR", 0.2},
                                                                      {"E28", 3.0e10},
                                                                      {"ConcreteNu", 0.15},
                                                                      {"KBeModified", 900.0},
                                                                      {"KGeModified", 1000.0},
                                                                      {"UBCPRefDirect", 100000.0},
                                                                      {"E50RefDirect", 3.0e4},
                                                                      {"EoedRefDirect", 3.0e4},
                                                                      {"EurRefDirect", 9.0e4},
                                                                      {"HSCsDirect", 1.0},
                                                                      {"HSCcDirect", 2.0},
                                                                      {"PowerMDirect", 0.5},
                                                                      {"HSK0ncDirect", 0.5},
                                                                      {"HSNuUr", 0.2},
                                                                      {"HSPRef", 100000.0},
                                                                      {"RF", 0.9},
                                                                      {"phi", 30.0},
                                                                      {"OCR", 1.0},
                                                                      {"POP", 0.0},
                                                                      {"K0PrimaryDirect", 0.0},
                                                                      {"K0SecondaryDirect", 0.0},
                                                                      {"phiMax", 30.0},
                                                                      {"phiP", 30.0},
                                                                      {"PeakPhi", 30.0},
                                                                      {"SOK0ncDirect", 0.6},
                                                                      {"MCCNuUr", 0.2},
                                                                      {"kappa", 0.02},
                                                                      {"GT", 5.0e6},
                                                                      {"NGIGref", 4.0e6},
                                                                      {"SSSOPRef", 100000.0},
                                                                      {"SONuUr", 0.15},
                                                                      {"SSNuUr", 0.15},
                                                                      {"KappaStarDirect", 0.01},
                                                                      {"nuNT", 0.3},
                                                                      {"nuU", 0.495},
                                                                      {"LambdaStarDirect", 0.05},
                                                                      {"MuStarDirect", 0.002},
                                                                      {"AlphaStarDirect", 0.003},
                                                                      {"SSSOCcDirect", 0.2},
                                                                      {"SSSOCsDirect", 0.04},
                                                                      {"CAlphaDirect", 0.01},
                                                                      {"IntrinsicCC", 0.3},
                                                                      {"IntrinsicCS", 0.06},
                                                                      {"IntrinsicCAlpha", 0.02},
                                                                      {"E1E28RationDirect", 0.6},
                                                                      {"Fc1Fc28RatioDirect", 0.5},
                                                                      {"EpsInfiniteShrDirect", 5e-4},
                                                                      {"T50ShrPDirect", 28.0},
                                                                      {"PhiCrDirect", 2.0},
                                                                      {"T50CrDirect", 10.0},
                                                                      {"FDensDirect", 0.8},
                                                                      {"FEPostDirect", 0.7},
                                                                      {"UBCRFDirect", 0.85},
                                                                      {"EpsCpPDirect", 1e-3},
                                                                      {"EpsCp1hPDirect", 2e-3},
                                                                      {"EpsCp8hPDirect", 3e-3},
                                                                      {"EpsCp24hPDirect", 4e-3},
                                                                      {"ClayFraction", 100.0},
                                                                      {"SiltFraction", 0.0},
                                                                      {"SandFraction", 0.0}};
  return doubles;
}

// Builds the group of raw values and selectors. It has no reference group, and its script captures
// nothing, so the constructor can be handed on without regard to the lifetime of anything here.
inline std::unique_ptr<TScriptedSoilConstructor> SoilPersistentConstructor() {
  return std::make_unique<TScriptedSoilConstructor>("TSoilTestPersistent", nullptr, [](TScriptedSoilConstructor& c) {
    TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
    // The model selector is declared by hand because it brings its own list of strings; the
    // selectors after it go through AddStoredEnumeration, which needs just the enum type, name and
    // caption.
    list->Add(std::make_unique<TIPEnumerationDeclaration>(
        "SoilModel", &TIPEnumerationTyped<TMXSoil_MaterialModel>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
        mxbuild::SoilModelStrings(), "Material model"));
    // NewSoil sets SoilModel, ModulusMethod and IndexMethod only. The other selectors keep the
    // value their declaration starts with, so a test that depends on one of them does well to
    // Select it first.
    mxcons::AddStoredEnumeration<TMXSoil_DrainageType>(list, "DrainageType", "Drainage type");
    mxcons::AddStoredEnumeration<TMXSoil_GammaInputMethod>(list, "GammaInputMethod", "Unit weights");
    mxcons::AddStoredEnumeration<TMXSoil_UndrainedBehaviourMethod>(list, "ExcessPorePressureDetermination",
                                                                   "Undrained behaviour");
    mxcons::AddStoredEnumeration<TMXSoil_UndrainedNuDefinitionMethod>(list, "UndrainedNuDefinitionMethod",
                                                                      "\u03bd_u# definition");
    mxcons::AddStoredEnumeration<TMXSoil_AutoOrManualMethod>(list, "K0Determination", "K_0# determination");
    // ModulusMethod and IndexMethod share an enum type but are separate selectors: the first
    // governs the Hardening Soil moduli, the second the compression and creep indices, and
    // selecting one leaves the other as it was.
    mxcons::AddStoredEnumeration<TMXSoil_IntrinsicsRelatedMethod>(list, "ModulusMethod", "Stiffness input");
    mxcons::AddStoredEnumeration<TMXSoil_IntrinsicsRelatedMethod>(list, "IndexMethod", "Index input");
    mxcons::AddStoredEnumeration<TMXSoil_AutoOrManualMethod>(list, "IntrinsicCSCCMethod", "C_s#, C_c# method");
    // The switches are stored booleans that NewSoil does not write, so they too begin at the
    // declaration's own start value.
    list->Add("HSUseDefault", &TIPBoolean::StaticClassType(), {}, "Use defaults");
    list->Add("SOUseDefault", &TIPBoolean::StaticClassType(), {}, "Use defaults");
    for (const char* name :
         {"TimeDependentMechanicalProperties", "IncludeShrinkage", "IncludeCreep", "SetToDefaultValues"})
      list->Add(name, &TIPBoolean::StaticClassType(), {}, name);
    // Each double is declared alike, with its name doubling as its caption. The number from the
    // table is not used here: the declaration only makes room for it, and NewSoil fills it in.
    for (const auto& [name, value] : StoredDoubles()) H::AddDoubleWithUnit(list, name, {}, 0.0, 0.0, qtDummy, name);
  });
}

// Eoed and Eur of the Hardening Soil test rule: typed in the standard input,
// 1e5 / Cc and 1e5 / Cs of the typed indices in the alternatives; the indices
// the other way round.
inline bool HSAlternatives(TQvxObject* AObject) {
  // The selector is read from the store at each call, so a getter that asks here follows a change
  // of ModulusMethod at its next read. Any object from which the lookup can start will do; HSRule
  // passes the property being read.
  return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(AObject, "ModulusMethod") ==
         mxsirmAlternatives;
}
// Makes the getter of a modulus (AModulus true) or of an index (false). The selector picks the
// store, and the value is inverted when that store holds the other quantity. With the starting
// values EOedRef is 3.0e4 in the standard input, read as it is, and 1e5 / 2.0 = 5.0e4 in the
// alternatives, from HSCcDirect.
inline TGetIPDoubleValue HSRule(const char* AStandardStore, const char* AAlternativeStore, bool AModulus) {
  // The capture copies the two pointers and not their text, so the names passed in must outlive
  // the getter; string literals do.
  return [=](TIPDouble* p) {
    const bool alternatives = HSAlternatives(p);
    // Only the store that belongs to the selected input is read; the number left in the other one
    // has no influence until the selector changes.
    const double stored =
        TMaterialXTools::GetInternalPropertyValueFrom(p, alternatives ? AAlternativeStore : AStandardStore);
    // Equal flags mean a modulus asked for while indices are stored, or an index while moduli are
    // stored: both need the reciprocal. Unequal flags mean the store already holds the quantity
    // asked for. A stored 0 is not caught, so the division then gives infinity in IEEE arithmetic.
    return alternatives == AModulus ? 1.0e5 / stored : stored;
  };
}

// Builds the group the tests read and type into, on top of the stored group. APersistent is a
// plain pointer that is not owned here; the fixture keeps both constructors and creates the stored
// one first.
inline std::unique_ptr<TScriptedSoilConstructor> SoilDerivedConstructor(TMXParametersConstructor* APersistent) {
  return std::make_unique<TScriptedSoilConstructor>("TSoilTestDerived", APersistent, [](TScriptedSoilConstructor& c) {
    TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
    // Shorthand for a derived double whose caption is its name. Leaving out ASet passes an empty
    // setter, which marks the values below that are computed only. The list pointer is captured by
    // value, and the lambda is used only while the script runs.
    auto derived = [list](const char* AName, TGetIPDoubleValue AGet, TSetIPDoubleValue ASet = nullptr) {
      H::AddDerivedDouble(list, AName, {}, std::move(AGet), std::move(ASet), AName);
    };
    // Mirrors of stored values.
    for (const char* name : {"GRef",         "eInit",        "rhoS",
                             "eMin",         "eMax",         "Wn",
                             "alphaBiot",    "nuUR",         "E28",
                             "ConcreteNu",   "KBeModified",  "KGeModified",
                             "ClayFraction", "SiltFraction", "SandFraction",
                             "HSPRef",       "RF",           "phi",
                             "OCR",          "POP",          "PeakPhi",
                             "MCCNuUr",      "kappa",        "GT",
                             "NGIGref",      "SSSOPRef",     "SONuUr",
                             "SSNuUr",       "nuNT",         "nuU",
                             "IntrinsicCC",  "IntrinsicCS",  "IntrinsicCAlpha"})
      c.AddInterfaceTo(name, {}, {});
    // Stiffness.
    derived("ERef", SF::EGetter("GRef"), SF::ESetter("GRef"));
    // The same closure pair as ERef, bound to the store of the increment. GInc starts at 0.0, so a
    // test of a stiffness increasing with depth has to store a value first.
    derived("EInc", SF::EGetter("GInc"), SF::ESetter("GInc"));
    // This name exists in both groups: the stored ElasticNu is the raw number, while the derived
    // one passes through NuGetter and NuSetter. Shown and Stored therefore take different routes
    // for the same name.
    derived("ElasticNu", SF::NuGetter(), SF::NuSetter());
    // There is no stored double called nu. This property works through the derived ElasticNu
    // above, so that declaration has to stay for this one to have a value.
    derived("nu", SF::InterfacedUserValueGetter("ElasticNu"), CF::GetUserParameterSetter("ElasticNu"));
    // Closures that take no names, as here, look up their inputs under names of their own. The
    // names declared in this group and in StoredDoubles must therefore stay as the closures expect
    // them.
    derived("EOed", SF::EOedGetter(), SF::EOedSetter());
    derived("Vs", SF::VsGetter(), SF::VsSetter());
    derived("Vp", SF::VpGetter(), SF::VpSetter());
    derived("KRefConcrete", SF::GetKRefCrGetter());
    derived("KRef", SF::KrefUBC3DQLMGetter());
    // Hardening Soil input.
    H::AddDerivedBoolean(list, "UseAlternatives", {}, SF::HSUseAlternativesGetter(), SF::HSUseAlternativesSetter(),
                         "Use alternatives");
    derived("PowerM", SF::HSPowerMGetter(), SF::HSPowerMSetter());
    // EOedRef and HSCc are two views of one input, as are EURRef and HSCs: whichever is stored,
    // the other is 1e5 divided by it.
    derived("EOedRef", HSRule("EoedRefDirect", "HSCcDirect", true));
    // In the standard input this is the stored 9.0e4; in the alternatives it is 1e5 / 1.0 = 1.0e5,
    // from HSCsDirect.
    derived("EURRef", HSRule("EurRefDirect", "HSCsDirect", true));
    // The direct store and the getter both name E50RefDirect, so this modulus reads 3.0e4 under
    // either selection. Unlike EOedRef it has no index to be derived from.
    c.AddSelectorDependentDeclaration<TMXSoil_IntrinsicsRelatedMethod>(
        "E50Ref", {}, "E_50#^ref#", "ModulusMethod", mxsirmStandard, "E50RefDirect",
        CF::GetInternalParameterGetter("E50RefDirect"), SF::HSModulusToStandardSetter(), nullptr, true);
    // HSCcDirect is the store in the alternatives, where HSCc is 2.0. In the standard input the
    // rule derives it from the modulus instead: 1e5 / 3.0e4 = 3.33.
    c.AddSelectorDependentDeclaration<TMXSoil_IntrinsicsRelatedMethod>(
        "HSCc", {}, "C_c#", "ModulusMethod", mxsirmAlternatives, "HSCcDirect", HSRule("EoedRefDirect", "", false),
        SF::HSModulusToAlternativesSetter(), nullptr, true);
    // The counterpart of EURRef: 1.0 from HSCsDirect in the alternatives, 1e5 / 9.0e4 = 1.11 in
    // the standard input.
    c.AddSelectorDependentDeclaration<TMXSoil_IntrinsicsRelatedMethod>(
        "HSCs", {}, "C_s#", "ModulusMethod", mxsirmAlternatives, "HSCsDirect", HSRule("EurRefDirect", "", false),
        SF::HSModulusToAlternativesSetter(), nullptr, true);
    derived("HSK0nc", SF::HSModulusToK0ncGetter(), SF::HSModulusToK0ncSetter());
    // The value is the plain stored one under the same name, but it has a setter of its own. That
    // is why it is declared here and not among the mirrors, which are given no closures.
    c.AddDerivedExternalDeclaration("HSNuUr", {}, "\u03bd_ur#", "HSNuUr", CF::GetInternalParameterGetter("HSNuUr"),
                                    SF::HSModulusToNuUrSetter());
    derived("sinPhi", SF::SinOfIntrinsicPropertyGetter("phi"));
    // Project values, unit weights, porosity.
    derived("GravityAcceleration", SF::GravityGetter());
    derived("RhoWater", SF::RhoWaterGetter());
    derived("rhoPoreFluid", SF::RhoPoreGetter());
    derived("gammaSat", SF::GammaSaturatedGetter(), SF::GammaSaturatedSetter());
    derived("gammaUnsat", SF::GammaUnsaturatedGetter(), SF::GammaUnsaturatedSetter());
    // SaturationAssumedDirect is the store for the derived unit-weight input only. Under another
    // GammaInputMethod the value comes from the getter, so storing a saturation has no visible
    // effect until mxsgimDerived is selected.
    c.AddSelectorDependentDeclaration<TMXSoil_GammaInputMethod>(
        "SaturationAssumed", {}, "S#", "GammaInputMethod", mxsgimDerived, "SaturationAssumedDirect",
        SF::SaturationAssumedGetter(), SF::SaturationAssumedSetter(), nullptr, true);
    // Neither nInit nor RelativeDensity has a store of its own. nInit can be typed as well as
    // read, whereas RelativeDensity is given no setter and can only follow the values it is
    // computed from.
    derived("nInit", SF::VoidRatioGetter_N_Init(), SF::VoidRatioSetter_N_Init());
    derived("RelativeDensity", SF::VoidRatioGetter_RelativeDensity());
    // Undrained parameters.
    derived("SkemptonB", SF::GetSkemptonBGetter(nullptr, nullptr), SF::GetSkemptonBSetter());
    // The upper bound stays below 0.5, where 1 - 2ν becomes zero and the elastic bulk modulus
    // grows without limit. The stored starting value, 0.495, lies within the range.
    H::AddDerivedDoubleWithUnitInRange(list, "nuUEquivalent", {}, 0.0, 0.499, qtDummy, SF::GetNuUEqGetter(nullptr),
                                       SF::GetNuUEqSetter(), "\u03bd_u#");
    derived("Kwn", SF::GetKwnGetter(nullptr, nullptr));
    // The one AddSelectorDependentDeclaration call in this group with a null setter and a final
    // false. KwDirect is its store while mxsubBiotEffectiveStress is selected; otherwise
    // GetKwGetter supplies the value.
    c.AddSelectorDependentDeclaration<TMXSoil_UndrainedBehaviourMethod>(
        "Kw", {}, "K_w#", "ExcessPorePressureDetermination", mxsubBiotEffectiveStress, "KwDirect", SF::GetKwGetter(),
        nullptr, nullptr, false);
    derived("Ks", SF::GetKsGetter());
    // Compression and creep indices, as a Soft Soil Creep group declares them.
    using R = TMXSoil_IntrinsicsRelatedMethod;
    // One setter serves the three modified indices, and one the three alternatives, so the inputs
    // of a set are handled alike. The two names tie it to the creep index: the derived muModified
    // and its store.
    const TSetIPDoubleValue toStandard = SF::SSIndexToStandardSetter("muModified", "MuStarDirect");
    // The true corresponds to the one given to SSSO_UseAlternativesSetter below. Both belong to a
    // group that declares a creep index, so change them together.
    const TSetIPDoubleValue toAlternatives = SF::SSIndexToAlternativesSetter(true);
    // Each of the six indices has its own store, used under one value of IndexMethod: the modified
    // ones under mxsirmStandard, the C indices under mxsirmAlternatives. Under the other value the
    // getter derives the index.
    c.AddSelectorDependentDeclaration<R>("lambdaModified", {}, "\u03bb^*#", "IndexMethod", mxsirmStandard,
                                         "LambdaStarDirect", SF::LambdaStarGetter(), toStandard, nullptr, true);
    c.AddSelectorDependentDeclaration<R>("kappaModified", {}, "\u03ba^*#", "IndexMethod", mxsirmStandard,
                                         "KappaStarDirect", SF::KappaStarGetter(), toStandard, nullptr, true);
    c.AddSelectorDependentDeclaration<R>("muModified", {}, "\u03bc^*#", "IndexMethod", mxsirmStandard, "MuStarDirect",
                                         SF::MuStarGetter(), toStandard, nullptr, true);
    c.AddSelectorDependentDeclaration<R>("SSSOCc", {}, "C_c#", "IndexMethod", mxsirmAlternatives, "SSSOCcDirect",
                                         SF::SSSO_CcGetter(), toAlternatives, nullptr, true);
    c.AddSelectorDependentDeclaration<R>("SSSOCs", {}, "C_s#", "IndexMethod", mxsirmAlternatives, "SSSOCsDirect",
                                         SF::SSSO_CsGetter(), toAlternatives, nullptr, true);
    // The getter is told the name of the creep index, so "muModified" must match the declaration
    // above.
    c.AddSelectorDependentDeclaration<R>("CAlpha", {}, "C_\u03b1#", "IndexMethod", mxsirmAlternatives, "CAlphaDirect",
                                         SF::CAlphaGetter("muModified"), toAlternatives, nullptr, true);
    derived("alphaStar", SF::AlphaStarGetter());
    // A yes-or-no view of the index input, with no stored boolean behind it. Its setter takes the
    // same creep names as toStandard, and the two have to be kept in step.
    H::AddDerivedBoolean(list, "SSUseAlternatives", {}, SF::SSSO_UseAlternativesGetter(),
                         SF::SSSO_UseAlternativesSetter(true, "muModified", "MuStarDirect"), "Use alternatives");
    // Model options of concrete, UBC3D-QLM and the thermal group.
    derived("E1E28Ratio", SF::GetE1E28RatioGetter(), CF::GetInternalParameterSetter("E1E28RationDirect"));
    // In this run of options a typed value is written straight to the named store, while the value
    // shown comes from a getter of the soil functions. A test of typing should look at Stored as
    // well as Shown.
    derived("fC1fC28Ratio", SF::GetFc1Fc28RatioGetter(), CF::GetInternalParameterSetter("Fc1Fc28RatioDirect"));
    derived("epsInfiniteShr", SF::GetEpsInfShrGetter(), CF::GetInternalParameterSetter("EpsInfiniteShrDirect"));
    derived("tShr50", SF::GetT50ShrPGetter(), CF::GetInternalParameterSetter("T50ShrPDirect"));
    derived("phiCr", SF::GetPhiCrGetter(), CF::GetInternalParameterSetter("PhiCrDirect"));
    derived("tCr50", SF::GetT50CrGetter(), CF::GetInternalParameterSetter("T50CrDirect"));
    // For this pair and the three after it the stores are not named here: FDensDirect,
    // FEPostDirect, UBCPRefDirect and UBCRFDirect appear only in StoredDoubles.
    derived("FDens", SF::FDensGetter(), SF::FDensSetter());
    derived("FEPost", SF::FEPostGetter(), SF::FEPostSetter());
    derived("UBCPRef", SF::PRefGetter(), SF::PRefSetter());
    derived("UBCRF", SF::RFGetter(), SF::RFSetter());
    // The reverse of the options above: a plain getter with a setter of its own. The stores for 1,
    // 8 and 24 hours have no derived property in this group, so a test reads them with Stored.
    derived("epsCPP", CF::GetInternalParameterGetter("EpsCpPDirect"), SF::GetEpsCpPSetter());
    derived("SpecificSurfaceArea", SF::GetSSAGetter());
    // K0 and strength.
    c.AddK0PrimaryDeclaration(SF::K0XGetter("HSK0nc", "HSNuUr"));
    // While K0Determination is automatic this repeats K0Primary, so the two directions agree. In
    // manual it is K0SecondaryDirect, which is 0.0 until a test stores something else.
    c.AddSelectorDependentSimpleValueDeclaration<TMXSoil_AutoOrManualMethod>(
        "K0Secondary", {}, "K_0,y#", "K0Determination", mxsamAutomatic, std::string("K0Primary"), mxsamManual,
        "K0SecondaryDirect", true);
    // The K0 rules of the different models stand side by side under names of their own, so one
    // test soil can show them all without a group for each model.
    derived("K0MC", SF::K0XMCGetter());
    derived("K0Concrete", SF::K0XConcreteGetter());
    derived("K0UBC", SF::K0XUBC3DQLMGetter());
    derived("K0LE", SF::K0X_LE_UD_HB_JR_Getter());
    // The number is handed to the closure here and not read from a store, so no Store call changes
    // it.
    derived("K0NGI", SF::K0XConstantValueGetter(1e10));
    derived("IntrinsicK0NC", SF::K0ncIntrinsicGetter());
    derived("SOMCsl", SF::M_FromPeakPhi_Getter());
    // No setter is given, so a test changes its inputs with Store; SOK0ncDirect, 0.6 at the start,
    // is in the stored group.
    derived("SOK0nc", SF::SOK0nc_Getter());
    derived("SOK0ncFromCsl", SF::SO_K0ncFromCslGetter());
  });
}

// A manager, the framework's registries for the test and a test soil of the
// group (Mohr-Coulomb, drained, unit weights typed, νu typed, K0 automatic,
// standard stiffness input) whose query function answers from Project.
struct SoilMaterialFixture : mxcons::ConstructedMaterialFixture {
  // Member order matters: members are initialised from top to bottom, Derived needs Persistent,
  // and NewSoil needs both. Destruction runs the other way, so the fixture lets go of its soil
  // before the constructors and the map the soil's query function reads.
  std::map<std::string, double> Project{{"Gravity", 9.81}, {"WaterWeight", 9.81}};
  std::unique_ptr<TScriptedSoilConstructor> Persistent = SoilPersistentConstructor();
  std::unique_ptr<TScriptedSoilConstructor> Derived = SoilDerivedConstructor(Persistent.get());
  QvxPtr<mxcons::TConsMX_Material> Material = NewSoil();

  // Also usable by a test that wants a second soil. Such a soil shares Project and the two
  // constructors with Material, so it should not be used after the fixture is gone.
  QvxPtr<mxcons::TConsMX_Material> NewSoil() {
    QvxPtr<mxcons::TConsMX_Material> material =
        NewMaterial({Persistent.get()}, {Derived.get()}, [](mxcons::TConsMX_Material* m) {
          // The values go to the stored parameters directly and not through the derived names, so
          // no conversion belonging to a derived setter takes part in the starting state.
          for (const auto& [name, value] : StoredDoubles())
            TMaterialXTools::SetInternalPropertyValueFrom(m, name, value);
          // These three are set explicitly because the starting values are meant for them; in
          // particular both input methods begin as standard, so the direct moduli and modified
          // indices are the ones in force.
          TMaterialXTools::SetInternalEnumValueFrom(m, "SoilModel", mxsmmMohrCoulomb);
          TMaterialXTools::SetInternalEnumValueFrom(m, "ModulusMethod", mxsirmStandard);
          TMaterialXTools::SetInternalEnumValueFrom(m, "IndexMethod", mxsirmStandard);
        });
    // The lambda holds the fixture's address and looks in the map at each query, so a change to
    // Project counts from the next query on, and the fixture must stay where it is. A name that is
    // not in the map gives an empty TValue, which is different from an entry of 0.0.
    material->SetPropertyQueryFunc([this](const std::string& AName) {
      const auto found = Project.find(AName);
      return found == Project.end() ? TValue() : TValue::FromDouble(found->second);
    });
    return material;
  }

  // The fixture keeps ownership; the pointer is good only as long as Material holds this soil.
  TQvxMaterialX* M() { return Material.get(); }
  // Reads the derived side, so the getter declared for the name computes the result from the
  // present stores and selectors.
  double Shown(const std::string& AName) { return TMaterialXTools::GetUserPropertyValueFrom(M(), AName); }
  // Reads the raw number, whatever the selectors say. For a name in both groups, such as
  // "ElasticNu", this is the way to see the value behind the derived one.
  double Stored(const std::string& AName) { return TMaterialXTools::GetInternalPropertyValueFrom(M(), AName); }
  // Changes one store and no selector. With the alternatives selected, Store("HSCcDirect", 4.0)
  // makes EOedRef 1e5 / 4.0 = 2.5e4; in the standard input EOedRef stays as it was.
  void Store(const std::string& AName, double AValue) {
    TMaterialXTools::SetInternalPropertyValueFrom(M(), AName, AValue);
  }
  // Acts as a user's input: it goes to the derived name, and so to its setter, which may do more
  // than write one store. Use Store to prepare a state and Type to test a setter.
  void Type(const std::string& AName, double AValue) { TMaterialXTools::SetUserPropertyValueFrom(M(), AName, AValue); }
  template <QvxEnum E>
  void Select(const std::string& AName, E AValue) {
    // Writes the selector alone and converts no stored value. Selecting mxsirmAlternatives for
    // "ModulusMethod" on a new soil moves EOedRef from 3.0e4 to 5.0e4, because the stored Cc of
    // 2.0 takes over.
    TMaterialXTools::SetInternalEnumValueFrom(M(), AName, AValue);
  }
  template <QvxEnum E>
  E Selected(const std::string& AName) {
    // E appears only in the return type, so the caller has to name it, and it must be the enum the
    // selector was declared with.
    return TMaterialXTools::GetInternalEnumValueFrom<E>(M(), AName);
  }
  // The derived double of that name.
  TIPDouble* Property(const std::string& AName) {
    // The result is null when the property is of another type, such as the boolean
    // "UseAlternatives", so check it before use. The caller does not own it.
    return dynamic_cast<TIPDouble*>(TMaterialXTools::GetUserPropertyFrom(M(), AName));
  }
};

}  // namespace qvx::test::mxsoil
