#pragma once

// TDateTime and its encoding, decoding, formatting and reading with fixed settings, never the
// process locale. Plain functions, safe from any thread.

#include <QChar>
#include <QString>
#include <array>

// A date and time as days since 1899-12-30 00:00 (local time); the fraction is
// the time of day. Before that day the value is negative and the fraction still
// counts forward from midnight: -1.25 is 1899-12-29 06:00.
using TDateTime = double;

// Days since 0000-12-31 (so 0001-01-01 is 1) and milliseconds of the day.
struct TTimeStamp {
  int Time;
  int Date;
};

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerHour = 60;
inline constexpr int SecsPerMin = 60;
inline constexpr int MSecsPerSec = 1000;
inline constexpr int MSecsPerDay = HoursPerDay * MinsPerHour * SecsPerMin * MSecsPerSec;
// Days from 0000-12-31 to 1899-12-30.
inline constexpr int DateDelta = 693594;
// 0001-01-01 00:00:00.000 and 9999-12-31 23:59:59.999.
inline constexpr TDateTime MinDateTime = -693593.0;
inline constexpr TDateTime MaxDateTime = 2958465.99999999;

// How dates and times are written and read. "/" and ":" in a format stand for
// DateSeparator and TimeSeparator. Day names start with Sunday.
struct TFormatSettings {
  QChar DateSeparator;
  QChar TimeSeparator;
  QChar DecimalSeparator;  // before milliseconds when reading a time
  QString ShortDateFormat;
  QString LongDateFormat;
  QString ShortTimeFormat;
  QString LongTimeFormat;
  std::array<QString, 12> ShortMonthNames;
  std::array<QString, 12> LongMonthNames;
  std::array<QString, 7> ShortDayNames;
  std::array<QString, 7> LongDayNames;
};

// The program's "system" settings: fixed, never the process locale. Short
// date and long time make yyyy-mm-dd hh:mm:ss; names are English.
const TFormatSettings& SystemFormatSettings();

// Raise EConvertError for a value outside their range.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
TDateTime EncodeDate(int Year, int Month, int Day);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
// Joins the two with the sign rule of negative dates.
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec);

// Values are rounded to the millisecond first; outside MinDateTime to
// MaxDateTime (or NaN) they raise EConvertError.
TTimeStamp DateTimeToTimeStamp(TDateTime DateTime);
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec);

// The current local date and time, to the millisecond.
TDateTime Now();
// The TDateTime of ASeconds since 1970-01-01 00:00 (in the same time zone).
constexpr TDateTime UnixToDateTime(qint64 ASeconds) {
  return double(ASeconds) / (HoursPerDay * MinsPerHour * SecsPerMin) + 25569.0;
}

// Format letters (case-insensitive), as the platform has them:
//   y, yy: two-digit year; yyy, yyyy: four digits
//   m, mm: month (minutes when right after h or hh); mmm, mmmm: month names
//   d, dd: day; ddd, dddd: day names; ddddd: ShortDateFormat; dddddd: LongDateFormat
//   h, hh: hour 0-23; n, nn: minutes; s, ss: seconds; z, zz, zzz: milliseconds
//   t: ShortTimeFormat; tt: LongTimeFormat
//   c: ShortDateFormat, then a blank and LongTimeFormat unless the time is midnight
//   / and :: the separators; '...' and "...": literal text
// A doubled letter pads with zeros to two digits (zzz to three). Any other
// character stands for itself.
QString FormatDateTime(const QString& Format, TDateTime DateTime,
                       const TFormatSettings& Settings = SystemFormatSettings());
QString DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings = SystemFormatSettings());

// Reading, with blanks allowed around the text:
//   date: year, month and day in the order of ShortDateFormat, joined by
//         DateSeparator (year up to 4 digits, month and day up to 2)
//   time: hours:minutes[:seconds[<DecimalSeparator>fraction of up to 3 digits]]
//   date and time: a date, or a date, blanks and a time, or a time alone
// They give False for any other text or for values out of range.
bool TryStrToDate(const QString& S, TDateTime& Value,
                  const TFormatSettings& Settings = SystemFormatSettings());
bool TryStrToTime(const QString& S, TDateTime& Value,
                  const TFormatSettings& Settings = SystemFormatSettings());
bool TryStrToDateTime(const QString& S, TDateTime& Value,
                      const TFormatSettings& Settings = SystemFormatSettings());
