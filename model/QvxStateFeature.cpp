/*
 * Attaches, swaps and fills the state features that a class-enumeration property of an owner
 * selects. SynchronizeUFStateWithIPClassEnum finds the current state, asks the owner to swap it
 * and then has a newly made state force its own values. A thread-local record of running swaps
 * lets AfterConstruction flag the states made meanwhile, so that copying and forcing their values
 * can run with their own undo recording off. FQuietLevel holds back owner and observer
 * notifications during bulk writes. Name lookups share one table per declaration list, guarded by
 * a lock and cached by each state on first use.
 */
#include "model/QvxStateFeature.h"

#include <memory>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/TryFinally.h"
#include "model/ScopedRevertLock.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"

namespace qvx {

namespace qvx_state_feature_detail {

// The is_transparent marker, together with std::equal_to<>, lets find take a string_view without
// first building a std::string key.
struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view AText) const { return std::hash<std::string_view>{}(AText); }
};

// Declared names (as written) to their positions, per declaration list. The
// lists are built once per class and never renamed, so a table stays valid
// until the unit ends.
using TNameTable = std::unordered_map<std::string, int, TransparentHash, std::equal_to<>>;

// The tables sit behind unique_ptr, so a reference handed out by NameTableOf stays good when the
// outer map rehashes on a later insert.
struct TNameTables {
  std::shared_mutex Lock;
  std::unordered_map<const TQvxIntrinsicPropertyDeclarationList*, std::unique_ptr<TNameTable>> Tables;
};

TNameTables& NameTables() {
  static TNameTables tables;
  return tables;
}

// Looks under the shared lock first, since nearly every call after the first for a list finds its
// table there. The exclusive lock is taken just for the insert.
const TNameTable& NameTableOf(const TQvxIntrinsicPropertyDeclarationList* AList) {
  TNameTables& tables = NameTables();
  {
    std::shared_lock lock(tables.Lock);
    const auto found = tables.Tables.find(AList);
    if (found != tables.Tables.end()) return *found->second;
  }
  // The table is built with no lock held, so two threads may build one for the same list. The
  // try_emplace below keeps whichever arrives first and drops the other, and both callers get the
  // same table.
  auto table = std::make_unique<TNameTable>();
  // For a name declared twice, try_emplace keeps the lower position.
  for (int i = 0; i < AList->Count(); ++i) table->try_emplace(AList->GetItem(i)->OriginalName(), i);
  std::unique_lock lock(tables.Lock);
  return *tables.Tables.try_emplace(AList, std::move(table)).first->second;
}

// The states made during the outermost swap now running on this thread (by
// identifier: a state may be gone again before the swap ends).
struct TSwapRecord {
  // Counts the nested synchronizations on this thread. Above zero, AfterConstruction records new
  // states; back at zero, their flags are cleared.
  int Depth = 0;
  std::vector<std::pair<TUniqueIDRegister*, TUniqueID>> Made;
};

TSwapRecord& SwapRecord() {
  thread_local TSwapRecord record;
  return record;
}

// Runs AAction with the object's own undo recording off when AOff holds.
template <class Action>
void WithoutOwnUndoIf(TQvxObject* AObject, bool AOff, Action&& AAction) {
  if (!AOff) {
    AAction();
    return;
  }
  // The earlier lock state is restored rather than simply switched off, so an object that was
  // already locked stays locked afterwards.
  const bool saved = AObject->SetLocked(true);
  TryFinally(std::forward<Action>(AAction), [&] { AObject->SetLocked(saved); });
}

}  // namespace qvx_state_feature_detail

// ---------------------------------------------------------------------------
// TUFState

void TUFState::AfterConstruction() {
  inherited::AfterConstruction();
  qvx_state_feature_detail::TSwapRecord& record = qvx_state_feature_detail::SwapRecord();
  // Outside a swap there is nothing to flag, and an undo copy of a state is not a state the swap
  // made.
  if (record.Depth == 0 || CreatedForRevert()) return;
  FMadeInSwap = true;
  record.Made.emplace_back(DefaultUIDRegister(), UniqueID());
}

TQvxIntrinsicProperty* TUFState::GetIntrinsicPropertyByName(const std::string& AName) {
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  if (!FNameTable) FNameTable = &qvx_state_feature_detail::NameTableOf(declarations);
  const auto& table = *static_cast<const qvx_state_feature_detail::TNameTable*>(FNameTable);
  const auto found = table.find(std::string_view(AName));
  // The position is a shortcut to be checked, not a promise: the instance's list may be shorter or
  // hold another property there. A property is returned from here when its declaration is the very
  // one at that position; otherwise the inherited lookup decides.
  if (found != table.end()) {
    TQvxIntrinsicPropertyList* list = GetIntrinsicPropertyList();
    if (found->second < list->Count())
      if (TQvxIntrinsicProperty* property = list->GetItem(found->second))
        if (property->Declaration() == declarations->GetItem(found->second)) return property;
  }
  return inherited::GetIntrinsicPropertyByName(AName);
}

bool TUFState::CanBeAppliedTo(const TQvxUserFeatureClass&, TQvxObservableObject*,
                              TQvxUserFeature*& AConflictingFeature) {
  AConflictingFeature = nullptr;
  return true;
}

void TUFState::HideIntrinsicProps(TQvxIntrinsicPropertyList* AIntrinsicProperties,
                                  const std::vector<std::string>& APropNames) {
  if (!AIntrinsicProperties) return;
  for (const std::string& name : APropNames)
    if (TQvxIntrinsicProperty* property = AIntrinsicProperties->GetByName(name))
      property->SetPublishedAndEditable(false);
}

// A property whose declaration is missing or unpublished is left alone, whichever way AReadOnly
// points.
void TUFState::SetIntrinsicPropReadOnly(TQvxIntrinsicPropertyList* AIntrinsicProperties, const std::string& APropName,
                                        bool AReadOnly) {
  if (!AIntrinsicProperties) return;
  TQvxIntrinsicProperty* property = AIntrinsicProperties->GetByName(APropName);
  if (!property) return;
  const TQvxIntrinsicPropertyDeclaration* declaration = property->Declaration();
  if (declaration && declaration->GetIsPublished()) property->SetReadOnly(AReadOnly);
}

bool TUFState::IsPropertyNamed(const TQvxIntrinsicProperty* AProperty, const std::string& AName) {
  return AProperty && AProperty->Name() == AName;
}

void TUFState::AssignIntrinsicPropertyValue(TQvxIntrinsicProperty* ADestination, TQvxIntrinsicProperty* ASource) {
  if (!ADestination || !ASource) return;
  // The check needs both sides to be enumerations and compares by ordinal. With ordinal 2 in the
  // source and 2 disabled in the destination, the destination silently keeps its old value.
  const TQvxObjectClass* enumeration = &TIPEnumeration::StaticClassType();
  if (ASource->ClassType().InheritsFrom(enumeration) && ADestination->ClassType().InheritsFrom(enumeration))
    if (static_cast<const TIPEnumeration*>(ADestination)
            ->IsDisabledIntValue(static_cast<const TIPEnumeration*>(ASource)->GetIntValue()))
      return;
  TVarRec value;
  ASource->SaveValue(value);
  ADestination->LoadValue(value);
}

// APropertyNamesList decides which names are copied and in what order, and APropertyValuesList
// supplies the values. A name absent from the values or from this state is skipped. The name
// lookup runs on this state, so kinds with different property sets can copy what they have in
// common.
void TUFState::CopyIntrinsicPropertiesFrom(TQvxIntrinsicPropertyList* APropertyNamesList,
                                           TQvxIntrinsicPropertyList* APropertyValuesList, TCopyIPOptions AOptions) {
  BeginUndoSnapshot("Copy intrinsic properties");
  ++FQuietLevel;
  // For a state not made in the swap, the current lock is just read, so the restore at the end
  // changes nothing.
  const bool savedLock = FMadeInSwap ? SetLocked(true) : Locked();
  TryFinally(
      [&] {
        for (int i = 0; i < APropertyNamesList->Count(); ++i) {
          const std::string name = APropertyNamesList->GetItem(i)->Name();
          // States of one aspect share their first declarations: the same
          // position usually holds the same name.
          TQvxIntrinsicProperty* source =
              i < APropertyValuesList->Count() && APropertyValuesList->GetItem(i)->Name() == name
                  ? APropertyValuesList->GetItem(i)
                  : APropertyValuesList->GetByName(name);
          TQvxIntrinsicProperty* destination = GetIntrinsicPropertyByName(name);
          if (!source || !destination) continue;
          if (AOptions.Contains(cipoIgnoreStaged) && source->GetSupportsStages()) continue;
          if (destination->ReadOnly_Internal() && !AOptions.Contains(cipoIncludeReadonly)) continue;
          // The destination must be of the source's class or a descendant of it; a property that
          // shares just the name is passed over.
          if (!destination->ClassType().InheritsFrom(&source->ClassType())) continue;
          // A derived destination takes no value, yet still gets the source's configuration when
          // identical configurations are asked for.
          if (!destination->IsDerived()) AssignIntrinsicPropertyValue(destination, source);
          if (AOptions.Contains(cipoForceIdenticalConfigurations)) destination->AssignConfigurationFrom(source);
        }
      },
      [&] {
        // Undone in reverse order of the setup. The quiet level has to be down before the final
        // notification below, or that notification would be swallowed.
        SetLocked(savedLock);
        --FQuietLevel;
        EndUndoSnapshot();
      });
  // Inside an enclosing bulk write the state is still quiet, and the outer operation is the one to
  // report. Otherwise one change without a property stands for the whole copy.
  if (Quiet() || IsFreedOrBeingDestroyed()) return;
  UpdateIntrinsicPropertyVisibilities();
  IntrinsicPropertyChanged(nullptr);
}

// AProperty may be null, meaning that no single property is named. Outside quiet mode
// StatePropertyChanged is then called with null, so an override must check before using it.
void TUFState::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  if (IsFreedOrBeingDestroyed()) return;
  if (Quiet()) {
    // Own properties still reach the kind's reaction, because values that depend on them have to
    // follow during a bulk write. A null property or one owned by a nested state is dropped here.
    if (AProperty && AProperty->Owner() == this) StatePropertyChanged(AProperty);
    return;
  }
  if (TQvxObservableObject* parent = GetParent()) parent->IntrinsicPropertyChanged(AProperty);
  NotifyObserversOfChange();
  // A nested state's change passes through on its way to the owner; the kind
  // reacts to its own properties only.
  if (!AProperty || AProperty->Owner() == this) StatePropertyChanged(AProperty);
  UpdateIntrinsicPropertyVisibilities();
}

// The kind's rules run after the class-level ones, so where both set the same property the kind
// has the last word.
void TUFState::ApplyIntrinsicPropertyVisibilities() {
  if (CreatedForRevert() || IsFreedOrBeingDestroyed()) return;
  inherited::ApplyIntrinsicPropertyVisibilities();
  ApplyStateVisibilities();
}

// The inherited result wins over a class of the same name. An identifier that is no registered
// type, or a type that is no user feature, fails the cast and gives null.
TQvxObject* TUFState::GetSubObjectByIdentifier(const std::string& AIdentifier) {
  if (TQvxObject* result = inherited::GetSubObjectByIdentifier(AIdentifier)) return result;
  const auto* featureClass =
      dynamic_cast<const TQvxUserFeatureClass*>(TQvxObjectClassRegistry::GetClassByTypeName(AIdentifier));
  return featureClass ? GetFirstFeatureOfType(featureClass, true, 0) : nullptr;
}

// Forcing has to come second: run earlier, the forced values would be overwritten by the inherited
// initial ones.
void TUFState::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  ForceIPValues();
}

void TUFState::InitializeIntrinsicPropsLocked() {
  // The manager's lock lasts until the method returns, so it also covers the reactions that
  // StatePropertyChanged sets off while the values are written.
  TScopedRevertLock lock(ObjectManager());
  ++FQuietLevel;
  TryFinally([&] { inherited::InitializeIntrinsicPropsLocked(); }, [&] { --FQuietLevel; });
}

// ---------------------------------------------------------------------------
// State enumerations

namespace qvx_state_feature_detail {
// The construction of class enumerations accepts only class-enumeration declarations.
const TQvxObservableObjectClassArray& ClassesOf(const TIPUFStateEnum& AEnum) {
  // Returned by reference when there is no declaration, hence static: it has to outlive the call.
  static const TQvxObservableObjectClassArray none;
  const auto* declaration = static_cast<const TIPClassEnumDeclaration*>(AEnum.Declaration());
  return declaration ? declaration->EnumClasses() : none;
}

// The class as a state class, none for a class of another family.
TUFStateClass AsStateClass(const TQvxObservableObjectClass* AClass) {
  // The static_cast is valid just for user-feature classes, so the inheritance test must come
  // before it.
  return AClass && AClass->InheritsFrom(&TQvxUserFeature::StaticClassType()) ? static_cast<TUFStateClass>(AClass)
                                                                             : nullptr;
}
}  // namespace qvx_state_feature_detail

// Null has two meanings here: no valid value, or a choice that stands for no state. With the
// classes {First, null, Second}, ordinal 2 gives Second, while 1 and -1 both give null. Use the
// ordinal to tell them apart.
TUFStateClass TIPUFStateEnum::GetUFSValue() const {
  const TQvxObservableObjectClassArray& classes = qvx_state_feature_detail::ClassesOf(*this);
  const std::int32_t index = GetIntValue();
  if (index < 0 || index >= static_cast<std::int32_t>(classes.size())) return nullptr;
  return qvx_state_feature_detail::AsStateClass(classes[static_cast<std::size_t>(index)]);
}

// Matches the exact class, not a descendant. A null AClass finds the first null entry, and -1
// means the class is no choice.
int TIPUFStateEnum::IndexOfUFSClass(TUFStateClass AClass) const {
  const TQvxObservableObjectClassArray& classes = qvx_state_feature_detail::ClassesOf(*this);
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (classes[i] == AClass) return static_cast<int>(i);
  return -1;
}

bool TIPUFStateEnum::IsEnabledUFSClass(TUFStateClass AClass) const {
  const int index = IndexOfUFSClass(AClass);
  return index >= 0 && !IsDisabledIntValue(index);
}

// A class that is no choice, or whose choice is disabled, becomes ordinal -1, which leaves the
// refusal to SetIntValue. The owner check comes first, so a read-only owner is reported before the
// value is looked at.
void TIPUFStateEnum::SetUFSValue(TUFStateClass AValue) {
  CheckOwnerNotReadOnly();
  SetIntValue(IsEnabledUFSClass(AValue) ? IndexOfUFSClass(AValue) : -1);
}

// Does nothing for a class that is no choice or is already enabled.
void TIPUFStateEnum::EnableUFSClass(TUFStateClass AClass) {
  const int index = IndexOfUFSClass(AClass);
  if (index >= 0 && IsDisabledIntValue(index)) EnableIntValue(index);
}

void TIPUFStateEnum::DisableUFSClass(TUFStateClass AClass) {
  const int index = IndexOfUFSClass(AClass);
  if (index >= 0) DisableIntValue(index);
}

// An empty list is ignored instead of disabling every choice.
void TIPUFStateEnum::EnableUFSClassesExclusively(const std::vector<TUFStateClass>& AClasses) {
  if (AClasses.empty()) return;
  std::vector<std::int32_t> indices;
  indices.reserve(AClasses.size());
  for (TUFStateClass stateClass : AClasses) indices.push_back(IndexOfUFSClass(stateClass));
  // Nothing to record when the choices stay as they are.
  bool unchanged = ValidEnumerationCount() == static_cast<int>(indices.size());
  // With choices 0 and 2 enabled, asking for those two gives 2 == 2 with both enabled, and nothing
  // is written. Asking for choice 2 alone gives 2 against 1, so the set is replaced. An index of
  // -1 also counts as a change and is passed on.
  for (std::int32_t index : indices) unchanged = unchanged && index >= 0 && !IsDisabledIntValue(index);
  if (!unchanged) EnableValuesExclusively(indices);
}

namespace qvx_state_feature_detail {
// Keeps order and null entries, because the declaration pairs class i with string i.
TQvxObservableObjectClassArray AsObservableClasses(const std::vector<TUFStateClass>& AClasses) {
  return TQvxObservableObjectClassArray(AClasses.begin(), AClasses.end());
}
}  // namespace qvx_state_feature_detail

TIPUFStateEnumDeclaration::TIPUFStateEnumDeclaration(const std::string& APropName,
                                                     const TQvxIntrinsicPropertyClass* APropClass,
                                                     TQvxIntrinsicPropertyConfig AConfig,
                                                     const std::vector<TUFStateClass>& AUFStateClasses,
                                                     const std::vector<std::string>& AUFStateClassesStrings,
                                                     const std::string& ACaption)
    : TIPClassEnumDeclaration(APropName, APropClass, AConfig,
                              qvx_state_feature_detail::AsObservableClasses(AUFStateClasses), AUFStateClassesStrings,
                              ACaption) {}

TUFState* SynchronizeUFStateWithIPClassEnum(TQvxObservableObject* AOwner, TIPClassEnum* AEnum) {
  if (!AOwner || !AEnum) return nullptr;
  // 1. The current state: the first feature of exactly the first choice's class
  // that the owner has (one pass over the features, keeping the earliest choice).
  TUFStateClass currentClass = nullptr;
  // Stays null when the owner has no feature of exactly a choice's class; the swap then has no
  // current class to replace.
  TUFState* current = nullptr;
  const auto* declaration = static_cast<const TIPClassEnumDeclaration*>(AEnum->Declaration());
  const TQvxObservableObjectClassArray* choices = declaration ? &declaration->EnumClasses() : nullptr;
  if (const TQvxObjectList* features = AOwner->UserFeatureListIfAny(); features && choices) {
    std::size_t best = choices->size();
    for (int i = 0; i < features->Count(); ++i) {
      TQvxObject* item = features->GetItem(i);
      if (!item) continue;
      // Searching just below best makes the earliest choice win over the feature order. With
      // choices {null, First, Second} and features [Second, First], Second sets best to 2, then
      // First lowers it to 1 and becomes current. Of two features of the same class the first
      // stays, since its index is no longer below best.
      for (std::size_t c = 0; c < best; ++c)
        if ((*choices)[c] && (*choices)[c] == &item->ClassType()) {
          best = c;
          current = static_cast<TUFState*>(item);
          break;
        }
    }
    if (current) currentClass = qvx_state_feature_detail::AsStateClass((*choices)[best]);
  }
  // 2.
  const TUFStateClass newClass = qvx_state_feature_detail::AsStateClass(
      dynamic_cast<TIPUFStateEnum*>(AEnum) ? static_cast<TIPUFStateEnum*>(AEnum)->GetUFSValue()
                                           : AEnum->GetClassValue());
  // 3.
  TUFState* result = nullptr;
  qvx_state_feature_detail::TSwapRecord& record = qvx_state_feature_detail::SwapRecord();
  // Raised before the swap, since AfterConstruction reads it while the new state is being built.
  ++record.Depth;
  AOwner->BeginUndoSnapshot("Synchronizing IPClassEnum with UFState");
  TryFinally(
      [&] {
        result = dynamic_cast<TUFState*>(AOwner->SwapFeature(currentClass, newClass));
        // 4. Of the values taken over, those the new kind forces get its defaults.
        if (result && result != current)
          qvx_state_feature_detail::WithoutOwnUndoIf(result, result->FMadeInSwap, [&] { result->ForceIPValues(); });
      },
      [&] {
        // The snapshot closes while the flags are still set; they are cleared after it.
        AOwner->EndUndoSnapshot();
        // A nested synchronization leaves the record to the outermost one, so states made at inner
        // levels keep their flag until the whole swap is over.
        if (--record.Depth > 0) return;
        // Looking each state up by identifier yields null for one that has been destroyed in the
        // meantime, and it is skipped.
        for (const auto& [registry, id] : record.Made)
          if (auto* state = dynamic_cast<TUFState*>(registry ? registry->Get(id) : nullptr)) state->FMadeInSwap = false;
        record.Made.clear();
      });
  return result;
}

void InitializeQvxStateFeature() {
  TQvxObjectClassRegistry::RegisterClass(&TIPUFStateEnum::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TIPUFStateEnumDeclaration::StaticClassType());
}

// Every state's cached FNameTable points into these tables, so this must run after the last lookup
// by name.
void FinalizeQvxStateFeature() {
  {
    qvx_state_feature_detail::TNameTables& tables = qvx_state_feature_detail::NameTables();
    std::unique_lock lock(tables.Lock);
    tables.Tables.clear();
  }
  TQvxObjectClassRegistry::UnregisterClass(&TIPUFStateEnum::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(&TIPUFStateEnumDeclaration::StaticClassType());
}

}  // namespace qvx
