// Tests of the date and time texts: ISO forms written and read, durations split and put into
// words, and millisecond differences.

#include <gtest/gtest.h>

#include <QLocale>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "foundation/DateTimeText.h"
#include "rtl/Exception.h"

namespace {

// The German default locale checks that the ISO forms do not follow the locale. Mode 0 gives date
// and time, 1 the date, 2 the time; 3 and -1 give empty text. The 250 ms never show, and 1850
// checks a day before 1899-12-30. The saved locale is put back at the end so later tests see the
// default.
TEST(DateTimeText, WritesTheThreeIsoForms) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const TDateTime value = EncodeDateTime(2024, 3, 5, 9, 5, 3, 250);
  EXPECT_EQ(DateTimeToStrISO(value, 0), "2024-03-05 09:05:03");
  EXPECT_EQ(DateTimeToStrISO(value, 1), "2024-03-05");
  EXPECT_EQ(DateTimeToStrISO(value, 2), "09:05:03");
  EXPECT_EQ(DateTimeToStrISO(value, 3), "");
  EXPECT_EQ(DateTimeToStrISO(value, -1), "");
  EXPECT_EQ(DateTimeToStrISO(EncodeDateTime(1850, 6, 15, 23, 59, 58, 0), 0), "1850-06-15 23:59:58");
  QLocale::setDefault(saved);
}

TEST(DateTimeText, ReadsItsOwnOutputBackToTheSecond) {
  // The values cover a time just before 1899-12-30, year 1 and year 9999, and all have zero
  // milliseconds, since the text keeps whole seconds only. The date-only round trip must equal
  // DateTimeTruncDays of the value.
  const TDateTime values[] = {
      EncodeDateTime(2024, 3, 5, 14, 7, 9, 0), EncodeDateTime(1850, 6, 15, 6, 30, 1, 0),
      EncodeDateTime(1899, 12, 29, 23, 59, 59, 0), EncodeDateTime(1, 1, 1, 0, 0, 0, 0),
      EncodeDateTime(9999, 12, 31, 23, 59, 59, 0)};
  for (TDateTime value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(StrToDateTimeISO(DateTimeToStrISO(value, 0), 0), value);
    EXPECT_EQ(StrToDateTimeISO(DateTimeToStrISO(value, 1), 1), DateTimeTruncDays(value));
  }
  EXPECT_EQ(StrToDateTimeISO(DateTimeToStrISO(EncodeTime(14, 7, 9, 0), 2), 2),
            EncodeTime(14, 7, 9, 0));
}

// Every rejected text reads as 0. Expected cases: a T or a blank between date and time, "+01:00"
// is dropped, milliseconds are kept, and mode 7 reads like mode 0. "Z", "-01:00", a leading sign,
// month 13, hour 25 and the dotted form are all refused. Mode 1 refuses a time part and mode 2
// refuses a date. In -18095.25 the fraction counts forward from the day: six hours after midnight
// of 1850-06-15.
TEST(DateTimeText, ReadsIsoTextsAndGivesZeroForAnythingElse) {
  const TDateTime expected = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  struct {
    const char* Text;
    int Mode;
    TDateTime Expected;
  } const cases[] = {
      {"2024-03-05 14:07:09", 0, expected},
      {"2024-03-05T14:07:09", 0, expected},
      {"2024-03-05T14:07:09+01:00", 0, expected},  // the offset is ignored
      {"2024-03-05 14:07:09.250", 0, expected + EncodeTime(0, 0, 0, 250)},
      {"2024-03-05 14:07:09", 7, expected},
      {"2024-03-05", 0, 45356},
      {"2024-03-05", 1, 45356},
      {"14:07:09", 2, EncodeTime(14, 7, 9, 0)},
      {"1850-06-15T06:00:00", 0, -18095.25},
      {"", 0, 0},
      {"not a date", 0, 0},
      {"2024-13-05 14:07:09", 0, 0},
      {"2024-03-05 25:07:09", 0, 0},
      {"2024-03-05T14:07:09Z", 0, 0},
      {"2024-03-05T14:07:09-01:00", 0, 0},
      {"+2024-03-05", 0, 0},
      {"2024-03-05T14:07:09", 1, 0},
      {"2024-03-05 14:07:09", 2, 0},
      {"05.03.2024", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(StrToDateTimeISO(QString::fromUtf8(c.Text), c.Mode), c.Expected);
  }
}

// A defaulted == compares all six parts, so EXPECT_EQ checks the whole split in one step.
struct Split {
  int Years, Days, Hours, Minutes, Seconds, Milliseconds;
  bool operator==(const Split&) const = default;
};

// Wraps the out-parameter call so each split can be compared as one value.
Split SplitOf(qint64 AMilliSecs, bool ABounded) {
  Split s;
  SplitMilliseconds(AMilliSecs, s.Years, s.Days, s.Hours, s.Minutes, s.Seconds, s.Milliseconds,
                    ABounded);
  return s;
}

TEST(DateTimeText, SplitsDurationsBoundedOrWhole) {
  // 3723004 ms is 1 h 2 min 3 s 4 ms. Unbounded, each part is the whole total in its unit (62
  // minutes, 3723 seconds) instead of a remainder.
  EXPECT_EQ(SplitOf(3723004, true), (Split{0, 0, 1, 2, 3, 4}));
  EXPECT_EQ(SplitOf(3723004, false), (Split{0, 0, 1, 62, 3723, 3723004}));
  // 90061001 ms is 1 day 1 h 1 min 1 s 1 ms. Unbounded gives 25 hours, 1501 minutes and 90061
  // seconds, while the days stay 1.
  EXPECT_EQ(SplitOf(90061001, true), (Split{0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(SplitOf(90061001, false), (Split{0, 1, 25, 1501, 90061, 90061001}));
  // Saturates at the 32-bit maximum before splitting.
  EXPECT_EQ(SplitOf(qint64(1) << 40, true), (Split{0, 24, 20, 31, 23, 647}));
  // A negative time splits toward zero, so each part keeps the sign: -1 s and -500 ms.
  EXPECT_EQ(SplitOf(-1500, true), (Split{0, 0, 0, 0, -1, -500}));
}

// Only the separators and the singular minute word vary. Every other unit word is fixed English.
QString Words(qint64 AMilliSecs, const QString& ANumSep = QStringLiteral(" "),
              const QString& APartSep = QStringLiteral(" "),
              const QString& AMinute = QStringLiteral("minute")) {
  return DurationToText(AMilliSecs, ANumSep, APartSep, "year", "years", "day", "days", "hour",
                        "hours", AMinute, "minutes", "second", "seconds", "millisecond",
                        "milliseconds");
}

TEST(DateTimeText, PutsDurationsIntoWords) {
  EXPECT_EQ(Words(0), "");
  // Zero and negative times both give empty text.
  EXPECT_EQ(Words(-5000), "");
  EXPECT_EQ(Words(1000), "1 second");
  EXPECT_EQ(Words(3723004), "1 hour 2 minutes 3 seconds 4 milliseconds");
  EXPECT_EQ(Words(2147483647), "24 days 20 hours 31 minutes 23 seconds 647 milliseconds");
  EXPECT_EQ(Words(qint64(5) << 40), Words(2147483647));
  // The expected texts drop the trailing blanks and line breaks of the part separator, while its
  // comma stays at the end in the next case.
  EXPECT_EQ(Words(3661000, "", "\r\n"), "1hour\r\n1minute\r\n1second");
  EXPECT_EQ(Words(3661000, "=", ", "), "1=hour, 1=minute, 1=second,");
  EXPECT_EQ(Words(3661000, " ", " ", ""), "1 hour 1 second");  // an empty word drops its part
}

TEST(DateTimeText, TruncatesDaysTowardsZero) {
  // Negative values also truncate toward zero: -1.25 gives -1 and -0.5 gives 0. A value far beyond
  // the range must come out as qint64(9.2e18).
  EXPECT_EQ(DateTimeTruncDays(45356.75), 45356);
  EXPECT_EQ(DateTimeTruncDays(-1.25), -1);
  EXPECT_EQ(DateTimeTruncDays(-0.5), 0);
  EXPECT_EQ(DateTimeTruncDays(1e300), qint64(9.2e18));
}

TEST(DateTimeText, DiffersInWholeMilliseconds) {
  // From 23:59:59.999 to 00:00:01.000 on the next day is 1 + 1000 ms = 1001, across midnight. The
  // sign follows the order of the arguments.
  const TDateTime earlier = EncodeDateTime(2024, 3, 5, 23, 59, 59, 999);
  const TDateTime later = EncodeDateTime(2024, 3, 6, 0, 0, 1, 0);
  EXPECT_EQ(MilliSecondsDiff(later, earlier), 1001);
  EXPECT_EQ(MilliSecondsDiff(earlier, later), -1001);
  EXPECT_EQ(MilliSecondsDiff(later, later), 0);
  // Across 1899-12-30: 1899-12-29 06:00 is 18 hours before it.
  EXPECT_EQ(MilliSecondsDiff(0, -1.25), 18 * 3600 * 1000);
  // 1e12 days is too large for a millisecond count, so EConvertError is thrown.
  EXPECT_THROW(MilliSecondsDiff(1e12, 0), EConvertError);
}

TEST(DateTimeText, KeepsTheEnglishAbbreviations) {
  // The short names run Jan to Dec and Sun to Sat, with the week starting on Sunday.
  EXPECT_EQ(kqMonthNamesShortEn.front(), "Jan");
  EXPECT_EQ(kqMonthNamesShortEn.back(), "Dec");
  EXPECT_EQ(kqDayNamesShortEn.front(), "Sun");
  EXPECT_EQ(kqDayNamesShortEn.back(), "Sat");
}

// Each zone in a thread of its own, whose first call looks the offset up.
TEST(DateTimeText, TakesTheLocalTimeInTheCurrentZone) {
  // The caller's TZ is saved so it can be put back, or removed if it was unset, after the loop.
  const char* saved = std::getenv("TZ");
  const std::string savedZone = saved ? saved : "";
  // Asia/Kolkata is 19800 s (five and a half hours) ahead of UTC, a half-hour offset, and UTC has
  // none.
  for (const auto& [zone, zoneOffset] : {std::pair{"Asia/Kolkata", 19800}, {"UTC", 0}}) {
    SCOPED_TRACE(zone);
    const int offset = zoneOffset;  // a lambda cannot take a structured binding (C++20)
    // tzset makes the C library read the changed TZ before the thread looks the zone up.
    setenv("TZ", zone, 1);
    tzset();
    std::thread([&] {
      QDateTime ours, qts;
      do {  // both in the same second
        qts = QDateTime::currentDateTime();
        ours = CurrentLocalDateTime();
      } while (ours.toSecsSinceEpoch() != qts.toSecsSinceEpoch());
      EXPECT_EQ(ours.offsetFromUtc(), offset);
      EXPECT_EQ(ours.toString(u"yyyy-MM-dd hh:mm:ss"), qts.toString(u"yyyy-MM-dd hh:mm:ss"));
      // ours is taken after qts, so it may lag by at most a second.
      EXPECT_LE(qts.msecsTo(ours), 1000);
    }).join();
  }
  if (saved)
    setenv("TZ", savedZone.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
