#include "materials/soil/CommonMX_APG_Damping.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace commonmx_apg_damping {

constexpr TMXStoredParameterRow kRows[] = {
    {"RayleighDampingInputMethod",
     "Input method",
     MXRowEnumeration<TMXCommon_RayleighDampingInputMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxcrdimSDOFEquivalent),
     "RayleighDamping",
     {}},
    {"RayleighAlphaDirect",
     "Rayleigh \u03b1 (direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "RayleighDamping",
     {}},
    {"RayleighBetaDirect",
     "Rayleigh \u03b2 (direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "RayleighDamping",
     {}},
    {"TargetDamping1Direct",
     "\u03be_1# (direct)",
     mxrkDouble,
     qtPercentage,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "RayleighDamping",
     {}},
    {"TargetDamping2Direct",
     "\u03be_2# (direct)",
     mxrkDouble,
     qtPercentage,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "RayleighDamping",
     {}},
    {"TargetFrequency1", "f_1#", mxrkDouble, qtFrequencyHertz, 0, kMXNoLimit, MXDefault(0.1), "RayleighDamping", {}},
    {"TargetFrequency2", "f_2#", mxrkDouble, qtFrequencyHertz, 0, kMXNoLimit, MXDefault(1.0), "RayleighDamping", {}},
};

}  // namespace commonmx_apg_damping

std::span<const TMXStoredParameterRow> DampingStoredParameterRows() { return commonmx_apg_damping::kRows; }

void TCommonMX_APG_Damping_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), commonmx_apg_damping::kRows);
}

void TCommonMX_APG_Damping_DerivedParametersConstructor::DoInitializeDeclarations() {
  using CF = TCMXParametersConstructorFunctions;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using M = TMXCommon_RayleighDampingInputMethod;
  const std::string method = "RayleighDampingInputMethod";
  AddDerivedTypedEnumeration<M>(method, {}, "Input method", CF::RayleighDampingInputMethodGetter(),
                                CF::RayleighDampingInputMethodSetter());
  AddSelectorDependentDeclaration<M>("RayleighAlpha", {}, "Rayleigh \u03b1", method, mxcrdimDirect,
                                     "RayleighAlphaDirect", CF::RayleighAlphaGetter(), CF::RayleighAlphaSetter(),
                                     nullptr, true);
  AddSelectorDependentDeclaration<M>("RayleighBeta", {}, "Rayleigh \u03b2", method, mxcrdimDirect, "RayleighBetaDirect",
                                     CF::RayleighBetaGetter(), CF::RayleighBetaSetter(), nullptr, true);
  AddSelectorDependentDeclaration<M>("TargetDamping1", {}, "\u03be_1#", method, mxcrdimSDOFEquivalent,
                                     "TargetDamping1Direct", CF::TargetDampingGetter("TargetFrequency1"),
                                     CF::TargetDampingSetter("TargetDamping2", "TargetDamping2Direct"), nullptr, true);
  AddSelectorDependentDeclaration<M>("TargetDamping2", {}, "\u03be_2#", method, mxcrdimSDOFEquivalent,
                                     "TargetDamping2Direct", CF::TargetDampingGetter("TargetFrequency2"),
                                     CF::TargetDampingSetter("TargetDamping1", "TargetDamping1Direct"), nullptr, true);
  AddInterfaceTo("TargetFrequency1", {}, {});
  AddInterfaceTo("TargetFrequency2", {}, {});
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "TargetOmega1", {ipkNotPublished}, 0, kMXNoLimit,
                                     qtRotationalSpeedRadAlwaysPerSecond, CF::OmegaGetter("TargetFrequency1"),
                                     CF::OmegaSetter("TargetFrequency1"), "\u03c9_1#");
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "TargetOmega2", {ipkNotPublished}, 0, kMXNoLimit,
                                     qtRotationalSpeedRadAlwaysPerSecond, CF::OmegaGetter("TargetFrequency2"),
                                     CF::OmegaSetter("TargetFrequency2"), "\u03c9_2#");
}

void RegisterDampingParametersConstructors(TMXAPGClassRef AGroup) {
  auto persistent = std::make_unique<TCommonMX_APG_Damping_PersistentParametersConstructor>();
  TMXParametersConstructor* reference = persistent.get();
  TMaterialXRegistries::RegisterMXParametersConstructor(AGroup, mxpctPersistent, std::move(persistent));
  TMaterialXRegistries::RegisterMXParametersConstructor(
      AGroup, mxpctDerived, std::make_unique<TCommonMX_APG_Damping_DerivedParametersConstructor>(reference));
  using R = TMaterialXRegistries;
  const std::vector<std::string> coefficientsSet = {"RayleighDampingInputMethod", "RayleighAlphaDirect",
                                                    "RayleighBetaDirect"};
  R::RegisterAPGParameterGetAndSetRelation(AGroup, "RayleighAlpha",
                                           {"RayleighDampingInputMethod", "RayleighAlphaDirect", "TargetOmega1",
                                            "TargetOmega2", "TargetDamping1", "TargetDamping2"},
                                           coefficientsSet);
  R::RegisterAPGParameterGetAndSetRelation(AGroup, "RayleighBeta",
                                           {"RayleighDampingInputMethod", "RayleighBetaDirect", "TargetOmega1",
                                            "TargetOmega2", "TargetDamping1", "TargetDamping2"},
                                           coefficientsSet);
  R::RegisterAPGParameterGetAndSetRelation(
      AGroup, "TargetDamping1",
      {"RayleighDampingInputMethod", "TargetDamping1Direct", "RayleighAlpha", "TargetFrequency1", "RayleighBeta"},
      {"TargetDamping1Direct", "TargetDamping2Direct", "TargetFrequency1", "TargetFrequency2",
       "RayleighDampingInputMethod"});
  R::RegisterAPGParameterGetAndSetRelation(
      AGroup, "TargetDamping2",
      {"RayleighDampingInputMethod", "TargetDamping2Direct", "RayleighAlpha", "TargetFrequency2", "RayleighBeta"},
      {"TargetDamping2Direct", "TargetDamping1Direct", "TargetFrequency1", "TargetFrequency2",
       "RayleighDampingInputMethod"});
  R::RegisterAPGParameterGetAndSetRelation(AGroup, "TargetOmega1", {"TargetFrequency1"}, {"TargetFrequency1"});
  R::RegisterAPGParameterGetAndSetRelation(AGroup, "TargetOmega2", {"TargetFrequency2"}, {"TargetFrequency2"});
}

void CommonMX_APG_Register_Damping() { RegisterDampingParametersConstructors(APGClass<TCommonMX_APG_Damping>()); }

}  // namespace qvx
