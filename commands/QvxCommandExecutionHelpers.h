// Running one command on many objects, and reading key-value parameter lists.
//
// TMultiObjectParamCommandHandler runs a named command on a list of targets,
// each with its own parameters, under a partial-success policy: with
// pshDontAllow the first target that fails makes the whole command fail; with
// pshAllowAndWarn failures are reported and the other targets still run; with
// pshAllowAndSuppress failures are not reported. Every command is resolved and
// (by default) asked for a prediction before anything runs, so a command that
// cannot run anywhere changes nothing. Events around the execution let the
// caller wrap it in one undo snapshot that is rolled back when the command
// fails as a whole (UseUndoTransaction, or TExecuteEventHelper's operations).
//
// TGroupCommandHandler takes its targets from a sequence parameter (a list of
// objects or a group standing for its members); every target gets the
// parameters that follow the sequence.
//
// Errors are reported through the output, never raised; exceptions raised by the
// commands themselves pass through after the after-event has fired.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/QvxComplexCommandParameters.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxBaseClasses.h"
#include "runtime/Enum.h"

namespace qvx {

class TQvxIntrinsicProperty;

#define QVX_PARTIAL_SUCCESS_HANDLING(X) X(pshDontAllow) X(pshAllowAndWarn) X(pshAllowAndSuppress)
QVX_ENUM(TPartialSuccessHandling, std::uint8_t, QVX_PARTIAL_SUCCESS_HANDLING)
#undef QVX_PARTIAL_SUCCESS_HANDLING
using enum TPartialSuccessHandling;

// Told of the object a multi-target command runs for (before, after success,
// after failure).
using TExecuteEvent = std::function<void(TObject* AObject)>;
// One parameter list per target, owned.
using TCommandParameterListArray = std::vector<std::unique_ptr<TCommandParameterList>>;
using TTargetObjects = std::vector<TQvxObject*>;
// Fills the targets and one parameter list per target from the input parameters.
using TMultiObjParamSplitProcRef = std::function<void(TCommandParameterList* AInputParameters, TTargetObjects& ATargets,
                                                      TCommandParameterListArray& AParameters)>;
// Fills the targets and one list of remaining parameters that every target shares.
using TGroupParameterSplitProcRef = std::function<void(TCommandParameterList* AInputParameters,
                                                       TTargetObjects& ATargets, TCommandParameterList& ARemaining)>;

class TMultiObjectParamCommandHandler {
public:
  // The targets (not owned) and, per element of the array, a new list holding
  // the same parameter references.
  TMultiObjectParamCommandHandler(std::string ACommandName, const TTargetObjects& ATargetObjects,
                                  const std::vector<const TCommandParameterList*>& ATargetParametersArray);
  // The splitter fills the targets and their parameter lists.
  TMultiObjectParamCommandHandler(std::string ACommandName, TCommandParameterList* AInputParameters,
                                  const TMultiObjParamSplitProcRef& AParameterSplitterProc);
  TMultiObjectParamCommandHandler(const TMultiObjectParamCommandHandler&) = delete;
  TMultiObjectParamCommandHandler& operator=(const TMultiObjectParamCommandHandler&) = delete;
  virtual ~TMultiObjectParamCommandHandler() = default;

  // AExecuteEventParameter: the object the events are told of; none: the first target.
  void SetExecuteEventHandlers(TExecuteEvent AOnBeforeExecute, TExecuteEvent AOnAfterExecuteSuccess,
                               TExecuteEvent AOnAfterExecuteFailure, TObject* AExecuteEventParameter = nullptr);
  // Installs events that open one undo snapshot of the targets' manager named
  // after the command, close it on success and roll it back on failure.
  void UseUndoTransaction();

  // Runs the command on the targets (see the head of this file). The caller
  // makes and initialises the output, normally as OK.
  void Execute(TCommandOutput& AOutput, bool APredictionOnly);

  const std::string& CommandName() const { return FCommandName; }
  const TTargetObjects& TargetObjects() const { return FTargetObjects; }
  const TCommandParameterListArray& TargetCommandParameters() const { return FTargetCommandParameters; }
  bool PerformPredictionBeforeExecute() const { return FPerformPredictionBeforeExecute; }
  void SetPerformPredictionBeforeExecute(bool AValue) { FPerformPredictionBeforeExecute = AValue; }
  TPartialSuccessHandling PartialSuccessHandling() const { return FPartialSuccessHandling; }
  void SetPartialSuccessHandling(TPartialSuccessHandling AValue) { FPartialSuccessHandling = AValue; }
  bool PrefixFeedbackWithObjectName() const { return FPrefixFeedbackWithObjectName; }
  void SetPrefixFeedbackWithObjectName(bool AValue) { FPrefixFeedbackWithObjectName = AValue; }

protected:
  explicit TMultiObjectParamCommandHandler(std::string ACommandName) : FCommandName(std::move(ACommandName)) {}

  // The name under which the target's accessor addresses it, and ": "; empty
  // unless feedback is prefixed.
  std::string FeedbackPrefix(std::size_t AIndex) const;
  void FireEvent(const TExecuteEvent& AEvent) const;

  std::string FCommandName;
  std::vector<TBaseObjectAccessor*> FTargetAccessors;
  TExecuteEvent FOnBeforeExecute;
  TExecuteEvent FOnAfterFailedExecute;
  TExecuteEvent FOnAfterSuccessfulExecute;
  TObject* FExecuteEventParameter = nullptr;
  bool FPerformPredictionBeforeExecute = true;
  TPartialSuccessHandling FPartialSuccessHandling = pshDontAllow;
  bool FPrefixFeedbackWithObjectName = false;
  TTargetObjects FTargetObjects;
  TCommandParameterListArray FTargetCommandParameters;
};

class TGroupCommandHandler : public TMultiObjectParamCommandHandler {
public:
  // Targets: what the sequence class matches from position 0 (duplicates
  // dropped), each value giving its object (with AMustDereferenceIPQvxObjects,
  // an object-reference property stands for the object it references); every
  // target gets the parameters after the sequence.
  TGroupCommandHandler(std::string ACommandName, TCommandParameterList* AInputParameters,
                       const TComParSpecialClass& AMatchingSequenceParameterClass, bool AMustDereferenceIPQvxObjects);
  TGroupCommandHandler(std::string ACommandName, TCommandParameterList* AInputParameters,
                       const TGroupParameterSplitProcRef& AParameterSplitterProc);
  // The targets, each with a list holding all the given parameters.
  TGroupCommandHandler(std::string ACommandName, const TTargetObjects& ATargetObjects,
                       const TCommandParameterList* ATargetParameters);

  // The splitter the first constructor uses.
  static TGroupParameterSplitProcRef StandardSplitter(const TComParSpecialClass& AMatchingSequenceParameterClass,
                                                      bool AMustDereferenceIPQvxObjects);

private:
  void ShareParameters(const TCommandParameterList* AParameters);
};

// Undo helpers usable as the events of a handler. Each takes the event object,
// which must be a model object (EInvalidCast otherwise); objects without an
// object manager are left alone.
class TExecuteEventHelper {
public:
  // Opens an undo snapshot of the object's manager titled with the "set"
  // command's name (or the given name).
  static void BeginUndoTransactionForObject(TObject* AObject);
  static void BeginUndoTransactionForObject(TObject* AObject, const std::string& AName);
  static void EndUndoTransactionForObject(TObject* AObject);
  static void RevertUndoTransactionForObject(TObject* AObject);
};

// ---------------------------------------------------------------------------
// Key-value pairs

// A key and the parameters of its value (referenced, not owned); the property
// and command are resolved later by the command that uses the pair.
class TKeyValuePair {
public:
  TKeyValuePair(std::string AKey, const TCommandParameterList* AValueParameters);

  const std::string& Key() const { return FKey; }
  TCommandParameterList* NewValueParameters() const { return FCommandParameterList.get(); }
  TQvxIntrinsicProperty* IntrinsicProperty() const { return FIntrProp; }
  void SetIntrinsicProperty(TQvxIntrinsicProperty* AValue) { FIntrProp = AValue; }
  TQvxCommand* Command() const { return FCommand; }
  void SetCommand(TQvxCommand* AValue) { FCommand = AValue; }

private:
  std::string FKey;
  TQvxIntrinsicProperty* FIntrProp = nullptr;
  TQvxCommand* FCommand = nullptr;
  std::unique_ptr<TCommandParameterList> FCommandParameterList = std::make_unique<TCommandParameterList>(false);
};

class TKeyValuePairList {
public:
  TKeyValuePairList() = default;
  // From AStartPos, one pair per match of the pair class until it matches
  // nothing: the key is the text of the first matched value (trimmed with
  // ATrimKeys), the rest are the value parameters.
  TKeyValuePairList(const TComParSpecialClass& AComParKeyValuePairClass,
                    const TCommandParameterList* ACommandParameters, int AStartPos, bool ATrimKeys);

  // The same for parameters a user wrote: every parameter from AStartPos must
  // belong to a pair, and no key may be empty. Otherwise AOutput gets
  // cecInvalidParameters with the invalid-parameters message and the answer is null.
  static std::unique_ptr<TKeyValuePairList> CreateChecked(const TComParSpecialClass& AComParKeyValuePairClass,
                                                          const TCommandParameterList* ACommandParameters,
                                                          int AStartPos, bool ATrimKeys, TCommandOutput& AOutput);

  TKeyValuePair* Add(const std::string& AKey, const TCommandParameterList* ACommandParameters);
  // The last pair whose key equals AKey without regard to ASCII case; null when none.
  TKeyValuePair* Get(const std::string& AKey) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError outside the range.
  TKeyValuePair* GetItem(int AIndex) const;
  // Replaces (and frees) the pair at the index.
  void SetItem(int AIndex, std::unique_ptr<TKeyValuePair> AItem);

private:
  // The position after the last pair.
  int Fill(const TComParSpecialClass& AComParKeyValuePairClass, const TCommandParameterList* ACommandParameters,
           int AStartPos, bool ATrimKeys);

  std::vector<std::unique_ptr<TKeyValuePair>> FItems;
};

}  // namespace qvx
