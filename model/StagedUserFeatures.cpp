/*
 * Holds the values of a staged feature: one phaseless set, FOriginalSIPsState, and a list of sets
 * per phase. Reads go through GetSIPsInPhase_Read, which creates or resynchronises a set when
 * needed and fills it by ReinitializeProperties from the nearest ancestor's set or from a source
 * feature. Writes go through a modifier manager and are committed at the end. The wrappers are the
 * feature's own properties and pass their work on to these sets. The first source reference
 * decides the feature class, and with it the staged declarations, so a source must be added before
 * the sets can be used.
 */
#include "model/StagedUserFeatures.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "model/AccessStrategyIP_Model.h"
#include "model/DesignApproaches.h"
#include "model/ModelUserFeatures.h"
#include "model/QvxPhases.h"
#include "model/ServerTypeNameRegistry.h"
#include "model/StagedUserFeatureTools.h"
#include "objects/QvxObjectManager.h"

namespace qvx {

namespace staged_user_features_detail {

// Returned by reference, so that the callers can fill the pointer on first use and reset it at
// unit end.
std::unique_ptr<TStagedUserFeaturesGlobalState>& DefaultGlobalState() {
  static std::unique_ptr<TStagedUserFeaturesGlobalState> state;
  return state;
}

// Fills through the manager, then commits; a failure of the filling still
// commits what was written (and passes on; a failure of that commit is dropped
// in favour of the first).
template <class Fill>
void FillAndCommit(const ISIPsModifierManagerRef& AManager, Fill&& AFill) {
  try {
    AFill();
  } catch (...) {
    try {
      AManager->CommitIfInProgress();
    } catch (...) {}
    throw;
  }
  AManager->CommitIfInProgress();
}

// No list and an empty list mean opposite things: null lets every name pass, an empty list none.
// ResyncSIPsOfPhaseWithoutSettings relies on this. Names are compared without regard to letter
// case.
bool NamePasses(const std::vector<std::string>* ANames, const std::string& AName) {
  if (!ANames) return true;
  return std::any_of(ANames->begin(), ANames->end(), [&](const std::string& n) { return SameTextAscii(n, AName); });
}

std::string PhaseName(const TQvxBasePhase* APhase) { return APhase ? APhase->Name() : std::string(); }

}  // namespace staged_user_features_detail

using namespace staged_user_features_detail;

// ---------------------------------------------------------------------------
// Global state

TStagedUserFeaturesGlobalState::TStagedUserFeaturesGlobalState()
    : FStagedIPDeclarations(std::make_unique<TStagedIPDeclarationListCache>()),
      FStagedStates(std::make_unique<TStateObjectFactory>(true)) {}

// The value sets go first: their properties point into the declaration lists.
TStagedUserFeaturesGlobalState::~TStagedUserFeaturesGlobalState() {
  FStagedStates.reset();
  FStagedIPDeclarations.reset();
}

void TStagedUserFeaturesGlobalState::RemoveOrphanedSUFStates(const std::vector<TSIPsState*>& AAllLiveStates) {
  // A vector of derived pointers does not convert to a vector of base pointers, so a new one is
  // built element by element.
  FStagedStates->RemovedOrphanedFlyweights(std::vector<TStateObject*>(AAllLiveStates.begin(), AAllLiveStates.end()));
}

TStagedUserFeaturesGlobalState* DefaultStagedUserFeaturesGlobalState() {
  auto& state = DefaultGlobalState();
  // Made on first request; a call after FinalizeStagedUserFeatures would build a new, empty state.
  if (!state) state = std::make_unique<TStagedUserFeaturesGlobalState>();
  return state.get();
}

// ---------------------------------------------------------------------------
// Wrappers

TStagedUserFeature* TIPStagedWrapper::StagedOwner() const { return dynamic_cast<TStagedUserFeature*>(Owner()); }

// Reading through here can create the set of the phase, because the owner looks it up with
// GetSIPsInPhase_Read.
TQvxIntrinsicProperty* TIPStagedWrapper::GetPropForPhase_Read(TQvxBasePhase* APhase) const {
  TStagedUserFeature* owner = StagedOwner();
  return owner ? owner->GetStagedIntrinsicPropertyByName_Read(Name(), APhase) : nullptr;
}

TQvxIntrinsicProperty* TIPStagedWrapper::GetPropForPhaseIfInitialized_Read(TQvxBasePhase* APhase) const {
  TStagedUserFeature* owner = StagedOwner();
  // With a phase, the property is given only if that phase has an entry of its own with a state.
  // This check is what keeps the call below from creating one.
  if (!owner || (APhase && !owner->PropsAlreadyExplicitlyDefinedFor(APhase))) return nullptr;
  return GetPropForPhase_Read(APhase);
}

TQvxIntrinsicProperty* TIPStagedWrapper::GetPropForPhaseWithoutForcedInitialization_Read(TQvxBasePhase* APhase) const {
  TStagedUserFeature* owner = StagedOwner();
  return owner ? owner->GetStagedIPOfType<TQvxIntrinsicProperty>(Name(), APhase) : nullptr;
}

// The class comes from the staged declaration and not from a value, so it is known before any set
// has been filled.
const TQvxIntrinsicPropertyClass* TIPStagedWrapper::GetContainedIntrinsicPropClass() const {
  TStagedUserFeature* owner = StagedOwner();
  TStagedIPDeclarationList* declarations = owner ? owner->GetStagedIPDeclarations() : nullptr;
  TStagedIPDeclaration* staged = declarations ? declarations->GetStagedDeclarationByName(Name()) : nullptr;
  return staged ? staged->StagedDeclaration()->PropClass() : nullptr;
}

// AIP only tells which feature to compare with; the property is looked up there under this
// wrapper's name. The result is false if AIP belongs to no staged feature or if either side has no
// such property.
bool TIPStagedWrapper::HasSameValueInPhaseAs(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const {
  auto* other = AIP ? dynamic_cast<TStagedUserFeature*>(AIP->Owner()) : nullptr;
  TQvxIntrinsicProperty* mine = GetPropForPhase_Read(APhase);
  TQvxIntrinsicProperty* theirs = other ? other->GetStagedIntrinsicPropertyByName_Read(Name(), APhase) : nullptr;
  return mine && theirs && mine->HasSameValueAs(theirs);
}

// One explicitly defined phase that publishes the property is enough. The phaseless set is not
// asked, so a feature without phase entries publishes nothing through its wrappers.
bool TIPStagedWrapper::GetIsPublished() const {
  TStagedUserFeature* owner = StagedOwner();
  if (!owner) return false;
  const TStagedUserFeatureDefinedPhasesIterator phases(owner);
  for (int i = 0; i < phases.GetDefinedPhasesCount(); ++i)
    if (TQvxIntrinsicProperty* property = GetPropForPhaseWithoutForcedInitialization_Read(phases.GetPhase(i)))
      if (property->IsPublished()) return true;
  return false;
}

// Saving, loading, comparing and the test for emptiness have no phase argument, so they work on
// the phaseless set. Null before that set exists or when it has no property of this name.
TQvxIntrinsicProperty* TIPStagedWrapper::phaselessProperty() const {
  TStagedUserFeature* owner = StagedOwner();
  TSIPsStateInPhase_Read* phaseless = owner ? owner->OriginalSIPsState() : nullptr;
  return phaseless ? phaseless->GetIntrinsicPropertyByName(Name()) : nullptr;
}

bool TIPStagedWrapper::SaveValue(TVarRec& AVarRec) const {
  TQvxIntrinsicProperty* property = phaselessProperty();
  return property ? property->SaveValue(AVarRec) : inherited::SaveValue(AVarRec);
}

int TIPStagedWrapper::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  TQvxIntrinsicProperty* property = phaselessProperty();
  // Without a phaseless property the two values count as equal.
  return property ? property->CompareValues(ALeftValue, ARightValue) : 0;
}

bool TIPStagedWrapper::HasSameValueAs(TQvxIntrinsicProperty* AOtherIntrinsicProperty) const {
  TQvxIntrinsicProperty* property = phaselessProperty();
  // Another wrapper is replaced by its own phaseless property, so that two values are compared and
  // not a value with a wrapper.
  if (auto* wrapper = dynamic_cast<TIPStagedWrapper*>(AOtherIntrinsicProperty))
    AOtherIntrinsicProperty = wrapper->phaselessProperty();
  return property && AOtherIntrinsicProperty && property->HasSameValueAs(AOtherIntrinsicProperty);
}

bool TIPStagedWrapper::IsEmpty() const {
  TQvxIntrinsicProperty* property = phaselessProperty();
  return !property || property->IsEmpty();
}

bool TIPStagedWrapper::LoadValue(const TVarRec& AVarRec) {
  TStagedUserFeature* owner = StagedOwner();
  // Without a phaseless set there is nowhere to load into, and the load reports failure.
  if (!owner || !owner->OriginalSIPsState()) return false;
  ISIPsModifierManagerRef manager = owner->CreateSIPsModifierManagerFor(nullptr);
  bool loaded = false;
  FillAndCommit(manager, [&] {
    // The value goes into the writable copy of the manager and reaches the set with the commit.
    // The commit also runs when the property is missing or refuses the value; the caller sees that
    // in the result.
    TQvxIntrinsicProperty* property = manager->GetIP_Write(Name());
    loaded = property && property->LoadValue(AVarRec);
  });
  return loaded;
}

// ---------------------------------------------------------------------------
// Construction and sources

bool TStagedUserFeature::CanBeAppliedTo(const TQvxUserFeatureClass&, TQvxObservableObject*,
                                        TQvxUserFeature*& AConflictingFeature) {
  // Each feature class is accepted here, and the out parameter is cleared so that no earlier value
  // looks like a conflict.
  AConflictingFeature = nullptr;
  return true;
}

// Runs the action with the manager's revert locked and unlocks it even if the action throws. A
// feature without an object manager runs the action as it is.
template <class Action>
void TStagedUserFeature::withRevertLocked(Action&& AAction) {
  TQvxObjectManager* manager = ObjectManager();
  if (manager) manager->LockRevert();
  TryFinally(std::forward<Action>(AAction), [&] {
    if (manager) manager->UnlockRevert();
  });
}

void TStagedUserFeature::ConstructCreateParentable(TQvxObjectManager* AObjectManager, TQvxObservableObject* AParent) {
  inherited::ConstructCreateParentable(AObjectManager, AParent);
  TStagedUserFeaturesGlobalState* own =
      AObjectManager ? AObjectManager->GetGlobalState<TStagedUserFeaturesGlobalState>() : nullptr;
  // A state registered with the object manager goes before the process-wide default. The feature
  // keeps a plain pointer and does not free it.
  FGlobalState = own ? own : DefaultStagedUserFeaturesGlobalState();
  // The lists live and die with the feature: their creation is no undo step.
  withRevertLocked([&] {
    // Ownership passes to the feature as raw pointers; _Destroy frees them.
    FSourceFeatureReferences = TQvxUserFeatureReferenceList::Create(AObjectManager, true).release();
    FSIPsStateInPhaseList_Read = TSIPsStateInPhaseList_Read::Create(AObjectManager, true).release();
  });
}

void TStagedUserFeature::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  // The copy takes its staged declarations from the same cache as its source.
  if (auto* source = dynamic_cast<TStagedUserFeature*>(ASource)) FGlobalState = source->FGlobalState;
}

// Each member is set to null before its object is freed, so code running during the Free, such as
// GetParentFeature, meets null and not a half-destroyed list. The observer goes first because its
// callback uses this feature.
void TStagedUserFeature::_Destroy() {
  FSubfeatureObserver.reset();
  if (FSourceFeatureReferences) std::exchange(FSourceFeatureReferences, nullptr)->Free();
  if (FSIPsStateInPhaseList_Read) std::exchange(FSIPsStateInPhaseList_Read, nullptr)->Free();
  if (FOriginalSIPsState) std::exchange(FOriginalSIPsState, nullptr)->Free();
  inherited::_Destroy();
}

// A feature already referenced is refused with false. The structure depends on the first reference
// alone, so it is rebuilt when the count becomes 1 and not for later sources. The renaming is tied
// to that rebuild: adding a second source leaves the name as it was, even with
// ARenameBasedOnSourceRefs.
bool TStagedUserFeature::AddSourceFeature(TQvxUserFeature* AUserFeature, bool ARebuildInternalStructure,
                                          bool ARenameBasedOnSourceRefs) {
  if (HasSourceFeature(AUserFeature)) return false;
  FSourceFeatureReferences->Add(AUserFeature);
  if (ARebuildInternalStructure && FSourceFeatureReferences->Count() == 1) {
    RebuildInternalStructure();
    if (ARenameBasedOnSourceRefs) SetNameBasedOnSourceRefs();
  }
  return true;
}

bool TStagedUserFeature::DeleteInvalidSourceFeatures(bool ARebuildInternalStructure) {
  const bool deleted = FSourceFeatureReferences->DeleteInvalidFeatures();
  // Rebuilding and renaming depend on the argument and not on whether a reference was deleted.
  if (ARebuildInternalStructure) {
    RebuildInternalStructure();
    SetNameBasedOnSourceRefs();
  }
  return deleted;
}

void TStagedUserFeature::RebuildInternalStructure() {
  // The wrappers were made from the declarations of the former source class and have to go before
  // the class changes.
  FreeIntrinsicPropertyList();
  TQvxUserFeature* parent = GetParentFeature();
  // Without a parent the remembered source class stays, so declarations can still be found for
  // sets that exist already.
  if (!parent) return;
  FSourceFeatureClass = &parent->FeatureClassType();
  // An existing phaseless set is kept with its values; a rebuild creates one just once.
  if (FOriginalSIPsState) return;
  withRevertLocked([&] {
    FOriginalSIPsState = TSIPsStateInPhase_Read::CreateFor(this, nullptr).release();
    FOriginalSIPsState->SetOnSIPsChanged(true);
  });
}

bool TStagedUserFeature::HasSourceFeature(const TQvxUserFeature* AUserFeature) {
  return FSourceFeatureReferences->ContainsReferenceTo(AUserFeature);
}

const TUserFeatureVector& TStagedUserFeature::EnumerateSourceUFs() {
  return FSourceFeatureReferences->GetSourceUserFeatures();
}

// The first reference stands for the source of the whole feature. The null check is needed because
// _Destroy clears the list pointer before the base class is done.
TQvxUserFeature* TStagedUserFeature::GetParentFeature() {
  if (!FSourceFeatureReferences || FSourceFeatureReferences->Count() == 0) return nullptr;
  TQvxUserFeatureReference* first = FSourceFeatureReferences->GetItem(0);
  return first ? first->GetSourceFeature() : nullptr;
}

// One living source is enough to make the answer false. A feature with no references at all counts
// as an orphan.
bool TStagedUserFeature::GetIsOrphan() {
  for (int i = 0; i < FSourceFeatureReferences->Count(); ++i)
    if (TQvxUserFeatureReference* reference = FSourceFeatureReferences->GetItem(i))
      if (TQvxUserFeature* feature = reference->GetSourceFeature())
        if (!feature->IsFreedOrBeingDestroyed()) return false;
  return true;
}

std::string TStagedUserFeature::GetObjectTypeNameOfParent() {
  TQvxUserFeature* parent = GetParentFeature();
  return parent ? parent->ClassType().GetObjectTypeName() : std::string();
}

// Works from the remembered class and not from the parent feature, so it still answers after the
// source is gone. Null before the first rebuild and for source classes that are not model classes.
const TModelUserFeatureClass* TStagedUserFeature::modelParentClass() {
  return dynamic_cast<const TModelUserFeatureClass*>(FSourceFeatureClass);
}

// ---------------------------------------------------------------------------
// Finding the set of a phase

bool TStagedUserFeature::CanPhaseHaveOwnStagedSettings(const TQvxBasePhase* APhase) {
  // No phase means the phaseless set, which may hold settings at all times. A safety phase without
  // stage settings of its own qualifies only while the safety switch is on.
  return !APhase || APhase->HasOwnStageSettings() || (IsSafetySwitchOn() && APhase->IsSafety());
}

// The nearest ancestor with an entry wins, and the phaseless set ends the chain. With phases A, B
// below A and C below B and an entry for A alone, C inherits from A. Without a phase there is
// nothing to inherit from, hence null.
TSIPsStateInPhase_Read* TStagedUserFeature::GetInheritedSIPs_Read(TQvxBasePhase* APhase) {
  if (!APhase) return nullptr;
  for (TQvxBasePhase* phase = APhase->ParentPhase(); phase; phase = phase->ParentPhase())
    if (TSIPsStateInPhase_Read* read = FSIPsStateInPhaseList_Read->GetByPhase_Read(phase)) return read;
  return FOriginalSIPsState;
}

// A pure lookup that creates and fills nothing. The returned set may lack a state, which callers
// test with HasState.
TSIPsStateInPhase_Read* TStagedUserFeature::GetExplicitOrInheritedSIPs_Read(TQvxBasePhase* APhase,
                                                                            bool AFallBackToInherited) {
  if (!APhase) return FOriginalSIPsState;
  TSIPsStateInPhase_Read* read = FSIPsStateInPhaseList_Read->GetByPhase_Read(APhase);
  if (!read && AFallBackToInherited) read = GetInheritedSIPs_Read(APhase);
  return read;
}

TQvxUserFeature* TStagedUserFeature::GetBestSourceFeature() {
  TQvxUserFeature* parent = GetParentFeature();
  auto* model = dynamic_cast<TModelUserFeature*>(parent);
  // A source that is no model feature has no class method to choose by, so the first reference is
  // taken.
  if (!model || FSourceFeatureReferences->Count() == 0) return parent;
  return model->ModelFeatureClassType().GetBestSourceForStagedInitialization(resolvedSources());
}

// References that no longer resolve appear as null in the list and are dropped, so the model class
// methods get real features.
TUserFeatureVector TStagedUserFeature::resolvedSources() {
  TUserFeatureVector resolved;
  for (TQvxUserFeature* feature : FSourceFeatureReferences->GetSourceUserFeatures())
    if (feature) resolved.push_back(feature);
  return resolved;
}

// The result is either a read state or a feature, and callers tell them apart by dynamic_cast. A
// phase takes the set it inherits. The source features serve the phaseless set, and also an
// initial phase that has no set above it; other phases without an ancestor set are an error.
TObject* TStagedUserFeature::GetInitializationSource(TQvxBasePhase* APhase) {
  if (APhase) {
    if (TSIPsStateInPhase_Read* read = GetInheritedSIPs_Read(APhase)) {
      // The phaseless set has to be filled before a phase copies from it. The nested call comes
      // back to this method without a phase and goes straight to the source feature, so the
      // recursion ends there.
      if (!read->HasState()) ForceInitializationFor(nullptr);
      return read;
    }
  }
  if (!APhase || dynamic_cast<TQvxInitialPhase*>(APhase)) return GetBestSourceFeature();
  throw Exception(Format("Did not expect having no ancestor props for phase %s", {PhaseName(APhase)}));
}

// The main way to a phase's set. A phase with own settings gets its entry, created and filled on
// first request. A phase without them is resynchronised with its ancestor on each call, so even a
// read may write. The result can be null during a revert, which callers have to expect.
TSIPsStateInPhase_Read* TStagedUserFeature::GetSIPsInPhase_Read(TQvxBasePhase* APhase) {
  if (!APhase) return FOriginalSIPsState;
  TQvxBasePhase* phase = APhase;
  TQvxBasePhase* child = APhase;
  if (!phase->HasOwnStageSettings()) {
    ResetPropsForPhaseWithoutSettings(phase);
    // Outside a revert the reset above has just provided an entry, and the loop stops at once.
    // During a revert no entry is made, and the nearest ancestor with an entry answers; child
    // remembers the phase below the point reached.
    while (phase && !FSIPsStateInPhaseList_Read->GetByPhase_Read(phase)) {
      child = phase;
      phase = phase->ParentPhase();
    }
  }
  if (phase)
    if (TSIPsStateInPhase_Read* read = FSIPsStateInPhaseList_Read->GetByPhase_Read(phase)) return read;
  // Creating a set now would interfere with the state being restored, so the caller gets null.
  if (RevertOperationInProgress()) return nullptr;
  TObject* source = GetInitializationSource(child);
  if (child->HasOwnStageSettings()) return InitializeSIPsForPhase(source, child);
  // A phase without own settings may use an ancestor's set directly, but it cannot use a feature
  // as its set.
  if (auto* read = dynamic_cast<TSIPsStateInPhase_Read*>(source)) return read;
  throw Exception(
      Format("Expected staged intrinsic properties, but found %s as ancestor.\r\n"
             "This probably indicates some invalid condition (e.g. an initial phase that has no own "
             "settings).",
             {source ? source->ClassName() : std::string("nil")}));
}

// ---------------------------------------------------------------------------
// Filling sets

ISIPsModifierManagerRef TStagedUserFeature::CreateFastManagerFor(TSIPsStateInPhase_Read* AReadState) {
  // The high performance mode takes the object manager as an argument; a feature without one uses
  // the normal mode.
  TQvxObjectManager* manager = ObjectManager();
  return TSIPsModifierManager::Create(AReadState, GetStateFactory(), manager ? mcsHighPerformance : mcsNormal, manager);
}

void TStagedUserFeature::SIPsStateChanged(TObject*) { NotifyObserversOfChange(); }

TSIPsStateInPhase_Read* TStagedUserFeature::CreateSIPsForPhase(TQvxBasePhase* APhase) {
  TSIPsStateInPhase_Read* read = FSIPsStateInPhaseList_Read->SetSIPs(this, APhase);
  read->SetOnSIPsChanged(true);
  return read;
}

TSIPsStateInPhase_Read* TStagedUserFeature::InitializeSIPsForPhase(TObject* ASource, TQvxBasePhase* APhase) {
  // The entry is in the list before it is filled. If the filling fails, the entry stays there with
  // the values written so far, and the error passes on.
  TSIPsStateInPhase_Read* read = CreateSIPsForPhase(APhase);
  const ISIPsModifierManagerRef manager = CreateFastManagerFor(read);
  FillAndCommit(manager,
                [&] { ReinitializePropertiesInHighPerformanceMode(ASource, manager, APhase, false, nullptr); });
  return read;
}

void TStagedUserFeature::ResyncSIPsOfPhaseWithoutSettings(TObject* ASource, TSIPsStateInPhase_Read* ASIPs,
                                                          TQvxBasePhase* APhase) {
  const ISIPsModifierManagerRef manager = CreateFastManagerFor(ASIPs);
  // Without a model class nothing is resynchronised (the list stays empty);
  // a safety phase keeps the values that may change in safety.
  std::vector<std::string> names;
  if (const TModelUserFeatureClass* modelClass = modelParentClass()) {
    const bool safety = IsSafetySwitchOn() && APhase && APhase->IsSafety();
    for (int i = 0; i < ASIPs->GetIntrinsicPropertiesCount(); ++i) {
      TQvxIntrinsicProperty* property = ASIPs->GetIntrinsicPropertyByIndex(i);
      // These values may differ from the ancestor's on purpose, so their names are kept out of the
      // list and the copy below does not touch them.
      if (safety && modelClass->PropertyCanChangeInSafety(property)) continue;
      names.push_back(property->Name());
    }
  }
  // The address of the list is passed even when it is empty, since null would stand for all
  // properties.
  FillAndCommit(manager, [&] { ReinitializePropertiesInHighPerformanceMode(ASource, manager, APhase, false, &names); });
}

// A phase without own settings mirrors the set it inherits. GetSIPsInPhase_Read calls this at each
// read of such a phase, so a change in the ancestor shows at the next read without any
// notification between the phases.
void TStagedUserFeature::ResetPropsForPhaseWithoutSettings(TQvxBasePhase* APhase) {
  // Nothing is made during a revert.
  if (!APhase || APhase->HasOwnStageSettings() || RevertOperationInProgress()) return;
  TObject* source = GetInitializationSource(APhase);
  if (TSIPsStateInPhase_Read* entry = FSIPsStateInPhaseList_Read->GetByPhase_Read(APhase)) {
    ResyncSIPsOfPhaseWithoutSettings(source, entry, APhase);
    return;
  }
  // A new entry takes all properties, also those that may change in safety; later
  // resynchronisations leave these alone.
  TSIPsStateInPhase_Read* read = CreateSIPsForPhase(APhase);
  const ISIPsModifierManagerRef manager = CreateFastManagerFor(read);
  FillAndCommit(manager, [&] { ReinitializePropertiesInHighPerformanceMode(source, manager, APhase, false, nullptr); });
}

void TStagedUserFeature::ResetPropsForPhaseWithoutSettingsAndNotify(TQvxBasePhase* APhase) {
  ResetPropsForPhaseWithoutSettings(APhase);
  NotifyObserversOfChange();
}

void TStagedUserFeature::ReinitializePropertiesInHighPerformanceMode(
    TObject* ASourceObject_Read, const ISIPsModifierManagerRef& AManager, TQvxBasePhase* APhase, bool AKeepActive,
    const std::vector<std::string>* ASpecificIntrPropNames) {
  // Wraps ReinitializeProperties in the manager's high performance mode and leaves that mode also
  // on an error. Without a manager the filling runs directly.
  TQvxObjectManager* manager = ObjectManager();
  if (manager) manager->BeginHighPerformanceMode();
  TryFinally([&] { ReinitializeProperties(ASourceObject_Read, AManager, APhase, AKeepActive, ASpecificIntrPropNames); },
             [&] {
               if (manager) manager->EndHighPerformanceMode();
             });
}

// Fills the writable set of AManager from a source feature or from a read state, without
// committing; the caller commits. Each property whose name passes is copied from the source
// property of the same name. Names the source lacks are an error, except for Active and CutObject,
// which exist in staged mode only and get their values by rules of their own. The adjustments of
// the model class follow at the end.
void TStagedUserFeature::ReinitializeProperties(TObject* ASourceObject_Read, const ISIPsModifierManagerRef& AManager,
                                                TQvxBasePhase* APhase, bool AKeepActive,
                                                const std::vector<std::string>* ASpecificIntrPropNames) {
  const bool initialPhase = dynamic_cast<TQvxInitialPhase*>(APhase) != nullptr;
  const bool phaselessFromFeature = !APhase && dynamic_cast<TQvxUserFeature*>(ASourceObject_Read) != nullptr;
  // A feature source answers its own properties; a read state those of its set.
  auto* sourceFeature = dynamic_cast<TQvxObservableObject*>(ASourceObject_Read);
  auto* sourceRead = dynamic_cast<TSIPsStateInPhase_Read*>(ASourceObject_Read);
  TModelUserFeature* model = dynamic_cast<TModelUserFeature*>(ASourceObject_Read);
  // A read state is no feature, so the model class is taken from the parent feature. If the source
  // is a feature but no model feature, model stays null and the adjustments at the end are
  // skipped.
  if (!model && !sourceFeature) model = dynamic_cast<TModelUserFeature*>(GetParentFeature());
  const TModelUserFeatureClass* modelClass = model ? &model->ModelFeatureClassType() : nullptr;
  const auto sourceProperty = [&](const std::string& AName) -> TQvxIntrinsicProperty* {
    if (sourceFeature) return sourceFeature->GetIntrinsicPropertyByName(AName);
    return sourceRead ? sourceRead->GetIntrinsicPropertyByName(AName) : nullptr;
  };
  // The model class decides from the sources when values first come into the feature: for an
  // initial phase, or for the phaseless set filled from a feature. In other cases, or without a
  // model class, a new Active starts as true.
  const auto setActive = [&](TQvxIntrinsicProperty* AActive) {
    auto* active = dynamic_cast<TIPBoolean*>(AActive);
    if (!active) return;
    if (modelClass && (initialPhase || phaselessFromFeature))
      active->SetValue(modelClass->ShouldInitializeStagedModeAsActive(resolvedSources()));
    else active->SetValue(true);
  };

  TQvxIntrinsicPropertyList* target = AManager->GetIntrinsicProperties_Write();
  for (int i = 0; target && i < target->Count(); ++i) {
    TQvxIntrinsicProperty* property = target->GetItem(i);
    const std::string name = property->Name();
    // Derived properties are left out and keep whatever they have.
    if (!NamePasses(ASpecificIntrPropNames, name) || property->IsDerived()) continue;
    // In a phase the design approach belongs to the phase and not to the source, so it is taken
    // from there even if the source has a value. Without a phase the property is copied like the
    // others.
    if (APhase && SameTextAscii(name, "DesignApproach")) {
      if (auto* reference = dynamic_cast<TIPQvxObject*>(property)) reference->SetValue(APhase->DesignApproach());
      continue;
    }
    if (TQvxIntrinsicProperty* source = sourceProperty(name)) {
      // The Name is passed over without an error; the staged feature has a name of its own.
      if (!SameTextAscii(name, "Name")) {
        // The strategy is remembered and set again after the copy, so the staged property never
        // ends up with the access strategy of its source.
        const TAccessStrategyIPClass strategy = property->AccessStrategyClass();
        property->AssignEssentialStateOnly_NoRevert(source);
        property->SetAccessStrategyClass(strategy);
      }
      continue;
    }
    // Reached when the source has no Active of its own, as is the case for a feature class without
    // one; a read state that has it was copied above.
    if (SameTextAscii(name, "Active")) {
      if (!AKeepActive) setActive(property);
      continue;
    }
    if (SameTextAscii(name, "CutObject")) {
      const TModelUserFeatureClass* parentClass = modelParentClass();
      if (parentClass && parentClass->RequiresCutObjectInStagedMode())
        if (auto* reference = dynamic_cast<TIPQvxObject*>(property)) {
          // The geometric owner: up through the feature's parents to the first that is no feature.
          TQvxObservableObject* owner = GetParent();
          // The limit ends the climb even if the parents formed a circle. A chain that runs out
          // without an object gives a null owner.
          for (int step = 0; step < 1000; ++step) {
            auto* feature = dynamic_cast<TQvxUserFeature*>(owner);
            if (!feature) break;
            owner = feature->GetParent();
          }
          reference->SetValue(owner);
        }
      continue;
    }
    // The staged declarations derive from the source class, so a property found in neither the
    // source nor the special cases points to a source of another class.
    throw Exception(Format("Did not expect a parentless intrinsic property in %s named %s for phase %s.",
                           {Name(), name, PhaseName(APhase)}));
  }
  if (!model) return;
  if (!sourceProperty("Active") && modelClass->HasPropertiesThatAffectActiveState() &&
      NamePasses(ASpecificIntrPropNames, "Active"))
    if (TQvxIntrinsicProperty* active = AManager->GetIP_Write("Active")) setActive(active);
  // These two steps come after the copying: the model feature gets the filled list and can replace
  // copied values with its own defaults, and the visibilities are set last on the finished list.
  model->OverrideDefaultStagedInitialization(target, APhase == nullptr, ASpecificIntrPropNames);
  modelClass->SetIntrinsicPropertyVisibilitiesFor(target, nullptr);
}

// ---------------------------------------------------------------------------
// Reading

void TStagedUserFeature::GetIntrinsicPropertiesInPhase_Read(TQvxBasePhase* APhase,
                                                            TQvxIntrinsicPropertyList* ATargetList) {
  // The target list should be empty on entry. Properties are appended, while the name lookup
  // attached below gives positions counted from the first declaration: Active is declaration 0 and
  // must stand at index 0, but in a list that already held three items it would stand at index 3.
  TSIPsStateInPhase_Read* read = GetSIPsInPhase_Read(APhase);
  for (int i = 0; read && i < read->GetIntrinsicPropertiesCount(); ++i)
    ATargetList->Add(read->GetIntrinsicPropertyByIndex(i));
  if (TStagedIPDeclarationList* declarations = GetStagedIPDeclarations())
    ATargetList->OnGetIndexAndDeclarationByName =
        TGetIndexAndDeclarationByName(declarations, &TStagedIPDeclarationList::GetIndexAndDeclarationFor);
}

void TStagedUserFeature::GetIntrinsicPropertiesInPhaseWithoutForcedInitialization_Read(
    TQvxBasePhase* APhase, TQvxIntrinsicPropertyList* ATargetList) {
  // An entry is not created here. If neither the phase nor an ancestor has a filled set, the call
  // throws, unlike GetIntrinsicPropertiesInPhase_Read, which would initialise one.
  TSIPsStateInPhase_Read* read = GetExplicitOrInheritedSIPs_Read(APhase, true);
  if (!read || !read->HasState())
    throw Exception(Format("No initialized properties found for %s in phase %s", {Name(), PhaseName(APhase)}));
  for (int i = 0; i < read->GetIntrinsicPropertiesCount(); ++i) ATargetList->Add(read->GetIntrinsicPropertyByIndex(i));
  if (TStagedIPDeclarationList* declarations = GetStagedIPDeclarations())
    ATargetList->OnGetIndexAndDeclarationByName =
        TGetIndexAndDeclarationByName(declarations, &TStagedIPDeclarationList::GetIndexAndDeclarationFor);
}

TQvxIntrinsicProperty* TStagedUserFeature::stagedPropertyWithoutForcedInitialization(const std::string& AName,
                                                                                     TQvxBasePhase* APhase) {
  // The same lookup and the same error as for the whole list above, for one property.
  TSIPsStateInPhase_Read* read = GetExplicitOrInheritedSIPs_Read(APhase, true);
  if (!read || !read->HasState())
    throw Exception(Format("No initialized properties found for %s in phase %s", {Name(), PhaseName(APhase)}));
  return read->GetIntrinsicPropertyByName(AName);
}

TQvxIntrinsicProperty* TStagedUserFeature::GetStagedIntrinsicProperty_Read(int AIndex, TQvxBasePhase* APhase,
                                                                           TQvxIntrinsicPropertyConfig AIgnoreMask) {
  TSIPsStateInPhase_Read* read = GetSIPsInPhase_Read(APhase);
  if (!read || AIndex < 0) return nullptr;
  // Without a mask the index is the position in the set, and no walk is needed.
  if (AIgnoreMask.Raw() == 0)
    return AIndex < read->GetIntrinsicPropertiesCount() ? read->GetIntrinsicPropertyByIndex(AIndex) : nullptr;
  int seen = 0;
  for (int i = 0; i < read->GetIntrinsicPropertiesCount(); ++i) {
    TQvxIntrinsicProperty* property = read->GetIntrinsicPropertyByIndex(i);
    if ((property->GetConfiguration().Raw() & AIgnoreMask.Raw()) != 0) continue;
    // The index counts the properties that pass the mask. If the second of four properties is
    // masked, index 1 gives the third: the first raises seen to 1, the second is skipped, and the
    // third matches.
    if (seen++ == AIndex) return property;
  }
  return nullptr;
}

// Gives the upper bound for GetStagedIntrinsicProperty_Read. The two agree only when called with
// the same phase and the same mask.
int TStagedUserFeature::GetStagedIntrinsicPropertyCount(TQvxBasePhase* APhase,
                                                        TQvxIntrinsicPropertyConfig AIgnoreMask) {
  TSIPsStateInPhase_Read* read = GetSIPsInPhase_Read(APhase);
  if (!read) return 0;
  int count = 0;
  for (int i = 0; i < read->GetIntrinsicPropertiesCount(); ++i)
    if ((read->GetIntrinsicPropertyByIndex(i)->GetConfiguration().Raw() & AIgnoreMask.Raw()) == 0) ++count;
  return count;
}

void TStagedUserFeature::FillIntrinsicPropertiesList_Read(std::vector<TQvxIntrinsicProperty*>& AList,
                                                          TQvxBasePhase* APhase,
                                                          TQvxIntrinsicPropertyConfig AIgnoreMask) {
  TSIPsStateInPhase_Read* read = GetSIPsInPhase_Read(APhase);
  // Appends in set order and does not clear AList, so the results of several calls can be gathered
  // in one list.
  for (int i = 0; read && i < read->GetIntrinsicPropertiesCount(); ++i) {
    TQvxIntrinsicProperty* property = read->GetIntrinsicPropertyByIndex(i);
    if ((property->GetConfiguration().Raw() & AIgnoreMask.Raw()) == 0) AList.push_back(property);
  }
}

TQvxIntrinsicProperty* TStagedUserFeature::GetStagedIntrinsicPropertyByName_Read(const std::string& AName,
                                                                                 TQvxBasePhase* APhase) {
  TSIPsStateInPhase_Read* read = GetSIPsInPhase_Read(APhase);
  return read ? read->GetIntrinsicPropertyByName(AName) : nullptr;
}

// An entry that exists but has no state yet does not count as defined. Nothing is created.
bool TStagedUserFeature::PropsAlreadyExplicitlyDefinedFor(TQvxBasePhase* APhase) {
  TSIPsStateInPhase_Read* read = APhase ? FSIPsStateInPhaseList_Read->GetByPhase_Read(APhase) : FOriginalSIPsState;
  return read && read->HasState();
}

// True only if APhase itself is defined. The out parameter gets the nearest defined phase going
// upwards, starting with APhase. If A is defined and its child B is not, B gives false and A. The
// phaseless set is not considered on the way up, so the out parameter can be null.
bool TStagedUserFeature::PropsAlreadyExplicitlyDefinedFor(TQvxBasePhase* APhase,
                                                          TQvxBasePhase*& AFirstExplicitlyDefinedParentPhase) {
  AFirstExplicitlyDefinedParentPhase = nullptr;
  if (!APhase) return PropsAlreadyExplicitlyDefinedFor(APhase);
  for (TQvxBasePhase* phase = APhase; phase; phase = phase->ParentPhase())
    if (PropsAlreadyExplicitlyDefinedFor(phase)) {
      AFirstExplicitlyDefinedParentPhase = phase;
      return phase == APhase;
    }
  return false;
}

// A missing set or a missing property reads as inactive. Like the other reads by phase it may
// initialise the set first.
bool TStagedUserFeature::GetActive(TQvxBasePhase* APhase) {
  TSIPsStateInPhase_Read* read = GetSIPsInPhase_Read(APhase);
  auto* active = read ? dynamic_cast<TIPActiveState*>(read->GetIntrinsicPropertyByName("Active")) : nullptr;
  return active && active->GetValue();
}

bool TStagedUserFeature::HasActiveAddedMassInPhase(TQvxBasePhase* APhase) {
  auto* active = GetStagedIPOfType<TIPActiveState>("Active", APhase);
  if (!active || !active->GetValue()) return false;
  auto* positive = GetStagedIPOfType<TIPBoolean>("PositiveSide", APhase);
  auto* negative = GetStagedIPOfType<TIPBoolean>("NegativeSide", APhase);
  // One side is enough, and a property that the feature class does not have counts as switched
  // off.
  return (positive && positive->GetValue()) || (negative && negative->GetValue());
}

bool TStagedUserFeature::CanSetPropInPhase(TQvxIntrinsicProperty* AIntrProp, TQvxBasePhase* APhase) {
  if (!APhase) return true;
  const TModelUserFeatureClass* modelClass = modelParentClass();
  // In a safety phase the model class alone decides, property by property; whether the phase has
  // stage settings is not asked.
  if (IsSafetySwitchOn() && APhase->IsSafety() && modelClass && dynamic_cast<TModelUserFeature*>(GetParentFeature()))
    return modelClass->PropertyCanChangeInSafety(AIntrProp);
  return APhase->HasOwnStageSettings();
}

bool TStagedUserFeature::CorrectForCalculating(TQvxBasePhase* APhase, std::string& AError) {
  AError.clear();
  const TModelUserFeatureClass* modelClass = modelParentClass();
  // Without a model class there is nothing to check, and the result is true with an empty error
  // text.
  if (!modelClass) return true;
  TQvxIntrinsicPropertyList properties(false);
  GetIntrinsicPropertiesInPhase_Read(APhase, &properties);
  return modelClass->CheckCorrectForCalculating(&properties, AError);
}

// ---------------------------------------------------------------------------
// Writing

QvxPtr<TSIPsModifier> TStagedUserFeature::CreateSIPsModifierFor(TQvxBasePhase* APhase) {
  // Going through GetSIPsInPhase_Read makes sure that a phase written for the first time starts
  // from its inherited values and not from an empty set.
  return TSIPsModifier::CreateFor(GetSIPsInPhase_Read(APhase), GetStateFactory());
}

ISIPsModifierManagerRef TStagedUserFeature::CreateSIPsModifierManagerFor(TQvxBasePhase* APhase) {
  return TSIPsModifierManager::Create(CreateSIPsModifierFor(APhase));
}

void TStagedUserFeature::SetActive(TQvxBasePhase* APhase, bool Value) {
  // Made before the check below, so the set of the phase is created or resynchronised even when
  // the call then ends without a change.
  const ISIPsModifierManagerRef manager = CreateSIPsModifierManagerFor(APhase);
  // Such a phase mirrors its ancestor, and a value set here would be overwritten at the next read;
  // the call is ignored without an error.
  if (APhase && !APhase->HasOwnStageSettings()) return;
  FillAndCommit(manager, [&] {
    if (auto* active = dynamic_cast<TIPBoolean*>(manager->GetIP_Write("Active"))) active->SetValue(Value);
  });
}

// The callback gets null as the phase for the phaseless set, which comes first if asked for. It
// runs while the list is being enumerated, so it should not add or remove entries.
void TStagedUserFeature::DoForAllExplicitlyDefinedPhases_Read(const TProcForExplicitlyDefinedSIPsStates_Read& AWhatToDo,
                                                              bool AIncludeOriginalValues) {
  if (AIncludeOriginalValues && FOriginalSIPsState) AWhatToDo(this, FOriginalSIPsState, nullptr);
  auto entries = FSIPsStateInPhaseList_Read->EnumerateExplicitlyDefined();
  while (entries.MoveNext()) AWhatToDo(this, entries.Current(), entries.Current()->GetPhase());
}

void TStagedUserFeature::DoForAllExplicitlyDefinedPhases_Write(
    const TProcForExplicitlyDefinedSIPsStates_Write& AWhatToDo) {
  // The entries are gathered before the first callback, so the list is not being enumerated while
  // sets are changed and committed. The pointers are plain ones: a callback must keep the entries
  // still to come alive. The phaseless set is not visited.
  std::vector<TSIPsStateInPhase_Read*> reads;
  auto entries = FSIPsStateInPhaseList_Read->EnumerateExplicitlyDefined();
  while (entries.MoveNext()) reads.push_back(entries.Current());
  for (TSIPsStateInPhase_Read* read : reads) {
    const ISIPsModifierManagerRef manager = TSIPsModifierManager::Create(read, GetStateFactory(), mcsNormal, nullptr);
    FillAndCommit(manager, [&] { AWhatToDo(this, manager, read->GetPhase()); });
  }
}

// A state shared by several phases is listed once for each of them. Sub-features are not included,
// so a caller that needs theirs has to ask them too.
void TStagedUserFeature::GetAllUsedSIPsStates_Read(std::vector<TSIPsState*>& ATargetList) {
  if (FOriginalSIPsState && FOriginalSIPsState->HasState()) ATargetList.push_back(FOriginalSIPsState->State());
  auto entries = FSIPsStateInPhaseList_Read->EnumerateExplicitlyDefined();
  while (entries.MoveNext())
    if (entries.Current()->HasState()) ATargetList.push_back(entries.Current()->State());
}

// Replaces the phase entries of this feature by those of the other one. The phaseless set and the
// sub-features stay untouched.
void TStagedUserFeature::CopyStagedIntrinsicPropertiesValuesFrom(TStagedUserFeature* AStagedFeature) {
  if (!AStagedFeature) return;
  const TModelUserFeatureClass* modelClass = modelParentClass();
  // CutObject points to the feature's own geometric owner, so a class that needs it cannot share a
  // state with another feature and gets copies instead.
  const bool separateSets = modelClass && modelClass->RequiresCutObjectInStagedMode();
  std::vector<TSIPsStateInPhase_Read*> sources;
  auto entries = AStagedFeature->FSIPsStateInPhaseList_Read->EnumerateExplicitlyDefined();
  while (entries.MoveNext()) sources.push_back(entries.Current());
  BeginUpdate();
  TryFinally(
      [&] {
        FSIPsStateInPhaseList_Read->Clear();
        // Maps a source state to the state made from it, so that phases sharing a set in the
        // source share one here too. If phases 1 and 2 both use S, phase 1 builds T and phase 2
        // takes T without copying.
        std::unordered_map<TSIPsState*, TSIPsState*> made;
        for (TSIPsStateInPhase_Read* source : sources) {
          TQvxBasePhase* phase = source->GetPhase();
          // Entries of phases that no longer exist or may not have settings of their own are left
          // out.
          if (!phase || !CanPhaseHaveOwnStagedSettings(phase)) continue;
          if (!separateSets) {
            CreateSIPsForPhase(phase)->SetState(source->State());
            continue;
          }
          if (const auto found = made.find(source->State()); found != made.end()) {
            CreateSIPsForPhase(phase)->SetState(found->second);
            continue;
          }
          // This call first fills the new set in the usual way, which gives CutObject its value
          // for this feature; the loop then overwrites the other properties.
          const ISIPsModifierManagerRef manager = CreateSIPsModifierManagerFor(phase);
          FillAndCommit(manager, [&] {
            TQvxIntrinsicPropertyList* target = manager->GetIntrinsicProperties_Write();
            for (int i = 0; i < target->Count(); ++i) {
              TQvxIntrinsicProperty* property = target->GetItem(i);
              const std::string name = property->Name();
              if (name == "CutObject") continue;
              TQvxIntrinsicProperty* value = source->GetIntrinsicPropertyByName(name);
              if (!value) throw Exception(Format("Did not find IP \"%s\"", {name}));
              property->AssignEssentialStateOnly_NoRevert(value);
            }
          });
          // Read after the commit, when the written values have reached the state of the phase.
          made[source->State()] = GetSIPsInPhase_Read(phase)->State();
        }
      },
      [&] { EndUpdate(); });
}

void TStagedUserFeature::EnsureIntrinsicPropertiesExist(TQvxBasePhase* APhase) {
  // The read is made for its side effect; the result is not needed. Staged sub-features follow
  // with the same phase.
  GetSIPsInPhase_Read(APhase);
  for (int i = 0; i < GetUserFeaturesCount(); ++i)
    if (auto* sub = dynamic_cast<TStagedUserFeature*>(GetUserFeature(i))) sub->EnsureIntrinsicPropertiesExist(APhase);
}

void TStagedUserFeature::ForceInitializationFor(TQvxBasePhase* APhase) {
  GetSIPsInPhase_Read(APhase);
  // The phaseless set is refilled from its source on each call, even if it has values. For a phase
  // the read above is enough, and existing values stay.
  if (!APhase && FOriginalSIPsState) {
    const ISIPsModifierManagerRef manager =
        TSIPsModifierManager::Create(FOriginalSIPsState, GetStateFactory(), mcsNormal, nullptr);
    FillAndCommit(manager,
                  [&] { ReinitializeProperties(GetInitializationSource(nullptr), manager, nullptr, false, nullptr); });
  }
  for (int i = 0; i < GetUserFeaturesCount(); ++i)
    if (auto* sub = dynamic_cast<TStagedUserFeature*>(GetUserFeature(i)))
      if (sub->GetParentFeature()) sub->ForceInitializationFor(APhase);
}

void TStagedUserFeature::RemoveStateFor(TQvxBasePhase* APhase) {
  RemoveStateForPhaseIdentifier(APhase ? APhase->Identifier() : -1, true);
}

// Works by identifier, so entries can be removed without a phase object at hand. Staged
// sub-features are handled with the same arguments; with undo allowed, their snapshots open and
// close inside the one opened here.
void TStagedUserFeature::RemoveStateForPhaseIdentifier(int APhaseIdentifier, bool AAllowUndo) {
  const auto remove = [&] {
    FSIPsStateInPhaseList_Read->RemoveByPhaseIndex(APhaseIdentifier, AAllowUndo);
    for (int i = 0; i < GetUserFeaturesCount(); ++i)
      if (auto* sub = dynamic_cast<TStagedUserFeature*>(GetUserFeature(i)))
        sub->RemoveStateForPhaseIdentifier(APhaseIdentifier, AAllowUndo);
  };
  if (!AAllowUndo) return remove();
  BeginUndoSnapshot("Remove staged values");
  TryFinally(remove, [&] { EndUndoSnapshot(); });
}

void TStagedUserFeature::RemoveSettingsForDeletedPhases(bool AAllowUndo) {
  FSIPsStateInPhaseList_Read->RemoveSIPsForDeletedPhases(AAllowUndo);
  for (int i = 0; i < GetUserFeaturesCount(); ++i)
    if (auto* sub = dynamic_cast<TStagedUserFeature*>(GetUserFeature(i)))
      sub->RemoveSettingsForDeletedPhases(AAllowUndo);
}

// ---------------------------------------------------------------------------
// Names, types, sub-objects

void TStagedUserFeature::SetNameBasedOnSourceRefs() {
  const TUserFeatureVector& sources = FSourceFeatureReferences->GetSourceUserFeatures();
  if (sources.size() == 1)
    if (auto* model = dynamic_cast<TModelUserFeature*>(sources.front()))
      if (model->ModelFeatureClassType().ShouldAllowOverrideOfStagedName()) return SetName(model->Name());
  // A reference that no longer resolves gives an empty part.
  std::vector<std::string> names;
  names.reserve(sources.size());
  for (TQvxUserFeature* source : sources) names.push_back(source ? source->Name() : std::string());
  // Sorting makes the name independent of the order of the references, and the stable sort keeps
  // equal names in that order. Sources b and A give A_b, and the registry is then asked for a
  // unique name based on A_b_1. Without a registry the name stays A_b.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; });
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) joined += (i > 0 ? "_" : "") + names[i];
  if (TQvxObjectManager* manager = ObjectManager())
    if (TQvxObjectRegistry* registry = manager->ObjectRegistry()) joined = registry->GetUniqueName(joined + "_1", -1);
  SetName(joined);
}

// A feature without a model source follows the parent feature's switch.
bool TStagedUserFeature::ShouldSwitchActiveStateWithParentFeature() {
  auto* model = dynamic_cast<TModelUserFeature*>(GetParentFeature());
  return !model || model->ModelFeatureClassType().ShouldSwitchActiveStateWithParentFeature();
}

// Null until a rebuild has set the source class. Features of the same class and global state get
// the same list from the cache, so it must not be changed through this pointer.
TStagedIPDeclarationList* TStagedUserFeature::GetStagedIPDeclarations() {
  if (!FSourceFeatureClass) return nullptr;
  return FGlobalState->StagedIPDeclarations()->Get(FSourceFeatureClass);
}

void TStagedUserFeature::SetIPStateBySourceFeature(TQvxIntrinsicProperty* AIP) {
  auto* parent = dynamic_cast<TModelUserFeature*>(GetParentFeature());
  if (!parent || !AIP) return;
  TQvxIntrinsicProperty* source = parent->GetIntrinsicPropertyByName(AIP->GetCleanName());
  // Active and CutObject may have no counterpart in the source feature; their flags then stay as
  // they are.
  if (!source) return;
  const TModelUserFeatureClass& parentClass = parent->ModelFeatureClassType();
  AIP->SetIsPublished(parentClass.ShouldPublishStagedProp(source));
  AIP->SetReadOnly(parentClass.ShouldMakeReadOnlyStagedProp(source));
}

// Adds one wrapper per staged declaration, in declaration order, to the base properties. Before a
// source class is known only the base properties exist, which is why RebuildInternalStructure
// drops the list.
void TStagedUserFeature::CreateIntrinsicProperties() {
  inherited::CreateIntrinsicProperties();
  TQvxIntrinsicPropertyList* properties = IntrinsicPropertyListAsBuilt();
  // The name follows from the source references, see SetNameBasedOnSourceRefs.
  if (TQvxIntrinsicProperty* name = properties->GetByName("Name")) name->SetReadOnly(true);
  TStagedIPDeclarationList* declarations = GetStagedIPDeclarations();
  if (!declarations) return;
  for (int i = 0; i < declarations->Count(); ++i) {
    QvxPtr<TQvxObject> created =
        TIPStagedWrapper::StaticClassType().Create(this, declarations->GetItem(i)->StagedDeclaration());
    auto* wrapper = static_cast<TIPStagedWrapper*>(created.get());
    wrapper->SetAccessStrategyClass(&TASIP_StagedUF::StaticClassType());
    properties->Add(wrapper);
    // Given up only after the list has taken the wrapper, so a failure in the steps before still
    // frees it.
    static_cast<void>(created.release());
    SetIPStateBySourceFeature(wrapper);
  }
}

// Two staged features match if their source features do; one without a source matches nothing. The
// const_cast is needed because GetParentFeature is not const.
bool TStagedUserFeature::IsCompatibleObject(const TQvxObject* AObject) const {
  auto* self = const_cast<TStagedUserFeature*>(this);
  auto* other = dynamic_cast<TStagedUserFeature*>(const_cast<TQvxObject*>(AObject));
  if (!other) return false;
  TQvxUserFeature* mine = self->GetParentFeature();
  TQvxUserFeature* theirs = other->GetParentFeature();
  return mine && theirs && mine->IsCompatibleObject(theirs);
}

// The parent feature serves as a translator. It may know the identifier as an alias; the object it
// finds gives the current name, and that name is looked up in this feature. The result belongs to
// this feature and never to the parent.
TQvxObject* TStagedUserFeature::GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier) {
  if (TQvxObject* found = inherited::GetSubObjectByIdentifier(ASubObjectIdentifier)) return found;
  TQvxUserFeature* parent = GetParentFeature();
  if (!parent) return nullptr;
  TQvxObject* inParent = parent->GetSubObjectByIdentifier(ASubObjectIdentifier);
  // An alias or legacy name of a property, or another name of a feature type.
  if (auto* property = dynamic_cast<TQvxIntrinsicProperty*>(inParent)) {
    const std::string name = property->Name();
    // If the name is the identifier itself, the first lookup has already failed with it, and a
    // second would give nothing new.
    return SameTextAscii(name, ASubObjectIdentifier) ? nullptr : inherited::GetSubObjectByIdentifier(name);
  }
  if (auto* feature = dynamic_cast<TQvxUserFeature*>(inParent)) {
    const std::string typeName = feature->ClassType().GetObjectTypeName();
    return SameTextAscii(typeName, ASubObjectIdentifier) ? nullptr : inherited::GetSubObjectByIdentifier(typeName);
  }
  return nullptr;
}

bool TStagedUserFeature::AddFeatureOfType(const TQvxUserFeatureClass* AFeatureClass, TQvxUserFeature*& AFeature) {
  const bool added = inherited::AddFeatureOfType(AFeatureClass, AFeature);
  if (added && AFeature) {
    // Any change of a sub-feature is a change of this feature.
    if (!FSubfeatureObserver)
      FSubfeatureObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject*) { NotifyObserversOfChange(); }));
    // One observer, made with the first sub-feature, serves all those added through here.
    AFeature->AttachObserver(FSubfeatureObserver.get());
  }
  return added;
}

TQvxUserFeature* TStagedUserFeature::GetFirstFeatureOfType(const TQvxObjectClass* AClass, bool AOrSubclass,
                                                           int AStartAtPos) {
  // A negative start is treated as 0. The type is compared with the source feature of each staged
  // sub-feature, since the staged ones all share one class; other features are skipped.
  for (int i = std::max(AStartAtPos, 0); i < GetUserFeaturesCount(); ++i) {
    TQvxUserFeature* feature = GetUserFeature(i);
    auto* staged = dynamic_cast<TStagedUserFeature*>(feature);
    if (staged && TQvxUserFeatureList::IsSameFeatureType(AClass, AOrSubclass, staged->GetParentFeature()))
      return feature;
  }
  return nullptr;
}

std::string TStagedUserFeature::GetVisibleObjectTypeName() const {
  TQvxUserFeature* parent = const_cast<TStagedUserFeature*>(this)->GetParentFeature();
  return parent ? parent->GetVisibleObjectTypeName() : inherited::GetVisibleObjectTypeName();
}

bool TStagedUserFeature::SupportsController() const {
  auto* parent = dynamic_cast<TModelUserFeature*>(const_cast<TStagedUserFeature*>(this)->GetParentFeature());
  return parent && parent->SupportsController();
}

// ---------------------------------------------------------------------------

void InitializeStagedUserFeatures() {
  TQvxObjectClassRegistry::RegisterClass(&TStagedUserFeature::StaticClassType());
  TServerTypeNameRegistry::RegisterBasicTypeNameGetter(&TStagedUserFeature::StaticClassType(), [](TQvxObject* AObject) {
    // The cast relies on the getter being registered for this class. The server name is the prefix
    // followed by the type name of the source, and just the prefix while there is no source.
    auto* feature = static_cast<TStagedUserFeature*>(AObject);
    return "staged." + feature->GetObjectTypeNameOfParent();
  });
  DefaultStagedUserFeaturesGlobalState();
}

// Takes the registrations back in reverse order and frees the default state last. Features that
// still use that state must be gone by then, as they hold a plain pointer to it.
void FinalizeStagedUserFeatures() {
  TServerTypeNameRegistry::UnregisterBasicTypeNameGetter(&TStagedUserFeature::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TStagedUserFeature::StaticClassType());
  DefaultGlobalState().reset();
}

}  // namespace qvx
