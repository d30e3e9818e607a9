/*
 * Keeps the cohesion and angles of a Mohr-Coulomb soil once as stored parameters and offers them
 * through derived ones. A derived angle is read by FrictionAngleOf, which weighs drainage type and
 * method, and written by angleSetter, which stores the typed value and turns the method to direct.
 * The sines and the hidden "psi" build on the derived angles, not on the stored rows. Visibility
 * and mutability rules choose the views by drainage type. The relations made at registration have
 * to name the same parameters that the getters read and the setters write.
 */
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"

#include <cmath>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "materials/soil/SoilMX_APG_Tension.h"
#include "materials/soil/SoilMX_APG_User_Psi.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "runtime/Format.h"

namespace qvx {

namespace soilmx_apg_mcfailurecriteria {

// The typed angles have no default, but their methods do: with the default methods the peak angles
// are read and nothing needs to be typed. Friction runs from 0 to 90, while dilatancy may go down
// to -90.
constexpr TMXStoredParameterRow kRows[] = {
    {"cRef", "c_ref#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
    {"PhiMethod",
     "\u03c6 method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Strength",
     {}},
    {"PhiDirect", "\u03c6 (direct)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Strength", {}},
    {"PsiMethod",
     "\u03c8 method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Strength",
     {}},
    {"PsiDirect", "\u03c8 (direct)", mxrkDouble, qtAngle, -90, 90, kMXNoDefault, "Strength", {}},
    {"TensionCutOff", "Tension cut-off", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Tension", {}},
    {"TensileStrength", "Tensile strength", mxrkDouble, qtPressure, 0, kMXNoLimit, MXDefault(0.0), "Strength", {}},
};
// Repeats the seven names because placing differs from declaring: "TensileStrength" comes before
// "TensionCutOff" here and after it in kRows. A row added there needs its place here as well.
constexpr std::string_view kPlacementOrder[] = {"cRef",      "PhiMethod",       "PhiDirect",    "PsiMethod",
                                                "PsiDirect", "TensileStrength", "TensionCutOff"};

// "psi" and the two tension parameters are declared as derived below but are not placed by this
// table.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Shear", "cRef"},
                                                         {"Shear", "CRefDrainedUndrainedA"},
                                                         {"Shear", "sURef"},
                                                         {"Shear", "phi"},
                                                         {"Shear", "PhiDrainedUndrainedA"},
                                                         {"Shear", "phiU"},
                                                         {"Shear", "MCPsi"},
                                                         {"Shear", "sinPhi"},
                                                         {"Shear", "sinPsi"},
                                                         {"Shear", "zzzCRefOutput"}};

// Angles are held in degrees, while std::sin takes radians: 30 times this factor is about 0.5236,
// whose sine is 0.5.
constexpr double kDegToRad = 3.141592653589793 / 180.0;

// The angle's setter: a value other than the one shown is typed.
TSetIPDoubleValue angleSetter(bool ADilatancy) {
  return [ADilatancy](TIPDouble* AProperty, double AValue) {
    // Compares with the angle in effect, not with the typed one. With the method from the
    // intrinsics and a peak angle of 30 in a drained soil, setting 30 changes nothing and the
    // angle goes on following the soil; setting 32 stores 32 and ends the following.
    if (std::fabs(TSoilMX_APG_MCFailureCriteria_DerivedParametersConstructor::FrictionAngleOf(AProperty, ADilatancy) -
                  AValue) <= 1e-12)
      return;
    // The value is stored before the method, so that the method does not turn to direct while the
    // typed angle is still unset or the old one.
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, ADilatancy ? "PsiDirect" : "PhiDirect", AValue);
    TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(
        AProperty, ADilatancy ? "PsiMethod" : "PhiMethod", mxsfsimDirect);
  };
}

// Reads the derived AName; writes it unless the value is the same within 1e-12.
TGetIPDoubleValue userGetter(const char* AName) {
  // The lambda keeps the pointer, not the text, so AName must outlive the getter; the callers pass
  // string literals. The same holds for the setter below.
  return [AName](TIPDouble* AProperty) { return TMaterialXTools::GetUserPropertyValueFrom(AProperty, AName); };
}
TSetIPDoubleValue userSetterIfChanged(const char* AName) {
  return [AName](TIPDouble* AProperty, double AValue) {
    // Writes through the derived parameter, so a value for "psi" goes to "MCPsi" and its
    // angleSetter, and from there to "PsiDirect" and "PsiMethod". A value that differs by no more
    // than the tolerance stops here.
    if (std::fabs(TMaterialXTools::GetUserPropertyValueFrom(AProperty, AName) - AValue) > 1e-12)
      TMaterialXTools::SetUserPropertyValueFrom(AProperty, AName, AValue);
  };
}

using TDrainages = std::vector<TMXSoil_DrainageType>;
// The first three lists split the five drainage types without overlap (1 + 2 + 2). That is what
// makes exactly one of three names visible at a time; a type in two lists would show two views of
// one value, a type in none would show no view.
const TDrainages kNonPorous = {mxsdtNonPorous};
const TDrainages kDrainedOrA = {mxsdtDrained, mxsdtUndrainedA};
const TDrainages kUndrainedBOrC = {mxsdtUndrainedB, mxsdtUndrainedC};
// The types for which FrictionAngleOf goes on to look at the method. The two left out are those
// where it returns 0, so this list and its switch have to change together.
const TDrainages kEffective = {mxsdtDrained, mxsdtUndrainedA, mxsdtNonPorous};

}  // namespace soilmx_apg_mcfailurecriteria

void TSoilMX_APG_MCFailureCriteria::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // FrictionAngleOf needs "DrainageType" from the material-set group and the peak angles from the
  // intrinsic group, so this group cannot work in a material that lacks them.
  NameGroups<TSoilMX_APG_Tension, TSoilMX_APG_Intrinsic, TSoilMX_APG_MaterialSet, TSoilMX_APG_User_Psi>(AEnumProc);
}

double TSoilMX_APG_MCFailureCriteria_DerivedParametersConstructor::FrictionAngleOf(TQvxObject* AObject,
                                                                                   bool ADilatancy) {
  // Starts from the root material, so AObject can be the very property being read or set, as in
  // the getters and angleSetter.
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObject);
  const auto drainage = TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_DrainageType>(material, "DrainageType");
  switch (drainage) {
    // Returns before the method is read. A typed angle stays stored but has no effect here: with
    // the method direct and "PhiDirect" at 35, the result is 0 in undrained B and 35 again once
    // the soil is drained.
    case mxsdtUndrainedB:
    case mxsdtUndrainedC: return 0.0;
    case mxsdtDrained:
    case mxsdtUndrainedA:
    case mxsdtNonPorous: break;
    // A value outside the five types raises an exception instead of passing for an angle of 0.
    default: throw Exception(Format("Undefined drainage type type: %d", {std::to_string(static_cast<int>(drainage))}));
  }
  const auto method = TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(
      material, ADilatancy ? "PsiMethod" : "PhiMethod");
  switch (method) {
    case mxsfsimDirect:
      return TMaterialXTools::GetInternalPropertyValueFrom(material, ADilatancy ? "PsiDirect" : "PhiDirect");
    case mxsfsimFromSoilIntrinsics:
      return TMaterialXTools::GetInternalPropertyValueFrom(material, ADilatancy ? "PeakPsi" : "PeakPhi");
  }
  // Reached only when the method is neither of the two cases above, as both of them return. The
  // message carries the ordinal that was found.
  throw Exception(Format(ADilatancy ? "Undefined psi method: %d" : "Undefined phi method: %d",
                         {std::to_string(static_cast<int>(method))}));
}

void TSoilMX_APG_MCFailureCriteria_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_mcfailurecriteria::kRows);
}

void TSoilMX_APG_MCFailureCriteria_DerivedParametersConstructor::DoInitializeDeclarations() {
  namespace mc = soilmx_apg_mcfailurecriteria;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  AddInterfaceTo("cRef", {}, {});
  // The copies give the same cohesion other names and captions, so that each drainage type can
  // show its own symbol. Their source "cRef" is declared first, as is "phi" before its copies
  // below.
  AddDerivedDeclarationCopy("cRef", "CRefDrainedUndrainedA", "c'_ref#", true);
  AddDerivedDeclarationCopy("cRef", "sURef", "s_u,ref#", false);
  H::AddDerivedDoubleWithUnitInRange(
      list, "phi", {}, 0, 90, qtAngle, [](TIPDouble* AProperty) { return FrictionAngleOf(AProperty, false); },
      mc::angleSetter(false), "\u03c6 (phi)");
  AddDerivedDeclarationCopy("phi", "PhiDrainedUndrainedA", "\u03c6' (phi)", true);
  // Read-only in addition to the mutability rule: this is the view for undrained B and C, where
  // the angle is 0 and a typed value would not show.
  AddDerivedDeclarationCopy("phi", "phiU", "\u03c6_u# (phi)", false)->SetReadOnly(true);
  H::AddDerivedDoubleWithUnitInRange(
      list, "MCPsi", {}, -90, 90, qtAngle, [](TIPDouble* AProperty) { return FrictionAngleOf(AProperty, true); },
      mc::angleSetter(true), "\u03c8 (psi)");
  // "psi" has no value of its own: both directions go through "MCPsi", with the same limits and
  // caption, and it stays unpublished.
  H::AddDerivedDoubleWithUnitInRange(list, "psi", {ipkNotPublished}, -90, 90, qtAngle, mc::userGetter("MCPsi"),
                                     mc::userSetterIfChanged("MCPsi"), "\u03c8 (psi)");
  H::AddDerivedDoubleWithUnitInRange(
      list, "sinPhi", {ipkReadOnly, ipkNotPublished}, 0, 1, qtDummy,
      [](TIPDouble* AProperty) {
        // Takes the derived "phi", in which drainage type and method are already settled: 30 gives
        // 0.5, and undrained B or C gives 0. There is no setter, in keeping with the read-only
        // flag.
        return std::sin(TMaterialXTools::GetUserPropertyValueFrom(AProperty, "phi") * mc::kDegToRad);
      },
      nullptr, "sin(\u03c6)");
  H::AddDerivedDoubleWithUnitInRange(
      list, "sinPsi", {ipkReadOnly, ipkNotPublished}, 0, 1, qtDummy,
      [](TIPDouble* AProperty) {
        return std::sin(TMaterialXTools::GetUserPropertyValueFrom(AProperty, "MCPsi") * mc::kDegToRad);
      },
      nullptr, "sin(\u03c8)");
  AddInterfaceTo("TensionCutOff", {}, {});
  AddInterfaceTo("TensileStrength", {}, {});
  // A second, unpublished way to "cRef". Writing back the value just read leaves the cohesion
  // untouched, thanks to the tolerance in the setter.
  H::AddDerivedDoubleWithUnitInRange(list, "zzzCRefOutput", {ipkNotPublished}, 0, kMXNoLimit, qtPressure,
                                     mc::userGetter("cRef"), mc::userSetterIfChanged("cRef"), "cRefOutput");
}

void TSoilMX_APG_MCFailureCriteria_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_mcfailurecriteria::kRows, AEnumProc,
                            soilmx_apg_mcfailurecriteria::kPlacementOrder);
}

void TSoilMX_APG_MCFailureCriteria_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_mcfailurecriteria::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_MCFailureCriteria_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  namespace mc = soilmx_apg_mcfailurecriteria;
  using F = TMXIPConfigurationFunctions;
  // In undrained A, for example, "CRefDrainedUndrainedA" and "PhiDrainedUndrainedA" are shown and
  // the other four hidden. "MCPsi" has no entry, so this group does not hide it for any drainage
  // type.
  const std::pair<const char*, const mc::TDrainages*> rules[] = {
      {"cRef", &mc::kNonPorous}, {"CRefDrainedUndrainedA", &mc::kDrainedOrA}, {"sURef", &mc::kUndrainedBOrC},
      {"phi", &mc::kNonPorous},  {"PhiDrainedUndrainedA", &mc::kDrainedOrA},  {"phiU", &mc::kUndrainedBOrC}};
  for (const auto& [name, drainages] : rules)
    AEnumProc(name, F::GetEnumVisibilityGetter<TMXSoil_DrainageType>("DrainageType", *drainages));
}

void TSoilMX_APG_MCFailureCriteria_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  namespace mc = soilmx_apg_mcfailurecriteria;
  // The angles can be edited only where FrictionAngleOf uses a method. In undrained B and C a
  // typed value would be stored while the angle went on reading 0.
  for (const char* name : {"phi", "PhiDrainedUndrainedA", "phiU", "MCPsi", "psi"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetEnumMutabilityGetter<TMXSoil_DrainageType>("DrainageType",
                                                                                               mc::kEffective));
}

void SoilMX_APG_Register_MCFailureCriteria() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_MCFailureCriteria>();
  // The persistent constructor is created at once, but the derived one is handed over as a
  // factory, because it takes a reference constructor when it is made.
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_MCFailureCriteria_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_MCFailureCriteria_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_MCFailureCriteria_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_MCFailureCriteria_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_MCFailureCriteria_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The lists mirror the code: first the four values FrictionAngleOf reads, then the two
  // angleSetter writes, then what the rules depend on. "DrainageType" is in the first and the
  // last, as it decides both the angle's value and its view. A parameter newly read by the getter
  // belongs in the first list.
  R::RegisterAPGParameterRelations(group, "phi", {"DrainageType", "PhiDirect", "PhiMethod", "PeakPhi"},
                                   {"PhiDirect", "PhiMethod"}, {"DrainageType"});
  R::RegisterAPGParameterRelations(group, "MCPsi", {"DrainageType", "PsiDirect", "PsiMethod", "PeakPsi"},
                                   {"PsiDirect", "PsiMethod"}, {"DrainageType"});
  // Only the derived angle is named, since the sine reads nothing else; drainage type, method and
  // peak angle reach it through the relation of "phi".
  R::RegisterAPGParameterGetRelation(group, "sinPhi", {"phi"});
  R::RegisterAPGParameterGetRelation(group, "sinPsi", {"MCPsi"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "psi", {"MCPsi"}, {"MCPsi"});
  // These names need "DrainageType" for their visibility or mutability rules. "phi" and "MCPsi"
  // are absent because their own calls above already give it as the last list.
  for (const char* name : {"cRef", "CRefDrainedUndrainedA", "sURef", "PhiDrainedUndrainedA", "phiU"})
    R::RegisterAPGParameterConfigRelation(group, name, {"DrainageType"});
  R::RegisterAPGParameterGetAndSetRelation(group, "zzzCRefOutput", {"cRef"}, {"cRef"});
}

}  // namespace qvx
