/*
 * Turns bytes into base64 text and back in groups of 24 bits, three bytes to four 6-bit digits.
 * The line-breaking encoder cuts up the text of the plain one, and the decoder reads either form,
 * since it drops blanks and control characters before it checks anything. No state is kept between
 * calls.
 */
#include "core/Base64.h"

namespace qvx {

namespace base64_detail {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The cast keeps bytes above 127 from counting as negative where char is signed; they reach
// ValueOf and fail the text instead of being dropped.
bool IsSkipped(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace base64_detail

std::string EncodeBase64(const std::uint8_t* ABytes, std::size_t ACount) {
  using base64_detail::kDigits;
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((ACount + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= ACount; i += 3) {
    const std::uint32_t v = (std::uint32_t{ABytes[i]} << 16) | (std::uint32_t{ABytes[i + 1]} << 8) | ABytes[i + 2];
    text += kDigits[v >> 18];
    text += kDigits[(v >> 12) & 63];
    text += kDigits[(v >> 6) & 63];
    text += kDigits[v & 63];
  }
  if (ACount - i == 1) {
    const std::uint32_t v = std::uint32_t{ABytes[i]} << 16;
    text += kDigits[v >> 18];
    text += kDigits[(v >> 12) & 63];
    text += "==";
  } else if (ACount - i == 2) {
    const std::uint32_t v = (std::uint32_t{ABytes[i]} << 16) | (std::uint32_t{ABytes[i + 1]} << 8);
    text += kDigits[v >> 18];
    text += kDigits[(v >> 12) & 63];
    text += kDigits[(v >> 6) & 63];
    text += '=';
  }
  return text;
}

std::string EncodeBase64Lines(const std::uint8_t* ABytes, std::size_t ACount, std::size_t ALineLength) {
  const std::string text = EncodeBase64(ABytes, ACount);
  if (ALineLength == 0 || text.size() <= ALineLength) return text;
  std::string lines;
  lines.reserve(text.size() + text.size() / ALineLength * 2);
  for (std::size_t start = 0; start < text.size(); start += ALineLength) {
    if (start > 0) lines += "\r\n";
    // append stops at the end of text, so the last line may be shorter.
    lines.append(text, start, ALineLength);
  }
  return lines;
}

bool TryDecodeBase64(std::string_view AText, std::vector<std::uint8_t>& ABytes) {
  using base64_detail::ValueOf;
  ABytes.clear();
  std::string digits;
  digits.reserve(AText.size());
  for (char c : AText)
    if (!base64_detail::IsSkipped(c)) digits += c;
  if (digits.size() % 4 != 0) return false;
  std::size_t padding = 0;
  while (padding < 2 && padding < digits.size() && digits[digits.size() - 1 - padding] == '=') ++padding;
  // An '=' before the counted padding gives -1 here, so "A===" and "=AAA" both fail.
  for (std::size_t i = 0; i < digits.size() - padding; ++i)
    if (ValueOf(digits[i]) < 0) return false;
  ABytes.reserve(digits.size() / 4 * 3);
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
      v = (v << 6) | static_cast<std::uint32_t>(digits[i + k] == '=' ? 0 : ValueOf(digits[i + k]));
    ABytes.push_back(static_cast<std::uint8_t>(v >> 16));
    ABytes.push_back(static_cast<std::uint8_t>(v >> 8));
    ABytes.push_back(static_cast<std::uint8_t>(v));
  }
  // The padding digits went in as zero bits: "TQ==" gives v = 0x4D0000 and the bytes 4D 00 00, of
  // which 4D stays.
  ABytes.resize(ABytes.size() - padding);
  return true;
}

}  // namespace qvx
