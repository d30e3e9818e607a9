#include "materials/soil/SoilMX_APG_Intrinsic.h"

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"

namespace qvx {

namespace soilmx_apg_intrinsic {

constexpr TMXStoredParameterRow kRows[] = {
    {"rhoS",
     "\u03c1_s#",
     mxrkDouble,
     qtMassDensity,
     0,
     kMXNoLimit,
     MXDefault(2600),
     "ThermalDiffusion",
     {ipkNotPublished}},
    {"Wn", "W_n#", mxrkDouble, qtPercentage, 0, kMXNoLimit, kMXNoDefault, "SoilIntrinsicParameters", {ipkNotPublished}},
    {"PeakPhi", "\u03c6_max#", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "SoilIntrinsicParameters", {ipkNotPublished}},
    {"PeakPsi", "\u03c8_max#", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "SoilIntrinsicParameters", {ipkNotPublished}},
    {"IntrinsicK0NCMethod",
     "K_0#^nc# method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "SoilIntrinsicParameters",
     {ipkNotPublished}},
    {"IntrinsicK0ncDirect",
     "K_0#^nc# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     1,
     kMXNoDefault,
     "SoilIntrinsicParameters",
     {}},
    {"IntrinsicCSCCMethod",
     "C_s#/C_c#/C_\u03b1# method",
     MXRowEnumeration<TMXSoil_AutoOrManualMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsamAutomatic),
     "SoilIntrinsicParameters",
     {ipkNotPublished}},
    {"IntrinsicCsDirect",
     "C_s# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "SoilIntrinsicParameters",
     {}},
    {"IntrinsicCcDirect",
     "C_c# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "SoilIntrinsicParameters",
     {}},
    {"IntrinsicCAlphaDirect",
     "C_\u03b1# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "SoilIntrinsicParameters",
     {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"ThermalDiffusion", "rhoS"},
                                                         {"SoilIntrinsicParameters", "Wn"},
                                                         {"SoilIntrinsicParameters", "PeakPhi"},
                                                         {"SoilIntrinsicParameters", "PeakPsi"},
                                                         {"SoilIntrinsicParameters", "IntrinsicK0NC"},
                                                         {"SoilIntrinsicParameters", "IntrinsicCS"},
                                                         {"SoilIntrinsicParameters", "IntrinsicCC"},
                                                         {"SoilIntrinsicParameters", "IntrinsicCAlpha"}};

// The automatic value of the three indices.
constexpr double kAutomaticIndex = 1e-9;

}  // namespace soilmx_apg_intrinsic

void TSoilMX_APG_Intrinsic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                  const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void TSoilMX_APG_Intrinsic_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_intrinsic::kRows);
}

void TSoilMX_APG_Intrinsic_DerivedParametersConstructor::DoInitializeDeclarations() {
  for (const char* name : {"rhoS", "Wn", "PeakPhi", "PeakPsi"}) AddInterfaceTo(name, {}, {});
  AddSelectorDependentSimpleValueDeclaration<TMXSoil_FromSoilIntrinsicsMethod>(
      "IntrinsicK0NC", {ipkNotPublished}, "K_0#^nc#", "IntrinsicK0NCMethod", mxsfsimFromSoilIntrinsics,
      TSMXParametersConstructorFunctions::K0ncIntrinsicGetter(), mxsfsimDirect, "IntrinsicK0ncDirect", true);
  // Typing C_s or C_c never returns the indices to automatic; typing C_alpha = 1e-9 does.
  const std::tuple<const char*, const char*, const char*, bool> indices[] = {
      {"IntrinsicCS", "C_s#", "IntrinsicCsDirect", false},
      {"IntrinsicCC", "C_c#", "IntrinsicCcDirect", false},
      {"IntrinsicCAlpha", "C_\u03b1#", "IntrinsicCAlphaDirect", true}};
  for (const auto& [name, caption, direct, fallBack] : indices)
    AddSelectorDependentSimpleValueDeclaration<TMXSoil_AutoOrManualMethod>(
        name, {ipkNotPublished}, caption, "IntrinsicCSCCMethod", mxsamAutomatic,
        TCMXParametersConstructorFunctions::ConstValueGetter(soilmx_apg_intrinsic::kAutomaticIndex), mxsamManual,
        direct, fallBack);
}

void TSoilMX_APG_Intrinsic_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_intrinsic::kRows, AEnumProc);
}

void TSoilMX_APG_Intrinsic_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_intrinsic::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_Intrinsic_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  AEnumProc("rhoS", TMXIPConfigurationFunctions::Get2DSpecificVisibilityFunction([](TQvxMaterialX*) {
              return MaterialXClient().IsThermalAvailable() ? mxvVisible : mxvHidden;
            }));
}

void SoilMX_APG_Register_Intrinsic() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Intrinsic>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_Intrinsic_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_Intrinsic_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_Intrinsic_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Intrinsic_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Intrinsic_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterGetAndSetRelation(group, "IntrinsicK0NC",
                                           {"PeakPhi", "IntrinsicK0NCMethod", "IntrinsicK0ncDirect"},
                                           {"IntrinsicK0NCMethod", "IntrinsicK0ncDirect"});
  R::RegisterAPGParameterGetAndSetRelation(group, "IntrinsicCS", {"IntrinsicCSCCMethod", "IntrinsicCsDirect"},
                                           {"IntrinsicCSCCMethod", "IntrinsicCsDirect"});
  R::RegisterAPGParameterGetAndSetRelation(group, "IntrinsicCC", {"IntrinsicCSCCMethod", "IntrinsicCcDirect"},
                                           {"IntrinsicCSCCMethod", "IntrinsicCcDirect"});
  R::RegisterAPGParameterGetAndSetRelation(group, "IntrinsicCAlpha", {"IntrinsicCSCCMethod", "IntrinsicCAlphaDirect"},
                                           {"IntrinsicCSCCMethod", "IntrinsicCAlphaDirect"});
  R::RegisterAPGParameterConfigRelation(group, "rhoS", {"ClientGeometry"});
}

}  // namespace qvx
