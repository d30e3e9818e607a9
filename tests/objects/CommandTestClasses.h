// Parameter classes and a handler object for the tests of commands and accessors.
#pragma once

#include <string>
#include <vector>

#include "runtime/Format.h"
#include "objects/QvxCommands.h"

namespace qvx::test {

// A number: text "<value>".
class TNumberParameter : public TCommandParameter {
  QVX_COMMAND_PARAMETER_CLASS(TNumberParameter, TCommandParameter)
public:
  explicit TNumberParameter(int AValue) : FValue(AValue) {}
  // This name stands for the class in pattern texts. A descendant that defines its own hides it,
  // as TIntegerParameter does with "Integer".
  static std::string GetObjectTypeName(const TCommandParameterClass&) { return "Number"; }
  std::string AsText() const override { return IntToStr(FValue); }
  int Value() const { return FValue; }

private:
  int FValue = 0;
};

// An integer is a number.
class TIntegerParameter : public TNumberParameter {
  QVX_COMMAND_PARAMETER_CLASS(TIntegerParameter, TNumberParameter)
public:
  using TNumberParameter::TNumberParameter;
  static std::string GetObjectTypeName(const TCommandParameterClass&) { return "Integer"; }
};

class TTextParameter : public TCommandParameter {
  QVX_COMMAND_PARAMETER_CLASS(TTextParameter, TCommandParameter)
public:
  explicit TTextParameter(std::string AText) : FText(std::move(AText)) {}
  static std::string GetObjectTypeName(const TCommandParameterClass&) { return "Text"; }
  // The text is returned untouched, blanks included; trimming is left to the list that joins the
  // texts.
  std::string AsText() const override { return FText; }

private:
  std::string FText;
};

// Counts its live instances, so that tests see which parameters were freed.
class TCountedParameter : public TTextParameter {
  QVX_COMMAND_PARAMETER_CLASS(TCountedParameter, TTextParameter)
public:
  explicit TCountedParameter(std::string AText) : TTextParameter(std::move(AText)) { ++Alive; }
  ~TCountedParameter() override { --Alive; }
  // Shared by all instances and not reset between tests, so a test sets it to 0 before it creates
  // its first one.
  static inline int Alive = 0;
};

// Records the calls of its handlers.
class TCommandRecorder : public TObject {
public:
  // Logs the tag and the joined parameter texts: with the tag "second" and the integers 1 and 2
  // the entry is "second:12". A null list leaves the part after the colon empty. The fixed 42 lets
  // a test see that results reach the caller.
  void Run(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
    Calls.push_back(Tag + ":" + (AParameters ? AParameters->AsText() : std::string()));
    LastTarget = ATarget;
    AOutput.AddResultValue(42);
  }
  // Handlers return nothing, so the error code in the output is the way to report a failure.
  void Fail(TObject*, TCommandParameterList*, TCommandOutput& AOutput) {
    Calls.push_back(Tag + ":fail");
    AOutput.ErrorCode = cecExecutionFailed;
  }
  void RunPredicting(TObject*, TCommandParameterList*, TCommandOutput& AOutput, bool APredictionOnly) {
    Calls.push_back(Tag + (APredictionOnly ? ":predict" : ":run"));
    if (APredictionOnly && RefusePrediction) AOutput.ErrorCode = cecInvalidParameters;
  }

  std::string Tag = "r";
  // Affects predictions alone; a real run goes through even when this is set.
  bool RefusePrediction = false;
  std::vector<std::string> Calls;
  TObject* LastTarget = nullptr;
};

}  // namespace qvx::test
