// Date and time texts. The ISO settings are built once, on first use (thread-safe); the local
// time's offset is kept per thread.

#include "foundation/DateTimeText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The system settings with the ISO date and time forms; no process-wide state.
const TFormatSettings& IsoSettings() {
  // A function-local static, built once and thread-safe since C++11. It starts from the system
  // settings and fixes the separators and short forms, so stored texts do not follow the user's
  // locale.
  static const TFormatSettings settings = [] {
    TFormatSettings iso = SystemFormatSettings();
    iso.DateSeparator = QLatin1Char('-');
    iso.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    iso.TimeSeparator = QLatin1Char(':');
    iso.ShortTimeFormat = QStringLiteral("hh:mm:ss");
    return iso;
  }();
  return settings;
}

qint64 TimeStampMilliseconds(TDateTime AValue) {
  const TTimeStamp stamp = DateTimeToTimeStamp(AValue);
  // The cast to qint64 comes before the multiplication: a Date near 739000 days times 86 400 000
  // ms is about 6.4e13, far beyond the 32-bit range.
  return qint64(stamp.Date) * MSecsPerDay + stamp.Time;
}

}  // namespace

QString DateTimeToStrISO(TDateTime AValue, int AMode) {
  // The index is the mode: "ddddd" is the short date form, "t" the short time form, and both are
  // taken from IsoSettings.
  static const QString formats[] = {QStringLiteral("ddddd t"), QStringLiteral("ddddd"),
                                    QStringLiteral("t")};
  if (AMode < 0 || AMode > 2) return QString();
  return FormatDateTime(formats[AMode], AValue, IsoSettings());
}

TDateTime StrToDateTimeISO(const QString& AText, int AMode) {
  TDateTime value = 0;
  bool parsed;
  if (AMode == 1) {
    parsed = TryStrToDate(AText, value, IsoSettings());
  } else if (AMode == 2) {
    parsed = TryStrToTime(AText, value, IsoSettings());
  } else {
    // indexOf gives -1 when there is no "+", and left(-1) returns the whole text. A text of the
    // form yyyy-mm-ddThh:mm:ss+hh:mm becomes yyyy-mm-dd hh:mm:ss.
    QString text = AText.left(AText.indexOf(QLatin1Char('+')));
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    parsed = TryStrToDateTime(text, value, IsoSettings());
  }
  // A failed parse gives 0 whatever a Try function may have left in value.
  return parsed ? value : 0;
}

void SplitMilliseconds(qint64 AMilliSecs, int& AYears, int& ADays, int& AHours, int& AMinutes,
                       int& ASeconds, int& AMilliseconds, bool ABounded) {
  // Durations beyond 2 147 483 647 ms (about 24.8 days) are handled as that value.
  const int ms = int(std::clamp<qint64>(AMilliSecs, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
  AYears = 0;
  if (ABounded) {
    // Each part is a remainder: 90 061 001 ms gives 1 day, 1 hour, 1 minute, 1 second and 1 ms.
    AMilliseconds = ms % 1000;
    ASeconds = ms / 1000 % 60;
    AMinutes = ms / 60000 % 60;
    AHours = ms / 3600000 % 24;
    ADays = ms / 3600000 / 24 % 365;
  } else {
    // Each part is the whole duration in that unit: the same 90 061 001 ms gives 25 hours and 1
    // day.
    AMilliseconds = ms;
    ASeconds = ms / 1000;
    AMinutes = ms / 60000;
    AHours = ms / 3600000;
    ADays = AHours / 24;
  }
}

QString DurationToText(qint64 AMilliSecs, const QString& ANumSep, const QString& APartSep,
                       const QString& AYear, const QString& AYears, const QString& ADay,
                       const QString& ADays, const QString& AHour, const QString& AHours,
                       const QString& AMinute, const QString& AMinutes, const QString& ASecond,
                       const QString& ASeconds, const QString& AMillisecond,
                       const QString& AMilliseconds) {
  int years, days, hours, minutes, seconds, milliseconds;
  SplitMilliseconds(AMilliSecs, years, days, hours, minutes, seconds, milliseconds, true);
  const struct {
    int Value;
    const QString& Singular;
    const QString& Plural;
  } parts[] = {{years, AYear, AYears},       {days, ADay, ADays},
               {hours, AHour, AHours},       {minutes, AMinute, AMinutes},
               {seconds, ASecond, ASeconds}, {milliseconds, AMillisecond, AMilliseconds}};
  QString text;
  for (const auto& part : parts) {
    // The singular word is used only for exactly 1; a part of 0 is left out entirely.
    const QString& word = part.Value == 1 ? part.Singular : part.Plural;
    if (part.Value > 0 && !word.isEmpty())
      text += QString::number(part.Value) + ANumSep + word + APartSep;
  }
  // Only characters up to and including the space are cut, which removes the last APartSep when it
  // is blank.
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) <= QLatin1Char(' ')) --end;
  text.truncate(end);
  return text;
}

qint64 DateTimeTruncDays(TDateTime AValue) {
  // A NaN gives 0; other values are clamped below 2^63 (about 9.22e18) so the conversion to qint64
  // stays defined.
  if (std::isnan(AValue)) return 0;
  constexpr double limit = 9.2e18;  // inside the 64-bit range
  return qint64(std::clamp(std::trunc(AValue), -limit, limit));
}

qint64 MilliSecondsDiff(TDateTime A, TDateTime B) {
  // Both values become whole milliseconds before they are subtracted.
  return TimeStampMilliseconds(A) - TimeStampMilliseconds(B);
}

QDateTime CurrentLocalDateTime() {
  // Offsets change only at whole seconds.
  thread_local qint64 offsetSecond = std::numeric_limits<qint64>::min();
  thread_local int offset = 0;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // This rounds towards minus infinity, so times before the epoch fall into the right second:
  // -1500 ms gives -1 - 1 = -2.
  const qint64 second = now / 1000 - (now % 1000 < 0 ? 1 : 0);
  // The offset is looked up again only when the second changes, and it is the offset at the start
  // of that second.
  if (second != offsetSecond) {
    offset = QDateTime::fromSecsSinceEpoch(second).offsetFromUtc();
    offsetSecond = second;
  }
  // The result carries the cached offset together with the exact millisecond.
  return QDateTime::fromMSecsSinceEpoch(now, Qt::OffsetFromUTC, offset);
}
