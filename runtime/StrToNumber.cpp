// Text to numbers: StrToFloat and StrToInt with the run-time library's
// acceptance rules, built on std::from_chars (locale-independent).
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qvx {

namespace str_to_number_detail {

std::string_view TrimControl(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the syntax and hands a normalised copy ("-123.45e-6") to from_chars.
bool ParseFloat(std::string_view text, double& value, const TFormatSettings& settings) {
  text = TrimControl(text);
  if (text.empty()) return false;
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    ++i;
  }
  const std::string_view rest = text.substr(i);
  if (EqualsNoCase(rest, "INF")) {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (EqualsNoCase(rest, "NAN")) {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }

  std::string normal;
  normal.reserve(text.size() + 2);
  if (negative) normal += '-';
  // Decimal position of the first significant digit, to tell an underflow
  // from an overflow when from_chars reports the value out of range.
  long long leadingPosition = 0;
  bool seenSignificant = false;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    if (!seenSignificant && text[i] != '0') seenSignificant = true;
    if (seenSignificant) ++leadingPosition;
    normal += text[i++];
    ++mantissaDigits;
  }
  const std::string& separator = settings.DecimalSeparator;
  if (!separator.empty() && text.compare(i, separator.size(), separator) == 0) {
    i += separator.size();
    normal += '.';
    while (i < text.size() && IsDigit(text[i])) {
      if (!seenSignificant) {
        if (text[i] != '0') seenSignificant = true;
        else --leadingPosition;
      }
      normal += text[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return false;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    normal += 'e';
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      if (negativeExponent) normal += '-';
      ++i;
    }
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
      normal += text[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return false;

  double result = 0;
  const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), result, std::chars_format::general);
  if (res.ptr != normal.data() + normal.size()) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as zero; too large is refused.
    if (leadingPosition + exponent > 0) return false;
    result = negative ? -0.0 : 0.0;
  } else if (res.ec != std::errc()) {
    return false;
  }
  value = result;
  return true;
}

// Reads an integer of `bits` bits (32 or 64) into `value` as its bit pattern.
bool ParseInteger(std::string_view text, int bits, std::int64_t& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == text.size()) return false;
  const std::uint64_t limit = bits == 32 ? 0xFFFFFFFFull : ~0ull;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit = 0;
    if (IsDigit(c)) digit = static_cast<unsigned>(c - '0');
    else if (hex && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return false;
    const unsigned base = hex ? 16 : 10;
    if (magnitude > (limit - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  if (hex) {
    // Hexadecimal numbers give the bit pattern of the type, then the sign applies.
    const std::int64_t pattern = bits == 32 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude))
                                            : static_cast<std::int64_t>(magnitude);
    const std::uint64_t signedBits =
        negative ? 0 - static_cast<std::uint64_t>(pattern) : static_cast<std::uint64_t>(pattern);
    value = bits == 32 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(signedBits))
                       : static_cast<std::int64_t>(signedBits);
    return true;
  }
  const std::uint64_t maxPositive = bits == 32 ? 0x7FFFFFFFull : 0x7FFFFFFFFFFFFFFFull;
  if (magnitude > maxPositive + (negative ? 1 : 0)) return false;
  value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

[[noreturn]] void RaiseInvalidFloat(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void RaiseInvalidInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace str_to_number_detail

bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings) {
  return str_to_number_detail::ParseFloat(text, value, settings);
}

bool TryStrToFloat(std::string_view text, double& value) { return TryStrToFloat(text, value, UserFormatSettings()); }

double StrToFloat(std::string_view text, const TFormatSettings& settings) {
  double value = 0;
  if (!TryStrToFloat(text, value, settings)) str_to_number_detail::RaiseInvalidFloat(text);
  return value;
}

double StrToFloat(std::string_view text) { return StrToFloat(text, UserFormatSettings()); }

double StrToFloatDef(std::string_view text, double defaultValue, const TFormatSettings& settings) {
  double value = 0;
  return TryStrToFloat(text, value, settings) ? value : defaultValue;
}

double StrToFloatDef(std::string_view text, double defaultValue) {
  return StrToFloatDef(text, defaultValue, UserFormatSettings());
}

bool TryStrToInt(std::string_view text, std::int32_t& value) {
  std::int64_t result = 0;
  if (!str_to_number_detail::ParseInteger(text, 32, result)) return false;
  value = static_cast<std::int32_t>(result);
  return true;
}

bool TryStrToInt64(std::string_view text, std::int64_t& value) {
  return str_to_number_detail::ParseInteger(text, 64, value);
}

std::int32_t StrToInt(std::string_view text) {
  std::int32_t value = 0;
  if (!TryStrToInt(text, value)) str_to_number_detail::RaiseInvalidInteger(text);
  return value;
}

std::int64_t StrToInt64(std::string_view text) {
  std::int64_t value = 0;
  if (!TryStrToInt64(text, value)) str_to_number_detail::RaiseInvalidInteger(text);
  return value;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue) {
  std::int32_t value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}

std::int64_t StrToInt64Def(std::string_view text, std::int64_t defaultValue) {
  std::int64_t value = 0;
  return TryStrToInt64(text, value) ? value : defaultValue;
}

}  // namespace qvx
