/*
 * Decides which stretch of a command's argument values fits a parameter kind, and reads the value,
 * object or enumeration item such arguments stand for. Kinds are class objects passed as Self;
 * their methods ask Self for limits, part kinds and acceptance rules, so a derived kind changes
 * the outcome by overriding those. Matching takes a value list and a position, which moves past
 * the values taken on success and stays put on failure. Special kinds answer Matches by collecting
 * values through GetMatchedParameters. Compounds and sequences first try a set's contents as a
 * whole, then the list itself.
 */
#include "commands/QvxComplexCommandParameters.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "commands/QvxGroups.h"
#include "commands/QvxTokenExpressionTool.h"
#include "core/Translate.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace qvx_complex_parameters_detail {

// Sets inside sets are followed no deeper than brackets may nest in a command
// line: every kind asked at a set counts one level while it is busy there, and
// beyond the limit it matches nothing (this also ends kinds that would ask one
// another at the same set again and again).
thread_local int SetDepth = 0;

// Holds one nesting level for as long as it lives, so early returns and exceptions give the level
// back too. Copying is ruled out because a second destructor run would take off a level that was
// never added.
class TSetDepthScope {
public:
  TSetDepthScope() { ++SetDepth; }
  ~TSetDepthScope() { --SetDepth; }
  TSetDepthScope(const TSetDepthScope&) = delete;
  TSetDepthScope& operator=(const TSetDepthScope&) = delete;
  // The scope's own level is already counted here, so exactly MaxBracketNesting nested scopes are
  // allowed and the next one is refused.
  bool Allowed() const { return SetDepth <= TQvxTokenExpressionTool::MaxBracketNesting; }
};

// Callers test this before GetItem or SetAt, which do no range check of their own here. A null
// list counts as having no valid position.
bool ValidPosition(const TCommandParameterList* AValues, int APosition) {
  return AValues && APosition >= 0 && APosition < AValues->Count();
}

// The set at the position, when the value there is one.
const TComParSetOfParameters_Input* SetAt(const TCommandParameterList* AValues, int APosition) {
  const TCommandParameter* value = AValues->GetItem(APosition);
  return IsParameterOf(value, TComParSetOfParameters_Input::StaticClassType())
             ? static_cast<const TComParSetOfParameters_Input*>(value)
             : nullptr;
}

// The literal of kind L, or the value of the property of kind P an object value references.
template <class L, class P, class Get>
auto ValueOf(const char* AKindName, const TCommandParameter* AParameter, Get&& AGet) {
  // An object value is judged only by the property it references: when that is not a P, control
  // falls through to the exception and the literal test is never tried.
  if (const TComParObject* object = AsObjectValue(AParameter)) {
    if (const auto* property = dynamic_cast<const P*>(object->QvxObject())) return property->GetValue();
  } else if (const auto* literal = dynamic_cast<const L*>(AParameter)) {
    return AGet(*literal);
  }
  throw ECommandError(
      Format("%s cannot take a value from %s", {AKindName, AParameter ? AParameter->ClassName() : std::string("nil")}));
}

// The first quote mark that does not occur in the text.
std::string QuoteFor(const std::string& AText) {
  // The order sets the preference: a text holding a double quote gets single quotes, and one
  // holding both marks gets a tripled mark.
  for (const char* quote : {"\"", "'", "\"\"\"", "'''"})
    if (AText.find(quote) == std::string::npos) return quote;
  return "'''";
}

// The group an object value names, directly or through an object-reference property.
TQvxGroup* GroupAt(const TCommandParameter* AValue) {
  if (!AsObjectValue(AValue)) return nullptr;
  // With true, an empty reference property comes back as itself instead of null; it then fails the
  // group test below, so it is treated as an ordinary value and not expanded.
  TQvxObject* object = TComParOrIPQvxObject::GetObject(AValue, true);
  return object && object->ClassType().InheritsFrom(&TQvxGroup::StaticClassType()) ? static_cast<TQvxGroup*>(object)
                                                                                   : nullptr;
}

// The element loop of a sequence over AValues from AStart: appends what each
// element covered to AMatched (with its ownership) and answers the number of
// elements; AEndPosition is the position in AValues after the last value taken.
//
// It works on a list of references to the values that are still ahead (the
// working list); expanding a group rebuilds that list with one new object value
// per member (owned by the working list until an element takes it) in place of
// the group's value. Each working value remembers the position in AValues it
// stands for: a member stands for its outermost group. The group states count,
// per group being expanded, how many working values its members make (nested
// groups included) and how many of them elements consumed.
int RunElementLoop(const TComParSequenceClass& ASelf, const TCommandParameterList& AValues, int AStart, int ALimit,
                   TCommandParameterList& AMatched, int& AEndPosition) {
  const TCommandParameterClassRef itemClass = ASelf.GetItemClass();
  const bool expandsGroups = ASelf.ExpandsGroups();
  // The caller's values are added as not owned, so dropping or rebuilding the working list leaves
  // them with AValues. Only the object values made for group members are added as owned.
  auto working = std::make_unique<TCommandParameterList>(false);
  std::vector<int> origins;
  for (int i = AStart; i < AValues.Count(); ++i) {
    working->Add(AValues.GetItem(i), false);
    origins.push_back(i);
  }
  TGroupStateList groups;
  int position = 0;
  int elements = 0;
  // What had matched when the outermost group being expanded began.
  int matchedBeforeGroup = 0;
  int elementsBeforeGroup = 0;
  // Groups are completed from the innermost outwards, and one element can complete several at
  // once. An empty group starts with 0 of 0 and is removed straight away, adding no element.
  const auto popCompletedGroups = [&groups] {
    while (!groups.empty() && groups.back().FConsumedCount >= groups.back().FMemberCount) groups.pop_back();
  };

  while (elements < ALimit && position < working->Count()) {
    TQvxGroup* group = expandsGroups ? GroupAt(working->GetItem(position)) : nullptr;
    if (group) {
      // A group inside itself would expand for ever.
      if (std::any_of(groups.begin(), groups.end(),
                      [group](const TGroupState& AState) { return AState.FGroup == group; }))
        break;
      // Only the outermost group sets the point to return to, since a failure in a nested group
      // gives up the whole outermost group.
      if (groups.empty()) {
        matchedBeforeGroup = AMatched.Count();
        elementsBeforeGroup = elements;
      }
      // Values before the position are not copied, as elements have already taken them; that is
      // why the position restarts at 0 and origins is rebuilt in step with the list.
      auto next = std::make_unique<TCommandParameterList>(false);
      std::vector<int> nextOrigins;
      int memberCount = 0;
      for (int i = 0; i < group->Count(); ++i) {
        TQvxObservableObject* member = group->GetItem(i);
        // Null members are skipped and not counted, so the member count equals the number of
        // working values really added.
        if (!member) continue;
        next->Add(new TComParObject(member), true);
        nextOrigins.push_back(origins[static_cast<std::size_t>(position)]);
        ++memberCount;
      }
      for (int i = position + 1; i < working->Count(); ++i) {
        // Ownership is read before it is cleared on the old list. Without the handover, replacing
        // the working list would destroy object values that the new list still refers to.
        next->Add(working->GetItem(i), working->GetOwned(i));
        working->SetOwned(i, false);
        nextOrigins.push_back(origins[static_cast<std::size_t>(i)]);
      }
      // The enclosing groups' one value became the members' values.
      for (TGroupState& state : groups) state.FMemberCount += memberCount - 1;
      // Added after the enclosing counts are adjusted, so the new group is not adjusted itself.
      // Example: group A holds x and B, and B holds y and z. A starts at 2 and becomes 2 + (2 - 1)
      // = 3 when B is expanded with 2. After x, y and z, A stands at 3 of 3 and B at 2 of 2, and
      // both are removed.
      groups.emplace_back(group, memberCount);
      working = std::move(next);
      origins = std::move(nextOrigins);
      position = 0;
      popCompletedGroups();
      continue;
    }

    int next = position;
    // An element must cover at least one value; an empty match would leave the position unchanged
    // and the loop would make no progress.
    bool matched = itemClass && itemClass->Matches(working.get(), next) && next > position;
    if (matched && !groups.empty()) {
      // Consumed values count for every open group, because a nested group's values are included
      // in the enclosing totals. Checking the innermost group is therefore enough: staying within
      // it means staying within the others. With two values per element and a group of three
      // members, the second element brings the count to 4 of 3 and is refused.
      for (TGroupState& state : groups) state.FConsumedCount += next - position;
      // An element may not run past the end of the members of the group it started in.
      matched = groups.back().FConsumedCount <= groups.back().FMemberCount;
    }
    // Leaving before popCompletedGroups matters: a group that was overrun still stands in the
    // list, which is what triggers the rollback after the loop.
    if (!matched) break;
    for (int i = position; i < next; ++i) {
      // Ownership passes to AMatched together with the value, so object values made for group
      // members outlive the working list.
      AMatched.Add(working->GetItem(i), working->GetOwned(i));
      working->SetOwned(i, false);
    }
    ++elements;
    position = next;
    popCompletedGroups();
  }

  // Reaching ALimit inside a group also ends up here. With a limit of 3 and the values x and a
  // group of a, b, c, the loop takes x, a and b, then returns to x alone: one element, ending at
  // the group's position.
  if (!groups.empty()) {
    // Stopped inside a group: it is not taken, and neither is any of its members.
    while (AMatched.Count() > matchedBeforeGroup) AMatched.Delete(AMatched.Count() - 1);
    elements = elementsBeforeGroup;
  }
  // Positions in the working list mean nothing to the caller once a group was expanded, so the end
  // is translated back through origins.
  AEndPosition = position < working->Count() ? origins[static_cast<std::size_t>(position)] : AValues.Count();
  return elements;
}

}  // namespace qvx_complex_parameters_detail

using namespace qvx_complex_parameters_detail;

// ===========================================================================
// Values or intrinsic properties

std::string TComParValueOrIntrinsicProperty::GetObjectTypeName(const TSelf& Self) {
  const TCommandParameterClassRef valueClass = Self.GetValueParameterClass();
  return (valueClass ? valueClass->GetObjectTypeName() : std::string()) + "'";
}

// Answers null unless the value references a property of the wanted class; whether descendants
// count is up to Self. The check of the property class against TQvxIntrinsicProperty is what makes
// the final static_cast valid.
TQvxIntrinsicProperty* TComParValueOrIntrinsicProperty::PropertyOf(const TSelf& Self,
                                                                   const TCommandParameter* AParameter) {
  const TComParObject* value = AsObjectValue(AParameter);
  TQvxObject* object = value ? value->QvxObject() : nullptr;
  const TQvxObjectClass* propertyClass = Self.GetIntrinsicPropertyClass();
  // Property classes descend from TQvxIntrinsicProperty: a class that fits is one.
  if (!object || !propertyClass || !propertyClass->InheritsFrom(&TQvxIntrinsicProperty::StaticClassType()))
    return nullptr;
  const bool fits = Self.AcceptsDescendantPropertyClasses() ? object->ClassType().InheritsFrom(propertyClass)
                                                            : &object->ClassType() == propertyClass;
  return fits ? static_cast<TQvxIntrinsicProperty*>(object) : nullptr;
}

// The value kind is asked first and may cover several values; a property always covers one. Work
// is done on a copy of the position, so a value that matches but is then refused by
// IsAcceptableValue still leaves the property test at the original place.
bool TComParValueOrIntrinsicProperty::Matches(const TSelf& Self, const TCommandParameterList* AValues, int& APosition) {
  if (!ValidPosition(AValues, APosition)) return false;
  int next = APosition;
  const TCommandParameterClassRef valueClass = Self.GetValueParameterClass();
  if (valueClass && valueClass->Matches(AValues, next) && next > APosition &&
      Self.IsAcceptableValue(AValues, APosition, next - APosition)) {
    APosition = next;
    return true;
  }
  TQvxIntrinsicProperty* property = PropertyOf(Self, AValues->GetItem(APosition));
  if (!property || !Self.IsAcceptableIntrinsicProperty(property)) return false;
  ++APosition;
  return true;
}

// Wraps the single value in a temporary list that does not own it, so the list form stays the one
// place where matching is decided. The const_cast is needed because the list takes non-const
// pointers.
bool TComParValueOrIntrinsicProperty::Matches(const TSelf& Self, const TCommandParameter* AValue) {
  TCommandParameterList values(false);
  values.Add(const_cast<TCommandParameter*>(AValue), false);
  int position = 0;
  return Self.Matches(&values, position);
}

const TQvxObjectClass* TComParOrIPBoolean::GetIntrinsicPropertyClass(const TSelf&) {
  return &TIPBoolean::StaticClassType();
}

bool TComParOrIPBoolean::GetValue(const TCommandParameter* AParameter) {
  return ValueOf<TComParBoolean, TIPBoolean>("TComParOrIPBoolean", AParameter,
                                             [](const TComParBoolean& ALiteral) { return ALiteral.Value(); });
}

const TQvxObjectClass* TComParOrIPInteger::GetIntrinsicPropertyClass(const TSelf&) {
  return &TIPInteger::StaticClassType();
}

std::int32_t TComParOrIPInteger::GetValue(const TCommandParameter* AParameter) {
  return ValueOf<TComParInteger, TIPInteger>("TComParOrIPInteger", AParameter,
                                             [](const TComParInteger& ALiteral) { return ALiteral.ValueInt(); });
}

const TQvxObjectClass* TComParOrIPText::GetIntrinsicPropertyClass(const TSelf&) { return &TIPText::StaticClassType(); }

std::string TComParOrIPText::GetValue(const TCommandParameter* AParameter) {
  return ValueOf<TComParText, TIPText>("TComParOrIPText", AParameter,
                                       [](const TComParText& ALiteral) { return ALiteral.Value(); });
}

// ---------------------------------------------------------------------------
// Objects

const TQvxObjectClass* TComParQvxObject::GetRequiredClass(const TComParObjectOfClassClass&) {
  return &TQvxObject::StaticClassType();
}

std::string TComParQvxObject::GetRequiredClassName(const TComParObjectOfClassClass& Self) {
  const TQvxObjectClass* required = Self.GetRequiredClass();
  return required ? required->GetObjectTypeName() : std::string();
}

TQvxObject* TComParQvxObject::GetObject(const TCommandParameter* AParameter) {
  const TComParObject* value = AsObjectValue(AParameter);
  return value ? value->QvxObject() : nullptr;
}

const TQvxObjectClass* TComParOrIPQvxObject::GetIntrinsicPropertyClass(const TSelf&) {
  return &TIPQvxObject::StaticClassType();
}

const TQvxObjectClass* TComParOrIPQvxObject::GetRequiredObjectClass(const TObjectSelf&) {
  return &TQvxObject::StaticClassType();
}

// Null is refused even when no class is required; a missing required class otherwise accepts every
// object.
bool TComParOrIPQvxObject::IsAcceptableObject(const TObjectSelf& Self, const TQvxObject* AObject) {
  if (!AObject) return false;
  const TQvxObjectClass* required = Self.GetRequiredObjectClass();
  if (!required) return true;
  return Self.AcceptsDescendantObjectClasses() ? AObject->ClassType().InheritsFrom(required)
                                               : &AObject->ClassType() == required;
}

// An object is exactly one value, so a value kind that covered more is refused here.
bool TComParOrIPQvxObject::IsAcceptableValue(const TObjectSelf& Self, const TCommandParameterList* AValues,
                                             int AFirstIndex, int ACount) {
  return ACount == 1 && Self.IsAcceptableObject(TComParQvxObject::GetObject(AValues->GetItem(AFirstIndex)));
}

// A property is judged by the object it refers to, not by its own class, so an empty reference is
// not acceptable through this path.
bool TComParOrIPQvxObject::IsAcceptableIntrinsicProperty(const TObjectSelf& Self, TQvxIntrinsicProperty* AProperty) {
  const auto* reference = dynamic_cast<const TIPQvxObject*>(AProperty);
  return reference && Self.IsAcceptableObject(reference->GetValue());
}

std::string TComParOrIPQvxObject::GetObjectTypeName(const TObjectSelf& Self) {
  const TQvxObjectClass* required = Self.GetRequiredObjectClass();
  if (!required) return TComParValueOrIntrinsicProperty::GetObjectTypeName(Self);
  return required->GetObjectTypeName() + "'";
}

// An object that is not a reference property is returned as it is. A reference yields the object
// it points to; when that is null, the flag chooses between the property itself and null. One
// level is followed: a referenced object is not examined again.
TQvxObject* TComParOrIPQvxObject::GetObject(const TCommandParameter* AParameter, bool AReturnPropertyIfEmpty) {
  TQvxObject* object = TComParQvxObject::GetObject(AParameter);
  if (!object || !object->ClassType().InheritsFrom(&TIPQvxObject::StaticClassType())) return object;
  auto* reference = static_cast<TIPQvxObject*>(object);
  TQvxObject* referenced = reference->GetValue();
  return !referenced && AReturnPropertyIfEmpty ? reference : referenced;
}

bool TComParObjectWithAccessorSupportingCommand::Matches(const TAccessorSelf& Self,
                                                         const TCommandParameterList* AValues, int& APosition) {
  int next = APosition;
  if (!TComParValueOrIntrinsicProperty::Matches(Self, AValues, next)) return false;
  // The accessor is looked up for the value at APosition, which is why the base match advanced a
  // copy. The accessor must have all the wanted commands; with no wanted names, having an accessor
  // is enough.
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(GetObject(AValues->GetItem(APosition), true));
  if (!accessor) return false;
  for (const std::string& name : Self.GetWantedCommandNames())
    if (!accessor->HasCommandByName(name)) return false;
  APosition = next;
  return true;
}

// ===========================================================================
// Special parameters

void TComParSpecial::GetMatchedParameters(const TSpecialSelf&, const TCommandParameterList*, int&,
                                          TCommandParameterList& AMatched) {
  // The base kind matches nothing: the list stays empty and the position untouched, which Matches
  // reads as a failure.
  AMatched.Clear();
}

// Short name and description are joined as "<name: description>" when both exist; otherwise
// whichever is present stands alone in the angle brackets.
std::string TComParSpecial::GetObjectTypeName(const TSpecialSelf& Self) {
  const std::string shortName = Self.GetShortTypeName();
  const std::string description = Self.GetTypeDescription();
  std::string text;
  if (!shortName.empty() && !description.empty()) text = Format("%s: %s", {shortName, description});
  else text = shortName.empty() ? description : shortName;
  text = Format("<%s>", {text});
  if (Self.AcceptsParameterSet()) text += "'";
  return text;
}

// Prefers the description over the short name, since the user sees this text; with neither, it
// falls back to the translated "anything ...".
std::string TComParSpecialClass::GetUserTypeName() const {
  const std::string description = GetTypeDescription();
  if (!description.empty()) return ReadableParameterTypeName(description);
  const std::string shortName = GetShortTypeName();
  return shortName.empty() ? TranslateText("anything") + " ..." : ReadableParameterTypeName(shortName);
}

std::string TComParMulti_VirtualClass::GetUserTypeName() const {
  TCommandParameterClassList parts;
  GetPartClasses(parts);
  const std::string separator = GetPartSeparator();
  std::string text;
  for (int i = 0; i < parts.Count(); ++i) {
    if (i > 0) text += separator;
    // A null part adds no name but keeps its separator; Trim then removes only the blanks left at
    // either end.
    if (parts[i]) text += parts[i]->GetUserTypeName();
  }
  return std::string(Trim(text));
}

// Success is judged by the collected values alone, so an override of GetMatchedParameters must
// leave the list empty when it fails and move APosition only when it fills it.
bool TComParSpecial::Matches(const TSpecialSelf& Self, const TCommandParameterList* AValues, int& APosition) {
  TCommandParameterList matched(false);
  Self.GetMatchedParameters(AValues, APosition, matched);
  return matched.Count() > 0;
}

std::string TComParMulti_Virtual::GetTypeDescription(const TMultiSelf& Self) {
  TCommandParameterClassList parts;
  Self.GetPartClasses(parts);
  const std::string separator = Self.GetPartSeparator();
  std::string text;
  for (int i = 0; i < parts.Count(); ++i) {
    if (i > 0) text += separator;
    if (parts[i]) text += parts[i]->GetObjectTypeName();
  }
  return std::string(Trim(text));
}

void TComParCompound::GetMatchedParameters(const TMultiSelf& Self, const TCommandParameterList* AValues, int& APosition,
                                           TCommandParameterList& AMatched) {
  AMatched.Clear();
  if (!ValidPosition(AValues, APosition)) return;
  TCommandParameterClassList parts;
  Self.GetPartClasses(parts);
  if (parts.Count() == 0) return;
  const TComParSetOfParameters_Input* set = SetAt(AValues, APosition);
  // Stays empty for values that are not sets, so these use up no level. Once filled, it lasts
  // until the method returns and so covers both attempts below.
  std::optional<TSetDepthScope> depth;
  if (set && !depth.emplace().Allowed()) return;
  int consumed = 0;
  if (set && Self.AcceptsParameterSet()) {
    int end = 0;
    // The parts must use up the set completely; leftover values inside it could not be reported,
    // as the position only steps over the set as one value. A set of two values matching a pair
    // thus yields two matched values and advances by 1.
    if (parts.Matches(&set->Parameters(), end, consumed) && end == set->Count()) {
      set->ConvertToList(AMatched);
      ++APosition;
      return;
    }
  }
  // Second attempt, with the parts laid out in the list itself; here a set counts as a single
  // value that one part may accept. AMatched is still empty, since the first attempt fills it only
  // on success.
  int end = APosition;
  if (!parts.Matches(AValues, end, consumed) || end <= APosition) return;
  // The matched values are references only, so AValues has to outlive AMatched.
  for (int i = APosition; i < end; ++i) AMatched.Add(AValues->GetItem(i), false);
  APosition = end;
}

void TComParKeyValuePair::GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses) {
  // The order is part of the definition: the key comes first, as a literal text or a text
  // property.
  AClasses.Add(&TComParOrIPText::StaticClassType());
  AClasses.Add(&TCommandParameter::StaticClassType());
}

std::string TComParKeyValuePair::GetShortTypeName(const TSpecialSelf&) { return TranslateText("PropValue"); }

// ---------------------------------------------------------------------------
// Sequences

std::string TComParSequenceClass::RangeText() const {
  // Examples: 2 and 2 give "{2}", 1 and 3 give "{1,3}", 2 and -1 give "{2,...}", and -1 for both
  // gives "{}". A negative minimum is shown as 0 when it differs from the maximum.
  const int minimum = GetMinCount();
  const int maximum = GetMaxCount();
  std::string text;
  if (minimum == maximum) text = minimum > 0 ? IntToStr(minimum) : std::string();
  else if (minimum < maximum) text = Format("%d,%d", {std::max(minimum, 0), maximum});
  else text = Format("%d,...", {std::max(minimum, 0)});
  if (GetItemsPerElement() != 1) text = Format("%s,+%d", {text, GetItemsPerElement()});
  return Format("{%s}", {text});
}

// Runs at the start of each sequence match, so a wrong definition raises before any value is
// looked at. A maximum of -1 passes and means no limit, a minimum of 0 or less means none is set,
// and the element loop relies on one item per element.
void TComParSequenceClass::CheckDefinition() const {
  const int minimum = GetMinCount();
  const int maximum = GetMaxCount();
  if (maximum == 0 || (maximum > 0 && minimum > 0 && maximum < minimum))
    throw ECommandError(
        Format("Peculiar maximum value (%d) for %s. Minimum value is %d", {maximum, GetTypeDescription(), minimum}));
  const int itemsPerElement = GetItemsPerElement();
  if (itemsPerElement < 1) throw ECommandError("Parameter sequences must be at least 1 item long!");
  if (itemsPerElement > 1)
    throw ECommandError(
        Format("Parameter sequences of %d items per element are not supported (%s)", {itemsPerElement, ClassName()}));
}

std::string TComParSequenceClass::GetUserTypeName() const {
  const TCommandParameterClassRef itemClass = GetItemClass();
  std::string text = itemClass ? itemClass->GetUserTypeName() : std::string();
  // Any maximum other than 1 gets the dots, the unlimited -1 included.
  if (GetMaxCount() != 1) text += " ...";
  return text;
}

std::string TComParSequence::GetTypeDescription(const TSequenceSelf& Self) {
  const TCommandParameterClassRef itemClass = Self.GetItemClass();
  return itemClass ? itemClass->GetObjectTypeName() : std::string();
}

void TComParSequence::GetMatchedParameters(const TSequenceSelf& Self, const TCommandParameterList* AValues,
                                           int& APosition, TCommandParameterList& AMatched) {
  Self.CheckDefinition();
  AMatched.Clear();
  if (!ValidPosition(AValues, APosition)) return;
  const int minimum = Self.GetMinCount();
  const int limit = Self.GetMaxCount() == -1 ? INT_MAX : Self.GetMaxCount();
  // At least one element is needed even when the minimum is 0, so a sequence never matches by
  // taking nothing.
  const auto enough = [minimum](int AElements) { return AElements > 0 && (minimum <= 0 || AElements >= minimum); };

  const TComParSetOfParameters_Input* set = SetAt(AValues, APosition);
  std::optional<TSetDepthScope> depth;
  if (set && !depth.emplace().Allowed()) return;
  if (set && Self.AcceptsParameterSet()) {
    int end = 0;
    // The set's own values are matched from position 0, and any group among them is expanded as in
    // the outer list.
    const int elements = RunElementLoop(Self, set->Parameters(), 0, limit, AMatched, end);
    // Taken only whole.
    if (end == set->Count() && enough(elements)) {
      ++APosition;
      return;
    }
    // The element loop adds values as it goes, so a partial match of the set has to be removed
    // before the second attempt.
    AMatched.Clear();
  }

  int end = APosition;
  // The loop stops at the first value that does not fit and leaves the rest to whatever is matched
  // next. With a minimum of 2, a maximum of 3 and four fitting values, three are taken and the
  // position advances by 3.
  const int elements = RunElementLoop(Self, *AValues, APosition, limit, AMatched, end);
  if (!enough(elements)) {
    AMatched.Clear();
    return;
  }
  APosition = end;
}

std::string TComParKeyValuePairSequence::GetShortTypeName(const TSequenceSelf& Self) {
  // An item kind that is not a special one, or is missing, has no short name to give, so only the
  // range remains.
  const auto* pair = dynamic_cast<const TComParSpecialClass*>(Self.GetItemClass());
  return (pair ? pair->GetShortTypeName() : std::string()) + Self.RangeText();
}

// ---------------------------------------------------------------------------
// Everything, enumerations

std::string TComParGreedyMatchEverything::GetObjectTypeName(const TSpecialSelf&) {
  return Format("<%s>", {"Everything"}) + "'";
}

void TComParGreedyMatchEverything::GetMatchedParameters(const TSpecialSelf&, const TCommandParameterList* AValues,
                                                        int& APosition, TCommandParameterList& AMatched) {
  AMatched.Clear();
  if (!ValidPosition(AValues, APosition)) return;
  // Sets and groups are taken as they stand, without being opened. Nothing is left for a kind that
  // follows.
  for (int i = APosition; i < AValues->Count(); ++i) AMatched.Add(AValues->GetItem(i), false);
  APosition = AValues->Count();
}

// Both texts go through the same simplification and lower-casing, so it does not matter which of
// them is the user's and which is the enumeration's.
bool SameEnumTextLoosely(const std::string& AText1, const std::string& AText2) {
  return SameTextAscii(AsciiLowerCase(SimplifyNameForComparison(AText1, true)),
                       AsciiLowerCase(SimplifyNameForComparison(AText2, true)));
}

// Valid indexes run from 0 to GetEnumCount() - 1; anything else raises, including the -1 that
// TextToEnumIndex answers for an unknown text.
std::string TComParEnumerationClass::EnumIndexToText(int AIndex) const {
  if (AIndex < 0) throw ECommandError(Format("%s cannot give an enum value %d (min 0)", {ClassName(), AIndex}));
  const int count = GetEnumCount();
  if (AIndex >= count)
    throw ECommandError(Format("%s cannot give an enum value %d (max %d)", {ClassName(), AIndex, count}));
  return GetEnumText(AIndex);
}

// The first item that compares equal wins, so of two items that differ only in ways the loose
// comparison ignores, the later one can never be reached by text.
int TComParEnumerationClass::TextToEnumIndex(const std::string& AText) const {
  for (int i = 0; i < GetEnumCount(); ++i)
    if (SameEnumTextLoosely(AText, GetEnumText(i))) return i;
  return -1;
}

std::string TComParEnumeration::GetShortTypeName(const TSpecialSelf&) {
  return TComParText::StaticClassType().GetObjectTypeName();
}

// Lists the allowed texts as they could be typed: the items on and off give "on"|"off". Each item
// gets its own quote mark, chosen by QuoteFor.
std::string TComParEnumeration::GetTypeDescription(const TEnumSelf& Self) {
  std::string text;
  for (int i = 0; i < Self.GetEnumCount(); ++i) {
    const std::string item = Self.EnumIndexToText(i);
    const std::string quote = QuoteFor(item);
    if (i > 0) text += "|";
    text += quote + item + quote;
  }
  return text;
}

void TComParEnumeration::GetMatchedParameters(const TEnumSelf& Self, const TCommandParameterList* AValues,
                                              int& APosition, TCommandParameterList& AMatched) {
  AMatched.Clear();
  if (!ValidPosition(AValues, APosition)) return;
  TCommandParameter* value = AValues->GetItem(APosition);
  // Only literal texts are accepted, not properties holding a text. The test also makes the
  // static_cast below valid.
  if (!IsParameterOf(value, TComParText::StaticClassType())) return;
  const std::string& text = static_cast<const TComParText*>(value)->Value();
  for (int i = 0; i < Self.GetEnumCount(); ++i)
    if (SameEnumTextLoosely(text, Self.EnumIndexToText(i))) {
      // What is collected is the user's own text value, not the enumeration's spelling; the index
      // has to be obtained separately through TextToEnumIndex, which uses the same comparison and
      // order.
      AMatched.Add(value, false);
      ++APosition;
      return;
    }
}

}  // namespace qvx
