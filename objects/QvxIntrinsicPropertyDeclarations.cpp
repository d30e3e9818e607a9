/*
 * Builds, indexes and hands out the declaration lists from which objects create their properties.
 * The first request for a class's list takes the registry lock, lets the class create the list and
 * a matching modifier adjust it, then stores the pointer in the class, where later requests read
 * it without locking. Adding, inserting or replacing a declaration drops the name index, takes a
 * new stamp and then checks for equal clean names. A second registry with its own mutex maps type
 * names to declaration classes. Modifiers have to be in place before the lists they apply to are
 * built, and finalisation comes after the last use of a list.
 */
#include "objects/QvxIntrinsicPropertyDeclarations.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_set>

#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

// The per-class registry of declaration lists. The lock is re-entrant: building
// one class's list may ask for another class's.
class TQvxIntrinsicPropertyDeclarationRegistry {
public:
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  // Lists are held by pointer because classes cache raw list addresses: the vector may move its
  // elements as it grows, but the lists themselves stay put. Access it only with Lock() held.
  static std::vector<std::unique_ptr<TQvxIntrinsicPropertyDeclarationList>>& Lists() {
    static std::vector<std::unique_ptr<TQvxIntrinsicPropertyDeclarationList>> lists;
    return lists;
  }
  // Linear search by owner; the caller holds Lock(). It also finds a list that Create has
  // registered but that is still being filled.
  static TQvxIntrinsicPropertyDeclarationList* Find(const TQvxObservableObjectClass* AClass) {
    for (const auto& list : Lists())
      if (list->FOwnerClass == AClass) return list.get();
    return nullptr;
  }
  static TQvxIntrinsicPropertyDeclarationList* Get(const TQvxObservableObjectClass* AClass) {
    // The acquire load pairs with the release store at the end, so a thread that sees the pointer
    // also sees the filled list and its index.
    if (TQvxIntrinsicPropertyDeclarationList* cached = AClass->FDeclarations.load(std::memory_order_acquire))
      return cached;
    std::lock_guard guard(Lock());
    // Search again under the lock: another thread may have built the list between the load above
    // and this point, and a second Create for the same class throws.
    TQvxIntrinsicPropertyDeclarationList* list = Find(AClass);
    if (!list) {
      list = AClass->CreateIntrinsicPropertyDeclarations();
      // Only a newly created list is modified, so a modifier is not applied twice. It runs before
      // this call stores the pointer for the lock-free readers.
      if (const auto* modifier =
              static_cast<const TIntrPropDeclarationsModifier*>(TIntrPropDeclarationModifiers::GetModifierFor(AClass)))
        modifier->Modify(list);
    }
    // Indexing before the store spares the first readers the build. The modifier's own changes
    // would have dropped an index built any earlier.
    list->BuildNameIndex();
    AClass->FDeclarations.store(list, std::memory_order_release);
    return list;
  }
  static void Clear() {
    std::lock_guard guard(Lock());
    // The cached pointers are reset before the lists are freed; otherwise the lock-free path in
    // Get would return a deleted list. This needs the owner classes to be alive still.
    for (const auto& list : Lists())
      if (list->FOwnerClass) list->FOwnerClass->FDeclarations.store(nullptr, std::memory_order_release);
    Lists().clear();
  }
};

namespace qvx_ip_declarations_detail {

// Name keeps the letter case of the registration for messages and listings, while the map key is
// lower-cased. Class is not owned and must stay valid as long as the entry exists.
struct TDeclarationClassEntry {
  std::string Name;
  const TQvxIntrinsicPropertyDeclarationClass* Class = nullptr;
};

struct TDeclarationClassRegistry {
  std::mutex Lock;
  std::map<std::string, TDeclarationClassEntry> Entries;  // by lower-cased name
};

TDeclarationClassRegistry& DeclarationClasses() {
  static TDeclarationClassRegistry registry;
  return registry;
}

}  // namespace qvx_ip_declarations_detail

// ---------------------------------------------------------------------------
// Declarations

const TQvxIntrinsicPropertyDeclarationClass& TQvxIntrinsicPropertyDeclaration::StaticClassType() {
  // Written out by hand because the root has no parent class to pass. There is one such object per
  // class, and Assign and IsIdentical rely on that when they compare class types by address.
  static const TQvxIntrinsicPropertyDeclarationClassOf<TQvxIntrinsicPropertyDeclaration> meta(
      "TQvxIntrinsicPropertyDeclaration", nullptr);
  return meta;
}

// Only a leading capital T is cut, and only one: "TIPIntegerDeclaration" gives
// "IPIntegerDeclaration". Self is the actual class, so a descendant that inherits this function
// still gets its own name.
std::string TQvxIntrinsicPropertyDeclaration::GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass& Self) {
  const std::string& name = Self.ClassName();
  return !name.empty() && name.front() == 'T' ? name.substr(1) : name;
}

TQvxIntrinsicPropertyDeclaration::TQvxIntrinsicPropertyDeclaration(const std::string& APropName,
                                                                   const TQvxIntrinsicPropertyClass* APropClass,
                                                                   TQvxIntrinsicPropertyConfig AConfig,
                                                                   const std::string& ACaption)
    : TQvxIntrinsicPropertyDeclaration(APropName, APropClass, nullptr, AConfig, ACaption) {}

TQvxIntrinsicPropertyDeclaration::TQvxIntrinsicPropertyDeclaration(const std::string& APropName,
                                                                   const TQvxIntrinsicPropertyClass* APropClass,
                                                                   const TQvxObjectClass* AAssociatedClass,
                                                                   TQvxIntrinsicPropertyConfig AConfig,
                                                                   const std::string& ACaption)
    : FClass(APropClass), FAssociatedClass(AAssociatedClass), FConfiguration(AConfig), FCaption(ACaption) {
  setName(APropName);
}

std::string TQvxIntrinsicPropertyDeclaration::MakeCleanName(const std::string& AName) {
  return ConvertObjectNameCase(AName, true);
}

// The two names are kept in step here: the original serves messages and the name index, the clean
// one the duplicate check. Setting one field alone would make those two disagree. Renaming a
// declaration that is already in a list does not refresh that list's index.
void TQvxIntrinsicPropertyDeclaration::setName(const std::string& APropName) {
  FOriginalName = APropName;
  FCleanName = MakeCleanName(APropName);
}

// The virtual ClassType makes an object of the actual class, so the copy of a descendant is that
// descendant and the exact class test in Assign passes.
std::unique_ptr<TQvxIntrinsicPropertyDeclaration> TQvxIntrinsicPropertyDeclaration::CreateDuplicate() const {
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> result = ClassType().Create();
  result->Assign(this);
  return result;
}

std::unique_ptr<TQvxIntrinsicPropertyDeclaration> TQvxIntrinsicPropertyDeclaration::CreateDuplicate(
    const std::string& APropName, const std::string& ACaption) const {
  // The full copy comes first, since Assign would overwrite the new name and caption with those of
  // the source.
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> result = CreateDuplicate();
  result->setName(APropName);
  result->FCaption = ACaption;
  return result;
}

void TQvxIntrinsicPropertyDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  if (!ASourceDeclaration) throw EArgumentNilException("Cannot assign from a missing declaration");
  // The classes must be exactly the same: a descendant is refused too, in either direction.
  // Nothing has been copied yet when this throws, so the target keeps its old values.
  if (&ASourceDeclaration->ClassType() != &ClassType())
    throw Exception(Format("Cannot assign from a %s to a %s", {ASourceDeclaration->ClassName(), ClassName()}));
  FCleanName = ASourceDeclaration->FCleanName;
  FOriginalName = ASourceDeclaration->FOriginalName;
  FClass = ASourceDeclaration->FClass;
  FAssociatedClass = ASourceDeclaration->FAssociatedClass;
  FConfiguration = ASourceDeclaration->FConfiguration;
  FCaption = ASourceDeclaration->FCaption;
  FAllowSubclass = ASourceDeclaration->FAllowSubclass;
}

bool TQvxIntrinsicPropertyDeclaration::IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOther) const {
  return AOther && &AOther->ClassType() == &ClassType() && AOther->FClass == FClass &&
         AOther->FAssociatedClass == FAssociatedClass && AOther->FConfiguration == FConfiguration &&
         AOther->FCaption == FCaption && AOther->FAllowSubclass == FAllowSubclass;
}

QvxPtr<TQvxIntrinsicProperty> TQvxIntrinsicPropertyDeclaration::CreateInstanceOfProperty(TQvxObservableObject* AOwner) {
  // A declaration made by the default constructor has no property class until Assign gives it one.
  if (!FClass)
    throw EIntrinsicPropertyDeclarationError(Format("Declaration %s has no property class", {FOriginalName}));
  return MetaClassAccess::Downcast<TQvxIntrinsicProperty>(FClass->Create(AOwner, this));
}

// ---------------------------------------------------------------------------
// Declaration lists

TQvxIntrinsicPropertyDeclarationList* TQvxIntrinsicPropertyDeclarationList::Create(
    const TQvxObservableObjectClass* AOwnerClass) {
  // Without an owner class the list is not registered, so the caller owns the returned pointer and
  // has to free it, for instance through an enumerator that owns its list.
  if (!AOwnerClass) return new TQvxIntrinsicPropertyDeclarationList();
  std::lock_guard guard(TQvxIntrinsicPropertyDeclarationRegistry::Lock());
  // The check and the push_back below share one lock, so two threads cannot both register a list
  // for the class.
  if (TQvxIntrinsicPropertyDeclarationRegistry::Find(AOwnerClass))
    throw Exception(
        Format("Intrinsic property declaration list for class %s already registered!", {AOwnerClass->ClassName()}));
  auto list = std::make_unique<TQvxIntrinsicPropertyDeclarationList>();
  list->FOwnerClass = AOwnerClass;
  // The pointer is taken before the move, which leaves the local variable empty.
  TQvxIntrinsicPropertyDeclarationList* result = list.get();
  TQvxIntrinsicPropertyDeclarationRegistry::Lists().push_back(std::move(list));
  return result;
}

namespace {

// The lists that hold two declarations of one name (a failed add leaves the
// declaration in): only they need the full search on every later change.
// Counted, so that the usual case asks no lock.
std::atomic<int> gListsWithDuplicates{0};
std::mutex& listsWithDuplicatesMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unordered_set<const TQvxIntrinsicPropertyDeclarationList*>& listsWithDuplicates() {
  static std::unordered_set<const TQvxIntrinsicPropertyDeclarationList*> lists;
  return lists;
}
// True once a duplicate was found in the list, and until the list is destroyed, even if the pair
// has been removed since. The full search then takes more time but gives the right answer.
bool holdsDuplicates(const TQvxIntrinsicPropertyDeclarationList* AList) {
  if (gListsWithDuplicates.load(std::memory_order_acquire) == 0) return false;
  std::lock_guard guard(listsWithDuplicatesMutex());
  return listsWithDuplicates().count(AList) != 0;
}
void rememberDuplicates(const TQvxIntrinsicPropertyDeclarationList* AList) {
  std::lock_guard guard(listsWithDuplicatesMutex());
  // The counter moves only when the set really gains an entry, so a list that fails several times
  // counts once and the counter matches the size of the set.
  if (listsWithDuplicates().insert(AList).second) gListsWithDuplicates.fetch_add(1, std::memory_order_release);
}
void forgetDuplicates(const TQvxIntrinsicPropertyDeclarationList* AList) {
  if (gListsWithDuplicates.load(std::memory_order_acquire) == 0) return;
  std::lock_guard guard(listsWithDuplicatesMutex());
  if (listsWithDuplicates().erase(AList)) gListsWithDuplicates.fetch_sub(1, std::memory_order_release);
}

}  // namespace

// Without this the counter would never return to zero, and a later list allocated at the same
// address would be taken for one with duplicates.
TQvxIntrinsicPropertyDeclarationList::~TQvxIntrinsicPropertyDeclarationList() { forgetDuplicates(this); }

void TQvxIntrinsicPropertyDeclarationList::raiseIndex(int Index) const {
  throw EListError(Format("List index out of bounds (%d)", {Index}));
}

TQvxIntrinsicPropertyDeclaration* TQvxIntrinsicPropertyDeclarationList::GetItem(int Index) const {
  // On an empty list both First and Last end up here: they ask for index 0 and -1, and both throw.
  if (Index < 0 || Index >= Count()) raiseIndex(Index);
  return FItems[static_cast<std::size_t>(Index)].get();
}

// Compares addresses, not names or contents. A null argument finds the first empty slot, if the
// list has one.
int TQvxIntrinsicPropertyDeclarationList::IndexOf(const TQvxIntrinsicPropertyDeclaration* AObject) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == AObject) return static_cast<int>(i);
  return -1;
}

// One counter serves all lists, so two lists never share a stamp. The first value is 1. Relaxed
// order is enough because only the uniqueness of the number matters.
std::uint64_t TQvxIntrinsicPropertyDeclarationList::nextStamp() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Called by each method that alters FItems, since the index stores positions that shift with an
// insertion or removal. FIndexLock guards the index and not FItems, so a list must not be altered
// while other threads read it.
void TQvxIntrinsicPropertyDeclarationList::changed() {
  std::lock_guard guard(FIndexLock);
  FNameToIndexMappings.reset();
  FStamp.store(nextStamp(), std::memory_order_release);
}

// Compares each pair once and skips empty slots. With clean names a, b, c, b it stops at positions
// 1 and 3 and reports the original name at 1. The time grows with the square of the count.
void TQvxIntrinsicPropertyDeclarationList::checkDuplicates() const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    for (std::size_t j = i + 1; j < FItems.size(); ++j)
      if (FItems[i] && FItems[j] && FItems[i]->CleanName() == FItems[j]->CleanName()) {
        rememberDuplicates(this);
        throw EIntrinsicPropertyDeclarationError(
            Format("Cannot declare the same property twice: %s", {FItems[i]->OriginalName()}));
      }
}

int TQvxIntrinsicPropertyDeclarationList::Add(std::unique_ptr<TQvxIntrinsicPropertyDeclaration> AObject) {
  changed();
  FItems.push_back(std::move(AObject));
  // A list known to hold a pair gets the full search, so every further Add throws while the pair
  // is still there. Any other list needs just one pass against the new item. An empty pointer is
  // appended without a check.
  if (holdsDuplicates(this)) {
    checkDuplicates();
  } else if (const TQvxIntrinsicPropertyDeclaration* added = FItems.back().get()) {
    // The list had no two of a name: a pair, if any, has the new one in it, and
    // the first declaration of its name is the one the full search reports.
    for (std::size_t i = 0; i + 1 < FItems.size(); ++i)
      if (FItems[i] && FItems[i]->CleanName() == added->CleanName()) {
        rememberDuplicates(this);
        throw EIntrinsicPropertyDeclarationError(
            Format("Cannot declare the same property twice: %s", {FItems[i]->OriginalName()}));
      }
  }
  // The position of the new declaration: the fourth one added returns 3. When a duplicate throws,
  // the caller gets no position although the declaration is in the list.
  return Count() - 1;
}

int TQvxIntrinsicPropertyDeclarationList::Add(const std::string& APropName,
                                              const TQvxIntrinsicPropertyClass* APropClass,
                                              TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption) {
  return Add(std::make_unique<TQvxIntrinsicPropertyDeclaration>(APropName, APropClass, AConfig, ACaption));
}

int TQvxIntrinsicPropertyDeclarationList::Add(const std::string& APropName,
                                              const TQvxIntrinsicPropertyClass* APropClass,
                                              const TQvxObjectClass* AAssociatedClass,
                                              TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption) {
  return Add(
      std::make_unique<TQvxIntrinsicPropertyDeclaration>(APropName, APropClass, AAssociatedClass, AConfig, ACaption));
}

int TQvxIntrinsicPropertyDeclarationList::Add(const std::string& APropName,
                                              const TQvxIntrinsicPropertyClass* APropClass,
                                              const TQvxObjectClass* AAssociatedClass, bool AAllowSubclass,
                                              TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption) {
  auto declaration =
      std::make_unique<TQvxIntrinsicPropertyDeclaration>(APropName, APropClass, AAssociatedClass, AConfig, ACaption);
  // Set before the declaration is handed over, because the constructor has no parameter for it and
  // the pointer is given away in the next call.
  declaration->SetAllowSubclass(AAllowSubclass);
  return Add(std::move(declaration));
}

// The type of the limits picks the overload: 0 and 10 make an integer declaration, 0.0 and 1.0 a
// double one. Mixing them, as in 0 and 1.5, is ambiguous and does not compile.
int TQvxIntrinsicPropertyDeclarationList::Add(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                              std::int32_t AMin, std::int32_t AMax, const std::string& ACaption) {
  return Add(std::make_unique<TIPIntegerDeclaration>(APropName, AConfig, AMin, AMax, ACaption));
}

int TQvxIntrinsicPropertyDeclarationList::Add(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                              double AMin, double AMax, const std::string& ACaption) {
  return Add(std::make_unique<TIPDoubleDeclaration>(APropName, AConfig, AMin, AMax, ACaption, -1));
}

void TQvxIntrinsicPropertyDeclarationList::Insert(int Index,
                                                  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> AObject) {
  // Index may equal Count(), which appends. The test stands before changed(), so a refused index
  // leaves the name index and the stamp as they were.
  if (Index < 0 || Index > Count()) raiseIndex(Index);
  changed();
  FItems.insert(FItems.begin() + Index, std::move(AObject));
  // As with Add, the declaration is already in the list when this throws, and it stays there.
  checkDuplicates();
}

void TQvxIntrinsicPropertyDeclarationList::SetItem(int Index,
                                                   std::unique_ptr<TQvxIntrinsicPropertyDeclaration> AObject) {
  if (Index < 0 || Index >= Count()) raiseIndex(Index);
  changed();
  // The assignment frees the declaration that was in the slot, so pointers to it become invalid. A
  // duplicate error from the check below does not bring it back.
  FItems[static_cast<std::size_t>(Index)] = std::move(AObject);
  checkDuplicates();
}

std::unique_ptr<TQvxIntrinsicPropertyDeclaration> TQvxIntrinsicPropertyDeclarationList::Extract(
    TQvxIntrinsicPropertyDeclaration* Item) {
  const int index = IndexOf(Item);
  if (index < 0) return nullptr;
  changed();
  // Moved out before the erase, which would otherwise destroy the declaration. The caller owns the
  // result, and later items move down by one.
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> result = std::move(FItems[static_cast<std::size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  return result;
}

// Unlike Extract this frees the declaration, so AObject must not be used afterwards. The result is
// the position it had, or -1 when it was not in the list.
int TQvxIntrinsicPropertyDeclarationList::Remove(const TQvxIntrinsicPropertyDeclaration* AObject) {
  const int index = IndexOf(AObject);
  if (index < 0) return -1;
  changed();
  FItems.erase(FItems.begin() + index);
  return index;
}

int TQvxIntrinsicPropertyDeclarationList::Remove(const std::string& APropName) {
  // The lookup must come before changed(), which drops the index it uses. An unknown name returns
  // before anything changes, so the stamp stays the same.
  const int index = GetIndexOfDeclarationFor(APropName);
  if (index < 0) return -1;
  changed();
  FItems.erase(FItems.begin() + index);
  return index;
}

// Does nothing when the index exists. The keys are original names, compared without regard to
// case, whereas the duplicate check compares clean names.
void TQvxIntrinsicPropertyDeclarationList::BuildNameIndex() const {
  std::lock_guard guard(FIndexLock);
  if (FNameToIndexMappings) return;
  auto index = std::make_unique<TRadixTree<int>>(TRadixTreeOptions{rtoCaseInsensitive});
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]) index->AddOrSet(FItems[i]->OriginalName(), static_cast<int>(i));
  FNameToIndexMappings = std::move(index);
}

int TQvxIntrinsicPropertyDeclarationList::GetIndexOfDeclarationFor(const std::string& APropName) const {
  std::lock_guard guard(FIndexLock);
  // The build is repeated here instead of calling BuildNameIndex, because FIndexLock is already
  // held and a std::mutex must not be locked twice by one thread.
  if (!FNameToIndexMappings) {
    auto index = std::make_unique<TRadixTree<int>>(TRadixTreeOptions{rtoCaseInsensitive});
    for (std::size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i]) index->AddOrSet(FItems[i]->OriginalName(), static_cast<int>(i));
    FNameToIndexMappings = std::move(index);
  }
  int result = -1;
  if (!FNameToIndexMappings->TryGetValue(APropName, result)) return -1;
  return result;
}

int TQvxIntrinsicPropertyDeclarationList::GetIndexAndDeclarationFor(
    const std::string& APropName, TQvxIntrinsicPropertyDeclaration*& ADeclaration) const {
  const int index = GetIndexOfDeclarationFor(APropName);
  // The two results agree: either a valid index with its declaration, or -1 with null. The
  // reference is written in both cases, so the caller need not initialise it.
  ADeclaration = index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)].get() : nullptr;
  return ADeclaration ? index : -1;
}

TQvxIntrinsicPropertyDeclaration* TQvxIntrinsicPropertyDeclarationList::GetDeclarationFor(
    const std::string& APropName) const {
  TQvxIntrinsicPropertyDeclaration* declaration = nullptr;
  GetIndexAndDeclarationFor(APropName, declaration);
  return declaration;
}

void TQvxIntrinsicPropertyDeclarationList::SetDeclarationVisibleAndEditableFor(const std::string& APropName,
                                                                               bool AIsVisibleAndEditable) {
  // An unknown name is ignored without an error. True clears both the read-only and the
  // not-published flag, false sets both; the other flags stay as they are.
  if (TQvxIntrinsicPropertyDeclaration* declaration = GetDeclarationFor(APropName)) {
    declaration->SetReadOnly(!AIsVisibleAndEditable);
    declaration->SetIsPublished(AIsVisibleAndEditable);
  }
}

// The enumerator keeps a plain pointer, so the list has to outlive it.
std::unique_ptr<TIPDeclarationListEnumerator> TQvxIntrinsicPropertyDeclarationList::Enumerate() {
  return std::make_unique<TIPDeclarationListEnumerator>(this, false);
}

// With AOwnsList the enumerator frees the list when it is destroyed, so such a list must not
// belong to the registry or anyone else. A null list is allowed: there is then no name lookup and
// MoveNext returns false at once.
TIPDeclarationListEnumerator::TIPDeclarationListEnumerator(TQvxIntrinsicPropertyDeclarationList* AList, bool AOwnsList)
    : FList(AList), FOwnedList(AOwnsList ? AList : nullptr) {
  if (AList)
    OnGetIndexAndDeclarationByName =
        TGetIndexAndDeclarationByName(AList, &TQvxIntrinsicPropertyDeclarationList::GetIndexAndDeclarationFor);
}

TIPDeclarationListEnumerator::~TIPDeclarationListEnumerator() = default;

// FIndex starts at -1, before the first item. With two items the calls give 0, 1 and then 2 with
// false; further calls leave it at 2. An empty list returns false on the first call.
bool TIPDeclarationListEnumerator::MoveNext() {
  if (!FList || FIndex >= FList->Count()) return false;
  ++FIndex;
  return FIndex < FList->Count();
}

// Valid only after MoveNext returned true. Before the first call or past the end GetItem throws,
// and without a list there is nothing to call it on.
TQvxIntrinsicPropertyDeclaration* TIPDeclarationListEnumerator::Current() const { return FList->GetItem(FIndex); }

// ---------------------------------------------------------------------------
// Per-class registry and modifiers

TQvxIntrinsicPropertyDeclarationList* GetClassIntrinsicPropertyDeclarations(const TQvxObservableObjectClass* AClass) {
  // Get reads a field of the class first thing, so null has to be caught here.
  if (!AClass) throw EArgumentNilException("No class given for its intrinsic property declarations");
  return TQvxIntrinsicPropertyDeclarationRegistry::Get(AClass);
}

// Counts the registered lists; those created without an owner class are not among them.
int ClassIntrinsicPropertyDeclarationsCount() {
  std::lock_guard guard(TQvxIntrinsicPropertyDeclarationRegistry::Lock());
  return static_cast<int>(TQvxIntrinsicPropertyDeclarationRegistry::Lists().size());
}

// A negative level means the modifier does not apply, and a missing class on either side gives -1.
// The modified class itself is at 0 and a direct descendant at 1.
int TIntrPropDeclarationsModifier::GetSupportLevel(const TQvxObservableObjectClass* APrimary) const {
  const TQvxObservableObjectClass* modified = GetModifiedClass();
  return APrimary && modified ? APrimary->InheritanceDistance(*modified) : -1;
}

namespace qvx_ip_declarations_detail {
// Live objects point into the built lists: a modifier that would change one of
// them is refused rather than freeing the list under them.
void CheckNoBuiltListAffected(const TIntrPropDeclarationModifiers::TAssociationClass* AClass) {
  // Descendants count as well: a modifier for a base class is refused once the list of just one
  // derived class exists.
  std::lock_guard guard(TQvxIntrinsicPropertyDeclarationRegistry::Lock());
  for (const auto& list : TQvxIntrinsicPropertyDeclarationRegistry::Lists())
    if (list->OwnerClass() && AClass->GetSupportLevel(list->OwnerClass()) >= 0)
      throw Exception(Format("Cannot change the declarations modifiers of %s: its declarations are in use",
                             {list->OwnerClass()->ClassName()}));
}
}  // namespace qvx_ip_declarations_detail

void TIntrPropDeclarationModifiers::RegisterModifier(const TAssociationClass* AClass) {
  const auto& list = GetAssociationClassList();
  // A modifier that is already registered skips this check, so the caller gets the error about
  // registering twice and not the one about lists in use.
  if (std::find(list.begin(), list.end(), AClass) == list.end())
    qvx_ip_declarations_detail::CheckNoBuiltListAffected(AClass);
  RegisterAssociationClass(AClass);
}

void TIntrPropDeclarationModifiers::UnregisterModifier(const TAssociationClass* AClass) {
  const auto& list = GetAssociationClassList();
  // Removing a modifier that was not registered does nothing, even if lists it would apply to are
  // built.
  if (std::find(list.begin(), list.end(), AClass) == list.end()) return;
  qvx_ip_declarations_detail::CheckNoBuiltListAffected(AClass);
  UnregisterAssociationClass(AClass);
}

// ---------------------------------------------------------------------------
// Declaration class registry

void TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(const TQvxIntrinsicPropertyDeclarationClass* AClass) {
  // The name is checked before the lock is taken, so an invalid one leaves the registry untouched.
  const std::string name = AClass->GetObjectTypeName();
  if (!IsValidObjectName(name))
    throw Exception(Format("Invalid registration name \"%s\" for class %s", {name, AClass->ClassName()}));
  auto& registry = qvx_ip_declarations_detail::DeclarationClasses();
  std::lock_guard guard(registry.Lock);
  const std::string key = AsciiLowerCase(name);
  // Names that differ only in case collide, and registering the same class a second time throws
  // too.
  if (const auto it = registry.Entries.find(key); it != registry.Entries.end())
    throw Exception(
        Format("Cannot register two classes by the name %s. Already registered: %s, new request to register: %s",
               {name, it->second.Class->ClassName(), AClass->ClassName()}));
  registry.Entries.emplace(key, qvx_ip_declarations_detail::TDeclarationClassEntry{name, AClass});
}

void TQvxIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(
    const TQvxIntrinsicPropertyDeclarationClass* AClass) {
  auto& registry = qvx_ip_declarations_detail::DeclarationClasses();
  std::lock_guard guard(registry.Lock);
  const auto it = registry.Entries.find(AsciiLowerCase(AClass->GetObjectTypeName()));
  // The entry goes only if it belongs to this very class; another class registered under the same
  // name keeps its place.
  if (it != registry.Entries.end() && it->second.Class == AClass) registry.Entries.erase(it);
}

const TQvxIntrinsicPropertyDeclarationClass* TQvxIntrinsicPropertyDeclarationClassRegistry::GetClassByTypeName(
    const std::string& ATypeName) {
  auto& registry = qvx_ip_declarations_detail::DeclarationClasses();
  {
    // The inner block releases the mutex before the compatibility registry is asked, so no lock is
    // held during that call.
    std::lock_guard guard(registry.Lock);
    if (const auto it = registry.Entries.find(AsciiLowerCase(ATypeName)); it != registry.Entries.end())
      return it->second.Class;
  }
  std::string alternative;
  // Only one step is taken: the alternative name is looked up directly and not translated again.
  if (!TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName(ATypeName, alternative)) return nullptr;
  std::lock_guard guard(registry.Lock);
  const auto it = registry.Entries.find(AsciiLowerCase(alternative));
  return it != registry.Entries.end() ? it->second.Class : nullptr;
}

std::string TQvxIntrinsicPropertyDeclarationClassRegistry::GetClassTypeNameByIndex(int AIndex) {
  auto& registry = qvx_ip_declarations_detail::DeclarationClasses();
  std::lock_guard guard(registry.Lock);
  if (AIndex < 0 || AIndex >= static_cast<int>(registry.Entries.size()))
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  // The order is that of the lower-cased keys, not of registration: after registering "B" and then
  // "a", index 0 is "a". A position can therefore shift with each registration or removal.
  return std::next(registry.Entries.begin(), AIndex)->second.Name;
}

int TQvxIntrinsicPropertyDeclarationClassRegistry::Count() {
  auto& registry = qvx_ip_declarations_detail::DeclarationClasses();
  std::lock_guard guard(registry.Lock);
  return static_cast<int>(registry.Entries.size());
}

void TQvxIntrinsicPropertyDeclarationClassRegistry::Clear() {
  auto& registry = qvx_ip_declarations_detail::DeclarationClasses();
  std::lock_guard guard(registry.Lock);
  // Only the entries go; the class objects they point to are not freed.
  registry.Entries.clear();
}

// Calling this again without finalising in between throws, as the base class is then already
// registered.
void InitializeQvxIntrinsicPropertyDeclarations() {
  TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TQvxIntrinsicPropertyDeclaration::StaticClassType());
}

void FinalizeQvxIntrinsicPropertyDeclarations() {
  // Frees the lists that live objects and their properties point into, so those have to be gone by
  // now.
  TQvxIntrinsicPropertyDeclarationRegistry::Clear();
  TQvxIntrinsicPropertyDeclarationClassRegistry::Clear();
  TIntrPropDeclarationModifiers::FreeRegistry();
  ClearLegacyIPNameMappings();
}

}  // namespace qvx
