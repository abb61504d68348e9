// TBatchLog: naming and creating the log, writing entries as a reload would leave them, closing it
// and pruning old logs.

#include "app/BatchLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <vector>

#include "foundation/FolderEntries.h"
#include "foundation/ProcessSignals.h"
#include "rtl/Exception.h"
#include "rtl/RegularFiles.h"
#include "rtl/StringList.h"

namespace {

// AEntry as reloading the log as lines and saving it leave it.
QByteArray Reloaded(const QByteArray& AEntry) {
  TStringList lines;
  lines.SetText(QString::fromUtf8(AEntry));
  return lines.Text().toUtf8();
}

// The number that the decimal digits of AText spell; -1 when one is not a digit.
int DigitsValue(QStringView AText) {
  int value = 0;
  for (const QChar c : AText) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// Whether AName has the form of BatchLogName's names: a start date and time that are ones
// ("yyyyMMdd_hhmmsszzz"), "_", the project's name (which may be empty) and ".log".
bool IsBatchLogName(QStringView AName) {
  constexpr qsizetype kStampLength = 19;  // the date, the time and the "_" after each
  if (AName.size() < kStampLength + 4 || AName[8] != u'_' || AName[18] != u'_' ||
      !AName.endsWith(u".log"))
    return false;
  const int date = DigitsValue(AName.first(8));
  const int time = DigitsValue(AName.sliced(9, 9));
  return date >= 0 && time >= 0 && QDate(date / 10000, date / 100 % 100, date % 100).isValid() &&
         QTime(time / 10000000, time / 100000 % 100, time / 1000 % 100, time % 1000).isValid();
}

// The batch logs in the folder AFolder, oldest first: regular files named as batch logs.
std::vector<TkqFolderEntry> BatchLogsIn(int AFolder) {
  std::vector<TkqFolderEntry> entries;
  if (!ReadFolderEntries(AFolder, entries)) return {};
  std::erase_if(entries, [](const TkqFolderEntry& AEntry) {
    return AEntry.Link || AEntry.Folder || AEntry.Special || !AEntry.NameUtf8 ||
           !IsBatchLogName(AEntry.Name);
  });
  return entries;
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

TBatchLog::TBatchLog(const QString& ADataDir, const QString& ABatchLogDir)
    : FDataDir(ADataDir), FBatchLogDir(ABatchLogDir) {}

void TBatchLog::InitInnerOuterCommonBatch(const QString& AProjectFileName,
                                          const QDateTime& AStartTime) {
  std::lock_guard guard(FBatchLogCS);
  SetSignalNotesFile(-1);
  FFile.close();
  FBatchLogFileName = BatchLogName(FBatchLogDir, AStartTime, AProjectFileName);
  FNewestEntryStart = 0;
  FNewestEntryReloaded.clear();
  const auto cannotCreate = [this](const QString& AReason) {
    return EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(FBatchLogFileName, AReason));
  };
  try {
    FFolder = TkqSealedFolder(FDataDir).OpenFolder(FBatchLogDir);
  } catch (const EFOpenError& E) {
    throw cannotCreate(E.Message());
  }
  const int fd = OpenRegularFileForWritingAt(
      FFolder.Handle(), QFile::encodeName(QFileInfo(FBatchLogFileName).fileName()), false);
  if (fd < 0 ||
      !FFile.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    const QString reason = fd < 0 ? qt_error_string(errno) : FFile.errorString();
    if (fd >= 0) ::close(fd);
    throw cannotCreate(reason);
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
  const TkqFileHandle folder = std::move(FFolder);
  if (!folder.Valid()) return;
  std::vector<TkqFolderEntry> logs = BatchLogsIn(folder.Handle());
  // This batch's log is kept whatever the count: standard error and the window point to it.
  const QString own = QFileInfo(FBatchLogFileName).fileName();
  const bool ownListed =
      std::erase_if(logs, [&own](const TkqFolderEntry& AEntry) { return AEntry.Name == own; }) > 0;
  const qsizetype kept = qMax(0, ABatchLogCount - (ownListed ? 1 : 0));
  for (qsizetype i = 0; i + kept < qsizetype(logs.size()); ++i)
    ::unlinkat(folder.Handle(), logs[size_t(i)].Native.constData(), 0);
}

QString TBatchLog::BatchLogFileName() const {
  std::lock_guard guard(FBatchLogCS);
  return FBatchLogFileName;
}
