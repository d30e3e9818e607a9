#include "runtime/FormatSettings.h"

#include <climits>
#include <langinfo.h>
#include <locale.h>

namespace qvx {

namespace format_settings_detail {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

enum class TPatternPart { Date, Time, Both };

// Converts a strftime pattern of the locale into the run-time library's date and
// time notation, keeping the conversions of `part` and dropping the others (with
// the separators that follow a dropped one). Literal ASCII letters are quoted so
// that they are not read as pattern letters. `longNames` writes weekday and month
// names in full.
std::string ConvertPattern(const char* pattern, TPatternPart part, bool longNames, int depth = 0) {
  std::string out;
  std::string literal;
  const auto flushLiteral = [&] {
    if (literal.empty()) return;
    bool hasLetter = false;
    for (char c : literal) hasLetter |= IsAsciiLetter(c);
    out += hasLetter ? "\"" + literal + "\"" : literal;
    literal.clear();
  };
  const bool wantDate = part != TPatternPart::Time;
  const bool wantTime = part != TPatternPart::Date;
  bool skipSeparators = false;
  for (const char* p = pattern; *p; ++p) {
    if (*p != '%') {
      if (skipSeparators && (*p == ':' || *p == '.')) continue;
      skipSeparators = false;
      literal += *p;
      continue;
    }
    ++p;
    while (*p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#' || *p == 'E' || *p == 'O') ++p;
    if (!*p) break;
    std::string token;
    bool isTime = false;
    switch (*p) {
      case 'd': token = "dd"; break;
      case 'e': token = "d"; break;
      case 'm': token = "mm"; break;
      case 'y': token = "yy"; break;
      case 'Y': token = "yyyy"; break;
      case 'b':
      case 'h': token = longNames ? "mmmm" : "mmm"; break;
      case 'B': token = "mmmm"; break;
      case 'a': token = longNames ? "dddd" : "ddd"; break;
      case 'A': token = "dddd"; break;
      case 'D': token = "mm/dd/yy"; break;
      case 'F': token = "yyyy-mm-dd"; break;
      case 'x':
        if (depth == 0) token = ConvertPattern(nl_langinfo(D_FMT), TPatternPart::Date, longNames, 1);
        break;
      case 'H':
      case 'I':
        token = "hh";
        isTime = true;
        break;
      case 'k':
      case 'l':
        token = "h";
        isTime = true;
        break;
      case 'M':
        token = "nn";
        isTime = true;
        break;
      case 'S':
        token = "ss";
        isTime = true;
        break;
      case 'p':
      case 'P':
        token = "AMPM";
        isTime = true;
        break;
      case 'T':
        token = "hh:nn:ss";
        isTime = true;
        break;
      case 'R':
        token = "hh:nn";
        isTime = true;
        break;
      case 'r':
        token = "hh:nn:ss AMPM";
        isTime = true;
        break;
      case 'X':
        token = "hh:nn:ss";
        isTime = true;
        break;
      case 'n':
      case 't': literal += ' '; continue;
      case '%': literal += '%'; continue;
      default: isTime = true; break;  // time zone and the rest: dropped
    }
    if ((isTime && !wantTime) || (!isTime && !wantDate) || token.empty()) {
      skipSeparators = true;
      continue;
    }
    skipSeparators = false;
    flushLiteral();
    out += token;
  }
  flushLiteral();
  // Collapse the blanks that dropped conversions leave behind.
  std::string result;
  for (char c : out) {
    if (c == ' ' && (result.empty() || result.back() == ' ')) continue;
    result += c;
  }
  while (!result.empty() && (result.back() == ' ' || result.back() == ',')) result.pop_back();
  return result;
}

// The first character of a pattern that is neither a pattern letter nor a quote.
std::string FirstSeparator(const std::string& pattern, const std::string& fallback) {
  for (char c : pattern)
    if (!IsAsciiLetter(c) && c != '"' && c != ' ') return std::string(1, c);
  return fallback;
}

std::string Text(nl_item item, locale_t locale) {
  const char* s = nl_langinfo_l(item, locale);
  return s ? std::string(s) : std::string();
}

int Byte(nl_item item, locale_t locale) {
  const char* s = nl_langinfo_l(item, locale);
  return s ? static_cast<unsigned char>(*s) : CHAR_MAX;
}

int NegativeCurrencyFormat(int precedes, int separated, int signPosition) {
  static constexpr int table[2][2][5] = {
      {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}},  // symbol after the amount: no blank, blank
      {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}},   // symbol before the amount
  };
  if (signPosition < 0 || signPosition > 4) signPosition = 1;
  return table[precedes ? 1 : 0][separated ? 1 : 0][signPosition];
}

TFormatSettings FromLocale(locale_t locale) {
  TFormatSettings s;
  const std::string radix = Text(RADIXCHAR, locale);
  if (!radix.empty()) s.DecimalSeparator = radix;
  const std::string thousands = Text(THOUSEP, locale);
  // The C locale has no grouping character; use the common one that differs
  // from the decimal separator.
  s.ThousandSeparator = !thousands.empty() ? thousands : (s.DecimalSeparator == "," ? "." : ",");
  s.ListSeparator = s.DecimalSeparator == "," ? ";" : ",";

  // The conversions read their names through nl_langinfo for %x; that is only
  // used for nested patterns, the names come from the locale below.
  const locale_t previous = uselocale(locale);
  s.ShortDateFormat = ConvertPattern(nl_langinfo(D_FMT), TPatternPart::Date, false);
  s.LongDateFormat = ConvertPattern(nl_langinfo(D_T_FMT), TPatternPart::Date, true);
  s.LongTimeFormat = ConvertPattern(nl_langinfo(T_FMT), TPatternPart::Time, false);
  uselocale(previous);
  if (s.ShortDateFormat.empty()) s.ShortDateFormat = "mm/dd/yy";
  if (s.LongDateFormat.empty()) s.LongDateFormat = s.ShortDateFormat;
  if (s.LongTimeFormat.empty()) s.LongTimeFormat = "hh:nn:ss";
  s.DateSeparator = FirstSeparator(s.ShortDateFormat, "/");
  s.TimeSeparator = FirstSeparator(s.LongTimeFormat, ":");
  s.ShortTimeFormat = s.LongTimeFormat;
  for (const std::string& seconds : {s.TimeSeparator + "ss", std::string("ss")}) {
    const auto at = s.ShortTimeFormat.find(seconds);
    if (at != std::string::npos) {
      s.ShortTimeFormat.erase(at, seconds.size());
      break;
    }
  }

  const std::string am = Text(AM_STR, locale), pm = Text(PM_STR, locale);
  if (!am.empty()) s.TimeAMString = am;
  if (!pm.empty()) s.TimePMString = pm;

  for (int i = 0; i < 12; ++i) {
    const std::string longName = Text(static_cast<nl_item>(MON_1 + i), locale);
    const std::string shortName = Text(static_cast<nl_item>(ABMON_1 + i), locale);
    if (!longName.empty()) s.LongMonthNames[i] = longName;
    if (!shortName.empty()) s.ShortMonthNames[i] = shortName;
  }
  for (int i = 0; i < 7; ++i) {
    const std::string longName = Text(static_cast<nl_item>(DAY_1 + i), locale);
    const std::string shortName = Text(static_cast<nl_item>(ABDAY_1 + i), locale);
    if (!longName.empty()) s.LongDayNames[i] = longName;
    if (!shortName.empty()) s.ShortDayNames[i] = shortName;
  }

  // The C locale defines no currency; keep the neutral defaults then.
  const std::string symbol = Text(CURRENCY_SYMBOL, locale);
  if (!symbol.empty()) {
    s.CurrencyString = symbol;
    const int precedes = Byte(P_CS_PRECEDES, locale), separated = Byte(P_SEP_BY_SPACE, locale);
    if (precedes != CHAR_MAX && separated != CHAR_MAX) s.CurrencyFormat = (precedes ? 0 : 1) + (separated ? 2 : 0);
    const int negPrecedes = Byte(N_CS_PRECEDES, locale), negSeparated = Byte(N_SEP_BY_SPACE, locale);
    const int signPosition = Byte(N_SIGN_POSN, locale);
    if (negPrecedes != CHAR_MAX && negSeparated != CHAR_MAX)
      s.NegCurrFormat = NegativeCurrencyFormat(negPrecedes, negSeparated, signPosition == CHAR_MAX ? 1 : signPosition);
    const int decimals = Byte(FRAC_DIGITS, locale);
    if (decimals != CHAR_MAX && decimals <= 18) s.CurrencyDecimals = decimals;
  }
  return s;
}

TFormatSettings ReadUserSettings() {
  // newlocale leaves the process's C locale alone; "" takes LC_ALL, LC_* and LANG.
  if (auto settings = LocaleFormatSettings("")) return *settings;
  return TFormatSettings{};
}

}  // namespace format_settings_detail

std::optional<TFormatSettings> LocaleFormatSettings(const std::string& localeName) {
  const locale_t locale = newlocale(LC_ALL_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return std::nullopt;
  TFormatSettings settings = format_settings_detail::FromLocale(locale);
  freelocale(locale);
  return settings;
}

const TFormatSettings& UserFormatSettings() {
  static const TFormatSettings settings = format_settings_detail::ReadUserSettings();
  return settings;
}

const TFormatSettings& InvariantFormatSettings() {
  static const TFormatSettings settings = [] {
    TFormatSettings s = UserFormatSettings();
    s.DecimalSeparator = ".";
    s.ThousandSeparator = ",";
    return s;
  }();
  return settings;
}

}  // namespace qvx
