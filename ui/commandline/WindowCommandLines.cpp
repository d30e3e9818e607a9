/*
 * Recognises, runs and completes command lines whose first word starts with a prefix the window
 * routes. Every function cuts the line with FirstWordOf and asks the window for words through
 * WordsAfter, so no list of commands is kept here. Positions inside the functions are byte
 * offsets, while carets arrive as character counts and are converted first.
 * CompleteWindowCommandLine fills the results for a dotted first word; OfferWindowPrefixes adds to
 * results that may already hold matches for a word without a dot.
 */
#include "ui/commandline/WindowCommandLines.h"

#include <algorithm>
#include <exception>

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "ui/commandline/AutoCompleteResults.h"
#include "ui/commandline/CommandLinePositions.h"

namespace qvx {

namespace window_command_lines {

// The cast keeps bytes from 0x80 up, which occur in UTF-8 letters, from turning negative and
// counting as blanks where char is signed. Control characters such as tab are blanks too.
bool IsBlank(char AChar) { return static_cast<unsigned char>(AChar) <= ' '; }

// Where the first word starts and ends (bytes).
struct TFirstWord {
  std::size_t Start = 0;
  std::size_t End = 0;
};

// End is one past the last byte: "  ab c" gives Start 2 and End 4. For an empty or blank line both
// equal the line's size, so the word is empty.
TFirstWord FirstWordOf(std::string_view ALine) {
  TFirstWord word;
  while (word.Start < ALine.size() && IsBlank(ALine[word.Start])) ++word.Start;
  word.End = word.Start;
  while (word.End < ALine.size() && !IsBlank(ALine[word.End])) ++word.End;
  return word;
}

// A WordsAfter callback that is not set counts as a window that routes nothing, which spares the
// callers the check.
std::vector<std::string> WordsAfter(std::string_view APrefix, const TWindowCommands& ACommands) {
  return ACommands.WordsAfter ? ACommands.WordsAfter(APrefix) : std::vector<std::string>();
}

bool IsUnknownCommandAnswer(std::string_view AAnswer) { return SameTextAscii(AAnswer, "Unknown command"); }

std::string UnknownCommandMessage(std::string_view ALine, const TWindowCommands& ACommands) {
  const TFirstWord word = FirstWordOf(ALine);
  const std::string_view first = ALine.substr(word.Start, word.End - word.Start);
  const std::size_t lastDot = first.rfind('.');
  // The prefix keeps its dot: in "activeproject.foo" the last dot is at 13, so the prefix is the
  // first 14 bytes. A word without a dot gives an empty prefix, which asks for the routed prefixes
  // themselves.
  const std::string_view prefix = first.substr(0, lastDot == std::string_view::npos ? 0 : lastDot + 1);
  std::string known;
  for (const std::string& name : WordsAfter(prefix, ACommands)) {
    if (!known.empty()) known += ", ";
    known += AsciiLowerCase(name);
  }
  if (known.empty()) return Format(TranslateText("Unknown command \"%s\"."), {std::string(first)});
  return Format(TranslateText("Unknown command \"%s\". After \"%s\" come: %s"),
                {std::string(first), AsciiLowerCase(prefix), known});
}

}  // namespace window_command_lines

using namespace window_command_lines;

bool IsWindowCommandLine(std::string_view ALine, const TWindowCommands& ACommands) {
  const TFirstWord word = FirstWordOf(ALine);
  const std::string_view first = ALine.substr(word.Start, word.End - word.Start);
  const std::size_t dot = first.find('.');
  // The first dot decides whether the line belongs to the window, whatever follows it; the last
  // dot matters only for the words to offer. A prefix with no words after it counts as not routed.
  return dot != std::string_view::npos && !WordsAfter(first.substr(0, dot + 1), ACommands).empty();
}

bool RunWindowCommandLine(const std::string& ALine, const TWindowCommands& ACommands, std::string& AMessage) {
  AMessage.clear();
  if (!ACommands.Run) {
    AMessage = UnknownCommandMessage(ALine, ACommands);
    return false;
  }
  std::string answer;
  try {
    // An exception not derived from std::exception is not caught here and reaches the caller.
    answer = ACommands.Run(ALine);
  } catch (const std::exception& AError) {
    AMessage = AError.what();
    return false;
  }
  if (answer.empty()) return true;
  AMessage = IsUnknownCommandAnswer(answer) ? UnknownCommandMessage(ALine, ACommands) : answer;
  return false;
}

bool CompleteWindowCommandLine(const std::string& AText, std::int32_t ACaret, std::int32_t ASelStart,
                               std::int32_t ASelEnd, const TWindowCommands& ACommands, TAutoCompleteResults& AResults) {
  if (!IsWindowCommandLine(AText, ACommands)) return false;
  const TFirstWord word = FirstWordOf(AText);
  // The offsets in word are bytes, so the caret must be converted before it is compared with them.
  const auto caret = static_cast<std::size_t>(PositionOfCharacter(AText, ACaret, cpuUtf8Bytes));
  // True without matches still tells the caller that the line is the window's. The check also
  // guarantees caret >= 1, which the caret - 1 below relies on.
  if (caret <= word.Start || caret > word.End) return true;
  // The search starts in front of the caret, so a dot right behind it is not taken: in
  // "activeproject.add" with the caret at 13 no dot is found and the first part is left alone.
  const std::size_t lastDot = AText.rfind('.', caret - 1);
  if (lastDot == std::string::npos || lastDot < word.Start) return true;
  const std::size_t partStart = lastDot + 1;
  // The part being replaced runs to the next dot or the word's end. In "activeproject.add" with
  // the caret at 15, partStart is 14, partEnd 17 and typed "a"; the "dd" behind the caret falls
  // outside both LeftText and RightText.
  std::size_t partEnd = caret;
  while (partEnd < word.End && AText[partEnd] != '.') ++partEnd;
  const std::string typed = AText.substr(partStart, caret - partStart);
  std::vector<std::string> matches;
  for (const std::string& name :
       WordsAfter(std::string_view(AText).substr(word.Start, partStart - word.Start), ACommands))
    // A word that leads to more words is offered without its ".": the user types it next.
    if (StartsTextAscii(typed, name))
      matches.push_back(AsciiLowerCase(name.ends_with('.') ? name.substr(0, name.size() - 1) : name));
  if (matches.empty()) return true;
  AResults.IsCaretAtEndOfToken = caret == partEnd;
  AResults.LeftText = AText.substr(0, partStart);
  AResults.FixedText = typed;
  AResults.RightText = AText.substr(partEnd);
  // Infos runs parallel to Matches, one empty text each. It must be sized before the move on the
  // next line empties the local list.
  AResults.Infos.assign(matches.size(), std::string());
  AResults.Matches = std::move(matches);
  AResults.ExtractInlineText(ASelStart != ASelEnd);
  return true;
}

void OfferWindowPrefixes(const std::string& AText, std::int32_t ACaret, std::int32_t ASelStart, std::int32_t ASelEnd,
                         const TWindowCommands& ACommands, TAutoCompleteResults& AResults) {
  const TFirstWord word = FirstWordOf(AText);
  const auto caret = static_cast<std::size_t>(PositionOfCharacter(AText, ACaret, cpuUtf8Bytes));
  if (caret <= word.Start || caret > word.End) return;
  // Not empty, since the caret lies beyond word.Start here.
  const std::string typed = AText.substr(word.Start, caret - word.Start);
  if (typed.find('.') != std::string::npos) return;
  const std::string left = AText.substr(0, word.Start);
  // Existing matches belong to one cut of the line. If theirs differs from this one, adding
  // prefixes would mix completions of two different words.
  if (AResults.Count() > 0 && (AResults.LeftText != left || AResults.FixedText != typed)) return;
  const std::size_t before = AResults.Matches.size();
  for (const std::string& prefix : WordsAfter({}, ACommands)) {
    // Lower-casing and dropping the dot come before the search for duplicates, which compares
    // exactly; "ActiveProject." is thus found as an existing "activeproject".
    const std::string offered = AsciiLowerCase(prefix.ends_with('.') ? prefix.substr(0, prefix.size() - 1) : prefix);
    if (StartsTextAscii(typed, offered) &&
        std::find(AResults.Matches.begin(), AResults.Matches.end(), offered) == AResults.Matches.end()) {
      AResults.Matches.push_back(offered);
      AResults.Infos.emplace_back();
    }
  }
  // When no prefix was added, the results keep their texts and inline part as they came.
  if (AResults.Matches.size() == before) return;
  AResults.LeftText = left;
  AResults.FixedText = typed;
  // From here the whole first word is replaced, including what stands behind the caret, for the
  // matches that were there before as well.
  AResults.RightText = AText.substr(word.End);
  AResults.IsCaretAtEndOfToken = caret == word.End;
  std::vector<std::string> beginning;
  // Earlier matches need not begin with the typed part, and one that does not would spoil the
  // shared beginning; they stay in the list but are left out of the inline text.
  for (const std::string& match : AResults.Matches)
    if (StartsTextAscii(typed, match)) beginning.push_back(match);
  AResults.InlineText.clear();
  // With the caret inside the word and no selection the inline text stays empty.
  if (ASelStart != ASelEnd || AResults.IsCaretAtEndOfToken) AResults.InlineText = ExtractInline(typed, beginning);
}

}  // namespace qvx
