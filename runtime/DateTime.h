// Dates and times as the run-time library keeps them: a double counting days
// since 1899-12-30, whose fraction is the time of day. Days before that date are
// negative, with the time of day still counting forward from midnight
// (-1.25 is 1899-12-29 06:00).
#pragma once

#include <cstdint>

namespace qvx {

using TDateTime = double;

inline constexpr double HoursPerDay = 24;
inline constexpr double MinsPerDay = 24 * 60;
inline constexpr double SecsPerDay = 24 * 60 * 60;
inline constexpr double MSecsPerDay = 24 * 60 * 60 * 1000.0;
// Days from 1899-12-30 to 1970-01-01.
inline constexpr double UnixDateDelta = 25569;
// 0001-01-01 00:00 and 9999-12-31 23:59:59.999, the range of valid dates.
inline constexpr TDateTime MinDateTime = -693593.0;
inline constexpr TDateTime MaxDateTime = 2958465.99999999;

bool IsLeapYear(int year);
// 28 to 31; 0 for a month outside 1..12.
int DaysInAMonth(int year, int month);

// Raise EConvertError "Invalid argument to date encode" (year 1..9999, month
// 1..12, day within the month) and "Invalid argument to time encode" (hour
// 0..23, minute and second 0..59, millisecond 0..999).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& value);

// Decoding first rounds the value to whole milliseconds (ties to even, as the
// run-time library does), so 23:59:59.9996 reads as midnight of the next day.
// Raises EConvertError "Invalid argument to date decode" for NaN, infinities and
// values outside MinDateTime..MaxDateTime.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& millisecond);
// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime value);

// The local date and time, to the millisecond.
TDateTime Now();
// Today's local date (midnight).
TDateTime Date();

// Seconds since 1970-01-01 00:00, rounded (ties to even); no time-zone
// conversion is made in either direction.
std::int64_t DateTimeToUnix(TDateTime value);
TDateTime UnixToDateTime(std::int64_t seconds);

}  // namespace qvx
