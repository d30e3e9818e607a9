/*
 * Keeps a list of selected members and derives from it the intrinsic properties and user features
 * that the selection shows as one object. A change of the member list invalidates the derived
 * lists, and the next read goes through an Ensure method, which collects a fresh list and merges
 * it into the existing one, so that objects already handed out survive a rebuild. Members may be
 * controllers, so the derived data comes from the model objects behind them. An intrinsic property
 * must be found in all members to be shared, while a user feature needs just one holder.
 */
#include "ui/explorer/AggregateList.h"

#include <algorithm>
#include <unordered_map>

#include "commands/OAQvxObservable.h"
#include "commands/QvxAccessorTools.h"
#include "commands/QvxGroups.h"
#include "core/Translate.h"
#include "model/StagedUserFeatureTools.h"
#include "model/QvxPhases.h"
#include "model/StagedUserFeatures.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/AsciiText.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/explorer/ASIP_Aggregate.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/UserFeatureAggregatedAccessStrategy.h"
#include "model/ModelUserFeatures.h"

namespace qvx {

namespace aggregate_list {

constexpr const char* kEmptyCaption = "...";
// A property name or caption equal to this makes CheckIntegrity throw.
constexpr const char* kIntegrityMarker = "@@";

// A property of the first member that is still a candidate for sharing.
struct TSharedIntrinsicPropertyCandidate {
  TQvxIntrinsicProperty* FIntrinsicProperty = nullptr;
  // Position in the first processed member; it later restores that member's property order and
  // serves as a lookup shortcut.
  std::int32_t FItemIndex = 0;
  // Starts at 1 for the first member itself. The property stays a candidate at the end when this
  // equals the number of processed members.
  std::int32_t FOccurrenceCount = 1;
};

// Two properties of one name may be shared when the more general of their
// classes lies strictly below the base property class.
bool isCompatible(const TQvxIntrinsicProperty* ACandidate, const TQvxIntrinsicProperty* AProperty) {
  if (!ACandidate || !AProperty) return false;
  if (!SameTextAscii(ACandidate->GetName(), AProperty->GetName())) return false;
  const ClassInfo& left = ACandidate->ClassType();
  const ClassInfo& right = AProperty->ClassType();
  const ClassInfo* general = nullptr;
  if (left.InheritsFrom(right)) general = &right;
  else if (right.InheritsFrom(left)) general = &left;
  // Neither class descends from the other. Two siblings are thus incompatible even when they have
  // a common ancestor below the base class.
  if (!general) return false;
  const ClassInfo& base = TQvxIntrinsicProperty::StaticClassType();
  // The base class itself is excluded: it would say nothing about the kind of value the two
  // properties hold.
  return general != &base && general->InheritsFrom(base);
}

// The property as it reads in the phase (a staged wrapper stands for its
// feature's property of the phase).
TQvxIntrinsicProperty* resolvedFor(TQvxIntrinsicProperty* AProperty, TQvxBasePhase* APhase) {
  if (auto* wrapper = dynamic_cast<TIPStagedWrapper*>(AProperty)) return wrapper->GetPropForPhase_Read(APhase);
  return AProperty;
}

// A command name as one word of a list: quoted when it holds a blank, a
// control character or a double quote.
std::string quotedWhereNeeded(const std::string& AName) {
  // The cast to unsigned char matters: where char is signed, a byte above 127 would be negative
  // and would count as a control character.
  const bool needsQuotes =
      std::any_of(AName.begin(), AName.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"'; });
  if (!needsQuotes) return AName;
  std::string quoted = "\"";
  for (char c : AName) {
    // An inner quote is doubled, so the name a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Removes empty and freed entries from the last to the first.
void removeFreedEntries(std::vector<TQvxObservableObject*>& AItems) {
  std::erase_if(AItems, [](TQvxObservableObject* AItem) { return !AItem || AItem->IsFreedOrBeingDestroyed(); });
}

void removeDuplicateEntries(std::vector<TQvxObservableObject*>& AItems) {
  // Has to come first, because the sort below reads the UniqueID of each entry and must not meet a
  // null or freed one.
  removeFreedEntries(AItems);
  // std::unique drops neighbours only, so equal pointers are brought together first. The result is
  // therefore in UniqueID order and no longer in the order of insertion.
  std::stable_sort(AItems.begin(), AItems.end(), [](TQvxObservableObject* ALeft, TQvxObservableObject* ARight) {
    return ALeft->UniqueID() < ARight->UniqueID();
  });
  AItems.erase(std::unique(AItems.begin(), AItems.end()), AItems.end());
}

// A copy of the pointers, so that the list can be cleared and refilled from it.
std::vector<TQvxObservableObject*> entriesOf(TQvxObservableObjectList& AList) {
  std::vector<TQvxObservableObject*> items;
  items.reserve(static_cast<std::size_t>(AList.Count()));
  for (int i = 0; i < AList.Count(); ++i) items.push_back(AList.GetItem(i));
  return items;
}

void replaceEntries(TQvxObservableObjectList& AList, const std::vector<TQvxObservableObject*>& AItems) {
  AList.Clear();
  for (TQvxObservableObject* item : AItems) AList.Add(item);
}

// A controller member stands for its model object. Callers in this file test the result for null
// before they use it.
TQvxObservableObject* uncontrolled(TQvxObservableObject* AMember) {
  if (auto* controller = dynamic_cast<TController*>(AMember)) return controller->ModelObject();
  return AMember;
}

// The item test of the integrity check.
void checkItem(TObject* AItem) {
  // The tests run from null to freed to name, since reading the name or caption of a freed object
  // is what the earlier tests prevent. The first violation throws.
  if (!AItem) throw Exception("nil in list");
  auto* object = dynamic_cast<TQvxObject*>(AItem);
  if (object && object->IsFreedOrBeingDestroyed()) throw Exception("IsFreedOrBeingDestroyed item in list");
  if (auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AItem)) {
    if (property->GetName() == kIntegrityMarker) throw Exception("IP name \"@@\" in list");
    // A property is accepted here and must not fall through to the test for observable objects.
    return;
  }
  auto* observable = dynamic_cast<TQvxObservableObject*>(AItem);
  if (!observable) throw Exception("Not ObservableObject in list: " + AItem->ClassName());
  if (observable->GetCaption() == kIntegrityMarker) throw Exception("Caption \"@@\" in list");
}

struct TProviderRegistry {
  // Keyed by the exact class; the lookup does not climb to ancestors, so a derived class needs an
  // entry of its own.
  std::unordered_map<const TQvxObjectClass*, TStagedIPProviderRec> Providers;
};
TProviderRegistry& providers() {
  // A function-local static is built on first use, so registrations made during static
  // initialisation elsewhere find it ready whatever the order.
  static TProviderRegistry registry;
  return registry;
}

}  // namespace aggregate_list

// ---------------------------------------------------------------------------
// TAggregatedIntrinsicPropertyList

QvxPtr<TQvxIntrinsicProperty> TAggregatedIntrinsicPropertyList::ExtractExistingProperty(
    const TQvxIntrinsicProperty* ASharedIntrinsicProperty) {
  // Hands the first match over to the caller and removes it from the list. Null comes back for a
  // null argument or when nothing matches.
  if (!ASharedIntrinsicProperty) return nullptr;
  const std::string name = ASharedIntrinsicProperty->GetName();
  for (auto it = FItems.begin(); it != FItems.end(); ++it) {
    // The class must be identical, not merely related, and the name is compared with case, unlike
    // in MergeAggregatedIPLists.
    if (&(*it)->ClassType() != &ASharedIntrinsicProperty->ClassType() || (*it)->GetName() != name) continue;
    // Moved out before the erase, which would otherwise destroy the property.
    QvxPtr<TQvxIntrinsicProperty> found = std::move(*it);
    FItems.erase(it);
    return found;
  }
  return nullptr;
}

std::string TAggregatedIntrinsicPropertyList::AsText() const {
  std::string text;
  // The separator follows the last name as well: items A and B give "A, B, ".
  for (const auto& item : FItems) text += item->GetName() + ", ";
  return text;
}

// ---------------------------------------------------------------------------
// TAggregateListIPProvidersRegistry

void TAggregateListIPProvidersRegistry::AddStagedIPProviderFor(const TQvxObjectClass* ASourceObjectClass,
                                                               const TStagedIPProviderRec& AStagedIPProviderRec) {
  // try_emplace keeps an entry that is already there, so a second registration for a class has no
  // effect until the first is removed.
  aggregate_list::providers().Providers.try_emplace(ASourceObjectClass, AStagedIPProviderRec);
}

TStagedIPProviderRec TAggregateListIPProvidersRegistry::GetStagedIPProviderFor(
    const TQvxObservableObject* ASourceObject) {
  // An empty record means no provider. CollectSharedIntrinsicProperties tests its getters and
  // falls back to the accessor.
  if (!ASourceObject) return {};
  return GetStagedIPProviderForClass(&ASourceObject->ClassType());
}

TStagedIPProviderRec TAggregateListIPProvidersRegistry::GetStagedIPProviderForClass(
    const TQvxObjectClass* ASourceObjectClass) {
  const auto& map = aggregate_list::providers().Providers;
  const auto found = map.find(ASourceObjectClass);
  return found == map.end() ? TStagedIPProviderRec{} : found->second;
}

void TAggregateListIPProvidersRegistry::RemoveStagedIPProviderFor(const TQvxObjectClass* ASourceObjectClass) {
  aggregate_list::providers().Providers.erase(ASourceObjectClass);
}

void TAggregateListIPProvidersRegistry::Clear() { aggregate_list::providers().Providers.clear(); }

// ---------------------------------------------------------------------------
// TAggregateList: lifetime and members

void TAggregateList::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  // release() gives up the smart pointer, so this object is responsible for the list until
  // _Destroy frees it.
  FList = TQvxObservableObjectList::Create(nullptr, false).release();
  FList->SetNotifyOnItemChange(true);
  FListObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject* Sender) { listChanged(Sender); }));
  FList->AttachObserver(FListObserver.get());
}

void TAggregateList::_Destroy() {
  // Comes before the reset of the record list, because it finds the features to remove by walking
  // those records.
  releaseUserFeatures();
  FAggregateUserFeatureList.reset();
  FAggregateIntrinsicPropertyList.reset();
  // Detached before the list is freed, so that its teardown cannot call listChanged on a
  // half-destroyed aggregate.
  if (FListObserver) FListObserver->DetachFromAll();
  FListObserver.reset();
  if (FList) {
    TQvxObservableObjectList* list = FList;
    // Cleared before Free, so that code reached while the list goes down does not find it through
    // this member.
    FList = nullptr;
    list->Free();
  }
  inherited::_Destroy();
}

// Rebuilds nothing by itself; the next Ensure call does the work, so several changes in a row cost
// one rebuild.
void TAggregateList::listChanged(TObject*) { invalidateBoth(); }

template <class F>
void TAggregateList::withoutObserver(F&& AAction) {
  // The previous state is restored rather than simply switched on, so that a nested use, such as
  // RemoveFreed within FilterGroups, leaves the observer off until the outermost one ends. Changes
  // made inside do not reach listChanged; RemoveLineObjects and FilterGroups therefore invalidate
  // afterwards themselves.
  const bool enabled = FListObserver->Enabled();
  FListObserver->SetEnabled(false);
  try {
    AAction();
  } catch (...) {
    // Restored on failure too, else later changes of the member list would go unnoticed.
    FListObserver->SetEnabled(enabled);
    throw;
  }
  FListObserver->SetEnabled(enabled);
}

void TAggregateList::Add(TQvxObservableObject* AObject) {
  FList->Add(AObject);
  // A list that was added to is no longer exactly the expansion of its groups, so the stored group
  // name and caption stop applying.
  FIsExpandedGroupList = false;
  // Once a member that is no controller has been added, this stays false until Clear.
  FAllHaveControllers = FAllHaveControllers && dynamic_cast<TController*>(AObject) != nullptr;
}

void TAggregateList::Clear() {
  FList->Clear();
  // The stored group name and caption may stay, since GetName and GetCaption read them only while
  // this flag is set.
  FIsExpandedGroupList = false;
  FAllHaveControllers = true;
  invalidateBoth();
}

void TAggregateList::AssignListData(TAggregateList* AAggregateList) {
  // The source must be another aggregate, as this one is emptied before the copying starts. A null
  // source just leaves it empty.
  Clear();
  if (!AAggregateList) return;
  for (int i = 0; i < AAggregateList->Count(); ++i) Add(AAggregateList->Items(i));
  // Has to follow the loop, because each Add resets the flag to false.
  FIsExpandedGroupList = AAggregateList->FIsExpandedGroupList;
  FGroupCaption = AAggregateList->FGroupCaption;
  FGroupName = AAggregateList->FGroupName;
}

int TAggregateList::IndexOf(const TQvxObservableObject* AObject) const {
  // Compares the entries as they were added. For a member added as a controller, searching for its
  // model object gives -1.
  for (int i = 0; i < Count(); ++i)
    if (FList->GetItem(i) == AObject) return i;
  return -1;
}

TQvxObservableObject* TAggregateList::UncontrolledItems(int I) const {
  return aggregate_list::uncontrolled(FList->GetItem(I));
}

void TAggregateList::SetProcessRootIntrinsicProperties(bool AValue) {
  // Setting the same value again keeps the shared list valid and costs no rebuild.
  if (AValue == FProcessRootIntrinsicProperties) return;
  FProcessRootIntrinsicProperties = AValue;
  invalidateIntrinsicProperties();
}

void TAggregateList::SetProcessRootUserFeatures(bool AValue) {
  if (AValue == FProcessRootUserFeatures) return;
  FProcessRootUserFeatures = AValue;
  invalidateUserFeatures();
}

void TAggregateList::SetAllowChildrenOfIPObjects(bool AValue) {
  if (AValue == FAllowChildrenOfIPObjects) return;
  FAllowChildrenOfIPObjects = AValue;
  invalidateBoth();
}

const TQvxObjectClass* TAggregateList::LowestMatchingClass() const {
  // Finds the nearest common ancestor of the members' classes. The root class is the answer for an
  // empty list and for a null member, and the loop below ends as soon as it is reached, since
  // nothing more specific can follow.
  const ClassInfo* root = &TQvxObservableObject::StaticClassType();
  auto classOf = [root](TQvxObservableObject* AItem) -> const ClassInfo* {
    if (!AItem) return root;
    if (auto* feature = dynamic_cast<TQvxUserFeature*>(AItem)) {
      // A staged feature counts with the class of its unstaged feature, so that staged and
      // unstaged features of one kind still match.
      TQvxUserFeature* unstaged = TStagedUserFeatureHelper::UnstagedUserFeature(feature);
      return unstaged ? &unstaged->ClassType() : root;
    }
    return &AItem->ClassType();
  };
  auto depth = [](const ClassInfo* AClass) {
    // Counts the class itself too, so a class without a parent has depth 1.
    int d = 0;
    for (const ClassInfo* c = AClass; c; c = c->ClassParent()) ++d;
    return d;
  };
  if (Count() == 0) return static_cast<const TQvxObjectClass*>(root);
  const ClassInfo* result = classOf(UncontrolledItems(0));
  for (int i = 1; i < Count() && result != root; ++i) {
    const ClassInfo* other = classOf(UncontrolledItems(i));
    // The deeper class climbs until both are level, then both climb together until they meet. With
    // depths 5 and 3 the first goes up two steps; if the classes then differ but have the same
    // parent, one common step ends the search at depth 2.
    int a = depth(result);
    int b = depth(other);
    while (a > b) result = result->ClassParent(), --a;
    while (b > a) other = other->ClassParent(), --b;
    while (result != other) result = result->ClassParent(), other = other->ClassParent();
  }
  return static_cast<const TQvxObjectClass*>(result);
}

bool TAggregateList::AllSupport(const std::function<bool(TQvxObservableObject*)>& ASupports) const {
  // True for an empty list. The predicate may be handed null, for a controller without a model
  // object.
  for (int i = 0; i < Count(); ++i)
    if (!ASupports(UncontrolledItems(i))) return false;
  return true;
}

bool TAggregateList::AnySupports(const std::function<bool(TQvxObservableObject*)>& ASupports) const {
  // False for an empty list; the predicate has to cope with null here as well.
  for (int i = 0; i < Count(); ++i)
    if (ASupports(UncontrolledItems(i))) return true;
  return false;
}

bool TAggregateList::AnyDescendsFrom(const TQvxObjectClass& AClass) const {
  return AnySupports(
      [&AClass](TQvxObservableObject* AItem) { return AItem && AItem->ClassType().InheritsFrom(AClass); });
}

// ---------------------------------------------------------------------------
// Cleaning the member list

void TAggregateList::RemoveFreed(TQvxObservableObjectList* AList) {
  // Null stands for the aggregate's own member list.
  TQvxObservableObjectList& list = AList ? *AList : *FList;
  auto action = [&list] {
    std::vector<TQvxObservableObject*> items = aggregate_list::entriesOf(list);
    const std::size_t before = items.size();
    aggregate_list::removeFreedEntries(items);
    // Written back only when something was dropped, so that an unchanged list is neither cleared
    // nor refilled.
    if (items.size() != before) aggregate_list::replaceEntries(list, items);
  };
  // The aggregate's observer is attached to its own list, so a foreign list needs no silencing.
  if (&list == FList) withoutObserver(action);
  else action();
}

void TAggregateList::RemoveDuplicates(TQvxObservableObjectList* AList) {
  TQvxObservableObjectList& list = AList ? *AList : *FList;
  auto action = [&list] {
    std::vector<TQvxObservableObject*> items = aggregate_list::entriesOf(list);
    aggregate_list::removeDuplicateEntries(items);
    // Always written back, which also leaves the list in UniqueID order when it held no
    // duplicates.
    aggregate_list::replaceEntries(list, items);
  };
  if (&list == FList) withoutObserver(action);
  else action();
}

void TAggregateList::RemoveLineObjects(const TRemoveLineFromListProc& ARemoveLineFromListProc) {
  withoutObserver([&] {
    // From the last to the first, so that a callback that deletes the entry at i leaves the
    // indexes still to come valid.
    for (int i = Count() - 1; i >= 0; --i)
      if (ARemoveLineFromListProc) ARemoveLineFromListProc(UncontrolledItems(i), FList);
    RemoveDuplicates(nullptr);
  });
  // Needed because the observer was off while the list changed.
  invalidateBoth();
}

void TAggregateList::FilterGroups(bool AGroupsPrevail) {
  // An expanded list already holds the members of its groups in place of the groups.
  if (FIsExpandedGroupList) return;
  // Leaves either the groups or the loose objects of a mixed list. Take group G with members a and
  // b. With a and b also loose, the loose ones go and G is then expanded; with a and c loose, G
  // goes and a and c stay. When AGroupsPrevail is set, the loose ones go in both cases and nothing
  // is expanded.
  withoutObserver([&] {
    std::vector<TQvxObservableObject*> groups;
    std::vector<TQvxObservableObject*> loose;
    for (int i = 0; i < Count(); ++i) {
      TQvxObservableObject* item = UncontrolledItems(i);
      (dynamic_cast<TQvxGroup*>(item) ? groups : loose).push_back(item);
    }
    // Leaves the lambda only; the invalidation at the end of the method still runs.
    if (groups.empty()) return;
    // Tells which side is removed: the loose objects when true, the groups when false.
    bool targetIsLoose = true;
    if (!loose.empty() && !AGroupsPrevail) {
      std::vector<TQvxObservableObject*> members;
      for (TQvxObservableObject* group : groups) {
        // The static cast holds because just objects that passed the dynamic cast above were put
        // into this vector.
        auto* g = static_cast<TQvxGroup*>(group);
        for (int j = 0; j < g->Count(); ++j) members.push_back(g->GetItem(j));
      }
      aggregate_list::removeDuplicateEntries(members);
      // Sorted in a copy, because the original still serves as the list of what to remove, null
      // entries included.
      std::vector<TQvxObservableObject*> looseSorted = loose;
      aggregate_list::removeDuplicateEntries(looseSorted);
      // Both sides are sorted by UniqueID and free of duplicates, so comparing the vectors
      // compares them as sets.
      if (members != looseSorted) targetIsLoose = false;
    }
    const std::vector<TQvxObservableObject*>& target = targetIsLoose ? loose : groups;
    for (int i = Count() - 1; i >= 0; --i)
      if (std::find(target.begin(), target.end(), UncontrolledItems(i)) != target.end()) FList->Delete(i);
    RemoveFreed(nullptr);
    FIsExpandedGroupList = false;
    // Taken while the list still holds the groups, since the expansion below replaces them by
    // their members. The flag is false at this point, so GetName builds the text from the entries
    // instead of returning a stored one.
    FGroupName = GetName();
    FGroupCaption = GetCaption();
    // The count test makes sure that the groups are exactly what is left; if RemoveFreed dropped
    // one of them, the list stays unexpanded.
    if (targetIsLoose && Count() > 0 && Count() == static_cast<int>(groups.size()) && !AGroupsPrevail) {
      FIsExpandedGroupList = true;
      FList->Clear();
      for (TQvxObservableObject* group : groups) {
        auto* g = static_cast<TQvxGroup*>(group);
        for (int j = 0; j < g->Count(); ++j) FList->Add(g->GetItem(j));
      }
      // An object that belongs to two of the groups was added twice.
      RemoveDuplicates(nullptr);
    }
  });
  invalidateBoth();
}

void TAggregateList::CheckIntegrity() {
  // Throws at the first violation and changes nothing. Derived lists that have not been built are
  // passed over, not built for the check.
  for (int i = 0; i < Count(); ++i) aggregate_list::checkItem(FList->GetItem(i));
  if (FAggregateIntrinsicPropertyList)
    for (int i = 0; i < FAggregateIntrinsicPropertyList->Count(); ++i)
      aggregate_list::checkItem(FAggregateIntrinsicPropertyList->Items(i));
  if (!FAggregateUserFeatureList) return;
  for (const auto& record : FAggregateUserFeatureList->Entries()) {
    if (!record->FUserFeature) throw Exception("NestedUserFeature without FUserFeature in list");
    if (record->FUserFeature->IsFreedOrBeingDestroyed())
      throw Exception("NestedUserFeature with a dead FUserFeature in list");
    if (!record->FParent) throw Exception("NestedUserFeature without FParent in list");
    // The parent of a record is this aggregate for a root feature and another shared feature for a
    // nested one; just the latter is tested for being alive and for its caption.
    if (record->FParent != this && record->FParent->IsFreedOrBeingDestroyed())
      throw Exception("NestedUserFeature with a dead FParent item in list");
    if (record->FParent != this && record->FParent->GetCaption() == aggregate_list::kIntegrityMarker)
      throw Exception("NestedUserFeature with an invalid parent caption in list");
  }
}

void TAggregateList::RefreshList(bool ARebuild) {
  // Checked before the rebuild, which reads the members, and again at the end for the lists it
  // produced.
  CheckIntegrity();
  if (ARebuild) {
    FAggregateIntrinsicPropertyList.reset();
    // Must precede the reset of the record list, as it finds the features through the records.
    // With ARebuild false, nothing is released and just stale lists are updated.
    releaseUserFeatures();
    FAggregateUserFeatureList.reset();
    invalidateBoth();
  }
  EnsureAggregateIntrinsicPropertyList();
  EnsureAggregateUserFeatureList();
  CheckIntegrity();
}

// ---------------------------------------------------------------------------
// Shared intrinsic properties

// ---------------------------------------------------------------------------
// Shared user features

void TAggregateList::EnsureAggregateUserFeatureList() {
  if (FAggregateUserFeatureList && FAggregateUserFeatureListValid) return;
  if (!FAggregateUserFeatureList) FAggregateUserFeatureList = std::make_unique<TAggregatedUserFeatureList>();
  if (!FProcessRootUserFeatures) {
    // With root features switched off the outcome is an empty but valid list, so later calls
    // return at once.
    releaseUserFeatures();
    FAggregateUserFeatureList = std::make_unique<TAggregatedUserFeatureList>();
    FAggregateUserFeatureListValid = true;
    return;
  }
  std::vector<TQvxObservableObject*> members;
  members.reserve(static_cast<std::size_t>(Count()));
  // Null entries are kept here; CollectNestedUserFeatures skips them.
  for (int i = 0; i < Count(); ++i) members.push_back(UncontrolledItems(i));
  TAggregatedUserFeatureList fresh;
  // The features of the fresh list go with it (its roots are owned by their
  // records, the nested ones by their roots).
  CollectNestedUserFeatures(members, this, true, FCurrentPhase, fresh);
  // Merged instead of replaced, so that a feature that is still wanted remains the same object.
  MergeAggregatedUFLists(*FAggregateUserFeatureList, fresh);
  FAggregateUserFeatureListValid = true;
  // Nested records first: their features go with their roots.
  std::erase_if(fresh.Entries(), [this](const auto& ARecord) { return ARecord->FParent != this; });
}

void TAggregateList::releaseUserFeatures() {
  if (!FAggregateUserFeatureList) return;
  auto& entries = FAggregateUserFeatureList->Entries();
  // A removal erases the root's record and may erase those of its children, which invalidates
  // iterators; the search therefore starts again for each root.
  while (!entries.empty()) {
    // A root record: its feature (and every nested one below it) goes.
    auto root =
        std::find_if(entries.begin(), entries.end(), [this](const auto& ARecord) { return ARecord->FParent == this; });
    if (root == entries.end()) {
      // What is left are nested records without a root, so there is no feature to start a removal
      // from and the records alone are dropped.
      entries.clear();
      break;
    }
    RemoveExistingUserFeatureAndChildren(*FAggregateUserFeatureList, (*root)->FUserFeature, this);
  }
}

int TAggregateList::AggregateUserFeatureCount() {
  EnsureAggregateUserFeatureList();
  int count = 0;
  // Nested features are in the same list but are reached through their parents, so they do not
  // count.
  for (const auto& record : FAggregateUserFeatureList->Entries())
    if (record->FParent == this) ++count;
  return count;
}

TQvxUserFeature* TAggregateList::GetAggregateUserFeature(int I) {
  EnsureAggregateUserFeatureList();
  for (const auto& record : FAggregateUserFeatureList->Entries())
    if (record->FParent == this && I-- == 0) return record->FUserFeature;
  return nullptr;
}

void TAggregateList::CollectNestedUserFeatures(const std::vector<TQvxObservableObject*>& AObjects,
                                               TQvxObservableObject* AParent, bool AIsRoot, TQvxBasePhase* APhase,
                                               TAggregatedUserFeatureList& AResult) {
  // One shared feature is made per feature class and level, from the first object that has one. A
  // class found in a single object is enough; the others need not have it.
  std::vector<const TQvxUserFeatureClass*> handled;
  for (TQvxObservableObject* object : AObjects) {
    if (!object) continue;
    auto* accessor = dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(object));
    if (!accessor) continue;
    const int subgroups = accessor->SubgroupCount(object);
    for (int k = 0; k < subgroups; ++k) {
      auto* source = dynamic_cast<TQvxUserFeature*>(accessor->Subgroup(object, k));
      if (!source) continue;
      // The unstaged class is the key, so that a staged and an unstaged feature of one kind are
      // handled together.
      const TQvxUserFeatureClass* featureClass = TStagedUserFeatureHelper::UnstagedUserFeatureClass(source);
      if (std::find(handled.begin(), handled.end(), featureClass) != handled.end()) continue;
      // Noted before the creation, so that a class that cannot be created is not tried again for
      // the next object.
      handled.push_back(featureClass);
      QvxPtr<TQvxUserFeature> owned;
      TQvxUserFeature* feature = CreateAggregatedUserFeature(AParent, AIsRoot, APhase, source, featureClass, owned);
      if (!feature) continue;
      std::vector<TQvxObservableObject*> holders;
      for (TQvxObservableObject* other : AObjects)
        if (other)
          if (TQvxUserFeature* holder = other->GetFirstFeatureOfType(featureClass, false, 0)) holders.push_back(holder);
      // With a single holder the feature keeps the name of its source; with two or more it takes
      // the name of the type, since the holders may be named differently.
      feature->SetName(holders.size() < 2 ? source->GetName() : source->GetVisibleObjectTypeName());
      // Runs one level down with the features found as the new objects. As it comes before the
      // record is added, nested records stand ahead of their parent's record in the result, and
      // MergeAggregatedUFLists has to allow for that.
      CollectNestedUserFeatures(holders, feature, false, APhase, AResult);
      auto record = std::make_unique<TNestedUserFeature>(feature, AParent, source);
      // Empty for a nested feature, which belongs to its parent feature; a root is owned by its
      // record.
      record->FOwnedUserFeature = std::move(owned);
      AResult.Entries().push_back(std::move(record));
    }
  }
}

TQvxUserFeature* TAggregateList::CreateAggregatedUserFeature(TQvxObservableObject* AParent, bool AIsRoot,
                                                             TQvxBasePhase* APhase, TQvxUserFeature* ASource,
                                                             const TQvxUserFeatureClass* AFeatureClass,
                                                             QvxPtr<TQvxUserFeature>& AOwned) {
  TQvxUserFeature* feature = nullptr;
  // A root is created on its own and handed over through AOwned. A nested feature is looked up in
  // its parent first, as the parent may have one already, and is added only when missing; AOwned
  // then stays empty.
  if (AIsRoot) {
    AOwned = MetaClassAccess::Downcast<TQvxUserFeature>(AFeatureClass->Create(nullptr, AParent));
    feature = AOwned.get();
  } else {
    feature = AParent->GetFirstFeatureOfType(AFeatureClass, false, 0);
    if (!feature && !AParent->AddFeatureOfType(AFeatureClass, feature)) feature = nullptr;
  }
  if (!feature) return nullptr;
  auto* staged = dynamic_cast<TStagedUserFeature*>(ASource);
  if (staged) {
    TQvxIntrinsicPropertyList inPhase(false);
    // Takes the properties that a staged feature reads in the phase, since its unstaged form alone
    // would not reflect them.
    staged->GetIntrinsicPropertiesInPhase_Read(APhase, &inPhase);
    feature->CopyIntrinsicPropertiesFrom(&inPhase, &inPhase,
                                         TCopyIPOptions{cipoIncludeReadonly, cipoForceIdenticalConfigurations});
    if (!APhase) TStagedUserFeatureHelper::RemoveStageSupportedIntrinsicProperties(feature);
    // A staged feature that has a separate unstaged one takes the rest from there, with the
    // cipoIgnoreStaged option, after the values of the phase.
    if (TQvxUserFeature* unstaged = TStagedUserFeatureHelper::UnstagedUserFeature(staged); unstaged != staged) {
      feature->CopyIntrinsicPropertiesFrom(unstaged, TCopyIPOptions{cipoIncludeReadonly, cipoIgnoreStaged});
      feature->Assign(unstaged);
    }
    if (APhase) TStagedUserFeatureHelper::RemoveIntrinsicPropertiesAdvancedInStaged(feature);
    feature->SetAccessStrategyClass(&TStagedUserFeatureAggregatedAccessStrategy::StaticClassType());
  } else {
    feature->CopyIntrinsicPropertiesFrom(ASource, TCopyIPOptions{cipoIncludeReadonly});
    feature->Assign(ASource);
    feature->SetAccessStrategyClass(&TUserFeatureAggregatedAccessStrategy::StaticClassType());
  }
  // Drops sub-features for which the source has no counterpart, such as ones created along with
  // the feature. It runs backwards because freeing one shortens the list.
  for (int i = feature->GetUserFeaturesCount() - 1; i >= 0; --i) {
    TQvxUserFeature* sub = feature->GetUserFeature(i);
    if (sub && !ASource->GetFirstFeatureOfType(&sub->ClassType(), false, 0)) sub->FreeWithUndo();
  }
  // One of four strategies, by staged or plain source and by root or nested position. A staged
  // source below another feature, for example, gets TASIP_AggregateNestedStagedUF.
  const TAccessStrategyIPClass strategy =
      staged ? (AIsRoot ? static_cast<TAccessStrategyIPClass>(&TASIP_AggregateStagedUF::StaticClassType())
                        : &TASIP_AggregateNestedStagedUF::StaticClassType())
             : (AIsRoot ? static_cast<TAccessStrategyIPClass>(&TASIP_AggregateUF::StaticClassType())
                        : &TASIP_AggregateNestedUF::StaticClassType());
  // Comes after the copying and removing above, so that it covers the properties the feature ends
  // up with.
  for (int i = 0; i < feature->GetIntrinsicPropertiesCount(); ++i)
    if (TQvxIntrinsicProperty* property = feature->GetIntrinsicProperty(i)) property->SetAccessStrategyClass(strategy);
  if (APhase)
    if (auto* model = dynamic_cast<TModelUserFeature*>(feature))
      model->ModelFeatureClassType().SetIntrinsicPropertyVisibilitiesFor(feature->GetIntrinsicPropertyList(), nullptr);
  return feature;
}

namespace aggregate_list {
// The record of B for each record of A: same feature class, parents of the
// same class; -1 for none.
std::vector<int> mapFeatures(TAggregatedUserFeatureList& A, TAggregatedUserFeatureList& B) {
  std::vector<int> mapping(static_cast<std::size_t>(A.Count()), -1);
  for (int i = 0; i < A.Count(); ++i) {
    TQvxUserFeature* feature = A.Items(i)->FUserFeature;
    if (!feature) continue;
    TQvxObservableObject* parent = feature->GetParent();
    // Deliberately runs to the end after a match: a second match means the assignment is
    // ambiguous, and that throws.
    for (int j = 0; j < B.Count(); ++j) {
      TQvxUserFeature* other = B.Items(j)->FUserFeature;
      if (!other || &other->ClassType() != &feature->ClassType()) continue;
      TQvxObservableObject* otherParent = other->GetParent();
      // The classes of the parents are compared, not the parents themselves, because nested
      // records of the two lists have different parent objects.
      if ((parent ? &parent->ClassType() : nullptr) != (otherParent ? &otherParent->ClassType() : nullptr)) continue;
      if (mapping[static_cast<std::size_t>(i)] >= 0)
        throw Exception(Format("Duplicate mapping found for %s", {feature->GetName()}));
      mapping[static_cast<std::size_t>(i)] = j;
    }
  }
  return mapping;
}
}  // namespace aggregate_list

void TAggregateList::MergeAggregatedUFLists(TAggregatedUserFeatureList& AExisting, TAggregatedUserFeatureList& ANew) {
  // Existing records without a counterpart go, with their children.
  while (true) {
    // Mapped anew after each removal, since one removal can take several records and shifts the
    // indexes of the rest.
    const std::vector<int> toNew = aggregate_list::mapFeatures(AExisting, ANew);
    const auto unmapped = std::find(toNew.begin(), toNew.end(), -1);
    if (unmapped == toNew.end()) break;
    TNestedUserFeature* record = AExisting.Items(static_cast<int>(unmapped - toNew.begin()));
    RemoveExistingUserFeatureAndChildren(AExisting, record->FUserFeature, record->FParent);
  }
  // Update and creation, parents before children.
  std::vector<TNestedUserFeature*> done;
  // Repeats until a pass changes nothing. In the fresh list children precede their parents, so
  // with A holding B the first pass skips B and creates A, and the second creates B below it.
  bool changed = true;
  while (changed) {
    changed = false;
    for (int p = 0; p < ANew.Count(); ++p) {
      // Mapped for each record, because the existing list may have grown in the step before.
      const std::vector<int> toExisting = aggregate_list::mapFeatures(ANew, AExisting);
      TNestedUserFeature* fresh = ANew.Items(p);
      const int e = toExisting[static_cast<std::size_t>(p)];
      if (e >= 0) {
        TNestedUserFeature* existing = AExisting.Items(e);
        // Without this test an updated record would set the changed flag in each pass and the loop
        // would not end.
        if (std::find(done.begin(), done.end(), existing) != done.end()) continue;
        // The values go into the existing feature, so whoever refers to it sees the new state in
        // the same object.
        existing->FUserFeature->CopyIntrinsicPropertiesFrom(fresh->FUserFeature, TCopyIPOptions{cipoIncludeReadonly});
        existing->FUserFeature->SetName(fresh->FUserFeature->GetName());
        // The former source may belong to an object that is no longer a member.
        existing->FFirstSourceUserFeature = fresh->FFirstSourceUserFeature;
        done.push_back(existing);
        changed = true;
        continue;
      }
      TQvxObservableObject* newParent = this;
      if (fresh->FParent != this) {
        int parentIndex = -1;
        // The fresh parent is found by its pointer and then translated into its existing
        // counterpart, which becomes the parent of the new feature.
        for (int q = 0; q < ANew.Count(); ++q)
          if (ANew.Items(q)->FUserFeature == fresh->FParent) parentIndex = q;
        if (parentIndex >= 0) {
          const int parentExisting = toExisting[static_cast<std::size_t>(parentIndex)];
          if (parentExisting < 0) continue;  // its parent comes in a later pass
          newParent = AExisting.Items(parentExisting)->FUserFeature;
        }
      }
      const bool root = newParent == this;
      QvxPtr<TQvxUserFeature> owned;
      // Created a second time from the source instead of taken over, because the fresh features
      // are destroyed together with the fresh list.
      TQvxUserFeature* feature = CreateAggregatedUserFeature(
          newParent, root, FCurrentPhase, fresh->FFirstSourceUserFeature,
          &static_cast<const TQvxUserFeatureClass&>(fresh->FUserFeature->ClassType()), owned);
      // The changed flag stays untouched here, so a feature that cannot be created does not keep
      // the loop going.
      if (!feature) continue;
      // The aggregate's own feature list takes the root over. Its record is left without
      // ownership, and a later removal goes through that list.
      if (root) GetUserFeatureList()->Add(owned.release());
      // The new feature takes the fresh one's values and name at once.
      feature->CopyIntrinsicPropertiesFrom(fresh->FUserFeature, TCopyIPOptions{cipoIncludeReadonly});
      feature->SetName(fresh->FUserFeature->GetName());
      auto record = std::make_unique<TNestedUserFeature>(feature, newParent, fresh->FFirstSourceUserFeature);
      // The pointer stays good when the record is moved into the list, because moving a unique_ptr
      // does not move the object.
      done.push_back(record.get());
      AExisting.Entries().push_back(std::move(record));
      changed = true;
    }
  }
  // The order of the fresh list.
  const std::vector<int> toNew = aggregate_list::mapFeatures(AExisting, ANew);
  std::vector<std::pair<int, std::unique_ptr<TNestedUserFeature>>> keyed;
  // Each record is paired with its index in the fresh list and sorted by it: existing records that
  // map to 2, 0 and 1 come out as 0, 1, 2. Records without a counterpart were removed at the
  // start.
  for (int i = 0; i < AExisting.Count(); ++i)
    keyed.emplace_back(toNew[static_cast<std::size_t>(i)], std::move(AExisting.Entries()[static_cast<std::size_t>(i)]));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  AExisting.Entries().clear();
  for (auto& [key, record] : keyed) AExisting.Entries().push_back(std::move(record));
}

void TAggregateList::RemoveExistingUserFeatureAndChildren(TAggregatedUserFeatureList& AList,
                                                          TQvxUserFeature* ASharedUserFeature,
                                                          TQvxObservableObject* AParent) {
  if (!ASharedUserFeature) return;
  // Records hold features of the unstaged class, so the search uses that class together with the
  // parent.
  const ClassInfo* featureClass = &TStagedUserFeatureHelper::UnstagedUserFeature(ASharedUserFeature)->ClassType();
  auto& entries = AList.Entries();
  auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& ARecord) {
    return ARecord->FParent == AParent && ARecord->FUserFeature && &ARecord->FUserFeature->ClassType() == featureClass;
  });
  if (found == entries.end()) return;
  // Taken out of the list before the children are handled, since the recursive calls erase entries
  // and would invalidate the iterator.
  std::unique_ptr<TNestedUserFeature> record = std::move(*found);
  entries.erase(found);
  TQvxUserFeature* feature = record->FUserFeature;
  // The records of the children first; the features go with their parent.
  for (int i = 0; i < feature->GetUserFeaturesCount(); ++i) {
    TQvxUserFeature* child = feature->GetUserFeature(i);
    auto childRecord = std::find_if(entries.begin(), entries.end(), [&](const auto& ARecord) {
      return ARecord->FParent == feature && ARecord->FUserFeature == child;
    });
    if (childRecord == entries.end()) continue;
    TNestedUserFeature* nested = childRecord->get();
    RemoveExistingUserFeatureAndChildren(AList, nested->FUserFeature, feature);
  }
  // Three owners are possible: the record itself for a root of a fresh list, the aggregate's
  // feature list for a merged root, and the parent's list for a nested feature. A parent that is
  // being destroyed is left alone.
  if (record->FOwnedUserFeature) {
    record->FOwnedUserFeature.reset();
  } else if (AParent == this) {
    if (TQvxUserFeatureList* list = UserFeatureListIfAny()) list->Remove(feature);
  } else if (AParent && !AParent->IsFreedOrBeingDestroyed()) {
    if (TQvxUserFeatureList* list = AParent->UserFeatureListIfAny()) list->Remove(feature);
  }
}

void TAggregateList::EnsureAggregateIntrinsicPropertyList() {
  // The flag stops a rebuild from starting again when the notification below, or reading a member,
  // leads back here. Such a caller gets the list as it stands, which may still be null; the
  // getters allow for that.
  if (FIsRefreshingAggregateIPList || FLockLevel > 0) return;
  if (FAggregateIntrinsicPropertyList && FAggregateIntrinsicPropertyListValid) return;
  FIsRefreshingAggregateIPList = true;
  try {
    if (!FAggregateIntrinsicPropertyList)
      FAggregateIntrinsicPropertyList = std::make_unique<TAggregatedIntrinsicPropertyList>();
    if (!FProcessRootIntrinsicProperties) {
      FAggregateIntrinsicPropertyList->Clear();
      FAggregateIntrinsicPropertyListValid = true;
    } else {
      TAggregatedIntrinsicPropertyList fresh;
      CollectSharedIntrinsicProperties(fresh);
      RemoveFreed(nullptr);
      MergeAggregatedIPLists(*FAggregateIntrinsicPropertyList, fresh);
      // Set before the observers are told, so that the notification goes out for a list already
      // marked valid.
      FAggregateIntrinsicPropertyListValid = true;
      // Counts real rebuilds; emptying the list because the root properties are switched off does
      // not count.
      ++FRebuildCount;
      NotifyObserversOfChange();
    }
  } catch (...) {
    // Without this reset one failed rebuild would block later ones for good.
    FIsRefreshingAggregateIPList = false;
    throw;
  }
  FIsRefreshingAggregateIPList = false;
}

void TAggregateList::CollectSharedIntrinsicProperties(TAggregatedIntrinsicPropertyList& ATarget) {
  using aggregate_list::TSharedIntrinsicPropertyCandidate;
  // The candidates, by name; a removed one stays in place, marked, so that the
  // per-index shortcut below can point at it.
  struct TCandidate {
    // Candidates come from the first processed member; later members can confirm or remove them
    // but add none.
    TSharedIntrinsicPropertyCandidate Data;
    bool Removed = false;
  };
  std::vector<TCandidate> candidates;
  std::unordered_map<std::string, int> byName;
  // Members are mostly of one class: a property at the same index with the
  // same declaration as the first member's is the same name and class, found
  // without looking the name up.
  std::vector<int> candidateOfFirstIndex;
  std::vector<const TQvxIntrinsicPropertyDeclaration*> firstDeclarations;
  // Stays -1 when no member has an accessor, which ends the method before the vectors are sized.
  int maxCount = -1;
  int processed = 0;
  const int count = Count();
  std::vector<TQvxObservableObject*> items(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) items[static_cast<std::size_t>(i)] = UncontrolledItems(i);

  const ClassInfo* lastClass = nullptr;
  TOAQvxObservableObject* accessor = nullptr;
  for (TQvxObservableObject* item : items) {
    if (!item) continue;
    // The accessor is fetched again only when the class changes, which saves lookups for a run of
    // members of one class.
    if (&item->ClassType() != lastClass) {
      lastClass = &item->ClassType();
      accessor = dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(item));
    }
    if (!accessor) continue;
    TStagedIPProviderRec provider;
    // Asked for only when a phase is set and the member is a staged feature; otherwise the
    // accessor supplies count and properties.
    if (FCurrentPhase && dynamic_cast<TStagedUserFeature*>(item))
      provider = TAggregateListIPProvidersRegistry::GetStagedIPProviderFor(item);
    const int n = provider.IPCountGetter ? provider.IPCountGetter(item, FCurrentPhase, {})
                                         : accessor->IntrinsicPropertyCount(item, {});
    maxCount = std::max(maxCount, n);
    for (int index = 0; index < n; ++index) {
      TQvxIntrinsicProperty* property = provider.IPGetter ? provider.IPGetter(item, FCurrentPhase, {}, index)
                                                          : accessor->IntrinsicProperty(item, index, {});
      if (!property) continue;
      if (processed == 0) {
        const auto [it, inserted] = byName.try_emplace(property->GetName(), static_cast<int>(candidates.size()));
        if (inserted) candidates.push_back({});
        // When the first member has a name twice, the later property replaces the earlier one
        // under the same candidate.
        candidates[static_cast<std::size_t>(it->second)].Data = TSharedIntrinsicPropertyCandidate{property, index, 1};
        // Grown to the current index; positions where the member gave no property keep -1 and
        // null, so the shortcut cannot hit them.
        candidateOfFirstIndex.resize(static_cast<std::size_t>(index) + 1, -1);
        firstDeclarations.resize(static_cast<std::size_t>(index) + 1, nullptr);
        candidateOfFirstIndex[static_cast<std::size_t>(index)] = it->second;
        firstDeclarations[static_cast<std::size_t>(index)] = property->Declaration();
        continue;
      }
      int candidate = -1;
      const auto k = static_cast<std::size_t>(index);
      // A declaration must be present on this side, otherwise two missing ones would pass for
      // equal.
      if (k < firstDeclarations.size() && property->Declaration() && property->Declaration() == firstDeclarations[k]) {
        candidate = candidateOfFirstIndex[k];
      } else {
        const auto found = byName.find(property->GetName());
        if (found != byName.end()) candidate = found->second;
      }
      // The first member has no such property, so it cannot be common to all.
      if (candidate < 0) continue;
      TCandidate& entry = candidates[static_cast<std::size_t>(candidate)];
      // One incompatible member settles it; later members cannot bring the property back.
      if (entry.Removed) continue;
      if (aggregate_list::isCompatible(entry.Data.FIntrinsicProperty, property)) ++entry.Data.FOccurrenceCount;
      else entry.Removed = true;
    }
    // Counts members with an accessor, also those without properties. A first member without
    // properties thus leaves no candidates, and nothing is shared.
    ++processed;
  }
  if (maxCount < 0 || candidates.empty() || processed == 0) return;

  // Sorting the survivors by their index restores the first member's order. Of three processed
  // members, a property found in the first and third has a count of 2 and drops out here.
  std::vector<TQvxIntrinsicProperty*> slots(static_cast<std::size_t>(maxCount), nullptr);
  std::vector<int> slotIndexes(static_cast<std::size_t>(maxCount), -1);
  for (const TCandidate& candidate : candidates)
    if (!candidate.Removed && candidate.Data.FOccurrenceCount == processed && candidate.Data.FItemIndex < maxCount) {
      slots[static_cast<std::size_t>(candidate.Data.FItemIndex)] = candidate.Data.FIntrinsicProperty;
      slotIndexes[static_cast<std::size_t>(candidate.Data.FItemIndex)] = candidate.Data.FItemIndex;
    }
  // Both vectors were filled at the same positions, so removing the gaps from each keeps them
  // parallel.
  std::erase(slotIndexes, -1);
  std::erase(slots, nullptr);
  candidates.clear();

  TQvxObservableObject* first = items.empty() ? nullptr : items.front();
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    TQvxIntrinsicProperty* property = slots[slot];
    const int firstIndex = slotIndexes[slot];
    const std::string name = property->GetName();
    // A member's property of the name: the one at the first member's index
    // when it has the same declaration, else looked up by name.
    auto ownOf = [&](TQvxObservableObject* AItem) -> TQvxIntrinsicProperty* {
      // A null member gives null, which ends the sharing in the loop below.
      if (!AItem) return nullptr;
      if (property->Declaration() && firstIndex < AItem->GetIntrinsicPropertiesCount())
        if (TQvxIntrinsicProperty* same = AItem->GetIntrinsicProperty(firstIndex);
            same && same->Declaration() == property->Declaration())
          return same;
      // Also the way for a member of another class, where the same index may hold a different
      // property.
      return AItem->GetIntrinsicPropertyByName(name);
    };
    // The form of the declaration that is meant for a selection of several objects. Null means the
    // property is not offered for one.
    const TQvxIntrinsicPropertyDeclaration* declaration =
        property->Declaration() ? property->Declaration()->GetDeclarationForMultiSelect() : nullptr;
    const bool isReference = dynamic_cast<TIPQvxObject*>(property) != nullptr;
    // Per member: its property of the name, resolved for the phase.
    bool shared = !property->GetIsAdvanced() && count > 0;
    bool anyReadOnly = false;
    for (std::size_t i = 0; i < items.size() && shared; ++i) {
      TQvxObservableObject* item = items[i];
      TQvxIntrinsicProperty* own = ownOf(item);
      // A reference is shared only among members whose declarations name the same associated
      // class. The first member sets the declaration and the others are held against it.
      if (isReference && own && first) {
        const TQvxIntrinsicPropertyDeclaration* ownDeclaration =
            own->Declaration() ? own->Declaration()->GetDeclarationForMultiSelect() : nullptr;
        if (i == 0) declaration = ownDeclaration;
        else if (!ownDeclaration || !declaration || ownDeclaration->AssociatedClass() != declaration->AssociatedClass())
          shared = false;
      }
      // Publication and write access are judged on the property of the current phase. One
      // unpublished or missing property ends the sharing, while one read-only property merely
      // makes the shared copy read-only.
      TQvxIntrinsicProperty* resolved = aggregate_list::resolvedFor(own, FCurrentPhase);
      if (!resolved || !resolved->IsPublished()) shared = false;
      else if (resolved->ReadOnly() || !resolved->AllowModification()) anyReadOnly = true;
    }
    if (!shared || !declaration) continue;

    // Owned by the aggregate from the start, so that its references resolve
    // where the members' do.
    QvxPtr<TQvxIntrinsicProperty> copy =
        const_cast<TQvxIntrinsicPropertyDeclaration*>(declaration)->CreateInstanceOfProperty(this);
    if (auto* wrapper = dynamic_cast<TIPStagedWrapper*>(property)) {
      // Assigned from the property behind the wrapper, so that the copy is a plain property; the
      // value for the phase follows below.
      if (TQvxIntrinsicProperty* phaseless = wrapper->GetPropForPhase_Read(nullptr)) copy->Assign(phaseless);
    } else {
      copy->Assign(property);
    }
    copy->SetReadOnly(anyReadOnly);
    // The copy shows the first member's value in the current phase, also where other members
    // differ. References are the exception, treated below.
    if (TQvxIntrinsicProperty* value = aggregate_list::resolvedFor(
            first ? first->GetIntrinsicPropertyByName(copy->GetName()) : nullptr, FCurrentPhase)) {
      TVarRec record;
      value->SaveValue(record);
      copy->LoadValue(record);
      copy->SetNotPublished(value->GetNotPublished());
      if (auto* reference = dynamic_cast<TIPQvxObject*>(copy.get())) {
        // Starts at 1 because the value came from member 0. One differing member is enough to show
        // an empty reference: with X, X and Y the third sets it to null.
        for (std::size_t i = 1; i < items.size(); ++i) {
          TQvxIntrinsicProperty* other = items[i] ? items[i]->GetIntrinsicPropertyByName(copy->GetName()) : nullptr;
          if (other && !reference->HasSameValueAs(other)) {
            reference->SetValue(nullptr);
            break;
          }
        }
      }
    }
    // The copy gets an aggregate strategy in place of its own, with a separate one for a phaseless
    // property in a staged feature.
    const TAccessStrategyIPClass strategy = copy->AccessStrategyClass();
    if (strategy == &TASIP_Model_PhaselessInStaged::StaticClassType())
      copy->SetAccessStrategyClass(&TASIP_AggregatePhaselessInStaged::StaticClassType());
    else copy->SetAccessStrategyClass(&TASIP_Aggregate::StaticClassType());
    ATarget.Add(std::move(copy));
  }
}

void TAggregateList::MergeAggregatedIPLists(TAggregatedIntrinsicPropertyList& AExisting,
                                            TAggregatedIntrinsicPropertyList& ANew) {
  // The entries of the fresh list by (name without case, class); a key met
  // twice maps to -1, which is an error as soon as an existing entry needs it.
  struct TKeyHash {
    std::size_t operator()(const std::pair<std::string, const ClassInfo*>& AKey) const noexcept {
      return std::hash<std::string>()(AKey.first) ^ (std::hash<const void*>()(AKey.second) << 1);
    }
  };
  std::unordered_map<std::pair<std::string, const ClassInfo*>, int, TKeyHash> freshIndex;
  for (int j = 0; j < ANew.Count(); ++j) {
    const auto key = std::make_pair(AsciiLowerCase(ANew.Items(j)->GetName()), &ANew.Items(j)->ClassType());
    const auto [it, inserted] = freshIndex.try_emplace(key, j);
    // The duplicate is just marked here; it throws in counterpartOf, when an existing entry asks
    // for that key.
    if (!inserted) it->second = -1;
  }
  auto counterpartOf = [&](TQvxIntrinsicProperty* AProperty) {
    const auto found = freshIndex.find(std::make_pair(AsciiLowerCase(AProperty->GetName()), &AProperty->ClassType()));
    // -2 means that the fresh list has no such property and the existing one is to go.
    if (found == freshIndex.end()) return -2;
    if (found->second < 0) throw Exception(Format("Duplicate mapping found for %s", {AProperty->GetName()}));
    return found->second;
  };

  // One slot per fresh property, in the fresh order. With A, B and C fresh and C and A existing,
  // slots 0 and 2 take over the existing objects and slot 1 gets a new one.
  std::vector<QvxPtr<TQvxIntrinsicProperty>> ordered(static_cast<std::size_t>(ANew.Count()));
  auto& existing = AExisting.Entries();
  for (auto& entry : existing) {
    const int j = counterpartOf(entry.get());
    // A second existing entry with the same key finds the slot taken and goes as well.
    if (j < 0 || ordered[static_cast<std::size_t>(j)]) continue;  // unmapped: freed below
    // Assigned in place, so that pointers to the existing property remain valid across the
    // rebuild.
    entry->Assign(ANew.Items(j));
    ordered[static_cast<std::size_t>(j)] = std::move(entry);
  }
  // The entries taken over were moved out and are empty; what is destroyed here are the properties
  // without a counterpart.
  existing.clear();
  for (int j = 0; j < ANew.Count(); ++j) {
    auto& slot = ordered[static_cast<std::size_t>(j)];
    if (slot) continue;
    TQvxIntrinsicProperty* fresh = ANew.Items(j);
    const TQvxIntrinsicPropertyDeclaration* declaration =
        fresh->Declaration() ? fresh->Declaration()->GetDeclarationForMultiSelect() : nullptr;
    // The slot stays empty and is left out when the list is filled again.
    if (!declaration) continue;
    // A new instance owned by the aggregate is made, as the fresh list keeps its own property and
    // destroys it later.
    slot = const_cast<TQvxIntrinsicPropertyDeclaration*>(declaration)->CreateInstanceOfProperty(this);
    slot->Assign(fresh);
  }
  for (auto& slot : ordered)
    if (slot) existing.push_back(std::move(slot));
}

int TAggregateList::GetIntrinsicPropertiesCount() {
  EnsureAggregateIntrinsicPropertyList();
  // The list can still be missing when a lock or a running refresh kept it from being built; that
  // reads as no properties.
  return FAggregateIntrinsicPropertyList ? FAggregateIntrinsicPropertyList->Count() : 0;
}

TQvxIntrinsicProperty* TAggregateList::GetIntrinsicProperty(int i) {
  EnsureAggregateIntrinsicPropertyList();
  // The access below relies on RaiseRangeError not returning.
  if (!FAggregateIntrinsicPropertyList || i < 0 || i >= FAggregateIntrinsicPropertyList->Count()) RaiseRangeError();
  return FAggregateIntrinsicPropertyList->Items(i);
}

TQvxIntrinsicProperty* TAggregateList::GetIntrinsicPropertyByName(const std::string& AName) {
  EnsureAggregateIntrinsicPropertyList();
  if (!FAggregateIntrinsicPropertyList) return nullptr;
  // Blanks around the name and differences in case are ignored. Null is returned when nothing
  // matches.
  const std::string_view name = Trim(AName);
  for (int i = 0; i < FAggregateIntrinsicPropertyList->Count(); ++i)
    if (SameTextAscii(FAggregateIntrinsicPropertyList->Items(i)->GetName(), name))
      return FAggregateIntrinsicPropertyList->Items(i);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Caption, name, lookups

std::string TAggregateList::GetCaption() const {
  if (Count() == 0) return aggregate_list::kEmptyCaption;
  // Comes before the count test, because an expanded group usually has several members and would
  // otherwise read as a plain selection.
  if (FIsExpandedGroupList) return FGroupCaption;
  if (Count() > 1) return TranslateText("Selection");
  TQvxObservableObject* item = UncontrolledItems(0);
  return item ? item->GetName() : std::string(aggregate_list::kEmptyCaption);
}

std::string TAggregateList::GetName() const {
  // The expanded list holds the members of the groups, so the name stored by FilterGroups is
  // needed to name the groups.
  if (FIsExpandedGroupList) return FGroupName;
  std::string names;
  for (int i = 0; i < Count(); ++i) {
    TQvxObservableObject* item = UncontrolledItems(i);
    if (!item) continue;
    if (!names.empty()) names += ' ';
    // Members Box and My Part give (Box "My Part"); the quotes keep a name with a blank together
    // as one word. An empty list gives ().
    names += aggregate_list::quotedWhereNeeded(TAccessorTools::GetCommandsCompatibleObjectName(item));
  }
  return "(" + names + ")";
}

TUniqueIDRegister* TAggregateList::GetReferenceUIDRegister() const {
  // Taken from the first member that has a model object; the inherited register serves when there
  // is none.
  for (int i = 0; i < Count(); ++i)
    if (TQvxObservableObject* item = UncontrolledItems(i)) return item->GetReferenceUIDRegister();
  return inherited::GetReferenceUIDRegister();
}

TQvxUserFeature* TAggregateList::RetrieveAggregatedObject(const std::string& AName) {
  for (int i = 0; i < Count(); ++i) {
    TQvxObservableObject* item = UncontrolledItems(i);
    if (!item) continue;
    TQvxUserFeature* feature = item->GetFirstFeatureOfType(&TQvxUserFeature::StaticClassType(), true, 0);
    if (feature && feature->GetName() == AName) return feature;
  }
  return nullptr;
}

TAggregateList* TAggregateList::InstanceFromAnyObject(TObject* AObject) {
  if (auto* aggregate = dynamic_cast<TAggregateList*>(AObject)) return aggregate;
  if (auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AObject)) return InstanceFromIPofUF(property);
  // A feature leads to its aggregate only when its access strategy is a dummy one; other features
  // give null. Properties are treated more strictly, as InstanceFromIPofUF throws when it finds no
  // fitting parent.
  if (auto* feature = dynamic_cast<TQvxUserFeature*>(AObject))
    if (feature->AccessStrategyClass() && feature->AccessStrategyClass()->IsDummy())
      return InstanceFromUserFeature(feature);
  return nullptr;
}

QvxPtr<TAggregateList> TAggregateList::CreateFromSharedUserFeature(TObject* AObject) {
  auto* feature = dynamic_cast<TQvxUserFeature*>(AObject);
  // Null for anything but a feature with a dummy access strategy; no empty aggregate is made for
  // other objects.
  if (!feature || !feature->AccessStrategyClass() || !feature->AccessStrategyClass()->IsDummy()) return nullptr;
  QvxPtr<TAggregateList> aggregate = TAggregateList::Create(nullptr);
  // The new aggregate holds the source features behind the shared one as its members, not the
  // shared feature itself.
  for (TQvxUserFeature* source : TSUFSharedHelper::CreateSharedUserFeatureListFromUF(feature)) aggregate->Add(source);
  return aggregate;
}

TAggregateList* TAggregateList::InstanceOrNewFromAnyObject(TObject* AObject, bool& AHasBeenCreated) {
  QvxPtr<TAggregateList> created = CreateFromSharedUserFeature(AObject);
  // Tells the caller who owns the result: true means a new aggregate that the caller must free,
  // false means an existing one that it must not free, or null.
  AHasBeenCreated = created != nullptr;
  if (created) return created.release();
  return InstanceFromAnyObject(AObject);
}

TAggregateList* TAggregateList::InstanceFromIPofUF(TQvxIntrinsicProperty* AIntrinsicProperty) {
  auto* owner = AIntrinsicProperty ? dynamic_cast<TQvxUserFeature*>(AIntrinsicProperty->Owner()) : nullptr;
  auto* parent = owner ? dynamic_cast<TQvxUserFeature*>(owner->GetParent()) : nullptr;
  // Both the owner of the property and the owner's parent must be user features. A null property
  // ends here too.
  if (!parent) throw EInvalidCast("Invalid class typecast");
  return InstanceFromUserFeature(parent);
}

TAggregateList* TAggregateList::InstanceFromUserFeature(TQvxUserFeature* AUserFeature) {
  TQvxObservableObject* parent = AUserFeature ? AUserFeature->GetParent() : nullptr;
  while (true) {
    // Each pass goes one parent up, through any depth of nested features. A parent that is neither
    // an aggregate nor a feature, or the end of the chain, throws, so this method does not return
    // null.
    if (auto* aggregate = dynamic_cast<TAggregateList*>(parent)) return aggregate;
    auto* feature = dynamic_cast<TQvxUserFeature*>(parent);
    if (!feature)
      throw Exception(
          "TAggregateList.InstanceFromUserFeature fails because the hierarchy contains an unsupported object type");
    parent = feature->GetParent();
  }
}

}  // namespace qvx
