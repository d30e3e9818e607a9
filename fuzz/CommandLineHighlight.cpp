// A command (user text) through the highlighting of both editor families: the
// rich-edit ranges (0-based UTF-16 units, before and after Optimize) and the
// Scintilla ranges (1-based UTF-16 units) with their byte runs. Whatever the
// bytes, every range lies inside the command in its unit, the byte runs are in
// order, without overlap and inside the line, and the only error is the
// malformed-UTF-8 one, after which the editor shows the line unstyled. The
// caret conversions between bytes, UTF-16 units and characters agree.
#include <string>
#include <string_view>

#include "commands/CommandsInit.h"
#include "fuzz/support/FuzzSupport.h"
#include "runtime/Exceptions.h"
#include "runtime/Utf.h"
#include "ui/commandline/CommandLineHighlighting.h"
#include "ui/commandline/CommandLinePositions.h"

namespace command_line_highlight_fuzz {

using namespace qvx;

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

void CheckRichEdit(const std::string& ALine, std::int32_t AErrorPos, bool ASuccessful) {
  const auto length = static_cast<std::int32_t>(Utf16Length(ALine));
  THighlightOptionsList list = BuildRichEditHighlights(ALine, ASuccessful, AErrorPos);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < list.Count(); ++i) {
      const auto& range = list.Items(i);
      Check(range.StartPos() >= 0 && range.StartPos() <= length);
      Check(range.EndPos() >= 0 && range.EndPos() <= length);
    }
    list.Optimize();
  }
}

void CheckScintilla(const std::string& ALine, std::int32_t AErrorPos) {
  const auto length = static_cast<std::int32_t>(Utf16Length(ALine));
  const THighlightOptionsList list = BuildScintillaHighlights(ALine, AErrorPos, ScintillaTokenStyles());
  for (int i = 0; i < list.Count(); ++i) {
    const auto& range = list.Items(i);
    Check(range.StartPos() >= 1 && range.StartPos() <= range.EndPos() && range.EndPos() <= length);
  }
  try {
    std::size_t end = 0;
    for (const TScintillaStyleRun& run : ScintillaStyleRuns(ALine, list)) {
      Check(run.Start >= end && run.Length > 0 && run.Start + run.Length <= ALine.size());
      end = run.Start + run.Length;
    }
  } catch (const EEncodingError&) {
    Check(!IsValidUtf8(ALine));
  }
}

void CheckPositions(const std::string& ALine) {
  const auto bytes = static_cast<std::int64_t>(ALine.size());
  for (std::int64_t pos : {std::int64_t{0}, bytes / 2, bytes, bytes + 3}) {
    const std::int32_t characters = CharactersBeforePosition(ALine, pos, cpuUtf8Bytes);
    Check(characters >= 0 && characters <= TextLengthIn(ALine, cpuCharacters));
    const std::int64_t units = ConvertPosition(ALine, pos, cpuUtf8Bytes, cpuUtf16Units);
    Check(CharactersBeforePosition(ALine, units, cpuUtf16Units) == characters);
  }
}

}  // namespace command_line_highlight_fuzz

QVX_FUZZ_TARGET(CommandLineHighlight, AData, ASize) {
  using namespace command_line_highlight_fuzz;
  qvx::fuzz::InitializeOnce([] { qvx::initializeCommands(); });
  if (ASize > 4096) return 0;
  // The first byte chooses the error position and the success of the command.
  const std::int32_t errorPos = ASize > 0 ? static_cast<std::int32_t>(AData[0] % 40) - 2 : 0;
  const bool successful = ASize > 0 && (AData[0] & 0x80) == 0;
  const std::string line(reinterpret_cast<const char*>(AData), ASize);
  CheckRichEdit(line, errorPos, successful);
  CheckScintilla(line, errorPos);
  CheckPositions(line);
  return 0;
}
