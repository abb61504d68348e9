// The installed batch log writer, the two ways of handing it an entry, and the entry's bytes.

#include "batch/BatchLogSink.h"

#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "rtl/Exception.h"

namespace {

TBatchLogWriter& Writer() {
  static TBatchLogWriter writer;
  return writer;
}

}  // namespace

void SetBatchLogWriter(TBatchLogWriter AWriter) {
  Writer() = std::move(AWriter);
}

void WriteBatchLog(const QString& AEntry) {
  if (Writer()) Writer()(AEntry);
}

void TryWriteBatchLog(const QString& AEntry) {
  try {
    WriteBatchLog(AEntry);
  } catch (const Exception& E) {
    if (kqLoggingProgram) kqLoggingProgram->Log(nullptr, &E, QString(), AEntry);
  }
}

QByteArray BatchLogEntry(const QString& ABatchStr, const QDateTime& ANow) {
  return QStringLiteral("--%1--\r\nMessage: \r\n%2\r\n\r\n")
      .arg(ANow.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), ABatchStr)
      .toUtf8();
}
