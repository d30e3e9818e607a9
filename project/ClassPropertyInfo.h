// Type information of class properties: a class states once, in a table, the
// properties it publishes (name, value type, getter, setter, attached
// attributes), in declaration order. Generic code then lists a class's
// properties, finds one by name, reads its attributes and reads or writes its
// value on an instance without knowing the class.
//
// A class publishes its table through a static ClassTypeInfo():
//
//   const TClassTypeInfo& TPoint3::ClassTypeInfo() {
//     static const TClassTypeInfo info = TClassTypeInfoOf<TPoint3>("TPoint3")
//         .Property("X", &TPoint3::GetX, &TPoint3::SetX, IntrinsicAttribute("X", {}))
//         .Field("Label", &TPoint3::FLabel)
//         .Property("Length", [](const TPoint3& p) { return p.Length(); }, nullptr);
//     return info;
//   }
//
// A getter is a const member function or a callable taking the instance; a
// setter is a member function, a callable taking the instance and the value, or
// nullptr for a property that cannot be written. Values travel as
// TPropertyValue: Booleans, 32-bit integers, doubles, texts, enumeration
// ordinals (QVX_ENUM types) and model objects; properties of other types are
// listed but read as empty and refuse writes.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

// The base of the data attached to a class property.
class TCustomAttribute {
public:
  virtual ~TCustomAttribute() = default;
};
using TCustomAttributePtr = std::shared_ptr<const TCustomAttribute>;

#define QVX_PROPERTY_TYPE_KIND(X) \
  X(ptkUnknown) X(ptkBoolean) X(ptkInteger) X(ptkFloat) X(ptkString) X(ptkEnumeration) X(ptkClass)
QVX_ENUM(TPropertyTypeKind, std::uint8_t, QVX_PROPERTY_TYPE_KIND)
#undef QVX_PROPERTY_TYPE_KIND
using enum TPropertyTypeKind;

// The value type of a class property.
struct TPropertyTypeInfo {
  TPropertyTypeKind Kind = ptkUnknown;
  // "Double", an enumeration's type name, a class's name; empty when unknown.
  std::string Name;
  // The key of per-type registries: "System.Double", "System.Integer",
  // "System.Boolean", "System.string"; other types their name.
  std::string QualifiedName;
  // Class kind: the model-object class when the type is one (else null), and
  // whether it is a strict descendant of TQvxObject.
  const TQvxObjectClass* ObjectClass = nullptr;
  bool IsQvxObjectDescendant = false;
};

// A value read from or written to a class property. Empty when it holds nothing
// or a nil object.
class TPropertyValue {
public:
  using TData = std::variant<std::monostate, bool, std::int32_t, double, std::string, TQvxObject*>;

  TPropertyValue() = default;
  TPropertyValue(const TPropertyTypeInfo* AType, TData AData) : FType(AType), FData(std::move(AData)) {}

  const TPropertyTypeInfo* TypeInfo() const { return FType; }
  bool IsEmpty() const;
  // Each raises EInvalidCast "Invalid class typecast" for a value of another
  // kind; AsDouble also takes an integer, AsObject an empty value (nil).
  bool AsBoolean() const;
  std::int32_t AsInteger() const;
  // The ordinal of an enumeration value (also an integer).
  std::int32_t AsOrdinal() const { return AsInteger(); }
  double AsDouble() const;
  const std::string& AsString() const;
  TQvxObject* AsObject() const;

private:
  const TPropertyTypeInfo* FType = nullptr;
  TData FData;
};

// How values of a C++ type travel as TPropertyValue. Unsupported types read as
// empty and refuse to be written.
template <class V>
struct TPropertyValueTraits {
  static constexpr bool Supported = false;
  static const TPropertyTypeInfo& Type() {
    static const TPropertyTypeInfo info{};
    return info;
  }
};

namespace class_property_detail {
template <class V>
const TPropertyTypeInfo& MakeScalarType(TPropertyTypeKind AKind, const char* AName, const char* AQualifiedName) {
  static const TPropertyTypeInfo info{AKind, AName, AQualifiedName, nullptr, false};
  return info;
}
[[noreturn]] void RaiseInvalidCast();
}  // namespace class_property_detail

template <>
struct TPropertyValueTraits<bool> {
  static constexpr bool Supported = true;
  static const TPropertyTypeInfo& Type() {
    return class_property_detail::MakeScalarType<bool>(ptkBoolean, "Boolean", "System.Boolean");
  }
  static TPropertyValue ToValue(bool AValue) { return {&Type(), AValue}; }
  static bool FromValue(const TPropertyValue& AValue) { return AValue.AsBoolean(); }
};

template <>
struct TPropertyValueTraits<std::int32_t> {
  static constexpr bool Supported = true;
  static const TPropertyTypeInfo& Type() {
    return class_property_detail::MakeScalarType<std::int32_t>(ptkInteger, "Integer", "System.Integer");
  }
  static TPropertyValue ToValue(std::int32_t AValue) { return {&Type(), AValue}; }
  static std::int32_t FromValue(const TPropertyValue& AValue) { return AValue.AsInteger(); }
};

template <>
struct TPropertyValueTraits<double> {
  static constexpr bool Supported = true;
  static const TPropertyTypeInfo& Type() {
    return class_property_detail::MakeScalarType<double>(ptkFloat, "Double", "System.Double");
  }
  static TPropertyValue ToValue(double AValue) { return {&Type(), AValue}; }
  static double FromValue(const TPropertyValue& AValue) { return AValue.AsDouble(); }
};

template <>
struct TPropertyValueTraits<std::string> {
  static constexpr bool Supported = true;
  static const TPropertyTypeInfo& Type() {
    return class_property_detail::MakeScalarType<std::string>(ptkString, "string", "System.string");
  }
  static TPropertyValue ToValue(const std::string& AValue) { return {&Type(), AValue}; }
  static std::string FromValue(const TPropertyValue& AValue) { return AValue.AsString(); }
};

template <QvxEnum E>
struct TPropertyValueTraits<E> {
  static constexpr bool Supported = true;
  static const TPropertyTypeInfo& Type() {
    static const TPropertyTypeInfo info{ptkEnumeration, std::string(EnumTraits<E>::typeName),
                                        std::string(EnumTraits<E>::typeName), nullptr, false};
    return info;
  }
  static TPropertyValue ToValue(E AValue) {
    return {&Type(), static_cast<std::int32_t>(static_cast<std::underlying_type_t<E>>(AValue))};
  }
  // The ordinal as it is, cut to the enumeration's size (no range check).
  static E FromValue(const TPropertyValue& AValue) {
    return static_cast<E>(static_cast<std::underlying_type_t<E>>(AValue.AsOrdinal()));
  }
};

// Pointers to model-object classes.
template <class C>
  requires std::derived_from<C, TQvxObject>
struct TPropertyValueTraits<C*> {
  static constexpr bool Supported = true;
  static const TPropertyTypeInfo& Type() {
    static const TPropertyTypeInfo info = [] {
      const TQvxObjectClass& cls = C::StaticClassType();
      return TPropertyTypeInfo{ptkClass, cls.ClassName(), cls.ClassName(), &cls, !std::is_same_v<C, TQvxObject>};
    }();
    return info;
  }
  static TPropertyValue ToValue(C* AValue) { return {&Type(), static_cast<TQvxObject*>(AValue)}; }
  // Nil for an empty value; EInvalidCast for an object of another class.
  static C* FromValue(const TPropertyValue& AValue) {
    TQvxObject* object = AValue.AsObject();
    if (!object) return nullptr;
    C* result = dynamic_cast<C*>(object);
    if (!result) class_property_detail::RaiseInvalidCast();
    return result;
  }
};

class TClassPropertyInfo {
public:
  using TGetter = std::function<TPropertyValue(const TObject& AInstance)>;
  using TSetter = std::function<void(TObject& AInstance, const TPropertyValue& AValue)>;

  TClassPropertyInfo(std::string AName, const TPropertyTypeInfo* AType, TGetter AGetter, TSetter ASetter,
                     std::vector<TCustomAttributePtr> AAttributes)
      : FName(std::move(AName)),
        FType(AType),
        FGetter(std::move(AGetter)),
        FSetter(std::move(ASetter)),
        FAttributes(std::move(AAttributes)) {}

  const std::string& Name() const { return FName; }
  const TPropertyTypeInfo& PropertyType() const { return *FType; }
  const std::vector<TCustomAttributePtr>& Attributes() const { return FAttributes; }
  bool IsWritable() const { return static_cast<bool>(FSetter); }

  // The first attached attribute of class A (or a descendant), or null.
  template <class A>
  const A* FindAttribute() const {
    for (const TCustomAttributePtr& attribute : FAttributes)
      if (const auto* found = dynamic_cast<const A*>(attribute.get())) return found;
    return nullptr;
  }

  // EArgumentNilException without an instance; EInvalidCast for an instance of
  // another class.
  TPropertyValue GetValue(const TObject* AInstance) const;
  // Also EInvalidOperation "Property %s is read-only" without a setter, and
  // EInvalidCast for a value of another kind.
  void SetValue(TObject* AInstance, const TPropertyValue& AValue) const;

private:
  std::string FName;
  const TPropertyTypeInfo* FType = nullptr;
  TGetter FGetter;
  TSetter FSetter;
  std::vector<TCustomAttributePtr> FAttributes;
};

class TClassTypeInfo {
public:
  explicit TClassTypeInfo(std::string AName, const TClassTypeInfo* AParent = nullptr)
      : FName(std::move(AName)), FParent(AParent) {}

  const std::string& Name() const { return FName; }
  const TClassTypeInfo* Parent() const { return FParent; }
  // The class's own properties, in declaration order.
  const std::vector<TClassPropertyInfo>& DeclaredProperties() const { return FProperties; }
  // The own properties, then those of the parent's table, and so on.
  std::vector<const TClassPropertyInfo*> GetProperties() const;
  // The first of GetProperties whose name equals AName without regard to ASCII
  // case; null when none.
  const TClassPropertyInfo* GetProperty(std::string_view AName) const;
  // True for this table or one of its parents.
  bool InheritsFrom(const TClassTypeInfo* AOther) const;

protected:
  // Exception "Class %s declares property %s twice" for a second property of one name.
  void addProperty(TClassPropertyInfo AProperty);

private:
  std::string FName;
  const TClassTypeInfo* FParent = nullptr;
  std::vector<TClassPropertyInfo> FProperties;
};

// The builder of class C's table.
template <class C>
class TClassTypeInfoOf : public TClassTypeInfo {
public:
  using TClassTypeInfo::TClassTypeInfo;

  template <class G, class S, class... A>
  TClassTypeInfoOf& Property(std::string AName, G AGetter, S ASetter, A... AAttributes) {
    using V = std::remove_cvref_t<decltype(invokeGetter(AGetter, std::declval<const C&>()))>;
    using Traits = TPropertyValueTraits<V>;
    TClassPropertyInfo::TGetter getter = [AGetter](const TObject& AInstance) -> TPropertyValue {
      if constexpr (Traits::Supported) {
        return Traits::ToValue(invokeGetter(AGetter, instanceOf(AInstance)));
      } else {
        (void)AGetter;
        return TPropertyValue();
      }
    };
    TClassPropertyInfo::TSetter setter;
    if constexpr (!std::is_null_pointer_v<S>) {
      setter = [ASetter](TObject& AInstance, const TPropertyValue& AValue) {
        if constexpr (Traits::Supported) {
          invokeSetter(ASetter, instanceOf(AInstance), Traits::FromValue(AValue));
        } else {
          (void)ASetter;
          class_property_detail::RaiseInvalidCast();
        }
      };
    }
    addProperty(TClassPropertyInfo(std::move(AName), &Traits::Type(), std::move(getter), std::move(setter),
                                   {TCustomAttributePtr(std::move(AAttributes))...}));
    return *this;
  }

  // A property read and written straight from a field.
  template <class V, class... A>
  TClassTypeInfoOf& Field(std::string AName, V C::*AField, A... AAttributes) {
    return Property(
        std::move(AName), [AField](const C& AInstance) -> const V& { return AInstance.*AField; },
        [AField](C& AInstance, V AValue) { AInstance.*AField = std::move(AValue); }, std::move(AAttributes)...);
  }

private:
  template <class G>
  static decltype(auto) invokeGetter(const G& AGetter, const C& AInstance) {
    if constexpr (std::is_member_function_pointer_v<G>) return (AInstance.*AGetter)();
    else return AGetter(AInstance);
  }
  template <class S, class V>
  static void invokeSetter(const S& ASetter, C& AInstance, V&& AValue) {
    if constexpr (std::is_member_function_pointer_v<S>) (AInstance.*ASetter)(std::forward<V>(AValue));
    else ASetter(AInstance, std::forward<V>(AValue));
  }
  static const C& instanceOf(const TObject& AInstance) {
    const C* instance = dynamic_cast<const C*>(&AInstance);
    if (!instance) class_property_detail::RaiseInvalidCast();
    return *instance;
  }
  static C& instanceOf(TObject& AInstance) {
    C* instance = dynamic_cast<C*>(&AInstance);
    if (!instance) class_property_detail::RaiseInvalidCast();
    return *instance;
  }
};

// Classes that publish a property table.
template <class T>
concept HasClassTypeInfo = requires {
  { T::ClassTypeInfo() } -> std::same_as<const TClassTypeInfo&>;
};

}  // namespace qvx
