// The lines of a command line that the program's main window answers itself
// rather than the interpreter: those whose first word begins with a prefix the
// window routes ("activeproject.addmodelview"). The window says which prefixes
// it routes and which words may follow each; the command line completes such a
// first word from those words and runs the line through the window.
//
//   TWindowCommands commands{run, wordsAfter};
//   TAutoCompleteResults results;
//   CompleteWindowCommandLine("activeproject.add", 17, 17, 17, commands, results);   // addmodelview, ...
//   std::string message;
//   if (IsWindowCommandLine(line, commands) && !RunWindowCommandLine(line, commands, message)) ...
//   OfferWindowPrefixes("act", 3, 3, 3, commands, results);   // adds activeproject
//
// The prefixes and the words are compared in any letter case; matches are
// offered in lower case, as the user types them, a word that leads to further
// words ("activeview.") without its ".".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

struct TAutoCompleteResults;

struct TWindowCommands {
  // The window's answer to the line: "" when it was done, otherwise why not.
  std::function<std::string(const std::string& ALine)> Run;
  // The words that may follow the prefix (a text that ends with "."); none
  // when the window does not route it. After "" the prefixes it routes.
  std::function<std::vector<std::string>(std::string_view APrefix)> WordsAfter;
};

// True when the first word's part up to and including its first "." is a
// prefix the window routes (false without a window).
bool IsWindowCommandLine(std::string_view ALine, const TWindowCommands& ACommands);

// Runs the line through the window: true when it was done. False with
// AMessage the reason: for a command the window does not know, the words that
// may follow the prefix in front of it; for any other answer the answer; for an
// error raised on the way its message.
bool RunWindowCommandLine(const std::string& ALine, const TWindowCommands& ACommands, std::string& AMessage);

// Completes a window line at the caret (characters in front of it; the
// selection's bounds are only compared): the words that may follow the last "."
// in front of the caret and begin with what is typed after it, with the line
// cut around that part of the first word. False, the results untouched, for a
// line that is no window line; true otherwise, without matches when the caret
// stands beyond the first word or in its first part.
bool CompleteWindowCommandLine(const std::string& AText, std::int32_t ACaret, std::int32_t ASelStart,
                               std::int32_t ASelEnd, const TWindowCommands& ACommands, TAutoCompleteResults& AResults);

// While a line's first word is typed (no "." in front of the caret yet): adds
// the prefixes the window routes that begin with the typed part to the other
// completions of that word (without their "."; the user types it next), and
// the inline text becomes what every match that begins with the typed part
// shares. Nothing when the results complete another word or nothing is typed.
void OfferWindowPrefixes(const std::string& AText, std::int32_t ACaret, std::int32_t ASelStart, std::int32_t ASelEnd,
                         const TWindowCommands& ACommands, TAutoCompleteResults& AResults);

}  // namespace qvx
