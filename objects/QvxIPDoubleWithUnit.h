// Values with units: a double property whose declaration names the kind of
// quantity. The value is always held in the storage unit of that quantity (the
// double kind's limits, comparison, undo and persistence apply unchanged);
// displays, editors and commands convert it through a system of units.
//
// Derived forms: TIPDoubleWithUnitDerived (a base for computed quantities) and
// TIPDoubleWithUnit_DerivedExternal, whose value comes from the getter and setter
// closures of its declaration. TIPSystemOfUnits refers to a system of units (not
// owned; the system must outlive the property).
#pragma once

#include "core/CachedCast.h"
#include <functional>
#include <memory>
#include <utility>

#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPScalars.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

// The metaclass of derived property kinds: the class-level static equivalent is
// the stored kind S.
template <class C, class S>
using TDerivedIntrinsicPropertyClassOf = TDerivedExternalClassOf<TQvxIntrinsicPropertyClassOf<C>, S>;

class TIPDoubleWithUnitDeclaration : public TIPDoubleDeclaration {
  QVX_IP_DECLARATION(TIPDoubleWithUnitDeclaration, TIPDoubleDeclaration)

public:
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass&) {
    return "DeclarationDoubleWithUnit";
  }
  const TQvxIntrinsicPropertyClass* DefaultPropClass() const override;

  TIPDoubleWithUnitDeclaration() = default;
  // Limits in storage units.
  TIPDoubleWithUnitDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, double AMin,
                               double AMax, TQuantityType AQuantityType, const std::string& ACaption,
                               std::int32_t ANrAccurateDigits);
  TIPDoubleWithUnitDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                               TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
                               TQuantityType AQuantityType, const std::string& ACaption,
                               std::int32_t ANrAccurateDigits);

  TQuantityType QuantityType() const { return FQuantityType; }
  // Modifiers of declaration lists change the kind of quantity of a declaration
  // before its list is built.
  void SetQuantityType(TQuantityType AValue) { FQuantityType = AValue; }
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

private:
  TQuantityType FQuantityType = qtDummy;
};

class TIPDoubleWithUnit : public TIPDouble {
  QVX_METACLASS(TIPDoubleWithUnit, TIPDouble)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "NumberWithUnit"; }

  // The declaration's kind of quantity; qtDummy for a plain double declaration.
  TQuantityType GetQuantityType() const;
  TQuantityType QuantityType() const { return GetQuantityType(); }
  // The value in the presentation unit of ASystemOfUnits (unchanged without one).
  double GetPresentationValue(const TSystemOfUnits* ASystemOfUnits) const;

protected:
  // The write of the derived forms whose value lives elsewhere: one undo step on
  // the owner named "Set <owner>.<name> to "<value>"", in which ASetValue hands
  // the value on and the owner hears of the change, also when ASetValue does
  // nothing or the value is unchanged; the step is closed also when ASetValue
  // raises. Exception "Cannot set %s: the property has no owner" without owner.
  void SetValueInOwnerUndoStep(double AValue, const std::function<void()>& ASetValue);
};

// A computed quantity: descendants supply GetDerivedValue and SetDerivedValue.
class TIPDoubleWithUnitDerived;
using TIPDoubleWithUnitDerivedClass = TDerivedIntrinsicPropertyClassOf<TIPDoubleWithUnitDerived, TIPDoubleWithUnit>;

class TIPDoubleWithUnitDerived : public TIPDoubleWithUnit {
  QVX_METACLASS_AS(TIPDoubleWithUnitDerived, TIPDoubleWithUnit, TIPDoubleWithUnitDerivedClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedIntrinsicPropertyClassOf<C, TIPDoubleWithUnit>;

  // Abstract: EAbstractError unless a descendant overrides them.
  virtual double GetDerivedValue() const;
  virtual void SetDerivedValue(double AValue);

  bool GetIsDerived() const override { return true; }
  double GetValue() const override { return GetDerivedValue(); }
  // Checks the owner, then hands the value to SetDerivedValue (not while assigning).
  void SetValue(double AValue) override;

protected:
  void DoAssign(TQvxObject* ASource) override;

private:
  bool FIsAssigning = false;
};

using TGetIPDoubleValue = std::function<double(TIPDouble* AIPDouble)>;
using TSetIPDoubleValue = std::function<void(TIPDouble* AIPDouble, double AValue)>;

// The shape shared by the declarations of derived doubles with unit whose value
// lives elsewhere (this unit's and the user-defined parameter's), on the stored
// declaration Base: a getter and a setter closure, and a multi-select
// declaration: a stored declaration of class M for properties of class S with
// this one's name, configuration, limits, quantity, caption and accurate
// digits, made once. Assigning takes over the closures and a duplicate of the
// source's multi-select declaration; when the source has made none, this one's
// is kept (KeepMultiSelectWhenSourceHasNone) or dropped.
template <class Base, class M, class S, bool KeepMultiSelectWhenSourceHasNone>
class TIPDerivedDoubleDeclarationOf : public Base {
public:
  bool HasSetter() const { return static_cast<bool>(FSetValue); }
  // The getter's answer; 0 without getter.
  double GetValue(TIPDouble* AIPDouble) const { return FGetValue ? FGetValue(AIPDouble) : 0.0; }
  // The setter; nothing without one.
  void SetValue(TIPDouble* AIPDouble, double AValue) const {
    if (FSetValue) FSetValue(AIPDouble, AValue);
  }
  const TGetIPDoubleValue& Getter() const { return FGetValue; }
  const TSetIPDoubleValue& Setter() const { return FSetValue; }

  // The same object on every call.
  const TQvxIntrinsicPropertyDeclaration* GetDeclarationForMultiSelect() const override {
    return FMultiselect.GetOrMake([this] {
      return std::make_unique<M>(this->OriginalName(), &S::StaticClassType(), this->Configuration(), this->Min(),
                                 this->Max(), this->QuantityType(), this->Caption(), this->NrAccurateDigits());
    });
  }
  // The base assignment (which refuses another declaration class) first.
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override {
    Base::Assign(ASourceDeclaration);
    const auto* source = CachedDynamicCast<const TIPDerivedDoubleDeclarationOf>(ASourceDeclaration);
    if (source == nullptr || source == this) return;
    FMultiselect.TakeDuplicateOf(source->FMultiselect, KeepMultiSelectWhenSourceHasNone);
    FGetValue = source->FGetValue;
    FSetValue = source->FSetValue;
  }
  // The base test, closures made by the same closure expressions, and the same
  // multi-select declaration object (or none on both).
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override {
    if (!Base::IsIdentical(AOtherDeclaration)) return false;
    const auto* other = static_cast<const TIPDerivedDoubleDeclarationOf*>(AOtherDeclaration);
    return TAnonymousFunctionComparer::AreEqual(FGetValue, other->FGetValue) &&
           TAnonymousFunctionComparer::AreEqual(FSetValue, other->FSetValue) &&
           FMultiselect.SameAs(other->FMultiselect);
  }

protected:
  TIPDerivedDoubleDeclarationOf() = default;
  // The closures, then the arguments of the base's constructor.
  template <class... A>
  TIPDerivedDoubleDeclarationOf(TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue, A&&... ABaseArguments)
      : Base(std::forward<A>(ABaseArguments)...), FGetValue(std::move(AGetValue)), FSetValue(std::move(ASetValue)) {}

private:
  TGetIPDoubleValue FGetValue;
  TSetIPDoubleValue FSetValue;
  TMultiSelectDeclarationSlot<M> FMultiselect;
};

class TIPDoubleWithUnit_DerivedExternalDeclaration;
// A source without multi-select declaration leaves this one's in place.
using TIPDoubleWithUnit_DerivedExternalDeclarationBase =
    TIPDerivedDoubleDeclarationOf<TIPDoubleWithUnitDeclaration, TIPDoubleWithUnitDeclaration, TIPDoubleWithUnit, true>;

class TIPDoubleWithUnit_DerivedExternalDeclaration : public TIPDoubleWithUnit_DerivedExternalDeclarationBase {
  QVX_IP_DECLARATION(TIPDoubleWithUnit_DerivedExternalDeclaration, TIPDoubleWithUnit_DerivedExternalDeclarationBase)

public:
  const TQvxIntrinsicPropertyClass* DefaultPropClass() const override;

  TIPDoubleWithUnit_DerivedExternalDeclaration() = default;
  // No limits, qtDummy, default accurate digits.
  TIPDoubleWithUnit_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                               TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue,
                                               const std::string& ACaption);
  TIPDoubleWithUnit_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                               double AMin, double AMax, TQuantityType AQuantityType,
                                               TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue,
                                               const std::string& ACaption, std::int32_t ANrAccurateDigits);
};

class TIPDoubleWithUnit_DerivedExternal;
using TIPDoubleWithUnit_DerivedExternalClass =
    TDerivedIntrinsicPropertyClassOf<TIPDoubleWithUnit_DerivedExternal, TIPDoubleWithUnit>;

// Reads and writes go through the declaration's closures. A write is always one
// undo step on the owner and notifies, also when the value does not change; the
// setter applies whatever limits the owner has.
class TIPDoubleWithUnit_DerivedExternal : public TIPDoubleWithUnit {
  QVX_METACLASS_AS(TIPDoubleWithUnit_DerivedExternal, TIPDoubleWithUnit, TIPDoubleWithUnit_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedIntrinsicPropertyClassOf<C, TIPDoubleWithUnit>;

  bool GetIsDerived() const override { return true; }
  double GetValue() const override;
  // Exception "Cannot set %s: the property has no owner" without owner.
  void SetValue(double AValue) override;

private:
  const TIPDoubleWithUnit_DerivedExternalDeclaration* externalDeclaration() const;
};

// A reference to a system of units (not owned). Writing stores the reference
// and does nothing else: no owner check, no undo, no notification.
class TIPSystemOfUnits : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPSystemOfUnits, TQvxIntrinsicProperty)

public:
  virtual TSystemOfUnits* GetValue() const { return _FValue; }
  virtual void SetValue(TSystemOfUnits* AValue) { _FValue = AValue; }
  TSystemOfUnits* Value() const { return GetValue(); }

  bool GetIsDerived() const override { return false; }
  // The other refers to the same system.
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;

protected:
  void DoAssign(TQvxObject* ASource) override;

  TSystemOfUnits* _FValue = nullptr;
};

class TIPSystemOfUnits_DerivedExternal;
using TIPSystemOfUnits_DerivedExternalClass =
    TDerivedIntrinsicPropertyClassOf<TIPSystemOfUnits_DerivedExternal, TIPSystemOfUnits>;

// Reads ask the declaration; the stored reference is never read.
class TIPSystemOfUnits_DerivedExternal : public TIPSystemOfUnits {
  QVX_METACLASS_AS(TIPSystemOfUnits_DerivedExternal, TIPSystemOfUnits, TIPSystemOfUnits_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedIntrinsicPropertyClassOf<C, TIPSystemOfUnits>;

  bool GetIsDerived() const override { return true; }
  TSystemOfUnits* GetValue() const override;
};

using TGetIPSystemOfUnitsValue = std::function<TSystemOfUnits*(TIPSystemOfUnits* AIPSystemOfUnits)>;

// A getter only: there is no setter. Its multi-select declaration is a plain
// system-of-units declaration.
class TIPSystemOfUnits_DerivedExternalDeclaration : public TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract {
  QVX_IP_DECLARATION(TIPSystemOfUnits_DerivedExternalDeclaration,
                     TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract)

public:
  TIPSystemOfUnits_DerivedExternalDeclaration() = default;
  TIPSystemOfUnits_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                              TGetIPSystemOfUnitsValue AGetValue, const std::string& ACaption);

  // The getter's answer; null without getter.
  TSystemOfUnits* GetValue(TIPSystemOfUnits* AIPSystemOfUnits) const;
  const TGetIPSystemOfUnitsValue& Getter() const { return FGetValue; }

  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

protected:
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateMultiSelectDeclaration() const override {
    return CreatePlainDeclarationOf(&TIPSystemOfUnits::StaticClassType());
  }
  bool DoHasSetter() const override { return false; }

private:
  TGetIPSystemOfUnitsValue FGetValue;
};

// Registers TIPDoubleWithUnit and its declaration class.
void RegisterIPDoubleWithUnitClasses();
void UnregisterIPDoubleWithUnitClasses();

}  // namespace qvx
