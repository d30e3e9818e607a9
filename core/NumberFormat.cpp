#include "core/NumberFormat.h"

#include "runtime/Exceptions.h"

#include <cmath>

namespace qvx {

namespace number_format_detail {

// 10^n for |n| <= 37, each the double nearest to the power.
double Pow10(int n) {
  static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
                                      1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
                                      1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37};
  return n >= 0 ? powers[n] : 1.0 / powers[-n];
}

// value · 10^n for any n that keeps the result finite, without passing through
// an overflowing or subnormal power of ten.
double ScaleByPow10(double value, int n) {
  while (n > 300) {
    value *= 1e300;
    n -= 300;
  }
  while (n < -300) {
    value /= 1e300;
    n += 300;
  }
  // Up to 10^22 the power is a double (pow returns it as it is): from the table.
  const int magnitude = n >= 0 ? n : -n;
  const double power = magnitude <= 22 ? Pow10(magnitude) : std::pow(10.0, magnitude);
  return n >= 0 ? value * power : value / power;
}

[[noreturn]] void RaiseRangeError() { throw ERangeError("Range check error"); }

}  // namespace number_format_detail

std::string FloatToStrInvariant(double value) { return FloatToStr(value, InvariantFormatSettings()); }

std::string FloatToStrFInvariant(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, InvariantFormatSettings());
}

std::string FloatToStrFull(double value, const TFormatSettings& settings) {
  // Precision 20 asks for every digit; a double has 17, which read back to the same value.
  return FloatToStrF(value, ffGeneral, 20, 20, settings);
}

std::string FloatToStrFullInvariant(double value) { return FloatToStrFull(value, InvariantFormatSettings()); }

double StrToFloatInvariant(std::string_view text) { return StrToFloat(text, InvariantFormatSettings()); }

double StrToFloatDefInvariant(std::string_view text, double defaultValue) {
  return StrToFloatDef(text, defaultValue, InvariantFormatSettings());
}

bool TryStrToFloatInvariant(std::string_view text, double& value) {
  return TryStrToFloat(text, value, InvariantFormatSettings());
}

std::string FormatInvariant(std::string_view fmt, std::span<const TVarRec> args) {
  return Format(fmt, args, InvariantFormatSettings());
}

std::string FormatInvariant(std::string_view fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, args, InvariantFormatSettings());
}

double RoundToSignificantDigits(double value, int digits) {
  using namespace number_format_detail;
  if (!(value > 0) || !std::isfinite(value)) return value;
  const double position = std::floor(std::log10(value)) - digits + 1;
  if (!(std::fabs(position) <= 37)) return value;
  const int p = static_cast<int>(position);
  // The integer part of value / 10^p + 0.5, times 10^p (scaled with exact
  // powers of ten where they exist).
  const double scaled = p >= 0 ? value / Pow10(p) : value * Pow10(-p);
  const double rounded = std::trunc(scaled + 0.5);
  const double result = p >= 0 ? rounded * Pow10(p) : rounded / Pow10(-p);
  return std::isfinite(result) ? result : value;
}

int LeadingZeroCount(double value) {
  if (!(value > 0 && value < 0.1)) return 0;
  return -static_cast<int>(std::floor(std::log10(value))) - 1;
}

std::string FloatToTextDigits(double value, int digits, const TFormatSettings& settings) {
  using namespace number_format_detail;
  if (std::isnan(value)) return "N/A";
  if (std::isinf(value)) return std::signbit(value) ? "-INF" : "INF";
  if (digits < 1) RaiseRangeError();
  if (std::fabs(value) < 1e-200) return Format("%.*f", {digits - 1, 0.0}, settings);

  double v = RoundToSignificantDigits(std::fabs(value), digits);
  int e = static_cast<int>(std::floor(std::log10(v)));
  v = ScaleByPow10(v, -e);
  // log10 may land on the wrong side of a power of ten by one unit.
  if (v < 1) {
    v *= 10;
    --e;
  } else if (v >= 10) {
    v /= 10;
    ++e;
  }
  // A value whose integer part fits the digits is written without exponent.
  if (e > 0 && e < digits) {
    v = ScaleByPow10(v, e);
    e = 0;
  }
  // Engineering exponent: a multiple of three (the remainder takes the sign of e).
  int b = e % 3;
  if (b != 0) {
    if (b >= digits) b -= 3;
    v = ScaleByPow10(v, b);
    e -= b;
  }
  const int zeros = LeadingZeroCount(v);
  const int k = digits + zeros;
  if (k < -37 || k > 37) RaiseRangeError();
  // The integer part after rounding to k decimals decides how many decimals
  // are left for the significant digits.
  const double rounded = std::trunc(ScaleByPow10(v, k) + 0.5);
  const double integerPart = std::trunc(ScaleByPow10(rounded, -k));
  int decimals = 0;
  if (integerPart != 0) {
    const int integerDigits = static_cast<int>(std::floor(std::log10(integerPart))) + 1;
    decimals = digits - integerDigits;
  } else {
    decimals = digits + zeros;
  }
  if (decimals < 0) decimals = 0;
  // What Format's "%.*f" writes, without reading a format.
  std::string text = std::signbit(value) ? "-" : "";
  text += FloatToStrF(v, ffFixed, MaxDoublePrecision, decimals, settings);
  if (e != 0) text += "E" + IntToStr(e);
  return text;
}

std::string FloatToTextDigits(double value, int digits) {
  return FloatToTextDigits(value, digits, UserFormatSettings());
}

std::string FloatToTextDefault(double value) { return FloatToTextDigits(value, DefaultSignificantDigits); }

std::string ExponentToMarkup(const std::string& ANumberText) {
  const std::size_t e = ANumberText.find('E');
  if (e == std::string::npos) return ANumberText;
  return ANumberText.substr(0, e) + "*10^" + ANumberText.substr(e + 1) + "#";
}

std::string FloatToFormattedText(double value, int digits) {
  return ExponentToMarkup(FloatToTextDigits(value, digits));
}

}  // namespace qvx
