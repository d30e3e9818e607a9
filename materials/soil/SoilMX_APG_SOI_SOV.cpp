/*
 * Sets up the parameters that the two Sekiguchi-Ohta models share: the slope M, K0nc, the
 * unloading Poisson's ratio and the undrained values. Typed input sits in five stored rows, and
 * derived parameters on top of them either return the typed value or compute one, depending on a
 * method or the defaults switch. Values flow from the strength input to SOMCsl, from there to
 * SOK0nc and on to K0Primary. Shorter names such as M and K0NC forward to the SO names. The
 * relations registered at the end restate these dependencies by name and must follow every change
 * to the getters and setters.
 */
#include "materials/soil/SoilMX_APG_SOI_SOV.h"

#include <memory>
#include <string_view>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_Miscellaneous.h"
#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"
#include "materials/soil/SoilMX_APG_User_NuUR.h"
#include "materials/soil/SoilMX_APG_User_Strength.h"

namespace qvx {

namespace soilmx_apg_soi_sov {

// A new material starts with the defaults on and M taken from the strength input. SOMCslDirect has
// no default, so it needs a value once the direct method is chosen. SONuUr stops at 0.499 because
// an elastic bulk modulus grows without bound as Poisson's ratio nears 0.5. SOK0ncDirect starts at
// 0.001, which keeps K0nc above zero.
constexpr TMXStoredParameterRow kRows[] = {
    {"SOUseDefault", "Use defaults", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Miscellaneous", {}},
    {"SOMCslMethod",
     "M method",
     MXRowEnumeration<TMXSoil_FromSoilIntrinsicsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsfsimFromSoilIntrinsics),
     "Strength",
     {}},
    {"SOMCslDirect", "M (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
    {"SONuUr", "SO \u03bd_ur#", mxrkDouble, qtDummy, 0, 0.499, MXDefault(0.15), "Stiffness", {ipkNotPublished}},
    {"SOK0ncDirect",
     "SO K_0#^nc# (direct)",
     mxrkDouble,
     qtDummy,
     0.001,
     kMXNoLimit,
     MXDefault(1.0),
     "Miscellaneous",
     {}},
};

// Holds the same five names as kRows in another order: here the typed M comes before its method
// and K0nc before the Poisson's ratio. A new row in kRows should be given its place here as well.
constexpr std::string_view kPlacementOrder[] = {"SOUseDefault", "SOMCslDirect", "SOMCslMethod", "SOK0ncDirect",
                                                "SONuUr"};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Miscellaneous", "SOUseDefault"}, {"Strength", "SOMCsl"}, {"Miscellaneous", "SOK0nc"}, {"Stiffness", "SONuUr"}};

}  // namespace soilmx_apg_soi_sov

void TSoilMX_APG_SOI_SOV::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The getters below reach into these groups by name, for example for kappaModified and SSSOPRef,
  // which the soft soil group TSoilMX_APG_SOI_SOV_SS_SSC places.
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_Intrinsic, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_UndrainedBehaviour,
             TSoilMX_APG_User_NuUR, TSoilMX_APG_User_Strength, TSoilMX_APG_User_Miscellaneous,
             TSoilMX_APG_User_MiscellaneousDefaults>(AEnumProc);
}

void TSoilMX_APG_SOI_SOV_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_soi_sov::kRows);
}

void TSoilMX_APG_SOI_SOV_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using CF = TCMXParametersConstructorFunctions;
  auto* list = GetDeclarations();
  AddInterfaceTo("SOUseDefault", {}, {});
  // With mxsfsimDirect the value comes from SOMCslDirect; with mxsfsimFromSoilIntrinsics it is
  // computed from the peak friction angle. For 30 degrees, 6 sin φ / (3 − sin φ) gives 3 / 2.5 =
  // 1.2. The relations list the method as well as the typed value as written by a set.
  AddSelectorDependentSimpleValueDeclaration<TMXSoil_FromSoilIntrinsicsMethod>(
      "SOMCsl", {}, "M_CSL#", "SOMCslMethod", mxsfsimFromSoilIntrinsics, SF::M_FromPeakPhi_Getter(), mxsfsimDirect,
      "SOMCslDirect", true);
  // SOK0nc and SONuUr are passed as names, so SOK0nc can be declared further down.
  AddK0PrimaryDeclaration(SF::K0XGetter("SOK0nc", "SONuUr"));
  H::AddDerivedDoubleWithUnitInRange(list, "nuUR", {}, 0, 0.499, qtDummy, CF::GetUserParameterGetter("SONuUr"),
                                     CF::GetUserParameterSetter("SONuUr"), "\u03bd_ur#");
  // With the defaults on, the value is 1 − 3M/(M + 6): M = 1.2 gives 1 − 3.6/7.2 = 0.5, and M = 3
  // gives 0, which is raised to the lower bound 0.001. The setter writes SOK0ncDirect and leaves
  // SOUseDefault as it is, which is why the configuration group locks the value while the defaults
  // are on.
  H::AddDerivedDoubleWithUnitInRange(list, "SOK0nc", {}, 0.001, kMXNoLimit, qtDummy, SF::SOK0nc_Getter(),
                                     CF::GetInternalParameterSetter("SOK0ncDirect"), "K_0#^nc#");
  AddInterfaceTo("SONuUr", {}, {});
  // The next three are unpublished views without storage. They go through the derived parameter,
  // not the stored one, so reading K0NC follows the same defaults switch as SOK0nc.
  H::AddDerivedDoubleWithUnitInRange(list, "M", {ipkNotPublished}, 0, kMXNoLimit, qtDummy,
                                     CF::GetUserParameterGetter("SOMCsl"), CF::GetUserParameterSetter("SOMCsl"),
                                     "M_CSL#");
  H::AddDerivedDoubleWithUnitInRange(list, "K0NC", {ipkNotPublished}, 0, 1, qtDummy,
                                     CF::GetUserParameterGetter("SOK0nc"), CF::GetUserParameterSetter("SOK0nc"),
                                     "K_0#^nc#");
  H::AddDerivedBoolean(list, "UseDefaults", {ipkNotPublished}, CF::GetBooleanUserParameterGetter("SOUseDefault"),
                       CF::GetBooleanUserParameterSetter("SOUseDefault"), "Use defaults");
  // One stiffness function serves both SkemptonB and Kwn, so the two undrained values rest on the
  // same G_ref.
  const auto gref = [](TQvxObject* AObject) { return TSoilMaterialXSupport::GrefForSOGetter(AObject); };
  H::AddDerivedDoubleWithUnitInRange(list, "SkemptonB", {}, 0, 1, qtDummy, SF::GetSkemptonBGetter(gref, nullptr),
                                     SF::GetSkemptonBSetter(), "Skempton B");
  H::AddDerivedDoubleWithUnitInRange(list, "nuUEquivalent", {}, 0, 0.499, qtDummy, SF::GetNuUEqGetter(nullptr),
                                     SF::GetNuUEqSetter(), "\u03bd_u,equivalent# (nu)");
  // Kwn is a pure result: it is marked read-only and has no setter.
  H::AddDerivedDoubleWithUnitInRange(list, "Kwn", {ipkReadOnly}, 0, kMXNoLimit, qtPressure,
                                     SF::GetKwnGetter(gref, nullptr), nullptr, "K_w,ref#/n");
}

void TSoilMX_APG_SOI_SOV_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  // The third argument replaces the order of kRows by that of kPlacementOrder.
  EnumerateStoredPlacements(soilmx_apg_soi_sov::kRows, AEnumProc, soilmx_apg_soi_sov::kPlacementOrder);
}

void TSoilMX_APG_SOI_SOV_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_soi_sov::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_SOI_SOV_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // K0nc can be edited when SOUseDefault is false. Both names are listed because the alias K0NC
  // would otherwise offer a way round the lock on SOK0nc.
  for (const char* name : {"SOK0nc", "K0NC"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("SOUseDefault", false));
}

void SoilMX_APG_Register_SOI_SOV() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_SOI_SOV>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_SOI_SOV_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_SOI_SOV_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_SOI_SOV_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SOI_SOV_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SOI_SOV_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // PeakPhi is an input but not a target: setting M leaves the friction angle alone.
  R::RegisterAPGParameterGetAndSetRelation(group, "SOMCsl", {"SOMCslMethod", "SOMCslDirect", "PeakPhi"},
                                           {"SOMCslMethod", "SOMCslDirect"});
  // A set also writes K0SecondaryDirect, which is not among the values that K0Primary is read
  // from.
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary",
                                           {"K0Determination", "K0PrimaryDirect", "SOK0nc", "SONuUr", "OCR"},
                                           {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
  // SOUseDefault appears twice, once because it selects the value and once because it decides
  // whether the value can be edited.
  R::RegisterAPGParameterRelations(group, "SOK0nc", {"SOUseDefault", "SOMCsl", "SOK0ncDirect"}, {"SOK0ncDirect"},
                                   {"SOUseDefault"});
  R::RegisterAPGParameterGetRelation(
      group, "Kwn",
      {"ExcessPorePressureDetermination", "SSSOPRef", "SONuUr", "kappaModified", "nuUEquivalent", "nInit", "Kw"});
  // nuUEquivalent and SkemptonB name each other as inputs, with UndrainedNuDefinitionMethod an
  // input of both. SSSOPRef and kappaModified are missing here but present for SkemptonB and Kwn,
  // in line with the stiffness function that those two receive.
  R::RegisterAPGParameterGetAndSetRelation(
      group, "nuUEquivalent",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect", "SONuUr", "alphaBiot",
       "SkemptonB"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "SkemptonB",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect", "alphaBiot",
       "nuUEquivalent", "SSSOPRef", "SONuUr", "kappaModified", "nInit", "Kw"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect"});
  // Each alias depends on its target alone; the target's own relations carry the dependency
  // further, as from K0NC through SOK0nc to SOMCsl.
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "nuUR", {"SONuUr"}, {"SONuUr"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "M", {"SOMCsl"}, {"SOMCsl"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "K0NC", {"SOK0nc"}, {"SOK0nc"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "UseDefaults", {"SOUseDefault"}, {"SOUseDefault"});
}

}  // namespace qvx
