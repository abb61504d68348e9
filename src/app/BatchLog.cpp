// TBatchLog: naming and creating the log, writing entries as a reload would leave them, closing it
// and pruning old logs.

#include "app/BatchLog.h"

#include <unistd.h>

#include <QFileInfo>
#include <cerrno>

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/ProcessSignals.h"
#include "rtl/Exception.h"
#include "rtl/RegularFiles.h"
#include "rtl/StringList.h"

namespace {

// Whether AList is already in the strict order its Sort() gives: a folder walk lists names in
// that order, so the sort is mostly not needed. Two names equal to the list are no strict order.
bool InStrictSortOrder(const TStringList& AList) {
  for (int i = 1; i < AList.Count(); ++i)
    if (AList.CompareStrings(AList[i - 1], AList[i]) >= 0) return false;
  return true;
}

}  // namespace

QString BatchLogName(const QString& ABatchLogDir, const QDateTime& AStartTime,
                     const QString& AProjectFileName) {
  const QString project = AProjectFileName.isEmpty()
                              ? QStringLiteral("TVX_NewProject")
                              : QFileInfo(AProjectFileName).completeBaseName();
  return ABatchLogDir + AStartTime.toString(QStringLiteral("yyyyMMdd_hhmmsszzz")) + u'_' + project +
         QStringLiteral(".log");
}

namespace {

// AEntry as reloading the log as lines and saving it leave it.
QByteArray Reloaded(const QByteArray& AEntry) {
  TStringList lines;
  lines.SetText(QString::fromUtf8(AEntry));
  return lines.Text().toUtf8();
}

}  // namespace

TBatchLog::TBatchLog(const QString& ABatchLogDir) : FBatchLogDir(ABatchLogDir) {}

void TBatchLog::InitInnerOuterCommonBatch(const QString& AProjectFileName,
                                          const QDateTime& AStartTime) {
  std::lock_guard guard(FBatchLogCS);
  SetSignalNotesFile(-1);
  FFile.close();
  FBatchLogFileName = BatchLogName(FBatchLogDir, AStartTime, AProjectFileName);
  FNewestEntryStart = 0;
  FNewestEntryReloaded.clear();
  const int fd = OpenRegularFileForWriting(FBatchLogFileName, false);
  if (fd < 0 ||
      !FFile.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    const QString reason = fd < 0 ? qt_error_string(errno) : FFile.errorString();
    if (fd >= 0) ::close(fd);
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(FBatchLogFileName, reason));
  }
  SetSignalNotesFile(FFile.handle());
}

// A reloaded entry is never shorter than the entry, so rewriting the newest entry in its
// reloaded form leaves nothing of the old bytes behind.
void TBatchLog::WriteInBatchLog(const QString& ABatchStr) {
  const QByteArray entry = BatchLogEntry(ABatchStr, QDateTime::currentDateTime());
  const QByteArray reloaded = Reloaded(entry);
  std::lock_guard guard(FBatchLogCS);
  if (!FFile.isOpen()) return;
  const QByteArray bytes = FNewestEntryReloaded + entry;
  const qint64 at = FNewestEntryReloaded.isEmpty() ? FFile.size() : FNewestEntryStart;
  if (!FFile.seek(at) || FFile.write(bytes) != bytes.size())
    throw EWriteError(
        QStringLiteral("Cannot write file \"%1\". %2").arg(FBatchLogFileName, FFile.errorString()));
  FNewestEntryStart = at + FNewestEntryReloaded.size();
  FNewestEntryReloaded = reloaded == entry ? QByteArray() : reloaded;
}

void TBatchLog::FinitOuterCommonBatch(int ABatchLogCount) {
  {
    std::lock_guard guard(FBatchLogCS);
    SetSignalNotesFile(-1);
    FFile.close();
  }
  TStringList logs;
  int files = 0, folders = 0, deleted = 0;
  FolderWalk(FBatchLogDir, false, QStringLiteral("*.log"), nullptr, &logs, false, false, false,
             false, false, files, folders, deleted, true);
  // This batch's log is kept whatever the count: standard error and the window point to it.
  const int own = logs.IndexOf(FBatchLogFileName);
  if (own >= 0) logs.Delete(own);
  if (!InStrictSortOrder(logs)) logs.Sort();
  const int kept = qMax(0, ABatchLogCount - (own >= 0 ? 1 : 0));
  for (int i = 0; i < logs.Count() - kept; ++i) QFile::remove(logs[i]);
}

QString TBatchLog::BatchLogFileName() const {
  std::lock_guard guard(FBatchLogCS);
  return FBatchLogFileName;
}
