/*
 * Defines the settings of the deformation calculation kinds of a phase and the rules between them.
 * A kind takes the inherited declaration list and adds, hides or disables entries; start values
 * come from _InitializeIntrinsicPropsWithoutRevert and the numerical control values from
 * ForceIPValues. When a value changes, StatePropertyChanged adjusts dependent values, and
 * ApplyStateVisibilities works out which properties can be seen and edited. Properties are found
 * by name at run time, so the name strings in declarations, accessors and rules must agree
 * exactly. Overrides mostly call the inherited version first and then correct its result, which
 * makes their order significant.
 */
#include "model/QvxDeformStates.h"

#include <memory>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "model/IPConfigurationModifier.h"
#include "model/MPMMode.h"
#include "model/QvxPhases.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace qvx_deform_states_detail {

using H = TQvxIntrinsicPropertyDeclarationListHelper;
using M = TIPConfigurationModifier;

// A name may have no declaration in the list: MPMCalcType is passed here by several kinds but is
// declared only in MPM mode.
void HideAll(TQvxIntrinsicPropertyDeclarationList* AList, std::initializer_list<const char*> ANames) {
  for (const char* name : ANames) M::HideIPDeclaration(name, AList);
}

// Only the caption is translated here; the entries and their visual order are handed over as
// given. An empty AVisualOrder means that no separate order is supplied.
template <class E>
void AddTypedEnumeration(TQvxIntrinsicPropertyDeclarationList* AList, const char* AName,
                         std::vector<std::string> AStrings, std::vector<std::string> AVisualOrder,
                         const char* ACaption) {
  AList->Add(std::make_unique<TIPEnumerationDeclaration>(AName, &TIPEnumerationTyped<E>::StaticClassType(), nullptr,
                                                         TQvxIntrinsicPropertyConfig{}, AStrings, AVisualOrder,
                                                         std::vector<std::string>{}, TranslateText(ACaption)));
}

void AddTimeStepDetermType(TQvxIntrinsicPropertyDeclarationList* AList) {
  // Both lists hold the same three texts. The second differs only in placing "Semi-automatic"
  // before "Manual", so a new entry has to go into both.
  AddTypedEnumeration<TTimeStepDetermType>(AList, "TimeStepDetermType", {"Automatic", "Manual", "Semi-automatic"},
                                           {"Automatic", "Semi-automatic", "Manual"}, "Time step determination");
}

void AddTimeStep(TQvxIntrinsicPropertyDeclarationList* AList, const char* AName, const char* ACaption) {
  // The lower bound 8.64e-5 is also the start value that the consolidation and coupled kinds
  // assign, so raising it here would put those start values out of range.
  H::AddDoubleWithUnitOfClassInRange(AList, AName, &TIPTimeStep::StaticClassType(), {}, 8.64e-5, 8.64e13, qtTime,
                                     TranslateText(ACaption));
}

// The phase of the state that owns a property (none without such an owner).
TQvxBasePhase* PhaseOfPropertyOwner(const TIPDouble* AProperty) {
  // A property without an owner, or owned by something other than a deformation state, gives null,
  // and so does a state that is not attached to a phase. Callers have to test the result.
  const auto* state = AProperty ? dynamic_cast<const TPSDeformation*>(AProperty->Owner()) : nullptr;
  return state ? state->ParentPhase() : nullptr;
}

}  // namespace qvx_deform_states_detail

using namespace qvx_deform_states_detail;

// ---------------------------------------------------------------------------
// TPSDeformation: declarations and access

TQvxIntrinsicPropertyDeclarationList* TPSDeformation::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  // The inherited list is the base that the entries below are appended to. Derived kinds run this
  // first and then hide or disable entries by name, which works only once they exist.
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add(std::make_unique<TIPUFStateEnumDeclaration>(
      "LoadingType", &TIPUFStateEnumTyped<TPSLoading>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
      LoadingStateClasses(), LoadingStateStrings(), TranslateText("Loading type")));
  // Outside MPM mode the property does not exist at all, which is why GetMPMCalcType and
  // SetMPMCalcType throw there.
  if (IsMPMMode())
    AddTypedEnumeration<TMPMCalcType>(list, "MPMCalcType", {"MPM (smoothed stress)", "MPM"}, {},
                                      "MPM calculation type");
  list->Add("UseUpdatedMesh", &TIPBoolean::StaticClassType(), {}, TranslateText("Updated mesh"));
  // The property is hidden, not left out, because TPSDDynamic::ForceIPValues still sets it in MPM
  // mode.
  if (IsMPMMode()) M::HideIPDeclaration("UseUpdatedMesh", list);
  list->Add("UseUpdatedWaterPressures", &TIPBoolean::StaticClassType(), {}, TranslateText("Updated water pressure"));
  list->Add("IgnoreSuction", &TIPBoolean::StaticClassType(), {}, TranslateText("Ignore suction"));
  list->Add("UseCavitationCutOff", &TIPBoolean::StaticClassType(), {}, TranslateText("Cavitation cut-off"));
  H::AddDoubleWithUnit(list, "CavitationStress", {}, 0.0, 1e12, qtPressure, TranslateText("Cavitation stress"));
  AddTypedEnumeration<TArcLengthCtrlType>(list, "ArcLengthControl", {"Off", "On", "Auto"}, {},
                                          "Arc-length control type");
  // The types of the bounds matter: int32 bounds go with values written through SetInteger, and
  // the real bounds of the next entry with SetDouble. Values set in ForceIPValues have to stay
  // inside these ranges.
  list->Add("MaxUnloadingSteps", {}, std::int32_t{1}, std::int32_t{10000}, TranslateText("Max unloading steps"));
  list->Add("MaxLoadFractionPerStep", {}, 0.0, 1.0, TranslateText("Max load fraction per step"));
  list->Add("UseSubspaceAccelerator", &TIPBoolean::StaticClassType(), {}, TranslateText("Use subspace accelerator"));
  list->Add("SubspaceSize", {}, std::int32_t{1}, std::int32_t{10}, TranslateText("Subspace size"));
  list->Add("UseLineSearch", &TIPBoolean::StaticClassType(), {}, TranslateText("Use line search"));
  list->Add("UseGradualError", &TIPBoolean::StaticClassType(), {}, TranslateText("Use gradual error reduction"));
  list->Add("IgnoreUndrainedBehaviour", &TIPBoolean::StaticClassType(), {},
            TranslateText("Ignore undr. behaviour (A,B)"));
  // Declared read-only and unpublished for the kinds in general; TPSDConsolidation publishes its
  // own property during initialization.
  list->Add("ForceFullyDrainedOnActivation", &TIPBoolean::StaticClassType(),
            TQvxIntrinsicPropertyConfig{ipkReadOnly, ipkNotPublished},
            TranslateText("Force fully drained behaviour newly activated clusters"));
  list->Add("ResetDisplacementsToZero", &TIPBoolean::StaticClassType(), {},
            TranslateText("Reset displacements to zero"));
  list->Add("ResetStateVariables", &TIPBoolean::StaticClassType(), {}, TranslateText("Reset state variables"));
  list->Add("ResetSmallStrain", &TIPBoolean::StaticClassType(), {}, TranslateText("Reset small strain"));
  list->Add("ResetTime", &TIPBoolean::StaticClassType(), {}, TranslateText("Reset time"));
  list->Add("MaxIterations", {}, std::int32_t{2}, std::int32_t{250}, TranslateText("Max number of iterations"));
  list->Add("DesiredMinIterations", {}, std::int32_t{2}, std::int32_t{250},
            TranslateText("Desired min number of iterations"));
  list->Add("DesiredMaxIterations", {}, std::int32_t{2}, std::int32_t{250},
            TranslateText("Desired max number of iterations"));
  // The name is written with a small w, unlike the accessor SumMWeight. Lookups by name have to
  // use this spelling.
  H::AddDoubleWithUnit(list, "SumMweight", {}, 0.0, 1e10, qtDummy, TranslateText("\u03A3M_weight#"));
  return list;
}

// Null while the state has no parent or its parent is not a phase.
TQvxBasePhase* TPSDeformation::ParentPhase() const { return dynamic_cast<TQvxBasePhase*>(GetParent()); }

// The property lookup is not const, so the const accessors share this one cast. Null when the
// property is not present; each caller handles that.
TIPUFStateEnum* TPSDeformation::LoadingTypeIP() const {
  return const_cast<TPSDeformation*>(this)->Property<TIPUFStateEnum>("LoadingType");
}

// Gives the nested state object that holds the loading settings, whereas GetLoadingType gives the
// class chosen in the property.
TPSLoading* TPSDeformation::GetLoadingState() { return FirstStateOf<TPSLoading>(this); }

std::string TPSDeformation::GetLoadingStateEnumString() const {
  const TIPUFStateEnum* property = LoadingTypeIP();
  return property ? property->StrValueOriginal() : std::string();
}

// A null result matches no class, so IsLoadingStagedConstruction is false without the property.
TUFStateClass TPSDeformation::GetLoadingType() const {
  const TIPUFStateEnum* property = LoadingTypeIP();
  return property ? property->GetUFSValue() : nullptr;
}

void TPSDeformation::SetLoadingType(TUFStateClass AClass) {
  if (TIPUFStateEnum* property = LoadingTypeIP()) property->SetUFSValue(AClass);
}

// Compares the address of the class object, so a class derived from TLSStageConstruction does not
// count as staged construction.
bool TPSDeformation::IsLoadingStagedConstruction() const {
  return GetLoadingType() == &TLSStageConstruction::StaticClassType();
}

// Calling this outside MPM mode is an error of the caller and throws. In MPM mode a missing
// property reads as mpmctDDMP, the same value that initialization assigns.
TMPMCalcType TPSDeformation::GetMPMCalcType() const {
  if (!IsMPMMode()) throw Exception("MPM property should not be queried for non-MPM projects!");
  const auto* property = const_cast<TPSDeformation*>(this)->Property<TIPEnumerationTyped<TMPMCalcType>>("MPMCalcType");
  return property ? property->GetValue() : mpmctDDMP;
}

void TPSDeformation::SetMPMCalcType(TMPMCalcType AValue) {
  if (!IsMPMMode()) throw Exception("MPM property should not be queried for non-MPM projects!");
  if (auto* property = Property<TIPEnumerationTyped<TMPMCalcType>>("MPMCalcType")) property->SetValue(AValue);
}

// Without the property the control reads as off, although ForceIPValues sets alcOn where the
// property exists.
TArcLengthCtrlType TPSDeformation::ArcLengthControl() const {
  const auto* property =
      const_cast<TPSDeformation*>(this)->Property<TIPEnumerationTyped<TArcLengthCtrlType>>("ArcLengthControl");
  return property ? property->GetValue() : alcOff;
}

void TPSDeformation::SetArcLengthControl(TArcLengthCtrlType AValue) {
  if (auto* property = Property<TIPEnumerationTyped<TArcLengthCtrlType>>("ArcLengthControl"))
    property->SetValue(AValue);
}

TIPEnumerationTyped<TTimeStepDetermType>* TPSDeformation::TimeStepDetermTypeIP() const {
  return const_cast<TPSDeformation*>(this)->Property<TIPEnumerationTyped<TTimeStepDetermType>>("TimeStepDetermType");
}

// TPSDeformation itself adds no TimeStepDetermType declaration; the consolidation and dynamic
// kinds do. Without it the answer is automatic, and the setter below has no effect.
TTimeStepDetermType TPSDeformation::TimeStepDetermination() const {
  const auto* property = TimeStepDetermTypeIP();
  return property ? property->GetValue() : tsdtAuto;
}

void TPSDeformation::SetTimeStepDetermination(TTimeStepDetermType AValue) {
  if (auto* property = TimeStepDetermTypeIP()) property->SetValue(AValue);
}

bool TPSDeformation::AllowTime() const { return IsLoadingStagedConstruction(); }

// ---------------------------------------------------------------------------
// TPSDeformation: values and rules

void TPSDeformation::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetIgnoreSuction(true);
  // Small strain follows the displacement reset. StatePropertyChanged repeats this whenever the
  // reset changes, and ApplyStateVisibilities makes the property read-only while displacements are
  // not reset.
  SetBoolean("ResetSmallStrain", ResetDisplacements());
  SetBoolean("ResetStateVariables", false);
  SetBoolean("IgnoreUndrainedBehaviour", false);
  SetSumMWeight(1.0);
  // The initial phase starts at 1e8 and other phases at 1e5, both inside the declared range of 0
  // to 1e12.
  SetDouble("CavitationStress", dynamic_cast<TQvxInitialPhase*>(GetParent()) ? 1e8 : 1e5);
  // The permitted loading kinds are set before one is selected. Derived kinds that allow others
  // call this version first and then replace the permitted set with their own.
  EnableLoadingKindsExclusively({&TLSStageConstruction::StaticClassType()});
  SetLoadingType(&TLSStageConstruction::StaticClassType());
  SetBoolean("ResetTime", false);
  if (IsMPMMode()) SetMPMCalcType(mpmctDDMP);
}

// Sets the numerical control values as one consistent group: desired minimum 6, desired maximum
// 15, limit 60. Kinds with other needs run this first and then overwrite single values, except
// TPSDNoDeformation, which replaces it entirely.
void TPSDeformation::ForceIPValues() {
  inherited::ForceIPValues();
  SetArcLengthControl(alcOn);
  SetInteger("MaxUnloadingSteps", 5);
  SetDouble("MaxLoadFractionPerStep", 0.5);
  SetBoolean("UseSubspaceAccelerator", false);
  SetInteger("SubspaceSize", 3);
  SetBoolean("UseLineSearch", false);
  SetBoolean("UseGradualError", false);
  SetBoolean("ForceFullyDrainedOnActivation", true);
  SetInteger("MaxIterations", 60);
  SetInteger("DesiredMinIterations", 6);
  SetInteger("DesiredMaxIterations", 15);
}

// Replaces the permitted set instead of adding to it, so a caller has to pass the complete list.
void TPSDeformation::EnableLoadingKindsExclusively(const std::vector<TUFStateClass>& AKinds) {
  if (TIPUFStateEnum* property = LoadingTypeIP()) property->EnableUFSClassesExclusively(AKinds);
}

// Hands a changed SumMweight on to the safety phases among the child phases. TPSDSafety hides that
// property, so its value comes from here and from its own initialization. With 0.8 set here, a
// safety child gets 0.8 and a plastic child keeps its own weight.
void TPSDeformation::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IntrinsicPropertyChanged(AProperty);
  // Changes of properties that belong to another object, such as a nested state, stop here, as do
  // notifications that arrive while this state is being destroyed.
  if (!AProperty || AProperty->Owner() != this || IsFreedOrBeingDestroyed()) return;
  // While a revert is running or the state is quiet, nothing is passed on to other phases.
  if (!IsPropertyNamed(AProperty, "SumMweight") || RevertOperationInProgress() || Quiet()) return;
  // A state still being made (not attached to its phase) sets its initial weight.
  TQvxBasePhase* phase = ParentPhase();
  if (!phase || phase->IndexOfUserFeature(this) < 0) return;
  const double weight = SumMWeight();
  TSimplePhaseList children;
  phase->GetChildPhases(children);
  for (TQvxBasePhase* child : children) {
    if (!child || !child->IsSafety()) continue;
    // A child phase may have no deformation state.
    if (TPSDeformation* state = child->DeformState()) state->SetSumMWeight(weight);
  }
}

// Adjusts values that depend on the property just changed; what can be seen or edited is handled
// separately in ApplyStateVisibilities.
void TPSDeformation::StatePropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::StatePropertyChanged(AProperty);
  if (!AProperty) return;
  // A revert restores values itself; the dependent writes in this block would overwrite what it
  // has put back.
  if (!RevertOperationInProgress()) {
    // Updated water pressures need the updated mesh, so switching the mesh off switches them off
    // too. Switching the mesh on leaves them as they are.
    if (IsPropertyNamed(AProperty, "UseUpdatedMesh") && !UseUpdatedMesh()) SetUseUpdatedWaterPressures(false);
    // The accelerator goes with an over-relaxation of 1.0. An unpublished OverRelaxation keeps its
    // value, and ApplyStateVisibilities locks a published one while the accelerator is on.
    if (IsPropertyNamed(AProperty, "UseSubspaceAccelerator") && UseSubspaceAccelerator())
      if (TIPDouble* relaxation = DoubleIP("OverRelaxation"))
        if (relaxation->IsPublished()) relaxation->SetValue(1.0);
  }
  // The phase is told about a new loading type through its calculation-type callback, also during
  // a revert. The callback may be unset, hence the test.
  if (IsPropertyNamed(AProperty, "LoadingType")) {
    TQvxBasePhase* phase = ParentPhase();
    if (phase && phase->OnCalculationTypeChanged) phase->OnCalculationTypeChanged(phase);
  }
  if (IsPropertyNamed(AProperty, "ResetDisplacementsToZero")) SetBoolean("ResetSmallStrain", ResetDisplacements());
}

// A property can be shown only if its declaration is published too. This keeps entries that a kind
// has hidden in its declarations hidden, even when a general rule asks for them with AValue true.
// Without a declaration AValue alone decides.
void TPSDeformation::SetPublishedIfDeclared(const std::string& AName, bool AValue) {
  TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(AName);
  if (!property) return;
  const TQvxIntrinsicPropertyDeclaration* declaration = property->Declaration();
  property->SetIsPublished(AValue && (!declaration || declaration->GetIsPublished()));
}

// Skipping absent names lets the general rules run for each kind, whatever set of properties it
// has.
void TPSDeformation::SetReadOnlyIfPresent(const std::string& AName, bool AValue) {
  if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(AName)) property->SetReadOnly(AValue);
}

// Does nothing when there is no loading state or when that state has no SumMstage.
void TPSDeformation::HideLoadingStateSumMStage() {
  if (TPSLoading* loading = GetLoadingState())
    if (TQvxIntrinsicProperty* property = loading->GetIntrinsicPropertyByName("SumMstage"))
      property->SetPublishedAndEditable(false);
}

// Recomputes the flags from the current values in numbered steps. The order matters, because step
// 5 can replace flags set earlier, step 7 ends the method for the K0 kinds, and step 9 changes the
// variable that step 10 reads. Overrides call this first and then adjust its outcome.
void TPSDeformation::ApplyStateVisibilities() {
  // False both for a missing property and for a hidden one.
  auto published = [this](const char* AName) {
    const TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(AName);
    return property && property->IsPublished();
  };
  // 1., 2.
  if (TQvxIntrinsicProperty* water = GetIntrinsicPropertyByName("UseUpdatedWaterPressures"))
    if (water->Declaration() && water->Declaration()->GetIsPublished()) water->SetReadOnly(!UseUpdatedMesh());
  SetReadOnlyIfPresent("CavitationStress", !CavitationCutOff());
  // 3., 4.
  bool defaults = published("UseDefaultIterationParams") && UseDefaultIterativeParams();
  for (const char* name : {"MaxIterations", "DesiredMinIterations", "DesiredMaxIterations", "UseLineSearch"})
    SetReadOnlyIfPresent(name, defaults);
  // Matches TPSDDynamic exactly, unlike the K0 and consolidation tests below, which include
  // derived classes.
  SetReadOnlyIfPresent("ArcLengthControl", defaults || &ClassType() == &TPSDDynamic::StaticClassType());
  // 5.
  const bool k0 = ClassType().InheritsFrom(&TPSDK0::StaticClassType());
  const bool staged = IsLoadingStagedConstruction();
  // Editing and showing are decided separately. Under staged construction with the defaults on,
  // MaxLoadFractionPerStep is shown but read-only; with the defaults off it can be edited; with
  // another loading type it is hidden and read-only.
  const bool fixed = defaults || !staged || k0;
  const bool shown = !k0 && staged;
  const bool consolidation = ClassType().InheritsFrom(&TPSDConsolidation::StaticClassType());
  SetReadOnlyIfPresent("MaxLoadFractionPerStep", fixed);
  SetPublishedIfDeclared("MaxLoadFractionPerStep", shown);
  for (const char* name : {"UseGradualError", "MaxUnloadingSteps"}) {
    SetReadOnlyIfPresent(name, fixed);
    // Consolidation kinds show MaxLoadFractionPerStep but not these two.
    SetPublishedIfDeclared(name, shown && !consolidation);
  }
  // 6.
  SetReadOnlyIfPresent("ResetSmallStrain", !ResetDisplacements());
  // 7.
  if (k0) {
    for (const char* name : {"UseSubspaceAccelerator", "SubspaceSize"}) {
      SetReadOnlyIfPresent(name, true);
      SetPublishedIfDeclared(name, false);
    }
    return;
  }
  // 8.
  const bool acceleratorLocked = defaults || (published("UseLineSearch") && UseLineSearch());
  SetReadOnlyIfPresent("UseSubspaceAccelerator", acceleratorLocked);
  // The size can be edited only while the accelerator is on and not locked.
  SetReadOnlyIfPresent("SubspaceSize", acceleratorLocked || !UseSubspaceAccelerator());
  // 9.
  if (UseSubspaceAccelerator()) {
    SetReadOnlyIfPresent("UseLineSearch", true);
    // The flag is reused so that step 10 also locks OverRelaxation while the accelerator is on,
    // even with the default parameters off. This protects the 1.0 written by StatePropertyChanged.
    defaults = true;
  }
  // 10.
  if (published("OverRelaxation")) SetReadOnlyIfPresent("OverRelaxation", defaults);
}

// Runs after property changes of the consolidation and dynamic kinds. While the default parameters
// are on, a manual choice is set back to automatic; switching the defaults off leaves the current
// choice alone.
void TPSDeformation::ForceAutomaticTimeStepsWhileDefaults() {
  if (!RevertOperationInProgress() && UseDefaultIterativeParams()) SetTimeStepDetermination(tsdtAuto);
}

// ---------------------------------------------------------------------------
// The kinds

void TPSDDummy::_InitializeIntrinsicPropsWithoutRevert() {
  // The inherited version is not called, so none of its start values are written here; the only
  // loading kind is the dummy one.
  EnableLoadingKindsExclusively({&TLSDummy::StaticClassType()});
  SetLoadingType(&TLSDummy::StaticClassType());
  // Takes the state together with the property, so it has to run after the loading type has been
  // selected.
  if (TIPUFStateEnum* loadingType = LoadingTypeIP()) SynchronizeUFStateWithIPClassEnum(this, loadingType);
}

TQvxIntrinsicPropertyDeclarationList* TPSDNoDeformation::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  // Of the properties that TPSDeformation declares, only UseSubspaceAccelerator and SubspaceSize
  // stay out of this list. ForceIPValues and IntrinsicPropertyChanged of this kind deal with the
  // same two, so all three places have to be changed together.
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  HideAll(list, {"UseDefaultIterationParams",
                 "MaxSteps",
                 "ToleratedError",
                 "OverRelaxation",
                 "LoadingType",
                 "UseUpdatedMesh",
                 "UseUpdatedWaterPressures",
                 "IgnoreSuction",
                 "UseCavitationCutOff",
                 "CavitationStress",
                 "ArcLengthControl",
                 "MaxUnloadingSteps",
                 "MaxLoadFractionPerStep",
                 "UseLineSearch",
                 "UseGradualError",
                 "IgnoreUndrainedBehaviour",
                 "ForceFullyDrainedOnActivation",
                 "ResetDisplacementsToZero",
                 "ResetStateVariables",
                 "ResetSmallStrain",
                 "ResetTime",
                 "MaxIterations",
                 "MPMCalcType",
                 "DesiredMinIterations",
                 "DesiredMaxIterations",
                 "SumMweight"});
  return list;
}

// Leaves out the inherited version on purpose of scope: only the two properties this kind shows
// are written, and the hidden ones are not touched.
void TPSDNoDeformation::ForceIPValues() {
  SetBoolean("UseSubspaceAccelerator", false);
  SetInteger("SubspaceSize", 3);
}

// Selects staged construction without the inherited start values. The loading type is hidden, but
// IsLoadingStagedConstruction still reads it.
void TPSDNoDeformation::_InitializeIntrinsicPropsWithoutRevert() {
  EnableLoadingKindsExclusively({&TLSStageConstruction::StaticClassType()});
  SetLoadingType(&TLSStageConstruction::StaticClassType());
}

// Changes of other properties go no further, so the transfer of SumMweight to safety children does
// not run for this kind.
void TPSDNoDeformation::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  if (IsPropertyNamed(AProperty, "UseSubspaceAccelerator") || IsPropertyNamed(AProperty, "SubspaceSize"))
    inherited::IntrinsicPropertyChanged(AProperty);
}

TQvxIntrinsicPropertyDeclarationList* TPSDGravityLoading::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // These two are disabled, while the entries below are hidden; the modifier treats the two cases
  // through separate calls.
  M::DisableIPDeclaration("IgnoreUndrainedBehaviour", list);
  M::DisableIPDeclaration("ForceFullyDrainedOnActivation", list);
  HideAll(list, {"ResetDisplacementsToZero", "ResetStateVariables", "ResetSmallStrain", "ResetTime", "UseUpdatedMesh",
                 "UseCavitationCutOff", "CavitationStress"});
  return list;
}

void TPSDGravityLoading::ApplyStateVisibilities() {
  inherited::ApplyStateVisibilities();
  // Comes after the inherited rules so that SumMstage of the loading state ends up hidden and
  // locked.
  HideLoadingStateSumMStage();
}

TQvxIntrinsicPropertyDeclarationList* TPSDK0::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // Hiding UseDefaultIterationParams also makes the defaults flag in ApplyStateVisibilities false
  // for this kind. The accelerator properties are missing from this list because step 7 of that
  // method hides them.
  HideAll(list, {"MaxSteps", "UseDefaultIterationParams", "ToleratedError", "MaxUnloadingSteps",
                 "MaxLoadFractionPerStep", "OverRelaxation", "MaxIterations", "DesiredMinIterations",
                 "DesiredMaxIterations", "ArcLengthControl", "UseLineSearch", "UseGradualError",
                 "IgnoreUndrainedBehaviour", "ForceFullyDrainedOnActivation", "MPMCalcType"});
  return list;
}

void TPSDFieldStress::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // Replaces the 1.0 set by the inherited call, so it has to come after it. The property is then
  // hidden and locked, which keeps the weight at 0.
  SetSumMWeight(0.0);
  if (TQvxIntrinsicProperty* weight = GetIntrinsicPropertyByName("SumMweight")) weight->SetPublishedAndEditable(false);
}

TQvxIntrinsicPropertyDeclarationList* TPSDSafety::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // The weight of a safety phase is taken from its parent phase and is not entered by the user.
  M::HideIPDeclaration("SumMweight", list);
  return list;
}

void TPSDSafety::ForceIPValues() {
  inherited::ForceIPValues();
  // Written after the inherited call so that 100 is the value that stays.
  SetMaxSteps(100);
}

void TPSDSafety::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetReadOnlyIfPresent("IgnoreUndrainedBehaviour", false);
  SetReadOnlyIfPresent("ForceFullyDrainedOnActivation", true);
  const TUFStateClass total = &TLSTotalMsf::StaticClassType();
  const TUFStateClass incremental = &TLSIncrementalMsf::StaticClassType();
  EnableLoadingKindsExclusively({total, incremental});
  const TUFStateClass current = GetLoadingType();
  // A choice that is already one of the two is kept. Another one, such as the staged construction
  // selected by the general initialization, is replaced by the incremental kind.
  if (current != total && current != incremental) SetLoadingType(incremental);
  // Takes the weight of the parent phase in place of the inherited start value of 1.0. If a link
  // in the chain is missing, 1.0 stays. Later changes arrive through IntrinsicPropertyChanged of
  // the parent's state.
  if (TQvxBasePhase* phase = ParentPhase())
    if (TQvxBasePhase* parentPhase = phase->ParentPhase())
      if (TPSDeformation* parentState = parentPhase->DeformState()) SetSumMWeight(parentState->SumMWeight());
}

void TPSDSafety::ApplyStateVisibilities() {
  inherited::ApplyStateVisibilities();
  // The general rules hide and lock MaxUnloadingSteps for loading other than staged construction,
  // which covers both safety kinds. This must therefore run after them to show it again for the
  // total kind.
  if (TQvxIntrinsicProperty* steps = GetIntrinsicPropertyByName("MaxUnloadingSteps"))
    steps->SetPublishedAndEditable(GetLoadingType() != &TLSIncrementalMsf::StaticClassType());
}

TQvxIntrinsicPropertyDeclarationList* TPSDConsolidation::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // These entries exist only from here on, so TimeStepDetermination reads a real choice for this
  // kind instead of its fallback.
  AddTimeStepDetermType(list);
  AddTimeStep(list, "FirstTimeStep", "First time step");
  HideAll(list, {"ArcLengthControl", "UseLineSearch", "UseGradualError", "MaxUnloadingSteps"});
  return list;
}

// False for the two loading types that are not staged construction among those enabled for this
// kind. A missing loading type gives true.
bool TPSDConsolidation::GetHasOwnStageSettings() const {
  const TUFStateClass loading = GetLoadingType();
  return loading != &TLSMinPorePressure::StaticClassType() && loading != &TLSDegreeOfConsolid::StaticClassType();
}

void TPSDConsolidation::ForceIPValues() {
  inherited::ForceIPValues();
  // The general version does not set the time-step determination or IgnoreUndrainedBehaviour, so
  // both are fixed here.
  SetTimeStepDetermination(tsdtAuto);
  SetBoolean("IgnoreUndrainedBehaviour", false);
  SetBoolean("ForceFullyDrainedOnActivation", true);
}

void TPSDConsolidation::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // The roles of the two drainage properties are swapped for this kind: the first is hidden and
  // locked, the second is shown and editable although its declaration is read-only and
  // unpublished.
  if (TQvxIntrinsicProperty* undrained = GetIntrinsicPropertyByName("IgnoreUndrainedBehaviour"))
    undrained->SetPublishedAndEditable(false);
  if (TQvxIntrinsicProperty* drained = GetIntrinsicPropertyByName("ForceFullyDrainedOnActivation"))
    drained->SetPublishedAndEditable(true);
  // Equal to the lower bound given in AddTimeStep.
  SetDouble("FirstTimeStep", 8.64e-5);
  if (auto* determination = TimeStepDetermTypeIP()) {
    // Semi-automatic is declared for each kind that uses this enumeration but is barred here,
    // leaving automatic and manual.
    determination->DisableIntValue(static_cast<std::int32_t>(tsdtSemiAuto));
    determination->SetValue(tsdtAuto);
  }
  // Widens the single loading kind allowed by the general initialization. Staged construction,
  // selected there, is part of the new set and so remains a valid choice.
  EnableLoadingKindsExclusively({&TLSStageConstruction::StaticClassType(), &TLSMinPorePressure::StaticClassType(),
                                 &TLSDegreeOfConsolid::StaticClassType()});
}

void TPSDConsolidation::StatePropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::StatePropertyChanged(AProperty);
  // A change of any property triggers the check, so the order in which the defaults and the
  // determination are changed does not matter.
  if (AProperty) ForceAutomaticTimeStepsWhileDefaults();
}

void TPSDConsolidation::ApplyStateVisibilities() {
  inherited::ApplyStateVisibilities();
  SetReadOnlyIfPresent("TimeStepDetermType", UseDefaultIterativeParams());
  // The first step can be entered only when the determination is not automatic.
  SetReadOnlyIfPresent("FirstTimeStep", TimeStepDetermination() == tsdtAuto);
  HideLoadingStateSumMStage();
}

TQvxIntrinsicPropertyDeclarationList* TPSDCoupled::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // The minimum and the maximum share the bounds in AddTimeStep; those bounds do not relate the
  // two values to each other.
  AddTimeStep(list, "MinTimeStep", "Min time step");
  AddTimeStep(list, "MaxTimeStep", "Max time step");
  HideAll(list, {"UseUpdatedMesh", "UseUpdatedWaterPressures", "UseCavitationCutOff", "CavitationStress"});
  M::DisableIPDeclaration("IgnoreSuction", list);
  return list;
}

void TPSDCoupled::ForceIPValues() {
  inherited::ForceIPValues();
  // Suction is taken into account in this kind, against the general start value of true. The
  // declaration is disabled as well.
  SetIgnoreSuction(false);
}

void TPSDCoupled::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // Both limits start at the lower bound of their range, so minimum and maximum are equal at
  // first.
  SetDouble("MinTimeStep", 8.64e-5);
  SetDouble("MaxTimeStep", 8.64e-5);
  // Only staged construction remains, whatever the inherited version has enabled.
  EnableLoadingKindsExclusively({&TLSStageConstruction::StaticClassType()});
  SetLoadingType(&TLSStageConstruction::StaticClassType());
}

void TPSDCoupled::ApplyStateVisibilities() {
  inherited::ApplyStateVisibilities();
  // With automatic steps both limits are locked; any other determination opens them.
  const bool automatic = TimeStepDetermination() == tsdtAuto;
  SetReadOnlyIfPresent("MinTimeStep", automatic);
  SetReadOnlyIfPresent("MaxTimeStep", automatic);
}

TQvxIntrinsicPropertyDeclarationList* TPSDMPMStatic::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // Because UseLineSearch is hidden, it does not count as published in ApplyStateVisibilities and
  // cannot lock the subspace accelerator there.
  HideAll(list, {"ResetDisplacementsToZero", "ResetSmallStrain", "ResetStateVariables", "UseUpdatedMesh",
                 "ArcLengthControl", "UseLineSearch"});
  return list;
}

TQvxIntrinsicPropertyDeclarationList* TPSDDynamic::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // This property stores no interval of its own: reading and writing go through to the time
  // interval of the phase that owns the state. Without such a phase it reads 0.0 and a written
  // value is dropped.
  H::AddDerivedDoubleWithUnitInRange(
      list, "TimeIntervalSeconds", {}, 0.0, 1e12, qtTimeAlwaysSecond,
      [](TIPDouble* AProperty) {
        const TQvxBasePhase* phase = PhaseOfPropertyOwner(AProperty);
        return phase ? phase->TimeInterval() : 0.0;
      },
      [](TIPDouble* AProperty, double AValue) {
        if (TQvxBasePhase* phase = PhaseOfPropertyOwner(AProperty)) phase->SetTimeInterval(AValue);
      },
      TranslateText("Dynamic time interval"));
  AddTimeStepDetermType(list);
  list->Add(std::make_unique<TIPIntegerDeclaration>("SubSteps", &TIPSubSteps::StaticClassType(),
                                                    TQvxIntrinsicPropertyConfig{}, 1, 10000,
                                                    TranslateText("Number of sub steps")));
  // The lower bounds of the two Newmark values, 0.25 and 0.5, are also their start values.
  list->Add("NewmarkAlpha", {}, 0.25, 50.0, TranslateText("Alpha - Newmark time integration"));
  list->Add("NewmarkBeta", {}, 0.5, 100.0, TranslateText("Beta - Newmark time integration"));
  list->Add("MassMatrix", {}, 0.0, 1.0, TranslateText("Mass matrix"));
  // The undrained setting may be edited in this kind; the lookup is tested because it can return
  // null.
  if (TQvxIntrinsicPropertyDeclaration* undrained = list->GetDeclarationFor("IgnoreUndrainedBehaviour"))
    undrained->SetReadOnly(false);
  M::DisableIPDeclaration("ForceFullyDrainedOnActivation", list);
  HideAll(list, {"UseUpdatedWaterPressures", "SumMweight", "ArcLengthControl"});
  return list;
}

// Goes through the derived property, so the result is the interval of the phase, or 0.0 without
// one.
double TPSDDynamic::GetTimeInterval() const { return GetDouble("TimeIntervalSeconds"); }

void TPSDDynamic::ForceIPValues() {
  inherited::ForceIPValues();
  SetMaxSteps(100);
  SetUseUpdatedWaterPressures(false);
  // The updated mesh is on only in MPM mode and only for a phase that is not the initial one. The
  // water pressures were switched off just before, and switching the mesh on does not bring them
  // back.
  SetUseUpdatedMesh(IsMPMMode() && dynamic_cast<TQvxNonInitialPhase*>(GetParent()) != nullptr);
  SetTimeStepDetermination(tsdtAuto);
}

void TPSDDynamic::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetDouble("NewmarkAlpha", 0.25);
  SetDouble("NewmarkBeta", 0.5);
  SetInteger("SubSteps", 1);
  if (auto* determination = TimeStepDetermTypeIP()) {
    // Automatic is selected before semi-automatic is barred, so the barred value is not the
    // current one at that moment.
    determination->SetValue(tsdtAuto);
    determination->DisableIntValue(static_cast<std::int32_t>(tsdtSemiAuto));
  }
}

void TPSDDynamic::StatePropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::StatePropertyChanged(AProperty);
  if (AProperty) ForceAutomaticTimeStepsWhileDefaults();
}

void TPSDDynamic::ApplyStateVisibilities() {
  inherited::ApplyStateVisibilities();
  const TTimeStepDetermType determination = TimeStepDetermination();
  // Automatic locks both MaxSteps and SubSteps, semi-automatic opens MaxSteps only, and manual
  // opens both. The determination itself is locked while the default parameters are on.
  SetReadOnlyIfPresent("TimeStepDetermType", UseDefaultIterativeParams());
  SetReadOnlyIfPresent("MaxSteps", determination == tsdtAuto);
  SetReadOnlyIfPresent("SubSteps", determination != tsdtManual);
  // Other loading types keep the SumMstage setting that their own state gives it.
  if (IsLoadingStagedConstruction()) HideLoadingStateSumMStage();
}

// ---------------------------------------------------------------------------

const std::vector<TUFStateClass>& DeformationStateClasses() {
  // The position links a class to its text in DeformationStateStrings, so both lists must keep the
  // same order and length. The null at index 5 belongs to "Plastic drained", which has no class of
  // its own here; code that walks the list has to expect it. The list is built on the first call
  // and lives until the program ends.
  static const std::vector<TUFStateClass> classes{&TPSDDummy::StaticClassType(),
                                                  &TPSDK0::StaticClassType(),
                                                  &TPSDFieldStress::StaticClassType(),
                                                  &TPSDGravityLoading::StaticClassType(),
                                                  &TPSDPlastic::StaticClassType(),
                                                  nullptr,
                                                  &TPSDConsolidation::StaticClassType(),
                                                  &TPSDSafety::StaticClassType(),
                                                  &TPSDDynamic::StaticClassType(),
                                                  &TPSDNoDeformation::StaticClassType(),
                                                  &TPSDCoupled::StaticClassType(),
                                                  &TPSDMPMStatic::StaticClassType(),
                                                  &TPSDDynamicWithConsolidation::StaticClassType()};
  return classes;
}

// Holds one text for each position in DeformationStateClasses, untranslated. For example, index 9
// pairs "Flow only" with TPSDNoDeformation and index 11 pairs "Static" with TPSDMPMStatic. An
// entry inserted in one list alone would shift the pairs after it.
const std::vector<std::string>& DeformationStateStrings() {
  static const std::vector<std::string> strings{"<not assigned>",
                                                "K0 procedure",
                                                "Field stress",
                                                "Gravity loading",
                                                "Plastic",
                                                "Plastic drained",
                                                "Consolidation",
                                                "Safety",
                                                "Dynamic",
                                                "Flow only",
                                                "Fully coupled flow-deformation",
                                                "Static",
                                                "Dynamic with consolidation"};
  return strings;
}

}  // namespace qvx
