// The base of the text command language: what a command reports (TCommandOutput
// with its error codes and messages), the parameters of a call, the parameter
// patterns a command accepts, the commands themselves and the lists that find a
// command by name.
//
// Executing a command picks the only pattern that the parsed parameters match and
// runs the handler bound to it; the handler writes its result into the output.
// Commands report failures through the output's error code; exceptions
// (ECommandError) signal misuse by the program itself. The concrete parameter
// classes, the tokenizer and the interpreter belong to the command interpreter;
// object accessors (ObjectAccessors.h) hold one command list per kind of object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/QvxOLStringConstants.h"
#include "objects/QASContentDataBase.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "runtime/Method.h"
#include "runtime/Object.h"
#include "runtime/VarRec.h"
#include "objects/RadixTree.h"

namespace qvx {

// ===========================================================================
// Command output, error codes and messages

// clang-format off
#define QVX_COMMAND_ERROR_CODE(X)                                                                          \
  X(cecNoError) X(cecCouldNotExecute) X(cecPatternNotImplemented) X(cecZeroCommandMatches)                 \
  X(cecZeroPatternMatches) X(cecMultipleCommandMatches) X(cecMultiplePatternMatches) X(cecInvalidParameters) \
  X(cecExecutionFailed)
// clang-format on
QVX_ENUM(TCommandErrorCode, std::uint8_t, QVX_COMMAND_ERROR_CODE)
#undef QVX_COMMAND_ERROR_CODE
using enum TCommandErrorCode;

// Misuse of commands and patterns by the program.
QVX_DECLARE_EXCEPTION(ECommandError, Exception);

// The result of one command call: an error code, a message for the user, comment
// lines, the objects and numbers the command produced, and optionally the
// structured content of remote scripting. Result objects are references (the
// output never frees them); the content object is owned until extracted.
class TCommandOutput : public TObject {
public:
  TCommandOutput() = default;
  TCommandOutput(const TCommandOutput&) = delete;
  TCommandOutput& operator=(const TCommandOutput&) = delete;
  ~TCommandOutput() override = default;

  std::string ClassName() const override { return "TCommandOutput"; }

  // Code cecNoError, the given text (formatted first in the third form),
  // comments and results cleared.
  void InitializeAsOK();
  void InitializeAsOK(const std::string& AAdditionalInfo);
  void InitializeAsOK(std::string_view AFormatAdditionalInfo, std::span<const TVarRec> AParams);
  // The same with code cecCouldNotExecute.
  void InitializeAsError();
  void InitializeAsError(const std::string& AAdditionalInfo);
  void InitializeAsError(std::string_view AFormatAdditionalInfo, std::span<const TVarRec> AParams);

  // Appends a line to AdditionalInfo (a CR LF first unless it is empty).
  void AddAdditionalInfoLine(const std::string& ALine);
  void AddAdditionalInfoLine(std::string_view AFormatLine, std::span<const TVarRec> AArgs);
  // Appends a comment: every line of it starts with "@@"; an empty line adds nothing.
  void AddAdditionalCommentLine(const std::string& ALine);

  void AddResultObject(TObject* AObject) { FResultObjects.Add(AObject); }
  // Appends every result object of the source, in order.
  void AddResultObjectsFrom(const TCommandOutput& ASource);
  void AddResultValue(double AValue) { FResultValues.Add(AValue); }
  // EListError "List index out of bounds (%d)" outside the range.
  TObject* GetResultObject(int AIndex) const { return FResultObjects.Items(AIndex); }
  double GetResultValue(int AIndex) const { return FResultValues.Items(AIndex); }
  TObject* GetLastResultObject() const { return FResultObjects.Last(); }
  int GetResultObjectsCount() const { return FResultObjects.Count(); }
  int GetResultValuesCount() const { return FResultValues.Count(); }
  // Clears the results (objects, values, content object), then appends the
  // source's objects; the source's values are not copied.
  void CopyResultObjectsFrom(const TCommandOutput& ASource);
  // Code, AdditionalInfo and comments, then CopyResultObjectsFrom.
  void Assign(const TCommandOutput& ASource);

  // Frees the current content object and takes ownership of the new one.
  void SetJSONObject(std::unique_ptr<TQASContentData> AJSONObject) { FJSONObject = std::move(AJSONObject); }
  TQASContentData* JSONObject() const { return FJSONObject.get(); }
  // Gives up the content object (the output holds none afterwards).
  std::unique_ptr<TQASContentData> ExtractJSONObject() { return std::move(FJSONObject); }

  // Takes the follow-up's new result objects (those not held yet), its
  // AdditionalInfo when that is not empty, and its error code.
  void UpdateFromFollowupCommand(const TCommandOutput& AFollowupOutput);

  TCommandErrorCode ErrorCode = cecNoError;
  // The message for the user, lines separated by CR LF.
  std::string AdditionalInfo;

  bool HasError() const { return ErrorCode != cecNoError; }
  TObject* LastResultObject() const { return GetLastResultObject(); }
  int ResultObjectsCount() const { return GetResultObjectsCount(); }
  int ResultValuesCount() const { return GetResultValuesCount(); }
  const std::string& AdditionalComments() const { return FAdditionalComments; }

private:
  void clearResults();

  TClassicList<TObject*> FResultObjects;
  TClassicList<double> FResultValues;
  std::unique_ptr<TQASContentData> FJSONObject;
  std::string FAdditionalComments;
};

// The text messages show for an object: the interpreter installs a hook that
// names model objects. Empty: none installed.
using TObjectToDisplayTextHook = std::function<std::string(TObject* AObject)>;
// Installs the hook ObjectToDisplayTextHook (an empty one removes it); returns
// the previous one.
TObjectToDisplayTextHook SetObjectToDisplayTextHook(TObjectToDisplayTextHook AHook);
TObjectToDisplayTextHook ObjectToDisplayTextHook();
// The object's text for messages: through the hook when one is installed, else
// "<nil>" for none or the object's address as a decimal number.
std::string ObjectToDisplayText(TObject* AObject);

// The user message of an error code, for a command called on an object.
std::string GetCommandErrorMessage(TCommandErrorCode AErrorCode, TObject* AObject, const std::string& ACommandName);

// ===========================================================================
// Parameters

class TCommandParameter;
class TCommandParameterList;

// The class reference of command parameters, with the class-level operations.
// Kinds that add class-level operations derive their own metaclass type from
// this one (and a template like TCommandParameterClassOf that forwards them to
// the kind's statics); a derived kind overrides an operation by declaring the
// static anew.
class TCommandParameterClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  // The name of the kind of parameter shown in pattern texts.
  virtual std::string GetObjectTypeName() const = 0;
  // What the user types for a parameter of this kind, in the user's words
  // ("number", "center line", "text ...", "\"Top\"|\"Bottom\""): the name the
  // completion and the interpreter's messages show. By default the readable form
  // of the type name (ReadableParameterTypeName).
  virtual std::string GetUserTypeName() const;
  // True when the parameters at APosition match this class; the position then
  // stands after what was consumed (one parameter unless a class says otherwise).
  virtual bool Matches(const TCommandParameterList* AParameters, int& APosition) const = 0;
  // Raises ECommandError when the kind is defined in a way matching cannot
  // serve; patterns ask each class when they are given it. Nothing by default.
  virtual void CheckDefinition() const {}
  // True when this class is AClass or descends from it.
  bool InheritsFrom(const TCommandParameterClass* AClass) const { return AClass && ClassInfo::InheritsFrom(*AClass); }
};

// The metaclass object of parameter class C (Base: the family's metaclass type):
// its class-level operations are C's static GetObjectTypeName(Self) and
// Matches(Self, AParameters, APosition).
template <class C, class Base = TCommandParameterClass>
class TCommandParameterClassOf : public Base {
public:
  using Base::Base;
  // Families that add Matches overloads keep them visible.
  using Base::Matches;
  std::string GetObjectTypeName() const override { return C::GetObjectTypeName(*this); }
  bool Matches(const TCommandParameterList* AParameters, int& APosition) const override {
    return C::Matches(*this, AParameters, APosition);
  }
};

// Declares the class reference of a parameter class at the head of its body:
//   class TIntegerParameter : public TCommandParameter {
//     QVX_COMMAND_PARAMETER_CLASS(TIntegerParameter, TCommandParameter)
//   public:
//     static std::string GetObjectTypeName(const TCommandParameterClass&) { return "Integer"; }
//     std::string AsText() const override;
//   };
// The metaclass type is the one the parent names as TMetaClassOf<Class>; a kind
// that introduces its own metaclass type uses QVX_COMMAND_PARAMETER_CLASS_AS and
// declares `template <class C> using TMetaClassOf = ...;` for its descendants.
#define QVX_COMMAND_PARAMETER_CLASS_AS(Class, Parent, MetaType)                                 \
public:                                                                                         \
  using inherited = Parent;                                                                     \
  using TClassMeta = MetaType;                                                                  \
  static const TClassMeta& StaticClassType() {                                                  \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent);       \
    static const TClassMeta meta(#Class, &Parent::StaticClassType());                           \
    return meta;                                                                                \
  }                                                                                             \
  const ::qvx::TCommandParameterClass& ClassType() const override { return StaticClassType(); } \
                                                                                                \
private:

#define QVX_COMMAND_PARAMETER_CLASS(Class, Parent) \
  QVX_COMMAND_PARAMETER_CLASS_AS(Class, Parent, typename Parent::template TMetaClassOf<Class>)

// One parsed parameter of a call.
class TCommandParameter : public TObject {
public:
  using TClassMeta = TCommandParameterClass;
  template <class C>
  using TMetaClassOf = TCommandParameterClassOf<C>;

  TCommandParameter() = default;
  ~TCommandParameter() override = default;

  static const TCommandParameterClass& StaticClassType();
  virtual const TCommandParameterClass& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return ClassType().ClassName(); }

  virtual std::string AsText() const = 0;
  // True when one parameter's class is or descends from the other's and their
  // texts are equal (case-sensitive).
  virtual bool SameAs(const TCommandParameter* AParameter) const;

  // Class level: "Any".
  static std::string GetObjectTypeName(const TCommandParameterClass& Self) { return "Any"; }
  // Class level: the parameter at APosition is of this class (or a descendant):
  // advance the position by one and return true; otherwise false.
  static bool Matches(const TCommandParameterClass& Self, const TCommandParameterList* AParameters, int& APosition);
};

using TCommandParameterClassRef = const TCommandParameterClass*;

// A parameter type name as the user reads it: the marks of the command language
// ("'" for "or a property holding one", "*" for "or a descendant") and the class
// prefix "T" and suffix "_Virtual" go, the internal words "Qvx" and "Observable"
// in front go, and the words are written apart in lower case ("CenterLine'" gives
// "center line", "ObservablePlot_Virtual'" gives "plot"). "Any" reads "value",
// "QvxObject" "object" and "Boolean" "True|False".
std::string ReadableParameterTypeName(std::string_view ATypeName);

// An ordered list of parameter classes.
class TCommandParameterClassList : public TList<TCommandParameterClassRef> {
public:
  using TList::TList;
  // Matches the classes in order from APosition; true when every class matched
  // (parameters left over do not fail here), and only then is APosition moved.
  // ANrParametersMatched: the parameters consumed by the classes tried.
  bool Matches(const TCommandParameterList* AParameters, int& APosition, int& ANrParametersMatched) const;
};

struct TCommandParameterWithOwnedFlag {
  TCommandParameter* CommandParameter = nullptr;
  bool IsOwned = false;
};

// Frees an owned parameter when its entry is deleted (not when extracted).
class TCommandParameterWithOwnedFlagList : public TList<TCommandParameterWithOwnedFlag> {
public:
  TCommandParameterWithOwnedFlagList() = default;
  ~TCommandParameterWithOwnedFlagList() override;
  // The first entry holding that very parameter; -1 when none.
  int IndexOf(const TCommandParameter* ACommandParameter) const;
  // Changes an entry's flag without notifying or freeing anything.
  void SetOwnedFlag(int AIndex, bool AValue);

protected:
  void DisposeRemoved(TCommandParameterWithOwnedFlag& AItem) override;
};

// The parameters of one call. Each entry carries its own owned flag, so one list
// can hold parameters it owns beside parameters it only refers to.
class TCommandParameterList : public TObject {
public:
  explicit TCommandParameterList(bool AOwnsObjects) : FDefaultOwned(AOwnsObjects) {}
  TCommandParameterList(const TCommandParameterList&) = delete;
  TCommandParameterList& operator=(const TCommandParameterList&) = delete;
  ~TCommandParameterList() override = default;

  std::string ClassName() const override { return "TCommandParameterList"; }

  int Add(TCommandParameter* ACommandParameter) { return Add(ACommandParameter, FDefaultOwned); }
  int Add(TCommandParameter* ACommandParameter, bool AOwned);
  void Insert(int AIndex, TCommandParameter* ACommandParameter) { Insert(AIndex, ACommandParameter, FDefaultOwned); }
  void Insert(int AIndex, TCommandParameter* ACommandParameter, bool AOwned);
  // Replaces an entry; an owned parameter that is replaced is freed.
  void SetItem(int AIndex, TCommandParameter* ACommandParameter) { SetItem(AIndex, ACommandParameter, FDefaultOwned); }
  void SetItem(int AIndex, TCommandParameter* ACommandParameter, bool AOwned);

  // EArgumentOutOfRangeException "Argument out of range" outside the list.
  TCommandParameter* GetItem(int AIndex) const { return FObjects.Items(AIndex).CommandParameter; }
  TCommandParameter* operator[](int AIndex) const { return GetItem(AIndex); }
  bool GetOwned(int AIndex) const { return FObjects.Items(AIndex).IsOwned; }
  void SetOwned(int AIndex, bool AValue) { FObjects.SetOwnedFlag(AIndex, AValue); }
  TCommandParameter* First() const { return FObjects.First().CommandParameter; }
  TCommandParameter* Last() const { return FObjects.Last().CommandParameter; }
  int Count() const { return FObjects.Count(); }
  bool DefaultOwned() const { return FDefaultOwned; }
  int IndexOf(const TCommandParameter* ACommandParameter) const { return FObjects.IndexOf(ACommandParameter); }

  // Removes the entry, freeing an owned parameter.
  void Delete(int AIndex) { FObjects.Delete(AIndex); }
  // Delete at IndexOf of the parameter; returns that index.
  int Remove(TCommandParameter* ACommandParameter);
  // Takes the entry out without freeing the parameter and returns it.
  TCommandParameter* Extract(TCommandParameter* AItem);
  void Clear() { FObjects.Clear(); }

  // Clear, then add every parameter of AList in order, with AList's flags when
  // ACopyOwnership is set (the source keeps its flags), else with this list's default.
  void Assign(const TCommandParameterList& AList, bool ACopyOwnership);
  // Appends the source's entries with their flags and empties the source; ownership moves.
  void MoveRangeFrom(TCommandParameterList& ASourceList);
  // True when some entry is SameAs the parameter.
  bool HasSameItem(const TCommandParameter* ACommandParameter) const;
  // The parameters' texts concatenated, the whole trimmed.
  std::string AsText() const;
  // Keeps the first of every set of parameters that are SameAs each other and
  // deletes the later ones (freeing owned ones).
  void RemoveDuplicates();

private:
  TCommandParameterWithOwnedFlagList FObjects;
  bool FDefaultOwned = false;
};

// One entry of the grouping done by duplicate removal.
class TCommandParameterInfo : public TObject {
public:
  TCommandParameterInfo(int AIndexInParameterList, TCommandParameter* ACommandParameter)
      : FIndexInParameterList(AIndexInParameterList), FCommandParameter(ACommandParameter) {}
  std::string ClassName() const override { return "TCommandParameterInfo"; }
  int IndexInParameterList() const { return FIndexInParameterList; }
  TCommandParameter* CommandParameter() const { return FCommandParameter; }

private:
  std::int32_t FIndexInParameterList = 0;
  TCommandParameter* FCommandParameter = nullptr;
};

// ===========================================================================
// Patterns

class TQvxCommand;

// The handler of a pattern: target, parameters, output (already initialised as
// successful when the handler runs).
using TCommandClassMethod = Method<void(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput)>;
// The same with APredictionOnly: true asks only whether the call may succeed.
using TCommandClassMethodWithPrediction =
    Method<void(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly)>;
// Told of a command about to be run on a target with its parameters (the
// explorer runs commands on many objects through one).
using TCommandExecuteEvent = Method<void(TQvxCommand* ACommand, TObject* ATarget, TCommandParameterList* AParameters)>;

// One form of a command: the sequence of parameter classes it accepts. Every
// class a pattern is given is asked for its CheckDefinition, so a kind defined
// in a way matching cannot serve is refused when the pattern is made.
class TQvxParameterPattern : public TObject {
public:
  TQvxParameterPattern();
  explicit TQvxParameterPattern(TCommandParameterClassRef AExpectedParameterClass);
  // Takes the list over (an empty list when none is given).
  explicit TQvxParameterPattern(std::unique_ptr<TCommandParameterClassList> AExpectedParameterClasses);
  explicit TQvxParameterPattern(std::initializer_list<TCommandParameterClassRef> AExpectedParameterClasses);
  explicit TQvxParameterPattern(std::span<const TCommandParameterClassRef> AExpectedParameterClasses);
  TQvxParameterPattern(const TQvxParameterPattern&) = delete;
  TQvxParameterPattern& operator=(const TQvxParameterPattern&) = delete;
  ~TQvxParameterPattern() override = default;

  std::string ClassName() const override { return "TQvxParameterPattern"; }

  // Replaces this pattern's classes with a copy of the source's.
  virtual void CopyExpectedParameterClassesFrom(const TQvxParameterPattern& ASourceParameterPattern);
  // Replaces the target's classes with a copy of this pattern's.
  void CopyExpectedParameterClassesTo(TCommandParameterClassList& ATargetList) const;
  // Inserts the classes at AIndex, keeping their order.
  void InsertParameterClasses(int AIndex, std::span<const TCommandParameterClassRef> AClasses);
  const TCommandParameterClassList& ExpectedParameterClasses() const { return *FExpectedParameterClasses; }

  // The classes' type names separated by blanks; "<no parameters>" (translated) without classes.
  virtual std::string AsText() const;
  // The classes' user type names separated by blanks; "no parameters" (translated)
  // without classes. The completion and the interpreter's "Expected:" text show it.
  std::string AsUserText() const;
  // ECommandError "Command Pattern Execute called for an unsupported parameter
  // set!" when the parameters do not match; otherwise the output is made successful.
  virtual bool Execute(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  // The output made successful; true.
  virtual bool PredictExecuteMaySucceed(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  // A missing or empty list matches exactly a pattern without classes; otherwise
  // every class must match and every parameter be consumed.
  virtual bool Matches(const TCommandParameterList* ACommandParameterList, int& ANrParametersMatched) const;
  bool Matches(const TCommandParameterList* ACommandParameterList) const {
    int matched = 0;
    return Matches(ACommandParameterList, matched);
  }
  // Equal counts and each parameter exactly of the expected class (no descendants).
  bool MatchesExactly(const TCommandParameterList* ACommandParameterList) const;

private:
  std::unique_ptr<TCommandParameterClassList> FExpectedParameterClasses;
};

// A pattern bound to a handler.
class TPatternClassMethod : public TQvxParameterPattern {
public:
  explicit TPatternClassMethod(TCommandClassMethod ARunner);
  explicit TPatternClassMethod(TCommandClassMethodWithPrediction ARunner);
  TPatternClassMethod(TCommandParameterClassRef AExpectedParameterClass, TCommandClassMethod ARunner);
  TPatternClassMethod(TCommandParameterClassRef AExpectedParameterClass, TCommandClassMethodWithPrediction ARunner);
  TPatternClassMethod(std::unique_ptr<TCommandParameterClassList> AExpectedParameterClasses,
                      TCommandClassMethod ARunner);
  TPatternClassMethod(std::unique_ptr<TCommandParameterClassList> AExpectedParameterClasses,
                      TCommandClassMethodWithPrediction ARunner);
  TPatternClassMethod(std::span<const TCommandParameterClassRef> AExpectedParameterClasses,
                      TCommandClassMethod ARunner);
  TPatternClassMethod(std::span<const TCommandParameterClassRef> AExpectedParameterClasses,
                      TCommandClassMethodWithPrediction ARunner);

  std::string ClassName() const override { return "TPatternClassMethod"; }

  // The inherited check, then the runner; true when the output has no error.
  bool Execute(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput) override;
  // The output made successful; then the prediction runner (when there is one)
  // with APredictionOnly true; true when the output has no error.
  bool PredictExecuteMaySucceed(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput) override;

  const TCommandClassMethod& Runner() const { return FRunner; }
  const TCommandClassMethodWithPrediction& RunnerWithPrediction() const { return FRunnerWithPrediction; }

private:
  void setRunner(TCommandClassMethod ARunner) { FRunner = std::move(ARunner); }
  void setRunner(TCommandClassMethodWithPrediction ARunner);
  // The plain runner of a pattern made with a prediction runner.
  void RunWithoutPrediction(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

  TCommandClassMethod FRunner;
  TCommandClassMethodWithPrediction FRunnerWithPrediction;
};

// An owning list of patterns.
class TQvxParameterPatternList : public TObjectList<TQvxParameterPattern> {
public:
  explicit TQvxParameterPatternList(bool AOwnsObjects = true) : TObjectList(AOwnsObjects) {}
};

// ===========================================================================
// Commands

// A text command: a name, an optional caption and short name, and the parameter
// patterns it accepts.
class TQvxCommand : public TObject {
public:
  // From a command-name record: its Name, Caption and ShortName.
  explicit TQvxCommand(const TCommandName& ANameStruct);
  // The name as given; the caption when it is not blank, else empty; the short name trimmed.
  TQvxCommand(const std::string& AName, const std::string& ACaption, const std::string& AShortName);
  TQvxCommand(const TQvxCommand&) = delete;
  TQvxCommand& operator=(const TQvxCommand&) = delete;
  ~TQvxCommand() override = default;

  std::string ClassName() const override { return "TQvxCommand"; }
  // The command's class, for Assign's class check.
  static const ClassInfo& StaticClassType();
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }

  const std::string& Caption() const { return FCaption; }
  const std::string& Name() const { return FName; }
  const std::string& ShortName() const { return FShortName; }

  virtual TQvxParameterPattern* GetSupportedPattern(int AIndex) const = 0;
  virtual int GetSupportedPatternCount() const = 0;
  int SupportedPatternCount() const { return GetSupportedPatternCount(); }

  // Copies caption, name and short name.
  virtual void Assign(const TQvxCommand& ASourceCommand);

  // Runs the only pattern that the parameters match. With no or several matching
  // patterns the output reports cecZeroPatternMatches or
  // cecMultiplePatternMatches and the result is false. AOutput is made when the
  // caller passes none (the caller owns it then).
  virtual bool Execute(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  bool Execute(TObject* ATarget, TCommandParameterList* AParameters, std::unique_ptr<TCommandOutput>& AOutput);
  // The same, asking the pattern only whether it may succeed.
  virtual bool PredictExecuteMaySucceed(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  bool PredictExecuteMaySucceed(TObject* ATarget, TCommandParameterList* AParameters,
                                std::unique_ptr<TCommandOutput>& AOutput);
  // With a temporary output.
  virtual bool PredictExecuteMaySucceed(TObject* ATarget, TCommandParameterList* AParameters);

  // The name trimmed and ASCII lower-cased equals the name, else the short name
  // (no abbreviations; a blank short name matches a blank name).
  virtual bool Matches(const std::string& AName) const;
  virtual bool HasPatternThatMatches(const TCommandParameterList* ACommandParameterList) const;
  bool HasPatternThatMatchesExactly(const TCommandParameterList* ACommandParameterList) const;

  // The only matching pattern, or null with AErrorCode cecZeroPatternMatches or
  // cecMultiplePatternMatches.
  TQvxParameterPattern* FindMatchingPattern(const TCommandParameterList* AParameters,
                                            TCommandErrorCode& AErrorCode) const;

  // Makes a command of class C; commands that build their patterns after
  // construction (TCommandStandalone) must be made this way.
  template <class C, class... A>
  static std::unique_ptr<C> New(A&&... AArgs);

protected:
  // Runs once the most derived constructor is done (through New).
  virtual void AfterConstruction() {}

  // Prepares AOutput as an error and answers the only matching pattern; without
  // one the output carries the reason and the answer is null.
  TQvxParameterPattern* PatternToRun(const TCommandParameterList* AParameters, TCommandOutput& AOutput) const;

  std::string FCaption;
  std::string FName;
  std::string FShortName;
};

// Declares the class reference of a command class at the head of its body (used
// by Assign's class check):
//   class TShowCommand : public TCommandStandalone {
//     QVX_COMMAND_CLASS(TShowCommand, TCommandStandalone)
//     ...
#define QVX_COMMAND_CLASS(Class, Parent) QVX_CLASS_REFERENCE(Class, Parent)

// A command that owns its patterns.
class TQvxCommandWithInternalPatterns : public TQvxCommand {
public:
  explicit TQvxCommandWithInternalPatterns(const TCommandName& ANameStruct);
  TQvxCommandWithInternalPatterns(const std::string& AName, const std::string& ACaption, const std::string& AShortName);

  std::string ClassName() const override { return "TQvxCommandWithInternalPatterns"; }
  static const ClassInfo& StaticClassType();
  const ClassInfo& ClassType() const override { return StaticClassType(); }

  TQvxParameterPattern* GetSupportedPattern(int AIndex) const override { return FSupportedPatterns->Items(AIndex); }
  int GetSupportedPatternCount() const override { return FSupportedPatterns ? FSupportedPatterns->Count() : 0; }

  // The names; then, when the source is of this command's class or a descendant,
  // a copy of each source pattern's classes as a plain pattern without handler
  // (executing it only reports success). Exception "Cannot assign %s to %s!" otherwise.
  void Assign(const TQvxCommand& ASourceCommand) override;

protected:
  std::unique_ptr<TQvxParameterPatternList> FSupportedPatterns;
};

// A command that defines its own patterns in InitializePatterns. Subclasses
// forward the construction key, so that they are made only through
// TQvxCommand::New, which runs InitializePatterns on the finished object:
//   class TShowCommand : public TCommandStandalone {
//   public:
//     explicit TShowCommand(TConstructKey AKey) : TCommandStandalone(AKey, "show", "", "") {}
//   protected:
//     void InitializePatterns() override { FSupportedPatterns->Add(new TQvxParameterPattern()); }
//   };
//   auto command = TQvxCommand::New<TShowCommand>();
class TCommandStandalone : public TQvxCommandWithInternalPatterns {
public:
  class TConstructKey {
    TConstructKey() = default;
    friend class TQvxCommand;
  };

  TCommandStandalone(TConstructKey AKey, const TCommandName& ANameStruct);
  TCommandStandalone(TConstructKey AKey, const std::string& AName, const std::string& ACaption,
                     const std::string& AShortName);

  std::string ClassName() const override { return "TCommandStandalone"; }
  static const ClassInfo& StaticClassType();
  const ClassInfo& ClassType() const override { return StaticClassType(); }

protected:
  // Fills FSupportedPatterns.
  virtual void InitializePatterns() = 0;
  void AfterConstruction() override;
};

// A command whose patterns are handed in from outside.
class TCommandExternal : public TQvxCommandWithInternalPatterns {
public:
  using TQvxCommandWithInternalPatterns::TQvxCommandWithInternalPatterns;

  std::string ClassName() const override { return "TCommandExternal"; }
  static const ClassInfo& StaticClassType();
  const ClassInfo& ClassType() const override { return StaticClassType(); }

  // Appends the pattern (owned from then on); returns its index.
  int AddPattern(std::unique_ptr<TQvxParameterPattern> APattern);
};

template <class C, class... A>
std::unique_ptr<C> TQvxCommand::New(A&&... AArgs) {
  std::unique_ptr<C> command;
  if constexpr (std::is_base_of_v<TCommandStandalone, C>)
    command.reset(new C(TCommandStandalone::TConstructKey{}, std::forward<A>(AArgs)...));
  else command.reset(new C(std::forward<A>(AArgs)...));
  static_cast<TQvxCommand*>(command.get())->AfterConstruction();
  return command;
}

// Commands found by name through a cache of lookups (misses included). A command
// whose name a command of the list already answers to is refused (ECommandError),
// unless duplicate names are allowed; it never enters the list then.
//
// The list takes its own lock around every lookup and change, so lookups (which
// fill the cache) may run on several threads at once.
class TQvxCommandList : public TObject {
public:
  struct TNameCacheItem {
    TQvxCommand* Command = nullptr;
    TCommandErrorCode ErrorCode = cecNoError;
  };

  explicit TQvxCommandList(bool AOwnsObjects, bool AAllowDuplicateNames = false)
      : FOwnsObjects(AOwnsObjects), FAllowDuplicateNames(AAllowDuplicateNames) {}
  TQvxCommandList(const TQvxCommandList&) = delete;
  TQvxCommandList& operator=(const TQvxCommandList&) = delete;
  // Frees the commands when owning.
  ~TQvxCommandList() override;

  std::string ClassName() const override { return "TQvxCommandList"; }

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }
  bool AllowDuplicateNames() const { return FAllowDuplicateNames; }
  void SetAllowDuplicateNames(bool AValue);

  int Count() const;
  // EListError "List index out of bounds (%d)" outside the list.
  TQvxCommand* GetItem(int AIndex) const;
  TQvxCommand* operator[](int AIndex) const { return GetItem(AIndex); }
  int IndexOf(const TQvxCommand* ACommand) const;

  // Appends the command. A clash raises ECommandError "Adding command \"%s\" to
  // command list leads to clash with already existing \"%s\"" before anything
  // changes; an owning list then frees the refused command, a non-owning list
  // leaves it to the caller.
  int Add(TQvxCommand* ACommand);
  void Insert(int AIndex, TQvxCommand* ACommand);
  // Takes the command out without freeing it; null when it is not listed.
  TQvxCommand* Extract(TQvxCommand* ACommand);
  // Removes the command (an owning list frees it); its former index or -1.
  int Remove(TQvxCommand* ACommand);
  void Delete(int AIndex);
  void Clear();

  // The command that answers to the name (exact text looked up in the cache; the
  // commands compare names by Matches). None with cecZeroCommandMatches or
  // cecMultipleCommandMatches when not exactly one answers.
  TQvxCommand* GetByName(const std::string& AName, TCommandErrorCode& AErrorCode) const;
  TQvxCommand* GetByName(const std::string& AName) const {
    TCommandErrorCode code = cecNoError;
    return GetByName(AName, code);
  }
  int GetIndexOfName(const std::string& AName) const;
  // Removes the command GetByName finds and returns its former index (-1: none);
  // an owning list frees it, a non-owning one when ADoFree is set.
  int RemoveByName(const std::string& AName, bool ADoFree);

  // The cache's node count (it is emptied beyond 10000 nodes).
  int NameCacheNodesCount() const;

  std::vector<TQvxCommand*>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TQvxCommand*>::const_iterator end() const { return FItems.end(); }

private:
  TQvxCommand* getByNameLocked(const std::string& AName, TCommandErrorCode& AErrorCode) const;
  void insertLocked(int AIndex, TQvxCommand* ACommand);
  void freeCommand(TQvxCommand* ACommand) const { delete ACommand; }

  std::vector<TQvxCommand*> FItems;
  bool FOwnsObjects = true;
  bool FAllowDuplicateNames = false;
  mutable std::recursive_mutex FLock;
  mutable TRadixTree<TNameCacheItem> _FNameCache;
};

class TQvxCommandUtils {
public:
  // A new list that owns nothing and holds the source's parameters in order.
  static std::unique_ptr<TCommandParameterList> CreateReferenceParameterListFrom(
      const TCommandParameterList& ASourceParameterList);
};

}  // namespace qvx
