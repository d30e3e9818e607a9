/*
 * Builds the step and phase stages and carries out what is asked of them. Creation goes through
 * the metaclass, then fills in the project manager and the stage's own data, then sets the name
 * without undo. A step asks the project manager for its calculation information and reached values
 * on first use and keeps both, while a phase passes such requests to the last step in its list.
 * Changing stage goes to the project manager by step or phase number. The free functions at the
 * end work on either kind through IStepQueryable, and ExecuteInStage combines them into a visit
 * with a return.
 */
#include "project/manager/CalculationStage.h"

#include <utility>

#include "core/Translate.h"
#include "runtime/Format.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "objects/QvxObjectManager.h"
#include "model/CalcInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/TypeInfoRegisters.h"
#include "project/manager/VistarProjectManager.h"

namespace qvx {

namespace calculation_stage_detail {

// The viewer's project manager a stage belongs to; the invalid-cast error for another.
TVistarProjectManager& VistarManagerOf(const TCalculationStage& AStage) {
  // A stage without a project manager ends in the same error, because casting a null pointer gives
  // null.
  auto* manager = dynamic_cast<TVistarProjectManager*>(AStage.ProjectManager());
  if (!manager) throw EInvalidCast("Invalid class typecast");
  return *manager;
}

// Sets the name as part of the construction: no undo step, nobody told.
void NameQuietly(TQvxObject& AObject, const std::string& AName) {
  // The former state is kept and put back, rather than simply unlocking, so that an object that
  // was already locked stays locked.
  const bool wasLocked = AObject.SetLocked(true);
  try {
    AObject.SetName(AName);
  } catch (...) {
    // A name that is refused with an exception must not leave the object locked.
    AObject.SetLocked(wasLocked);
    throw;
  }
  AObject.SetLocked(wasLocked);
}

// The two stage kinds inherit IStepQueryable beside TCalculationStage, not through it, so only a
// dynamic cast gets from one to the other. A null stage fails the cast as well and is reported
// with the class name "nil".
IStepQueryable& QueryableOf(TCalculationStage* AStage, const char* AOperation) {
  auto* queryable = dynamic_cast<IStepQueryable*>(AStage);
  if (!queryable)
    throw Exception(Format(R"(Cannot call %s on object of type "%s".)",
                           {AOperation, AStage ? AStage->ClassName() : std::string("nil")}));
  return *queryable;
}

}  // namespace calculation_stage_detail

using namespace calculation_stage_detail;

// --- Step stages ----------------------------------------------------------------------------------

const TClassTypeInfo& TCalculationStep::ClassTypeInfo() {
  // The getters cast constness away because reading "Info" or "Reached" may create the values
  // first, so even a plain property read can make the project manager load data.
  const TQvxIntrinsicPropertyConfig ro{ipkReadOnly};
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TCalculationStep>("TCalculationStep")
          .Property(
              "Info", [](const TCalculationStep& AStep) { return const_cast<TCalculationStep&>(AStep).GetInfo(); },
              nullptr, IntrinsicAttribute("InputSettings", ro))
          .Property(
              "Reached",
              [](const TCalculationStep& AStep) { return const_cast<TCalculationStep&>(AStep).GetReached(); }, nullptr,
              IntrinsicAttribute("Reached", "Reached", ro))
          .Property("StepNr", &TCalculationStep::StepNr, nullptr, IntrinsicAttribute("ID", "ID", ro));
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TCalculationStep::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  TypeInfoRegisters::CreateDeclarations<TCalculationStep>(list);
  return list;
}

QvxPtr<TCalculationStep> TCalculationStep::Create(TQvxObjectManager* AObjectManager, TProjectManager* AProjectManager,
                                                  TCalculationPhase* AParentPhase, std::int32_t AStepNr) {
  // The metaclass constructs the stage from the object manager alone. Until the fields below are
  // set the step number is -1 and there is no project manager, a state in which GetInfo and
  // GetReached make nothing.
  QvxPtr<TCalculationStep> step = MetaClassAccess::Downcast<TCalculationStep>(StaticClassType().Create(AObjectManager));
  step->FProjectManager = AProjectManager;
  step->FParentPhase = AParentPhase;
  step->FStepNr = AStepNr;
  // The name comes from the number: step 12 is called "Step_12".
  NameQuietly(*step, Format("Step_%d", {AStepNr}));
  return step;
}

void TCalculationStep::_Destroy() {
  // The calculation information refers to the reached values: it goes first.
  FCalcInfo.reset();
  FReached.reset();
  inherited::_Destroy();
}

// Fills both members in one go, whichever of the two was requested. The flag is set before the
// project manager is called, so a nested request, or one after an exception, gets what is there
// instead of asking again. The early return leaves the flag unset, so a stage without a project
// manager has not used up its one request.
void TCalculationStep::CreateInfoAndReached() {
  if (FInfoRequested || FStepNr == -1 || !FProjectManager) return;
  // Asked once: a second answer would free objects that callers may still hold.
  FInfoRequested = true;
  // The parent phase gives only the fallback number. If the parent is phase 3 but the phase list
  // finds the step in phase 4, then 4 is used; with neither source the number stays -1.
  std::int32_t phaseNr = FParentPhase ? FParentPhase->PhaseNr() : -1;
  if (TPhaseDataList* phases = FProjectManager->PhaseList())
    if (const TPhaseData* phase = phases->GetPhaseDataOfStep(FStepNr)) phaseNr = phase->PhaseNr();
  if (FProjectManager->IsNDMEnabled())
    FProjectManager->CreateCalculationInfoAndReachedNDM(FStepNr, phaseNr, FCalcInfo, FReached);
  else FProjectManager->CreateCalculationInfoAndReached(FStepNr, phaseNr, FCalcInfo, FReached);
  // The link back is a plain pointer to this step, which owns the reached values. The project
  // manager may have made none, hence the test.
  if (FReached) FReached->SetParentStep(this);
}

TCalcInfo* TCalculationStep::GetInfo() {
  CreateInfoAndReached();
  return FCalcInfo.get();
}

TReached* TCalculationStep::GetReached() {
  CreateInfoAndReached();
  return FReached.get();
}

TChangeStepErrorType TCalculationStep::ChangeStage() {
  if (!FProjectManager) return ceStepNotFound;
  return FProjectManager->SetStepNr(FStepNr);
}

TCalculationStage* TCalculationStep::GetCurrentStage() {
  // Raises the invalid-cast error when the stage has no viewer's project manager, whereas
  // ChangeStage answers ceStepNotFound without a manager.
  TVistarProjectManager& manager = VistarManagerOf(*this);
  return manager.GetCalculationStep(manager.StepNr());
}

// --- Phase stages ---------------------------------------------------------------------------------

const TClassTypeInfo& TCalculationPhase::ClassTypeInfo() {
  const TQvxIntrinsicPropertyConfig ro{ipkReadOnly};
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TCalculationPhase>("TCalculationPhase")
          .Property(
              "Info", [](const TCalculationPhase& APhase) { return const_cast<TCalculationPhase&>(APhase).GetInfo(); },
              nullptr, IntrinsicAttribute("InputSettings", ro))
          .Property(
              "Reached",
              [](const TCalculationPhase& APhase) { return const_cast<TCalculationPhase&>(APhase).GetReached(); },
              nullptr, IntrinsicAttribute("Reached", "Reached", ro))
          .Property("PhaseNr", &TCalculationPhase::GetPhaseNr, nullptr, IntrinsicAttribute("Number", "Number", ro));
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TCalculationPhase::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig ro{ipkReadOnly};
  // "Steps" and "Identification" store nothing: each read goes through the property's owner to the
  // phase. An owner that is not a phase gives null or an empty text.
  H::AddDerivedObject(
      list, "Steps", &TQvxObservableObjectList::StaticClassType(), ro,
      [](TIPQvxObject* AProperty) -> TQvxObject* {
        auto* phase = dynamic_cast<TCalculationPhase*>(AProperty->Owner());
        return phase ? phase->GetSteps() : nullptr;
      },
      nullptr, TranslateText("Steps"));
  H::AddDerivedText(
      list, "Identification", ro,
      [](TIPText* AProperty) {
        auto* phase = dynamic_cast<TCalculationPhase*>(AProperty->Owner());
        return phase && phase->PhaseData() ? phase->PhaseData()->Description() : std::string();
      },
      nullptr, TranslateText("Identification"));
  TypeInfoRegisters::CreateDeclarations<TCalculationPhase>(list);
  return list;
}

QvxPtr<TCalculationPhase> TCalculationPhase::Create(TQvxObjectManager* AObjectManager, TProjectManager* AProjectManager,
                                                    TPhaseData* APhaseData, const TUniqueID& AOverrideUID) {
  QvxPtr<TCalculationPhase> phase =
      MetaClassAccess::Downcast<TCalculationPhase>(StaticClassType().Create(AObjectManager));
  // An empty override keeps the identifier that the construction gave.
  if (!AOverrideUID.IsEmpty()) phase->ChangeUniqueID(AOverrideUID);
  phase->FProjectManager = AProjectManager;
  phase->FPhaseData = APhaseData;
  // A list of no object manager: it takes no name among the project's objects.
  // Its identifier is the project's, so that clients that are given it find it
  // (a remote client walks a phase's steps through it).
  phase->FStepList = MetaClassAccess::Downcast<TQvxObservableObjectList>(
      TQvxObservableObjectList::StaticClassType().CreateWithUIDRegister(
          AObjectManager ? AObjectManager->DefaultUIDRegister() : nullptr));
  NameQuietly(*phase, APhaseData ? APhaseData->Name() : std::string());
  return phase;
}

void TCalculationPhase::_Destroy() {
  // The list goes; the step stages belong to the project's "Steps".
  FStepList.reset();
  inherited::_Destroy();
}

// -1 stands for a phase stage without phase data; ChangeStage passes it on to the project manager
// like any other number.
std::int32_t TCalculationPhase::GetPhaseNr() const { return FPhaseData ? FPhaseData->PhaseNr() : -1; }

// Relies on the list being in step order, since it takes the final entry without comparing
// numbers.
TCalculationStep* TCalculationPhase::LastStep() const {
  if (!FStepList || FStepList->Count() == 0) return nullptr;
  return dynamic_cast<TCalculationStep*>(FStepList->Last());
}

// The phase keeps no values of its own. The pointer belongs to the last step stage and is valid
// only as long as that stage holds it; if another step is appended, later calls answer for the new
// one.
TCalcInfo* TCalculationPhase::GetInfo() {
  TCalculationStep* last = LastStep();
  return last ? last->GetInfo() : nullptr;
}

TReached* TCalculationPhase::GetReached() {
  TCalculationStep* last = LastStep();
  return last ? last->GetReached() : nullptr;
}

void TCalculationPhase::GetProperties(TQvxObjectList& ATargetList) const {
  // There is no list before Create has made it or after _Destroy; ATargetList then stays as it
  // was.
  if (!FStepList) return;
  for (int i = 0; i < FStepList->Count(); ++i) ATargetList.Add(FStepList->GetItem(i));
}

TChangeStepErrorType TCalculationPhase::ChangeStage() {
  if (!FProjectManager) return ceStepNotFound;
  return FProjectManager->SetPhaseNr(GetPhaseNr());
}

TCalculationStage* TCalculationPhase::GetCurrentStage() {
  TVistarProjectManager& manager = VistarManagerOf(*this);
  return manager.FindPhaseStage(manager.PhaseNr());
}

std::vector<std::int32_t> TCalculationPhase::GetStepIndices() {
  std::vector<std::int32_t> result;
  const std::int32_t first = GetFirstStepNr(), last = GetLastStepNr();
  if (last < first) return result;
  // Both ends are widened before subtracting, so the count cannot overflow 32 bits. Steps 5 to 8
  // give 8 - 5 + 1 = 4; for a negative first number the unsigned wrap-around cancels out.
  result.reserve(static_cast<std::size_t>(last) - static_cast<std::size_t>(first) + 1);
  // The counter has 64 bits so that the loop also ends when the last step is the largest 32-bit
  // number, which a 32-bit counter could not pass.
  for (std::int64_t step = first; step <= last; ++step) result.push_back(static_cast<std::int32_t>(step));
  return result;
}

std::int32_t TCalculationPhase::GetFirstStepNr() { return FPhaseData ? FPhaseData->FirstStepNr() : -1; }
std::int32_t TCalculationPhase::GetLastStepNr() { return FPhaseData ? FPhaseData->LastStepNr() : -1; }

// --- Operations on any stage ------------------------------------------------------------------------

TChangeStepErrorType ChangeStage(TCalculationStage* AStage) { return QueryableOf(AStage, "ChangeStage").ChangeStage(); }

TCalculationStage* GetCurrentStage(TCalculationStage* AStage) {
  return QueryableOf(AStage, "GetCurrentStage").GetCurrentStage();
}

bool ExecuteInStage(TCalculationStage* AStage, const std::function<void()>& AProc) {
  // Must be read before the change, as it is the way back. The pointer is used again after AProc,
  // so AProc must not cause that stage to be freed.
  TCalculationStage* current = GetCurrentStage(AStage);
  if (current == AStage) {
    if (AProc) AProc();
    return true;
  }
  // Without a current stage there is nothing to come back to: the project stays where it is.
  if (!current) return false;
  // A refused change ends here without running AProc and without a return trip.
  if (ChangeStage(AStage) != ceNone) return false;
  try {
    if (AProc) AProc();
  } catch (...) {
    try {
      ChangeStage(current);
    } catch (...) {
      // The procedure's exception is the one the caller hears of.
    }
    // The inner handler has finished by now, so this passes on the exception of AProc even if the
    // return raised one of its own.
    throw;
  }
  // False here means that only the return failed: AProc has already run, so a caller cannot take
  // false to mean that nothing happened.
  return ChangeStage(current) == ceNone;
}

}  // namespace qvx
