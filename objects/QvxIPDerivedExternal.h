// Derived-external properties: properties that store nothing. Their declaration
// carries a getter closure and usually a setter closure; every read of the
// property asks the getter, every write hands the value to the setter. Classes
// use them to publish values that live elsewhere (a field of the object, a
// computed quantity, a value of a related object) through the same property
// interface as stored values, so that editors, commands and copying treat both
// alike.
//
// Each derived property class derives from its stored kind, answers
// GetIsDerived true (copying between objects skips its value) and names its
// stored kind as static equivalent. A write does not check the owner, records
// no undo step and sends no notification: the setter is responsible for that
// (typically it writes through the owning object's own operations). Without a
// getter a read answers the kind's empty value; without a setter a write does
// nothing. A property whose declaration is of another class raises EInvalidCast
// at its first read or write.
//
// Aggregates of several selected objects use each declaration's multi-select
// declaration in place of the derived one: a plain declaration of the stored kind
// with the same name, configuration and caption, made on first request.
//
// The double-with-unit and system-of-units members live in QvxIPDoubleWithUnit.h;
// the advanced-table member in QvxAdvancedTables.h.
#pragma once

#include "core/CachedCast.h"
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "core/ComparisonUtils.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"

namespace qvx {

// The metaclass of a derived property kind: the metaclass its stored kind S
// gives its descendants (BaseMeta), answering S as the class-level static
// equivalent.
template <class BaseMeta, class S>
class TDerivedExternalClassOf : public BaseMeta {
public:
  using BaseMeta::BaseMeta;
  const TQvxIntrinsicPropertyClass* GetStaticEquivalent() const override { return &S::StaticClassType(); }
};

namespace qvx_ip_derived_external_detail {
// The declaration of a derived property as the declaration class D; null when
// the property has none; EInvalidCast "Invalid class typecast" when it is of
// another class.
template <class D>
const D* DeclarationAs(const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  if (!ADeclaration) return nullptr;
  const auto* result = CachedDynamicCast<const D>(ADeclaration);
  if (!result) throw EInvalidCast("Invalid class typecast");
  return result;
}
}  // namespace qvx_ip_derived_external_detail

// The multi-select declaration (of class M) that a derived-external declaration
// keeps: made on the first request and owned. Editors of several threads may
// ask at once, so every access is guarded.
template <class M>
class TMultiSelectDeclarationSlot {
public:
  // The declaration; AMake (answering a std::unique_ptr<M>) makes it on the first call.
  template <class F>
  const M* GetOrMake(F&& AMake) const {
    std::lock_guard lock(FLock);
    if (!FDeclaration) FDeclaration = AMake();
    return FDeclaration.get();
  }
  // The declaration when it has been made, else null.
  const M* IfMade() const {
    std::lock_guard lock(FLock);
    return FDeclaration.get();
  }
  // A duplicate of the source's declaration replaces this one's. When the
  // source has made none, this one's is kept (AKeepWhenSourceHasNone) or dropped.
  void TakeDuplicateOf(const TMultiSelectDeclarationSlot& ASource, bool AKeepWhenSourceHasNone) {
    if (&ASource == this) return;
    std::unique_ptr<M> duplicate;
    {
      std::lock_guard lock(ASource.FLock);
      if (ASource.FDeclaration) duplicate.reset(static_cast<M*>(ASource.FDeclaration->CreateDuplicate().release()));
    }
    if (!duplicate && AKeepWhenSourceHasNone) return;
    std::lock_guard lock(FLock);
    FDeclaration = std::move(duplicate);
  }
  // Both hold the same declaration object, or neither has made one.
  bool SameAs(const TMultiSelectDeclarationSlot& AOther) const {
    return &AOther == this || IfMade() == AOther.IfMade();
  }

private:
  mutable std::mutex FLock;
  mutable std::unique_ptr<M> FDeclaration;
};

// ---------------------------------------------------------------------------
// The common declaration

class TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract : public TQvxIntrinsicPropertyDeclaration {
  QVX_IP_DECLARATION(TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract, TQvxIntrinsicPropertyDeclaration)

public:
  TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract() = default;
  TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract(const std::string& APropName,
                                                            const TQvxIntrinsicPropertyClass* APropClass,
                                                            TQvxIntrinsicPropertyConfig AConfig,
                                                            const std::string& ACaption)
      : TQvxIntrinsicPropertyDeclaration(APropName, APropClass, AConfig, ACaption) {}
  TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract(const std::string& APropName,
                                                            const TQvxIntrinsicPropertyClass* APropClass,
                                                            const TQvxObjectClass* AAssociatedClass,
                                                            TQvxIntrinsicPropertyConfig AConfig,
                                                            const std::string& ACaption)
      : TQvxIntrinsicPropertyDeclaration(APropName, APropClass, AAssociatedClass, AConfig, ACaption) {}

  bool HasSetter() const { return DoHasSetter(); }
  // Made once with CreateMultiSelectDeclaration (guarded: editors of several
  // threads may ask at once); owned by this declaration.
  const TQvxIntrinsicPropertyDeclaration* GetDeclarationForMultiSelect() const override;
  // The multi-select declaration when it has been made, else null.
  const TQvxIntrinsicPropertyDeclaration* MultiSelectDeclarationIfMade() const;
  // The base assignment; then, when the source has made its multi-select
  // declaration, a duplicate of it replaces this one's.
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  // The base test, then both hold the same multi-select declaration object
  // (also: neither has made one).
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

protected:
  // Abstract (EAbstractError): a new multi-select declaration.
  virtual std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateMultiSelectDeclaration() const;
  // Abstract (EAbstractError).
  virtual bool DoHasSetter() const;

  // A plain declaration of APropClass with this declaration's name, associated
  // class, configuration, caption and allow-subclass flag.
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreatePlainDeclarationOf(
      const TQvxIntrinsicPropertyClass* APropClass) const;

private:
  TMultiSelectDeclarationSlot<TQvxIntrinsicPropertyDeclaration> FMultiselect;
};

// The shape shared by the declarations that hold one getter and one setter of a
// value V for properties of class P, on the common declaration; their multi-
// select declaration is a plain one of the stored kind S.
template <class P, class S, class V>
class TIPDerivedExternalClosureDeclaration : public TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract {
  using Base = TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract;

public:
  using TValueArg = std::conditional_t<std::is_class_v<V>, const V&, V>;
  using TGetter = std::function<V(P* AProperty)>;
  using TSetter = std::function<void(P* AProperty, TValueArg AValue)>;

  // The getter's answer; the empty value without getter.
  V GetValue(P* AProperty) const { return FGetValue ? FGetValue(AProperty) : V{}; }
  // The setter; nothing without one.
  void SetValue(P* AProperty, TValueArg AValue) const {
    if (FSetValue) FSetValue(AProperty, AValue);
  }
  const TGetter& Getter() const { return FGetValue; }
  const TSetter& Setter() const { return FSetValue; }

  // Shares the source's closures.
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override {
    Base::Assign(ASourceDeclaration);
    const auto* source = static_cast<const TIPDerivedExternalClosureDeclaration*>(ASourceDeclaration);
    FGetValue = source->FGetValue;
    FSetValue = source->FSetValue;
  }
  // Also both closures made by the same closure expressions.
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override {
    if (!Base::IsIdentical(AOtherDeclaration)) return false;
    const auto* other = static_cast<const TIPDerivedExternalClosureDeclaration*>(AOtherDeclaration);
    return TAnonymousFunctionComparer::AreEqual(FGetValue, other->FGetValue) &&
           TAnonymousFunctionComparer::AreEqual(FSetValue, other->FSetValue);
  }

protected:
  TIPDerivedExternalClosureDeclaration() = default;
  TIPDerivedExternalClosureDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                                       const TQvxObjectClass* AAssociatedClass, TQvxIntrinsicPropertyConfig AConfig,
                                       TGetter AGetValue, TSetter ASetValue, const std::string& ACaption)
      : Base(APropName, APropClass, AAssociatedClass, AConfig, ACaption),
        FGetValue(std::move(AGetValue)),
        FSetValue(std::move(ASetValue)) {}

  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateMultiSelectDeclaration() const override {
    return CreatePlainDeclarationOf(&S::StaticClassType());
  }
  bool DoHasSetter() const override { return static_cast<bool>(FSetValue); }

  TGetter FGetValue;
  TSetter FSetValue;
};

// ---------------------------------------------------------------------------
// Boolean

class TIPBoolean_DerivedExternal;
using TGetIPBooleanValue = std::function<bool(TIPBoolean* AIPBoolean)>;
using TSetIPBooleanValue = std::function<void(TIPBoolean* AIPBoolean, bool AValue)>;

using TIPBoolean_DerivedExternalDeclarationBase = TIPDerivedExternalClosureDeclaration<TIPBoolean, TIPBoolean, bool>;

class TIPBoolean_DerivedExternalDeclaration : public TIPBoolean_DerivedExternalDeclarationBase {
  QVX_IP_DECLARATION(TIPBoolean_DerivedExternalDeclaration, TIPBoolean_DerivedExternalDeclarationBase)

public:
  TIPBoolean_DerivedExternalDeclaration() = default;
  TIPBoolean_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                        TGetIPBooleanValue AGetValue, TSetIPBooleanValue ASetValue,
                                        const std::string& ACaption);
};

using TIPBoolean_DerivedExternalClass =
    TDerivedExternalClassOf<TIPBoolean::TMetaClassOf<TIPBoolean_DerivedExternal>, TIPBoolean>;

class TIPBoolean_DerivedExternal : public TIPBoolean {
  QVX_METACLASS_AS(TIPBoolean_DerivedExternal, TIPBoolean, TIPBoolean_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedExternalClassOf<TIPBoolean::TMetaClassOf<C>, TIPBoolean>;

  bool GetIsDerived() const override { return true; }
  bool GetValue() const override;
  void SetValue(bool AValue) override;
};

// ---------------------------------------------------------------------------
// Integer

class TIPInteger_DerivedExternal;
using TGetIPIntegerValue = std::function<std::int32_t(TIPInteger* AIPInteger)>;
using TSetIPIntegerValue = std::function<void(TIPInteger* AIPInteger, std::int32_t AValue)>;

// On the stored integer declaration (limits for editors); keeps a multi-select
// declaration of its own: a plain integer declaration with the same limits.
class TIPInteger_DerivedExternalDeclaration : public TIPIntegerDeclaration {
  QVX_IP_DECLARATION(TIPInteger_DerivedExternalDeclaration, TIPIntegerDeclaration)

public:
  TIPInteger_DerivedExternalDeclaration() = default;
  // Limits 0 and 0.
  TIPInteger_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                        TGetIPIntegerValue AGetValue, TSetIPIntegerValue ASetValue,
                                        const std::string& ACaption);
  TIPInteger_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                        std::int32_t AMin, std::int32_t AMax, TGetIPIntegerValue AGetValue,
                                        TSetIPIntegerValue ASetValue, const std::string& ACaption);

  bool HasSetter() const { return static_cast<bool>(FSetValue); }
  // The getter's answer; 0 without getter.
  std::int32_t GetValue(TIPInteger* AIPInteger) const { return FGetValue ? FGetValue(AIPInteger) : 0; }
  void SetValue(TIPInteger* AIPInteger, std::int32_t AValue) const {
    if (FSetValue) FSetValue(AIPInteger, AValue);
  }
  const TGetIPIntegerValue& Getter() const { return FGetValue; }
  const TSetIPIntegerValue& Setter() const { return FSetValue; }

  const TQvxIntrinsicPropertyDeclaration* GetDeclarationForMultiSelect() const override;
  // Shares the closures; keeps its own multi-select declaration.
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  // Also the same closures and the same multi-select declaration object.
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

private:
  TGetIPIntegerValue FGetValue;
  TSetIPIntegerValue FSetValue;
  TMultiSelectDeclarationSlot<TIPIntegerDeclaration> FMultiselect;
};

using TIPInteger_DerivedExternalClass =
    TDerivedExternalClassOf<TIPInteger::TMetaClassOf<TIPInteger_DerivedExternal>, TIPInteger>;

class TIPInteger_DerivedExternal : public TIPInteger {
  QVX_METACLASS_AS(TIPInteger_DerivedExternal, TIPInteger, TIPInteger_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedExternalClassOf<TIPInteger::TMetaClassOf<C>, TIPInteger>;

  bool GetIsDerived() const override { return true; }
  std::int32_t GetValue() const override;
  void SetValue(std::int32_t AValue) override;
};

// ---------------------------------------------------------------------------
// Colour

class TIPColor_DerivedExternal;
using TGetIPColorValue = std::function<std::int32_t(TIPColor* AIPColor)>;
using TSetIPColorValue = std::function<void(TIPColor* AIPColor, std::int32_t AValue)>;

// On the plain declaration: its multi-select declaration is itself.
class TIPColor_DerivedExternalDeclaration : public TQvxIntrinsicPropertyDeclaration {
  QVX_IP_DECLARATION(TIPColor_DerivedExternalDeclaration, TQvxIntrinsicPropertyDeclaration)

public:
  TIPColor_DerivedExternalDeclaration() = default;
  TIPColor_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                      TGetIPColorValue AGetValue, TSetIPColorValue ASetValue,
                                      const std::string& ACaption);

  bool HasSetter() const { return static_cast<bool>(FSetValue); }
  std::int32_t GetValue(TIPColor* AIPColor) const { return FGetValue ? FGetValue(AIPColor) : 0; }
  void SetValue(TIPColor* AIPColor, std::int32_t AValue) const {
    if (FSetValue) FSetValue(AIPColor, AValue);
  }
  const TGetIPColorValue& Getter() const { return FGetValue; }
  const TSetIPColorValue& Setter() const { return FSetValue; }

  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

private:
  TGetIPColorValue FGetValue;
  TSetIPColorValue FSetValue;
};

using TIPColor_DerivedExternalClass =
    TDerivedExternalClassOf<TIPColor::TMetaClassOf<TIPColor_DerivedExternal>, TIPColor>;

class TIPColor_DerivedExternal : public TIPColor {
  QVX_METACLASS_AS(TIPColor_DerivedExternal, TIPColor, TIPColor_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedExternalClassOf<TIPColor::TMetaClassOf<C>, TIPColor>;

  bool GetIsDerived() const override { return true; }
  std::int32_t GetValue() const override;
  void SetValue(std::int32_t AValue) override;
};

// ---------------------------------------------------------------------------
// Texts: text, large text, identification

class TIPText_DerivedExternal;
class TIPLargeText_DerivedExternal;
class TIPIdentification_DerivedExternal;
using TGetIPTextValue = std::function<std::string(TIPText* AIPText)>;
using TSetIPTextValue = std::function<void(TIPText* AIPText, const std::string& AValue)>;
using TGetIPLargeTextValue = std::function<std::string(TIPLargeText* AIPLargeText)>;
using TSetIPLargeTextValue = std::function<void(TIPLargeText* AIPLargeText, const std::string& AValue)>;
using TGetIPIdentificationValue = std::function<std::string(TIPIdentification* AIPIdentification)>;
using TSetIPIdentificationValue = std::function<void(TIPIdentification* AIPIdentification, const std::string& AValue)>;

using TIPText_DerivedExternalDeclarationBase = TIPDerivedExternalClosureDeclaration<TIPText, TIPText, std::string>;

class TIPText_DerivedExternalDeclaration : public TIPText_DerivedExternalDeclarationBase {
  QVX_IP_DECLARATION(TIPText_DerivedExternalDeclaration, TIPText_DerivedExternalDeclarationBase)

public:
  TIPText_DerivedExternalDeclaration() = default;
  TIPText_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                     TGetIPTextValue AGetValue, TSetIPTextValue ASetValue, const std::string& ACaption);
};

using TIPLargeText_DerivedExternalDeclarationBase =
    TIPDerivedExternalClosureDeclaration<TIPLargeText, TIPLargeText, std::string>;

class TIPLargeText_DerivedExternalDeclaration : public TIPLargeText_DerivedExternalDeclarationBase {
  QVX_IP_DECLARATION(TIPLargeText_DerivedExternalDeclaration, TIPLargeText_DerivedExternalDeclarationBase)

public:
  TIPLargeText_DerivedExternalDeclaration() = default;
  TIPLargeText_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                          TGetIPLargeTextValue AGetValue, TSetIPLargeTextValue ASetValue,
                                          const std::string& ACaption);
};

using TIPIdentification_DerivedExternalDeclarationBase =
    TIPDerivedExternalClosureDeclaration<TIPIdentification, TIPIdentification, std::string>;

class TIPIdentification_DerivedExternalDeclaration : public TIPIdentification_DerivedExternalDeclarationBase {
  QVX_IP_DECLARATION(TIPIdentification_DerivedExternalDeclaration, TIPIdentification_DerivedExternalDeclarationBase)

public:
  TIPIdentification_DerivedExternalDeclaration() = default;
  TIPIdentification_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                               TGetIPIdentificationValue AGetValue, TSetIPIdentificationValue ASetValue,
                                               const std::string& ACaption);
};

using TIPText_DerivedExternalClass = TDerivedExternalClassOf<TIPText::TMetaClassOf<TIPText_DerivedExternal>, TIPText>;

class TIPText_DerivedExternal : public TIPText {
  QVX_METACLASS_AS(TIPText_DerivedExternal, TIPText, TIPText_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedExternalClassOf<TIPText::TMetaClassOf<C>, TIPText>;

  bool GetIsDerived() const override { return true; }
  std::string GetValue() const override;
  // Hands the text to the setter as written (no cleaning).
  void SetValue(const std::string& AValue) override;
};

using TIPLargeText_DerivedExternalClass =
    TDerivedExternalClassOf<TIPLargeText::TMetaClassOf<TIPLargeText_DerivedExternal>, TIPLargeText>;

class TIPLargeText_DerivedExternal : public TIPLargeText {
  QVX_METACLASS_AS(TIPLargeText_DerivedExternal, TIPLargeText, TIPLargeText_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedExternalClassOf<TIPLargeText::TMetaClassOf<C>, TIPLargeText>;

  bool GetIsDerived() const override { return true; }
  std::string GetValue() const override;
  void SetValue(const std::string& AValue) override;
};

using TIPIdentification_DerivedExternalClass =
    TDerivedExternalClassOf<TIPIdentification::TMetaClassOf<TIPIdentification_DerivedExternal>, TIPIdentification>;

class TIPIdentification_DerivedExternal : public TIPIdentification {
  QVX_METACLASS_AS(TIPIdentification_DerivedExternal, TIPIdentification, TIPIdentification_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedExternalClassOf<TIPIdentification::TMetaClassOf<C>, TIPIdentification>;

  bool GetIsDerived() const override { return true; }
  std::string GetValue() const override;
  void SetValue(const std::string& AValue) override;
};

// ---------------------------------------------------------------------------
// Object reference

class TIPQvxObject_DerivedExternal;
using TGetIPQvxObjectValue = std::function<TQvxObject*(TIPQvxObject* AIPQvxObject)>;
using TSetIPQvxObjectValue = std::function<void(TIPQvxObject* AIPQvxObject, TQvxObject* AValue)>;

// The multi-select declaration is a plain object declaration with the same associated class.
using TIPQvxObject_DerivedExternalDeclarationBase =
    TIPDerivedExternalClosureDeclaration<TIPQvxObject, TIPQvxObject, TQvxObject*>;

class TIPQvxObject_DerivedExternalDeclaration : public TIPQvxObject_DerivedExternalDeclarationBase {
  QVX_IP_DECLARATION(TIPQvxObject_DerivedExternalDeclaration, TIPQvxObject_DerivedExternalDeclarationBase)

public:
  TIPQvxObject_DerivedExternalDeclaration() = default;
  TIPQvxObject_DerivedExternalDeclaration(const std::string& APropName, const TQvxObjectClass* AAssociatedClass,
                                          TQvxIntrinsicPropertyConfig AConfig, TGetIPQvxObjectValue AGetValue,
                                          TSetIPQvxObjectValue ASetValue, const std::string& ACaption);
};

using TIPQvxObject_DerivedExternalClass =
    TDerivedExternalClassOf<TIPQvxObject::TMetaClassOf<TIPQvxObject_DerivedExternal>, TIPQvxObject>;

class TIPQvxObject_DerivedExternal : public TIPQvxObject {
  QVX_METACLASS_AS(TIPQvxObject_DerivedExternal, TIPQvxObject, TIPQvxObject_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedExternalClassOf<TIPQvxObject::TMetaClassOf<C>, TIPQvxObject>;

  bool GetIsDerived() const override { return true; }
  TQvxObject* GetValue() const override;
  // Hands the object to the setter (no class check: the setter decides).
  void SetValue(TQvxObject* AValue) override;
  bool IsEmpty() const override { return GetValue() == nullptr; }

protected:
  // Copies the configuration only: the value belongs to the setter.
  void DoAssign(TQvxObject* ASource) override;
};

// ---------------------------------------------------------------------------
// Enumerations

using TGetIPEnumerationIntValue = std::function<std::int32_t(TIPEnumeration* AIPEnumeration)>;
using TSetIPEnumerationIntValue = std::function<void(TIPEnumeration* AIPEnumeration, std::int32_t AValue)>;

// The closures of the enumeration declarations (untyped and typed alike).
class TIPEnumerationDerivedExternalClosures {
public:
  // The getter's answer; -1 without getter.
  std::int32_t GetIntValue(TIPEnumeration* AIPEnumeration) const {
    return FGetIntValue ? FGetIntValue(AIPEnumeration) : -1;
  }
  // The setter; nothing without one. The index reaches it untested.
  void SetIntValue(TIPEnumeration* AIPEnumeration, std::int32_t AValue) const {
    if (FSetIntValue) FSetIntValue(AIPEnumeration, AValue);
  }
  const TGetIPEnumerationIntValue& Getter() const { return FGetIntValue; }
  const TSetIPEnumerationIntValue& Setter() const { return FSetIntValue; }

protected:
  TIPEnumerationDerivedExternalClosures() = default;
  TIPEnumerationDerivedExternalClosures(TGetIPEnumerationIntValue AGetIntValue, TSetIPEnumerationIntValue ASetIntValue)
      : FGetIntValue(std::move(AGetIntValue)), FSetIntValue(std::move(ASetIntValue)) {}
  void assignClosures(const TIPEnumerationDerivedExternalClosures& ASource) {
    FGetIntValue = ASource.FGetIntValue;
    FSetIntValue = ASource.FSetIntValue;
  }
  bool sameClosures(const TIPEnumerationDerivedExternalClosures& AOther) const {
    return TAnonymousFunctionComparer::AreEqual(FGetIntValue, AOther.FGetIntValue) &&
           TAnonymousFunctionComparer::AreEqual(FSetIntValue, AOther.FSetIntValue);
  }

  TGetIPEnumerationIntValue FGetIntValue;
  TSetIPEnumerationIntValue FSetIntValue;
};

// The full enumeration declaration (with its validation), without associated
// class and visual order; it has no multi-select declaration (null).
class TIPEnumeration_DerivedExternalDeclaration : public TIPEnumerationDeclaration,
                                                  public TIPEnumerationDerivedExternalClosures {
  QVX_IP_DECLARATION(TIPEnumeration_DerivedExternalDeclaration, TIPEnumerationDeclaration)

public:
  TIPEnumeration_DerivedExternalDeclaration() = default;
  TIPEnumeration_DerivedExternalDeclaration(const std::string& APropName,
                                            const TQvxIntrinsicPropertyClass* AIPEnumeration_DerivedExternalClass,
                                            TQvxIntrinsicPropertyConfig AConfig,
                                            const std::vector<std::string>& AEnumerationStrings,
                                            TGetIPEnumerationIntValue AGetIntValue,
                                            TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption);
  TIPEnumeration_DerivedExternalDeclaration(const std::string& APropName,
                                            const TQvxIntrinsicPropertyClass* AIPEnumeration_DerivedExternalClass,
                                            TQvxIntrinsicPropertyConfig AConfig,
                                            const std::vector<std::string>& AEnumerationStrings,
                                            const std::vector<std::string>& AEnumerationCaptions,
                                            TGetIPEnumerationIntValue AGetIntValue,
                                            TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption);

  const TQvxIntrinsicPropertyDeclaration* GetDeclarationForMultiSelect() const override { return nullptr; }
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;
};

class TIPEnumeration_DerivedExternal;
using TIPEnumeration_DerivedExternalClass =
    TDerivedExternalClassOf<TIPEnumeration::TMetaClassOf<TIPEnumeration_DerivedExternal>, TIPEnumeration>;

class TIPEnumeration_DerivedExternal : public TIPEnumeration {
  QVX_METACLASS_AS(TIPEnumeration_DerivedExternal, TIPEnumeration, TIPEnumeration_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedExternalClassOf<TIPEnumeration::TMetaClassOf<C>, TIPEnumeration>;

  bool GetIsDerived() const override { return true; }
  // The getter's answer; 2147483647 for a property without declaration.
  std::int32_t GetIntValue() const override;
  // Both hand the index to the setter untested (no range or disabled check).
  void SetIntValue(std::int32_t AValue) override;
  void SetIntValueUnchecked(std::int32_t AValue) override { SetIntValue(AValue); }
};

// The typed forms. Every instance has a type name of its own, made of its class
// name (which names T), so that the first class declaring one can register it.
template <QvxEnum T>
class TIPEnumerationTyped_DerivedExternalDeclaration : public TIPEnumerationDeclaration,
                                                       public TIPEnumerationDerivedExternalClosures {
public:
  using inherited = TIPEnumerationDeclaration;
  static const TQvxIntrinsicPropertyDeclarationClass& StaticClassType() {
    static const TQvxIntrinsicPropertyDeclarationClassOf<TIPEnumerationTyped_DerivedExternalDeclaration> meta(
        "TIPEnumerationTyped_DerivedExternalDeclaration<" + std::string(EnumTraits<T>::typeName) + ">",
        &TIPEnumerationDeclaration::StaticClassType());
    return meta;
  }
  const TQvxIntrinsicPropertyDeclarationClass& ClassType() const override { return StaticClassType(); }
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass& Self) {
    return ConvertTextToObjectName(Self.ClassName(), 1);
  }

  TIPEnumerationTyped_DerivedExternalDeclaration() = default;
  TIPEnumerationTyped_DerivedExternalDeclaration(
      const std::string& APropName, const TQvxIntrinsicPropertyClass* AIPEnumerationTyped_DerivedExternalClass,
      TQvxIntrinsicPropertyConfig AConfig, const std::vector<std::string>& AEnumerationStrings,
      TGetIPEnumerationIntValue AGetIntValue, TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption)
      : TIPEnumerationDeclaration(APropName, AIPEnumerationTyped_DerivedExternalClass, nullptr, AConfig,
                                  AEnumerationStrings, {}, {}, ACaption),
        TIPEnumerationDerivedExternalClosures(std::move(AGetIntValue), std::move(ASetIntValue)) {}
  TIPEnumerationTyped_DerivedExternalDeclaration(
      const std::string& APropName, const TQvxIntrinsicPropertyClass* AIPEnumerationTyped_DerivedExternalClass,
      TQvxIntrinsicPropertyConfig AConfig, const std::vector<std::string>& AEnumerationStrings,
      const std::vector<std::string>& AVisualOrderStrings, const std::vector<std::string>& AEnumerationCaptions,
      TGetIPEnumerationIntValue AGetIntValue, TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption)
      : TIPEnumerationDeclaration(APropName, AIPEnumerationTyped_DerivedExternalClass, nullptr, AConfig,
                                  AEnumerationStrings, AVisualOrderStrings, AEnumerationCaptions, ACaption),
        TIPEnumerationDerivedExternalClosures(std::move(AGetIntValue), std::move(ASetIntValue)) {}

  const TQvxIntrinsicPropertyDeclaration* GetDeclarationForMultiSelect() const override { return nullptr; }
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override {
    inherited::Assign(ASourceDeclaration);
    assignClosures(*static_cast<const TIPEnumerationTyped_DerivedExternalDeclaration*>(ASourceDeclaration));
  }
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override {
    return inherited::IsIdentical(AOtherDeclaration) &&
           sameClosures(*static_cast<const TIPEnumerationTyped_DerivedExternalDeclaration*>(AOtherDeclaration));
  }
};

template <QvxEnum T>
class TIPEnumerationTyped_DerivedExternal : public TIPEnumerationTyped<T> {
public:
  using inherited = TIPEnumerationTyped<T>;
  using TClassMeta = TDerivedExternalClassOf<TIPEnumeration::TMetaClassOf<TIPEnumerationTyped_DerivedExternal>,
                                             TIPEnumerationTyped<T>>;

  static const TClassMeta& StaticClassType() {
    static const TClassMeta meta("TIPEnumerationTyped_DerivedExternal<" + std::string(EnumTraits<T>::typeName) + ">",
                                 &TIPEnumerationTyped<T>::StaticClassType());
    return meta;
  }
  template <class... A>
  static QvxPtr<TIPEnumerationTyped_DerivedExternal> Create(A&&... args) {
    return MetaClassAccess::Downcast<TIPEnumerationTyped_DerivedExternal>(
        StaticClassType().Create(std::forward<A>(args)...));
  }
  static std::string GetObjectTypeName(const TQvxObjectClass& Self) {
    return ConvertTextToObjectName(Self.ClassName(), 1);
  }

  bool GetIsDerived() const override { return true; }
  // The getter's answer; -1 for a property without declaration.
  std::int32_t GetIntValue() const override {
    const auto* declaration =
        qvx_ip_derived_external_detail::DeclarationAs<TIPEnumerationTyped_DerivedExternalDeclaration<T>>(
            this->Declaration());
    return declaration ? declaration->GetIntValue(const_cast<TIPEnumerationTyped_DerivedExternal*>(this)) : -1;
  }
  void SetIntValue(std::int32_t AValue) override {
    const auto* declaration =
        qvx_ip_derived_external_detail::DeclarationAs<TIPEnumerationTyped_DerivedExternalDeclaration<T>>(
            this->Declaration());
    if (declaration) declaration->SetIntValue(this, AValue);
  }
  void SetIntValueUnchecked(std::int32_t AValue) override { SetIntValue(AValue); }

protected:
  using TIPEnumerationTyped<T>::TIPEnumerationTyped;
  ~TIPEnumerationTyped_DerivedExternal() override = default;
  friend struct ::qvx::MetaClassAccess;
};

}  // namespace qvx
