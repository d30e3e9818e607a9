/*
 * Keeps the initial-state settings of a soil: the K0 values and the overconsolidation, given as
 * either POP or OCR. K0Secondary mirrors K0Primary or shows its own stored number, and one
 * predicate decides this for both its getter and its editability. Its 2D and 3D copies differ in
 * caption and in the geometry that shows them. POP and OCR share one method selector, so the one
 * not selected reads its neutral value. K0Primary is configured here but declared by a model's
 * group, as the Hoek-Brown group does.
 */
#include "materials/soil/SoilMX_APG_Initial.h"

#include <cmath>

#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_initial {

// The lower bounds of POPDirect and OCRDirect, 0 and 1, are also the neutral values used further
// down. OCRPOPMethod is read-only and unpublished: it changes as a result of writing POP or OCR.
// K0PrimaryIsK0Secondary starts true, so K0Secondary follows K0Primary until the flag is cleared.
constexpr TMXStoredParameterRow kRows[] = {
    {"K0Determination",
     "K_0# determination",
     MXRowEnumeration<TMXSoil_AutoOrManualMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "K0Settings",
     {}},
    {"K0PrimaryIsK0Secondary",
     "K_0,primary# = K_0,secondary#",
     mxrkBoolean,
     qtDummy,
     0,
     0,
     MXDefault(true),
     "K0Settings",
     {ipkNotPublished}},
    {"K0PrimaryDirect", "K_0,x# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "K0Settings", {}},
    {"K0SecondaryDirect",
     "K_0,secondary# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "K0Settings",
     {}},
    {"OCRPOPMethod",
     "OCR-POP method",
     MXRowEnumeration<TMXSoil_POPOCRMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Overconsolidation",
     {ipkReadOnly, ipkNotPublished}},
    {"POPDirect", "POP (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Overconsolidation", {}},
    {"OCRDirect", "OCR (direct)", mxrkDouble, qtDummy, 1, kMXNoLimit, kMXNoDefault, "Overconsolidation", {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"K0Settings", "K0Determination"},
                                                         {"K0Settings", "K0Primary"},
                                                         {"K0Settings", "K0Secondary"},
                                                         {"K0Settings", "K0Secondary3D"},
                                                         {"K0Settings", "K0Secondary2D"},
                                                         {"K0Settings", "K0PrimaryIsK0Secondary"},
                                                         {"K0Settings", "K0PrimaryIsK0Secondary3D"},
                                                         {"K0Settings", "K0PrimaryIsK0Secondary2D"},
                                                         {"Overconsolidation", "OCRPOPMethod"},
                                                         {"Overconsolidation", "POP"},
                                                         {"Overconsolidation", "OCR"}};

// Automatic determination wins over the flag: with the flag false and the determination automatic
// the secondary value still follows, and it stands alone only when the flag is false and the
// determination manual. The parameter is a plain TQvxObject because getters pass a property and
// configuration functions pass the material.
bool secondaryFollowsPrimary(TQvxObject* AObject) {
  return TMaterialXTools::GetInternalBooleanValueFrom(AObject, "K0PrimaryIsK0Secondary") ||
         TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(AObject, "K0Determination") ==
             mxsamAutomatic;
}

}  // namespace soilmx_apg_initial

void TSoilMX_APG_Initial::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_MaterialSet>(AEnumProc);
}

void TSoilMX_APG_Initial_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_initial::kRows);
}

// Builds the function that picks the method to store when POP or OCR is written. A neutral value
// keeps the current method. For example, with the method at OCR and OCR at 2, writing POP 0 leaves
// OCR in force, while writing POP 10 selects POP, after which OCR reads 1. Without the neutral
// case, writing that 0 would switch the method and lose sight of the OCR of 2.
TMXParametersConstructor::TGetSelectorValue<TMXSoil_POPOCRMethod>
TSoilMX_APG_Initial_DerivedParametersConstructor::GetPOPOCRMethodSetter(TMXSoil_POPOCRMethod AMethod, double ANeutral) {
  return [AMethod, ANeutral](TQvxObject* AObject, double AValue) {
    if (std::fabs(AValue - ANeutral) <= 1e-12)
      return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_POPOCRMethod>(AObject, "OCRPOPMethod");
    return AMethod;
  };
}

void TSoilMX_APG_Initial_DerivedParametersConstructor::DoInitializeDeclarations() {
  namespace ini = soilmx_apg_initial;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using CF = TCMXParametersConstructorFunctions;
  // The K0 settings.
  AddInterfaceToTypedEnumeration<TMXSoil_AutoOrManualMethod>("K0Determination");
  AddInterfaceTo("K0PrimaryIsK0Secondary", {}, {});
  // Both copies act on the one flag, so a change through either shows in the other; only the axis
  // in the caption differs.
  AddDerivedDeclarationCopy("K0PrimaryIsK0Secondary", "K0PrimaryIsK0Secondary2D", "K_0,x# = K_0,z#", true);
  AddDerivedDeclarationCopy("K0PrimaryIsK0Secondary", "K0PrimaryIsK0Secondary3D", "K_0,x# = K_0,y#", true);
  H::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "K0Secondary", {ipkNotPublished}, 0, kMXNoLimit, qtDummy,
      [](TIPDouble* AProperty) {
        // K0Primary is read as the user sees it, so an automatically determined value is mirrored
        // as well. The other branch takes the stored number directly.
        return ini::secondaryFollowsPrimary(AProperty)
                   ? TMaterialXTools::GetUserPropertyValueFrom(AProperty, "K0Primary")
                   : TMaterialXTools::GetInternalPropertyValueFrom(AProperty, "K0SecondaryDirect");
      },
      [](TIPDouble* AProperty, double AValue) {
        // Stores the number without touching the flag or the determination. With a primary value
        // of 0.5, writing 0.8 while the secondary follows still reads 0.5; the 0.8 appears once
        // the determination is manual and the flag false.
        TMaterialXTools::SetInternalPropertyValueFrom(AProperty, "K0SecondaryDirect", AValue);
      },
      "K_0,secondary#");
  AddDerivedDeclarationCopy("K0Secondary", "K0Secondary2D", "K_0,z#", true);
  AddDerivedDeclarationCopy("K0Secondary", "K0Secondary3D", "K_0,y#", true);
  // The overconsolidation.
  AddInterfaceToTypedEnumeration<TMXSoil_POPOCRMethod>("OCRPOPMethod");
  // With the method at POP this reads POPDirect, otherwise a constant 0; OCR below falls back to 1
  // in the same way. The stored number of the unselected one is kept but not shown. The constant
  // and the neutral argument of GetPOPOCRMethodSetter have to agree.
  AddSelectorDependentDeclaration<TMXSoil_POPOCRMethod>("POP", {}, "POP", "OCRPOPMethod", mxspomPOP, "POPDirect",
                                                        CF::ConstValueGetter(0.0), nullptr,
                                                        GetPOPOCRMethodSetter(mxspomPOP, 0.0), true);
  AddSelectorDependentDeclaration<TMXSoil_POPOCRMethod>("OCR", {}, "OCR", "OCRPOPMethod", mxspomOCR, "OCRDirect",
                                                        CF::ConstValueGetter(1.0), nullptr,
                                                        GetPOPOCRMethodSetter(mxspomOCR, 1.0), true);
}

void TSoilMX_APG_Initial_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_initial::kRows, AEnumProc);
}

void TSoilMX_APG_Initial_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_initial::kDerivedPlacements, AEnumProc);
}

// Hides the K0 values when the material is to calculate K0 from POP. The 2D and 3D secondary
// values wrap this same function, so they disappear along with the primary one.
TVisibilityFunction TSoilMX_APG_Initial_IPConfigGroup::GetK0VisibilityFunction() {
  return [](TQvxMaterialX* AMaterialX) {
    return TSoilMaterialXSupport::ShouldCalculateK0FromPOP(AMaterialX) ? mxvHidden : mxvVisible;
  };
}

// Uses the same predicate as the K0Secondary getter, so the field is locked exactly when it shows
// the primary value and a typed number would not appear.
TMutabilityFunction TSoilMX_APG_Initial_IPConfigGroup::GetK0SecondaryMutabilityFunction() {
  return [](TQvxMaterialX* AMaterialX) {
    return soilmx_apg_initial::secondaryFollowsPrimary(AMaterialX) ? mxmReadOnly : mxmMutable;
  };
}

void TSoilMX_APG_Initial_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  // The flag has an effect only under manual determination, since automatic makes the secondary
  // value follow anyway; its two copies are therefore hidden while automatic.
  const TVisibilityFunction whileManual =
      F::GetEnumVisibilityGetter<TMXSoil_AutoOrManualMethod>("K0Determination", {mxsamManual});
  const TVisibilityFunction whileSupported = [](TQvxMaterialX* AMaterialX) {
    return TSoilMaterialXSupport::SupportsPOP_OCR(AMaterialX) ? mxvVisible : mxvHidden;
  };
  AEnumProc("K0Primary", GetK0VisibilityFunction());
  AEnumProc("K0Secondary2D", F::Get2DSpecificVisibilityFunction(GetK0VisibilityFunction()));
  AEnumProc("K0Secondary3D", F::Get3DSpecificVisibilityFunction(GetK0VisibilityFunction()));
  AEnumProc("K0PrimaryIsK0Secondary2D", F::Get2DSpecificVisibilityFunction(whileManual));
  AEnumProc("K0PrimaryIsK0Secondary3D", F::Get3DSpecificVisibilityFunction(whileManual));
  AEnumProc("POP", whileSupported);
  AEnumProc("OCR", whileSupported);
}

void TSoilMX_APG_Initial_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  AEnumProc("K0Primary", F::GetEnumMutabilityGetter<TMXSoil_AutoOrManualMethod>("K0Determination", {mxsamManual}));
  // The base parameter and both copies need the rule, as each is registered under its own name.
  // The wrapped versions add the geometry condition.
  AEnumProc("K0Secondary", GetK0SecondaryMutabilityFunction());
  AEnumProc("K0Secondary2D", F::Get2DSpecificMutabilityFunction(GetK0SecondaryMutabilityFunction()));
  AEnumProc("K0Secondary3D", F::Get3DSpecificMutabilityFunction(GetK0SecondaryMutabilityFunction()));
}

void SoilMX_APG_Register_Initial() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Initial>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_Initial_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_Initial_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_Initial_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Initial_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Initial_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The first list matches what the getter and secondaryFollowsPrimary read, the second what the
  // setter stores, and the third what decides editability. A new condition in the predicate
  // belongs in both the first and the third list.
  R::RegisterAPGParameterRelations(group, "K0Secondary",
                                   {"K0PrimaryIsK0Secondary", "K0Determination", "K0Primary", "K0SecondaryDirect"},
                                   {"K0SecondaryDirect"}, {"K0Determination", "K0PrimaryIsK0Secondary"});
  // The copies take their value through K0Secondary, so its inputs are not repeated.
  // ClientGeometry joins the configuration list because each copy is tied to 2D or 3D.
  for (const char* name : {"K0Secondary2D", "K0Secondary3D"})
    R::RegisterAPGParameterRelations(group, name, {"K0Secondary"}, {"K0Secondary"},
                                     {"K0Determination", "K0PrimaryIsK0Secondary", "ClientGeometry"});
  for (const char* name : {"K0PrimaryIsK0Secondary2D", "K0PrimaryIsK0Secondary3D"})
    R::RegisterAPGParameterRelations(group, name, {"K0PrimaryIsK0Secondary"}, {"K0PrimaryIsK0Secondary"},
                                     {"K0Determination", "ClientGeometry"});
  // OCRPOPMethod is both read and written: it selects what POP shows, and writing a value other
  // than 0 can change it. That in turn alters what OCR reads, which is why OCR lists it too.
  R::RegisterAPGParameterRelations(group, "POP", {"POPDirect", "OCRPOPMethod"}, {"POPDirect", "OCRPOPMethod"},
                                   {"SoilModel"});
  R::RegisterAPGParameterRelations(group, "OCR", {"OCRDirect", "OCRPOPMethod"}, {"OCRDirect", "OCRPOPMethod"},
                                   {"SoilModel"});
  // Only the configuration link is made here; what K0Primary reads and writes is registered beside
  // its declaration, as in the Hoek-Brown group.
  R::RegisterAPGParameterConfigRelation(group, "K0Primary", {"K0Determination"});
}

}  // namespace qvx
