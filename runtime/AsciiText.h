// Letter case in ASCII only (A-Z and a-z), as the program compares names, keys
// and identifiers: every other byte, including each byte of a multi-byte UTF-8
// character, stands for itself. Hashes of such names fold the same way
// (CaseInsensitiveHash in Dictionary.h), so equal names always hash alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qvx {

constexpr char AsciiLowerChar(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpperChar(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiLowerCase(std::string_view text) {
  std::string result(text);
  for (auto& c : result) c = AsciiLowerChar(c);
  return result;
}

inline std::string AsciiUpperCase(std::string_view text) {
  std::string result(text);
  for (auto& c : result) c = AsciiUpperChar(c);
  return result;
}

// True when both texts are equal without regard to ASCII letter case.
constexpr bool SameTextAscii(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
  return true;
}

// <0, 0 or >0 as a sorts before, with or after b, comparing ASCII-lower-cased
// bytes as unsigned values (a strict weak order, safe for sorting).
constexpr int CompareTextAscii(std::string_view a, std::string_view b) noexcept {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(AsciiLowerChar(a[i]));
    const auto y = static_cast<unsigned char>(AsciiLowerChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool StartsTextAscii(std::string_view prefix, std::string_view text) noexcept {
  return prefix.size() <= text.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

constexpr bool EndsTextAscii(std::string_view suffix, std::string_view text) noexcept {
  return suffix.size() <= text.size() && SameTextAscii(text.substr(text.size() - suffix.size()), suffix);
}

// Blanks and control characters (bytes up to 0x20) at the ends removed, as the
// run time's Trim does.
constexpr bool IsBlankOrControl(char c) noexcept { return static_cast<unsigned char>(c) <= ' '; }

constexpr std::string_view TrimLeft(std::string_view s) noexcept {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  return s;
}
constexpr std::string_view TrimRight(std::string_view s) noexcept {
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}
constexpr std::string_view Trim(std::string_view s) noexcept { return TrimRight(TrimLeft(s)); }

// A text for a terminal: line ends (CR LF, a lone CR) become LF, tabs stay, and
// every other control byte (below 0x20, and DEL) is written as \xNN, so that
// bytes of a damaged file quoted in a message cannot move the cursor or clear
// the screen. Bytes of 0x80 and above (UTF-8) stand for themselves.
inline std::string EscapeControlCharacters(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      result += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F)) {
      result += static_cast<char>(c);
    } else {
      result += "\\x";
      result += digits[c >> 4];
      result += digits[c & 0xF];
    }
  }
  return result;
}

}  // namespace qvx
