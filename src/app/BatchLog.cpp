#include "app/BatchLog.h"

#include <QFileInfo>

#include "foundation/UkqSysIO.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"

QString BatchLogName(const QString& ABatchLogDir, const QDateTime& AStartTime,
                     const QString& AProjectFileName) {
  const QString project = AProjectFileName.isEmpty()
                              ? QStringLiteral("TVX_NewProject")
                              : QFileInfo(AProjectFileName).completeBaseName();
  return ABatchLogDir + AStartTime.toString(QStringLiteral("yyyyMMdd_hhmmsszzz")) + u'_' + project +
         QStringLiteral(".log");
}

QByteArray BatchLogEntry(const QString& ABatchStr, const QDateTime& ANow) {
  TStringList lines;
  lines.SetText(QStringLiteral("--%1--\r\nMessage: \r\n%2\r\n\r\n")
                    .arg(ANow.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), ABatchStr));
  return lines.Text().toUtf8();
}

TBatchLog::TBatchLog(const QString& ABatchLogDir) : FBatchLogDir(ABatchLogDir) {}

void TBatchLog::InitInnerOuterCommonBatch(const QString& AProjectFileName,
                                          const QDateTime& AStartTime) {
  std::lock_guard guard(FBatchLogCS);
  FFile.close();
  FBatchLogFileName = BatchLogName(FBatchLogDir, AStartTime, AProjectFileName);
  FFile.setFileName(FBatchLogFileName);
  if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(FBatchLogFileName, FFile.errorString()));
}

void TBatchLog::WriteInBatchLog(const QString& ABatchStr) {
  const QByteArray entry = BatchLogEntry(ABatchStr, QDateTime::currentDateTime());
  std::lock_guard guard(FBatchLogCS);
  if (!FFile.isOpen()) return;
  if (FFile.write(entry) != entry.size())
    throw EWriteError(
        QStringLiteral("Cannot write file \"%1\". %2").arg(FBatchLogFileName, FFile.errorString()));
}

void TBatchLog::FinitOuterCommonBatch(int ABatchLogCount) {
  {
    std::lock_guard guard(FBatchLogCS);
    FFile.close();
  }
  TStringList logs;
  int files = 0, folders = 0, deleted = 0;
  FolderWalk(FBatchLogDir, false, QStringLiteral("*.log"), nullptr, &logs, false, false, false,
             false, false, files, folders, deleted, true);
  logs.Sort();
  for (int i = 0; i < logs.Count() - qMax(0, ABatchLogCount); ++i) QFile::remove(logs[i]);
}

QString TBatchLog::BatchLogFileName() const {
  std::lock_guard guard(FBatchLogCS);
  return FBatchLogFileName;
}
