// Pattern kinds that accept more than one plain value: a literal or an
// intrinsic property in its place, several values at once (compounds,
// sequences, everything that is left), one text out of a fixed list, or a
// parenthesised set that stands for its contents; a sequence of objects also
// takes a group for its members.
//
// All of them are pattern elements only (no instance can be made) and follow the
// matching rule of the simple kinds: a kind asked at a position either accepts
// one or more values and moves the position past them, or answers false and
// leaves it; nothing gives back what it took, so a pattern walk never
// backtracks (a text sequence followed by a text never matches: the sequence
// takes every text). Command handlers pull out what an element matched with
// GetMatchedParameters.
//
// Matching raises only for faults in a kind's definition (impossible sequence
// bounds, more than one item per sequence element, an enumeration index out of
// range) with ECommandError; values of the wrong kind give false. It never reads
// outside the value list, and it follows nested sets only as deep as the
// expression tree lets brackets nest.
//
// Groups inside sequences: an object value that names a group (directly or
// through an object-reference property) is expanded into one value per member.
// A group counts as taken only when all its members matched: when the sequence
// stops inside a group's members (a member fails, or the maximum is reached),
// what those members matched is dropped and the sequence ends before the group,
// at the group's own position. Groups inside groups expand the same way, each
// taken whole or not at all; a group that contains itself (at any depth) stops
// the sequence where it would expand again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/QvxCommandParameters.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

// ===========================================================================
// Values or intrinsic properties

// The metaclass of kinds that take a literal value or an intrinsic property
// holding such a value.
class TComParValueOrIntrinsicPropertyClass : public TCommandParameterClass {
public:
  using TCommandParameterClass::TCommandParameterClass;
  using TCommandParameterClass::Matches;
  virtual bool IsAcceptableIntrinsicProperty(TQvxIntrinsicProperty* AProperty) const = 0;
  // Whether the ACount values taken from AFirstIndex by the literal path are acceptable.
  virtual bool IsAcceptableValue(const TCommandParameterList* AValues, int AFirstIndex, int ACount) const = 0;
  virtual bool AcceptsDescendantPropertyClasses() const = 0;
  virtual TCommandParameterClassRef GetValueParameterClass() const = 0;
  virtual const TQvxObjectClass* GetIntrinsicPropertyClass() const = 0;
  // The value alone, matched from its start.
  virtual bool Matches(const TCommandParameter* AValue) const = 0;
};

template <class C, class Base = TComParValueOrIntrinsicPropertyClass>
class TComParValueOrIntrinsicPropertyClassOf : public TCommandParameterClassOf<C, Base> {
public:
  using TCommandParameterClassOf<C, Base>::TCommandParameterClassOf;
  using TCommandParameterClassOf<C, Base>::Matches;
  bool IsAcceptableIntrinsicProperty(TQvxIntrinsicProperty* AProperty) const override {
    return C::IsAcceptableIntrinsicProperty(*this, AProperty);
  }
  bool IsAcceptableValue(const TCommandParameterList* AValues, int AFirstIndex, int ACount) const override {
    return C::IsAcceptableValue(*this, AValues, AFirstIndex, ACount);
  }
  bool AcceptsDescendantPropertyClasses() const override { return C::AcceptsDescendantPropertyClasses(*this); }
  TCommandParameterClassRef GetValueParameterClass() const override { return C::GetValueParameterClass(*this); }
  const TQvxObjectClass* GetIntrinsicPropertyClass() const override { return C::GetIntrinsicPropertyClass(*this); }
  bool Matches(const TCommandParameter* AValue) const override { return C::Matches(*this, AValue); }
};

// Accepts at a position either what the value class accepts there (the literal
// path, subject to IsAcceptableValue) or one object value referencing an
// intrinsic property of the property class (or a derived one) that
// IsAcceptableIntrinsicProperty accepts.
class TComParValueOrIntrinsicProperty : public TCommandParameter {
  QVX_COMMAND_PARAMETER_CLASS_AS(TComParValueOrIntrinsicProperty, TCommandParameter,
                                 TComParValueOrIntrinsicPropertyClassOf<TComParValueOrIntrinsicProperty>)

public:
  template <class C>
  using TMetaClassOf = TComParValueOrIntrinsicPropertyClassOf<C>;
  using TSelf = TComParValueOrIntrinsicPropertyClass;

  TComParValueOrIntrinsicProperty() = delete;

  static bool IsAcceptableIntrinsicProperty(const TSelf&, TQvxIntrinsicProperty*) { return true; }
  static bool IsAcceptableValue(const TSelf&, const TCommandParameterList*, int, int) { return true; }
  static bool AcceptsDescendantPropertyClasses(const TSelf&) { return true; }
  static TCommandParameterClassRef GetValueParameterClass(const TSelf&) { return nullptr; }
  static const TQvxObjectClass* GetIntrinsicPropertyClass(const TSelf&) { return nullptr; }
  // The value class's type name followed by "'".
  static std::string GetObjectTypeName(const TSelf& Self);
  static bool Matches(const TSelf& Self, const TCommandParameterList* AValues, int& APosition);
  static bool Matches(const TSelf& Self, const TCommandParameter* AValue);

protected:
  // The intrinsic property an object value references, when it is one of the kind's class.
  static TQvxIntrinsicProperty* PropertyOf(const TSelf& Self, const TCommandParameter* AParameter);
};

class TComParOrIPBoolean : public TComParValueOrIntrinsicProperty {
  QVX_COMMAND_PARAMETER_CLASS(TComParOrIPBoolean, TComParValueOrIntrinsicProperty)

public:
  static TCommandParameterClassRef GetValueParameterClass(const TSelf&) { return &TComParBoolean::StaticClassType(); }
  static const TQvxObjectClass* GetIntrinsicPropertyClass(const TSelf&);
  // The literal, or the value of the Boolean property an object value references;
  // ECommandError for any other parameter.
  static bool GetValue(const TCommandParameter* AParameter);
};

class TComParOrIPInteger : public TComParValueOrIntrinsicProperty {
  QVX_COMMAND_PARAMETER_CLASS(TComParOrIPInteger, TComParValueOrIntrinsicProperty)

public:
  static TCommandParameterClassRef GetValueParameterClass(const TSelf&) { return &TComParInteger::StaticClassType(); }
  static const TQvxObjectClass* GetIntrinsicPropertyClass(const TSelf&);
  static std::int32_t GetValue(const TCommandParameter* AParameter);
};

class TComParOrIPText : public TComParValueOrIntrinsicProperty {
  QVX_COMMAND_PARAMETER_CLASS(TComParOrIPText, TComParValueOrIntrinsicProperty)

public:
  static TCommandParameterClassRef GetValueParameterClass(const TSelf&) { return &TComParText::StaticClassType(); }
  static const TQvxObjectClass* GetIntrinsicPropertyClass(const TSelf&);
  static std::string GetValue(const TCommandParameter* AParameter);
};

// ---------------------------------------------------------------------------
// Objects

// An object value whose object is a model object (any TQvxObject, an intrinsic
// property included); an empty reference passes.
class TComParQvxObject : public TComParObjectOfClass {
  QVX_COMMAND_PARAMETER_CLASS(TComParQvxObject, TComParObjectOfClass)

public:
  static const TQvxObjectClass* GetRequiredClass(const TComParObjectOfClassClass&);
  // The required class's type name, without "*".
  static std::string GetRequiredClassName(const TComParObjectOfClassClass&);
  static std::string GetObjectTypeName(const TComParObjectOfClassClass& Self) { return Self.GetRequiredClassName(); }
  // The referenced object as a model object (null for none or another object).
  static TQvxObject* GetObject(const TCommandParameter* AParameter);
};

class TComParOrIPQvxObjectClass : public TComParValueOrIntrinsicPropertyClass {
public:
  using TComParValueOrIntrinsicPropertyClass::TComParValueOrIntrinsicPropertyClass;
  // An existing object of the required class (or a derived one when allowed).
  virtual bool IsAcceptableObject(const TQvxObject* AObject) const = 0;
  virtual bool AcceptsDescendantObjectClasses() const = 0;
  // Null: any object.
  virtual const TQvxObjectClass* GetRequiredObjectClass() const = 0;
};

template <class C, class Base = TComParOrIPQvxObjectClass>
class TComParOrIPQvxObjectClassOf : public TComParValueOrIntrinsicPropertyClassOf<C, Base> {
public:
  using TComParValueOrIntrinsicPropertyClassOf<C, Base>::TComParValueOrIntrinsicPropertyClassOf;
  bool IsAcceptableObject(const TQvxObject* AObject) const override { return C::IsAcceptableObject(*this, AObject); }
  bool AcceptsDescendantObjectClasses() const override { return C::AcceptsDescendantObjectClasses(*this); }
  const TQvxObjectClass* GetRequiredObjectClass() const override { return C::GetRequiredObjectClass(*this); }
};

// An object, literally or as the object an object-reference property refers to.
class TComParOrIPQvxObject : public TComParValueOrIntrinsicProperty {
  QVX_COMMAND_PARAMETER_CLASS_AS(TComParOrIPQvxObject, TComParValueOrIntrinsicProperty,
                                 TComParOrIPQvxObjectClassOf<TComParOrIPQvxObject>)

public:
  template <class C>
  using TMetaClassOf = TComParOrIPQvxObjectClassOf<C>;
  using TObjectSelf = TComParOrIPQvxObjectClass;

  static TCommandParameterClassRef GetValueParameterClass(const TSelf&) { return &TComParQvxObject::StaticClassType(); }
  static const TQvxObjectClass* GetIntrinsicPropertyClass(const TSelf&);
  static bool IsAcceptableObject(const TObjectSelf& Self, const TQvxObject* AObject);
  static bool AcceptsDescendantObjectClasses(const TObjectSelf&) { return true; }
  static const TQvxObjectClass* GetRequiredObjectClass(const TObjectSelf&);
  // Exactly one value, referencing an acceptable object.
  static bool IsAcceptableValue(const TObjectSelf& Self, const TCommandParameterList* AValues, int AFirstIndex,
                                int ACount);
  // The property must reference an acceptable object.
  static bool IsAcceptableIntrinsicProperty(const TObjectSelf& Self, TQvxIntrinsicProperty* AProperty);
  // The required class's type name followed by "'".
  static std::string GetObjectTypeName(const TObjectSelf& Self);
  // The object of an object value: for an object-reference property the object
  // it refers to (the property itself when it refers to none and
  // AReturnPropertyIfEmpty is set); null for other parameters.
  static TQvxObject* GetObject(const TCommandParameter* AParameter, bool AReturnPropertyIfEmpty);
};

using TWantedCommandNames = std::vector<std::string>;

class TComParObjectWithAccessorSupportingCommandClass : public TComParOrIPQvxObjectClass {
public:
  using TComParOrIPQvxObjectClass::TComParOrIPQvxObjectClass;
  virtual TWantedCommandNames GetWantedCommandNames() const = 0;
};

template <class C, class Base = TComParObjectWithAccessorSupportingCommandClass>
class TComParObjectWithAccessorSupportingCommandClassOf : public TComParOrIPQvxObjectClassOf<C, Base> {
public:
  using TComParOrIPQvxObjectClassOf<C, Base>::TComParOrIPQvxObjectClassOf;
  TWantedCommandNames GetWantedCommandNames() const override { return C::GetWantedCommandNames(*this); }
};

// An object whose accessor has every command that GetWantedCommandNames names.
class TComParObjectWithAccessorSupportingCommand : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS_AS(
      TComParObjectWithAccessorSupportingCommand, TComParOrIPQvxObject,
      TComParObjectWithAccessorSupportingCommandClassOf<TComParObjectWithAccessorSupportingCommand>)

public:
  template <class C>
  using TMetaClassOf = TComParObjectWithAccessorSupportingCommandClassOf<C>;
  using TAccessorSelf = TComParObjectWithAccessorSupportingCommandClass;
  using TComParValueOrIntrinsicProperty::Matches;

  static TWantedCommandNames GetWantedCommandNames(const TAccessorSelf&) { return {}; }
  static bool Matches(const TAccessorSelf& Self, const TCommandParameterList* AValues, int& APosition);
};

// ===========================================================================
// Special parameters

class TComParSpecialClass : public TCommandParameterClass {
public:
  using TCommandParameterClass::TCommandParameterClass;
  virtual std::string GetShortTypeName() const = 0;
  virtual std::string GetTypeDescription() const = 0;
  virtual bool AcceptsParameterSet() const = 0;
  // The readable description, else the readable short type name; "anything ..."
  // for a kind that names neither (it takes whatever follows).
  std::string GetUserTypeName() const override;
  // Clears AMatched, then adds what the kind accepts at APosition (each value
  // with its ownership) and moves the position past it; leaves the position
  // when nothing matched.
  virtual void GetMatchedParameters(const TCommandParameterList* AValues, int& APosition,
                                    TCommandParameterList& AMatched) const = 0;
  // The same from position 0.
  void GetMatchedParameters(const TCommandParameterList* AValues, TCommandParameterList& AMatched) const {
    int position = 0;
    GetMatchedParameters(AValues, position, AMatched);
  }
};

template <class C, class Base = TComParSpecialClass>
class TComParSpecialClassOf : public TCommandParameterClassOf<C, Base> {
public:
  using TCommandParameterClassOf<C, Base>::TCommandParameterClassOf;
  using Base::GetMatchedParameters;
  std::string GetShortTypeName() const override { return C::GetShortTypeName(*this); }
  std::string GetTypeDescription() const override { return C::GetTypeDescription(*this); }
  bool AcceptsParameterSet() const override { return C::AcceptsParameterSet(*this); }
  void GetMatchedParameters(const TCommandParameterList* AValues, int& APosition,
                            TCommandParameterList& AMatched) const override {
    C::GetMatchedParameters(*this, AValues, APosition, AMatched);
  }
};

// The root of the kinds that match through GetMatchedParameters.
class TComParSpecial : public TCommandParameter {
  QVX_COMMAND_PARAMETER_CLASS_AS(TComParSpecial, TCommandParameter, TComParSpecialClassOf<TComParSpecial>)

public:
  template <class C>
  using TMetaClassOf = TComParSpecialClassOf<C>;
  using TSpecialSelf = TComParSpecialClass;

  TComParSpecial() = delete;

  static std::string GetShortTypeName(const TSpecialSelf&) { return {}; }
  static std::string GetTypeDescription(const TSpecialSelf&) { return {}; }
  static bool AcceptsParameterSet(const TSpecialSelf&) { return false; }
  // Matches nothing.
  static void GetMatchedParameters(const TSpecialSelf&, const TCommandParameterList* AValues, int& APosition,
                                   TCommandParameterList& AMatched);
  // "<short: description>" (or whichever is not empty), "'" after it when sets are accepted.
  static std::string GetObjectTypeName(const TSpecialSelf& Self);
  // True when GetMatchedParameters matched something.
  static bool Matches(const TSpecialSelf& Self, const TCommandParameterList* AValues, int& APosition);
};

// ---------------------------------------------------------------------------
// Several parts in a row

class TComParMulti_VirtualClass : public TComParSpecialClass {
public:
  using TComParSpecialClass::TComParSpecialClass;
  virtual void GetPartClasses(TCommandParameterClassList& AClasses) const = 0;
  virtual std::string GetPartSeparator() const = 0;
  // The parts' user type names joined by the separator.
  std::string GetUserTypeName() const override;
};

template <class C, class Base = TComParMulti_VirtualClass>
class TComParMulti_VirtualClassOf : public TComParSpecialClassOf<C, Base> {
public:
  using TComParSpecialClassOf<C, Base>::TComParSpecialClassOf;
  void GetPartClasses(TCommandParameterClassList& AClasses) const override { C::GetPartClasses(*this, AClasses); }
  std::string GetPartSeparator() const override { return C::GetPartSeparator(*this); }
};

class TComParMulti_Virtual : public TComParSpecial {
  QVX_COMMAND_PARAMETER_CLASS_AS(TComParMulti_Virtual, TComParSpecial,
                                 TComParMulti_VirtualClassOf<TComParMulti_Virtual>)

public:
  template <class C>
  using TMetaClassOf = TComParMulti_VirtualClassOf<C>;
  using TMultiSelf = TComParMulti_VirtualClass;

  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList&) {}
  static std::string GetPartSeparator(const TMultiSelf&) { return " "; }
  // The parts' type names joined by the separator, trimmed.
  static std::string GetTypeDescription(const TMultiSelf& Self);
};

// The parts one after the other (or all of them in one parenthesised set, when
// the kind accepts sets).
class TComParCompound : public TComParMulti_Virtual {
  QVX_COMMAND_PARAMETER_CLASS(TComParCompound, TComParMulti_Virtual)

public:
  static void GetMatchedParameters(const TMultiSelf& Self, const TCommandParameterList* AValues, int& APosition,
                                   TCommandParameterList& AMatched);
};

// A key text followed by any one value: "<PropValue: Text' Any>'".
class TComParKeyValuePair : public TComParCompound {
  QVX_COMMAND_PARAMETER_CLASS(TComParKeyValuePair, TComParCompound)

public:
  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses);
  static std::string GetShortTypeName(const TSpecialSelf&);
  static bool AcceptsParameterSet(const TSpecialSelf&) { return true; }
};

// ---------------------------------------------------------------------------
// Sequences

class TComParSequenceClass : public TComParSpecialClass {
public:
  using TComParSpecialClass::TComParSpecialClass;
  virtual bool ExpandsGroups() const = 0;
  virtual TCommandParameterClassRef GetItemClass() const = 0;
  virtual int GetItemsPerElement() const = 0;
  virtual int GetMinCount() const = 0;
  // -1: unlimited.
  virtual int GetMaxCount() const = 0;
  // The item's user type name, " ..." after it when more than one may follow.
  std::string GetUserTypeName() const override;

  // "{...}" around the count range: "m" (when minimum and maximum agree), "m,n",
  // or "m,..." (from m on), with ",+k" for k items per element.
  std::string RangeText() const;
  // ECommandError for impossible bounds ("Peculiar maximum value (%d) for %s.
  // Minimum value is %d"), for elements of no item ("Parameter sequences must be
  // at least 1 item long!") and of more than one item (not supported).
  void CheckDefinition() const override;
};

template <class C, class Base = TComParSequenceClass>
class TComParSequenceClassOf : public TComParSpecialClassOf<C, Base> {
public:
  using TComParSpecialClassOf<C, Base>::TComParSpecialClassOf;
  bool ExpandsGroups() const override { return C::ExpandsGroups(*this); }
  TCommandParameterClassRef GetItemClass() const override { return C::GetItemClass(*this); }
  int GetItemsPerElement() const override { return C::GetItemsPerElement(*this); }
  int GetMinCount() const override { return C::GetMinCount(*this); }
  int GetMaxCount() const override { return C::GetMaxCount(*this); }
};

// As many elements of the item class as match (at least the minimum, at most the
// maximum), given directly or, when the kind accepts sets, all of them in one
// parenthesised set.
class TComParSequence : public TComParSpecial {
  QVX_COMMAND_PARAMETER_CLASS_AS(TComParSequence, TComParSpecial, TComParSequenceClassOf<TComParSequence>)

public:
  template <class C>
  using TMetaClassOf = TComParSequenceClassOf<C>;
  using TSequenceSelf = TComParSequenceClass;

  static bool ExpandsGroups(const TSequenceSelf&) { return true; }
  static TCommandParameterClassRef GetItemClass(const TSequenceSelf&) { return nullptr; }
  static int GetItemsPerElement(const TSequenceSelf&) { return 1; }
  static int GetMinCount(const TSequenceSelf&) { return 1; }
  static int GetMaxCount(const TSequenceSelf&) { return -1; }
  // The range text.
  static std::string GetShortTypeName(const TSequenceSelf& Self) { return Self.RangeText(); }
  // The item class's type name.
  static std::string GetTypeDescription(const TSequenceSelf& Self);
  static void GetMatchedParameters(const TSequenceSelf& Self, const TCommandParameterList* AValues, int& APosition,
                                   TCommandParameterList& AMatched);
};

class TComParKeyValuePairSequence : public TComParSequence {
  QVX_COMMAND_PARAMETER_CLASS(TComParKeyValuePairSequence, TComParSequence)

public:
  static TCommandParameterClassRef GetItemClass(const TSequenceSelf&) {
    return &TComParKeyValuePair::StaticClassType();
  }
  // The pair's short type name followed by the range text.
  static std::string GetShortTypeName(const TSequenceSelf& Self);
};

class TComParOrIPTextSequence : public TComParSequence {
  QVX_COMMAND_PARAMETER_CLASS(TComParOrIPTextSequence, TComParSequence)

public:
  static TCommandParameterClassRef GetItemClass(const TSequenceSelf&) { return &TComParOrIPText::StaticClassType(); }
  static bool AcceptsParameterSet(const TSpecialSelf&) { return true; }
};

// A sequence of elements of kind T, also given as one parenthesised set
// (TComParSequenceOf<TComParOrIPQvxObject> is a list of objects).
template <class T>
class TComParSequenceOf : public TComParSequence {
public:
  using inherited = TComParSequence;
  using TClassMeta = TComParSequenceClassOf<TComParSequenceOf<T>>;
  static const TClassMeta& StaticClassType() {
    static const TClassMeta meta("TComParSequence<" + T::StaticClassType().ClassName() + ">",
                                 &TComParSequence::StaticClassType());
    return meta;
  }
  const TCommandParameterClass& ClassType() const override { return StaticClassType(); }

  static TCommandParameterClassRef GetItemClass(const TSequenceSelf&) { return &T::StaticClassType(); }
  static bool AcceptsParameterSet(const TSpecialSelf&) { return true; }
};

// A working element of a sequence match: a group being expanded, with the
// number of values its members stand for and how many of them were consumed.
class TGroupState {
public:
  TGroupState(const TObject* AGroup, std::int32_t AMemberCount) : FGroup(AGroup), FMemberCount(AMemberCount) {}
  const TObject* FGroup = nullptr;
  std::int32_t FMemberCount = 0;
  std::int32_t FConsumedCount = 0;
};
// Used as a stack, innermost group last.
using TGroupStateList = std::vector<TGroupState>;

// ---------------------------------------------------------------------------
// Everything, enumerations

// Every value from the position to the end.
class TComParGreedyMatchEverything : public TComParSpecial {
  QVX_COMMAND_PARAMETER_CLASS(TComParGreedyMatchEverything, TComParSpecial)

public:
  // "<Everything>'".
  static std::string GetObjectTypeName(const TSpecialSelf&);
  static void GetMatchedParameters(const TSpecialSelf&, const TCommandParameterList* AValues, int& APosition,
                                   TCommandParameterList& AMatched);
};

class TComParEnumerationClass : public TComParSpecialClass {
public:
  using TComParSpecialClass::TComParSpecialClass;
  virtual int GetEnumCount() const = 0;
  // Unchecked.
  virtual std::string GetEnumText(int AIndex) const = 0;
  // The texts one may type, quoted, joined by "|" (the type description).
  std::string GetUserTypeName() const override { return GetTypeDescription(); }
  // ECommandError "%s cannot give an enum value %d (min 0)" below 0 and "%s
  // cannot give an enum value %d (max %d)" at or above the count.
  std::string EnumIndexToText(int AIndex) const;
  // The first index whose text equals the text loosely (ignoring letter case,
  // blanks, "-", braces and parentheses); -1 when none does.
  int TextToEnumIndex(const std::string& AText) const;
};

template <class C, class Base = TComParEnumerationClass>
class TComParEnumerationClassOf : public TComParSpecialClassOf<C, Base> {
public:
  using TComParSpecialClassOf<C, Base>::TComParSpecialClassOf;
  int GetEnumCount() const override { return C::GetEnumCount(*this); }
  std::string GetEnumText(int AIndex) const override { return C::GetEnumText(*this, AIndex); }
};

// One text value out of a fixed list, compared loosely. Concrete enumerations
// declare GetEnumCount and GetEnumText.
class TComParEnumeration : public TComParSpecial {
  QVX_COMMAND_PARAMETER_CLASS_AS(TComParEnumeration, TComParSpecial, TComParEnumerationClassOf<TComParEnumeration>)

public:
  template <class C>
  using TMetaClassOf = TComParEnumerationClassOf<C>;
  using TEnumSelf = TComParEnumerationClass;

  static int GetEnumCount(const TEnumSelf&) { return 0; }
  static std::string GetEnumText(const TEnumSelf&, int) { return {}; }
  // "Text".
  static std::string GetShortTypeName(const TSpecialSelf&);
  // The texts, each between quote marks that do not occur in it, joined by "|".
  static std::string GetTypeDescription(const TEnumSelf& Self);
  static void GetMatchedParameters(const TEnumSelf& Self, const TCommandParameterList* AValues, int& APosition,
                                   TCommandParameterList& AMatched);
};

// The loose equality of enumeration texts.
bool SameEnumTextLoosely(const std::string& AText1, const std::string& AText2);

}  // namespace qvx
