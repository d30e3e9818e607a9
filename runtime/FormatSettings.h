// Format settings: the separators, date and time formats, currency layout and
// month and day names that number and date texts are written and read with.
//
// The user's settings are read once from the environment's locale (without
// touching the process's C locale); the invariant settings are a copy of them in
// which only the decimal and thousands separators are fixed to "." and ",".
// A default-constructed object holds neutral English settings, which is what
// tests start from.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace qvx {

struct TFormatSettings {
  // Separators are texts of one character (a locale may use a multi-byte one,
  // such as a no-break space for thousands). An empty thousands separator
  // writes no grouping.
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  std::string DateSeparator = "/";
  std::string TimeSeparator = ":";
  std::string ListSeparator = ",";

  // Date and time patterns in the run-time library's notation
  // (d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz, AM/PM).
  std::string ShortDateFormat = "m/d/yyyy";
  std::string LongDateFormat = "dddd, mmmm d, yyyy";
  std::string ShortTimeFormat = "h:nn AMPM";
  std::string LongTimeFormat = "h:nn:ss AMPM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";

  // Currency: CurrencyFormat 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"; NegCurrFormat
  // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-",
  // 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
  std::string CurrencyString = "$";
  int CurrencyFormat = 0;
  int NegCurrFormat = 0;
  int CurrencyDecimals = 2;

  // Index 0 is January / Sunday.
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

  int TwoDigitYearCenturyWindow = 50;

  bool operator==(const TFormatSettings&) const = default;
};

// The settings of the user's locale (LC_ALL / LC_* / LANG), read on first use and
// then constant; safe to call from any thread.
const TFormatSettings& UserFormatSettings();

// A copy of the user's settings with decimal separator "." and thousands separator ",".
const TFormatSettings& InvariantFormatSettings();

// The settings of a named locale ("de_DE.UTF-8"), or nothing when the locale is not installed.
std::optional<TFormatSettings> LocaleFormatSettings(const std::string& localeName);

}  // namespace qvx
