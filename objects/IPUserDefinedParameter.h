// User-defined parameters: doubles with a unit that a user adds to a model
// object at run time, rather than ones the object's class declares.
//
// The stored form (TIPUserDefinedParameter) keeps its own value, exactly as a
// double with unit does. The derived-external form keeps no value: it reads and
// writes through the getter and setter closures of its declaration. For editing
// several objects at once, a derived-external declaration stands behind a plain
// stored declaration of the same name (its multi-select declaration), so that
// the parameters of different objects that share a name count as one property.
#pragma once

#include "objects/QvxIPDoubleWithUnit.h"

namespace qvx {

class TIPUserDefinedParameter : public TIPDoubleWithUnit {
  QVX_METACLASS(TIPUserDefinedParameter, TIPDoubleWithUnit)
};

class TIPUserDefinedParameterDeclaration : public TIPDoubleWithUnitDeclaration {
  QVX_IP_DECLARATION(TIPUserDefinedParameterDeclaration, TIPDoubleWithUnitDeclaration)

public:
  const TQvxIntrinsicPropertyClass* DefaultPropClass() const override;

  TIPUserDefinedParameterDeclaration() = default;
  // Limits in storage units; the property class is TIPUserDefinedParameter.
  TIPUserDefinedParameterDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, double AMin,
                                     double AMax, TQuantityType AQuantityType, const std::string& ACaption,
                                     std::int32_t ANrAccurateDigits);
  TIPUserDefinedParameterDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                                     TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
                                     TQuantityType AQuantityType, const std::string& ACaption,
                                     std::int32_t ANrAccurateDigits);
};

// The multi-select declaration is a plain user-defined parameter declaration; a
// source without one leaves this declaration without one too.
using TIPUserDefinedParameter_DerivedExternalDeclarationBase =
    TIPDerivedDoubleDeclarationOf<TIPUserDefinedParameterDeclaration, TIPUserDefinedParameterDeclaration,
                                  TIPUserDefinedParameter, false>;

class TIPUserDefinedParameter_DerivedExternalDeclaration
    : public TIPUserDefinedParameter_DerivedExternalDeclarationBase {
  QVX_IP_DECLARATION(TIPUserDefinedParameter_DerivedExternalDeclaration,
                     TIPUserDefinedParameter_DerivedExternalDeclarationBase)

public:
  const TQvxIntrinsicPropertyClass* DefaultPropClass() const override;

  TIPUserDefinedParameter_DerivedExternalDeclaration() = default;
  // A double-with-unit declaration with these limits, quantity, caption and
  // number of accurate digits, reading and writing through the two closures
  // (either may be empty).
  TIPUserDefinedParameter_DerivedExternalDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                                     double AMin, double AMax, TQuantityType AQuantityType,
                                                     TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue,
                                                     const std::string& ACaption, std::int32_t ANrAccurateDigits);
};

class TIPUserDefinedParameter_DerivedExternal;
using TIPUserDefinedParameter_DerivedExternalClass =
    TDerivedIntrinsicPropertyClassOf<TIPUserDefinedParameter_DerivedExternal, TIPUserDefinedParameter>;

// Reads and writes go through the declaration's closures; the stored value of
// the base is never used. A write is one undo step on the owner, named
// "Set <owner>.<parameter> to "<value>"", and notifies the owner, also when the
// declaration has no setter or the value does not change.
class TIPUserDefinedParameter_DerivedExternal : public TIPUserDefinedParameter {
  QVX_METACLASS_AS(TIPUserDefinedParameter_DerivedExternal, TIPUserDefinedParameter,
                   TIPUserDefinedParameter_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedIntrinsicPropertyClassOf<C, TIPUserDefinedParameter>;

  bool GetIsDerived() const override { return true; }
  // 0 without a derived-external declaration.
  double GetValue() const override;
  // Exception "Cannot set %s: the property has no owner" without owner; the
  // owner's read-only check of every property change applies first.
  void SetValue(double AValue) override;

private:
  const TIPUserDefinedParameter_DerivedExternalDeclaration* externalDeclaration() const;
};

}  // namespace qvx
