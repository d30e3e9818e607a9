/*
 * Implements properties whose value is an index into a declared list of strings, and a variant in
 * which each string stands for a class. The declaration checks and holds the strings, captions,
 * visual order, legacy spellings and closures; the property holds the index and asks the
 * declaration for everything else. Texts are turned into indices by GetStrValueAsIndexIfValid, and
 * checked writes end in SetIntValue. Disabled choices live outside the property, in a locked table
 * shared by the process, and change only through changeDisabled, which wraps the change in a
 * nested undo snapshot. The class variant translates between class and string, then reuses the
 * string and index methods.
 */
#include "objects/QvxIPEnumerations.h"
#include "core/CachedCast.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/ComparisonUtils.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

namespace qvx_ip_enumerations_detail {

// Gives properties without a declaration something to return by reference; being static, it
// outlives the call.
const std::vector<std::string>& EmptyStrings() {
  static const std::vector<std::string> empty;
  return empty;
}

// Raises the list index error for a negative or too large index, so callers pass indices on
// unchecked. With an empty list every index raises.
const std::string& StringAt(const std::vector<std::string>& AList, int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(AList.size())) lists_detail::RaiseListIndexError(AIndex);
  return AList[static_cast<std::size_t>(AIndex)];
}

// The one form in which choices, legacy spellings and looked-up texts are compared. All sides have
// to pass through it with the same flag, or lookups would miss strings that are present.
std::string Compact(const std::string& AText) { return SimplifyNameForComparison(AText, true); }

}  // namespace qvx_ip_enumerations_detail

// ---------------------------------------------------------------------------
// TIPEnumerationDeclaration

TIPEnumerationDeclaration::TIPEnumerationDeclaration(
    const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass, const TQvxObjectClass* AAssociatedClass,
    TQvxIntrinsicPropertyConfig AConfig, const std::vector<std::string>& AEnumerationStrings,
    const std::vector<std::string>& AVisualOrderStrings, const std::vector<std::string>& AEnumerationCaptions,
    const std::string& ACaption)
    : TQvxIntrinsicPropertyDeclaration(APropName, APropClass, AAssociatedClass, AConfig, ACaption) {
  // The strings are stored first because the checks below, the captions and the compact forms all
  // work on this member. The position of a string is its index, so reordering a declared list
  // changes what a stored index means.
  FEnumerationStrings = AEnumerationStrings;
  if (FEnumerationStrings.empty())
    throw Exception(Format(
        "Declaration of enumeration \"%s\" is not initialized correctly (doesn't specify its enumerated strings)",
        {FOriginalName}));
  // Integer texts address choices by number, so no choice may read as one.
  for (std::size_t i = 0; i < FEnumerationStrings.size(); ++i) {
    std::int32_t number = 0;
    // A choice called "2" at position 0 would be ambiguous: GetStrValueAsIndexIfValid tries the
    // number first and would answer index 2 whenever there are at least three choices. The
    // position in the message counts from 0.
    if (TryStrToInt(FEnumerationStrings[i], number))
      throw Exception(
          Format("Enumeration %s is not allowed to have string values that look as integer, but found "
                 "value \"%s\" at position %d",
                 {FOriginalName, FEnumerationStrings[i], static_cast<std::int32_t>(i)}));
  }
  // Captions are optional, but a list that is given pairs with the strings by position and so
  // needs the same length.
  if (!AEnumerationCaptions.empty()) {
    if (AEnumerationCaptions.size() != FEnumerationStrings.size())
      throw Exception("The number of provided enumeration captions does not match the number of enumeration strings.");
    FEnumerationCaptionStrings = AEnumerationCaptions;
  }
  // Taken without a check against the choices: an entry that matches none makes
  // GetEnumIndexByVisualIndex answer -1 for its position.
  FVisualOrderStrings = AVisualOrderStrings;
  FEnumerationCompactStrings.reserve(FEnumerationStrings.size());
  for (const std::string& text : FEnumerationStrings) {
    std::string compact = qvx_ip_enumerations_detail::Compact(text);
    // Duplicates are looked for in compact form, since that is what lookups compare: two strings
    // that differ only in what compacting removes would both lead to the first of them. The
    // compact list stays parallel to the strings, index by index.
    for (const std::string& present : FEnumerationCompactStrings)
      if (present == compact)
        throw Exception(Format("Enumeration %s contains the string %s more than once", {FOriginalName, text}));
    FEnumerationCompactStrings.push_back(std::move(compact));
  }
}

// The two empty lists passed on are the visual order and the captions, in that order.
TIPEnumerationDeclaration::TIPEnumerationDeclaration(const std::string& APropName,
                                                     const TQvxIntrinsicPropertyClass* APropClass,
                                                     TQvxIntrinsicPropertyConfig AConfig,
                                                     const std::vector<std::string>& AEnumerationStrings,
                                                     const std::string& ACaption)
    : TIPEnumerationDeclaration(APropName, APropClass, nullptr, AConfig, AEnumerationStrings, {}, {}, ACaption) {}

TIPEnumerationDeclaration::TIPEnumerationDeclaration(const std::string& APropName,
                                                     const TQvxIntrinsicPropertyClass* APropClass,
                                                     TQvxIntrinsicPropertyConfig AConfig,
                                                     const std::vector<std::string>& AEnumerationStrings,
                                                     const std::vector<std::string>& AVisualOrderStrings,
                                                     const std::string& ACaption)
    : TIPEnumerationDeclaration(APropName, APropClass, nullptr, AConfig, AEnumerationStrings, AVisualOrderStrings, {},
                                ACaption) {}

TIPEnumerationDeclaration::TIPEnumerationDeclaration(const std::string& APropName,
                                                     const TQvxIntrinsicPropertyClass* APropClass,
                                                     const TQvxObjectClass* AAssociatedClass,
                                                     TQvxIntrinsicPropertyConfig AConfig,
                                                     const std::vector<std::string>& AEnumerationStrings,
                                                     const std::string& ACaption)
    : TIPEnumerationDeclaration(APropName, APropClass, AAssociatedClass, AConfig, AEnumerationStrings, {}, {},
                                ACaption) {}

// Only the key is compacted; the new string is kept as given, because the lookup compacts it after
// the mapping. It is not checked against the choices, and a mapping to an unknown string simply
// finds nothing later.
void TIPEnumerationDeclaration::AddLegacyStringMapping(const std::string& ALegacyString,
                                                       const std::string& ANewString) {
  FLegacyStringsMappings.Add(qvx_ip_enumerations_detail::Compact(ALegacyString), ANewString);
}

// Replaces at most once: the mapped string is not looked up again, so with mappings from "Old" to
// "Mid" and from "Mid" to "New", the text "Old" gives "Mid". Each legacy spelling therefore has to
// map straight to a current choice.
std::string TIPEnumerationDeclaration::CorrectLegacyStringIfMapped(const std::string& AEnumString) const {
  if (FLegacyStringsMappings.IsEmpty()) return AEnumString;
  if (const std::string* mapped = FLegacyStringsMappings.Find(qvx_ip_enumerations_detail::Compact(AEnumString)))
    return *mapped;
  return AEnumString;
}

void TIPEnumerationDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  // The inherited assignment comes first because it refuses a declaration of another class, on
  // which the cast below relies.
  inherited::Assign(ASourceDeclaration);
  const auto* source = static_cast<const TIPEnumerationDeclaration*>(ASourceDeclaration);
  // Needed for more than speed: assigning to itself would clear the legacy mappings below and then
  // copy from the list just emptied.
  if (source == this) return;
  FEnumerationStrings = source->FEnumerationStrings;
  FEnumerationCompactStrings = source->FEnumerationCompactStrings;
  // A source without captions gives its strings as captions.
  FEnumerationCaptionStrings = source->EnumerationCaptionStrings();
  FVisualOrderStrings = source->FVisualOrderStrings;
  FIsHiddenFromVisualization = source->FIsHiddenFromVisualization;
  FIsValidChangeByUser = source->FIsValidChangeByUser;
  FLegacyStringsMappings.Clear();
  for (const auto& pair : source->FLegacyStringsMappings) FLegacyStringsMappings.Add(pair.Key, pair.Value);
}

bool TIPEnumerationDeclaration::IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  const auto* other = static_cast<const TIPEnumerationDeclaration*>(AOtherDeclaration);
  return &other->FEnumerationStrings == &FEnumerationStrings &&
         &other->FEnumerationCompactStrings == &FEnumerationCompactStrings &&
         &other->FEnumerationCaptionStrings == &FEnumerationCaptionStrings &&
         &other->FVisualOrderStrings == &FVisualOrderStrings &&
         TAnonymousFunctionComparer::AreEqual(other->FIsHiddenFromVisualization, FIsHiddenFromVisualization) &&
         TAnonymousFunctionComparer::AreEqual(other->FIsValidChangeByUser, FIsValidChangeByUser) &&
         &other->FLegacyStringsMappings == &FLegacyStringsMappings;
}

// ---------------------------------------------------------------------------
// TIPEnumeration

void TIPEnumeration::ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  // Everything below reads the declaration as an enumeration declaration.
  if (ADeclaration && !CachedDynamicCast<TIPEnumerationDeclaration>(ADeclaration))
    throw EIntrinsicPropertyDeclarationError(
        Format("Property %s of class %s needs an enumeration declaration, but its declaration is a %s",
               {ADeclaration->OriginalName(), ClassName(), ADeclaration->ClassName()}));
  // Reached with an enumeration declaration or with none; a property without declaration has no
  // choices, and the accessors below allow for that.
  inherited::ConstructProperty(AOwner, ADeclaration);
}

const std::vector<std::string>& TIPEnumeration::EnumerationStrings() const {
  const TIPEnumerationDeclaration* declaration = EnumerationDeclaration();
  return declaration ? declaration->EnumerationStrings() : qvx_ip_enumerations_detail::EmptyStrings();
}

const std::vector<std::string>& TIPEnumeration::EnumerationCompactStrings() const {
  const TIPEnumerationDeclaration* declaration = EnumerationDeclaration();
  return declaration ? declaration->EnumerationCompactStrings() : qvx_ip_enumerations_detail::EmptyStrings();
}

int TIPEnumeration::ValidEnumerationCount() const { return EnumerationCount() - DisabledCount(); }

std::string TIPEnumeration::EnumerationStringCompact(int i) const {
  return qvx_ip_enumerations_detail::StringAt(EnumerationCompactStrings(), i);
}

std::string TIPEnumeration::EnumerationStringOriginal(int i) const {
  return qvx_ip_enumerations_detail::StringAt(EnumerationStrings(), i);
}

std::string TIPEnumeration::EnumerationStringCaption(int i) const {
  const TIPEnumerationDeclaration* declaration = EnumerationDeclaration();
  return qvx_ip_enumerations_detail::StringAt(
      declaration ? declaration->EnumerationCaptionStrings() : qvx_ip_enumerations_detail::EmptyStrings(), i);
}

// The checked write. The range test comes before the disabled test, and both before the comparison
// with the present value, so writing the present value again still raises if that choice has been
// disabled meanwhile. Without a declaration there are no choices and every value is refused.
void TIPEnumeration::SetIntValue(std::int32_t AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (AValue < 0 || AValue >= EnumerationCount())
    throw EIntrinsicPropertyAssignError(
        Format("Invalid value %d for %s, value from 0 to %d expected", {AValue, GetName(), EnumerationCount() - 1}));
  // Undo and redo bring back whatever value was recorded, disabled or not.
  if (const TQvxObjectManager* manager = GetObjectManager())
    if (!manager->IsRevertingOrLocked() && IsDisabledIntValue(AValue))
      throw EIntrinsicPropertyAssignError(Format("Invalid value %d for %s, value is disabled", {AValue, GetName()}));
  // An unchanged value ends here, without an undo step or a notification.
  if (AValue == FIntValue) return;
  StoreChangedValue(
      [&] {
        // Describes the new value as text and index, for example "Mid(2)". The lookup cannot fail,
        // as the range was checked above.
        return Format("%s(%d)", {EnumerationStringOriginal(AValue), AValue});
      },
      [&] { FIntValue = AValue; });
}

// Writes any index, in range or not, disabled or not; DoAssign uses it to take over a source's
// value as it is. The description is the bare number, because looking up the string of an index
// out of range would raise.
void TIPEnumeration::SetIntValueUnchecked(std::int32_t AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (AValue == FIntValue) return;
  StoreChangedValue([AValue] { return IntToStr(AValue); }, [&] { FIntValue = AValue; });
}

bool TIPEnumeration::IsValidChangeByUser(const std::string& ANewValue) {
  const TIPEnumerationDeclaration* declaration = EnumerationDeclaration();
  // Without a declaration or a closure every change is valid; only a closure can refuse one.
  if (!declaration || !declaration->IsValidChangeByUser()) return true;
  return declaration->IsValidChangeByUser()(this, ANewValue);
}

// Turns a text into an index, trying it as a number first and as a choice second. With three
// choices, "2" gives 2, while "3" is too large, is then sought as a string and gives -1. Disabled
// choices are found too. A negative number other than -1 comes back unchanged ("-5" gives -5), so
// callers have to test for below zero, not for -1.
std::int32_t TIPEnumeration::GetStrValueAsIndexIfValid(const std::string& AStrValue) const {
  const TIPEnumerationDeclaration* declaration = EnumerationDeclaration();
  const std::string corrected = declaration ? declaration->CorrectLegacyStringIfMapped(AStrValue) : AStrValue;
  const std::string key = qvx_ip_enumerations_detail::Compact(corrected);
  // The text itself, not the corrected one, may be a number.
  std::int32_t result = -1;
  if (!TryStrToInt(AStrValue, result)) result = -1;
  // A number beyond the last choice is not an answer yet: it falls back to the string search.
  if (result > EnumerationCount() - 1) result = -1;
  if (result == -1) {
    // Compact strings share their positions with the declared ones, so the position found is the
    // index of the choice.
    const std::vector<std::string>& compact = EnumerationCompactStrings();
    for (std::size_t i = 0; i < compact.size(); ++i)
      if (SameTextAscii(compact[i], key)) return static_cast<std::int32_t>(i);
  }
  return result;
}

// Translates a position in the displayed list into the stored index. With strings Low, High, Mid
// and visual order Low, Mid, High, visual index 1 reads "Mid" and gives 2.
std::int32_t TIPEnumeration::GetEnumIndexByVisualIndex(std::int32_t AVisualIndex) const {
  const TIPEnumerationDeclaration* declaration = EnumerationDeclaration();
  // Without a visual order the two numberings coincide, and the index is returned unchecked.
  if (!declaration || declaration->VisualOrderStrings().empty()) return AVisualIndex;
  // A visual index outside the list raises the list index error.
  return GetStrValueAsIndexIfValid(
      qvx_ip_enumerations_detail::StringAt(declaration->VisualOrderStrings(), AVisualIndex));
}

// Looks only at the list of disabled indices, so an index outside the choices is reported as not
// disabled unless it was put there.
bool TIPEnumeration::IsDisabledIntValue(std::int32_t AIntValue) const {
  const TIntList* disabled = disabledIfAny();
  return disabled && disabled->Contains(AIntValue);
}

bool TIPEnumeration::IsHiddenFromVisualization(std::int32_t AValue) {
  const TIPEnumerationDeclaration* declaration = EnumerationDeclaration();
  if (!declaration || !declaration->IsHiddenFromVisualization()) return false;
  return declaration->IsHiddenFromVisualization()(this, AValue);
}

// As GetStrValueAsIndexIfValid, but a disabled choice also gives -1. The negative result does not
// tell callers whether the text was unknown or disabled.
std::int32_t TIPEnumeration::EnabledIndexOfStrValue(const std::string& AStrValue) const {
  const std::int32_t index = GetStrValueAsIndexIfValid(AStrValue);
  return index >= 0 && IsDisabledIntValue(index) ? -1 : index;
}

// Lists the enabled choices for error messages, in compact form. With choices Low, Mid and High
// and Mid disabled, two quoted entries remain, separated by a comma and a space.
std::string TIPEnumeration::AllowedStringValues() const {
  std::string result;
  const std::vector<std::string>& compact = EnumerationCompactStrings();
  for (std::size_t i = 0; i < compact.size(); ++i)
    if (!IsDisabledIntValue(static_cast<std::int32_t>(i))) result += Format("\"%s\"%s", {compact[i], ", "});
  // Cuts the comma and space after the last entry; with every choice disabled the text is empty
  // and nothing is cut.
  if (result.size() > 2) result.resize(result.size() - 2);
  return result;
}

// Accepts a choice, a legacy spelling or a number written as text. A disabled choice is refused
// here in every state, whereas SetIntValue accepts one while the manager is reverting or locked.
void TIPEnumeration::SetStrValueCompact(const std::string& Value) {
  const std::int32_t index = EnabledIndexOfStrValue(Value);
  if (index < 0)
    throw EIntrinsicPropertyAssignError(
        Format("Invalid value: \"%s\". Allowed values are: %s or ordinal value.", {Value, AllowedStringValues()}));
  SetIntValue(index);
}

// Takes the owner away for the length of the write, so that there is no owner to notify. The range
// check still applies, and the owner is put back also when it raises; otherwise a refused value
// would leave the property detached.
void TIPEnumeration::SetValueWithoutNotification(std::int32_t AValue) {
  TQvxObservableObject* owner = Owner();
  ReplaceOwner(nullptr);
  TryFinally([&] { SetIntValue(AValue); }, [&] { ReplaceOwner(owner); });
}

// ---- disabled choices

void TIPEnumeration::checkVisibilitySnapshot() const {
  // Choices may be enabled or disabled only inside an open snapshot, as soon as the manager keeps
  // revert stacks. Without a manager or without such stacks there is no undo to protect, and the
  // change is allowed.
  const TQvxObjectManager* manager = GetObjectManager();
  if (manager && manager->RevertStacksManager() && !manager->IsUndoRedoSnapshotOpened())
    throw Exception("TIPEnumeration changes items visibility without a snapshot");
}

namespace qvx_ip_enumerations_detail {

// The disabled indices of the enumerations that have some. Enumerations of
// several managers may be used on several threads at once, so the table is
// locked; an enumeration without any (HasPartsBeside false) never looks.
struct TDisabledTable {
  std::mutex Lock;
  // The lists are held by pointer so that their addresses stay the same while the map grows:
  // disabledIfAny and disabledList hand them out after releasing the lock. The lock guards the
  // table, not the contents of a list.
  std::unordered_map<const TIPEnumeration*, std::unique_ptr<TIntList>> Lists;
};
TDisabledTable& DisabledTable() {
  // Kept to the end of the process: properties may go after the statics.
  static auto* table = new TDisabledTable;
  return *table;
}

}  // namespace qvx_ip_enumerations_detail

// Null means that no choice is disabled. The pointer is good only until the list is dropped, which
// changeDisabled does as soon as a change leaves it empty.
const TIntList* TIPEnumeration::disabledIfAny() const {
  // The flag, not the table, decides: it spares the lock in the common case and hides an entry
  // left by an earlier property at the same address.
  if (!HasPartsBeside()) return nullptr;
  auto& table = qvx_ip_enumerations_detail::DisabledTable();
  std::lock_guard guard(table.Lock);
  const auto it = table.Lists.find(this);
  return it == table.Lists.end() ? nullptr : it->second.get();
}

// Creates the list on first use and sets the flag that makes it visible to disabledIfAny. Callers
// must leave something in it or call dropDisabledIfEmpty, so that the flag keeps meaning "has
// disabled choices".
TIntList& TIPEnumeration::disabledList() {
  auto& table = qvx_ip_enumerations_detail::DisabledTable();
  std::lock_guard guard(table.Lock);
  std::unique_ptr<TIntList>& list = table.Lists[this];
  // An entry left by an enumeration that went at this address is not this one's.
  if (!list || !HasPartsBeside()) list = std::make_unique<TIntList>();
  SetHasPartsBeside(true);
  return *list;
}

void TIPEnumeration::dropDisabledIfEmpty() {
  // disabledIfAny has released the lock by the time dropDisabled takes it; the mutex is not
  // recursive, so holding it across both would deadlock.
  if (const TIntList* disabled = disabledIfAny(); disabled && disabled->Count() == 0) dropDisabled();
}

// Removes the entry and the flag together under the lock. Pointers and references to the list are
// dead afterwards.
void TIPEnumeration::dropDisabled() {
  if (!HasPartsBeside()) return;
  auto& table = qvx_ip_enumerations_detail::DisabledTable();
  std::lock_guard guard(table.Lock);
  table.Lists.erase(this);
  SetHasPartsBeside(false);
}

// The nested snapshot records the property's prior state, disabled choices
// included, so that undo restores them.
template <class Change>
void TIPEnumeration::changeDisabled(Change&& AChange) {
  // Comes before the nested snapshot and the change, so a refused change leaves nothing to close
  // or restore.
  checkVisibilitySnapshot();
  // Ends only a snapshot it opened (none while the property is locked or freed).
  const bool recorded = !FIsFreed && GetRevertEnabled();
  // Whether to record is decided once, before the change, so that the end below always matches
  // this beginning even if the change alters the state it was decided from.
  if (recorded) BeginUndoSnapshot("");
  TryFinally(
      [&] {
        if (disabledIfAny()) {
          // Changes the existing list in place. The emptiness test runs also when the change
          // raises, so a list that was cleared halfway does not stay behind empty.
          TryFinally([&] { AChange(disabledList()); }, [&] { dropDisabledIfEmpty(); });
          return;
        }
        // Most changes of an enumeration without disabled indices (the clearing
        // of a copy) leave none: the table is not touched for them.
        TIntList made;
        // Works on a local list, so a change that raises here leaves the property without disabled
        // choices, as it was. Disabling index 2 makes {2}, which is then moved into the table;
        // EnableAllValues leaves it empty and the table is never locked.
        AChange(made);
        if (made.Count() > 0) disabledList() = std::move(made);
      },
      [&] {
        if (recorded) EndUndoSnapshot();
      });
}

// The reference is to the live list, or to a shared empty one when nothing is disabled. It must
// not be kept across a change of the disabled choices, as dropping the list ends its life.
const TIntList& TIPEnumeration::DisabledIntValues() {
  static const TIntList none;
  const TIntList* disabled = disabledIfAny();
  return disabled ? *disabled : none;
}

void TIPEnumeration::EnableAllValues() {
  // Goes through changeDisabled even when nothing is disabled, so the need for an open snapshot
  // holds then too.
  changeDisabled([](TIntList& ADisabled) { ADisabled.Clear(); });
}

void TIPEnumeration::DisableAllValues() {
  changeDisabled([this](TIntList& ADisabled) {
    // Clearing first keeps each index in the list once, whatever was disabled before.
    ADisabled.Clear();
    for (std::int32_t i = 0; i < EnumerationCount(); ++i) ADisabled.Add(i);
  });
}

void TIPEnumeration::EnableIntValue(std::int32_t AValue) {
  changeDisabled([AValue](TIntList& ADisabled) { ADisabled.Remove(AValue); });
}

void TIPEnumeration::DisableIntValue(std::int32_t AValue) {
  // Keeps the list free of duplicates. The count of valid choices is the number of choices less
  // the number disabled, so an index listed twice would be subtracted twice. An already disabled
  // choice also needs no open snapshot, as the method returns before the check.
  if (IsDisabledIntValue(AValue)) return;
  changeDisabled([AValue](TIntList& ADisabled) { ADisabled.Add(AValue); });
}

void TIPEnumeration::EnableStrValue(const std::string& AValue) {
  // An unknown text is ignored without an error.
  const std::int32_t index = GetStrValueAsIndexIfValid(AValue);
  if (index >= 0) EnableIntValue(index);
}

void TIPEnumeration::DisableStrValue(const std::string& AValue) {
  // The lookup gives -1 for unknown and for already disabled texts alike; both are ignored.
  const std::int32_t index = EnabledIndexOfStrValue(AValue);
  if (index >= 0) DisableIntValue(index);
}

// Disables everything, then takes the given indices out again, all within one nested snapshot.
// With three choices and AValues {1}, the list goes from {0, 1, 2} to {0, 2}. An empty AValues
// disables every choice, unlike the overload for texts.
void TIPEnumeration::EnableValuesExclusively(const std::vector<std::int32_t>& AValues) {
  changeDisabled([&](TIntList& ADisabled) {
    ADisabled.Clear();
    for (std::int32_t i = 0; i < EnumerationCount(); ++i) ADisabled.Add(i);
    for (std::int32_t value : AValues) ADisabled.Remove(value);
  });
}

void TIPEnumeration::EnableValuesExclusively(const std::vector<std::string>& AValues) {
  // No texts means no restriction: the disabled choices stay as they are.
  if (AValues.empty()) return;
  std::vector<std::int32_t> indices;
  indices.reserve(AValues.size());
  // An unknown text gives a negative index, which is not among the disabled ones and so enables
  // nothing. If no text is known, every choice ends up disabled.
  for (const std::string& text : AValues) indices.push_back(GetStrValueAsIndexIfValid(text));
  EnableValuesExclusively(indices);
}

// ---- overrides

bool TIPEnumeration::GetAlternativesArePossible() const { return EnumerationCount() - DisabledCount() > 1; }

void TIPEnumeration::AssignConfigurationFrom(TQvxIntrinsicProperty* ASource) {
  inherited::AssignConfigurationFrom(ASource);
  // Without a source the disabled choices are kept; a source that is no enumeration clears them.
  if (!ASource) return;
  const auto* source = CachedDynamicCast<const TIPEnumeration>(ASource);
  changeDisabled([source](TIntList& ADisabled) {
    ADisabled.Clear();
    // Indices are copied, not strings, so they mean the same choices only if both declarations
    // list their strings in the same order.
    if (const TIntList* from = source ? source->disabledIfAny() : nullptr)
      for (std::int32_t value : *from) ADisabled.Add(value);
  });
}

void TIPEnumeration::SaveConfiguration(TConfiguration& AInto) const {
  inherited::SaveConfiguration(AInto);
  // Drops what an earlier save left in the object; a null list means that nothing was disabled.
  AInto.Disabled.reset();
  if (DisabledCount() == 0) return;
  AInto.Disabled = std::make_unique<std::vector<std::int32_t>>();
  const TIntList& disabled = *disabledIfAny();
  for (int i = 0; i < disabled.Count(); ++i) AInto.Disabled->push_back(disabled[i]);
}

// Compares before changing, because changeDisabled needs an open snapshot and records an undo
// state even when the result is the same. The comparison includes the order: {1, 3} against {3, 1}
// counts as different and is written again.
void TIPEnumeration::RestoreConfiguration(const TConfiguration& AFrom) {
  inherited::RestoreConfiguration(AFrom);
  const int count = AFrom.Disabled ? static_cast<int>(AFrom.Disabled->size()) : 0;
  bool same = count == DisabledCount();
  const TIntList* disabled = disabledIfAny();
  // The list pointer is null when nothing is disabled, but then the loop does not run: either the
  // stored count is 0 as well, or the counts differ and same is already false.
  for (int i = 0; same && i < count; ++i) same = (*disabled)[i] == (*AFrom.Disabled)[static_cast<std::size_t>(i)];
  if (same) return;
  changeDisabled([&AFrom](TIntList& ADisabled) {
    ADisabled.Clear();
    if (AFrom.Disabled)
      for (std::int32_t value : *AFrom.Disabled) ADisabled.Add(value);
  });
}

void TIPEnumeration::DoAssign(TQvxObject* ASource) {
  // A property that is gone or going takes nothing over, unless it is being brought back.
  if (IsFreedOrBeingDestroyed() && !IsBeingResurrected()) return;
  // A derived property does not store its value here, so only the configuration is taken over for
  // it.
  if (!GetIsDerived()) {
    if (const auto* source = CachedDynamicCast<const TIPEnumeration>(ASource)) {
      EnableAllValues();
      // Unchecked, because the source's value may be disabled or beyond the choices of this
      // property, and a copy has to succeed all the same.
      SetIntValueUnchecked(source->GetIntValue());
    }
  }
  // Ends in AssignConfigurationFrom: the source's disabled choices arrive last.
  inherited::DoAssign(ASource);
}

bool TIPEnumeration::SaveValue(TVarRec& AVarRec) const {
  // Saves the index through the getter, so a descendant that keeps its value elsewhere saves the
  // right one. Loading it again takes the integer branch of LoadValue.
  AVarRec = TVarRec(GetIntValue());
  return true;
}

// Both branches end in SetIntValue and raise for values that are not allowed; false is returned
// only for kinds of value that are neither integer nor text.
bool TIPEnumeration::LoadValue(const TVarRec& AVarRec) {
  CheckOwnerNotReadOnly();
  switch (AVarRec.VType()) {
    case TVarRecKind::vkInteger: SetIntValue(AVarRec.VInteger()); return true;
    case TVarRecKind::vkUnicodeString: SetStrValueCompact(AVarRec.VString()); return true;
    default: return false;
  }
}

// Orders by index, not by text, and answers right minus left: left 1 and right 3 give 2, so a
// positive result means that the right one comes later. Unknown texts count as -1, before the
// first choice; other kinds of value count as 0.
int TIPEnumeration::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  auto indexOf = [this](const TVarRec& AValue) -> std::int64_t {
    switch (AValue.VType()) {
      case TVarRecKind::vkInteger: return AValue.VInteger();
      case TVarRecKind::vkUnicodeString: return GetStrValueAsIndexIfValid(AValue.VString());
      default: return 0;
    }
  };
  // In 64 bits, so that extreme integers cannot overflow; the sign and, within
  // the 32-bit range, the difference are kept.
  const std::int64_t difference = indexOf(ARightValue) - indexOf(ALeftValue);
  // For example, left -2147483648 and right 1 differ by 2147483649, which is cut to 2147483647; a
  // plain conversion would change the sign.
  if (difference > INT32_MAX) return INT32_MAX;
  if (difference < INT32_MIN) return INT32_MIN;
  return static_cast<int>(difference);
}

// Compares indices only: enumerations with different strings are the same when their indices are
// equal.
bool TIPEnumeration::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = CachedDynamicCast<const TIPEnumeration>(AOther);
  return other && other->GetIntValue() == GetIntValue();
}

bool TIPEnumeration::IsEmpty() const {
  const TIPEnumerationDeclaration* declaration = EnumerationDeclaration();
  return declaration && declaration->IsEmpty(this);
}

void TIPEnumeration::_Destroy() {
  inherited::_Destroy();
  // Comes after the inherited part, which can thus still read the disabled choices. Without it the
  // table would keep an entry for a property that no longer exists.
  dropDisabled();
}

// ---------------------------------------------------------------------------
// Class enumerations

TIPClassEnumDeclaration::TIPClassEnumDeclaration(const std::string& APropName,
                                                 const TQvxIntrinsicPropertyClass* APropClass,
                                                 TQvxIntrinsicPropertyConfig AConfig,
                                                 TQvxObservableObjectClassArray AEnumClasses,
                                                 const std::vector<std::string>& AEnumClassesStrings,
                                                 const std::string& ACaption)
    : TIPEnumerationDeclaration(APropName, APropClass, AConfig, AEnumClassesStrings, ACaption),
      FEnumClasses(std::make_shared<const TQvxObservableObjectClassArray>(std::move(AEnumClasses))) {}

// A declaration that was never given classes has no array and answers a shared empty one.
const TQvxObservableObjectClassArray& TIPClassEnumDeclaration::EnumClasses() const {
  static const TQvxObservableObjectClassArray empty;
  return FEnumClasses ? *FEnumClasses : empty;
}

// Finds the string in compact form and returns the class at the same position; null for an unknown
// text. A string that has no class at its position raises the range error instead. Legacy
// spellings and numbers are not understood here.
const TQvxObservableObjectClass* TIPClassEnumDeclaration::StrEnumToClass(const std::string& AStrValue) const {
  const std::string key = qvx_ip_enumerations_detail::Compact(AStrValue);
  const std::vector<std::string>& strings = EnumerationStrings();
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (!SameTextAscii(qvx_ip_enumerations_detail::Compact(strings[i]), key)) continue;
    const TQvxObservableObjectClassArray& classes = EnumClasses();
    if (i >= classes.size()) throw ERangeError("Range check error");
    return classes[i];
  }
  return nullptr;
}

// Compares the class pointers themselves, so a descendant of a listed class is not found. The text
// is the declared string, not the compact one.
std::string TIPClassEnumDeclaration::ClassToStrEnum(const TQvxObservableObjectClass* AClassValue) const {
  const TQvxObservableObjectClassArray& classes = EnumClasses();
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (classes[i] == AClassValue)
      return qvx_ip_enumerations_detail::StringAt(EnumerationStrings(), static_cast<int>(i));
  return std::string();
}

void TIPClassEnumDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  // Shares the source's array instead of copying it; the array is const, so neither declaration
  // can change it for the other.
  FEnumClasses = static_cast<const TIPClassEnumDeclaration*>(ASourceDeclaration)->FEnumClasses;
}

bool TIPClassEnumDeclaration::IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  return inherited::IsIdentical(AOtherDeclaration) &&
         static_cast<const TIPClassEnumDeclaration*>(AOtherDeclaration)->FEnumClasses == FEnumClasses;
}

void TIPClassEnum::ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  if (ADeclaration && !CachedDynamicCast<TIPClassEnumDeclaration>(ADeclaration))
    throw EIntrinsicPropertyDeclarationError(
        Format("Property %s of class %s needs a class enumeration declaration, but its declaration is a %s",
               {ADeclaration->OriginalName(), ClassName(), ADeclaration->ClassName()}));
  inherited::ConstructProperty(AOwner, ADeclaration);
}

// The cast is sound because ConstructProperty refuses any declaration of another class; only its
// absence has to be caught here.
const TIPClassEnumDeclaration& TIPClassEnum::classDeclaration() const {
  if (!Declaration())
    throw EIntrinsicPropertyDeclarationError(Format("Class enumeration %s has no declaration", {ClassName()}));
  return static_cast<const TIPClassEnumDeclaration&>(*Declaration());
}

const TQvxObservableObjectClass* TIPClassEnum::GetClassValue() const {
  return classDeclaration().StrEnumToClass(StrValueOriginal());
}

void TIPClassEnum::SetClassValue(const TQvxObservableObjectClass* AValue) {
  CheckOwnerNotReadOnly();
  // A disabled class gives index -1, which SetIntValue refuses with its range error, so the
  // message then speaks of the value -1 and not of a disabled choice.
  SetIntValue(EnabledIndexOfStrValue(classDeclaration().ClassToStrEnum(AValue)));
}

// An index outside the choices raises the list index error before any class is looked up.
const TQvxObservableObjectClass* TIPClassEnum::EnumerationClass(int AIndex) const {
  return classDeclaration().StrEnumToClass(EnumerationStringCompact(AIndex));
}

bool TIPClassEnum::IsEnabledClassValue(const TQvxObservableObjectClass* AClass) const {
  return EnabledIndexOfStrValue(classDeclaration().ClassToStrEnum(AClass)) >= 0;
}

bool TIPClassEnum::IsDisabledClassValue(const TQvxObservableObjectClass* AClass) const {
  // Uses the lookup that also finds disabled choices; the enabled one would answer -1 for
  // precisely the classes this asks about.
  return IsDisabledIntValue(GetStrValueAsIndexIfValid(classDeclaration().ClassToStrEnum(AClass)));
}

void TIPClassEnum::EnableClassValue(const TQvxObservableObjectClass* AValue) {
  EnableStrValue(classDeclaration().ClassToStrEnum(AValue));
}

void TIPClassEnum::DisableClassValue(const TQvxObservableObjectClass* AValue) {
  DisableStrValue(classDeclaration().ClassToStrEnum(AValue));
}

// Translates the classes to texts and hands them to the overload for texts, so an empty array
// changes nothing here either.
void TIPClassEnum::EnableValuesExclusively(const TQvxObservableObjectClassArray& AValues) {
  std::vector<std::string> texts;
  texts.reserve(AValues.size());
  for (const TQvxObservableObjectClass* value : AValues) texts.push_back(classDeclaration().ClassToStrEnum(value));
  // The qualified name is needed because the method of the same name in this class hides the
  // overloads of the base.
  TIPEnumeration::EnableValuesExclusively(texts);
}

// ---------------------------------------------------------------------------

void RegisterIPEnumerationClasses() {
  TQvxObjectClassRegistry::RegisterClass(&TIPEnumeration::StaticClassType());
  TQvxObjectClassRegistry::RegisterClass(&TIPClassEnum::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TIPEnumerationDeclaration::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TIPClassEnumDeclaration::StaticClassType());
}

void UnregisterIPEnumerationClasses() {
  TQvxObjectClassRegistry::UnregisterClass(&TIPEnumeration::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TIPClassEnum::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(&TIPEnumerationDeclaration::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(&TIPClassEnumDeclaration::StaticClassType());
}

}  // namespace qvx
