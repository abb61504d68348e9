// Date and time arithmetic, the formatter and the reader. The system settings are built once,
// on first use (thread-safe); no other state.

#include "rtl/DateUtils.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "rtl/Exception.h"

namespace {

bool IsLeapYear(int Year) {
  return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int DaysInMonth(int Year, int Month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

// Time-stamp days before the first of January of Year.
constexpr int DaysBeforeYear(int Year) {
  const int y = Year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// Time-stamp day of 9999-12-31.
constexpr int LastTimeStampDate = DaysBeforeYear(10000);

// Before day zero the time is subtracted, so the value moves further from zero. For example, date
// -1 and time 0.25 give -1.25, which is 06:00 of that day, because the fraction still counts
// forward from midnight.
TDateTime CombineDateTime(TDateTime Date, TDateTime Time) {
  return Date < 0 ? Date - Time : Date + Time;
}

// Peels off whole 400-, 100-, 4- and 1-year cycles (146097, 36524, 1461 and 365 days) from a
// zero-based day, then whole months. Tracing 693596: 4 cycles of 400 give year 1601, 2 centuries
// give 1801, 24 four-year groups give 1897, and 3 years give 1900 with 0 days left, so the result
// is month 1, day 1.
void TimeStampDateToDate(int ADays, int& Year, int& Month, int& Day) {
  constexpr int D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
  int days = ADays - 1;
  Year = 1 + days / D400 * 400;
  days %= D400;
  // The last day of a 400-year cycle would divide to 4. Capping at 3 keeps it in the fourth
  // century, which is one day longer than D100.
  const int centuries = std::min(days / D100, 3);  // the 400th year's last day
  Year += centuries * 100;
  days -= centuries * D100;
  Year += days / D4 * 4;
  days %= D4;
  // Likewise, day 1460 of a four-year group belongs to its leap year, not a fifth year.
  const int years = std::min(days / D1, 3);  // a leap year's last day
  Year += years;
  days -= years * D1;
  for (Month = 1; days >= DaysInMonth(Year, Month); ++Month) days -= DaysInMonth(Year, Month);
  Day = days + 1;
}

// rightJustified does not cut longer numbers, so Padded(2024, 2) is "2024" and Padded(5, 1) is
// "5".
QString Padded(int AValue, int ADigits) {
  return QString::number(AValue).rightJustified(ADigits, QLatin1Char('0'));
}

// Only ASCII letters can be tokens, so accented or other letters are copied as text.
bool IsAsciiLetter(QChar C) {
  return (C >= QLatin1Char('a') && C <= QLatin1Char('z')) ||
         (C >= QLatin1Char('A') && C <= QLatin1Char('Z'));
}

// Writes one value by a format, the platform's way.
class DateTimeFormatter {
 public:
  // Decoding goes through DateTimeToTimeStamp, so a value out of range or NaN throws EConvertError
  // here, before any text is written. Day 1 falls on a Monday, which makes Date % 7 give 0 for
  // Sunday.
  DateTimeFormatter(TDateTime AValue, const TFormatSettings& ASettings) : FSettings(ASettings) {
    DecodeDate(AValue, FYear, FMonth, FDay);
    DecodeTime(AValue, FHour, FMin, FSec, FMSec);
    FDayOfWeek = DateTimeToTimeStamp(AValue).Date % 7;  // 0 = Sunday
  }

  // FResult only grows, so each instance formats once; FormatDateTime builds a fresh one per call.
  QString Format(const QString& AFormat) {
    Append(AFormat, 0);
    return FResult;
  }

 private:
  // Formats named inside formats nest at most this deep.
  static constexpr int MaxNesting = 2;

  void Append(const QString& AFormat, int ALevel) {
    // Deeper nested formats write nothing, which stops a setting such as a LongTimeFormat of "tt"
    // from recursing without end.
    if (ALevel > MaxNesting) return;
    char16_t lastToken = u' ';
    for (qsizetype i = 0; i < AFormat.size();) {
      const QChar c = AFormat.at(i);
      if (IsAsciiLetter(c)) {
        qsizetype count = 1;
        // A run is counted case-insensitively, so "yYyy" is one four-letter year token.
        while (i + count < AFormat.size() && AFormat.at(i + count).toUpper() == c.toUpper())
          ++count;
        char16_t token = c.toUpper().unicode();
        // Only the last letter run counts, and separators and blanks do not reset it. In "hh:mm"
        // the mm follows H and becomes minutes, while in "h d m" the D in between makes m a month.
        // Each nested Append starts afresh with a blank.
        if (token == u'M' && lastToken == u'H') token = u'N';
        lastToken = token;
        if (AppendToken(token, int(count), ALevel))
          i += count;
        else
          FResult += AFormat.at(i++);
      } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        const qsizetype end = AFormat.indexOf(c, i + 1);
        // An unclosed quote makes the rest of the format literal. Setting i past the end then ends
        // the loop, and '' writes nothing.
        const qsizetype stop = end < 0 ? AFormat.size() : end;
        FResult += AFormat.mid(i + 1, stop - i - 1);
        i = stop + 1;
      } else {
        if (c == QLatin1Char('/'))
          FResult += FSettings.DateSeparator;
        else if (c == QLatin1Char(':'))
          FResult += FSettings.TimeSeparator;
        else
          FResult += c;
        ++i;
      }
    }
  }

  // False for a letter that is no format token.
  bool AppendToken(char16_t AToken, int ACount, int ALevel) {
    switch (AToken) {
      case u'Y':
        // Years run from 1 to 9999, so four digits always suffice: year 5 becomes "0005", and with
        // y or yy it becomes "05".
        FResult += ACount <= 2 ? Padded(FYear % 100, 2) : Padded(FYear, 4);
        return true;
      case u'M':
        // m writes the month unpadded and mm writes two digits; three letters give the short name
        // and four or more give the long name.
        if (ACount <= 2)
          FResult += Padded(FMonth, ACount);
        else
          FResult +=
              (ACount == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames)[FMonth - 1];
        return true;
      case u'D':
        AppendDay(ACount, ALevel);
        return true;
      case u'H':
        // Longer runs such as hhh are capped at two digits; z is capped at three.
        FResult += Padded(FHour, std::min(ACount, 2));
        return true;
      case u'N':
        FResult += Padded(FMin, std::min(ACount, 2));
        return true;
      case u'S':
        FResult += Padded(FSec, std::min(ACount, 2));
        return true;
      case u'Z':
        FResult += Padded(FMSec, std::min(ACount, 3));
        return true;
      case u'T':
        // t picks the short time format; tt or any longer run picks the long one.
        Append(ACount == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, ALevel + 1);
        return true;
      case u'C':
        Append(FSettings.ShortDateFormat, ALevel + 1);
        // A time of exactly 00:00:00.000 writes the date alone.
        if (FHour || FMin || FSec || FMSec) {
          FResult += QLatin1Char(' ');
          Append(FSettings.LongTimeFormat, ALevel + 1);
        }
        return true;
      default:
        return false;
    }
  }

  void AppendDay(int ACount, int ALevel) {
    // The day-name arrays are indexed by FDayOfWeek, 0 to 6 from Sunday. ddddd nests the short
    // date format and six or more d's nest the long one.
    if (ACount <= 2)
      FResult += Padded(FDay, ACount);
    else if (ACount == 3)
      FResult += FSettings.ShortDayNames[size_t(FDayOfWeek)];
    else if (ACount == 4)
      FResult += FSettings.LongDayNames[size_t(FDayOfWeek)];
    else
      Append(ACount == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, ALevel + 1);
  }

  // A reference, so the settings must outlive the formatter, which holds for the temporary inside
  // FormatDateTime.
  const TFormatSettings& FSettings;
  int FYear, FMonth, FDay, FHour, FMin, FSec, FMSec, FDayOfWeek;
  QString FResult;
};

// Reads a text from left to right.
class Scanner {
 public:
  // Keeps a reference to AText, which must outlive the scanner.
  explicit Scanner(const QString& AText) : FText(AText) {}

  qsizetype Pos() const { return FPos; }
  void SetPos(qsizetype APos) { FPos = APos; }
  bool AtEnd() const { return FPos >= FText.size(); }

  void SkipBlanks() {
    while (!AtEnd() && FText.at(FPos) <= QLatin1Char(' ')) ++FPos;
  }

  bool Char(QChar C) {
    // The position moves only on a match, so a failed Char can be followed by another try at the
    // same place.
    if (AtEnd() || FText.at(FPos) != C) return false;
    ++FPos;
    return true;
  }

  // One to AMaxDigits ASCII digits.
  bool Number(int AMaxDigits, int& AValue, int& ADigits) {
    AValue = 0;
    // Stops at the first non-digit or after AMaxDigits digits without consuming more. With 2 and
    // "123" it reads 12 and leaves "3", which then fails the caller's next separator check. No
    // sign is read, and at most 4 digits cannot overflow int.
    for (ADigits = 0; ADigits < AMaxDigits && !AtEnd(); ++ADigits, ++FPos) {
      const char16_t c = FText.at(FPos).unicode();
      if (c < u'0' || c > u'9') break;
      AValue = AValue * 10 + (c - u'0');
    }
    return ADigits > 0;
  }
  bool Number(int AMaxDigits, int& AValue) {
    int digits;
    return Number(AMaxDigits, AValue, digits);
  }

 private:
  const QString& FText;
  qsizetype FPos = 0;
};

// The order of year, month and day: that of ShortDateFormat's first letter of them.
QString DateOrder(const QString& AShortDateFormat) {
  // Only the first Y, M or D decides the order, so "dd/mm/yyyy" gives DMY and "yyyy-mm-dd" gives
  // YMD; a year-day-month order cannot be chosen. A format with none of these letters reads as
  // MDY.
  for (QChar c : AShortDateFormat) {
    switch (c.toUpper().unicode()) {
      case u'Y':
        return QStringLiteral("YMD");
      case u'M':
        return QStringLiteral("MDY");
      case u'D':
        return QStringLiteral("DMY");
    }
  }
  return QStringLiteral("MDY");
}

bool ScanDate(Scanner& AScanner, const TFormatSettings& ASettings, TDateTime& ADate) {
  const QString order = DateOrder(ASettings.ShortDateFormat);
  int year = 0, month = 0, day = 0;
  for (qsizetype i = 0; i < order.size(); ++i) {
    // Parts must be joined by DateSeparator with no blanks around it.
    if (i > 0 && !AScanner.Char(ASettings.DateSeparator)) return false;
    const QChar part = order.at(i);
    int& value = part == QLatin1Char('Y') ? year : part == QLatin1Char('M') ? month : day;
    // No century is added: with the system order "12-3-4" is year 12, month 3 and day 4. Ranges
    // are left to TryEncodeDate.
    if (!AScanner.Number(part == QLatin1Char('Y') ? 4 : 2, value)) return false;
  }
  return TryEncodeDate(year, month, day, ADate);
}

bool ScanTime(Scanner& AScanner, const TFormatSettings& ASettings, TDateTime& ATime) {
  // Seconds and milliseconds default to zero; hour and min are always set by Number before use.
  int hour, min, sec = 0, msec = 0;
  if (!AScanner.Number(2, hour) || !AScanner.Char(ASettings.TimeSeparator) ||
      !AScanner.Number(2, min))
    return false;
  if (AScanner.Char(ASettings.TimeSeparator)) {
    if (!AScanner.Number(2, sec)) return false;
    if (AScanner.Char(ASettings.DecimalSeparator)) {
      int digits;
      if (!AScanner.Number(3, msec, digits)) return false;
      // The fraction is scaled by its digit count, so ".5" is 500 ms, ".05" is 50 and ".123" is
      // 123. A fourth digit stays unread and makes ScanWhole fail.
      for (; digits < 3; ++digits) msec *= 10;  // a fraction of the second
    }
  }
  return TryEncodeTime(hour, min, sec, msec, ATime);
}

// A date, then optionally blanks and a time; or a time alone.
bool ScanDateTime(Scanner& AScanner, const TFormatSettings& ASettings, TDateTime& AValue) {
  const qsizetype start = AScanner.Pos();
  TDateTime date = 0, time = 0;
  if (ScanDate(AScanner, ASettings, date)) {
    const qsizetype dateEnd = AScanner.Pos();
    AScanner.SkipBlanks();
    // A time must be parted from the date by at least one blank. If nothing but blanks follows,
    // the date stands alone.
    if (!AScanner.AtEnd() && (AScanner.Pos() == dateEnd || !ScanTime(AScanner, ASettings, time)))
      return false;
  } else {
    // A failed date may have consumed digits. In "12:30" it read "12" as a year before the
    // separator failed, so the scanner rewinds before trying a time.
    AScanner.SetPos(start);
    if (!ScanTime(AScanner, ASettings, time)) return false;
  }
  AValue = CombineDateTime(date, time);
  return true;
}

// Applies AScan to the whole text, blanks around it allowed.
template <typename Scan>
bool ScanWhole(const QString& AText, TDateTime& AValue, const TFormatSettings& ASettings,
               Scan AScan) {
  Scanner scanner(AText);
  scanner.SkipBlanks();
  // AValue is written only after the scan and the end check succeed, so a failed read leaves the
  // caller's value as it was.
  TDateTime value;
  if (!AScan(scanner, ASettings, value)) return false;
  scanner.SkipBlanks();
  if (!scanner.AtEnd()) return false;
  AValue = value;
  return true;
}

}  // namespace

const TFormatSettings& SystemFormatSettings() {
  // Aggregate initialisation follows the member order of TFormatSettings, so reordering that
  // struct would shift these values into the wrong fields.
  static const TFormatSettings settings{
      QLatin1Char('-'),
      QLatin1Char(':'),
      QLatin1Char('.'),
      QStringLiteral("yyyy-mm-dd"),
      QStringLiteral("dddd, mmmm d, yyyy"),
      QStringLiteral("hh:mm"),
      QStringLiteral("hh:mm:ss"),
      {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
       QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
       QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")},
      {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
       QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
       QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
       QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")},
      {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
       QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")},
      {QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
       QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
       QStringLiteral("Saturday")},
  };
  return settings;
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
  // Month is checked before DaysInMonth runs, which keeps its table index in range. On failure
  // Date is left as it was.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
      Day > DaysInMonth(Year, Month))
    return false;
  int days = DaysBeforeYear(Year) + Day;
  for (int m = 1; m < Month; ++m) days += DaysInMonth(Year, m);
  // Counts days from 0000-12-31, then subtracts DateDelta. For year 1900, month 1 and day 1 this
  // is 693595 + 1 - 693594 = 2.
  Date = days - DateDelta;
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime date;
  if (!TryEncodeDate(Year, Month, Day, date))
    throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  return date;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
  if (Hour < 0 || Hour >= HoursPerDay || Min < 0 || Min >= MinsPerHour || Sec < 0 ||
      Sec >= SecsPerMin || MSec < 0 || MSec >= MSecsPerSec)
    return false;
  // The most is 86399999 ms, which fits in int. For example, 06:00 is 21600000 / 86400000 = 0.25.
  const int ms = ((Hour * MinsPerHour + Min) * SecsPerMin + Sec) * MSecsPerSec + MSec;
  Time = ms / double(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  TDateTime time;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, time))
    throw EConvertError(QStringLiteral("Invalid argument to time encode"));
  return time;
}

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec) {
  return CombineDateTime(EncodeDate(Year, Month, Day), EncodeTime(Hour, Min, Sec, MSec));
}

TTimeStamp DateTimeToTimeStamp(TDateTime DateTime) {
  const auto invalid = [DateTime] {
    return EConvertError(QStringLiteral("Invalid date and time value: %1").arg(DateTime));
  };
  // The test is written negated so that NaN, for which every comparison is false, also throws. The
  // bounds are loose, and the exact check is on stamp.Date below.
  if (!(DateTime > MinDateTime - 1 && DateTime < MaxDateTime + 1)) throw invalid();
  const qint64 ms = std::llrint(DateTime * MSecsPerDay);
  // The time is taken from the absolute value and the date division truncates toward zero. For
  // -1.25, ms is -108000000, which gives 21600000 ms (06:00) and Date = 693594 - 1. A value of
  // 2958466.0 gives Date 3652060, one past LastTimeStampDate (3652059), and throws.
  const TTimeStamp stamp{int(std::abs(ms) % MSecsPerDay), int(DateDelta + ms / MSecsPerDay)};
  if (stamp.Date < 1 || stamp.Date > LastTimeStampDate) throw invalid();
  return stamp;
}

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day) {
  // Rounding to the millisecond comes first, so 0.9999999999 rounds to 86400000 ms and decodes as
  // the next day.
  TimeStampDateToDate(DateTimeToTimeStamp(Date).Date, Year, Month, Day);
}

void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec) {
  // The milliseconds of the day are split by successive division and remainder. Negative values
  // come out as the time after midnight, by the same rule.
  int ms = DateTimeToTimeStamp(Time).Time;
  MSec = ms % MSecsPerSec;
  ms /= MSecsPerSec;
  Sec = ms % SecsPerMin;
  ms /= SecsPerMin;
  Min = ms % MinsPerHour;
  Hour = ms / MinsPerHour;
}

TDateTime Now() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  // tm_year counts from 1900 and tm_mon from 0. A leap second of 60 is capped at 59 so that
  // EncodeTime cannot throw, and nanoseconds are truncated to 0 to 999 ms.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, std::min(local.tm_sec, SecsPerMin - 1),
                        int(now.tv_nsec / 1000000));
}

QString FormatDateTime(const QString& Format, TDateTime DateTime, const TFormatSettings& Settings) {
  return DateTimeFormatter(DateTime, Settings).Format(Format);
}

QString DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings) {
  // With the system settings this gives "yyyy-mm-dd hh:mm:ss", or the date alone at midnight.
  return FormatDateTime(QStringLiteral("c"), DateTime, Settings);
}

bool TryStrToDate(const QString& S, TDateTime& Value, const TFormatSettings& Settings) {
  // Each reader gives False, with Value left as it was, unless the whole text after blanks is
  // read.
  return ScanWhole(S, Value, Settings, ScanDate);
}

bool TryStrToTime(const QString& S, TDateTime& Value, const TFormatSettings& Settings) {
  return ScanWhole(S, Value, Settings, ScanTime);
}

bool TryStrToDateTime(const QString& S, TDateTime& Value, const TFormatSettings& Settings) {
  return ScanWhole(S, Value, Settings, ScanDateTime);
}
