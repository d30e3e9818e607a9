// Intrinsic properties declared from class properties. A class property tagged
// with a TIntrinsicPropertyAttribute in its class's property table (see
// ClassPropertyInfo.h) becomes an intrinsic property of the class: the
// declaration remembers the class's table and the class property's name, and
// the property reads and writes the class property on its owner. The value
// lives in one place, the class property; the intrinsic property keeps none and
// makes no undo copy of itself.
//
// Writing follows one protocol for every kind: the owner's read-only check; no
// change when the new value equals the current one (doubles compare with ==, so
// NaN is always written); the write through the class property; the owner's
// change notification (queued while the property is locked).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "project/ClassPropertyInfo.h"

namespace qvx {

// Tags a class property as an intrinsic property: its name, caption (the name
// when empty), configuration and whether its value is derived (not entered).
class TIntrinsicPropertyAttribute : public TCustomAttribute {
public:
  TIntrinsicPropertyAttribute(std::string AName, std::string ACaption, TQvxIntrinsicPropertyConfig AConfig,
                              bool AIsDerived);
  TIntrinsicPropertyAttribute(std::string AName, TQvxIntrinsicPropertyConfig AConfig, bool AIsDerived)
      : TIntrinsicPropertyAttribute(AName, AName, AConfig, AIsDerived) {}

  const std::string& Name() const { return FName; }
  const std::string& Caption() const { return FCaption; }
  TQvxIntrinsicPropertyConfig Config() const { return FConfig; }
  bool IsDerived() const { return FIsDerived; }

private:
  std::string FName;
  std::string FCaption;
  TQvxIntrinsicPropertyConfig FConfig;
  bool FIsDerived = false;
};

// Attributes for property tables.
inline TCustomAttributePtr IntrinsicAttribute(const std::string& AName, TQvxIntrinsicPropertyConfig AConfig = {},
                                              bool AIsDerived = false) {
  return std::make_shared<TIntrinsicPropertyAttribute>(AName, AConfig, AIsDerived);
}
inline TCustomAttributePtr IntrinsicAttribute(const std::string& AName, const std::string& ACaption,
                                              TQvxIntrinsicPropertyConfig AConfig, bool AIsDerived = false) {
  return std::make_shared<TIntrinsicPropertyAttribute>(AName, ACaption, AConfig, AIsDerived);
}

// What both from-property declarations answer.
class IFromPropertyDeclaration {
public:
  virtual ~IFromPropertyDeclaration() = default;
  virtual const TClassTypeInfo* PropertyTypeInfo() const = 0;
  virtual const std::string& PropertyName() const = 0;
  virtual bool IsDerived() const = 0;
};

class TIntrinsicFromPropertyDeclaration : public TQvxIntrinsicPropertyDeclaration, public IFromPropertyDeclaration {
  QVX_IP_DECLARATION(TIntrinsicFromPropertyDeclaration, TQvxIntrinsicPropertyDeclaration)

public:
  TIntrinsicFromPropertyDeclaration() = default;
  TIntrinsicFromPropertyDeclaration(const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo,
                                    const std::string& APropertyName, const TQvxIntrinsicPropertyClass* APropClass,
                                    TQvxIntrinsicPropertyConfig AConfig, bool AIsDerived, const std::string& ACaption);
  // Subclasses of the associated class are allowed.
  TIntrinsicFromPropertyDeclaration(const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo,
                                    const std::string& APropertyName, const TQvxIntrinsicPropertyClass* APropClass,
                                    const TQvxObjectClass* AAssociatedClass, TQvxIntrinsicPropertyConfig AConfig,
                                    bool AIsDerived, const std::string& ACaption);

  const TClassTypeInfo* PropertyTypeInfo() const override { return FTypeInfo; }
  const std::string& PropertyName() const override { return FPropertyName; }
  bool IsDerived() const override { return FIsDerived; }
  void SetIsDerived(bool AValue) { FIsDerived = AValue; }

  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

private:
  const TClassTypeInfo* FTypeInfo = nullptr;
  std::string FPropertyName;
  bool FIsDerived = false;
};

class TIntrinsicEnumerationFromPropertyDeclaration : public TIPEnumerationDeclaration, public IFromPropertyDeclaration {
  QVX_IP_DECLARATION(TIntrinsicEnumerationFromPropertyDeclaration, TIPEnumerationDeclaration)

public:
  TIntrinsicEnumerationFromPropertyDeclaration() = default;
  TIntrinsicEnumerationFromPropertyDeclaration(const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo,
                                               const std::string& APropertyName,
                                               const TQvxIntrinsicPropertyClass* APropClass,
                                               TQvxIntrinsicPropertyConfig AConfig,
                                               const std::vector<std::string>& AEnumerationStrings, bool AIsDerived,
                                               const std::string& ACaption);

  const TClassTypeInfo* PropertyTypeInfo() const override { return FTypeInfo; }
  const std::string& PropertyName() const override { return FPropertyName; }
  bool IsDerived() const override { return FIsDerived; }
  void SetIsDerived(bool AValue) { FIsDerived = AValue; }
  const std::string& EnumeratorName() const { return FEnumName; }
  void SetEnumeratorName(const std::string& AValue) { FEnumName = AValue; }

  // A property of the class registered for EnumeratorName (EListError "Item not
  // found" when none is).
  QvxPtr<TQvxIntrinsicProperty> CreateInstanceOfProperty(TQvxObservableObject* AOwner) override;
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

private:
  const TClassTypeInfo* FTypeInfo = nullptr;
  std::string FPropertyName;
  bool FIsDerived = false;
  std::string FEnumName;
};

// ---------------------------------------------------------------------------
// Lookups through the property tables

// The name of the first property of the class (own properties first, then
// inherited ones) carrying an intrinsic attribute named exactly AIntrinsicName;
// Exception "Observable object must contain attribute with name %s." when none does.
std::string FindIntrinsicAttributeProperty(const TClassTypeInfo* ATypeInfo, const std::string& AIntrinsicName);
// The value of property APropertyName of AInstance when the property carries an
// intrinsic attribute named AIntrinsicName, else the empty value. An empty value
// read raises Exception "Property %s has incorrect type." unless AAllowEmpty.
TPropertyValue GetIntrinsicAttributePropertyValue(const TClassTypeInfo* ATypeInfo, const TObject* AInstance,
                                                  const std::string& APropertyName, const std::string& AIntrinsicName,
                                                  bool AAllowEmpty);
// Writes AValue when the same lookup finds the attribute; nothing otherwise.
void SetIntrinsicAttributePropertyValue(const TClassTypeInfo* ATypeInfo, TObject* AInstance,
                                        const std::string& APropertyName, const std::string& AIntrinsicName,
                                        const TPropertyValue& AValue);

// The from-property declaration behind a property (null for another declaration).
const IFromPropertyDeclaration* FromPropertyDeclarationOf(const TQvxIntrinsicProperty* AProperty);

namespace intrinsic_from_property_detail {
// Reads the property's class property (empty without a from-property declaration).
TPropertyValue Read(const TQvxIntrinsicProperty* AProperty, bool AAllowEmpty);
void Write(TQvxIntrinsicProperty* AProperty, const TPropertyValue& AValue);
// EIntrinsicPropertyAssignError "Invalid value %d for %s, value from 0 to %d expected".
void CheckEnumerationRange(const TIPEnumeration* AProperty, std::int32_t AValue);
}  // namespace intrinsic_from_property_detail

// ---------------------------------------------------------------------------
// Property classes

class TIPDoubleFromProperty : public TIPDouble {
  QVX_METACLASS(TIPDoubleFromProperty, TIPDouble)

public:
  const TClassTypeInfo* PropertyTypeInfo() const;
  std::string PropertyName() const;
  double GetValue() const override;
  void SetValue(double AValue) override;
  bool GetIsDerived() const override;
  QvxPtr<TQvxObject> CreateRevertBackup() override { return nullptr; }
};

// Marks double properties whose values the project answers in the storage
// system of units.
class TStorageFlagIPDoubleFromProperty : public TIPDoubleFromProperty {
  QVX_METACLASS(TStorageFlagIPDoubleFromProperty, TIPDoubleFromProperty)
};

class TIPIntegerFromProperty : public TIPInteger {
  QVX_METACLASS(TIPIntegerFromProperty, TIPInteger)

public:
  const TClassTypeInfo* PropertyTypeInfo() const;
  std::string PropertyName() const;
  std::int32_t GetValue() const override;
  void SetValue(std::int32_t AValue) override;
  bool GetIsDerived() const override;
  QvxPtr<TQvxObject> CreateRevertBackup() override { return nullptr; }
};

class TIPBooleanFromProperty : public TIPBoolean {
  QVX_METACLASS(TIPBooleanFromProperty, TIPBoolean)

public:
  const TClassTypeInfo* PropertyTypeInfo() const;
  std::string PropertyName() const;
  bool GetValue() const override;
  void SetValue(bool AValue) override;
  bool GetIsDerived() const override;
  QvxPtr<TQvxObject> CreateRevertBackup() override { return nullptr; }
};

class TIPTextFromProperty : public TIPText {
  QVX_METACLASS(TIPTextFromProperty, TIPText)

public:
  const TClassTypeInfo* PropertyTypeInfo() const;
  std::string PropertyName() const;
  std::string GetValue() const override;
  // The text is written as given (the class property decides what it keeps).
  void SetValue(const std::string& AValue) override;
  bool GetIsDerived() const override;
  QvxPtr<TQvxObject> CreateRevertBackup() override { return nullptr; }
};

class TIPQvxObjectFromProperty : public TIPQvxObject {
  QVX_METACLASS(TIPQvxObjectFromProperty, TIPQvxObject)

public:
  const TClassTypeInfo* PropertyTypeInfo() const;
  std::string PropertyName() const;
  // Nil reads without error.
  TQvxObject* GetValue() const override;
  // EInvalidCast "Invalid class typecast" for an object the class property cannot hold.
  void SetValue(TQvxObject* AValue) override;
  bool IsEmpty() const override { return GetValue() == nullptr; }
  bool GetIsDerived() const override;
  QvxPtr<TQvxObject> CreateRevertBackup() override { return nullptr; }
};

// The ordinal of an enumeration class property of type T. Writes outside the
// enumeration's choices are refused like those of any enumeration property.
template <QvxEnum T>
class TIPEnumerationFromProperty : public TIPEnumerationTyped<T> {
public:
  using inherited = TIPEnumerationTyped<T>;
  using TClassMeta = TIPEnumeration::TMetaClassOf<TIPEnumerationFromProperty>;

  static const TClassMeta& StaticClassType() {
    static const TClassMeta meta("TIPEnumerationFromProperty<" + std::string(EnumTraits<T>::typeName) + ">",
                                 &TIPEnumerationTyped<T>::StaticClassType());
    return meta;
  }
  template <class... A>
  static QvxPtr<TIPEnumerationFromProperty> Create(A&&... args) {
    return MetaClassAccess::Downcast<TIPEnumerationFromProperty>(StaticClassType().Create(std::forward<A>(args)...));
  }

  // The type information of T.
  static const TPropertyTypeInfo& EnumerationTypeInfo() { return TPropertyValueTraits<T>::Type(); }
  const TClassTypeInfo* PropertyTypeInfo() const {
    const IFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(this);
    return declaration ? declaration->PropertyTypeInfo() : nullptr;
  }
  std::string PropertyName() const {
    const IFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(this);
    return declaration ? declaration->PropertyName() : std::string();
  }

  std::int32_t GetIntValue() const override {
    const TPropertyValue value = intrinsic_from_property_detail::Read(this, false);
    return value.IsEmpty() ? 0 : value.AsOrdinal();
  }
  void SetIntValue(std::int32_t AValue) override { write(AValue); }
  void SetIntValueUnchecked(std::int32_t AValue) override { write(AValue); }
  bool GetIsDerived() const override {
    const IFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(this);
    return declaration && declaration->IsDerived();
  }
  QvxPtr<TQvxObject> CreateRevertBackup() override { return nullptr; }

protected:
  using TIPEnumerationTyped<T>::TIPEnumerationTyped;
  ~TIPEnumerationFromProperty() override = default;
  friend struct ::qvx::MetaClassAccess;

private:
  void write(std::int32_t AValue) {
    this->CheckOwnerNotReadOnly();
    this->FInitialized = true;
    intrinsic_from_property_detail::CheckEnumerationRange(this, AValue);
    if (AValue == GetIntValue()) return;
    intrinsic_from_property_detail::Write(this, TPropertyValue(&EnumerationTypeInfo(), AValue));
    this->NotifyOwnerOfChange();
  }
};

}  // namespace qvx
