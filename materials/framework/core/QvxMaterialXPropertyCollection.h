// The property collection base: a user feature that holds one named group of a
// material's intrinsic properties. The collections of a material form a tree:
// the top-level ones ("Internal", "User", "Global") hang under the material and
// every further class names the collection class it hangs under. Concrete
// classes answer only class-level questions (material class, parent, name,
// caption, kind, constructor type). A change of a property inside a collection
// runs the class's hooks and, at the end of the outermost change anywhere in
// the material's tree, reconfigures the material once.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/QvxPtr.h"

#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

class TQvxMaterialXClass;

// The metaclass of property collections; collection classes are pointers to it.
class TMXPropertyCollectionClass : public TQvxUserFeatureClass {
public:
  using TQvxUserFeatureClass::TQvxUserFeatureClass;

  // Null for a top-level collection.
  const TMXPropertyCollectionClass* GetParentPropertyCollectionClass() const {
    return DoGetParentPropertyCollectionClass();
  }
  TMXParameterConstructorType GetConstructorType() const { return DoGetConstructorType(); }
  // Null when the class names none.
  const TQvxMaterialXClass* GetMaterialXClass() const { return DoGetMaterialXClass(); }
  std::string GetPropertyCollectionName() const { return DoGetPropertyCollectionName(); }
  std::string GetPropertyCollectionCaption() const { return DoGetPropertyCollectionCaption(); }
  std::string GetPropertyCollectionKind() const { return DoGetPropertyCollectionKind(); }

  virtual const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass() const = 0;
  virtual TMXParameterConstructorType DoGetConstructorType() const = 0;
  virtual const TQvxMaterialXClass* DoGetMaterialXClass() const = 0;
  virtual std::string DoGetPropertyCollectionName() const = 0;
  virtual std::string DoGetPropertyCollectionCaption() const = 0;
  virtual std::string DoGetPropertyCollectionKind() const = 0;
};

template <class C>
class TMXPropertyCollectionClassOf : public TQvxUserFeatureClassOf<C, TMXPropertyCollectionClass> {
public:
  using TQvxUserFeatureClassOf<C, TMXPropertyCollectionClass>::TQvxUserFeatureClassOf;
  const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass() const override {
    return C::DoGetParentPropertyCollectionClass(*this);
  }
  TMXParameterConstructorType DoGetConstructorType() const override { return C::DoGetConstructorType(*this); }
  const TQvxMaterialXClass* DoGetMaterialXClass() const override { return C::DoGetMaterialXClass(*this); }
  std::string DoGetPropertyCollectionName() const override { return C::DoGetPropertyCollectionName(*this); }
  std::string DoGetPropertyCollectionCaption() const override { return C::DoGetPropertyCollectionCaption(*this); }
  std::string DoGetPropertyCollectionKind() const override { return C::DoGetPropertyCollectionKind(*this); }
};

class TMXPropertyCollection : public TQvxUserFeature, public IAutoCompleteCustomBehaviour, public IAlias {
  QVX_METACLASS_AS(TMXPropertyCollection, TQvxUserFeature, TMXPropertyCollectionClassOf<TMXPropertyCollection>)

public:
  template <class C>
  using TMetaClassOf = TMXPropertyCollectionClassOf<C>;

  const TMXPropertyCollectionClass& CollectionClassType() const {
    return static_cast<const TMXPropertyCollectionClass&>(ClassType());
  }

  // ---- class level (descendants declare statics of the same shape)
  // "<material type name>_<kind>_<name>" ("Structural_Persistent_Stiffness");
  // a class that names no material class keeps the class name without its
  // leading "T", so that every collection class has its own type name.
  static std::string GetObjectTypeName(const TQvxObjectClass& Self);
  static const TQvxMaterialXClass* DoGetMaterialXClass(const TMXPropertyCollectionClass&) { return nullptr; }
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "PropertyCollection"; }
  // The name unless a family says otherwise.
  static std::string DoGetPropertyCollectionCaption(const TMXPropertyCollectionClass& Self) {
    return Self.GetPropertyCollectionName();
  }
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return {}; }
  // Top level here.
  static const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass(const TMXPropertyCollectionClass&) {
    return nullptr;
  }
  // The parent collection class's; Exception "Cannot find constructor type for
  // property collection of class \"%s\"" for a class without parent.
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass& Self);

  // ---- properties: the collection owns them; they are read and written
  // without phase dependence in staged views.
  //
  // The properties every observable object declares ("Name", "Comments", ...)
  // are made only when something asks for one of them, for the whole list or
  // for a property by position: until then the material's parameters wait
  // beside the collection's property list, in the places they take in it.
  // Every collection of every material would otherwise carry six properties
  // that hardly anything reads.
  void AddIntrinsicProperty(QvxPtr<TQvxIntrinsicProperty> AIntrinsicProperty);
  void InsertIntrinsicProperty(int AIndex, QvxPtr<TQvxIntrinsicProperty> AIntrinsicProperty);
  // A property appended as the property list's own Add appends it (no access
  // strategy set, no structure change counted), without making the declared
  // properties not made yet: the reader of stored collections adds so.
  void AppendIntrinsicPropertyAsRead(QvxPtr<TQvxIntrinsicProperty> AIntrinsicProperty);
  // The length of the property list, without making the properties not made yet.
  int PropertySlotCount() const;
  // Whether the list holds the properties the object's class declares and no
  // other (nothing has been added to a collection just made), without a look
  // at each place.
  bool HoldsDeclaredPropertiesOnly() const { return !propertiesMerged() && !pendingLayout(); }
  // Gives back the room the property list grew by beyond its length (a builder
  // calls it once the collection is filled: most collections never grow again).
  void CompactPropertySlots();
  // The property at that place of the list, or null where a declared property
  // of the object has not been made yet (walks that look for the material's
  // parameters pass those by); a parameter not made yet is made.
  TQvxIntrinsicProperty* PropertyIfMade(int AIndex) const;
  // The property at that place when it may be published: a declared property
  // not made yet is made when its declaration publishes it.
  TQvxIntrinsicProperty* PublishablePropertyAt(int AIndex);
  // The declaration of the property at that place when it is one of the
  // object's declared properties not made yet; null otherwise.
  const TQvxIntrinsicPropertyDeclaration* UnmadeDeclarationAt(int AIndex) const;
  // The collection's "Name" is read-only (set on it now or when it is made).
  void SetNamePropertyReadOnly();

  // ---- parameters not made yet
  //
  // A derived parameter of a simple kind (a value read through its
  // declaration's getter, no value of its own) takes a place of the list that
  // names its declaration and holds its published and read-only flags until
  // something asks for it as an object (by name, by position, for the whole
  // list); then it is made with those flags and stays made. The hidden toggle
  // MATERIALS_MAKE_EVERY_PARAMETER makes every parameter at once.
  static constexpr const char* MakeEveryParameterSetting = "MATERIALS_MAKE_EVERY_PARAMETER";
  // Inserts the parameter of that declaration at that place (at most the
  // list's length) without making it, when its kind allows; false (nothing
  // done) otherwise: the caller then makes it.
  bool InsertParameterUnmade(int AIndex, TQvxIntrinsicPropertyDeclaration* ADeclaration);
  // Whether the place holds a parameter not made yet.
  bool IsUnmadeParameterAt(int AIndex) const;
  // What a walk over the places of the list reads of each, in one look and
  // without making anything: the object when made (else null), and the
  // declaration of the place (null when none); ADeclaredUnmade tells a
  // declared property of the object not made yet, whose declaration is looked
  // up only when AWithDeclared.
  const TQvxIntrinsicPropertyDeclaration* PlaceDeclarationAt(int AIndex, TQvxIntrinsicProperty*& AMade,
                                                             bool& ADeclaredUnmade, bool AWithDeclared = true) const {
    // A parameter's place, made or not, in a few reads (a tree's places are
    // compared with an index's at every reconfiguration).
    if (!propertiesMerged() && pendingLayout() && AIndex >= 0 && static_cast<std::size_t>(AIndex) < FPending.size()) {
      const TPendingSlot slot = FPending[static_cast<std::size_t>(AIndex)];
      ADeclaredUnmade = false;
      if (TQvxIntrinsicProperty* own = slot.Own()) {
        AMade = own;
        return own->Declaration();
      }
      if (const TQvxIntrinsicPropertyDeclaration* unmade = slot.Unmade()) {
        AMade = nullptr;
        return unmade;
      }
    }
    return placeDeclarationAt(AIndex, AMade, ADeclaredUnmade, AWithDeclared);
  }
  // The declaration of the parameter not made yet at that place; null otherwise.
  const TQvxIntrinsicPropertyDeclaration* UnmadeParameterDeclarationAt(int AIndex) const;
  // The object at that place when made (a declared property or a parameter
  // not made yet answers null), without making anything.
  TQvxIntrinsicProperty* MadeObjectAt(int AIndex) const;
  // The published and read-only flags of the property at that place, made or
  // not (false for a place out of range); the setters change them as the
  // property's own setters do (Exception when the collection is permanently
  // read-only; the count of configuration changes moves on a change).
  bool PlaceIsPublished(int AIndex);
  bool PlaceIsReadOnly(int AIndex);
  void SetPlacePublished(int AIndex, bool AValue);
  void SetPlaceReadOnly(int AIndex, bool AValue);
  // Makes the parameter at that place when it is not made yet; the property there.
  TQvxIntrinsicProperty* MakePlace(int AIndex);
  // Removes and frees the property of that name (any case); its former place or -1.
  int RemoveIntrinsicPropertyByName(const std::string& AName);
  // The parameters first, by name as the list finds them; a declared property
  // of the object is made alone, on this question.
  TQvxIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& AName) override;
  TQvxIntrinsicProperty* GetIntrinsicProperty(int i) override;
  // The topmost collection of the parent chain (itself at the top).
  TMXPropertyCollection* GetRootPropertyCollection();
  // What GetParent answers, without looking the identifier up each time: the
  // parent found last is remembered while it still answers to the collection's
  // parent identifier in the collection's register and no collection or
  // material has been destroyed since (the remembered one may have been).
  TQvxObservableObject* LinkedParent() const;
  // Forgets every collection's remembered parent; run whenever a collection or
  // a material is destroyed.
  static void ForgetParentLinks();

  // ---- change depth, per root collection
  void BeginChange();
  // Only after a matching BeginChange.
  void EndChange();
  bool IsChangeNested();

  // A derived property of that name anywhere in the root material's tree, then
  // the inherited lookup.
  TQvxObject* GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier) override;
  bool CanBeSanelyRemoved() override { return false; }
  bool SupportsController() const override { return false; }
  // The collection classes declare no visibilities of their own (the
  // configurator sets them): nothing is made for them.
  void ApplyIntrinsicPropertyVisibilities() override;
  // The inherited notification, then the hooks and, after the outermost change
  // of the tree, the material's reconfiguration (see the .cpp).
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

  // ---- IAlias
  bool HasAlternativeCaption() override { return true; }
  std::string AlternativeCaption() override { return CollectionClassType().GetPropertyCollectionCaption(); }
  bool HasShortName() override { return true; }
  std::string ShortName() override { return CollectionClassType().GetPropertyCollectionName(); }
  bool HasAlternativeName(const std::string& AAlternativeName) override;

  // ---- IAutoCompleteCustomBehaviour
  bool ShowGlobalNameInAutoComplete() override { return false; }
  std::vector<TQvxObject*> AdditionalObjectsToShow() override;

protected:
  // A collection's identifier is registered when first asked for: a child
  // collection asks its parent's as it is made, so only the leaves of a
  // material's tree go without one until something (a writer, a reference)
  // asks.
  void ConstructCreateParentable(TQvxObjectManager* AObjectManager, TQvxObservableObject* AParent) override;
  void _Destroy() override;
  // The declared properties, then the waiting parameters in their places.
  void CreateIntrinsicProperties() override;
  // Run inside a change of one of the collection's properties.
  virtual void DoPropertyChanged(TQvxObject* AObject) {}
  // Run after that change has been handled.
  virtual void DoAfterPropertyChanged(TQvxObject* AObject) {}

private:
  void propertyAdded(TQvxIntrinsicProperty* AIntrinsicProperty);
  // One place of the property list while the declared properties are not all
  // made: a parameter of the collection (owned), the declared property of that
  // index, or a parameter not made yet (its declaration, 16-byte aligned, and
  // its published and read-only flags in the low bits), in one word.
  struct TPendingSlot {
    std::uintptr_t Bits;
    static constexpr std::uintptr_t kUnmadeTag = 2u;
    static constexpr std::uintptr_t kPublishedBit = 4u;
    static constexpr std::uintptr_t kReadOnlyBit = 8u;
    static constexpr std::uintptr_t kFlagMask = 15u;
    static TPendingSlot OfOwn(TQvxIntrinsicProperty* AProperty) {
      return {reinterpret_cast<std::uintptr_t>(AProperty)};
    }
    static TPendingSlot OfDeclared(int AIndex) { return {(static_cast<std::uintptr_t>(AIndex) << 1) | 1u}; }
    static TPendingSlot OfUnmade(const TQvxIntrinsicPropertyDeclaration* ADeclaration, bool APublished,
                                 bool AReadOnly) {
      return {reinterpret_cast<std::uintptr_t>(ADeclaration) | kUnmadeTag | (APublished ? kPublishedBit : 0u) |
              (AReadOnly ? kReadOnlyBit : 0u)};
    }
    TQvxIntrinsicProperty* Own() const { return Bits & 3u ? nullptr : reinterpret_cast<TQvxIntrinsicProperty*>(Bits); }
    int Declared() const { return Bits & 1u ? static_cast<int>(Bits >> 1) : -1; }
    TQvxIntrinsicPropertyDeclaration* Unmade() const {
      return (Bits & 3u) == kUnmadeTag ? reinterpret_cast<TQvxIntrinsicPropertyDeclaration*>(Bits & ~kFlagMask)
                                       : nullptr;
    }
    bool Published() const { return (Bits & kPublishedBit) != 0; }
    bool ReadOnly() const { return (Bits & kReadOnlyBit) != 0; }
  };
  // The places in a pointer and two 32-bit counts (a collection is one of
  // many: a vector's three words would take a size class more). The declared
  // properties, a run in declaration order (after the parameters the builder
  // puts before them, mostly), are only counted: every collection of a class
  // has the same. The other places are stored; the second count holds the
  // run's length and the number of stored places before it, 16 bits each. A
  // place changed or added within the run stores the rest of the run first
  // (and the whole run, should either number outgrow its bits). The first
  // count holds the number of stored places, whether their room was cut to
  // them (else it is a power of two, at least their number) and, in its top
  // bits, the collection's own flags: they stay with the object when its
  // places move out or are cleared.
  class TPendingSlots {
  public:
    TPendingSlots() = default;
    static constexpr std::uint32_t kFlagBits = 3;
    TPendingSlots(TPendingSlots&& AOther) noexcept
        : FData(std::move(AOther.FData)), FStored(AOther.FStored & kStateMask), FRun(AOther.FRun) {
      AOther.FStored &= ~kStateMask;
      AOther.FRun = 0;
    }
    TPendingSlots& operator=(TPendingSlots&& AOther) noexcept {
      FData = std::move(AOther.FData);
      FStored = (FStored & ~kStateMask) | (AOther.FStored & kStateMask);
      FRun = AOther.FRun;
      AOther.FStored &= ~kStateMask;
      AOther.FRun = 0;
      return *this;
    }
    // Flag AIndex (below kFlagBits) of the owner.
    bool flag(unsigned AIndex) const { return (FStored >> (32 - kFlagBits + AIndex)) & 1u; }
    void setFlag(unsigned AIndex, bool AValue) {
      const std::uint32_t bit = std::uint32_t{1} << (32 - kFlagBits + AIndex);
      FStored = AValue ? (FStored | bit) : (FStored & ~bit);
    }
    std::size_t size() const { return declared() + stored(); }
    TPendingSlot operator[](std::size_t AIndex) const {
      const std::size_t before = storedBeforeRun();
      if (AIndex < before) return FData[AIndex];
      const std::size_t run = declared();
      if (AIndex < before + run) return TPendingSlot::OfDeclared(static_cast<int>(AIndex - before));
      return FData[AIndex - run];
    }
    // The places stored (every parameter's among them).
    const TPendingSlot* storedBegin() const { return stored() ? FData.get() : nullptr; }
    const TPendingSlot* storedEnd() const { return stored() ? FData.get() + stored() : nullptr; }
    // Only on a list without places: the declared properties 0 to ACount - 1.
    void setDeclared(std::size_t ACount) {
      if (ACount <= kRunMask) {
        setRun(ACount, 0);
        return;
      }
      for (std::size_t i = 0; i < ACount; ++i) push_back(TPendingSlot::OfDeclared(static_cast<int>(i)));
    }
    void set(std::size_t AIndex, TPendingSlot ASlot) { FData[storedIndexOf(AIndex, false)] = ASlot; }
    void push_back(TPendingSlot ASlot) { insert(size(), ASlot); }
    // AIndex at most size().
    void insert(std::size_t AIndex, TPendingSlot ASlot) {
      std::size_t at = storedIndexOf(AIndex, true);
      bool beforeRun = declared() > 0 && AIndex == at;
      if (beforeRun && storedBeforeRun() == kRunMask) {
        storeRunFrom(0);
        beforeRun = false;
      }
      const std::size_t count = stored();
      if (count == capacity()) reallocate(count + 1);
      for (std::size_t i = count; i > at; --i) FData[i] = FData[i - 1];
      FData[at] = ASlot;
      setStored(count + 1);
      if (beforeRun) setRun(declared(), storedBeforeRun() + 1);
    }
    void erase(std::size_t AIndex) {
      const std::size_t at = storedIndexOf(AIndex, false);
      const bool beforeRun = declared() > 0 && at < storedBeforeRun();
      const std::size_t count = stored();
      for (std::size_t i = at; i + 1 < count; ++i) FData[i] = FData[i + 1];
      setStored(count - 1);
      if (beforeRun) setRun(declared(), storedBeforeRun() - 1);
    }
    void shrink_to_fit() {
      if (stored() < capacity() || !(FStored & kCutBit)) reallocate(stored(), true);
    }
    // Empty, and the room given back.
    void clear() {
      FData.reset();
      FStored &= ~kStateMask;
      FRun = 0;
    }

  private:
    static constexpr std::size_t kRunMask = 0xFFFF;
    static constexpr std::uint32_t kCutBit = std::uint32_t{1} << (31 - kFlagBits);
    static constexpr std::uint32_t kStoredMask = kCutBit - 1;
    static constexpr std::uint32_t kStateMask = kStoredMask | kCutBit;
    std::size_t stored() const { return FStored & kStoredMask; }
    void setStored(std::size_t ACount) { FStored = (FStored & ~kStoredMask) | static_cast<std::uint32_t>(ACount); }
    // At most the room of the allocation (places erased since leave more).
    std::size_t capacity() const {
      const std::size_t count = stored();
      if (!FData || count == 0) return 0;
      return FStored & kCutBit ? count : std::bit_ceil(count);
    }
    std::size_t declared() const { return FRun & kRunMask; }
    std::size_t storedBeforeRun() const { return FRun >> 16; }
    void setRun(std::size_t ADeclared, std::size_t ABefore) {
      FRun = ADeclared ? static_cast<std::uint32_t>((ABefore << 16) | ADeclared) : 0;
    }
    // The stored place of a place (for an insertion: where it goes in); a place
    // within the run first stores the rest of the run from there on.
    std::size_t storedIndexOf(std::size_t AIndex, bool AInserting) {
      const std::size_t before = storedBeforeRun();
      const std::size_t run = declared();
      if (AIndex < before || (AInserting && AIndex == before)) return AIndex;
      if (AIndex >= before + run) return AIndex - run;
      storeRunFrom(AIndex - before);
      return AIndex - declared();
    }
    // The run's places from AOffset on become stored ones, right after the
    // stored places before the run.
    void storeRunFrom(std::size_t AOffset) {
      const std::size_t run = declared();
      const std::size_t moved = run - AOffset;
      if (moved == 0) return;
      const std::size_t count = stored();
      if (count + moved > capacity()) reallocate(count + moved);
      const std::size_t before = storedBeforeRun();
      for (std::size_t i = count; i > before; --i) FData[i - 1 + moved] = FData[i - 1];
      for (std::size_t k = 0; k < moved; ++k)
        FData[before + k] = TPendingSlot::OfDeclared(static_cast<int>(AOffset + k));
      setStored(count + moved);
      setRun(AOffset, before);
    }
    // Room for at least ACount places (a power of two), or for exactly ACount
    // when ACut; the stored places are kept.
    void reallocate(std::size_t ACount, bool ACut = false) {
      const std::size_t room = ACut ? ACount : std::bit_ceil(ACount);
      std::unique_ptr<TPendingSlot[]> data = room ? std::make_unique<TPendingSlot[]>(room) : nullptr;
      if (data)
        for (std::size_t i = 0, n = stored(); i < n; ++i) data[i] = FData[i];
      FData = std::move(data);
      FStored = ACut ? (FStored | kCutBit) : (FStored & ~kCutBit);
    }
    std::unique_ptr<TPendingSlot[]> FData;
    std::uint32_t FStored = 0;
    std::uint32_t FRun = 0;
  };
  void ensurePendingLayout();
  // A waiting place given both flags (refused while the collection is permanently read-only; a change is counted
  // as the configuration's, as on a made property).
  void setUnmadeFlags(int AIndex, bool APublished, bool AReadOnly);
  // The place of the first property the list would find under that name; -1
  // when none. ADeclared: the declarations' index of the name (-1 when none).
  int findPendingSlot(const std::string& AName, int& ADeclared) const;
  TQvxIntrinsicProperty* declaredIfMade(int ADeclared) const;
  const TQvxIntrinsicPropertyDeclaration* placeDeclarationAt(int AIndex, TQvxIntrinsicProperty*& AMade,
                                                             bool& ADeclaredUnmade, bool AWithDeclared) const;
  // The declaration a pending place names (own, declared or not made yet).
  const TQvxIntrinsicPropertyDeclaration* pendingDeclaration(TPendingSlot ASlot) const {
    if (TQvxIntrinsicProperty* own = ASlot.Own()) return own->Declaration();
    if (const TQvxIntrinsicPropertyDeclaration* unmade = ASlot.Unmade()) return unmade;
    return IntrinsicPropertyDeclarations()->GetItem(ASlot.Declared());
  }
  // The parameter of an unmade place made, with its flags, in that place.
  TQvxIntrinsicProperty* makeUnmade(std::size_t AIndex);
  // Whether the place of the list holds a parameter not made yet.
  bool unmadeAt(int AIndex) const {
    return !propertiesMerged() && pendingLayout() && AIndex >= 0 &&
           static_cast<std::size_t>(AIndex) < FPending.size() && FPending[static_cast<std::size_t>(AIndex)].Unmade();
  }
  // A declared property just made takes the state asked for before it existed.
  TQvxIntrinsicProperty* declaredMade(TQvxIntrinsicProperty* AProperty);
  void freePending() noexcept;
  TPendingSlots FPending;
  // The collection's flags, kept in the places' spare bits: whether the
  // property list is complete (the waiting parameters are in it), whether the
  // places are laid out, and whether the name is read-only.
  enum : unsigned { kMergedFlag, kLayoutFlag, kNameReadOnlyFlag };
  bool propertiesMerged() const { return FPending.flag(kMergedFlag); }
  bool pendingLayout() const { return FPending.flag(kLayoutFlag); }
  bool nameReadOnly() const { return FPending.flag(kNameReadOnlyFlag); }
  static std::map<const TMXPropertyCollection*, int>& changeDepths();

  // The parent found last and the destruction count it was found under.
  mutable std::atomic<TQvxObservableObject*> FParentLink{nullptr};
  mutable std::atomic<std::uint64_t> FParentLinkEpoch{0};
};

}  // namespace qvx

// One concrete collection class of a family's table: it derives from Base and
// answers only where it hangs (the class Prefix##Parent), its name and its
// caption. The families list their classes as X(Suffix, Parent, Name, Caption)
// rows and expand them with this macro.
#define QVX_MX_COLLECTION_CLASS(Prefix, Base, Suffix, Parent, Name, Caption)                                        \
  class Prefix##Suffix : public Base {                                                                              \
    QVX_METACLASS(Prefix##Suffix, Base)                                                                             \
                                                                                                                    \
  public:                                                                                                           \
    static const ::qvx::TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass(                             \
        const ::qvx::TMXPropertyCollectionClass&) {                                                                 \
      return &Prefix##Parent::StaticClassType();                                                                    \
    }                                                                                                               \
    static std::string DoGetPropertyCollectionName(const ::qvx::TMXPropertyCollectionClass&) { return Name; }       \
    static std::string DoGetPropertyCollectionCaption(const ::qvx::TMXPropertyCollectionClass&) { return Caption; } \
  };
