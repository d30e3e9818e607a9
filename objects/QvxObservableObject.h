// The observable object: the base of every model object that publishes named,
// typed values (intrinsic properties) and tells its observers when it changes.
//
// Its properties are made from its class's declaration list, built once per
// class; the property list, the observable subject and the declaration
// reference are made on first use, so an object nobody inspects or observes
// costs little more than the base object. A lookup by declared name makes only
// that property (in its place of the list); the list is completed, in
// declaration order, before anyone sees it as a whole. Change notifications pass from the
// property to IntrinsicPropertyChanged, Changed and NotifyObserversOfChange;
// between BeginUpdate and the outermost EndUpdate they collapse into one.
#pragma once

#include "core/CachedCast.h"
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"

namespace qvx {

class TQvxObservableObject;
class TQvxObservableObjectList;
class TQvxUserFeature;
class TQvxUserFeatureList;
class TQvxUserFeatureClass;

// Metadata (JSON text from project files and commands) nests at most this deep,
// the object that holds the keys counting as one level. Metadata keeps flat
// key-value pairs; the limit only keeps a crafted text from exhausting the stack
// of the code that copies or writes its values, which recurses per level.
inline constexpr int kMaxMetadataDepth = 128;

struct TLegacyIPNameMapping {
  std::string NewName;
  std::string OldName;
};
using TLegacyIPNameMappingList = std::vector<TLegacyIPNameMapping>;

// True leaves the property out.
using TSkipIPFunction = std::function<bool(TQvxIntrinsicProperty* AProperty)>;

#define QVX_COPY_IP_OPTION(X) \
  X(cipoIncludeReadonly)      \
  X(cipoIgnoreInheritance) X(cipoForceIdenticalConfigurations) X(cipoIgnoreNewUserFeatures) X(cipoIgnoreStaged)
QVX_ENUM(TCopyIPOption, std::uint8_t, QVX_COPY_IP_OPTION)
#undef QVX_COPY_IP_OPTION
using enum TCopyIPOption;
using TCopyIPOptions = EnumSet<TCopyIPOption>;

// The metaclass of observable classes: the class-level declaration build and
// legacy name registration; it caches the class's declaration list once built.
class TQvxObservableObjectClass : public TQvxObjectClass {
public:
  using TQvxObjectClass::TQvxObjectClass;

  // Builds the class's declaration list (registering it); the registry calls it once.
  virtual TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations() const = 0;
  virtual void RegisterLegacyIPNameMappings() const = 0;
  // Files the pair under this class: Exception "Cannot add two mappings for the
  // same OldName: %s" when the old name (any case) is filed already.
  void AddLegacyIPNameMapping(const std::string& ANewName, const std::string& AOldName) const;

private:
  friend class TQvxIntrinsicPropertyDeclarationRegistry;
  mutable std::atomic<TQvxIntrinsicPropertyDeclarationList*> FDeclarations{nullptr};
};

template <class C>
class TQvxObservableObjectClassOf : public TQvxObjectClassOf<C, TQvxObservableObjectClass> {
public:
  using TQvxObjectClassOf<C, TQvxObservableObjectClass>::TQvxObjectClassOf;
  TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations() const override {
    return C::CreateIntrinsicPropertyDeclarations(*this);
  }
  void RegisterLegacyIPNameMappings() const override { C::RegisterLegacyIPNameMappings(*this); }
};

// The list of exactly AClass (null when none); the list lives until finalisation.
bool TryGetLegacyIPNameMappings(const TQvxObservableObjectClass* AClass, const TLegacyIPNameMappingList*& AList);
// Unit finalisation: forgets every class's mappings.
void ClearLegacyIPNameMappings();

class TQvxObservableObject : public TQvxObject {
  QVX_METACLASS_AS(TQvxObservableObject, TQvxObject, TQvxObservableObjectClassOf<TQvxObservableObject>)

public:
  template <class C>
  using TMetaClassOf = TQvxObservableObjectClassOf<C>;

  const TQvxObservableObjectClass& ObservableClassType() const {
    return static_cast<const TQvxObservableObjectClass&>(ClassType());
  }

  // ---- class level
  // The base declarations (Name, TypeName, Comments, Metadata), then the class's
  // legacy mappings. Descendants call the parent's version first and append.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static void RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self) {}
  static void AddLegacyIPNameMapping(const TQvxObservableObjectClass& Self, const std::string& ANewName,
                                     const std::string& AOldName) {
    Self.AddLegacyIPNameMapping(ANewName, AOldName);
  }
  // Writes "%d. %s" per observable class (sorted by class name) and "  %d. %s (%s)"
  // per declaration, as UTF-8 text with a byte-order mark.
  static void SaveRegisteredObjectsAndProperties(const std::string& AFileName);

  // ---- observers
  void AttachObserver(TObserver* AObserver);
  void DetachObserver(TObserver* AObserver);
  // Notifies the observers (when there are any) with the object as sender; held
  // back until the outermost EndUpdate.
  void NotifyObserversOfChange();
  // EQvxException "Too many nested updates of %s" beyond kMaxUpdateLevel levels.
  virtual void BeginUpdate() {
    if (FUpdateLevel == kMaxUpdateLevel) tooManyUpdates();
    ++FUpdateLevel;
  }
  static constexpr std::int32_t kMaxUpdateLevel = 2047;
  virtual void EndUpdate();
  bool IsUpdating() const { return FUpdateLevel > 0; }
  // The list that watches the object without an observer counts as one.
  int ObserverCount() const { return (observable() ? observable()->ObserverCount() : 0) + (watchingList() ? 1 : 0); }

  // ---- properties
  // The class's list; objects whose properties follow another list (table rows) override it.
  virtual TQvxIntrinsicPropertyDeclarationList* IntrinsicPropertyDeclarations() const;
  TQvxIntrinsicPropertyList* GetIntrinsicPropertyList();
  bool HasIntrinsicPropertyList() const { return FIntrinsicProperties != nullptr; }
  virtual int GetIntrinsicPropertiesCount();
  virtual TQvxIntrinsicProperty* GetIntrinsicProperty(int i);
  virtual TQvxIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& AName);
  // The property named AName as kind T (null when absent or of another kind).
  template <class T>
  T* Property(const std::string& AName) {
    return CachedDynamicCast<T>(GetIntrinsicPropertyByName(AName));
  }
  virtual int GetSubObjectCount();
  virtual TQvxObject* GetSubObject(int i);
  virtual TQvxObject* GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier);
  // ---- user features (the list is made on first need; see QvxUserFeatures.h)
  // The feature list, made (owning, with this object as parent) when missing.
  virtual TQvxUserFeatureList* GetUserFeatureList();
  // The feature list when it has been made, else null.
  TQvxUserFeatureList* UserFeatureListIfAny() const {
    const TRareParts* parts = rarePartsIfAny();
    return parts ? parts->UserFeatures.get() : nullptr;
  }
  virtual int GetUserFeaturesCount();
  virtual TQvxUserFeature* GetUserFeature(int i);
  virtual void UserFeatureChanged(TQvxUserFeature* AUserFeature) { NotifyObserversOfChange(); }
  // False, with the conflicting feature in ANewFeature, when the class refuses
  // this object; else the new feature is inserted, as one undo step.
  virtual bool InsertFeatureOfType(const TQvxUserFeatureClass* AFeatureClass, TQvxUserFeature*& ANewFeature,
                                   int AInsertIndex);
  virtual bool AddFeatureOfType(const TQvxUserFeatureClass* AFeatureClass, TQvxUserFeature*& AFeature);
  // A feature of exactly that class is replaced in its place (no applicability
  // check); without one, the feature is added.
  bool ReplaceOrAddFeatureOfType(const TQvxUserFeatureClass* AFeatureClass, TQvxUserFeature*& AFeature);
  bool ReplaceOrInsertFeatureOfType(const TQvxUserFeatureClass* AFeatureClass, TQvxUserFeature*& AFeature,
                                    int AInsertIndex);
  // The first feature of exactly that class, freed with undo; false when none.
  bool RemoveFeatureOfType(const TQvxUserFeatureClass* AFeatureClass);
  // Replaces the feature of ACurrentUFClass by one of ANewUFClass (none: removes
  // it) that takes over the old values and names; Exception "Failed to add
  // feature of %s" when the new class is refused.
  TQvxUserFeature* SwapFeature(const TQvxUserFeatureClass* ACurrentUFClass, const TQvxUserFeatureClass* ANewUFClass);
  virtual TQvxUserFeature* GetFirstFeatureOfType(const TQvxObjectClass* AClass, bool AOrSubclass, int AStartAtPos);
  int CountFeaturesOfType(const TQvxObjectClass* AClass, bool AOrSubclass);
  virtual int IndexOfUserFeature(const TQvxObject* AUserFeature);
  virtual void GetIntrinsicProperties(std::vector<TQvxIntrinsicProperty*>& ATargetList);
  virtual void MakeAllPropertiesWritable(bool ASkipIfDeclaredAsReadonly);
  virtual TQvxObservableObject* GetForwardedTargetObject() { return this; }
  // The feature list, then what the properties made so far hold (a table's rows);
  // no property is made for it.
  void EnumerateUndoParts(const std::function<void(TQvxObject*)>& AProc) const override;
  // The register in which the object references of the object's properties are
  // found: the object's own (objects that hold values for others answer theirs).
  virtual TUniqueIDRegister* GetReferenceUIDRegister() const { return DefaultUIDRegister(); }

  // ---- changes
  virtual void AssignIntrinsicPropertyValue(TQvxIntrinsicProperty* ADestination, TQvxIntrinsicProperty* ASource);
  virtual void Changed() { NotifyObserversOfChange(); }
  virtual void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty);

  // ---- copying and comparing
  virtual void CopyIntrinsicPropertiesAndUserFeaturesFrom(TQvxObservableObject* ASource, TCopyIPOptions AOptions);
  virtual void AssignUserFeaturesFrom(TQvxObservableObject* ASource);
  virtual void CopyIntrinsicPropertiesFrom(TQvxObservableObject* ASource, TCopyIPOptions AOptions);
  virtual void CopyIntrinsicPropertiesFrom(TQvxIntrinsicPropertyList* APropertyNamesList,
                                           TQvxIntrinsicPropertyList* APropertyValuesList, TCopyIPOptions AOptions);
  bool HasSameIntrinsicPropertyValues(TQvxObservableObject* AOtherObservable, bool ACompareName,
                                      const TSkipIPFunction& ASkipIPFunc = nullptr);

  // ---- texts
  std::string GetComments();
  void SetComments(const std::string& AValue);
  std::string GetMetadata();
  // AJSONText: the text of a JSON object, or empty for none.
  void SetMetadata(const std::string& AJSONText);
  // Whether the metadata is a JSON object with a member AKey, whose value (the
  // text of a string, the JSON text of anything else) goes to AValue. Metadata
  // nested deeper than kMaxMetadataDepth holds no keys.
  bool MetadataHasKey(const std::string& AKey, std::string& AValue);
  bool GetHasVisibleContent();

  bool IsPermanentlyReadOnly() const { return FIsPermanentlyReadOnly; }
  // Exception "Object %s is marked as permanently read-only, cannot modify back to
  // non-readonly" when clearing a set flag.
  void SetIsPermanentlyReadOnly(bool AValue);

  // Interface lookups never count references: both answer 1.
  int _AddRef() { return 1; }
  int _Release() { return 1; }

  // ---- overrides of the base object
  void MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) override;
  void MarkFreed() override;
  bool MarkUnfreed() override;
  void BeginResurrection() override;
  bool EndResurrection() override;

protected:
  void AfterConstruction() override;
  void DoBeforePermanentFree() override;
  void DoSetName(const std::string& AValue) override;
  void _Destroy() override;

  virtual void CreateIntrinsicProperties();
  // A descendant's note that it keeps a value few objects have outside the
  // object (in a table of its own, which it looks in only with this set).
  bool KeepsSideValue() const { return FKeepsSideValue; }
  void SetKeepsSideValue(bool AValue) { FKeepsSideValue = AValue; }
  // The property list as it stands (null before it is made): for overrides of
  // CreateIntrinsicProperties, which add properties of their own to it.
  TQvxIntrinsicPropertyList* IntrinsicPropertyListAsBuilt() const { return FIntrinsicProperties.get(); }
  // Frees the property list; the next use makes it again (objects whose
  // properties follow something that changes).
  void FreeIntrinsicPropertyList();
  // Descendants set initial property values here.
  virtual void _InitializeIntrinsicPropsWithoutRevert() {}
  virtual void InitializeIntrinsicPropsLocked();

private:
  friend class TQvxObservableObjectList;
  // The flags and the update level first: they take the room the base object
  // leaves at its end (observables are many).
  bool FNotifyRequestedWhileUpdating : 1 = false;
  bool FIsPermanentlyReadOnly : 1 = false;
  bool FObservableDestroying : 1 = false;
  bool FIntrinsicPropertiesComplete : 1 = false;
  bool FKeepsSideValue : 1 = false;
  std::uint16_t FUpdateLevel : 11 = 0;
  // Complete once FIntrinsicPropertiesComplete is set; before, a slot not yet
  // asked for by name holds null.
  std::unique_ptr<TQvxIntrinsicPropertyList> FIntrinsicProperties;
  // Frees the feature list (its class is only declared here).
  struct TUserFeatureListFree {
    void operator()(TQvxUserFeatureList* AList) const noexcept;
  };
  // The parts few objects have, made on first need of either (the watching
  // list moves in with them).
  struct TRareParts {
    std::unique_ptr<TObservable> Observable;
    std::unique_ptr<TQvxUserFeatureList, TUserFeatureListFree> UserFeatures;
    TQvxObservableObjectList* WatchingList = nullptr;
  };
  // The rare parts (owned), or, with bit 0 set, the list that watches this
  // object while nothing else observes it: an object without observers or
  // features, held in a list (as every feature is in its parent's), carries
  // one word for the three. The watching list is told of the object's changes
  // directly, as its item observer would be, and no observable is made for that
  // alone. Observers attached later hear first and the list last, the order its
  // item observer, attached first, would have had: the link stays, and the list
  // makes no observer for the object.
  class TRareWord {
  public:
    TRareWord() = default;
    ~TRareWord() { reset(); }
    TRareWord(const TRareWord&) = delete;
    TRareWord& operator=(const TRareWord&) = delete;
    TRareParts* parts() const { return FWord & 1u ? nullptr : reinterpret_cast<TRareParts*>(FWord); }
    TRareParts& makeParts() {
      if (TRareParts* own = parts()) return *own;
      auto* made = new TRareParts;
      made->WatchingList = watchingList();
      FWord = reinterpret_cast<std::uintptr_t>(made);
      return *made;
    }
    TQvxObservableObjectList* watchingList() const {
      if (FWord & 1u) return reinterpret_cast<TQvxObservableObjectList*>(FWord & ~std::uintptr_t{1});
      const TRareParts* own = parts();
      return own ? own->WatchingList : nullptr;
    }
    void setWatchingList(TQvxObservableObjectList* AList) {
      if (TRareParts* own = parts()) own->WatchingList = AList;
      else FWord = AList ? reinterpret_cast<std::uintptr_t>(AList) | 1u : 0;
    }
    // Frees the parts (the watching list is forgotten too).
    void reset() {
      TRareParts* own = parts();
      FWord = 0;
      delete own;
    }

  private:
    std::uintptr_t FWord = 0;
  };
  TRareWord FRare;
  TRareParts& rareParts() { return FRare.makeParts(); }
  const TRareParts* rarePartsIfAny() const { return FRare.parts(); }
  TObservable* observable() const {
    const TRareParts* parts = rarePartsIfAny();
    return parts ? parts->Observable.get() : nullptr;
  }
  TQvxUserFeatureList* userFeatures() const { return UserFeatureListIfAny(); }
  TQvxObservableObjectList* watchingList() const { return FRare.watchingList(); }
  void setWatchingList(TQvxObservableObjectList* AList) { FRare.setWatchingList(AList); }
  [[noreturn]] void tooManyUpdates() const;

  // The list with a null slot per declaration, made on first need.
  TQvxIntrinsicPropertyList* partialIntrinsicPropertyList();
};

}  // namespace qvx
