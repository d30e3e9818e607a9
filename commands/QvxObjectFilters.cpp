/*
 * Decides whether objects satisfy a textual filter such as a type name, a property comparison or a
 * metadata comparison. Each kind of filter has a class object that validates the text and creates
 * the filter, and a mutex-guarded registry holds these class objects. A text goes to every
 * registered class, and each one that accepts it contributes a filter, so one text can yield
 * several filters. Property and metadata filters share ParseObjectFilter, which splits the text
 * into path, operator and reference value. Filters parse their text once, on construction, and
 * Matches then works on the stored result.
 */
#include "commands/QvxObjectFilters.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "commands/QvxInterpreter.h"
#include "core/NumberFormat.h"
#include "core/QvxOLStringConstants.h"
#include "core/Translate.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"
#include "objects/SystemOfUnits.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace {
// Two floating values closer than this are equal.
constexpr double kFloatEqualityTolerance = 1e-8;

struct TOperator {
  std::string_view Text;
  TFilterComparison Comparison;
};
// Longer operators before their prefixes.
constexpr TOperator kOperators[] = {
    {"!=", fcNotEqual}, {"<>", fcNotEqual}, {"<=", fcLessOrEqual}, {">=", fcGreaterOrEqual},
    {"=", fcEqual},     {">", fcGreater},   {"<", fcLess}};

// Serves integers and strings alike. The final return is reached only by a value that is none of
// the enumerators.
template <class T>
bool compareOrdered(const T& AValue, const T& AReference, TFilterComparison AComparison) {
  switch (AComparison) {
    case fcEqual: return AValue == AReference;
    case fcNotEqual: return AValue != AReference;
    case fcLess: return AValue < AReference;
    case fcGreater: return AValue > AReference;
    case fcLessOrEqual: return AValue <= AReference;
    case fcGreaterOrEqual: return AValue >= AReference;
  }
  return false;
}

// The tolerance is absolute and widens only the comparisons that include equality. A value of
// 1.999999999 against 2 differs by 1e-9, so it passes "=", "<=" and ">=", and also "<", which
// compares exactly. With NaN on either side, only fcNotEqual holds.
bool compareFloat(double AValue, double AReference, TFilterComparison AComparison) {
  const bool equal = std::fabs(AValue - AReference) <= kFloatEqualityTolerance;
  switch (AComparison) {
    case fcEqual: return equal;
    case fcNotEqual: return !equal;
    case fcLess: return AValue < AReference;
    case fcGreater: return AValue > AReference;
    case fcLessOrEqual: return AValue < AReference || equal;
    case fcGreaterOrEqual: return AValue > AReference || equal;
  }
  return false;
}

// Case and surrounding blanks do not count. Ordering goes character by character, so "10" is less
// than "9".
bool compareText(std::string_view AValue, std::string_view AReference, TFilterComparison AComparison) {
  return compareOrdered(AsciiLowerCase(Trim(AValue)), AsciiLowerCase(Trim(AReference)), AComparison);
}

std::string joinIdentifiers(const TIdentifiersArray& AIdentifiers) {
  std::string text;
  for (std::size_t i = 0; i < AIdentifiers.size(); ++i) {
    if (i > 0) text += '.';
    text += AIdentifiers[i];
  }
  return text;
}

// Compares lengths only: a text is refused when its conversion to an object name adds or drops
// characters, while a change that keeps the length passes.
bool isAcceptableTypeText(const std::string& ATrimmed) {
  return !ATrimmed.empty() && ConvertTextToObjectName(ATrimmed, 0).size() == ATrimmed.size();
}
}  // namespace

// A filter class that does not override this refuses every text, so GetMatchingFilterClasses never
// selects it.
bool TQvxObjectFilterClass::Validate(const std::string&, std::string& AError) const {
  AError = TranslateText("Filter not implemented");
  return false;
}

// Traced for "A.B>= 3": the scan stops at ">", the path "A.B" gives the identifiers "A" and "B",
// the rest is ">= 3", and the reference value becomes " 3" with fcGreaterOrEqual. Bad input does
// not throw; it shows in PathValid and HasOperator.
TParsedFilter ParseObjectFilter(const std::string& AFilterText) {
  TParsedFilter parsed;
  const std::string_view text = Trim(AFilterText);
  std::size_t end = 0;
  while (end < text.size() && (IsIdentifierChar(text[end]) || text[end] == '.')) ++end;
  const std::string_view path = text.substr(0, end);
  if (!path.empty()) {
    std::size_t start = 0;
    // Splits at each dot and keeps empty parts, so "A." gives "A" and an empty identifier that the
    // validity check below also sees.
    for (;;) {
      const std::size_t dot = path.find('.', start);
      parsed.Identifiers.emplace_back(Trim(path.substr(start, dot == std::string_view::npos ? dot : dot - start)));
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
  }
  // A text that starts with an operator, such as "=3", has no identifiers and therefore no valid
  // path.
  parsed.PathValid = !parsed.Identifiers.empty();
  for (const std::string& identifier : parsed.Identifiers)
    if (!IsValidObjectName(identifier)) parsed.PathValid = false;
  const std::string_view rest = Trim(text.substr(end));
  // Stands when no operator is found: the whole rest is then the reference value.
  parsed.ReferenceValue = std::string(rest);
  // The first hit wins, which is why the table order matters: if "<" came before "<=", the text
  // "<=5" would be read as less than "=5".
  for (const TOperator& op : kOperators)
    if (rest.starts_with(op.Text)) {
      parsed.Comparison = op.Comparison;
      // Blanks after the operator are kept. Property filters trim them when comparing, but
      // metadata filters compare the value exactly as it stands here.
      parsed.ReferenceValue = std::string(rest.substr(op.Text.size()));
      parsed.HasOperator = true;
      break;
    }
  return parsed;
}

// ---------------------------------------------------------------------------
// By type

namespace {
class TOFByTypeClass : public TQvxObjectFilterClass {
public:
  std::string GetName() const override { return "FilterByType"; }
  bool Validate(const std::string& AFilterString, std::string& AError) const override {
    const std::string trimmed(Trim(AFilterString));
    // The form is checked before the registry is asked, so malformed and unregistered names get
    // different messages.
    if (!isAcceptableTypeText(trimmed)) {
      AError = Format(TranslateText("Invalid object type: \"%s\""), {trimmed});
      return false;
    }
    if (!TQvxObjectClassRegistry::GetClassByTypeName(trimmed)) {
      AError = Format(TranslateText("Unknown object type: \"%s\""), {trimmed});
      return false;
    }
    return true;
  }
  // Does not validate. MakeAndGetMatchingFilters calls it only after Validate has accepted the
  // same text.
  std::unique_ptr<TQvxObjectFilter_Virtual> Create(const std::string& AFilterString) const override {
    return std::make_unique<TOFByType>(AFilterString);
  }
};
}  // namespace

TOFByType::TOFByType(const std::string& AFilterString) : FWantedTypeName(Trim(AFilterString)) {}

// The function-local static gives one class object per filter type, and its address is the
// identity by which the registry adds and removes it.
const TQvxObjectFilterClass& TOFByType::StaticClassType() {
  static const TOFByTypeClass meta;
  return meta;
}

bool TOFByType::Matches(const TSystemOfUnits*, TObject* AObject, TObject* AAdditionalObject) const {
  if (!AcceptsAdditionalObject(AAdditionalObject)) return false;
  // Also yields null for a null AObject, so that case matches nothing.
  const auto* object = dynamic_cast<const TQvxObject*>(AObject);
  if (!object) return false;
  // Compares the name of the object's own class type, so an object of a derived type does not
  // match the name of its base.
  return AsciiLowerCase(object->ClassType().GetObjectTypeName()) == AsciiLowerCase(FWantedTypeName);
}

// ---------------------------------------------------------------------------
// By intrinsic property

namespace {
class TOFByIntrPropClass : public TQvxObjectFilterClass {
public:
  std::string GetName() const override { return "FilterByProperty"; }
  bool Validate(const std::string& AFilterString, std::string& AError) const override {
    const TParsedFilter parsed = ParseObjectFilter(AFilterString);
    if (parsed.Success()) return true;
    // PathValid tells which half to blame: "Length" lacks an operator, while "=3" lacks a path and
    // is reported with an empty name.
    if (parsed.PathValid) AError = TranslateText("No correct boolean operator specified");
    else
      AError =
          Format(TranslateText("No correct identifier name specified: \"%s\""), {joinIdentifiers(parsed.Identifiers)});
    return false;
  }
  std::unique_ptr<TQvxObjectFilter_Virtual> Create(const std::string& AFilterString) const override {
    return std::make_unique<TOFByIntrProp>(AFilterString);
  }
};
}  // namespace

// The type of the property is known only in Matches, so the reference is read here in every form
// it may need. "3" gives a float and an integer but no boolean; "true" gives only the boolean 1.
TOFByIntrProp::TOFByIntrProp(const std::string& AFilterString) {
  TParsedFilter parsed = ParseObjectFilter(AFilterString);
  FWantedSubObjectIdentifiers = std::move(parsed.Identifiers);
  FComparison = parsed.Comparison;
  FReferenceValue = std::move(parsed.ReferenceValue);
  FTrimmedReference = std::string(Trim(FReferenceValue));
  FHasFloatReference = TryStrToFloatInvariant(FTrimmedReference, FFloatReference);
  FHasIntegerReference = TryStrToInt64(FTrimmedReference, FIntegerReference);
  const std::string word = AsciiLowerCase(FTrimmedReference);
  // -1 marks a reference that is neither word; Matches then rejects every boolean property.
  FBooleanReference = word == "true" ? 1 : word == "false" ? 0 : -1;
}

const TQvxObjectFilterClass& TOFByIntrProp::StaticClassType() {
  static const TOFByIntrPropClass meta;
  return meta;
}

// Follows the identifiers from AObject to a sub-object, then picks the comparison by the run-time
// type of the value found. For floats, booleans, integers and enumerations, a reference that
// cannot be read as that type matches nothing, not even with "!=".
bool TOFByIntrProp::Matches(const TSystemOfUnits* ASystemOfUnits, TObject* AObject, TObject* AAdditionalObject) const {
  if (!AcceptsAdditionalObject(AAdditionalObject)) return false;
  TObject* current = AObject;
  for (const std::string& identifier : FWantedSubObjectIdentifiers) {
    if (!current) break;
    // Observable objects (the usual case) answer directly.
    auto* observable = dynamic_cast<TQvxObservableObject*>(current);
    TObject* next = observable ? observable->GetSubObjectByIdentifier(identifier) : nullptr;
    // The interpreter is the fallback both for objects that are not observable and for observable
    // ones that do not know the identifier.
    current = next ? next : TQvxInterpreter::ResolveObject(current, identifier);
  }
  // An empty path would leave current at AObject itself, so it is treated like a missing property.
  if (!current || FWantedSubObjectIdentifiers.empty()) {
    // A missing property equals nothing (an empty reference).
    if (FComparison != fcEqual && FComparison != fcNotEqual) return false;
    // With A missing, "A=" matches and so does "A!=3", because the empty text differs from "3".
    return compareText("", FReferenceValue, FComparison);
  }
  TObject* value = GetObjectToCompare(current, AAdditionalObject);

  if (auto* floating = dynamic_cast<TIPDouble*>(value)) {
    if (!FHasFloatReference) return false;
    // A local copy, because the conversion depends on the system of units passed to this call. If
    // that system measures the quantity in millimetres, a reference of 5 becomes 0.005 before it
    // is compared; without a system or a unit the number is used as written.
    double wanted = FFloatReference;
    if (auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(floating); withUnit && ASystemOfUnits)
      if (const TUnit_Abstract* unit = ASystemOfUnits->GetUnit(withUnit->GetQuantityType()))
        wanted = unit->ToSI(wanted);
    return compareFloat(floating->GetValue(), wanted, FComparison);
  }
  if (auto* boolean = dynamic_cast<TIPBoolean*>(value)) {
    if (FBooleanReference < 0) return false;
    // Booleans are ordered with false below true, so "<true" matches a false value.
    return compareOrdered<std::int64_t>(boolean->GetValue() ? 1 : 0, FBooleanReference, FComparison);
  }
  // The range test applies to every operator: "<3000000000" matches no integer, as the reference
  // exceeds 2147483647.
  if (auto* integer = dynamic_cast<TIPInteger*>(value)) {
    // A reference no 32-bit value can equal matches nothing.
    if (!FHasIntegerReference || FIntegerReference < std::numeric_limits<std::int32_t>::min() ||
        FIntegerReference > std::numeric_limits<std::int32_t>::max())
      return false;
    return compareOrdered<std::int64_t>(integer->GetValue(), FIntegerReference, FComparison);
  }
  if (auto* text = dynamic_cast<TIPText*>(value)) return compareText(text->GetValue(), FReferenceValue, FComparison);
  if (auto* enumeration = dynamic_cast<TIPEnumeration*>(value)) {
    const std::int32_t wanted =
        enumeration->GetStrValueAsIndexIfValid(SimplifyNameForComparison(FReferenceValue, true));
    if (wanted < 0) return false;
    // Compares positions in the enumeration, not names, so "<" and ">" follow the index order.
    return compareOrdered<std::int64_t>(enumeration->GetIntValue(), wanted, FComparison);
  }
  if (auto* reference = dynamic_cast<TIPQvxObject*>(value)) {
    // A reference to no object counts as an empty name, so "=" with an empty reference value finds
    // it.
    const TQvxObject* referenced = reference->GetValue();
    return compareText(referenced ? referenced->GetName() : std::string(), FReferenceValue, FComparison);
  }
  if (auto* feature = dynamic_cast<TQvxUserFeature*>(value))
    return compareText(feature->ClassType().GetObjectTypeName(), FReferenceValue, FComparison);
  // Values of the remaining types are compared by their text form, and null counts as empty text.
  return compareText(value ? value->ToString() : std::string(), FReferenceValue, FComparison);
}

// ---------------------------------------------------------------------------
// By metadata

namespace {
// Valid starts false and is set last, so each early return in parseMetadataFilter yields a filter
// that is refused.
struct TMetadataFilter {
  std::string Key;
  TFilterComparison Comparison = fcEqual;
  std::string Value;
  bool Valid = false;
};

// "Metadata.Key1=abc" gives the key "Key1" and the value "abc". The first identifier must be
// spelled exactly "Metadata", and ordering operators are refused. Any text accepted here is
// accepted by the property filter class too, since both require a successful parse.
TMetadataFilter parseMetadataFilter(const std::string& AFilterString) {
  TMetadataFilter filter;
  const TParsedFilter parsed = ParseObjectFilter(AFilterString);
  if (!parsed.Success() || parsed.Identifiers.size() < 2 || parsed.Identifiers[0] != "Metadata" ||
      parsed.Identifiers[1].empty())
    return filter;
  if (parsed.Comparison != fcEqual && parsed.Comparison != fcNotEqual) return filter;
  filter.Key = parsed.Identifiers[1];
  filter.Comparison = parsed.Comparison;
  filter.Value = parsed.ReferenceValue;
  filter.Valid = true;
  return filter;
}

class TOFByMetadataClass : public TQvxObjectFilterClass {
public:
  std::string GetName() const override { return "FilterByMetadata"; }
  bool Validate(const std::string& AFilterString, std::string& AError) const override {
    // A refusal leaves the error text empty, unlike the other two filter classes.
    AError.clear();
    return parseMetadataFilter(AFilterString).Valid;
  }
  std::unique_ptr<TQvxObjectFilter_Virtual> Create(const std::string& AFilterString) const override {
    return std::make_unique<TOFByMetadata>(AFilterString);
  }
};
}  // namespace

// Text that does not parse is not reported here; FValid stays false and Matches then rejects every
// object.
TOFByMetadata::TOFByMetadata(const std::string& AFilterString) {
  TMetadataFilter filter = parseMetadataFilter(AFilterString);
  FWantedKey = std::move(filter.Key);
  FWantedComparison = filter.Comparison;
  FWantedValue = std::move(filter.Value);
  FValid = filter.Valid;
}

const TQvxObjectFilterClass& TOFByMetadata::StaticClassType() {
  static const TOFByMetadataClass meta;
  return meta;
}

// Ignores the additional object, and compares values exactly, including case and blanks.
bool TOFByMetadata::Matches(const TSystemOfUnits*, TObject* AObject, TObject*) const {
  auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
  if (!FValid || !observable) return false;
  std::string value;
  // An object without the key fails "!=" as well as "=".
  if (!observable->MetadataHasKey(FWantedKey, value)) return false;
  if (FWantedComparison == fcEqual) return value == FWantedValue;
  // "!=" with nothing after it tests for presence: any object that has the key matches, even if
  // its value is empty.
  return FWantedValue.empty() || value != FWantedValue;
}

// ---------------------------------------------------------------------------
// Lists and the registry

bool TQvxObjectFilterList::AnyFilterMatches(const TSystemOfUnits* ASystemOfUnits, TObject* AObject,
                                            TObject* AAdditionalObject) const {
  // Filters are alternatives, and the search stops at the first match. An empty list matches
  // nothing.
  for (const auto& filter : FItems)
    if (filter->Matches(ASystemOfUnits, AObject, AAdditionalObject)) return true;
  return false;
}

int TQvxObjectFilterList::CountFilterMatches(const TSystemOfUnits* ASystemOfUnits, TObject* AObject,
                                             TObject* AAdditionalObject) const {
  int count = 0;
  for (const auto& filter : FItems)
    if (filter->Matches(ASystemOfUnits, AObject, AAdditionalObject)) ++count;
  return count;
}

namespace {
// Lock guards Classes. The entries are plain pointers that the registry does not delete, so a
// class object must outlive its registration.
struct TFilterRegistry {
  std::mutex Lock;
  TQvxObjectFilterClassList Classes;
};
// Created on first use, so registration also works from the initialisers of other static objects.
TFilterRegistry& filterRegistry() {
  static TFilterRegistry registry;
  return registry;
}
// Returns a copy so that callers can run Validate or Create without holding the lock. The mutex is
// not recursive, and a filter class that used the registry from there would otherwise block
// itself.
TQvxObjectFilterClassList registeredClasses() {
  TFilterRegistry& registry = filterRegistry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  return registry.Classes;
}
}  // namespace

void TQvxObjectFilterRegistry::Add(const TQvxObjectFilterClass* AClass) {
  if (!AClass) return;
  TFilterRegistry& registry = filterRegistry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  // Removing first prevents duplicates; registering a class again moves it to the end.
  std::erase(registry.Classes, AClass);
  registry.Classes.push_back(AClass);
}

void TQvxObjectFilterRegistry::Remove(const TQvxObjectFilterClass* AClass) {
  TFilterRegistry& registry = filterRegistry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  std::erase(registry.Classes, AClass);
}

int TQvxObjectFilterRegistry::Count() { return static_cast<int>(registeredClasses().size()); }

const TQvxObjectFilterClass* TQvxObjectFilterRegistry::Item(int AIndex) {
  const TQvxObjectFilterClassList classes = registeredClasses();
  // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it just
  // as for one past the end. The list may also have changed since a call to Count.
  return classes.at(static_cast<std::size_t>(AIndex));
}

void TQvxObjectFilterRegistry::Clear() {
  TFilterRegistry& registry = filterRegistry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  registry.Classes.clear();
}

// Appends in registration order without clearing ATargetList. The error texts are dropped, because
// a refusal only means that the class does not handle this text.
void TQvxObjectFilterRegistry::GetMatchingFilterClasses(const std::string& AFilterText,
                                                        TQvxObjectFilterClassList& ATargetList) {
  for (const TQvxObjectFilterClass* filterClass : registeredClasses()) {
    std::string error;
    if (filterClass->Validate(AFilterText, error)) ATargetList.push_back(filterClass);
  }
}

std::unique_ptr<TQvxObjectFilterList> TQvxObjectFilterRegistry::MakeAndGetMatchingFilters(
    const std::string& AFilterText) {
  auto list = std::make_unique<TQvxObjectFilterList>();
  MakeAndGetMatchingFilters(AFilterText, *list);
  return list;
}

// Each accepting class parses the text again in Create. If no class accepts it, the list stays as
// it was.
void TQvxObjectFilterRegistry::MakeAndGetMatchingFilters(const std::string& AFilterText,
                                                         TQvxObjectFilterList& ATargetList) {
  TQvxObjectFilterClassList classes;
  GetMatchingFilterClasses(AFilterText, classes);
  for (const TQvxObjectFilterClass* filterClass : classes) ATargetList.Add(filterClass->Create(AFilterText));
}

// The order set here is the order in which matching filters are created. Calling it again adds no
// duplicates.
void RegisterObjectFilters() {
  TQvxObjectFilterRegistry::Add(&TOFByType::StaticClassType());
  TQvxObjectFilterRegistry::Add(&TOFByIntrProp::StaticClassType());
  TQvxObjectFilterRegistry::Add(&TOFByMetadata::StaticClassType());
}

void UnregisterObjectFilters() {
  TQvxObjectFilterRegistry::Remove(&TOFByMetadata::StaticClassType());
  TQvxObjectFilterRegistry::Remove(&TOFByIntrProp::StaticClassType());
  TQvxObjectFilterRegistry::Remove(&TOFByType::StaticClassType());
}

}  // namespace qvx
