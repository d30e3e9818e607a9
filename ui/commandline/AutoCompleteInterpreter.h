// What is being typed at the caret of a command line: the name of a command,
// the global name of an object, or a member of one object, and how much of that
// word is typed. The text in front of the caret is tokenized and its expression
// tree walked; the word's place in the whole line tells what a chosen
// completion replaces.
//
//   TAutoCompleteInterpreter interpreter(&environment);
//   auto data = interpreter.CreateAutoCompleteData("echo Ph", 7);   // an object search, Input "Ph"
//   interpreter.UpdateResults("echo Phase_1", data->Input, 7, &results);   // LeftText "echo ", RightText ""
//
// Caret positions count characters in front of the caret (0 to the length of
// the line); the tokenizer's positions count UTF-16 units and are converted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Exceptions.h"

namespace qvx {

class TInterpreterEnvironment;
class TQvxObservableObject;
class TQvxObject;
class TObject;
class TQvxTokenizer;
class TQvxTokenExpressionAtom;
class TQvxTokenExpressionMultiple;
struct TAutoCompleteResults;

// An atom of a kind the analysis does not know.
QVX_DECLARE_EXCEPTION(EAutoCompleteInterpreterError, Exception);

class TAutoCompleteSearchData {
public:
  explicit TAutoCompleteSearchData(std::string AInput) : Input(std::move(AInput)) {}
  virtual ~TAutoCompleteSearchData() = default;
  std::string Input;
};

class TAutoCompleteCommandSearchData : public TAutoCompleteSearchData {
public:
  using TAutoCompleteSearchData::TAutoCompleteSearchData;
};

class TAutoCompleteObjectSearchData : public TAutoCompleteSearchData {
public:
  using TAutoCompleteSearchData::TAutoCompleteSearchData;
};

class TAutoCompleteSubObjectSearchData : public TAutoCompleteSearchData {
public:
  TAutoCompleteSubObjectSearchData(std::string AInput, TQvxObservableObject* AParentObject)
      : TAutoCompleteSearchData(std::move(AInput)), ParentObject(AParentObject) {}
  TQvxObservableObject* ParentObject = nullptr;  // not owned
};

class TAutoCompleteInterpreter {
public:
  explicit TAutoCompleteInterpreter(TInterpreterEnvironment* AEnvironment) : FEnvironment(AEnvironment) {}

  // None when nothing can be completed at the caret. Raises
  // EAutoCompleteInterpreterError "Expected %s, but found %s" for an atom of an
  // unknown kind.
  std::unique_ptr<TAutoCompleteSearchData> CreateAutoCompleteData(const std::string& AText, std::int32_t ACaret);
  // Fills IsCaretAtEndOfToken, FixedText, LeftText and RightText; nothing
  // without results. Called after CreateAutoCompleteData gave search data.
  void UpdateResults(const std::string& AText, const std::string& ASearchInput, std::int32_t ACaret,
                     TAutoCompleteResults* AResults) const;

  TInterpreterEnvironment* Environment() const { return FEnvironment; }
  // The last tokenizer error met (the message stays after later calls).
  const std::string& ErrorMessage() const { return FErrorMessage; }
  std::int32_t ErrorPos() const { return FErrorPos; }

private:
  struct TAnalysis;

  TInterpreterEnvironment* FEnvironment = nullptr;
  std::string FErrorMessage;
  std::int32_t FErrorPos = 0;
};

}  // namespace qvx
