/*
 * Converts text between UTF-8, UTF-16, UTF-7 and the ANSI code page and does the small string work
 * around it: formatting and joining mixed values, splitting into words, changing case, building
 * sort keys, and writing and parsing delimited lists. Strings travel as UTF-8, and UTF-16 serves
 * where code units are counted or encoded. The functions keep no state between calls; what the
 * UTF-7 routines share is the constant kUtf7. Stored bytes are decoded in a chain, with UTF-7
 * tried first, then UTF-8, then ANSI.
 */
#include "core/TextHelpers.h"

#include <algorithm>
#include <cstdint>
#include <variant>

#include <fmt/format.h>

#include "core/NumberFormat.h"
#include "runtime/AsciiText.h"
#include "runtime/ClassInfo.h"
#include "runtime/CodePage.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "runtime/Object.h"
#include "runtime/Utf.h"

namespace qvx {

namespace text_helpers {

// A character's position is its base64 value; the encoder indexes this string and MakeUtf7Tables
// inverts it.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The UTF-7 tables, complete at compile time, so that any thread may convert.
struct TUtf7Tables {
  std::int8_t inverse[128] = {};  // base64 value, -1 for other characters
  bool direct[128] = {};          // written as itself (direct and optional direct characters)
};

constexpr TUtf7Tables MakeUtf7Tables() {
  TUtf7Tables t;
  // Zero is the value of "A", so unused entries need -1 to be told apart from it.
  for (auto& v : t.inverse) v = -1;
  for (int i = 0; i < 64; ++i) t.inverse[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
  for (int c = 'A'; c <= 'Z'; ++c) t.direct[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) t.direct[c] = true;
  for (int c = '0'; c <= '9'; ++c) t.direct[c] = true;
  for (char c : std::string_view("',-./:? \t\r\n")) t.direct[static_cast<unsigned char>(c)] = true;
  // "+" is left out because it opens a shift sequence; backslash and "~" are missing too and are
  // written in base64.
  for (char c : std::string_view("!\"#$%&*;<=>@[]^_`{|}")) t.direct[static_cast<unsigned char>(c)] = true;
  return t;
}

inline constexpr TUtf7Tables kUtf7 = MakeUtf7Tables();

// The range test comes first, as it keeps the index inside the 128 entries.
constexpr bool IsBase64(std::uint32_t c) { return c < 128 && kUtf7.inverse[c] >= 0; }
constexpr bool IsDirect(std::uint32_t c) { return c < 128 && kUtf7.direct[c]; }

// Direct characters are copied; the rest is packed as 16-bit units into base64 after a "+". U+00E9
// has the bits 000000 001110 1001, which give "A", "O" and, padded to 100100, "k", so the result
// is "+AOk". A surrogate pair simply takes two units.
std::string EncodeUtf7(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  bool shifted = false;
  std::uint32_t bits = 0;  // pending bits, the low `count` of them valid
  int count = 0;
  // Writes the remaining bits padded with zeros and leaves the shift sequence; the
  // closing "-" is needed only when the next character would read as base64 or as
  // the closing mark itself.
  auto closeShift = [&](std::uint32_t next, bool atEnd) {
    // Fewer than 6 bits wait here, since the loop below takes out each full group, so one
    // character is enough for them.
    if (count > 0) out += kBase64Alphabet[(bits << (6 - count)) & 0x3F];
    bits = 0;
    count = 0;
    shifted = false;
    if (!atEnd && (IsBase64(next) || next == '-')) out += '-';
  };
  for (const char16_t unit : units) {
    const std::uint32_t c = unit;
    if (IsDirect(c)) {
      if (shifted) closeShift(c, false);
      out += static_cast<char>(c);
    } else if (!shifted && c == '+') {
      // Only outside a shift sequence does "+" get this short form; inside one it is packed like
      // other units.
      out += "+-";
    } else {
      if (!shifted) {
        out += '+';
        shifted = true;
      }
      // At most 5 bits are left over from the unit before, so 21 bits are in use at most and the
      // 32-bit value cannot overflow.
      bits = (bits << 16) | c;
      count += 16;
      while (count >= 6) {
        count -= 6;
        out += kBase64Alphabet[(bits >> count) & 0x3F];
      }
      bits &= (1u << count) - 1;
    }
  }
  if (shifted) closeShift(0, true);
  return out;
}

// Decodes all of `bytes`; `valid` tells whether every part of it was valid UTF-7.
std::u16string DecodeUtf7(std::string_view bytes, bool& valid) {
  // Damaged parts are skipped and decoding goes on, so the result holds what could be read even
  // when valid is false.
  std::u16string out;
  out.reserve(bytes.size());
  valid = true;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c > 127) {
      valid = false;
      ++i;
      continue;
    }
    if (c != '+') {
      out += static_cast<char16_t>(c);
      ++i;
      continue;
    }
    ++i;  // the "+" that opens a shift sequence
    const std::size_t start = i;
    std::uint32_t bits = 0;
    int count = 0;
    bool produced = false;
    while (i < bytes.size() && IsBase64(static_cast<unsigned char>(bytes[i]))) {
      bits = (bits << 6) | static_cast<std::uint32_t>(kUtf7.inverse[static_cast<unsigned char>(bytes[i])]);
      count += 6;
      if (count >= 16) {
        count -= 16;
        out += static_cast<char16_t>((bits >> count) & 0xFFFF);
        produced = true;
      }
      // Keeps only the bits not yet used, so that the test after the loop can see whether the
      // padding is zero. "+AOk" carries 18 bits: 16 make U+00E9 and the last 2 are zero.
      bits &= (1u << count) - 1;
      ++i;
    }
    const bool closedByDash = i < bytes.size() && bytes[i] == '-';
    if (i == start && closedByDash) {
      out += u'+';  // "+-"
      ++i;
      continue;
    }
    // A sequence that yields no unit is invalid: in "1+1=2" the "+" is followed by one base64
    // character, just 6 bits, before "=" ends it.
    if (!produced || bits != 0) valid = false;
    // A closing dash is swallowed; another character is left for the next turn of the outer loop.
    if (closedByDash) ++i;
  }
  return out;
}

// The text of a value held in a variant-kind record, whatever its payload.
std::string PayloadText(const TVarRec::Payload& payload) {
  // std::visit needs a matching overload for each payload type. A new object pointer type without
  // its own would still compile and print as a plain pointer, through the conversion to const
  // void*.
  struct Visitor {
    std::string operator()(std::int32_t v) const { return IntToStr(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(char v) const { return AnsiToUtf8(std::string_view(&v, 1)); }
    std::string operator()(double v) const { return FloatToStrInvariant(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(std::int64_t v) const { return IntToStr(v); }
    std::string operator()(const void* v) const { return Format("Pointer(%p)", {v}); }
    std::string operator()(TObject* v) const { return v ? v->ToString() : "nil"; }
    std::string operator()(const ClassInfo* v) const { return v ? v->ClassName() : "nil"; }
    std::string operator()(char16_t v) const { return Utf16ToUtf8(std::u16string_view(&v, 1)); }
  };
  return std::visit(Visitor{}, payload);
}

}  // namespace text_helpers

std::string WideToUTF7(std::string_view text) { return text_helpers::EncodeUtf7(Utf8ToUtf16(text)); }

// All or nothing: one invalid part raises, and the partly decoded text is discarded.
std::string UTF7ToWide(std::string_view bytes) {
  bool valid = true;
  const std::u16string units = text_helpers::DecodeUtf7(bytes, valid);
  if (!valid) throw Exception("Invalid UTF7");
  return Utf16ToUtf8(units);
}

// A lone byte E9, for example, is not valid UTF-8 and is therefore read as ANSI.
std::string DecodeUTF8OrAnsi(std::string_view bytes) {
  // Invalid UTF-8 would decode with replacement characters, so it counts as
  // holding one.
  constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
  if (!bytes.empty() && IsValidUtf8(bytes) && bytes.find(kReplacementUtf8) == std::string_view::npos)
    return std::string(bytes);
  return AnsiToUtf8(bytes);
}

// UTF-7 can be tried first because a byte above 127 makes it fail, and ASCII text without "+"
// comes out unchanged. With a "+" it depends: "a+-b" gives "a+b", while "1+1=2" fails as UTF-7 and
// comes back as it is.
std::string DecodeStoredText(std::string_view bytes) {
  try {
    return UTF7ToWide(bytes);
  } catch (...) {
    return DecodeUTF8OrAnsi(bytes);
  }
}

// Drops UTF-16 units from the end until the encoded result fits in maxLength bytes, and gives an
// empty string if no prefix does. With UTF-7 and a limit of 5, two U+00E9 need 7 bytes, so the
// first alone is returned as "+AOk". Each try encodes the prefix anew.
std::string EncodeWithinLength(std::string_view text, int maxLength, const TTextEncoder& encoder) {
  if (text.empty() || maxLength < 1) return {};
  const std::u16string units = Utf8ToUtf16(text);
  const auto limit = static_cast<std::size_t>(maxLength);
  // Starting at limit units loses nothing as long as the encoder gives at least one byte per unit,
  // since a longer prefix could not fit then.
  for (std::size_t n = std::min(limit, units.size()); n > 0; --n) {
    // Never cut between the two halves of a surrogate pair.
    if (n < units.size() && units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF && units[n] >= 0xDC00 &&
        units[n] <= 0xDFFF)
      continue;
    std::string encoded = encoder(Utf16ToUtf8(std::u16string_view(units).substr(0, n)));
    if (encoded.size() <= limit) return encoded;
  }
  return {};
}

std::string WideToUTF7WithinLength(std::string_view text, int maxLength) {
  return EncodeWithinLength(text, maxLength, [](std::string_view s) { return WideToUTF7(s); });
}

// The switch has no default, so a kind outside the list reaches the exception at the end. Currency
// follows the user's format settings, while vkExtended uses the invariant form.
std::string VarRecToString(const TVarRec& value) {
  switch (value.VType()) {
    case TVarRecKind::vkInteger: return IntToStr(value.VInteger());
    case TVarRecKind::vkInt64: return IntToStr(value.VInt64());
    case TVarRecKind::vkBoolean: return value.VBoolean() ? "True" : "False";
    case TVarRecKind::vkChar: {
      const char c = value.VChar();
      return AnsiToUtf8(std::string_view(&c, 1));  // an 8-bit character is in the ANSI code page
    }
    case TVarRecKind::vkWideChar: {
      const char16_t c = value.VWideChar();
      return Utf16ToUtf8(std::u16string_view(&c, 1));
    }
    case TVarRecKind::vkExtended: return FloatToStrInvariant(value.VExtended());
    case TVarRecKind::vkShortString:
    case TVarRecKind::vkAnsiString:
    case TVarRecKind::vkWideString:
    case TVarRecKind::vkUnicodeString:
    // A pointer to text gives the whole text it points to, as Format's "%s" does.
    case TVarRecKind::vkPChar:
    case TVarRecKind::vkPWideChar: return value.VString();
    case TVarRecKind::vkPointer: return Format("Pointer(%p)", {value.VPointer()});
    case TVarRecKind::vkInterface: return Format("Interface(%p)", {value.VPointer()});
    case TVarRecKind::vkObject: {
      const TObject* object = value.VObject();
      return object ? object->ToString() : "nil";
    }
    case TVarRecKind::vkClass: {
      const ClassInfo* cls = value.VClass();
      return cls ? cls->ClassName() : "nil";
    }
    case TVarRecKind::vkCurrency: return CurrToStrF(value.VCurrency(), ffGeneral, 0, UserFormatSettings());
    case TVarRecKind::vkVariant: return text_helpers::PayloadText(value.Value());
  }
  throw EConvertError("VarRecToString: unknown VType encountered!");
}

// The separator goes in only once there is text, so empty values at the front leave no trace: ""
// and "a" with "," give "a", but "a", "" and "b" give "a,,b".
std::string JoinVarRecs(std::string_view separator, std::span<const TVarRec> values) {
  std::string result;
  for (const auto& value : values) {
    if (!separator.empty() && !result.empty()) result += separator;
    result += VarRecToString(value);
  }
  return result;
}

std::string JoinVarRecs(std::string_view separator, std::initializer_list<TVarRec> values) {
  return JoinVarRecs(separator, std::span<const TVarRec>(values.begin(), values.size()));
}

// Separates by position, unlike JoinVarRecs: "" and "a" with "," give ",a".
std::string ArrayToWStr(std::span<const TVarRec> values, std::string_view separator) {
  std::string result;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) result += separator;
    result += VarRecToString(values[i]);
  }
  return result;
}

std::string JoinFloats(std::string_view separator, std::span<const double> values) {
  std::string result;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) result += separator;
    result += FloatToStrInvariant(values[i]);
  }
  return result;
}

std::string JoinFloats(std::string_view separator, std::initializer_list<double> values) {
  return JoinFloats(separator, std::span<const double>(values.begin(), values.size()));
}

// Cuts by length alone, counted in UTF-16 units, and leaves the text untouched when tail is
// longer. The remaining count is turned back into a byte offset because the string is held in
// UTF-8.
void DeleteTrailingText(std::string& text, std::string_view tail) {
  if (text.empty()) return;
  const std::size_t textUnits = Utf16Length(text);
  const std::size_t tailUnits = Utf16Length(tail);
  if (textUnits < tailUnits) return;
  text.resize(Utf16IndexToByteOffset(text, textUnits - tailUnits));
}

// Text that does not end in the suffix comes back whole; text that matches it entirely gives an
// empty string.
std::string RemoveSuffixText(std::string_view suffix, std::string_view text) {
  if (suffix.empty() || suffix.size() > text.size()) return std::string(text);
  const std::size_t cut = text.size() - suffix.size();
  if (!SameTextAscii(text.substr(cut), suffix)) return std::string(text);
  return std::string(text.substr(0, cut));
}

// An empty prefix gives false, where std::string_view::starts_with would give true.
bool TextStartsWith(std::string_view text, std::string_view prefix) {
  if (text.empty() || prefix.empty() || prefix.size() > text.size()) return false;
  return SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// Raises just a first letter from a to z and leaves the rest of each word as it is: "font-size"
// gives "FontSize".
std::string TextToPascalCase(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  auto separates = [](char c) { return c == '-' || c == ' '; };
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && !separates(text[i])) ++i;
    std::string word(Trim(text.substr(start, i - start)));
    // Steps over one separator; two in a row make an empty word, which is passed over below.
    if (i < text.size()) ++i;
    if (word.empty()) continue;
    if (word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    result += word;
  }
  return result;
}

// The result counts bytes from 1, so that 0 is free to mean none: "ab c" gives 3.
int FindFirstWhitespace(std::string_view text) {
  const auto pos = text.find_first_of(" \t");
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

// Trimming the rest after each cut swallows runs of blanks, so two blanks between words give no
// empty word. Blank text gives an empty array.
TWideStringArray SplitAtWhitespace(std::string_view text) {
  TWideStringArray words;
  std::string_view rest = Trim(text);
  if (rest.empty()) return words;
  for (auto pos = rest.find_first_of(" \t"); pos != std::string_view::npos; pos = rest.find_first_of(" \t")) {
    words.emplace_back(Trim(rest.substr(0, pos)));
    rest = Trim(rest.substr(pos + 1));
  }
  words.emplace_back(rest);
  return words;
}

// Differs from TextToPascalCase in also splitting at tabs, line breaks and other control
// characters.
std::string TextToUpperCamelCase(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  auto separates = [](char c) { return c == '-' || IsBlankOrControl(c); };
  while (i < text.size()) {
    while (i < text.size() && separates(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !separates(text[i])) ++i;
    if (i == start) continue;
    std::string word(text.substr(start, i - start));
    if (word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    result += word;
  }
  return result;
}

// Pads each run of digits with zeros to 15 places, so that plain text comparison puts "a9" before
// "a10". Longer runs stay as they are, and "a1" and "a01" get the same key.
std::string NaturalSortKey(std::string_view text) {
  constexpr std::size_t kWidth = 15;
  std::string key;
  key.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      key += text[i++];
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t length = i - start;
    if (length < kWidth) key.append(kWidth - length, '0');
    key.append(text.substr(start, length));
  }
  return key;
}

std::string DateTimeToIsoText(TDateTime value) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  // Always ":" between the time fields: the text is meant to be read back, and an
  // ISO text whose separators follow the user's locale is no ISO text.
  DecodeDateTime(value, year, month, day, hour, minute, second, millisecond);
  const std::string time = fmt::format("{:02}:{:02}:{:02}.{:03}", hour, minute, second, millisecond);
  // Values below 1, negative ones included, are written without a date.
  if (value < 1) return time;
  return fmt::format("{:04}-{:02}-{:02}T", year, month, day) + time;
}

namespace text_helpers_delimited {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace text_helpers_delimited

std::string GetDelimitedText(std::span<const std::string> items, char delimiter, char quote) {
  using text_helpers_delimited::IsBlankOrControl;
  // Without the quotes, a list of one empty item would read the same as an empty list.
  if (items.size() == 1 && items[0].empty()) return std::string(2, quote);
  std::string result;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) result += delimiter;
    const std::string& item = items[i];
    // Blanks call for quotes because SetDelimitedText ends an unquoted item at a blank as well as
    // at the delimiter.
    const bool quoted = std::any_of(item.begin(), item.end(),
                                    [&](char c) { return IsBlankOrControl(c) || c == quote || c == delimiter; });
    if (!quoted) {
      result += item;
      continue;
    }
    result += quote;
    for (const char c : item) {
      result += c;
      // Doubling lets the reader tell a quote in the text from the closing one: a"b is written as
      // "a""b".
      if (c == quote) result += quote;
    }
    result += quote;
  }
  return result;
}

// Blanks separate items just as the delimiter does, so with a comma both "a b" and "a,b" give two
// items.
std::vector<std::string> SetDelimitedText(std::string_view text, char delimiter, char quote) {
  using text_helpers_delimited::IsBlankOrControl;
  // The run-time library stops at the first NUL character.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> items;
  std::size_t p = 0;
  const auto skipBlanks = [&] {
    while (p < text.size() && IsBlankOrControl(text[p])) ++p;
  };
  skipBlanks();
  while (p < text.size()) {
    std::string item;
    if (text[p] == quote) {
      ++p;
      while (p < text.size()) {
        // Two quotes in a row stand for one, which is added below; a single one ends the item. If
        // the text runs out first, what was collected becomes the item.
        if (text[p] == quote) {
          ++p;
          if (p >= text.size() || text[p] != quote) break;
        }
        item += text[p++];
      }
    } else {
      const std::size_t start = p;
      while (p < text.size() && !IsBlankOrControl(text[p]) && text[p] != delimiter) ++p;
      item.assign(text.substr(start, p - start));
    }
    items.push_back(std::move(item));
    skipBlanks();
    if (p < text.size() && text[p] == delimiter) {
      // A delimiter as the last character announces one more, empty item: "a," gives "a" and "".
      if (p + 1 >= text.size()) items.emplace_back();
      ++p;
      skipBlanks();
    }
  }
  return items;
}

}  // namespace qvx
