#include "objects/QvxIntrinsicProperty.h"
#include "core/CachedCast.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

QvxPtr<TQvxObject> TQvxIntrinsicPropertyClass::Create(TQvxObservableObject* AOwner,
                                                      TQvxIntrinsicPropertyDeclaration* ADeclaration) const {
  return TQvxObject::Construct(*this, [AOwner, ADeclaration](TQvxObject& o) {
    static_cast<TQvxIntrinsicProperty&>(o).ConstructProperty(AOwner, ADeclaration);
  });
}

void TQvxIntrinsicProperty::ConstructProperty(TQvxObservableObject* AOwner,
                                              TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  // 2. Owner and declaration first: the base construction asks for the owner's
  // manager.
  FOwner = AOwner;
  FDeclaration = ADeclaration;
  // 1. Most properties are only read or written: the identifier comes from the
  // owner's register (the process-wide one without owner) when first asked for.
  FUniqueIDDeferred = true;
  ConstructCreate(nullptr);
  FLockLevel = 0;
  FStrategyAndCaption.setStrategy(nullptr);
  ClearNameField();
  // 3.
  FReadOnly = ADeclaration && ADeclaration->GetReadOnly();
  FInitialized = false;
  FPublished = !(ADeclaration && ADeclaration->GetNotPublished());
  // 4. The caption follows the declaration (see declaredCaption).
  FStrategyAndCaption.resetCaption();
  // 5. The initial value never reaches the owner.
  const bool savedLock = SetLocked(true);
  BeginUpdate();
  TryFinally([&] { InitializeValue(); },
             [&] {
               EndUpdateNoNotification();
               SetLocked(savedLock);
             });
}

const std::string& TQvxIntrinsicProperty::declaredCaption() const {
  static const std::string none;
  if (!FDeclaration) return none;
  return FDeclaration->Caption().empty() ? FDeclaration->OriginalName() : FDeclaration->Caption();
}

// Bit 0 of a strategy's address is free for the tag.
static_assert(alignof(TAccessStrategyIP_Virtual) > 1);

void TQvxIntrinsicProperty::TStrategyAndCaption::setCaption(const std::string& AValue) {
  if (TBlock* own = block()) {
    own->Caption = AValue;
    return;
  }
  auto* made = new TBlock{reinterpret_cast<TAccessStrategyIPClass>(FWord), AValue};
  FWord = reinterpret_cast<std::uintptr_t>(made) | 1u;
}

void TQvxIntrinsicProperty::TStrategyAndCaption::resetCaption() {
  TBlock* own = block();
  if (!own) return;
  FWord = reinterpret_cast<std::uintptr_t>(own->Strategy);
  delete own;
}

void TQvxIntrinsicProperty::SetCaption(const std::string& AValue) {
  if (AValue == declaredCaption()) FStrategyAndCaption.resetCaption();
  else FStrategyAndCaption.setCaption(AValue);
}

void TQvxIntrinsicProperty::tooManyUpdates() const {
  throw EQvxException(Format("Too many nested updates of %s", {GetName()}));
}

std::string TQvxIntrinsicProperty::GetName() const {
  return FDeclaration ? FDeclaration->OriginalName() : std::string();
}
std::string TQvxIntrinsicProperty::GetCleanName() const {
  return FDeclaration ? FDeclaration->CleanName() : std::string();
}
std::string TQvxIntrinsicProperty::GetOwnerName() const { return FOwner ? FOwner->Name() : std::string("?"); }
bool TQvxIntrinsicProperty::GetDebugOnly() const { return FDeclaration && FDeclaration->GetDebugOnly(); }
bool TQvxIntrinsicProperty::GetSupportsStages() const { return FDeclaration && FDeclaration->GetSupportsStages(); }
bool TQvxIntrinsicProperty::GetIsAdvanced() const { return FDeclaration && FDeclaration->GetIsAdvanced(); }
bool TQvxIntrinsicProperty::GetIsAdvancedInStaged() const {
  return FDeclaration && FDeclaration->GetIsAdvancedInStaged();
}

namespace {
std::atomic<std::uint64_t> gConfigurationChanges{0};
void countConfigurationChange() { gConfigurationChanges.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

std::uint64_t TQvxIntrinsicProperty::ConfigurationChangeCount() {
  return gConfigurationChanges.load(std::memory_order_relaxed);
}

void TQvxIntrinsicProperty::NoteConfigurationChange() { countConfigurationChange(); }

TQvxIntrinsicPropertyConfig TQvxIntrinsicProperty::GetConfiguration() const {
  TQvxIntrinsicPropertyConfig result;
  if (FReadOnly) result.Include(ipkReadOnly);
  if (!FPublished) result.Include(ipkNotPublished);
  if (GetDebugOnly()) result.Include(ipkDebugOnly);
  if (GetSupportsStages()) result.Include(ipkStaged);
  if (GetIsAdvanced()) result.Include(ipkAdvanced);
  if (GetIsAdvancedInStaged()) result.Include(ipkAdvancedInStaged);
  return result;
}

bool TQvxIntrinsicProperty::GetReadOnly() const {
  if (FReadOnly) return true;
  std::string error;
  return !const_cast<TQvxIntrinsicProperty*>(this)->AllowModification(error);
}

void TQvxIntrinsicProperty::SetReadOnly(bool AValue) {
  if (AValue == FReadOnly) return;
  CheckOwnerNotReadOnly();
  countConfigurationChange();
  DoSetReadOnly(AValue);
}

void TQvxIntrinsicProperty::SetIsPublished(bool AValue) {
  if (AValue == FPublished) return;
  CheckOwnerNotReadOnly();
  countConfigurationChange();
  FPublished = AValue;
}

void TQvxIntrinsicProperty::EndUpdate() {
  const std::int32_t before = FLockLevel;
  if (FLockLevel > 0) --FLockLevel;
  if (before == 1 && FNotificationsQueued) NotifyOwnerOfChange();
}

void TQvxIntrinsicProperty::EndUpdateNoNotification() {
  if (FLockLevel > 0) --FLockLevel;
  FNotificationsQueued = false;
}

void TQvxIntrinsicProperty::NotifyOwnerOfChange() {
  if (!FOwner) return;
  if (FLockLevel > 0) {
    FNotificationsQueued = true;
    return;
  }
  FNotificationsQueued = false;
  FOwner->IntrinsicPropertyChanged(this);
}

void TQvxIntrinsicProperty::beginValueSnapshot(const std::string& AValueText) {
  BeginUndoSnapshot("Set %s.%s to \"%s\"", {GetOwnerName(), GetName(), AValueText});
}

void TQvxIntrinsicProperty::CheckOwnerNotReadOnly() const {
  if (FOwner && FOwner->IsPermanentlyReadOnly())
    throw Exception(Format("Cannot modify %s while owner %s is marked as read-only", {GetName(), FOwner->Name()}));
}

void TQvxIntrinsicProperty::AssignConfigurationFrom(TQvxIntrinsicProperty* ASource) {
  CheckOwnerNotReadOnly();
  if (!ASource) return;
  FStrategyAndCaption.setStrategy(ASource->AccessStrategyClass());
  countConfigurationChange();
  FReadOnly = ASource->FReadOnly;
  FPublished = ASource->FPublished;
  SetCaption(ASource->PropertyCaption());
  FInitialized = ASource->FInitialized;
}

void TQvxIntrinsicProperty::SaveConfiguration(TConfiguration& AInto) const {
  AInto.AccessStrategyClass = AccessStrategyClass();
  const std::string* caption = FStrategyAndCaption.caption();
  AInto.Caption = caption ? std::make_unique<std::string>(*caption) : nullptr;
  AInto.ReadOnly = FReadOnly;
  AInto.Published = FPublished;
  AInto.Initialized = FInitialized;
}

void TQvxIntrinsicProperty::RestoreConfiguration(const TConfiguration& AFrom) {
  const std::string* caption = FStrategyAndCaption.caption();
  const bool sameCaption = AFrom.Caption ? caption && *caption == *AFrom.Caption : !caption;
  if (AFrom.AccessStrategyClass == AccessStrategyClass() && AFrom.ReadOnly == FReadOnly &&
      AFrom.Published == FPublished && AFrom.Initialized == FInitialized && sameCaption)
    return;
  CheckOwnerNotReadOnly();
  FStrategyAndCaption.setStrategy(AFrom.AccessStrategyClass);
  countConfigurationChange();
  FReadOnly = AFrom.ReadOnly;
  FPublished = AFrom.Published;
  if (!sameCaption) {
    if (AFrom.Caption) FStrategyAndCaption.setCaption(*AFrom.Caption);
    else FStrategyAndCaption.resetCaption();
  }
  FInitialized = AFrom.Initialized;
}

void TQvxIntrinsicProperty::AssignEssentialStateOnly_NoRevert(TQvxIntrinsicProperty* ASource) {
  if (!ASource) return;
  TVarRec value;
  ASource->SaveValue(value);
  LoadValue(value);
}

bool TQvxIntrinsicProperty::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(std::int32_t{-1});
  return false;
}

bool TQvxIntrinsicProperty::LoadValue(const TVarRec&) {
  CheckOwnerNotReadOnly();
  return false;
}

int TQvxIntrinsicProperty::CompareValue(const TVarRec& AVarRec) const {
  TVarRec value;
  SaveValue(value);
  return CompareValues(value, AVarRec);
}

bool TQvxIntrinsicProperty::HasSameValueAs(TQvxIntrinsicProperty*) const {
  throw Exception(Format("Intrinsic property %s must implement HasSameValueAs", {GetName()}));
}

bool TQvxIntrinsicProperty::DoAllowModification(std::string& AErrorText) {
  if (!inherited::DoAllowModification(AErrorText)) return false;
  return !FOwner || FOwner->AllowModification(AErrorText);
}

bool TQvxIntrinsicProperty::GetRevertEnabled() const {
  return inherited::GetRevertEnabled() && (!FOwner || FOwner->RevertEnabled());
}

const TQvxObject* TQvxIntrinsicProperty::UndoCreationOwner() const { return FOwner; }

TQvxObjectManager* TQvxIntrinsicProperty::GetObjectManager() const {
  return FOwner ? FOwner->ObjectManager() : nullptr;
}

bool TQvxIntrinsicProperty::IsOfCompatibleType(const TQvxObject* AObject) const {
  if (inherited::IsOfCompatibleType(AObject)) return true;
  const auto* other = CachedDynamicCast<const TQvxIntrinsicProperty>(AObject);
  if (!other) return false;
  if (FDeclaration && other->FDeclaration && other->FDeclaration->GetDeclarationForMultiSelect() == FDeclaration)
    return true;
  return other->ClassType().InheritsFrom(&ClassType());
}

bool TQvxIntrinsicProperty::MarkUnfreed() {
  FIsFreed = false;
  return true;
}

void TQvxIntrinsicProperty::Assign(TQvxObject* AObject) {
  CheckOwnerNotReadOnly();
  inherited::Assign(AObject);
}

void TQvxIntrinsicProperty::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  AssignConfigurationFrom(CachedDynamicCast<TQvxIntrinsicProperty>(ASource));
}

void TQvxIntrinsicProperty::_Destroy() {
  ClearNameField();
  inherited::_Destroy();
}

// ---------------------------------------------------------------------------

// The positions of the first property of each clean name, kept for lists too
// long to search: the lookups of a reader that fills a list name by name stay
// constant in time. The index follows appends lazily; any other change makes it
// stale, and the next lookup builds it again. Lookups may run on several
// threads at once (the list itself is not changed meanwhile): the index is
// built under a lock shared by a few lists.
struct TQvxIntrinsicPropertyList::TNameIndex {
  std::unordered_map<std::string, int> Positions;
  int Indexed = 0;
  bool Stale = false;
};

namespace intrinsic_property_list {

// Lists up to this length are searched from the front and get no index.
constexpr int kLinearLimit = 16;

std::mutex& IndexLock(const void* AList) {
  static std::array<std::mutex, 32> locks;
  return locks[(reinterpret_cast<std::uintptr_t>(AList) >> 4) % locks.size()];
}

const std::string& CleanNameOf(const TQvxIntrinsicProperty& AProperty) {
  static const std::string none;
  const TQvxIntrinsicPropertyDeclaration* declaration = AProperty.Declaration();
  return declaration ? declaration->CleanName() : none;
}

}  // namespace intrinsic_property_list

TQvxIntrinsicPropertyList::TQvxIntrinsicPropertyList(bool AOwnsObjects) : inherited(AOwnsObjects) {}

TQvxIntrinsicPropertyList::~TQvxIntrinsicPropertyList() = default;

void TQvxIntrinsicPropertyList::forgetNames() {
  if (!FNames) return;
  std::lock_guard guard(intrinsic_property_list::IndexLock(this));
  FNames->Stale = true;
}

void TQvxIntrinsicPropertyList::Notify(TQvxIntrinsicProperty* const& AItem, TListNotification AAction) {
  inherited::Notify(AItem, AAction);
  if (!FNames) return;
  // An append after the indexed part is indexed by the next lookup; anything else moves positions.
  const bool appended = AAction == lnAdded && Count() > 0 && List().back() == AItem && FNames->Indexed < Count();
  if (!appended) forgetNames();
}

void TQvxIntrinsicPropertyList::Exchange(int AIndex1, int AIndex2) {
  inherited::Exchange(AIndex1, AIndex2);
  forgetNames();
}

void TQvxIntrinsicPropertyList::Move(int ACurIndex, int ANewIndex) {
  inherited::Move(ACurIndex, ANewIndex);
  forgetNames();
}

void TQvxIntrinsicPropertyList::Pack() {
  inherited::Pack();
  forgetNames();
}

int TQvxIntrinsicPropertyList::findByCleanName(const std::string& AClean) const {
  using namespace intrinsic_property_list;
  if (Count() <= kLinearLimit) {
    // Compared in place: a property's clean name lives in its declaration, and a
    // copy per property would make every lookup allocate once per property.
    for (int i = 0; i < Count(); ++i)
      if (const TQvxIntrinsicProperty* property = Items(i); property && CleanNameOf(*property) == AClean) return i;
    return -1;
  }
  std::lock_guard guard(IndexLock(this));
  if (!FNames) FNames = std::make_unique<TNameIndex>();
  TNameIndex& names = *FNames;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (names.Stale || names.Indexed > Count()) {
      names.Positions.clear();
      names.Indexed = 0;
      names.Stale = false;
    }
    for (; names.Indexed < Count(); ++names.Indexed)
      if (const TQvxIntrinsicProperty* property = Items(names.Indexed))
        names.Positions.try_emplace(CleanNameOf(*property), names.Indexed);
    const auto it = names.Positions.find(AClean);
    if (it == names.Positions.end()) return -1;
    const TQvxIntrinsicProperty* property = it->second < Count() ? Items(it->second) : nullptr;
    if (property && CleanNameOf(*property) == AClean) return it->second;
    // A position the list moved behind the index's back: built again once.
    names.Stale = true;
  }
  return -1;
}

int TQvxIntrinsicPropertyList::FindIndexByName(const std::string& APropName) const {
  if (OnGetIndexAndDeclarationByName) {
    TQvxIntrinsicPropertyDeclaration* declaration = nullptr;
    const int index = OnGetIndexAndDeclarationByName(APropName, declaration);
    if (index >= 0 && index < Count() && Items(index) && Items(index)->Declaration() == declaration) return index;
  }
  return findByCleanName(TQvxIntrinsicPropertyDeclaration::MakeCleanName(APropName));
}

TQvxIntrinsicProperty* TQvxIntrinsicPropertyList::GetByName(const std::string& APropName) const {
  const int index = FindIndexByName(APropName);
  return index >= 0 ? Items(index) : nullptr;
}

int TQvxIntrinsicPropertyList::RemoveByName(const std::string& APropName) {
  const int index = FindIndexByName(APropName);
  if (index >= 0) Delete(index);
  return index;
}

void TQvxIntrinsicPropertyList::SetPublishedIfExists(const std::string& AIPName, bool AState) {
  if (TQvxIntrinsicProperty* property = GetByName(AIPName)) property->SetIsPublished(AState);
}

}  // namespace qvx
