// State features: user features that hold one aspect of an owner's settings
// (the deformation, pore-pressure and reached-value states of a phase, the
// loading state of a deformation state). Which kind (class) of state an owner
// carries is chosen by a class-enumeration property of the owner; when that
// property changes, SynchronizeUFStateWithIPClassEnum swaps the attached state
// for one of the new kind, which takes over the old values except those the new
// kind forces.
//
// An owner may carry several state features (of different aspects). A state's
// change reaches its owner with the changed property, so that the owner can
// react to a state's property by name.
#pragma once

#include <string>
#include <vector>

#include "runtime/Format.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

class TUFState;
// Class references of state features.
using TUFStateClass = const TQvxUserFeatureClass*;

class TUFState : public TQvxUserFeature {
  QVX_METACLASS(TUFState, TQvxUserFeature)

public:
  // Always true with no conflict: an object may carry several states.
  static bool CanBeAppliedTo(const TQvxUserFeatureClass& Self, TQvxObservableObject* AObject,
                             TQvxUserFeature*& AConflictingFeature);
  // SetPublishedAndEditable(false) on each named property that the list holds.
  static void HideIntrinsicProps(TQvxIntrinsicPropertyList* AIntrinsicProperties,
                                 const std::vector<std::string>& APropNames);
  // ReadOnly of the named property, when it exists and its declaration is published.
  static void SetIntrinsicPropReadOnly(TQvxIntrinsicPropertyList* AIntrinsicProperties, const std::string& APropName,
                                       bool AReadOnly);
  // The property's name equals AName exactly.
  static bool IsPropertyNamed(const TQvxIntrinsicProperty* AProperty, const std::string& AName);

  // Copies the value only: nothing for an enumeration whose target has the
  // source's value disabled; otherwise the source's saved value is loaded into
  // the target, which keeps its declaration, flags and enabled values.
  void AssignIntrinsicPropertyValue(TQvxIntrinsicProperty* ADestination, TQvxIntrinsicProperty* ASource) override;
  // As the observable object copies (the same properties, the same options),
  // but each value through AssignIntrinsicPropertyValue alone: a value that
  // does not change records no undo step. A state swap copies some forty values
  // into a new state, most of them equal to its defaults.
  void CopyIntrinsicPropertiesFrom(TQvxIntrinsicPropertyList* APropertyNamesList,
                                   TQvxIntrinsicPropertyList* APropertyValuesList, TCopyIPOptions AOptions) override;
  using TQvxUserFeature::CopyIntrinsicPropertiesFrom;
  // The change chain (AProperty may be none): the owner hears of the change
  // with the property, then the state's observers; then the kind's reaction
  // (StatePropertyChanged) and the visibilities of the state's properties.
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;
  // The inherited lookup; then a registered user-feature type name gives the
  // first attached feature of that class or a descendant ("Loading" on a
  // deformation state gives its loading state, whatever its kind).
  TQvxObject* GetSubObjectByIdentifier(const std::string& AIdentifier) override;

  // A declared name is found through a table per declaration list (built once),
  // without the case folding of the general lookup; other names as the
  // observable object finds them. States are read and written by name all the time.
  TQvxIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& AName) override;
  // The class-level visibilities, then the kind's own rules (ApplyStateVisibilities);
  // nothing for the undo copies of a state.
  void ApplyIntrinsicPropertyVisibilities() override;
  // The read-only and published rules of a kind; nothing here.
  virtual void ApplyStateVisibilities() {}
  // The reaction of a kind to one of its properties; nothing here.
  virtual void StatePropertyChanged(TQvxIntrinsicProperty* AProperty) {}
  // Puts the properties the kind forces to their forced defaults; nothing here.
  virtual void ForceIPValues() {}

protected:
  // Inherited, then ForceIPValues.
  void _InitializeIntrinsicPropsWithoutRevert() override;
  // With the manager's undo recording locked: a new state's initial values are
  // part of its creation. They are set quietly (see Quiet).
  void InitializeIntrinsicPropsLocked() override;
  // While a state's values are set in bulk (its initial values, a copy of
  // another state's), only the kind's reactions to its own properties run; the
  // owner and the observers hear of the finished state once, and its
  // visibilities are applied once, at the end.
  bool Quiet() const { return FQuietLevel > 0; }
  // A state made while states are swapped is flagged (see MadeInSwap).
  void AfterConstruction() override;
  // The state was made by the swap now running: until the swap ends, its values
  // are set without undo steps of their own (undoing the swap removes the state
  // as a whole; redoing it brings the state back as the swap left it).
  bool MadeInSwap() const { return FMadeInSwap; }

private:
  std::int32_t FQuietLevel = 0;
  bool FMadeInSwap = false;
  friend TUFState* SynchronizeUFStateWithIPClassEnum(TQvxObservableObject* AOwner, TIPClassEnum* AEnum);
  // The name table of the state's declaration list (see GetIntrinsicPropertyByName).
  const void* FNameTable = nullptr;
};

// A class enumeration whose choices are state classes (a choice may have none).
class TIPUFStateEnum : public TIPClassEnum {
  QVX_METACLASS(TIPUFStateEnum, TIPClassEnum)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "UFSClassEnumeration"; }

  virtual TUFStateClass GetUFSValue() const;
  // The class-value write (EIntrinsicPropertyAssignError for a class that is no
  // choice or whose choice is disabled).
  virtual void SetUFSValue(TUFStateClass AValue);
  TUFStateClass UFSValue() const { return GetUFSValue(); }

  // The class operations by position in the declaration's class array (the
  // first position of the class; a null class is the choice without state),
  // without going through the choices' texts.
  int IndexOfUFSClass(TUFStateClass AClass) const;
  bool IsEnabledUFSClass(TUFStateClass AClass) const;
  void EnableUFSClass(TUFStateClass AClass);
  void DisableUFSClass(TUFStateClass AClass);
  void EnableUFSClassesExclusively(const std::vector<TUFStateClass>& AClasses);
};

class TIPUFStateEnumDeclaration : public TIPClassEnumDeclaration {
  QVX_IP_DECLARATION(TIPUFStateEnumDeclaration, TIPClassEnumDeclaration)

public:
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass&) {
    return "DeclarationUFSClassEnumeration";
  }

  TIPUFStateEnumDeclaration() = default;
  // Class i is shown as string i; a null class stands for a value without a state.
  TIPUFStateEnumDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                            TQvxIntrinsicPropertyConfig AConfig, const std::vector<TUFStateClass>& AUFStateClasses,
                            const std::vector<std::string>& AUFStateClassesStrings, const std::string& ACaption);
};

// The state-class enumeration typed over a state base class T. The typed value
// cannot be held in the enumeration's ordinal of at most 4 bytes: reading and
// writing Value raise (8 being the size of a class reference); code uses
// UFSValue or the class value instead.
template <class T>
class TIPUFStateEnumTyped : public TIPUFStateEnum {
public:
  using inherited = TIPUFStateEnum;
  using TClassMeta = TIPUFStateEnum::TMetaClassOf<TIPUFStateEnumTyped>;

  static const TClassMeta& StaticClassType() {
    static const TClassMeta meta("TIPUFStateEnumTyped<" + T::StaticClassType().ClassName() + ">",
                                 &TIPUFStateEnum::StaticClassType());
    return meta;
  }

  virtual TUFStateClass GetValue() const {
    throw Exception(Format("Unexpected result size while retrieving enumeration value: %d",
                           {static_cast<std::int32_t>(sizeof(void*))}));
  }
  virtual void SetValue(TUFStateClass) {
    throw Exception(
        Format("Unexpected value size while setting enumeration: %d", {static_cast<std::int32_t>(sizeof(void*))}));
  }

protected:
  using TIPUFStateEnum::TIPUFStateEnum;
  ~TIPUFStateEnumTyped() override = default;
  friend struct ::qvx::MetaClassAccess;
};

// The first feature of the owner that is a T (or a kind of it); none when the
// owner has none. Feature classes are compared as class references.
template <class T>
T* FirstStateOf(const TQvxObservableObject* AOwner) {
  const TQvxObjectList* features = AOwner ? AOwner->UserFeatureListIfAny() : nullptr;
  if (!features) return nullptr;
  const TQvxObjectClass* wanted = &T::StaticClassType();
  for (int i = 0; i < features->Count(); ++i) {
    TQvxObject* item = features->GetItem(i);
    if (item && item->ClassType().InheritsFrom(wanted)) return static_cast<T*>(item);
  }
  return nullptr;
}

// Makes the owner's attached state match the enumeration's class value and
// answers the state now attached (none when the value names no class). The
// current state is the first feature of exactly one of the enumeration's
// classes (in value order). Inside one undo snapshot "Synchronizing IPClassEnum
// with UFState" the owner swaps it for a feature of the new class (which takes
// over its values and nested features); a new state then gets its forced
// values. The same class keeps the existing state and its values.
TUFState* SynchronizeUFStateWithIPClassEnum(TQvxObservableObject* AOwner, TIPClassEnum* AEnum);

// Registers the property and declaration classes of state enumerations.
void InitializeQvxStateFeature();
void FinalizeQvxStateFeature();

}  // namespace qvx
