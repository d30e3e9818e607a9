// The program's one family of number texts, compatible with the run-time
// library of the original program: Format, FloatToStrF/FloatToStr,
// StrToFloat, StrToInt and friends. Nothing here reads the C locale: separators
// come from a TFormatSettings (the user's when none is given).
//
// Rounding: a double is rounded by its exact binary value; exact decimal ties
// round half away from zero (Format("%.2f", {0.125}) is "0.13", while 1.005,
// which is slightly below 1.005 in binary, gives "1.00"). A double carries at
// most 17 significant digits: any precision above 17 is treated as 17.
#pragma once

#include "runtime/Enum.h"
#include "runtime/FormatSettings.h"
#include "runtime/VarRec.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace qvx {

#define QVX_FLOAT_FORMATS(X) X(ffGeneral) X(ffExponent) X(ffFixed) X(ffNumber) X(ffCurrency)
QVX_ENUM(TFloatFormat, std::uint8_t, QVX_FLOAT_FORMATS)
using enum TFloatFormat;

// The most significant digits a double's text carries (more would only show binary noise).
inline constexpr int MaxDoublePrecision = 17;

// ---------------------------------------------------------------------------
// Format

// Formats `fmt` with `args`: "%" [index ":"] ["-"] [width] ["." precision] type,
// where index, width and precision may be "*" (taken from the next argument,
// which must be an integer) and type is one of (either case):
//   d  integer; precision = minimum digits        u  integer as unsigned
//   x  integer in upper-case hexadecimal           p  pointer, 16 hex digits
//   e  scientific, precision = significant digits (default 15), exponent "E+ddd"
//   f  fixed, precision = decimals (default 2)     n  as f with thousands separators
//   m  currency (default the settings' currency decimals)
//   g  general, precision = significant digits (default 15)
//   s  text, precision = maximum characters
// "%%" writes "%". Width pads with blanks on the left ("-": on the right).
// Raises EConvertError "Format '%s' invalid or incompatible with argument" for
// an unknown type, a malformed specifier or an argument of the wrong kind, and
// "No argument for format '%s'" when an argument is missing.
std::string Format(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings);
std::string Format(std::string_view fmt, std::span<const TVarRec> args);
std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args, const TFormatSettings& settings);
std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args);

// ---------------------------------------------------------------------------
// Floating-point to text

// The decimal digits of a value, as the float-to-text routines work on them:
// value = 0.Digits × 10^Exponent, without trailing zeros. A zero value has no
// digits (and Negative false); an infinity or NaN has Kind set accordingly.
struct TFloatRec {
  enum class TKind : std::uint8_t { Finite, Infinite, NaN };
  TKind Kind = TKind::Finite;
  bool Negative = false;
  int Exponent = 0;
  int DigitCount = 0;
  char Digits[24] = {};  // ASCII digits, NUL-terminated

  bool IsZero() const { return Kind == TKind::Finite && DigitCount == 0; }
  std::string_view DigitText() const { return {Digits, static_cast<std::size_t>(DigitCount)}; }
};

// Rounds `value` to at most `precision` significant digits (1 to 17) and at most
// `decimals` digits after the decimal point (pass a large number, e.g. 9999, for
// no limit), ties away from zero.
TFloatRec FloatToDecimal(double value, int precision, int decimals);
// The same for a currency value (exact; precision up to 19).
TFloatRec CurrencyToDecimal(Currency value, int precision, int decimals);

// The text of `value` in the given format:
//   ffGeneral   shortest of fixed and scientific: fixed when the integer digits fit
//               `precision` and |value| >= 0.00001, else "d.dddE[-]x" with at least
//               `digits` exponent digits (0 to 4); trailing zeros removed
//   ffExponent  "-d.ddd…E+xxx" with `precision` significant digits and at least
//               `digits` exponent digits (0 to 4)
//   ffFixed     "-ddd.ddd" with `digits` decimals (0 to 18)
//   ffNumber    as ffFixed with thousands separators
//   ffCurrency  as ffNumber, laid out by the settings' currency formats
// `precision` counts significant digits, from 2 to 17 (values outside are moved
// into that range). Fixed, number and currency fall back to the general format
// when the value has more integer digits than `precision`. Infinities and NaN give "INF", "-INF" and
// "NAN"; a result that rounds to zero never carries a minus sign.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// FloatToStrF(value, ffGeneral, 15, 0).
std::string FloatToStr(double value, const TFormatSettings& settings);
std::string FloatToStr(double value);
// The text of a currency value (exact; its precision is 19 digits).
std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings);

// ---------------------------------------------------------------------------
// Text to floating point

// Reads a decimal number: blanks (and other control characters) around it, an
// optional sign, digits with at most one decimal separator (the settings'; at
// least one digit), an optional exponent "e"/"E" with optional sign and digits;
// no thousands separators. "INF", "+INF", "-INF" and "NAN" (any letter case) read
// as infinities and NaN. Values beyond the double range are refused; values
// below it read as zero.
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings);
bool TryStrToFloat(std::string_view text, double& value);
// Raises EConvertError "'%s' is not a valid floating point value".
double StrToFloat(std::string_view text, const TFormatSettings& settings);
double StrToFloat(std::string_view text);
double StrToFloatDef(std::string_view text, double defaultValue, const TFormatSettings& settings);
double StrToFloatDef(std::string_view text, double defaultValue);

// ---------------------------------------------------------------------------
// Integers

// Reads an integer: leading blanks, an optional sign, then decimal digits or a
// hexadecimal number after "$", "0x", "0X", "x" or "X". Trailing characters
// (blanks included) are refused, as the run-time library does. Decimal values
// must fit the type; hexadecimal ones may use all its bits ("$FFFFFFFF" is -1
// for a 32-bit integer).
bool TryStrToInt(std::string_view text, std::int32_t& value);
bool TryStrToInt64(std::string_view text, std::int64_t& value);
// Raise EConvertError "'%s' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);
std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue);
std::int64_t StrToInt64Def(std::string_view text, std::int64_t defaultValue);

namespace format_detail {
// CurrToStrF with an explicit precision (2 to 19), as Format uses it.
std::string CurrToText(Currency value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);
std::string SignedToStr(std::int64_t value);
std::string UnsignedToStr(std::uint64_t value);
std::string UnsignedToHex(std::uint64_t value, int digits);
}  // namespace format_detail

// The decimal text of an integer of any width.
template <std::integral T>
std::string IntToStr(T value) {
  if constexpr (std::is_signed_v<T>) return format_detail::SignedToStr(static_cast<std::int64_t>(value));
  else return format_detail::UnsignedToStr(static_cast<std::uint64_t>(value));
}

// Upper-case hexadecimal of the value's bit pattern in its own width (so -1 as
// a 32-bit integer is "FFFFFFFF"), left-padded with zeros to at least `digits`.
template <std::integral T>
std::string IntToHex(T value, int digits = static_cast<int>(sizeof(T) * 2)) {
  using U = std::make_unsigned_t<T>;
  return format_detail::UnsignedToHex(static_cast<std::uint64_t>(static_cast<U>(value)), digits);
}

}  // namespace qvx
