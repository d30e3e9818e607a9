// The base object of the object model (TQvxObject), its class references, the
// object class registry by type name, the type-name compatibility registry and
// the rules of object names.
//
// Every model object has an identity (a TUniqueID from an identifier register),
// a name unique within its object manager (ignoring letter case and surrounding
// blanks), optional membership in an object manager, and undo support: inside an
// undo snapshot, changes, creations and deletions hand a backup or the object
// itself to the manager's undo stack. Deleting with FreeWithUndo only marks the
// object freed while an undo record can bring it back; Free() destroys it.
//
// Construction goes through the metaclass (TQvxObjectClass): the C++ constructor
// only sets up members; then the construction chain runs (ConstructCreate, which
// descendants override and which reaches their overrides of SetName and the
// registry operations), then AfterConstruction. When any of these raises, the
// half-built object is destroyed as Free() destroys it (its identifier and
// registry entry are released) and the exception passes on.
//
// Nothing here is locked except the name-validity cache: one manager's objects are
// used by one thread at a time (bulk work takes the manager's high-performance
// mode). The class and compatibility registries are filled at start and only
// read afterwards.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Associations.h"
#include "core/MulticastEvent.h"
#include "core/UniqueID.h"
#include "runtime/Dictionary.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/MetaClass.h"
#include "runtime/Method.h"
#include "runtime/Object.h"
#include "runtime/QvxPtr.h"
#include "runtime/VarRec.h"

namespace qvx {

class TQvxIntrinsicProperty;

// One write of a command that sets several properties of an object at once:
// the property, and the whole number it is given where the command says one
// (an ordinal or a choice's text read as its index).
struct TPropertyWrite {
  TQvxIntrinsicProperty* Property = nullptr;
  std::optional<std::int64_t> Ordinal;
};

class TQvxObject;
class TQvxObjectManager;

QVX_DECLARE_EXCEPTION(EQvxException, Exception);

// The separator of default and unique names (QvxObject_1).
inline constexpr char QvxObjectNameSeparator = '_';

// ---------------------------------------------------------------------------
// Object names

#define QVX_NAME_ERROR(X) X(neNone) X(neInvalidStartChar) X(neReservedWord) X(neNoName) X(neInvalidChar)
QVX_ENUM(TNameError, std::uint8_t, QVX_NAME_ERROR)
#undef QVX_NAME_ERROR
using enum TNameError;

// The outcome of the name check: empty text, a delimiter first (digits, "_",
// blanks, punctuation), a later character that is no identifier character, a
// reserved word of the command language (any letter case), or none.
TNameError GetObjectNameError(std::string_view AName);
bool IsValidObjectName(std::string_view AName);
// Trimmed (characters up to 32 at both ends) when the first or last character
// is one; then, with ALowerCase, ASCII letters lower-cased. The key of every
// object-name lookup.
std::string ConvertObjectNameCase(std::string_view AText, bool ALowerCase);
// ConvertObjectNameCase, then every blank, "-", "{", "}", "(" and ")" removed.
std::string SimplifyNameForComparison(std::string_view AText, bool ALowerCase);
// A name made of a user's text: trimmed, leading delimiters dropped, characters
// that are neither identifier characters nor blanks dropped, then in mode 0
// lower-cased, in mode 1 with the first character and every character after a
// blank upper-cased, and finally without blanks ("my new plate" gives MyNewPlate).
std::string ConvertTextToObjectName(std::string_view AText, int ACaseMode);
// Forgets every cached name check.
void ClearNameValidityCache();
// Number of cached name checks (the cache is bounded).
int NameValidityCacheCount();

// While one lives on a thread, the objects made there (and the parts their
// construction makes) take their identifier when first asked for it, not at once:
// a reader that gives each object read its stored identifier opens one around
// the making of the object, so that no identifier is made and registered only to
// be replaced. An object read without a stored one gets a new one when asked.
class TDeferredUniqueIDScope {
public:
  TDeferredUniqueIDScope();
  ~TDeferredUniqueIDScope();
  TDeferredUniqueIDScope(const TDeferredUniqueIDScope&) = delete;
  TDeferredUniqueIDScope& operator=(const TDeferredUniqueIDScope&) = delete;
  static bool Active();
};

// ---------------------------------------------------------------------------
// Class references

// The metaclass of TQvxObject and its descendants: TQvxObjectClass is the class
// reference type; objects are created through it.
class TQvxObjectClass : public ClassInfo {
public:
  TQvxObjectClass(std::string AName, const ClassInfo* AParent) : ClassInfo(std::move(AName), AParent) {}

  // Always raises Exception "Do not use the empty constructor!".
  [[noreturn]] void Create() const;
  // A new object of exactly this class in the manager (or in none).
  virtual QvxPtr<TQvxObject> Create(TQvxObjectManager* AObjectManager) const;
  // A new object without manager whose identifier comes from the register.
  virtual QvxPtr<TQvxObject> CreateWithUIDRegister(TUniqueIDRegister* AUIDRegister) const;
  // A backup copy for the undo stack: no manager; CreatedForRevert is true.
  virtual QvxPtr<TQvxObject> CreateForRevert() const;

  // The type name of the command language (TQvxObject: QvxObject).
  const std::string& GetObjectTypeName() const;

  // True when this class is AClass or descends from it.
  using ClassInfo::InheritsFrom;
  bool InheritsFrom(const TQvxObjectClass* AClass) const { return AClass && ClassInfo::InheritsFrom(*AClass); }

protected:
  friend class TQvxObject;
  // The C++ object of this class with only its members set up.
  virtual TQvxObject* NewInstance() const = 0;
  // The class-level GetObjectTypeName of the class.
  virtual std::string DoGetObjectTypeName() const = 0;

private:
  mutable std::once_flag FTypeNameOnce;
  mutable std::string FTypeName;
};

// The metaclass object of class C (Base: the family's metaclass type).
template <class C, class Base = TQvxObjectClass>
class TQvxObjectClassOf : public Base {
public:
  using Base::Base;

protected:
  TQvxObject* NewInstance() const override { return MetaClassAccess::New<C>(*this); }
  std::string DoGetObjectTypeName() const override { return C::GetObjectTypeName(*this); }
};

// ---------------------------------------------------------------------------
// The base object

// Told when an object is permanently destroyed (bound to an undo record).
using TQvxObjectNotifyMethod = Method<void(TQvxObject* Sender)>;

class TQvxObject : public TObject, public IMulticastEventParticipant {
public:
  using inherited = TObject;
  using TClassMeta = TQvxObjectClass;
  template <class C>
  using TMetaClassOf = TQvxObjectClassOf<C>;

  static const TQvxObjectClass& StaticClassType();
  template <class... A>
  static QvxPtr<TQvxObject> Create(A&&... args) {
    return StaticClassType().Create(std::forward<A>(args)...);
  }

  // Makes an object of AClass: the C++ object, then `chain` (the construction
  // chain the family's Create runs), then AfterConstruction. When any step raises,
  // the half-built object is destroyed and the exception passes on.
  template <class Chain>
  static QvxPtr<TQvxObject> Construct(const TQvxObjectClass& AClass, Chain&& chain) {
    QvxPtr<TQvxObject> object(AClass.NewInstance());
    chain(*object);
    object->AfterConstruction();
    return object;
  }

  // The class-level type name (see TQvxObjectClass::GetObjectTypeName): the class
  // name without its leading "T", passed through ConvertTextToObjectName in mode 1.
  // A descendant with another type name declares its own static of this shape.
  static std::string GetObjectTypeName(const TQvxObjectClass& Self);
  // The identifier of the object as a GUID, the empty one for none.
  static TGUID GetGUIDOrEmptyGUID(const TQvxObject* AObject);

  const TQvxObjectClass& ClassType() const { return *FClassType; }
  std::string ClassName() const override { return FClassType->ClassName(); }
  std::string ToString() const override { return ClassName(); }

  // Permanent destruction: the handlers of undo records hear of it, _Destroy
  // releases the object's parts, registry entry and identifier, then the memory
  // goes. Never raises (an error of _Destroy is logged).
  void Free() noexcept;
  // The way model code deletes an object: with undo on, it is marked freed and
  // kept by an undo record; otherwise it is destroyed at once.
  void FreeWithUndo();

  // ---- state
  bool CreatedForRevert() const { return FCreatedForRevert; }
  std::string Name() const { return GetName(); }
  std::string Caption() const { return GetCaption(); }
  std::string DescriptiveCaption() const { return GetDescriptiveCaption(); }
  std::string CaptionForRenderer() const { return GetCaptionForRenderer(); }
  bool RevertEnabled() const { return GetRevertEnabled(); }
  bool RevertOperationInProgress() const;
  TQvxObjectManager* ObjectManager() const { return GetObjectManager(); }
  bool IsBeingDestroyed() const { return FIsBeingPermanentlyDestroyed; }
  bool IsBeingResurrected() const { return FIsBeingResurrectedFromUndo; }
  bool IsBeingFreedWithUndo() const { return FIsBeingFreedWithUndo; }
  bool IsFreed() const { return FIsFreed; }
  bool IsFreedOrBeingDestroyed() const { return FIsFreed || FIsBeingPermanentlyDestroyed; }
  // The identifier; an object made with a deferred identifier (intrinsic
  // properties) is registered under a new one on the first ask.
  const TUniqueID& UniqueID() const {
    if (FUniqueIDDeferred) assignDeferredUniqueID();
    const TIdentityCore* identity = identityIfMade();
    return identity ? identity->ID : EmptyUniqueID;
  }
  // False while the object's identifier is deferred and nobody has asked for it.
  bool HasUniqueIDAssigned() const { return !FUniqueIDDeferred; }
  // The manager's identifier register, else the process-wide one.
  TUniqueIDRegister* DefaultUIDRegister() const;
  // The register that holds the object's identifier now (null before it has one).
  TUniqueIDRegister* IssuingUIDRegister() const {
    const TIdentityCore* identity = identityIfMade();
    return identity ? identity->Register : nullptr;
  }
  bool Locked() const { return FLocked; }

  // Not usable for multicast events while being freed, freed, destroyed or reverted.
  bool IsMulticastSuppressed() const override;

  // ---- operations
  // Clears the error text and asks DoAllowModification.
  bool AllowModification(std::string& AErrorText);
  bool AllowModification();
  void SetName(const std::string& AValue) { DoSetName(AValue); }
  // Renames the object after a user-facing text (Plate_3 stays Plate_3 for "plate").
  void SetNameBasedOnString(const std::string& AText);
  // Moves the object (and its identifier) to another manager (or to none).
  virtual void MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename);
  // Registers the object under a new identifier.
  void ChangeUniqueID(const TUniqueID& ANewID);
  // Counts the changes of which object belongs to which (a parent set, an
  // identifier changed, an object freed or moved to another manager): answers
  // remembered about the owners of an object hold while the count stays.
  static void NoteOwnershipChange() { ownershipChanges().fetch_add(1, std::memory_order_relaxed); }
  static std::uint64_t OwnershipChanges() { return ownershipChanges().load(std::memory_order_relaxed); }
  static std::atomic<std::uint64_t>& ownershipChanges() {
    static std::atomic<std::uint64_t> changes{0};
    return changes;
  }
  // For undo, when an unregistered object comes back under a name another object
  // holds now: it takes the next free name instead.
  void TakeFreeNameWhileUnregistered();

  // Copies AObject into this object, as one undo step.
  virtual void Assign(TQvxObject* AObject);
  virtual void BeginUndoSnapshot(const std::string& AName);
  void BeginUndoSnapshot(std::string_view AFormat, std::initializer_list<TVarRec> AArgs);
  virtual void EndUndoSnapshot();
  virtual void EndUndoSnapshotWithRollback();
  // Opens an undo snapshot for the writes of a command to properties of this
  // object or of its parts; closed as BeginUndoSnapshot's. An object whose
  // make-up those writes leave as it is may record its former state more
  // cheaply than by a whole copy; this one takes the copy.
  virtual void BeginUndoSnapshotForWrites(const std::string& AName, std::span<const TPropertyWrite> AWrites);

  virtual bool IsOfCompatibleType(const TQvxObject* AObject) const;
  virtual bool IsCompatibleObject(const TQvxObject* AObject) const;

  // Lifecycle operations of undo records and lists.
  virtual void MarkFreed();
  virtual bool MarkUnfreed();
  virtual void BeginResurrection();
  virtual bool EndResurrection();
  // A backup copy of the object for the undo stack; none when undo is off.
  virtual QvxPtr<TQvxObject> CreateRevertBackup();
  virtual bool RegisterInObjectRegistry();
  virtual void UnregisterFromObjectRegistry();

  // Used by undo records only.
  void AddCallbackOnPermanentDestroy(const TQvxObjectNotifyMethod& AHandler);
  // Removes every handler bound to ARecord.
  void RemoveCallbacksOnPermanentDestroy(const TObject* ARecord);
  void AddUndoBackupIfNeeded(const std::string& AName);

  // Sets or clears the lock (no undo backups while set); returns the former state.
  bool SetLocked(bool AValue) {
    const bool old = FLocked;
    FLocked = AValue;
    return old;
  }

  virtual std::string GetCaption() const;
  virtual std::string GetDescriptiveCaption() const;
  virtual std::string GetCaptionForRenderer() const;
  virtual std::string GetName() const;
  virtual bool GetRevertEnabled() const;
  virtual TQvxObjectManager* GetObjectManager() const;
  // The object this one is made as a part of (a feature's parent, a feature
  // list's owner), asked while the construction chain records the creation: a
  // part made in the undo step that creates its owner joins the owner's record.
  virtual const TQvxObject* UndoCreationOwner() const { return nullptr; }
  // Gives AProc each object held as a direct part of this one (its feature list,
  // a list's items, a table's row list), the way undoing the creation of a whole
  // finds the parts made with it: by walking down from the whole.
  virtual void EnumerateUndoParts(const std::function<void(TQvxObject*)>& AProc) const {}

protected:
  friend class TQvxObjectClass;
  friend struct MetaClassAccess;
  // Registers an object under its name field itself.
  friend class TQvxObjectRegistry;

  explicit TQvxObject(const TQvxObjectClass& AClass) : FClassType(&AClass) {}
  ~TQvxObject() override;
  TQvxObject(const TQvxObject&) = delete;
  TQvxObject& operator=(const TQvxObject&) = delete;

  // The construction chain (the bodies of the constructors). Overrides call the
  // parent's version first.
  virtual void ConstructCreate(TQvxObjectManager* AObjectManager);
  virtual void ConstructCreateWithUIDRegister(TUniqueIDRegister* AUIDRegister);
  // Runs after the outermost construction chain.
  virtual void AfterConstruction() {}

  virtual void DoBeforeAssign() {}
  virtual void DoAfterAssign() {}
  virtual void DoBeforePermanentFree() {}
  virtual bool DoAllowModification(std::string& AErrorText) { return true; }
  virtual void DoAssign(TQvxObject* ASource) {}
  virtual void DoSetName(const std::string& AValue);
  // Releases the object's parts; overrides free their own parts first, then call
  // the parent's version. Called while the object is still whole.
  virtual void _Destroy();

  // The default name: the type name, the separator and 1.
  std::string DefaultName() const;
  // Opens an undo snapshot without recording anything for the object (false
  // when undo is off for it); closed by EndUndoSnapshot.
  bool OpenUndoSnapshot(const std::string& AName);
  // True for objects made in great numbers whose default name is mostly never
  // read: such an object keeps only the number of its default name (the type
  // name, the separator and that number: unique in its manager, whose registry
  // holds the object in the number's place, 1 outside one); the text is made
  // when the name is read.
  virtual bool DefersDefaultName() const { return false; }
  // The object's own name (the name field, or the deferred default name's
  // text), whatever GetName answers.
  std::string OwnName() const { return FNameDeferred ? deferredNameText() : NameField(); }
  // The name field as it stands: the name, or the number of a deferred default
  // name; empty for an object never named.
  const std::string& NameField() const {
    if (heldDefaultNameNumber() >= 0) return identity().Name;
    const TIdentity* named = namedIdentityIfMade();
    return named ? named->Name : emptyNameField();
  }
  // Whether the name field holds anything (NameField() non-empty), asked without
  // writing a held number out as text.
  bool HasNameField() const {
    if (heldDefaultNameNumber() >= 0) return true;
    const TIdentity* named = namedIdentityIfMade();
    return named && !named->Name.empty();
  }
  // Sets the name field; a deferred default name is given up.
  void SetNameField(std::string AName) {
    dropHeldDefaultNameNumber();
    if (namedIdentityIfMade() || !AName.empty()) identity().Name = std::move(AName);
    FNameDeferred = false;
  }
  // Empties the name field, keeping a deferred default name's flag as it is.
  void ClearNameField() {
    dropHeldDefaultNameNumber();
    if (TIdentity* named = namedIdentityIfMade()) named->Name.clear();
  }

  // Fields, as the object model's classes read them.
  const TQvxObjectClass* FClassType;

  // False for a class whose manager is always another object's (a property's
  // is its owner's): it overrides GetObjectManager, the base neither sets nor
  // reads a manager of its own, and the class keeps that other object in
  // the manager's word (OwnerWord) instead of a word of its own.
  virtual bool KeepsOwnManager() const { return true; }
  void* OwnerWord() const { return FManagerOrOwner; }
  void SetOwnerWord(void* AValue) { FManagerOrOwner = AValue; }

private:
  // The manager, or the object OwnerWord names for a class that keeps no
  // manager of its own (see KeepsOwnManager).
  void* FManagerOrOwner = nullptr;
  // The identity block (owned), or, with bit 0 set, the number of a deferred
  // default name shifted left by one: the parts of a material take such a name
  // and no identifier, and keep it without a block. Bits 1 and 2 of a block's
  // address tell its shape (see TIdentityCore). Read through NameField(),
  // UniqueID() and IssuingUIDRegister(); a block with a name field stays until
  // the object goes, so that the registry may keep the address of the name in it.
  mutable std::uintptr_t FIdentityWord = 0;

  // The small fields come last, so that they end 2 bytes short of the object's
  // alignment: a descendant's first bits and small counts take that room (a
  // property's flags and lock level, an observable's flags and update level)
  // instead of a word of their own past the end. Objects are many.
protected:
  // The states in bits, beside the open snapshot count.
  bool FLocked : 1 = false;
  bool FCreatedForRevert : 1 = false;
  bool FIsFreed : 1 = false;
  bool FIsBeingPermanentlyDestroyed : 1 = false;
  bool FIsBeingFreedWithUndo : 1 = false;
  bool FIsBeingResurrectedFromUndo : 1 = false;

private:
  // The handlers of AddCallbackOnPermanentDestroy wait in a table beside the
  // objects (few objects have any): set while the table holds some for this one.
  bool FHasCallbacksOnPermanentDestroy : 1 = false;
  // The name field holds the decimal number of the unique default name alone (the type
  // name and the separator come before it).
  bool FNameDeferred : 1 = false;

protected:
  // The identifier is taken from DefaultUIDRegister() on the first UniqueID():
  // set by the construction chain of objects that are mostly never asked for one.
  // (A byte of its own: it is set in a const getter.)
  mutable bool FUniqueIDDeferred = false;

private:
  // Undo snapshots this object opened and has not closed yet, and the openings
  // refused (undo off for the object) while one of them was open: the matching
  // closes close nothing, so that the open one is not closed early.
  std::int16_t FOpenSnapshots = 0;
  std::int16_t FRefusedSnapshots = 0;

  // The identifier and the register that issued it (the identifier is deleted
  // there), in a block made when the object first takes a name or an
  // identifier: most objects are properties and parts that take neither, and
  // they carry one pointer for all. The block has one of three shapes: the
  // identifier alone (most objects read from a file take their stored
  // identifier and keep the name their making gave them), the identifier and
  // the number of a deferred default name, or the identifier and a name field
  // (TIdentity). A block of the first two shapes is remade as a TIdentity when
  // the object takes a name field; one with a name field stays.
  struct TIdentityCore {
    TUniqueID ID{};
    TUniqueIDRegister* Register = nullptr;
  };
  // Number is kNoHeldNumber once the number is given up.
  static constexpr std::uint64_t kNoHeldNumber = ~std::uint64_t{0};
  struct TNumberedIdentity : TIdentityCore {
    std::uint64_t Number = kNoHeldNumber;
  };
  struct TIdentity : TIdentityCore {
    std::string Name;
  };
  // The shape bits of a block's address.
  static constexpr std::uintptr_t kIdentityCoreOnly = 2u;
  static constexpr std::uintptr_t kIdentityNumbered = 6u;
  static constexpr std::uintptr_t kIdentityShape = 6u;
  std::uintptr_t identityShape() const { return FIdentityWord & kIdentityShape; }
  TIdentityCore* identityIfMade() const {
    return FIdentityWord & 1u ? nullptr : reinterpret_cast<TIdentityCore*>(FIdentityWord & ~kIdentityShape);
  }
  TIdentity* namedIdentityIfMade() const {
    return FIdentityWord & 1u || identityShape() ? nullptr : reinterpret_cast<TIdentity*>(FIdentityWord);
  }
  // The block with a name field, made when missing (from a smaller block, whose
  // held number becomes the text of its name field, or from a number held in
  // its place).
  TIdentity& identity() const;
  // The block for an identifier, made when missing in the smallest shape that
  // keeps what the word holds.
  TIdentityCore& identifierBlock() const;
  // Frees the block (of whatever shape) and empties the word.
  void deleteIdentityBlock() const noexcept;
  static const std::string& emptyNameField();
  // The identifier as it stands (empty while deferred or never given).
  const TUniqueID& UniqueIDWithoutAssigning() const {
    const TIdentityCore* identity = identityIfMade();
    return identity ? identity->ID : EmptyUniqueID;
  }
  // The number of a deferred default name: in place of the block while there
  // is none, in the block beside the identifier, or as the text of the name field.
  void holdDefaultNameNumber(std::uint64_t ANumber);
  // Forgets a number held in place of the block or in it (a name field stays as it is).
  void dropHeldDefaultNameNumber();
  // The number held in place of the block or beside the identifier, or -1.
  std::int64_t heldDefaultNameNumber() const {
    if (FIdentityWord & 1u) return static_cast<std::int64_t>(FIdentityWord >> 1);
    if (identityShape() != kIdentityNumbered) return -1;
    const std::uint64_t number = reinterpret_cast<const TNumberedIdentity*>(FIdentityWord & ~kIdentityShape)->Number;
    return number == kNoHeldNumber ? -1 : static_cast<std::int64_t>(number);
  }

  void assignDeferredUniqueID() const;
  // Counts an opening refused while this object has a snapshot open.
  void refuseUndoSnapshot();
  // The unique default name taken as its number only (see DefersDefaultName);
  // false when the registry cannot hold it so.
  bool deferDefaultName(TQvxObjectManager* AManager);
  std::string deferredNameText() const;
};

// ---------------------------------------------------------------------------
// Registries by type name

// Type names of older versions mapped to current ones, without regard to case.
class TQvxClassTypeNameCompatibilityRegistry {
public:
  class TCaseInsensitiveDictionary {
  public:
    // Raises EListError "Duplicates not allowed" for a present key.
    void Add(const std::string& AKey, const std::string& AValue);
    void AddOrSetValue(const std::string& AKey, const std::string& AValue);
    // Raises EListError "Item not found" for an absent key.
    const std::string& GetItem(const std::string& AKey) const;
    void SetItem(const std::string& AKey, const std::string& AValue);
    bool TryGetValue(const std::string& AKey, std::string& AValue) const;
    void Clear() { FDictionary.Clear(); }
    int Count() const { return FDictionary.Count(); }

  private:
    TDictionary<std::string, std::string> FDictionary;
  };

  // Raises EListError "Duplicates not allowed" when the legacy name (any case) is present.
  static void RegisterCompatibility(const std::string& ALegacyClassTypeName, const std::string& ACurrentClassTypeName);
  static bool GetCompatibleClassTypeName(const std::string& ALegacyClassTypeName, std::string& ACurrentClassTypeName);
  static void Clear();

private:
  static TCaseInsensitiveDictionary& dictionary();
};

// Object classes by type name (any letter case), in registration order.
//
// Classes may be registered after start and on any thread (a typed enumeration
// registers its property class when the first class declaring one builds its
// declarations), while loaders look classes up from worker threads; so every
// look-up shares one lock that registration takes alone.
class TQvxObjectClassRegistry
    : public TTypeNameToClassRegistry_Abstract<TQvxObjectClassRegistry, const TQvxObjectClass*> {
  using TBase = TTypeNameToClassRegistry_Abstract<TQvxObjectClassRegistry, const TQvxObjectClass*>;

public:
  // The registration errors of the base pass on.
  static void RegisterClass(const TQvxObjectClass* AClass);
  // Registers the class unless it is registered already; false when it was.
  // Checking and registering are one step, so two threads cannot both register.
  static bool RegisterClassIfAbsent(const TQvxObjectClass* AClass);
  static void UnregisterClass(const TQvxObjectClass* AClass);
  static const TQvxObjectClass* GetClassByTypeName(const std::string& ATypeName);
  static int Count();
  static std::string GetClassTypeNameByIndex(int AIndex);
  // The callback runs outside the lock, on a copy of the registry, so that it
  // may register or unregister classes.
  static void EnumClasses(const TQvxObjectClass* AAncestor, const TClassEnumEvent& ACallback);
  static void FreeRegistry();

  static std::string GetTypeName(const TQvxObjectClass* AClass) { return AClass->GetObjectTypeName(); }
  static bool IsValidTypeName(const std::string& AName) { return IsValidObjectName(AName); }
  static bool GetCompatibleTypeName(const std::string& ATypeName, std::string& AAlternative) {
    return TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName(ATypeName, AAlternative);
  }
  // Steps from the class up to the ancestor (0 for the same class), -1 when it is none of its ancestors.
  static int GetInheritanceDistance(const TQvxObjectClass* AAncestor, const TQvxObjectClass* AClass) {
    return AAncestor && AClass ? AClass->InheritanceDistance(*AAncestor) : -1;
  }
};

// Start and end of the unit: registers TQvxObject and TQvxObjectList; frees the
// registries and the name cache.
void InitializeQvxBaseClasses();
void FinalizeQvxBaseClasses();

}  // namespace qvx
