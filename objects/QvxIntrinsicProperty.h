// The intrinsic property base: one named, typed value of an observable object.
// The kinds (Boolean, integer, double, text, ...) derive from it and fill in the
// value protocol (SaveValue/LoadValue through a TVarRec, comparing, emptiness).
// A property takes its name, clean name and the declaration-fixed attributes
// from the declaration it was made from; read-only, published, caption and the
// access strategy are its own. Changes reach the owner through
// NotifyOwnerOfChange, held back while the property's own update lock is raised.
//
// TQvxIntrinsicPropertyList holds the properties of one object, with lookup by
// name through the declaration list's index and a fallback on clean names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Lists.h"
#include "runtime/Method.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxIntrinsicPropertyDeclaration;
class TQvxObservableObject;

// Raised by the property kinds when a value cannot be assigned.
QVX_DECLARE_EXCEPTION(EIntrinsicPropertyAssignError, EQvxException);

#define QVX_IP_KIND(X) \
  X(ipkReadOnly) X(ipkStaged) X(ipkDebugOnly) X(ipkNotPublished) X(ipkAdvanced) X(ipkAdvancedInStaged)
QVX_ENUM(TQvxIntrinsicPropertyKind, std::uint8_t, QVX_IP_KIND)
#undef QVX_IP_KIND
using enum TQvxIntrinsicPropertyKind;
// One byte; bit i is the kind of ordinal i (read-only 1, staged 2, ... 32).
using TQvxIntrinsicPropertyConfig = EnumSet<TQvxIntrinsicPropertyKind>;

// The metaclass of property classes: adds the constructor with owner and
// declaration and the class-level static equivalent.
class TQvxIntrinsicPropertyClass : public TQvxObjectClass {
public:
  using TQvxObjectClass::TQvxObjectClass;
  using TQvxObjectClass::Create;
  virtual QvxPtr<TQvxObject> Create(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) const;
  // The class itself; derived kinds answer their stored twin.
  virtual const TQvxIntrinsicPropertyClass* GetStaticEquivalent() const { return this; }
};

template <class C>
using TQvxIntrinsicPropertyClassOf = TQvxObjectClassOf<C, TQvxIntrinsicPropertyClass>;

class TQvxIntrinsicProperty : public TQvxObject {
  QVX_METACLASS_AS(TQvxIntrinsicProperty, TQvxObject, TQvxIntrinsicPropertyClassOf<TQvxIntrinsicProperty>)
  friend class TQvxIntrinsicPropertyClass;

public:
  template <class C>
  using TMetaClassOf = TQvxIntrinsicPropertyClassOf<C>;

  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Property"; }

  const TQvxIntrinsicPropertyClass& PropertyClassType() const {
    return static_cast<const TQvxIntrinsicPropertyClass&>(ClassType());
  }

  // ---- published state
  TQvxObservableObject* Owner() const { return static_cast<TQvxObservableObject*>(OwnerWord()); }
  TQvxIntrinsicPropertyDeclaration* Declaration() const { return FDeclared.declaration(); }
  std::string GetCleanName() const;
  std::string CleanName() const { return GetCleanName(); }
  std::string GetOwnerName() const;
  std::string OwnerName() const { return GetOwnerName(); }
  bool ReadOnly() const { return GetReadOnly(); }
  bool ReadOnly_Internal() const { return FReadOnly; }
  bool AlternativesArePossible() const { return GetAlternativesArePossible(); }
  bool GetDebugOnly() const;
  bool GetSupportsStages() const;
  bool GetIsAdvanced() const;
  bool GetIsAdvancedInStaged() const;
  bool GetNotPublished() const { return !GetIsPublished(); }
  bool IsPublished() const { return GetIsPublished(); }
  bool IsDerived() const { return GetIsDerived(); }
  // The declaration's caption (its name when it has none) unless set otherwise.
  const std::string& PropertyCaption() const {
    const std::string* own = FDeclared.caption();
    return own ? *own : declaredCaption();
  }
  void SetCaption(const std::string& AValue);
  bool Initialized() const { return FInitialized; }
  TAccessStrategyIPClass AccessStrategyClass() const { return FDeclared.strategy(); }
  std::int32_t LockLevel() const { return FLockLevel; }
  TQvxIntrinsicPropertyConfig GetConfiguration() const;
  // Counts the changes of any property's configuration (read-only and published
  // flags), so that a reader can tell that none changed since it last looked.
  static std::uint64_t ConfigurationChangeCount();
  // Counts one such change made without a property object (a flag kept for a
  // property not made yet).
  static void NoteConfigurationChange();

  void SetReadOnly(bool AValue);
  void SetIsPublished(bool AValue);
  void SetNotPublished(bool AValue) { SetIsPublished(!AValue); }
  void SetPublishedAndEditable(bool ANewState) {
    SetIsPublished(ANewState);
    SetReadOnly(!ANewState);
  }

  // ---- change notification
  // EQvxException "Too many nested updates of %s" beyond kMaxLockLevel levels.
  void BeginUpdate() {
    if (FLockLevel == kMaxLockLevel) tooManyUpdates();
    ++FLockLevel;
  }
  static constexpr std::int32_t kMaxLockLevel = 4095;
  void EndUpdate();
  void EndUpdateNoNotification();
  // Called by the kinds after every change of their value.
  void NotifyOwnerOfChange();
  // Called by the kinds before every change: Exception "Cannot modify %s while
  // owner %s is marked as read-only" when the owner is permanently read-only.
  void CheckOwnerNotReadOnly() const;

  // ---- virtual protocol
  virtual bool GetIsPublished() const { return FPublished; }
  virtual bool GetReadOnly() const;
  virtual bool GetAlternativesArePossible() const { return true; }
  virtual bool GetIsDerived() const { return false; }
  virtual void AssignConfigurationFrom(TQvxIntrinsicProperty* ASource);
  // What AssignConfigurationFrom copies, kept apart from any property: an undo
  // record of many properties keeps it without copies of them.
  struct TConfiguration {
    TAccessStrategyIPClass AccessStrategyClass = nullptr;
    // Only a caption other than the declared one.
    std::unique_ptr<std::string> Caption;
    // An enumeration's disabled choices, when it has any.
    std::unique_ptr<std::vector<std::int32_t>> Disabled;
    bool ReadOnly = false;
    bool Published = true;
    bool Initialized = false;
  };
  virtual void SaveConfiguration(TConfiguration& AInto) const;
  // As AssignConfigurationFrom from a property of that configuration; a
  // configuration the property has already changes nothing.
  virtual void RestoreConfiguration(const TConfiguration& AFrom);
  virtual void SetAccessStrategyClass(TAccessStrategyIPClass AValue) { FDeclared.setStrategy(AValue); }
  virtual void OwnerMigrated() {}
  virtual int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const { return 0; }
  virtual void AssignEssentialStateOnly_NoRevert(TQvxIntrinsicProperty* ASource);
  // True when the kind could express its value (the base writes -1 and answers false).
  virtual bool SaveValue(TVarRec& AVarRec) const;
  // True when the kind took the value (the base checks the owner and answers false).
  virtual bool LoadValue(const TVarRec& AVarRec);
  int CompareValue(const TVarRec& AVarRec) const;
  // Exception "Intrinsic property %s must implement HasSameValueAs" in the base.
  virtual bool HasSameValueAs(TQvxIntrinsicProperty* AOtherIntrinsicProperty) const;
  virtual bool IsEmpty() const { return false; }

  // ---- overrides of the base object
  std::string GetName() const override;
  std::string GetCaption() const override { return PropertyCaption(); }
  bool GetRevertEnabled() const override;
  TQvxObjectManager* GetObjectManager() const override;
  // The owner: a value written in the undo step that creates the owner needs no backup.
  const TQvxObject* UndoCreationOwner() const override;
  bool IsOfCompatibleType(const TQvxObject* AObject) const override;
  bool MarkUnfreed() override;
  bool RegisterInObjectRegistry() override { return true; }
  void UnregisterFromObjectRegistry() override {}
  void Assign(TQvxObject* AObject) override;

protected:
  // The construction chain of Create(AOwner, ADeclaration).
  virtual void ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration);
  // The kinds set their initial value here (no notification reaches the owner).
  virtual void InitializeValue() {}
  virtual void DoSetReadOnly(bool AValue) { FReadOnly = AValue; }

  // Steps 4 to 6 of the change protocol, once a kind has found that its value
  // changes: an undo step "Set <owner>.<name> to "<text>"" (the text is made only
  // when undo records it) around `store` and the owner's notification.
  template <class Text, class Store>
  void StoreChangedValue(Text&& AValueText, Store&& AStore) {
    // Ends only the snapshot it opened: inside an Assign (the property locked) an
    // unmatched end would close the Assign's own snapshot early.
    const bool recorded = !FIsFreed && GetRevertEnabled();
    if (recorded) beginValueSnapshot(AValueText());
    try {
      AStore();
      NotifyOwnerOfChange();
    } catch (...) {
      if (recorded) EndUndoSnapshot();
      throw;
    }
    if (recorded) EndUndoSnapshot();
  }
  void beginValueSnapshot(const std::string& AValueText);
  const std::string& declaredCaption() const;

  bool DoAllowModification(std::string& AErrorText) override;
  void DoAssign(TQvxObject* ASource) override;
  void DoSetName(const std::string&) override {}
  void _Destroy() override;

  // The flags and the lock level first: they take the room the base object
  // leaves at its end (properties are many).
  bool FReadOnly : 1 = false;
  bool FPublished : 1 = true;
  bool FInitialized : 1 = false;
  bool FNotificationsQueued : 1 = false;
  std::uint16_t FLockLevel : 12 = 0;

  // The owner, kept in the base object's manager word: a property's manager is
  // its owner's.
  bool KeepsOwnManager() const override { return false; }
  // Sets the owner for a while (a write that must not reach it); the caller
  // puts the former one back.
  void ReplaceOwner(TQvxObservableObject* AOwner) { SetOwnerWord(AOwner); }
  // Set by a kind while a table beside the properties holds rare parts of
  // this property (an enumeration's disabled choices): most have none, and
  // carry no word for them.
  bool HasPartsBeside() const { return FDeclared.flag(); }
  void SetHasPartsBeside(bool AValue) { FDeclared.setFlag(AValue); }

private:
  // The declaration, the access strategy class and a caption other than the
  // declared one in one word. The strategy's number (TAccessStrategyIP_Virtual::
  // Number) takes the top 16 bits, which the addresses of user space leave
  // clear, and the rest is the declaration's address, or, with bit 0 set, that
  // of a block holding the declaration and the caption, made only while the
  // caption is overridden (few properties change theirs, while many have a
  // strategy). When an address or the strategy does not fit (bits 0 and 1
  // set), a wide block holds all three. Bit 2 is a flag of the property's
  // (see HasPartsBeside). The declaration is set once, when the property is made.
  class TDeclarationWord {
  public:
    TDeclarationWord() = default;
    ~TDeclarationWord() { release(FWord); }
    TDeclarationWord(const TDeclarationWord&) = delete;
    TDeclarationWord& operator=(const TDeclarationWord&) = delete;
    TQvxIntrinsicPropertyDeclaration* declaration() const {
      if (const TBlock* own = block()) return own->Declaration;
      return reinterpret_cast<TQvxIntrinsicPropertyDeclaration*>(FWord & kPointer);
    }
    TAccessStrategyIPClass strategy() const {
      if ((FWord & kWide) == kWide) return wide()->Strategy;
      const auto number = static_cast<std::uint16_t>(FWord >> kNumberShift);
      return number ? TAccessStrategyIP_Virtual::ByNumber(number) : nullptr;
    }
    void setDeclaration(TQvxIntrinsicPropertyDeclaration* AValue) {
      const auto address = reinterpret_cast<std::uintptr_t>(AValue);
      // The usual case: no block, and the address fits beside the number.
      if (!(FWord & 1u) && (address & ~kPointer) == 0) FWord = (FWord & ~kPointer) | address;
      else assign(AValue, strategy(), caption());
    }
    void setStrategy(TAccessStrategyIPClass AValue);
    // Null while the caption follows the declaration.
    const std::string* caption() const {
      if (!(FWord & 1u)) return nullptr;
      if ((FWord & kWide) == kWide && !wide()->OwnCaption) return nullptr;
      return &block()->Caption;
    }
    void setCaption(const std::string& AValue);
    void resetCaption() {
      if (FWord & 1u) assign(declaration(), strategy(), nullptr);
    }
    bool flag() const { return (FWord & kFlag) != 0; }
    void setFlag(bool AValue) { FWord = AValue ? FWord | kFlag : FWord & ~kFlag; }

  private:
    struct TBlock {
      std::string Caption;
      TQvxIntrinsicPropertyDeclaration* Declaration = nullptr;
    };
    struct TWideBlock : TBlock {
      TAccessStrategyIPClass Strategy = nullptr;
      bool OwnCaption = false;
    };
    static constexpr int kNumberShift = 48;
    static constexpr std::uintptr_t kAddress = (std::uintptr_t{1} << kNumberShift) - 1;
    static constexpr std::uintptr_t kWide = 3;
    static constexpr std::uintptr_t kFlag = 4;
    // The bits of an address in the word (of the declaration or a block).
    static constexpr std::uintptr_t kPointer = kAddress & ~std::uintptr_t{7};
    const TBlock* block() const {
      if (!(FWord & 1u)) return nullptr;
      if ((FWord & kWide) == kWide) return wide();
      return reinterpret_cast<const TBlock*>(FWord & kPointer);
    }
    TBlock* block() { return const_cast<TBlock*>(std::as_const(*this).block()); }
    TWideBlock* wide() const { return reinterpret_cast<TWideBlock*>(FWord & ~std::uintptr_t{7}); }
    // The word holds the three from now on (ACaption: null for the declared
    // caption; it may be the word's own, which is copied before the old block goes).
    void assign(TQvxIntrinsicPropertyDeclaration* ADeclaration, TAccessStrategyIPClass AStrategy,
                const std::string* ACaption);
    static void release(std::uintptr_t AWord);
    std::uintptr_t FWord = 0;
  };
  [[noreturn]] void tooManyUpdates() const;

  TDeclarationWord FDeclared;
};

// The name lookup of a declaration list: index (-1 when absent) and declaration.
using TGetIndexAndDeclarationByName =
    Method<int(const std::string& APropName, TQvxIntrinsicPropertyDeclaration*& ADeclaration)>;

// The properties of one object (owning when made so); properties are freed with Free().
class TQvxIntrinsicPropertyList : public TClassicObjectList<TQvxIntrinsicProperty> {
  using inherited = TClassicObjectList<TQvxIntrinsicProperty>;

public:
  explicit TQvxIntrinsicPropertyList(bool AOwnsObjects = true);
  ~TQvxIntrinsicPropertyList() override;

  TGetIndexAndDeclarationByName OnGetIndexAndDeclarationByName;

  TQvxIntrinsicProperty* GetItem(int Index) const { return Items(Index); }
  // The property or null.
  TQvxIntrinsicProperty* GetByName(const std::string& APropName) const;
  // The first property whose clean name is that of APropName (so without
  // regard to case), or -1. A long list keeps an index of clean names for it.
  int FindIndexByName(const std::string& APropName) const;
  // The former index or -1; the property is freed when the list owns it.
  int RemoveByName(const std::string& APropName);
  void SetPublishedIfExists(const std::string& AIPName, bool AState);

  // Reordering moves the positions the name index holds.
  void Exchange(int AIndex1, int AIndex2);
  void Move(int ACurIndex, int ANewIndex);
  void Pack();
  template <class Comparer>
  void Sort(Comparer AComparer) {
    inherited::Sort(std::move(AComparer));
    forgetNames();
  }

protected:
  void Notify(TQvxIntrinsicProperty* const& AItem, TListNotification AAction) override;

private:
  struct TNameIndex;
  int findByCleanName(const std::string& AClean) const;
  void forgetNames();

  mutable std::unique_ptr<TNameIndex> FNames;
};

}  // namespace qvx
