// The command interpreter: runs lines of the command language against the
// model objects of a project. A line is tokenized, built into its expression
// tree, its names resolved in the environment (namespace, default objects,
// user variables), the target and command chosen through the object
// accessors, the parameters matched, and the command run; the line then goes
// into the command histories and subscribers hear of the execution.
//
//   TQvxInterpreter interpreter(&manager, {plotFactory}, &successful, &all);
//   std::int32_t pos; std::string message, comments;
//   interpreter.Interpret("set Soil_1.Depth 2", pos, message, comments);
//
// Error positions: -1 none, 0 the whole line, otherwise the 1-based position
// (in UTF-16 units) of the token at fault. Failures of a line are reported by
// the result, never raised; exceptions of commands and subscribers pass on
// after the bookkeeping (timing, histories, depth).
//
// One thread at a time uses an interpreter. The output of the last executed
// command is kept per thread (LastOutput).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "commands/QvxInterpreterEnvironment.h"
#include "commands/QvxObjectToListConverters.h"
#include "model/QvxInterpreter_Virtual.h"
#include "runtime/Enum.h"
#include "runtime/Method.h"

namespace qvx {

class TCommandHistory;
class TCommandOutput;
class TCommandParameter;
class TCommandParameterList;
class TObservable;
class TObserver;
class TQvxTokenizer;
class TQvxToken;
class TQvxTokenExpressionAtom;
class TQvxInterpreter;

#define QVX_INTERPRET_STATE(X) X(pisBeforeExecution) X(pisAfterExecution)
QVX_ENUM(TQvxInterpretState, std::uint8_t, QVX_INTERPRET_STATE)
#undef QVX_INTERPRET_STATE
using enum TQvxInterpretState;

// Told before and after every executed (not predicted) command. Subscriptions
// are told apart by object and method.
using TExecuteNotify =
    Method<void(TQvxInterpreter* Sender, TObject* ATargetObj, const std::string& ACommandName,
                const TCommandParameterList* ACommandParams, TQvxInterpretState AInterpretState,
                const std::string& AErrorMessage, const std::string& AAdditionalComments, bool AResult)>;

// An interpreter of lines "/name ..." that the program hands on; none is part
// of this program, AddExternalInterpreter is the extension point.
class TExternalInterpreter {
public:
  virtual ~TExternalInterpreter() = default;
  virtual std::string GetName() const = 0;
  virtual std::string GetShortName() const = 0;
  virtual bool InterpretOrPredict(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage,
                                  std::string& AAdditionalComments, bool APredictionOnly) = 0;
};

class TQvxInterpreter : public TQvxInterpreter_Virtual {
public:
  TQvxInterpreter(TQvxObjectManager* AObjectNamespace, std::span<TObject* const> ADefaultObjects,
                  TCommandHistory* ASuccessfulCommands, TCommandHistory* AAllCommands);
  // Frees the external interpreters, the subscriptions, the environment and
  // the calling thread's LastOutput.
  ~TQvxInterpreter() override;
  TQvxInterpreter(const TQvxInterpreter&) = delete;
  TQvxInterpreter& operator=(const TQvxInterpreter&) = delete;
  std::string ClassName() const override { return "TQvxInterpreter"; }

  // Runs one line. AErrorMessage receives the error text on failure and the
  // command's additional information on success.
  bool Interpret(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage,
                 std::string& AAdditionalComments);
  bool Interpret(const std::string& ACode) override;
  // Runs MakeCommandText(ACommand, ATargetObject, AParameters).
  bool Interpret(const std::string& ACommand, TObject* ATargetObject, std::span<const TVarRec> AParameters);
  // Checks the line as far as it can without running anything: no timing, no
  // histories, no notifications, LastOutput untouched.
  bool PredictExecuteMaySucceed(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage,
                                std::string& AAdditionalComments);
  bool PredictExecuteMaySucceed(const std::string& ACode) override;
  // The environment's default objects become these (its namespace and variables stay).
  void SetDefaultObjects(std::span<TQvxObject* const> ADefaultObjects) override;

  // Command texts (see QvxCommandText.h): the target is left out when absent
  // or when it is the only default object with the command.
  std::string MakeCommandText(const std::string& ACommand, const TConstArray& AParameters) override;
  std::string MakeCommandText(const std::string& ACommand, TObject* ATargetObject,
                              std::span<const TVarRec> AParameters) const;
  std::string MakeCommandText(const std::string& ACommand, TObject* ATargetObject,
                              const TCommandParameterList& AParameters) const;

  // Hands the text to the all-commands history's preview.
  void PreviewCommand(const std::string& ACode);

  // The object of that name below ARootObject: for an environment the object of
  // its namespace, else the default object of that name; for an observable
  // object its property or user feature; for an object-reference property the
  // same below the referenced object. Null when none.
  static TObject* ResolveObject(TObject* ARootObject, const std::string& ASubObjectName);
  // True when the trimmed line starts with "##~".
  static bool IsSkippableCommentLine(const std::string& ALine);

  // The interpreter takes it over.
  void AddExternalInterpreter(std::unique_ptr<TExternalInterpreter> AExternal);
  // Removes and frees it.
  void RemoveExternalInterpreter(const TExternalInterpreter* AExternal);

  // Nothing when the same object and method are subscribed already.
  void SubscribeToNotifications(const TExecuteNotify& AInterpretNotify);
  void UnsubscribeFromNotifications(const TExecuteNotify& AInterpretNotify);

  // Told when interpretation starts (depth 0 to 1) and ends (1 to 0).
  void AttachActivityObserver(TObserver* AObserver);
  void DetachActivityObserver(TObserver* AObserver);

  bool Interpreting() const { return FInterpretingCount > 0; }
  bool IsInterpreting() const override { return Interpreting(); }
  std::uint32_t LastRunMilliSeconds() const { return FLastRunMilliSeconds; }
  std::int64_t LastRunMaxMemUseBytes() const { return FLastRunMaxMemUseBytes; }
  TInterpreterEnvironment& Environment() { return *FEnvironment; }
  TCommandHistory* SuccessfulCommands() const { return FSuccessfulCommands; }
  TCommandHistory* AllCommands() const { return FAllCommands; }
  const std::string& LastObjectName() const { return FLastObjectName; }
  // The output of the last command executed on the calling thread; null when none.
  static TCommandOutput* LastOutput();

  // Whether interpretations measure the process's memory; set once at the
  // start of the command interpreter from the hidden setting
  // REPORT_COMMAND_MEMORY_USAGE.
  static void SetMeasureMemory(bool AValue);
  static bool MeasureMemory();
  // The line recorded before the first command of a run: "##~ <program file> running <version>".
  static std::string VersionCommentLine();

protected:
  virtual bool DoInterpret(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage,
                           std::string& AAdditionalComments);
  virtual bool DoPredict(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage,
                         std::string& AAdditionalComments);
  // Records the line in both histories (the successful one only on success).
  virtual void AfterInterpret(const std::string& ACode, bool AResult, std::int32_t AErrorPos,
                              const std::string& AErrorMessage, const std::string& AAdditionalComments);

private:
  class TEvaluation;
  friend class TEvaluation;

  bool InterpretOrPredictCode(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage,
                              std::string& AAdditionalComments, bool APredictionOnly);
  // True when the line is for an external interpreter (the outcome is then set).
  bool TryExternalInterpreters(const TQvxTokenizer& ATokenizer, std::int32_t& AErrorPos, std::string& AErrorMessage,
                               std::string& AAdditionalComments, bool APredictionOnly, bool& AResult);
  void NotifySubscribers(TObject* ATarget, const std::string& ACommandName, const TCommandParameterList* AParameters,
                         TQvxInterpretState AState, const std::string& AErrorMessage,
                         const std::string& AAdditionalComments, bool AResult);

  std::int32_t FInterpretingCount = 0;
  std::uint32_t FLastRunMilliSeconds = 0;
  std::int64_t FLastRunMaxMemUseBytes = 0;
  std::unique_ptr<TObservable> FActivityObservable;
  std::unique_ptr<TInterpreterEnvironment> FEnvironment;
  TCommandHistory* FSuccessfulCommands = nullptr;
  TCommandHistory* FAllCommands = nullptr;
  std::vector<TExecuteNotify> FObservers;
  std::vector<std::unique_ptr<TExternalInterpreter>> FExternals;
  std::string FLastObjectName;
  bool FIsFirstCommandInRun = true;
};

// Start and end of the interpreter: the reserved words of the command
// language, the hook that names model objects in messages, whether memory is
// measured, and the maker of project interpreters.
void InitializeInterpreterUnit();
void FinalizeInterpreterUnit();

}  // namespace qvx
