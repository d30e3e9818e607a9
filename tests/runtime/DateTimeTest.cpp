#include "runtime/DateTime.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

using namespace qvx;

namespace date_time_test {

struct TStamp {
  int Year, Month, Day, Hour, Minute, Second, Millisecond;
  bool operator==(const TStamp&) const = default;
};

TStamp Decode(TDateTime value) {
  TStamp s{};
  DecodeDateTime(value, s.Year, s.Month, s.Day, s.Hour, s.Minute, s.Second, s.Millisecond);
  return s;
}

std::ostream& operator<<(std::ostream& out, const TStamp& s) {
  return out << s.Year << "-" << s.Month << "-" << s.Day << " " << s.Hour << ":" << s.Minute << ":" << s.Second << "."
             << s.Millisecond;
}

TEST(DateTime, EncodeAndDecodeRoundTrip) {
  struct TCase {
    TStamp Stamp;
    TDateTime Value;
  };
  const TCase cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
      {{2000, 2, 29, 12, 0, 0, 0}, 36585.5},
      {{2024, 3, 1, 13, 5, 9, 250}, 45352 + (13 * 3600000.0 + 5 * 60000.0 + 9250.0) / MSecsPerDay},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before the epoch the time still counts forward
      {{1, 1, 1, 0, 0, 0, 0}, MinDateTime},
      {{9999, 12, 31, 23, 59, 59, 999}, 2958465 + 86399999.0 / MSecsPerDay},
  };
  for (const auto& c : cases) {
    const TStamp& s = c.Stamp;
    EXPECT_DOUBLE_EQ(EncodeDateTime(s.Year, s.Month, s.Day, s.Hour, s.Minute, s.Second, s.Millisecond), c.Value) << s;
    EXPECT_EQ(Decode(c.Value), s) << c.Value;
  }
}

TEST(DateTime, DecodingRoundsToWholeMilliseconds) {
  // 23:59:59.9996 rounds to midnight of the next day, never to 24:00.
  EXPECT_EQ(Decode(1 - 0.0004 / SecsPerDay), (TStamp{1899, 12, 31, 0, 0, 0, 0}));
  EXPECT_EQ(Decode(0.5 + 0.0004 / SecsPerDay), (TStamp{1899, 12, 30, 12, 0, 0, 0}));
  EXPECT_EQ(Decode(0.5 + 0.0006 / SecsPerDay), (TStamp{1899, 12, 30, 12, 0, 0, 1}));
  int hour = 0, minute = 0, second = 0, ms = 0;
  DecodeTime(EncodeTime(7, 8, 9, 10), hour, minute, second, ms);
  EXPECT_EQ(hour * 1000000 + minute * 10000 + second * 100 + ms, 7080910);
}

TEST(DateTime, InvalidArgumentsRaiseConvertErrors) {
  const int dates[][3] = {{0, 1, 1},    {10000, 1, 1}, {2023, 2, 29}, {2024, 13, 1},
                          {2024, 0, 1}, {2024, 4, 31}, {2024, 1, 0}};
  for (const auto& d : dates) {
    try {
      EncodeDate(d[0], d[1], d[2]);
      ADD_FAILURE() << d[0] << "-" << d[1] << "-" << d[2];
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
  }
  EXPECT_EQ(EncodeDate(2024, 2, 29), 45351.0);
  const int times[][4] = {{24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
  for (const auto& t : times) {
    try {
      EncodeTime(t[0], t[1], t[2], t[3]);
      ADD_FAILURE() << t[0] << ":" << t[1] << ":" << t[2] << "." << t[3];
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }
  }
  TDateTime value = 7;
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, value));
  EXPECT_EQ(value, 7);
  for (const double bad :
       {std::nan(""), std::numeric_limits<double>::infinity(), MinDateTime - 1, MaxDateTime + 1, 1e300}) {
    int y = 0, m = 0, d = 0;
    try {
      DecodeDate(bad, y, m, d);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date decode");
    }
  }
}

TEST(DateTime, CalendarHelpers) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_EQ(DaysInAMonth(2023, 2), 28);
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2024, 13), 0);
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 1)), 6);  // a Friday
  EXPECT_EQ(DayOfWeek(0), 7);                       // 1899-12-30 was a Saturday
  EXPECT_EQ(DayOfWeek(-1.25), 6);
}

TEST(DateTime, UnixTimeAndNow) {
  EXPECT_EQ(DateTimeToUnix(UnixDateDelta), 0);
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2024, 3, 1, 13, 5, 9, 0)), 1709298309);
  EXPECT_DOUBLE_EQ(UnixToDateTime(1709298309), EncodeDateTime(2024, 3, 1, 13, 5, 9, 0));
  EXPECT_EQ(DateTimeToUnix(UnixToDateTime(-86400)), -86400);
  EXPECT_THROW(DateTimeToUnix(std::nan("")), EConvertError);

  // Now is local time: compare with the C library's local broken-down time.
  const std::time_t before = std::time(nullptr);
  const TDateTime now = Now();
  std::tm local{};
  localtime_r(&before, &local);
  const TDateTime expected = EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                            local.tm_min, std::min(local.tm_sec, 59), 0);
  EXPECT_NEAR(now, expected, 5.0 / SecsPerDay);
  EXPECT_EQ(Date(), std::trunc(Now()));
}

}  // namespace date_time_test
