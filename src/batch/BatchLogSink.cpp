// The installed batch log writer, the two ways of handing it an entry, and the entry's bytes.

#include "batch/BatchLogSink.h"

#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "rtl/Exception.h"

namespace {

// Built on first use and held for the process; a default-made std::function is empty, so entries
// are dropped until SetBatchLogWriter installs a writer.
TBatchLogWriter& Writer() {
  static TBatchLogWriter writer;
  return writer;
}

// ANow as QDateTime::toString("yyyy-MM-dd hh:mm:ss") gives it, without the locale's formatter:
// a worker makes one before each plug-in call.
QString EntryTimeText(const QDateTime& ANow) {
  const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
  const QDate date = ANow.date();
  // An invalid time, or a year that four digits cannot hold, goes to QDateTime's own formatting,
  // since the fast path below writes fixed digit counts.
  if (!ANow.isValid() || date.year() < 0 || date.year() > 9999) return ANow.toString(format);
  const QTime time = ANow.time();
  QString text = format;
  // Writes AValue's last ADigits digits from right to left over the format's letters, padding with
  // zeros: month 3 at position 5 gives "03".
  const auto put = [&text](qsizetype AAt, int AValue, int ADigits) {
    for (qsizetype i = AAt + ADigits - 1; i >= AAt; --i, AValue /= 10)
      text[i] = QChar(u'0' + AValue % 10);
  };
  put(0, date.year(), 4);
  put(5, date.month(), 2);
  put(8, date.day(), 2);
  put(11, time.hour(), 2);
  put(14, time.minute(), 2);
  put(17, time.second(), 2);
  return text;
}

}  // namespace

void SetBatchLogWriter(TBatchLogWriter AWriter) {
  Writer() = std::move(AWriter);
}

void WriteBatchLog(const QString& AEntry) {
  // An empty writer is never called, as calling an empty std::function would throw.
  if (Writer()) Writer()(AEntry);
}

void TryWriteBatchLog(const QString& AEntry) {
  try {
    WriteBatchLog(AEntry);
  } catch (const Exception& E) {
    // Only Exception is caught here; anything else still reaches the caller.
    if (kqLoggingProgram) kqLoggingProgram->Log(nullptr, &E, QString(), AEntry);
  }
}

QByteArray BatchLogEntry(const QString& ABatchStr, const QDateTime& ANow) {
  // For the text "x" this gives "--" + time + "--\r\nMessage: \r\nx\r\n\r\n".
  return QStringLiteral("--%1--\r\nMessage: \r\n%2\r\n\r\n")
      .arg(EntryTimeText(ANow), ABatchStr)
      .toUtf8();
}

TkqSignalNoteFrames FatalSignalNoteFrames(const QDateTime& ANow) {
  const QString note = QStringLiteral("{note}");
  const auto split = [&note](const QByteArray& AFramed, QByteArray& AHead, QByteArray& ATail) {
    // The placeholder is ASCII, so its QString length equals its UTF-8 byte count and the tail
    // starts right after it.
    const qsizetype at = AFramed.lastIndexOf(note.toUtf8());
    AHead = AFramed.first(at);
    ATail = AFramed.sliced(at + note.size());
  };
  TkqSignalNoteFrames frames{"brindle: ", "\n", {}, {}, {}, {}};
  // With the text "  {note}\r\n", the head ends with "Message: \r\n  " and the tail is
  // "\r\n\r\n\r\n".
  split(BatchLogEntry(QStringLiteral("  ") + note + QStringLiteral("\r\n"), ANow), frames.NotesHead,
        frames.NotesTail);
  split(LogBlockBytes(nullptr, nullptr, QStringLiteral("FatalSignal"), note), frames.LogHead,
        frames.LogTail);
  return frames;
}
