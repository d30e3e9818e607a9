/*
 * Backs intrinsic properties with ordinary class properties of their owner object, reached through
 * run-time type information. A declaration carries the type info, the class property's name and
 * the derived flag, and the property objects look these up through their declaration at each
 * access. A read runs from GetValue through Read to the owner's class property; a write runs from
 * SetValue through WriteIfChanged, which checks, compares, stores and notifies in that order. The
 * link holds only while the class property bears an attribute with the intrinsic property's name:
 * without it reads yield an empty value and writes do nothing.
 */
#include "project/IntrinsicFromProperty.h"

#include "runtime/Format.h"
#include "objects/QvxObservableObject.h"
#include "project/TypeInfoRegisters.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TIntrinsicPropertyAttribute

TIntrinsicPropertyAttribute::TIntrinsicPropertyAttribute(std::string AName, std::string ACaption,
                                                         TQvxIntrinsicPropertyConfig AConfig, bool AIsDerived)
    : FName(std::move(AName)), FCaption(std::move(ACaption)), FConfig(AConfig), FIsDerived(AIsDerived) {
  // Tests the member, not ACaption, which has been moved from by now. With the name "Width" and an
  // empty caption, the caption becomes "Width".
  if (FCaption.empty()) FCaption = FName;
}

// ---------------------------------------------------------------------------
// Declarations

TIntrinsicFromPropertyDeclaration::TIntrinsicFromPropertyDeclaration(const std::string& AIntrinsicPropName,
                                                                     const TClassTypeInfo* ATypeInfo,
                                                                     const std::string& APropertyName,
                                                                     const TQvxIntrinsicPropertyClass* APropClass,
                                                                     TQvxIntrinsicPropertyConfig AConfig,
                                                                     bool AIsDerived, const std::string& ACaption)
    : TQvxIntrinsicPropertyDeclaration(AIntrinsicPropName, APropClass, AConfig, ACaption),
      FTypeInfo(ATypeInfo),
      FPropertyName(APropertyName),
      FIsDerived(AIsDerived) {}

TIntrinsicFromPropertyDeclaration::TIntrinsicFromPropertyDeclaration(
    const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
    const TQvxIntrinsicPropertyClass* APropClass, const TQvxObjectClass* AAssociatedClass,
    TQvxIntrinsicPropertyConfig AConfig, bool AIsDerived, const std::string& ACaption)
    : TQvxIntrinsicPropertyDeclaration(AIntrinsicPropName, APropClass, AAssociatedClass, AConfig, ACaption),
      FTypeInfo(ATypeInfo),
      FPropertyName(APropertyName),
      FIsDerived(AIsDerived) {
  // Set only in this form, which takes an associated class; the constructor above leaves the flag
  // as the base class set it.
  FAllowSubclass = true;
}

void TIntrinsicFromPropertyDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  // The cast is unchecked, so the source must be a declaration of this same class. The type info
  // is copied as a pointer: both declarations then refer to one TClassTypeInfo, which must outlive
  // them.
  const auto* source = static_cast<const TIntrinsicFromPropertyDeclaration*>(ASourceDeclaration);
  FTypeInfo = source->FTypeInfo;
  FPropertyName = source->FPropertyName;
  FIsDerived = source->FIsDerived;
}

bool TIntrinsicFromPropertyDeclaration::IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  const auto* other = static_cast<const TIntrinsicFromPropertyDeclaration*>(AOtherDeclaration);
  // Type info is compared by address and the property name by exact text, so two declarations
  // match only when they point at the same class property of the same type info object.
  return other->FTypeInfo == FTypeInfo && other->FPropertyName == FPropertyName && other->FIsDerived == FIsDerived;
}

TIntrinsicEnumerationFromPropertyDeclaration::TIntrinsicEnumerationFromPropertyDeclaration(
    const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
    const TQvxIntrinsicPropertyClass* APropClass, TQvxIntrinsicPropertyConfig AConfig,
    const std::vector<std::string>& AEnumerationStrings, bool AIsDerived, const std::string& ACaption)
    : TIPEnumerationDeclaration(AIntrinsicPropName, APropClass, AConfig, AEnumerationStrings, ACaption),
      FTypeInfo(ATypeInfo),
      FPropertyName(APropertyName),
      FIsDerived(AIsDerived) {}

QvxPtr<TQvxIntrinsicProperty> TIntrinsicEnumerationFromPropertyDeclaration::CreateInstanceOfProperty(
    TQvxObservableObject* AOwner) {
  // The class to instantiate is looked up by FEnumName at each call, not taken from the APropClass
  // given to the constructor. FEnumName therefore has to be in place before the first property is
  // created. The new property receives this declaration, through which it later finds its class
  // property.
  const TQvxIntrinsicPropertyClass* propertyClass = TypeInfoRegisters::GetEnumerationClass(FEnumName);
  return MetaClassAccess::Downcast<TQvxIntrinsicProperty>(propertyClass->Create(AOwner, this));
}

void TIntrinsicEnumerationFromPropertyDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  const auto* source = static_cast<const TIntrinsicEnumerationFromPropertyDeclaration*>(ASourceDeclaration);
  FTypeInfo = source->FTypeInfo;
  FPropertyName = source->FPropertyName;
  FIsDerived = source->FIsDerived;
  // The name has to travel with the other fields, because CreateInstanceOfProperty picks the
  // property class by it.
  FEnumName = source->FEnumName;
}

bool TIntrinsicEnumerationFromPropertyDeclaration::IsIdentical(
    const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  const auto* other = static_cast<const TIntrinsicEnumerationFromPropertyDeclaration*>(AOtherDeclaration);
  return other->FTypeInfo == FTypeInfo && other->FPropertyName == FPropertyName && other->FIsDerived == FIsDerived &&
         other->FEnumName == FEnumName;
}

// ---------------------------------------------------------------------------
// Lookups

namespace intrinsic_from_property_detail {

// Returns the first intrinsic attribute whose name matches exactly, including case. Attributes of
// other kinds are skipped by the cast, so a property may carry several attributes, even several
// intrinsic ones with different names. The result still belongs to the class property and must not
// be deleted.
const TIntrinsicPropertyAttribute* FindAttributeNamed(const TClassPropertyInfo& AProperty,
                                                      const std::string& AIntrinsicName) {
  for (const TCustomAttributePtr& attribute : AProperty.Attributes())
    if (const auto* intrinsic = dynamic_cast<const TIntrinsicPropertyAttribute*>(attribute.get()))
      if (intrinsic->Name() == AIntrinsicName) return intrinsic;
  return nullptr;
}

// The class property when it carries the attribute, else null.
const TClassPropertyInfo* FindTaggedProperty(const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
                                             const std::string& AIntrinsicName) {
  if (!ATypeInfo) return nullptr;
  const TClassPropertyInfo* property = ATypeInfo->GetProperty(APropertyName);
  // Finding the property by name is not enough: it must also bear the attribute for this intrinsic
  // name. Removing or renaming the attribute thus cuts the link, although the class property still
  // exists.
  if (!property || !FindAttributeNamed(*property, AIntrinsicName)) return nullptr;
  return property;
}

TPropertyValue Read(const TQvxIntrinsicProperty* AProperty, bool AAllowEmpty) {
  const IFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(AProperty);
  // Without a suitable declaration the result is empty whatever AAllowEmpty says; that flag
  // matters only once a tagged class property has been found.
  if (!declaration) return TPropertyValue();
  return GetIntrinsicAttributePropertyValue(declaration->PropertyTypeInfo(), AProperty->Owner(),
                                            declaration->PropertyName(), AProperty->GetName(), AAllowEmpty);
}

void Write(TQvxIntrinsicProperty* AProperty, const TPropertyValue& AValue) {
  const IFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(AProperty);
  if (!declaration) return;
  SetIntrinsicAttributePropertyValue(declaration->PropertyTypeInfo(), AProperty->Owner(), declaration->PropertyName(),
                                     AProperty->GetName(), AValue);
}

void CheckEnumerationRange(const TIPEnumeration* AProperty, std::int32_t AValue) {
  const int count = AProperty->EnumerationCount();
  // Valid values run from 0 to count - 1. With three enumeration strings 2 passes, while 3 raises
  // "value from 0 to 2 expected"; with no strings every value is refused.
  if (AValue < 0 || AValue >= count)
    throw EIntrinsicPropertyAssignError(
        Format("Invalid value %d for %s, value from 0 to %d expected", {AValue, AProperty->GetName(), count - 1}));
}

// The change protocol of the scalar kinds.
template <class P, class V>
void WriteIfChanged(P* AProperty, const V& ACurrent, const V& ANew, const TPropertyValue& AValue) {
  // Comes before the comparison, so the read-only check is made even when the assigned value
  // equals the current one.
  AProperty->CheckOwnerNotReadOnly();
  // An equal value ends here, with no write and no notification. For doubles the comparison is
  // exact: a tiny rounding difference counts as a change, and NaN, never equal to itself, is
  // written and notified each time.
  if (ACurrent == ANew) return;
  Write(AProperty, AValue);
  // Must follow the write, so that whoever reacts to the notification reads the new value from the
  // class property.
  AProperty->NotifyOwnerOfChange();
}

}  // namespace intrinsic_from_property_detail

// Works in the opposite direction to FindTaggedProperty: from the intrinsic name to the class
// property bearing it. If several bear it, the first in GetProperties order wins. Null type info
// raises the same exception as a missing attribute.
std::string FindIntrinsicAttributeProperty(const TClassTypeInfo* ATypeInfo, const std::string& AIntrinsicName) {
  if (ATypeInfo)
    for (const TClassPropertyInfo* property : ATypeInfo->GetProperties())
      if (intrinsic_from_property_detail::FindAttributeNamed(*property, AIntrinsicName)) return property->Name();
  throw Exception(Format("Observable object must contain attribute with name %s.", {AIntrinsicName}));
}

TPropertyValue GetIntrinsicAttributePropertyValue(const TClassTypeInfo* ATypeInfo, const TObject* AInstance,
                                                  const std::string& APropertyName, const std::string& AIntrinsicName,
                                                  bool AAllowEmpty) {
  const TClassPropertyInfo* property =
      intrinsic_from_property_detail::FindTaggedProperty(ATypeInfo, APropertyName, AIntrinsicName);
  // A missing or untagged property gives an empty value without an exception, even when
  // AAllowEmpty is false.
  if (!property) return TPropertyValue();
  TPropertyValue result = property->GetValue(AInstance);
  // Raised only for a tagged property whose value came back empty. The message names the intrinsic
  // property, not the class property that was read.
  if (result.IsEmpty() && !AAllowEmpty) throw Exception(Format("Property %s has incorrect type.", {AIntrinsicName}));
  return result;
}

void SetIntrinsicAttributePropertyValue(const TClassTypeInfo* ATypeInfo, TObject* AInstance,
                                        const std::string& APropertyName, const std::string& AIntrinsicName,
                                        const TPropertyValue& AValue) {
  const TClassPropertyInfo* property =
      intrinsic_from_property_detail::FindTaggedProperty(ATypeInfo, APropertyName, AIntrinsicName);
  // With no tagged property the value is dropped silently; the caller gets no sign of it.
  if (property) property->SetValue(AInstance, AValue);
}

const IFromPropertyDeclaration* FromPropertyDeclarationOf(const TQvxIntrinsicProperty* AProperty) {
  // A null property and a declaration that does not implement the interface both give null, so
  // callers need just one test.
  return AProperty ? dynamic_cast<const IFromPropertyDeclaration*>(AProperty->Declaration()) : nullptr;
}

// ---------------------------------------------------------------------------
// Property classes

#define QVX_FROM_PROPERTY_COMMON(Class)                                            \
  const TClassTypeInfo* Class::PropertyTypeInfo() const {                          \
    const IFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(this); \
    return declaration ? declaration->PropertyTypeInfo() : nullptr;                \
  }                                                                                \
  std::string Class::PropertyName() const {                                        \
    const IFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(this); \
    return declaration ? declaration->PropertyName() : std::string();              \
  }                                                                                \
  bool Class::GetIsDerived() const {                                               \
    const IFromPropertyDeclaration* declaration = FromPropertyDeclarationOf(this); \
    return declaration && declaration->IsDerived();                                \
  }

// Each use defines the same three methods for one class, all forwarding to the declaration.
// Without a suitable one they answer null, an empty name and false.
QVX_FROM_PROPERTY_COMMON(TIPDoubleFromProperty)
QVX_FROM_PROPERTY_COMMON(TIPIntegerFromProperty)
QVX_FROM_PROPERTY_COMMON(TIPBooleanFromProperty)
QVX_FROM_PROPERTY_COMMON(TIPTextFromProperty)
QVX_FROM_PROPERTY_COMMON(TIPQvxObjectFromProperty)
#undef QVX_FROM_PROPERTY_COMMON

double TIPDoubleFromProperty::GetValue() const {
  // Passing false makes a tagged property with an empty value raise instead of reading as zero.
  // The 0.0 below is left for a missing declaration or attribute.
  const TPropertyValue value = intrinsic_from_property_detail::Read(this, false);
  return value.IsEmpty() ? 0.0 : value.AsDouble();
}

void TIPDoubleFromProperty::SetValue(double AValue) {
  // Set before anything can fail or return early, so the property counts as initialized even when
  // the value is unchanged or the assignment raises.
  FInitialized = true;
  // GetValue is evaluated as an argument, hence before the read-only check. Going from 2.5 to 4.0
  // writes and notifies once; assigning 4.0 again does neither.
  intrinsic_from_property_detail::WriteIfChanged(this, GetValue(), AValue,
                                                 TPropertyValueTraits<double>::ToValue(AValue));
}

std::int32_t TIPIntegerFromProperty::GetValue() const {
  const TPropertyValue value = intrinsic_from_property_detail::Read(this, false);
  return value.IsEmpty() ? 0 : value.AsInteger();
}

void TIPIntegerFromProperty::SetValue(std::int32_t AValue) {
  FInitialized = true;
  intrinsic_from_property_detail::WriteIfChanged(this, GetValue(), AValue,
                                                 TPropertyValueTraits<std::int32_t>::ToValue(AValue));
}

bool TIPBooleanFromProperty::GetValue() const {
  const TPropertyValue value = intrinsic_from_property_detail::Read(this, false);
  return value.IsEmpty() ? false : value.AsBoolean();
}

void TIPBooleanFromProperty::SetValue(bool AValue) {
  FInitialized = true;
  intrinsic_from_property_detail::WriteIfChanged(this, GetValue(), AValue, TPropertyValueTraits<bool>::ToValue(AValue));
}

std::string TIPTextFromProperty::GetValue() const {
  const TPropertyValue value = intrinsic_from_property_detail::Read(this, false);
  return value.IsEmpty() ? std::string() : value.AsString();
}

void TIPTextFromProperty::SetValue(const std::string& AValue) {
  FInitialized = true;
  intrinsic_from_property_detail::WriteIfChanged(this, GetValue(), AValue,
                                                 TPropertyValueTraits<std::string>::ToValue(AValue));
}

TQvxObject* TIPQvxObjectFromProperty::GetValue() const {
  // Unlike the scalar kinds, an empty value is accepted here and handed to AsObject instead of
  // raising.
  return intrinsic_from_property_detail::Read(this, true).AsObject();
}

void TIPQvxObjectFromProperty::SetValue(TQvxObject* AValue) {
  FInitialized = true;
  // The comparison is between pointers: another object with the same content counts as a change,
  // while assigning the same object again after altering it notifies nobody.
  intrinsic_from_property_detail::WriteIfChanged(this, GetValue(), AValue,
                                                 TPropertyValueTraits<TQvxObject*>::ToValue(AValue));
}

}  // namespace qvx
