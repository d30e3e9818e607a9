/*
 * Runs one line of command text, or predicts whether it could run. Interpret wraps the run with
 * the nesting count, time and memory measurement and the histories; InterpretOrPredictCode hands
 * lines for external interpreters away, splits the others into tokens, builds an expression tree
 * and gives it to TEvaluation. That class turns nodes into parameters, runs nested commands on the
 * way, picks a target object and executes the command on it. Errors in the user's text travel as a
 * message with a token number, which becomes a text position at the end, while an unexpected tree
 * shape raises an exception. The last command's output is kept per thread, and prediction leaves
 * it, the histories and the subscribers alone.
 */
#include "commands/QvxInterpreter.h"

#include <chrono>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxCommandParameters.h"
#include "commands/QvxCommandText.h"
#include "commands/QvxComplexCommandParameters.h"
#include "commands/QvxTokenExpressionTool.h"
#include "commands/QvxTokenizer.h"
#include "core/HiddenSettings.h"
#include "core/Observers.h"
#include "core/QvxOLStringConstants.h"
#include "core/QvxTasks.h"
#include "core/ShellTools.h"
#include "core/Translate.h"
#include "core/VersionInfo.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxCommands.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "platform/os/ProcessInfo.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

// ---------------------------------------------------------------------------
// Per-thread output, memory measurement

namespace {
// Each thread has its own, shared by the interpreters that run on it. It is replaced after each
// executed command and emptied before a line is run.
thread_local std::unique_ptr<TCommandOutput> tlsLastOutput;
// One switch for the whole process, read when an outermost interpretation starts; changing it
// later does not affect a run under way.
std::atomic<bool> measureMemory{false};

// Reported when an error has no place in the text, as when a command ran and failed.
constexpr std::int32_t kNoErrorPos = -1;
// Reported for an empty line or an unknown external interpreter, where no single token is to
// blame.
constexpr std::int32_t kWholeLineErrorPos = 0;
constexpr std::uint32_t kWrappedClockMilliSeconds = 2147483647;
constexpr auto kMonitorInterval = std::chrono::milliseconds(10);

// Samples the private bytes of the process every 10 ms until asked to stop.
class TMemMonitorTask : public TQvxTask {
public:
  explicit TMemMonitorTask(TOnTaskFinishedEvent AOnFinished)
      : TQvxTask("Command memory monitor", std::move(AOnFinished), tppNormal) {}
  std::int64_t MaxMemUseBytes() const { return FMaxMemUseBytes.load(); }
  bool Sampled() const { return FSampled.load(); }

protected:
  // Samples before it looks at Stopped, so even a monitor that is stopped at once has one value.
  void Execute() override {
    for (;;) {
      const std::int64_t bytes = GetProcessPrivateBytes();
      // Loading and then storing is enough here because no other thread writes the maximum.
      if (bytes > FMaxMemUseBytes.load()) FMaxMemUseBytes.store(bytes);
      // Set after the maximum, so whoever sees the flag also finds the first sample in place.
      FSampled.store(true);
      if (Stopped()) return;
      std::this_thread::sleep_for(kMonitorInterval);
    }
  }

private:
  std::atomic<std::int64_t> FMaxMemUseBytes{0};
  std::atomic<bool> FSampled{false};
};

// The monitor of one outermost interpretation: started on construction,
// stopped by Stop (which gives the peak and raises what ended the worker).
class TMemMonitor {
public:
  // The callback holds this object's address, which is why copying is forbidden below. The wait
  // also ends when the task finishes without having sampled, since it would otherwise never
  // return.
  TMemMonitor() {
    FTask = std::make_unique<TMemMonitorTask>([this](TQvxTask*) { FFinished.store(true); });
    TQvxTaskController::ExecuteAsync(FTask.get(), true);
    // The measurement covers the interpretation from its start: the first
    // sample is taken before the line runs.
    while (!FTask->Sampled() && !FFinished.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // FTask is null once Stop has run, so this acts only when the interpretation was left before
  // that.
  ~TMemMonitor() {
    if (FTask) {
      try {
        Stop();
      } catch (...) {
        // Ending a monitor raises nothing here; Stop reports on the normal path.
      }
    }
  }
  TMemMonitor(const TMemMonitor&) = delete;
  TMemMonitor& operator=(const TMemMonitor&) = delete;

  // May be called once, since it gives up the task. It waits for the callback as well as the
  // finished state, because the callback still writes to this object. Peak and exception are taken
  // out before the task is deleted, and the exception is raised last, so the destructor finds
  // nothing left to stop.
  std::int64_t Stop() {
    FTask->RequestFinish();
    while (!FFinished.load() || FTask->State() != tsFinished) std::this_thread::sleep_for(kMonitorInterval);
    const std::int64_t peak = FTask->MaxMemUseBytes();
    const std::exception_ptr fatal = FTask->ExtractFatalException();
    FTask.reset();
    if (fatal) std::rethrow_exception(fatal);
    return peak;
  }

private:
  std::unique_ptr<TMemMonitorTask> FTask;
  std::atomic<bool> FFinished{false};
};

// Times that do not fit give the fixed value instead of being cut by the cast: 4294967296 ms would
// otherwise come out as 0.
std::uint32_t elapsedMilliSeconds(std::chrono::steady_clock::time_point AStart) {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - AStart).count();
  if (elapsed < 0) return kWrappedClockMilliSeconds;
  if (elapsed > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) return kWrappedClockMilliSeconds;
  return static_cast<std::uint32_t>(elapsed);
}

std::string objectName(TObject* AObject) {
  if (auto* object = dynamic_cast<TQvxObject*>(AObject)) return object->GetName();
  return ObjectToDisplayText(AObject);
}

// An atom without token or data is no comment, so it stays in the command and is reported there.
bool isCommentSingle(const TQvxTokenExpressionAtom* AAtom) {
  if (AAtom->ExpressionKind() != tekSingle) return false;
  const TQvxToken* token = static_cast<const TQvxTokenExpressionSingle*>(AAtom)->Token();
  return token && token->Data() && token->Data()->Kind() == tdkComment;
}
}  // namespace

void TQvxInterpreter::SetMeasureMemory(bool AValue) { measureMemory.store(AValue); }
bool TQvxInterpreter::MeasureMemory() { return measureMemory.load(); }
// The pointer is borrowed and may be null. It lasts until this thread runs another line or command
// or destroys an interpreter.
TCommandOutput* TQvxInterpreter::LastOutput() { return tlsLastOutput.get(); }

// The path is cut after its last slash, so "/opt/tools/app" gives "##~ app running " and the
// version. The prefix is the one IsSkippableCommentLine looks for.
std::string TQvxInterpreter::VersionCommentLine() {
  std::string file = GetExecutableFileName();
  const std::size_t slash = file.find_last_of('/');
  if (slash != std::string::npos) file.erase(0, slash + 1);
  return "##~ " + file + " running " + VersionInfoOfApplication().AsText();
}

// ---------------------------------------------------------------------------
// Evaluation of one line's tree

class TQvxInterpreter::TEvaluation {
public:
  // Keeps references only, so interpreter and tokenizer must outlive the evaluation. One
  // evaluation serves one line, including its nested commands.
  TEvaluation(TQvxInterpreter& AOwner, const TQvxTokenizer& ATokenizer, bool APredictionOnly)
      : FOwner(AOwner), FTokenizer(ATokenizer), FPrediction(APredictionOnly) {}

  // Can be filled on success too, since a command's additional information ends up here.
  std::string Message;
  std::string Comments;
  // An index into the tokenizer's tokens, not a text position; InterpretOrPredictCode converts it.
  int ErrorTokenNr = -1;
  // Has to be tested after every EvaluateAtom, because a null parameter alone does not tell a
  // failure from a nested command that gave no value.
  bool Failed = false;

  // The whole sequence as a command; true when it ran and succeeded.
  bool RunSequence(std::span<TQvxTokenExpressionAtom* const> AAtoms) {
    // A sequence of nothing but comments runs no command and counts as a success.
    ExecuteGlobalCommand(AAtoms);
    return !Failed;
  }

private:
  using TParam = std::unique_ptr<TCommandParameter>;

  void Fail(const std::string& AMessage, const TQvxToken* AToken) {
    Failed = true;
    Message = AMessage;
    ErrorTokenNr = AToken ? FTokenizer.IndexOf(AToken) : -1;
  }
  // A command that ran and failed: its message, no position.
  void FailCommand(const std::string& AMessage) {
    Failed = true;
    Message = AMessage;
    ErrorTokenNr = -1;
  }

  // The pointers belong to the expression tree and must not be deleted.
  static std::vector<TQvxTokenExpressionAtom*> InnerAtoms(const TQvxTokenExpressionMultiple_Brackets& AGroup) {
    std::vector<TQvxTokenExpressionAtom*> atoms;
    const int count = AGroup.AtomCountExcludingAnyBrackets();
    atoms.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) atoms.push_back(AGroup.GetAtomExcludingAnyBrackets(i));
    return atoms;
  }

  // One parameter; null with Failed set on failure, null without it for a
  // node that yields none (a nested command that ran).
  TParam EvaluateAtom(const TQvxTokenExpressionAtom* AAtom) {
    switch (AAtom->ExpressionKind()) {
      case tekClassifierSeparated:
      // Both kinds go to the same method because either can be the first sub-node of the other.
      case tekArrayIndexer: return ResolveChain(*AAtom->AsMultiple());
      case tekBrackets: {
        const auto& group = static_cast<const TQvxTokenExpressionMultiple_Brackets&>(*AAtom);
        const std::vector<TQvxTokenExpressionAtom*> inner = InnerAtoms(group);
        // Round brackets make one parameter out of their contents: atoms 1, 2 and 3 become a
        // single set of three. Any other bracket group is run as a nested command.
        if (group.StartsWithOpenBracket(btRound)) {
          auto set = std::make_unique<TComParSetOfParameters_Input>();
          for (const TQvxTokenExpressionAtom* atom : inner) {
            if (isCommentSingle(atom)) continue;
            TParam item = EvaluateAtom(atom);
            if (Failed) return nullptr;
            // A nested command inside the set gives null and adds nothing to it.
            if (item) set->Add(std::move(item));
          }
          return set;
        }
        ExecuteGlobalCommand(inner);
        return nullptr;
      }
      // Several atoms without brackets around them are run as a command too, just like a bracketed
      // one.
      case tekMultiple: {
        const TQvxTokenExpressionMultiple& multiple = *AAtom->AsMultiple();
        std::vector<TQvxTokenExpressionAtom*> atoms;
        for (int i = 0; i < multiple.AtomCount(); ++i) atoms.push_back(multiple.GetAtom(i));
        ExecuteGlobalCommand(atoms);
        return nullptr;
      }
      case tekSingle: return TokenToParameter(static_cast<const TQvxTokenExpressionSingle*>(AAtom)->Token());
    }
    throw Exception(Format("Unexpected atom type: %d", {static_cast<int>(AAtom->ExpressionKind())}));
  }

  // ADepth is 0 for the value written in the line and 1 for one taken from a variable. With a
  // variable that holds 5, the first call finds the variable and the second returns the integer 5.
  TParam ValueToParameter(const TTokenData& AData, const TQvxToken* AToken, int ADepth) {
    switch (AData.Kind()) {
      case tdkInteger: return std::make_unique<TComParInteger>(static_cast<const TTokenDataInteger&>(AData).Value());
      case tdkDouble: return std::make_unique<TComParDouble>(static_cast<const TTokenDataDouble&>(AData).Value());
      case tdkText: return std::make_unique<TComParText>(static_cast<const TTokenDataText&>(AData).Text());
      case tdkIdentifier: {
        // With the environment as root, the name is sought in the object registry and then among
        // the default objects.
        TObject* object =
            ResolveObject(FOwner.FEnvironment.get(), static_cast<const TTokenDataIdentifier&>(AData).Identifier());
        if (!object) {
          Fail(UnknownObjectMessage(), AToken);
          return nullptr;
        }
        return std::make_unique<TComParObject>(object);
      }
      case tdkUserVar: {
        const TTokenData* stored = FOwner.FEnvironment->UserVariables().GetVarData(
            static_cast<const TTokenDataUserVar&>(AData).VariableName());
        // A stored variable never names another one; the depth guard keeps a
        // value that does from looping.
        if (!stored || ADepth > 0) {
          Fail(TranslateText("Variable does not exist. Check the spelling and ensure the variable is assigned "
                             "before referencing it."),
               AToken);
          return nullptr;
        }
        return ValueToParameter(*stored, AToken, ADepth + 1);
      }
      case tdkOperand: {
        // The two words are recognized in any case, so "TRUE" works like "true". Every other
        // operand leaves the switch and is reported as an invalid token.
        const std::string word = AsciiLowerCase(static_cast<const TTokenDataOperand&>(AData).TextOperand());
        if (word == "true") return std::make_unique<TComParBoolean>(true);
        if (word == "false") return std::make_unique<TComParBoolean>(false);
        break;
      }
      default: break;
    }
    Fail(TranslateText("Invalid token. Check the spelling."), AToken);
    return nullptr;
  }

  TParam TokenToParameter(const TQvxToken* AToken) {
    if (!AToken || !AToken->Data()) {
      Fail(TranslateText("Invalid token. Check the spelling."), AToken);
      return nullptr;
    }
    return ValueToParameter(*AToken->Data(), AToken, 0);
  }

  static std::string UnknownObjectMessage() {
    return TranslateText("Unknown object. Check the spelling and ensure the object exists before trying to access it.");
  }

  // A member chain (a.b.c) or an indexer (x[i]). The first sub-node of either
  // may be an indexer or a member chain in turn (x[1][2], x[1].a[2].b), so a line
  // nests them as deep as it has links. The chain is taken apart first and then
  // resolved from its innermost node outwards in one loop: no link costs a stack
  // frame, and no link walks the nodes inside it.
  TParam ResolveChain(const TQvxTokenExpressionMultiple& AOuter) {
    // For x[1].a[2].b the list becomes .b, [2], .a, [1]. The value of x is found first, then the
    // list is worked off from its end: [1], .a, [2], .b.
    std::vector<const TQvxTokenExpressionMultiple*> links{&AOuter};  // outermost first
    for (;;) {
      const TQvxTokenExpressionMultiple& link = *links.back();
      const bool indexer = link.ExpressionKind() == tekArrayIndexer;
      if (indexer && link.AtomCount() != 2) throw Exception("Expected %s, but found %s");
      if (!indexer && link.AtomCount() == 0) throw Exception("Expected identifier in class-separated expression");
      const TQvxTokenExpressionAtom* first = link.GetAtom(0);
      const TQvxTokenExpressionKind kind = first->ExpressionKind();
      // Goes one node deeper while the first sub-node is a link itself. A member chain is followed
      // only from an indexer; directly inside another chain it ends the descent, and
      // ResolveChainStart then raises.
      if (kind == tekArrayIndexer || (indexer && kind == tekClassifierSeparated)) links.push_back(first->AsMultiple());
      else break;
    }
    std::size_t pending = links.size();  // links[pending - 1] is the next to apply
    TParam value;
    if (links.back()->ExpressionKind() == tekClassifierSeparated) {
      // A chain that starts with a name.
      const TQvxTokenExpressionMultiple& chain = *links.back();
      TObject* object = ResolveChainStart(chain);
      // Null from either call means that Fail has already stored the message, so nothing more is
      // reported here.
      if (object) object = ResolveMembers(chain, object);
      if (!object) return nullptr;
      value = std::make_unique<TComParObject>(object);
      // The innermost chain has been used up by finding its start and members, so the loop must
      // not apply it again.
      --pending;
    } else {
      // An indexer of a node that is no chain: that node is evaluated on its own.
      value = EvaluateAtom(links.back()->GetAtom(0));
      if (Failed) return nullptr;
    }
    while (pending > 0) {
      const TQvxTokenExpressionMultiple& link = *links[--pending];
      // A member chain met in this loop always follows an indexer, and ApplyIndexer returns
      // nothing but TComParObject or null. That is why the other branch can cast the value without
      // a test.
      if (link.ExpressionKind() == tekArrayIndexer) {
        value = ApplyIndexer(link, std::move(value));
        if (!value) return nullptr;
      } else {
        // A chain whose first link is the indexer just resolved.
        TObject* object = ResolveMembers(link, static_cast<TComParObject*>(value.get())->Value());
        if (!object) return nullptr;
        value = std::make_unique<TComParObject>(object);
      }
    }
    return value;
  }

  // The object the first link of a member chain names (an identifier or a user
  // variable holding one); null with Failed set when there is none.
  TObject* ResolveChainStart(const TQvxTokenExpressionMultiple& AChain) {
    // A start that is neither an identifier nor a user variable raises an exception instead of
    // calling Fail, as it comes from the shape of the tree. A misspelled name or variable is
    // reported with its token.
    const TQvxTokenExpressionAtom* first = AChain.GetAtom(0);
    if (first->ExpressionKind() != tekSingle)
      throw Exception("Expected identifier or user var at start of classifier-separated expression");
    const TQvxToken* token = static_cast<const TQvxTokenExpressionSingle*>(first)->Token();
    const TTokenData* data = token->Data();
    std::string name;
    if (data->Kind() == tdkIdentifier) {
      name = static_cast<const TTokenDataIdentifier*>(data)->Identifier();
    } else if (data->Kind() == tdkUserVar) {
      const TTokenData* stored =
          FOwner.FEnvironment->UserVariables().GetVarData(static_cast<const TTokenDataUserVar*>(data)->VariableName());
      if (!stored) {
        Fail(TranslateText("Variable does not exist. Check the spelling and ensure the variable is assigned "
                           "before referencing it."),
             token);
        return nullptr;
      }
      // Stricter than ValueToParameter, which takes any stored value: a variable holding a number
      // cannot start a chain, and the message names the type that was found.
      if (stored->Kind() != tdkIdentifier) {
        Fail(Format(TranslateText("%s expected, but %s found"),
                    {std::string("Identifier"), std::string(stored->TypeName())}),
             token);
        return nullptr;
      }
      name = static_cast<const TTokenDataIdentifier*>(stored)->Identifier();
    } else {
      throw Exception("Expected identifier or user var at start of classifier-separated expression");
    }
    TObject* object = ResolveObject(FOwner.FEnvironment.get(), name);
    if (!object) Fail(UnknownObjectMessage(), token);
    return object;
  }

  // The object the links after the first of a member chain reach from AObject;
  // null with Failed set when a link names nothing.
  TObject* ResolveMembers(const TQvxTokenExpressionMultiple& AChain, TObject* AObject) {
    TObject* object = AObject;
    // Starts at 1 because AObject already stands for the first link. For a.b.c, b is sought in a,
    // then c in the b that was found. A chain with a single link gives AObject back.
    for (int i = 1; i < AChain.AtomCount(); ++i) {
      const TQvxTokenExpressionAtom* link = AChain.GetAtom(i);
      if (link->ExpressionKind() != tekSingle) throw Exception("Expected identifier in class-separated expression");
      const TQvxToken* token = static_cast<const TQvxTokenExpressionSingle*>(link)->Token();
      if (token->Data()->Kind() != tdkIdentifier) throw Exception("Expected identifier in class-separated expression");
      object = ResolveObject(object, static_cast<const TTokenDataIdentifier*>(token->Data())->Identifier());
      if (!object) {
        Fail(UnknownObjectMessage(), token);
        return nullptr;
      }
    }
    return object;
  }

  // The item that the indexer's square group picks from AIndexed, the value of
  // its first sub-node; null with Failed set when there is none.
  TParam ApplyIndexer(const TQvxTokenExpressionMultiple& AIndexer, TParam AIndexed) {
    const auto& square = static_cast<const TQvxTokenExpressionMultiple_Brackets&>(*AIndexer.GetAtom(1));
    const TQvxToken* openBracket = square.FirstToken();
    // The indexed node's first token is sought only for an error: in a long
    // chain it lies as many nodes down as there are links.
    const auto indexedToken = [&AIndexer] { return AIndexer.GetAtom(0)->FirstToken(); };

    const TComParObject* objectValue = AsObjectValue(AIndexed.get());
    if (!objectValue) {
      Fail(TranslateText("Indexer only applicable to listables or objects with properties."), openBracket);
      return nullptr;
    }
    TObject* object = objectValue->Value();
    // A property that refers to an object is replaced by that object, so the index applies to what
    // it refers to.
    if (auto* reference = dynamic_cast<TIPQvxObject*>(object)) object = reference->GetValue();
    TObjectToListConverter* converter = TObjectToListConverters::GetConverterFor(object);
    auto* observable = dynamic_cast<TQvxObservableObject*>(object);
    // The converter serves integer indices and the observable object serves names. One of them is
    // enough to go on; whether it fits the kind of index is checked further down.
    if (!converter && !observable) {
      Fail(TranslateText("Indexer only applicable to listables or objects with properties."), openBracket);
      return nullptr;
    }

    const std::vector<TQvxTokenExpressionAtom*> inner = InnerAtoms(square);
    TParam value;
    // One atom is the index itself, and several are gathered into a set. Empty brackets leave the
    // value null, which passes both matches below and ends at the last message.
    if (inner.size() == 1) {
      value = EvaluateAtom(inner.front());
    } else if (inner.size() > 1) {
      auto set = std::make_unique<TComParSetOfParameters_Input>();
      for (const TQvxTokenExpressionAtom* atom : inner) {
        TParam item = EvaluateAtom(atom);
        if (Failed) return nullptr;
        if (item) set->Add(std::move(item));
      }
      value = std::move(set);
    }
    if (Failed) return nullptr;

    // The probe exists because the parameter types match against a list. It does not own its item,
    // which stays with value.
    TCommandParameterList probe(false);
    if (value) probe.Add(value.get(), false);
    int position = 0;
    // An integer is tried before a text, so a value that both types would accept is taken as an
    // integer.
    if (value && TComParOrIPInteger::StaticClassType().Matches(&probe, position)) {
      const std::int32_t index = TComParOrIPInteger::GetValue(value.get());
      if (!converter) {
        Fail(TranslateText("Integer indexer only applicable to listable objects"), indexedToken());
        return nullptr;
      }
      auto* listable = static_cast<TQvxObject*>(object);
      TObject* item = converter->GetItem(listable, index);
      // The count is asked for only after the item was not found, to word the message. Indices
      // start at 0: with three items the message names 0 to 2 as valid.
      if (!item) {
        const std::int32_t count = converter->GetCount(listable);
        if (count > 0)
          Fail(Format(TranslateText("Cannot access item %d of \"%s\" (valid indices are %d to %d)"),
                      {index, objectName(object), 0, count - 1}),
               indexedToken());
        else Fail(Format(TranslateText("Listable \"%s\" contains no items"), {objectName(object)}), indexedToken());
        return nullptr;
      }
      return std::make_unique<TComParObject>(item);
    }
    // Set back because Matches takes the position by reference and the integer attempt may have
    // moved it.
    position = 0;
    if (value && TComParOrIPText::StaticClassType().Matches(&probe, position)) {
      const std::string text = TComParOrIPText::GetValue(value.get());
      if (!observable) {
        Fail(TranslateText("String indexer only applicable to objects with properties"), indexedToken());
        return nullptr;
      }
      TQvxObject* item = observable->GetSubObjectByIdentifier(text);
      if (!item) {
        Fail(Format(TranslateText("Invalid indexer \"%s\" for object \"%s\" (check spelling)"),
                    {text, objectName(object)}),
             indexedToken());
        return nullptr;
      }
      return std::make_unique<TComParObject>(item);
    }
    // Points at the first token between the brackets, or at the opening bracket when there is
    // none.
    const TQvxToken* firstInside = square.FirstTokenExcludingAnyBrackets();
    Fail(TranslateText("Indexer must be either an integer or a string"), firstInside ? firstInside : openBracket);
    return nullptr;
  }

  // The error code is dropped because callers only need to know whether the command exists. Null
  // covers both an object without accessor and one without that command.
  static TQvxCommand* FindCommandOfObject(TObject* AObject, const std::string& AName) {
    TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AObject);
    if (!accessor) return nullptr;
    TCommandErrorCode code = cecNoError;
    return accessor->GetCommandByName(AName, code);
  }

  // Evaluates the parameters, checks the name, then looks for a target in two places: the first
  // parameter, and after that the default objects. When neither gives one, the message depends on
  // whether the command was known at all.
  void ExecuteGlobalCommand(std::span<TQvxTokenExpressionAtom* const> AAtoms) {
    // Comments take no part in a command.
    std::vector<const TQvxTokenExpressionAtom*> atoms;
    atoms.reserve(AAtoms.size());
    for (const TQvxTokenExpressionAtom* atom : AAtoms)
      if (!isCommentSingle(atom)) atoms.push_back(atom);
    // Only comments were given, so there is nothing to run and no failure to report.
    if (atoms.empty()) return;
    const TQvxToken* firstToken = atoms.front()->FirstToken();

    // This list owns its items, which is why the parameters are released into it.
    auto parameters = std::make_unique<TCommandParameterList>(true);
    // Parameters come before the command name, so nested commands have already run when the name
    // turns out to be unknown. The first failure ends the whole command.
    for (std::size_t i = 1; i < atoms.size(); ++i) {
      TParam parameter = EvaluateAtom(atoms[i]);
      if (Failed) return;
      if (parameter) parameters->Add(parameter.release());
    }

    const TQvxTokenExpressionAtom* head = atoms.front();
    const TQvxToken* nameToken =
        head->ExpressionKind() == tekSingle ? static_cast<const TQvxTokenExpressionSingle*>(head)->Token() : nullptr;
    // The name must be a single identifier. A chain, a bracket group or a number in first place is
    // refused here.
    if (!nameToken || !nameToken->Data() || nameToken->Data()->Kind() != tdkIdentifier) {
      Fail(TranslateText("Command name expected"), firstToken);
      return;
    }
    const std::string name =
        StripLeadingUnderscore(static_cast<const TTokenDataIdentifier*>(nameToken->Data())->Identifier());

    // The target from the first value.
    TObject* target = nullptr;
    // Remembers that the first object knows the command even if the parameters do not fit, so that
    // the error speaks of parameters and not of an unknown command.
    bool foundOnObject = false;
    if (parameters->Count() > 0) {
      if (const TComParObject* first = AsObjectValue(parameters->GetItem(0))) {
        TObject* object = first->Value();
        TQvxCommand* command = object ? FindCommandOfObject(object, name) : nullptr;
        // The object itself has precedence. Only when it lacks the command is the object it refers
        // to tried, and that one then becomes the target.
        if (!command)
          if (auto* reference = dynamic_cast<TIPQvxObject*>(object); reference && reference->GetValue()) {
            object = reference->GetValue();
            command = FindCommandOfObject(object, name);
          }
        if (command) {
          foundOnObject = true;
          // The object is not a parameter of its own command, so the patterns are tested without
          // it. This list only borrows the items.
          TCommandParameterList rest(false);
          for (int i = 1; i < parameters->Count(); ++i) rest.Add(parameters->GetItem(i), false);
          // For an object followed by 5, the patterns see just 5. On a match the object is removed
          // from the parameters and becomes the target. Otherwise the list stays whole, and the
          // default objects are tested with both the object and 5.
          if (command->HasPatternThatMatches(&rest)) {
            target = object;
            parameters->Delete(0);
          }
        }
      }
    }
    // The target from the default objects.
    TObjectCommandList pairs;
    if (!target) {
      // The pairs are kept after the search because the error message below lists their forms.
      FOwner.FEnvironment->GetDefaultObjectsSupportingCommand(name, pairs);
      for (const TObjectCommand& pair : pairs)
        if (dynamic_cast<TQvxObject*>(pair.Object) && pair.Command->HasPatternThatMatches(parameters.get())) {
          target = pair.Object;
          break;
        }
      // Applies only when neither the first object nor a default object has the command. If one
      // has it, the parameters are at fault and the next block reports them.
      if (!target && pairs.Count() == 0 && !foundOnObject) {
        Fail(Format(TranslateText("Command \"%s\" is not recognized as a global command. Check the spelling or try "
                                  "specifying a target object."),
                    {name}),
             firstToken);
        return;
      }
    }
    if (!target) {
      // Names the forms the command takes, so that the user sees which parameters were expected.
      std::string expected;
      for (const TObjectCommand& pair : pairs)
        for (int i = 0; pair.Command && i < pair.Command->SupportedPatternCount(); ++i) {
          const std::string form = pair.Command->Name() + " " + pair.Command->GetSupportedPattern(i)->AsUserText();
          // A form that already occurs in the text is not added again, so several default objects
          // sharing a command show it once. The forms come from the default objects alone.
          if (expected.find(form) == std::string::npos) expected += (expected.empty() ? "" : "; ") + form;
        }
      std::string message = TranslateText(
          "Invalid parameters. Make sure that the specified parameters match the ones that are "
          "expected.");
      if (!expected.empty()) message += " " + Format(TranslateText("Expected: %s"), {expected});
      Fail(message, firstToken);
      return;
    }
    ExecuteObjectCommand(target, name, parameters.get());
  }

  // Executes or predicts on a target already chosen. Subscribers hear of it before and after, but
  // only when the command is really executed.
  void ExecuteObjectCommand(TObject* ATarget, const std::string& AName, TCommandParameterList* AParameters) {
    TObjectAccessorCoupling coupling = TObjectAccessors::GetAccessorCoupling(ATarget);
    if (!FPrediction)
      FOwner.NotifySubscribers(ATarget, AName, AParameters, pisBeforeExecution, Message, Comments, true);
    auto output = std::make_unique<TCommandOutput>();
    output->InitializeAsOK();
    bool result = false;
    // Called on the normal and on the raising path, so each notice before execution has its
    // counterpart after it. When predicting, the output is dropped and the thread's last output
    // stays as it was.
    auto finish = [&] {
      if (FPrediction) {
        output.reset();
      } else {
        // Stored before the subscribers are told, so they can already read this command's output
        // through LastOutput. The local pointer is empty from then on.
        tlsLastOutput = std::move(output);
        FOwner.NotifySubscribers(ATarget, AName, AParameters, pisAfterExecution, Message, Comments, result);
      }
    };
    try {
      result = coupling.ExecuteCommand(AName, AParameters, *output, FPrediction);
      // Taken over on success as well. The general text for the error code is used only when the
      // command failed without giving a message of its own.
      Message = output->AdditionalInfo;
      if (output->ResultObjectsCount() > 0) FOwner.FLastObjectName = objectName(output->LastResultObject());
      if (!result && Message.empty()) Message = GetCommandErrorMessage(output->ErrorCode, ATarget, AName);
      if (!output->AdditionalComments().empty()) {
        // Comments pile up over the whole line. Nested commands run first, so theirs stand first:
        // "a" from the inner and "b" from the outer command give "a", a line break, "b".
        if (!Comments.empty()) Comments += "\r\n";
        Comments += output->AdditionalComments();
      }
    } catch (...) {
      // The result is still false here, so subscribers see the raised command as failed before the
      // exception goes on.
      finish();
      throw;
    }
    finish();
    if (!result) FailCommand(Message);
  }

  TQvxInterpreter& FOwner;
  const TQvxTokenizer& FTokenizer;
  bool FPrediction;
};

// ---------------------------------------------------------------------------
// The interpreter

TQvxInterpreter::TQvxInterpreter(TQvxObjectManager* AObjectNamespace, std::span<TObject* const> ADefaultObjects,
                                 TCommandHistory* ASuccessfulCommands, TCommandHistory* AAllCommands)
    : FActivityObservable(std::make_unique<TObservable>(this)),
      FEnvironment(std::make_unique<TInterpreterEnvironment>(AObjectNamespace, ADefaultObjects)),
      FSuccessfulCommands(ASuccessfulCommands),
      FAllCommands(AAllCommands) {}

TQvxInterpreter::~TQvxInterpreter() {
  FExternals.clear();
  FObservers.clear();
  FEnvironment.reset();
  // Empties the slot of the thread that destroys the interpreter; a pointer obtained there from
  // LastOutput is invalid afterwards.
  tlsLastOutput.reset();
}

// Can be entered again while it runs, as DoInterpret does for the version line. The outermost call
// alone measures memory and tells the activity observers, while time and histories are handled by
// every call. The outer call ends last, so its own time is what remains in FLastRunMilliSeconds.
bool TQvxInterpreter::Interpret(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage,
                                std::string& AAdditionalComments) {
  AErrorMessage.clear();
  AAdditionalComments.clear();
  FLastRunMilliSeconds = 0;
  bool result = false;
  // Must be read before the count goes up.
  const bool outermost = FInterpretingCount == 0;
  ++FInterpretingCount;
  // Only the outermost interpretation measures; a nested one (the version
  // line inside the first command) leaves its monitor running.
  std::unique_ptr<TMemMonitor> monitor;
  // Has to run exactly once on every way out, or the interpreter would seem busy for good.
  // Observers are told once when the count has risen to 1 and again when it is back at 0.
  auto leave = [&] {
    --FInterpretingCount;
    if (FInterpretingCount == 0) FActivityObservable->NotifyObservers(this);
  };
  // An observer or the start of the monitor may raise; the count is then taken back before the
  // exception goes on.
  try {
    if (outermost) {
      FActivityObservable->NotifyObservers(this);
      FLastRunMaxMemUseBytes = 0;
      if (MeasureMemory()) monitor = std::make_unique<TMemMonitor>();
    }
  } catch (...) {
    leave();
    throw;
  }
  // Taken after the monitor has started, so waiting for its first sample is not part of the
  // measured time.
  const auto start = std::chrono::steady_clock::now();
  // The order matters: the time is read before the monitor is stopped, because stopping waits. A
  // failure of the monitor is held back until the line is in the histories and the count is taken
  // back, and is raised only then.
  auto bookkeeping = [&] {
    FLastRunMilliSeconds = elapsedMilliSeconds(start);
    std::exception_ptr monitorFailure;
    if (monitor) {
      try {
        FLastRunMaxMemUseBytes = monitor->Stop();
      } catch (...) {
        monitorFailure = std::current_exception();
      }
      monitor.reset();
    }
    try {
      // The lambda sees result by reference: the value of DoInterpret after a normal run, false
      // when it raised.
      AfterInterpret(ACode, result, AErrorPos, AErrorMessage, AAdditionalComments);
    } catch (...) {
      leave();
      throw;
    }
    leave();
    if (monitorFailure) std::rethrow_exception(monitorFailure);
  };
  try {
    result = DoInterpret(ACode, AErrorPos, AErrorMessage, AAdditionalComments);
  } catch (...) {
    // A line that raised is measured and recorded like any other before the exception goes on.
    bookkeeping();
    throw;
  }
  bookkeeping();
  return result;
}

// For callers that need only the outcome; position, message and comments are dropped, though
// AfterInterpret still records them.
bool TQvxInterpreter::Interpret(const std::string& ACode) {
  std::int32_t position = kNoErrorPos;
  std::string message;
  std::string comments;
  return Interpret(ACode, position, message, comments);
}

bool TQvxInterpreter::Interpret(const std::string& ACommand, TObject* ATargetObject,
                                std::span<const TVarRec> AParameters) {
  // Goes through text, so a command started from code takes the same path as a typed one and is
  // recorded the same way.
  return Interpret(MakeCommandText(ACommand, ATargetObject, AParameters));
}

// Leaves out all of Interpret's bookkeeping: no history entry, no measurement, no activity notice
// and no version line.
bool TQvxInterpreter::PredictExecuteMaySucceed(const std::string& ACode, std::int32_t& AErrorPos,
                                               std::string& AErrorMessage, std::string& AAdditionalComments) {
  AErrorMessage.clear();
  AAdditionalComments.clear();
  return DoPredict(ACode, AErrorPos, AErrorMessage, AAdditionalComments);
}

bool TQvxInterpreter::PredictExecuteMaySucceed(const std::string& ACode) {
  std::int32_t position = kNoErrorPos;
  std::string message;
  std::string comments;
  return PredictExecuteMaySucceed(ACode, position, message, comments);
}

void TQvxInterpreter::SetDefaultObjects(std::span<TQvxObject* const> ADefaultObjects) {
  // The copy is needed because a span of TQvxObject pointers does not convert to one of TObject
  // pointers.
  const std::vector<TObject*> defaults(ADefaultObjects.begin(), ADefaultObjects.end());
  FEnvironment->Reinitialize(FEnvironment->NameSpace(), defaults);
}

std::string TQvxInterpreter::MakeCommandText(const std::string& ACommand, const TConstArray& AParameters) {
  return InterpreterCommandText().MakeCommandText(ACommand, AParameters);
}

std::string TQvxInterpreter::MakeCommandText(const std::string& ACommand, TObject* ATargetObject,
                                             std::span<const TVarRec> AParameters) const {
  // The default objects are passed along, so the text is made for this interpreter's present
  // defaults and may not suit one with others.
  return MakeCommandTextForTarget(ACommand, ATargetObject, AParameters, FEnvironment->DefaultObjects());
}

std::string TQvxInterpreter::MakeCommandText(const std::string& ACommand, TObject* ATargetObject,
                                             const TCommandParameterList& AParameters) const {
  return MakeCommandTextForTarget(ACommand, ATargetObject, AParameters, FEnvironment->DefaultObjects());
}

void TQvxInterpreter::PreviewCommand(const std::string& ACode) {
  if (FAllCommands) FAllCommands->PreviewCommand(ACode);
}

bool TQvxInterpreter::DoInterpret(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage,
                                  std::string& AAdditionalComments) {
  if (FIsFirstCommandInRun) {
    // Cleared before the nested call, which comes through this method again and would otherwise
    // repeat itself without end.
    FIsFirstCommandInRun = false;
    // The nested call has its own position and texts and does its own bookkeeping, so the version
    // line enters the history ahead of ACode and leaves the caller's error values alone.
    if (!GetHiddenSetting("NO_LOG_VERSION_COMMENT")) Interpret(VersionCommentLine());
  }
  return InterpretOrPredictCode(ACode, AErrorPos, AErrorMessage, AAdditionalComments, false);
}

bool TQvxInterpreter::DoPredict(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage,
                                std::string& AAdditionalComments) {
  return InterpretOrPredictCode(ACode, AErrorPos, AErrorMessage, AAdditionalComments, true);
}

// One history gets every line with its outcome and messages, the other only the lines that
// succeeded. Either may be missing.
void TQvxInterpreter::AfterInterpret(const std::string& ACode, bool AResult, std::int32_t AErrorPos,
                                     const std::string& AErrorMessage, const std::string& AAdditionalComments) {
  if (FAllCommands) FAllCommands->AddCommand(ACode, AResult, AErrorPos, AErrorMessage, AAdditionalComments);
  if (AResult && FSuccessfulCommands) FSuccessfulCommands->AddCommand(ACode);
}

// The return value says whether the line was meant for an external interpreter; whether it
// succeeded is in AResult. An unknown name therefore returns true with AResult false, which keeps
// the line from being evaluated as a command here.
bool TQvxInterpreter::TryExternalInterpreters(const TQvxTokenizer& ATokenizer, std::int32_t& AErrorPos,
                                              std::string& AErrorMessage, std::string& AAdditionalComments,
                                              bool APredictionOnly, bool& AResult) {
  if (ATokenizer.TokenCount() != 1) return false;
  const TTokenData* data = ATokenizer.GetToken(0).Data();
  if (!data || data->Kind() != tdkExternalInterpreter) return false;
  const auto& external = static_cast<const TTokenDataExternalInterpreter&>(*data);
  const std::string wanted = AsciiLowerCase(external.InterpreterName());
  // Full and short names are compared without regard to case, and the first registered match wins.
  for (const auto& candidate : FExternals) {
    if (AsciiLowerCase(candidate->GetName()) != wanted && AsciiLowerCase(candidate->GetShortName()) != wanted) continue;
    AResult = candidate->InterpretOrPredict(external.ExternalCommand(), AErrorPos, AErrorMessage, AAdditionalComments,
                                            APredictionOnly);
    // The external interpreter counts from the start of its own command, so the position is moved
    // to fit the whole line: 4 with the name "abc" becomes 4 + 3 + 2 = 9. The name is measured in
    // UTF-16 units, not bytes. The value for no position is left as it is.
    if (AErrorPos != kNoErrorPos) AErrorPos += static_cast<std::int32_t>(Utf16Length(external.InterpreterName())) + 2;
    return true;
  }
  AErrorPos = kWholeLineErrorPos;
  AErrorMessage =
      Format(TranslateText("No external application named \"%s\" was found."), {external.InterpreterName()});
  AResult = false;
  return true;
}

// Each stage runs only when the one before found no error, so at most one error is reported. The
// tokenizer must live to the end, since the tree and the evaluation refer to its tokens.
bool TQvxInterpreter::InterpretOrPredictCode(const std::string& ACode, std::int32_t& AErrorPos,
                                             std::string& AErrorMessage, std::string& AAdditionalComments,
                                             bool APredictionOnly) {
  AErrorMessage.clear();
  AAdditionalComments.clear();
  AErrorPos = kNoErrorPos;
  const TQvxTokenizer tokenizer(ACode);
  bool result = false;
  if (TryExternalInterpreters(tokenizer, AErrorPos, AErrorMessage, AAdditionalComments, APredictionOnly, result))
    return result;
  // Comes after the external interpreters, so a line handled by one of them leaves the last output
  // in place, as does a prediction.
  if (!APredictionOnly) tlsLastOutput.reset();
  if (tokenizer.ErrorPos() > 0 || !tokenizer.ErrorMessage().empty()) {
    AErrorPos = tokenizer.ErrorPos();
    AErrorMessage = tokenizer.ErrorMessage();
    return false;
  }
  // An empty line counts as failed, with the position for the whole line and no message.
  if (tokenizer.TokenCount() == 0) {
    AErrorPos = kWholeLineErrorPos;
    return false;
  }
  const TQvxTokenExpressionTool tool(tokenizer);
  if (tool.ErrorCount() > 0) {
    // Only the first parse error is reported, with its token number turned into a text position.
    AErrorPos = tokenizer.TokenNrToTextPos(tool.GetErrorTokenNr(0));
    AErrorMessage = tool.GetErrorString(0);
    return false;
  }
  // A line that is just a comment succeeds without an evaluation.
  if (tokenizer.TokenCount() == 1 && tokenizer.GetToken(0).Data()->Kind() == tdkComment) return true;

  TEvaluation evaluation(*this, tokenizer, APredictionOnly);
  const TQvxTokenExpressionMultiple& root = tool.RootExpression();
  std::vector<TQvxTokenExpressionAtom*> atoms;
  atoms.reserve(static_cast<std::size_t>(root.AtomCount()));
  for (int i = 0; i < root.AtomCount(); ++i) atoms.push_back(root.GetAtom(i));
  try {
    result = evaluation.RunSequence(atoms);
  } catch (...) {
    // Copied before the exception goes on, because Interpret still records the line with whatever
    // message and comments had been gathered.
    AErrorMessage = evaluation.Message;
    AAdditionalComments = evaluation.Comments;
    throw;
  }
  AErrorMessage = evaluation.Message;
  AAdditionalComments = evaluation.Comments;
  // Without a token the position stays at -1, as for a command that ran and failed.
  if (evaluation.ErrorTokenNr >= 0) AErrorPos = tokenizer.TokenNrToTextPos(evaluation.ErrorTokenNr);
  return result;
}

// Finds a name one step below the root. For the environment that means the registry and then the
// default objects, for any other object its sub-objects. Null as root gives null, which also ends
// the recursion for an empty reference.
TObject* TQvxInterpreter::ResolveObject(TObject* ARootObject, const std::string& ASubObjectName) {
  if (!ARootObject) return nullptr;
  TObject* found = nullptr;
  if (auto* environment = dynamic_cast<TInterpreterEnvironment*>(ARootObject)) {
    if (TQvxObjectManager* manager = environment->NameSpace())
      if (TQvxObjectRegistry* registry = manager->ObjectRegistry()) found = registry->GetObject(ASubObjectName);
    if (!found) {
      // Reached only when the registry has no such object, so a registered one hides a default
      // object of the same name. Both names are converted the same way before they are compared.
      const std::string wanted = ConvertObjectNameCase(ASubObjectName, true);
      for (TObject* object : environment->DefaultObjects())
        if (auto* model = dynamic_cast<TQvxObject*>(object);
            model && ConvertObjectNameCase(model->GetName(), true) == wanted) {
          found = object;
          break;
        }
    }
    return found;
  }
  // The object's own sub-objects come first; a reference passes the search on to its value only
  // when they do not have the name.
  if (auto* observable = dynamic_cast<TQvxObservableObject*>(ARootObject))
    found = observable->GetSubObjectByIdentifier(ASubObjectName);
  if (!found)
    if (auto* reference = dynamic_cast<TIPQvxObject*>(ARootObject))
      found = ResolveObject(reference->GetValue(), ASubObjectName);
  return found;
}

// Blanks before the mark do not matter: "  ##~ app" is skippable, while an ordinary "## note" is
// not.
bool TQvxInterpreter::IsSkippableCommentLine(const std::string& ALine) { return Trim(ALine).starts_with("##~"); }

void TQvxInterpreter::AddExternalInterpreter(std::unique_ptr<TExternalInterpreter> AExternal) {
  if (AExternal) FExternals.push_back(std::move(AExternal));
}

// Compares addresses, not names. The interpreter owns the entry, so removing it destroys the
// object and the caller's pointer must not be used again.
void TQvxInterpreter::RemoveExternalInterpreter(const TExternalInterpreter* AExternal) {
  std::erase_if(FExternals, [AExternal](const auto& item) { return item.get() == AExternal; });
}

// A handler subscribed twice is stored once, so a single unsubscribe is enough to remove it.
void TQvxInterpreter::SubscribeToNotifications(const TExecuteNotify& AInterpretNotify) {
  for (const TExecuteNotify& observer : FObservers)
    if (observer == AInterpretNotify) return;
  FObservers.push_back(AInterpretNotify);
}

void TQvxInterpreter::UnsubscribeFromNotifications(const TExecuteNotify& AInterpretNotify) {
  for (auto it = FObservers.begin(); it != FObservers.end(); ++it)
    if (*it == AInterpretNotify) {
      FObservers.erase(it);
      // Must return at once, because erasing has made the iterator invalid. No second entry can
      // exist, as subscribing refuses duplicates.
      return;
    }
}

void TQvxInterpreter::NotifySubscribers(TObject* ATarget, const std::string& ACommandName,
                                        const TCommandParameterList* AParameters, TQvxInterpretState AState,
                                        const std::string& AErrorMessage, const std::string& AAdditionalComments,
                                        bool AResult) {
  // By index, each handler copied first: a handler may unsubscribe while it runs.
  for (std::size_t i = 0; i < FObservers.size(); ++i) {
    const TExecuteNotify observer = FObservers[i];
    observer(this, ATarget, ACommandName, AParameters, AState, AErrorMessage, AAdditionalComments, AResult);
  }
}

void TQvxInterpreter::AttachActivityObserver(TObserver* AObserver) { FActivityObservable->AttachObserver(AObserver); }
void TQvxInterpreter::DetachActivityObserver(TObserver* AObserver) { FActivityObservable->DetachObserver(AObserver); }

// ---------------------------------------------------------------------------
// Unit start

namespace {
// Kept between unit start and unit end, so that the earlier hook can be put back.
TObjectToDisplayTextHook previousHook;
}

// Run once at start: a second call would store this unit's own hook as the previous one, and the
// earlier hook could not be restored.
void InitializeInterpreterUnit() {
  RegisterCommandInterpreterKeywords();
  previousHook = SetObjectToDisplayTextHook([](TObject* AObject) -> std::string {
    // Model objects show their name, null shows "<nil>", and anything else shows its address as a
    // decimal number.
    if (auto* object = dynamic_cast<TQvxObject*>(AObject)) return object->GetName();
    if (!AObject) return "<nil>";
    return std::to_string(reinterpret_cast<std::uintptr_t>(AObject));
  });
  TQvxInterpreter::SetMeasureMemory(GetHiddenSetting("REPORT_COMMAND_MEMORY_USAGE"));
  SetProjectInterpreterMaker([](TQvxObjectManager* ANameSpace, std::span<TQvxObject* const> ADefaultObjects) {
    TProjectInterpreter project;
    auto successful = std::make_unique<TCommandHistory>();
    auto all = std::make_unique<TCommandHistory>();
    const std::vector<TObject*> defaults(ADefaultObjects.begin(), ADefaultObjects.end());
    // The interpreter gets plain pointers to the histories, which the project owns. Moving the
    // unique_ptrs into the project afterwards does not move the histories, so the pointers stay
    // valid as long as the project keeps them.
    project.Interpreter = std::make_unique<TQvxInterpreter>(ANameSpace, defaults, successful.get(), all.get());
    project.SuccessfulCommands = std::move(successful);
    project.AllCommands = std::move(all);
    return project;
  });
}

// Undoes what InitializeInterpreterUnit installed for the project maker and the display text. The
// keywords and the memory switch stay as they are.
void FinalizeInterpreterUnit() {
  SetProjectInterpreterMaker(nullptr);
  SetObjectToDisplayTextHook(std::move(previousHook));
  previousHook = nullptr;
}

}  // namespace qvx
