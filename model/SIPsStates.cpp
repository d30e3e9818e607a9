/*
 * Keeps the staged values of a feature per phase, each phase's entry pointing to a value set that
 * other entries may share. Editing goes by copy and swap: a modifier copies the entry's values
 * into a working state, notes whether water or stage results are touched, and on commit exchanges
 * the entry's pointer for the factory's object of equal content. A manager wraps the modifier in a
 * transaction that starts with the first write access and is committed at the latest by the
 * manager's destructor. The lists use the phase number as slot index, so they may have empty slots
 * and must not be compacted.
 */
#include "model/SIPsStates.h"

#include <algorithm>
#include <atomic>

#include "core/HiddenSettings.h"
#include "core/QvxLogging.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "model/AccessStrategyIP_Model.h"
#include "model/ModelUserFeatures.h"
#include "model/QvxPhases.h"
#include "model/StagedIPDeclarations.h"
#include "objects/QvxObjectManager.h"

namespace qvx {

namespace sips_states_detail {

// A function-local static exists from its first use, whatever the order of static initialization;
// it stays false until InitializeSIPsStates stores the setting.
std::atomic<bool>& NoExceptionOnUnexpectedPhase() {
  static std::atomic<bool> value{false};
  return value;
}

template <class Action>
void InSnapshot(TQvxObject* AObject, const std::string& AName, Action&& AAction) {
  AObject->BeginUndoSnapshot(AName);
  // The snapshot is closed on an exception as well; otherwise a throwing action would leave it
  // open on the object.
  TryFinally(std::forward<Action>(AAction), [&] { AObject->EndUndoSnapshot(); });
}

// Null stands both for a missing feature and for a parent class that is not a model class;
// ProcessChangedIP then has nothing to do.
const TModelUserFeatureClass* ModelClassOf(const TStagedUserFeature_Virtual* AFeature) {
  return AFeature ? dynamic_cast<const TModelUserFeatureClass*>(AFeature->GetParentFeatureClass()) : nullptr;
}

}  // namespace sips_states_detail

using namespace sips_states_detail;

// ---------------------------------------------------------------------------
// Value sets

void TSIPsState::CalculateHash(THashCalculator& ACalculator) {
  inherited::CalculateHash(ACalculator);
  // Sets with equal values but different source classes get different digests and so are not
  // shared. Without a class nothing is fed.
  if (FSourceUFClass) ACalculator.UpdateIdentity(FSourceUFClass);
}

void TSIPsState::CopyCloneStateTo(TStateObject* AClone) {
  inherited::CopyCloneStateTo(AClone);
  if (auto* clone = dynamic_cast<TSIPsState*>(AClone)) {
    // The class is part of the digest, and the factory refuses a clone whose digest differs from
    // its original's, so leaving this out would make caching fail.
    clone->FSourceUFClass = FSourceUFClass;
    clone->FReferenceUIDRegister = FReferenceUIDRegister;
  }
}

// ---------------------------------------------------------------------------
// Read states

QvxPtr<TQvxObject> TSIPsStateInPhaseClass::Create(TQvxObjectManager* AObjectManager,
                                                  TStagedUserFeature_Virtual* AStagedUserFeature,
                                                  const TUniqueID& APhaseID) const {
  return TQvxObject::Construct(*this, [&](TQvxObject& o) {
    static_cast<TSIPsStateInPhase&>(o).ConstructCreateInPhase(AObjectManager, AStagedUserFeature, APhaseID);
  });
}

void TSIPsStateInPhase::ConstructCreateInPhase(TQvxObjectManager* AObjectManager,
                                               TStagedUserFeature_Virtual* AStagedUserFeature,
                                               const TUniqueID& APhaseID) {
  // Feature and phase are in place before ConstructCreate, so code running during the base
  // construction already sees them.
  FStagedUserFeature = AStagedUserFeature;
  FPhaseID = APhaseID;
  // Most read states are never named in an undo record: the identifier is made
  // when one asks for it.
  FUniqueIDDeferred = true;
  ConstructCreate(AObjectManager);
}

// Looks the phase up by identifier on each call, so an entry that outlives its phase gets null and
// not a stale pointer. Without a feature the process-wide register is used.
TQvxBasePhase* TSIPsStateInPhase::GetPhase() const {
  if (FPhaseID.IsEmpty()) return nullptr;
  TUniqueIDRegister* uids = FStagedUserFeature ? FStagedUserFeature->DefaultUIDRegister() : GlobalUIDRegister();
  auto* phase = dynamic_cast<TQvxBasePhase*>(uids->Get(FPhaseID));
  return phase && !phase->IsFreedOrBeingDestroyed() ? phase : nullptr;
}

int TSIPsStateInPhase::GetIntrinsicPropertiesCount() const {
  // Without a state the count is 0 and both lookups give null, so a loop over the properties needs
  // no test of its own.
  return FState ? FState->GetIntrinsicPropertiesCount() : 0;
}

TQvxIntrinsicProperty* TSIPsStateInPhase::GetIntrinsicPropertyByIndex(int AIndex) const {
  return FState ? FState->GetIntrinsicProperty(AIndex) : nullptr;
}

TQvxIntrinsicProperty* TSIPsStateInPhase::GetIntrinsicPropertyByName(const std::string& AName) const {
  return FState ? FState->GetIntrinsicPropertyByName(AName) : nullptr;
}

std::string TSIPsStateInPhase::GetDescriptiveCaption() const {
  if (!FStagedUserFeature) return inherited::GetDescriptiveCaption();
  const TQvxBasePhase* phase = GetPhase();
  // A feature captioned "Soil" in a phase named "Phase_2" gives "Soil>Phase_2"; when the phase is
  // gone, just "Soil".
  return Format("%s%s", {FStagedUserFeature->GetDescriptiveCaption(), phase ? ">" + phase->Name() : std::string()});
}

void TSIPsStateInPhase::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (auto* source = dynamic_cast<TSIPsStateInPhase*>(ASource)) {
    // The pointer is taken over, not the values, so both read states then share one state object.
    // The feature is left as it was: the target keeps its own owner.
    FState = source->FState;
    FPhaseID = source->FPhaseID;
  }
}

QvxPtr<TSIPsStateInPhase_Read> TSIPsStateInPhase_Read::CreateFor(TStagedUserFeature_Virtual* AStagedUserFeature,
                                                                 TQvxBasePhase* APhase) {
  return MetaClassAccess::Downcast<TSIPsStateInPhase_Read>(
      StaticClassType().Create(AStagedUserFeature ? AStagedUserFeature->ObjectManager() : nullptr, AStagedUserFeature,
                               APhase ? APhase->UniqueID() : TUniqueID{}));
}

void TSIPsStateInPhase_Read::fireChanged() {
  if (FNotifyOwner && FStagedUserFeature) FStagedUserFeature->SIPsStateChanged(this);
}

void TSIPsStateInPhase_Read::SetState(TSIPsState* AState) {
  // Comparing pointers is enough for states from one factory, where equal contents are one object.
  // Setting the same object again makes neither an undo step nor a notification.
  if (FState == AState) return;
  InSnapshot(this, "Change staged values", [&] {
    FState = AState;
    // Raised inside the snapshot, so what the owner changes in response falls under the same
    // snapshot.
    fireChanged();
  });
}

bool TSIPsStateInPhase_Read::MarkUnfreed() {
  const bool result = inherited::MarkUnfreed();
  // Raised whatever the inherited result is, and after it, so the owner meets the object as that
  // call left it.
  fireChanged();
  return result;
}

void TSIPsStateInPhase_Read::DoAssign(TQvxObject* ASource) {
  TSIPsState* before = FState;
  inherited::DoAssign(ASource);
  // A revert changes the pointer through assignment and not through SetState, so the owner has to
  // be told here; an ordinary assignment stays silent.
  if (FState != before && RevertOperationInProgress()) fireChanged();
}

// ---------------------------------------------------------------------------
// Modifiers

QvxPtr<TSIPsModifier> TSIPsModifier::CreateFor(TSIPsStateInPhase_Read* AReadState, TStateObjectFactory* AFactory) {
  // GetByPhase_Read answers null for a phase without an entry, so CreateSIPsModifier ends in this
  // exception for such a phase.
  if (!AReadState) throw EArgumentNilException("A modifier needs a read state");
  QvxPtr<TSIPsModifier> modifier = MetaClassAccess::Downcast<TSIPsModifier>(
      StaticClassType().Create(nullptr, AReadState->OwnerStagedUF(), AReadState->PhaseID()));
  modifier->construct(AReadState, AFactory);
  return modifier;
}

// The order matters: properties are made with their hook, then the source class and register are
// set, then the values are copied, and the change callback comes last. Without a feature or its
// declarations the working state has no properties.
void TSIPsModifier::construct(TSIPsStateInPhase_Read* AReadState, TStateObjectFactory* AFactory) {
  FFactory = AFactory;
  TStagedUserFeature_Virtual* owner = FStagedUserFeature;
  TStagedIPDeclarationList* declarations = owner ? owner->GetStagedIPDeclarations() : nullptr;
  // Every working property is edited through the staged strategy and shows the
  // flags of its source property.
  const TIPModifier hook = [owner](TQvxIntrinsicProperty* AIP) {
    AIP->SetAccessStrategyClass(&TASIP_StagedUF::StaticClassType());
    if (owner) owner->SetIPStateBySourceFeature(AIP);
  };
  QvxPtr<TSIPsState> working = MetaClassAccess::Downcast<TSIPsState>(TSIPsState::StaticClassType().Create(
      nullptr, declarations ? declarations->EnumerateStagedDeclarations() : nullptr, hook));
  // The class enters the digest; without it the commit would not find the shared state of equal
  // values and the same source class.
  working->SetSourceUFClass(owner ? owner->GetParentFeatureClass() : nullptr);
  working->SetReferenceUIDRegister(owner ? owner->DefaultUIDRegister() : nullptr);
  // From here on the modifier owns the working state, and freeOwnedState is what frees it.
  FState = working.release();
  AddReadState(AReadState);
  if (AReadState->HasState())
    FState->CopyIntrinsicPropertiesFrom(AReadState->State(), TCopyIPOptions{cipoIncludeReadonly, cipoIgnoreInheritance,
                                                                            cipoForceIdenticalConfigurations});
  // Only now: the initial copy is no change.
  FState->SetOnIPChanged([this](TQvxIntrinsicProperty* AIP) { ProcessChangedIP(AIP, true); });
}

void TSIPsModifier::freeOwnedState() {
  // A state given through SetStateDirectly belongs to the giver, so just the pointer is dropped.
  // For an owned state the callback goes first, since it captures this modifier and must not run
  // while the state is being freed.
  if (FState && !FIsStateSetDirectly) {
    FState->SetOnIPChanged(nullptr);
    FState->Free();
  }
  FState = nullptr;
}

void TSIPsModifier::_Destroy() {
  freeOwnedState();
  inherited::_Destroy();
}

TQvxIntrinsicPropertyList* TSIPsModifier::GetWorkingIntrinsicProperties() const {
  return FState ? FState->GetIntrinsicPropertyList() : nullptr;
}

// Runs as the working state's callback, with dependents, and from SetStateDirectly, without them.
// The two flags are only ever raised here; the commit passes them on to the phases.
void TSIPsModifier::ProcessChangedIP(TQvxIntrinsicProperty* AIP, bool AHandleDependents) {
  if (!AIP) return;
  const TModelUserFeatureClass* modelClass = ModelClassOf(FStagedUserFeature);
  if (!modelClass) return;
  // Also reached when SetStateDirectly is called a second time with events and the values differ,
  // as the current state is then an external one.
  if (FIsStateSetDirectly) throw Exception("Should not modify a state provided by some external entity!");
  if (AHandleDependents) {
    TQvxIntrinsicPropertyList* working = GetWorkingIntrinsicProperties();
    // A dependent property changed by this call reports through OnIPChanged in turn, so its own
    // influence on water and stage is counted as well.
    modelClass->ChangeDependentIntrinsicProperties(AIP, working);
    modelClass->SetIntrinsicPropertyVisibilitiesFor(working, FStagedUserFeature);
  }
  if (modelClass->PropertyInfluencesWater(AIP)) FWaterModified = true;
  if (modelClass->PropertyInfluencesStage(AIP)) FStageModified = true;
}

void TSIPsModifier::SetStateDirectly(TSIPsState* AState, bool APerformStateIPChangedEvents) {
  if (!AState) throw EArgumentNilException("No state given");
  if (APerformStateIPChangedEvents && !AState->SameContents(FState)) {
    // Differences are collected first and processed afterwards, so a mismatch found at a later
    // property throws before any flag has been raised.
    std::vector<std::pair<TQvxIntrinsicProperty*, TQvxIntrinsicProperty*>> differing;
    for (int i = 0; i < AState->GetIntrinsicPropertiesCount(); ++i) {
      TQvxIntrinsicProperty* given = AState->GetIntrinsicProperty(i);
      TQvxIntrinsicProperty* working = FState ? FState->GetIntrinsicPropertyByName(given->Name()) : nullptr;
      if (!working || &working->ClassType() != &given->ClassType())
        throw Exception(Format("Bad state assignment, the two must have identical configurations (failed at IP=%s)",
                               {given->Name()}));
      if (!working->HasSameValueAs(given)) differing.emplace_back(working, given);
    }
    // Dependents are left alone: the given state is complete already, and the working state they
    // would be changed in is about to be dropped.
    for (const auto& [working, given] : differing) ProcessChangedIP(working, false);
  }
  // Must follow the loop above, whose pairs point into the old working state, and precede the flag
  // below, which would make freeOwnedState treat that state as foreign and leave it unfreed.
  freeOwnedState();
  FState = AState;
  FIsStateSetDirectly = true;
}

// The mode runs from not started through in progress to committed and never goes back, so a
// modifier serves for one transaction.
void TSIPsModifier::BeginModifyTransaction() {
  switch (FTransactionMode) {
    case tmNotStarted: FTransactionMode = tmInProgress; return;
    case tmInProgress: throw Exception("Did not expect multiple transactions");
    case tmCommitted: throw Exception("Transaction already committed");
  }
  throw Exception(Format("Unexpected transaction mode: %d", {static_cast<int>(FTransactionMode)}));
}

void TSIPsModifier::CommitModifyTransaction() {
  switch (FTransactionMode) {
    case tmNotStarted: throw Exception("Cannot commit, no transaction started");
    case tmCommitted: throw Exception("Transaction already committed");
    case tmInProgress: break;
    default: throw Exception(Format("Unexpected transaction mode: %d", {static_cast<int>(FTransactionMode)}));
  }
  // Committed whatever happens below: a manager released afterwards must not
  // commit a second time.
  FTransactionMode = tmCommitted;
  if (!FFactory) throw Exception("Cannot commit without a state factory");
  // The factory caches a clone, so the working state itself never gets into a read state and
  // remains the modifier's to free.
  auto* shared = static_cast<TSIPsState*>(FFactory->Get(FState));
  const bool changes = std::any_of(FReadStatesList.begin(), FReadStatesList.end(),
                                   [shared](const TSIPsStateInPhase_Read* ARead) { return ARead->State() != shared; });
  // A value changed from 5 to 7 and back to 5 gives the old digest, so the factory answers the
  // object the read state got from it before. There is then no undo step, and the phases stay
  // unmarked even if FWaterModified was raised.
  if (!changes) return;
  TQvxObjectManager* fast = FObjectManagerForHighPerformanceMode;
  if (fast) fast->BeginHighPerformanceMode();
  TryFinally(
      [&] {
        // The list cannot be empty here, since any_of found at least one read state that differs.
        InSnapshot(FReadStatesList.front(), "Change staged values", [&] {
          for (TSIPsStateInPhase_Read* read : FReadStatesList) {
            if (fast) read->SetStateWithoutNotification(shared);
            else read->SetState(shared);
            TQvxBasePhase* phase = read->GetPhase();
            // A read state whose phase is gone still gets the new values; there is just no phase
            // to mark.
            if (!phase) continue;
            if (FWaterModified) phase->SetWaterModified(true);
            if (FStageModified) phase->SetStageModified(true);
          }
        });
      },
      [&] {
        // High-performance mode is left even when a read state throws, as the manager would
        // otherwise remain in it.
        if (fast) fast->EndHighPerformanceMode();
      });
}

// ---------------------------------------------------------------------------
// Modifier managers

TSIPsModifierManager::TSIPsModifierManager(QvxPtr<TSIPsModifier> ASIPsModifier) : FModifier(std::move(ASIPsModifier)) {
  if (!FModifier) throw EArgumentNilException("A modifier manager needs a modifier");
}

ISIPsModifierManagerRef TSIPsModifierManager::Create(QvxPtr<TSIPsModifier> ASIPsModifier) {
  return std::make_shared<TSIPsModifierManager>(std::move(ASIPsModifier));
}

ISIPsModifierManagerRef TSIPsModifierManager::Create(TSIPsStateInPhase_Read* AReadProps, TStateObjectFactory* AFactory,
                                                     TModifierCommitStyle AModifierCommitStyle,
                                                     TQvxObjectManager* AObjectManagerForHighPerformanceMode) {
  // Style and manager must agree, and this is checked before a modifier exists. Later the style is
  // not looked at again: the manager pointer alone selects the fast path in the commit.
  switch (AModifierCommitStyle) {
    case mcsNormal:
      if (AObjectManagerForHighPerformanceMode)
        throw Exception("Specified normal commit style, but an object manager for high performance mode was passed");
      break;
    case mcsHighPerformance:
      if (!AObjectManagerForHighPerformanceMode)
        throw Exception("Specified high-performance commit style, but no object manager was passed");
      break;
    default: throw Exception(Format("Unexpected commit style: %d", {static_cast<int>(AModifierCommitStyle)}));
  }
  QvxPtr<TSIPsModifier> modifier = TSIPsModifier::CreateFor(AReadProps, AFactory);
  modifier->SetObjectManagerForHighPerformanceMode(AObjectManagerForHighPerformanceMode);
  return Create(std::move(modifier));
}

// An exception leaving a destructor would end the program, so a failed commit is only logged. A
// caller that must know about the failure has to call CommitIfInProgress itself beforehand.
TSIPsModifierManager::~TSIPsModifierManager() {
  try {
    CommitIfInProgress();
  } catch (const std::exception& e) {
    LogInfoFmt("Commit of staged values failed: %s", {std::string(e.what())});
  } catch (...) {
    LogInfoText("Commit of staged values failed");
  }
}

void TSIPsModifierManager::CommitIfInProgress() {
  // Does nothing for a manager used just for reading or committed already, so an explicit commit
  // followed by the destructor commits once.
  if (FModifier && FModifier->TransactionMode() == tmInProgress) FModifier->CommitModifyTransaction();
}

void TSIPsModifierManager::EnsureTransactionStarted() {
  // After a commit no new transaction starts: later edits reach the working state but not the read
  // states, so further changes need a new manager.
  if (FModifier->TransactionMode() == tmNotStarted) FModifier->BeginModifyTransaction();
}

TQvxIntrinsicProperty* TSIPsModifierManager::GetIP_Read(const std::string& AIPName) {
  // Reads come from the working state, so they show edits that are not committed yet.
  return FModifier->GetIntrinsicPropertyByName(AIPName);
}

TQvxIntrinsicProperty* TSIPsModifierManager::GetIP_Read(int AIPIndex) {
  return FModifier->GetIntrinsicPropertyByIndex(AIPIndex);
}

TQvxIntrinsicProperty* TSIPsModifierManager::GetIP_Write(const std::string& AIPName) {
  // The caller changes the property after this returns, so the transaction must be open already;
  // otherwise the destructor would skip the commit and the edits would be lost.
  EnsureTransactionStarted();
  return GetIP_Read(AIPName);
}

TQvxIntrinsicProperty* TSIPsModifierManager::GetIP_Write(int AIPIndex) {
  EnsureTransactionStarted();
  return GetIP_Read(AIPIndex);
}

TQvxIntrinsicPropertyList* TSIPsModifierManager::GetIntrinsicProperties_Read() {
  return FModifier->GetWorkingIntrinsicProperties();
}

TQvxIntrinsicPropertyList* TSIPsModifierManager::GetIntrinsicProperties_Write() {
  EnsureTransactionStarted();
  return GetIntrinsicProperties_Read();
}

int TSIPsModifierManager::GetIntrinsicPropertiesCount() { return FModifier->GetIntrinsicPropertiesCount(); }

TSIPsState* TSIPsModifierManager::GetInternalStateObject_Write() {
  EnsureTransactionStarted();
  return FModifier->State();
}

void TSIPsModifierManager::SetStateDirectly(TSIPsState* AState, bool APerformStateIPChangedEvents) {
  // The given state also passes through the factory at commit, so the read states receive the
  // factory's copy. The modifier does not own it, so the caller must keep it alive until then.
  EnsureTransactionStarted();
  FModifier->SetStateDirectly(AState, APerformStateIPChangedEvents);
}

// ---------------------------------------------------------------------------
// Per-phase lists

QvxPtr<TQvxObject> TSIPsStateInPhaseListClass::Create(TQvxObjectManager* AObjectManager, bool AOwnsObjects) const {
  return TQvxObject::Construct(*this, [AObjectManager, AOwnsObjects](TQvxObject& o) {
    static_cast<TSIPsStateInPhaseList_Read&>(o).ConstructCreateList(AObjectManager, AOwnsObjects);
  });
}

void TSIPsStateInPhaseList_Read::ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) {
  FUniqueIDDeferred = true;
  ConstructCreate(AObjectManager);
  FOwnsObjects = AOwnsObjects;
}

int TSIPsStateInPhaseList_Read::GetPhaseIndex(const TQvxBasePhase* APhase) {
  // A missing phase gives -1, which the callers treat as having no slot: SetSIPs throws, lookup
  // and removal simply return.
  return APhase ? APhase->Identifier() : -1;
}

TSIPsStateInPhase_Read* TSIPsStateInPhaseList_Read::GetItem(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  // The answer can be null, as slots between used phase numbers are empty.
  return FList[static_cast<std::size_t>(AIndex)];
}

void TSIPsStateInPhaseList_Read::freeEntry(TSIPsStateInPhase_Read* AEntry, bool AWithUndo) {
  if (AWithUndo) AEntry->FreeWithUndo();
  else AEntry->Free();
}

TSIPsStateInPhase_Read* TSIPsStateInPhaseList_Read::SetSIPs(TStagedUserFeature_Virtual* AStagedUserFeature,
                                                            TQvxBasePhase* APhase) {
  const int index = GetPhaseIndex(APhase);
  if (index < 0) throw EArgumentOutOfRangeException(Format("No phase index for staged values: %d", {index}));
  TSIPsStateInPhase_Read* result = nullptr;
  InSnapshot(this, "Add staged values of a phase", [&] {
    const auto slot = static_cast<std::size_t>(index);
    // With two slots and phase number 5 the list grows to six: slots 2 to 4 are null and the new
    // entry goes into slot 5.
    if (slot >= FList.size()) FList.resize(slot + 1, nullptr);
    if (FOwnsObjects)
      if (TSIPsStateInPhase_Read* old = std::exchange(FList[slot], nullptr)) freeEntry(old, true);
    FList[slot] = TSIPsStateInPhase_Read::CreateFor(AStagedUserFeature, APhase).release();
    result = FList[slot];
  });
  return result;
}

TSIPsStateInPhase_Read* TSIPsStateInPhaseList_Read::GetByPhase_Read(const TQvxBasePhase* APhase) const {
  if (!APhase || APhase->IsFreedOrBeingDestroyed()) return nullptr;
  const int index = GetPhaseIndex(APhase);
  if (index < 0 || index >= Count()) return nullptr;
  TSIPsStateInPhase_Read* entry = FList[static_cast<std::size_t>(index)];
  if (!entry) return nullptr;
  const TQvxBasePhase* owner = entry->GetPhase();
  if (owner == APhase) return entry;
  // An entry left by a deleted phase (whose number a new phase took) is no entry
  // of this phase; only an entry of another live phase is out of place.
  if (!owner || NoExceptionOnUnexpectedPhase().load()) return nullptr;
  throw Exception(Format("Found unexpected phase at index %d!", {index}));
}

QvxPtr<TSIPsModifier> TSIPsStateInPhaseList_Read::CreateSIPsModifier(const TQvxBasePhase* APhase,
                                                                     TStateObjectFactory* AFactory) const {
  return TSIPsModifier::CreateFor(GetByPhase_Read(APhase), AFactory);
}

void TSIPsStateInPhaseList_Read::RemoveByPhase(const TQvxBasePhase* APhase, bool AAllowUndo) {
  RemoveByPhaseIndex(GetPhaseIndex(APhase), AAllowUndo);
}

void TSIPsStateInPhaseList_Read::RemoveByPhaseIndex(int APhaseIndex, bool AAllowUndo) {
  if (APhaseIndex < 0 || APhaseIndex >= Count()) return;
  // Slots are emptied, not closed up, because the index is the phase number. In an owning list [A,
  // null, B], removing index 2 leaves [A], as trailing nulls are cut off; removing index 0 instead
  // leaves [null, null, B].
  const auto remove = [&] {
    if (FOwnsObjects)
      if (TSIPsStateInPhase_Read* entry = std::exchange(FList[static_cast<std::size_t>(APhaseIndex)], nullptr))
        freeEntry(entry, AAllowUndo);
    while (!FList.empty() && !FList.back()) FList.pop_back();
  };
  if (AAllowUndo) InSnapshot(this, "Remove staged values of a phase", remove);
  else remove();
}

void TSIPsStateInPhaseList_Read::RemoveSIPsForDeletedPhases(bool AAllowUndo) {
  const auto remove = [&] {
    const int count = Count();
    // Each removal may cut trailing slots off, so the current count is tested as well as the
    // initial one; otherwise the index could run past the end.
    for (int i = 0; i < count && i < Count(); ++i)
      if (TSIPsStateInPhase_Read* entry = FList[static_cast<std::size_t>(i)])
        if (!entry->GetPhase()) RemoveByPhaseIndex(i, AAllowUndo);
  };
  if (AAllowUndo) InSnapshot(this, "Remove staged values of deleted phases", remove);
  else remove();
}

void TSIPsStateInPhaseList_Read::Clear() {
  InSnapshot(this, "Clear staged values", [&] {
    // During a revert just the pointers are dropped: DoAssign calls this before taking over the
    // source's pointers, and those may name the very same entries.
    if (FOwnsObjects && !RevertOperationInProgress())
      for (auto it = FList.rbegin(); it != FList.rend(); ++it)
        if (TSIPsStateInPhase_Read* entry = std::exchange(*it, nullptr)) freeEntry(entry, true);
    FList.clear();
  });
}

void TSIPsStateInPhaseList_Read::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (auto* source = dynamic_cast<TSIPsStateInPhaseList_Read*>(ASource)) {
    // Overwriting the vector without this would lose the list's own entries unfreed. What follows
    // copies pointers; the entries are not cloned.
    Clear();
    FList = source->FList;
  }
}

void TSIPsStateInPhaseList_Read::_Destroy() {
  // Plain Free, without undo, and before the inherited part; a list that does not own its entries
  // just forgets them.
  if (FOwnsObjects)
    for (TSIPsStateInPhase_Read* entry : FList)
      if (entry) entry->Free();
  FList.clear();
  inherited::_Destroy();
}

bool TSIPsStateInPhaseList_Read::TEnumeratorAll::MoveNext() {
  // Keeps the index at the end: with two slots, the call from index 1 moves to 2 and answers
  // false, and a further call stops here without counting on.
  if (FIndex >= FList->Count()) return false;
  ++FIndex;
  return FIndex < FList->Count();
}

// May be null for an empty slot, and raises the list error unless the last MoveNext answered true.
TSIPsStateInPhase_Read* TSIPsStateInPhaseList_Read::TEnumeratorAll::Current() const { return FList->GetItem(FIndex); }

bool TSIPsStateInPhaseList_Read::TEnumeratorExplicitlyDefined::MoveNext() {
  // Passes over empty slots and over entries whose phase no longer resolves, so Current is not
  // null after a true answer.
  while (TEnumeratorAll::MoveNext())
    if (TSIPsStateInPhase_Read* entry = Current())
      if (entry->GetPhase()) return true;
  return false;
}

void InitializeSIPsStates() {
  // The setting is read here once, so changing it later has no effect until this runs again. When
  // it is on, GetByPhase_Read answers null for an entry of another live phase and does not throw.
  NoExceptionOnUnexpectedPhase().store(GetHiddenSetting("NO_EXCEPTION_ON_UNEXPECTED_PHASE_IN_SIPS"));
}

}  // namespace qvx
