// Tests of the date helpers: encoding and decoding day counts, refused values, formats,
// reading dates and times, and the local time now.

#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <limits>

#include "rtl/DateUtils.h"
#include "rtl/Exception.h"

namespace {

// Serial is the day count from 1899-12-30, which is day 0.
struct DateCase {
  int Year, Month, Day;
  TDateTime Serial;
};

TEST(DateUtils, DatesEncodeToDayCountsAndBack) {
  // For example, 1900-01-01 is two days after 1899-12-30, so its serial is 2. The cases run from
  // year 1 to 9999.
  const DateCase cases[] = {{1899, 12, 30, 0},    {1899, 12, 29, -1},     {1900, 1, 1, 2},
                            {2000, 2, 29, 36585}, {2024, 3, 5, 45356},    {1850, 6, 15, -18095},
                            {1, 1, 1, -693593},   {9999, 12, 31, 2958465}};
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.Serial);
    EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial);
    int year, month, day;
    // A time of day of 18:00 is added to check that it does not move the date. Negative serials
    // subtract it, because their whole part counts back: -1.75 is still 1899-12-29.
    DecodeDate(c.Serial < 0 ? c.Serial - 0.75 : c.Serial + 0.75, year, month, day);
    EXPECT_EQ(year, c.Year);
    EXPECT_EQ(month, c.Month);
    EXPECT_EQ(day, c.Day);
  }
}

TEST(DateUtils, UnixSecondsCountFrom1970) {
  EXPECT_EQ(UnixToDateTime(0), EncodeDate(1970, 1, 1));
  EXPECT_EQ(UnixToDateTime(-86400), EncodeDate(1969, 12, 31));
  // 1709647629 s is 19787 days and 50829 s. Adding 19787 to 25569, the serial of 1970-01-01, gives
  // 45356, which is 2024-03-05. The 50829 s are 14:07:09.
  EXPECT_DOUBLE_EQ(UnixToDateTime(1709647629), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  // Five billion seconds is more than a signed 32-bit count can hold.
  EXPECT_DOUBLE_EQ(UnixToDateTime(5000000000), EncodeDateTime(2128, 6, 11, 8, 53, 20, 0));
}

TEST(DateUtils, OutOfRangePartsAndValuesAreRefused) {
  // The value starts at 123 so that the check below shows that a refused Try call leaves its
  // output unchanged.
  TDateTime value = 123;
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, value));  // not a leap year
  EXPECT_FALSE(TryEncodeDate(2024, 4, 31, value));
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, value));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, value));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));
  EXPECT_FALSE(TryEncodeTime(12, 60, 0, 0, value));
  // Milliseconds must be below 1000, just as minutes must be below 60 and hours below 24.
  EXPECT_FALSE(TryEncodeTime(12, 0, 0, 1000, value));
  EXPECT_EQ(value, 123);
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(-1, 0, 0, 0), EConvertError);

  int year, month, day;
  EXPECT_THROW(DecodeDate(std::numeric_limits<double>::quiet_NaN(), year, month, day),
               EConvertError);
  EXPECT_THROW(DecodeDate(MaxDateTime + 1, year, month, day), EConvertError);
  EXPECT_THROW(DecodeDate(MinDateTime - 1, year, month, day), EConvertError);
  // 1e300 days is far past MaxDateTime, so formatting refuses it instead of writing a year.
  EXPECT_THROW(FormatDateTime(QStringLiteral("yyyy"), 1e300), EConvertError);
}

// Before 1899-12-30 the whole part counts back, the fraction still forward.
TEST(DateUtils, NegativeDayCountsKeepTheTimeForward) {
  // 1899-12-29 is day -1, and 06:00 is a quarter day counted forward from it, so the value is -1 -
  // 0.25.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  EXPECT_EQ(EncodeDateTime(1899, 12, 30, 6, 0, 0, 0), 0.25);
  EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), -1.25), "1899-12-29 06:00");
  // -0.25 has no whole day: it is 1899-12-30 06:00 as 0.25 is.
  EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), -0.25), "1899-12-30 06:00");

  const TTimeStamp stamp = DateTimeToTimeStamp(-1.25);
  // The stamp counts from DateDelta, so one day before serial 0 is DateDelta - 1. The time is
  // 21,600,000 ms after midnight.
  EXPECT_EQ(stamp.Date, DateDelta - 1);
  EXPECT_EQ(stamp.Time, 6 * 3600 * 1000);
}

TEST(DateUtils, DecodingRoundsToTheMillisecondAndCarriesIntoTheDay) {
  int hour, min, sec, msec;
  DecodeTime(EncodeTime(13, 14, 15, 678), hour, min, sec, msec);
  EXPECT_EQ(hour * 10000000 + min * 100000 + sec * 1000 + msec, 131415678);

  // 0.4 ms before midnight rounds up to a whole millisecond count of a full day, which carries
  // into the next date.
  const TDateTime almostMidnight = 45356 + (MSecsPerDay - 0.4) / MSecsPerDay;
  EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), almostMidnight),
            "2024-03-06 00:00:00.000");
}

TEST(DateUtils, FormatsWithThePlatformLetters) {
  const TDateTime value = EncodeDateTime(2024, 3, 5, 9, 7, 4, 25);
  struct {
    const char* Format;
    const char* Expected;
  } const cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-05 09:07:04.025"},
      {"yyyymmdd_hhnnsszzz", "20240305_090704025"},
      {"yy y yyy/m/d h:n:s.z zz", "24 24 2024-3-5 9:7:4.25 25"},
      {"hh:mm", "09:07"},  // minutes right after the hour
      {"mm hh", "03 09"},
      {"ddd dddd, mmm mmmm", "Tue Tuesday, Mar March"},
      {"ddddd t|tt|dddddd", "2024-03-05 09:07|09:07:04|Tuesday, March 5, 2024"},
      {"c", "2024-03-05 09:07:04"},
      {"'hh:nn' \"yyyy\" hh", "hh:nn yyyy 09"},
      {"HH:NN [x]", "09:07 [x]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.Format), value), c.Expected);
  // A time of exactly midnight leaves only the date; otherwise the time is written to the second.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "2024-03-05");  // no time at midnight
  EXPECT_EQ(DateTimeToStr(value - EncodeTime(0, 0, 0, 25)), "2024-03-05 09:07:04");
}

TEST(DateUtils, FormatsAndReadsWithOtherSettings) {
  // "ddddd" writes ShortDateFormat with each '/' replaced by DateSeparator, so "dd/mm/yyyy"
  // becomes 05.03.2024. DecimalSeparator is used before the milliseconds.
  TFormatSettings german = SystemFormatSettings();
  german.DateSeparator = QLatin1Char('.');
  german.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
  german.DecimalSeparator = QLatin1Char(',');
  const TDateTime value = EncodeDateTime(2024, 3, 5, 14, 7, 9, 500);
  EXPECT_EQ(FormatDateTime(QStringLiteral("ddddd hh:nn:ss,zzz"), value, german),
            "05.03.2024 14:07:09,500");
  TDateTime read = 0;
  // ",5" is read as a fraction of a second, giving 500 ms.
  ASSERT_TRUE(TryStrToDateTime(QStringLiteral("05.03.2024 14:07:09,5"), read, german));
  EXPECT_EQ(read, value);
  // The settings expect "." between the parts of a date, so the ISO form is refused.
  EXPECT_FALSE(TryStrToDate(QStringLiteral("2024-03-05"), read, german));
}

TEST(DateUtils, ReadsDatesAndTimes) {
  struct {
    const char* Text;
    int Kind;  // 0: date and time, 1: date, 2: time
    bool Valid;
    TDateTime Expected;
  } const cases[] = {
      {" 2024-03-05 14:07:09 ", 0, true, EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
      {"2024-03-05", 0, true, 45356},
      {"14:07", 0, true, EncodeTime(14, 7, 0, 0)},
      {"2024-3-5   4:7:9.25", 0, true, EncodeDateTime(2024, 3, 5, 4, 7, 9, 250)},
      {"1850-06-15 06:00:00", 0, true, -18095.25},
      {"2024-03-05", 1, true, 45356},
      {"14:07:09.123", 2, true, EncodeTime(14, 7, 9, 123)},
      {"", 0, false, 0},
      {"   ", 0, false, 0},
      {"2024-03-05x", 0, false, 0},
      {"2024-03-0514:07", 0, false, 0},
      {"2024-02-30", 0, false, 0},
      {"24:00:00", 0, false, 0},
      {"14", 0, false, 0},
      {"14:07:09.1234", 0, false, 0},
      {"14:07:09.", 0, false, 0},
      {"20240-03-05", 0, false, 0},
      {"2024/03/05", 0, false, 0},
      {"2024-03-05 14:07", 1, false, 0},
      {"2024-03-05", 2, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const QString text = QString::fromUtf8(c.Text);
    // The value starts at -7 so that a refused read is seen to leave it unchanged.
    TDateTime value = -7;
    const bool read = c.Kind == 0   ? TryStrToDateTime(text, value)
                      : c.Kind == 1 ? TryStrToDate(text, value)
                                    : TryStrToTime(text, value);
    ASSERT_EQ(read, c.Valid);
    EXPECT_EQ(value, c.Valid ? c.Expected : -7);
  }
}

TDateTime LocalSeconds(time_t ATime) {
  tm local;
  // The seconds are turned into local calendar parts; sub-second time is dropped.
  localtime_r(&ATime, &local);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, 0);
}

// The bounds come from the clock Now() reads: time() reads a coarser one that may still show
// the second before.
TEST(DateUtils, NowIsTheLocalTime) {
  timespec before{}, after{};
  clock_gettime(CLOCK_REALTIME, &before);
  const TDateTime now = Now();
  clock_gettime(CLOCK_REALTIME, &after);
  // Now must fall between the start of the second read before the call and the end of the second
  // read after it.
  EXPECT_GE(now, LocalSeconds(before.tv_sec));
  EXPECT_LT(now, LocalSeconds(after.tv_sec + 1));
}

}  // namespace
