#include "objects/IntrinsicPropertyTools.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/NumberFormat.h"
#include "core/VarRecUtils.h"
#include "runtime/Dictionary.h"
#include "runtime/Format.h"
#include "objects/IPAliases.h"
#include "objects/IPUserDefinedParameter.h"
#include "objects/ObjectAccessorSystemOfUnitsHelper.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TValue

const TValue& TValue::GetArrayElement(int AIndex) const {
  const std::vector<TValue>& values = array();
  if (AIndex < 0 || AIndex >= static_cast<int>(values.size()))
    throw ERangeError(Format("Array index %d out of bounds", {AIndex}));
  return values[static_cast<std::size_t>(AIndex)];
}

TVarRec TValue::AsVarRec() const {
  switch (FKind) {
    case tvkEmpty: return TVarRec(nullptr);
    case tvkBoolean: return TVarRec(AsBoolean());
    case tvkInteger: {
      const std::int64_t value = AsInteger();
      if (value >= INT32_MIN && value <= INT32_MAX) return TVarRec(static_cast<std::int32_t>(value));
      return TVarRec(value);
    }
    case tvkDouble: return TVarRec(AsDouble());
    case tvkString: return TVarRec(AsString());
    case tvkObject: return VarRecFromObject(AsObject());
    case tvkStream: return TVarRec(static_cast<const void*>(AsStream()));
    default: raiseCast();
  }
}

void TValue::raiseCast() { throw EInvalidCast("Invalid class typecast"); }

// ---------------------------------------------------------------------------
// The getter registry

namespace intrinsic_property_tools_detail {

using TGetterRegistry = TDictionary<const ClassInfo*, TTValueGetter>;

// Filled at unit start and read afterwards.
TGetterRegistry& Getters() {
  static TGetterRegistry getters;
  return getters;
}

// The getter of the property's class or of its nearest registered ancestor
// below the property base; raises when there is none.
const TTValueGetter& FindGetter(TQvxIntrinsicProperty* AIntrinsicProperty) {
  if (!AIntrinsicProperty) throw EArgumentNilException("Cannot get the value of a missing intrinsic property");
  const ClassInfo* root = &TQvxIntrinsicProperty::StaticClassType();
  for (const ClassInfo* cls = &AIntrinsicProperty->ClassType(); cls && cls != root; cls = cls->ClassParent())
    if (const TTValueGetter* getter = Getters().Find(cls)) return *getter;
  throw EIntrinsicPropertyToolsException(
      Format("Unable to get the value of intrinsic property %s of type %s as TValue!. The TValue getter for this "
             "type or its ancesstor(s) is not registered!",
             {AIntrinsicProperty->GetName(), AIntrinsicProperty->ClassName()}));
}

TValueRelationship CompareDoubles(double ALeft, double ARight, double ADoubleTolerance) {
  const bool leftNaN = std::isnan(ALeft);
  const bool rightNaN = std::isnan(ARight);
  if (leftNaN || rightNaN) return leftNaN == rightNaN ? 0 : (leftNaN ? 1 : -1);
  const double tolerance = ADoubleTolerance != 0.0
                               ? ADoubleTolerance
                               : std::max(std::min(std::fabs(ALeft), std::fabs(ARight)) * 1e-12, 1e-12);
  if (std::fabs(ALeft - ARight) <= tolerance) return 0;
  if (ALeft < ARight) return -1;
  return ALeft > ARight ? 1 : 0;  // equal infinities
}

bool IsNumber(const TValue& AValue) { return AValue.Kind() == tvkDouble || AValue.Kind() == tvkInteger; }

double NumberAsDouble(const TValue& AValue) {
  return AValue.Kind() == tvkDouble ? AValue.AsDouble() : static_cast<double>(AValue.AsInteger());
}

// A table value as command text: numbers in the invariant form, so that the
// command reads the same under every locale.
std::string ValueAsCommandText(const TValue& AValue) {
  switch (AValue.Kind()) {
    case tvkEmpty: return std::string();
    case tvkBoolean: return AValue.AsBoolean() ? "True" : "False";
    case tvkInteger: return IntToStr(AValue.AsInteger());
    case tvkDouble: return FloatToStrInvariant(AValue.AsDouble());
    case tvkString: return AValue.AsString();
    case tvkObject: {
      const auto* object = CachedDynamicCast<const TQvxObject>(AValue.AsObject());
      return object ? object->Name() : std::string();
    }
    case tvkValue: return ValueAsCommandText(AValue.AsValue());
    default: return VarRecAsString(AValue.AsVarRec(), false);
  }
}

template <class P, class F>
TTValueGetterFuncRef Getter(F AFunc) {
  return [AFunc](TQvxIntrinsicProperty* AProperty) { return AFunc(static_cast<P*>(AProperty)); };
}

}  // namespace intrinsic_property_tools_detail

void TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
    std::initializer_list<const TQvxIntrinsicPropertyClass*> AClasses, const TTValueGetterFuncRef& ATValueGetterFunc,
    const TValue& ADefaultTValue) {
  for (const TQvxIntrinsicPropertyClass* cls : AClasses)
    intrinsic_property_tools_detail::Getters().Add(cls, TTValueGetter{ATValueGetterFunc, ADefaultTValue});
}

void TIntrinsicPropertyTools::UnregisterTValueGetterFunctionForClasses(
    std::initializer_list<const TQvxIntrinsicPropertyClass*> AClasses) {
  for (const TQvxIntrinsicPropertyClass* cls : AClasses) intrinsic_property_tools_detail::Getters().Remove(cls);
}

void TIntrinsicPropertyTools::ClearGetters() { intrinsic_property_tools_detail::Getters().Clear(); }

TValue TIntrinsicPropertyTools::GetValueAsTValue(TQvxIntrinsicProperty* AIntrinsicProperty) {
  return intrinsic_property_tools_detail::FindGetter(AIntrinsicProperty).ValueGetter(AIntrinsicProperty);
}

TValue TIntrinsicPropertyTools::GetDefaultValueAsTValue(TQvxIntrinsicProperty* AIntrinsicProperty) {
  return intrinsic_property_tools_detail::FindGetter(AIntrinsicProperty).DefaultValue;
}

// ---------------------------------------------------------------------------
// Comparing

TValueRelationship TIntrinsicPropertyTools::CompareIPValue(TQvxIntrinsicProperty* AIntrinsicProperty,
                                                           const TValue& AValue, double ADoubleTolerance) {
  const TValue value = GetValueAsTValue(AIntrinsicProperty);
  if (!value.IsSameType(AValue)) throw Exception("Type mismatch between IP values");
  return CompareTValues(value, AValue, ADoubleTolerance);
}

TValueRelationship TIntrinsicPropertyTools::CompareTValues(const TValue& ALeft, const TValue& ARight,
                                                           double ADoubleTolerance) {
  using namespace intrinsic_property_tools_detail;
  if (ALeft.IsArray() != ARight.IsArray()) throw Exception("Cannot compare arrays to non-arrays.");
  if (ALeft.Kind() == tvkValue)
    return CompareTValues(ALeft.AsValue(), ARight.Kind() == tvkValue ? ARight.AsValue() : ARight, ADoubleTolerance);
  if (ALeft.IsArray()) {
    const int leftLength = ALeft.GetArrayLength();
    const int rightLength = ARight.GetArrayLength();
    if (leftLength != rightLength) return leftLength < rightLength ? -1 : 1;
    for (int i = 0; i < leftLength; ++i) {
      const TValueRelationship result =
          CompareTValues(ALeft.GetArrayElement(i), ARight.GetArrayElement(i), ADoubleTolerance);
      if (result != 0) return result;
    }
    return 0;
  }
  if (IsNumber(ALeft) && IsNumber(ARight) && (ALeft.Kind() == tvkDouble || ARight.Kind() == tvkDouble))
    return CompareDoubles(NumberAsDouble(ALeft), NumberAsDouble(ARight), ADoubleTolerance);
  if (ALeft.Kind() == tvkInteger && ARight.Kind() == tvkInteger) {
    const std::int64_t l = ALeft.AsInteger(), r = ARight.AsInteger();
    return l < r ? -1 : (l > r ? 1 : 0);
  }
  // Nothing orders first; references (objects and streams) compare by identity.
  if (ALeft.IsEmpty() || ARight.IsEmpty()) return (ALeft.IsEmpty() ? 0 : 1) - (ARight.IsEmpty() ? 0 : 1);
  if (ALeft.Kind() == tvkStream && ARight.Kind() == tvkStream) {
    const TStream* l = ALeft.AsStream();
    const TStream* r = ARight.AsStream();
    if (!l || !r) return (l ? 1 : 0) - (r ? 1 : 0);
    return l == r ? 0 : (std::less<const TStream*>()(l, r) ? -1 : 1);
  }
  return CompareVarRecs(ALeft.AsVarRec(), ARight.AsVarRec());
}

// ---------------------------------------------------------------------------
// Positions and roots

int TIntrinsicPropertyTools::GetIndexInOwner(TQvxIntrinsicProperty* AIntrinsicProperty, bool ACountUnpublishedIPs) {
  if (!AIntrinsicProperty || AIntrinsicProperty->IsFreedOrBeingDestroyed()) return -1;
  TQvxObservableObject* owner = AIntrinsicProperty->Owner();
  if (!owner || owner->IsFreedOrBeingDestroyed()) return -1;
  const bool lookingForUnpublished = !AIntrinsicProperty->IsPublished();
  int counter = 0;
  const int count = owner->GetIntrinsicPropertiesCount();
  for (int i = 0; i < count; ++i) {
    TQvxIntrinsicProperty* property = owner->GetIntrinsicProperty(i);
    if (property == AIntrinsicProperty) return counter;
    if (ACountUnpublishedIPs || lookingForUnpublished || (property && property->IsPublished())) ++counter;
  }
  return -1;
}

TQvxObservableObject* TIntrinsicPropertyTools::GetRootObject(TQvxParentableObject* AChildObject) {
  if (!AChildObject) return nullptr;
  std::vector<const TQvxObject*> visited{AChildObject};
  TQvxObservableObject* parent = AChildObject->GetParent();
  while (parent) {
    auto* parentable = CachedDynamicCast<TQvxParentableObject>(parent);
    if (!parentable) return parent;
    if (std::find(visited.begin(), visited.end(), parentable) != visited.end()) return nullptr;
    visited.push_back(parentable);
    parent = parentable->GetParent();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Command arguments

void TIntrinsicPropertyTools::AppendIPValueToVarRecArray(TQvxIntrinsicProperty* AIntrinsicProperty,
                                                         TConstArray& AParameterArray) {
  if (!AIntrinsicProperty) throw EArgumentNilException("Cannot append the value of a missing intrinsic property");
  // A table: its name and all its values as one list text, or nothing when empty.
  if (const auto* table = CachedDynamicCast<const TIPAdvancedTable>(AIntrinsicProperty)) {
    if (table->RowCount() <= 0 || table->ColCount() <= 0) return;
    const std::vector<TValue> values = TIPAdvancedTableHelper::GetTablePresentationValues(
        table, TObjectAccessorSystemOfUnitsHelper::GetDefaultOASystemOfUnits());
    if (values.empty()) return;
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) joined += ", ";
      joined += intrinsic_property_tools_detail::ValueAsCommandText(values[i]);
    }
    AppendStringToConstArray(TIPAliases::GetMasterNameOf(AIntrinsicProperty), AParameterArray);
    AppendStringToConstArray(Format("[%s]", {joined}), AParameterArray);
    return;
  }
  AppendStringToConstArray(TIPAliases::GetMasterNameOf(AIntrinsicProperty), AParameterArray);
  if (auto* withUnit = CachedDynamicCast<TIPDoubleWithUnit>(AIntrinsicProperty))
    AppendDoubleToConstArray(
        withUnit->GetPresentationValue(TObjectAccessorSystemOfUnitsHelper::GetDefaultOASystemOfUnits()),
        AParameterArray);
  else if (auto* number = CachedDynamicCast<TIPDouble>(AIntrinsicProperty))
    AppendDoubleToConstArray(number->GetValue(), AParameterArray);
  else if (auto* integer = CachedDynamicCast<TIPInteger>(AIntrinsicProperty))  // colours too
    AppendIntegerToConstArray(integer->GetValue(), AParameterArray);
  else if (auto* boolean = CachedDynamicCast<TIPBoolean>(AIntrinsicProperty))
    AppendBooleanToConstArray(boolean->GetValue(), AParameterArray);
  else if (auto* text = CachedDynamicCast<TIPText>(AIntrinsicProperty))
    AppendStringToConstArray(text->GetValue(), AParameterArray);
  else if (auto* enumeration = CachedDynamicCast<TIPEnumeration>(AIntrinsicProperty))
    AppendStringToConstArray(enumeration->GetStrValueOriginal(), AParameterArray);
  else
    throw EIntrinsicPropertyToolsException(
        Format("Unable to save the value of intrinsic property %s", {AIntrinsicProperty->GetName()}));
}

// ---------------------------------------------------------------------------

void InitializeIntrinsicPropertyTools() {
  using namespace intrinsic_property_tools_detail;
  TIntrinsicPropertyTools::ClearGetters();
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPDouble::StaticClassType(), &TIPDoubleWithUnit::StaticClassType(),
       &TIPDoubleWithUnitDerived::StaticClassType(), &TIPDoubleWithUnit_DerivedExternal::StaticClassType(),
       &TIPUserDefinedParameter::StaticClassType(), &TIPUserDefinedParameter_DerivedExternal::StaticClassType()},
      Getter<TIPDouble>([](TIPDouble* p) { return TValue::FromDouble(p->GetValue()); }), TValue::FromDouble(0.0));
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPBoolean::StaticClassType(), &TIPBoolean_DerivedExternal::StaticClassType()},
      Getter<TIPBoolean>([](TIPBoolean* p) { return TValue::FromBoolean(p->GetValue()); }), TValue::FromBoolean(false));
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPText::StaticClassType(), &TIPLargeText::StaticClassType(), &TIPFreeText::StaticClassType(),
       &TIPName::StaticClassType(), &TIPPassword::StaticClassType(), &TIPCaption::StaticClassType(),
       &TIPFormattedText::StaticClassType(), &TIPText_DerivedExternal::StaticClassType()},
      Getter<TIPText>([](TIPText* p) { return TValue::FromString(p->GetValue()); }), TValue::FromString(""));
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPInteger::StaticClassType(), &TIPInteger_DerivedExternal::StaticClassType(), &TIPColor::StaticClassType(),
       &TIPColor_DerivedExternal::StaticClassType()},
      Getter<TIPInteger>([](TIPInteger* p) { return TValue::FromInteger(p->GetValue()); }), TValue::FromInteger(0));
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPEnumeration::StaticClassType(), &TIPEnumeration_DerivedExternal::StaticClassType(),
       &TIPClassEnum::StaticClassType()},
      Getter<TIPEnumeration>([](TIPEnumeration* p) { return TValue::FromInteger(p->GetIntValue()); }),
      TValue::FromInteger(0));
  // A table reads as the array of its cells' values, row by row.
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPAdvancedTable::StaticClassType()}, Getter<TIPAdvancedTable>([](TIPAdvancedTable* p) {
        return TValue::FromArray(TIPAdvancedTableHelper::GetTableValuesAsTValueArray(p));
      }),
      TValue::FromArray({TValue::FromInteger(0)}));
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPSystemOfUnits_DerivedExternal::StaticClassType()},
      Getter<TIPSystemOfUnits>([](TIPSystemOfUnits* p) { return TValue::FromObject(p->GetValue()); }),
      TValue::FromObject(nullptr));
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPQvxObject::StaticClassType()},
      Getter<TIPQvxObject>([](TIPQvxObject* p) { return TValue::FromObject(p->GetValue()); }),
      TValue::FromObject(nullptr));
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPBlob::StaticClassType()}, Getter<TIPBlob>([](TIPBlob* p) { return TValue::FromStream(p->GetValue()); }),
      TValue::FromStream(nullptr));
}

void FinalizeIntrinsicPropertyTools() { TIntrinsicPropertyTools::ClearGetters(); }

}  // namespace qvx
