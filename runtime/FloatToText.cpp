// Floating-point and currency values to text: the decimal digits of a value
// (FloatToDecimal) and their layout in the general, exponent, fixed, number and
// currency formats (FloatToStrF).
//
// Digits come from std::to_chars (shortest round-trip digits, or digits at a
// given precision), which never depends on the locale. The run-time library
// rounds decimal ties away from zero while to_chars rounds them to even, so
// exact ties are found with integer arithmetic on the binary value and rounded
// here.
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace qvx {

namespace float_to_text_detail {

constexpr int NoDecimalLimit = 9999;
// Room for the fixed-point text of the smallest double at every decimal that
// can still matter (about 340).
constexpr std::size_t TextSize = 512;

// True when rounding `value` (positive, finite) to a multiple of 10^-k is an
// exact tie, i.e. value · 10^k is an integer plus one half exactly.
bool IsDecimalTie(double value, int k) {
  int binaryExponent = 0;
  const double fraction = std::frexp(value, &binaryExponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int exponent = binaryExponent - 53;
  if (mantissa == 0) return false;
  const int shift = std::countr_zero(mantissa);
  mantissa >>= shift;
  exponent += shift;
  // value = mantissa · 2^exponent with an odd mantissa, so 2 · value · 10^k is
  // mantissa · 5^k · 2^(exponent + 1 + k): an odd integer exactly when the power of two vanishes.
  if (k >= 0) return exponent + 1 + k == 0;
  const int j = -k;
  if (exponent + 1 - j != 0 || j > 22) return false;
  std::uint64_t power = 1;
  for (int i = 0; i < j; ++i) power *= 5;
  return mantissa % power == 0;
}

// Fills `rec` from `digits` (may contain leading zeros) with `exponent` for the
// position of the decimal point before the first of them; drops leading and
// trailing zeros.
void SetDigits(TFloatRec& rec, std::string_view digits, int exponent) {
  while (!digits.empty() && digits.front() == '0') {
    digits.remove_prefix(1);
    --exponent;
  }
  while (!digits.empty() && digits.back() == '0') digits.remove_suffix(1);
  const auto count = std::min<std::size_t>(digits.size(), sizeof rec.Digits - 1);
  if (count) std::memcpy(rec.Digits, digits.data(), count);
  rec.Digits[count] = '\0';
  rec.DigitCount = static_cast<int>(count);
  rec.Exponent = count ? exponent : 0;
}

// Keeps the first `keep` digits (0 <= keep < digits.size()) and rounds them up
// in magnitude when `roundUp`.
void SetRounded(TFloatRec& rec, std::string_view digits, int exponent, int keep, bool roundUp) {
  char buffer[TextSize];
  if (keep > 0) std::memcpy(buffer, digits.data(), static_cast<std::size_t>(keep));
  if (roundUp) {
    int i = keep - 1;
    while (i >= 0 && buffer[i] == '9') buffer[i--] = '0';
    if (i >= 0) {
      ++buffer[i];
    } else {  // all nines (or nothing kept): a one in the next higher place
      buffer[0] = '1';
      SetDigits(rec, std::string_view(buffer, 1), exponent + 1);
      return;
    }
  }
  SetDigits(rec, std::string_view(buffer, static_cast<std::size_t>(keep)), exponent);
}

// Splits to_chars' scientific text "d.ddde±xx" into its digits and the exponent
// of the 0.ddd form.
int ParseScientific(const char* first, const char* last, char* digits, int& count) {
  count = 0;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
  return exponent + 1;
}

// Digits of `value` at `significant` digits, exactly rounded, ties away from zero.
void RoundSignificantExact(TFloatRec& rec, double value, int significant) {
  char text[64], digits[40];
  int count = 0;
  // One digit more first: for an exact tie this text is exact and ends in 5.
  auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, significant);
  int exponent = ParseScientific(text, res.ptr, digits, count);
  if (digits[count - 1] == '5' && IsDecimalTie(value, significant - exponent)) {
    SetRounded(rec, std::string_view(digits, static_cast<std::size_t>(count)), exponent, significant, true);
    return;
  }
  // Rounding the correctly rounded text of one digit more gives the correct
  // rounding unless that digit is a 5 (which may itself have been rounded up).
  if (digits[count - 1] != '5') {
    SetRounded(rec, std::string_view(digits, static_cast<std::size_t>(count)), exponent, significant,
               digits[count - 1] > '5');
    return;
  }
  res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, significant - 1);
  exponent = ParseScientific(text, res.ptr, digits, count);
  SetDigits(rec, std::string_view(digits, static_cast<std::size_t>(count)), exponent);
}

// Digits of `value` (below 10^17) at `decimals` digits after the point, exactly
// rounded, ties away from zero.
void RoundDecimalsExact(TFloatRec& rec, double value, int decimals) {
  const bool tie = IsDecimalTie(value, decimals);
  char text[TextSize], digits[TextSize];
  const auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals + (tie ? 1 : 0));
  int count = 0, integerDigits = -1;
  for (const char* p = text; p != res.ptr; ++p) {
    if (*p == '.') integerDigits = count;
    else digits[count++] = *p;
  }
  if (integerDigits < 0) integerDigits = count;
  if (tie) SetRounded(rec, std::string_view(digits, static_cast<std::size_t>(count)), integerDigits, count - 1, true);
  else SetDigits(rec, std::string_view(digits, static_cast<std::size_t>(count)), integerDigits);
}

// Lays out the digits of `rec` (already rounded) in one of the formats.
class TFloatLayout {
public:
  explicit TFloatLayout(const TFormatSettings& settings) : FSettings(settings) {}

  std::string General(const TFloatRec& rec, int precision, int exponentDigits) const {
    if (rec.IsZero()) return "0";
    std::string out = rec.Negative ? "-" : "";
    const int n = rec.DigitCount, e = rec.Exponent;
    if (e > precision || e < -4) {
      out += rec.Digits[0];
      if (n > 1) {
        out += FSettings.DecimalSeparator;
        out.append(rec.Digits + 1, static_cast<std::size_t>(n - 1));
      }
      out += 'E';
      AppendExponent(out, e - 1, exponentDigits, false);
    } else if (e <= 0) {
      out += '0';
      out += FSettings.DecimalSeparator;
      out.append(static_cast<std::size_t>(-e), '0');
      out.append(rec.Digits, static_cast<std::size_t>(n));
    } else {
      out.append(rec.Digits, static_cast<std::size_t>(std::min(n, e)));
      if (n < e) out.append(static_cast<std::size_t>(e - n), '0');
      if (n > e) {
        out += FSettings.DecimalSeparator;
        out.append(rec.Digits + e, static_cast<std::size_t>(n - e));
      }
    }
    return out;
  }

  std::string Exponent(const TFloatRec& rec, int precision, int exponentDigits) const {
    std::string out = rec.Negative ? "-" : "";
    const bool zero = rec.IsZero();
    out += zero ? '0' : rec.Digits[0];
    if (precision > 1) {
      out += FSettings.DecimalSeparator;
      const int shown = zero ? 0 : std::min(rec.DigitCount - 1, precision - 1);
      out.append(rec.Digits + (zero ? 0 : 1), static_cast<std::size_t>(shown));
      out.append(static_cast<std::size_t>(precision - 1 - shown), '0');
    }
    out += 'E';
    AppendExponent(out, zero ? 0 : rec.Exponent - 1, exponentDigits, true);
    return out;
  }

  // The unsigned fixed-point text with `decimals` decimals, grouped when `group`.
  std::string Fixed(const TFloatRec& rec, int decimals, bool group) const {
    std::string integer;
    const int n = rec.DigitCount, e = rec.Exponent;
    if (e <= 0) {
      integer = "0";
    } else {
      integer.assign(rec.Digits, static_cast<std::size_t>(std::min(n, e)));
      if (n < e) integer.append(static_cast<std::size_t>(e - n), '0');
    }
    std::string out;
    if (group && !FSettings.ThousandSeparator.empty() && integer.size() > 3) {
      const std::size_t first = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
      out.append(integer, 0, first);
      for (std::size_t i = first; i < integer.size(); i += 3) {
        out += FSettings.ThousandSeparator;
        out.append(integer, i, 3);
      }
    } else {
      out = std::move(integer);
    }
    if (decimals > 0) {
      out += FSettings.DecimalSeparator;
      for (int i = 0; i < decimals; ++i) {
        const int index = e + i;  // digit index of the i-th decimal
        out += index >= 0 && index < n ? rec.Digits[index] : '0';
      }
    }
    return out;
  }

  std::string Currency(const std::string& amount, bool negative) const {
    const std::string& c = FSettings.CurrencyString;
    if (!negative) {
      switch (FSettings.CurrencyFormat) {
        case 1: return amount + c;
        case 2: return c + " " + amount;
        case 3: return amount + " " + c;
        default: return c + amount;
      }
    }
    switch (FSettings.NegCurrFormat) {
      case 1: return "-" + c + amount;
      case 2: return c + "-" + amount;
      case 3: return c + amount + "-";
      case 4: return "(" + amount + c + ")";
      case 5: return "-" + amount + c;
      case 6: return amount + "-" + c;
      case 7: return amount + c + "-";
      case 8: return "-" + amount + " " + c;
      case 9: return "-" + c + " " + amount;
      case 10: return amount + " " + c + "-";
      case 11: return c + " " + amount + "-";
      case 12: return c + " -" + amount;
      case 13: return amount + "- " + c;
      case 14: return "(" + c + " " + amount + ")";
      case 15: return "(" + amount + " " + c + ")";
      default: return "(" + c + amount + ")";
    }
  }

private:
  static void AppendExponent(std::string& out, int exponent, int minDigits, bool plusSign) {
    if (exponent < 0) out += '-';
    else if (plusSign) out += '+';
    char buffer[16];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, exponent < 0 ? -exponent : exponent);
    const auto length = static_cast<int>(res.ptr - buffer);
    if (length < minDigits) out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(buffer, res.ptr);
  }

  const TFormatSettings& FSettings;
};

// The text of a value whose digits `makeRec(precision, decimals)` produces.
template <class MakeRec>
std::string FloatText(MakeRec makeRec, TFloatFormat format, int precision, int digits,
                      const TFormatSettings& settings) {
  const TFloatLayout layout(settings);
  switch (format) {
    case ffExponent: {
      const TFloatRec rec = makeRec(precision, NoDecimalLimit);
      if (rec.Kind != TFloatRec::TKind::Finite) break;
      return layout.Exponent(rec, precision, std::clamp(digits, 0, 4));
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      const int decimals = std::clamp(digits, 0, 18);
      const TFloatRec rec = makeRec(precision, decimals);
      if (rec.Kind != TFloatRec::TKind::Finite) break;
      // More integer digits than the precision holds: the general format says it better.
      std::string text;
      if (rec.Exponent > precision) {
        TFloatRec magnitude = rec;
        magnitude.Negative = false;
        text = layout.General(magnitude, precision, 0);
      } else {
        text = layout.Fixed(rec, decimals, format != ffFixed);
      }
      if (format == ffCurrency) return layout.Currency(text, rec.Negative);
      return rec.Negative ? "-" + text : text;
    }
    case ffGeneral:
    default: {
      const TFloatRec rec = makeRec(precision, NoDecimalLimit);
      if (rec.Kind != TFloatRec::TKind::Finite) break;
      return layout.General(rec, precision, std::clamp(digits, 0, 4));
    }
  }
  const TFloatRec special = makeRec(precision, NoDecimalLimit);
  if (special.Kind == TFloatRec::TKind::NaN) return "NAN";
  return special.Negative ? "-INF" : "INF";
}

}  // namespace float_to_text_detail

TFloatRec FloatToDecimal(double value, int precision, int decimals) {
  using namespace float_to_text_detail;
  TFloatRec rec;
  if (std::isnan(value)) {
    rec.Kind = TFloatRec::TKind::NaN;
    return rec;
  }
  if (std::isinf(value)) {
    rec.Kind = TFloatRec::TKind::Infinite;
    rec.Negative = value < 0;
    return rec;
  }
  if (value == 0) return rec;
  precision = std::clamp(precision, 1, MaxDoublePrecision);
  decimals = std::clamp(decimals, 0, NoDecimalLimit);
  const double magnitude = std::fabs(value);

  // The shortest digits that read back as the value.
  char text[40], shortest[24];
  int count = 0;
  const auto res = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  const int exponent = ParseScientific(text, res.ptr, shortest, count);
  const int keep = std::min(precision, exponent + decimals);
  const bool fixedLimit = exponent + decimals < precision;
  const std::string_view digits(shortest, static_cast<std::size_t>(count));
  int binary = 0;

  if (keep < 0) {
    SetDigits(rec, {}, 0);
  } else if (keep <= 15 && magnitude >= std::numeric_limits<double>::min()) {
    // At 15 digits or fewer the rounding grid is coarser than the spacing of
    // normal doubles, so the shortest digits round the same way as the exact
    // value, except when they end exactly on the midpoint.
    if (keep >= count) {
      SetDigits(rec, digits, exponent);
    } else if (count == keep + 1 && digits[keep] == '5') {
      if (IsDecimalTie(magnitude, keep - exponent)) SetRounded(rec, digits, exponent, keep, true);
      else if (fixedLimit) RoundDecimalsExact(rec, magnitude, decimals);
      else RoundSignificantExact(rec, magnitude, keep);
    } else {
      SetRounded(rec, digits, exponent, keep, digits[keep] >= '5');
    }
  } else if (keep == count && magnitude >= std::numeric_limits<double>::min() &&
             std::frexp(magnitude, &binary) != 0.5 && !IsDecimalTie(magnitude, keep - exponent)) {
    // Shortest digits that need all `keep` places are the decimal of that length
    // nearest to the value, i.e. its correct rounding (the interval they come
    // from is symmetric except at powers of two, and ties are handled apart).
    SetDigits(rec, digits, exponent);
  } else if (fixedLimit) {
    RoundDecimalsExact(rec, magnitude, decimals);
  } else {
    RoundSignificantExact(rec, magnitude, keep);
  }
  rec.Negative = rec.DigitCount > 0 && std::signbit(value);
  return rec;
}

TFloatRec CurrencyToDecimal(Currency value, int precision, int decimals) {
  using namespace float_to_text_detail;
  TFloatRec rec;
  precision = std::clamp(precision, 1, 19);
  decimals = std::clamp(decimals, 0, NoDecimalLimit);
  const std::uint64_t magnitude =
      value.FValue < 0 ? 0 - static_cast<std::uint64_t>(value.FValue) : static_cast<std::uint64_t>(value.FValue);
  if (magnitude == 0) return rec;
  char digits[24];
  const auto res = std::to_chars(digits, digits + sizeof digits, magnitude);
  const int count = static_cast<int>(res.ptr - digits);
  const int exponent = count - 4;
  const int keep = std::min(precision, exponent + decimals);
  const std::string_view text(digits, static_cast<std::size_t>(count));
  if (keep < 0) SetDigits(rec, {}, 0);
  else if (keep >= count) SetDigits(rec, text, exponent);
  else SetRounded(rec, text, exponent, keep, digits[keep] >= '5');
  rec.Negative = rec.DigitCount > 0 && value.FValue < 0;
  return rec;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings) {
  // The run-time library formats at least two significant digits.
  precision = std::clamp(precision, 2, MaxDoublePrecision);
  return float_to_text_detail::FloatText([value](int p, int d) { return FloatToDecimal(value, p, d); }, format,
                                         precision, digits, settings);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, UserFormatSettings());
}

std::string FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

std::string FloatToStr(double value) { return FloatToStr(value, UserFormatSettings()); }

namespace format_detail {
std::string CurrToText(Currency value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& settings) {
  precision = std::clamp(precision, 2, 19);
  return float_to_text_detail::FloatText([value](int p, int d) { return CurrencyToDecimal(value, p, d); }, format,
                                         precision, digits, settings);
}
}  // namespace format_detail

std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings) {
  return format_detail::CurrToText(value, format, 19, digits, settings);
}

}  // namespace qvx
