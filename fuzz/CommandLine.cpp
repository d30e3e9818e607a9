// A command line (user text): tokenized with the program's keywords and with
// none, and each token list built into its expression tree. Whatever the bytes,
// tokens lie in text order inside the line with positions that agree with its
// UTF-16 form, an error lies after them, and the tree holds only those tokens,
// in text order, with every error at one of them.
#include <string>
#include <string_view>

#include "commands/QvxTokenExpressionTool.h"
#include "commands/QvxTokenizer.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/CalcModelInit.h"
#include "runtime/Utf.h"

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
    Check(token.TextOffset() >= byteEnd && token.TextLength() > 0 && token.TextOffset() + token.TextLength() <= text.size());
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

}  // namespace command_line_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeCalcModel(); });
  const std::string line(reinterpret_cast<const char*>(AData), ASize);
  const TReservedWordList noKeywords;
  for (const TReservedWordList* words : {static_cast<const TReservedWordList*>(nullptr), &noKeywords}) {
    const TQvxTokenizer tokenizer(line, words);
    command_line_fuzz::CheckTokens(tokenizer);
    command_line_fuzz::CheckTree(tokenizer);
  }
  return 0;
}
