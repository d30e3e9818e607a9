// The material of the material model framework: a named observable object whose
// parameters are intrinsic properties spread over a tree of property
// collections (its user features), shaped by its root parameter group. Also the
// snapshot that describes how to recreate a material by command, and the
// observable list a project keeps its materials in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "materials/framework/core/MaterialXAssociatedParameterGroup.h"
#include "materials/framework/core/MaterialXClientEnumeratedTypes.h"
#include "model/datamodel/Materials.h"
#include "objects/DynamicValue.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

class TMXPropertyCollection;
class TMaterialXClient_Abstract;
class TQvxMaterialConstructionParameters;
class TQvxMaterialX;
class TSystemOfUnits;

// Outside values that derived properties may ask for by name; empty when unknown.
using TPropertyQueryFunc = std::function<TValue(const std::string& AValueName)>;
// The system of units the material's values are presented in.
using TMaterialXSystemOfUnitsQueryFunc = std::function<const TSystemOfUnits*()>;

// The metaclass of materials; material classes are pointers to it. The four
// class-level questions go to the statics of the class.
class TQvxMaterialXClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::TQvxObservableObjectClass;

  std::string GetMaterialXTypeName() const { return DoGetMaterialXTypeName(); }
  std::string GetDescriptiveMaterialXTypeName() const { return DoGetDescriptiveMaterialXTypeName(); }
  std::string GetMaterialXGroupName() const { return DoGetMaterialGroupName(); }
  // The class concrete materials report as theirs (the class itself unless overridden).
  const TQvxMaterialXClass* GetMaterialXClass() const { return DoGetMaterialXClass(); }

  virtual std::string DoGetDescriptiveMaterialXTypeName() const = 0;
  virtual std::string DoGetMaterialXTypeName() const = 0;
  virtual std::string DoGetMaterialGroupName() const = 0;
  virtual const TQvxMaterialXClass* DoGetMaterialXClass() const = 0;
};

template <class C>
class TQvxMaterialXClassOf : public TQvxObservableFamilyClassOf<C, TQvxMaterialXClass> {
public:
  using TQvxObservableFamilyClassOf<C, TQvxMaterialXClass>::TQvxObservableFamilyClassOf;
  std::string DoGetDescriptiveMaterialXTypeName() const override { return C::DoGetDescriptiveMaterialXTypeName(*this); }
  std::string DoGetMaterialXTypeName() const override { return C::DoGetMaterialXTypeName(*this); }
  std::string DoGetMaterialGroupName() const override { return C::DoGetMaterialGroupName(*this); }
  const TQvxMaterialXClass* DoGetMaterialXClass() const override { return C::DoGetMaterialXClass(*this); }
};

// Also the data model's view of a framework material (TQvxMaterialX_Virtual):
// loader and provider threads call that interface, so its calls hold the
// material's monitor.
class TQvxMaterialX : public TQvxObservableObject, public IAutoCompleteCustomBehaviour, public TQvxMaterialX_Virtual {
  QVX_METACLASS_AS(TQvxMaterialX, TQvxObservableObject, TQvxMaterialXClassOf<TQvxMaterialX>)

public:
  template <class C>
  using TMetaClassOf = TQvxMaterialXClassOf<C>;

  // ---- class level (descendants declare statics of the same shape)
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Material"; }
  // The inherited declarations, then "Colour" and "Identification" (both not published).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string DoGetDescriptiveMaterialXTypeName(const TQvxMaterialXClass& Self) {
    return Self.GetMaterialXTypeName();
  }
  // Exception "Implement GetMaterialXTypeName for %s" (class name).
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass& Self);
  // Exception "Implement DoGetMaterialGroupName for %s" (class name).
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass& Self);
  static const TQvxMaterialXClass* DoGetMaterialXClass(const TQvxMaterialXClass& Self) { return &Self; }

  const TQvxMaterialXClass& MaterialXClassType() const { return static_cast<const TQvxMaterialXClass&>(ClassType()); }

  // ---- the data model's interface
  std::string Name() const override;
  std::string Identification() const override;
  std::string GetMaterialXTypeName() const override;
  const ClassInfo& MaterialClass() const override { return ClassType(); }
  // The derived property of that name: a double in the presentation units
  // given (as stored without), an enumeration by ordinal, a Boolean as 0 or 1;
  // empty for anything else or no such property.
  std::optional<double> GetPropertyValue(std::string_view AName, const TSystemOfUnits* ASystemOfUnits) const override;
  void ReadPropertyValues(const std::function<void()>& AReads) const override;
  // The monitor of the material (one of a striped table of locks).
  std::recursive_mutex& Monitor() const;

  // ---- collections: the top-level collection of that name (any case), or null
  TMXPropertyCollection* GetInternalMXPropertyCollection();
  TMXPropertyCollection* GetUserMXPropertyCollection();
  TMXPropertyCollection* GetGlobalMXPropertyCollection();
  TMXPropertyCollection* FindTopLevelCollection(const std::string& APropertyCollectionName);

  // The root parameter group (null for a bare material). Setting it rebuilds nothing.
  const TMXAssociatedParameterGroupClass* RootAPGClass() const { return FRootAPGClass; }
  // Another root group has other rules: the configuration is not settled for it.
  void SetRootAPGClass(const TMXAssociatedParameterGroupClass* AValue) {
    if (AValue != FRootAPGClass) ForgetSettledConfiguration();
    FRootAPGClass = AValue;
  }
  bool IsUnderConstruction() const { return FIsUnderConstruction; }
  void SetIsUnderConstruction(bool AValue) { FIsUnderConstruction = AValue; }
  const TPropertyQueryFunc& PropertyQueryFunc() const { return FPropertyQueryFunc; }
  void SetPropertyQueryFunc(TPropertyQueryFunc AValue) { FPropertyQueryFunc = std::move(AValue); }
  const TMaterialXSystemOfUnitsQueryFunc& SystemOfUnitsQueryFunc() const { return FSystemOfUnitsQueryFunc; }
  void SetSystemOfUnitsQueryFunc(TMaterialXSystemOfUnitsQueryFunc AValue) {
    FSystemOfUnitsQueryFunc = std::move(AValue);
  }
  // Told after a structure-changing property has changed (the tree may be new).
  TObservable* PropertyCollectionObservable() { return &FPropertyCollectionObservable; }

  // Counts the changes of the collection tree's shape (collections or
  // properties inserted, removed or rebuilt): the property cache rebuilds a
  // record whose serial is older.
  std::uint64_t StructureSerial() const { return FStructureSerial; }
  void BumpStructureSerial() {
    ++FStructureSerial;
    ForgetSettledConfiguration();
  }

  // ---- reconfigurations that change nothing
  // Counts the change notices that reach the material's tree (the material's
  // own and its collections'), whatever they change.
  // AProperty: the property whose change was noticed; null for a change of the
  // tree's shape.
  void NoteTreeChange(const TQvxIntrinsicProperty* AProperty);
  std::uint64_t TreeChanges() const { return FTreeChanges; }
  // A reconfiguration that ended without changing anything, at the count of
  // notices then, within the undo step open then (if any).
  void NoteSettledConfiguration();
  void ForgetSettledConfiguration() { FSettledAt = kNoTreeChange; }
  // Whether the last reconfiguration changed nothing and what was noticed since
  // kept it right (see NoteSettledConfiguration).
  bool IsConfigurationSettled() const { return FSettledAt != kNoTreeChange && FSettledAt == FTreeChanges; }
  // Settled within the undo step of the material's manager that is open now.
  // Within one step (one command, one edit) the client's state that rules
  // consult (its geometry, say) is taken as it was at the step's last
  // reconfiguration; a write in a later step reconfigures for the state then.
  bool IsConfigurationSettledInOpenStep() const;
  // The setter of a derived property ended, right before the property tells its
  // change; ASince is the count of notices when it began. When a reconfiguration
  // that changed nothing ran after the setter's own writes and nothing was
  // noticed since, that change notice may leave the reconfiguration out (the
  // rules would read what they read a moment before).
  void NoteDerivedWriteEnded(const TQvxIntrinsicProperty* AProperty, std::uint64_t ASince);
  // Whether AProperty's change notice is the one NoteDerivedWriteEnded told of,
  // nothing noticed in between; forgets the write either way.
  bool TakeSettledDerivedWrite(const TQvxIntrinsicProperty* AProperty);

  // ---- reconfigurations of the rules that read what was written
  // The last reconfiguration changed nothing: from now on the keys (see
  // TMaterialXReadTrace) of the properties whose changes are noticed are kept,
  // until a change of the tree's shape, an undo or a copy onto the material,
  // or more writes than are worth keeping.
  // AClientKey: the material client's answers then (see
  // TMaterialXClient_Abstract::AnswersKey).
  void NoteNarrowableConfiguration(std::uint64_t AClientKey);
  void ForgetNarrowableConfiguration();
  // True when the configuration is settled but for the writes noticed since,
  // all kept, and the client answers as it did: AKeys takes their keys.
  // Forgets them either way.
  bool TakeWrittenKeys(std::uint64_t AClientKey, std::vector<std::uint64_t>& AKeys);

  // ---- texts
  // The own "Colour" value.
  std::int32_t GetColor() const override;
  // The derived text property "Identification" of the tree; EMaterialXTools
  // "Property \"%s\" cannot be found." or "Property \"%s\" is not of type Text.".
  std::string GetIdentification();
  void SetIdentification(const std::string& AValue);
  // "<identification> [<name>]"; setting sets the identification and derives the
  // object name from the same text.
  std::string GetIdentificationAndName();
  void SetIdentificationAndName(const std::string& AValue);
  std::string GetDescriptiveCaption() const override;

  // Detaches the user-property observer, then attaches it to "User" when present.
  void ReattachUserPropertiesObserver();
  int UsersPropertiesObserverSubjectCount() const { return FUsersPropertiesObserver.ObservableCount(); }
  // Creates the construction parameters when there are none.
  void EnsureConstructionParametersExist();
  // Replaces the construction parameters by a set holding only "materialclass"
  // (empty), which a read fills.
  TQvxMaterialConstructionParameters* CreateEmptyConstructionParameters();
  TQvxMaterialConstructionParameters* ConstructionParameters() const;

  // A derived property of the tree, then the inherited lookup, then the "User"
  // collection's own lookup.
  TQvxObject* GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier) override;

  // ---- IAutoCompleteCustomBehaviour
  bool ShowGlobalNameInAutoComplete() override { return true; }
  std::vector<TQvxObject*> AdditionalObjectsToShow() override;

  // ---- feature list changes change the structure
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

  // Writes that leave the tree's shape as it is (no structure-changing
  // property among them, or one whose new value keeps the root group) are
  // recorded by the changed properties' own records and one record of every
  // property's configuration, which the writes' knock-on changes may alter;
  // other writes by a whole copy.
  void BeginUndoSnapshotForWrites(const std::string& AName, std::span<const TPropertyWrite> AWrites) override;

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // Frees the construction parameters and detaches the user-property observer
  // before the inherited destruction.
  void _Destroy() override;
  void _InitializeIntrinsicPropsWithoutRevert() override;
  // Copies the generic state; a source of another root group first has this
  // material rebuilt for that group by the factory (values that fit kept),
  // then the structure-changing properties, InternalAssign, and the rest.
  void DoAssign(TQvxObject* ASource) override;
  // Called before the bulk copy of DoAssign so that a concrete class can
  // prepare or copy state the generic copy misses.
  virtual void InternalAssign(TQvxMaterialX* ASource) {}
  // Whether giving the structure-changing AProperty the value AOrdinal keeps
  // the material's root group (and so its tree); none does here.
  virtual bool StructuralWriteKeepsRoot(const TQvxIntrinsicProperty* AProperty, std::int64_t AOrdinal) const {
    return false;
  }

private:
  void usersPropertiesChanged();
  bool writesKeepShape(std::span<const TPropertyWrite> AWrites);

  TPropertyQueryFunc FPropertyQueryFunc;
  TMaterialXSystemOfUnitsQueryFunc FSystemOfUnitsQueryFunc;
  TObservable FPropertyCollectionObservable{this};
  TObserver FUsersPropertiesObserver;
  bool FIsUnderConstruction = false;
  // The serial of the manager's undo step open when the configuration settled (0: none).
  std::uint32_t FSettledInStep = 0;
  // The client and its geometry when the configuration settled.
  TMaterialXClientGeometryType FSettledGeometry{};
  const TMaterialXClient_Abstract* FSettledClient = nullptr;
  const TMXAssociatedParameterGroupClass* FRootAPGClass = nullptr;
  QvxPtr<TQvxObject> FConstructionParameters;
  std::uint64_t FStructureSerial = 0;
  static constexpr std::uint64_t kNoTreeChange = ~std::uint64_t{0};
  std::uint64_t FTreeChanges = 0;
  std::uint64_t FSettledAt = kNoTreeChange;
  static constexpr std::size_t kMaxWrittenKeys = 16;
  std::uint64_t FNarrowableAt = kNoTreeChange;
  std::uint64_t FNarrowableSerial = 0;
  std::uint64_t FNarrowableClient = 0;
  std::vector<std::uint64_t> FWrittenKeys;
  const TQvxIntrinsicProperty* FSettledWrite = nullptr;
};

// How to recreate a material by command: "materialclass" and frozen copies of
// the derived properties the command form needs, in the converter's order.
class TQvxMaterialConstructionParameters : public TQvxObservableObject {
  QVX_METACLASS(TQvxMaterialConstructionParameters, TQvxObservableObject)

public:
  // The inherited declarations, then "materialclass" (text).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  // The names of the derived properties that the command form of a material
  // needs, in the values converter's order; the converter installs it.
  using TPropertyNamesSource = std::function<std::vector<std::string>(TQvxMaterialX* AMaterialX)>;
  static void SetPropertyNamesSource(TPropertyNamesSource ASource);
  // The text "materialclass" holds: the create command of the material's class;
  // the command handler installs it (without it, the class's name).
  using TCreateCommandNameSource = std::function<std::string(TQvxMaterialX* AMaterialX)>;
  static void SetCreateCommandNameSource(TCreateCommandNameSource ASource);

  // A snapshot of AMaterialX without object manager: "materialclass" holds the
  // create command (or the class's name), then a frozen copy of each derived property the
  // names source gives (none without a source).
  static QvxPtr<TQvxMaterialConstructionParameters> CreateFrom(TQvxMaterialX* AMaterialX);
  // The same for the names given, in their order; EMaterialXTools "Property
  // \"%s\" cannot be found." for a name the material has no derived property of.
  static QvxPtr<TQvxMaterialConstructionParameters> CreateFrom(TQvxMaterialX* AMaterialX,
                                                               const std::vector<std::string>& APropertyNames);
  // Appends a copy of AProperty that holds its current value and asks nobody:
  // an instance of the property's stored kind (a table for a table), made from
  // the same declaration. Later changes of the material leave the copy as it is.
  TQvxIntrinsicProperty* AddFrozenCopyOf(TQvxIntrinsicProperty* AProperty);
};

// The materials of a project, in order.
class TQvxMaterialXList : public TQvxObservableObjectList {
  QVX_METACLASS(TQvxMaterialXList, TQvxObservableObjectList)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Materials"; }

  // EInvalidCast "Invalid class typecast" for an item that is not a material.
  TQvxMaterialX* GetMaterialX(int AIndex);
  void SetMaterialX(int AIndex, TQvxMaterialX* AMaterialX) { SetItem(AIndex, AMaterialX); }
  TQvxMaterialX* Extract(TQvxMaterialX* AMaterial);
  TQvxMaterialX* GetMaterialByUniqueID(const TUniqueID& AID);
  // The 1-based number of AMaterial among the items of exactly its class; for a
  // material not in the list, the number of items of its class.
  int IndexOfTypedMaterial(const TQvxMaterialX* AMaterial);
  void NotifyRemoveEmptyGroups();
  const TNotifyEvent& OnNotifyRemoveEmptyGroups() const { return FOnNotifyRemoveEmptyGroups; }
  void SetOnNotifyRemoveEmptyGroups(TNotifyEvent AValue) { FOnNotifyRemoveEmptyGroups = std::move(AValue); }

  // Reads the count again at every step, so a list that shrinks ends the walk.
  class TEnumerator {
  public:
    explicit TEnumerator(TQvxMaterialXList* AList) : FList(AList) {}
    bool MoveNext();
    TQvxMaterialX* Current() const { return FList->GetMaterialX(FIndex); }
    // for-range support
    TEnumerator& begin() { return *this; }
    struct TEnd {};
    TEnd end() const { return {}; }
    bool operator!=(TEnd) { return MoveNext(); }
    void operator++() {}
    TQvxMaterialX* operator*() const { return Current(); }

  private:
    TQvxMaterialXList* FList;
    int FIndex = -1;
  };
  TEnumerator GetEnumerator() { return TEnumerator(this); }

private:
  TNotifyEvent FOnNotifyRemoveEmptyGroups;
};

}  // namespace qvx
