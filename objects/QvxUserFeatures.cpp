#include "objects/QvxUserFeatures.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/CachedCast.h"
#include "core/QvxLogging.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"

namespace qvx {

namespace qvx_user_features_detail {

// Parent chains are followed at most this far: a chain that loops (a feature
// made its own ancestor) ends instead of running forever.
constexpr int kMaxParentChain = 1000;

// Runs AAction inside an undo snapshot of AObject, closing it also on an error.
template <class Action>
void InSnapshot(TQvxObject* AObject, const std::string& AName, Action&& AAction) {
  AObject->BeginUndoSnapshot(AName);
  TryFinally(std::forward<Action>(AAction), [&] { AObject->EndUndoSnapshot(); });
}

TQvxUserFeature* AsFeature(TQvxObject* AObject) { return CachedDynamicCast<TQvxUserFeature>(AObject); }

// The frame of replacing the first feature of a class, logged between AStartLog
// and ADoneLog: the feature result is nil first; without a feature of the class,
// AAddNew adds one and answers the result; otherwise, as one undo step, a new
// feature of the class is made and APlace(old, new) frees the old one with undo
// and puts the new one in its list.
template <class AddNew, class Place>
bool ReplaceFeatureOfType(TQvxObservableObject* AObject, const TQvxUserFeatureClass* AFeatureClass,
                          TQvxUserFeature*& AFeature, const char* AStartLog, const char* ADoneLog, AddNew&& AAddNew,
                          Place&& APlace) {
  LogDebugText(AStartLog);
  bool result = false;
  TryFinally(
      [&] {
        AFeature = nullptr;
        TQvxUserFeature* old = AObject->GetFirstFeatureOfType(AFeatureClass, false, 0);
        if (!old) {
          result = AAddNew();
          return;
        }
        InSnapshot(AObject, "", [&] {
          QvxPtr<TQvxObject> feature = AFeatureClass->Create(AObject);
          auto* typed = AsFeature(feature.get());
          APlace(old, typed);
          static_cast<void>(feature.release());
          AFeature = typed;
        });
        result = true;
      },
      [&] { LogDebugText(ADoneLog); });
  return result;
}

// The type name of each feature with its name, the feature first, then its
// features recursively; a later equal type name overwrites an earlier one.
void RecordFeatureNames(TQvxUserFeature* AFeature, std::vector<std::pair<std::string, std::string>>& ANames) {
  const std::string typeName = AFeature->ClassType().GetObjectTypeName();
  bool found = false;
  for (auto& entry : ANames)
    if (SameTextAscii(entry.first, typeName)) {
      entry.second = AFeature->GetName();
      found = true;
    }
  if (!found) ANames.emplace_back(typeName, AFeature->GetName());
  for (int i = 0; i < AFeature->GetUserFeaturesCount(); ++i)
    if (TQvxUserFeature* sub = AFeature->GetUserFeature(i)) RecordFeatureNames(sub, ANames);
}

std::string FeatureCopyError(TQvxObservableObject* AObject, TQvxUserFeature* ANewFeature, TQvxUserFeature* ASource,
                             const char* AReason) {
  return Format(std::string("(%s:\"%s\").(%s:\"%s\").AssignUserFeaturesFrom(%s:\"%s\") failed: ") + AReason,
                {AObject->ClassName(), AObject->GetName(), ANewFeature->ClassName(), ANewFeature->GetName(),
                 ASource->ClassName(), ASource->GetName()});
}

}  // namespace qvx_user_features_detail

using namespace qvx_user_features_detail;

// ---------------------------------------------------------------------------
// Metaclasses

QvxPtr<TQvxObject> TQvxParentableObjectClass::Create(TQvxObjectManager* AObjectManager,
                                                     TQvxObservableObject* AParent) const {
  return TQvxObject::Construct(*this, [AObjectManager, AParent](TQvxObject& o) {
    static_cast<TQvxParentableObject&>(o).ConstructCreateParentable(AObjectManager, AParent);
  });
}

QvxPtr<TQvxObject> TQvxUserFeatureClass::Create(TQvxObservableObject* AParent) const {
  return Create(AParent ? AParent->ObjectManager() : nullptr, AParent);
}

QvxPtr<TQvxObject> TQvxUserFeatureListClass::Create(TQvxObservableObject* AParent, bool AOwnsObjects) const {
  return TQvxObject::Construct(*this, [AParent, AOwnsObjects](TQvxObject& o) {
    static_cast<TQvxUserFeatureList&>(o).ConstructCreateFeatureList(AParent, AOwnsObjects);
  });
}

// ---------------------------------------------------------------------------
// Access strategies

const TQvxUserFeatureAccessStrategy_Virtual& TQvxUserFeatureAccessStrategy_Virtual::StaticClassType() {
  static const TQvxUserFeatureAccessStrategy_Virtual info("TQvxUserFeatureAccessStrategy_Virtual", nullptr);
  return info;
}

void TQvxUserFeatureAccessStrategy_Virtual::DoEnumerateCommandTargets(TQvxUserFeature* AUserFeature,
                                                                      const TUserFeatureProcRef& AProc) const {
  if (AProc) AProc(AUserFeature);
}

std::string TQvxUserFeatureAccessStrategy_Virtual::GetNameForCommand(TQvxUserFeature*) const {
  throw EAbstractError("Abstract Error");
}

// ---------------------------------------------------------------------------
// TQvxParentableObject

TQvxIntrinsicPropertyDeclarationList* TQvxParentableObject::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("Parent", &TIPParent::StaticClassType(), {ipkReadOnly, ipkNotPublished}, "");
  return list;
}

void TQvxParentableObject::ConstructCreate(TQvxObjectManager* AObjectManager) {
  ConstructCreateParentable(AObjectManager, nullptr);
}

// The parent is known before the creation is recorded (see UndoCreationOwner).
void TQvxParentableObject::ConstructCreateParentable(TQvxObjectManager* AObjectManager, TQvxObservableObject* AParent) {
  FParentID = AParent ? AParent->UniqueID() : TUniqueID{};
  inherited::ConstructCreate(AObjectManager);
  if (CachedDynamicCast<INoParentGeneratedName>(this)) return;
  const std::string prefix = TParentableObjectHelper::GetParentGeneratorName(this);
  if (prefix.empty() || OwnName().starts_with(prefix)) return;
  std::string name = prefix + "_" + ClassType().GetObjectTypeName() + "_1";
  if (TQvxObjectManager* manager = ObjectManager())
    if (TQvxObjectRegistry* registry = manager->ObjectRegistry()) name = registry->GetUniqueName(name, -1);
  const bool savedLock = SetLocked(true);
  TryFinally([&] { SetName(name); }, [&] { SetLocked(savedLock); });
}

TQvxObservableObject* TQvxParentableObject::GetParent() const {
  if (FParentID.IsEmpty()) return nullptr;
  return CachedDynamicCast<TQvxObservableObject>(DefaultUIDRegister()->Get(FParentID));
}

void TQvxParentableObject::SetParent(TQvxObservableObject* AValue) {
  // Counted once the parent is another: the snapshot's backup asks about the old one.
  InSnapshot(this, "", [&] {
    FParentID = AValue ? AValue->UniqueID() : TUniqueID{};
    NoteOwnershipChange();
  });
}

// The identifier is copied as it is: the source may be an undo copy, which has no
// manager and so cannot look the parent up in the manager's register; resolving
// it there would lose the parent on every undo.
void TQvxParentableObject::CopyParentFrom(TQvxParentableObject* ASource) {
  InSnapshot(this, "", [&] {
    FParentID = ASource ? ASource->FParentID : TUniqueID{};
    NoteOwnershipChange();
  });
}

void TQvxParentableObject::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (auto* source = CachedDynamicCast<TQvxParentableObject>(ASource)) CopyParentFrom(source);
}

// ---------------------------------------------------------------------------
// TQvxUserFeature

namespace {

// The access strategies set on features (few have one), by feature.
struct TSideAccessStrategies {
  std::mutex Lock;
  std::unordered_map<const TQvxUserFeature*, TQvxUserFeatureAccessStrategyClass> ByFeature;
};

TSideAccessStrategies& sideAccessStrategies() {
  static TSideAccessStrategies* table = new TSideAccessStrategies;  // outlives every feature
  return *table;
}

}  // namespace

void TQvxUserFeature::_Destroy() {
  inherited::_Destroy();
  SetAccessStrategyClass(nullptr);
}

void TQvxUserFeature::SetAccessStrategyClass(TQvxUserFeatureAccessStrategyClass AValue) {
  if (!AValue && !KeepsSideValue()) return;
  TSideAccessStrategies& table = sideAccessStrategies();
  std::lock_guard<std::mutex> guard(table.Lock);
  if (AValue) table.ByFeature[this] = AValue;
  else table.ByFeature.erase(this);
  SetKeepsSideValue(AValue != nullptr);
}

TQvxUserFeatureAccessStrategyClass TQvxUserFeature::sideAccessStrategy() const {
  TSideAccessStrategies& table = sideAccessStrategies();
  std::lock_guard<std::mutex> guard(table.Lock);
  const auto found = table.ByFeature.find(this);
  return found == table.ByFeature.end() ? nullptr : found->second;
}

bool TQvxUserFeature::CanBeAppliedTo(const TQvxUserFeatureClass& Self, TQvxObservableObject* AObject,
                                     TQvxUserFeature*& AConflictingFeature) {
  AConflictingFeature = nullptr;
  if (!AObject) return true;
  AConflictingFeature = AObject->GetFirstFeatureOfType(&Self, true, 0);
  return AConflictingFeature == nullptr;
}

void TQvxUserFeature::AfterConstruction() {
  inherited::AfterConstruction();
  ApplyIntrinsicPropertyVisibilities();
}

void TQvxUserFeature::ApplyIntrinsicPropertyVisibilities() {
  FeatureClassType().SetIntrinsicPropertyVisibilitiesFor(GetIntrinsicPropertyList(), nullptr);
}

bool TQvxUserFeature::DoAllowModification(std::string& AErrorText) {
  if (!inherited::DoAllowModification(AErrorText)) return false;
  TQvxObservableObject* parent = GetParent();
  return !parent || parent->AllowModification(AErrorText);
}

void TQvxUserFeature::DoAssign(TQvxObject* ASource) {
  // The feature keeps its own parent (by identifier, see CopyParentFrom).
  const TUniqueID parentID = FParentID;
  inherited::DoAssign(ASource);
  FParentID = parentID;
  NoteOwnershipChange();
}

void TQvxUserFeature::Changed() {
  if (TQvxObservableObject* parent = GetParent()) parent->UserFeatureChanged(this);
  inherited::Changed();
}

// ---------------------------------------------------------------------------
// TQvxUserFeatureList

void TQvxUserFeatureList::ConstructCreateFeatureList(TQvxObservableObject* AParent, bool AOwnsObjects) {
  FParent = AParent;
  // Every object with features carries a list, and hardly anything asks a list
  // for its identifier: it is registered on the first ask.
  FUniqueIDDeferred = true;
  ConstructCreateList(AParent ? AParent->ObjectManager() : nullptr, AOwnsObjects);
}

const TQvxObject* TQvxUserFeatureList::UndoCreationOwner() const { return FParent; }

void TQvxUserFeatureList::EnumerateUndoParts(const std::function<void(TQvxObject*)>& AProc) const {
  for (int i = 0; i < Count(); ++i)
    if (TQvxObject* feature = TQvxObjectList::GetItem(i)) AProc(feature);
}

void TQvxUserFeatureList::Changed() {
  if (FParent) FParent->IntrinsicPropertyChanged(nullptr);
  inherited::Changed();
}

bool TQvxUserFeatureList::IsSameFeatureType(const TQvxObjectClass* AClass, bool AOrSubClass,
                                            const TQvxObject* AFeature) {
  if (!AFeature || !AClass) return false;
  if (&AFeature->ClassType() == AClass) return true;
  return AOrSubClass && AFeature->ClassType().InheritsFrom(AClass);
}

TQvxUserFeature* TQvxUserFeatureList::GetItem(int Index) {
  BeforeItemAccess(Index);
  return AsFeature(TQvxObjectList::GetItem(Index));
}

TQvxUserFeature* TQvxUserFeatureList::Extract(TQvxUserFeature* AFeature) {
  return AsFeature(TQvxObjectList::Extract(AFeature));
}

int TQvxUserFeatureList::CountFeaturesOfType(const TQvxObjectClass* AClass, bool AOrSubclass) {
  int count = 0;
  for (TQvxObject* item : Entries())
    if (IsSameFeatureType(AClass, AOrSubclass, item)) ++count;
  return count;
}

TQvxUserFeature* TQvxUserFeatureList::FindFirstFeatureOfType(const TQvxObjectClass* AClass, bool AOrSubclass,
                                                             int AStartAtPos) {
  for (int i = AStartAtPos < 0 ? 0 : AStartAtPos; i < Count(); ++i) {
    TQvxObject* item = TQvxObjectList::GetItem(i);
    if (IsSameFeatureType(AClass, AOrSubclass, item)) return AsFeature(item);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// TQvxUserFeatureClassList

void TQvxUserFeatureClassList::checkIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
}

int TQvxUserFeatureClassList::Add(const TQvxUserFeatureClass* AClass) {
  FClassList.push_back(AClass);
  return Count() - 1;
}

void TQvxUserFeatureClassList::Insert(int Index, const TQvxUserFeatureClass* AClass) {
  if (Index < 0 || Index > Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  FClassList.insert(FClassList.begin() + Index, AClass);
}

void TQvxUserFeatureClassList::Delete(int Index) {
  checkIndex(Index);
  FClassList.erase(FClassList.begin() + Index);
}

const TQvxUserFeatureClass* TQvxUserFeatureClassList::Extract(const TQvxUserFeatureClass* AItem) {
  const int index = IndexOf(AItem);
  if (index < 0) return nullptr;
  Delete(index);
  return AItem;
}

int TQvxUserFeatureClassList::Remove(const TQvxUserFeatureClass* AClass) {
  const int index = IndexOf(AClass);
  if (index >= 0) Delete(index);
  return index;
}

int TQvxUserFeatureClassList::IndexOf(const TQvxUserFeatureClass* AClass) const {
  for (int i = 0; i < Count(); ++i)
    if (FClassList[static_cast<std::size_t>(i)] == AClass) return i;
  return -1;
}

int TQvxUserFeatureClassList::IndexOf(const TQvxUserFeatureClass* AClass, bool AAllowSubclass) const {
  if (!AAllowSubclass) return IndexOf(AClass);
  for (int i = 0; i < Count(); ++i) {
    const TQvxUserFeatureClass* entry = FClassList[static_cast<std::size_t>(i)];
    if (entry && AClass && entry->InheritsFrom(AClass)) return i;
  }
  return -1;
}

const TQvxUserFeatureClass* TQvxUserFeatureClassList::GetItem(int Index) const {
  checkIndex(Index);
  return FClassList[static_cast<std::size_t>(Index)];
}

void TQvxUserFeatureClassList::SetItem(int Index, const TQvxUserFeatureClass* AClass) {
  checkIndex(Index);
  FClassList[static_cast<std::size_t>(Index)] = AClass;
}

// ---------------------------------------------------------------------------
// Parent helpers

TQvxParentableObject* TParentableRelationHelper::GetParentableObjectFromObject(TQvxObject* AObject) {
  TQvxObject* current = AObject;
  for (int step = 0; current && step < kMaxParentChain; ++step) {
    if (TQvxUserFeature* feature = AsFeature(current)) {
      current = feature->GetParent();
      continue;
    }
    return CachedDynamicCast<TQvxParentableObject>(current);
  }
  return nullptr;
}

TQvxObject* TParentableObjectHelper::GetParentSupporting(TQvxObject* AObject,
                                                         const std::function<bool(TQvxObject*)>& AOffers) {
  if (!AObject) return nullptr;
  TQvxParentableObject* start = GetParentableObjectFromObject(AObject);
  if (!start) return nullptr;
  TQvxObject* current = start == AObject ? start->GetParent() : start;
  for (int step = 0; current && step < kMaxParentChain; ++step) {
    if (AOffers(current)) return current;
    auto* parentable = CachedDynamicCast<TQvxParentableObject>(current);
    if (!parentable) break;
    current = parentable->GetParent();
  }
  return nullptr;
}

std::string TParentableObjectHelper::GetParentGeneratorName(TQvxObject* AObject) {
  if (!AObject) return std::string();
  IParentGeneratorNameProvider* provider = GetParentSupportingInterface<IParentGeneratorNameProvider>(AObject);
  return provider ? provider->GetParentGeneratorName() : std::string();
}

// ---------------------------------------------------------------------------
// Feature operations of the observable object

TQvxUserFeatureList* TQvxObservableObject::GetUserFeatureList() {
  if (!userFeatures()) {
    // The list lives and dies with this object: its creation is no undo step
    // (undoing it would hand the list to an undo record while this object still
    // owns it).
    TQvxObjectManager* manager = ObjectManager();
    if (manager) manager->LockRevert();
    TryFinally([&] { rareParts().UserFeatures.reset(TQvxUserFeatureList::Create(this, true).release()); },
               [&] {
                 if (manager) manager->UnlockRevert();
               });
  }
  return userFeatures();
}

int TQvxObservableObject::GetUserFeaturesCount() { return userFeatures() ? userFeatures()->Count() : 0; }

TQvxUserFeature* TQvxObservableObject::GetUserFeature(int i) { return GetUserFeatureList()->GetItem(i); }

TQvxUserFeature* TQvxObservableObject::GetFirstFeatureOfType(const TQvxObjectClass* AClass, bool AOrSubclass,
                                                             int AStartAtPos) {
  return userFeatures() ? userFeatures()->FindFirstFeatureOfType(AClass, AOrSubclass, AStartAtPos) : nullptr;
}

int TQvxObservableObject::CountFeaturesOfType(const TQvxObjectClass* AClass, bool AOrSubclass) {
  return userFeatures() ? userFeatures()->CountFeaturesOfType(AClass, AOrSubclass) : 0;
}

int TQvxObservableObject::IndexOfUserFeature(const TQvxObject* AUserFeature) {
  return userFeatures() ? userFeatures()->IndexOf(AUserFeature) : -1;
}

bool TQvxObservableObject::InsertFeatureOfType(const TQvxUserFeatureClass* AFeatureClass, TQvxUserFeature*& ANewFeature,
                                               int AInsertIndex) {
  ANewFeature = nullptr;
  if (!AFeatureClass) return false;
  if (!AFeatureClass->CanBeAppliedTo(this, ANewFeature)) return false;
  LogDebugText("Inserting feature:");
  InSnapshot(this, "", [&] {
    QvxPtr<TQvxObject> feature = AFeatureClass->Create(this);
    auto* typed = AsFeature(feature.get());
    GetUserFeatureList()->Insert(AInsertIndex, typed);
    static_cast<void>(feature.release());
    ANewFeature = typed;
  });
  LogDebugText("Done adding features");
  return true;
}

bool TQvxObservableObject::AddFeatureOfType(const TQvxUserFeatureClass* AFeatureClass, TQvxUserFeature*& AFeature) {
  return InsertFeatureOfType(AFeatureClass, AFeature, GetUserFeaturesCount());
}

bool TQvxObservableObject::ReplaceOrAddFeatureOfType(const TQvxUserFeatureClass* AFeatureClass,
                                                     TQvxUserFeature*& AFeature) {
  // The new feature takes the old one's place.
  return ReplaceFeatureOfType(
      this, AFeatureClass, AFeature, "Replacing feature:", "Done replacing feature",
      [&] { return AddFeatureOfType(AFeatureClass, AFeature); },
      [&](TQvxUserFeature* AOld, TQvxUserFeature* ANew) {
        const int index = IndexOfUserFeature(AOld);
        // The list drops the old feature as it is freed.
        AOld->FreeWithUndo();
        GetUserFeatureList()->Insert(index, ANew);
      });
}

bool TQvxObservableObject::ReplaceOrInsertFeatureOfType(const TQvxUserFeatureClass* AFeatureClass,
                                                        TQvxUserFeature*& AFeature, int AInsertIndex) {
  return ReplaceFeatureOfType(
      this, AFeatureClass, AFeature, "Replacing and repositioning feature:", "Done replacing and repositioning feature",
      [&] { return InsertFeatureOfType(AFeatureClass, AFeature, AInsertIndex); },
      [&](TQvxUserFeature* AOld, TQvxUserFeature* ANew) {
        GetUserFeatureList()->Extract(AOld);
        AOld->FreeWithUndo();
        TQvxUserFeatureList* list = GetUserFeatureList();
        if (AInsertIndex < 0 || list->Count() < AInsertIndex) list->Add(ANew);
        else list->Insert(AInsertIndex, ANew);
      });
}

bool TQvxObservableObject::RemoveFeatureOfType(const TQvxUserFeatureClass* AFeatureClass) {
  LogDebugText("Removing feature:");
  bool result = false;
  TryFinally(
      [&] {
        TQvxUserFeature* feature = GetFirstFeatureOfType(AFeatureClass, false, 0);
        if (!feature) return;
        InSnapshot(this, "", [&] {
          GetUserFeatureList()->Extract(feature);
          feature->FreeWithUndo();
        });
        result = true;
      },
      [] { LogDebugText("Done removing feature"); });
  return result;
}

TQvxUserFeature* TQvxObservableObject::SwapFeature(const TQvxUserFeatureClass* ACurrentUFClass,
                                                   const TQvxUserFeatureClass* ANewUFClass) {
  TQvxUserFeature* current = ACurrentUFClass ? GetFirstFeatureOfType(ACurrentUFClass, false, 0) : nullptr;
  if (ACurrentUFClass == ANewUFClass) return current;
  TQvxUserFeature* created = nullptr;
  InSnapshot(this, "", [&] {
    if (ANewUFClass && !AddFeatureOfType(ANewUFClass, created))
      throw Exception(Format("Failed to add feature of %s", {ANewUFClass->ClassName()}));
    if (current && created)
      created->CopyIntrinsicPropertiesAndUserFeaturesFrom(
          current, TCopyIPOptions{cipoIncludeReadonly, cipoIgnoreInheritance, cipoIgnoreNewUserFeatures});
    if (!current) return;
    std::vector<std::pair<std::string, std::string>> names;
    RecordFeatureNames(current, names);
    current->FreeWithUndo();
    if (!created) return;
    const std::string ownTypeName = created->ClassType().GetObjectTypeName();
    for (const auto& [typeName, name] : names) {
      TQvxObservableObject* target = nullptr;
      if (SameTextAscii(typeName, ownTypeName)) target = created;
      else target = CachedDynamicCast<TQvxObservableObject>(created->GetSubObjectByIdentifier(typeName));
      if (target) target->SetName(name);
    }
  });
  return created;
}

void TQvxObservableObject::AssignUserFeaturesFrom(TQvxObservableObject* ASource) {
  if (!ASource) return;
  InSnapshot(this, "Assign UFs", [&] {
    const int count = ASource->GetUserFeaturesCount();
    for (int i = 0; i < count; ++i) {
      TQvxUserFeature* source = ASource->GetUserFeature(i);
      if (!source) continue;
      TQvxUserFeature* feature = nullptr;
      if (!AddFeatureOfType(&source->FeatureClassType(), feature)) continue;
      feature->CopyIntrinsicPropertiesAndUserFeaturesFrom(source, TCopyIPOptions{});
      std::vector<const TQvxObjectClass*> newClasses;
      std::vector<const TQvxObjectClass*> sourceClasses;
      for (int j = 0; j < feature->GetUserFeaturesCount(); ++j)
        if (TQvxUserFeature* sub = feature->GetUserFeature(j)) newClasses.push_back(&sub->ClassType());
      for (int j = 0; j < source->GetUserFeaturesCount(); ++j)
        if (TQvxUserFeature* sub = source->GetUserFeature(j)) sourceClasses.push_back(&sub->ClassType());
      if (newClasses == sourceClasses) continue;
      // As multisets: every new class must come from the source (each occurrence
      // used once); every source class left over must allow the loss.
      std::vector<bool> used(sourceClasses.size(), false);
      for (const TQvxObjectClass* newClass : newClasses) {
        bool matched = false;
        for (std::size_t k = 0; k < sourceClasses.size() && !matched; ++k)
          if (!used[k] && sourceClasses[k] == newClass) used[k] = matched = true;
        if (!matched)
          throw Exception(
              FeatureCopyError(this, feature, source, "a new feature was found that was not present in the source."));
      }
      for (std::size_t k = 0; k < sourceClasses.size(); ++k) {
        if (used[k]) continue;
        const auto* featureClass = CachedDynamicCast<const TQvxUserFeatureClass>(sourceClasses[k]);
        if (!featureClass || !featureClass->AllowCopyFailure())
          throw Exception(FeatureCopyError(this, feature, source, "subfeatures are not fully copied."));
      }
    }
  });
}

void TQvxObservableObject::CopyIntrinsicPropertiesAndUserFeaturesFrom(TQvxObservableObject* ASource,
                                                                      TCopyIPOptions AOptions) {
  if (!ASource) return;
  InSnapshot(this, "Copy IPs and UFs", [&] {
    if (!AOptions.Contains(cipoIgnoreNewUserFeatures)) AssignUserFeaturesFrom(ASource);
    CopyIntrinsicPropertiesFrom(ASource, AOptions);
    for (int i = 0; i < GetUserFeaturesCount(); ++i) {
      TQvxUserFeature* feature = GetUserFeature(i);
      if (!feature) continue;
      if (TQvxUserFeature* source = ASource->GetFirstFeatureOfType(&feature->ClassType(), false, 0))
        feature->CopyIntrinsicPropertiesAndUserFeaturesFrom(source, AOptions);
    }
  });
}

}  // namespace qvx
