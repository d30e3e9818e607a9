/*
 * Recomputes group visibilities from their members and hands a state down to child controllers.
 * The upward path builds a short-lived container over a controller list, links each info to the
 * infos of its model object's subgroups, computes groups from the leaves and writes the results
 * back to the controllers. The downward path walks child controllers recursively and treats user
 * features apart from other objects. SetAndPropagateVisibility joins both: it goes down first,
 * because the upward pass reads the leaves and would otherwise compute groups from their old
 * states.
 */
#include "ui/explorer/ControllerInfo.h"

#include "commands/OAQvxObservable.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TControllerInfo

TControllerInfo::TControllerInfo(TController* AController, TControllerInfoContainer* AMasterList)
    : FController(AController),
      FMasterList(AMasterList),
      FChildren(std::make_unique<TControllerInfoContainer>(false)) {}

TControllerInfo::~TControllerInfo() = default;

int TControllerInfo::ChildCount() const { return FChildren->Count(); }

TControllerInfo* TControllerInfo::Child(int I) const { return FChildren->GetItem(I); }

void TControllerInfo::SetVisibilityState(TVisibilityState AVisibilityState, TVisibilityState AAutoVisibilityState,
                                         bool ACheckState) {
  FVisibilityState = AVisibilityState;
  FAutoVisibilityState = AAutoVisibilityState;
  FCheckState = ACheckState;
}

// Needs the master container to be complete: a subgroup whose controller is not mapped yet is
// silently left out. Without a controller, model object or suitable accessor the info stays
// childless and is treated as a leaf.
void TControllerInfo::RefreshChildren() {
  FChildren->Clear();
  if (!FController) return;
  TQvxObservableObject* model = FController->ModelObject();
  if (!model) return;
  auto* accessor = dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(model));
  if (!accessor) return;
  const int subgroups = accessor->SubgroupCount(model);
  for (int i = 0; i < subgroups; ++i) {
    TControllerInfo* info = FMasterList->FindByObject(accessor->Subgroup(model, i));
    if (info && !dynamic_cast<TQvxUserFeature*>(info->Controller()->ModelObject())) FChildren->Add(info);
  }
}

// vsUnknown doubles as the mark for "not computed yet". Because members are computed by recursion
// first, the caller may visit the infos in any order, and a group reached twice is worked out
// once.
void TControllerInfo::CalculateVisibilityState() {
  if (ChildCount() == 0 || FVisibilityState != vsUnknown) return;
  for (int i = 0; i < ChildCount(); ++i) Child(i)->CalculateVisibilityState();
  TControllerInfo* first = Child(0);
  SetVisibilityState(first->FVisibilityState, first->FAutoVisibilityState, first->FCheckState);
  // A mixed first member settles the group with its own automatic and check state; the other
  // members are not consulted, not even for the check state.
  if (FVisibilityState == vsMixed) return;
  for (int i = 1; i < ChildCount(); ++i) {
    TControllerInfo* child = Child(i);
    // Once mixed, the automatic state stays mixed. Two vsAuto members with vsFullyVisible and
    // vsWireframe behind them give a group that is vsAuto with vsMixed behind it.
    if (child->FAutoVisibilityState != FAutoVisibilityState) FAutoVisibilityState = vsMixed;
    FCheckState = FCheckState || child->FCheckState;
    // Members vsFullyVisible and vsInvisible give vsMixed with vsUnknown behind it. The check
    // state then covers the members up to and including the one that differs.
    if (child->FVisibilityState != FVisibilityState) {
      FVisibilityState = vsMixed;
      FAutoVisibilityState = vsUnknown;
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// TControllerInfoContainer

TControllerInfoContainer::TControllerInfoContainer(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}

// Child containers are made non-owning, so an info that is listed in the master and in several
// groups is deleted once, by the master.
TControllerInfoContainer::~TControllerInfoContainer() { Clear(); }

TControllerInfo* TControllerInfoContainer::GetItem(int I) const {
  if (I < 0 || I >= Count()) throw ERangeError("Range check error");
  return FList[static_cast<std::size_t>(I)];
}

// Drops the lookups, since they no longer cover the list; the next FindByObject builds them again.
void TControllerInfoContainer::Add(TControllerInfo* AControllerInfo) {
  FList.push_back(AControllerInfo);
  dropDictionaries();
}

void TControllerInfoContainer::Clear() {
  dropDictionaries();
  std::vector<TControllerInfo*> infos;
  // The list is emptied before the infos are deleted, so the container never holds a dangling
  // pointer while their destructors run.
  infos.swap(FList);
  if (FOwnsObjects)
    for (TControllerInfo* info : infos) delete info;
}

void TControllerInfoContainer::dropDictionaries() {
  FControllerToControllerInfo.clear();
  FModelObjectToControllerInfo.clear();
  FDictionariesValid = false;
}

void TControllerInfoContainer::buildDictionaries() {
  dropDictionaries();
  FControllerToControllerInfo.reserve(FList.size());
  FModelObjectToControllerInfo.reserve(FList.size());
  // Two controllers of one model object: the first one is the object's.
  for (TControllerInfo* info : FList) {
    TController* controller = info->Controller();
    TQvxObservableObject* model = controller ? controller->ModelObject() : nullptr;
    // An info without a model object enters neither map, so looking it up by its controller gives
    // nullptr as well.
    if (!model) continue;
    FControllerToControllerInfo.emplace(controller, info);
    FModelObjectToControllerInfo.emplace(model, info);
  }
  FDictionariesValid = true;
}

TControllerInfo* TControllerInfoContainer::FindByObject(TObject* AObject) {
  if (!FDictionariesValid) buildDictionaries();
  if (auto* controller = dynamic_cast<TController*>(AObject)) {
    auto it = FControllerToControllerInfo.find(controller);
    return it == FControllerToControllerInfo.end() ? nullptr : it->second;
  }
  if (auto* observable = dynamic_cast<TQvxObservableObject*>(AObject)) {
    auto it = FModelObjectToControllerInfo.find(observable);
    return it == FModelObjectToControllerInfo.end() ? nullptr : it->second;
  }
  for (TControllerInfo* info : FList) {
    TController* controller = info->Controller();
    if (controller == AObject || (controller && controller->ModelObject() == AObject)) return info;
  }
  return nullptr;
}

// The container must own its infos: release leaves them to the list, and Clear deletes them only
// in an owning container.
void TControllerInfoContainer::MapControllerList(TControllerList* AControllerList) {
  Clear();
  FList.reserve(static_cast<std::size_t>(AControllerList->Count()));
  for (int i = 0; i < AControllerList->Count(); ++i) {
    // The unique_ptr keeps hold of the info until Add has returned, so an exception there does not
    // leak it.
    auto info = std::make_unique<TControllerInfo>(AControllerList->GetItems(i), this);
    Add(info.get());
    static_cast<void>(info.release());
  }
  // Linking waits for a second pass because a group may stand in the list before its members. The
  // lookups are built once here, as each Add dropped them.
  buildDictionaries();
  for (TControllerInfo* info : FList) info->RefreshChildren();
}

void TControllerInfoContainer::ResetVisibilities() {
  for (TControllerInfo* info : FList) {
    TController* controller = info->Controller();
    // Only leaves take their state from the controllers; groups are put back to vsUnknown, without
    // which CalculateVisibilityState would skip them.
    if (info->ChildCount() == 0 && controller)
      info->SetVisibilityState(controller->GetVisibilityState(false), controller->GetVisibilityState(true),
                               controller->AutoParameters().CheckState());
    else info->SetVisibilityState(vsUnknown, vsUnknown, false);
  }
  for (TControllerInfo* info : FList) info->CalculateVisibilityState();
  // The comparison comes before the write-back, while the controllers still report their old
  // states. An unchanged vsAuto also counts as a change when the state behind it moved, say from
  // vsFullyVisible to vsWireframe, unless the new one is vsMixed.
  std::vector<TController*> changed;
  for (TControllerInfo* info : FList) {
    TController* controller = info->Controller();
    if (!controller) continue;
    if (controller->GetVisibilityState(false) != info->VisibilityState()) changed.push_back(controller);
    else if (info->VisibilityState() == vsAuto && info->AutoVisibilityState() != vsMixed &&
             info->AutoVisibilityState() != controller->GetVisibilityState(true))
      changed.push_back(controller);
  }
  for (TControllerInfo* info : FList) {
    TController* controller = info->Controller();
    if (!controller) continue;
    controller->SetVisibilityState(info->VisibilityState());
    controller->AutoParameters().SetCheckState(info->CheckState());
  }
  // Told last, so that whoever reacts finds the new states set on the whole list and not on a part
  // of it.
  for (TController* controller : changed) controller->Changed(nullptr);
}

void TControllerInfoContainer::SaveToFile(const std::string& AFileName) const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    TController* controller = FList[static_cast<std::size_t>(i)]->Controller();
    TQvxObservableObject* model = controller ? controller->ModelObject() : nullptr;
    text += Format("%5d: Controller 0x%x; ModelObject 0x%x; Caption ",
                   {i, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(controller)),
                    static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(model))});
    text += "\"" + (controller ? controller->GetCaption() : std::string()) + "\"\n";
  }
  TFileStream file(AFileName, fmCreate);
  if (!text.empty()) file.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

// ---------------------------------------------------------------------------
// Propagation of the controllers and their list

void TControllerList::RefreshDependentVisibilities(const TGUID& AActor) {
  // A run of calls by one actor refreshes once: for actors A, A, B, A the second call is skipped
  // and the other three run. A value-initialised TGUID names no actor and always refreshes.
  if (AActor == FLastActor && AActor != TGUID{}) return;
  // Recorded before the work starts, so a nested call by the same actor during the refresh returns
  // at once.
  FLastActor = AActor;
  TControllerInfoContainer container(true);
  container.MapControllerList(this);
  container.ResetVisibilities();
}

void TController::RefreshDependentVisibilities(const TGUID& AActor) {
  if (FControllerList) FControllerList->RefreshDependentVisibilities(AActor);
}

void TController::PropagateVisibilityToChildren() {
  const TVisibilityState raw = RawVisibilityState();
  QvxPtr<TControllerList> children = CreateControllerList(crChildren);
  const bool parentIsFeature = dynamic_cast<TQvxUserFeature*>(ModelObject()) != nullptr;
  for (int i = 0; i < children->Count(); ++i) {
    TController* child = children->GetItems(i);
    if (!dynamic_cast<TQvxUserFeature*>(child->ModelObject())) continue;
    // Below a user feature with an explicit state, a child feature on vsAuto is pinned to the
    // automatic state it has at that moment, and a child with its own explicit state is left alone
    // together with its subtree. In the other cases the child feature takes the parent's raw
    // state.
    if (!parentIsFeature || raw == vsAuto) {
      child->SetVisibilityState(raw);
    } else if (child->RawVisibilityState() == vsAuto) {
      child->SetVisibilityState(child->GetVisibilityState(true));
    } else {
      continue;
    }
    child->PropagateVisibilityToChildren();
  }
  for (int i = 0; i < children->Count(); ++i) {
    TController* child = children->GetItems(i);
    if (dynamic_cast<TQvxUserFeature*>(child->ModelObject())) continue;
    // Children that are not user features take the raw state unconditionally, even an explicit one
    // of their own is replaced.
    child->SetVisibilityState(raw);
    child->PropagateVisibilityToChildren();
  }
}

void TController::SetAndPropagateVisibility(TVisibilityState AVisibilityState, bool APropagateUp, const TGUID& AActor) {
  if (AVisibilityState != GetVisibilityState(false)) {
    storeVisibilityState(AVisibilityState);
    if (FControllerList) FControllerList->VisibilityStateObservable()->NotifyObservers();
  }
  // Runs even if the state was already the requested one, so children that had drifted from it are
  // brought back in line.
  PropagateVisibilityToChildren();
  if (APropagateUp) RefreshDependentVisibilities(AActor);
  NotifyStateChange(kVisibilityStateChange);
}

}  // namespace qvx
