/*
 * Gives the kinds of intrinsic properties their text and their "set" and "multiply" behaviour. The
 * accessor classes share the path in TOAIPTyped: CreateCommands asks the kind for its set command,
 * that command calls ComSetValue, which refuses read-only properties, and the kind's
 * SetFromParameters reads the first parameter and stores it. APredictionOnly is handed down that
 * path so that a kind can check a value without storing it. Refusals end in the command output,
 * whether a kind reports them itself or throws an Exception. One ValueText per kind serves both
 * the full and the compact text.
 */
#include "commands/OAIPTypedAccessors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "commands/QvxComplexCommandParameters.h"
#include "core/NumberFormat.h"
#include "core/QvxOLStringConstants.h"
#include "core/Translate.h"
#include "core/VarRecUtils.h"
#include "model/StagedUserFeatures.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectList.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace oaip_typed_accessors_detail {

// A function-local static is built at first use, so it does not depend on the start-up order of
// other units. Adding and removing the command both take the name from here, which lets
// RemoveCommand find what AddSetCommand added.
const TCommandName& SetName() {
  static const TCommandName name{"set", "", ""};
  return name;
}

// The factor of a "multiply": its last parameter.
double FactorOf(const TCommandParameterList* AParameters) {
  // The count is tested before Last is asked, and the cast turns a parameter of another type into
  // null, so a missing list, an empty list and a wrong type all end in the same error.
  const auto* factor =
      AParameters && AParameters->Count() > 0 ? dynamic_cast<const TComParNumber*>(AParameters->Last()) : nullptr;
  if (!factor) throw ECommandError("Expected a number to multiply with");
  return factor->Value();
}

// The text on one line: every line break and other control character a blank.
std::string OnOneLine(std::string AText) {
  // The size is read again at each step because the erase below shortens the text.
  for (std::size_t i = 0; i < AText.size(); ++i) {
    // A CR LF pair counts as one break: "a\r\nb" becomes "a b" with a single blank. After the
    // erase, index i holds the LF, which the next statement overwrites.
    if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') {
      AText.erase(i, 1);
      AText[i] = ' ';
    } else if (static_cast<unsigned char>(AText[i]) < 32) {
      // The cast to unsigned char in the test matters where char is signed: the bytes of a UTF-8
      // letter would be negative there, count as below 32 and be blanked.
      AText[i] = ' ';
    }
  }
  return AText;
}

// "[a, b, c]" of the texts.
std::string Bracketed(const std::vector<std::string>& AItems) {
  // Items are joined as they are, without quotes or escapes. No items give "[]", which
  // ParseBracketed reads back as an empty list.
  std::string text = "[";
  for (std::size_t i = 0; i < AItems.size(); ++i) {
    if (i > 0) text += ", ";
    text += AItems[i];
  }
  return text + "]";
}

// The items of a bracketed list "[a, b, c]" (blanks around items trimmed; "[]"
// has none); false for a text that is no such list.
bool ParseBracketed(const std::string& AText, std::vector<std::string>& AItems) {
  // After a false result AItems can still hold the items read before the failure, so use it only
  // when the result is true.
  AItems.clear();
  const std::string_view text = Trim(AText);
  // The size is tested first because front and back need a non-empty view, and the two brackets
  // have to be two separate characters.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
  const std::string_view inner = Trim(text.substr(1, text.size() - 2));
  // "[]" and "[  ]" end here as valid lists; in the loop below they would be taken for one empty
  // item and fail.
  if (inner.empty()) return true;
  std::size_t start = 0;
  while (true) {
    // For "[1, 2]" inner is "1, 2": the comma at 1 gives the item "1", start becomes 2, and the
    // rest is trimmed to "2". No further comma then ends the loop with true.
    const std::size_t comma = inner.find(',', start);
    const std::string_view item =
        Trim(inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // Refuses "[1,,2]" as well as "[1,]". After a closing comma start equals the size of inner,
    // which substr still accepts and answers with an empty view.
    if (item.empty()) return false;
    AItems.emplace_back(item);
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

// The numbers of a bracketed list in the invariant format; false when an item is none.
bool ParseNumbers(const std::string& AText, std::vector<double>& AValues) {
  std::vector<std::string> items;
  if (!ParseBracketed(AText, items)) return false;
  // Cleared only once the brackets are read, so a text that is no list leaves AValues untouched,
  // while a bad item leaves the numbers read before it.
  AValues.clear();
  for (const std::string& item : items) {
    double value = 0.0;
    if (!TryStrToFloatInvariant(item, value)) return false;
    AValues.push_back(value);
  }
  return true;
}

// A number in the property's accurate digits (at most the 17 a double holds).
std::string NumberText(double AValue, const TIPDouble* AProperty, const TFormatSettings& ASettings) {
  // The clamp keeps the digit count usable whatever the property says: 0 becomes 1 and 20 becomes
  // 17.
  return FloatToTextDigits(AValue, std::clamp(AProperty->NrAccurateDigits(), 1, 17), ASettings);
}

std::string NotAssignedText() { return TranslateText("<not assigned>"); }

// A model object by its command name.
std::string ObjectName(TQvxObject* AObject) {
  // Null is answered before the accessor lookup, so callers may pass an unset reference or an
  // empty list item directly.
  if (!AObject) return NotAssignedText();
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AObject);
  return accessor ? accessor->GetCommandsCompatibleObjectName(AObject) : AObject->GetName();
}

// A property's text through its own accessor (compact when asked).
std::string PropertyValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings& ASettings, bool ACompact) {
  // The cast covers two cases: no registered accessor, and one that is not made for intrinsic
  // properties. Both give an empty text.
  const auto* accessor = dynamic_cast<const TOAQvxIntrinsicProperty*>(TObjectAccessors::GetAccessorFor(AProperty));
  if (!accessor) return {};
  // Only typed accessors know the difference between full and compact; for the others ACompact has
  // no effect and the compact text is used.
  if (const auto* typed = dynamic_cast<const TOAIPTyped*>(accessor))
    return typed->ValueText(AProperty, ASettings, ACompact);
  return accessor->ValueToCompactText(AProperty, ASettings);
}

// ---------------------------------------------------------------------------
// The kinds

class TOAIPBoolean : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPBoolean, TOAIPTyped)
public:
  explicit TOAIPBoolean(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPBoolean::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    // The cast is unchecked, here and in the kinds below: it relies on an accessor being handed
    // only properties of its AccessedClass.
    return static_cast<TIPBoolean*>(AProperty)->GetValue() ? "True" : "False";
  }

protected:
  void AddSetCommand(TEasyCommandList& AOwn) override {
    // The command is bound to TOAIPTyped::ComSetValue and not to a method of this kind, so that
    // the read-only test and the catch run first. The virtual SetFromParameters then leads back
    // here.
    AOwn.AddExternal(SetName(), {&TComParOrIPBoolean::StaticClassType()},
                     TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue));
  }
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput&,
                         bool APredictionOnly) override {
    // The parameter is read before the prediction test, so a value that cannot be read fails a
    // prediction just as it fails the real command.
    const bool value = TComParOrIPBoolean::GetValue(AParameters->GetItem(0));
    if (!APredictionOnly) static_cast<TIPBoolean*>(AProperty)->SetValue(value);
  }
};

class TOAIPInteger : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPInteger, TOAIPTyped)
public:
  explicit TOAIPInteger(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPInteger::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    return IntToStr(static_cast<TIPInteger*>(AProperty)->GetValue());
  }
  bool CanMultiply(TQvxIntrinsicProperty* AProperty) const override {
    // Names the base above TOAIPTyped on purpose: TOAIPTyped::CanMultiply answers false, so going
    // through it would switch multiplying off for integers.
    return TOAQvxIntrinsicProperty::CanMultiply(AProperty);
  }
  // The product rounded half away from zero; a product beyond the integers fails.
  void DoMultiply(TQvxObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool) override {
    auto* property = static_cast<TIPInteger*>(ATarget);
    // Computed as a double, so the product itself cannot overflow: 2,000,000,000 × 2 gives
    // 4,000,000,000, which the next test refuses. 3 × 0.5 = 1.5 becomes 2, and -3 × 0.5 becomes
    // -2.
    const double product = std::round(static_cast<double>(property->GetValue()) * FactorOf(AParameters));
    // Written as a negated "in range" so that NaN, for which every comparison is false, is refused
    // too. The cast to int32 below is defined only for values that pass.
    if (!(product >= std::numeric_limits<std::int32_t>::min() && product <= std::numeric_limits<std::int32_t>::max()))
      return AOutput.InitializeAsError(
          Format(TranslateText("Cannot multiply %s: the result is not an integer in range"), {property->GetName()}));
    try {
      property->SetValue(static_cast<std::int32_t>(product));
    } catch (const Exception& E) {
      AOutput.InitializeAsError(E.Message());
    }
  }

protected:
  void AddSetCommand(TEasyCommandList& AOwn) override {
    AOwn.AddExternal(SetName(), {&TComParOrIPInteger::StaticClassType()},
                     TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue));
  }
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput&,
                         bool APredictionOnly) override {
    const std::int32_t value = TComParOrIPInteger::GetValue(AParameters->GetItem(0));
    if (!APredictionOnly) static_cast<TIPInteger*>(AProperty)->SetValue(value);
  }
};

// A colour is set and shown as its colour code; it is no quantity to scale.
class TOAIPColor : public TOAIPInteger {
  QVX_ASSOCIATION_CLASS(TOAIPColor, TOAIPInteger)
public:
  explicit TOAIPColor(TConstructKey AKey) : TOAIPInteger(AKey) {}
  // Text and set command are inherited and cast the property to TIPInteger, so a colour property
  // has to be one.
  const TQvxObjectClass& AccessedClass() const override { return TIPColor::StaticClassType(); }
  bool CanMultiply(TQvxIntrinsicProperty*) const override { return false; }
};

class TOAIPDouble : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPDouble, TOAIPTyped)
public:
  explicit TOAIPDouble(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPDouble::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings& ASettings, bool) const override {
    auto* property = static_cast<TIPDouble*>(AProperty);
    // The property is passed along with its value because it decides the number of digits.
    return NumberText(property->GetValue(), property, ASettings);
  }
  bool CanMultiply(TQvxIntrinsicProperty* AProperty) const override {
    return TOAQvxIntrinsicProperty::CanMultiply(AProperty);
  }
  void DoMultiply(TQvxObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool) override {
    auto* property = static_cast<TIPDouble*>(ATarget);
    try {
      // TOAIPDoubleWithUnit inherits this method, so there the factor scales the stored SI value
      // and not the number shown in the presentation unit.
      property->SetValue(property->GetValue() * FactorOf(AParameters));
    } catch (const Exception& E) {
      AOutput.InitializeAsError(E.Message());
    }
  }

protected:
  void AddSetCommand(TEasyCommandList& AOwn) override {
    // Unlike the kinds registered with a TComParOrIP class, this pattern names TComParNumber, and
    // the unchecked cast in SetFromParameters depends on that. Widening the pattern means changing
    // the cast as well.
    AOwn.AddExternal(SetName(), {&TComParNumber::StaticClassType()},
                     TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue));
  }
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput&,
                         bool APredictionOnly) override {
    const double value = static_cast<const TComParNumber*>(AParameters->GetItem(0))->Value();
    // StoredValue is the hook through which a derived kind converts the number given. It runs only
    // when the value is really stored, so a prediction skips the conversion.
    if (!APredictionOnly) static_cast<TIPDouble*>(AProperty)->SetValue(StoredValue(AProperty, value));
  }
  // The stored value of a value given in the command.
  virtual double StoredValue(TQvxIntrinsicProperty*, double AValue) const { return AValue; }
};

// Shown and set in the presentation unit of the property's quantity.
class TOAIPDoubleWithUnit : public TOAIPDouble {
  QVX_ASSOCIATION_CLASS(TOAIPDoubleWithUnit, TOAIPDouble)
public:
  explicit TOAIPDoubleWithUnit(TConstructKey AKey) : TOAIPDouble(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPDoubleWithUnit::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings& ASettings, bool) const override {
    auto* property = static_cast<TIPDoubleWithUnit*>(AProperty);
    // Needs no null test, since SystemOfUnitsFor falls back to a default system.
    const TSystemOfUnits* units = SystemOfUnitsFor(property);
    const TUnit_Abstract* unit = units->GetUnit(property->GetQuantityType());
    // Converted first and formatted afterwards, so the accurate digits apply to the number the
    // user sees.
    std::string text = NumberText(unit->ToPresentation(property->GetValue()), property, ASettings);
    const std::string unitText = unit->TranslatedSymbolicPresentationUnit();
    // A quantity whose unit text is empty is shown as the bare number, without a trailing blank.
    if (!unitText.empty()) text += " " + unitText;
    return text;
  }

protected:
  double StoredValue(TQvxIntrinsicProperty* AProperty, double AValue) const override {
    auto* property = static_cast<TIPDoubleWithUnit*>(AProperty);
    // The reverse of ToPresentation in ValueText, through the same unit lookup, so a number typed
    // in is the number shown. With lengths presented in millimetres, 1500 is stored as 1.5.
    return SystemOfUnitsFor(property)->GetUnit(property->GetQuantityType())->ToSI(AValue);
  }
};

class TOAIPText : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPText, TOAIPTyped)
public:
  explicit TOAIPText(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPText::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool ACompact) const override {
    const std::string value = static_cast<TIPText*>(AProperty)->GetValue();
    // Line breaks are replaced before the quotes are added, so quoting works on the finished line.
    // The full text keeps its breaks.
    return QuoteText(ACompact ? OnOneLine(value) : value);
  }

protected:
  void AddSetCommand(TEasyCommandList& AOwn) override {
    AOwn.AddExternal(SetName(), {&TComParOrIPText::StaticClassType()},
                     TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue));
  }
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput&,
                         bool APredictionOnly) override {
    const std::string value = TComParOrIPText::GetValue(AParameters->GetItem(0));
    if (!APredictionOnly) static_cast<TIPText*>(AProperty)->SetValue(value);
  }
};

// An object's name is set as "rename" sets it: a name that is invalid or in use
// fails with rename's message instead of being dropped without a word.
class TOAIPName : public TOAIPText {
  QVX_ASSOCIATION_CLASS(TOAIPName, TOAIPText)
public:
  explicit TOAIPName(TConstructKey AKey) : TOAIPText(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPName::StaticClassType(); }

protected:
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                         bool APredictionOnly) override {
    const std::string value = TComParOrIPText::GetValue(AParameters->GetItem(0));
    TQvxObservableObject* owner = AProperty->Owner();
    // Setting the name the object already has succeeds without a change; passed on to rename, it
    // could be taken for a name in use.
    if (owner && value == owner->GetName()) return;
    // A property without an owner and an owner whose accessor cannot rename both leave accessor
    // null and share the error below.
    auto* accessor = owner ? dynamic_cast<TOAQvxObject*>(TObjectAccessors::GetAccessorFor(owner)) : nullptr;
    if (!accessor) return AOutput.InitializeAsError(Format(TranslateText("Cannot set property: %s"), {"Name"}));
    // ComRename reads its name from a parameter list, so the value already read is wrapped in a
    // new one instead of passing AParameters on.
    TCommandParameterList name(true);
    name.Add(new TComParText(value));
    // The prediction flag is passed on instead of tested here, because the checks on the name are
    // made in ComRename.
    accessor->ComRename(owner, &name, AOutput, APredictionOnly);
  }
};

// A password is never shown, nor its length.
class TOAIPPassword : public TOAIPText {
  QVX_ASSOCIATION_CLASS(TOAIPPassword, TOAIPText)
public:
  explicit TOAIPPassword(TConstructKey AKey) : TOAIPText(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPPassword::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    // This override has to stay: the inherited ValueText would print the content. The same eight
    // asterisks stand for any non-empty password, and only an empty one can be told apart.
    return static_cast<TIPPassword*>(AProperty)->GetValue().empty() ? QuoteText("") : "********";
  }
};

// A choice by its declared text, set by a text or by its index.
class TOAIPEnumeration : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPEnumeration, TOAIPTyped)
public:
  explicit TOAIPEnumeration(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPEnumeration::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    auto* property = static_cast<TIPEnumeration*>(AProperty);
    const std::int32_t index = property->GetIntValue();
    // An index outside the declared choices, such as -1 or 3 with three choices, is shown as the
    // plain number instead of being used to look up a text.
    if (index < 0 || index >= property->EnumerationCount()) return IntToStr(index);
    return QuoteText(property->EnumerationStringOriginal(index));
  }

protected:
  void AddSetCommand(TEasyCommandList& AOwn) override {
    TCommandExternal* set =
        AOwn.AddExternal(SetName(), {&TComParOrIPText::StaticClassType()},
                         TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue));
    // A second pattern for the same command, so it accepts an ordinal besides a text. Both call
    // ComSetValue, and SetFromParameters finds out which one was given.
    set->AddPattern(std::make_unique<TPatternClassMethod>(
        &TComParOrIPInteger::StaticClassType(),
        TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue)));
  }
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                         bool APredictionOnly) override {
    auto* property = static_cast<TIPEnumeration*>(AProperty);
    const TCommandParameter* parameter = AParameters->GetItem(0);
    // An ordinal is handled first and returns, because the checks below work on a text.
    if (TComParOrIPInteger::StaticClassType().Matches(parameter)) {
      const std::int32_t index = TComParOrIPInteger::GetValue(parameter);
      if (!APredictionOnly) property->SetIntValue(index);
      return;
    }
    const std::string text = TComParOrIPText::GetValue(parameter);
    // A negative index means that the text is not a choice enabled at the moment. The test runs in
    // a prediction too, and its message lists what is allowed.
    if (property->EnabledIndexOfStrValue(text) < 0)
      return AOutput.InitializeAsError(
          Format(TranslateText("Invalid value: \"%s\". Allowed values are: %s or ordinal value."),
                 {text, property->AllowedStringValues()}));
    if (!APredictionOnly) property->SetStrValueCompact(text);
  }
};

// The referenced object by its command name; a list by its items' names.
class TOAIPQvxObject : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPQvxObject, TOAIPTyped)
public:
  explicit TOAIPQvxObject(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPQvxObject::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    TQvxObject* value = static_cast<TIPQvxObject*>(AProperty)->GetValue();
    // A null reference also gives a null list here, so it goes on to ObjectName and is shown as
    // not assigned.
    auto* list = dynamic_cast<TQvxObjectList*>(value);
    if (!list) return ObjectName(value);
    // A list of two objects A and B reads "(A B)", and an empty one "()".
    std::string text = "(";
    for (int i = 0; i < list->Count(); ++i) {
      if (i > 0) text += ' ';
      text += ObjectName(list->GetItem(i));
    }
    return text + ")";
  }

protected:
  void AddSetCommand(TEasyCommandList& AOwn) override {
    AOwn.AddExternal(SetName(), {&TComParOrIPQvxObject::StaticClassType()},
                     TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue));
  }
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                         bool APredictionOnly) override {
    auto* property = static_cast<TIPQvxObject*>(AProperty);
    TQvxObject* value = TComParOrIPQvxObject::GetObject(AParameters->GetItem(0), false);
    // Tested before the prediction flag, so a wrong type shows up in a prediction. The value may
    // be null at this point, which is why the message has a word for it.
    if (!property->IsCompatibleValue(value)) {
      // The expected class may be null as well; the message then names an empty type instead of
      // following the pointer.
      const TQvxObjectClass* expected = property->ExpectedClass();
      return AOutput.InitializeAsError(
          Format(TranslateText("Expected property of type %s, but got type %s"),
                 {expected ? expected->GetObjectTypeName() : std::string(), value ? value->ClassName() : "nil"}));
    }
    if (!APredictionOnly) property->SetValue(value);
  }
};

// Tables of doubles as their bracketed values, row by row.
class TOAIPTable : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPTable, TOAIPTyped)
public:
  explicit TOAIPTable(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPTable::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    return static_cast<TIPTable*>(AProperty)->ValuesText();
  }

protected:
  void AddSetCommand(TEasyCommandList& AOwn) override {
    AOwn.AddExternal(SetName(), {&TComParOrIPText::StaticClassType()},
                     TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue));
  }
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                         bool APredictionOnly) override {
    auto* table = static_cast<TIPTable*>(AProperty);
    const std::string text = TComParOrIPText::GetValue(AParameters->GetItem(0));
    std::vector<double> values;
    if (!ParseNumbers(text, values))
      return AOutput.InitializeAsError(
          Format(TranslateText("Expected the values of %s as [number, number, ...]"), {table->GetName()}));
    // "[]" passes even for a table without columns, since it brings no value that would need one.
    if (!values.empty() && table->ColCount() <= 0)
      return AOutput.InitializeAsError(Format(TranslateText("%s has no columns"), {table->GetName()}));
    // Reached only when the whole text was read as numbers, so one bad item keeps all the old
    // values.
    if (!APredictionOnly) table->SetValues(values);
  }
};

// Advanced tables as their cells' presentation values, row by row.
class TOAIPAdvancedTable : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPAdvancedTable, TOAIPTyped)
public:
  explicit TOAIPAdvancedTable(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPAdvancedTable::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    auto* table = static_cast<TIPAdvancedTable*>(AProperty);
    std::vector<std::string> items;
    // Without rows or columns the helper is not asked and the text is "[]".
    if (table->RowCount() > 0 && table->ColCount() > 0)
      for (const TValue& value : TIPAdvancedTableHelper::GetTablePresentationValues(table, SystemOfUnitsFor(table)))
        items.push_back(CellText(value));
    return Bracketed(items);
  }

protected:
  // The value of a cell of the column's kind written as AText; false when it is none.
  static bool CellValue(const TQvxIntrinsicPropertyClass* AColumnKind, const std::string& AText, TVarRec& AValue) {
    // A column without a known kind takes no value, so the command fails for its cells.
    if (!AColumnKind) return false;
    // InheritsFrom also matches derived kinds, so a column of doubles with a unit is read here as
    // a plain number.
    if (AColumnKind->InheritsFrom(&TIPDouble::StaticClassType())) {
      double number = 0.0;
      if (!TryStrToFloatInvariant(AText, number)) return false;
      AValue = TVarRec(number);
      return true;
    }
    if (AColumnKind->InheritsFrom(&TIPInteger::StaticClassType())) {
      double number = 0.0;
      // Going through a double allows "3.0" as 3 but refuses "2.5" and 3000000000, which is beyond
      // 32 bits. NaN fails the comparison with its truncated value, so the cast below only meets
      // whole numbers in range.
      if (!TryStrToFloatInvariant(AText, number) || number != std::trunc(number) ||
          !(number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()))
        return false;
      AValue = TVarRec(static_cast<std::int32_t>(number));
      return true;
    }
    if (AColumnKind->InheritsFrom(&TIPBoolean::StaticClassType())) {
      // Only the two words count as a boolean; "1" or "yes" is refused like any other text.
      if (!SameTextAscii(AText, "True") && !SameTextAscii(AText, "False")) return false;
      AValue = TVarRec(SameTextAscii(AText, "True"));
      return true;
    }
    if (AColumnKind->InheritsFrom(&TIPText::StaticClassType())) {
      // Any text fits a text column; ParseBracketed has already trimmed the blanks around it.
      AValue = TVarRec(AText);
      return true;
    }
    // Columns of further kinds cannot be filled from text, so setting such a table ends in the
    // invalid value message.
    return false;
  }
  static std::string CellText(const TValue& AValue) {
    switch (AValue.Kind()) {
      // An empty cell still takes its place in the list, so the cells after it keep their columns.
      case tvkEmpty: return std::string();
      case tvkBoolean: return AValue.AsBoolean() ? "True" : "False";
      case tvkInteger: return IntToStr(AValue.AsInteger());
      // The invariant format writes a decimal point; a decimal comma would look like the separator
      // between two items.
      case tvkDouble: return FloatToStrInvariant(AValue.AsDouble());
      case tvkString: return OnOneLine(AValue.AsString());
      // A value wrapped in another value is unwrapped by calling this method again until a plain
      // kind is reached.
      case tvkValue: return CellText(AValue.AsValue());
      case tvkObject: {
        // A null object and one that is no TQvxObject both give an empty text here, not the "not
        // assigned" text of ObjectName.
        auto* object = dynamic_cast<TQvxObject*>(AValue.AsObject());
        return object ? ObjectName(object) : std::string();
      }
      default: return VarRecAsString(AValue.AsVarRec(), false);
    }
  }
  void AddSetCommand(TEasyCommandList& AOwn) override {
    AOwn.AddExternal(SetName(), {&TComParOrIPText::StaticClassType()},
                     TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue));
  }
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                         bool APredictionOnly) override {
    auto* table = static_cast<TIPAdvancedTable*>(AProperty);
    const std::string text = TComParOrIPText::GetValue(AParameters->GetItem(0));
    std::vector<std::string> items;
    if (!ParseBracketed(text, items))
      return AOutput.InitializeAsError(
          Format(TranslateText("Expected the values of %s as [value, value, ...]"), {table->GetName()}));
    const int columns = table->ColCount();
    // The column count is tested first because a remainder by zero is undefined; without columns
    // only "[]" is accepted. With 3 columns, 6 items make 2 rows, while 7 leave a remainder of 1
    // and are refused.
    if (columns <= 0 ? !items.empty() : items.size() % static_cast<std::size_t>(columns) != 0)
      return AOutput.InitializeAsError(
          Format(TranslateText("Expected the values of %s in rows of %d"), {table->GetName(), columns}));
    const std::size_t rows = columns > 0 ? items.size() / static_cast<std::size_t>(columns) : 0;
    // A table that states no maximum takes any number of rows; GetValue is asked only after
    // HasValue.
    if (const TOptional<std::int32_t> most = table->MaxRowCount();
        most.HasValue() && rows > static_cast<std::size_t>(most.GetValue()))
      return AOutput.InitializeAsError(
          Format(TranslateText("%s takes at most %d rows"), {table->GetName(), most.GetValue()}));
    // Every value is read as its column's kind before anything changes, so that
    // a value a cell cannot take leaves the whole table as it was.
    std::vector<TVarRec> values;
    values.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Items run row by row: with 3 columns, item 4 is in column 1 of row 1, both counted from 0.
      // The divisor cannot be zero, because a table without columns has no items left to loop
      // over.
      const int column = static_cast<int>(i % static_cast<std::size_t>(columns));
      TVarRec value;
      if (!CellValue(table->GetColumnPropertyType(column), items[i], value))
        return AOutput.InitializeAsError(Format(TranslateText("Invalid value \"%s\" for column %s of %s"),
                                                {items[i], table->GetColumnName(column), table->GetName()}));
      values.push_back(std::move(value));
    }
    // Placed after all the checks, so a prediction reports wrong row lengths, too many rows and
    // unreadable cells just as the real command does.
    if (APredictionOnly) return;
    TIPAdvancedTableHelper::SetTableSIValues(table, values, SystemOfUnitsFor(table));
  }
};

// The size of the content; another BLOB property's content is copied by "set".
class TOAIPBlob : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPBlob, TOAIPTyped)
public:
  explicit TOAIPBlob(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPBlob::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    return Format(TranslateText("<%d bytes>"), {static_cast<TIPBlob*>(AProperty)->GetValue()->Size()});
  }
  // The source is another object here and not a parameter list. This method does not pass through
  // ComSetValue, hence its own read-only test and its own catch.
  void DoSet(TQvxObject* ATarget, TQvxObject* ASource, TCommandOutput& AOutput, bool APredictionOnly) override {
    auto* target = static_cast<TIPBlob*>(ATarget);
    // ASource may be of any class but not null, since the message below reads its class.
    auto* source = dynamic_cast<TIPBlob*>(ASource);
    if (!source)
      return AOutput.InitializeAsError(Format(TranslateText("Cannot copy %s from a %s"),
                                              {target->GetName(), ASource->ClassType().GetObjectTypeName()}));
    if (target->ReadOnly())
      return AOutput.InitializeAsError(
          Format(TranslateText("Cannot set a read-only property: %s"), {target->GetName()}));
    // Copying a property onto itself succeeds without touching the content.
    if (APredictionOnly || source == target) return;
    try {
      target->SetValue(source->GetValue());
    } catch (const Exception& E) {
      AOutput.InitializeAsError(E.Message());
    }
  }
};

// The units of length, force and time; systems of units are set by their owners.
class TOAIPSystemOfUnits : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPSystemOfUnits, TOAIPTyped)
public:
  explicit TOAIPSystemOfUnits(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPSystemOfUnits::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    const TSystemOfUnits* units = static_cast<TIPSystemOfUnits*>(AProperty)->GetValue();
    if (!units) return NotAssignedText();
    return Format("%s, %s, %s",
                  {units->Length->TranslatedPresentationUnit(), units->Force->TranslatedPresentationUnit(),
                   units->Time->TranslatedPresentationUnit()});
  }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    // The inherited list is built in full and "set" is then taken out, so every other inherited
    // command stays available.
    std::unique_ptr<TQvxCommandList> list = TOAIPTyped::CreateCommands();
    RemoveCommand(*list, SetName().Name);
    return list;
  }
};

// A staged wrapper shows the value of its phaseless property; values per phase
// are set through the phases.
class TOAIPStaged : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPStaged, TOAIPTyped)
public:
  explicit TOAIPStaged(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPStaged::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings& ASettings,
                        bool ACompact) const override {
    // A staged property that is no wrapper leaves this null and is shown as an empty text.
    auto* wrapper = dynamic_cast<TIPStagedWrapper*>(AProperty);
    try {
      // Null stands for "no phase" and asks for the phaseless property.
      TQvxIntrinsicProperty* phaseless = wrapper ? wrapper->GetPropForPhase_Read(nullptr) : nullptr;
      // The comparison with AProperty prevents endless recursion: PropertyValueText would look up
      // this same accessor and come back with the same property.
      return phaseless && phaseless != AProperty ? PropertyValueText(phaseless, ASettings, ACompact) : std::string();
    } catch (const Exception&) {
      // A feature whose staged values cannot be read (its structure gone) shows none.
      return std::string();
    }
  }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    std::unique_ptr<TQvxCommandList> list = TOAIPTyped::CreateCommands();
    // RemoveCommand does nothing when the name is absent, so this also works if the inherited list
    // holds no "set".
    RemoveCommand(*list, SetName().Name);
    return list;
  }
};

// The accessor classes in registration order.
template <class... A>
struct TAccessorClasses {
  // The fold over the comma operator runs from left to right, so the accessors are registered in
  // the order of the TTypedAccessors list. A new kind has to be added to that list to take effect.
  static void Register() { (TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<A>()), ...); }
  // Unregisters by the accessed class's accessor type and not by instance, so no pointers to the
  // accessors need to be kept.
  static void Unregister() { (TObjectAccessors::UnregisterAccessor(&A::StaticClassType()), ...); }
};
using TTypedAccessors = TAccessorClasses<TOAIPBoolean, TOAIPInteger, TOAIPColor, TOAIPDouble, TOAIPDoubleWithUnit,
                                         TOAIPText, TOAIPName, TOAIPPassword, TOAIPEnumeration, TOAIPQvxObject,
                                         TOAIPTable, TOAIPAdvancedTable, TOAIPBlob, TOAIPSystemOfUnits, TOAIPStaged>;

}  // namespace oaip_typed_accessors_detail

// ---------------------------------------------------------------------------
// TOAIPTyped

std::string TOAIPTyped::_ValueToText(TQvxIntrinsicProperty* AProperty, TObjectDetailLevel, int) const {
  // Uses the user's number format, whereas ValueToCompactText takes the caller's. The detail level
  // and the last argument have no influence on the text.
  return ValueText(AProperty, UserFormatSettings(), false);
}

std::string TOAIPTyped::ValueToCompactText(TQvxIntrinsicProperty* AProperty, const TFormatSettings& ASettings) const {
  return ValueText(AProperty, ASettings, true);
}

// Not multiplying is the default; a kind that can be scaled has to override this together with
// DoMultiply.
bool TOAIPTyped::CanMultiply(TQvxIntrinsicProperty*) const { return false; }

const TSystemOfUnits* TOAIPTyped::SystemOfUnitsFor(TQvxIntrinsicProperty* AProperty) {
  if (const TSystemOfUnits* units = TSystemOfUnitsQueryFunctionsRegistry::GetUnsafeSystemOfUnits(AProperty))
    return units;
  // Used when no system is found for the property. Being static, it outlives the call, so the
  // pointer returned is never null and callers use it without a test.
  static const TSystemOfUnits storage;
  return &storage;
}

void TOAIPTyped::RemoveCommand(TQvxCommandList& AList, const std::string& AName) {
  const int index = AList.GetIndexOfName(AName);
  if (index < 0) return;
  // The pointer is fetched before Delete, because the list no longer leads to the command
  // afterwards. The delete that follows requires a list that does not free its items itself.
  TQvxCommand* command = AList.GetItem(index);
  AList.Delete(index);
  delete command;
}

std::unique_ptr<TQvxCommandList> TOAIPTyped::CreateCommands() {
  // Built with false, so the list does not free its commands; that is why the catch below deletes
  // them by hand if adding the set command throws halfway.
  auto own = std::make_unique<TEasyCommandList>(false);
  try {
    AddSetCommand(*own);
  } catch (...) {
    for (TQvxCommand* command : *own) delete command;
    throw;
  }
  // The kind's own commands join the inherited ones, and the move gives up the list here, so
  // nothing is left to release.
  return MergeCommandLists(TOAQvxIntrinsicProperty::CreateCommands(), std::move(own));
}

void TOAIPTyped::ComSetValue(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                             bool APredictionOnly) {
  TQvxIntrinsicProperty* property = AsProperty(ATarget);
  // Tested before any parameter is read, and in a prediction as well, so the kinds need no
  // read-only test in SetFromParameters.
  if (property->ReadOnly())
    return AOutput.InitializeAsError(
        Format(TranslateText("Cannot set a read-only property: %s"), {DoGetCommandsCompatibleObjectName(property)}));
  try {
    // A kind has two ways to refuse: it fills AOutput and returns, or it throws an Exception,
    // which is turned into the same kind of error below. Exceptions of other types pass through to
    // the caller.
    SetFromParameters(property, AParameters, AOutput, APredictionOnly);
  } catch (const Exception& E) {
    // The property refused the value (a name already in use, an owner that is
    // read only, a choice that is disabled): the value stays.
    AOutput.InitializeAsError(E.Message());
  }
}

// ---------------------------------------------------------------------------
// Registration

namespace oaip_typed_accessors_detail {
bool& TypedAccessorsRegisteredFlag() {
  static bool registered = false;
  return registered;
}
}  // namespace oaip_typed_accessors_detail

void RegisterTypedPropertyAccessors() {
  using namespace oaip_typed_accessors_detail;
  // A repeated call does nothing, so no class gets a second accessor.
  if (TypedAccessorsRegisteredFlag()) return;
  oaip_typed_accessors_detail::TTypedAccessors::Register();
  // Set only after all the registrations have run, so the flag stays false if one of them throws.
  TypedAccessorsRegisteredFlag() = true;
}

void UnregisterTypedPropertyAccessors() {
  using namespace oaip_typed_accessors_detail;
  oaip_typed_accessors_detail::TTypedAccessors::Unregister();
  // Cleared so that a later RegisterTypedPropertyAccessors does its work again.
  TypedAccessorsRegisteredFlag() = false;
}

bool TypedPropertyAccessorsRegistered() { return oaip_typed_accessors_detail::TypedAccessorsRegisteredFlag(); }

}  // namespace qvx
