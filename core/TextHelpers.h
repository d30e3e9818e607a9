// Text helpers shared by many units: the stored-text conversions of the block
// files (UTF-7 with a UTF-8 and ANSI fallback, and a length limit counted in
// stored bytes), texts of argument-list values, joining and splitting, a
// natural-sort key, an identifier maker, an ISO-like date-time text and prefix and
// suffix tests.
//
// Texts are UTF-8; "bytes" are 8-bit strings held in std::string. Where a length
// is counted in characters, a character is a UTF-16 unit, as the stored forms count.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/VarRec.h"

namespace qvx {

using TWideStringArray = std::vector<std::string>;

// --- Stored-text conversions -------------------------------------------------

// UTF-7 (RFC 2152) of the text's UTF-16 units. Letters, digits, ' , - . / : ? and
// blank, tab, CR, LF are written directly, as are the optional direct characters
// ! " # $ % & * ; < = > @ [ ] ^ _ ` { | }; "+" becomes "+-"; every other unit
// goes into a base64 shift sequence.
std::string WideToUTF7(std::string_view text);
// Decodes UTF-7 bytes; raises Exception "Invalid UTF7" once the whole input is
// read if any of it was invalid (a byte above 127, an empty shift sequence other
// than "+-", or non-zero bits left at the end of a shift sequence).
std::string UTF7ToWide(std::string_view bytes);
// The bytes as UTF-8; when they are not valid UTF-8, are empty, or hold U+FFFD,
// the bytes read in the ANSI code page instead.
std::string DecodeUTF8OrAnsi(std::string_view bytes);
// UTF7ToWide; when that fails, DecodeUTF8OrAnsi.
std::string DecodeStoredText(std::string_view bytes);

using TTextEncoder = std::function<std::string(std::string_view)>;
// The encoding of the longest prefix of `text` that is at most `maxLength` UTF-16
// units long and whose encoding takes at most `maxLength` bytes. A prefix never
// ends inside a surrogate pair. Empty for an empty text or a limit below 1.
std::string EncodeWithinLength(std::string_view text, int maxLength, const TTextEncoder& encoder);
std::string WideToUTF7WithinLength(std::string_view text, int maxLength);

// --- Value texts, joining and splitting -----------------------------------------

// The text of one argument-list element by its kind: integers in decimal,
// Booleans "True"/"False", characters and texts as they are, floats through
// FloatToStrInvariant, pointers "Pointer(%p)", interfaces "Interface(%p)", objects
// their ToString ("nil" for none), classes their name, currency in the user's
// settings. Raises EConvertError "VarRecToString: unknown VType encountered!" for
// any other kind.
std::string VarRecToString(const TVarRec& value);

// VarRecToString of the value's argument-list form.
template <class T>
std::string ValueToText(const T& value) {
  return VarRecToString(TVarRec(value));
}

// The elements' texts in order; the separator goes before an element only when it
// is not empty and the text so far is not empty.
std::string JoinVarRecs(std::string_view separator, std::span<const TVarRec> values);
std::string JoinVarRecs(std::string_view separator, std::initializer_list<TVarRec> values);
// The elements' texts with the separator between every two.
std::string ArrayToWStr(std::span<const TVarRec> values, std::string_view separator);
// Each value by FloatToStrInvariant, separated; empty for no values.
std::string JoinFloats(std::string_view separator, std::span<const double> values);
std::string JoinFloats(std::string_view separator, std::initializer_list<double> values);

// When the text is not empty and at least as long as `tail` (in UTF-16 units),
// deletes its last length(tail) units without comparing them with `tail`.
void DeleteTrailingText(std::string& text, std::string_view tail);
// The text without the suffix when it ends with it (ASCII case-insensitive);
// unchanged when the suffix is empty, longer than the text or not at its end.
std::string RemoveSuffixText(std::string_view suffix, std::string_view text);
// True when the text begins with the prefix (ASCII case-insensitive); false when
// either is empty or the prefix is longer.
bool TextStartsWith(std::string_view text, std::string_view prefix);
// 1-based byte position of the first blank or tab; 0 when there is none.
int FindFirstWhitespace(std::string_view text);
// The words of the text between blanks and tabs (runs give no empty words), each
// trimmed of blanks and control characters.
TWideStringArray SplitAtWhitespace(std::string_view text);
// "total displacement" -> "TotalDisplacement", "phase-2 step" -> "Phase2Step":
// "-" counts as a blank, words are split at blanks and control characters, and
// each word's first character is upper-cased when it is an ASCII letter. Double
// quotes are ordinary characters.
std::string TextToUpperCamelCase(std::string_view text);
// "soil element" -> "SoilElement", "embedded-beam row" -> "EmbeddedBeamRow": "-"
// counts as a blank, words are split at blanks only and trimmed of blanks and
// control characters, empty words are dropped, and each word's first character
// is upper-cased when it is a lower-case ASCII letter.
std::string TextToPascalCase(std::string_view text);
// The text with every run of ASCII digits shorter than 15 left-padded with "0"
// to 15 characters, so that "Phase 2" sorts before "Phase 10".
std::string NaturalSortKey(std::string_view text);
// Below 1: "hh:nn:ss.zzz"; from 1 on: "yyyy-mm-ddThh:nn:ss.zzz". The separators
// are always "-", "T" and ":", whatever the user's settings. Raises EConvertError
// for a value outside the range of dates (NaN and infinities included).
std::string DateTimeToIsoText(TDateTime value);

// A string list's delimited text, by the run-time library's rules without
// strict delimiting: items joined by the delimiter; an item holding a control
// character or blank, the quote or the delimiter is quoted, inner quotes
// doubled; a single empty item is written as two quotes.
std::string GetDelimitedText(std::span<const std::string> items, char delimiter, char quote = '"');
// The items of such a text: blanks and control characters around items are
// skipped and also separate items; a quoted item runs to its closing quote
// (doubled quotes are one; without a closing quote, to the end); a delimiter at
// the very end adds an empty item.
std::vector<std::string> SetDelimitedText(std::string_view text, char delimiter, char quote = '"');

}  // namespace qvx
