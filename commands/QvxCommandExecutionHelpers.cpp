/*
 * Runs one named command on a list of targets, and parses key-value parameters. The constructors
 * fill the targets and their parameter lists, directly or through a splitter. Execute then
 * resolves the command per target and predicts, and only afterwards fires the before event, runs
 * the commands and fires one after event. The outcome travels in the TCommandOutput, whose error
 * state ends a phase early and picks the after event. Policy, prefix and events have to be set
 * before Execute. The parameter lists refer to the caller's parameters, which must outlive the
 * handler.
 */
#include "commands/QvxCommandExecutionHelpers.h"

#include <unordered_set>

#include "commands/OAQvxBase.h"
#include "core/Translate.h"
#include "objects/QvxObjectManager.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"

namespace qvx {

namespace execution_helpers_detail {

// Null is passed on as "no manager", which the undo helpers treat as nothing to do; an object of
// another kind raises instead of being ignored.
TQvxObjectManager* ManagerOf(TObject* AObject) {
  if (!AObject) return nullptr;
  auto* object = dynamic_cast<TQvxObject*>(AObject);
  if (!object) throw EInvalidCast("Invalid class typecast");
  return object->ObjectManager();
}

bool AllowsPartialSuccess(TPartialSuccessHandling APolicy) { return APolicy != pshDontAllow; }

// Trims in place: a text that grows by one line per target is never copied whole.
void TrimInPlace(std::string& AText) {
  while (!AText.empty() && IsBlankOrControl(AText.back())) AText.pop_back();
  // Trailing characters are gone by now, so a text of blanks only is already empty and this scan
  // ends at once.
  std::size_t first = 0;
  while (first < AText.size() && IsBlankOrControl(AText[first])) ++first;
  if (first > 0) AText.erase(0, first);
}

// RemoveDuplicates of the list. Plain object values (all a sequence of objects
// yields when it expands a group) are the same exactly when they reference the
// same object, so they are told apart by the reference, without their texts.
void RemoveDuplicateParameters(TCommandParameterList& AParameters) {
  // The comparison is for the exact class, not descent: one entry of another class sends the whole
  // list through the general RemoveDuplicates. Past this loop, the static_cast to TComParObject
  // below is valid for each entry.
  for (int i = 0; i < AParameters.Count(); ++i)
    if (&AParameters.GetItem(i)->ClassType() != &TComParObject::StaticClassType()) {
      AParameters.RemoveDuplicates();
      return;
    }
  std::unordered_set<const TObject*> seen;
  seen.reserve(static_cast<std::size_t>(AParameters.Count()));
  std::vector<bool> keep(static_cast<std::size_t>(AParameters.Count()));
  bool dropped = false;
  for (int i = 0; i < AParameters.Count(); ++i) {
    const auto* value = static_cast<const TComParObject*>(AParameters.GetItem(i));
    // insert reports false for a reference seen before, so the first occurrence is the one kept
    // and the order stays. Entries for objects 1, 2, 1 give keep = true, true, false.
    keep[static_cast<std::size_t>(i)] = seen.insert(value->Value()).second;
    dropped = dropped || !keep[static_cast<std::size_t>(i)];
  }
  if (!dropped) return;
  // The kept entries move with their ownership; clearing frees the dropped owned ones.
  TCommandParameterList kept(false);
  for (int i = 0; i < AParameters.Count(); ++i) {
    if (!keep[static_cast<std::size_t>(i)]) continue;
    kept.Add(AParameters.GetItem(i), AParameters.GetOwned(i));
    // Ownership has gone to kept; without this reset, Clear would free an entry that kept still
    // holds.
    AParameters.SetOwned(i, false);
  }
  AParameters.Clear();
  AParameters.MoveRangeFrom(kept);
}

}  // namespace execution_helpers_detail

// ---------------------------------------------------------------------------
// TMultiObjectParamCommandHandler

TMultiObjectParamCommandHandler::TMultiObjectParamCommandHandler(
    std::string ACommandName, const TTargetObjects& ATargetObjects,
    const std::vector<const TCommandParameterList*>& ATargetParametersArray)
    : FCommandName(std::move(ACommandName)), FTargetObjects(ATargetObjects) {
  FTargetCommandParameters.reserve(ATargetParametersArray.size());
  for (const TCommandParameterList* parameters : ATargetParametersArray) {
    auto list = std::make_unique<TCommandParameterList>(false);
    // A null element leaves an empty list in place, which keeps list i paired with target i.
    if (parameters) list->Assign(*parameters, false);
    FTargetCommandParameters.push_back(std::move(list));
  }
}

TMultiObjectParamCommandHandler::TMultiObjectParamCommandHandler(
    std::string ACommandName, TCommandParameterList* AInputParameters,
    const TMultiObjParamSplitProcRef& AParameterSplitterProc)
    : FCommandName(std::move(ACommandName)) {
  // The splitter writes straight into the members. It has to supply a list for each target,
  // because Execute indexes both by the same position. Without a splitter there are no targets,
  // and Execute reports an error.
  if (AParameterSplitterProc) AParameterSplitterProc(AInputParameters, FTargetObjects, FTargetCommandParameters);
}

// Replaces the three events and the event object together; leaving out the last argument resets it
// to null, so FireEvent falls back to the first target. An empty function is allowed and is
// skipped when its moment comes.
void TMultiObjectParamCommandHandler::SetExecuteEventHandlers(TExecuteEvent AOnBeforeExecute,
                                                              TExecuteEvent AOnAfterExecuteSuccess,
                                                              TExecuteEvent AOnAfterExecuteFailure,
                                                              TObject* AExecuteEventParameter) {
  FOnBeforeExecute = std::move(AOnBeforeExecute);
  FOnAfterSuccessfulExecute = std::move(AOnAfterExecuteSuccess);
  FOnAfterFailedExecute = std::move(AOnAfterExecuteFailure);
  FExecuteEventParameter = AExecuteEventParameter;
}

void TMultiObjectParamCommandHandler::UseUndoTransaction() {
  // Translated once here and captured by value, since the stored event runs after this method has
  // returned.
  const std::string name = TranslateText(FCommandName);
  SetExecuteEventHandlers(
      [name](TObject* AObject) { TExecuteEventHelper::BeginUndoTransactionForObject(AObject, name); },
      &TExecuteEventHelper::EndUndoTransactionForObject, &TExecuteEventHelper::RevertUndoTransactionForObject,
      FExecuteEventParameter);
}

std::string TMultiObjectParamCommandHandler::FeedbackPrefix(std::size_t AIndex) const {
  if (!FPrefixFeedbackWithObjectName) return {};
  TObject* target = FTargetObjects[AIndex];
  // The accessor list is filled only during Execute; the bounds check lets the prefix fall back to
  // the display text when it is empty.
  const TBaseObjectAccessor* accessor = AIndex < FTargetAccessors.size() ? FTargetAccessors[AIndex] : nullptr;
  return (accessor ? accessor->GetCommandsCompatibleObjectName(target) : ObjectToDisplayText(target)) + ": ";
}

void TMultiObjectParamCommandHandler::FireEvent(const TExecuteEvent& AEvent) const {
  if (!AEvent) return;
  // The before and after events get the same object as long as the targets do not change between
  // them, so an undo snapshot is closed on the manager that opened it.
  TObject* parameter = FExecuteEventParameter;
  if (!parameter && !FTargetObjects.empty()) parameter = FTargetObjects.front();
  AEvent(parameter);
}

// Works in two passes over the targets: the first resolves and predicts without firing events, the
// second executes. An error in the first pass returns before the before event, so no undo snapshot
// is opened for a command that is already known to fail.
void TMultiObjectParamCommandHandler::Execute(TCommandOutput& AOutput, bool APredictionOnly) {
  using namespace execution_helpers_detail;
  if (FTargetObjects.empty()) {
    AOutput.InitializeAsError();
    return;
  }
  // One manager for all: a multi-target command is one undo step of it.
  TQvxObjectManager* manager = FTargetObjects.front() ? FTargetObjects.front()->ObjectManager() : nullptr;
  // Null targets are passed over here, but a null first target makes the expected manager null, so
  // a later target that has a manager counts as a mismatch.
  for (TQvxObject* target : FTargetObjects)
    if (target && target->ObjectManager() != manager) {
      AOutput.InitializeAsError(TranslateText("Not all target objects have the same object manager"));
      break;
    }
  // Also stops when the caller hands in an output that already holds an error, which is why it
  // must be initialised first.
  if (AOutput.HasError()) return;

  const std::size_t count = FTargetObjects.size();
  // The accessor list lives only while Execute runs.
  struct TClearAccessors {
    std::vector<TBaseObjectAccessor*>& FList;
    // A destructor does the clearing so that it happens on the early returns and when a command
    // throws.
    ~TClearAccessors() { FList.clear(); }
  } clearAccessors{FTargetAccessors};
  FTargetAccessors.assign(count, nullptr);
  // The accessor is looked up once per class.
  const ClassInfo* lastClass = nullptr;
  TBaseObjectAccessor* lastAccessor = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    TQvxObject* target = FTargetObjects[i];
    if (!target) continue;
    // Only the previous class is remembered: targets of classes X, X, Y, X take three lookups, not
    // four. Grouping targets by class saves the most.
    if (&target->ClassType() != lastClass) {
      lastClass = &target->ClassType();
      lastAccessor = TObjectAccessors::GetAccessorFor(target);
    }
    FTargetAccessors[i] = lastAccessor;
  }
  // The prediction pass overwrites and clears AdditionalInfo, so the caller's text is kept here
  // and put back before execution.
  const std::string rememberedInfo = AOutput.AdditionalInfo;
  const bool allowsPartial = AllowsPartialSuccess(FPartialSuccessHandling);
  const bool reports = FPartialSuccessHandling != pshAllowAndSuppress;

  // Resolution and prediction.
  std::vector<TQvxCommand*> commands(count, nullptr);
  int successes = 0;
  for (std::size_t i = 0; i < count; ++i) {
    TQvxObject* target = FTargetObjects[i];
    TBaseObjectAccessor* accessor = FTargetAccessors[i];
    // This code stands when the target has no accessor, as for a null target, because
    // GetCommandByName is then not called.
    TCommandErrorCode lookupCode = cecZeroCommandMatches;
    TQvxCommand* command = accessor ? accessor->GetCommandByName(FCommandName, lookupCode) : nullptr;
    if (!command) {
      // The entry in commands stays null, and the execution pass skips such a target.
      if (allowsPartial) continue;
      AOutput.ErrorCode = lookupCode;
      AOutput.AddAdditionalInfoLine(FeedbackPrefix(i) + GetCommandErrorMessage(lookupCode, target, FCommandName));
      break;
    }
    commands[i] = command;
    // Each target reports into its own output, so one target's error or text does not leak into
    // the next; what should reach the caller is copied over below.
    TCommandOutput targetOutput;
    targetOutput.InitializeAsOK();
    // With prediction switched off, a resolved command counts as able to run, so successes then
    // counts the targets whose command was found.
    bool mayRun = true;
    if (APredictionOnly || FPerformPredictionBeforeExecute)
      mayRun = command->PredictExecuteMaySucceed(target, FTargetCommandParameters[i].get(), targetOutput);
    if (!mayRun) {
      if (!targetOutput.AdditionalInfo.empty() && reports)
        AOutput.AdditionalInfo = FeedbackPrefix(i) + targetOutput.AdditionalInfo;
      if (!allowsPartial) {
        AOutput.ErrorCode = targetOutput.ErrorCode;
        break;
      }
    } else {
      // A target that may run wipes the message of an earlier refusal, so after a prediction the
      // text left over is from a refusal later than the last success.
      AOutput.AdditionalInfo.clear();
      ++successes;
    }
  }
  // Under a partial policy single refusals set no error, so the case where no target can run is
  // caught here. With three targets and none resolved, successes is 0 and the command fails before
  // an event fires.
  if (allowsPartial && successes == 0 && !AOutput.HasError()) AOutput.ErrorCode = cecExecutionFailed;
  if (APredictionOnly || AOutput.HasError()) return;

  // Execution.
  AOutput.AdditionalInfo = rememberedInfo;
  // Fired outside the try block: if the before event itself throws, no after event follows.
  FireEvent(FOnBeforeExecute);
  try {
    // The first pass counted predictions; from here on the counter means commands that really
    // succeeded.
    successes = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!commands[i]) continue;
      TCommandOutput targetOutput;
      targetOutput.InitializeAsOK();
      commands[i]->Execute(FTargetObjects[i], FTargetCommandParameters[i].get(), targetOutput);
      if (!targetOutput.AdditionalInfo.empty() && reports) {
        AOutput.AddAdditionalInfoLine(FeedbackPrefix(i) + targetOutput.AdditionalInfo);
        // Trimming after each line drops the blank edges a command's text may bring, so they do
        // not build up between the lines.
        TrimInPlace(AOutput.AdditionalInfo);
      }
      // Result objects are collected before the error check, so those of a failing target are
      // passed on as well.
      AOutput.AddResultObjectsFrom(targetOutput);
      if (!targetOutput.HasError()) {
        ++successes;
      } else if (!allowsPartial) {
        // Targets that ran earlier keep their changes unless the failure event undoes them: if the
        // third of three fails, the first two are reverted only with something like
        // UseUndoTransaction installed.
        AOutput.ErrorCode = targetOutput.ErrorCode;
        break;
      }
    }
    // A partial policy succeeds with at least one success: 1 of 3 leaves the output as it is and
    // fires the success event, 0 of 3 sets the error and fires the failure event.
    if (successes == 0 && !AOutput.HasError()) AOutput.ErrorCode = cecExecutionFailed;
  } catch (...) {
    FireEvent(AOutput.HasError() ? FOnAfterFailedExecute : FOnAfterSuccessfulExecute);
    throw;
  }
  FireEvent(AOutput.HasError() ? FOnAfterFailedExecute : FOnAfterSuccessfulExecute);
}

// ---------------------------------------------------------------------------
// TGroupCommandHandler

TGroupParameterSplitProcRef TGroupCommandHandler::StandardSplitter(
    const TComParSpecialClass& AMatchingSequenceParameterClass, bool AMustDereferenceIPQvxObjects) {
  // The returned function keeps only this pointer, so the parameter class object must outlive it.
  const TComParSpecialClass* sequenceClass = &AMatchingSequenceParameterClass;
  return [sequenceClass, AMustDereferenceIPQvxObjects](TCommandParameterList* AInputParameters,
                                                       TTargetObjects& ATargets, TCommandParameterList& ARemaining) {
    if (!AInputParameters) return;
    TCommandParameterList matched(false);
    int position = 0;
    // Moves position past what it matched. If a group is the first of three parameters and the
    // sequence takes just that one, position becomes 1 and parameters 1 and 2 are left for the
    // targets.
    sequenceClass->GetMatchedParameters(AInputParameters, position, matched);
    // Must come before the targets are read, otherwise an object named both directly and through a
    // group would be run twice.
    execution_helpers_detail::RemoveDuplicateParameters(matched);
    ATargets.reserve(ATargets.size() + static_cast<std::size_t>(matched.Count()));
    for (int i = 0; i < matched.Count(); ++i)
      ATargets.push_back(AMustDereferenceIPQvxObjects ? TComParOrIPQvxObject::GetObject(matched.GetItem(i), true)
                                                      : TComParQvxObject::GetObject(matched.GetItem(i)));
    for (int i = position; i < AInputParameters->Count(); ++i) ARemaining.Add(AInputParameters->GetItem(i), false);
  };
}

TGroupCommandHandler::TGroupCommandHandler(std::string ACommandName, TCommandParameterList* AInputParameters,
                                           const TComParSpecialClass& AMatchingSequenceParameterClass,
                                           bool AMustDereferenceIPQvxObjects)
    : TGroupCommandHandler(std::move(ACommandName), AInputParameters,
                           StandardSplitter(AMatchingSequenceParameterClass, AMustDereferenceIPQvxObjects)) {}

TGroupCommandHandler::TGroupCommandHandler(std::string ACommandName, TCommandParameterList* AInputParameters,
                                           const TGroupParameterSplitProcRef& AParameterSplitterProc)
    : TMultiObjectParamCommandHandler(std::move(ACommandName)) {
  // A local list is enough: it only refers to the input parameters, and ShareParameters gives each
  // target a list of its own.
  TCommandParameterList remaining(false);
  if (AParameterSplitterProc) AParameterSplitterProc(AInputParameters, FTargetObjects, remaining);
  ShareParameters(&remaining);
}

TGroupCommandHandler::TGroupCommandHandler(std::string ACommandName, const TTargetObjects& ATargetObjects,
                                           const TCommandParameterList* ATargetParameters)
    : TMultiObjectParamCommandHandler(std::move(ACommandName)) {
  FTargetObjects = ATargetObjects;
  ShareParameters(ATargetParameters);
}

// Builds one list per entry of FTargetObjects, so the targets must be complete before the call.
// The lists are separate but refer to the same parameters; a null argument yields empty lists, not
// missing ones.
void TGroupCommandHandler::ShareParameters(const TCommandParameterList* AParameters) {
  FTargetCommandParameters.clear();
  FTargetCommandParameters.reserve(FTargetObjects.size());
  for (std::size_t i = 0; i < FTargetObjects.size(); ++i) {
    auto list = std::make_unique<TCommandParameterList>(false);
    if (AParameters) list->Assign(*AParameters, false);
    FTargetCommandParameters.push_back(std::move(list));
  }
}

// ---------------------------------------------------------------------------
// TExecuteEventHelper

void TExecuteEventHelper::BeginUndoTransactionForObject(TObject* AObject) {
  BeginUndoTransactionForObject(AObject, TranslateText(oa_command_names::Set().Name));
}

// Needs a matching End or Revert call for an object of the same manager; a handler ensures this by
// using the helpers as its before and after events.
void TExecuteEventHelper::BeginUndoTransactionForObject(TObject* AObject, const std::string& AName) {
  if (TQvxObjectManager* manager = execution_helpers_detail::ManagerOf(AObject)) manager->UndoBeginSnapshot(AName);
}

void TExecuteEventHelper::EndUndoTransactionForObject(TObject* AObject) {
  if (TQvxObjectManager* manager = execution_helpers_detail::ManagerOf(AObject)) manager->UndoEndSnapshot();
}

void TExecuteEventHelper::RevertUndoTransactionForObject(TObject* AObject) {
  if (TQvxObjectManager* manager = execution_helpers_detail::ManagerOf(AObject)) manager->UndoEndSnapshotWithRollback();
}

// ---------------------------------------------------------------------------
// Key-value pairs

TKeyValuePair::TKeyValuePair(std::string AKey, const TCommandParameterList* AValueParameters) : FKey(std::move(AKey)) {
  // The list exists from its member initialiser, so a pair without values has an empty list rather
  // than a null one.
  if (AValueParameters) FCommandParameterList->Assign(*AValueParameters, false);
}

TKeyValuePairList::TKeyValuePairList(const TComParSpecialClass& AComParKeyValuePairClass,
                                     const TCommandParameterList* ACommandParameters, int AStartPos, bool ATrimKeys) {
  Fill(AComParKeyValuePairClass, ACommandParameters, AStartPos, ATrimKeys);
}

// Appends pairs and returns the position where matching stopped, which CreateChecked uses to find
// leftovers. With a pair class that takes a key and one value, four parameters from 0 move
// position to 2, then 4, and 4 is returned.
int TKeyValuePairList::Fill(const TComParSpecialClass& AComParKeyValuePairClass,
                            const TCommandParameterList* ACommandParameters, int AStartPos, bool ATrimKeys) {
  int position = AStartPos;
  if (!ACommandParameters) return position;
  for (;;) {
    TCommandParameterList matched(false);
    const int before = position;
    AComParKeyValuePairClass.GetMatchedParameters(ACommandParameters, position, matched);
    // The second test ends the loop when a match consumes no parameter, which would otherwise
    // repeat forever.
    if (matched.Count() == 0 || position <= before) break;
    std::string key = TComParOrIPText::GetValue(matched.GetItem(0));
    if (ATrimKeys) key = std::string(Trim(key));
    // The key is read first and then removed, so that just the value parameters reach the new
    // pair.
    matched.Delete(0);
    Add(key, &matched);
  }
  return position;
}

std::unique_ptr<TKeyValuePairList> TKeyValuePairList::CreateChecked(const TComParSpecialClass& AComParKeyValuePairClass,
                                                                    const TCommandParameterList* ACommandParameters,
                                                                    int AStartPos, bool ATrimKeys,
                                                                    TCommandOutput& AOutput) {
  auto list = std::make_unique<TKeyValuePairList>();
  const int end = list->Fill(AComParKeyValuePairClass, ACommandParameters, AStartPos, ATrimKeys);
  const int count = ACommandParameters ? ACommandParameters->Count() : 0;
  // If pairs end at 4 of 5 parameters, the fifth belongs to no pair and the list is rejected. A
  // start position at or past the end gives a valid, empty list.
  bool valid = end >= count;
  for (int i = 0; valid && i < list->Count(); ++i)
    if (Trim(list->GetItem(i)->Key()).empty()) valid = false;
  if (valid) return list;
  AOutput.ErrorCode = cecInvalidParameters;
  AOutput.AdditionalInfo = GetCommandErrorMessage(cecInvalidParameters, nullptr, std::string());
  return nullptr;
}

// Does not look for an existing key, so duplicates are kept side by side. The returned pointer
// stays valid while the list grows, because the vector holds owning pointers and not the pairs
// themselves.
TKeyValuePair* TKeyValuePairList::Add(const std::string& AKey, const TCommandParameterList* ACommandParameters) {
  FItems.push_back(std::make_unique<TKeyValuePair>(AKey, ACommandParameters));
  return FItems.back().get();
}

TKeyValuePair* TKeyValuePairList::Get(const std::string& AKey) const {
  // Searching from the back lets a later pair override an earlier one: after adding "Color" and
  // then "color", a search for "COLOR" gives the second.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if (SameTextAscii((*it)->Key(), AKey)) return it->get();
  return nullptr;
}

TKeyValuePair* TKeyValuePairList::GetItem(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
  return FItems[static_cast<std::size_t>(AIndex)].get();
}

void TKeyValuePairList::SetItem(int AIndex, std::unique_ptr<TKeyValuePair> AItem) {
  if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
  // Pointers to the old pair obtained from Add, Get or GetItem dangle after this. The new item
  // must not be null, since Get dereferences the entries it passes.
  FItems[static_cast<std::size_t>(AIndex)] = std::move(AItem);
}

}  // namespace qvx
