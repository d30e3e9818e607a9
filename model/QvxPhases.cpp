/*
 * Implements calculation phases as nodes of a tree, and the list that numbers them and can freeze
 * their modified flags. A phase keeps its settings in named properties, while deformation and pore
 * pressure data sit in attached states that are swapped when the calculation type changes. A
 * property change enters IntrinsicPropertyChanged, runs the rules in IPChanged and then refreshes
 * availability, with a lock level holding back updates in between. Parent links are stored in the
 * child; for a bracketed query period the list caches parents and children and adjusts those
 * caches as phases come, go or move.
 */
#include "model/QvxPhases.h"

#include <unordered_map>

#include "core/QvxOLStringConstants.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/TryFinally.h"
#include "model/DesignApproaches.h"
#include "model/IPDesignApproach.h"
#include "model/MPMMode.h"
#include "model/QvxDeformStates.h"
#include "model/QvxPorePresStates.h"
#include "model/QvxReachedStates.h"
#include "model/ScopedRevertLock.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace qvx_phases_detail {

// IP() uses the numeric value of a TIP enumerator as the index here, so the order must be that of
// the enumeration. Each text must also equal a name declared in
// CreateIntrinsicPropertyDeclarations, or the lookup by name finds nothing.
constexpr const char* IPNames[] = {"Number",
                                   "Identification",
                                   "PreviousPhase",
                                   "DeformCalcType",
                                   "PorePresCalcType",
                                   "Solver",
                                   "MaxCores",
                                   "LogInfo",
                                   "MaxStepsStored",
                                   "TimeInterval",
                                   "EstimatedEndTime",
                                   "ShouldCalculate",
                                   "CalculationResult",
                                   "FirstStep",
                                   "LastStep",
                                   "DesignApproach",
                                   "SpecialOption",
                                   "UseCompressionForResultFiles"};

// The function-local static is set up on first use, so the switch can be read before
// InitializeQvxPhases has run and is then on.
bool& SafetySwitch() {
  static bool on = true;
  return on;
}

// A parent chain longer than this has a cycle (stored data can hold one).
int ChainLimit(const TQvxBasePhase* APhase) {
  // The margin of 64 also serves phases without a list. A phase in a list of 10 may take 74 steps
  // up its chain, one outside any list 64; a walk that uses them up ends as if the chain had
  // ended.
  const TQvxPhaseList* list = APhase->OwnerList();
  return (list ? list->Count() : 0) + 64;
}

// Item AIndex of the list when it is a phase (class references compared: the
// numbering looks at every phase for every phase that arrives).
TQvxBasePhase* PhaseAt(const TQvxObjectList* AList, int AIndex) {
  // The class test makes the static_cast valid. Null entries and objects of other classes both
  // come back as null, so callers must test the result.
  TQvxObject* item = AList->GetItem(AIndex);
  return item && item->ClassType().InheritsFrom(&TQvxBasePhase::StaticClassType()) ? static_cast<TQvxBasePhase*>(item)
                                                                                   : nullptr;
}

}  // namespace qvx_phases_detail

using namespace qvx_phases_detail;

bool IsSafetySwitchOn() { return SafetySwitch(); }

// ---------------------------------------------------------------------------
// Property classes

void TIPCalculationErrorMessage::SetErrorWithParams(std::int32_t AErrorCode, const std::string& AParams) {
  // Code and parameters count as one value: a difference in either is a change, and both are
  // replaced in the same StoreChangedValue call. The property counts as initialized even when the
  // new value equals the old one, which is why that flag is set before the comparison.
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (AErrorCode == FIntValue && AParams == FParams) return;
  StoreChangedValue(
      [&] {
        return Format("%d,%s", {AErrorCode, AParams});
      },
      [&] {
        FIntValue = AErrorCode;
        FParams = AParams;
      });
}

// Code 12 with parameters "a,b" gives "12,a,b"; without parameters the text is just "12".
// LoadValue cuts at the first comma, so commas inside the parameters survive a save and a load.
std::string TIPCalculationErrorMessage::StoredText() const {
  std::string text = IntToStr(FIntValue);
  if (!FParams.empty()) text += "," + FParams;
  return text;
}

// The code -1 is what ResetCalculationState writes and stands for no logged result, so it takes
// the inherited text. For other codes the message is built on request from code, phase number and
// parameters; an owner that is not a phase passes -1 as its number.
std::string TIPCalculationErrorMessage::GetValue() const {
  if (FIntValue == -1) return inherited::GetValue();
  const auto* phase = dynamic_cast<const TQvxBasePhase*>(Owner());
  return GetCalculationErrorMessage(FIntValue, phase ? phase->Identifier() : -1, FParams);
}

bool TIPCalculationErrorMessage::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(StoredText());
  return true;
}

// Reads what StoredText writes. "12,a,b" gives code 12 and parameters "a,b", and "12" gives code
// 12 with none. A code that is no number becomes 0: ",x" is tried as a whole, fails, and ends as
// code 0 with parameters "x". False is returned just for a value that is not text, and the
// property is then unchanged.
bool TIPCalculationErrorMessage::LoadValue(const TVarRec& AVarRec) {
  CheckOwnerNotReadOnly();
  if (AVarRec.VType() != TVarRecKind::vkUnicodeString && AVarRec.VType() != TVarRecKind::vkWideString) return false;
  const std::string& text = AVarRec.VString();
  const std::size_t comma = text.find(',');
  // A comma first (or none) leaves the whole text as the code.
  const std::string code = comma == std::string::npos || comma == 0 ? text : text.substr(0, comma);
  const std::string params = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  std::int32_t value = 0;
  if (!TryStrToInt(code, value)) value = 0;
  SetErrorWithParams(value, params);
  return true;
}

// The difference is right minus left, so 3 on the left against 5 on the right gives 2. If either
// side is not an integer the two count as equal.
int TIPCalculationErrorMessage::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  if (ALeftValue.VType() != TVarRecKind::vkInteger || ARightValue.VType() != TVarRecKind::vkInteger) return 0;
  return static_cast<int>(static_cast<std::int64_t>(ARightValue.VInteger()) - ALeftValue.VInteger());
}

// The code alone decides here: two entries with equal codes and different parameters have the same
// value, although SetErrorWithParams treats them as different.
bool TIPCalculationErrorMessage::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = dynamic_cast<const TIPCalculationErrorMessage*>(AOther);
  return other && other->FIntValue == FIntValue;
}

void TIPCalculationErrorMessage::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (const auto* source = dynamic_cast<const TIPCalculationErrorMessage*>(ASource))
    SetErrorWithParams(source->FIntValue, source->FParams);
}

double TIPEstimatedEndTime::GetDerivedValue() const {
  const auto* phase = dynamic_cast<const TQvxBasePhase*>(Owner());
  return phase ? phase->EstimatedEndTime() : 0.0;
}

// The list is emptied before the source is looked at, so a null source leaves an empty list.
void TSimplePhaseList::Assign(TQvxObservableObjectList* ASource) {
  Clear();
  if (!ASource) return;
  for (int i = 0; i < ASource->Count(); ++i) Add(dynamic_cast<TQvxBasePhase*>(ASource->GetItem(i)));
}

// ---------------------------------------------------------------------------
// Construction and declarations

QvxPtr<TQvxObject> TQvxBasePhaseClass::Create(TQvxObjectManager* AObjectManager, TQvxBasePhase* AParentPhase) const {
  return TQvxObject::Construct(*this, [AObjectManager, AParentPhase](TQvxObject& o) {
    static_cast<TQvxBasePhase&>(o).ConstructCreatePhase(AObjectManager, AParentPhase);
  });
}

void TQvxBasePhase::ConstructCreatePhase(TQvxObjectManager* AObjectManager, TQvxBasePhase* AParentPhase) {
  ConstructCreate(AObjectManager);
  if (!AParentPhase) return;
  // Part of the construction: no undo step, nobody told.
  const bool savedLock = SetLocked(true);
  TQvxIntrinsicProperty* previous = IP(TIP::PreviousPhase);
  // The parent is stored between BeginUpdate and EndUpdateNoNotification, so the change is not
  // announced. Both the update bracket and the earlier lock state are restored even if setting the
  // value throws.
  previous->BeginUpdate();
  TryFinally([&] { static_cast<TIPPhase*>(previous)->SetValue(AParentPhase); },
             [&] {
               previous->EndUpdateNoNotification();
               SetLocked(savedLock);
             });
  // The child takes over the parent's source of units. Without a parent the method has already
  // returned, and the handler stays for the creator to set.
  OnGetSystemOfUnits = AParentPhase->OnGetSystemOfUnits;
}

TQvxIntrinsicPropertyDeclarationList* TQvxBasePhase::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig ro{ipkReadOnly};
  list->Add("Number", &TIPInteger::StaticClassType(), ro, TranslateText("Number"));
  list->Add("Identification", &TIPCaption::StaticClassType(), {}, TranslateText("ID"));
  list->Add("PreviousPhase", &TIPPhase::StaticClassType(), &TQvxBasePhase::StaticClassType(), true, {},
            TranslateText("Start from phase"));
  // The enumeration holds state classes, with the class list and the caption list passed side by
  // side. Choosing a value does more than store it: IPChanged swaps the attached deformation state
  // to fit. The pore pressure enumeration below works the same way.
  list->Add(std::make_unique<TIPUFStateEnumDeclaration>(
      "DeformCalcType", &TIPUFStateEnumTyped<TPSDeformation>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
      DeformationStateClasses(), DeformationStateStrings(), TranslateText("Calculation type")));
  list->Add(std::make_unique<TIPUFStateEnumDeclaration>(
      "PorePresCalcType", &TIPUFStateEnumTyped<TPSPorePres>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
      PorePressureStateClasses(), PorePressureStateStrings(), TranslateText("Pore pressure calculation type")));
  list->Add(std::make_unique<TIPEnumerationDeclaration>(
      "Solver", &TIPEnumerationTyped<TPhaseSolverType>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
      std::vector<std::string>{"Kelvo (multicore iterative)", "Pardiso (multicore direct)",
                               "Classic (single core iterative)"},
      TranslateText("Solver type")));
  list->Add("MaxCores", {}, std::int32_t{1}, std::int32_t{256}, TranslateText("Max cores to use"));
  list->Add("LogInfo", &TIPCalculationErrorMessage::StaticClassType(), ro,
            TranslateText("Log info for last calculation"));
  list->Add("MaxStepsStored", {}, std::int32_t{1}, std::int32_t{10000}, TranslateText("Max number of steps stored"));
  H::AddDoubleWithUnit(list, "TimeInterval", {}, 0.0, 1e15, qtTime, TranslateText("Time interval"));
  // This property has its own class because its value is derived: TIPEstimatedEndTime asks the
  // owning phase, which walks up its chain of parents.
  H::AddDoubleWithUnitOfClass(list, "EstimatedEndTime", &TIPEstimatedEndTime::StaticClassType(), ro, qtTime,
                              TranslateText("Estimated end time"));
  list->Add("ShouldCalculate", &TIPBoolean::StaticClassType(), {}, TranslateText("Should calculate"));
  list->Add(std::make_unique<TIPEnumerationDeclaration>(
      "CalculationResult", &TIPEnumerationTyped<TQvxPhaseCalcState>::StaticClassType(), ro,
      std::vector<std::string>{"Not calculated", "OK", "Failed", "OK (see log info)", "Failed (soft)", "Canceled"},
      ""));
  list->Add("FirstStep", &TIPPhaseCalcStep::StaticClassType(), ro, TranslateText("First step"));
  list->Add("LastStep", &TIPPhaseCalcStep::StaticClassType(), ro, TranslateText("Last step"));
  // The setting is read when the declarations are built. UpdateIPAvailability asks
  // DesignApproachesEnabled again, since it sets the read-only state itself and would otherwise
  // unlock the property for a phase with its own settings.
  const TQvxIntrinsicPropertyConfig approachConfig = DesignApproachesEnabled()
                                                         ? TQvxIntrinsicPropertyConfig{}
                                                         : TQvxIntrinsicPropertyConfig{ipkReadOnly, ipkNotPublished};
  list->Add("DesignApproach", &TIPDesignApproach::StaticClassType(), &TDesignApproach::StaticClassType(), true,
            approachConfig, TranslateText("Design approach"));
  list->Add("SpecialOption", &TIPInteger::StaticClassType(), {}, TranslateText("Special option"));
  list->Add("UseCompressionForResultFiles", &TIPBoolean::StaticClassType(), {},
            TranslateText("Use compression for result files"));
  return list;
}

TQvxIntrinsicProperty* TQvxBasePhase::IP(TIP AProperty) const {
  // The slot is filled on first use, which spares later calls the search by name. A failed search
  // leaves it null and is repeated next time. The accessors below use the result without a null
  // test, so they need the properties to exist already.
  TQvxIntrinsicProperty*& slot = FIPs[static_cast<std::size_t>(AProperty)];
  if (!slot)
    slot = const_cast<TQvxBasePhase*>(this)->GetIntrinsicPropertyByName(IPNames[static_cast<std::size_t>(AProperty)]);
  return slot;
}

void TQvxBasePhase::InitializeIntrinsicPropsLocked() {
  TScopedRevertLock lock(ObjectManager());
  // The availability of the properties is worked out once, for the finished phase.
  LockIntrinsicPropertiesUpdate();
  // The level is lowered directly, which triggers no update by itself. If the inherited step
  // throws, the lock is still released but the availability update below is skipped. An outer lock
  // keeps the level above zero and postpones that update further.
  TryFinally([&] { inherited::InitializeIntrinsicPropsLocked(); }, [&] { --FIPUpdateLockLevel; });
  FDeformCalcTypeChangedWhileLocked = false;
  if (!PropertyUpdatesLocked()) UpdateIPAvailability(IP(TIP::DeformCalcType));
}

void TQvxBasePhase::_InitializeIntrinsicPropsWithoutRevert() {
  // 1.
  SynchronizeUFStateWithIPClassEnum(this, DeformCalcTypeIP());
  // The states have to exist before the inherited initialization and the setters further down,
  // because those look them up and the modified flags would be dropped without them. The reached
  // values are attached between the deformation and the pore pressure state.
  TQvxUserFeature* reached = nullptr;
  AddFeatureOfType(&TPSReachedValues::StaticClassType(), reached);
  SynchronizeUFStateWithIPClassEnum(this, PorePresCalcTypeIP());
  // 2.
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // 3.
  static_cast<TIPInteger*>(IP(TIP::MaxStepsStored))->SetValue(1);
  SetMarkedForCalculation(true);
  // -1 means not numbered yet. TQvxPhaseList::ItemAdded looks for exactly this value and replaces
  // it by a free number; the two step numbers use -1 for no step.
  static_cast<TIPInteger*>(IP(TIP::Number))->SetValue(-1);
  SetFirstDeformationStep(-1);
  SetLastDeformationStep(-1);
  // A new phase is shown under its object name until it gets an identification of its own.
  SetPhaseIdentification(Name());
  static_cast<TIPBoolean*>(IP(TIP::UseCompressionForResultFiles))->SetValue(false);
  // 4.
  if (!PropertyUpdatesLocked()) UpdateIPAvailability(nullptr);
  // 5.
  SetWaterModified(true);
  // Both flags start on, so a phase that was never calculated counts as changed. They come last
  // because their states must be in place.
  SetStageModified(true);
}

void TQvxBasePhase::_Destroy() {
  ClearCache();
  inherited::_Destroy();
}

// ---------------------------------------------------------------------------
// Property access

std::int32_t TQvxBasePhase::Identifier() const { return static_cast<TIPInteger*>(IP(TIP::Number))->GetValue(); }

// The casts in this and the following accessors are unchecked. They rely on the property classes
// named in CreateIntrinsicPropertyDeclarations, so a class changed there must be changed here too.
std::string TQvxBasePhase::PhaseIdentification() const {
  return static_cast<TIPText*>(IP(TIP::Identification))->GetValue();
}

void TQvxBasePhase::SetPhaseIdentification(const std::string& AValue) {
  static_cast<TIPText*>(IP(TIP::Identification))->SetValue(AValue);
}

std::string TQvxBasePhase::IdentificationAndName() const { return Format("%s [%s]", {PhaseIdentification(), Name()}); }

TIPUFStateEnum* TQvxBasePhase::DeformCalcTypeIP() const {
  return static_cast<TIPUFStateEnum*>(IP(TIP::DeformCalcType));
}
TIPUFStateEnum* TQvxBasePhase::PorePresCalcTypeIP() const {
  return static_cast<TIPUFStateEnum*>(IP(TIP::PorePresCalcType));
}
TUFStateClass TQvxBasePhase::DeformCalcType() const { return DeformCalcTypeIP()->GetUFSValue(); }
void TQvxBasePhase::SetDeformCalcType(TUFStateClass AValue) { DeformCalcTypeIP()->SetUFSValue(AValue); }
TUFStateClass TQvxBasePhase::PorePresCalcType() const { return PorePresCalcTypeIP()->GetUFSValue(); }
void TQvxBasePhase::SetPorePresCalcType(TUFStateClass AValue) { PorePresCalcTypeIP()->SetUFSValue(AValue); }
std::string TQvxBasePhase::DeformCalcTypeString() const { return DeformCalcTypeIP()->ValueCaption(); }
std::string TQvxBasePhase::PorePresCalcTypeString() const { return PorePresCalcTypeIP()->ValueCaption(); }

TIPEnumerationTyped<TPhaseSolverType>* TQvxBasePhase::SolverIP() const {
  return static_cast<TIPEnumerationTyped<TPhaseSolverType>*>(IP(TIP::Solver));
}
TPhaseSolverType TQvxBasePhase::Solver() const { return SolverIP()->GetValue(); }
void TQvxBasePhase::SetSolver(TPhaseSolverType AValue) { SolverIP()->SetValue(AValue); }
std::int32_t TQvxBasePhase::MaxCores() const { return static_cast<TIPInteger*>(IP(TIP::MaxCores))->GetValue(); }
void TQvxBasePhase::SetMaxCores(std::int32_t AValue) { static_cast<TIPInteger*>(IP(TIP::MaxCores))->SetValue(AValue); }
std::int32_t TQvxBasePhase::SpecialOption() const {
  return static_cast<TIPInteger*>(IP(TIP::SpecialOption))->GetValue();
}
void TQvxBasePhase::SetSpecialOption(std::int32_t AValue) {
  static_cast<TIPInteger*>(IP(TIP::SpecialOption))->SetValue(AValue);
}
std::int32_t TQvxBasePhase::MaxStepsToSave() const {
  return static_cast<TIPInteger*>(IP(TIP::MaxStepsStored))->GetValue();
}
bool TQvxBasePhase::MarkedForCalculation() const {
  return static_cast<TIPBoolean*>(IP(TIP::ShouldCalculate))->GetValue();
}
void TQvxBasePhase::SetMarkedForCalculation(bool AValue) {
  static_cast<TIPBoolean*>(IP(TIP::ShouldCalculate))->SetValue(AValue);
}
TQvxPhaseCalcState TQvxBasePhase::CalculationState() const {
  return static_cast<TIPEnumerationTyped<TQvxPhaseCalcState>*>(IP(TIP::CalculationResult))->GetValue();
}
void TQvxBasePhase::SetCalculationState(TQvxPhaseCalcState AValue) {
  static_cast<TIPEnumerationTyped<TQvxPhaseCalcState>*>(IP(TIP::CalculationResult))->SetValue(AValue);
}
TIPCalculationErrorMessage* TQvxBasePhase::LogInfoIP() const {
  return static_cast<TIPCalculationErrorMessage*>(IP(TIP::LogInfo));
}
std::int32_t TQvxBasePhase::ErrorCode() const { return LogInfoIP()->IntValue(); }
void TQvxBasePhase::SetErrorCode(std::int32_t AValue) { LogInfoIP()->SetIntValue(AValue); }
std::string TQvxBasePhase::ErrorParams() const { return LogInfoIP()->Params(); }
void TQvxBasePhase::SetErrorParams(const std::string& AValue) { LogInfoIP()->SetParams(AValue); }
std::int32_t TQvxBasePhase::FirstDeformationStep() const {
  return static_cast<TIPInteger*>(IP(TIP::FirstStep))->GetValue();
}
void TQvxBasePhase::SetFirstDeformationStep(std::int32_t AValue) {
  static_cast<TIPInteger*>(IP(TIP::FirstStep))->SetValue(AValue);
}
std::int32_t TQvxBasePhase::LastDeformationStep() const {
  return static_cast<TIPInteger*>(IP(TIP::LastStep))->GetValue();
}
void TQvxBasePhase::SetLastDeformationStep(std::int32_t AValue) {
  static_cast<TIPInteger*>(IP(TIP::LastStep))->SetValue(AValue);
}
double TQvxBasePhase::TimeInterval() const { return static_cast<TIPDouble*>(IP(TIP::TimeInterval))->GetValue(); }
void TQvxBasePhase::SetTimeInterval(double AValue) { static_cast<TIPDouble*>(IP(TIP::TimeInterval))->SetValue(AValue); }
bool TQvxBasePhase::UseCompressionForResultFiles() const {
  return static_cast<TIPBoolean*>(IP(TIP::UseCompressionForResultFiles))->GetValue();
}
TDesignApproach* TQvxBasePhase::DesignApproach() const {
  return static_cast<TIPDesignApproach*>(IP(TIP::DesignApproach))->DesignApproach();
}
void TQvxBasePhase::SetDesignApproach(TDesignApproach* AValue) {
  static_cast<TIPDesignApproach*>(IP(TIP::DesignApproach))->SetValue(AValue);
}

TPSDeformation* TQvxBasePhase::DeformState() const { return FirstStateOf<TPSDeformation>(this); }
// The loading state hangs below the deformation state, not directly below the phase, so it is null
// whenever the deformation state is.
TPSLoading* TQvxBasePhase::LoadingState() const {
  TPSDeformation* state = DeformState();
  return state ? state->GetLoadingState() : nullptr;
}
TPSPorePres* TQvxBasePhase::PorePresState() const { return FirstStateOf<TPSPorePres>(this); }
TPSReachedValues* TQvxBasePhase::ReachedState() const { return FirstStateOf<TPSReachedValues>(this); }

// These settings live in the deformation state. Without one the getters answer false or 0 and the
// setters do nothing; swapping the calculation type may bring in a state with other values, so
// results should not be kept across such a change.
bool TQvxBasePhase::IsIgnoredSuction() const {
  const TPSDeformation* state = DeformState();
  return state && state->IgnoreSuction();
}
void TQvxBasePhase::SetIsIgnoredSuction(bool AValue) {
  if (TPSDeformation* state = DeformState()) state->SetIgnoreSuction(AValue);
}
bool TQvxBasePhase::IsUpdatedMesh() const {
  const TPSDeformation* state = DeformState();
  return state && state->UseUpdatedMesh();
}
void TQvxBasePhase::SetIsUpdatedMesh(bool AValue) {
  if (TPSDeformation* state = DeformState()) state->SetUseUpdatedMesh(AValue);
}
bool TQvxBasePhase::IsUpdatedWaterPressure() const {
  const TPSDeformation* state = DeformState();
  return state && state->UseUpdatedWaterPressures();
}
void TQvxBasePhase::SetIsUpdatedWaterPressure(bool AValue) {
  if (TPSDeformation* state = DeformState()) state->SetUseUpdatedWaterPressures(AValue);
}
std::int32_t TQvxBasePhase::MaximumDecreasingLoadSteps() const {
  const TPSDeformation* state = DeformState();
  return state ? state->MaxUnloadingSteps() : 0;
}

bool TQvxBasePhase::StageModified() const {
  const TPSDeformation* state = DeformState();
  return state && state->IsModified();
}
// TPSGeneral::SetIsModified asks the parent phase the same question, so the lock also holds for
// code that sets the flag on the state directly.
void TQvxBasePhase::SetStageModified(bool AValue) {
  if (!AllowSettingModified()) return;
  if (TPSDeformation* state = DeformState()) state->SetIsModified(AValue);
}
bool TQvxBasePhase::WaterModified() const {
  const TPSPorePres* state = PorePresState();
  return state && state->IsModified();
}
void TQvxBasePhase::SetWaterModified(bool AValue) {
  if (!AllowSettingModified()) return;
  if (TPSPorePres* state = PorePresState()) state->SetIsModified(AValue);
}

// The lock belongs to the list; a phase outside a list can be marked at any time.
bool TQvxBasePhase::AllowSettingModified() const { return !FOwnerList || !FOwnerList->ModificationsLocked(); }

bool TQvxBasePhase::HasOwnStageSettings() const {
  const TPSDeformation* state = DeformState();
  return state && state->HasOwnStageSettings();
}

TObject* TQvxBasePhase::GlobalPhreaticLevel() {
  return OnGetGlobalPhreaticLevel ? OnGetGlobalPhreaticLevel(this) : nullptr;
}
void TQvxBasePhase::SetGlobalPhreaticLevel(TObject* AValue) {
  if (OnSetGlobalPhreaticLevel) OnSetGlobalPhreaticLevel(this, AValue);
}

double TQvxBasePhase::ReachedEndTime() const {
  const TPSReachedValues* reached = ReachedState();
  return reached ? reached->Time() : 0.0;
}

// Two sources are used. A phase that is uncalculated or marked again reports its entered interval,
// or -1 when that property is not published. Otherwise the interval follows from the results:
// reached end 30 with the parent's end at 10 gives 20. A phase without a parent counts from 0.
double TQvxBasePhase::Interval() const {
  if (CalculationState() == pcsNotCalculated || MarkedForCalculation())
    return IP(TIP::TimeInterval)->IsPublished() ? TimeInterval() : -1.0;
  const TQvxBasePhase* parent = GetParentPhase();
  return ReachedEndTime() - (parent ? parent->ReachedEndTime() : 0.0);
}

// Adds up intervals from this phase towards the root. With intervals 5 here and 10 in the parent,
// and a calculated grandparent that meets the consolidation test below and ended at 40, the sum
// runs 5, 15, 55 and stops. Without such a shortcut or a time reset it continues to the root.
double TQvxBasePhase::EstimatedEndTime() const {
  double result = 0.0;
  const TQvxBasePhase* phase = this;
  for (int guard = ChainLimit(this); phase && guard > 0; --guard) {
    // The interval is scaled by "SumMstage" when the loading state has that property: an interval
    // of 10 with 0.5 adds 5. Without the property the full interval counts.
    double factor = 1.0;
    const TPSDeformation* deform = phase->DeformState();
    if (const TPSLoading* loading = phase->LoadingState())
      if (auto* stage = const_cast<TPSLoading*>(loading)->Property<TIPDouble>("SumMstage")) factor = stage->GetValue();
    result += factor * phase->TimeInterval();
    // The phase that resets time still contributes its own interval; its ancestors no longer
    // count, so the test must follow the addition.
    if (deform && deform->ResetTime()) break;
    const TQvxBasePhase* parent = phase->GetParentPhase();
    if (!parent) break;
    const TPSDeformation* parentDeform = parent->DeformState();
    const TUFStateClass parentLoading = parentDeform ? parentDeform->GetLoadingType() : nullptr;
    if (parent->IsConsolidation() && parent->CalculationState() != pcsNotCalculated &&
        !parent->MarkedForCalculation() &&
        (parentLoading == &TLSMinPorePressure::StaticClassType() ||
         parentLoading == &TLSDegreeOfConsolid::StaticClassType())) {
      // The reached end time already covers the ancestors, so the walk must stop here or their
      // intervals would be counted twice. The parent's entered interval is left out, as the time
      // actually reached replaces it.
      result += parent->ReachedEndTime();
      break;
    }
    phase = parent;
  }
  return result;
}

bool TQvxBasePhase::ShouldProcessCalcSteps() const {
  // With a single stored step, the initial setting, there are no intermediate steps to process.
  // Beyond that, the answer depends on the pairing of calculation type and loading type below.
  if (MaxStepsToSave() <= 1) return false;
  const TPSDeformation* deform = DeformState();
  const TUFStateClass loading = deform ? deform->GetLoadingType() : nullptr;
  if (IsSafety()) return loading == &TLSIncrementalMsf::StaticClassType();
  if (IsConsolidation())
    return loading == &TLSDegreeOfConsolid::StaticClassType() || loading == &TLSMinPorePressure::StaticClassType();
  return false;
}

// ---------------------------------------------------------------------------
// Predicates

bool TQvxBasePhase::IsK0() const { return DeformCalcType() == &TPSDK0::StaticClassType(); }
// Class references are compared for identity, so a class derived from the named one does not
// match. The other predicates of this form share that rule; a new derived state class needs its
// own test.
bool TQvxBasePhase::IsFieldStress() const { return DeformCalcType() == &TPSDFieldStress::StaticClassType(); }
bool TQvxBasePhase::IsGravityLoading() const { return DeformCalcType() == &TPSDGravityLoading::StaticClassType(); }
bool TQvxBasePhase::IsPlastic() const { return DeformCalcType() == &TPSDPlastic::StaticClassType(); }
bool TQvxBasePhase::IsConsolidation() const { return DeformCalcType() == &TPSDConsolidation::StaticClassType(); }
bool TQvxBasePhase::IsSafety() const { return DeformCalcType() == &TPSDSafety::StaticClassType(); }
// Unlike its neighbours this accepts descendants of the dynamic class too, and it needs the null
// test because it calls a method on the class reference.
bool TQvxBasePhase::IsDynamic() const {
  const TUFStateClass kind = DeformCalcType();
  return kind && kind->InheritsFrom(&TPSDDynamic::StaticClassType());
}
bool TQvxBasePhase::IsDynamicsWithConsolidation() const {
  return DeformCalcType() == &TPSDDynamicWithConsolidation::StaticClassType();
}
bool TQvxBasePhase::IsNoDeformation() const { return DeformCalcType() == &TPSDNoDeformation::StaticClassType(); }
bool TQvxBasePhase::IsCoupledFlowDeform() const { return DeformCalcType() == &TPSDCoupled::StaticClassType(); }
bool TQvxBasePhase::IsMPMStatic() const { return DeformCalcType() == &TPSDMPMStatic::StaticClassType(); }
bool TQvxBasePhase::IsPorePresPhreatic() const { return PorePresCalcType() == &TPSPPPhreatic::StaticClassType(); }
bool TQvxBasePhase::IsPorePresUsePrevious() const { return PorePresCalcType() == &TPSPPUsePrevious::StaticClassType(); }
bool TQvxBasePhase::IsSteadyStateGWFlow() const { return PorePresCalcType() == &TPSPPSteadyState::StaticClassType(); }
bool TQvxBasePhase::IsTransientGWFlow() const { return PorePresCalcType() == &TPSPPTransient::StaticClassType(); }
bool TQvxBasePhase::IsLoadingStagedConstr() const {
  const TPSDeformation* state = DeformState();
  return state && state->IsLoadingStagedConstruction();
}
bool TQvxBasePhase::IsArcLengthCtrlON() const {
  const TPSDeformation* state = DeformState();
  return state && state->ArcLengthControl() == alcOn;
}
// The cast doubles as the test for a dynamic calculation: any other deformation state gives null
// and so false.
bool TQvxBasePhase::IsSemiAutoTimeStep() const {
  const auto* state = dynamic_cast<const TPSDDynamic*>(DeformState());
  return state && state->TimeStepDetermination() == tsdtSemiAuto;
}
bool TQvxBasePhase::IsIgnoredUndrained() const {
  const TPSDeformation* state = DeformState();
  return state && state->IgnoreUndrainedBehaviour();
}
bool TQvxBasePhase::IsResetDisplacements() const {
  const TPSDeformation* state = DeformState();
  return state && state->ResetDisplacements();
}
bool TQvxBasePhase::IsResetTime() const {
  const TPSDeformation* state = DeformState();
  return state && state->ResetTime();
}
// -1 is the mark for no step, written at initialization and by ResetCalculationState. A phase
// without a parent also answers false.
bool TQvxBasePhase::IsParentLastStepDefined() const {
  const TQvxBasePhase* parent = GetParentPhase();
  return parent && parent->LastDeformationStep() != -1;
}
// Thermal calculations are off in this program (the unit's switch is on).
bool TQvxBasePhase::IsThermalCalculation() const { return false; }
bool TQvxBasePhase::IsSteadyStateThermal() const { return false; }
bool TQvxBasePhase::IsThermalEarthGradient() const { return false; }

// ---------------------------------------------------------------------------
// Tree

TQvxBasePhase* TQvxBasePhase::StoredParentPhase() const {
  // Reads the property itself, past the cache. Code that builds or repairs the cache must use
  // this, as GetParentPhase would return the old cached answer.
  return dynamic_cast<TQvxBasePhase*>(static_cast<TIPQvxObject*>(IP(TIP::PreviousPhase))->GetValue());
}

// The flag is tested rather than the pointer because a cached null is a valid answer: it means the
// phase has no parent.
TQvxBasePhase* TQvxBasePhase::GetParentPhase() const { return FIsCached ? FCachedParent : StoredParentPhase(); }

void TQvxBasePhase::SetParentPhase(TQvxBasePhase* AValue) {
  static_cast<TIPPhase*>(IP(TIP::PreviousPhase))->SetValue(AValue);
}

// Children are found by scanning the whole list and asking each phase for its parent, so one call
// costs a pass over all phases. That answer comes from the cache of the phase asked when it has
// one, hence cached parents must be right before this is called.
void TQvxBasePhase::CollectChildren(TSimplePhaseList& AChildren) const {
  AChildren.Clear();
  if (!FOwnerList) return;
  for (int i = 0; i < FOwnerList->Count(); ++i) {
    TQvxBasePhase* phase = qvx_phases_detail::PhaseAt(FOwnerList, i);
    if (phase && phase->GetParentPhase() == this) AChildren.Add(phase);
  }
}

void TQvxBasePhase::GetChildPhases(TSimplePhaseList& AChildren) const {
  if (FCachedChildren) AChildren = *FCachedChildren;
  else CollectChildren(AChildren);
}

int TQvxBasePhase::ChildPhasesCount() const {
  if (FCachedChildren) return FCachedChildren->Count();
  TSimplePhaseList children;
  CollectChildren(children);
  return children.Count();
}

// Without a cache the children are collected anew on each call. A loop over the index therefore
// scans the list once per child; GetChildPhases gets them in one go.
TQvxBasePhase* TQvxBasePhase::GetChildPhase(int APhaseNr) const {
  if (FCachedChildren) return FCachedChildren->Items(APhaseNr);
  TSimplePhaseList children;
  CollectChildren(children);
  return children.Items(APhaseNr);
}

// A phase without a parent is its own root. On a cyclic chain the walk ends at whichever phase it
// has reached when the limit runs out.
TQvxBasePhase* TQvxBasePhase::RootPhase() const {
  const TQvxBasePhase* phase = this;
  for (int guard = ChainLimit(this); guard > 0; --guard) {
    const TQvxBasePhase* parent = phase->GetParentPhase();
    if (!parent) break;
    phase = parent;
  }
  return const_cast<TQvxBasePhase*>(phase);
}

// The search begins at the parent, so the phase's own settings do not count. Null means that no
// ancestor has settings of its own.
TQvxBasePhase* TQvxBasePhase::ParentPhaseWithOwnSettings() const {
  TQvxBasePhase* phase = GetParentPhase();
  for (int guard = ChainLimit(this); phase && guard > 0; --guard) {
    if (phase->HasOwnStageSettings()) return phase;
    phase = phase->GetParentPhase();
  }
  return nullptr;
}

// A phase does not count as its own ancestor unless the stored chain loops back to it.
// CouldBeReparentedTo therefore compares with itself separately.
bool TQvxBasePhase::HasAsAncestor(const TQvxBasePhase* APhase) const {
  if (!APhase) return false;
  const TQvxBasePhase* phase = GetParentPhase();
  for (int guard = ChainLimit(this); phase && guard > 0; --guard) {
    if (phase == APhase) return true;
    phase = phase->GetParentPhase();
  }
  return false;
}

// Keeps the tree free of cycles. With A above B above C, A cannot go below C because C has A as an
// ancestor, while C may move directly below A. SetParentPhase does not make this test, so callers
// have to.
bool TQvxBasePhase::CouldBeReparentedTo(const TQvxBasePhase* ANewParent) const {
  return ANewParent && ANewParent != this && !ANewParent->HasAsAncestor(this);
}

void TQvxBasePhase::FlattenToList(TQvxObjectList* AList) {
  if (!AList) return;
  // A fresh list is used so that phases already in AList do not stop the walk; the result is then
  // appended to what was there.
  TSimplePhaseList flat;
  FlattenToList(flat);
  for (int i = 0; i < flat.Count(); ++i) AList->Add(flat.Items(i));
}

void TQvxBasePhase::FlattenToList(TSimplePhaseList& AList) {
  // Depth first, parents before children; a phase met twice (a cycle) stops the walk.
  if (AList.Contains(this)) return;
  // The phase must be entered before its children are visited, since the test above can stop a
  // cycle only through entries already made. For P with children A and B, and A1 below A, the
  // order is P, A, A1, B.
  AList.Add(this);
  TSimplePhaseList children;
  GetChildPhases(children);
  for (TQvxBasePhase* child : children) child->FlattenToList(AList);
}

void TQvxBasePhase::ReparentChildPhasesToOwnParent() {
  TQvxBasePhase* parent = GetParentPhase();
  if (parent && !parent->IsFreedOrBeingDestroyed()) {
    // The children are gathered in a separate list first, because each SetParentPhase call can
    // change the cached children of this phase. For a phase without a parent nothing moves, yet
    // observers are still notified.
    TSimplePhaseList children;
    GetChildPhases(children);
    for (int i = children.Count() - 1; i >= 0; --i) children.Items(i)->SetParentPhase(parent);
  }
  NotifyObserversOfChange();
}

void TQvxBasePhase::CacheParentAndChildren(TQvxBasePhase* AParent, const TSimplePhaseList& AChildren) {
  FCachedParent = AParent;
  // A copy is kept, so the caller may reuse or drop its list. From here on the getters answer from
  // the cache until ClearCache.
  FCachedChildren = std::make_unique<TSimplePhaseList>(AChildren);
  FIsCached = true;
}

void TQvxBasePhase::ClearCache() {
  FCachedParent = nullptr;
  FCachedChildren.reset();
  FIsCached = false;
}

// ---------------------------------------------------------------------------
// Changes

std::string TQvxBasePhase::GetCaption() const { return PhaseIdentification(); }

bool TQvxBasePhase::IsCompatibleObject(const TQvxObject* AObject) const {
  return dynamic_cast<const TQvxBasePhase*>(AObject) != nullptr;
}

bool TQvxBasePhase::IsOwnOrAttachedProperty(const TQvxIntrinsicProperty* AProperty) const {
  const TQvxObservableObject* owner = AProperty ? AProperty->Owner() : nullptr;
  // Climbs from the property's owner through its parents. A property of a state within a state of
  // this phase is accepted on the third turn; the limit of 8 ends a damaged chain.
  for (int guard = 8; owner && guard > 0; --guard) {
    if (owner == this) return true;
    const auto* feature = dynamic_cast<const TQvxUserFeature*>(owner);
    TQvxObservableObject* parent = feature ? feature->GetParent() : nullptr;
    // A state under construction can already name its parent while the parent does not list it
    // yet. Checking the parent's own list tells the two cases apart.
    if (!parent || parent->IndexOfUserFeature(feature) < 0) return false;
    owner = parent;
  }
  return false;
}

void TQvxBasePhase::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  if (IsFreedOrBeingDestroyed()) return;
  const bool deformType = IsIP(AProperty, TIP::DeformCalcType);
  if (PropertyUpdatesLocked()) {
    // The availability is worked out when the lock goes; a new calculation type
    // is remembered for it.
    FDeformCalcTypeChangedWhileLocked = FDeformCalcTypeChangedWhileLocked || deformType;
  }
  // A state still being built (not attached yet) sets its initial values: the
  // phase's rules are not asked about them. The changes the rules make reach
  // the availability once, at the end.
  if (!RevertOperationInProgress() && (!AProperty || IsOwnOrAttachedProperty(AProperty))) {
    // Remembers whether this call took the lock. IPChanged may set further properties, each of
    // which comes back here; those nested calls find the lock on and leave the update to the
    // outermost one.
    const bool outermost = !PropertyUpdatesLocked();
    LockIntrinsicPropertiesUpdate();
    TryFinally([&] { IPChanged(AProperty); }, [&] { --FIPUpdateLockLevel; });
    if (outermost && FDeformCalcTypeChangedWhileLocked) {
      FDeformCalcTypeChangedWhileLocked = false;
      // A calculation type changed by the rules matters more than the property that started them,
      // so it takes its place for both the availability update and the inherited call.
      AProperty = IP(TIP::DeformCalcType);
    }
  }
  if (!PropertyUpdatesLocked()) UpdateIPAvailability(AProperty);
  inherited::IntrinsicPropertyChanged(AProperty);
}

// Applies the phase's rules after a change, in a fixed order, starting with the swap of states so
// that later steps meet the new ones. The solver rule sets 1 core for stStandardIndirect and 256
// otherwise. A modified flag is reported onward just for states directly below this phase.
// IntrinsicPropertyChanged calls this under the update lock.
void TQvxBasePhase::IPChanged(TQvxIntrinsicProperty* AProperty) {
  if (!AProperty) return;
  // 1. Only the phase's own class enumerations choose its states.
  if (AProperty->Owner() == this)
    if (auto* classEnum = dynamic_cast<TIPClassEnum*>(AProperty)) SynchronizeUFStateWithIPClassEnum(this, classEnum);
  // 2.
  const bool deform = IsIP(AProperty, TIP::DeformCalcType);
  const bool porePres = IsIP(AProperty, TIP::PorePresCalcType);
  if (deform || porePres) {
    if (OnCalculationTypeChanged) OnCalculationTypeChanged(this);
    if (porePres)
      if (TPSPorePres* state = PorePresState()) {
        // The state may have been newly created in step 1 and knows nothing of what was switched
        // off on the phase, so the two switches are applied again. The full switch goes first; the
        // transient one matters only while thermal flow is enabled.
        if (!FIsThermalFlowEnabled) state->DisableThermal();
        else if (!FIsTransientThermalFlowEnabled) state->DisableTransientThermalFlow();
      }
  }
  // 3.
  if (IsIP(AProperty, TIP::DesignApproach)) {
    if (!RevertOperationInProgress()) {
      TDesignApproach* approach = DesignApproach();
      TSimplePhaseList children;
      GetChildPhases(children);
      // Only safety and consolidation children follow the approach of their parent. Their own
      // change comes through this same rule, which carries the approach on to such children below
      // them.
      for (TQvxBasePhase* child : children)
        if (child->IsSafety() || child->IsConsolidation()) child->SetDesignApproach(approach);
    }
    // Marks child phases without stage settings of their own; the flag of this phase itself is not
    // set here.
    if (TPSDeformation* state = DeformState()) HandleStateModifiedTrueRequest(state);
    if (OnDesignApproachChanged) OnDesignApproachChanged(this);
  }
  // 4.
  if (IsIP(AProperty, TIP::Solver)) SetMaxCores(Solver() == TPhaseSolverType::stStandardIndirect ? 1 : 256);
  // 5.
  if (TPSGeneral::IsIsModifiedProperty(AProperty) && AProperty->Owner() != this)
    if (auto* state = dynamic_cast<TQvxUserFeature*>(AProperty->Owner()))
      if (state->GetParent() == this && OnStageOrWaterModified) OnStageOrWaterModified(this);
  // 6.
  if (IsIP(AProperty, TIP::PreviousPhase)) {
    auto update = [this] {
      if (!FIsCached) return;
      TQvxBasePhase* oldParent = FCachedParent;
      TQvxBasePhase* newParent = StoredParentPhase();
      // This must precede the loop: CollectChildren asks this phase for its parent through the
      // cache, and with the old value the phase would stay among the old parent's children and be
      // missing from the new one's.
      FCachedParent = newParent;
      // The old and the new parent see their children as the list now has them.
      for (TQvxBasePhase* phase : {oldParent, newParent}) {
        if (!phase || !phase->FIsCached) continue;
        TSimplePhaseList children;
        phase->CollectChildren(children);
        phase->CacheParentAndChildren(phase->StoredParentPhase(), children);
      }
    };
    if (FOwnerList) FOwnerList->WithHighPerformanceLockDo(update);
    else update();
    // A safety phase takes SumMWeight from the deformation state of its new parent. If either
    // phase has no such state, or there is no parent, the old weight stays.
    if (IsSafety())
      if (TQvxBasePhase* parent = GetParentPhase())
        if (TPSDeformation* state = DeformState())
          if (TPSDeformation* parentState = parent->DeformState()) state->SetSumMWeight(parentState->SumMWeight());
  }
}

// The argument is not read; all rules are worked out again from the current states and values, so
// calling this repeatedly gives the same result. A time interval is offered when either state
// allows time. The design approach is editable only with own stage settings and the feature
// enabled, and the core count is locked for stStandardIndirect, matching the value 1 set in
// IPChanged.
void TQvxBasePhase::UpdateIPAvailability(TQvxIntrinsicProperty*) {
  const TPSDeformation* deform = DeformState();
  const TPSPorePres* porePres = PorePresState();
  // 1.
  IP(TIP::TimeInterval)
      ->SetPublishedAndEditable((deform && deform->AllowTime()) || (porePres && porePres->AllowTime()));
  // 2.
  if (TPSReachedValues* reached = ReachedState()) reached->SetIsPublished(CalculationState() != pcsNotCalculated);
  // 3.
  IP(TIP::EstimatedEndTime)->SetIsPublished(!IsSafety() && MarkedForCalculation());
  // 4.
  IP(TIP::DesignApproach)->SetReadOnly(!HasOwnStageSettings() || !DesignApproachesEnabled());
  // 5.
  IP(TIP::MaxCores)->SetReadOnly(Solver() == TPhaseSolverType::stStandardIndirect);
}

// Tries the inherited lookup first, then a feature by its class name, then properties of the
// deformation, loading and pore pressure states. The first hit wins: a name that two states share,
// such as "MaxSteps", gives the deformation state's property if nothing earlier matched.
// "PorePressure" in any ASCII letter case is looked up as "Flow".
TQvxObject* TQvxBasePhase::GetSubObjectByIdentifier(const std::string& AIdentifier) {
  const std::string identifier = SameTextAscii(AIdentifier, "PorePressure") ? std::string("Flow") : AIdentifier;
  if (TQvxObject* result = inherited::GetSubObjectByIdentifier(identifier)) return result;
  if (const auto* featureClass =
          dynamic_cast<const TQvxUserFeatureClass*>(TQvxObjectClassRegistry::GetClassByTypeName(identifier)))
    if (TQvxUserFeature* feature = GetFirstFeatureOfType(featureClass, true, 0)) return feature;
  if (GetUserFeaturesCount() == 0) return nullptr;
  TPSDeformation* deform = DeformState();
  // Without a deformation state the search ends, so properties of the pore pressure state are not
  // reached by name either.
  if (!deform) return nullptr;
  if (TQvxIntrinsicProperty* property = deform->GetIntrinsicPropertyByName(identifier)) return property;
  if (TPSLoading* loading = deform->GetLoadingState())
    if (TQvxIntrinsicProperty* property = loading->GetIntrinsicPropertyByName(identifier)) return property;
  if (TPSPorePres* porePres = PorePresState())
    if (TQvxIntrinsicProperty* property = porePres->GetIntrinsicPropertyByName(identifier)) return property;
  return nullptr;
}

// The handler runs first, while the old result, error code and step numbers can still be read. The
// modified flags come last and also reach child phases without their own settings; while the list
// has the flags locked they stay as they are and the rest is still reset.
void TQvxBasePhase::ResetCalculationState() {
  if (OnBeforeResetCalculationState) OnBeforeResetCalculationState(this);
  SetCalculationState(pcsNotCalculated);
  SetErrorCode(-1);
  SetMarkedForCalculation(true);
  SetFirstDeformationStep(-1);
  SetLastDeformationStep(-1);
  SetWaterModified(true);
  SetStageModified(true);
}

void TQvxBasePhase::UnlockIntrinsicPropertiesUpdate(bool AAllowUpdate) {
  if (FIPUpdateLockLevel <= 0) throw EQvxPhaseException("Unbalanced locking/unlocking of IP Update!");
  --FIPUpdateLockLevel;
  // The remembered type change is dropped when the last lock goes, because the update below works
  // from the calculation type anyway. With AAllowUpdate false no update follows, and the caller
  // has to see to the availability.
  if (FIPUpdateLockLevel == 0) FDeformCalcTypeChangedWhileLocked = false;
  if (AAllowUpdate && FIPUpdateLockLevel == 0) UpdateIPAvailability(IP(TIP::DeformCalcType));
}

// Passes a modified mark from a state of this phase to the same kind of state in its children.
// SetIsModified on a child's state calls this method for the child, so the mark travels down the
// tree level by level. Nothing is passed on during undo or redo.
void TQvxBasePhase::HandleStateModifiedTrueRequest(TQvxUserFeature* AFeature) {
  if (RevertOperationInProgress()) return;
  auto propagate = [this, AFeature] {
    // Outside query mode the phase caches its children just for this walk. The flag records who
    // made the cache, so that a cache made by the list is not cleared at the end.
    const bool cachedHere = !FIsCached;
    if (cachedHere) {
      TSimplePhaseList children;
      CollectChildren(children);
      CacheParentAndChildren(StoredParentPhase(), children);
    }
    TryFinally(
        [&] {
          // A copy: marking a child may change nothing here, but the walk must not depend on it.
          const TSimplePhaseList children = *FCachedChildren;
          for (int i = 0; i < children.Count(); ++i) {
            TQvxBasePhase* child = children.Items(i);
            // A child with its own stage settings does not depend on this phase's settings, so the
            // mark stops there and its descendants are not reached along this path.
            if (child->HasOwnStageSettings()) continue;
            TPSGeneral* state = nullptr;
            // The kind of the changed state picks the state in the child: stage changes mark
            // deformation states, water changes mark pore pressure states. Any other feature is a
            // programming error and throws, though only once a child that would take the mark is
            // found.
            if (dynamic_cast<TPSDeformation*>(AFeature)) state = child->DeformState();
            else if (dynamic_cast<TPSPorePres*>(AFeature)) state = child->PorePresState();
            else
              throw EQvxPhaseException(Format("Unexpected subclass of phase state feature is modified: %s",
                                              {AFeature ? AFeature->ClassName() : std::string("nil")}));
            if (state) state->SetIsModified(true);
          }
        },
        [&] {
          if (cachedHere) ClearCache();
        });
  };
  // A child's own propagation enters this lock again on the same thread, so it has to be a lock
  // that its holder may take repeatedly.
  if (FOwnerList) FOwnerList->WithHighPerformanceLockDo(propagate);
  else propagate();
}

// True means that the enumeration now has the class, including when it had it before; in that case
// nothing is written. False means a null enumeration or a disabled class, with the value left
// alone.
bool TQvxBasePhase::SetClassValueIfEnabled(TIPUFStateEnum* AEnum, TUFStateClass AClass) {
  if (!AEnum || !AEnum->IsEnabledUFSClass(AClass)) return false;
  if (AEnum->GetUFSValue() != AClass) AEnum->SetUFSValue(AClass);
  return true;
}

void TQvxBasePhase::ResetThermalTypeIfOneOf(std::initializer_list<int> ATypes) {
  TPSPorePres* state = PorePresState();
  if (!state) return;
  const int current = static_cast<int>(state->ThermalCalcType());
  for (int type : ATypes)
    if (type == current) {
      state->SetThermalCalcType(iptcIgnoreTemperature);
      return;
    }
}

void TQvxBasePhase::SetThermalStringEnabled(int AType, bool AEnabled) {
  TPSPorePres* state = PorePresState();
  if (!state) return;
  auto* thermal = state->ThermalCalcTypeIP();
  if (!thermal) return;
  if (AEnabled) thermal->EnableIntValue(AType);
  else thermal->DisableIntValue(AType);
}

void TQvxBasePhase::InPhaseSnapshot(const std::function<void()>& AAction) {
  // Groups the changes of the action into one snapshot, which is closed even if the action throws.
  BeginUndoSnapshot("");
  TryFinally(AAction, [&] { EndUndoSnapshot(); });
}

// A plain phase cannot switch flow off; a derived class has to override this and the next method,
// or the call throws.
void TQvxBasePhase::DisableTransientFlow() { throw EAbstractError("Abstract Error"); }
void TQvxBasePhase::DisableSteadyStateFlow() { throw EAbstractError("Abstract Error"); }

void TQvxBasePhase::DisableThermal() {
  // The switch is stored on the phase as well as applied to the state, because a later change of
  // the pore pressure type can attach a new state. IPChanged reads it then. The transient call
  // below opens a snapshot inside this one, so snapshots must be able to nest.
  FIsThermalFlowEnabled = false;
  InPhaseSnapshot([this] {
    if (TPSPorePres* state = PorePresState()) state->DisableThermal();
    DisableTransientThermalFlow();
  });
}

void TQvxBasePhase::DisableTransientThermalFlow() {
  FIsTransientThermalFlowEnabled = false;
  InPhaseSnapshot([this] {
    if (TPSPorePres* state = PorePresState()) state->DisableTransientThermalFlow();
  });
}

void TQvxBasePhase::EnableMPM() { FIsMPMMode = true; }

// ---------------------------------------------------------------------------
// TQvxPhaseList

void TQvxPhaseList::ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) {
  inherited::ConstructCreateList(AObjectManager, AOwnsObjects);
  // ItemAdded notifies through this object without a null test, so it has to exist before the
  // first phase is added.
  FPhaseAddedObservable = std::make_unique<TObservable>();
}

// A null entry gives null, while an object that is not a phase throws. PhaseAt differs in that it
// returns null for both.
TQvxBasePhase* TQvxPhaseList::GetPhase(int AIndex) {
  TQvxObservableObject* item = GetItem(AIndex);
  if (!item) return nullptr;
  auto* phase = dynamic_cast<TQvxBasePhase*>(item);
  if (!phase) throw EInvalidCast("Invalid class typecast");
  return phase;
}

// Returns the first phase with the number, or null. ItemAdded uses that null to recognise a free
// number.
TQvxBasePhase* TQvxPhaseList::GetByIdentifier(std::int32_t AIdentifier) {
  for (int i = 0; i < Count(); ++i) {
    TQvxBasePhase* phase = qvx_phases_detail::PhaseAt(this, i);
    if (phase && phase->Identifier() == AIdentifier) return phase;
  }
  return nullptr;
}

// Appends in list order without clearing AList, so the caller decides whether to start with an
// empty one.
void TQvxPhaseList::GetPhasesToCalculate(TSimplePhaseList& AList) {
  for (int i = 0; i < Count(); ++i)
    if (TQvxBasePhase* phase = GetPhase(i))
      if (phase->MarkedForCalculation()) AList.Add(phase);
}

std::int32_t TQvxPhaseList::GetTotalCores() {
  std::int32_t total = 0;
  for (int i = 0; i < Count(); ++i)
    if (TQvxBasePhase* phase = GetPhase(i)) total += phase->MaxCores();
  return total;
}

// A success with a notice counts as calculated. An empty list also answers true, as no phase
// contradicts it.
bool TQvxPhaseList::AllCalculated() {
  for (int i = 0; i < Count(); ++i)
    if (TQvxBasePhase* phase = GetPhase(i)) {
      const TQvxPhaseCalcState state = phase->CalculationState();
      if (state != pcsSuccess && state != pcsSuccessWithNotify) return false;
    }
  return true;
}

void TQvxPhaseList::markAll(bool AStage) {
  // The bracket makes marking the whole list one undo step and is closed even when a phase throws.
  // While the flags are locked the setters ignore the request.
  BeginUndoSnapshot(AStage ? "Mark all phases stage modified" : "Mark all phases water modified");
  TryFinally(
      [&] {
        for (int i = 0; i < Count(); ++i)
          if (TQvxBasePhase* phase = GetPhase(i)) {
            if (AStage) phase->SetStageModified(true);
            else phase->SetWaterModified(true);
          }
      },
      [&] { EndUndoSnapshot(); });
}

void TQvxPhaseList::MarkAllPhasesStageModified() { markAll(true); }
void TQvxPhaseList::MarkAllPhasesWaterModified() { markAll(false); }

void TQvxPhaseList::LockModificationFlags() {
  // The lock is a plain flag without a count. A second lock must fail, since the first unlock
  // would otherwise end both.
  if (FModificationsLocked)
    throw EQvxPhaseException("Recursive locking of phases not implemented (simple locking only)");
  FModificationsLocked = true;
}

void TQvxPhaseList::UnlockModificationFlags(bool AForcePhasesToModified) {
  // The flag must be cleared before the loop, because the setters do nothing while it is set.
  FModificationsLocked = false;
  if (!AForcePhasesToModified) return;
  for (int i = 0; i < Count(); ++i)
    if (TQvxBasePhase* phase = GetPhase(i)) {
      phase->SetWaterModified(true);
      phase->SetStageModified(true);
    }
}

void TQvxPhaseList::WithHighPerformanceLockDo(const std::function<void()>& AProc) {
  // The guard holds the mutex for the whole of AProc and releases it if AProc throws. It protects
  // the parent and child caches, which are therefore built and changed inside this call.
  std::lock_guard lock(FHighPerformanceLock);
  AProc();
}

void TQvxPhaseList::BeginHighPerformanceQueryMode() {
  WithHighPerformanceLockDo([this] {
    // Calls nest by level, and only the first builds the caches. Each call needs its own
    // EndHighPerformanceQueryMode.
    if (++FHighPerformanceLockLevel != 1) return;
    std::vector<TQvxBasePhase*> phases;
    phases.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
      if (auto* phase = dynamic_cast<TQvxBasePhase*>(TQvxObjectList::GetItem(i))) phases.push_back(phase);
    try {
      std::unordered_map<const TQvxBasePhase*, TSimplePhaseList> children;
      std::vector<TQvxBasePhase*> parents;
      parents.reserve(phases.size());
      for (TQvxBasePhase* phase : phases) {
        // The first pass checks all phases and reads the stored parents before any cache is
        // written. A phase that is already cached thus throws while the others are still
        // untouched.
        if (phase->IsCached()) throw EQvxPhaseException("Cannot cache if already cached!");
        children.try_emplace(phase);
        parents.push_back(phase->StoredParentPhase());
      }
      // One pass sorts the phases under their parents, which replaces a list scan for each phase.
      // With parents none, P0 and P0 for P0, P1 and P2, the entry of P0 becomes P1, P2. Children
      // keep the order of the list.
      for (std::size_t i = 0; i < phases.size(); ++i)
        if (parents[i]) children[parents[i]].Add(phases[i]);
      for (std::size_t i = 0; i < phases.size(); ++i)
        phases[i]->CacheParentAndChildren(parents[i], children[phases[i]]);
    } catch (...) {
      // Takes back the level counted above, so a failed start needs no matching end and a later
      // call tries to build again.
      --FHighPerformanceLockLevel;
      throw;
    }
  });
}

void TQvxPhaseList::EndHighPerformanceQueryMode() {
  WithHighPerformanceLockDo([this] {
    if (FHighPerformanceLockLevel <= 0) throw EQvxPhaseException("Unbalanced call to EndHighPerformanceQueryMode");
    // Inner ends just lower the level; the caches stay until the last one. After that parents are
    // read from the properties again, and children by scanning.
    if (--FHighPerformanceLockLevel != 0) return;
    for (int i = 0; i < Count(); ++i)
      if (auto* phase = dynamic_cast<TQvxBasePhase*>(TQvxObjectList::GetItem(i))) phase->ClearCache();
  });
}

void TQvxPhaseList::ItemAdded(TQvxObject* AObject) {
  inherited::ItemAdded(AObject);
  auto* phase = dynamic_cast<TQvxBasePhase*>(AObject);
  // Lists that do not own their objects, and lists created for undo, leave the phase as it is:
  // they neither become its owner nor number it.
  if (!phase || CreatedForRevert() || !OwnsObjects()) return;
  phase->FOwnerList = this;
  if (phase->Identifier() == -1 && !RevertOperationInProgress()) {
    // Takes the lowest free number from the cached start. With 0, 1 and 3 in use and the start at
    // 0, the phase gets 2 and the start moves to 3; the next one finds 3 taken and gets 4. A phase
    // that arrives with a number keeps it.
    std::int32_t number = FCachedFirstUnusedPhaseNr > 0 ? FCachedFirstUnusedPhaseNr : 0;
    while (GetByIdentifier(number)) ++number;
    static_cast<TIPInteger*>(phase->IP(TQvxBasePhase::TIP::Number))->SetValue(number);
    FCachedFirstUnusedPhaseNr = number + 1;
  }
  // In the cached query mode a phase that arrives joins the caches.
  if (FHighPerformanceLockLevel > 0 && !phase->IsCached())
    WithHighPerformanceLockDo([&] {
      TSimplePhaseList children;
      // The arriving phase can already be the parent of phases in the list, so its children are
      // collected too. Its parent gets it as a child if that parent is cached, with a test that
      // prevents a double entry.
      phase->CollectChildren(children);
      TQvxBasePhase* parent = phase->StoredParentPhase();
      phase->CacheParentAndChildren(parent, children);
      if (parent && parent->FCachedChildren && !parent->FCachedChildren->Contains(phase))
        parent->FCachedChildren->Add(phase);
    });
  // Observers hear of the phase last, when its owner, number and caches are set.
  FPhaseAddedObservable->NotifyObservers(phase);
}

void TQvxPhaseList::ItemDeleted(TQvxObject* AObject) {
  // A number may have become free below the cached start. After phase 1 of 0 to 3 leaves, the
  // search begins at 0 again and hands out 1 next.
  FCachedFirstUnusedPhaseNr = 0;
  auto* phase = dynamic_cast<TQvxBasePhase*>(AObject);
  if (phase && !CreatedForRevert()) {
    // The owner is cleared only if it is still this list, so a phase that has already joined
    // another keeps its new owner.
    if (OwnsObjects() && phase->FOwnerList == this) phase->FOwnerList = nullptr;
    // In the cached query mode no cache may keep a phase that left.
    if (FHighPerformanceLockLevel > 0)
      WithHighPerformanceLockDo([&] {
        for (int i = 0; i < Count(); ++i) {
          TQvxBasePhase* other = PhaseAt(this, i);
          if (!other || other == phase || !other->IsCached()) continue;
          // The caches hold plain pointers, so those to the leaving phase must go before it can be
          // destroyed. Its former children then answer as phases without a parent while the cache
          // lasts.
          if (other->FCachedParent == phase) other->FCachedParent = nullptr;
          if (other->FCachedChildren) other->FCachedChildren->Remove(phase);
        }
        phase->ClearCache();
      });
  }
  inherited::ItemDeleted(AObject);
}

void TQvxPhaseList::_Destroy() {
  // Every level ends: no cache may outlive the phases it names.
  while (FHighPerformanceLockLevel > 0) EndHighPerformanceQueryMode();
  inherited::_Destroy();
  FPhaseAddedObservable.reset();
}

// ---------------------------------------------------------------------------

void InitializeQvxPhases() {
  // The mode is read once, so it must be set before this runs; a later change does not reach the
  // switch. Registering the two phase classes lets the registry find them by type name.
  SafetySwitch() = !IsMPMMode();
  TQvxObjectClassRegistry::RegisterClass(&TQvxInitialPhase::StaticClassType());
  TQvxObjectClassRegistry::RegisterClass(&TQvxNonInitialPhase::StaticClassType());
}

// Counterpart of InitializeQvxPhases for the registry; the safety switch keeps its value.
void FinalizeQvxPhases() {
  TQvxObjectClassRegistry::UnregisterClass(&TQvxInitialPhase::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TQvxNonInitialPhase::StaticClassType());
}

}  // namespace qvx
