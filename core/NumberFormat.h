// Number texts of the program: one locale-independent format for everything
// written to or read from files and the command line, and an engineering-style
// text with a fixed number of significant digits for what the user reads.
#pragma once

#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace qvx {

// The digit count of FloatToTextDefault and the default number of accurate
// digits of double values shown to the user.
inline constexpr int DefaultSignificantDigits = 4;

// Conversions with InvariantFormatSettings() (decimal ".", thousands ",").
std::string FloatToStrInvariant(double value);  // general format, 15 significant digits
std::string FloatToStrFInvariant(double value, TFloatFormat format, int precision, int digits);
// General format at full precision: 17 significant digits, which read back to
// the same double; a scientific text has at least four exponent digits ("1E0020").
std::string FloatToStrFull(double value, const TFormatSettings& settings);
std::string FloatToStrFullInvariant(double value);
double StrToFloatInvariant(std::string_view text);  // raises EConvertError on text that is not a number
double StrToFloatDefInvariant(std::string_view text, double defaultValue);
bool TryStrToFloatInvariant(std::string_view text, double& value);
std::string FormatInvariant(std::string_view fmt, std::span<const TVarRec> args);
std::string FormatInvariant(std::string_view fmt, std::initializer_list<TVarRec> args);

// The engineering text of `value` with `digits` significant digits: the exponent
// is a multiple of 3 and is left out when the integer digits fit ("12.35E3",
// "123.5", "-0.1235E-3"); "N/A" for NaN, "INF"/"-INF" for infinities; values
// below 1e-200 in magnitude give zero with digits-1 decimals. Raises ERangeError
// when `digits` is below 1 or the digits needed exceed 37.
std::string FloatToTextDigits(double value, int digits, const TFormatSettings& settings);
std::string FloatToTextDigits(double value, int digits);  // the user's settings
std::string FloatToTextDefault(double value);             // DefaultSignificantDigits, the user's settings
// A number text with its exponent written as a raised power of ten, in the
// program's text markup: the part before the first "E", "*10^", the part after
// it, "#" ("1.5E-3" gives "1.5*10^-3#"); a text without "E" is unchanged.
std::string ExponentToMarkup(const std::string& ANumberText);
// FloatToTextDigits in the user's settings, its exponent through ExponentToMarkup.
std::string FloatToFormattedText(double value, int digits);

// `value` (positive) rounded half away from zero to `digits` significant
// digits; returned unchanged when the rounding position is beyond 10^±37 or the
// value is not a positive finite number.
double RoundToSignificantDigits(double value, int digits);
// The zeros between the decimal point and the first significant digit of a value
// below 0.1 (0.05 gives 1, 0.005 gives 2); 0 for 0.1 and more.
int LeadingZeroCount(double value);

}  // namespace qvx
