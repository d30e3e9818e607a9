/*
 * Converts between calendar fields and the day-count double. Encoding counts whole days from
 * 0001-01-01, shifts them by DateDelta and adds the time as a fraction. Decoding goes through
 * ToTimeStamp, which rounds and checks the range, then through DecodeDays for the date or plain
 * division for the time. The Try functions answer bad fields with false and leave value untouched,
 * and the Encode functions turn that into EConvertError.
 */
#include "runtime/DateTime.h"

#include "runtime/Exceptions.h"

#include <cmath>
#include <ctime>

namespace qvx {

namespace date_time_detail {

constexpr std::int64_t MSecsPerDayInt = 86400000;
// Days from 0001-01-01 to 1899-12-30 (the proleptic Gregorian calendar).
constexpr std::int64_t DateDelta = 693594;

[[noreturn]] void RaiseDecodeError() { throw EConvertError("Invalid argument to date decode"); }

// Whole days since 0001-01-01 (day 1) and milliseconds of the day, from the
// value rounded to milliseconds as a whole, so the time never reads 24:00.
void ToTimeStamp(TDateTime value, std::int64_t& days, std::int64_t& msecs) {
  // Days before 1899-12-30 count their time forward, so -693593.5 is noon of 0001-01-01.
  if (!(value > MinDateTime - 1 && value < MaxDateTime + 1)) RaiseDecodeError();
  // The check above is negated so that NaN fails it too, and it bounds the value before this cast,
  // which is undefined for a double too large for the integer.
  const auto total = static_cast<std::int64_t>(std::nearbyint(value * MSecsPerDay));
  // For -1.25 total is -108000000: the quotient -1 gives 1899-12-29, and the remainder of the
  // absolute value, 21600000, is 06:00.
  days = DateDelta + total / MSecsPerDayInt;  // truncates toward zero: the day of a negative value
  msecs = (total < 0 ? -total : total) % MSecsPerDayInt;
  // 9999-12-31 23:59:59.9996 rounds into year 10000.
  if (days < 1 || days > DateDelta + 2958465) RaiseDecodeError();
}

// Year, month and day of day number `days` (1 = 0001-01-01).
void DecodeDays(std::int64_t days, int& year, int& month, int& day) {
  if (days <= 0) RaiseDecodeError();
  // Days in 1, 4, 100 and 400 years: 365, 1461, 36524 and 146097.
  constexpr std::int64_t D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
  std::int64_t t = days - 1;
  std::int64_t y = 1;
  y += (t / D400) * 400;
  t %= D400;
  std::int64_t i = t / D100, d = t % D100;
  // The last day of a 400-year cycle: 146096 / 36524 gives 4 with remainder 0, but the centuries
  // run from 0 to 3. Stepping back makes it century 3 with d = 36524, which ends as 31 December of
  // year 400.
  if (i == 4) {
    --i;
    d += D100;
  }
  y += i * 100;
  i = d / D4;
  d %= D4;
  y += i * 4;
  i = d / D1;
  d %= D1;
  // The same correction for 31 December of a leap year: d = 1460 gives 4 with remainder 0 and
  // becomes year 3 of the block with d = 365.
  if (i == 4) {
    --i;
    d += D1;
  }
  y += i;
  year = static_cast<int>(y);
  month = 1;
  // d is now the day of the year counted from 0, and reaches 365 only in a leap year, so the loop
  // stops by December.
  while (true) {
    const int length = DaysInAMonth(year, month);
    if (d < length) break;
    d -= length;
    ++month;
  }
  day = static_cast<int>(d) + 1;
}

}  // namespace date_time_detail

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
  std::int64_t days = day;
  for (int m = 1; m < month; ++m) days += DaysInAMonth(year, m);
  const std::int64_t y = year - 1;
  // Adds the completed years with their leap days; this year's own is already in the month
  // lengths. For 1900-01-01, y = 1899 adds 693135 + 474 - 18 + 4 to day 1, giving 693596 and so
  // the value 2.
  days += y * 365 + y / 4 - y / 100 + y / 400;
  value = static_cast<double>(days - date_time_detail::DateDelta);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& value) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return false;
  value = ((hour * 3600000.0) + (minute * 60000.0) + (second * 1000.0) + millisecond) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime value = 0;
  if (!TryEncodeDate(year, month, day, value)) throw EConvertError("Invalid argument to date encode");
  return value;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  TDateTime value = 0;
  if (!TryEncodeTime(hour, minute, second, millisecond, value)) throw EConvertError("Invalid argument to time encode");
  return value;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  const TDateTime date = EncodeDate(year, month, day);
  const TDateTime time = EncodeTime(hour, minute, second, millisecond);
  // Before 1899-12-30 the day is negative while the time still counts forward.
  return date >= 0 ? date + time : date - time;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  std::int64_t days = 0, msecs = 0;
  date_time_detail::ToTimeStamp(value, days, msecs);
  date_time_detail::DecodeDays(days, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  std::int64_t days = 0, msecs = 0;
  date_time_detail::ToTimeStamp(value, days, msecs);
  hour = static_cast<int>(msecs / 3600000);
  minute = static_cast<int>(msecs / 60000 % 60);
  second = static_cast<int>(msecs / 1000 % 60);
  millisecond = static_cast<int>(msecs % 1000);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& millisecond) {
  // Both calls round the same value alike, so a carry past midnight shows in the date as well as
  // in the time.
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, millisecond);
}

int DayOfWeek(TDateTime value) {
  std::int64_t days = 0, msecs = 0;
  date_time_detail::ToTimeStamp(value, days, msecs);
  // Day 1 (0001-01-01) was a Monday.
  return static_cast<int>(days % 7) + 1;
}

TDateTime Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // tm_sec may be 60 in a leap second, which EncodeTime would reject, so it is held at 59.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(now.tv_nsec / 1000000));
}

TDateTime Date() { return std::trunc(Now()); }

std::int64_t DateTimeToUnix(TDateTime value) {
  const double seconds = std::nearbyint((value - UnixDateDelta) * SecsPerDay);
  // Keeps the cast within 64 bits; NaN fails the comparison and raises as well.
  if (!(seconds >= -9.2e18 && seconds <= 9.2e18)) date_time_detail::RaiseDecodeError();
  return static_cast<std::int64_t>(seconds);
}

TDateTime UnixToDateTime(std::int64_t seconds) { return static_cast<double>(seconds) / SecsPerDay + UnixDateDelta; }

}  // namespace qvx
