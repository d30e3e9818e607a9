// A command line (user text): tokenized with the program's keywords and with
// none, and each token list built into its expression tree. Whatever the bytes,
// tokens lie in text order inside the line with positions that agree with its
// UTF-16 form, an error lies after them, and the tree holds only those tokens,
// in text order, with every error at one of them.
//
// The line is then predicted and interpreted over a small model (the target
// obj, two default objects, items, a list and a group, with their accessors;
// every change a command makes is undone after each input): the outcome is a result with an error position
// inside the line, the prediction records nothing, the interpretation exactly
// one entry of all commands, and an exception a command raises is one of the
// program's own. The commands on many objects at once (listifier,
// groupinfogetter, groupmetadatasetter, tabulatehelper) and the user-feature
// accessor take part. Last the bytes are read as a history file: every entry is a
// line of the input that is not blank.
#include <string>
#include <string_view>
#include <vector>

#include "commands/CommandsInit.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "commands/QvxTokenExpressionTool.h"
#include "commands/QvxTokenizer.h"
#include "fuzz/support/FuzzSupport.h"
#include "core/HiddenSettings.h"
#include "runtime/AsciiText.h"
#include "runtime/Streams.h"
#include "runtime/Utf.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/ObservableAccessorsScope.h"
#include "tests/support/PropertyCommandFakes.h"
#include "ui/commandline/SyntacticSugarHelpers.h"
#include "ui/commandline/UserFeatureAccessors.h"

namespace command_line_fuzz {

using namespace qvx;

// Dumps cost the square of the nesting depth; only small trees are dumped.
constexpr int kMaxDumpedTokens = 256;

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

void CheckTokens(const TQvxTokenizer& ATokenizer) {
  const std::string& text = ATokenizer.OriginalText();
  std::int32_t end = 0;
  std::size_t byteEnd = 0;
  for (int i = 0; i < ATokenizer.TokenCount(); ++i) {
    const TQvxToken& token = ATokenizer.GetToken(i);
    Check(token.Data() != nullptr);
    Check(token.OriginalPosition() > end && token.OriginalLength() > 0);
    Check(token.TextOffset() >= byteEnd && token.TextLength() > 0 &&
          token.TextOffset() + token.TextLength() <= text.size());
    Check(ATokenizer.IndexOf(&token) == i && ATokenizer.CaretPosToTokenNr(token.OriginalPosition()) == i);
    end = token.OriginalEnd();
    byteEnd = token.TextOffset() + token.TextLength();
  }
  if (ATokenizer.TokenCount() > 0) {
    // The first and the last token against the plain conversion (all of them would cost too much).
    for (int i : {0, ATokenizer.TokenCount() - 1}) {
      const TQvxToken& token = ATokenizer.GetToken(i);
      Check(static_cast<std::size_t>(token.OriginalPosition()) == ByteOffsetToUtf16Index(text, token.TextOffset()) + 1);
    }
  }
  if (ATokenizer.HasError()) {
    Check(!ATokenizer.ErrorMessage().empty());
    Check(ATokenizer.ErrorPos() > end && static_cast<std::size_t>(ATokenizer.ErrorPos()) <= Utf16Length(text) + 1);
    Check(ATokenizer.ErrorTextOffset() >= byteEnd && ATokenizer.ErrorTextOffset() <= text.size());
  } else {
    Check(ATokenizer.ErrorMessage().empty());
  }
}

void CheckTree(const TQvxTokenizer& ATokenizer) {
  const TQvxTokenExpressionTool tool(ATokenizer);
  for (int i = 0; i < tool.ErrorCount(); ++i)
    Check(tool.GetErrorTokenNr(i) >= 0 && tool.GetErrorTokenNr(i) < ATokenizer.TokenCount());
  const auto& root = tool.RootExpression();
  const auto tokens = root.GetAllTokens();
  Check(static_cast<int>(tokens.size()) <= ATokenizer.TokenCount());
  int previous = -1;
  for (const TQvxToken* token : tokens) {
    const int index = ATokenizer.IndexOf(token);
    Check(index > previous);
    previous = index;
  }
  Check(root.FirstToken() == (tokens.empty() ? nullptr : tokens.front()));
  Check(root.LastToken() == (tokens.empty() ? nullptr : tokens.back()));
  if (ATokenizer.TokenCount() <= kMaxDumpedTokens) Check(!tool.AsText("").empty());
}

// One model for the run (an identifier register is too costly to make per input).
test::InterpreterFixture& Model() {
  static test::InterpreterFixture model;
  return model;
}

void CheckInterpretation(const std::string& ALine) {
  test::InterpreterFixture& model = Model();
  TCommandHistory successful;
  TCommandHistory all;
  TQvxInterpreter interpreter(&model.Manager, model.DefaultObjects(), &successful, &all);
  const auto length = static_cast<std::int32_t>(Utf16Length(ALine));
  std::int32_t position = -2;
  std::string message;
  std::string comments;
  try {
    const bool predicted = interpreter.PredictExecuteMaySucceed(ALine, position, message, comments);
    Check(position >= -1 && position <= length + 1);
    Check(!predicted || position == -1);
  } catch (const Exception&) {
    // A command's own refusal to run on these values.
  }
  Check(all.Count() == 0 && successful.Count() == 0 && test::CommandFixtureCalls().empty());
  try {
    const bool result = interpreter.Interpret(ALine, position, message, comments);
    Check(position >= -1 && position <= length + 1);
    Check(!result || position == -1);
    Check(successful.Count() == (result ? 1 : 0));
  } catch (const Exception&) {}
  Check(all.Count() == 1 && all.GetCommand(0) == ALine);
  Check(!interpreter.Interpreting());
  test::CommandFixtureCalls().clear();
  // Commands change the model only inside undo steps: the next input sees it as it was.
  while (model.Manager.UndoCount() > 0) model.Manager.Undo();
  model.Manager.ClearRevertStacks();
}

void CheckHistoryFile(const std::string& ABytes) {
  TMemoryStream stream;
  stream.Write(ABytes.data(), static_cast<std::int64_t>(ABytes.size()));
  TCommandHistory history;
  try {
    history.AddFromStream(stream);
  } catch (const Exception&) {
    // Bytes that are no text; the lines read before stay.
  }
  for (int i = history.FirstIndex(); i < history.Count(); ++i) {
    const std::string& line = history.GetCommand(i);
    Check(!Trim(line).empty() && line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
    Check(history.GetCommandResult(i) == nullptr);
  }
}

}  // namespace command_line_fuzz

QVX_FUZZ_TARGET(CommandLine, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] {
    initializeCommands();
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
    // For the whole run: the accessors of the model and of its properties.
    static test::ScopedInterpreterFixtureAccessors accessors;
    static test::ScopedObservableAccessors observable;
    static test::ScopedPropertyCommandFakes properties;
    (void)accessors;
    (void)observable;
    (void)properties;
    RegisterSyntacticSugarHelpers();
    RegisterUserFeatureAccessor();
    // The helper objects a project offers, named as there (made after the model, so freed before it).
    test::InterpreterFixture& model = command_line_fuzz::Model();
    static std::vector<QvxPtr<TQvxObject>> helpers;
    model.Manager.LockRevert();
    for (const char* typeName : {"Listifier", "GroupInfoGetter", "GroupMetadataSetter", "TabulateHelper"}) {
      helpers.push_back(TQvxObjectClassRegistry::GetClassByTypeName(typeName)->Create(&model.Manager));
      helpers.back()->SetName(AsciiLowerCase(typeName));
    }
    model.Manager.UnlockRevert();
  });
  const std::string line(reinterpret_cast<const char*>(AData), ASize);
  const TReservedWordList noKeywords;
  for (const TReservedWordList* words : {static_cast<const TReservedWordList*>(nullptr), &noKeywords}) {
    const TQvxTokenizer tokenizer(line, words);
    command_line_fuzz::CheckTokens(tokenizer);
    command_line_fuzz::CheckTree(tokenizer);
  }
  command_line_fuzz::CheckInterpretation(line);
  command_line_fuzz::CheckHistoryFile(line);
  return 0;
}
