#include "objects/QvxIntrinsicProperty.h"
#include "core/CachedCast.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "runtime/NameIndex.h"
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
  SetOwnerWord(AOwner);
  FDeclared.setDeclaration(ADeclaration);
  // 1. Most properties are only read or written: the identifier comes from the
  // owner's register (the process-wide one without owner) when first asked for.
  FUniqueIDDeferred = true;
  ConstructCreate(nullptr);
  FLockLevel = 0;
  FDeclared.setStrategy(nullptr);
  ClearNameField();
  // 3.
  FReadOnly = ADeclaration && ADeclaration->GetReadOnly();
  FInitialized = false;
  FPublished = !(ADeclaration && ADeclaration->GetNotPublished());
  // 4. The caption follows the declaration (see declaredCaption).
  FDeclared.resetCaption();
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
  const TQvxIntrinsicPropertyDeclaration* declaration = Declaration();
  if (!declaration) return none;
  return declaration->Caption().empty() ? declaration->OriginalName() : declaration->Caption();
}

// Bits 0 to 2 of a declaration's and a block's address are free for the tags and the flag.
static_assert(alignof(TQvxIntrinsicPropertyDeclaration) >= 8);
static_assert(alignof(std::string) >= 8);

void TQvxIntrinsicProperty::TDeclarationWord::release(std::uintptr_t AWord) {
  if (!(AWord & 1u)) return;
  if ((AWord & kWide) == kWide) delete reinterpret_cast<TWideBlock*>(AWord & ~std::uintptr_t{7});
  else delete reinterpret_cast<TBlock*>(AWord & kPointer);
}

void TQvxIntrinsicProperty::TDeclarationWord::assign(TQvxIntrinsicPropertyDeclaration* ADeclaration,
                                                     TAccessStrategyIPClass AStrategy, const std::string* ACaption) {
  const std::uint16_t number = AStrategy ? AStrategy->Number() : 0;
  const auto address = reinterpret_cast<std::uintptr_t>(ADeclaration);
  const bool fits = (address & ~kPointer) == 0 && (!AStrategy || number != 0);
  const std::uintptr_t numberBits = static_cast<std::uintptr_t>(number) << kNumberShift;
  std::uintptr_t word = 0;
  if (fits && !ACaption) {
    word = address | numberBits;
  } else if (fits) {
    auto made = std::make_unique<TBlock>(TBlock{*ACaption, ADeclaration});
    const auto at = reinterpret_cast<std::uintptr_t>(made.get());
    if ((at & ~kPointer) == 0) {
      word = at | 1u | numberBits;
      made.release();
    }
  }
  if (word == 0 && (!fits || ACaption)) {
    auto* made = new TWideBlock;
    made->Declaration = ADeclaration;
    made->Strategy = AStrategy;
    made->OwnCaption = ACaption != nullptr;
    if (ACaption) made->Caption = *ACaption;
    word = reinterpret_cast<std::uintptr_t>(made) | kWide;
  }
  const std::uintptr_t old = FWord;
  FWord = word | (old & kFlag);
  release(old);
}

void TQvxIntrinsicProperty::TDeclarationWord::setStrategy(TAccessStrategyIPClass AValue) {
  if ((FWord & kWide) != kWide) {
    // The usual case: the number changes in place.
    const std::uint16_t number = AValue ? AValue->Number() : 0;
    if (!AValue || number != 0) {
      FWord = (FWord & kAddress) | (static_cast<std::uintptr_t>(number) << kNumberShift);
      return;
    }
  }
  assign(declaration(), AValue, caption());
}

void TQvxIntrinsicProperty::TDeclarationWord::setCaption(const std::string& AValue) {
  if (TBlock* own = block(); own && caption()) {
    own->Caption = AValue;
    return;
  }
  assign(declaration(), strategy(), &AValue);
}

void TQvxIntrinsicProperty::SetCaption(const std::string& AValue) {
  if (AValue == declaredCaption()) FDeclared.resetCaption();
  else FDeclared.setCaption(AValue);
}

void TQvxIntrinsicProperty::tooManyUpdates() const {
  throw EQvxException(Format("Too many nested updates of %s", {GetName()}));
}

std::string TQvxIntrinsicProperty::GetName() const {
  return Declaration() ? Declaration()->OriginalName() : std::string();
}
std::string TQvxIntrinsicProperty::GetCleanName() const {
  return Declaration() ? Declaration()->CleanName() : std::string();
}
std::string TQvxIntrinsicProperty::GetOwnerName() const { return Owner() ? Owner()->Name() : std::string("?"); }
bool TQvxIntrinsicProperty::GetDebugOnly() const { return Declaration() && Declaration()->GetDebugOnly(); }
bool TQvxIntrinsicProperty::GetSupportsStages() const { return Declaration() && Declaration()->GetSupportsStages(); }
bool TQvxIntrinsicProperty::GetIsAdvanced() const { return Declaration() && Declaration()->GetIsAdvanced(); }
bool TQvxIntrinsicProperty::GetIsAdvancedInStaged() const {
  return Declaration() && Declaration()->GetIsAdvancedInStaged();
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
  if (!Owner()) return;
  if (FLockLevel > 0) {
    FNotificationsQueued = true;
    return;
  }
  FNotificationsQueued = false;
  Owner()->IntrinsicPropertyChanged(this);
}

void TQvxIntrinsicProperty::beginValueSnapshot(const std::string& AValueText) {
  BeginUndoSnapshot("Set %s.%s to \"%s\"", {GetOwnerName(), GetName(), AValueText});
}

void TQvxIntrinsicProperty::CheckOwnerNotReadOnly() const {
  if (Owner() && Owner()->IsPermanentlyReadOnly())
    throw Exception(Format("Cannot modify %s while owner %s is marked as read-only", {GetName(), Owner()->Name()}));
}

void TQvxIntrinsicProperty::AssignConfigurationFrom(TQvxIntrinsicProperty* ASource) {
  CheckOwnerNotReadOnly();
  if (!ASource) return;
  FDeclared.setStrategy(ASource->AccessStrategyClass());
  countConfigurationChange();
  FReadOnly = ASource->FReadOnly;
  FPublished = ASource->FPublished;
  SetCaption(ASource->PropertyCaption());
  FInitialized = ASource->FInitialized;
}

void TQvxIntrinsicProperty::SaveConfiguration(TConfiguration& AInto) const {
  AInto.AccessStrategyClass = AccessStrategyClass();
  const std::string* caption = FDeclared.caption();
  AInto.Caption = caption ? std::make_unique<std::string>(*caption) : nullptr;
  AInto.ReadOnly = FReadOnly;
  AInto.Published = FPublished;
  AInto.Initialized = FInitialized;
}

void TQvxIntrinsicProperty::RestoreConfiguration(const TConfiguration& AFrom) {
  const std::string* caption = FDeclared.caption();
  const bool sameCaption = AFrom.Caption ? caption && *caption == *AFrom.Caption : !caption;
  if (AFrom.AccessStrategyClass == AccessStrategyClass() && AFrom.ReadOnly == FReadOnly &&
      AFrom.Published == FPublished && AFrom.Initialized == FInitialized && sameCaption)
    return;
  CheckOwnerNotReadOnly();
  FDeclared.setStrategy(AFrom.AccessStrategyClass);
  countConfigurationChange();
  FReadOnly = AFrom.ReadOnly;
  FPublished = AFrom.Published;
  if (!sameCaption) {
    if (AFrom.Caption) FDeclared.setCaption(*AFrom.Caption);
    else FDeclared.resetCaption();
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
  return !Owner() || Owner()->AllowModification(AErrorText);
}

bool TQvxIntrinsicProperty::GetRevertEnabled() const {
  return inherited::GetRevertEnabled() && (!Owner() || Owner()->RevertEnabled());
}

const TQvxObject* TQvxIntrinsicProperty::UndoCreationOwner() const { return Owner(); }

TQvxObjectManager* TQvxIntrinsicProperty::GetObjectManager() const {
  return Owner() ? Owner()->ObjectManager() : nullptr;
}

bool TQvxIntrinsicProperty::IsOfCompatibleType(const TQvxObject* AObject) const {
  if (inherited::IsOfCompatibleType(AObject)) return true;
  const auto* other = CachedDynamicCast<const TQvxIntrinsicProperty>(AObject);
  if (!other) return false;
  const TQvxIntrinsicPropertyDeclaration* declaration = Declaration();
  if (declaration && other->Declaration() && other->Declaration()->GetDeclarationForMultiSelect() == declaration)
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
  // The names hashed and compared count in NameBytesRead.
  std::unordered_map<std::string, int, TCountedExactHash, TCountedExactEqual> Positions;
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
      if (const TQvxIntrinsicProperty* property = Items(i);
          property && TCountedExactEqual()(CleanNameOf(*property), AClean))
        return i;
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
    if (property && TCountedExactEqual()(CleanNameOf(*property), AClean)) return it->second;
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
