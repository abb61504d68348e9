#pragma once

// Date and time texts: the stored ISO forms, durations in parts and in words, whole days and
// millisecond differences, and the local time now. Plain functions, safe from any thread.

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>

#include "rtl/DateUtils.h"

// English month and day abbreviations (Sunday first).
inline const std::array<QString, 12>& kqMonthNamesShortEn = SystemFormatSettings().ShortMonthNames;
inline const std::array<QString, 7>& kqDayNamesShortEn = SystemFormatSettings().ShortDayNames;

// The stored date-time texts, written and read with settings of their own:
//   mode 0: 2024-03-05 14:07:09, mode 1: 2024-03-05, mode 2: 14:07:09.
// Any other mode writes the empty text.
QString DateTimeToStrISO(TDateTime AValue, int AMode);
// 0 for an empty text and for any text that does not parse. In mode 0 (and any
// mode but 1 and 2) a "T" may separate date and time, and everything from the
// first "+" on (a time-zone offset) is ignored.
TDateTime StrToDateTimeISO(const QString& AText, int AMode);

// Splits a duration, first limited to the 32-bit range. Bounded, each part is
// what is left over by the next larger unit (days by 365); unbounded, each is
// the whole duration in its unit. Years are always 0.
void SplitMilliseconds(qint64 AMilliSecs, int& AYears, int& ADays, int& AHours, int& AMinutes,
                       int& ASeconds, int& AMilliseconds, bool ABounded);

// The bounded parts above 0, each as value + ANumSep + unit word + APartSep
// (singular word for 1), without trailing blanks. A part whose word is empty
// is left out.
QString DurationToText(qint64 AMilliSecs, const QString& ANumSep, const QString& APartSep,
                       const QString& AYear, const QString& AYears, const QString& ADay,
                       const QString& ADays, const QString& AHour, const QString& AHours,
                       const QString& AMinute, const QString& AMinutes, const QString& ASecond,
                       const QString& ASeconds, const QString& AMillisecond,
                       const QString& AMilliseconds);

// Whole days, truncated towards zero.
qint64 DateTimeTruncDays(TDateTime AValue);

// A - B in whole milliseconds. Raises EConvertError for values outside the date range.
qint64 MilliSecondsDiff(TDateTime A, TDateTime B);

// The local time now, as QDateTime::currentDateTime() gives it. Each thread looks the offset
// from UTC up once per second only: every lookup reads the state of the time zone file.
QDateTime CurrentLocalDateTime();
