/*
 * Regenerates the values a staged feature holds per phase and offers small lookups over staged
 * features. RegenerateProps opens an undo snapshot, puts the phase list into its query mode and
 * runs a TSUFRegenerator once. The regenerator records its operations while the old values still
 * stand, resets the target phase from its initialization source and then writes the new values to
 * the recorded sets. Filling empty object references comes last, so it sees the result of the
 * earlier steps. Writes go through TSIPsModifier or its manager.
 */
#include "model/StagedUserFeatureTools.h"

#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "model/QvxPhases.h"
#include "objects/QvxIPObjects.h"

namespace qvx {

namespace staged_user_feature_tools_detail {

// Commits a modifier's transaction also when the work inside it fails (the
// work's error wins).
template <class Work>
void InTransaction(TSIPsModifier* AModifier, Work&& AWork) {
  // Begin stands outside the try block: if it fails, no transaction is open and none must be
  // committed.
  AModifier->BeginModifyTransaction();
  try {
    AWork();
  } catch (...) {
    try {
      AModifier->CommitModifyTransaction();
    } catch (...) {}
    throw;
  }
  AModifier->CommitModifyTransaction();
}

// True for null too, so callers can pass a recorded pointer without a check of its own.
bool IsGone(const TQvxObject* AObject) { return !AObject || AObject->IsFreedOrBeingDestroyed(); }

std::string NameOfPhase(const TQvxBasePhase* APhase) { return APhase ? APhase->Name() : std::string(); }

}  // namespace staged_user_feature_tools_detail

using namespace staged_user_feature_tools_detail;

// ---------------------------------------------------------------------------
// Regeneration

void TStagedUserFeature::RegenerateProps(TQvxBasePhase* APhase, TStageRegenerationOptions ARegenerationOptions) {
  // The two nested TryFinally calls undo the steps in reverse order: the query mode ends first,
  // then the snapshot closes, also when the regeneration throws. Without a phase there is no owner
  // list and the query mode is skipped.
  BeginUndoSnapshot("Regenerate staged values");
  TQvxPhaseList* phases = APhase ? APhase->OwnerList() : nullptr;
  TryFinally(
      [&] {
        if (phases) phases->BeginHighPerformanceQueryMode();
        TryFinally(
            [&] {
              TSUFRegenerator regenerator(this, APhase, ARegenerationOptions);
              regenerator.Execute();
            },
            [&] {
              if (phases) phases->EndHighPerformanceQueryMode();
            });
      },
      [&] { EndUndoSnapshot(); });
}

TSUFRegenerator::TRegenerationOp::TRegenerationOp(TSIPsStateInPhase_Read* ASIPs,
                                                  std::vector<std::string> ARegenIPsNames)
    : FRegenIPsNames(std::move(ARegenIPsNames)) {
  // ASIPs may be null, for a child whose entry was removed. The list is therefore never empty, and
  // front() is valid but may give null.
  FSIPsWithIdenticalState.push_back(ASIPs);
}

TSUFRegenerator::TSUFRegenerator(TStagedUserFeature* ASUF, TQvxBasePhase* APhase, TStageRegenerationOptions AOptions)
    : FSUF(ASUF), FPhase(APhase), FOptions(AOptions) {
  if (!ASUF) throw EArgumentNilException("No staged feature to regenerate");
}

// The order of the steps carries the result. PrepareChildOps compares the children with the
// target's old values, which are gone after ResetTargetPhase; ApplyChildOps then reads the new
// ones. Operations of an earlier run are dropped first, so a second Execute starts afresh.
void TSUFRegenerator::Execute() {
  FRegenerationOps.reset();
  if (FOptions.Contains(sroCopyToChildPhases)) PrepareChildOps();
  if (FOptions.Contains(sroResetTargetPhase)) ResetTargetPhase();
  if (FOptions.Contains(sroCopyToChildPhases)) ApplyChildOps();
  if (FOptions.Contains(sroFillNilObjectProps)) FillNilObjectProps(FPhase);
}

TSIPsStateInPhase_Read* TSUFRegenerator::ExplicitSIPs(TQvxBasePhase* APhase) {
  return APhase ? FSUF->FSIPsStateInPhaseList_Read->GetByPhase_Read(APhase) : FSUF->FOriginalSIPsState;
}

std::vector<TQvxBasePhase*> TSUFRegenerator::ChildrenOf(TQvxBasePhase* APhase) {
  std::vector<TQvxBasePhase*> children;
  if (APhase) {
    TSimplePhaseList list;
    APhase->GetChildPhases(list);
    for (int i = 0; i < list.Count(); ++i) children.push_back(list[i]);
    return children;
  }
  // The phaseless set has no child phases to ask for, so the explicit entries are searched for an
  // initial phase. When none has an entry, the result is empty and the recursion of the callers
  // ends.
  auto entries = FSUF->FSIPsStateInPhaseList_Read->EnumerateExplicitlyDefined();
  while (entries.MoveNext())
    if (auto* initial = dynamic_cast<TQvxInitialPhase*>(entries.Current()->GetPhase())) {
      children.push_back(initial);
      break;
    }
  return children;
}

void TSUFRegenerator::ResetTargetPhase() {
  TSIPsStateInPhase_Read* target = ExplicitSIPs(FPhase);
  if (!target) return;
  const ISIPsModifierManagerRef manager =
      TSIPsModifierManager::Create(target, FSUF->GetStateFactory(), mcsNormal, nullptr);
  // For a phase the source is the nearest ancestor's set, for the phaseless set the best source
  // feature.
  TObject* source = FSUF->GetInitializationSource(FPhase);
  try {
    FSUF->ReinitializeProperties(source, manager, FPhase, FOptions.Contains(sroExcludeActiveProp), nullptr);
  } catch (...) {
    // What was written before the failure is still committed; an error of that commit is dropped
    // so that the first one reaches the caller.
    try {
      manager->CommitIfInProgress();
    } catch (...) {}
    throw;
  }
  manager->CommitIfInProgress();
}

void TSUFRegenerator::PrepareChildOps() {
  FRegenerationOps = std::make_unique<TRegenerationOpList>();
  TSIPsStateInPhase_Read* target = FSUF->GetExplicitOrInheritedSIPs_Read(FPhase, true);
  if (!target) return;
  std::vector<std::string> names;
  // The target's own operation starts with the full list of names. The operations of the children
  // can only narrow it.
  for (int i = 0; i < target->GetIntrinsicPropertiesCount(); ++i) {
    const std::string name = target->GetIntrinsicPropertyByIndex(i)->Name();
    if (FOptions.Contains(sroExcludeActiveProp) && SameTextAscii(name, "Active")) continue;
    names.push_back(name);
  }
  // The list holds unique_ptr, so the raw operation pointers handed down the recursion stay valid
  // when a later push_back moves the list's storage.
  FRegenerationOps->push_back(std::make_unique<TRegenerationOp>(target, std::move(names)));
  CollectChildOps(FPhase, target, FRegenerationOps->back().get());
}

void TSUFRegenerator::CollectChildOps(TQvxBasePhase* APhase, TSIPsStateInPhase_Read* ASIPs, TRegenerationOp* AOp) {
  // Null arrives here after the entry of APhase was removed; the set it now inherits takes over as
  // the one its children are compared with.
  if (!ASIPs) ASIPs = FSUF->GetInheritedSIPs_Read(APhase);
  if (!ASIPs) throw Exception(Format("Expected either own or inherited intrprops for %s", {NameOfPhase(APhase)}));
  for (TQvxBasePhase* child : ChildrenOf(APhase)) {
    TSIPsStateInPhase_Read* childSIPs = FSUF->FSIPsStateInPhaseList_Read->GetByPhase_Read(child);
    // A child without an entry of its own has no values to carry, and the walk does not go on
    // below it.
    if (!childSIPs) continue;
    TRegenerationOp* op = OpForChild(child, ASIPs, childSIPs, AOp);
    // A removed entry hands its place to the values the child inherits.
    const bool removed = op != AOp && !op->SIPsWithIdenticalState().front();
    CollectChildOps(child, removed ? nullptr : childSIPs, op);
  }
}

TSUFRegenerator::TRegenerationOp* TSUFRegenerator::OpForChild(TQvxBasePhase* AChild,
                                                              TSIPsStateInPhase_Read* AParentSIPs,
                                                              TSIPsStateInPhase_Read* AChildSIPs,
                                                              TRegenerationOp* AOp) {
  // Two phases sharing one state need no comparison by property: the child joins the parent's
  // operation and gets the same result with one commit.
  if (AChildSIPs->HasSameStateAs(AParentSIPs)) {
    AOp->AddSIPs(AChildSIPs);
    return AOp;
  }
  std::vector<std::string> names;
  TSIPsStateInPhase_Read* modified = AChildSIPs;
  if (TStagedUserFeature::CanPhaseHaveOwnStagedSettings(AChild)) {
    // Only names still carried by the parent are tested, so the list shrinks on the way down. With
    // A=1 and B=2 in the target and A=1 and B=5 in the child, the child carries A. A grandchild
    // with A=1 and B=2 is then tested for A alone, and its B stays although it equals the
    // target's.
    for (const std::string& name : AOp->RegenIPsNames()) {
      TQvxIntrinsicProperty* parentValue = AParentSIPs->GetIntrinsicPropertyByName(name);
      TQvxIntrinsicProperty* childValue = AChildSIPs->GetIntrinsicPropertyByName(name);
      if (parentValue && childValue && childValue->HasSameValueAs(parentValue)) names.push_back(name);
    }
  } else {
    // An entry the child may not have goes; its operation carries nothing.
    FSUF->FSIPsStateInPhaseList_Read->RemoveByPhase(AChild, true);
    modified = nullptr;
  }
  FRegenerationOps->push_back(std::make_unique<TRegenerationOp>(modified, std::move(names)));
  return FRegenerationOps->back().get();
}

void TSUFRegenerator::ApplyChildOps() {
  if (!FRegenerationOps || FRegenerationOps->empty()) return;
  // Looked up again after the reset, so the values read here are the new ones.
  TSIPsStateInPhase_Read* source = FSUF->GetExplicitOrInheritedSIPs_Read(FPhase, true);
  if (!source) return;
  for (const auto& op : *FRegenerationOps) {
    TSIPsStateInPhase_Read* first = op->SIPsWithIdenticalState().front();
    // A null first state marks a removed entry. Recorded states are plain pointers, and a set or
    // its feature may have been freed since.
    if (IsGone(first) || IsGone(first->OwnerStagedUF())) continue;
    QvxPtr<TSIPsModifier> modifier = TSIPsModifier::CreateFor(first, FSUF->GetStateFactory());
    if (FOptions.Contains(sroAlwaysMarkPhasesModified)) modifier->MarkStageAndWaterModified();
    const auto& reads = op->SIPsWithIdenticalState();
    // The further states are attached before the transaction starts, so that its commit serves
    // them together with the first.
    for (std::size_t i = 1; i < reads.size(); ++i) modifier->AddReadState(reads[i]);
    InTransaction(modifier.get(), [&] {
      for (const std::string& name : op->RegenIPsNames()) {
        TQvxIntrinsicProperty* working = modifier->GetIntrinsicPropertyByName(name);
        TQvxIntrinsicProperty* value = source->GetIntrinsicPropertyByName(name);
        // A name missing on either side is passed over without an error.
        if (working && value) working->Assign(value);
      }
    });
  }
}

void TSUFRegenerator::FillNilObjectProps(TQvxBasePhase* APhase) {
  TStagedIPDeclarationList* declarations = FSUF->GetStagedIPDeclarations();
  if (!declarations) return;
  std::vector<std::string> names;
  for (int i = 0; i < declarations->Count(); ++i) {
    TQvxIntrinsicPropertyDeclaration* declaration = declarations->GetItem(i)->StagedDeclaration();
    // Just object references can be empty in this sense, so declarations of other property
    // classes, or with no class, are left out.
    if (declaration->PropClass() && declaration->PropClass()->InheritsFrom(&TIPQvxObject::StaticClassType()))
      names.push_back(declaration->OriginalName());
  }
  if (!names.empty()) FillNilObjectPropsInPhase(APhase, names);
}

TQvxObject* TSUFRegenerator::FindInheritedObjectValue(TQvxBasePhase* APhase, const std::string& AName) {
  // The search begins at the parent and skips ancestors that have no entry or whose reference is
  // empty as well. It does not look at the phaseless set; a null result sends the caller on to the
  // source features.
  for (TQvxBasePhase* ancestor = APhase ? APhase->ParentPhase() : nullptr; ancestor; ancestor = ancestor->ParentPhase())
    if (TSIPsStateInPhase_Read* read = FSUF->FSIPsStateInPhaseList_Read->GetByPhase_Read(ancestor))
      if (auto* reference = dynamic_cast<TIPQvxObject*>(read->GetIntrinsicPropertyByName(AName)))
        if (TQvxObject* value = reference->GetValue()) return value;
  return nullptr;
}

// A phase is handled before its children, so a reference filled here is already found by
// FindInheritedObjectValue one level down. The snapshot of a phase closes before its children are
// visited. A phase without an entry is not filled, but its children still are.
void TSUFRegenerator::FillNilObjectPropsInPhase(TQvxBasePhase* APhase, const std::vector<std::string>& ANames) {
  if (TSIPsStateInPhase_Read* read = ExplicitSIPs(APhase)) {
    FSUF->BeginUndoSnapshot("Fill empty object references");
    TryFinally(
        [&] {
          for (const std::string& name : ANames) {
            // A fresh look at the set for every name: an earlier name may have changed it.
            QvxPtr<TSIPsModifier> modifier = TSIPsModifier::CreateFor(read, FSUF->GetStateFactory());
            auto* working = dynamic_cast<TIPQvxObject*>(modifier->GetIntrinsicPropertyByName(name));
            // A reference that already has a value is never overwritten.
            if (!working || working->GetValue()) continue;
            if (TQvxObject* value = FindInheritedObjectValue(APhase, name))
              InTransaction(modifier.get(), [&] { working->SetValue(value); });
            else FillFromSources(APhase, name);
          }
        },
        [&] { FSUF->EndUndoSnapshot(); });
  }
  for (TQvxBasePhase* child : ChildrenOf(APhase)) FillNilObjectPropsInPhase(child, ANames);
}

// The property ends with the first non-empty value a source offers: the best
// source feature first, then every source in reference order. Each is tried on
// a transaction of its own that is kept only when it gives a value.
void TSUFRegenerator::FillFromSources(TQvxBasePhase* APhase, const std::string& AName) {
  TSIPsStateInPhase_Read* read = ExplicitSIPs(APhase);
  if (!read) return;
  // Without a phase GetInitializationSource gives the best source feature. It can appear again in
  // the loop below, which costs a second try and changes nothing in the result.
  std::vector<TObject*> sources{FSUF->GetInitializationSource(nullptr)};
  for (TQvxUserFeature* feature : FSUF->FSourceFeatureReferences->GetSourceUserFeatures())
    if (feature) sources.push_back(feature);
  const std::vector<std::string> names{AName};
  for (TObject* source : sources) {
    auto manager = std::make_shared<TSIPsModifierManager>(TSIPsModifier::CreateFor(read, FSUF->GetStateFactory()));
    // The one-name list keeps the other properties of the set out of this attempt.
    FSUF->ReinitializeProperties(source, manager, nullptr, true, &names);
    auto* reference = dynamic_cast<TIPQvxObject*>(manager->GetIP_Read(AName));
    if (reference && reference->GetValue()) {
      manager->CommitIfInProgress();
      return;
    }
    // Discarded rather than committed, so a source that offers nothing leaves no trace in the set.
    manager->Discard();
  }
}

// ---------------------------------------------------------------------------
// Tools

TStagedUserFeatureDefinedPhasesIterator::TStagedUserFeatureDefinedPhasesIterator(TStagedUserFeature* AStagedUserFeature)
    : FStagedUF(AStagedUserFeature) {
  // The phases are gathered once, here: entries added to or removed from the feature later do not
  // change what the iterator shows. A missing feature or list gives an iterator with no phases.
  if (!AStagedUserFeature || !AStagedUserFeature->SIPsStateInPhaseList()) return;
  auto entries = AStagedUserFeature->SIPsStateInPhaseList()->EnumerateExplicitlyDefined();
  while (entries.MoveNext())
    if (TQvxBasePhase* phase = entries.Current()->GetPhase()) FPhases.push_back(phase);
}

TQvxBasePhase* TStagedUserFeatureDefinedPhasesIterator::GetPhase(int AIndex) const {
  // Checked as int before the cast; a negative index would otherwise become a very large unsigned
  // one.
  if (AIndex < 0 || AIndex >= GetDefinedPhasesCount()) throw ERangeError("Range check error");
  return FPhases[static_cast<std::size_t>(AIndex)];
}

TStagedUserFeature* TStagedUserFeatureHelper::GetFirstStagedFeatureOfType(
    TQvxObservableObject* AObservableObject, const TQvxUserFeatureClass* AUserFeatureClass) {
  // The class is compared with that of the source feature, not with the staged feature's own
  // class. A staged feature without a source cannot match and is skipped.
  if (!AObservableObject || !AUserFeatureClass) return nullptr;
  for (int i = 0; i < AObservableObject->GetUserFeaturesCount(); ++i)
    if (auto* staged = dynamic_cast<TStagedUserFeature*>(AObservableObject->GetUserFeature(i)))
      if (TQvxUserFeature* unstaged = staged->GetParentFeature())
        if (unstaged->ClassType().InheritsFrom(AUserFeatureClass)) return staged;
  return nullptr;
}

TQvxIntrinsicProperty* TStagedUserFeatureHelper::GetIntrinsicPropertyByName_Read(TStagedUserFeature* AStagedUserFeature,
                                                                                 const std::string& AName,
                                                                                 TQvxBasePhase* APhase) {
  // Asking with a phase goes through GetSIPsInPhase_Read, which can create and fill the phase's
  // set as a side effect.
  if (!AStagedUserFeature) return nullptr;
  return APhase ? AStagedUserFeature->GetStagedIntrinsicPropertyByName_Read(AName, APhase)
                : AStagedUserFeature->GetIntrinsicPropertyByName(AName);
}

bool TStagedUserFeatureHelper::IntrinsicPropertiesHaveSameValue(TQvxIntrinsicProperty* AIntrinsicProperty1,
                                                                TQvxIntrinsicProperty* AIntrinsicProperty2,
                                                                TQvxBasePhase* APhase) {
  // A missing property equals nothing, not even another missing one.
  if (!AIntrinsicProperty1 || !AIntrinsicProperty2) return false;
  // The phase counts only when the first argument is a wrapper. With a plain property first,
  // APhase is ignored, so the order of the arguments matters.
  if (auto* wrapper = dynamic_cast<TIPStagedWrapper*>(AIntrinsicProperty1))
    return wrapper->HasSameValueInPhaseAs(AIntrinsicProperty2, APhase);
  return AIntrinsicProperty1->HasSameValueAs(AIntrinsicProperty2);
}

namespace staged_user_feature_tools_detail {
// The walk runs backwards because Delete moves the later items down. In a list A, B, C, deleting B
// puts C at index 1, and a forward loop would step over it.
template <class Test>
void RemoveProperties(TQvxUserFeature* AUserFeature, Test&& ATest) {
  if (!AUserFeature) return;
  TQvxIntrinsicPropertyList* properties = AUserFeature->GetIntrinsicPropertyList();
  for (int i = properties->Count() - 1; i >= 0; --i)
    if (TQvxIntrinsicProperty* property = properties->GetItem(i); property && ATest(property)) properties->Delete(i);
}
}  // namespace staged_user_feature_tools_detail

void TStagedUserFeatureHelper::RemoveStageSupportedIntrinsicProperties(TQvxUserFeature* AUserFeature) {
  RemoveProperties(AUserFeature, [](TQvxIntrinsicProperty* p) { return p->GetSupportsStages(); });
}

void TStagedUserFeatureHelper::RemoveIntrinsicPropertiesAdvancedInStaged(TQvxUserFeature* AUserFeature) {
  RemoveProperties(AUserFeature, [](TQvxIntrinsicProperty* p) { return p->GetIsAdvancedInStaged(); });
}

// The result is null for null, and also for a staged feature that has no source at present.
TQvxUserFeature* TStagedUserFeatureHelper::UnstagedUserFeature(TQvxUserFeature* AUserFeature) {
  if (auto* staged = dynamic_cast<TStagedUserFeature*>(AUserFeature)) return staged->GetParentFeature();
  return AUserFeature;
}

const TQvxUserFeatureClass* TStagedUserFeatureHelper::UnstagedUserFeatureClass(TQvxUserFeature* AUserFeature) {
  TQvxUserFeature* feature = UnstagedUserFeature(AUserFeature);
  return feature ? &feature->FeatureClassType() : nullptr;
}

}  // namespace qvx
