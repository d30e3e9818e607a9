// The lexical vocabulary of the text command language (character classes,
// reserved words, quoting, parameter names, command names) and texts the program
// composes in several places: calculation kernel messages, the remote-scripting
// server's status caption and the notice line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

// Character classes, defined on character codes 0 to 255; a code above 255 is an
// identifier character and in no other class. Texts are UTF-8 inside: every byte
// of a multi-byte character is above 127, so testing bytes gives the same answers
// as testing characters.
//   digit        "0" to "9"
//   delimiter    codes 0 to 64, 91 to 96 and 123 to 127 (digits and "_" included)
//   whitespace   tab, line feed, carriage return, blank
//   identifier   ASCII letters, digits, "_" and every code above 127
// (Inline: scanners test every byte of a line.)
constexpr bool IsDigitChar(char32_t C) { return C >= '0' && C <= '9'; }
constexpr bool IsDelimiterChar(char32_t C) { return C <= 64 || (C >= 91 && C <= 96) || (C >= 123 && C <= 127); }
constexpr bool IsWhitespaceChar(char32_t C) { return C == 9 || C == 10 || C == 13 || C == 32; }
constexpr bool IsIdentifierChar(char32_t C) { return !IsDelimiterChar(C) || IsDigitChar(C) || C == '_'; }
// Byte forms for scanning UTF-8 texts.
constexpr bool IsIdentifierChar(char C) {
  return IsIdentifierChar(static_cast<char32_t>(static_cast<unsigned char>(C)));
}
constexpr bool IsDigitChar(char C) { return IsDigitChar(static_cast<char32_t>(static_cast<unsigned char>(C))); }
constexpr bool IsDelimiterChar(char C) { return IsDelimiterChar(static_cast<char32_t>(static_cast<unsigned char>(C))); }
constexpr bool IsWhitespaceChar(char C) {
  return IsWhitespaceChar(static_cast<char32_t>(static_cast<unsigned char>(C)));
}

// Blanks trimmed, ASCII letters lower-cased.
std::string NormalizeKeyword(std::string_view AText);

// A set of words for quick membership tests (the tokenizer asks for every word
// of a command line), compared without ASCII case unless made case-sensitive.
// Lookups allocate nothing.
class TReservedWordList {
public:
  explicit TReservedWordList(std::initializer_list<std::string_view> AWords = {}, bool ACaseSensitive = false);
  void Add(std::string_view AWord);
  bool Contains(std::string_view AWord) const;
  int Count() const { return static_cast<int>(FWords.size()); }
  bool CaseSensitive() const { return FCaseSensitive; }

private:
  std::size_t Hash(std::string_view AWord) const;
  bool Same(std::string_view AStored, std::string_view AWord) const;
  void Place(std::int32_t AIndex);

  bool FCaseSensitive = false;
  std::vector<std::string> FWords;   // lower-cased unless case-sensitive
  std::vector<std::int32_t> FSlots;  // open addressing: indexes into FWords, -1 when free; a power of two long
};

// The reserved-word list: sorted, normalised, process-wide (safe from any thread).
void RegisterReservedKeyword(std::string_view AWord);
void RegisterReservedKeywords(std::span<const std::string_view> AWords);
bool IsReservedKeyword(std::string_view AWord);
// The calling thread's copy of the list, brought up to date by this call, for
// many lookups in a row (look up trimmed words). Changes made later, on any
// thread, reach the copy at the thread's next call.
const TReservedWordList& CurrentReservedKeywords();
// The words in the list, sorted.
std::vector<std::string> GetReservedKeywords();
void ClearReservedKeywords();

// The 52 keywords of the command language, in the interpreter's order.
std::span<const std::string_view> CommandLanguageKeywords();
// Fills the reserved-word list with those keywords. Object names are checked
// against the list, so this runs before the first name check (at core start for now;
// the command interpreter's start takes it over once it exists).
void RegisterCommandInterpreterKeywords();

// The text in the first of ", ', """, ''' that it does not contain; when it contains
// them all, in ''' with every ''' inside turned into '.
std::string QuoteText(std::string_view AText);
// Without its first character when the text has at least two and starts with
// exactly one "_"; otherwise unchanged.
std::string StripLeadingUnderscore(std::string_view AText);

struct TCommandName {
  std::string Name;
  std::string Caption;
  std::string ShortName;
  // True when `ACommandName` equals a non-empty Name or ShortName, ignoring ASCII case.
  bool Matches(std::string_view ACommandName) const;
};

// `AFormat` filled with the parts of `AArgs` split at the first character of
// `ADelimiter` ("|" when empty), as texts. `AFormat` unchanged when `AArgs` is
// empty or the parts cannot fill it (too few, or a placeholder needs a number).
std::string FormatWithDelimitedArgs(std::string_view AFormat, std::string_view AArgs, std::string_view ADelimiter);

// The message of a calculation kernel's result code for a phase, translated, its
// placeholders filled from the "|"-separated `AParams`, with " [Error code: n]" or
// " [Warning code: n]" after it for codes other than -1 and 0.
std::string GetCalculationErrorMessage(int AErrorCode, int APhaseIdentifier, std::string_view AParams);

// The support address named in the internal-error message (code 33); empty: none given.
void SetSupportAddress(std::string AAddress);
std::string GetSupportAddress();

// " --- SERVER ACTIVE on port <port> (SECURED)" ("(UNSECURED)" without a password), translated.
std::string GetServerStatusCaption(int APort, std::string_view APassword);
// The notice line with the year range "first-last" (the single year unless first < last).
std::string GetNoticeText(int AFirstYear, int ALastYear);

}  // namespace qvx
