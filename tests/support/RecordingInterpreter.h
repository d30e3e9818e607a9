// A command interpreter for tests of code that edits through commands: it
// writes command texts in a simple form, records every text it was asked to
// build, check and run, answers predictions and runs as told, and runs a
// command by handing its parameters to a test-supplied executor.
//
//   RecordingInterpreter interpreter;
//   interpreter.Executor = [](const std::string& ACommand, const TConstArray& AParams) { ...; return true; };
//   strategy.SetValue(property, 1.5, &interpreter);
//   interpreter.Interpreted   // {"_set Owner.Depth 1500"}
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "core/QvxOLStringConstants.h"
#include "model/QvxInterpreter_Virtual.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx::test {

class RecordingInterpreter : public TQvxInterpreter_Virtual {
public:
  struct Call {
    std::string Command;
    TConstArray Parameters;
  };
  using TExecutor = std::function<bool(const std::string& ACommand, const TConstArray& AParameters)>;

  std::vector<Call> Made;
  std::vector<std::string> Predicted;
  std::vector<std::string> Interpreted;
  bool PredictAnswer = true;
  // Without an executor a run answers InterpretAnswer and changes nothing.
  bool InterpretAnswer = true;
  // What IsInterpreting answers.
  bool Busy = false;
  bool IsInterpreting() const override { return Busy; }
  TExecutor Executor;

  // "_<command>" and each parameter after a blank: a property as
  // "<owner>.<name>", another object by its name, texts quoted, numbers invariant.
  std::string MakeCommandText(const std::string& ACommand, const TConstArray& AParameters) override {
    Made.push_back({ACommand, AParameters});
    std::string text = ACommand.starts_with("_") ? ACommand : "_" + ACommand;
    for (const TVarRec& parameter : AParameters) text += " " + render(parameter);
    FParameters[text] = Made.back();
    return text;
  }
  bool PredictExecuteMaySucceed(const std::string& ACode) override {
    Predicted.push_back(ACode);
    return PredictAnswer;
  }
  // Every set of default objects handed over after the interpreter was made.
  std::vector<std::vector<TQvxObject*>> DefaultObjectSets;
  void SetDefaultObjects(std::span<TQvxObject* const> ADefaultObjects) override {
    DefaultObjectSets.emplace_back(ADefaultObjects.begin(), ADefaultObjects.end());
  }
  bool Interpret(const std::string& ACode) override {
    Interpreted.push_back(ACode);
    if (!Executor) return InterpretAnswer;
    const auto made = FParameters.find(ACode);
    if (made == FParameters.end()) return false;
    return Executor(made->second.Command, made->second.Parameters);
  }

private:
  static std::string render(const TVarRec& AValue) {
    switch (AValue.VType()) {
      case TVarRecKind::vkObject: {
        const TObject* object = AValue.VObject();
        if (const auto* property = dynamic_cast<const TQvxIntrinsicProperty*>(object))
          return property->OwnerName() + "." + property->Name();
        if (const auto* model = dynamic_cast<const TQvxObject*>(object)) return model->Name();
        return object ? object->ClassName() : "nil";
      }
      case TVarRecKind::vkExtended: return FloatToStrFullInvariant(AValue.VExtended());
      case TVarRecKind::vkInteger: return std::to_string(AValue.VInteger());
      case TVarRecKind::vkBoolean: return AValue.VBoolean() ? "True" : "False";
      default: return AValue.IsStringKind() ? QuoteText(AValue.VString()) : "?";
    }
  }

  std::map<std::string, Call> FParameters;
};

}  // namespace qvx::test
