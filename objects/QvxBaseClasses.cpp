/*
 * Carries a managed object through its life: it gets an identifier and a default name, enters its
 * manager's registry, is changed under undo snapshots, and ends either in an undo record or
 * destroyed. The working factory methods of a class reference all lead to ConstructCreate. Undo
 * backups are copies made by CreateForRevert and Assign, and FLocked keeps such internal work from
 * recording undo steps of its own. The identifier and name share one tagged word per object, while
 * name checks, destroy handlers and registered classes sit in process-wide tables behind locks. An
 * object leaves the registry before its manager changes or its name changes by more than letter
 * case, because its entry is found by name through the current manager.
 */
#include "objects/QvxBaseClasses.h"

#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "core/QvxLogging.h"
#include "core/QvxOLStringConstants.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"

namespace qvx {

namespace qvx_base_classes_detail {

// The name-validity cache holds the outcome of the lexical test per exact text;
// the reserved-word test runs on every check (a word registered late is never
// taken for a valid name). When the cache is full it starts afresh, so texts
// typed in commands or sent by scripts cannot make it grow without bound.
constexpr std::size_t kMaxCachedNames = 4096;

// Exact (case-sensitive) hash and equality that accept any text type, so that a
// lookup needs no copy of the text.
struct TExactTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view AText) const noexcept { return std::hash<std::string_view>{}(AText); }
};

// Lock guards Outcomes in lookups, insertions and clearing alike; a lookup that misses inserts
// under the same lock, so a text is tested once per cache filling.
struct TNameValidityCache {
  std::mutex Lock;
  std::unordered_map<std::string, TNameError, TExactTextHash, std::equal_to<>> Outcomes;
};

TNameValidityCache& NameCache() {
  static TNameValidityCache cache;
  return cache;
}

// The first character only has to be no delimiter; the stricter identifier test starts at the
// second. ConvertTextToObjectName follows the same split, so the two must change together.
TNameError LexicalNameError(std::string_view AName) {
  if (AName.empty()) return neNoName;
  if (IsDelimiterChar(AName.front())) return neInvalidStartChar;
  for (std::size_t i = 1; i < AName.size(); ++i)
    if (!IsIdentifierChar(AName[i])) return neInvalidChar;
  return neNone;
}

bool IsNameBlank(char c) { return c == ' '; }

// Must be called from inside a catch block, since it reads the exception in flight. Its own
// failures are dropped because Free, which calls it, is noexcept and an escaping exception would
// end the program.
void LogSwallowed(const char* AWhere, const TQvxObject* AObject) {
  try {
    LogDebugText(std::string(AWhere) + " of " + AObject->ClassName() + " \"" + AObject->Name() +
                 "\": " + ExceptionMessage(std::current_exception()));
  } catch (...) {}
}

}  // namespace qvx_base_classes_detail

// ---------------------------------------------------------------------------
// Object names

TNameError GetObjectNameError(std::string_view AName) {
  auto& cache = qvx_base_classes_detail::NameCache();
  TNameError outcome;
  {
    std::lock_guard lock(cache.Lock);
    const auto it = cache.Outcomes.find(AName);
    if (it != cache.Outcomes.end()) {
      outcome = it->second;
    } else {
      outcome = qvx_base_classes_detail::LexicalNameError(AName);
      // Emptied before the insertion, so the cache never holds more than kMaxCachedNames entries.
      // The iterator from the lookup is invalid from here on and is not used again.
      if (cache.Outcomes.size() >= qvx_base_classes_detail::kMaxCachedNames) cache.Outcomes.clear();
      cache.Outcomes.emplace(std::string(AName), outcome);
    }
  }
  // Runs after the lock is released and only for texts that passed the lexical test, so a cached
  // neNone means well formed, not necessarily allowed.
  if (outcome == neNone && IsReservedKeyword(AName)) return neReservedWord;
  return outcome;
}

bool IsValidObjectName(std::string_view AName) { return GetObjectNameError(AName) == neNone; }

void ClearNameValidityCache() {
  auto& cache = qvx_base_classes_detail::NameCache();
  std::lock_guard lock(cache.Lock);
  cache.Outcomes.clear();
}

int NameValidityCacheCount() {
  auto& cache = qvx_base_classes_detail::NameCache();
  std::lock_guard lock(cache.Lock);
  return static_cast<int>(cache.Outcomes.size());
}

std::string ConvertObjectNameCase(std::string_view AText, bool ALowerCase) {
  std::string_view text = AText;
  // Trim is called only when an end is blank or a control character; text that is already tidy
  // goes straight to the case step.
  if (!text.empty() && (IsBlankOrControl(text.front()) || IsBlankOrControl(text.back()))) text = Trim(text);
  return ALowerCase ? AsciiLowerCase(text) : std::string(text);
}

// Drops blanks, hyphens, braces and parentheses, so that spellings differing only in these compare
// equal: "Plate-3 (A)" with ALowerCase gives "plate3a". Other characters stay, which makes the
// result a comparison key and not a valid name.
std::string SimplifyNameForComparison(std::string_view AText, bool ALowerCase) {
  std::string text = ConvertObjectNameCase(AText, ALowerCase);
  std::erase_if(text, [](char c) { return c == ' ' || c == '-' || c == '{' || c == '}' || c == '(' || c == ')'; });
  return text;
}

// ACaseMode 0 lowers everything, 1 capitalises each word, and other values leave the case alone:
// "steel plate" gives "steelplate", "SteelPlate" or "steelplate" as typed. The result can be empty
// when no usable character is left, and it is not checked against the reserved words.
std::string ConvertTextToObjectName(std::string_view AText, int ACaseMode) {
  std::string text(Trim(AText));
  std::size_t start = 0;
  while (start < text.size() && IsDelimiterChar(text[start])) ++start;
  text.erase(0, start);
  // Goes backwards so that an erased character does not shift those still to be visited. Index 0
  // is left out because the step above has already dealt with the start of the text.
  for (std::size_t i = text.size(); i-- > 1;)
    if (!IsIdentifierChar(text[i]) && !qvx_base_classes_detail::IsNameBlank(text[i])) text.erase(i, 1);
  if (ACaseMode == 0) {
    text = AsciiLowerCase(text);
  } else if (ACaseMode == 1) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (i == 0 || qvx_base_classes_detail::IsNameBlank(text[i - 1])) text[i] = AsciiUpperChar(text[i]);
  }
  // Blanks go last, because until here they mark where words begin for the capitalising mode.
  std::erase_if(text, qvx_base_classes_detail::IsNameBlank);
  return text;
}

// ---------------------------------------------------------------------------
// Class references

void TQvxObjectClass::Create() const { throw Exception("Do not use the empty constructor!"); }

// The object is set up by ConstructCreate, which takes the manager's identifier register and, if
// reverting is enabled there, records the creation for undo.
QvxPtr<TQvxObject> TQvxObjectClass::Create(TQvxObjectManager* AObjectManager) const {
  return TQvxObject::Construct(*this, [AObjectManager](TQvxObject& o) { o.ConstructCreate(AObjectManager); });
}

QvxPtr<TQvxObject> TQvxObjectClass::CreateWithUIDRegister(TUniqueIDRegister* AUIDRegister) const {
  return TQvxObject::Construct(*this,
                               [AUIDRegister](TQvxObject& o) { o.ConstructCreateWithUIDRegister(AUIDRegister); });
}

// Makes the empty copy that CreateRevertBackup fills. Passing no manager means that no creation is
// recorded for undo, so a backup does not become an undo step itself.
QvxPtr<TQvxObject> TQvxObjectClass::CreateForRevert() const {
  return TQvxObject::Construct(*this, [](TQvxObject& o) {
    o.ConstructCreate(nullptr);
    o.FCreatedForRevert = true;
  });
}

const std::string& TQvxObjectClass::GetObjectTypeName() const {
  // The name is worked out on the first request, and call_once makes that hold across threads. If
  // DoGetObjectTypeName throws, nothing is stored and the next call tries again.
  std::call_once(FTypeNameOnce, [this] { FTypeName = DoGetObjectTypeName(); });
  return FTypeName;
}

// ---------------------------------------------------------------------------
// The base object

const TQvxObjectClass& TQvxObject::StaticClassType() {
  static const TQvxObjectClassOf<TQvxObject> meta("TQvxObject", nullptr);
  return meta;
}

// Strips the leading T and capitalises the rest: "TPlate" gives "Plate". A class name that is
// empty or starts with another letter is returned unchanged.
std::string TQvxObject::GetObjectTypeName(const TQvxObjectClass& Self) {
  const std::string& name = Self.ClassName();
  if (name.empty() || name.front() != 'T') return name;
  return ConvertTextToObjectName(std::string_view(name).substr(1), 1);
}

TGUID TQvxObject::GetGUIDOrEmptyGUID(const TQvxObject* AObject) { return AObject ? AObject->UniqueID().Guid : TGUID{}; }

// Gives the identifier that ConstructCreate put off. The register is the one that applies now, not
// at construction, so an object that changed manager in between is entered with its present
// manager. The method is const because a mere read can trigger it, hence the const_cast for the
// register.
void TQvxObject::assignDeferredUniqueID() const {
  // The flag goes first: registering may ask for the identifier again.
  FUniqueIDDeferred = false;
  TUniqueIDRegister* reg = DefaultUIDRegister();
  TIdentityCore& identity = identifierBlock();
  identity.ID = reg->Add(const_cast<TQvxObject*>(this));
  identity.Register = reg;
}

// Returns the full block, the one form that can hold a name as text, and makes it if needed.
// FIdentityWord is either 0, a bare number with the low bit set, or a block pointer whose tag bits
// tell the block's type; the full block's pointer carries no tag.
TQvxObject::TIdentity& TQvxObject::identity() const {
  if (TIdentity* made = namedIdentityIfMade(); made) return *made;
  auto block = std::make_unique<TIdentity>();
  // Only the digits move over: a held 7 becomes the text "7", and deferredNameText puts the type
  // name and separator in front of it.
  if (const std::int64_t held = heldDefaultNameNumber(); held >= 0) block->Name = std::to_string(held);
  if (const TIdentityCore* smaller = identityIfMade()) static_cast<TIdentityCore&>(*block) = *smaller;
  // The old block goes only after its number, identifier and register have been copied and the new
  // block exists, so a failed allocation leaves the object as it was.
  deleteIdentityBlock();
  FIdentityWord = reinterpret_cast<std::uintptr_t>(block.release());
  return *namedIdentityIfMade();
}

// Makes room for an identifier with the smallest block that keeps what the word already holds.
// References to the old block do not survive a later change of shape by identity() or
// holdDefaultNameNumber.
TQvxObject::TIdentityCore& TQvxObject::identifierBlock() const {
  if (TIdentityCore* made = identityIfMade(); made) return *made;
  // No block exists here, so the word is 0 or a bare number. A word of 15 is the number 7 (15 >>
  // 1), which moves into a numbered block because the pointer takes its place in the word.
  if (FIdentityWord & 1u) {
    auto block = std::make_unique<TNumberedIdentity>();
    block->Number = FIdentityWord >> 1;
    FIdentityWord = reinterpret_cast<std::uintptr_t>(block.release()) | kIdentityNumbered;
  } else {
    FIdentityWord = reinterpret_cast<std::uintptr_t>(new TIdentityCore) | kIdentityCoreOnly;
  }
  return *identityIfMade();
}

// The tag in the word is what tells the block's real type, and each block must be deleted as the
// type it was allocated as. A bare number is no block: the method returns early and the number
// stays.
void TQvxObject::deleteIdentityBlock() const noexcept {
  TIdentityCore* block = identityIfMade();
  if (!block) return;
  switch (identityShape()) {
    case kIdentityCoreOnly: delete block; break;
    case kIdentityNumbered: delete static_cast<TNumberedIdentity*>(block); break;
    default: delete static_cast<TIdentity*>(block); break;
  }
  FIdentityWord = 0;
}

// Stores the number in whatever form the object already has, so that an identifier is not lost.
// The bare form shifts the number left by one bit, 7 becoming 15, so the number must fit in one
// bit less than the word.
void TQvxObject::holdDefaultNameNumber(std::uint64_t ANumber) {
  if (TIdentity* named = namedIdentityIfMade()) {
    named->Name = std::to_string(ANumber);
  } else if (TIdentityCore* block = identityIfMade()) {
    if (identityShape() != kIdentityNumbered) {
      auto numbered = std::make_unique<TNumberedIdentity>();
      // A core-only block has no room for a number; its identifier and register are copied to the
      // larger block before it is deleted.
      static_cast<TIdentityCore&>(*numbered) = *block;
      deleteIdentityBlock();
      FIdentityWord = reinterpret_cast<std::uintptr_t>(numbered.release()) | kIdentityNumbered;
    }
    static_cast<TNumberedIdentity*>(identityIfMade())->Number = ANumber;
  } else {
    FIdentityWord = (static_cast<std::uintptr_t>(ANumber) << 1) | 1u;
  }
}

void TQvxObject::dropHeldDefaultNameNumber() {
  // A bare number is all the word holds, so clearing it leaves the object with no name and no
  // identifier block. A full block is not touched here: its name is text.
  if (FIdentityWord & 1u) {
    FIdentityWord = 0;
  } else if (identityShape() == kIdentityNumbered) {
    // The block keeps its shape (no allocation on the way out): it holds no number now.
    static_cast<TNumberedIdentity*>(identityIfMade())->Number = kNoHeldNumber;
  }
}

const std::string& TQvxObject::emptyNameField() {
  static const std::string empty;
  return empty;
}

namespace qvx_base_classes_detail {

// The handlers AddCallbackOnPermanentDestroy keeps, by object.
struct TDestroyCallbacks {
  // Guards the map only. The per-object flag FHasCallbacksOnPermanentDestroy tells whether an
  // entry may exist, so objects without handlers are destroyed without taking this lock.
  std::mutex Lock;
  std::unordered_map<const TQvxObject*, std::vector<TQvxObjectNotifyMethod>> ByObject;
};

TDestroyCallbacks& destroyCallbacks() {
  static TDestroyCallbacks callbacks;
  return callbacks;
}

// Moves the list out under the lock and returns it, so that Free calls the handlers with the lock
// released. A handler may then add or remove handlers itself; with this non-recursive mutex held,
// that would deadlock.
std::vector<TQvxObjectNotifyMethod> takeDestroyCallbacks(const TQvxObject* AObject) {
  TDestroyCallbacks& table = destroyCallbacks();
  std::lock_guard<std::mutex> lock(table.Lock);
  const auto it = table.ByObject.find(AObject);
  if (it == table.ByObject.end()) return {};
  std::vector<TQvxObjectNotifyMethod> callbacks = std::move(it->second);
  table.ByObject.erase(it);
  return callbacks;
}

}  // namespace qvx_base_classes_detail

TQvxObject::~TQvxObject() {
  deleteIdentityBlock();
  // Reached when handlers remain that Free did not take. They are dropped without being called:
  // the table is keyed by address, and a later object at the same address would otherwise inherit
  // them.
  if (FHasCallbacksOnPermanentDestroy) static_cast<void>(qvx_base_classes_detail::takeDestroyCallbacks(this));
}

namespace qvx_base_classes_detail {
// A depth count, so scopes may nest, and deferral ends when the outermost one closes. Being per
// thread, a scope does not affect objects built on other threads.
thread_local int deferredUniqueIDScopes = 0;
}  // namespace qvx_base_classes_detail

TDeferredUniqueIDScope::TDeferredUniqueIDScope() { ++qvx_base_classes_detail::deferredUniqueIDScopes; }
TDeferredUniqueIDScope::~TDeferredUniqueIDScope() { --qvx_base_classes_detail::deferredUniqueIDScopes; }
bool TDeferredUniqueIDScope::Active() { return qvx_base_classes_detail::deferredUniqueIDScopes > 0; }

void TQvxObject::ConstructCreate(TQvxObjectManager* AObjectManager) {
  // 1. An identifier, unless CreateWithUIDRegister gave one or it is deferred.
  if (UniqueIDWithoutAssigning().IsEmpty() && !FUniqueIDDeferred && TDeferredUniqueIDScope::Active())
    FUniqueIDDeferred = true;
  // The register comes from the argument and not from DefaultUIDRegister(), because the object
  // does not know its manager until FManagerOrOwner is set below.
  if (UniqueIDWithoutAssigning().IsEmpty() && !FUniqueIDDeferred) {
    TUniqueIDRegister* reg = AObjectManager ? AObjectManager->DefaultUIDRegister() : GlobalUIDRegister();
    TIdentityCore& identity = identifierBlock();
    identity.ID = reg->Add(this);
    identity.Register = reg;
  }
  // 2.
  FIsFreed = false;
  FIsBeingPermanentlyDestroyed = false;
  // Locked until the end of construction, so GetRevertEnabled answers false and giving the first
  // name makes no rename backup. The lock is lifted even when a step raises.
  FLocked = true;
  // Must come before the naming step, which finds the registry through GetObjectManager. Classes
  // that keep no manager of their own leave this field alone.
  if (KeepsOwnManager()) FManagerOrOwner = AObjectManager;
  TryFinally(
      [&] {
        // 3. Record the creation; undoing it marks the object freed.
        if (AObjectManager && AObjectManager->RevertEnabled()) AObjectManager->UndoAddCreation(this);
        // 4. The default name, made unique and registered.
        if (!DefersDefaultName() || !deferDefaultName(AObjectManager)) DoSetName("");
      },
      [&] { FLocked = false; });
}

// The identifier is entered before ConstructCreate runs, which then finds it set and skips its own
// step. A null register means the global one.
void TQvxObject::ConstructCreateWithUIDRegister(TUniqueIDRegister* AUIDRegister) {
  TUniqueIDRegister* reg = AUIDRegister ? AUIDRegister : GlobalUIDRegister();
  TIdentityCore& identity = identifierBlock();
  identity.ID = reg->Add(this);
  identity.Register = reg;
  ConstructCreate(nullptr);
}

// Destroys the object for good, whatever its handlers raise: their exceptions and those of
// _Destroy are logged, and the deletion at the end is still reached. Handlers see the object with
// its name and identifier, since _Destroy runs after them. The two flags set first suppress
// multicasts and undo recording meanwhile.
void TQvxObject::Free() noexcept {
  FIsBeingPermanentlyDestroyed = true;
  FLocked = true;
  // Multicast events forget the object now, while it is whole.
  EndObservedLifetime();
  if (FHasCallbacksOnPermanentDestroy) {
    FHasCallbacksOnPermanentDestroy = false;
    const std::vector<TQvxObjectNotifyMethod> callbacks = qvx_base_classes_detail::takeDestroyCallbacks(this);
    for (const TQvxObjectNotifyMethod& callback : callbacks) {
      try {
        callback(this);
      } catch (...) {
        qvx_base_classes_detail::LogSwallowed("Permanent-destroy handler", this);
      }
    }
  }
  try {
    _Destroy();
  } catch (...) {
    qvx_base_classes_detail::LogSwallowed("_Destroy", this);
  }
  MetaClassAccess::Delete(this);
}

void TQvxObject::_Destroy() {
  // A freed object is mostly out of the registry, but one renamed while freed
  // is back in it: the entry goes whenever it is this object's.
  UnregisterFromObjectRegistry();
  // Cleared only after the registry entry is gone, because the entry is looked up under this name.
  SetNameField({});
  // An identifier nobody asked for was never registered: nothing to delete.
  FUniqueIDDeferred = false;
  TIdentityCore* identity = identityIfMade();
  if (!identity) return;
  if (identity->Register && !identity->ID.IsEmpty()) identity->Register->Delete(identity->ID);
  // With the register forgotten, a later pass through here cannot delete the identifier a second
  // time.
  identity->Register = nullptr;
}

// Callers must treat the object as gone afterwards. With undo available it passes to a "Delete"
// record and leaves the registry; otherwise it is destroyed at once. A locked object takes the
// second way, since the lock makes GetRevertEnabled false.
void TQvxObject::FreeWithUndo() {
  if (GetRevertEnabled()) {
    // Freed already: an undo record owns the object, and a second record must not.
    if (FIsFreed) return;
    TQvxObjectManager* manager = GetObjectManager();
    FIsBeingFreedWithUndo = true;
    try {
      manager->UndoBeginSnapshot("Delete");
    } catch (...) {
      FIsBeingFreedWithUndo = false;
      throw;
    }
    // The flag is cleared before the snapshot ends: ending it may discard the
    // record that now owns this object.
    TryFinally(
        [&] {
          // Owns the object only for the length of the call. Both ways out release it, because by
          // then either a record owns it or the earlier owner still does, and letting this pointer
          // delete it would free it twice.
          QvxPtr<TQvxObject> self(this);
          try {
            manager->UndoAdd(nullptr, std::move(self), "");
          } catch (...) {
            // Not taken by a record: the object stays alive, owned as before.
            static_cast<void>(self.release());
            throw;
          }
          // Taken by the new record, or kept by the record of an earlier deletion.
          static_cast<void>(self.release());
          // Comes after the record has taken the object, so a failed UndoAdd leaves it registered
          // and not marked as freed.
          MarkFreed();
        },
        [&] {
          FIsBeingFreedWithUndo = false;
          // Goes through the local pointer and is the last step, because the object may no longer
          // exist once the snapshot has ended.
          manager->UndoEndSnapshot();
        });
  } else {
    FIsBeingFreedWithUndo = true;
    // Set before the hook so that DoBeforePermanentFree already runs with multicasts suppressed;
    // it still holds when the other flag is cleared on the next lines.
    FIsBeingPermanentlyDestroyed = true;
    DoBeforePermanentFree();
    FIsBeingFreedWithUndo = false;
    Free();
  }
}

bool TQvxObject::RevertOperationInProgress() const {
  const TQvxObjectManager* manager = GetObjectManager();
  return manager && manager->IsReverting();
}

TUniqueIDRegister* TQvxObject::DefaultUIDRegister() const {
  const TQvxObjectManager* manager = GetObjectManager();
  return manager ? manager->DefaultUIDRegister() : GlobalUIDRegister();
}

// True while the object is going away or gone, and also while its manager is undoing or redoing.
// An object without a manager is judged by its own flags alone.
bool TQvxObject::IsMulticastSuppressed() const {
  return FIsBeingFreedWithUndo || FIsFreed || FIsBeingPermanentlyDestroyed || RevertOperationInProgress();
}

bool TQvxObject::AllowModification(std::string& AErrorText) {
  // Cleared first, so that a message left over from an earlier question is not taken for the
  // answer to this one.
  AErrorText.clear();
  return DoAllowModification(AErrorText);
}

bool TQvxObject::AllowModification() {
  std::string text;
  return AllowModification(text);
}

// For a class TPlate this is Plate, the separator and 1. It is only a starting point: inside a
// manager, GetUniqueName settles the final number for a first name.
std::string TQvxObject::DefaultName() const { return FClassType->GetObjectTypeName() + QvxObjectNameSeparator + "1"; }

// What DoSetName("") does in a manager, as the registry's number of the name:
// the text GetUniqueName would give is the type name, the separator and it.
bool TQvxObject::deferDefaultName(TQvxObjectManager* AManager) {
  // Outside a manager the default name is the type name, the separator and 1.
  if (!AManager) {
    holdDefaultNameNumber(1);
    FNameDeferred = true;
    return true;
  }
  TQvxObjectRegistry* registry = AManager->ObjectRegistry();
  // False sends ConstructCreate back to DoSetName(""), which works the name out at once. The same
  // happens below when the registry answers with a negative number.
  if (!registry) return false;
  const std::int64_t number = registry->DefaultNameNumber(*FClassType);
  if (number < 0) return false;
  // The number and the flag are both in place before the object is handed to the registry.
  holdDefaultNameNumber(static_cast<std::uint64_t>(number));
  FNameDeferred = true;
  RegisterInObjectRegistry();
  return true;
}

// Builds the full text from the type name, the separator and the number, such as Plate_3 for a
// held 3. When the object has a full identity block the number is not held separately, and
// NameField supplies the digits.
std::string TQvxObject::deferredNameText() const {
  const std::string& type = FClassType->GetObjectTypeName();
  std::string text;
  const std::int64_t held = heldDefaultNameNumber();
  const std::string number = held >= 0 ? std::to_string(held) : NameField();
  text.reserve(type.size() + 1 + number.size());
  text.append(type).append(1, QvxObjectNameSeparator).append(number);
  return text;
}

// Refuses without raising: callers that need to know must compare the name afterwards. An unusable
// text leaves a named object as it is, while an object without a name gets the default one. An
// empty text asks for the default name in both cases.
void TQvxObject::DoSetName(const std::string& AValue) {
  TQvxObjectManager* manager = GetObjectManager();
  // 1.
  if (!manager && AValue.empty()) {
    SetNameField(DefaultName());
    return;
  }
  // 2.
  const std::string oldName = OwnName();
  // Taken before the change, so it carries the old name; it is null when reverting is off. Filling
  // it does not recurse without end, because Assign locks the copy and a locked object makes no
  // backup.
  QvxPtr<TQvxObject> backup = CreateRevertBackup();
  TryFinally(
      [&] {
        // 3.
        std::string value(Trim(AValue));
        // 4.
        if (!IsValidObjectName(value)) {
          if (!value.empty() && HasNameField()) return;
          value = DefaultName();
        }
        // 5. Only the letter case changes: the registry entry stays. (The new name
        // is trimmed already; compared without case to the trimmed old one, the
        // two keys are compared.)
        if (SameTextAscii(value, Trim(oldName))) {
          if (value == oldName) return;
          // A deferred name takes its entry among the written names first.
          if (FNameDeferred && manager && manager->ObjectRegistry()) manager->ObjectRegistry()->WriteDeferredName(this);
          SetNameField(value);
          return;
        }
        if (manager) {
          // 6. A first name is made unique; a rename to a taken name is refused.
          TQvxObjectRegistry* registry = manager->ObjectRegistry();
          std::string unique = registry ? registry->GetUniqueName(value, -1) : value;
          // For an object that has a name, a differing answer means the wanted one is taken, so
          // the old name and its registry entry stay.
          if (HasNameField() && unique != value) return;
          // The old entry must go while the field still holds the old name, and the new one is
          // made after the field has changed.
          if (HasNameField()) UnregisterFromObjectRegistry();
          SetNameField(std::move(unique));
          RegisterInObjectRegistry();
        } else {
          // 7.
          SetNameField(value);
        }
      },
      [&] {
        // 8.
        if (backup && OwnName() != oldName) {
          // Recorded only if the name really changed. This also runs when a step above raised, so
          // a name that was already written can still be undone.
          if (manager) manager->UndoAdd(this, std::move(backup), "Rename");
        }
        backup.reset();
      });
}

// Renames after free text, such as a caption, unless the name already has that root; the number
// then stays. The text is first turned into a name with capitalised words, so "steel plate" asks
// for SteelPlate.
void TQvxObject::SetNameBasedOnString(const std::string& AText) {
  std::string newName = ConvertTextToObjectName(AText, 1);
  std::string currentRoot, newRoot;
  std::int32_t currentIndex = -1, newIndex = -1;
  TQvxObjectRegistry::SplitInRootAndIndex(OwnName(), currentRoot, currentIndex);
  TQvxObjectRegistry::SplitInRootAndIndex(newName, newRoot, newIndex);
  // Roots are compared without their trailing separators, so that Plate_3 keeps
  // its name when renamed after "plate".
  const auto bare = [](std::string_view root) {
    while (!root.empty() && root.back() == QvxObjectNameSeparator) root.remove_suffix(1);
    return root;
  };
  if (SameTextAscii(bare(newName), bare(currentRoot)) || SameTextAscii(bare(newRoot), bare(currentRoot))) return;
  // Made unique beforehand, because an object that already has a name would have a taken one
  // refused by DoSetName.
  if (TQvxObjectManager* manager = GetObjectManager())
    if (TQvxObjectRegistry* registry = manager->ObjectRegistry()) newName = registry->GetUniqueName(newName, -1);
  SetName(newName);
}

// Moves the registry entry, the manager and the identifier, in that order. When it raises, the
// object already belongs to the new manager but has no entry there, and the caller has to deal
// with that.
void TQvxObject::MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) {
  NoteOwnershipChange();
  TQvxObjectManager* oldManager = GetObjectManager();
  // Must run while GetObjectManager still answers with the old manager; afterwards the old entry
  // could not be reached.
  UnregisterFromObjectRegistry();
  if (KeepsOwnManager()) FManagerOrOwner = ANewManager;
  // The identifier moves with the object, so that neither register keeps an
  // entry that outlives it and lookups through the new manager find it.
  TUniqueIDRegister* newRegister = DefaultUIDRegister();
  // Without a block the identifier is still deferred or absent, so nothing has to move; a deferred
  // one will be taken from the new manager's register when asked for.
  TIdentityCore* identity = identityIfMade();
  if (identity && identity->Register && newRegister != identity->Register && !identity->ID.IsEmpty() &&
      oldManager != ANewManager) {
    identity->Register->Delete(identity->ID);
    newRegister->Add(this, identity->ID);
    identity->Register = newRegister;
  }
  // Also the way out when there is no new manager or it has no registry: having nowhere to
  // register counts as success.
  if (RegisterInObjectRegistry()) return;
  const std::string oldName = OwnName();
  if (!AAutoRename || !ANewManager) throw Exception(Format("Registration of object %s failed!", {oldName}));
  // Written straight to the field, so this rename makes no undo record. The object is not
  // registered at this moment, so no old entry has to be removed.
  SetNameField(ANewManager->ObjectRegistry()->GetUniqueName(oldName, -1));
  if (!RegisterInObjectRegistry())
    throw Exception(Format("Failed registering %s even after renaming to %s!", {oldName, NameField()}));
}

void TQvxObject::ChangeUniqueID(const TUniqueID& ANewID) {
  // An explicit identifier replaces a deferred one.
  FUniqueIDDeferred = false;
  // Compared without assigning, so that a deferred identifier is not registered merely to be
  // replaced. The same identifier again changes nothing.
  if (TUniqueID::SameIDs(UniqueIDWithoutAssigning(), ANewID)) return;
  TIdentityCore& identity = identifierBlock();
  // Deleted from the register it was entered in, which need not be the one DefaultUIDRegister
  // gives now.
  if (identity.Register && !identity.ID.IsEmpty()) identity.Register->Delete(identity.ID);
  TUniqueIDRegister* reg = DefaultUIDRegister();
  reg->Add(this, ANewID);
  identity.Register = reg;
  identity.ID = ANewID;
  NoteOwnershipChange();
}

// Only chooses a name and does not register it. An object the registry already holds under its
// name keeps that name.
void TQvxObject::TakeFreeNameWhileUnregistered() {
  if (TQvxObjectManager* manager = GetObjectManager())
    if (TQvxObjectRegistry* registry = manager->ObjectRegistry())
      if (const std::string name = OwnName(); registry->GetObject(name) != this)
        SetNameField(registry->GetUniqueName(name, -1));
}

// Copies name and content as one undo step. DoSetName may refuse the source's name, for instance
// when both objects share a manager and the name is taken; the content is copied all the same.
// DoAfterAssign runs even when DoAssign raises.
void TQvxObject::Assign(TQvxObject* AObject) {
  if (!AObject) throw EArgumentNilException("Cannot assign from a missing object");
  // Opened before the lock is set, because a locked object is refused a snapshot. The backup made
  // here covers the whole assignment, and the lock then keeps the renaming from adding another.
  BeginUndoSnapshot("");
  const bool savedLock = FLocked;
  TryFinally(
      [&] {
        FLocked = true;
        DoSetName(AObject->GetName());
        DoBeforeAssign();
        TryFinally([&] { DoAssign(AObject); }, [&] { DoAfterAssign(); });
      },
      [&] {
        // Put back and not simply cleared, so that an object locked by an outer operation stays
        // locked.
        FLocked = savedLock;
        EndUndoSnapshot();
      });
}

// Remembers a refused opening made inside an open snapshot, so that its end does not close the
// outer one. Example: one snapshot is open and a second is refused; the first end lowers the
// refused count from 1 to 0, and the second closes the real snapshot. With none open, a stray end
// finds both counts at zero and does nothing.
void TQvxObject::refuseUndoSnapshot() {
  if (FOpenSnapshots > 0) ++FRefusedSnapshots;
}

void TQvxObject::BeginUndoSnapshot(const std::string& AName) {
  if (FIsFreed || !GetRevertEnabled()) return refuseUndoSnapshot();
  TQvxObjectManager* manager = GetObjectManager();
  manager->UndoBeginSnapshot(AName);
  ++FOpenSnapshots;
  try {
    AddUndoBackupIfNeeded(AName);
  } catch (...) {
    // The caller's matching end is not reached when the opening raises.
    EndUndoSnapshot();
    throw;
  }
}

// Like BeginUndoSnapshot, but adds no backup and reports whether a snapshot was opened. The
// matching end is due in both cases, because a refusal may have been counted.
bool TQvxObject::OpenUndoSnapshot(const std::string& AName) {
  if (FIsFreed || !GetRevertEnabled()) {
    refuseUndoSnapshot();
    return false;
  }
  GetObjectManager()->UndoBeginSnapshot(AName);
  ++FOpenSnapshots;
  return true;
}

void TQvxObject::BeginUndoSnapshotForWrites(const std::string& AName, std::span<const TPropertyWrite>) {
  // This version ignores the list of writes and backs up the whole object.
  BeginUndoSnapshot(AName);
}

void TQvxObject::BeginUndoSnapshot(std::string_view AFormat, std::initializer_list<TVarRec> AArgs) {
  BeginUndoSnapshot(Format(AFormat, AArgs));
}

// A snapshot is closed by the object that opened it, whatever state the object
// is in by then (it may have been freed inside the snapshot): a snapshot left
// open would swallow every later change into one undo step.
void TQvxObject::EndUndoSnapshot() {
  // Refused openings lie inside the open one, so their ends are counted off first.
  if (FRefusedSnapshots > 0) {
    --FRefusedSnapshots;
    return;
  }
  if (FOpenSnapshots <= 0) return;
  --FOpenSnapshots;
  if (TQvxObjectManager* manager = GetObjectManager()) manager->UndoEndSnapshot();
}

void TQvxObject::EndUndoSnapshotWithRollback() {
  // The end of a refused opening rolls nothing back; that is left to the end of the snapshot
  // actually open.
  if (FRefusedSnapshots > 0) {
    --FRefusedSnapshots;
    return;
  }
  if (FOpenSnapshots <= 0) return;
  --FOpenSnapshots;
  if (TQvxObjectManager* manager = GetObjectManager()) manager->UndoEndSnapshotWithRollback();
}

void TQvxObject::AddUndoBackupIfNeeded(const std::string& AName) {
  TQvxObjectManager* manager = GetObjectManager();
  if (!manager) return;
  // Made in this undo step, or a part of an object made in it: undo frees the
  // whole and redo brings it back as it is, so the change needs no backup.
  if (manager->UndoSnapshotHoldsCreationOf(this)) return;
  // The first backup of a step holds the state before it, which is what undo must restore; a later
  // one would only hold a state in between.
  if (manager->UndoSnapshotAlreadyContainsBackupOf(this)) return;
  if (QvxPtr<TQvxObject> backup = CreateRevertBackup()) manager->UndoAdd(this, std::move(backup), AName);
}

// Either class may descend from the other, so a base object and a derived one are compatible both
// ways round. Null is compatible with nothing.
bool TQvxObject::IsOfCompatibleType(const TQvxObject* AObject) const {
  if (!AObject) return false;
  return FClassType->InheritsFrom(AObject->FClassType) || AObject->FClassType->InheritsFrom(FClassType);
}

// Stricter than IsOfCompatibleType: the class must be exactly the same.
bool TQvxObject::IsCompatibleObject(const TQvxObject* AObject) const {
  return AObject && AObject->FClassType == FClassType;
}

// The object stays alive, held by an undo record, but its name becomes available to others.
// Repeated calls do nothing.
void TQvxObject::MarkFreed() {
  if (FIsFreed) return;
  NoteOwnershipChange();
  FIsFreed = true;
  UnregisterFromObjectRegistry();
}

// Returns false when the registry refuses the object, for example because its name was taken
// meanwhile. The object counts as not freed even then.
bool TQvxObject::MarkUnfreed() {
  FIsFreed = false;
  return RegisterInObjectRegistry();
}

void TQvxObject::BeginResurrection() { FIsBeingResurrectedFromUndo = true; }

bool TQvxObject::EndResurrection() {
  bool result = false;
  // The resurrection flag is cleared whether registering succeeds, is refused or raises.
  TryFinally([&] { result = MarkUnfreed(); }, [&] { FIsBeingResurrectedFromUndo = false; });
  return result;
}

// Returns null when there is no manager, reverting is off or the object is locked, so callers must
// test the result.
QvxPtr<TQvxObject> TQvxObject::CreateRevertBackup() {
  if (!GetRevertEnabled()) return nullptr;
  QvxPtr<TQvxObject> backup = FClassType->CreateForRevert();
  backup->Assign(this);
  return backup;
}

bool TQvxObject::RegisterInObjectRegistry() {
  TQvxObjectManager* manager = GetObjectManager();
  if (!manager) return true;
  TQvxObjectRegistry* registry = manager->ObjectRegistry();
  // False means that a registry exists and refused the object.
  return !registry || registry->RegisterObject(this);
}

// Only when the registry holds this very object under its name: an object whose
// registration was refused (a failed migration leaves it so) has no entry, and its
// name may be another object's, which must keep it.
void TQvxObject::UnregisterFromObjectRegistry() {
  if (TQvxObjectManager* manager = GetObjectManager())
    if (TQvxObjectRegistry* registry = manager->ObjectRegistry()) registry->UnregisterObjectIfRegistered(this);
}

void TQvxObject::AddCallbackOnPermanentDestroy(const TQvxObjectNotifyMethod& AHandler) {
  auto& table = qvx_base_classes_detail::destroyCallbacks();
  std::lock_guard<std::mutex> lock(table.Lock);
  // Handlers are called in the order added, and one added twice is called twice.
  table.ByObject[this].push_back(AHandler);
  FHasCallbacksOnPermanentDestroy = true;
}

void TQvxObject::RemoveCallbacksOnPermanentDestroy(const TObject* ARecord) {
  if (!FHasCallbacksOnPermanentDestroy) return;
  auto& table = qvx_base_classes_detail::destroyCallbacks();
  std::lock_guard<std::mutex> lock(table.Lock);
  const auto it = table.ByObject.find(this);
  if (it == table.ByObject.end()) return;
  // Removes all handlers bound to ARecord. When the list becomes empty, the entry and the flag go
  // as well, so that Free and the destructor need not look in the table.
  std::erase_if(it->second, [ARecord](const TQvxObjectNotifyMethod& m) { return m.IsBoundTo(ARecord); });
  if (!it->second.empty()) return;
  table.ByObject.erase(it);
  FHasCallbacksOnPermanentDestroy = false;
}

std::string TQvxObject::GetCaption() const { return GetName(); }

// With the caption "Base" and the name Plate_3 this gives "Base [Plate_3]"; when both are equal
// the name stands alone.
std::string TQvxObject::GetDescriptiveCaption() const {
  const std::string caption = GetCaption();
  const std::string name = GetName();
  if (caption != name) return Format("%s [%s]", {caption, name});
  return name;
}

std::string TQvxObject::GetCaptionForRenderer() const { return GetDescriptiveCaption(); }

std::string TQvxObject::GetName() const { return OwnName(); }

// Decides whether changes are recorded: it takes a manager, reverting enabled there, and an object
// that is not locked. Callers rely on true implying a manager that is not null.
bool TQvxObject::GetRevertEnabled() const {
  const TQvxObjectManager* manager = GetObjectManager();
  return manager && manager->RevertEnabled() && !FLocked;
}

// A class that keeps no manager of its own answers this itself.
TQvxObjectManager* TQvxObject::GetObjectManager() const { return static_cast<TQvxObjectManager*>(FManagerOrOwner); }

// ---------------------------------------------------------------------------
// Registries by type name

void TQvxClassTypeNameCompatibilityRegistry::TCaseInsensitiveDictionary::Add(const std::string& AKey,
                                                                             const std::string& AValue) {
  // Keys are lower-cased on the way in and on each lookup, so TPlate and tplate are one key. A new
  // access path must do the same or it will miss entries.
  FDictionary.Add(AsciiLowerCase(AKey), AValue);
}

void TQvxClassTypeNameCompatibilityRegistry::TCaseInsensitiveDictionary::AddOrSetValue(const std::string& AKey,
                                                                                       const std::string& AValue) {
  FDictionary.AddOrSetValue(AsciiLowerCase(AKey), AValue);
}

const std::string& TQvxClassTypeNameCompatibilityRegistry::TCaseInsensitiveDictionary::GetItem(
    const std::string& AKey) const {
  return FDictionary.Items(AsciiLowerCase(AKey));
}

void TQvxClassTypeNameCompatibilityRegistry::TCaseInsensitiveDictionary::SetItem(const std::string& AKey,
                                                                                 const std::string& AValue) {
  FDictionary.SetItem(AsciiLowerCase(AKey), AValue);
}

bool TQvxClassTypeNameCompatibilityRegistry::TCaseInsensitiveDictionary::TryGetValue(const std::string& AKey,
                                                                                     std::string& AValue) const {
  // No old text of the caller survives a failed lookup.
  AValue.clear();
  return FDictionary.TryGetValue(AsciiLowerCase(AKey), AValue);
}

TQvxClassTypeNameCompatibilityRegistry::TCaseInsensitiveDictionary&
TQvxClassTypeNameCompatibilityRegistry::dictionary() {
  static TCaseInsensitiveDictionary dict;
  return dict;
}

void TQvxClassTypeNameCompatibilityRegistry::RegisterCompatibility(const std::string& ALegacyClassTypeName,
                                                                   const std::string& ACurrentClassTypeName) {
  dictionary().Add(ALegacyClassTypeName, ACurrentClassTypeName);
}

// Follows one step only: if the name found is itself registered as a legacy name, it is not
// translated further.
bool TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName(const std::string& ALegacyClassTypeName,
                                                                        std::string& ACurrentClassTypeName) {
  return dictionary().TryGetValue(ALegacyClassTypeName, ACurrentClassTypeName);
}

void TQvxClassTypeNameCompatibilityRegistry::Clear() { dictionary().Clear(); }

// ---------------------------------------------------------------------------
// TQvxObjectClassRegistry

namespace qvx_base_classes_detail {
// Created on first use, so classes can be registered during static initialisation in any order.
// Lookups share the lock, while changes to the registry hold it alone.
std::shared_mutex& ObjectClassRegistryLock() {
  static std::shared_mutex lock;
  return lock;
}
}  // namespace qvx_base_classes_detail

void TQvxObjectClassRegistry::RegisterClass(const TQvxObjectClass* AClass) {
  std::unique_lock lock(qvx_base_classes_detail::ObjectClassRegistryLock());
  TBase::RegisterClass(AClass);
}

// Returns false only when this very class is registered. Another class under the same type name
// does not count, and the call goes on to the base registration. Test and registration share one
// exclusive lock, so two threads cannot both find the class absent.
bool TQvxObjectClassRegistry::RegisterClassIfAbsent(const TQvxObjectClass* AClass) {
  std::unique_lock lock(qvx_base_classes_detail::ObjectClassRegistryLock());
  if (const TQvxObjectClass* const* found = GetClassDictionary().Find(AsciiLowerCase(GetTypeName(AClass))))
    if (*found == AClass) return false;
  TBase::RegisterClass(AClass);
  return true;
}

void TQvxObjectClassRegistry::UnregisterClass(const TQvxObjectClass* AClass) {
  std::unique_lock lock(qvx_base_classes_detail::ObjectClassRegistryLock());
  TBase::UnregisterClass(AClass);
}

const TQvxObjectClass* TQvxObjectClassRegistry::GetClassByTypeName(const std::string& ATypeName) {
  std::shared_lock lock(qvx_base_classes_detail::ObjectClassRegistryLock());
  return TBase::GetClassByTypeName(ATypeName);
}

int TQvxObjectClassRegistry::Count() {
  std::shared_lock lock(qvx_base_classes_detail::ObjectClassRegistryLock());
  return TBase::Count();
}

std::string TQvxObjectClassRegistry::GetClassTypeNameByIndex(int AIndex) {
  std::shared_lock lock(qvx_base_classes_detail::ObjectClassRegistryLock());
  return TBase::GetClassTypeNameByIndex(AIndex);
}

void TQvxObjectClassRegistry::EnumClasses(const TQvxObjectClass* AAncestor, const TClassEnumEvent& ACallback) {
  // The classes are copied under the lock and the callback runs after it is released, so the
  // callback may register or unregister classes without deadlock. A class removed meanwhile is
  // still reported.
  std::vector<const TQvxObjectClass*> classes;
  {
    std::shared_lock lock(qvx_base_classes_detail::ObjectClassRegistryLock());
    classes.reserve(static_cast<std::size_t>(GetClassDictionary().Count()));
    for (const auto& pair : GetClassDictionary()) classes.push_back(pair.Value);
  }
  for (const TQvxObjectClass* cls : classes)
    if (GetInheritanceDistance(AAncestor, cls) >= 0) ACallback(cls);
}

void TQvxObjectClassRegistry::FreeRegistry() {
  std::unique_lock lock(qvx_base_classes_detail::ObjectClassRegistryLock());
  TBase::FreeRegistry();
}

void InitializeQvxBaseClasses() {
  TQvxObjectClassRegistry::RegisterClass(&TQvxObject::StaticClassType());
  TQvxObjectClassRegistry::RegisterClass(&TQvxObjectList::StaticClassType());
}

// Empties the process-wide tables filled while running. The name cache loses only saved work,
// since outcomes are computed again on demand.
void FinalizeQvxBaseClasses() {
  TQvxObjectClassRegistry::FreeRegistry();
  TQvxClassTypeNameCompatibilityRegistry::Clear();
  ClearNameValidityCache();
}

}  // namespace qvx
