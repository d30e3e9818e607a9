// The Format engine: parses "%[index:][-][width][.precision]type" specifiers
// and writes each argument by its kind.
#include "runtime/Format.h"

#include "runtime/Exceptions.h"
#include "runtime/Utf.h"

#include <charconv>
#include <cstring>

namespace qvx {

namespace format_detail {

// Widths and precisions above this are refused rather than padded out.
constexpr int MaxFormatNumber = 1000000;

// The message quotes the whole format string, not just the specifier that failed. Being
// [[noreturn]], it can end a value-returning switch or an else branch without a dummy result.
[[noreturn]] void RaiseInvalidFormat(std::string_view fmt) {
  throw EConvertError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
}

[[noreturn]] void RaiseArgumentMissing(std::string_view fmt) {
  throw EConvertError("No argument for format '" + std::string(fmt) + "'");
}

std::string SignedToStr(std::int64_t value) {
  // The longest result, "-9223372036854775808", has 20 characters, so to_chars cannot run out of
  // room and its error code needs no check. It writes no terminating NUL; res.ptr marks the end.
  char buffer[24];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, res.ptr);
}

std::string UnsignedToStr(std::uint64_t value) {
  char buffer[24];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, res.ptr);
}

std::string UnsignedToHex(std::uint64_t value, int digits) {
  char buffer[24];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  std::string out;
  const auto length = static_cast<int>(res.ptr - buffer);
  // A precision of -1 (none given) adds no zeros. The cap keeps a huge `digits` from a direct
  // caller from allocating without limit; 255 with 4 digits gives "00FF".
  if (digits > length) out.append(static_cast<std::size_t>(std::min(digits, MaxFormatNumber) - length), '0');
  // to_chars writes hexadecimal letters in lower case, so a to f are raised here and decimal
  // digits pass unchanged.
  for (const char* p = buffer; p != res.ptr; ++p)
    out += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
  return out;
}

// Left-pads `digits` with zeros to `minDigits` and puts the sign in front.
std::string WithMinDigits(std::string digits, bool negative, int minDigits) {
  // The sign is not counted as a digit: -5 with a minimum of 3 gives "-005". A negative minimum
  // leaves the text alone.
  if (minDigits > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

// Holds the state of one formatting run. It only refers to the format, arguments and settings, so
// these must outlive it, and FArgIndex moves forward as specifiers consume arguments, so an object
// serves for a single Run.
class TFormatter {
public:
  TFormatter(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings)
      : FFormat(fmt), FArgs(args), FSettings(settings) {}

  std::string Run() {
    std::string out;
    out.reserve(FFormat.size() + 8 * FArgs.size());
    std::size_t i = 0;
    while (i < FFormat.size()) {
      const std::size_t percent = FFormat.find('%', i);
      if (percent == std::string_view::npos) {
        out.append(FFormat, i);
        break;
      }
      out.append(FFormat, i, percent - i);
      i = percent + 1;
      // "%%" is handled before any specifier parsing, so it consumes no argument.
      if (i < FFormat.size() && FFormat[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      i = Specifier(i, out);
    }
    return out;
  }

private:
  // Parses the specifier starting after its "%", writes its text and returns
  // the position after it.
  std::size_t Specifier(std::size_t i, std::string& out) {
    // A leading number may be an index or a width; only the character after it decides. In "%2:5d"
    // the 2 is an index, in "%2d" a width.
    TNumber number = Number(i);
    if (At(i) == ':') {  // argument index
      if (!number.Present || number.Negative) RaiseInvalidFormat(FFormat);
      // The index moves the shared cursor, so later specifiers carry on from there: "%1:s %s"
      // writes arguments 1 and 2, counted from 0.
      FArgIndex = static_cast<std::size_t>(number.Value);
      ++i;
      // Forget the index, or "%2:d" would also be given a width of 2.
      number = TNumber{};
    }
    bool leftAlign = false;
    // A "-" counts as alignment only before the width. In "%5-d" it is taken as the type character
    // and refused.
    if (!number.Present && At(i) == '-') {
      leftAlign = true;
      ++i;
    }
    if (!number.Present) number = Number(i);
    // A negative width from "*" aligns left, as in C.
    const int width = number.Present ? number.Value : 0;
    leftAlign = leftAlign || number.Negative;
    int precision = -1;
    if (At(i) == '.') {
      ++i;
      // Order matters when "*" is used: width, then precision, then the value are drawn from the
      // argument list. "%*.*f" with 8, 2 and 1.5 pads "1.50" to 8 units.
      const TNumber p = Number(i);
      // "." alone means 0; a negative precision from "*" means none.
      precision = !p.Present ? 0 : p.Negative ? -1 : p.Value;
    }
    char type = At(i);
    // Reached when the format ends inside a specifier, as with a lone "%" at the end.
    if (type == '\0') RaiseInvalidFormat(FFormat);
    ++i;
    if (type >= 'a' && type <= 'z') type = static_cast<char>(type - 'a' + 'A');
    std::string text = Argument(type, precision);
    if (width > 0) {
      // Widths count UTF-16 units, as Utf16Length does (also for invalid UTF-8).
      const std::size_t units = Utf16Length(text);
      // Width is a minimum: text that is already longer is never cut.
      if (units < static_cast<std::size_t>(width)) {
        const std::string padding(static_cast<std::size_t>(width) - units, ' ');
        text = leftAlign ? text + padding : padding + text;
      }
    }
    out += text;
    return i;
  }

  // Reading past the end yields NUL, which matches no specifier character, so the parsing code
  // needs no bounds checks of its own.
  char At(std::size_t i) const { return i < FFormat.size() ? FFormat[i] : '\0'; }

  struct TNumber {
    bool Present = false;
    bool Negative = false;  // only from "*"
    int Value = 0;          // magnitude
  };

  // Digits, or "*" for the next argument (an integer).
  TNumber Number(std::size_t& i) {
    TNumber number;
    if (At(i) == '*') {
      ++i;
      const TVarRec& arg = NextArg();
      std::int64_t value = 0;
      if (arg.VType() == TVarRecKind::vkInteger) value = arg.VInteger();
      else if (arg.VType() == TVarRecKind::vkInt64) value = arg.VInt64();
      else RaiseInvalidFormat(FFormat);
      number.Present = true;
      number.Negative = value < 0;
      // The range check comes before the negation below, so the smallest 64-bit value is never
      // negated.
      if (value < -MaxFormatNumber || value > MaxFormatNumber) RaiseInvalidFormat(FFormat);
      number.Value = static_cast<int>(value < 0 ? -value : value);
      return number;
    }
    while (At(i) >= '0' && At(i) <= '9') {
      number.Present = true;
      number.Value = number.Value * 10 + (At(i) - '0');
      // Checking after each digit keeps the product within int: at most 1000000 * 10 + 9 is
      // computed before the refusal.
      if (number.Value > MaxFormatNumber) RaiseInvalidFormat(FFormat);
      ++i;
    }
    return number;
  }

  const TVarRec& NextArg() {
    // Also catches an explicit index beyond the list, such as "%5:s" with two arguments.
    if (FArgIndex >= FArgs.size()) RaiseArgumentMissing(FFormat);
    return FArgs[FArgIndex++];
  }

  // `type` is already upper case here. The argument is fetched inside each helper, so an unknown
  // type raises the invalid-format error even when no arguments are left.
  std::string Argument(char type, int precision) {
    switch (type) {
      case 'D':
      case 'U':
      case 'X': return Integer(type, precision);
      case 'E':
      case 'F':
      case 'G':
      case 'N':
      case 'M': return Float(type, precision);
      case 'P': return Pointer();
      case 'S': return Text(precision);
      default: RaiseInvalidFormat(FFormat);
    }
  }

  std::string Integer(char type, int precision) {
    const TVarRec& arg = NextArg();
    bool is64 = false;
    std::int64_t value = 0;
    if (arg.VType() == TVarRecKind::vkInteger) {
      value = arg.VInteger();
    } else if (arg.VType() == TVarRecKind::vkInt64) {
      value = arg.VInt64();
      is64 = true;
    } else {
      RaiseInvalidFormat(FFormat);
    }
    // A 32-bit argument keeps its own width for U and X: -1 as vkInteger gives "FFFFFFFF", as
    // vkInt64 sixteen F's.
    const std::uint64_t bits =
        is64 ? static_cast<std::uint64_t>(value) : static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    switch (type) {
      case 'D': {
        // Negating in unsigned arithmetic is defined for the smallest 64-bit value too, giving
        // 9223372036854775808.
        const std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        return WithMinDigits(UnsignedToStr(magnitude), value < 0, precision);
      }
      case 'U': return WithMinDigits(UnsignedToStr(bits), false, precision);
      default: return UnsignedToHex(bits, precision);
    }
  }

  std::string Float(char type, int precision) {
    const TVarRec& arg = NextArg();
    TFloatFormat format = ffGeneral;
    int floatPrecision = 15, digits = 0;
    const bool currency = arg.VType() == TVarRecKind::vkCurrency;
    // Integer arguments are not converted: "%f" with an integer raises.
    if (!currency && arg.VType() != TVarRecKind::vkExtended) RaiseInvalidFormat(FFormat);
    // Fixed-point kinds show every digit the value carries.
    const int fullPrecision = currency ? 19 : MaxDoublePrecision;
    // The specifier's precision means significant digits for E and G but decimals for F, N and M,
    // so it goes into floatPrecision or digits accordingly.
    switch (type) {
      case 'E':
        format = ffExponent;
        floatPrecision = precision < 0 ? 15 : precision;
        // Minimum exponent digits, as in "E+000".
        digits = 3;
        break;
      case 'G':
        format = ffGeneral;
        floatPrecision = precision < 0 ? 15 : precision;
        break;
      case 'F':
      case 'N':
        format = type == 'F' ? ffFixed : ffNumber;
        floatPrecision = fullPrecision;
        digits = precision < 0 ? 2 : precision;
        break;
      default:  // 'M'
        format = ffCurrency;
        floatPrecision = fullPrecision;
        digits = precision < 0 ? FSettings.CurrencyDecimals : precision;
        break;
    }
    // Currency has its own path so that it is not rounded through a double.
    if (currency) return CurrToText(arg.VCurrency(), format, floatPrecision, digits, FSettings);
    return FloatToStrF(arg.VExtended(), format, floatPrecision, digits, FSettings);
  }

  std::string Pointer() {
    const TVarRec& arg = NextArg();
    const void* address = nullptr;
    switch (arg.VType()) {
      case TVarRecKind::vkPointer:
      case TVarRecKind::vkInterface: address = arg.VPointer(); break;
      case TVarRecKind::vkObject: address = arg.VObject(); break;
      case TVarRecKind::vkClass: address = arg.VClass(); break;
      default: RaiseInvalidFormat(FFormat);
    }
    // Padding to 16 digits makes a null pointer print as sixteen zeros.
    return UnsignedToHex(reinterpret_cast<std::uintptr_t>(address), 16);
  }

  std::string Text(int precision) {
    const TVarRec& arg = NextArg();
    std::string text;
    if (arg.IsStringKind()) text = arg.VString();
    else if (arg.VType() == TVarRecKind::vkChar) text = std::string(1, arg.VChar());
    else if (arg.VType() == TVarRecKind::vkWideChar) {
      AppendUtf8(text, arg.VWideChar());  // a lone surrogate becomes U+FFFD
    } else RaiseInvalidFormat(FFormat);
    // Precision -1 keeps the whole text, while "%.0s" gives an empty one. The cut happens before
    // Specifier pads, so "%5.2s" with "abc" gives three blanks and "ab".
    if (precision >= 0) text = TruncateToUtf16Units(text, static_cast<std::size_t>(precision));
    return text;
  }

  std::string_view FFormat;
  std::span<const TVarRec> FArgs;
  const TFormatSettings& FSettings;
  // Next argument to consume, from 0; set by an index and advanced by NextArg, including for "*".
  std::size_t FArgIndex = 0;
};

}  // namespace format_detail

std::string Format(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings) {
  return format_detail::TFormatter(fmt, args, settings).Run();
}

std::string Format(std::string_view fmt, std::span<const TVarRec> args) {
  return Format(fmt, args, UserFormatSettings());
}

std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args, const TFormatSettings& settings) {
  // The span borrows the list's array, which lives until the call returns; the result is an
  // independent string.
  return Format(fmt, std::span<const TVarRec>(args.begin(), args.size()), settings);
}

std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, std::span<const TVarRec>(args.begin(), args.size()), UserFormatSettings());
}

}  // namespace qvx
