// The values of a command call and the simple pattern kinds.
//
// The interpreter turns each parameter of a command line into a value: a
// Boolean, a number (integer or floating), a text, a reference to an object, or
// a parenthesised set of values. A command's patterns list parameter classes;
// a pattern asks each class, without an instance, whether it accepts the values
// at a position (Matches) and how it is named in help texts
// (GetObjectTypeName). A simple kind accepts one value that is an instance of
// the kind or of a kind derived from it: a Number element takes integers and
// doubles alike, an Integer element only integers. A set is never accepted by
// a simple kind; the kinds of QvxComplexCommandParameters.h that accept sets
// look into them themselves.
//
// TComParObjectOfClass is a pattern element only: it accepts an object value
// whose object is of a required class (or derives from it); an empty reference
// passes. Derived kinds name the class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "objects/QvxBaseClasses.h"
#include "objects/QvxCommands.h"
#include "runtime/VarRec.h"

namespace qvx {

// A value that can be handed to the formatting routines as a tagged record.
class TComParWithVarRec : public TCommandParameter {
  QVX_COMMAND_PARAMETER_CLASS(TComParWithVarRec, TCommandParameter)

public:
  virtual TVarRec AsVarRec() const = 0;
};

// The common base of the simple kinds.
class TComParSimpleValue : public TComParWithVarRec {
  QVX_COMMAND_PARAMETER_CLASS(TComParSimpleValue, TComParWithVarRec)
};

class TComParBoolean : public TComParSimpleValue {
  QVX_COMMAND_PARAMETER_CLASS(TComParBoolean, TComParSimpleValue)

public:
  explicit TComParBoolean(bool AValue) : FValue(AValue) {}
  static std::string GetObjectTypeName(const TCommandParameterClass&) { return "Boolean"; }

  bool Value() const { return FValue; }
  // "True" or "False".
  std::string AsText() const override { return FValue ? "True" : "False"; }
  TVarRec AsVarRec() const override;

protected:
  bool FValue = false;
};

// A floating number; the interpreter makes floating literals TComParDouble.
class TComParNumber : public TComParSimpleValue {
  QVX_COMMAND_PARAMETER_CLASS(TComParNumber, TComParSimpleValue)

public:
  explicit TComParNumber(double AValue) : FValue(AValue) {}
  static std::string GetObjectTypeName(const TCommandParameterClass&) { return "Number"; }

  double Value() const { return FValue; }
  // The invariant number text of the program.
  std::string AsText() const override;
  TVarRec AsVarRec() const override;

protected:
  double FValue = 0.0;
};

class TComParDouble : public TComParNumber {
  QVX_COMMAND_PARAMETER_CLASS(TComParDouble, TComParNumber)

public:
  explicit TComParDouble(double AValue) : TComParNumber(AValue) {}
};

// An integer, readable as a number too (Value gives it converted).
class TComParInteger : public TComParNumber {
  QVX_COMMAND_PARAMETER_CLASS(TComParInteger, TComParNumber)

public:
  explicit TComParInteger(std::int32_t AValue) : TComParNumber(static_cast<double>(AValue)), FValueInt(AValue) {}
  static std::string GetObjectTypeName(const TCommandParameterClass&) { return "Integer"; }

  std::int32_t ValueInt() const { return FValueInt; }
  // The integer in decimal.
  std::string AsText() const override;
  TVarRec AsVarRec() const override;

protected:
  std::int32_t FValueInt = 0;
};

class TComParText : public TComParSimpleValue {
  QVX_COMMAND_PARAMETER_CLASS(TComParText, TComParSimpleValue)

public:
  explicit TComParText(std::string AValue) : FValue(std::move(AValue)) {}
  static std::string GetObjectTypeName(const TCommandParameterClass&) { return "Text"; }

  const std::string& Value() const { return FValue; }
  // The text between double quotes, as it stands (no escaping).
  std::string AsText() const override { return "\"" + FValue + "\""; }
  TVarRec AsVarRec() const override;

protected:
  std::string FValue;
};

// A reference to an object (not owned): a model object or an intrinsic property.
class TComParObject : public TComParSimpleValue {
  QVX_COMMAND_PARAMETER_CLASS(TComParObject, TComParSimpleValue)

public:
  explicit TComParObject(TObject* AValue) : FValue(AValue), FQvxObject(dynamic_cast<TQvxObject*>(AValue)) {}
  explicit TComParObject(TQvxObject* AValue) : FValue(AValue), FQvxObject(AValue) {}
  static std::string GetObjectTypeName(const TCommandParameterClass&) { return "Object"; }

  TObject* Value() const { return FValue; }
  // The referenced object when it belongs to the object model, else null.
  TQvxObject* QvxObject() const { return FQvxObject; }
  // "<class name> @ <address in decimal>", a diagnostic text ("nil @ 0" for none).
  std::string AsText() const override;
  TVarRec AsVarRec() const override;

protected:
  TObject* FValue = nullptr;

private:
  // FValue as a model object, found once (matching asks for it often).
  TQvxObject* FQvxObject = nullptr;
};

// The parameter as an object value; null when it is none.
inline const TComParObject* AsObjectValue(const TCommandParameter* AParameter);

// The class of the object an object value references, for class tests: null
// for no object and for objects outside the object model.
const TQvxObjectClass* ClassOfReferencedObject(const TCommandParameter* AValue);

// ---------------------------------------------------------------------------
// Object of a required class (pattern element only)

class TComParObjectOfClassClass : public TCommandParameterClass {
public:
  using TCommandParameterClass::TCommandParameterClass;
  using TCommandParameterClass::Matches;
  // The class the object must have; null when the kind names none (nothing matches then).
  virtual const TQvxObjectClass* GetRequiredClass() const = 0;
  virtual std::string GetRequiredClassName() const = 0;
  virtual bool AcceptsDescendants() const = 0;
  // True for an object value whose object the kind can hold (an empty reference passes).
  virtual bool Matches(const TCommandParameter* AValue) const = 0;
  virtual bool CanContainObjectOfClass(const TQvxObjectClass* AClass) const = 0;
};

template <class C, class Base = TComParObjectOfClassClass>
class TComParObjectOfClassClassOf : public TCommandParameterClassOf<C, Base> {
public:
  using TCommandParameterClassOf<C, Base>::TCommandParameterClassOf;
  using TCommandParameterClassOf<C, Base>::Matches;
  const TQvxObjectClass* GetRequiredClass() const override { return C::GetRequiredClass(*this); }
  std::string GetRequiredClassName() const override { return C::GetRequiredClassName(*this); }
  bool AcceptsDescendants() const override { return C::AcceptsDescendants(*this); }
  bool Matches(const TCommandParameter* AValue) const override { return C::Matches(*this, AValue); }
  bool CanContainObjectOfClass(const TQvxObjectClass* AClass) const override {
    return C::CanContainObjectOfClass(*this, AClass);
  }
};

// No instance of it or its descendants can be made: it has no constructor.
class TComParObjectOfClass : public TComParObject {
  QVX_COMMAND_PARAMETER_CLASS_AS(TComParObjectOfClass, TComParObject, TComParObjectOfClassClassOf<TComParObjectOfClass>)

public:
  template <class C>
  using TMetaClassOf = TComParObjectOfClassClassOf<C>;

  TComParObjectOfClass() = delete;

  static const TQvxObjectClass* GetRequiredClass(const TComParObjectOfClassClass&) { return nullptr; }
  // The class name of the required class.
  static std::string GetRequiredClassName(const TComParObjectOfClassClass& Self);
  static bool AcceptsDescendants(const TComParObjectOfClassClass&) { return true; }
  // The required class name, "*" after it when descendants are accepted.
  static std::string GetObjectTypeName(const TComParObjectOfClassClass& Self);
  static bool Matches(const TComParObjectOfClassClass& Self, const TCommandParameterList* AParameters, int& APosition);
  static bool Matches(const TComParObjectOfClassClass& Self, const TCommandParameter* AValue);
  static bool CanContainObjectOfClass(const TComParObjectOfClassClass& Self, const TQvxObjectClass* AClass);
};

// ---------------------------------------------------------------------------
// Parenthesised sets

// The value of a parenthesised group of parameters; it owns its items.
class TComParSetOfParameters_Input : public TComParWithVarRec {
  QVX_COMMAND_PARAMETER_CLASS(TComParSetOfParameters_Input, TComParWithVarRec)

public:
  TComParSetOfParameters_Input() = default;

  // The set takes the parameter over.
  void Add(TCommandParameter* AParameter) { FParameters->Add(AParameter, true); }
  void Add(std::unique_ptr<TCommandParameter> AParameter) { Add(AParameter.release()); }
  int Count() const { return FParameters->Count(); }
  TCommandParameter* GetItem(int AIndex) const { return FParameters->GetItem(AIndex); }
  const TCommandParameterList& Parameters() const { return *FParameters; }
  // Appends every item to the target, marked as not owned: the set keeps them.
  void ConvertToList(TCommandParameterList& ATarget) const;

  // The items' texts joined by ", ".
  std::string AsText() const override;
  // An object record holding the set's own list.
  TVarRec AsVarRec() const override;

  // A set is never a pattern element: always false.
  static bool Matches(const TCommandParameterClass&, const TCommandParameterList*, int&) { return false; }

private:
  std::unique_ptr<TCommandParameterList> FParameters = std::make_unique<TCommandParameterList>(true);
};

// True when the parameter is an instance of AClass or of a kind derived from it.
inline bool IsParameterOf(const TCommandParameter* AParameter, const TCommandParameterClass& AClass) {
  return AParameter && AParameter->ClassType().InheritsFrom(&AClass);
}

inline const TComParObject* AsObjectValue(const TCommandParameter* AParameter) {
  return IsParameterOf(AParameter, TComParObject::StaticClassType()) ? static_cast<const TComParObject*>(AParameter)
                                                                     : nullptr;
}

}  // namespace qvx
