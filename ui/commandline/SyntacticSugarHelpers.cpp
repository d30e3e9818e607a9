/*
 * Lets one command act on several objects: the handlers unpack lists or sequences from the
 * parameters and run a named command on each object or on a temporary list. Accessors create the
 * commands, whose parameter patterns fix the positions the handlers read, and outcomes are
 * collected in the TCommandOutput. A prediction flag travels with each call and is either passed
 * on or ends the handler before anything is executed. The parameter lists built on the way own
 * nothing, so the caller's parameters must outlive them. Registration puts classes, accessors and
 * a list converter in place, and its counterpart removes them in reverse.
 */
#include "ui/commandline/SyntacticSugarHelpers.h"

#include <unordered_set>
#include <vector>

#include "commands/OAQvxObservable.h"
#include "commands/QvxCommandExecutionHelpers.h"
#include "core/Translate.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObjectList.h"
#include "project/manager/VistarScriptingServices.h"
#include "runtime/Format.h"
#include "ui/commandline/TabulateTools.h"

namespace qvx {

namespace sugar_helpers {

const TCommandName& ApplyName() {
  static const TCommandName name{"apply", "", "map"};
  return name;
}
const TCommandName& SetMetadataName() {
  static const TCommandName name{"setmetadata", "Set metadata", "smd"};
  return name;
}

// The listable's items, each once, in order; none when it converts to nothing.
std::vector<TQvxObject*> DistinctItems(TQvxObject* AListable) {
  std::vector<TQvxObject*> items;
  if (!AListable) return items;
  QvxPtr<TQvxObjectList> list = TObjectToListConverters::ConvertToNewList(AListable);
  // Objects are told apart by address, not by name. The first occurrence keeps its place, so a, b,
  // a becomes a, b; null items are dropped.
  std::unordered_set<const TQvxObject*> seen;
  items.reserve(static_cast<std::size_t>(list->Count()));
  for (int i = 0; i < list->Count(); ++i)
    if (TQvxObject* item = list->GetItem(i); item && seen.insert(item).second) items.push_back(item);
  return items;
}

// A list referring to the parameters from AFirst on (owning none).
std::unique_ptr<TCommandParameterList> ParametersFrom(const TCommandParameterList* AParameters, int AFirst) {
  // With four parameters and AFirst 2 the result refers to parameters 2 and 3. A null list, or an
  // AFirst past the end, gives an empty list, not null.
  auto rest = std::make_unique<TCommandParameterList>(false);
  if (AParameters)
    for (int i = AFirst; i < AParameters->Count(); ++i) rest->Add(AParameters->GetItem(i), false);
  return rest;
}

// The text's non-empty lines, each prefixed with the name and ": ", joined by CR LF.
std::string PrefixedLines(const std::string& AName, const std::string& AText) {
  std::string result;
  std::size_t start = 0;
  // The bound includes the size so that an empty rest ends the loop in the normal way: the last
  // line sets start to size + 1. In "a\r\nb" the break counts as two, and the empty line between
  // them is skipped, so the name "P" gives "P: a" and "P: b". A text without any non-empty line
  // gives an empty result.
  while (start <= AText.size()) {
    std::size_t end = AText.find_first_of("\r\n", start);
    if (end == std::string::npos) end = AText.size();
    const std::string line = AText.substr(start, end - start);
    if (!line.empty()) {
      if (!result.empty()) result += "\r\n";
      result += AName + ": " + line;
    }
    start = end + 1;
  }
  return result;
}

// What registration has added, kept so that exactly these accessors and this converter can be
// taken out again. An empty Accessors means that nothing is registered.
struct TRegistered {
  std::vector<TBaseObjectAccessor*> Accessors;
  TObjectToListConverter* Converter = nullptr;
};
TRegistered& Registered() {
  static TRegistered registered;
  return registered;
}

// Shared by registration and its counterpart, so a class added here is handled by both.
const TQvxObjectClass* const kClasses[] = {&TListifier::StaticClassType(), &TGroupInfoGetter::StaticClassType(),
                                           &TGroupMetadataSetter::StaticClassType(), &TGroupSetter::StaticClassType(),
                                           &TTabulateHelper::StaticClassType()};

}  // namespace sugar_helpers

namespace ssh = sugar_helpers;

// --- parameter kinds ---------------------------------------------------------------------------------

bool TComParOrIPListlike::IsAcceptableObject(const TObjectSelf& Self, const TQvxObject* AObject) {
  // The converter is looked up at each call, so registering another converter widens what the
  // listable commands accept.
  return TComParOrIPQvxObject::IsAcceptableObject(Self, AObject) &&
         TObjectToListConverters::GetConverterFor(AObject) != nullptr;
}

void TComParObjectValuePair::GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses) {
  // The order counts: ComSetMetadata reads the object first and its text second.
  AClasses.Add(&TComParOrIPQvxObject::StaticClassType());
  AClasses.Add(&TComParOrIPText::StaticClassType());
}

// The pair's own short name followed by the range; if the item class is no TComParSpecialClass,
// the range stands alone.
std::string TComParObjectValuePairSequence::GetShortTypeName(const TSequenceSelf& Self) {
  const auto* pair = dynamic_cast<const TComParSpecialClass*>(Self.GetItemClass());
  return (pair ? pair->GetShortTypeName() : std::string()) + Self.RangeText();
}

// --- the listified commands --------------------------------------------------------------------------

TListifierCommand::TListifierCommand(TConstructKey AKey, TQvxCommand* ASourceCommand)
    : TCommandStandalone(AKey, ASourceCommand->Name(), ASourceCommand->Caption(), ASourceCommand->ShortName()),
      FSourceCommand(ASourceCommand) {}

// Mirrors each pattern of the source command with a listable in front: a pattern that expects one
// text becomes listable, text. The classes are copied into a new list first, so the insertion
// leaves the source's pattern as it was.
void TListifierCommand::InitializePatterns() {
  for (int i = 0; i < FSourceCommand->GetSupportedPatternCount(); ++i) {
    auto classes = std::make_unique<TCommandParameterClassList>();
    FSourceCommand->GetSupportedPattern(i)->CopyExpectedParameterClassesTo(*classes);
    // Must be at index 0, because Run takes parameter 0 as the listable and hands the source
    // command the parameters from 1 on.
    classes->Insert(0, &TComParOrIPListlike::StaticClassType());
    FSupportedPatterns->Add(
        new TPatternClassMethod(std::move(classes), TCommandClassMethodWithPrediction(this, &TListifierCommand::Run)));
  }
}

// Converts the listable to a temporary list and runs the source command with that list as its
// target, so the command sees an ordinary list object. The list and the shortened parameter list
// last only for this call.
void TListifierCommand::Run(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                            bool APredictionOnly) {
  TQvxObject* listable = TComParOrIPQvxObject::GetObject(AParameters->GetItem(0), false);
  QvxPtr<TQvxObjectList> list = TObjectToListConverters::ConvertToNewList(listable);
  std::unique_ptr<TCommandParameterList> rest = ssh::ParametersFrom(AParameters, 1);
  if (APredictionOnly) {
    // A prediction that fails without naming an error would look like a success in AOutput, so a
    // general error code is filled in.
    if (!FSourceCommand->PredictExecuteMaySucceed(list.get(), rest.get(), AOutput) && !AOutput.HasError())
      AOutput.ErrorCode = cecCouldNotExecute;
    return;
  }
  FSourceCommand->Execute(list.get(), rest.get(), AOutput);
}

// --- listifier -----------------------------------------------------------------------------------------

std::unique_ptr<TQvxCommandList> TOAListifier::CreateCommands() {
  TBaseObjectAccessor* lists = TObjectAccessors::GetAccessorFor(&TQvxObservableObjectList::StaticClassType());
  // The cast also fails for a null accessor, which the message shows as "nil". The accessor for
  // lists must therefore be registered before these commands are created.
  if (!dynamic_cast<TOAQvxObservableObjectList*>(lists))
    throw Exception(Format("Unexpected accessor for lists: %s", {lists ? lists->ClassName() : std::string("nil")}));
  return OwnCommandList([this, lists](TEasyCommandList& AList) {
    for (int i = 0; i < lists->CommandCount(); ++i) {
      TQvxCommand* source = lists->GetCommand(i);
      // These two list commands get no listified form. Setting several targets at once is offered
      // by TOAGroupSetter instead.
      if (source->Name() == oa_command_names::Rename().Name || source->Name() == oa_command_names::Set().Name) continue;
      // The new command is released to AList. It keeps referring to the source command, which
      // belongs to the accessor for lists.
      AList.Add(TQvxCommand::New<TListifierCommand>(source).release());
    }
    TCommandExternal* apply = AList.AddExternal(
        ssh::ApplyName(), {&TComParOrIPListlike::StaticClassType(), &TComParOrIPText::StaticClassType()},
        TCommandClassMethodWithPrediction(this, &TOAListifier::ComApply));
    const TCommandParameterClassRef withParameters[] = {&TComParOrIPListlike::StaticClassType(),
                                                        &TComParOrIPText::StaticClassType(),
                                                        &TComParGreedyMatchEverything::StaticClassType()};
    // A second pattern for the same handler, with further parameters after the command name;
    // ComApply passes them on from index 2.
    apply->AddPattern(
        std::make_unique<TPatternClassMethod>(std::span<const TCommandParameterClassRef>(withParameters),
                                              TCommandClassMethodWithPrediction(this, &TOAListifier::ComApply)));
  });
}

// Runs the named command on each distinct item with the same remaining parameters. An item that
// fails or lacks the command does not stop the others; its message becomes a line of the output.
void TOAListifier::ComApply(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                            bool APredictionOnly) {
  std::vector<TQvxObject*> items = ssh::DistinctItems(TComParOrIPQvxObject::GetObject(AParameters->GetItem(0), false));
  const std::string name = TComParOrIPText::GetValue(AParameters->GetItem(1));
  std::unique_ptr<TCommandParameterList> parameters = ssh::ParametersFrom(AParameters, 2);
  if (items.empty()) {
    AOutput.InitializeAsError(TranslateText("Cannot run commands on an empty list"));
    return;
  }
  // Prediction checks only that there are items. Whether each item knows the command shows up in
  // the real run.
  if (APredictionOnly) return;
  int successes = 0;
  const ClassInfo* lastClass = nullptr;
  TQvxCommand* command = nullptr;
  bool ownCommand = false;
  for (TQvxObject* item : items) {
    TCommandOutput itemOutput;
    itemOutput.InitializeAsOK();
    // Items of one class in a row share a lookup: classes A, A, B, A cause three. A command that
    // was not found is remembered in the same way.
    if (&item->ClassType() != lastClass) {
      // The command is looked up again at each change of class.
      lastClass = &item->ClassType();
      TCommandErrorCode code = cecNoError;
      const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(item);
      command = accessor ? accessor->GetCommandByName(name, code) : nullptr;
      ownCommand = false;
      // An item that has no such command itself but converts to a list may still be served by one
      // of this accessor's own commands, so a list of lists can be worked through.
      if (!command && TObjectToListConverters::GetConverterFor(item)) {
        command = GetCommandByName(name, code);
        ownCommand = command != nullptr;
      }
    }
    if (!command) {
      AOutput.AddAdditionalInfoLine(
          Format(TranslateText("Command \"%s\" not available for object \"%s\""), {name, item->GetName()}));
      continue;
    }
    bool succeeded = false;
    if (ownCommand) {
      // The listifier's own commands take the listable first.
      TComParObject itemParameter(item);
      // Added without ownership, since itemParameter is a local object. It has to be removed
      // before the end of this block, also when an exception passes through; otherwise the list
      // would keep a dangling pointer and the next item would get one parameter too many.
      parameters->Insert(0, &itemParameter, false);
      try {
        succeeded = command->Execute(ATarget, parameters.get(), itemOutput);
      } catch (...) {
        parameters->Delete(0);
        throw;
      }
      parameters->Delete(0);
    } else {
      // An ordinary command takes the item as its target, so the parameters go in unchanged.
      succeeded = command->Execute(item, parameters.get(), itemOutput);
    }
    if (succeeded) ++successes;
    std::string text = itemOutput.AdditionalInfo;
    // Each item leaves a trace: its own text if it gave one, else the error message or "OK".
    if (text.empty())
      text = itemOutput.HasError() ? GetCommandErrorMessage(itemOutput.ErrorCode, item, name) : std::string("OK");
    AOutput.AddAdditionalInfoLine(ssh::PrefixedLines(item->GetName(), text));
    AOutput.AddResultObjectsFrom(itemOutput);
  }
  // The whole call fails only when no item succeeded. With one success out of three there is no
  // error code, and the two failures appear only in the lines above.
  if (successes == 0 && !AOutput.HasError()) AOutput.ErrorCode = cecCouldNotExecute;
}

// --- group information -----------------------------------------------------------------------------------

std::unique_ptr<TQvxCommandList> TOAGroupInfoGetter::CreateCommands() {
  return OwnCommandList([this](TEasyCommandList& AList) {
    AList.AddExternal(oa_command_names::Info(), {&TComParObjectWithInfoGettersSet::StaticClassType()},
                      TCommandClassMethodWithPrediction(this, &TOAGroupInfoGetter::ComGroupInfo));
    AList.AddExternal(oa_command_names::Echo(), {&TComParObjectWithInfoGettersSet::StaticClassType()},
                      TCommandClassMethodWithPrediction(this, &TOAGroupInfoGetter::ComGroupEcho));
    AList.AddExternal(oa_command_names::Dump(), {&TComParObjectWithInfoGettersSet::StaticClassType()},
                      TCommandClassMethodWithPrediction(this, &TOAGroupInfoGetter::ComGroupDump));
  });
}

// The common body of info, echo and dump, which differ only in the command name that the handler
// runs on the objects of the group.
void TOAGroupInfoGetter::RunOnGroup(const std::string& ACommandName, TCommandParameterList* AParameters,
                                    TCommandOutput& AOutput, bool APredictionOnly) {
  TGroupCommandHandler handler(ACommandName, AParameters, TComParObjectWithInfoGettersSet::StaticClassType(), true);
  handler.Execute(AOutput, APredictionOnly);
}

void TOAGroupInfoGetter::ComGroupInfo(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                                      bool APredictionOnly) {
  RunOnGroup(oa_command_names::Info().Name, AParameters, AOutput, APredictionOnly);
}

void TOAGroupInfoGetter::ComGroupEcho(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                                      bool APredictionOnly) {
  RunOnGroup(oa_command_names::Echo().Name, AParameters, AOutput, APredictionOnly);
}

void TOAGroupInfoGetter::ComGroupDump(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                                      bool APredictionOnly) {
  RunOnGroup(oa_command_names::Dump().Name, AParameters, AOutput, APredictionOnly);
}

// --- metadata of several objects --------------------------------------------------------------------------

std::unique_ptr<TQvxCommandList> TOAGroupMetadataSetter::CreateCommands() {
  return OwnCommandList([this](TEasyCommandList& AList) {
    AList.AddExternal(ssh::SetMetadataName(),
                      {&TComParOrIPText::StaticClassType(), &TComParObjectValuePairSequence::StaticClassType()},
                      TCommandClassMethodWithPrediction(this, &TOAGroupMetadataSetter::ComSetMetadata));
  });
}

// Turns key, object 1, text 1, object 2, text 2 into one call per object with its own parameters:
// key, text 1 for the first and key, text 2 for the second.
void TOAGroupMetadataSetter::ComSetMetadata(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                                            bool APredictionOnly) {
  // The pairs as plain values (a pair given as one bracketed set is opened).
  TCommandParameterList matched(false);
  // Parameter 0 is the key, so matching of the pairs starts behind it.
  int position = 1;
  TComParObjectValuePairSequence::StaticClassType().GetMatchedParameters(AParameters, position, matched);
  TCommandParameterList pairs(false);
  for (int i = 0; i < matched.Count(); ++i)
    if (const auto* set = dynamic_cast<const TComParSetOfParameters_Input*>(matched.GetItem(i)))
      set->ConvertToList(pairs);
    else pairs.Add(matched.GetItem(i), false);
  TCommandParameter* key = AParameters->GetItem(0);
  TTargetObjects targets;
  std::vector<std::unique_ptr<TCommandParameterList>> lists;
  // Objects stand at even places and their texts right behind them. The bound makes sure that a
  // text exists before it is read.
  for (int i = 0; i + 1 < pairs.Count(); i += 2) {
    targets.push_back(TComParOrIPQvxObject::GetObject(pairs.GetItem(i), false));
    auto list = std::make_unique<TCommandParameterList>(false);
    // The same key parameter goes into every list, which works because the lists do not own their
    // entries.
    list->Add(key, false);
    list->Add(pairs.GetItem(i + 1), false);
    lists.push_back(std::move(list));
  }
  // A view of the lists as plain pointers, in the same order as targets, so that entry i belongs
  // to target i. The lists themselves must live until the handler has finished.
  std::vector<const TCommandParameterList*> perObject;
  for (const auto& list : lists) perObject.push_back(list.get());
  TMultiObjectParamCommandHandler handler(ssh::SetMetadataName().Name, targets, perObject);
  handler.SetPrefixFeedbackWithObjectName(true);
  // Supplies the begin, end and revert steps of an undo transaction, each working on the object it
  // is given.
  handler.SetExecuteEventHandlers(
      [](TObject* AObject) { TExecuteEventHelper::BeginUndoTransactionForObject(AObject); },
      [](TObject* AObject) { TExecuteEventHelper::EndUndoTransactionForObject(AObject); },
      [](TObject* AObject) { TExecuteEventHelper::RevertUndoTransactionForObject(AObject); });
  handler.Execute(AOutput, APredictionOnly);
}

// --- one value on several targets ----------------------------------------------------------------------

std::unique_ptr<TQvxCommandList> TOAGroupSetter::CreateCommands() {
  return OwnCommandList([this](TEasyCommandList& AList) {
    AList.AddExternal(
        oa_command_names::Set(),
        {&TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(), &TComParGreedyMatchEverything::StaticClassType()},
        TCommandClassMethodWithPrediction(this, &TOAGroupSetter::ComSetAll));
  });
}

// The leading sequence of objects names the targets, and the remaining parameters are what is set
// on them. The undo transaction has to be requested before Execute runs.
void TOAGroupSetter::ComSetAll(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                               bool APredictionOnly) {
  TGroupCommandHandler handler(oa_command_names::Set().Name, AParameters,
                               TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(), false);
  handler.UseUndoTransaction();
  handler.Execute(AOutput, APredictionOnly);
}

// --- curve points as a list --------------------------------------------------------------------------------

const ClassInfo& TOLCCurvePoints::SupportedClass() const { return TCurvePoints_Virtual::StaticClassType(); }

// Appends the points in a fixed order: those with origin cpcoPreCalc first, as nodes, stress
// points and material points, then those with cpcoPostCalc in the same sequence. An object of
// another class, or null, leaves the target list as it was.
void TOLCCurvePoints::ConvertTo(TQvxObject* AObject, TQvxObjectList* ATargetList) const {
  auto* points = dynamic_cast<TCurvePoints_Virtual*>(AObject);
  if (!points || !ATargetList) return;
  for (TCurvePointCalcOrigin origin : {TCurvePointCalcOrigin::cpcoPreCalc, TCurvePointCalcOrigin::cpcoPostCalc})
    for (TCurvePointType type :
         {TCurvePointType::cptNode, TCurvePointType::cptStressPoint, TCurvePointType::cptMaterialPoint})
      points->AppendPoints(type, origin, *ATargetList);
}

// --- registration --------------------------------------------------------------------------------------------

void RegisterSyntacticSugarHelpers() {
  for (const TQvxObjectClass* kind : ssh::kClasses) TQvxObjectClassRegistry::RegisterClassIfAbsent(kind);
  ssh::TRegistered& registered = ssh::Registered();
  // A second call stops here, so the accessors and the converter are not registered twice.
  if (!registered.Accessors.empty()) return;
  registered.Accessors = {TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAListifier>()),
                          TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAGroupInfoGetter>()),
                          TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAGroupMetadataSetter>()),
                          TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAGroupSetter>()),
                          TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOATabulateTool>())};
  // From here on curve points count as listable, so the commands that take a listable accept them
  // too.
  registered.Converter = TObjectToListConverters::RegisterConverter(std::make_unique<TOLCCurvePoints>());
}

void UnregisterSyntacticSugarHelpers() {
  ssh::TRegistered& registered = ssh::Registered();
  // Goes in the reverse order of registration: converter, accessors, classes. The stored pointers
  // are cleared on the way, so a repeated call finds no converter or accessor to remove, and a
  // later registration starts afresh.
  if (registered.Converter) TObjectToListConverters::UnregisterConverter(registered.Converter);
  registered.Converter = nullptr;
  for (TBaseObjectAccessor* accessor : registered.Accessors) TObjectAccessors::UnregisterAccessor(accessor);
  registered.Accessors.clear();
  for (const TQvxObjectClass* kind : ssh::kClasses) TQvxObjectClassRegistry::UnregisterClass(kind);
}

}  // namespace qvx
