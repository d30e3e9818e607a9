/*
 * Serves single properties to the command language and writes several key/value pairs to one
 * object as a single undoable step. The accessor builds a property's name through its owner's
 * accessor, renders its value as text and decides whether "multiply" applies. The handler works in
 * two phases over one shared list of parsed pairs: Check binds each pair to a property and to that
 * property's "set" command, then InterpretParameters runs those commands inside one snapshot.
 * Check has to come first on the same handler, because a pair without a bound command ends the
 * second phase with an error and a rollback.
 */
#include "commands/OAQvxIntrinsicProperty.h"

#include <vector>

#include "commands/QvxCommandExecutionHelpers.h"
#include "commands/QvxComplexCommandParameters.h"
#include "core/ScopeActions.h"
#include "core/Translate.h"
#include "objects/IPAliases.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObservableObject.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

// The property's own name, or its master's when the name is an alias.
std::string OwnName(TQvxIntrinsicProperty* AProperty) {
  return TIPAliases::HasMaster(AProperty) ? TIPAliases::GetMaster(AProperty) : AProperty->GetName();
}

}  // namespace

// ---------------------------------------------------------------------------
// TOAQvxIntrinsicProperty

const TQvxObjectClass& TOAQvxIntrinsicProperty::AccessedClass() const {
  return TQvxIntrinsicProperty::StaticClassType();
}

// A null object raises EInvalidCast too, since the cast of null gives null; callers can use the
// result unchecked.
TQvxIntrinsicProperty* TOAQvxIntrinsicProperty::AsProperty(TObject* AObject) {
  auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AObject);
  if (!property) throw EInvalidCast("Invalid class typecast");
  return property;
}

// Takes the inherited list and drops "rename" from it, so a property answers to the other object
// commands only.
std::unique_ptr<TQvxCommandList> TOAQvxIntrinsicProperty::CreateCommands() {
  std::unique_ptr<TQvxCommandList> list = TOAQvxObject::CreateCommands();
  const int index = list->GetIndexOfName(oa_command_names::Rename().Name);
  if (index >= 0) {
    // The list does not own its commands while it is assembled, so Delete only removes the entry
    // and the command has to be freed by hand. It is fetched first because the index no longer
    // refers to it after Delete.
    TQvxCommand* rename = list->GetItem(index);
    list->Delete(index);
    delete rename;
  }
  return list;
}

// Passes the question on to the owner's accessor, so the answer can lie further up than the direct
// owner. An owner without an accessor is itself the answer; a property without an owner gives
// null.
TObject* TOAQvxIntrinsicProperty::GetOwnerObject(TObject* AObject) const {
  TQvxObservableObject* owner = AsProperty(AObject)->Owner();
  if (!owner) return nullptr;
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(owner);
  return accessor ? accessor->GetOwnerObject(owner) : owner;
}

// Prefixes the property's own name with the owner's command name: an owner called "Form.Chart" and
// a property "Width" give "Form.Chart.Width". Without an owner the bare name is returned.
std::string TOAQvxIntrinsicProperty::DoGetCommandsCompatibleObjectName(TQvxObject* AObject) const {
  auto* property = AsProperty(AObject);
  std::string name = OwnName(property);
  if (TQvxObservableObject* owner = property->Owner()) {
    const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(owner);
    name = (accessor ? accessor->GetCommandsCompatibleObjectName(owner) : owner->GetName()) + "." + name;
  }
  return name;
}

// Looser than the inherited rule of identical classes: one class must descend from the other, in
// either direction. Two siblings that merely share an ancestor are refused, and so is null on
// either side.
bool TOAQvxIntrinsicProperty::IsCompatibleSource(TQvxObject* ASource, TQvxObject* ATarget) const {
  return ASource && ATarget &&
         (ASource->ClassType().InheritsFrom(ATarget->ClassType()) ||
          ATarget->ClassType().InheritsFrom(ASource->ClassType()));
}

// Only depth 0 carries the full dotted name. Deeper levels show the own name after the indent, so
// "Width" at depth 2 is preceded by four blanks.
std::string TOAQvxIntrinsicProperty::PropertyLabel(TQvxIntrinsicProperty* AProperty, int ADepth) const {
  std::string label;
  AppendCommandTextIndent(label, ADepth);
  label += ADepth == 0 ? DoGetCommandsCompatibleObjectName(AProperty) : OwnName(AProperty);
  return label;
}

std::string TOAQvxIntrinsicProperty::ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const {
  auto* property = AsProperty(AObject);
  const std::string head =
      ADetail == odlDebug ? TOAQvxObject::ObjectToText(property, ADetail, ADepth) : PropertyLabel(property, ADepth);
  return Format("%s: %s", {head, _ValueToText(property, ADetail, ADepth)});
}

std::string TOAQvxIntrinsicProperty::ValueToPrettyText(TQvxIntrinsicProperty* AProperty,
                                                       const TFormatSettings& ASettings) const {
  return ValueToCompactText(AProperty, ASettings);
}

// The format settings have no effect here: the pretty and the compact form both end in the shallow
// value text at depth 0.
std::string TOAQvxIntrinsicProperty::ValueToCompactText(TQvxIntrinsicProperty* AProperty,
                                                        const TFormatSettings&) const {
  return _ValueToText(AProperty, odlShallow, 0);
}

std::string TOAQvxIntrinsicProperty::ValueToCompactText(TQvxIntrinsicProperty* AProperty) const {
  return ValueToCompactText(AProperty, UserFormatSettings());
}

void TOAQvxIntrinsicProperty::ValueToTextPairs(TQvxIntrinsicProperty* AProperty,
                                               TSimpleSortedDictionaryStrings& AResult) const {
  AResult.Add("", ValueToCompactText(AProperty));
}

// The registry is asked with the owner's class name and the property's GetName, not the master
// name that OwnName would give for an alias. A property without an owner is looked up under an
// empty class name.
bool TOAQvxIntrinsicProperty::CanMultiply(TQvxIntrinsicProperty* AProperty) const {
  if (!AProperty->IsPublished() || AProperty->IsDerived() || AProperty->ReadOnly()) return false;
  const TQvxObservableObject* owner = AProperty->Owner();
  return !TIPNonMultipliableRegistry::Contains(owner ? owner->ClassName() : std::string(), AProperty->GetName());
}

void TOAQvxIntrinsicProperty::ComMultiply(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                                          bool APredictionOnly) {
  // Prediction returns before the check below, so it reports no error even for a property that
  // cannot be multiplied.
  if (APredictionOnly) return;
  auto* property = AsProperty(ATarget);
  // Refusal comes before the snapshot is opened, so a refused command opens no undo step.
  if (!CanMultiply(property)) {
    AOutput.InitializeAsError();
    AOutput.AddAdditionalInfoLine(TranslateText("Cannot multiply this property."));
    return;
  }
  property->BeginUndoSnapshot(TranslateText(oa_command_names::Multiply().Name));
  auto snapshot = OnScopeExit([property] { property->EndUndoSnapshot(); });
  DoMultiply(property, AParameters, AOutput, false);
}

// ---------------------------------------------------------------------------
// TComSetPropertiesHandler

TComSetPropertiesHandler::TComSetPropertiesHandler(const TCommandParameterList* AParameters, int AStartPos)
    : FParameters(AParameters), FStartPos(AStartPos == -1 ? 0 : AStartPos) {}

TComSetPropertiesHandler::~TComSetPropertiesHandler() = default;

int TComSetPropertiesHandler::KeyValueCount() const { return FKeyValues ? FKeyValues->Count() : 0; }

// Compares the bound property objects, not the key texts, so two different keys that lead to one
// property count as the same. Unbound pairs would compare equal as null, hence the pairs must be
// resolved first.
bool TComSetPropertiesHandler::IsSameProperty(const TKeyValuePair& ALeft, const TKeyValuePair& ARight) const {
  return ALeft.IntrinsicProperty() == ARight.IntrinsicProperty();
}

const TComParSpecialClass& TComSetPropertiesHandler::GetKeyValuePairClass() const {
  return TComParKeyValuePair::StaticClassType();
}

bool TComSetPropertiesHandler::ReadPairs(TCommandOutput& AOutput) {
  // Parsed once and then shared by both phases; a null result is not kept, so a later call parses
  // again.
  if (!FKeyValues)
    FKeyValues = TKeyValuePairList::CreateChecked(GetKeyValuePairClass(), FParameters, FStartPos, true, AOutput);
  return FKeyValues != nullptr;
}

void TComSetPropertiesHandler::Check(TObject* ATarget, TCommandOutput& AOutput, bool ASkipReadOnly) {
  ResolveProperties(ATarget, AOutput, ASkipReadOnly);
  // Duplicates are looked for only when every pair was bound, because the comparison relies on the
  // bound properties.
  if (AOutput.ErrorCode == cecNoError) CheckDuplicates(AOutput);
}

// Writes nothing to the target. The first pair that fails ends the loop with an error and leaves
// the later pairs unbound. A target that is not an observable object makes the first key an
// unknown property.
void TComSetPropertiesHandler::ResolveProperties(TObject* ATarget, TCommandOutput& AOutput, bool ASkipReadOnly) {
  if (!ReadPairs(AOutput)) return;
  auto* target = dynamic_cast<TQvxObservableObject*>(ATarget);
  for (int i = 0; i < FKeyValues->Count(); ++i) {
    TKeyValuePair* pair = FKeyValues->GetItem(i);
    const std::string& key = pair->Key();
    auto* property = target ? dynamic_cast<TQvxIntrinsicProperty*>(target->GetSubObjectByIdentifier(key)) : nullptr;
    if (!property) return AOutput.InitializeAsError(Format(TranslateText("Unknown property: %s"), {key}));
    // With ASkipReadOnly a read-only property is still bound and its value still checked below, so
    // an ill-formed value is an error even though it would not be written.
    if (property->ReadOnly() && !ASkipReadOnly)
      return AOutput.InitializeAsError(Format(TranslateText("Cannot set a read-only property: %s"), {key}));
    pair->SetIntrinsicProperty(property);
    const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(property);
    TCommandErrorCode code = cecNoError;
    TQvxCommand* set = accessor ? accessor->GetCommandByName(oa_command_names::Set().Name, code) : nullptr;
    // A property whose accessor has no "set" cannot take the value: refused
    // here, so that nothing is reported as set that was not.
    if (!set) return AOutput.InitializeAsError(Format(TranslateText("Cannot set property: %s"), {key}));
    if (!set->HasPatternThatMatches(pair->NewValueParameters()))
      return AOutput.InitializeAsError(Format(TranslateText("Incorrect new value for: %s"), {key}));
    pair->SetCommand(set);
  }
}

// Compares each pair with the later ones only, never with itself. For the keys A, B, A the first
// and third match, and the error names the key of the first.
void TComSetPropertiesHandler::CheckDuplicates(TCommandOutput& AOutput) {
  if (!FKeyValues) return;
  for (int i = 0; i < FKeyValues->Count(); ++i)
    for (int j = i + 1; j < FKeyValues->Count(); ++j)
      if (IsSameProperty(*FKeyValues->GetItem(i), *FKeyValues->GetItem(j)))
        return AOutput.InitializeAsError(
            Format(TranslateText("Cannot set a property more than once: %s"), {FKeyValues->GetItem(i)->Key()}));
}

void TComSetPropertiesHandler::ExecutePair(TKeyValuePair& APair, TQvxIntrinsicProperty* AProperty,
                                           TCommandOutput& AOutput) {
  // A referencing copy: the command may change its list, the pair keeps its own.
  TCommandParameterList values(false);
  const TCommandParameterList* own = APair.NewValueParameters();
  for (int i = 0; i < own->Count(); ++i) values.Add(own->GetItem(i));
  APair.Command()->Execute(AProperty, &values, AOutput);
}

// The writes of the pairs as the target is told of them before the first: the
// property each names and the whole number it gives, where it gives one.
std::vector<TPropertyWrite> TComSetPropertiesHandler::WritesOf(TQvxObservableObject* ATarget) const {
  // The result has one entry per pair in pair order, even where no property is found, so positions
  // agree with the pair list.
  std::vector<TPropertyWrite> writes;
  writes.reserve(static_cast<std::size_t>(FKeyValues->Count()));
  for (int i = 0; i < FKeyValues->Count(); ++i) {
    TKeyValuePair* pair = FKeyValues->GetItem(i);
    TPropertyWrite write;
    write.Property = pair->IntrinsicProperty();
    if (!write.Property)
      write.Property = dynamic_cast<TQvxIntrinsicProperty*>(ATarget->GetSubObjectByIdentifier(pair->Key()));
    const TCommandParameterList* values = pair->NewValueParameters();
    // Only a single value can give an ordinal. An integer is taken as it is; a text counts only
    // for an enumeration, where a found index such as 1 becomes the ordinal and a negative one
    // leaves it unset.
    if (write.Property && values && values->Count() == 1) {
      const TCommandParameter* value = values->GetItem(0);
      if (TComParOrIPInteger::StaticClassType().Matches(value)) {
        write.Ordinal = TComParOrIPInteger::GetValue(value);
      } else if (auto* choices = dynamic_cast<TIPEnumeration*>(write.Property);
                 choices && TComParOrIPText::StaticClassType().Matches(value)) {
        const std::int32_t index = choices->EnabledIndexOfStrValue(TComParOrIPText::GetValue(value));
        if (index >= 0) write.Ordinal = index;
      }
    }
    writes.push_back(write);
  }
  return writes;
}

// AOutput must arrive without an error: an older error code would stop the loop after the first
// executed pair and roll the target back.
void TComSetPropertiesHandler::InterpretParameters(TObject* ATarget, TCommandOutput& AOutput, bool ASkipReadOnly) {
  if (!ReadPairs(AOutput)) return;
  auto* target = dynamic_cast<TQvxObservableObject*>(ATarget);
  if (!target) throw EInvalidCast("Invalid class typecast");
  target->BeginUndoSnapshotForWrites(std::string(), WritesOf(target));
  std::vector<std::string> messages;
  // An exception from a "set" leaves no half-set target behind either.
  bool completed = false;
  // Runs on every way out once the snapshot is open. Skip messages are added only here, after the
  // output of the "set" commands. If the second of three pairs fails, the rollback also takes back
  // the first.
  auto finish = OnScopeExit([&] {
    for (const std::string& message : messages) AOutput.AddAdditionalInfoLine(message);
    if (!completed || AOutput.ErrorCode != cecNoError) target->EndUndoSnapshotWithRollback();
    else target->EndUndoSnapshot();
  });
  for (int i = 0; i < FKeyValues->Count(); ++i) {
    TKeyValuePair* pair = FKeyValues->GetItem(i);
    // Looked up again by key, so each write goes to the property the key names after the preceding
    // writes.
    auto* property = dynamic_cast<TQvxIntrinsicProperty*>(target->GetSubObjectByIdentifier(pair->Key()));
    if (!property || !pair->Command()) {
      AOutput.InitializeAsError(Format(TranslateText("Unknown property: %s"), {pair->Key()}));
      break;
    }
    if (ASkipReadOnly && property->ReadOnly()) {
      const std::string name = property->CleanName();
      messages.push_back(Format(TranslateText("Skipped read-only property: \"%s\""), {name}));
      continue;
    }
    ExecutePair(*pair, property, AOutput);
    if (AOutput.ErrorCode != cecNoError) break;
  }
  // Reached after a break as well, so the flag tells only exceptions apart; ordinary failures are
  // recognised by the error code.
  completed = true;
}

// ---------------------------------------------------------------------------
// Registration

void RegisterIntrinsicPropertyAccessor() {
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAQvxIntrinsicProperty>());
}

// Removal goes by the accessor's class, so the registered instance need not be remembered.
void UnregisterIntrinsicPropertyAccessor() {
  TObjectAccessors::UnregisterAccessor(&TOAQvxIntrinsicProperty::StaticClassType());
}

}  // namespace qvx
