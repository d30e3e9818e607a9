/*
 * Answers the command language's and the model explorer's questions about observable objects, and
 * runs the commands that change them. The commands are put together once in CreateCommands, which
 * binds each one to a Com... method of the accessor; those methods cast the target with
 * AsObservable and leave their result or error in the TCommandOutput. Work on single properties is
 * handed on to the accessor registered for the property, both for its text and for "multiply".
 * Text output and the recursive command search walk down through properties, user features and
 * subgroups, again through the registered accessors. The accessors keep no state of their own
 * here; the one thing remembered between calls is a cursor per thread that speeds up filtered
 * property reads.
 */
#include "commands/OAQvxObservable.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "commands/OAQvxIntrinsicProperty.h"
#include "commands/QvxCommandExecutionHelpers.h"
#include "commands/QvxComplexCommandParameters.h"
#include "commands/QvxExtraPropertySuppliers.h"
#include "core/ScopeActions.h"
#include "core/Translate.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxObservableObjectList.h"
#include "objects/QvxUserFeatures.h"
#include "platform/os/JsonText.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace oa_command_names {
// The name is a function-local static: it is built at the first call, whatever the order in which
// units are initialized, and the returned reference stays valid while the program runs.
const TCommandName& Observers() {
  static const TCommandName name{"__observers", "", "__obs"};
  return name;
}
const TCommandName& SetProperties() {
  static const TCommandName name{"setproperties", "", "sps"};
  return name;
}
const TCommandName& GetMetadata() {
  static const TCommandName name{"getmetadata", "Get metadata", "gmd"};
  return name;
}
const TCommandName& SetMetadata() {
  static const TCommandName name{"setmetadata", "Set metadata", "smd"};
  return name;
}
}  // namespace oa_command_names

namespace {

using TMetadata = TOrderedJson;

// The stored metadata as a JSON object ("{}" for none), read in time linear in
// the text; Exception "Could not parse Metadata" for a text that is no JSON
// object or whose values nest deeper than kMaxMetadataDepth.
TMetadata ParseMetadata(const std::string& AText) {
  // No copy of the text is made: the view points into AText or at the literal "{}", so an object
  // without metadata reads as one with no members.
  TJsonReadResult read = ReadOrderedJson(AText.empty() ? std::string_view("{}") : AText, kMaxMetadataDepth);
  // The depth is tested before the validity so that a text nested too deeply gets its own message
  // rather than the general one.
  if (read.TooDeep)
    throw Exception(Format("Could not parse Metadata (nested deeper than %d levels)", {kMaxMetadataDepth}));
  if (!read.Valid || !read.Value.is_object()) throw Exception("Could not parse Metadata");
  // The move is written out because a member of a local variable is not moved by itself on return;
  // without it the whole JSON tree would be copied.
  return std::move(read.Value);
}

// Compared by exact, case-sensitive name in ExecuteObjectCommandRecursive, which does not follow
// this reference.
const char* const ParentPropertyName = "Parent";

}  // namespace

// ---------------------------------------------------------------------------
// TOAQvxObservableObject

const TQvxObjectClass& TOAQvxObservableObject::AccessedClass() const { return TQvxObservableObject::StaticClassType(); }

// A null pointer fails the cast just as an object of another class does, so both end in
// EInvalidCast and callers can use the result without a test.
TQvxObservableObject* TOAQvxObservableObject::AsObservable(TObject* AObject) {
  auto* object = dynamic_cast<TQvxObservableObject*>(AObject);
  if (!object) throw EInvalidCast("Invalid class typecast");
  return object;
}

// Builds the commands of this class in a list of their own, then merges them with those of
// TOAQvxObject. The runners are bound to this accessor, so the commands must not outlive it.
std::unique_ptr<TQvxCommandList> TOAQvxObservableObject::CreateCommands() {
  auto own = std::make_unique<TEasyCommandList>(false);
  try {
    own->AddExternal(oa_command_names::Info(), {},
                     TCommandClassMethod(this, &TOAQvxObservableObject::ComInspectObservable));
    own->AddExternal(oa_command_names::Observers(), {},
                     TCommandClassMethod(this, &TOAQvxObservableObject::ComObservers));
    own->AddExternal(oa_command_names::SetProperties(), {&TComParKeyValuePairSequence::StaticClassType()},
                     TCommandClassMethod(this, &TOAQvxObservableObject::ComSetProperties));
    own->AddExternal(oa_command_names::GetMetadata(), {&TComParOrIPText::StaticClassType()},
                     TCommandClassMethod(this, &TOAQvxObservableObject::ComGetMetadata));
    // Bound with prediction, unlike the four above, because its runner takes APredictionOnly and
    // must itself do nothing in that case.
    own->AddExternal(oa_command_names::SetMetadata(),
                     {&TComParOrIPText::StaticClassType(), &TComParOrIPText::StaticClassType()},
                     TCommandClassMethodWithPrediction(this, &TOAQvxObservableObject::ComSetMetadata));
  } catch (...) {
    // When adding a command throws, those already in the list are deleted by hand before the
    // exception goes on; the merge below is then not reached.
    for (TQvxCommand* command : *own) delete command;
    throw;
  }
  return MergeCommandLists(TOAQvxObject::CreateCommands(), std::move(own));
}

// Derived accessors override this to read the pairs in another way; ComSetProperties works with
// whatever handler it returns. The start -1 counts as 0, so the first parameter is already a key.
std::unique_ptr<TComSetPropertiesHandler> TOAQvxObservableObject::CreateSetPropertiesHandler(
    const TCommandParameterList* AParameters) const {
  return std::make_unique<TComSetPropertiesHandler>(AParameters, -1);
}

void TOAQvxObservableObject::ComObservers(TObject* ATarget, TCommandParameterList*, TCommandOutput& AOutput) {
  TQvxObservableObject* object = AsObservable(ATarget);
  AOutput.AdditionalInfo = Format("%s: %d observers", {object->GetName(), object->ObserverCount()});
}

void TOAQvxObservableObject::ComSetProperties(TObject* ATarget, TCommandParameterList* AParameters,
                                              TCommandOutput& AOutput) {
  // Held in a local so that the monitor stays off during both the check and the setting, and comes
  // back on at the early return or an exception too.
  IScopeAction monitorOff = TOAObjectPropertiesMonitor::DisableUntilScopeExit();
  std::unique_ptr<TComSetPropertiesHandler> handler = CreateSetPropertiesHandler(AParameters);
  // The handler needs a successful Check before InterpretParameters, since the check resolves the
  // keys. An error ends the command here, before any value has changed.
  handler->Check(ATarget, AOutput, false);
  if (AOutput.ErrorCode != cecNoError) return;
  handler->InterpretParameters(ATarget, AOutput, false);
}

// Looks the key up in the JSON text of the "Metadata" property and answers the value between
// double quotes. A missing property, an empty text and an unknown key all answer "" alike. With
// {"a":"x","b":5} the key a answers "x" and b answers "5": strings are taken bare, other values as
// their JSON text.
void TOAQvxObservableObject::ComGetMetadata(TObject* ATarget, TCommandParameterList* AParameters,
                                            TCommandOutput& AOutput) {
  TQvxObservableObject* object = AsObservable(ATarget);
  const std::string key = TComParOrIPText::GetValue(AParameters->GetItem(0));
  auto* property = object->Property<TIPText>("Metadata");
  const std::string text = property ? property->GetValue() : std::string();
  if (text.empty()) return AOutput.AddAdditionalInfoLine("\"\"");
  const TMetadata metadata = ParseMetadata(text);
  std::string value;
  if (const auto found = metadata.find(key); found != metadata.end())
    value = found->is_string() ? found->get<std::string>() : found->dump();
  AOutput.AddAdditionalInfoLine("\"" + value + "\"");
}

void TOAQvxObservableObject::ComSetMetadata(TObject* ATarget, TCommandParameterList* AParameters,
                                            TCommandOutput& AOutput, bool APredictionOnly) {
  // Prediction ends before anything is read, so metadata that cannot be parsed shows up only on
  // real execution.
  if (APredictionOnly) return;
  TQvxObservableObject* object = AsObservable(ATarget);
  const std::string key = TComParOrIPText::GetValue(AParameters->GetItem(0));
  const std::string value = TComParOrIPText::GetValue(AParameters->GetItem(1));
  // The whole object is read, changed and written back. If parsing throws, SetMetadata is not
  // reached and the stored text stays as it was.
  TMetadata metadata = ParseMetadata(object->GetMetadata());
  // An empty value means removal, so a key cannot be given an empty text through this command.
  // Erasing a key that is not there changes nothing, and removing the last one leaves "{}" rather
  // than an empty text.
  if (!value.empty()) SetMember(metadata, key, value);
  else metadata.erase(key);
  // Bytes that are no UTF-8 cannot be stored as JSON text: they become U+FFFD.
  object->SetMetadata(metadata.dump(-1, ' ', false, TMetadata::error_handler_t::replace));
}

void TOAQvxObservableObject::ComInspectObservable(TObject* ATarget, TCommandParameterList* AParameters,
                                                  TCommandOutput& AOutput) {
  // The inherited info has to run first, as the attribute line is appended to what it left in
  // AdditionalInfo.
  ComInspect(ATarget, AParameters, AOutput);
  TQvxObservableObject* object = AsObservable(ATarget);
  const int count = object->GetIntrinsicPropertiesCount();
  if (count == 0) return;
  std::string names;
  // No filter applies here: unpublished properties are named too, whereas PropertiesToText leaves
  // them out.
  for (int i = 0; i < count; ++i) {
    if (i > 0) names += ", ";
    names += object->GetIntrinsicProperty(i)->GetName();
  }
  AOutput.AdditionalInfo += "\r\n";
  AppendCommandTextIndent(AOutput.AdditionalInfo, 1);
  AOutput.AdditionalInfo += TranslateText("Attributes") + ": " + names;
}

bool TOAQvxObservableObject::IsCompatibleSource(TQvxObject* ASource, TQvxObject* ATarget) const {
  // The casts also turn away null pointers, so ClassType below is called on existing objects.
  if (!dynamic_cast<TQvxObservableObject*>(ASource) || !dynamic_cast<TQvxObservableObject*>(ATarget)) return false;
  return ASource->ClassType().InheritsFrom(ATarget->ClassType()) ||
         ATarget->ClassType().InheritsFrom(ASource->ClassType());
}

void TOAQvxObservableObject::DoSet(TQvxObject* ATarget, TQvxObject* ASource, TCommandOutput&, bool APredictionOnly) {
  if (APredictionOnly) return;
  AsObservable(ATarget)->CopyIntrinsicPropertiesFrom(AsObservable(ASource), TCopyIPOptions{});
}

// Splits the parameters into leading property names and the rest, the factor, then runs "multiply"
// on the chosen properties as a group. If, of three parameters, the first two match as names,
// namesEnd is 2 and the factor list holds just the third. Without names, every property that can
// be multiplied is taken and all parameters form the factor.
void TOAQvxObservableObject::DoMultiply(TQvxObject* ATarget, TCommandParameterList* AParameters,
                                        TCommandOutput& AOutput, bool APredictionOnly) {
  TQvxObservableObject* object = AsObservable(ATarget);
  if (object->GetIntrinsicPropertiesCount() == 0) return;
  object->BeginUndoSnapshot(TranslateText(oa_command_names::Multiply().Name));
  // Ends the snapshot on every way out, the early error returns included, so that Begin and End
  // stay paired.
  auto snapshot = OnScopeExit([object] { object->EndUndoSnapshot(); });

  // The property's own accessor decides; a property without one, or with one of another kind,
  // counts as not multipliable.
  const auto canMultiply = [](TQvxIntrinsicProperty* AProperty) {
    const auto* accessor = dynamic_cast<const TOAQvxIntrinsicProperty*>(TObjectAccessors::GetAccessorFor(AProperty));
    return accessor && accessor->CanMultiply(AProperty);
  };
  TTargetObjects kept;
  int namesEnd = 0;
  if (AParameters && TComParOrIPTextSequence::StaticClassType().Matches(AParameters, namesEnd) && namesEnd > 0) {
    std::vector<std::string> names;
    for (int i = 0; i < namesEnd; ++i) {
      const std::string name = TComParOrIPText::GetValue(AParameters->GetItem(i));
      // Names differing only in ASCII case count as one, so "gamma Gamma" leaves a single name,
      // which matters for the error case below.
      if (std::none_of(names.begin(), names.end(),
                       [&](const std::string& AName) { return SameTextAscii(AName, name); }))
        names.push_back(name);
    }
    bool unknown = false;
    for (const std::string& name : names) {
      // Distinct names may still lead to the same property, hence the second search in kept: a
      // property listed twice would be multiplied twice.
      TQvxIntrinsicProperty* property = object->GetIntrinsicPropertyByName(name);
      if (!property) unknown = true;
      else if (canMultiply(property) && std::find(kept.begin(), kept.end(), property) == kept.end())
        kept.push_back(property);
    }
    // An error is reported only when a single distinct name was given and nothing could be kept.
    // With several names, the unknown and the non-multipliable ones are passed over and the others
    // are multiplied.
    if (names.size() == 1 && kept.empty()) {
      if (unknown) return AOutput.InitializeAsError(Format(TranslateText("Unknown property: %s"), {names.front()}));
      AOutput.InitializeAsError();
      AOutput.AddAdditionalInfoLine(TranslateText("Cannot multiply this property."));
      return;
    }
  } else {
    // Matches may have moved namesEnd before it failed; back at 0, the factor list below starts
    // with the first parameter.
    namesEnd = 0;
    for (int i = 0; i < object->GetIntrinsicPropertiesCount(); ++i)
      if (TQvxIntrinsicProperty* property = object->GetIntrinsicProperty(i); canMultiply(property))
        kept.push_back(property);
  }
  if (kept.empty()) return;
  // Made with false because the items still belong to AParameters; this list only lends them to
  // the handler.
  TCommandParameterList factor(false);
  for (int i = namesEnd; AParameters && i < AParameters->Count(); ++i) factor.Add(AParameters->GetItem(i));
  TGroupCommandHandler handler(oa_command_names::Multiply().Name, kept, &factor);
  // The choice above has already asked CanMultiply for each property, and a failure of some
  // properties is to give a warning while the others keep their new value.
  handler.SetPerformPredictionBeforeExecute(false);
  handler.SetPartialSuccessHandling(pshAllowAndWarn);
  handler.Execute(AOutput, APredictionOnly);
}

// Leaves out properties whose value cannot be set directly: read-only ones and derived ones.
bool TOAQvxObservableObject::IncludePropertyInParameters(TQvxObservableObject*,
                                                         TQvxIntrinsicProperty* AProperty) const {
  return !AProperty->ReadOnly() && !AProperty->IsDerived();
}

// An alias with a caption of its own shows that one; any other object, and an alias without it,
// shows its name.
std::string TOAQvxObservableObject::DoGetCaption(TQvxObservableObject* AObject) const {
  if (auto* alias = dynamic_cast<IAlias*>(AObject); alias && alias->HasAlternativeCaption())
    return alias->AlternativeCaption();
  return AObject->GetName();
}

// The subgroups of a plain observable object are its user features; derived accessors may answer
// with other children, and the recursive command search follows those instead.
int TOAQvxObservableObject::DoGetSubgroupCount(TObject* AObject) const {
  return AsObservable(AObject)->GetUserFeaturesCount();
}

TObject* TOAQvxObservableObject::DoGetSubgroup(TObject* AObject, int AIndex) const {
  return AsObservable(AObject)->GetUserFeature(AIndex);
}

// Counts the properties that have none of the flags in AIgnoreMask; one shared flag is enough to
// leave a property out. It must use the same test as DoGetIntrinsicProperty, or the indexes from 0
// to this count would not match the properties found there.
int TOAQvxObservableObject::DoGetIntrinsicPropertyCount(TQvxObservableObject* AObject,
                                                        TQvxIntrinsicPropertyConfig AIgnoreMask) const {
  const int count = AObject->GetIntrinsicPropertiesCount();
  if (AIgnoreMask.Empty()) return count;
  int passing = 0;
  for (int i = 0; i < count; ++i)
    if ((AObject->GetIntrinsicProperty(i)->GetConfiguration() & AIgnoreMask).Empty()) ++passing;
  return passing;
}

// AIndex counts only the properties that pass the mask. With five properties of which positions 1
// and 3 are ignored, index 1 is position 2; the cursor then holds Index 1 and Position 2, so a
// read of index 2 starts at position 3 with passing at 2 and finds position 4. An index below 0 or
// past the last passing property gives null and leaves the cursor alone.
TQvxIntrinsicProperty* TOAQvxObservableObject::DoGetIntrinsicProperty(TQvxObservableObject* AObject, int AIndex,
                                                                      TQvxIntrinsicPropertyConfig AIgnoreMask) const {
  if (AIgnoreMask.Empty()) return AObject->GetIntrinsicProperty(AIndex);
  // Callers read the properties of an object in order (0, 1, 2, ...): a read
  // goes on from the property the last one found, on the same thread, while the
  // object (by serial), its number of properties, that property and every
  // property's configuration are the same, instead of counting the passing
  // properties from the first again.
  struct TCursor {
    // Compared but not dereferenced, since the object may be gone by the next call. A new object
    // can get the same address, which is why the serial is kept as well.
    const TQvxObservableObject* Object = nullptr;
    std::uint64_t Serial = 0;
    std::uint64_t Configurations = 0;
    TQvxIntrinsicPropertyConfig Mask;
    int Count = 0;
    int Index = -1;
    int Position = -1;
    // Also just compared: it notices that another property now stands at the remembered position
    // although the number of properties is the same.
    const TQvxIntrinsicProperty* Property = nullptr;
  };
  // One cursor per thread needs no lock, but it remembers a single object and mask: reads that
  // alternate between two objects start from the first property each time.
  thread_local TCursor cursor;
  const int count = AObject->GetIntrinsicPropertiesCount();
  int passing = 0;
  int start = 0;
  const std::uint64_t configurations = TQvxIntrinsicProperty::ConfigurationChangeCount();
  // The order counts: Position is checked against the present count before it is used to fetch a
  // property. AIndex must be greater than the remembered index because the walk only goes forward;
  // the same or a smaller index starts again at 0.
  if (cursor.Object == AObject && cursor.Serial == AObject->Serial() && cursor.Configurations == configurations &&
      cursor.Mask == AIgnoreMask && cursor.Count == count && AIndex > cursor.Index && cursor.Position >= 0 &&
      cursor.Position < count && AObject->GetIntrinsicProperty(cursor.Position) == cursor.Property) {
    passing = cursor.Index + 1;
    start = cursor.Position + 1;
  }
  for (int i = start; i < count; ++i) {
    TQvxIntrinsicProperty* property = AObject->GetIntrinsicProperty(i);
    if (!(property->GetConfiguration() & AIgnoreMask).Empty()) continue;
    // The comparison uses the value before the increment, so the first passing property has index
    // 0.
    if (passing++ == AIndex) {
      cursor = {AObject, AObject->Serial(), configurations, AIgnoreMask, count, AIndex, i, property};
      return property;
    }
  }
  return nullptr;
}

std::string TOAQvxObservableObject::PropertyToText(TQvxIntrinsicProperty* AProperty, TObjectDetailLevel ADetail,
                                                   int ADepth) const {
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AProperty);
  return accessor ? accessor->ObjectToText(AProperty, ADetail, ADepth) : std::string();
}

// Puts each published property on its own line, in the object's order. A property without an
// accessor still takes a line, an empty one.
std::string TOAQvxObservableObject::PropertiesToText(TQvxObservableObject* AObject, TObjectDetailLevel ADetail,
                                                     int ADepth) const {
  std::string text;
  for (int i = 0; i < AObject->GetIntrinsicPropertiesCount(); ++i) {
    TQvxIntrinsicProperty* property = AObject->GetIntrinsicProperty(i);
    if (!property->IsPublished()) continue;
    text += PropertyToText(property, ADetail, ADepth);
    text += "\r\n";
  }
  // Removes the last line break; every property adds one, so the text is either empty or ends with
  // it.
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

std::string TOAQvxObservableObject::FeaturesHeaderToText(TQvxObservableObject* AObject, TObjectDetailLevel,
                                                         int ADepth) const {
  std::string indent;
  AppendCommandTextIndent(indent, ADepth);
  return Format("%s%s: %d", {indent, TranslateText("Features"), AObject->GetUserFeaturesCount()});
}

// Like PropertiesToText, but for the user features and without a filter; a feature without an
// accessor leaves an empty line.
std::string TOAQvxObservableObject::FeaturesToText(TQvxObservableObject* AObject, TObjectDetailLevel ADetail,
                                                   int ADepth) const {
  std::string text;
  for (int i = 0; i < AObject->GetUserFeaturesCount(); ++i) {
    TQvxUserFeature* feature = AObject->GetUserFeature(i);
    const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(feature);
    if (accessor) text += accessor->ObjectToText(feature, ADetail, ADepth);
    text += "\r\n";
  }
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

std::string TOAQvxObservableObject::ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const {
  std::string text = TOAQvxObject::ObjectToText(AObject, ADetail, ADepth);
  TQvxObservableObject* object = AsObservable(AObject);
  // Copies made for a revert stop at the head line whatever the detail level.
  if (ADetail == odlShallow || object->CreatedForRevert()) return text;
  text += "\r\n";
  text += PropertiesToText(object, ADetail, ADepth + 1);
  if (object->GetUserFeaturesCount() > 0) {
    text += "\r\n";
    text += FeaturesHeaderToText(object, ADetail, ADepth + 1);
    text += "\r\n";
    text += FeaturesToText(object, ADetail, ADepth + 1);
  }
  return text;
}

int TOAQvxObservableObject::ExecuteObjectCommandRecursive(const std::string& ACommandName, TObject* ATarget,
                                                          TObject* AObject, TObject* AContext,
                                                          const TCommandExecuteEvent& AOnExecute) {
  auto* dropped = dynamic_cast<TQvxObject*>(AObject);
  auto* target = dynamic_cast<TQvxObservableObject*>(ATarget);
  // The last test ends the search at a target whose class is, or descends from, the class of the
  // dropped object, so nothing below such a target is offered the command either.
  if (!dropped || !target || ATarget == AObject || target->ClassType().InheritsFrom(dropped->ClassType())) return 0;

  int accepted = 0;
  {
    // The list is made with true and owns the two wrappers created here. The context, when given,
    // comes first and the dropped object after it, the order the command must expect.
    TCommandParameterList parameters(true);
    if (AContext) parameters.Add(new TComParObject(AContext));
    parameters.Add(new TComParObject(dropped));
    TCommandErrorCode code = cecNoError;
    // Only a prediction is run here; executing is left to AOnExecute. It gets parameters that end
    // with this block, so it must use them during the call. Without a callback the acceptance is
    // still counted.
    if (TQvxCommand* command = GetCommandByName(ACommandName, code);
        command && command->PredictExecuteMaySucceed(ATarget, &parameters)) {
      accepted = 1;
      if (AOnExecute) AOnExecute(command, ATarget, &parameters);
    }
  }
  // An accepting target ends the search on this branch: its children are asked only when it
  // refuses.
  if (accepted > 0) return accepted;

  // The child's own accessor carries on, so its class decides what its subgroups are. If the
  // target refuses and two of its children accept, the sum returned is 2.
  const auto descend = [&](TObject* AChild) {
    auto* child = dynamic_cast<TQvxObservableObject*>(AChild);
    if (!child) return;
    auto* accessor = dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(child));
    if (accessor)
      accepted += accessor->ExecuteObjectCommandRecursive(ACommandName, child, AObject, AContext, AOnExecute);
  };
  for (int i = 0; i < target->GetIntrinsicPropertiesCount(); ++i) {
    // Only properties that refer to objects lead further; "Parent" is left out so that the walk
    // goes down and not back up. An empty reference ends in descend, where the cast of null fails.
    auto* reference = dynamic_cast<TIPQvxObject*>(target->GetIntrinsicProperty(i));
    if (reference && reference->GetName() != ParentPropertyName) descend(reference->GetValue());
  }
  for (int i = 0; i < SubgroupCount(target); ++i) descend(Subgroup(target, i));
  return accepted;
}

// ---------------------------------------------------------------------------
// Referenceable objects and observable lists

const TQvxObjectClass& TOAReferenceableObservableObject::AccessedClass() const {
  return TQvxReferenceableObservableObject::StaticClassType();
}

// Falls back to the plain name for an object that is not referenceable.
std::string TOAReferenceableObservableObject::GetObjectDisplayName(TQvxObject* AObject) const {
  auto* object = dynamic_cast<TQvxReferenceableObservableObject*>(AObject);
  return object ? object->GetObjectNameText() : AObject->GetName();
}

const TQvxObjectClass& TOAQvxObservableObjectList::AccessedClass() const {
  return TQvxObservableObjectList::StaticClassType();
}

// Here the list's items are the subgroups; an object that is no observable list has none.
int TOAQvxObservableObjectList::DoGetSubgroupCount(TObject* AList) const {
  auto* list = dynamic_cast<TQvxObservableObjectList*>(AList);
  return list ? list->Count() : 0;
}

TObject* TOAQvxObservableObjectList::DoGetSubgroup(TObject* AList, int AIndex) const {
  auto* list = dynamic_cast<TQvxObservableObjectList*>(AList);
  // Checked before the item is fetched, so a bad index or another kind of object gives null
  // instead of reaching GetItem.
  if (!list || AIndex < 0 || AIndex >= list->Count()) return nullptr;
  return list->GetItem(AIndex);
}

// ---------------------------------------------------------------------------
// Registration

void RegisterObservableObjectAccessors() {
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAQvxObservableObject>());
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAReferenceableObservableObject>());
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAQvxObservableObjectList>());
}

// Takes the accessors back in the reverse order of registration, the base accessor last. They are
// named by their association class, so no pointer to the registered instance has to be kept.
void UnregisterObservableObjectAccessors() {
  TObjectAccessors::UnregisterAccessor(&TOAQvxObservableObjectList::StaticClassType());
  TObjectAccessors::UnregisterAccessor(&TOAReferenceableObservableObject::StaticClassType());
  TObjectAccessors::UnregisterAccessor(&TOAQvxObservableObject::StaticClassType());
}

}  // namespace qvx
