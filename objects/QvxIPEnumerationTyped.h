// Enumeration properties bound to a C++ enumeration T (declared with QVX_ENUM):
// code reads and writes the choice as a value of T, while users, commands and
// storage keep seeing the declared strings. The index is T's ordinal, so the
// declared strings must be listed in the order of T's values.
//
//   class TPhase : public TQvxObservableObject { ...
//     list->Add(std::make_unique<TIPEnumerationDeclaration>(
//         "Drainage", &TIPEnumerationTyped<TDrainageType>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
//         std::vector<std::string>{"Drained", "Undrained A", "Undrained B"}, "Drainage type"));
//
// The value goes through the virtual integer getter and setter of
// TIPEnumeration, so a descendant that keeps the value elsewhere overrides those
// two only.
#pragma once

#include "core/CachedCast.h"
#include <cstdint>
#include <string>
#include <type_traits>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "objects/QvxIPEnumerations.h"

namespace qvx {

// The conversions between an enumeration value and its ordinal, for ordinal
// types of 1, 2 or 4 bytes; other sizes raise Exception "Unexpected result size
// while retrieving enumeration value: %d" / "Unexpected value size while setting
// enumeration: %d". No range check: the ordinal is taken as it is (cut to T's size).
template <class T>
  requires std::is_enum_v<T>
class TIPEnumerationTypedUtils {
  using Ordinal = std::underlying_type_t<T>;

public:
  static void GetEnumerationValue(std::int32_t AIntValue, T& AValue) {
    if constexpr (sizeof(Ordinal) == 1 || sizeof(Ordinal) == 2 || sizeof(Ordinal) == 4) {
      using Unsigned = std::make_unsigned_t<Ordinal>;
      AValue = static_cast<T>(static_cast<Ordinal>(static_cast<Unsigned>(AIntValue)));
    } else {
      throw Exception(Format("Unexpected result size while retrieving enumeration value: %d",
                             {static_cast<std::int32_t>(sizeof(Ordinal))}));
    }
  }
  static void SetEnumerationValue(T AValue, std::int32_t& AIntValue) {
    if constexpr (sizeof(Ordinal) == 1 || sizeof(Ordinal) == 2) {
      // Ordinals of one and two bytes read as non-negative integers.
      using Unsigned = std::make_unsigned_t<Ordinal>;
      AIntValue = static_cast<std::int32_t>(static_cast<Unsigned>(static_cast<Ordinal>(AValue)));
    } else if constexpr (sizeof(Ordinal) == 4) {
      AIntValue = static_cast<std::int32_t>(static_cast<Ordinal>(AValue));
    } else {
      throw Exception(
          Format("Unexpected value size while setting enumeration: %d", {static_cast<std::int32_t>(sizeof(Ordinal))}));
    }
  }
  static T GetEnumerationValue(std::int32_t AIntValue) {
    T value{};
    GetEnumerationValue(AIntValue, value);
    return value;
  }
  static std::int32_t SetEnumerationValue(T AValue) {
    std::int32_t value = 0;
    SetEnumerationValue(AValue, value);
    return value;
  }
};

template <QvxEnum T>
class TIPEnumerationTyped : public TIPEnumeration {
public:
  using inherited = TIPEnumeration;
  using TClassMeta = TIPEnumeration::TMetaClassOf<TIPEnumerationTyped>;
  using TEnum = T;

  // The class name names the enumeration type: TIPEnumerationTyped<TDrainageType>.
  static const TClassMeta& StaticClassType() {
    static const TClassMeta meta("TIPEnumerationTyped<" + std::string(EnumTraits<T>::typeName) + ">",
                                 &TIPEnumeration::StaticClassType());
    return meta;
  }
  template <class... A>
  static QvxPtr<TIPEnumerationTyped> Create(A&&... args) {
    return MetaClassAccess::Downcast<TIPEnumerationTyped>(StaticClassType().Create(std::forward<A>(args)...));
  }

  virtual T GetValue() const { return TIPEnumerationTypedUtils<T>::GetEnumerationValue(GetIntValue()); }
  // The validating write of the ordinal (range, disabled choices, undo, notification).
  virtual void SetValue(T AValue) { SetIntValue(TIPEnumerationTypedUtils<T>::SetEnumerationValue(AValue)); }
  T Value() const { return GetValue(); }

  // Any enumeration property is compatible for copying.
  bool IsOfCompatibleType(const TQvxObject* AObject) const override {
    return inherited::IsOfCompatibleType(AObject) || CachedDynamicCast<const TIPEnumeration>(AObject) != nullptr;
  }

protected:
  using TIPEnumeration::TIPEnumeration;
  ~TIPEnumerationTyped() override = default;
  friend struct ::qvx::MetaClassAccess;
};

}  // namespace qvx
