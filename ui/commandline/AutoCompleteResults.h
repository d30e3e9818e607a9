// What one autocompletion request produces: the line cut around the word being
// completed (LeftText + the chosen match + RightText), the typed part of that
// word, and the matches with their information texts, in the order shown; and
// the candidates a search starts from (name to information text, kept in the
// order they were added; names compared exactly).
#pragma once

#include <string>
#include <vector>

#include "runtime/Dictionary.h"

namespace qvx {

using TAutoCompleteCandidates = TDictionary<std::string, std::string>;

struct TAutoCompleteResults {
  // The caret stands right after the last character of the word at the caret.
  bool IsCaretAtEndOfToken = false;
  std::string LeftText;
  // The part of the word already typed.
  std::string FixedText;
  // The completion shown in the line after the typed part.
  std::string InlineText;
  std::string RightText;
  std::vector<std::string> Matches;
  std::vector<std::string> Infos;

  int Count() const { return static_cast<int>(Matches.size()); }
  // Empties the four texts and both lists; IsCaretAtEndOfToken stays.
  void Clear();
  // The common continuation of the matches, when part of the line is selected
  // or the caret ends the typed word; empty otherwise.
  void ExtractInlineText(bool APartSelected);
};

// The continuation that every candidate shares after the typed word: the
// candidates' common prefix (letters compared ignoring ASCII case, the first
// candidate's characters kept) without the word's length; empty when it is
// no longer than the word.
std::string ExtractInline(const std::string& AInputWord, const std::vector<std::string>& ACandidates);

}  // namespace qvx
