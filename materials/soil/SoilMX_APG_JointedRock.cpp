#include "materials/soil/SoilMX_APG_JointedRock.h"

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"

namespace qvx {

namespace soilmx_apg_jointedrock {

constexpr TMXStoredParameterRow kRows[] = {
    {"ET", "E_t#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"EN", "E_n#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"GNT", "G_nt#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"nuNT", "v_nt#", mxrkDouble, qtDummy, 0, 0.499, kMXNoDefault, "Stiffness", {}},
    {"nuTS", "v_ts#", mxrkDouble, qtDummy, 0, 0.499, kMXNoDefault, "Stiffness", {}},
    {"NumberOfPlanes",
     "Number of planes",
     MXRowEnumeration<TMXSoil_JRPlanes>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "PlaneStrength",
     {}},
    {"c1", "c_1#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Plane1ShearStrength", {}},
    {"c2", "c_2#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Plane2ShearStrength", {}},
    {"c3", "c_3#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Plane3ShearStrength", {}},
    {"JRPhi1Method",
     "\u03c6_1# method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Plane1ShearStrength",
     {}},
    {"JRPhi2Method",
     "\u03c6_2# method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Plane2ShearStrength",
     {}},
    {"JRPhi3Method",
     "\u03c6_3# method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Plane3ShearStrength",
     {}},
    {"JRPhi1Direct", "\u03c6_1# (direct)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Plane1ShearStrength", {}},
    {"JRPhi2Direct", "\u03c6_2# (direct)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Plane2ShearStrength", {}},
    {"JRPhi3Direct", "\u03c6_3# (direct)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Plane3ShearStrength", {}},
    {"JRPsi1Method",
     "\u03c8_1# method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Plane1ShearStrength",
     {}},
    {"JRPsi2Method",
     "\u03c8_2# method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Plane2ShearStrength",
     {}},
    {"JRPsi3Method",
     "\u03c8_3# method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Plane3ShearStrength",
     {}},
    {"JRPsi1Direct", "\u03c8_1# (direct)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Plane1ShearStrength", {}},
    {"JRPsi2Direct", "\u03c8_2# (direct)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Plane2ShearStrength", {}},
    {"JRPsi3Direct", "\u03c8_3# (direct)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Plane3ShearStrength", {}},
    {"alpha11", "\u03b1_11# (alpha 1)", mxrkDouble, qtAngle, -180, 180, kMXNoDefault, "Plane1Orientation", {}},
    {"alpha12", "\u03b1_12# (alpha 1)", mxrkDouble, qtAngle, -180, 180, kMXNoDefault, "Plane2Orientation", {}},
    {"alpha13", "\u03b1_13# (alpha 1)", mxrkDouble, qtAngle, -180, 180, kMXNoDefault, "Plane3Orientation", {}},
    {"alpha21", "\u03b1_21# (alpha 2)", mxrkDouble, qtAngle, -180, 180, MXDefault(90.0), "Plane1Orientation", {}},
    {"alpha22", "\u03b1_22# (alpha 2)", mxrkDouble, qtAngle, -180, 180, MXDefault(90.0), "Plane2Orientation", {}},
    {"alpha23", "\u03b1_23# (alpha 2)", mxrkDouble, qtAngle, -180, 180, MXDefault(90.0), "Plane3Orientation", {}},
    {"TensionCutOff1", "Tension cut-off_1#", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Plane1TensileStrength", {}},
    {"TensionCutOff2", "Tension cut-off_2#", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Plane2TensileStrength", {}},
    {"TensionCutOff3", "Tension cut-off_3#", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Plane3TensileStrength", {}},
    {"TensileStrength1",
     "Tensile strength_1#",
     mxrkDouble,
     qtPressure,
     0,
     kMXNoLimit,
     MXDefault(0.0),
     "Plane1TensileStrength",
     {}},
    {"TensileStrength2",
     "Tensile strength_2#",
     mxrkDouble,
     qtPressure,
     0,
     kMXNoLimit,
     MXDefault(0.0),
     "Plane2TensileStrength",
     {}},
    {"TensileStrength3",
     "Tensile strength_3#",
     mxrkDouble,
     qtPressure,
     0,
     kMXNoLimit,
     MXDefault(0.0),
     "Plane3TensileStrength",
     {}},
};

constexpr std::string_view kPlacementOrder[] = {"ET",
                                                "EN",
                                                "GNT",
                                                "nuNT",
                                                "nuTS",
                                                "NumberOfPlanes",
                                                "c1",
                                                "c2",
                                                "c3",
                                                "JRPhi1Direct",
                                                "JRPhi2Direct",
                                                "JRPhi3Direct",
                                                "JRPhi1Method",
                                                "JRPhi2Method",
                                                "JRPhi3Method",
                                                "JRPsi1Direct",
                                                "JRPsi2Direct",
                                                "JRPsi3Direct",
                                                "JRPsi1Method",
                                                "JRPsi2Method",
                                                "JRPsi3Method",
                                                "alpha11",
                                                "alpha12",
                                                "alpha13",
                                                "alpha21",
                                                "alpha22",
                                                "alpha23",
                                                "TensionCutOff1",
                                                "TensionCutOff2",
                                                "TensionCutOff3",
                                                "TensileStrength1",
                                                "TensileStrength2",
                                                "TensileStrength3"};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "ET"},
                                                         {"Stiffness", "nuNT"},
                                                         {"Stiffness", "GT"},
                                                         {"Stiffness", "EN"},
                                                         {"Stiffness", "nuTS"},
                                                         {"Stiffness", "GNT"},
                                                         {"PlaneStrength", "NumberOfPlanes"},
                                                         {"Plane1ShearStrength", "c1"},
                                                         {"Plane2ShearStrength", "c2"},
                                                         {"Plane3ShearStrength", "c3"},
                                                         {"Plane1ShearStrength", "phi1"},
                                                         {"Plane2ShearStrength", "phi2"},
                                                         {"Plane3ShearStrength", "phi3"},
                                                         {"Plane1ShearStrength", "psi1"},
                                                         {"Plane2ShearStrength", "psi2"},
                                                         {"Plane3ShearStrength", "psi3"},
                                                         {"Plane1Orientation", "alpha11"},
                                                         {"Plane2Orientation", "alpha12"},
                                                         {"Plane3Orientation", "alpha13"},
                                                         {"Plane1Orientation", "alpha21"},
                                                         {"Plane2Orientation", "alpha22"},
                                                         {"Plane3Orientation", "alpha23"},
                                                         {"Plane1TensileStrength", "TensionCutOff1"},
                                                         {"Plane2TensileStrength", "TensionCutOff2"},
                                                         {"Plane3TensileStrength", "TensionCutOff3"},
                                                         {"Plane1TensileStrength", "TensileStrength1"},
                                                         {"Plane2TensileStrength", "TensileStrength2"},
                                                         {"Plane3TensileStrength", "TensileStrength3"}};

const char* const kPlaneNumbers[] = {"1", "2", "3"};

}  // namespace soilmx_apg_jointedrock

void TSoilMX_APG_JointedRock::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_Initial, TSoilMX_APG_Intrinsic, TSoilMX_APG_UndrainedBehaviour>(
      AEnumProc);
}

void TSoilMX_APG_JointedRock_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_jointedrock::kRows);
}

void TSoilMX_APG_JointedRock_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using T = TMaterialXTools;
  auto* list = GetDeclarations();
  for (const char* name : {"ET", "EN", "GNT", "nuNT", "nuTS"}) AddInterfaceTo(name, {}, {});
  AddInterfaceToTypedEnumeration<TMXSoil_JRPlanes>("NumberOfPlanes");
  for (const char* i : soilmx_apg_jointedrock::kPlaneNumbers) AddInterfaceTo(std::string("c") + i, {}, {});
  for (const auto& [angle, stored, caption, intrinsic] :
       {std::tuple{"phi", "JRPhi", "\u03c6_", "PeakPhi"}, std::tuple{"psi", "JRPsi", "\u03c8_", "PeakPsi"}})
    for (const char* i : soilmx_apg_jointedrock::kPlaneNumbers)
      AddSelectorDependentSimpleValueDeclaration<TMXSoil_FromSoilIntrinsicsMethod>(
          std::string(angle) + i, {}, std::string(caption) + i + "# (" + angle + ")",
          std::string(stored) + i + "Method", mxsfsimFromSoilIntrinsics, std::string(intrinsic), mxsfsimDirect,
          std::string(stored) + i + "Direct", true);
  for (const char* name :
       {"alpha11", "alpha12", "alpha13", "alpha21", "alpha22", "alpha23", "TensionCutOff1", "TensionCutOff2",
        "TensionCutOff3", "TensileStrength1", "TensileStrength2", "TensileStrength3"})
    AddInterfaceTo(name, {}, {});
  H::AddDerivedDoubleWithUnitInRange(
      list, "KRef", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
      [](TIPDouble* AProperty) {
        return T::GetUserPropertyValueFrom(AProperty, "ET") /
               (3.0 * (1.0 - 2.0 * T::GetUserPropertyValueFrom(AProperty, "nuNT")));
      },
      nullptr, "K_ref#");
  H::AddDerivedDoubleWithUnitInRange(
      list, "GT", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
      [](TIPDouble* AProperty) {
        return T::GetUserPropertyValueFrom(AProperty, "ET") /
               (2.0 * (1.0 + T::GetUserPropertyValueFrom(AProperty, "nuNT")));
      },
      nullptr, "G_t#");
  AddK0PrimaryDeclaration(SF::K0X_LE_UD_HB_JR_Getter());
  const auto gref = [](TQvxObject* AObject) { return TSoilMaterialXSupport::GrefForJRGetter(AObject); };
  const auto nu = [](TQvxObject* AObject) { return TSoilMaterialXSupport::NuForJRGetter(AObject); };
  H::AddDerivedDoubleWithUnitInRange(list, "SkemptonB", {}, 0, 1, qtDummy, SF::GetSkemptonBGetter(gref, nu),
                                     SF::GetSkemptonBSetter(), "Skempton B");
  H::AddDerivedDoubleWithUnitInRange(list, "nuUEquivalent", {}, 0, 0.499, qtDummy, SF::GetNuUEqGetter(nu),
                                     SF::GetNuUEqSetter(), "\u03bd_u,equivalent# (nu)");
  H::AddDerivedDoubleWithUnitInRange(list, "Kwn", {ipkReadOnly}, 0, kMXNoLimit, qtPressure, SF::GetKwnGetter(gref, nu),
                                     nullptr, "K_w,ref#/n");
}

void TSoilMX_APG_JointedRock_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_jointedrock::kRows, AEnumProc, soilmx_apg_jointedrock::kPlacementOrder);
}

void TSoilMX_APG_JointedRock_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_jointedrock::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_JointedRock_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  const auto twoOrThree = [] {
    return F::GetEnumVisibilityGetter<TMXSoil_JRPlanes>("NumberOfPlanes", {mxsjrp2Plane, mxsjrp3Plane});
  };
  const auto three = [] { return F::GetEnumVisibilityGetter<TMXSoil_JRPlanes>("NumberOfPlanes", {mxsjrp3Plane}); };
  AEnumProc("alpha12", twoOrThree());
  AEnumProc("alpha13", three());
  AEnumProc("alpha21", F::GetGeometryTypeVisibilityGetter(mxccg3D));
  AEnumProc("alpha22", F::Get3DSpecificVisibilityFunction(twoOrThree()));
  AEnumProc("alpha23", F::Get3DSpecificVisibilityFunction(three()));
  for (const char* name : {"phi2", "phi3", "psi2", "psi3", "TensionCutOff2", "TensionCutOff3", "TensileStrength2",
                           "TensileStrength3", "c2", "c3"})
    AEnumProc(name, std::string(name).back() == '2' ? twoOrThree() : three());
}

void TSoilMX_APG_JointedRock_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  for (const char* i : soilmx_apg_jointedrock::kPlaneNumbers)
    AEnumProc(std::string("TensileStrength") + i,
              TMXIPConfigurationFunctions::GetBooleanMutabilityGetter(std::string("TensionCutOff") + i, true));
}

void SoilMX_APG_Register_JointedRock() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_JointedRock>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_JointedRock_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_JointedRock_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_JointedRock_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_JointedRock_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_JointedRock_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  for (const auto& [angle, stored, intrinsic] :
       {std::tuple{"phi", "JRPhi", "PeakPhi"}, std::tuple{"psi", "JRPsi", "PeakPsi"}})
    for (const char* i : soilmx_apg_jointedrock::kPlaneNumbers) {
      const std::string direct = std::string(stored) + i + "Direct", method = std::string(stored) + i + "Method";
      if (std::string(i) == "1")
        R::RegisterAPGParameterGetAndSetRelation(group, std::string(angle) + i, {direct, method, intrinsic},
                                                 {direct, method});
      else
        R::RegisterAPGParameterRelations(group, std::string(angle) + i, {direct, method, intrinsic}, {direct, method},
                                         {"NumberOfPlanes"});
    }
  R::RegisterAPGParameterGetAndSetRelation(group, "GT", {"ET", "nuNT"}, {});
  R::RegisterAPGParameterGetRelation(group, "KRef", {"ET", "nuNT"});
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary", {"K0Determination", "K0PrimaryDirect", "OCR"},
                                           {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
  R::RegisterAPGParameterGetRelation(group, "Kwn",
                                     {"ExcessPorePressureDetermination", "GT", "nuNT", "nuUEquivalent", "nInit", "Kw"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "nuUEquivalent",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect", "nuNT", "alphaBiot",
       "SkemptonB"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "SkemptonB",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect", "alphaBiot",
       "nuUEquivalent", "nuNT", "nInit", "GT", "Kw"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect"});
  R::RegisterAPGParameterConfigRelation(group, "alpha12", {"NumberOfPlanes"});
  R::RegisterAPGParameterConfigRelation(group, "alpha13", {"NumberOfPlanes", "ClientGeometry"});
  R::RegisterAPGParameterConfigRelation(group, "alpha22", {"NumberOfPlanes", "ClientGeometry"});
  R::RegisterAPGParameterConfigRelation(group, "alpha21", {"ClientGeometry"});
  R::RegisterAPGParameterConfigRelation(group, "alpha23", {"NumberOfPlanes", "ClientGeometry"});
  R::RegisterAPGParameterConfigRelation(group, "TensionCutOff2", {"NumberOfPlanes"});
  R::RegisterAPGParameterConfigRelation(group, "TensionCutOff3", {"NumberOfPlanes"});
  R::RegisterAPGParameterConfigRelation(group, "TensileStrength1", {"TensionCutOff1"});
  R::RegisterAPGParameterConfigRelation(group, "TensileStrength2", {"TensionCutOff2", "NumberOfPlanes"});
  R::RegisterAPGParameterConfigRelation(group, "TensileStrength3", {"TensionCutOff3", "NumberOfPlanes"});
}

}  // namespace qvx
